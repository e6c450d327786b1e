// The basket pages: the component legs of the current position and the orders of the basket.

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/KeyTable.h"
#include "frameworkapi/ui/Menu.h"
#include "trading/arbitrage/fundarbitrage/Manager.h"
#include "trading/arbitrage/fundarbitrage/Module.h"
#include "trading/arbitrage/fundarbitrage/Panels.h"
#include "trading/arbitrage/fundarbitrage/StockDialogs.h"
#include "trading/core/api/ListClipboard.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading::fundarbitrage {
namespace {

using Row = TLLEG;
using namespace TradeColor;

// Height in pixels of the strip above the rows. LayOutBands takes it off the top of the list's
// area, and the links and buttons it places there end at most 22 pixels below the strip's top.
constexpr int kFilterBar = 23;

// One filter link. `value` is what Passes switches on; `buying` and `selling` tell on which of the
// two pages the link is made.
struct FilterChoice {
    int value;
    std::string_view text;
    bool buying, selling;
};
// The order here is the order of the links on screen. OnCreate and LayOutBands both walk this
// table with the same page test, so the nth link made is the nth one placed: five on the buying
// page, four on the selling page.
constexpr FilterChoice kFilters[] = {
    {CVQList_ETFMusterBase::FILTER_UNFINISHED, "未完成", true, true},
    {CVQList_ETFMusterBase::FILTER_ALL, "全部", true, true},
    {CVQList_ETFMusterBase::FILTER_CASH, "现金替代", true, false},
    {CVQList_ETFMusterBase::FILTER_KEPT, "保留股票", false, true},
    {CVQList_ETFMusterBase::FILTER_SHORT_BOOK, "盘口不足", true, true},
    {CVQList_ETFMusterBase::FILTER_INVENTORY, "使用库存", true, false},
};

// Indexed by a leg's marketStatus, 0 to 2. The column that reads it checks the range first and
// shows an empty cell for any other value.
constexpr std::string_view kMarketStatus[] = {"涨停", "跌停", "停牌"};

/// The keys of the basket pages, for both cases of each letter.
constexpr KeyRow kKeys[] = {
    {'C', Modifier::None, CMD_CANCEL, "撤单"},    {'C', Modifier::Ctrl, CMD_CANCEL_ALL, "全部撤单"},
    {'Z', Modifier::None, CMD_REORDER, "追单"},   {'Z', Modifier::Ctrl, CMD_REORDER_ALL, "追单补单"},
    {'S', Modifier::Shift, CMD_SETTINGS, "设置"},
};

// A leg with no step recorded yet (lastStep below 0) is described by the step in which its basket
// is traded: index 0 for a premium position, index 2 otherwise. These are the same indexes
// BasketStepGoing reads in stepStatus.
std::string StatusText(const Row& leg)
{
    return GetLegStatusText(leg.direction,
                            leg.lastStep < 0 ? (leg.direction == DIRECTION_PREMIUM ? 0 : 2) : leg.lastStep, leg.status,
                            leg.target, leg.filled);
}

std::string SubstText(const Row& leg)
{
    switch (leg.substState) {
    case SUBST_PARTIAL: return "部分";
    case SUBST_WHOLE: return "全部";
    default: return "";
    }
}

// Builds the columns in display order: a shared head, the columns of one page, a shared middle,
// more columns of that page and a shared tail. A column wanted on one page therefore goes into a
// `buying` branch, one for both into `common` or `tail`.
std::vector<ListColumn<Row>> Columns(bool buying)
{
    // These prices are held as integers in ten-thousandths, so 12500 shows as 1.250. The average
    // price further down has no divisor, as it is already in whole currency units.
    const ListColumnOptions price{.decimals = 3, .divisor = 10000};
    const ListColumnOptions money{.decimals = 2};
    std::vector<ListColumn<Row>> columns{
        {" 代码", 42, [](const Row& leg) { return leg.code.str(); }},
        {" 名称", 54, [](const Row& leg) { return leg.name.str(); }},
    };
    if (buying)
        columns.push_back({"替代", 42, SubstText});
    columns.push_back({"状态", 90, StatusText});
    // The basket's quantity for the whole position: 300 shares a unit at 2 units gives 600.
    columns.push_back({"样本数量", 54, [](const Row& leg) { return leg.unitQuantity * leg.units; }});
    if (!buying)
        columns.push_back({"保留", 30, [](const Row& leg) {
                               return std::string(leg.reserveState == RESERVE_WHOLE  ? "全部"
                                                  : leg.reserveState == RESERVE_PART ? "部分"
                                                                                     : "");
                           }});
    const std::vector<ListColumn<Row>> common{
        {"涨幅",
         42,
         [](const Row& leg) { return leg.changeRatio * 100; },
         {.decimals = 2},
         [](const Row& leg, ListCell& cell) {
             // Rises are red, falls green and no change blue. The ratio is a fraction, which the
             // cell's value multiplies by 100, so 0.0123 shows as 1.23.
             cell.textColor = leg.changeRatio > 0 ? Red : leg.changeRatio < 0 ? Green : Blue;
         }},
        {"现价", 54, &Row::last, price},
        {"取价方式", 54,
         [](const Row& leg) { return std::string(GetPriceModeTextByCode(PRICE_TABLE_PLAIN, leg.priceMode)); }},
        {"委托价格", 54, &Row::orderPrice, price},
        {"委托数量", 54, &Row::target},
        {"成交数量", 54, &Row::filled},
        {"成交均价", 54, &Row::averagePrice, {.decimals = 3}},
    };
    columns.insert(columns.end(), common.begin(), common.end());
    if (buying) {
        const std::vector<ListColumn<Row>> more{
            {"替代股数", 54, &Row::substituted},
            {"使用库存", 54, &Row::inventoryShares},
            {"申购股数", 54, &Row::creatableShares},
            {"可申赎数量", 66, &Row::available},
            {"拥股数量", 54, &Row::held},
            {"可用数量", 54, &Row::sellable},
            {"现金替代", 54, [](const Row& leg) { return GetCashSubstText(leg.cashFlag); }},
            {"必须替代金额", 78, &Row::mustAmount, money},
            {"溢价比例", 54, &Row::premiumRatio, money},
            {"溢价金额", 54, &Row::substPremiumAmount, money},
            {"替代价格", 54, &Row::substPrice, {.decimals = 3}},
            {"替代金额", 54, &Row::substAmount, money},
        };
        columns.insert(columns.end(), more.begin(), more.end());
    } else {
        const std::vector<ListColumn<Row>> more{
            {"拥股数量", 54, &Row::held},
            {"可用数量", 54, &Row::sellable},
            {"现金替代", 54, [](const Row& leg) { return GetCashSubstText(leg.cashFlag); }},
            {"必须替代金额", 78, &Row::substAmount, money},
            {"溢价比例", 54, &Row::substPremiumAmount, money},
            {"保留股数", 54, &Row::reservedShares},
            {"保留股份市值", 78, &Row::reservedValue, money},
        };
        columns.insert(columns.end(), more.begin(), more.end());
    }
    const std::vector<ListColumn<Row>> tail{
        {"盘口", 29,
         [](const Row& leg) {
             // The range test has to come before the lookup, since marketStatus also takes values
             // outside the three named ones, such as that of a normal market.
             return leg.marketStatus >= 0 && leg.marketStatus <= 2 ? std::string(kMarketStatus[leg.marketStatus])
                                                                   : std::string();
         }},
        {"盘口数量", 54, &Row::bookQuantity},
        {"自动追单", 54, [](const Row& leg) { return std::string(leg.autoChase == 1 ? "是" : ""); }},
        {"合同号", 42, [](const Row& leg) { return leg.lastReport.szContractNo.str(); }},
        {"委托信息", 78, [](const Row& leg) { return leg.orderInfo.str(); }},
    };
    columns.insert(columns.end(), tail.begin(), tail.end());
    return columns;
}

/// The legs of the basket, without the ETF's.
std::vector<TLLEG> BasketLegs(const std::vector<Leg>& legs)
{
    std::vector<TLLEG> rows;
    // The ETF's leg is the last one, so the loop stops one short: 51 legs give 50 rows. Writing `i
    // + 1 < size` instead of `i < size - 1` keeps an empty list from wrapping round to a huge
    // unsigned bound.
    for (std::size_t i = 0; i + 1 < legs.size(); ++i)
        rows.push_back(legs[i].record);
    return rows;
}

/// Whether the orders of the position's basket step may be cancelled and chased: while that step goes, from an account
/// logged in for a sale. The buttons and the keys and menus that reach the same commands follow it alike.
bool BasketStepGoing(const ETFTLHEAD& head)
{
    // Step n keeps its status at index n - 1: a premium position trades its basket in step 1, the
    // other direction in step 3. The login is asked for in the second case alone.
    return head.IsPremium() ? head.state == STATE_STEP1 && head.stepStatus[0] != STEP_COMPLETE
                            : head.state == STATE_STEP3 && head.stepStatus[2] != STEP_COMPLETE && head.IsActive();
}

/// What the service's last call took: chased orders await their cancel, orders placed anew their report.
void MarkReordered(EtfPosition& position, const CKCDMgr& service, int accountType)
{
    // Codes are collected while the pending quantities are added, so that each status is set in
    // one call for its whole group.
    std::vector<std::string> chased, placed;
    for (const CDZDINFO& step : service.GetCDZDInfo(accountType)) {
        position.AddPendingQty(step.szCode.view(), step.nQty);
        chased.emplace_back(step.szCode.view());
    }
    for (const CDZDINFO& step : service.GetBDInfo(accountType)) {
        position.AddPendingQty(step.szCode.view(), step.nQty);
        placed.emplace_back(step.szCode.view());
    }
    // The order matters for a code found in both groups: the second call decides, and the leg ends
    // as LEG_REORDERING.
    position.SetLegStatusByCode(chased, LEG_CANCEL_THEN_CHASE);
    position.SetLegStatusByCode(placed, LEG_REORDERING);
}

}  // namespace

