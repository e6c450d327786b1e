#pragma once

// Settings pages: pages of groups of rows of cells, each cell bound to the field that it edits.
//
//     auto& group = pages.AddPage("分析画面").AddGroup("指标画面");
//     group.FontHeading();
//     group.FontRow("标题", &m_fonts.title);
//     group.Row({"边框线", prop::Color("颜色", &m_set.border), prop::Number("线宽", &m_set.width, {1, 9})});
//     group.Row({prop::Check("浮动标题", &m_set.floatingTitle).OnChange([this] { Relayout(); })});
//     group.Options("数据交易日", &m_set.dayMode, {{"实际交易日", 0}, {"市场交易日", 1}});

#include "frameworkapi/controls/Binding.h"
#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/ui/Bitmap.h"
#include "frameworkapi/ui/Wnd.h"

#include <any>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tt {

/// What a cell shows and how it is edited.
enum class PropertyKind {
    Text,
    Check,
    Bit,
    Option,
    Color,
    Number,
    Date,
    Time,
    Choice,
    PenStyle,
    FontFace,
    Edit,
    Custom,
    Button,
};

/// One cell. Make it with a function of `prop`; a plain text converts to a text cell.
struct TT_API PropertyCell {
    PropertyCell(const char* caption = "");
    PropertyCell(std::string caption);
    PropertyCell(std::string_view caption);

    /// Sets the id, and the object, that `PropertyChange` reports.
    PropertyCell&& Id(UINT itemId, std::any itemData = {}) &&;
    /// Runs `handler` after each edit or press, before the owner is told.
    PropertyCell&& OnChange(std::function<void()> handler) &&;
    /// Lets the user drag the cell: `start` begins the drag.
    PropertyCell&& OnDrag(std::function<void()> start) &&;
    /// Runs `open` when the right button is released over the cell, with the point on the screen: a row's menu.
    PropertyCell&& OnMenu(std::function<void(CPoint screenPoint)> open) &&;
    /// Runs `pressed` for a key that the grid does not take itself while the cell has the focus (Delete, Insert).
    PropertyCell&& OnKey(std::function<void(UINT key)> pressed) &&;
    /// Sets the tool tip.
    PropertyCell&& Tip(std::string tipText) &&;
    /// Sets the text colour.
    PropertyCell&& Fore(COLORREF color) &&;
    /// Sets the background.
    PropertyCell&& Back(COLORREF color) &&;
    /// With false the cell is grey and cannot be edited.
    PropertyCell&& Enabled(bool on) &&;

    PropertyKind kind = PropertyKind::Text;
    std::string label;
    NumberRef number;
    TextRef text;
    double value = 0;  ///< an option's value, a bit's mask
    VQPROPERTY_FORMAT format;
    std::vector<std::string> choices;
    std::function<OwnedWnd<CWnd>(CWnd& parent)> makeEditor;
    std::function<void(CWnd&)> readEditor;
    std::function<void()> changed;
    std::function<void()> drag;
    std::function<void(CPoint)> menu;
    std::function<void(UINT)> key;
    UINT id = 0;
    std::any data;
    std::string tip;
    COLORREF foreColor = 0;
    std::optional<COLORREF> backColor;
    bool enabled = true;
    CBitmap icon;  ///< before the label
};

/// The cells, and their usual backgrounds.
namespace prop {

inline constexpr COLORREF kHeadingBack = 0xEAEAEA;
inline constexpr COLORREF kCellBack = 0xFEFEFE;
inline constexpr COLORREF kCommandBack = 0x00D7FF;

/// A text, for when it needs a colour, a tip or an id.
TT_API PropertyCell Text(std::string label);
/// A picture, with a text after it if one is given.
TT_API PropertyCell Icon(CBitmap picture, std::string label = {});
/// A check box that stores 0 or 1.
TT_API PropertyCell Check(std::string label, NumberRef field);
/// A check box for the bits of `mask`.
TT_API PropertyCell Bit(std::string label, NumberRef field, std::uint32_t mask);
/// An option button that stores `value`.
TT_API PropertyCell Option(std::string label, NumberRef field, OptionValue value);
/// A colour box.
TT_API PropertyCell Color(std::string label, NumberRef field);
/// A number, kept inside its format's range.
TT_API PropertyCell Number(std::string label, NumberRef field, VQPROPERTY_FORMAT format = {});
/// A date as yyyymmdd.
TT_API PropertyCell Date(std::string label, NumberRef field);
/// A time as hhmmss.
TT_API PropertyCell Time(std::string label, NumberRef field);
/// A drop-down list that stores the index of the choice.
TT_API PropertyCell Choice(std::vector<std::string> choices, NumberRef field);
/// A drop-down list of sample lines that stores a pen style, from solid (0) to dash-dot-dot (4).
TT_API PropertyCell PenStyle(std::string label, NumberRef field);
/// A drop-down list of the installed font faces.
TT_API PropertyCell FontFace(TextRef field);
/// A text that the user types.
TT_API PropertyCell Edit(std::string label, TextRef field);
/// A button.
TT_API PropertyCell Button(std::string label, std::function<void()> pressed = {});
/// A cell that shows `shown` and is edited in the owner's own kind of edit box (a security code).
/// `make` creates the box in `parent` (or gives null); `read` stores what the user entered.
TT_API PropertyCell Custom(std::string shown, std::function<OwnedWnd<CWnd>(CWnd& parent)> make,
                           std::function<void(CWnd&)> read);

}  // namespace prop

