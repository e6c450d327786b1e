/*
 * Runs the bar on which the user picks an ETF, a direction and a number of units, and turns these
 * choices into an arbitrage position. NewArbitrage builds the head and legs from the ETF's list
 * and passes them to the position book; while that position has not started, a change of ETF or
 * direction builds it again, and a change of units edits its trade set. Notices from the book and
 * the fund list come back through OnTradeNotify, which brings the bar in line with the current
 * position. A list that has not arrived is polled for on a timer, after which the waiting action
 * runs. The detail window swaps its trading pages with the direction.
 */
#include "trading/arbitrage/fundarbitrage/OperateTabs.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/arbitrage/fundarbitrage/FundList.h"
#include "trading/arbitrage/fundarbitrage/ListLegs.h"
#include "trading/arbitrage/fundarbitrage/Manager.h"
#include "trading/arbitrage/fundarbitrage/Module.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/fundgroups/api/FundGroups.h"
#include "trading/tickets/common/api/HotEtfs.h"

namespace tt::trading::fundarbitrage {
namespace {

using namespace TradeColor;

// The ceiling for a position's units, enforced both when units are chosen and again when a
// position is built.
constexpr int kMostUnits = 10;
constexpr int kStepWidth = 206, kBarHeight = 36;
constexpr std::size_t kMostFromGroup = 5;
constexpr int kMenuColumn = 28;
constexpr COLORREF kPremiumText = 0x0000C0, kDiscountText = 0xFA3232, kNoteText = 0x0000C8;

struct Note {
    std::string_view prefix, text;
};
// Matched by prefix from the top down, the first match winning.
constexpr Note kNotes[] = {{"510300", "申购得到的证券，T+1日不能卖出"},
                           {"510301", "申购得到的证券，T+1日不能卖出"},
                           {"159919", "申赎T+1日确认，最早T+2日才能卖出"}};

constexpr int kUnitChoices[] = {1, 2, 3, 4, 5, 10};

/// A new position waits this long for an ETF list that is on its way from the server, which sends it or gives up
/// within five seconds, and looks for it at these steps.
constexpr int kListWaitMilliseconds = 6000, kListLookMilliseconds = 500;

/// The pages of the operation panel, in tab order.
struct PageTab {
    int id;
    std::string_view text;
};
// The ids run without gaps from 4000, in the order of CVQWnd_TLDetail::m_pages, because id - 4000
// serves as the index into that array: 4004 is page 4, the orders. A page added here needs its
// place there too.
constexpr PageTab kPageTabs[] = {{4000, "买入篮子(F1)"}, {4001, "卖出ETF(F2)"},  {4002, "买入ETF(F1)"},
                                 {4003, "卖出篮子(F2)"}, {4004, "委托查询(F3)"}, {4005, "成交查询(F4)"},
                                 {4006, "ETF持仓(F5)"}};
// The two pairs lie two apart, which ApplyArbitrageMode uses to go from a page to its counterpart.
constexpr int kPremiumPages[] = {0, 1}, kDiscountPages[] = {2, 3};

std::string EtfText(const VQStockCode_Packet& etf)
{
    return Format(" %s %s", etf.code, etf.name);
}

}  // namespace

// An ETF without a note gives an empty view, which blanks the label. The text is a literal, so the
// view stays valid.
std::string_view CVQWnd_OperateTabs::SettlementNote(std::string_view code)
{
    for (const Note& note : kNotes)
        if (code.starts_with(note.prefix))
            return note.text;
    return {};
}

void CVQWnd_OperateTabs::CreateCtrl()
{
    m_new = &m_group.AddButton("新建(F7)", 2000).OnChange([this] {
        LogUsage(Usage::NewPosition);
        NewArbitrage(false);
    });
    m_etfBox = &m_group.AddLabel("").SetFont({18, 1});
    m_etfDrop = &m_group.AddLink("▼", 2001).OnChange([this] { ShowEtfMenu(); });
    m_premium = &m_group.AddLink("溢价", 2003).SetTextColor(0x0000C0).OnChange([this] {
        m_direction = 1;
        DirectionChosen();
    });
    m_discount = &m_group.AddLink("折价", 2002).SetTextColor(0xFA3232).OnChange([this] {
        m_direction = 0;
        DirectionChosen();
    });
    m_unitsLabel = &m_group.AddLabel("交易单位:");
    // The typed number is first read into m_units, then UnitsChosen limits it: 25 becomes 10 and 0
    // becomes 1, and the field is rewritten.
    m_unitsItem = &m_group.AddNumber(&m_units, {0, 100, 0, 1}).OnChange([this] {
        m_group.UpdateData(true);
        UnitsChosen(m_units);
    });
    m_unitsDrop = &m_group.AddLink("▼", 2005).OnChange([this] { ShowUnitsMenu(); });
    m_note = &m_group.AddLabel("").SetTextColor(kNoteText);
    m_refresh = &m_group.AddButton("刷新", 2006);
    m_steps.Create({}, this, 0);
    m_steps.Show();
    m_detail.Create({}, this, 1);
    m_detail.Show();
    // Registered once the controls and both child windows exist, since OnTradeNotify uses them
    // without a null check.
    m_desk.funds.RegObserver(GetSafeHwnd());
    m_desk.positions.RegObserver(GetSafeHwnd());
    m_detail.SetArbitrageMode(m_direction == 1);
    // The result is kept so that OnDestroy gives back just a registration that was made, and gives
    // it back once.
    m_usesFundGroups = m_desk.groups.Initialize();
    DirectionChosen();
}

void CVQWnd_OperateTabs::OnDestroy()
{
    // The last user stops the registry's refresh, which would otherwise go on asking the quote service after it went.
    if (std::exchange(m_usesFundGroups, false))
        m_desk.groups.UnInitialize();
    CVQWnd_Base::OnDestroy();
}

// The steps take a fixed strip on the right and the detail pages the rest below the bar. In an
// area of 1000 by 600 at the origin, the refresh button spans x 728 to 792, the steps 794 to 1000,
// and the detail window 0 to 794 from y 36 down.
void CVQWnd_OperateTabs::ResetCtrlPos(const CRect& area)
{
    const int top = area.top + 8;
    PlaceRow(area.left + 6, top,
             {{m_new, 60, 94, 0, 22},
              {m_etfBox, 170, 164, 0, 22},
              {m_etfDrop, 25, 33, 2, 20},
              {m_premium, 60, 64, 2, 22},
              {m_discount, 60, 76, 2, 22},
              {m_unitsLabel, 65, 65, 3, 21},
              {m_unitsItem, 34, 30, 0, 22},
              {m_unitsDrop, 28, 38, 2, 20},
              {m_note, 250, 0, 3, 21}});
    m_refresh->Place({area.right - kStepWidth - 66, top, area.right - kStepWidth - 2, top + 22});
    m_steps.MoveWindow({area.right - kStepWidth, area.top, area.right, area.bottom});
    m_detail.MoveWindow({area.left, area.top + kBarHeight, area.right - kStepWidth, area.bottom});
}

// Expects m_direction to be set already. A new position is rebuilt only if its own direction
// differs, so a click on the direction it already has leaves it alone; a started position is not
// touched.
void CVQWnd_OperateTabs::DirectionChosen()
{
    m_detail.SetArbitrageMode(m_direction == 1);
    m_premium->SetFont(m_direction == 1 ? FontSetting{15, 1} : FontSetting{13});
    m_discount->SetFont(m_direction == 0 ? FontSetting{15, 1} : FontSetting{13});
    m_premium->SetText(m_direction == 1 ? "●溢价" : "○溢价");
    m_discount->SetText(m_direction == 0 ? "●折价" : "○折价");
    if (const auto head = m_desk.positions.GetCurTLHead();
        head && head->state == STATE_NEW && head->IsPremium() != (m_direction == 1))
        NewArbitrage(true);
    Invalidate();
}

void CVQWnd_OperateTabs::UnitsChosen(int units)
{
    units = std::clamp(units, 1, kMostUnits);
    // Differs when the caller brings a new number or when the limit changed a typed one; in both
    // cases the field has to be written again.
    if (units != m_units) {
        m_units = units;
        m_group.UpdateData(false);
    }
    // m_appliedUnits is the count last handed on, apart from what the field shows, so repeated
    // change events for one number do not set the trade set again.
    if (units == m_appliedUnits)
        return;
    m_appliedUnits = units;
    EtfPositionBook& manager = m_desk.positions;
    if (const auto head = manager.GetCurTLHead(); !head || head->state != STATE_NEW)
        return;
    // Starts from the current set, so the fields not assigned here pass through unchanged.
    TRADESET set = manager.GetCurTradeSet();
    set.mode = TRADESET_ALL_LEGS;
    set.units = units;
    manager.SetCurTradeSet(set);
}

void CVQWnd_OperateTabs::ShowUnitsMenu()
{
    CMenu menu;
    for (const int units : kUnitChoices) {
        MenuItem& item = menu.Add(std::to_string(units), [this, units] { UnitsChosen(units); });
        item.radio = true;
        // A typed count that is not among the choices, such as 7, leaves no entry checked.
        item.checked = units == m_units;
    }
    const CRect& at = m_unitsDrop->GetRect();
    menu.TrackPopupMenu(ClientToScreen({m_unitsItem->GetRect().left - 1, at.bottom + 3}), *this);
}

// Lists the hot ETFs that have a quote, then up to five from each of two fund groups, then an
// entry that opens the full list.
void CVQWnd_OperateTabs::ShowEtfMenu()
{
    CMenu menu;
    const std::string hot = ReadHotList();
    std::vector<std::string> shown;
    for (const std::string& code : SplitHotList(hot)) {
        const auto quote = m_desk.quotes.Quote(code, {});
        if (!quote)
            continue;
        shown.push_back(code);
        menu.Add(Format("%6s %12s", code, quote->name), [this, code] { ChooseEtf(code); });
    }
    menu.AddSeparator();
    const fundgroups::CFundGroupsMgr& groups = m_desk.groups;
    for (const auto group : {fundgroups::ETF_GROUP_FIRST, fundgroups::ETF_GROUP_SECOND}) {
        std::size_t added = 0;
        for (const fundgroups::struFundGroups& etf : groups.GetFundGroupsData(group)) {
            const std::string code(etf.code.view());
            // Searches the raw hot text, so a hot code left out above for want of a quote is left
            // out here as well. Skipped entries do not use up the group's five places.
            if (added >= kMostFromGroup || hot.find(code) != std::string::npos)
                continue;
            menu.Add(Format("%6s %12s", code, etf.name), [this, code] { ChooseEtf(code); });
            ++added;
        }
        menu.AddSeparator();
    }
    menu.Add("更多ETF >>", [this] { ShowListMenu(); });
    const CRect& at = m_etfDrop->GetRect();
    menu.TrackPopupMenu(ClientToScreen({at.right - 7, at.bottom}), *this);
}

// Sets the whole fund list out in columns of equal length. The length is fixed by the first change
// of market or by row 28, whichever comes first. With 20 ETFs of one market in front, it is 20 and
// columns start at rows 20, 40 and 60; with 40 in front, it is 28 and they start at 28 and 56.
void CVQWnd_OperateTabs::ShowListMenu()
{
    const auto& rows = m_desk.funds.GetFundList();
    if (rows.empty())
        return;
    CMenu menu;
    int column = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const VQStockCode_Packet& etf = rows[i];
        // The handler gets its own copy of the code, so it does not depend on the row it came
        // from.
        const std::string code(etf.code.view());
        MenuItem& item = menu.Add(Format(" %6s  %12s", etf.code, etf.name), [this, code] { ChooseEtf(code); });
        const bool marketChanges = i > 0 && etf.market.view() != rows[i - 1].market.view();
        if (column == 0 && (marketChanges || i == kMenuColumn))
            column = static_cast<int>(i);
        // Tested after the length is set, so the row that fixes the length is itself the first to
        // open a new column.
        item.columnBreak = column > 0 && i > 0 && static_cast<int>(i) % column == 0;
        item.radio = true;
        item.checked = static_cast<int>(i) == m_desk.funds.CurrentIndex();
    }
    const CRect& at = m_etfDrop->GetRect();
    menu.TrackPopupMenu(ClientToScreen({at.right - 2, at.bottom}), *this);
}

