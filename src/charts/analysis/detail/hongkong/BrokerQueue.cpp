/*
 * Shows the Hong Kong broker queues of a quote as two lists, buy and sell, inside one window. The
 * window owns the quote pointer and the shared settings, and the lists reach both through
 * `m_owner`. On each `TimerReflash`, `ReadBrokerQueue` turns the raw entries of a side into items
 * and reports whether the list needs new data. Menu commands arrive at a list, which handles those
 * that need its cursor and passes the display settings to the window. A change of settings runs
 * through `SetHKSDQListSet`, `SetListHeads` and `SetListPos`, which copy the sell list's look to
 * the buy list, rebuild the columns and place the lists.
 */
#include "charts/analysis/api/BrokerQueue.h"
#include "charts/analysis/detail/ListWidth.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/detail/ListMenus.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Markets.h"

#include <algorithm>
#include <charconv>

namespace tt::charts {
namespace {

/// The Hong Kong module's views of one broker followed through the queues, which takes the broker's code with
/// `kTrackBroker`, and of the most active brokers.
constexpr int kBrokerTrackingView = 1050, kBrokerRankingView = 1051;
constexpr UINT kTrackBroker = 1;

bool OffersView(int id)
{
    return std::ranges::any_of(GetDockViews(), [id](const DockViewInfo& view) { return view.id == id; });
}

}  // namespace
namespace {

constexpr int kShownRows = 10;

// Leading zeros don't matter, so "0123" gives 123. An empty or non-numeric code leaves the number
// at 0, which the callers take as no broker.
int NumberOf(std::string_view code)
{
    int number = 0;
    std::from_chars(code.data(), code.data() + code.size(), number);
    return number;
}

}  // namespace

// An entry is a broker only if it has a broker bit and a number other than zero. Without the
// broker bits the number is that of a price level.
std::optional<int> BrokerOfEntry(std::uint16_t entry)
{
    if ((entry & BrokerQueueSide::kBrokerBits) && (entry & BrokerQueueSide::kNumberBits))
        return entry & BrokerQueueSide::kNumberBits;
    return std::nullopt;
}

// Updates `items` in place and returns whether anything differs from the last call, so that an
// unchanged queue costs no redraw and no name lookup. `nameOf` is asked only when a position gets
// another broker.
bool ReadBrokerQueue(const BrokerQueueSide& side, std::vector<BrokerQueueItem>& items,
                     const std::function<std::string(std::string_view)>& nameOf, bool namesOnly)
{
    // The count comes with the data, so it is held within the length of the queue before it is
    // used as an index limit.
    const auto count = static_cast<std::size_t>(std::clamp<std::int32_t>(side.count, 0, kBrokerQueueLength));
    // A queue that only got shorter has changed too.
    bool changed = count != items.size();
    items.resize(count);
    for (std::size_t index = 0; index < count; ++index) {
        const std::uint16_t entry = side.entries[index];
        BrokerQueueItem& item = items[index];
        const auto broker = BrokerOfEntry(entry);
        // A new item or a former price level has an empty code, which reads as 0 and so differs
        // from any broker. Broker 123 is stored as "0123".
        if (broker && NumberOf(item.code) != *broker) {
            changed = true;
            item.code = Format("%04d", *broker);
            const std::string name = nameOf(item.code);
            // With names only there is no code column, so a broker without a known name would
            // leave a blank line; its code takes the place of the name.
            item.name = name.empty() && namesOnly ? item.code.view() : std::string_view(name);
        }
        const int level = broker ? 0 : entry & BrokerQueueSide::kNumberBits;
        // A price level is a change if its number differs or if a broker stood at this position
        // before.
        if (!broker && (item.level != level || !item.code.empty()))
            changed = true;
        item.level = level;
        if (!broker) {
            item.code = {};
            item.name = {};
        }
    }
    return changed;
}

// Brings the list up to date with the owner's quote. Without an owner, a quote or a broker queue
// the list is emptied, and `m_shown` goes back to false so that the next queue is shown in any
// case.
void CVQWndHKSecDetailQueueList::TimerReflash()
{
    const stock_hq* quote = m_owner ? m_owner->m_quote : nullptr;
    if (!quote || !quote->brokerQueue) {
        if (m_shown || GetRecordCount() > 0)
            ClearListData();
        m_items.clear();
        m_shown = false;
        return;
    }
    const BrokerQueueSide& side = m_buy ? quote->brokerQueue->bid : quote->brokerQueue->ask;
    const auto nameOf = [](std::string_view code) { return quotes::GetHKBrokerName(code, "HK"); };
    // `ReadBrokerQueue` stands first so that it runs each time. The test of `m_shown` is for a
    // first queue that is empty: nothing has changed then, but the list still has to receive its
    // data.
    if (ReadBrokerQueue(side, m_items, nameOf, m_owner->showMode == CVQWndHKSecDetailQueue::NamesOnly) || !m_shown) {
        SetListDataPointer(m_items);
        m_shown = true;
    }
}

int CVQWndHKSecDetailQueueList::OnCreate()
{
    m_listColor.row = {0xFFFFFF, 0, 0};
    m_listColor.verticalLine = 0;
    m_listColor.lockLine = 0x808080;
    m_listSet.verticalLines = 0;
    // The order of the entries carries meaning, with price levels standing between brokers, so
    // sorting would make the list unreadable.
    EnableSort(false);
    SetListHead();
    return 0;
}

void CVQWndHKSecDetailQueueList::SetListHead()
{
    const int mode = m_owner ? m_owner->showMode : 0;
    // The conditional yields a temporary array, which this const reference keeps alive to the end
    // of the method. The fixed widths serve a list without an owner.
    const auto& widths = m_owner ? m_owner->widths : std::array<std::int32_t, 4>{30, 54};
    std::vector<ListColumn<BrokerQueueItem>> columns;
    if (mode != CVQWndHKSecDetailQueue::NamesOnly)
        columns.push_back({"代码", widths[0], &BrokerQueueItem::code});
    if (mode != CVQWndHKSecDetailQueue::CodesOnly)
        columns.push_back({"经纪商", widths[1], &BrokerQueueItem::name});
    SetHeadDef(columns);
    // The flow decides the list style and which of the two scroll directions may appear; the other
    // one is switched off.
    const bool down = m_owner && m_owner->listFlow;
    SetListStyle(down ? 0x230 : 0x1230);
    SetScroll(down ? ScrollMode::Auto : ScrollMode::Never, down ? ScrollMode::Never : ScrollMode::Auto);
    Invalidate();
}

std::string CVQWndHKSecDetailQueueList::Title() const
{
    return Tr(m_buy ? "买入经纪" : "卖出经纪", TextGroup::DetailWords);
}

// Draws the price level lines; brokers have level 0 and keep the list's own text. Level 2 reads
// "-2" in the buy list and "+2" in the sell list. Only column 0 gets the text, but the colours
// apply to each column so that the line forms one band.
void CVQWndHKSecDetailQueueList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD&, int record, ListCell& cell)
{
    const BrokerQueueItem* item = GetRecordData<BrokerQueueItem>(record);
    if (!item || item->level == 0)
        return;
    cell.text = cell.column == 0 ? Format(m_buy ? "-%d" : "+%d", item->level) : std::string();
    cell.textColor = m_listColor.selection.text;
    cell.back1 = m_listColor.selection.back1;
    cell.back2 = m_listColor.selection.back2;
}