/// Which rows `PropertyGroup::ListRows` adds beyond those that every list has.
namespace ListRowsPart {
inline constexpr unsigned Title = 1, Head = 2, IdleCursor = 4, Selection = 8, All = 15;
}

struct PropertyRow;

/// A titled block of rows, or the rows folded under one row. References to it stay valid.
class TT_API PropertyGroup {
public:
    /// Sets the column widths, as shares of the whole, for the rows that follow. A shorter row's
    /// last cell takes the rest; a longer row, or any row after `Split({})`, is divided evenly.
    PropertyGroup& Split(std::vector<double> shares);
    /// Adds a row; `back` is the background of the cells that name none.
    void Row(std::vector<PropertyCell> cells, COLORREF back = prop::kCellBack);
    /// Adds a row of column titles.
    void Heading(std::vector<PropertyCell> titles);
    /// Adds a thin empty row.
    void Separator();
    /// Adds a row that the user can unfold, and returns the group for the rows under it.
    PropertyGroup& SubList(std::vector<PropertyCell> cells);
    /// Adds a heading (unless empty) and the option buttons of one field, `perRow` to a row.
    void Options(std::string heading, NumberRef field, const std::vector<std::pair<std::string, OptionValue>>& options,
                 int perRow = 1);
    /// Adds the titles above font rows.
    void FontHeading();
    /// Adds a font's face, size, bold and italic.
    void FontRow(std::string title, FontSetting* font);
    /// Adds "前景", "背景①" and "背景②".
    void ColorRow(std::string title, TextColors* colors);
    /// Adds the fonts, colours and styles of a list. `rowColors`, when given, stands in for the row "行".
    void ListRows(VQLISTSET_FONT* fonts, VQLISTSET_COLOR* colors, VQLISTSET_SET* set,
                  unsigned parts = ListRowsPart::All,
                  const std::vector<std::pair<std::string, TextColors*>>& rowColors = {});
    /// Adds the colours of a scroll bar.
    void ScrollBarRows(VQFC_VQSCROLLCOLORSET* colors);
    /// Adds the colours of a tab strip.
    void TabRows(VQTABLELABEL_COLOR* colors);

    std::string caption;
    CBitmap icon;
    std::list<PropertyRow> rows;

private:
    void SplitRow(std::vector<double> shares, std::vector<PropertyCell> cells, COLORREF back = prop::kCellBack);

    std::vector<double> m_shares;
};

/// One row of a group.
struct PropertyRow {
    std::vector<PropertyCell> cells;  ///< none in a separator
    std::vector<double> shares;       ///< one per cell; they add up to 1
    COLORREF back = prop::kCellBack;
    std::optional<PropertyGroup> subList;
};

/// One page.
struct TT_API PropertyPage {
    /// Adds a group; one without a caption has no title bar.
    PropertyGroup& AddGroup(std::string groupCaption = {}, CBitmap icon = {});

    std::string caption;
    std::string description;  ///< the tip of its tab
    std::deque<PropertyGroup> groups;
};

/// All pages of one owner.
class TT_API PropertyPages {
public:
    /// Adds a page after the others; its description says what it holds.
    PropertyPage& AddPage(std::string caption, std::string description = {});

    std::string title;      ///< of the window that shows the pages
    int languageGroup = 0;  ///< captions are shown through this group of language texts
    std::deque<PropertyPage> pages;
};

/// An edit that has just been written into its field, or a pressed button.
struct PropertyChange {
    int page = 0;
    int group = 0;
    int row = 0;  ///< in the group; a sub-list reports the row that it hangs from
    int column = 0;
    UINT id = 0;
    std::any data;
    double oldValue = 0;  ///< of a numeric field
    double newValue = 0;
};

}  // namespace tt