// Selects the ETF before its list is asked for, because LoadCurDefinition works on the current
// selection. The change is kept only if the list is there.
void CVQWnd_OperateTabs::ChooseEtf(std::string_view code)
{
    FundArbitrageEtfs& list = m_desk.funds;
    const VQStockCode_Packet* before = list.GetCurETF();
    // Copied before SelectETF, after which the current ETF is another one.
    const std::string previous = before ? std::string(before->code.view()) : std::string();
    if (list.SelectETF(code) < 0)
        return;
    if (!list.LoadCurDefinition(false)) {
        // Its list may be on its way from the server: the choice is made once it has come.
        const VQStockCode_Packet chosen = *list.GetCurETF();
        // Goes back to the earlier ETF for the time of the wait, so the selection still agrees
        // with the box. The retry runs this whole method again and then finds the list.
        list.SelectETF(previous);
        WaitForList(chosen, [this, code = std::string(code)] { ChooseEtf(code); });
        return;
    }
    // Just a position that has not started takes over the new ETF; otherwise the choice counts for
    // the next one.
    const auto head = m_desk.positions.GetCurTLHead();
    if (head && head->state == STATE_NEW)
        NewArbitrage(true);
    ShowEtfChoice();
}

void CVQWnd_OperateTabs::ShowEtfChoice()
{
    FundArbitrageEtfs& list = m_desk.funds;
    if (const VQStockCode_Packet* etf = list.GetCurETF()) {
        // The list of a day may still have to be fetched: asking now has it there when the user makes a position.
        // Nobody asked for it yet, so a refusal while another ETF's list is fetched is not told.
        list.LoadCurDefinition(false);
        m_etfBox->SetText(EtfText(*etf));
        m_note->SetText(SettlementNote(etf->code.view()));
        // Both ETF pages get the code, though the strip offers one of them at a time, so a change
        // of direction finds the other page ready.
        m_detail.EtfBuy().SetEtfCode(etf->code.view(), etf->market.view(), true);
        m_detail.EtfSell().SetEtfCode(etf->code.view(), etf->market.view(), true);
    }
    Invalidate();
}

