#pragma once

#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/ui/Bitmap.h"

#include <memory>
#include <optional>
#include <string>

namespace tt {

class CVQScrollBar;

/// Bits of a list's style word. Others are kept but mean nothing to the list.
namespace ListStyle {
inline constexpr std::uint32_t Head = 0x1;            ///< a header row
inline constexpr std::uint32_t Title = 0x2;           ///< a title band, while there is a title
inline constexpr std::uint32_t FillWidth = 0x8;       ///< the columns share the spare width
inline constexpr std::uint32_t MultiColumn = 0x1000;  ///< lines flow into blocks side by side
}  // namespace ListStyle

/// What a list's keys do. Sent to `OnVQProcessor`, where a derived list may take them first.
namespace ListCommand {
inline constexpr UINT LineUp = 32100, ScrollUp = 32101, SelectUp = 32103;
inline constexpr UINT LineDown = 32108, ScrollDown = 32109, SelectDown = 32111;
inline constexpr UINT ColumnLeft = 32116, PageLeft = 32117, ColumnRight = 32124, PageRight = 32125;
inline constexpr UINT PageUp = 32132, SelectPageUp = 32135, PageDown = 32140, SelectPageDown = 32143;
inline constexpr UINT Home = 32148, SelectHome = 32151, End = 32156, SelectEnd = 32159;
inline constexpr UINT Enter = 32180;
}  // namespace ListCommand

/// Marks drawn after a cell's text. Any printable character ('B', 'S') is drawn as itself.
namespace ListMark {
inline constexpr int None = 0, Level = 4, Up = 30, Down = 31, Blank = 32, Previous = 36;
}

/// Where a text stands in its column.
enum class ListAlign { Left, Center, Right };
/// The order of a sorted column.
enum class SortOrder { Ascending = -1, None = 0, Descending = 1 };
/// When a scroll bar is shown.
enum class ScrollMode { Auto = -1, Never = 0, Always = 1 };

/// One column, as the list asks for it.
struct ListHead {
    std::string caption;
    int width = 0;  ///< 0 hides the column
    ListAlign align = ListAlign::Right;
    SortOrder sortMark = SortOrder::None;
    bool ownerDrawn = false;  ///< `OnDrawOwnerHeadColume` draws the caption
    /// The column widens to the longest text that it has drawn, until `ForgetGrownColumns`: for codes, names and
    /// numbers, whose length the list cannot know beforehand.
    bool growsToText = false;
};

/// Who draws a cell.
enum class CellDraw {
    Text,       ///< the list
    Unchanged,  ///< nobody: it keeps its pixels (only with `changedOnly`)
    Owner,      ///< `OnDrawOwnerItem`, over the background
    Window,     ///< a child window, placed by `OnDrawOwnerCtrlItem`
};

/// One cell: the list fills in the place and the defaults, `OnGetListItemInfo` the content.
struct ListCell {
    int column = 0;
    int line = 0;
    bool isCursor = false;     ///< on the cursor line, whose background the list settles itself
    bool changedOnly = false;  ///< the cell is on the screen already

    CellDraw draw = CellDraw::Text;
    std::string text;
    COLORREF textColor = 0;
    COLORREF back1 = 0;
    COLORREF back2 = 0;
    ListAlign align = ListAlign::Right;
    int mark = ListMark::None;
    COLORREF markColor = 0;
    const CBitmap* icon = nullptr;  ///< before the text
    std::optional<double> bar;      ///< a bar of this percentage under the text
    std::optional<bool> check;      ///< a check box before the icon
    int level = -1;                 ///< from 0 up, the depth in a tree
    std::optional<bool> collapsed;  ///< the fold mark of a tree row that has children
    int ownerRoom = 0;              ///< what `OnDrawOwnerItem` draws beside `text`, for a column that grows to it

    /// Gives the cell a plain background.
    void SetBack(COLORREF color) { back1 = back2 = color; }
};

/// The cursor switches of a list, as they are saved.
struct VQLISTSET_LAYOUT {
    std::int32_t rowCursor = 1;
    std::int32_t columnCursor = 0;
    std::int32_t reserved[17] = {};
};
static_assert(sizeof(VQLISTSET_LAYOUT) == 76);

/// A table that asks its derived class for each visible cell, so that its length costs nothing.
/// It scrolls, keeps a cursor line, and lets the user size, move and click the columns.
class TT_API CVQListCtrl : public CVQWnd {
public:
    CVQListCtrl();
    ~CVQListCtrl() override;

    /// Sets the `ListStyle` bits.
    void SetListStyle(std::uint32_t style);
    /// Takes over the three settings records.
    void SetListSet(const VQLISTSET_FONT& fonts, const VQLISTSET_COLOR& colors, const VQLISTSET_SET& set);
    /// Sets the two row backgrounds.
    void SetListColor(COLORREF back1, COLORREF back2);
    /// Sets the cursor line's backgrounds.
    void SetCursorColor(COLORREF back1, COLORREF back2);
    /// Sets the look of both scroll bars.
    void SetVQScrollColorSet(const VQFC_VQSCROLLCOLORSET& colors);
    /// Says when each scroll bar is shown.
    void SetScroll(ScrollMode vertical, ScrollMode horizontal);
    /// Keeps the first `count` columns in place when the list scrolls sideways.
    void SetLockCols(int count);
    /// Sets the text of the title band.
    void SetListTitle(std::string title);
    /// The text of the title band.
    const std::string& GetListTitle() const;
    /// Gives each line at least this height, for cells that hold charts. 0: by the fonts alone.
    void SetMinLineHeight(int height);
    /// Shows only the columns that fit whole, sharing the spare width among them; the rest lie beyond the edge.
    void SetWholeColumns(bool whole);
    /// An inactive list draws its cursor in the idle colours.
    void SetListActive(bool active);
    /// Applies what was written into the settings members below, and repaints.
    void InitResoruce();

