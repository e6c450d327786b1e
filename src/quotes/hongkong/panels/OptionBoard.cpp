/*
 * Shows the options of one class, calls to the left of the strike and puts to the right, and the
 * list from which a class is picked. A class is known by a short key, the underlying's code with
 * year and month, which is built alike from option records, market table entries and desk
 * selections so that keys can be compared. A pick in the list or a desk selection ends in
 * SetOptionClass, which asks the feed and then has TimerReflash and ShowTable filter the option
 * table into m_rows. Painting compares m_rows with m_drawn, the figures last painted, so drawing a
 * cell also changes state.
 */
#include "quotes/hongkong/panels/OptionBoard.h"

#include "base/Format.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/HongKongTables.h"
#include "quotes/hub/api/Quotes.h"

#include <cstring>

namespace tt::quotes::hongkong {

namespace {

const DeskWindowRows kTemplates{{HKWnd::Options, "期权", RuntimeClassOf<CVQWndHKOptions>()}};

using Side = VQHQHKOptions_Packet::Side;

// Indexed by the number of decimals. 10^9 is the largest power of ten that an int32 holds, so
// kMostOptionDecimals can't go above 9; a missing entry would be zero and a division by it would
// fail.
constexpr std::array<std::int32_t, kMostOptionDecimals + 1> kPowersOfTen{
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

/// The board reloads on every third refresh.
constexpr int kRefreshesPerReload = 3;
/// The head strip's texts stand on a board this wide.
constexpr int kHeadTextWidth = 772;

struct ItemDefaults {
    const char* caption;
    OptionCellColors colors;
};
// Indexed by the value of OptionItem, so the lines must stay in the order of that enum; the colour
// slots and the rows of the property page follow the same index.
constexpr std::array<ItemDefaults, kOptionItems> kItems{{
    {"成交量", {0xFF0000, 0xFF0000, 0xFFFFA0, 0xFF0000}},
    {"现价", {0x000000, 0x000000, 0xC8FFFF, 0x0000FF}},
    {"买入", {0x0040FF, 0x0000FF, 0xCBC0FF, 0x000080}},
    {"卖出", {0x008000, 0x008000, 0x98FB98, 0x004000}},
    {"行使价", {0x000000, 0x000000, 0xA0FFA0, 0x008000}},
}};

int ItemIndex(OptionItem item)
{
    return static_cast<int>(item);
}

}  // namespace

// Turns an integer price into text with the point put in. Up to four decimals the text is padded
// to six places so that prices line up: 12345 gives "123.45" with two decimals and "12.345" with
// three. Zero means no price and gives a dash padded to the same width.
std::string FormatScaledPrice(std::int32_t value, int decimals)
{
    if (value == 0)
        return "     -";
    // Comes before the table lookups below, which have no bounds check of their own.
    if (decimals < 0 || decimals > kMostOptionDecimals)
        return "-";
    if (decimals == 0)
        return Format("%6d", value);
    static constexpr std::array<const char*, 5> kNarrow{"", "%4d.%1d", "%3d.%02d", "%2d.%03d", "%1d.%04d"};
    const std::int32_t scale = kPowersOfTen[decimals];
    const std::int32_t whole = value / scale, fraction = std::abs(value % scale);
    if (decimals < static_cast<int>(kNarrow.size()))
        return Format(kNarrow[decimals], whole, fraction);
    // The fraction keeps all its digits, whatever their number.
    return Format(Format("%%d.%%0%dd", decimals), whole, fraction);
}

std::string FormatPriceQty(std::int32_t price, int decimals, std::int32_t quantity)
{
    // Both must be zero for a blank cell. A quantity without a price still shows, with the dash in
    // the price's place; a price of 1250 with two decimals and a quantity of 30 gives " 12.50(
    // 30)".
    if (price == 0 && quantity == 0)
        return " ";
    return Format("%s(%4d)", FormatScaledPrice(price, decimals), quantity);
}

OptionClassKey OptionClassKey::Of(const VQHQHKOptions_Packet& option)
{
    OptionClassKey key;
    // The key is the leading part of the record's series bytes, which therefore have the key's own
    // layout: three bytes of code, then year, then month.
    std::memcpy(key.bytes.data(), option.series.data(), key.bytes.size());
    return key;
}

OptionClassKey OptionClassKey::Of(const std::array<std::uint32_t, 2>& marketEntry)
{
    // The two words are taken as eight bytes in memory order, without any swapping, and the key is
    // cut from the front of them.
    const auto bytes = std::bit_cast<std::array<char, 8>>(marketEntry);
    OptionClassKey key;
    std::memcpy(key.bytes.data(), bytes.data(), key.bytes.size());
    return key;
}

OptionClassKey OptionClassKey::Of(const OptionSeries& series)
{
    OptionClassKey key;
    std::ranges::copy(CutText(series.classCode, 3), key.bytes.begin());
    // Year and month have one byte each, as in the feed's records: a year of 24 fits, 2024 would
    // not.
    key.bytes[3] = static_cast<char>(series.year);
    key.bytes[4] = static_cast<char>(series.month);
    return key;
}

std::string OptionClassText(const OptionClassKey& key, std::string_view underlyingName)
{
    const std::string option = DeskText("期权");
    std::string text = underlyingName.empty() ? Format("%s %s", key.underlying(), option)
                                              : Format("%s %s%s", key.underlying(), underlyingName, option);
    // The format itself goes through DeskText, so any text it returns has to keep two integer
    // placeholders, the year before the month.
    text += Format(DeskText("(%02d年%02d月)"), key.year(), key.month());
    // Cut to the size of the row's text field. The same text later serves as the board's title.
    return std::string(CutText(text, OptionClassRow::kTextBytes));
}

std::vector<OptionClassRow> BuildOptionClassRows(std::span<const OptionClassKey> classes)
{
    // The futures contract of the nearest month carries the underlying's name, with four bytes of month after it.
    constexpr std::size_t kMonthSuffix = 4;
    std::vector<OptionClassRow> rows;
    // A view rather than a copy, which is why the loop takes each key by reference: the caller's
    // keys outlive the loop.
    std::string_view previous;
    int group = 0;
    for (const OptionClassKey& key : classes) {
        // Stays empty when there is no quote for the futures contract, and OptionClassText then
        // names the class by its code alone.
        std::string name;
        if (const auto futures = GetQuoteByCode(std::string(key.underlying()) + "F01", "HKF")) {
            const std::string_view full = futures->name.view();
            // A name of ten bytes keeps its first six; one of four bytes or fewer becomes empty
            // instead of wrapping the unsigned subtraction.
            name = CutText(full, full.size() > kMonthSuffix ? full.size() - kMonthSuffix : 0);
        }
        // Neighbours with the same underlying share a number, so HSI, HSI, HHI get 1, 1, 2.
        // Classes of one underlying must therefore come together in the input.
        if (key.underlying() != previous)
            ++group;
        previous = key.underlying();
        rows.push_back({.text = OptionClassText(key, name), .key = key, .group = group});
    }
    return rows;
}

std::vector<OptionClassKey> ClassesOfOptionTable(std::span<const VQHQHKOptions_Packet> table)
{
    std::vector<OptionClassKey> classes;
    std::vector<std::array<char, 6>> seen;
    for (const VQHQHKOptions_Packet& option : table) {
        // Unused records have a zero first byte. The rest are compared by their whole series, and
        // the classes keep the order in which they first appear.
        if (option.series[0] == 0 || std::ranges::find(seen, option.series) != seen.end())
            continue;
        seen.push_back(option.series);
        classes.push_back(OptionClassKey::Of(option));
    }
    return classes;
}

// The board

namespace {

/// One column of the board: which side, and which figures of it.
struct BoardColumn {
    const char* head;
    int width;
    OptionItem item;
    // Without meaning for the strike, whose null value makes CellText and CellChanged return
    // before they look at the side.
    Side side;
    std::int32_t HKOptionSide::*value;  ///< the volume or price; null for the strike
    // Null for a volume column, which is then shown as a plain count instead of a price with its
    // quantity.
    std::int32_t HKOptionSide::*quantity = nullptr;
};

// A column's position here is its number in the list, the export and the highlight mask.
constexpr std::array<BoardColumn, 9> kColumns{{
    {"成交量", 66, OptionItem::Volume, Side::Call, &HKOptionSide::volume},
    {"现价(量)", 96, OptionItem::Last, Side::Call, &HKOptionSide::last, &HKOptionSide::lastQuantity},
    {"买价(量)", 96, OptionItem::Bid, Side::Call, &HKOptionSide::bid, &HKOptionSide::bidQuantity},
    {"卖价(量)", 96, OptionItem::Ask, Side::Call, &HKOptionSide::ask, &HKOptionSide::askQuantity},
    {"行使价", 66, OptionItem::Strike, Side::Call, nullptr},
    {"买价(量)", 96, OptionItem::Bid, Side::Put, &HKOptionSide::bid, &HKOptionSide::bidQuantity},
    {"卖价(量)", 96, OptionItem::Ask, Side::Put, &HKOptionSide::ask, &HKOptionSide::askQuantity},
    {"现价(量)", 96, OptionItem::Last, Side::Put, &HKOptionSide::last, &HKOptionSide::lastQuantity},
    {"成交量", 66, OptionItem::Volume, Side::Put, &HKOptionSide::volume},
}};

// A null value pointer selects the strike and a null quantity the volume; these tests must come
// first, since a null member pointer can't be applied to a side.
std::string CellText(const BoardColumn& column, const VQHQHKOptions_Packet& option)
{
    if (!column.value)
        return FormatScaledPrice(option.strike, option.decimals());
    const HKOptionSide side = option.side(column.side);
    if (!column.quantity) {
        const std::int32_t volume = side.*column.value;
        return volume == 0 ? std::string(" ") : Format("%d", volume);
    }
    return FormatPriceQty(side.*column.value, option.decimals(), side.*column.quantity);
}

// A price cell counts as changed when either its price or its quantity differs. The strike never
// does, so it is never highlighted.
bool CellChanged(const BoardColumn& column, const VQHQHKOptions_Packet& now, const VQHQHKOptions_Packet& before)
{
    if (!column.value)
        return false;
    const HKOptionSide a = now.side(column.side), b = before.side(column.side);
    return a.*column.value != b.*column.value || (column.quantity && a.*column.quantity != b.*column.quantity);
}

}  // namespace

CVQWndHKOptions::CVQWndHKOptions()
{
    // Each item has two neighbouring slots in both arrays: the plain and changed text colours in
    // one, the changed background and border in the other. Item 4 uses slots 8 and 9.
    for (int item = 0; item < kOptionItems; ++item) {
        const OptionCellColors& colors = kItems[item].colors;
        m_textColors[item * 2] = colors.text;
        m_textColors[item * 2 + 1] = colors.changedText;
        m_changeColors[item * 2] = colors.changedBack;
        m_changeColors[item * 2 + 1] = colors.changedBorder;
    }
    m_listColor.cursor = {0x000000, 0x00FFFF, 0x00D7FF};
    m_listSet.rowBack = ListRowBack::Alternating;
}

int CVQWndHKOptions::OnCreate()
{
    if (CVQListCtrl::OnCreate() < 0)
        return -1;
    // The members are registered before the read that fills them, and InitResoruce comes last so
    // that it works from the values read. Until then the constructor's defaults stand.
    RegisterSaveData(1, m_listFont, SaveClass::Font);
    RegisterSaveData(2, m_listColor, SaveClass::Color);
    RegisterSaveData(3, m_listSet, SaveClass::Setting);
    RegisterSaveData(11, m_textColors, SaveClass::Color);
    RegisterSaveData(12, m_changeColors, SaveClass::Color);
    ReadRegistSaveDataFromFrame();
    InitResoruce();
    return 0;
}

void CVQWndHKOptions::OnDestroy()
{
    ReleaseRequest(m_request);
    CVQListCtrl::OnDestroy();
}

void CVQWndHKOptions::OnShowWindow(bool shown)
{
    // Showing the window again passes the same class and no title, which keeps the highlights and
    // the title but renews the request and reloads at once. A hidden board holds no request.
    if (shown)
        SetOptionClass(m_class, {});
    else
        ReleaseRequest(m_request);
}

void CVQWndHKOptions::SetOptionClass(const OptionClassKey& key, std::string_view title)
{
    // A new class starts without highlights.
    if (key != m_class)
        m_drawn.clear();
    // Set after the comparison above and before RequestClass and TimerReflash, which both read it.
    m_class = key;
    if (!title.empty())
        m_title = title;
    RequestClass();
    // One short of the limit, so that the call below counts up to 3 and reloads now instead of two
    // refreshes later.
    m_refreshes = kRefreshesPerReload - 1;
    TimerReflash();
}

void CVQWndHKOptions::RequestClass()
{
    // A class may be set before the window exists. It is remembered, and OnShowWindow makes the
    // request.
    if (!GetSafeHwnd())
        return;
    m_request = RequestHKOptions(GetSafeHwnd(), m_request, m_class.empty() ? std::string_view{} : m_class.view());
}

void CVQWndHKOptions::TimerReflash()
{
    // Without a class the board is emptied at once, whatever the refresh count.
    if (m_class.empty()) {
        m_rows.clear();
        SetLineCount(0);
        return;
    }
    if (++m_refreshes < kRefreshesPerReload)
        return;
    m_refreshes = 0;
    ShowTable(GetHKOptions());
}

void CVQWndHKOptions::ShowTable(std::span<const VQHQHKOptions_Packet> table)
{
    // An empty table leaves the rows on the screen as they are.
    if (table.empty())
        return;
    const std::size_t before = m_rows.size();
    m_rows.clear();
    // The table can hold other classes too, so the rows are picked by key; they keep the table's
    // order.
    for (const VQHQHKOptions_Packet& option : table)
        if (OptionClassKey::Of(option) == m_class)
            m_rows.push_back(option);
    SetLineCount(static_cast<int>(m_rows.size()));
    // Another number of rows needs a full repaint, and OnGetListItemInfo then takes a new basis
    // for its comparison. With the same number the cells are asked one by one whether they
    // changed.
    if (m_rows.size() != before)
        Invalidate();
    else
        DrawChangedItems();
}

bool CVQWndHKOptions::TakeSelection(const DeskSelection& selection)
{
    if (selection.selector != Selector::Option)
        return false;
    // A selection without a series gives an empty key, which clears the board.
    SetOptionClass(selection.series ? OptionClassKey::Of(*selection.series) : OptionClassKey{}, selection.text);
    return true;
}

std::optional<DeskExport> CVQWndHKOptions::ExportRows(const DeskSettings&)
{
    if (m_rows.empty())
        return std::nullopt;
    std::string text;
    for (const BoardColumn& column : kColumns)
        text += DeskText(column.head) + '\t';
    text += "\r\n";
    for (const VQHQHKOptions_Packet& option : m_rows) {
        // The cell texts are padded for the screen, so the outer blanks are trimmed: " 12.50(
        // 30)" is written as "12.50(  30)". A tab follows each cell, the last one included.
        for (const BoardColumn& column : kColumns)
            text += std::string(Trim(CellText(column, option))) + '\t';
        text += "\r\n";
    }
    return DeskExport{.fileName = "HK Options", .text = std::move(text)};
}

bool CVQWndHKOptions::OnGetListHeadColumeInfo(int column, ListHead& head)
{
    if (column < 0 || column >= static_cast<int>(kColumns.size()))
        return false;
    head.caption = DeskText(kColumns[column].head);
    head.width = kColumns[column].width;
    head.align = ListAlign::Right;
    return true;
}

// Supplies a cell and decides whether it is highlighted, by comparing the row with the one last
// drawn on the same line. Lines are matched by position, not by strike.
void CVQWndHKOptions::OnGetListItemInfo(ListCell& cell)
{
    if (cell.line < 0 || cell.line >= static_cast<int>(m_rows.size()) || cell.column < 0 ||
        cell.column >= static_cast<int>(kColumns.size()))
        return;
    // On the first drawing, after a change of class or with another number of rows there is
    // nothing to compare with, so the present figures become the basis and nothing is highlighted.
    if (m_drawn.size() != m_rows.size()) {
        m_drawn = m_rows;
        m_highlighted.assign(m_rows.size(), 0);
    }
    const BoardColumn& column = kColumns[cell.column];
    const VQHQHKOptions_Packet& option = m_rows[cell.line];
    VQHQHKOptions_Packet& drawn = m_drawn[cell.line];
    const bool changed = CellChanged(column, option, drawn);
    if (changed) {
        // The record keeps each side as 32 raw bytes and side() returns a copy, so the copy is
        // changed and written back. It takes over this column's figures alone: a bid that changed
        // together with the ask must still differ when its own cell is drawn.
        HKOptionSide side = drawn.side(column.side);
        side.*column.value = option.side(column.side).*column.value;
        if (column.quantity)
            side.*column.quantity = option.side(column.side).*column.quantity;
        drawn.sides[column.side] = std::bit_cast<std::array<char, 32>>(side);
    }
    // A cell that was highlighted is drawn once more, plainly, when it has not changed again.
    const auto bit = static_cast<std::uint16_t>(1u << cell.column);
    // Read before the next line overwrites the bit. When a price moves, the first pass draws it
    // highlighted, the second draws it plainly, and from the third on the cell is reported as
    // unchanged.
    const bool wasHighlighted = (m_highlighted[cell.line] & bit) != 0;
    m_highlighted[cell.line] = changed ? m_highlighted[cell.line] | bit : m_highlighted[cell.line] & ~bit;
    if (cell.changedOnly && !changed && !wasHighlighted) {
        cell.draw = CellDraw::Unchanged;
        return;
    }
    const int item = ItemIndex(column.item);
    cell.text = CellText(column, option);
    cell.align = ListAlign::Right;
    cell.textColor = m_textColors[item * 2 + (changed ? 1 : 0)];
    // On the cursor's row the changed text colour still shows, but the cell keeps the cursor's
    // background and gets no border.
    if (changed && !cell.isCursor) {
        cell.SetBack(m_changeColors[item * 2]);
        cell.markColor = m_changeColors[item * 2 + 1];
        cell.draw = CellDraw::Owner;
    }
}

// Called for cells marked CellDraw::Owner, the highlighted ones. It adds the border and text; the
// background was set with SetBack.
void CVQWndHKOptions::OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell)
{
    dc.FrameRect(rect, cell.markColor);
    dc.DrawText(cell.text, rect.Deflated(2, 0), DT_CELL_RIGHT, cell.textColor);
}

void CVQWndHKOptions::OnGetListRectPos(CDC& dc, CRect& rect)
{
    const CFont font = m_listFont.head.Font();
    CDC local = dc;
    local.SelectObject(font);
    const int height = local.TextHeight();
    // Two pixels above the text and two below: a text height of 14 gives a strip of 18.
    const CRect strip{rect.left, rect.top, rect.right, rect.top + height + 4};
    CVQDraw::draw_GradientFillNS(dc, strip, 0xFFFFFF, 0xF5F5F5);
    const int y = strip.top + 2;
    // Over the calls and the puts of a wide board; a narrower one, which scrolls its columns, has them at its edges and
    // the class between them.
    const int width = std::min(kHeadTextWidth, strip.Width());
    local.TextOut(strip.left + 2, y, DeskText("认购"), 0);
    const std::string puts = DeskText("认沽");
    // On a wide board the text ends at 772, two pixels inside the 774 that the nine column widths
    // add up to, as the calls' text begins two pixels in.
    local.TextOut(strip.left + width - local.TextWidth(puts), y, puts, 0);
    local.TextOut(strip.left + (width - local.TextWidth(m_title)) / 2, y, m_title, 0);
    // Takes the strip out of the list's area, so that the column heads and rows begin below it.
    rect.top = strip.bottom;
}

bool CVQWndHKOptions::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = DeskText("期权");
    pages.AddPage("期权列表").AddGroup().ListRows(&m_listFont, &m_listColor, &m_listSet);
    PropertyGroup& colors = pages.AddPage("项目颜色").AddGroup();
    colors.Split({0.2, 0.2, 0.2, 0.2, 0.2});
    colors.Heading({"项目", "颜色", "变化", "背景", "边框"});
    // The page edits the members through these pointers, so the slots must be the ones that the
    // constructor fills and OnGetListItemInfo reads.
    for (int item = 0; item < kOptionItems; ++item)
        colors.Row({kItems[item].caption, prop::Color("", &m_textColors[item * 2]),
                    prop::Color("", &m_textColors[item * 2 + 1]), prop::Color("", &m_changeColors[item * 2]),
                    prop::Color("", &m_changeColors[item * 2 + 1])});
    return true;
}