// The new-position button is left out, so another position can be made while the current one is
// running.
void CVQWnd_OperateTabs::EnableChoices(bool enable)
{
    for (VQCtrlGroup_Item* item : {m_etfBox, m_etfDrop, m_premium, m_discount, m_unitsItem, m_unitsDrop})
        item->Enable(enable);
}

// Choices stay open while the current position is new and are locked once it has started. Deleting
// the last position opens them again and puts the units back to 1.
void CVQWnd_OperateTabs::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    EtfPositionBook& manager = m_desk.positions;
    FundArbitrageEtfs& list = m_desk.funds;
    if (wParam == TL_EVENT_DELETED && manager.GetTLHeadList().empty()) {
        EnableChoices(true);
        m_units = 1;
        m_group.UpdateData(false);
    } else if (wParam == TL_EVENT_REFRESHED) {
        if (const auto head = manager.GetCurTLHead())
            EnableChoices(head->state == STATE_NEW);
    } else if (wParam == TL_EVENT_CUR_CHANGED && lParam == CURRENT_OTHER) {
        if (const auto head = manager.GetCurTLHead()) {
            m_direction = head->IsPremium() ? 1 : 0;
            m_detail.SetArbitrageMode(head->IsPremium());
            m_premium->SetText(m_direction == 1 ? "●溢价" : "○溢价");
            m_discount->SetText(m_direction == 0 ? "●折价" : "○折价");
            m_units = static_cast<int>(head->units);
            // The units came from the position itself, so they count as applied and UnitsChosen
            // does not send the same number back.
            m_appliedUnits = m_units;
            m_group.UpdateData(false);
            EnableChoices(head->state == STATE_NEW);
            // An ETF that is not in the fund list gives a negative index, and the box keeps what
            // it showed.
            if (list.SelectETF(head->etfCode.view()) >= 0)
                ShowEtfChoice();
        }
    } else if (wParam == TL_EVENT_CUR_CHANGED && lParam == CURRENT_PASSED) {
        // Takes over the units alone, and writes the field only when the number has changed.
        if (const auto head = manager.GetCurTLHead(); head && static_cast<int>(head->units) != m_units) {
            m_units = static_cast<int>(head->units);
            m_group.UpdateData(false);
        }
    } else if (wParam == NOTICE_ETF_LIST_LOADED) {
        const auto& rows = list.GetFundList();
        if (rows.empty())
            return;
        // What a new position is made of is what the box shows: the list's choice, which follows the position shown.
        if (manager.GetTLHeadList().empty())
            list.SelectETF(rows.front().code.view());
        else if (const auto head = manager.GetCurTLHead())
            list.SelectETF(head->etfCode.view());
        ShowEtfChoice();
    }
}