// Decides whether a leg is shown under a filter. A value that no case names lets nothing through,
// so a new filter needs a case here as well as a row in kFilters.
bool CVQList_ETFMusterBase::Passes(const TLLEG& leg, int filter)
{
    switch (filter) {
    case FILTER_ALL: return true;
    case FILTER_UNFINISHED: return leg.status != LEG_COMPLETE;
    // Any one of the three is enough: a leg that is not trading normally is listed here even when
    // none of its shares are substituted and it has no mandatory amount.
    case FILTER_CASH: return leg.substituted > 0 || leg.mustAmount > 0 || leg.marketStatus != kMarketNormal;
    // The shortage is compared with 0.1 rather than 0, so a tiny remainder does not count as one.
    // A leg filled 500 of 500 is left out however thin the book is; one filled 300 of 500 stays.
    case FILTER_SHORT_BOOK: return leg.shortOnBook > 0.1 && leg.filled < leg.target;
    case FILTER_INVENTORY: return leg.inventoryShares > 0;
    case FILTER_KEPT: return leg.reservedShares > 0;
    }
    return false;
}

// The columns are chosen once, here, because a list serves one page for its whole life.
CVQList_ETFMusterBase::CVQList_ETFMusterBase(const DeskServices& desk, bool buying) : m_desk(desk), m_buying(buying)
{
    SetHeadDef<Row>(Columns(buying));
    SetListItemOrder(true, 30);
    EnableSort(true);
}

