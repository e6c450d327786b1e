/*
 * Puts an arrow or a number at one date and value, with a text beside it. Painting places the
 * symbol, updates a snapped value and remembers the symbol's rectangle; hit testing, the mouse tip
 * and the placing of the text all rely on that rectangle, so they reflect the last painting. The
 * text is shown in a window of its own, which is created when first needed and brought up to date
 * after the pane is painted. Edits and moves of that window flow back into the record through its
 * callbacks.
 */
#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/tools/DrawingKinds.h"
#include "chartkernel/tools/ToolKinds.h"
#include "frameworkapi/ui/Menu.h"

#include <cmath>

namespace tt::chartkernel {
namespace {

using TextMode = MarkSettings::TextMode;

constexpr std::uint8_t kNumberSymbol = 0;
constexpr UINT kTextColorPart = 8614, kBackColorPart = 8616;

// Indexed by the record's sub-kind: entry 0 is the number, and entries 1 to 8 follow the order of
// kArrowDirections. A change of order in one table needs the same change in the other.
const std::vector<std::string> kSymbolNames{"编号标记",   "↑ 上箭头",   "← 左箭头",   "↓ 下箭头",  "→ 右箭头",
                                            "↖ 左上箭头", "↙ 左下箭头", "↗ 右上箭头", "↘ 右下箭头"};
/// Where the arrows, symbols 1 to 8, point.
constexpr CPoint kArrowDirections[] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
/// On which side of the symbol the text lies, by its stored position.
constexpr CPoint kTextSides[] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};

// Marks store a glyph as its position in the table below, counted from 1, so reordering the table
// would change the look of existing marks.
constexpr int kGlyphsPerRow = 12;
// clang-format off
constexpr std::string_view kGlyphs[] = {
    "１", "２", "３", "４", "５", "６", "７", "８", "９", "10", "11", "12",
    "Ⅰ", "Ⅱ", "Ⅲ", "Ⅳ", "Ⅴ", "Ⅵ", "Ⅶ", "Ⅷ", "Ⅸ", "Ⅹ", "Ⅺ", "Ⅻ",
    "ⅰ", "ⅱ", "ⅲ", "ⅳ", "ⅴ", "ⅵ", "ⅶ", "ⅷ", "ⅸ", "ⅹ", "xi", "xii",
    "㈠", "㈡", "㈢", "㈣", "㈤", "㈥", "㈦", "㈧", "㈨", "㈩", "㈱", "㊣",
    "①", "②", "③", "④", "⑤", "⑥", "⑦", "⑧", "⑨", "⑩", "㈱", "㊣",
    "⑴", "⑵", "⑶", "⑷", "⑸", "⑹", "⑺", "⑻", "⑼", "⑽", "⑾", "⑿",
    "⒈", "⒉", "⒊", "⒋", "⒌", "⒍", "⒎", "⒏", "⒐", "⒑", "⒒", "⒓",
    "Ａ", "Ｂ", "Ｃ", "Ｄ", "Ｅ", "Ｆ", "Ｇ", "Ｈ", "Ｉ", "Ｊ", "Ｋ", "Ｌ",
    "ａ", "ｂ", "ｃ", "ｄ", "ｅ", "ｆ", "ｇ", "ｈ", "ｉ", "ｊ", "ｋ", "ｌ"};
// clang-format on

bool HasGlyph(const MarkSettings& mark)
{
    // Zero and numbers past the table mean that the mark shows its custom text.
    return mark.glyph >= 1 && mark.glyph <= std::ssize(kGlyphs);
}

}  // namespace

void CountOn(MarkSettings& mark)
{
    // For custom text, atoi reads only the leading digits and gives 0 when there are none: "7a" is
    // followed by "8", and "abc" by "1".
    if (HasGlyph(mark))
        ++mark.glyph;
    else
        mark.numberText = std::to_string(std::atoi(std::string(mark.numberText).c_str()) + 1);
}