// True means that the book accepted the position. False may also mean that a new position is
// waiting for its ETF's list, in which case the timer calls this again. A rebuild goes through the
// same checks but replaces the current position.
bool CVQWnd_OperateTabs::NewArbitrage(bool rebuild)
{
    EtfPositionBook& manager = m_desk.positions;
    if (static_cast<int>(manager.GetTLHeadList().size()) >= kMostPositions) {
        VQMessageBox(this, "清单列表超出最大可用数(注：包括所有账号新建的清单)!", "新建失败", MB_ICONERROR);
        return false;
    }
    // Fetches a number that is still in the field, so the position is made from what the user
    // sees.
    m_group.UpdateData(true);
    FundArbitrageEtfs& list = m_desk.funds;
    const VQStockCode_Packet* etf = list.GetCurETF();
    // Quietly: a list that is still on its way is waited for below, not refused.
    const quotes::VQETFCreationRedemptionList* definition = etf ? list.LoadCurDefinition(false) : nullptr;
    const ACCTINFO* account = m_desk.account.Current();
    if (!etf || !account)
        return false;
    if (!definition || definition->components.empty()) {
        // A rebuild that finds no list gives up without a message or a wait.
        if (!rebuild)
            WaitForList(*etf, [this] { NewArbitrage(false); });
        return false;
    }
    // Only the presence of a quote is tested here; legs are not built while the ETF itself has
    // none.
    const auto quote = m_desk.quotes.Quote(etf->code.view(), etf->market.view());
    if (!quote) {
        VQMessageBox(this, "请确认行情是否连接正常！", "新建失败", MB_ICONERROR);
        return false;
    }
    const bool premium = m_direction == 1;
    // Limited again because the field was just read directly, without passing through UnitsChosen.
    const int units = std::clamp(m_units, 1, kMostUnits);
    ETFTLHEAD head;
    head.direction = premium ? DIRECTION_PREMIUM : DIRECTION_DISCOUNT;
    head.etfClass = HeadEtfClass(GetEtfCodeKind(etf->code.view()));
    head.state = STATE_NEW;
    head.units = units;
    // The members and one more leg for the ETF itself: a list of 50 members gives 51.
    head.legCount = static_cast<int>(definition->components.size()) + 1;
    head.unitSize = definition->unit;
    CopyListFigures(head, *definition);
    // Shares over all units: with 900000 to a unit, 3 units make 2700000.
    head.totalShares = definition->unit * units;
    head.priceMode = PRICE_MODE_AUTO;
    head.chaseInterval = kDefaultChaseInterval;
    head.creationCode = definition->creationCode.view();
    head.etfCode = etf->code.view();
    head.etfName = etf->name.view().substr(0, 23);
    head.account = *account;
    const std::vector<TLLEG> legs = LegsOfList(*definition, {etf->code.view(), etf->name.view(), etf->market.view()},
                                               units, premium, m_desk.quotes);
    // Marks the count as applied, so that choosing the same number next does not edit the fresh
    // position again.
    m_appliedUnits = units;
    // The two calls report differently: ModifyTL's result is returned as it is, while CreateTL
    // returns 0 when no position was made.
    return rebuild ? manager.ModifyTL(head, legs) : manager.CreateTL(head, legs) != 0;
}