// Cuts the title band off `rect`, which leaves the remainder for the records. Side by side the
// band lies on top; stacked it runs down the left side.
void CVQWndHKSecDetailQueueList::OnGetListRectPos(CDC& dc, CRect& rect)
{
    const std::string title = Title();
    dc.SelectObject(m_listFont.head.Font());
    const int height = dc.TextHeight();
    if (!m_owner || m_owner->sideBySide) {
        const CRect band = rect.CutTop(height + 3);
        CVQDraw::draw_GradientFillNS(dc, band, m_listColor.title.back1, m_listColor.title.back2);
        dc.DrawText(title, band.Moved({0, 1}), DT_CENTER | DT_TOP | DT_SINGLELINE, m_listColor.title.text);
    } else {
        const CRect band = rect.CutLeft(height + 4);
        CVQDraw::draw_GradientFillWE(dc, band, m_listColor.title.back1, m_listColor.title.back2);
        // The band is little wider than one character, so the title wraps into a column. Four
        // lines are reckoned for its four Chinese characters, and the offset centres them but
        // stays at 1 or more.
        const int textHeight = height * 4;
        const int top = std::max((band.Height() - textHeight) / 2, 1);
        dc.DrawText(title, {band.left + 2, band.top + top, band.right, band.bottom}, DT_WORDBREAK | DT_LEFT,
                    m_listColor.title.text);
    }
}