// Makes the controls of the strip once the base window exists; a failure of the base is passed on
// as -1 before anything is added.
int CVQList_ETFMusterBase::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    for (const FilterChoice& choice : kFilters) {
        if (!(m_buying ? choice.buying : choice.selling))
            continue;
        // The handler holds its own copy of the table entry, since it runs long after this loop
        // has ended. Choosing a filter refills the rows from the current position; nothing is sent
        // or stored.
        m_filters.push_back(&m_group.AddLink(choice.text, static_cast<UINT>(choice.value)).OnChange([this, choice] {
            m_filter = choice.value;
            FillRows();
        }));
    }
    // The inventory check exists on the buying page alone, which is why the rest of the class
    // tests the pointer before using it.
    if (m_buying)
        m_stockCheck = &m_group.AddCheck("使用库存", &m_useStock, 2010).OnChange([this] { UseInventory(); });
    m_settings = &m_group.AddButton("设置(&S)", CMD_SETTINGS).OnChange([this] {
        OpenLegSettings(*this, m_desk, SelectedLeg(), m_buying);
    });
    m_count = &m_group.AddLabel("共0条");
    // Registration needs the window's handle, so it cannot move to the constructor.
    m_desk.positions.RegObserver(GetSafeHwnd());
    return 0;
}

// Lays out the strip and hands the rest of the area back through `area`: the links run from the
// left, the count, settings button and check from the right.
void CVQList_ETFMusterBase::LayOutBands(CDC& dc, CRect& area)
{
    const CRect bar{area.left, area.top, area.right, area.top + kFilterBar};
    dc.FillSolidRect(bar, 0xFFFFFF);
    int x = bar.left + 10;
    // Counts the links placed so far and not the table rows passed, since m_filters holds no entry
    // for a choice the page skips.
    std::size_t shown = 0;
    for (const FilterChoice& choice : kFilters) {
        if (!(m_buying ? choice.buying : choice.selling))
            continue;
        // Width by the length of the text. With the strip starting at 0, the first link covers 10
        // to 56 and the next starts at 70: each is 6 wider than `width`, and the step of `width +
        // 20` leaves a gap of 14.
        const int width = choice.value == FILTER_ALL ? 30 : choice.value == FILTER_UNFINISHED ? 40 : 50;
        m_filters[shown]->Place({x, bar.top + 4, x + width + 6, bar.top + 20});
        m_filters[shown]->SetTextColor(choice.value == m_filter ? Red : Blue);
        x += width + 20;
        ++shown;
    }
    // From here `right` moves leftwards. With a strip 800 wide the count covers 730 to 790, the
    // settings button 660 to 710 and the inventory check 570 to 640.
    int right = bar.right - 10;
    m_count->Place({right - 60, bar.top + 4, right, bar.top + 20});
    right -= 80;
    m_settings->Place({right - 50, bar.top + 2, right, bar.top + 22});
    right -= 70;
    if (m_stockCheck)
        m_stockCheck->Place({right - 70, bar.top + 4, right, bar.top + 20});
    area.top = bar.bottom;
}

// Rebuilds the rows from the current position and the filter. Without a position the list is
// emptied.
void CVQList_ETFMusterBase::FillRows()
{
    const EtfPosition* position = m_desk.positions.GetCurTL();
    if (!position) {
        ClearListData();
        return;
    }
    const std::vector<Leg> legs = position->GetLegs();
    // A position without legs leaves the rows as they are. The return also protects the count
    // below, where `size() - 1` would wrap for an empty list.
    if (legs.empty())
        return;
    std::vector<TLLEG> rows;
    for (const TLLEG& leg : BasketLegs(legs))
        if (Passes(leg, m_filter))
            rows.push_back(leg);
    // The count is that of the whole basket without the ETF, not of the rows shown: 51 legs read
    // as 50 even when the filter lets 3 through.
    m_count->SetText(Format("共%d条", legs.size() - 1));
    SetListData(std::move(rows));
    Invalidate();
}