// Looks every 500 ms, 12 times in all, so the failure message comes about 6 seconds after the
// start. The code and market are copied into the timer's handler because `etf` may refer to an
// entry that changes in the meantime.
void CVQWnd_OperateTabs::WaitForList(const VQStockCode_Packet& etf, std::function<void()> then)
{
    // What the user asked for last is done, once, however often they asked while the list came.
    m_listLooksLeft = kListWaitMilliseconds / kListLookMilliseconds;
    m_listWait.Start(kListLookMilliseconds, [this, code = etf.code.str(), market = etf.market.str(), then] {
        if (const auto definition = GetEtfDefinition(code, market, false);
            definition && !definition->components.empty()) {
            // Stopped before `then` runs, since that may start a new wait on this same timer,
            // which a later stop would end.
            m_listWait.Stop();
            then();
        } else if (--m_listLooksLeft <= 0) {
            // Stopped before the message box, which goes on handling messages while it is open;
            // the timer would otherwise keep firing behind it.
            m_listWait.Stop();
            VQMessageBox(this, "ETF的清单获取失败，请确认行情是否连接。", "获取失败", MB_ICONERROR);
        }
    });
}

CVQWnd_TLDetail::CVQWnd_TLDetail(const DeskServices& desk)
    : m_buyBasket(desk, true), m_etfSell(desk), m_etfBuy(desk), m_sellBasket(desk, false),
      m_orders(desk, CVQList_PositionRows::ORDERS), m_deals(desk, CVQList_PositionRows::DEALS),
      m_holdings(desk, CVQList_PositionRows::HOLDINGS)
{
}