void CVQWndHKSecDetailQueueList::OnLButtonDblClkOnListRecord(int line)
{
    FollowBroker(line);
}

// Opens the tracking view for the broker on the line. Price levels have an empty code and are
// passed over. A host that sets `onActivate` takes over the choice, and no view is opened here.
void CVQWndHKSecDetailQueueList::FollowBroker(int line)
{
    const BrokerQueueItem* item = GetItemData<BrokerQueueItem>(line);
    if (!item || NumberOf(item->code) == 0)
        return;
    if (onActivate) {
        onActivate(line);
        return;
    }
    if (CVQView* tracking = ActiveVQView(kBrokerTrackingView)) {
        // The message carries only a pointer to the text. This copy lives until `SendMessage`
        // returns, which is after the view has handled it, so posting the message instead would
        // leave the pointer dangling.
        const std::string code(item->code.view());
        tracking->SendMessage(WM_VQPROCESSOR, kTrackBroker, reinterpret_cast<LPARAM>(code.c_str()));
    }
}

// The list's own menu needs both an owner and the flag from `SetRMenuFlag`; otherwise the base
// class handles the click.
void CVQWndHKSecDetailQueueList::OnRButtonUp(UINT flags, CPoint point)
{
    if (!m_menu || !m_owner) {
        CVQSelectList::OnRButtonUp(flags, point);
        return;
    }
    using W = CVQWndHKSecDetailQueue;
    CMenu menu;
    AddHongKongListItems(menu, m_owner->showMode, m_owner->listFlow != 0);
    menu.Add(W::kStacked, "上下排列").Radio(m_owner->sideBySide == 0);
    menu.Add(W::kSideBySide, "左右排列").Radio(m_owner->sideBySide == 1);
    menu.AddSeparator();
    const BrokerQueueItem* chosen = GetItemData<BrokerQueueItem>(GetCursorLine());
    // Enabled under the same conditions under which `FollowBroker` can act: a broker under the
    // cursor, and either a host's handler or a tracking view to open.
    menu.Add(W::kFollowBroker, "经纪跟踪")
        .Enable(chosen && NumberOf(chosen->code) != 0 && (onActivate || OffersView(kBrokerTrackingView)));
    menu.Add(W::kBrokerRanking, "经纪活跃排行").Enable(OffersView(kBrokerRankingView));
    menu.AddSeparator();
    menu.Add(W::kProperties, "属性(&R)").Image(StockIcon::Properties);
    menu.MapTexts([](std::string_view text) { return Tr(text, TextGroup::DetailMenu); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

bool CVQWndHKSecDetailQueueList::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case CVQWndHKSecDetailQueue::kFollowBroker: FollowBroker(GetCursorLine()); return true;
    case CVQWndHKSecDetailQueue::kBrokerRanking: ActiveVQView(kBrokerRankingView); return true;
    default: break;
    }
    // The test covers a whole range of command numbers, so the owner's commands must stay between
    // these two. The two commands above are handled first because they concern this list or a
    // view, not the owner's settings.
    if (command >= HongKongListCmd::CodesOnly && command <= CVQWndHKSecDetailQueue::kProperties && m_owner)
        return m_owner->OnVQProcessor(command, argument);
    return CVQSelectList::OnVQProcessor(command, argument);
}

// Sets the defaults: names only, buy on the left and sell on the right. Colours are in COLORREF
// order, blue-green-red, so 0xC8FFC8 is the light green of the sell rows and 0xC8C8FF the light
// red of the buy rows.
void CVQWndHKSecDetailQueue::InitilizeSet()
{
    showMode = NamesOnly;
    sideBySide = 1;
    hostFlag = 1;
    const auto paint = [](VQLISTSET_COLOR& color, COLORREF back, TextColors title, TextColors level) {
        color.title = title;
        color.row = {0, back, back};
        // The selection colours serve as those of the price level lines, as `OnGetRecordItemInfo`
        // draws them.
        color.selection = level;
    };
    paint(m_sell.m_listColor, 0xC8FFC8, {0xFFFFFF, 0x00FF00, 0x008000}, {0xFF0000, 0x00FFFF, 0x00FFFF});
    paint(m_buy.m_listColor, 0xC8C8FF, {0xFFFFFF, 0x0000FF, 0x000080}, {0x0000FF, 0xFFFFFF, 0xFFFFFF});
    SetHKSDQListSet();
    SetListHeads();
    SetListPos();
}

int CVQWndHKSecDetailQueue::OnCreate()
{
    // The owner must be known before the lists are created, since their `OnCreate` calls
    // `SetListHead`, which reads the mode and widths from it.
    m_sell.m_owner = m_buy.m_owner = this;
    m_buy.m_buy = true;
    // The lists set their own colours as they are created: the saved ones are read after.
    m_sell.Create("卖出经纪", this, 1);
    m_buy.Create("买入经纪", this, 2);
    RegisterSaveData(1, showMode);
    RegisterSaveData(2, sideBySide);
    RegisterSaveData(3, hostFlag);
    RegisterSaveData(4, widths);
    // Font and list settings are saved for the sell list alone, because `SetHKSDQListSet` copies
    // them to the buy list. Of the buy list only the colours are its own.
    RegisterSaveData(10, m_sell.m_listFont);
    RegisterSaveData(11, m_sell.m_listColor);
    RegisterSaveData(12, m_sell.m_listSet);
    RegisterSaveData(20, m_buy.m_listColor);
    ReadRegistSaveDataFromFrame();
    // A saved mode above the last known one is brought down to showing both columns.
    showMode = std::min<std::uint8_t>(showMode, CodesAndNames);
    SetHKSDQListSet();
    SetListHeads();
    SetListPos();
    return 0;
}

// Keeps the pointer, not a copy, so the quote must stay alive until another one or null is set.
// Null empties both lists at once.
void CVQWndHKSecDetailQueue::SetStockHQ(stock_hq* quote)
{
    m_quote = quote;
    TimerReflash();
}

void CVQWndHKSecDetailQueue::SetRMenuFlag(bool on)
{
    m_sell.m_menu = m_buy.m_menu = on;
}

// Makes the buy list look like the sell list except for its title, row and price level colours.
// These are saved in `own` first, because the copy of the sell colours would overwrite them.
void CVQWndHKSecDetailQueue::SetHKSDQListSet()
{
    const VQLISTSET_COLOR own = m_buy.m_listColor;
    m_buy.m_listSet = m_sell.m_listSet;
    m_buy.m_listFont = m_sell.m_listFont;
    m_buy.m_listColor = m_sell.m_listColor;
    m_buy.m_listColor.title = own.title;
    m_buy.m_listColor.row = own.row;
    m_buy.m_listColor.selection = {own.selection.text, own.selection.back1, own.selection.back1};
    m_sell.InitResoruce();
    m_buy.InitResoruce();
}

void CVQWndHKSecDetailQueue::SetListHeads()
{
    m_sell.SetListHead();
    m_buy.SetListHead();
}

// The size for ten rows and eight columns of the first shown kind: a column width of 54 gives 8 *
// 54 + 3 = 435. Measuring the sell list is enough, as both share their fonts and spacing.
CSize CVQWndHKSecDetailQueue::CalcSDQSize() const
{
    const std::string title = m_sell.Title();
    CDC dc;
    dc.SelectObject(m_sell.m_listFont.head.Font());
    const int titleHeight = dc.TextHeight() + 3;
    dc.SelectObject(m_sell.m_listFont.text.Font());
    const int rowHeight = dc.TextHeight() + m_sell.m_listSet.rowSpacing;
    const int firstColumn = showMode == NamesOnly ? widths[1] : widths[0];
    return {8 * firstColumn + 3, titleHeight + kShownRows * rowHeight + 2};
}

// The least width at which titles and columns fit. Side by side, both lists get the same half, so
// the wider one counts twice: needs of 84 and 80 give 2 * 84 + 2 = 170. Stacked, the wider one
// counts once, with its title beside its columns. The height is left at 0.
CSize CVQWndHKSecDetailQueue::GetLeastSize()
{
    constexpr int kTitleMargins = 8, kFrame = 2;
    int list = 0;
    for (CVQWndHKSecDetailQueueList* side : {&m_sell, &m_buy}) {
        // Stacked, a list has its title down its left side.
        const int title = sideBySide ? side->m_listFont.head.Font().TextWidth(side->Title()) + kTitleMargins
                                     : side->m_listFont.head.Font().Height() + 4;
        list = std::max(list, sideBySide ? std::max(title, WidthOfColumns(*side)) : title + WidthOfColumns(*side));
    }
    return {(sideBySide ? 2 * list : list) + kFrame, 0};
}

void CVQWndHKSecDetailQueue::OnSize(CSize size)
{
    CVQWnd::OnSize(size);
    SetListPos();
}

// Places both lists and shows them. `InitilizeSet` and `OnSize` also call this, so it does nothing
// until both lists have their windows.
void CVQWndHKSecDetailQueue::SetListPos()
{
    if (!m_sell.GetSafeHwnd() || !m_buy.GetSafeHwnd())
        return;
    const CRect client = GetClientRect();
    const int w = client.Width(), h = client.Height();
    if (sideBySide) {
        // Leaves a gap around and between the lists, through which the fill of `OnDraw` shows as a
        // border. A client 201 wide from 0 gives a half of 99, with buy from 1 to 100 and sell
        // from 101 to 200.
        const int half = w / 2 - 1;
        m_buy.MoveWindow({client.left + 1, client.top, client.left + 1 + half, client.top + h - 1});
        m_sell.MoveWindow({client.left + half + 2, client.top, client.left + w - 1, client.top + h - 1});
    } else {
        m_buy.MoveWindow({client.left + 1, client.top + 1, client.left + w - 1, client.top + h / 2});
        m_sell.MoveWindow({client.left + 1, client.top + h / 2 + 1, client.left + w - 1, client.top + h - 1});
    }
    m_sell.ShowWindow();
    m_buy.ShowWindow();
    m_sell.Invalidate();
    m_buy.Invalidate();
}

void CVQWndHKSecDetailQueue::TimerReflash()
{
    m_sell.TimerReflash();
    m_buy.TimerReflash();
    // Docked on its own; a host that holds it tells its own docking.
    ReportLeastWidth(*this, m_leastWidth);
}

void CVQWndHKSecDetailQueue::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), m_sell.m_listColor.headBorder);
}