// Keeps the filter, the inventory check and the rows in step with the position book. In this class
// `UpdateData(false)` follows a change of the members, to show them in the controls, and
// `UpdateData(true)` comes before the members are read.
void CVQList_ETFMusterBase::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    EtfPositionBook& manager = m_desk.positions;
    if (wParam == TL_EVENT_HEAD_CHANGED) {
        m_filter = FILTER_UNFINISHED;
        m_useStock = 0;
        m_group.UpdateData(false);
    } else if (wParam == TL_EVENT_REFRESHED) {
        // Inventory can be switched for a premium position until its basket step begins; from
        // STATE_STEP1 on the check is greyed.
        if (const auto head = manager.GetCurTLHead(); head && head->IsPremium() && m_stockCheck)
            m_stockCheck->Enable(head->state < STATE_STEP1);
    } else if (wParam == TL_EVENT_CUR_CHANGED && (lParam == CURRENT_OTHER || lParam == CURRENT_PASSED)) {
        // The check takes over the position's own setting for CURRENT_OTHER alone. Both kinds of
        // change refill the rows.
        if (const auto head = manager.GetCurTLHead();
            lParam == CURRENT_OTHER && head && head->useInventory != m_useStock) {
            m_useStock = head->useInventory;
            m_group.UpdateData(false);
        }
        FillRows();
    } else if (wParam == TL_EVENT_DELETED) {
        const auto heads = manager.GetTLHeadList();
        // True for an empty list too, so deleting the last position clears the rows just as losing
        // the last active one does.
        if (std::ranges::none_of(heads, &ETFTLHEAD::IsActive)) {
            if (m_stockCheck)
                m_stockCheck->Enable(true);
            ClearListData();
        }
    }
}

void CVQList_ETFMusterBase::UseInventory()
{
    // The control has to be read first: m_useStock still holds the old choice until then.
    m_group.UpdateData(true);
    EtfPositionBook& manager = m_desk.positions;
    // Starts from the current settings and changes the inventory field and the mode, so that the
    // price and chase settings go back as they were.
    TRADESET set = manager.GetCurTradeSet();
    set.mode = TRADESET_ALL_LEGS;
    set.useInventory = m_useStock;
    manager.SetCurTradeSet(set);
}

// Hands a command to the panel, whose OnMessage passes it to Command. The checks on the position's
// step thus stay in one place. SendMessage returns after the command has been carried out.
void CVQList_ETFMusterBase::Forward(UINT command)
{
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_MUSTER_COMMAND, command, 0);
}