void CVQWndHKOptions::OnAfterReadRegistSaveData(bool partial)
{
    // After its full read OnCreate calls InitResoruce itself; a partial read comes later, when the
    // board may be on the screen.
    if (!partial)
        return;
    InitResoruce();
    Invalidate();
}

void CVQWndHKOptions::OnChangePropertyItemInfo(const PropertyChange&)
{
    InitResoruce();
    Invalidate();
    // Marks the document as changed, which a partial read of saved data above does not do.
    SetDocumentModify();
}

// The class list

int CVQWndHKOptionsIndex::OnCreate()
{
    if (CVQSelectList::OnCreate() < 0)
        return -1;
    SetHeadDef<OptionClassRow>({{DeskText("代码"), 176, [](const OptionClassRow& row) { return row.text.view(); }}});
    SetListItemOrder(true, 34);
    EnableSort(true);
    SetScroll(ScrollMode::Auto, ScrollMode::Never);
    return 0;
}

// Whatever share of the view it is docked with, the list is as wide as its columns, its scroll bar and its edge.
void CVQWndHKOptionsIndex::OnSetVQWndDockSize()
{
    // The edge is the three pixels that OnGetListRectPos takes for its lines. With a 34-pixel
    // number column and the 176-pixel text column the list is 34 + 17 + 3 + 176 = 230 wide.
    constexpr int kScrollBarWidth = 17, kEdge = 3;
    int width = GetListItemOrderWidth() + kScrollBarWidth + kEdge;
    for (const VQLISTCTRL_HEAD& head : GetHeads())
        width += head.hidden ? 0 : head.width;
    SetDockSize(width, -1);
}