// Applies the display commands, whether sent here or passed on by a list, and returns false for
// any other.
bool CVQWndHKSecDetailQueue::OnVQProcessor(UINT command, CommandValue)
{
    switch (command) {
    case HongKongListCmd::CodesOnly:
    case HongKongListCmd::NamesOnly:
    case HongKongListCmd::CodesAndNames:
        // The mode is the command's distance from `CodesOnly`, so commands and modes must keep the
        // same order.
        if (command - HongKongListCmd::CodesOnly != showMode) {
            showMode = static_cast<std::uint8_t>(command - HongKongListCmd::CodesOnly);
            // Stored names depend on the mode, since a code may stand in for a missing name.
            // Emptying the items makes `ReadBrokerQueue` build them afresh.
            m_sell.m_items.clear();
            m_buy.m_items.clear();
            SetListHeads();
            TimerReflash();
        }
        return true;
    case HongKongListCmd::Horizontal:
    case HongKongListCmd::Vertical:
        listFlow = command == HongKongListCmd::Vertical;
        SetListHeads();
        return true;
    case kSideBySide:
    case kStacked:
        sideBySide = command == kSideBySide;
        SetListPos();
        return true;
    case kProperties: ActivePropertyPage(); return true;
    default: return false;
    }
}

bool CVQWndHKSecDetailQueue::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = "港股经纪队列";
    pages.languageGroup = TextGroup::DetailMenu;
    SetHKSDQListProperty(pages.AddPage("港股经纪队列").AddGroup("经纪队列"));
    return true;
}