void CVQList_ETFMusterBase::OnRButtonUp(UINT flags, CPoint point)
{
    // The click is first treated as a left press, because the settings, cancel and re-order
    // entries below act on the selected leg.
    CVQSelectList::OnLButtonDown(flags, point);
    if (GetRecordCount() == 0)
        return;
    CMenu menu;
    if (const auto head = m_desk.positions.GetCurTLHead()) {
        // Legs can be set before the basket's orders go out: while the position is new, or, when
        // it is not a premium one, until step 3. OnLButtonDblClkOnListRecord repeats this
        // condition, and the two should change together.
        const bool settable = head->state == STATE_NEW || (!head->IsPremium() && head->state < STATE_STEP3);
        if (settable) {
            menu.Add("设置", [this] { OpenLegSettings(*this, m_desk, SelectedLeg(), m_buying); });
        } else if (head->state == STATE_STEP1 && head->stepStatus[0] != STEP_COMPLETE) {
            menu.Add("全部撤单", [this] { Forward(CMD_CANCEL_ALL); });
            menu.Add("追单补单", [this] { Forward(CMD_REORDER_ALL); });
            menu.Add("撤单(&C)", [this] { Forward(CMD_CANCEL); });
            menu.Add("补单(&Z)", [this] { Forward(CMD_REORDER); });
        }
    }
    menu.AddSeparator();
    menu.Add("复制到剪贴板", [this] { CopyShownLines(*this); });
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

// Opens the settings while the legs can still be set and asks for a re-order afterwards. No step
// is checked here for the re-order, as the panel's Command does that.
void CVQList_ETFMusterBase::OnLButtonDblClkOnListRecord(int)
{
    const auto head = m_desk.positions.GetCurTLHead();
    if (!head)
        return;
    if (head->state == STATE_NEW || (!head->IsPremium() && head->state < STATE_STEP3))
        OpenLegSettings(*this, m_desk, SelectedLeg(), m_buying);
    else
        Forward(CMD_REORDER);
}

// m_list is bound to the object m_owned holds, so m_owned must be declared before it in the class:
// members are initialised in that order. The first branch names the base type outright because
// pointers to the two derived lists have no common type for the conditional.
CVQWnd_ETFMuster::CVQWnd_ETFMuster(const DeskServices& desk, bool buying)
    : m_desk(desk), m_buying(buying),
      m_owned(buying ? std::unique_ptr<CVQList_ETFMusterBase>(std::make_unique<CVQList_ETFMusterBuy>(desk))
                     : std::make_unique<CVQList_ETFMusterSale>(desk)),
      m_list(*m_owned)
{
}

// Takes the commands that come by key. False leaves a command to others; buying, selling and
// creating are not taken here and run from the handlers of their buttons.
bool CVQWnd_ETFMuster::OnCommand(UINT id, LPARAM)
{
    switch (id) {
    case CMD_CANCEL:
    case CMD_CANCEL_ALL:
    case CMD_REORDER:
    case CMD_REORDER_ALL: Command(id); return true;
    // The key of the list's own button, which the panel holds for it.
    case CMD_SETTINGS: OpenLegSettings(*this, m_desk, m_list.SelectedLeg(), m_buying); return true;
    default: return false;
    }
}

void CVQWnd_ETFMuster::CreateCtrl()
{
    RegisterKeyTable(*this, kKeys);
    // The list is created as a child of the panel, which is what lets its Forward reach the panel
    // through GetParent.
    m_list.Create({}, this, 0);
    m_list.Show();
    m_modeLabel = &m_group.AddLabel("取价");
    m_mode =
        &m_group.AddCombo(GetPriceModeList(PRICE_TABLE_PLAIN), &m_priceMode).OnChange([this] { ApplyPriceRule(); });
    m_chaseCheck = &m_group.AddCheck("追买", &m_chase, CMD_CHASE).OnChange([this] { ApplyPriceRule(); });
    m_offset = &m_group.AddCombo(GetPriceOffsetList(OFFSET_TABLE_FLOAT), &m_priceOffset).OnChange([this] {
        ApplyPriceRule();
    });
    // Makes a button whose identifier and action are the same command, so each of them ends in
    // Command like the keys and the list's menu do.
    const auto button = [this](std::string_view text, UINT command, COLORREF color) {
        VQCtrlGroup_Item& item =
            m_group.AddButton(text, command).SetTextColor(color).OnChange([this, command] { Command(command); });
        m_buttons.push_back(&item);
        return &item;
    };
    m_buy = button("买入\r\n篮子", CMD_BUY_BASKET, Red);
    m_sell = button("卖出\r\n篮子", CMD_SELL_BASKET, Green);
    m_create = button("申购\r\nETF", CMD_CREATE_ETF, Blue);
    // ResetCtrlPos places these by index, two to a line: the two commands for all orders come
    // first, the two for the selected leg below them.
    m_cancelButtons = {button("全部撤单", CMD_CANCEL_ALL, Blue), button("追单补单", CMD_REORDER_ALL, Blue),
                       button("撤单", CMD_CANCEL, Blue), button("追单", CMD_REORDER, Blue)};
    // All three buttons are made on both pages and the unfitting ones hidden, so FollowHead can
    // enable or grey them without testing for null.
    m_buy->Show(m_buying);
    m_create->Show(m_buying);
    m_sell->Show(!m_buying);
    m_countLine = &m_group.AddLabel(" 委托总数:0只 | 未完成:0只 | 已完成:0只 | 部分成交:0只 ").SetTextColor(Red);
    m_intervalItem = &m_group.AddNumber(&m_interval, {5, 60, 0, 1}).OnChange([this] { ApplyPriceRule(); });
    m_seconds = &m_group.AddLabel("S");
    // The interval matters for automatic chasing alone, so it stays hidden until ApplyPriceRule or
    // FollowHead finds the chase switched on.
    m_intervalItem->Show(false);
    m_seconds->Show(false);
    m_desk.positions.RegObserver(GetSafeHwnd());
}

// Gives the list everything but the lowest 56 pixels and lines the controls up from the left in
// that bar, with `x` as the running edge.
void CVQWnd_ETFMuster::ResetCtrlPos(const CRect& area)
{
    constexpr int kBar = 56;
    m_list.MoveWindow({area.left, area.top, area.right, area.bottom - kBar});
    const int top = area.bottom - kBar + 4;
    int x = area.left + 6;
    m_modeLabel->Place({x, top + 4, x + 30, top + 22});
    m_mode->Place({x + 32, top + 2, x + 122, top + 24});
    m_offset->Place({x + 32, top + 28, x + 122, top + 50});
    m_chaseCheck->Place({x + 130, top + 4, x + 180, top + 22});
    m_intervalItem->Place({x + 130, top + 28, x + 170, top + 50});
    m_seconds->Place({x + 172, top + 30, x + 182, top + 48});
    x += 196;
    for (VQCtrlGroup_Item* item : {m_buy, m_sell, m_create}) {
        // Passes over an unusable button of the other page, so that it leaves no gap. The second
        // test is true for the sell button on the buying page and for buy and create on the
        // selling page; a greyed button of this page keeps its place.
        if (!item->IsUsable() && ((item == m_sell) == m_buying))
            continue;
        item->Place({x, top, x + 50, top + 48});
        x += 56;
    }
    for (std::size_t i = 0; i < m_cancelButtons.size(); ++i) {
        const int column = static_cast<int>(i % 2), line = static_cast<int>(i / 2);
        m_cancelButtons[i]->Place({x + column * 64, top + line * 25, x + column * 64 + 60, top + line * 25 + 22});
    }
    x += 134;
    m_countLine->Place({x, top + 14, area.right - 4, top + 34});
}

LRESULT CVQWnd_ETFMuster::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_MUSTER_COMMAND) {
        Command(static_cast<UINT>(wParam));
        return 1;
    }
    return CVQWnd_Base::OnMessage(message, wParam, lParam);
}