CVQChartMark::CVQChartMark(CVQWndPLXBaseChart& chart, DrawingRecord record)
    : CVQToolLineBaseObject(chart, std::move(record))
{
    // A stored 900 is taken as minutes and becomes 54000, which is 15:00.
    m_record->mark.time = InSeconds(m_record->mark.time);
}

std::string CVQChartMark::Name() const
{
    if (!m_record->strText.empty())
        return m_record->strText;
    // A sub-kind beyond the table gets a general name instead of reading past its end.
    return m_record->cSubKind < kSymbolNames.size() ? kSymbolNames[m_record->cSubKind] : "标记";
}

bool CVQChartMark::WritesOwnText() const
{
    // For these two kinds Paint overwrites the text each time, so the text window does not let it
    // be edited, and the menu and the property page leave out the text settings.
    return m_record->nToolKind == Tool::TimeMark || m_record->nToolKind == Tool::ValueMark;
}

std::vector<PenPoint> CVQChartMark::Points() const
{
    return {{m_record->mark.date, m_record->mark.time, m_record->mark.value}};
}

int CVQChartMark::Start(const PenPoint& at)
{
    // MovePoint and the text window's onMoved also come through here, so date, time and value
    // change together. The returned 0 is the index of the only point.
    MarkSettings& mark = m_record->mark;
    mark.date = at.date;
    mark.time = mark.shownTime = at.time;
    mark.value = at.value;
    return 0;
}

void CVQChartMark::MovePoint(const DrawingSpace& space, int, Anchor to, bool)
{
    Start(space.Store(to));
}

int CVQChartMark::PartAt(const CVQChartLine&, CPoint point)
{
    return m_rcMark.PtInRect(point) ? kWhole : kNothing;
}

void CVQChartMark::Paint(Sketch& sketch)
{
    MarkSettings& mark = m_record->mark;
    const int item = sketch.Find(Points()[0]).item;
    // The price is looked up at every painting, so a snapped mark follows its bar when the data
    // changes.
    const auto snapped = mark.snap <= Snap::Close ? sketch.Snapped(item, mark.snap) : std::nullopt;
    // This writes to the record during painting, so Points and the text made below see the snapped
    // price. Without one, the value stays as it was.
    mark.value = static_cast<float>(snapped.value_or(mark.value));
    // Pixels count downwards, so a positive offset lifts the symbol: a price at y 200 with offset
    // 10 is marked at 190. The stored value does not include the offset.
    const CPoint at{sketch.X(item), sketch.Y(mark.value) - (snapped ? mark.snapOffset[mark.snap - 1] : 0)};

    CDC& dc = sketch.DC();
    // Only sub-kinds 1 to 8 may reach PaintArrow, which uses them as an index without checking.
    const bool arrow = m_record->cSubKind >= 1 && m_record->cSubKind <= std::size(kArrowDirections);
    m_rcMark = arrow ? PaintArrow(dc, at) : PaintNumber(dc, at);
    for (const int x : {m_rcMark.left, m_rcMark.right}) {
        for (const int y : {m_rcMark.top, m_rcMark.bottom}) {
            if (IsFocus())
                dc.FillSolidRect({x - 2, y - 2, x + 2, y + 2}, mark.markColor);
        }
    }
    if (!WritesOwnText())
        return;
    // Set again at each painting, so another text mode does not last for these kinds.
    mark.textMode = TextMode::Window;
    std::string moment = DateText(mark.date);
    // Time is in seconds of the day: 34200 gives 9 hours and 570 % 60 = 30 minutes, written as
    // 9:30.
    if (HasTimes())
        moment += Format(" %d:%02d", mark.time / 3600, mark.time / 60 % 60);
    m_record->strText = m_record->nToolKind == Tool::TimeMark ? moment : Format("%5.3f", mark.value);
}