void CVQWnd_TLDetail::CreateCtrl()
{
    // The order must match kPageTabs, whose ids are turned into indexes of this array.
    m_pages = {&m_buyBasket, &m_etfSell, &m_etfBuy, &m_sellBasket, &m_orders, &m_deals, &m_holdings};
    for (CVQWnd* page : m_pages) {
        page->Create({}, this, -1);
        page->ShowWindow(false);
    }
    ApplyArbitrageMode();
}

void CVQWnd_TLDetail::ResetCtrlPos(const CRect& area)
{
    // The array holds nulls until CreateCtrl fills it, so a layout that comes earlier passes over
    // them.
    for (CWnd* page : m_pages)
        if (page)
            page->MoveWindow({area.left, area.top + kTabBarHeight, area.right, area.bottom});
}

// Takes a tab id, not an index. One window is shown and the others are hidden; an id outside the
// range would hide them all.
void CVQWnd_TLDetail::ShowPage(int page)
{
    const int index = page - 4000;
    for (int i = 0; i < std::ssize(m_pages); ++i)
        if (m_pages[i])
            m_pages[i]->ShowWindow(i == index);
}

void CVQWnd_TLDetail::SelectPage(int index)
{
    // Selects by id because a page's place in the strip is not its index: with the premium pages
    // shown, page 4 is the third tab.
    m_tabBar.SetCurSelTo(kPageTabs[index].id);
    ShowPage(kPageTabs[index].id);
    Invalidate();
}

void CVQWnd_TLDetail::ApplyArbitrageMode()
{
    // The strip holds the pages of the direction's procedure and the three lists, which keep their place.
    const int current = m_tabBar.GetCurSel() >= 0 ? m_tabBar.GetTabItemID(m_tabBar.GetCurSel()) - 4000 : 0;
    // The current page had to be read before this, as the selection goes with the items.
    m_tabBar.DelAllItem();
    for (int index = 0; index < std::ssize(kPageTabs); ++index) {
        const bool premiumPage = std::ranges::find(kPremiumPages, index) != std::end(kPremiumPages);
        const bool discountPage = std::ranges::find(kDiscountPages, index) != std::end(kDiscountPages);
        if ((premiumPage && !m_premium) || (discountPage && m_premium))
            continue;
        m_tabBar.AddTabItem({.text = std::string(kPageTabs[index].text), .id = kPageTabs[index].id});
    }
    // Keeps the user at the same step of the other procedure: page 1 becomes 3 on a change to
    // discount, and 3 becomes 1 on the way back. Pages 4 to 6 belong to both directions and stay.
    // With no tab selected it starts from page 0, which discount turns into 2.
    int page = current;
    if (m_premium && (page == 2 || page == 3))
        page -= 2;
    else if (!m_premium && (page == 0 || page == 1))
        page += 2;
    SelectPage(page);
}

// The basket pages are not told, since each was built for one side; the two ETF pages take the
// direction before the strip is rebuilt.
void CVQWnd_TLDetail::SetArbitrageMode(bool premium)
{
    m_premium = premium;
    m_etfBuy.SetArbitrageMode(premium);
    m_etfSell.SetArbitrageMode(premium);
    ApplyArbitrageMode();
}

// F1 and F2 mean the first and second step of the current direction, so F2 opens the ETF sale for
// a premium and the basket sale for a discount. F3 to F5 open the same lists in both.
void CVQWnd_TLDetail::OnFunctionKey(UINT key)
{
    switch (key) {
    case VK_F1: SelectPage(m_premium ? 0 : 2); break;
    case VK_F2: SelectPage(m_premium ? 1 : 3); break;
    case VK_F3: SelectPage(4); break;
    case VK_F4: SelectPage(5); break;
    case VK_F5: SelectPage(6); break;
    default: Invalidate(); break;
    }
}

}  // namespace tt::trading::fundarbitrage