// The one way in for buttons, keys, the list's menu and its double click. Without a current
// position the step test below is passed over, and each command checks for itself that there is
// something to act on.
void CVQWnd_ETFMuster::Command(UINT command)
{
    EtfPositionBook& manager = m_desk.positions;
    EtfPosition* position = manager.GetCurTL();
    const bool cancelsOrChases =
        command == CMD_CANCEL || command == CMD_CANCEL_ALL || command == CMD_REORDER || command == CMD_REORDER_ALL;
    // A key or the list's menu does what the greyed button would: outside the basket's step a re-order would send
    // the basket without the step's question.
    if (const auto head = manager.GetCurTLHead(); cancelsOrChases && head && !BasketStepGoing(*head))
        return;
    switch (command) {
    case CMD_CANCEL_ALL: CancelOrders(false); return;
    case CMD_CANCEL: CancelOrders(true); return;
    case CMD_REORDER_ALL: ReorderAll(); return;
    case CMD_REORDER:
        if (const TLLEG* leg = m_list.SelectedLeg(); leg && position) {
            // Such a leg is logged as locked and the dialog does not open; ReorderAll makes the
            // same test for each leg.
            if (position->HasNoWorkingOrder(leg->code.view()))
                WriteLog(LogKind::Failure, Format("ETF篮子股票(%s)委托未返回为锁定状态, 无法进行补单操作。", leg->code),
                         leg->orderTag.view());
            else
                OpenReTrade(*this, m_desk, *leg, position->Head().direction);
        }
        return;
    case CMD_BUY_BASKET:
    case CMD_SELL_BASKET:
        if (position) {
            // The rows come from the position and not from the list, so the whole basket is handed
            // over even when the filter shows part of it.
            const std::vector<TLLEG> rows = BasketLegs(position->GetLegs());
            if (command == CMD_BUY_BASKET) {
                manager.DoCurStep1(this, rows, false);
                LogUsage(Usage::BuyBasket);
            } else {
                manager.DoCurStep3(this, rows, false);
                LogUsage(Usage::SellBasket);
            }
        }
        return;
    case CMD_CREATE_ETF:
        if (position) {
            const std::vector<Leg> legs = position->GetLegs();
            // The ETF's own leg is the last one and is passed as a span of one. The span points
            // into `legs`, which therefore has to live until the call returns.
            if (!legs.empty())
                manager.DoCurStep2(this, std::span(&legs.back().record, 1), false);
            LogUsage(Usage::CreateEtf);
        }
        return;
    default: return;
    }
}

// Cancels the open orders of the selected leg or of the whole basket.
void CVQWnd_ETFMuster::CancelOrders(bool selectedOnly)
{
    EtfPosition* position = m_desk.positions.GetCurTL();
    CKCDMgr* service = m_desk.Chase();
    const TLLEG* selected = m_list.SelectedLeg();
    std::vector<KCDINFO> cancels;
    std::vector<std::string> codes;
    // When something needed is missing, `cancels` stays empty and the function returns below. That
    // is what makes `service` and `position` valid to use at the end without another test.
    if (position && service && (!selectedOnly || selected)) {
        // The account is renewed before the head is copied, since each cancel entry takes its
        // account from that copy.
        position->RenewAccount();
        const ETFTLHEAD head = position->Head();
        // A leg may have several open orders; each becomes an entry of its own, and its code is
        // then listed more than once.
        for (const tagAns_Fun1025& row : position->Cancellable()) {
            if (selectedOnly && row.szCode.view() != selected->code.view())
                continue;
            cancels.push_back(CancelEntryOf(row, head.account, head.orderTag.view()));
            codes.emplace_back(row.szCode.view());
        }
    }
    if (cancels.empty()) {
        // The message answers a request for one leg. Cancelling all with nothing open ends without
        // a word.
        if (selectedOnly)
            VQMessageBox(this, "没有可撤单。", "失败", MB_ICONERROR);
        return;
    }
    // The legs are marked as cancelling only when the service accepts the request, so a refused
    // one leaves their status alone.
    if (service->KCDOprate(cancels, KCD_MODE_CANCEL))
        position->SetLegStatusByCode(codes, LEG_CANCELLING);
}