CRect CVQChartMark::PaintArrow(CDC& dc, CPoint tip) const
{
    const CPoint way = kArrowDirections[m_record->cSubKind - 1];
    // Diagonal directions have a length of about 1.41; dividing by it keeps all arrows the same
    // size.
    const double length = std::hypot(way.x, way.y);
    // Counts pixels back from the tip and sideways from the shaft. For the up arrow, with
    // direction (0, -1), point(6, 5) lies 5 to the right of the tip and 6 below it.
    const auto point = [&](int back, int aside) {
        return CPoint{tip.x + static_cast<int>(std::lround((-back * way.x - aside * way.y) / length)),
                      tip.y + static_cast<int>(std::lround((-back * way.y + aside * way.x) / length))};
    };
    dc.SelectObject(CPen{m_record->mark.markColor});
    dc.SelectObject(CBrush{m_record->mark.markColor});
    dc.Polygon({tip, point(6, 5), point(6, 1), point(12, 1), point(12, -1), point(6, -1), point(6, -5)});
    // The arrow is 12 pixels long, so 6 back is its middle. The square around it gives every
    // direction the same area to grab.
    const CPoint middle = point(6, 0);
    return {middle.x - 8, middle.y - 8, middle.x + 8, middle.y + 8};
}

CRect CVQChartMark::PaintNumber(CDC& dc, CPoint centre) const
{
    const MarkSettings& mark = m_record->mark;
    const bool numbered = m_record->cSubKind == kNumberSymbol;
    // An unknown sub-kind draws nothing, but the blank is still measured, so the mark keeps a
    // rectangle that can be clicked and that the text can be placed by.
    const std::string glyph = !numbered        ? " "
                              : HasGlyph(mark) ? std::string(kGlyphs[mark.glyph - 1])
                                               : std::string(mark.numberText);
    // The font has to be selected before the text is measured, or the size would belong to another
    // font.
    dc.SelectObject(mark.font.Font());
    const CSize size = dc.GetTextExtent(glyph);
    // A glyph of 14 by 16 pixels centred at (100, 100) gives a rectangle from (91, 90) to (110,
    // 111).
    const CRect rect{centre.x - size.cx / 2 - 2, centre.y - size.cy / 2 - 2, centre.x + size.cx / 2 + 3,
                     centre.y + size.cy / 2 + 3};
    if (numbered) {
        dc.SelectObject(CPen{m_record->drawStyle.color});
        dc.SelectObject(CBrush{mark.backColor});
        dc.Ellipse(rect);
        dc.DrawText(glyph, rect, DT_CELL_CENTER, mark.markColor);
    }
    return rect;
}

CPoint CVQChartMark::TextCorner(CSize size) const
{
    // A stored position outside the table falls back to entry 0, below and to the right.
    const CPoint side =
        kTextSides[m_record->mark.textPosition < std::size(kTextSides) ? m_record->mark.textPosition : 0];
    // Works on one axis at a time. For a symbol from 100 to 116 and a text 40 wide, way -1 starts
    // the text at 60, way 1 at 116, and way 0 centres it at 88.
    const auto place = [](int way, int low, int high, int extent) {
        return way < 0 ? low - extent : way > 0 ? high : (low + high - extent) / 2;
    };
    return {place(side.x, m_rcMark.left, m_rcMark.right, size.cx),
            place(side.y, m_rcMark.top, m_rcMark.bottom, size.cy)};
}

std::string CVQChartMark::TipAt(CPoint point) const
{
    const bool shown = Has(DrawingFlag::Shown) && Indicator() && m_record->mark.textMode == TextMode::Tip;
    return shown && m_rcMark.PtInRect(point) ? m_record->strText : "";
}