void CVQWndHKOptionsIndex::RefreshClasses()
{
    std::vector<OptionClassKey> classes;
    for (const auto& entry : GetHKMarketTable())
        if (const OptionClassKey key = OptionClassKey::Of(entry); !key.empty())
            classes.push_back(key);
    // The option table stands in when the market table names no class and the list is still empty;
    // a list already filled is not replaced by it.
    if (classes.empty() && GetRecordCount() == 0)
        classes = ClassesOfOptionTable(GetHKOptions());
    // The list is rebuilt when the number of classes differs. Otherwise it is left alone, so that
    // a refresh does not move the user's cursor.
    if (classes.empty() || static_cast<int>(classes.size()) == GetRecordCount())
        return;
    std::vector<OptionClassRow> rows = BuildOptionClassRows(classes);
    const auto hsi =
        std::ranges::find_if(rows, [](const OptionClassRow& row) { return row.text.view().starts_with("HSI"); });
    // Starts on the first HSI class, or on the first row without one. The index is worked out here
    // because the rows are moved away in the next step.
    const int cursor = hsi == rows.end() ? 0 : static_cast<int>(hsi - rows.begin());
    SetListData(std::move(rows));
    SetCursorLine(GetListRecord(cursor));
}

void CVQWndHKOptionsIndex::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const OptionClassRow* row = GetRecordData<OptionClassRow>(record);
    // The line numbers and the cursor's row keep the list's own colours.
    if (!row || head.id == kLineNumberId || cell.isCursor)
        return;
    // The rows of one underlying share a background.
    const COLORREF back = row->group % 2 == 0 ? m_listColor.row.back1 : m_listColor.row.back2;
    cell.SetBack(back);
}

void CVQWndHKOptionsIndex::OnGetListRectPos(CDC& dc, CRect& rect)
{
    const FrameColors frame = GetFrameColor();
    // Narrows the list by three pixels and draws the edge in the space gained, so the rows can't
    // paint over it.
    rect.right -= 3;
    const int right = rect.right + 3;
    dc.Line({right - 3, rect.top}, {right - 3, rect.bottom}, CPen{frame.gradientTop});
    dc.Line({right - 2, rect.top}, {right - 2, rect.bottom}, CPen{frame.face});
    dc.Line({right - 1, rect.top}, {right - 1, rect.bottom}, CPen{frame.gradientTop});
}

void CVQWndHKOptionsIndex::OnChangedSelectItem(int line)
{
    CVQSelectList::OnChangedSelectItem(line);
    const OptionClassRow* row = GetItemData<OptionClassRow>(line);
    // Neither a selected row nor a linked board is certain. The row's text goes along as the
    // board's title.
    if (row && m_board)
        m_board->SetOptionClass(row->key, row->text.view());
}

}  // namespace tt::quotes::hongkong