// Orders anew what is still outstanding in the basket, leg by leg, and tells at the end which legs
// could not be handled.
void CVQWnd_ETFMuster::ReorderAll()
{
    EtfPositionBook& manager = m_desk.positions;
    CKCDMgr* service = m_desk.Chase();
    const EtfPosition* asked = manager.GetCurTL();
    if (!asked || !service)
        return;
    // The number is kept because the current position may change while the question is open.
    // `asked` is not used after it; the position is fetched again and must carry the same number.
    const std::int64_t id = asked->Id();
    const std::vector<Leg> shown = asked->GetLegs();
    // Fewer than two legs means there is at most the ETF's own, and so no basket to order.
    if (shown.size() < 2)
        return;
    const auto choice = AskReorderPrice(*this, shown.front().record);
    if (!choice)
        return;
    // The legs filled on while the question was open: what is ordered now is read again, from the position itself.
    EtfPosition* position = manager.GetCurTL();
    if (!position || position->Id() != id)
        return;
    // The re-orders go from the position's own account as it is logged in now.
    position->RenewAccount();
    const ETFTLHEAD head = position->Head();
    const std::vector<Leg> legs = position->GetLegs();
    std::vector<LogLine> locked;
    std::vector<RefusedOrder> keptBack;
    int basketLegs = 0, untaken = 0;
    for (std::size_t i = 0; i + 1 < legs.size(); ++i) {
        const TLLEG& leg = legs[i].record;
        if (leg.status == LEG_COMPLETE || leg.remaining < 1)
            continue;
        // Counts the outstanding legs alone, so that the last message can tell all of them from
        // some of them.
        ++basketLegs;
        if (position->HasNoWorkingOrder(leg.code.view())) {
            locked.push_back({LogKind::Failure,
                              Format(leg.side == SIDE_BUY ? "买入ETF篮子股票(%s)委托未返回，为锁定状态"
                                                          : "卖出ETF篮子股票(%s)委托未返回，为锁定状态",
                                     leg.code),
                              std::string(leg.orderTag.view())});
            continue;
        }
        std::vector<struExchangeOrderInfo> reports;
        for (const TLLEGORDER& order : legs[i].entries)
            reports.push_back(order.report);
        // The chase cancels the leg's working orders first: their shares are for sale again.
        const auto cover = position->CoverOf(leg.code.view());
        // For example 200 sellable shares and 300 tied up in working orders allow 500 to be sold
        // again. Without a cover entry the sellable shares stand alone.
        const int saleable = static_cast<int>(leg.sellable) + (cover ? cover->covered : 0);
        KCDINFO entry = ReorderEntry(head.account, leg, *choice, saleable);
        entry.pReports = reports;  // read during the call only
        // Each leg gets a call of its own, and the service's lists are read before the next one,
        // since they tell what the last call took. A leg counts as taken when the call succeeds
        // and at least one order was chased or placed.
        const bool taken = service->KCDOprate(std::span(&entry, 1), KCD_MODE_REORDER) &&
                           (!service->GetCDZDInfo(head.account.nAcctType).empty() ||
                            !service->GetBDInfo(head.account.nAcctType).empty());
        // The service leaves out a leg whose order it cannot yet tell ended: it may still fill; and one refused for a
        // reason that still holds, which is named.
        const auto kept = service->GetKeptBack(head.account.nAcctType);
        keptBack.insert(keptBack.end(), kept.begin(), kept.end());
        // A leg kept back is reported with its reason in the first message, so it is not counted
        // again among those to try later.
        untaken += taken || !kept.empty() ? 0 : 1;
        MarkReordered(*position, *service, head.account.nAcctType);
    }
    WriteLog(locked);
    if (!keptBack.empty())
        VQMessageBox(this, Format("%s\r\n\r\n%s", kRefusedOrders, RefusedOrderLines(keptBack)), "提示",
                     MB_ICONINFORMATION);
    // With 5 outstanding legs, 2 locked and 3 untaken make 5, and the message speaks of all
    // orders; with 1 untaken the sum is 3 and it speaks of some. At 0 no message appears.
    const int waiting = static_cast<int>(locked.size()) + untaken;
    if (waiting > 0)
        VQMessageBox(this,
                     waiting == basketLegs ? "全部委托信息未返回，请稍后再试！" : "部分委托信息未返回，请稍后再试！",
                     "警告", MB_ICONWARNING);
}

// Writes the bar's price and chase choices into the settings of the current position for all legs.
// It runs on a change of any of the four controls.
void CVQWnd_ETFMuster::ApplyPriceRule()
{
    m_group.UpdateData(true);
    m_intervalItem->Show(m_chase == 1);
    m_seconds->Show(m_chase == 1);
    EtfPositionBook& manager = m_desk.positions;
    TRADESET set = manager.GetCurTradeSet();
    set.mode = TRADESET_ALL_LEGS;
    // The members hold positions in the combo lists, while the settings hold codes, so both are
    // translated here. FollowHead goes the other way.
    set.priceMode = GetPriceModeText(m_priceMode, PRICE_TABLE_PLAIN).nCode;
    set.priceOffset = GetPriceOffsetText(m_priceOffset, OFFSET_TABLE_FLOAT).nCode;
    set.autoChase = m_chase;
    set.chaseInterval = m_interval;
    // The units are taken from the position's head, so that a change of price rule goes out with
    // the number of units the position has.
    if (const auto head = manager.GetCurTLHead())
        set.units = static_cast<int>(head->units);
    manager.SetCurTradeSet(set);
    Invalidate();
}