void CVQChartMark::ShowText()
{
    const MarkSettings& mark = m_record->mark;
    const CVQChartLine* line = Indicator();
    // The text window is not part of the pane's painting, so it has to be hidden explicitly, for
    // instance when the symbol has scrolled out of the line's area. The test of the line comes
    // first because the last condition uses it.
    const bool shown = line && Has(DrawingFlag::Shown) && Pane()->IsWindowVisible() &&
                       mark.textMode == TextMode::Window && !m_record->strText.empty() &&
                       m_rcMark.Intersects(line->DrawRect());
    if (!shown) {
        if (m_pTextWnd)
            m_pTextWnd->ShowWindow(false);
        return;
    }
    if (!m_pTextWnd)
        CreateTextWindow();
    // An update now would interfere with what the user is typing. Hiding, above, still takes
    // place.
    if (m_pTextWnd->IsEditing())
        return;
    // The text and font must be handed over before the window is asked for its preferred size.
    m_pTextWnd->SetMark({m_record->strText, mark.font.Font(), m_record->drawStyle.color, mark.backColor, mark.textColor,
                         IsEditable() && !WritesOwnText(), Pane()->GetRectInParent()});
    const CSize size = m_pTextWnd->GetPreferredSize();
    // TextCorner works in the pane's coordinates, but the window lies in the chart. The corner is
    // stored before the window is moved, because onMoved takes a window standing there as not
    // dragged.
    m_textCorner = Pane()->MapPoint(TextCorner(size), m_chart);
    if (const CRect place = CRect::At(m_textCorner, size); place != m_pTextWnd->GetRectInParent())
        m_pTextWnd->MoveWindow(place);
    // Raised only when it appears, so that repainting does not keep changing the order of the
    // windows.
    if (!m_pTextWnd->IsWindowVisible()) {
        m_pTextWnd->ShowWindow();
        m_pTextWnd->BringWindowToTop();
    }
}

void CVQChartMark::CreateTextWindow()
{
    m_pTextWnd = MakeWnd<CVQWndChartMarkText>();
    m_pTextWnd->Create("标记文本", &m_chart);
    // The callbacks hold this object's address, so they must not run after the mark is gone. The
    // mark owns the window through m_pTextWnd.
    m_pTextWnd->onPress = [this] { SetVQFocusObject(); };
    m_pTextWnd->onMenu = [this](CPoint at) {
        SetVQFocusObject();
        PopupMenu(at);
    };
    m_pTextWnd->onEdited = [this](const std::string& text) {
        m_record->strText = text;
        SetModified();
    };
    m_pTextWnd->onMoved = [this] {
        const CRect moved = m_pTextWnd->GetRectInParent();
        if (!Indicator() || moved.TopLeft() == m_textCorner)
            return;
        const DrawingSpace space(*Indicator());
        // The symbol is shifted by as many pixels as the window: a corner dragged from (50, 80) to
        // (60, 75) moves it 10 right and 5 up.
        const CPoint was = space.At(space.Find(Points()[0]));
        // If the mark is snapped, the next painting sets the value from its bar again, so only the
        // move to another bar lasts.
        Start(space.Store(space.From({was.x + moved.left - m_textCorner.x, was.y + moved.top - m_textCorner.y})));
        // The next move is measured from here; otherwise this distance would be counted twice.
        m_textCorner = moved.TopLeft();
        SetModified();
    };
}

void CVQChartMark::FillMenu(CMenu& menu)
{
    const bool locked = Has(DrawingFlag::Locked);
    menu.Add(DrawingCmd::Lock, "锁定标记(&L)").Check(locked);
    menu.AddSeparator();
    menu.Add(DrawingCmd::Copy, "复制(&C)").Enable(!locked);
    AddHideAndDelete(menu);
    if (WritesOwnText())
        return;
    // The texts stand in the order of the TextMode values, since OnCommand turns the command's
    // distance from TextModeFirst back into the mode.
    for (UINT command = DrawingCmd::TextModeFirst;
         const char* text : {"不显示文本", "显示文本", "用鼠标提示方式显示文本"})
        menu.Add(command++, text).Enable(!locked);
    menu.CheckMenuRadioItem(DrawingCmd::TextModeFirst + static_cast<UINT>(m_record->mark.textMode));
}

