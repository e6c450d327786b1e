/*
 * Draws the stock icons from short stroke texts. A table gives each icon a first colour and a
 * text; `Sketch` splits the text at semicolons, keeps a current ink that a colour part changes,
 * and hands the other parts to `DrawStroke`, with the painter scaled from a 16 by 16 box to the
 * wanted size. The constructor keeps finished pictures in a map behind a mutex, while the `Sketch`
 * overloads draw anew at each call. `Badge` letters a sketched square.
 */
#include "frameworkapi/ui/Bitmap.h"

#include "platform/ui/QtBridge.h"
#include "platform/ui/draw/Surface.h"

#include <map>
#include <mutex>

namespace tt {

using namespace platform;

namespace {

constexpr CRect kIconBox{0, 0, 16, 16};

// Middle tones, which read on light menus and on dark tool bars alike.
constexpr COLORREF kSlate = RGB(128, 140, 156), kBlue = RGB(58, 134, 222), kGreen = RGB(46, 164, 98),
                   kRed = RGB(222, 72, 66), kAmber = RGB(226, 162, 40);

struct IconSketch {
    StockIcon icon;
    COLORREF color;
    std::string_view strokes;
};

constexpr IconSketch kSketches[] = {
    {StockIcon::Properties, kSlate,
     "2,4 14,4; 2,8 14,8; 2,12 14,12; #3A86DE; *o 5,4 1.3,1.3; *o 11,8 1.3,1.3; *o 7,12 1.3,1.3"},
    {StockIcon::Delete, kRed, "3,3 13,13; 13,3 3,13"},
    {StockIcon::Refresh, kGreen,
     "13,10 11,13 8,13.7 4.5,12.5 2.5,9 3,5.5 5.5,3 9,2.5 12.5,5; *13.5,2.5 13.5,6.5 9.5,6.5"},
    {StockIcon::Save, kBlue, "2,2 12,2 14,4 14,14 2,14 2,2; 5,2 5,6 10,6 10,2; 5,14 5,10 11,10 11,14"},
    {StockIcon::New, kSlate, "8,14 3,14 3,2 9,2 12,5 12,7; #2EA462; 12,9 12,15; 9,12 15,12"},
    {StockIcon::Open, kAmber, "2,13 2,3 6,3 7,5 12,5 12,7; *2,13 4.5,7.5 14.5,7.5 12,13"},
    {StockIcon::Mail, kBlue, "2,4 14,4 14,13 2,13 2,4 8,9 14,4"},
    {StockIcon::Sort, kBlue, "4,2 4,14; 2,11 4,14 6,11; 8,4 14,4; 8,8 12,8; 8,12 10,12"},
    {StockIcon::Folder, kAmber, "*2,3 6,3 7.5,5 14,5 14,13 2,13"},
    {StockIcon::Document, kSlate, "3,2 10,2 13,5 13,14 3,14 3,2; 6,8 10,8; 6,11 10,11"},
    {StockIcon::Copy, kSlate, "6,5 14,5 14,14 6,14 6,5; 4,11 2,11 2,2 10,2 10,3"},
    {StockIcon::Paste, kAmber, "6,14 2,14 2,3 12,3 12,6; *5,2 9,2 9,4 5,4; #808C9C; 8,8 14,8 14,14 8,14 8,8"},
    {StockIcon::Print, kSlate, "4,6 4,2 12,2 12,6; 4,12 2,12 2,6 14,6 14,12 12,12; 4,10 12,10 12,14 4,14 4,10"},
    {StockIcon::Search, kBlue, "o 7,7 4.5,4.5; 10.5,10.5 14,14"},
    {StockIcon::Add, kGreen, "8,3 8,13; 3,8 13,8"},
    {StockIcon::Remove, kRed, "3,8 13,8"},
    {StockIcon::Edit, kAmber, "2,14 3,10 11,2 14,5 6,13 2,14; 9,4 12,7"},
    {StockIcon::Check, kGreen, "3,8 6.5,12 13,4"},
    {StockIcon::Left, kBlue, "10,3 5,8 10,13"},
    {StockIcon::Right, kBlue, "6,3 11,8 6,13"},
    {StockIcon::Up, kBlue, "3,10 8,5 13,10"},
    {StockIcon::Down, kBlue, "3,6 8,11 13,6"},
    {StockIcon::ZoomIn, kBlue, "o 7,7 5,5; 11,11 14,14; 5,7 9,7; 7,5 7,9"},
    {StockIcon::ZoomOut, kBlue, "o 7,7 5,5; 11,11 14,14; 5,7 9,7"},
    {StockIcon::Lock, kAmber, "*3,8 13,8 13,14 3,14; 5,8 5,4 6.5,2 9.5,2 11,4 11,8"},
    {StockIcon::Star, kAmber, "*8,2 9.7,6.2 14,6.4 10.7,9.2 11.8,13.6 8,11.2 4.2,13.6 5.3,9.2 2,6.4 6.3,6.2"},
    {StockIcon::Information, kBlue, "*o 8,8 6,6; #FFFFFF; 8,7.5 8,11.5; *o 8,4.8 0.3,0.3"},
    {StockIcon::Warning, kAmber, "*8,2 14.5,14 1.5,14; #202020; 8,6 8,10; *o 8,12.3 0.2,0.2"},
    {StockIcon::List, kSlate, "2,4 3,4; 6,4 14,4; 2,8 3,8; 6,8 14,8; 2,12 3,12; 6,12 14,12"},
    {StockIcon::Grid, kSlate, "2,2 14,2 14,14 2,14 2,2; 8,2 8,14; 2,8 14,8"},
    {StockIcon::LineChart, kSlate, "2,2 2,14 14,14; #3A86DE; 4,11 7,6 10,9 14,3"},
    {StockIcon::Candles, kRed,
     "5,2 5,12; *3.5,4.5 6.5,4.5 6.5,9.5 3.5,9.5; #2EA462; 11,4 11,14; *9.5,7 12.5,7 12.5,11.5 9.5,11.5"},
    {StockIcon::Clock, kBlue, "o 8,8 6,6; 8,4.5 8,8 11,10"},
    {StockIcon::Home, kBlue, "1.5,8 8,2 14.5,8; 3.5,7 3.5,14 6.5,14 6.5,10 9.5,10 9.5,14 12.5,14 12.5,7"},
    {StockIcon::Error, kRed, "*o 8,8 6,6; #FFFFFF; 5.6,5.6 10.4,10.4; 10.4,5.6 5.6,10.4"},
    {StockIcon::Question, kBlue,
     "*o 8,8 6,6; #FFFFFF; 6,6.2 6.6,4.8 8,4.2 9.4,4.8 10,6.2 9.4,7.4 8,8.4 8,9.6; *o 8,11.8 0.3,0.3"},
};

void DrawStroke(QPainter& painter, QString stroke, const QColor& color)
{
    // Both marks are read before the loop strips them from `stroke`, which is taken by value for
    // that.
    const bool filled = stroke.startsWith('*'), round = stroke.contains('o');
    QPolygonF points;
    for (const QString& pair : stroke.remove('*').remove('o').split(' ', Qt::SkipEmptyParts))
        points << QPointF(pair.section(',', 0, 0).toDouble(), pair.section(',', 1).toDouble());

    // The width is in sketch units and grows with the painter's scale: 1.4 becomes 2.8 in a 32 by
    // 32 icon.
    painter.setPen(QPen(color, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(filled ? QBrush(color) : QBrush());
    // The second pair holds the radii here, not a point.
    if (round && points.size() == 2)
        painter.drawEllipse(points[0], points[1].x(), points[1].y());
    else if (filled)
        painter.drawPolygon(points);
    else
        painter.drawPolyline(points);
}

}  // namespace

CBitmap::CBitmap(StockIcon icon)
{
    // Each is drawn when first asked for: a start shows only a few.
    static std::map<StockIcon, CBitmap> drawn;
    static std::mutex mutex;
    const auto sketch = std::ranges::find(kSketches, icon, &IconSketch::icon);
    if (sketch == std::end(kSketches))
        return;
    // Held while drawing too, so a second thread that asks for the same icon waits for the
    // finished picture instead of copying the empty entry.
    const std::scoped_lock lock(mutex);
    auto [found, fresh] = drawn.try_emplace(icon);
    if (fresh)
        found->second = Sketch(sketch->strokes, sketch->color);
    *this = found->second;
}

// Goes past the map, whose key has no place for a size; an icon without a sketch gives an empty
// bitmap.
CBitmap CBitmap::Sketch(StockIcon icon, CSize size)
{
    const auto sketch = std::ranges::find(kSketches, icon, &IconSketch::icon);
    return sketch != std::end(kSketches) ? Sketch(sketch->strokes, sketch->color, size) : CBitmap();
}

CBitmap CBitmap::Sketch(std::string_view strokes, COLORREF color, CSize size)
{
    const CBitmap icon(size);
    // The painter keeps the surface, not the context, so the temporary `CDC` may end with this
    // line.
    const ContextPainter context(CDC(icon), CRect::At({}, size));
    QPainter& painter = *context;
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplies the transform that the context has set, so the surface's own pixel ratio still
    // applies: a 32 by 32 icon gets a further factor of 2.
    painter.scale(static_cast<double>(size.cx) / kIconBox.Width(), static_cast<double>(size.cy) / kIconBox.Height());
    QColor ink = ToQColor(color);
    for (const QString& part : ToQString(strokes).split(';')) {
        const QString stroke = part.trimmed();
        if (stroke.startsWith('#'))
            ink = QColor(stroke);
        else
            DrawStroke(painter, stroke, ink);
    }
    return icon;
}

CBitmap CBitmap::Badge(std::string_view character, COLORREF color)
{
    const CBitmap icon = Sketch("*1,1 15,1 15,15 1,15", color);
    CDC(icon).DrawText(character, kIconBox, DT_CELL_CENTER, Color::White);
    // The character is to stay part of the picture, not a text that the surface has noted.
    icon.Pixels()->ForgetTexts(kIconBox);
    return icon;
}

}  // namespace tt