// Brings the buttons and the price controls into line with the current position. Without one it
// changes nothing.
void CVQWnd_ETFMuster::FollowHead()
{
    const auto head = m_desk.positions.GetCurTLHead();
    if (!head)
        return;
    // The same test guards Command, so a greyed button and its key refuse alike.
    for (VQCtrlGroup_Item* item : m_cancelButtons)
        item->Enable(BasketStepGoing(*head));
    // Each button opens for one moment of the sequence: buying while a premium position is new,
    // creating once its basket step is complete, and selling once step 2 of the other direction is
    // complete and its account is active.
    m_buy->Enable(head->IsPremium() && head->state == STATE_NEW);
    m_create->Enable(head->IsPremium() && head->state == STATE_STEP1 && head->stepStatus[0] == STEP_COMPLETE);
    m_sell->Enable(!head->IsPremium() && head->state == STATE_STEP2 && head->stepStatus[1] == STEP_COMPLETE &&
                   head->IsActive());
    const int mode = GetPriceModeIndex(PRICE_TABLE_PLAIN, head->priceMode);
    // An offset the list does not contain, with a negative index, falls back to the first entry.
    const int offset = std::max(0, GetPriceOffsetIndex(OFFSET_TABLE_FLOAT, head->priceOffset));
    // The controls are rewritten only when one of the three values differs, so the frequent
    // refreshes do not disturb them needlessly.
    if (mode != m_priceMode || offset != m_priceOffset || head->autoChase != m_chase) {
        m_priceMode = mode;
        m_priceOffset = offset;
        m_chase = head->autoChase;
        m_intervalItem->Show(m_chase == 1);
        m_seconds->Show(m_chase == 1);
        m_group.UpdateData(false);
    }
}

// Reports the answer to an ETF creation and follows the events of the position book. Every event
// ends in a repaint, whether or not a case handled it.
void CVQWnd_ETFMuster::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    EtfPositionBook& manager = m_desk.positions;
    switch (wParam) {
    case FUN_ETF_CREATE_REDEEM: {
        const TRADEANSINFO& answer = OrderAnswer(lParam);
        // Success is judged by the return code alone; the answer's text is shown and logged when
        // it failed.
        const bool good = answer.head.szReturnCode.view() == TRADE_RESULT_OK;
        VQMessageBox(this, good ? std::string("ETF申购成功！") : answer.szText.str(), good ? "成功" : "失败",
                     MB_ICONINFORMATION);
        WriteLog(good ? LogKind::Info : LogKind::Failure,
                 good ? std::string("ETF申购成功！") : Format("ETF申购失败：[%s]", answer.szText));
        break;
    }
    case TL_EVENT_HEAD_CHANGED:
        m_priceMode = 0;
        // An index into the offset list, not an offset itself.
        m_priceOffset = 7;
        m_chase = 0;
        m_group.UpdateData(false);
        // The cancel and re-order buttons stay grey until a refresh or a change of the current
        // position lets FollowHead judge them.
        for (std::size_t i = 0; i < m_cancelButtons.size(); ++i)
            m_cancelButtons[i]->Enable(false);
        break;
    case TL_EVENT_REFRESHED: {
        const auto head = manager.GetCurTLHead();
        std::string line = " 委托总数:0只 | 未完成:0只 | 已完成:0只 | 部分成交:0只 ";
        // The panel counts the basket's legs, so it shows the basket's step whichever step is current: the
        // creation or the ETF's step would put the ETF's one order beside the basket's outstanding legs.
        if (head && head->state != STATE_NEW && head->legsWithOrders[head->BasketStep()] > 0) {
            const int step = head->BasketStep();
            // The ETF's leg is taken off: with 51 legs and 20 complete, the line shows 30
            // unfinished. The lower bounds of 0 keep a head without legs from giving a negative
            // count.
            const int members = std::max(0, head->legCount - 1);
            line = Format(" 委托总数:%d只 | 未完成:%d只 | 已完成:%d只 | 部分成交:%d只 ", head->legsWithOrders[step],
                          std::max(0, members - head->completedLegs[step]), +head->completedLegs[step],
                          head->partialLegs[step]);
        }
        m_countLine->SetText(line);
        FollowHead();
        break;
    }
    case TL_EVENT_CUR_CHANGED: FollowHead(); break;
    case TL_EVENT_DELETED:
        // With the last position gone, the controls named here are opened again and the counts
        // return to zero. While others remain, nothing is reset.
        if (manager.GetTLHeadList().empty()) {
            for (VQCtrlGroup_Item* item : {m_buy, m_sell, m_chaseCheck, m_mode, m_offset, m_intervalItem})
                item->Enable(true);
            m_countLine->SetText(" 委托总数:0只 | 未完成:0只 | 已完成:0只 | 部分成交:0只 ");
        }
        break;
    default: break;
    }
    (void)lParam;
    Invalidate();
}

}  // namespace tt::trading::fundarbitrage