    /// Sets the number of lines, keeping cursor and first line inside it. Repaints if it changed.
    void SetLineCount(int count);
    /// The number of lines.
    int GetLineCount() const;
    /// The line under the mouse, as the list scrolls beneath it; -1 while the mouse is elsewhere.
    int GetHoverLine() const;
    /// The cursor line; -1 when there is none.
    int GetCursorLine() const;
    /// Moves the cursor (-1: nowhere) and scrolls to it. `notify` calls `OnChangedSelectItem` if it moved.
    void SetCursorLine(int line, bool notify = true);
    /// The first visible line.
    int GetFirstLine() const;
    /// Scrolls a line to the top, as far as the list's end allows.
    void SetFirstLine(int line);
    /// Scrolls sideways so that `column` follows the locked ones.
    void SetFirstColumn(int column);
    /// How many whole lines are visible, over all blocks.
    int GetLinesPerPage() const;
    /// The height of a line; 0 before the first layout.
    int GetLineHeight() const;
    /// The height of a list of that width that shows so many whole lines, with its bands and scroll bars.
    int GetHeightForLines(int lines, int width) const;

    /// Lays the list out now, as the next paint would.
    void CalcRect();
    /// Where the lines are.
    CRect GetListRect() const;
    /// Where the header is; empty without one.
    CRect GetHeadRect() const;
    /// Where a cell is (line -1: its header; column -1: the whole line); empty when out of sight.
    CRect GetItemRect(int line, int column = -1) const;
    /// The line at a point, or -1.
    int GetRecordFromPoint(CPoint point) const;
    /// The column at a point of the header or the lines, or -1.
    int GetColumnFromPoint(CPoint point) const;
    /// The horizontal scroll bar, for lists that share its row.
    CVQScrollBar& GetHScrollBar();

    /// Gives the columns that grow to their texts back their own widths, as after another header or class.
    void ForgetGrownColumns();
    /// Draws at once the visible cells that do not answer `CellDraw::Unchanged`.
    void DrawChangedItems();
    /// Highlights the header cell at a point as a drop target, and returns its column or -1.
    int MarkListHeadItem(CPoint point);
    /// The text of a cell, visible or not.
    std::string GetItemText(int line, int column);
    /// Copies captions and lines, separated by tabs. Hidden columns are left out.
    void CopyDataToClipboard(int firstLine = 0, int lineCount = -1);

    /// Adds a typed character (or takes one away for Backspace) and calls `OnChangeInput`.
    void KeyInputProc(UINT character);
    /// What has been typed.
    const std::string& GetInputText() const;
    /// Replaces what has been typed, without calling `OnChangeInput`.
    void SetInputText(std::string text);

    bool OnVQProcessor(UINT command, CommandValue argument) override;

    // Public so that they can be registered as saved data and bound to property cells.
    std::uint32_t m_listStyle = ListStyle::Head;
    VQLISTSET_FONT m_listFont;
    VQLISTSET_COLOR m_listColor;
    VQLISTSET_SET m_listSet;
    VQLISTSET_LAYOUT m_listLayout;

protected:
    /// Describes a column; false beyond the last one.
    virtual bool OnGetListHeadColumeInfo(int column, ListHead& head) = 0;
    /// Fills in a cell.
    virtual void OnGetListItemInfo(ListCell& cell) = 0;
    /// Before each paint: draws what surrounds the list and shrinks `rect` to what the list may use.
    virtual void OnGetListRectPos(CDC&, CRect&) {}
    /// After each paint: draws over or beside the lines.
    virtual void OnUpdateNoListRect(CDC&) {}
    /// Draws the title band.
    virtual void OnDrawTitle(CDC& dc, const CRect& rect);
    /// Draws a `CellDraw::Owner` cell. The cell's font and text colour are selected.
    virtual void OnDrawOwnerItem(CDC&, const CRect&, const ListCell&) {}
    /// Places the window of a `CellDraw::Window` cell.
    virtual void OnDrawOwnerCtrlItem(const CRect&, const ListCell&) {}
    /// Draws the caption of an owner-drawn column.
    virtual void OnDrawOwnerHeadColume(CDC&, const CRect&, int /*column*/) {}
    /// Where the horizontal scroll bar goes; nothing leaves it under the lines.
    virtual std::optional<CRect> OnPlaceHScrollBar() { return {}; }

    /// The cursor moved to `line`.
    virtual void OnChangedSelectItem(int /*line*/) {}
    /// The visible lines moved by `lines` (negative: towards the top).
    virtual void OnScrolled(int /*lines*/) {}
    /// A line was double-clicked, or Enter was pressed on it.
    virtual void OnLButtonDblClkOnListRecord(int /*line*/) {}
    /// A header was clicked.
    virtual void OnSetListHeadSort(int /*column*/) {}
    /// The user dragged a column's edge, or double-clicked it to fit the visible texts.
    virtual void OnSetListHeadColumeWidth(int /*column*/, int /*width*/) {}
    /// The user dragged a column to another place.
    virtual void OnAdjustHeadOrder(int /*from*/, int /*to*/) {}
    /// The typed text changed.
    virtual void OnChangeInput(const std::string& /*text*/) {}

    void OnDraw(CDC& dc) override;
    void OnSize(CSize size) override;
    void OnKeyDown(UINT key) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    bool OnMouseWheel(UINT flags, int delta, CPoint point) override;
    void OnMouseOut() override;
    void OnCaptureChanged() override;

private:
    struct State;
    class Painter;
    std::unique_ptr<State> m_state;
};

}  // namespace tt