bool CVQChartMark::OnCommand(UINT command)
{
    // A command below TextModeFirst, such as Copy, wraps to a large unsigned number and is refused
    // here.
    const UINT mode = command - DrawingCmd::TextModeFirst;
    if (mode > static_cast<UINT>(TextMode::Tip))
        return false;
    m_record->mark.textMode = static_cast<TextMode>(mode);
    return true;
}

void CVQChartMark::OnChangeFocusColor(UINT part, COLORREF color)
{
    // Any part other than the two named ones changes the colour of the symbol itself.
    MarkSettings& mark = m_record->mark;
    (part == kTextColorPart ? mark.textColor : part == kBackColorPart ? mark.backColor : mark.markColor) = color;
    SetModified();
}

void CVQChartMark::FillPage(PropertyPage& page, PropertyGroup& settings)
{
    constexpr VQPROPERTY_FORMAT price{-99999.999, 99999.999, 3, 0.001};
    MarkSettings& mark = m_record->mark;
    // The glyph rows below exist only for the number symbol, so a new choice has to rebuild the
    // page.
    settings.Row({"标记类型",
                  prop::Choice(kSymbolNames, &m_record->cSubKind).OnChange([this] { UpdateFocusObjectPropertyInfo(); }),
                  prop::Date("标记日期:", &mark.date)});
    settings.Row({"标记颜色", prop::Color("", &mark.markColor), prop::Number("标记价位:", &mark.value, price)});
    if (m_record->cSubKind == kNumberSymbol) {
        std::vector<std::pair<std::string, OptionValue>> glyphs;
        // Numbering starts at 1, as HasGlyph expects; 0 is left for the custom text in the next
        // row, which shares the same field.
        for (int number = 0; const std::string_view glyph : kGlyphs)
            glyphs.emplace_back(glyph, ++number);
        settings.Options("编号标记类型:", &mark.glyph, glyphs, kGlyphsPerRow);
        settings.Row({prop::Option("自定义:", &mark.glyph, 0), prop::Edit("", &mark.numberText)});
    }
    if (!WritesOwnText()) {
        settings.Options("", &mark.textMode,
                         {{"不显示标记文本", 0}, {"显示标记文本", 1}, {"用鼠标提示显示标记文本", 2}}, 3);
        settings.Row({prop::Edit("标记文本", &m_record->strText)});
    }
    // The positions are indexes into kTextSides, and the rows are laid out as the text lies around
    // the symbol: 3 is (-1, -1), above and to the left.
    const auto side = [&](const char* text, int position) { return prop::Option(text, &mark.textPosition, position); };
    settings.Row({side("左上", 3), side("上", 4), side("右上", 2)});
    settings.Row({side("左", 6), "标记", side("右", 7)});
    settings.Row({side("左下", 1), side("下", 5), side("右下", 0)});
    settings.Row({"文本颜色", prop::Color("前景", &mark.textColor), ""});
    // The border is the drawing's line colour, which PaintNumber also uses for the outline of the
    // ellipse.
    settings.Row({"文本背景", prop::Color("边框", &m_record->drawStyle.color), prop::Color("背景", &mark.backColor)});
    settings.FontHeading();
    settings.FontRow("文本字体", &mark.font);

    PropertyGroup& position = page.AddGroup("定位");
    position.Row({"定位点", prop::Date("日期:", &mark.date), HasTimes() ? TimeCell(mark.time) : "",
                  prop::Number("数值:", &mark.value, price)});
    position.Heading({"定位方式", "位置调整"});
    position.Row({prop::Option("任意值", &mark.snap, Snap::Free), ""});
    // The names must follow the order of the snap values from Snap::Open. Each price has its own
    // offset, so switching to another and back keeps both.
    for (int snap = Snap::Open; const char* name : {"开盘价", "最高价", "最低价", "收盘价"}) {
        position.Row(
            {prop::Option(name, &mark.snap, snap), prop::Number("偏移:", &mark.snapOffset[snap - 1], {-127, 127})});
        ++snap;
    }
}

}  // namespace tt::chartkernel
