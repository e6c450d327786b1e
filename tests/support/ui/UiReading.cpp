// What the driver sees.

#include "base/Text.h"
#include "platform/ui/draw/Surface.h"
#include "platform/ui/window/Window.h"
#include "support/ui/UiTest.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextTable>
#include <QTreeView>

namespace tt::test {

using namespace platform;

namespace {

// Collects the texts under a widget as it is constructed, a widget's own before those of its
// children, with rectangles in the root's coordinates. Windows that draw themselves are read from
// their surface's record, Qt's controls through their properties.
class TextReader {
public:
    explicit TextReader(const QWidget& root) : m_root(root) { Read(root); }

    std::vector<ShownText> texts;

private:
    // Keeps only the part inside the widget: in one 100 wide, a text from 80 to 130 is given as 80
    // to 100. A text wholly outside, such as a row scrolled away, is dropped. The colour is the
    // palette's, not one read from the screen.
    void Add(const QWidget& widget, const QString& text, const QRect& rect)
    {
        if (!text.isEmpty() && rect.intersects(widget.rect()))
            texts.push_back({FromQString(text), Placed(widget, FromQRect(rect & widget.rect())),
                             FromQColor(widget.palette().text().color())});
    }

    CRect Placed(const QWidget& widget, const CRect& rect) const
    {
        // `mapTo` needs the root to be the widget itself or an ancestor, which holds because
        // `Read` only descends from the root.
        return rect.Moved(FromQPoint(widget.mapTo(&m_root, QPoint())));
    }

    void ReadItems(const QAbstractItemView& view, const QModelIndex& parent)
    {
        const QAbstractItemModel& model = *view.model();
        for (int row = 0; row < model.rowCount(parent); ++row) {
            for (int column = 0; column < model.columnCount(parent); ++column) {
                const QModelIndex index = model.index(row, column, parent);
                // `visualRect` counts from the viewport, not from the view with its frame and
                // heads, so the viewport is the widget to place and clip by.
                Add(*view.viewport(), index.data().toString(), view.visualRect(index));
            }
            // The rows under a tree's item follow it directly, and are left out while it is
            // collapsed, as the user does not see them.
            if (const auto* tree = qobject_cast<const QTreeView*>(&view);
                tree && tree->isExpanded(model.index(row, 0, parent)))
                ReadItems(view, model.index(row, 0, parent));
        }
    }

    void ReadControl(const QWidget& widget)
    {
        // The first class that matches decides how a control is read. The multi-line edits give
        // all their text as one entry over the whole widget, scrolled-out lines included. A
        // button's rectangle is cut to its size hint: 300 by 20 with a hint of 90 by 24 gives 90
        // by 20.
        const QRect whole = widget.rect();
        if (const auto* label = qobject_cast<const QLabel*>(&widget))
            Add(widget, label->text(), whole);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
            // A check box can be wider than the part of it that takes clicks. A picture button reads as the word on
            // its face, which it carries as its accessible name.
            Add(widget, button->text().isEmpty() ? button->accessibleName() : button->text(),
                {{}, whole.size().boundedTo(button->sizeHint())});
        else if (const auto* edit = qobject_cast<const QLineEdit*>(&widget))
            Add(widget, edit->displayText(), whole);
        else if (const auto* lines = qobject_cast<const QPlainTextEdit*>(&widget))
            Add(widget, lines->toPlainText(), whole);
        else if (const auto* page = qobject_cast<const QTextEdit*>(&widget))
            Add(widget, page->toPlainText(), whole);
        else if (const auto* combo = qobject_cast<const QComboBox*>(&widget))
            Add(widget, combo->currentText(), whole);
        else if (const auto* group = qobject_cast<const QGroupBox*>(&widget))
            Add(widget, group->title(), whole);
        else if (const auto* view = qobject_cast<const QAbstractItemView*>(&widget); view && view->model())
            ReadItems(*view, view->rootIndex());
        else if (const auto* tabs = qobject_cast<const QTabBar*>(&widget))
            for (int i = 0; i < tabs->count(); ++i)
                Add(widget, tabs->tabText(i), tabs->tabRect(i));
    }

    void Read(const QWidget& widget)
    {
        const CWnd* owner = WindowOf(&widget);
        // The surface counts only for the window's own widget; another widget that leads to the
        // same owner would otherwise repeat the owner's texts.
        const Window* window = WidgetOf(owner) == &widget ? FindWindow(owner->GetSafeHwnd()) : nullptr;
        if (window && window->surface) {
            // Taken as recorded, with the colour they were drawn in and without the clipping that
            // `Add` does.
            for (const DrawnText& drawn : window->surface->Texts())
                texts.push_back({drawn.text, Placed(widget, drawn.rect), drawn.color});
        } else {
            ReadControl(widget);
        }
        // Dialogs and popups are windows of their own and are left out. `isHidden` is true only
        // for a child hidden itself, so the children of a window that is not yet on the screen are
        // still read.
        for (const QWidget* child : widget.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && !child->isHidden() && child->geometry().intersects(widget.rect()))
                Read(*child);
    }