// The rows point straight at the window's fields, so an edit writes the value itself, and the
// handlers attached at the end make it visible.
void CVQWndHKSecDetailQueue::SetHKSDQListProperty(PropertyGroup& rows)
{
    VQLISTSET_COLOR& sell = m_sell.m_listColor;
    VQLISTSET_COLOR& buy = m_buy.m_listColor;
    rows.Options({}, &showMode,
                 {{"只显示经纪代码", CodesOnly}, {"只显示经纪名称", NamesOnly}, {"显示经纪代码和名称", CodesAndNames}});
    rows.Row({prop::Number("经纪代码显示宽度:", &widths[0], {10, 200})});
    rows.Row({prop::Number("经纪名称显示宽度:", &widths[1], {10, 400})});
    rows.Row({prop::Color("边框颜色:", &sell.headBorder)});
    rows.Options({}, &sideBySide, {{"买入卖出队列左右排列", 1}, {"买入卖出队列上下排列", 0}});
    rows.Separator();
    rows.ColorRow("买入队列标题", &buy.title);
    rows.ColorRow("卖出队列标题", &sell.title);
    rows.Separator();
    rows.ColorRow("买入列表颜色", &buy.row);
    rows.ColorRow("买入价位", &buy.selection);
    rows.ColorRow("卖出价位", &sell.selection);
    // Font and list settings are offered once, for the sell list; `SetHKSDQListSet` carries them
    // over to the buy list.
    rows.ListRows(&m_sell.m_listFont, &sell, &m_sell.m_listSet, ListRowsPart::Head | ListRowsPart::IdleCursor,
                  {{"卖出列表颜色", &sell.row}});
    // Adds a refresh of the window to each cell while keeping the cell's former handler, which
    // runs first. It must stay after the last row is added, as it reaches only rows that exist by
    // then. The window is held by a `WndRef` and tested before use, because the handler may
    // outlive this call.
    for (PropertyRow& row : rows.rows)
        for (PropertyCell& cell : row.cells)
            cell.changed = [own = std::move(cell.changed), window = WndRef<CVQWndHKSecDetailQueue>(this)] {
                if (own)
                    own();
                if (window)
                    window->OnChangePropertyItemInfo({});
            };
}

// Applies all settings again, whichever one changed: first the shared look, then the columns built
// from it, then the positions.
void CVQWndHKSecDetailQueue::OnChangePropertyItemInfo(const PropertyChange&)
{
    SetHKSDQListSet();
    SetListHeads();
    SetListPos();
}

}  // namespace tt::charts