    const QWidget& m_root;
};

QImage Grab(const CWnd& window)
{
    return WidgetOf(&window) ? WidgetOf(&window)->grab().toImage() : QImage();
}

COLORREF ColorAt(const QImage& image, CPoint point)
{
    // Points are logical and the image has device pixels, so the middle of the point is scaled: at
    // a ratio of 2, (3, 5) becomes (3.5, 5.5) and reads pixel (7, 11).
    const QPointF middle = QPointF(ToQPoint(point)) + QPointF(0.5, 0.5);
    return FromQColor(
        image.pixel(ToPixel(middle.x() * image.devicePixelRatio()), ToPixel(middle.y() * image.devicePixelRatio())));
}

}  // namespace

std::vector<ShownText> UiDriver::Texts(const CWnd& window)
{
    // Lets what is posted take effect first, so that the texts are those of the settled window.
    Pump();
    return WidgetOf(&window) ? TextReader(*WidgetOf(&window)).texts : std::vector<ShownText>();
}

std::optional<ShownText> UiDriver::FindText(const CWnd& window, std::string_view text)
{
    Pump();
    return FindTextNow(window, text);
}

// Does not pump, for steps that must act on the window as it stands at that moment.
std::optional<ShownText> UiDriver::FindTextNow(const CWnd& window, std::string_view text)
{
    const auto texts = WidgetOf(&window) ? TextReader(*WidgetOf(&window)).texts : std::vector<ShownText>();
    // An exact match anywhere wins over an earlier text that merely contains the words: "Buy"
    // finds a button "Buy" even after a label "Buy price". Among equals, the first read wins.
    auto found = std::ranges::find(texts, text, &ShownText::text);
    if (found == texts.end())
        found = std::ranges::find_if(texts, [&](const ShownText& shown) { return ContainsText(shown.text, text); });
    return found == texts.end() ? std::nullopt : std::optional(*found);
}

// The cells of one row, counted from 0, of the first table in a text page; empty when the page is
// no text edit, has no table or has too few rows. Cells scrolled out of sight are given too, with
// rectangles outside the visible part.
std::vector<ShownText> UiDriver::TableRow(const CWnd& page, int row)
{
    Pump();
    const auto* view = qobject_cast<const QTextEdit*>(WidgetOf(&page));
    if (!view)
        return {};
    QTextDocument& document = *view->document();
    QTextTable* table = nullptr;
    // A cursor has a current table only inside one, so the first block that gives a table ends the
    // search.
    for (QTextBlock block = document.begin(); block.isValid() && !table; block = block.next())
        table = QTextCursor(block).currentTable();
    if (!table || row >= table->rows())
        return {};
    // The document's coordinates, less the scrolled part, are the viewport's.
    const QPointF scrolled(view->horizontalScrollBar()->value(), view->verticalScrollBar()->value());
    const QPointF viewport = view->viewport()->mapTo(view, QPoint());
    std::vector<ShownText> cells;
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        const QTextBlock block = cell.firstCursorPosition().block();
        const QTextLine line = block.layout()->lineAt(0);
        // With the block at 500 in the document, 480 scrolled away and the viewport 1 below the
        // page's top, the cell's text starts at 21.
        const QPointF origin = document.documentLayout()->blockBoundingRect(block).topLeft() - scrolled + viewport;
        // Hugs the first line's text, not the cell: as wide as the words and only down to the
        // baseline. The text given is the whole first paragraph, even if it wraps.
        const QRectF text(origin + QPointF(line.x(), line.y()), QSizeF(line.naturalTextWidth(), line.ascent()));
        cells.push_back(
            {FromQString(block.text()), FromQRect(text.toRect()), FromQColor(view->palette().text().color())});
    }
    return cells;
}

std::vector<std::string> UiDriver::CutTexts(const CWnd& window)
{
    std::vector<std::string> cut;
    // Goes by the ellipsis alone, so a caption that is worded with one at its end is listed too.
    for (const ShownText& shown : Texts(window))
        if (shown.text.ends_with("…"))
            cut.push_back(shown.text);
    return cut;
}

std::vector<std::string> UiDriver::Overlaps(const CWnd& window, const CRect& area)
{
    std::vector<ShownText> texts = Texts(window);
    // An empty area means the whole window; otherwise only the texts that the area contains are
    // compared.
    if (!area.IsRectEmpty())
        std::erase_if(texts, [&](const ShownText& shown) { return !area.Contains(shown.rect); });
    std::vector<std::string> overlaps;
    for (auto one = texts.begin(); one != texts.end(); ++one)
        for (auto other = std::next(one); other != texts.end(); ++other)
            if (one->rect.Intersects(other->rect))
                overlaps.push_back(ToUtf8(one->text) + " / " + ToUtf8(other->text));
    return overlaps;
}

std::vector<std::string> UiDriver::ShortButtons(const CWnd& window)
{
    Pump();
    std::vector<std::string> tooShort;
    if (const QWidget* root = WidgetOf(&window))
        for (const QAbstractButton* button : root->findChildren<QAbstractButton*>())
            if (const int lines = int(button->text().count('\n')) + 1;
                button->isVisible() && button->height() < lines * button->fontMetrics().height() + 2)
                tooShort.push_back(FromQString(button->text()));
    return tooShort;
}

COLORREF UiDriver::Pixel(const CWnd& window, CPoint point)
{
    Pump();
    return ColorAt(Grab(window), point);
}

int UiDriver::CountPixels(const CWnd& window, COLORREF color, const CRect& area)
{
    Pump();
    // Grabbed once for the whole count, as each grab paints the window anew.
    const QImage image = Grab(window);
    // An empty area means the whole client area, and a given one is cut to it, so that no point
    // outside the image is read.
    const CRect rect = area.IsRectEmpty() ? window.GetClientRect() : area.Intersected(window.GetClientRect());
    int count = 0;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            count += ColorAt(image, {x, y}) == color;
    return count;
}

void UiDriver::SavePng(const CWnd& window, const std::filesystem::path& file)
{
    Pump();
    // Written as PNG whatever the file's suffix. A failed save marks the test as failed but lets
    // it run on.
    EXPECT_TRUE(Grab(window).save(PathToQString(file), "PNG")) << file;
}

}  // namespace tt::test
