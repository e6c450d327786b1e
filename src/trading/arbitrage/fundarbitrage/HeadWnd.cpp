/*
 * Shows the arbitrage positions as a list under a bar with the stock account, its funds and
 * buttons. The list reads its rows from the position book and makes the selected line the book's
 * current position; edits from its menu then go to that current position, so selecting has to come
 * first. The bar follows account notices, keeps its combo in step with the registry and asks for
 * funds and ETFs again when the account changes. Timers repeat the first ETF request until it
 * succeeds and refresh the caption and the link mark.
 */
#include "trading/arbitrage/fundarbitrage/HeadWnd.h"
#include "trading/arbitrage/fundarbitrage/Tables.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "trading/arbitrage/fundarbitrage/FundList.h"
#include "trading/arbitrage/fundarbitrage/Manager.h"
#include "trading/arbitrage/fundarbitrage/Module.h"
#include "trading/core/api/EtfLists.h"

namespace tt::trading::fundarbitrage {
namespace {

using Head = ETFTLHEAD;
using namespace TradeColor;

// The same number as kListTimer below, but set on the list window, while the other three belong to
// the window around it.
constexpr UINT kRepaintTimer = 1000;
constexpr UINT kListTimer = 1000, kCaptionTimer = 1001, kLinkTimer = 1002;
constexpr UINT kNewPosition = 80000, kDelete = 80001, kCustomUnits = 44021;
constexpr int kMostUnits = 10;
constexpr COLORREF kGrey = 0xB4B4B4, kHeadBackground = 0xFFF2E9;

// The menu handler gets the units from the id by subtracting 44010: 44015 gives 5 and 44020 gives
// 10. A new entry must keep to that.
struct UnitsChoice {
    UINT id;
    std::string_view text;
};
constexpr UnitsChoice kUnitsChoices[] = {{44011, "1"}, {44012, "2"}, {44013, "3"},
                                         {44014, "4"}, {44015, "5"}, {44020, "10"}};

/// "执行状态" of a running step, by direction and state: the texts of status 1 and 7.
struct StepTexts {
    std::string_view running, done;
};
constexpr StepTexts kPremiumSteps[] = {
    {"买入篮子", "买入完成,准备申购"}, {"申购ETF", "申购完成,准备卖出"}, {"卖出ETF", "卖出完成"}};
constexpr StepTexts kDiscountSteps[] = {
    {"买入ETF", "买入完成,准备赎回"}, {"赎回ETF", "赎回完成,准备卖出"}, {"卖出篮子", "卖出完成"}};

std::string StateText(const Head& head)
{
    switch (head.state) {
    case STATE_NEW: return "新建";
    case STATE_FINISHED: return "套利完成";
    case STATE_STOPPED: return "结束套利";
    default: break;
    }
    // The state is the index into the step texts and the step status below, so states outside the
    // three steps have to be gone by then.
    if (head.state < STATE_STEP1 || head.state > STATE_STEP3)
        return {};
    const StepTexts& texts = (head.IsPremium() ? kPremiumSteps : kDiscountSteps)[head.state];
    const int status = head.stepStatus[head.state];
    // A step with any other status shows a blank cell.
    return std::string(status == STEP_SENT ? texts.running : status == STEP_COMPLETE ? texts.done : "");
}

std::string Price(double value)
{
    // Zero and negative prices stand for no price yet and show as blank.
    return value > 0.00005 ? Format("%0.3f", value) : " ";
}

std::string TimeOrBlank(int hhmmss)
{
    return hhmmss > 0 ? TimeText(hhmmss) : "";
}

std::vector<ListColumn<Head>> Columns()
{
    const ListColumnOptions money{.decimals = 2};
    // A figure that may not be known is a text, standing where the numbers stand.
    const ListColumnOptions figure{.align = ListAlign::Right, .growsToText = true};
    return {
        {"批号", 40, &Head::sequence},
        {"资金账号", 88, [](const Head& head) { return head.account.szAcctNo.str(); }},
        {"ETF品种", 112, [](const Head& head) { return head.title.str(); }},
        {"预估套利收益", 88, [](const Head& head) { return ListFigureText(head, Format("%0.2f", head.profit)); },
         figure},
        {"方向", 40, [](const Head& head) { return std::string(head.IsPremium() ? "溢价" : "折价"); }},
        {"单位", 40, [](const Head& head) { return head.units > 0 ? Format("%0.0f", head.units) : std::string(); }},
        {"执行状态", 112, StateText},
        {"买入价格", 64,
         [](const Head& head) {
             // The basket's side of the trade is an estimated cost per share, the ETF's side its
             // average fill price. This column and the next swap them by direction.
             return head.IsPremium() ? ListFigureText(head, Price(head.costPerShare)) : Price(head.etfAveragePrice);
         },
         figure},
        {"卖出价格", 64,
         [](const Head& head) {
             return head.IsPremium() ? Price(head.etfAveragePrice) : ListFigureText(head, Price(head.costPerShare));
         },
         figure},
        {"估算费用", 64, [](const Head& head) { return ListFigureText(head, Format("%0.2f", head.fees)); }, figure},
        {"浮动盈亏", 64, &Head::substitutionPremium, money},
        {"委托笔数", 64,
         [](const Head& head) {
             // Blank for a new position, so that 0 appears just for one that has been started.
             return head.state == STATE_NEW ? std::string(" ") : std::to_string(OrderCount(head));
         }},
        {"成交笔数", 64,
         [](const Head& head) { return head.state == STATE_NEW ? std::string(" ") : std::to_string(DoneCount(head)); }},
        {"开始时间", 72, [](const Head& head) { return TimeOrBlank(head.startTime); }},
        {"完成时间", 64, [](const Head& head) { return TimeOrBlank(head.finishTime); }},
        {"必须替代现金", 88, &Head::mustAmount, money},
        {"预估现金差额", 88, [](const Head& head) { return ListFigureText(head, Format("%0.0f", head.cashComponent)); },
         figure},
        {"备注", 150, [](const Head& head) { return std::string(head.IsActive() ? " " : "账号未登录，禁用状态"); }},
    };
}

}  // namespace

CVQList_TLHead::CVQList_TLHead(const DeskServices& desk) : m_desk(desk)
{
    // Sorting stays off because lines are used as places in m_heads: Reload selects the last
    // position by the size of that list.
    SetHeadDef<Head>(Columns());
    EnableSort(false);
}

int CVQList_TLHead::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_desk.positions.RegObserver(GetSafeHwnd());
    SetTimer(kRepaintTimer, 2000);
    Reload(false);
    return 0;
}

void CVQList_TLHead::OnTimer(UINT id)
{
    if (id == kRepaintTimer)
        Invalidate();
    else
        CVQList_Base::OnTimer(id);
}

void CVQList_TLHead::Reload(bool selectLast)
{
    // m_heads is replaced as a whole, so a row pointer taken before a reload must not be used
    // after it.
    m_heads = m_desk.positions.GetTLHeadList();
    SetListData(m_heads);
    if (!selectLast || m_heads.empty())
        return;
    SelectLine(static_cast<int>(m_heads.size()) - 1);
}

void CVQList_TLHead::SelectLine(int line)
{
    // Moves the cursor, remembers the line for the click handler and makes its position the
    // current one in the book. A line without a row leaves the current position as it was.
    SetCursorLine(line, false);
    m_lastLine = line;
    if (const Head* head = GetItemData<Head>(line))
        m_desk.positions.SetCurTL(head->id);
}

void CVQList_TLHead::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    // Head changes with a zero lParam select the last line, those with another value are ignored
    // here. Refreshes and deletions reload without choosing a line.
    if (wParam == TL_EVENT_HEAD_CHANGED && lParam == 0)
        Reload(true);
    else if (wParam == TL_EVENT_REFRESHED || wParam == TL_EVENT_DELETED)
        Reload(false);
}

void CVQList_TLHead::OnLButtonDown(UINT flags, CPoint point)
{
    // The base class moves the cursor first, so the line read next is the clicked one. A click on
    // the line already selected, or during a deletion, changes nothing.
    CVQList_Base::OnLButtonDown(flags, point);
    const int line = GetCursorLine();
    if (m_deleting || line < 0 || line == m_lastLine)
        return;
    SelectLine(line);
    SetFocus();
}

void CVQList_TLHead::OnGetRecordItemInfo(const VQLISTCTRL_HEAD&, int record, ListCell& cell)
{
    const Head* head = GetRecordData<Head>(record);
    if (!head)
        return;
    // Active positions are coloured by direction, red for a premium and blue for a discount. Those
    // whose account isn't logged in get a grey row.
    if (head->IsActive()) {
        cell.textColor = cell.isCursor ? 0 : head->IsPremium() ? Red : Blue;
    } else {
        cell.SetBack(kGrey);
        if (cell.isCursor)
            cell.textColor = 0xFFFFFF;
    }
}

void CVQList_TLHead::OnRButtonUp(UINT flags, CPoint point)
{
    // Calls the select list's handler directly to move the cursor, which bypasses this class's own
    // click handling; the selection follows below.
    CVQSelectList::OnLButtonDown(flags, point);
    const Head* head = GetItemData<Head>(GetCursorLine());
    if (m_deleting || !head)
        return;
    // The menu's edits act on the book's current position, so the row under the cursor has to
    // become current before the menu opens.
    if (head->id != m_desk.positions.GetCurTLId())
        SelectLine(GetCursorLine());
    CMenu menu;
    menu.Add("新建套利策略", [this] {
        LogUsage(Usage::NewPosition);
        if (onNewArbitrage)
            onNewArbitrage();
    });
    menu.Add("删除", [this] { DeleteSelected(); });
    menu.AddSeparator();
    CMenu& units = menu.AddPopup("修改交易数");
    for (const UnitsChoice& choice : kUnitsChoices)
        units.Add(choice.text, [this, choice] { ChangeUnits(static_cast<int>(choice.id - 44010)); });
    units.AddSeparator();
    units.Add("自定义", [this] { AskUnits(); });
    // Units can be changed before the position starts and while its account is logged in.
    // Otherwise the submenu is disabled, while the other entries stay available.
    const bool editable = head->state == STATE_NEW && head->IsActive();
    for (MenuItem& item : menu.items)
        if (item.isPopup)
            item.enabled = editable;
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

void CVQList_TLHead::ChangeUnits(int units)
{
    Invalidate();
    EtfPositionBook& manager = m_desk.positions;
    // Starts from the current trade set, so that settings other than mode and units go back
    // unchanged.
    TRADESET set = manager.GetCurTradeSet();
    set.mode = TRADESET_ALL_LEGS;
    set.units = units;
    manager.SetCurTradeSet(set);
}

void CVQList_TLHead::AskUnits()
{
    const Head* head = GetItemData<Head>(GetCursorLine());
    if (!head)
        return;
    int units = static_cast<int>(head->units);
    CVQDialog dialog("参数设置", [&](Form& form) { form.Row("套利份数:").Number(&units, {0, 1000, 0, 1}).Focus(); });
    if (dialog.DoModal(this) != IDOK)
        return;
    // The field accepts up to 1000, so this check enforces the limit: 10 passes, 11 is refused and
    // nothing changes.
    if (units > kMostUnits) {
        VQMessageBox(this, "委托单位不能够大于10！", "错误", MB_ICONERROR);
        return;
    }
    ChangeUnits(units);
}

void CVQList_TLHead::DeleteSelected()
{
    // Clicks and the context menu are ignored while this is set, so each way out of the method has
    // to clear it.
    m_deleting = true;
    const int line = GetCursorLine();
    const Head* selected = GetItemData<Head>(line);
    if (!selected) {
        m_deleting = false;
        return;
    }
    // A copy, because the message boxes below run a message loop in which a notice can reload the
    // list and replace the row.
    const Head head = *selected;
    // A running position of a logged-in account can't be deleted. An inactive one can, in whatever
    // state, after a differently worded question.
    if (head.IsActive() && head.state >= STATE_STEP1 && head.state <= STATE_STEP3) {
        VQMessageBox(this, "该套利正在进行操作，无法删除！", "删除失败", MB_OK);
        m_deleting = false;
        return;
    }
    const std::string question = head.IsActive() ? Format("确定要删除该头寸[%s]？ ", head.title)
                                                 : Format("非该头寸关联账号操作，确认删除该头寸[%s]？  ", head.title);
    if (VQMessageBox(this, question, "删除确认", MB_YESNO | MB_ICONQUESTION) != IDYES) {
        m_deleting = false;
        return;
    }
    EtfPositionBook& manager = m_desk.positions;
    if (!manager.DeleteTL(head.id)) {
        VQMessageBox(this, "删除失败！", "错误", MB_ICONERROR);
        m_deleting = false;
        return;
    }
    Reload(false);
    m_lastLine = -1;
    if (!m_heads.empty())
        SelectLine(std::max(0, line - 1));
    m_deleting = false;
}

void CVQWnd_Head::CreateCtrl()
{
    const FontSetting bold{15, 1, 0, "宋体"};
    m_label = &m_group.AddLabel("证券账号");
    m_accounts = &m_group.AddCombo({}, &m_accountIndex).OnChange([this] { AccountChosen(); });
    m_funds = &m_group.AddLabel("").SetFont(bold);
    m_basket = &m_group.AddButton("ETF清单", 2007).SetTextColor(Blue).OnChange([this] {
        // The chosen ETF is looked up at the click, so the button follows later changes of the
        // choice.
        const VQStockCode_Packet* etf = m_desk.funds.GetCurETF();
        if (!etf)
            return;
        ShowEtfList(etf->code.view());
        LogUsage(Usage::EtfList);
    });
    m_settings = &m_group.AddButton("设置", 2008).SetTextColor(Blue).OnChange([this] {
        // Sent to the parent, whose message handler opens the property page.
        if (CWnd* view = GetParent())
            view->SendMessage(WM_SHOW_SETTINGS, 0, 0);
    });
    m_tabBar.AddTabItem({.text = " 套利头寸(0) ", .id = 4008});
    m_list.Create({}, this, 0);
    m_list.Show();
    m_desk.account.Observe(*this, {tagAns_Fun1023_0::kQuery});
    m_desk.funds.RegObserver(GetSafeHwnd());
    m_desk.positions.RegObserver(GetSafeHwnd());
    SetTimer(kListTimer, 2000);
    SetTimer(kCaptionTimer, 1500);
    SetTimer(kLinkTimer, 2000);
    // Comes last, as it fills the combo made above and may send the first ETF request.
    FillAccounts({});
}

void CVQWnd_Head::ResetCtrlPos(const CRect& area)
{
    // The account controls hang on the left edge and the buttons on the right; the funds text
    // takes what lies between. For an area from 0 to 1000 it runs from 360 to 865.
    const int top = area.top;
    m_label->Place({area.left + 120, top + 6, area.left + 190, top + 28});
    m_accounts->Place({area.left + 195, top + 4, area.left + 315, top + 24});
    m_settings->Place({area.right - 50, top + 6, area.right - 10, top + 28});
    m_basket->Place({area.right - 110, top + 6, area.right - 60, top + 28});
    m_funds->Place({area.left + 315 + 45, top + 6, area.right - 110 - 25, top + 28});
    m_tabBar.SetTabPos({area.left + 1, top + 2, area.left + 110, top + 32});
    m_list.MoveWindow({area.left, top + 30, area.right, area.bottom});
}

void CVQWnd_Head::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), kHeadBackground);
    dc.Draw3dRect(GetClientRect(), Frame, Frame);
    m_tabBar.OnDraw(dc);
    m_group.OnDraw(dc);
    const CRect& selector = m_accounts->GetRect();
    const CRect mark{selector.right + 5, selector.top + 2, selector.right + 19, selector.top + 16};
    // The link is usable again after a reconnection too.
    dc.FillSolidRect(mark, IsLinkUsable(m_linkStatus) ? 0x00A000 : 0x808080);
}

void CVQWnd_Head::OnTimer(UINT id)
{
    // A hidden window skips all timer work, including the repeated ETF request, until it is
    // visible again.
    if (!IsWindowVisible())
        return;
    // Repeats the request every two seconds until one succeeds; after that, account changes
    // trigger the requests.
    if (id == kListTimer && m_listRequested && !m_listLoaded) {
        m_listLoaded = m_desk.funds.RequestFundList();
    } else if (id == kCaptionTimer) {
        if (TabItem* tab = m_tabBar.GetTabItem(0))
            tab->text = Format(" 套利头寸(%d) ", m_list.Count());
        Invalidate();
    } else if (id == kLinkTimer) {
        if (const ACCTINFO* account = m_desk.account.Current()) {
            m_linkStatus = CUserInfoMgr::GetAcctLinkStatus(account->nLinkId);
            Invalidate();
        }
    }
}

void CVQWnd_Head::FillAccounts(const ACCTNOTIFYINFO& notice)
{
    // The registry keeps its current account by account, wherever a login or a logout moves it in the list.
    const int current = m_desk.Accounts().SetAcctInfo(ACCT_TYPE_STOCK, m_accounts);
    const auto accounts = m_desk.Accounts().GetAcctInfoByType(ACCT_TYPE_STOCK);
    // A notice of a new current account decides the index by its link. Without one, a missing
    // current account is replaced by the first, and otherwise the registry's index is taken over.
    if (notice.nCode == ACCTNOTIFY_CURRENT) {
        const auto found = std::ranges::find(accounts, notice.nLinkId, &ACCTINFO::nLinkId);
        m_accountIndex = found == accounts.end() ? 0 : static_cast<int>(found - accounts.begin());
    } else if (!accounts.empty() && !m_desk.account.Current()) {
        m_desk.Accounts().SetCurAcctInfo(ACCT_TYPE_STOCK, 0);
        m_accountIndex = 0;
    } else if (current >= 0) {
        m_accountIndex = current;
    }
    // Writes the index to the combo; AccountChosen reads it back with true.
    m_group.UpdateData(false);
    // The first account to appear starts the ETF request, once. The flag also lets the list timer
    // repeat it if it fails.
    if (!accounts.empty() && !m_listRequested) {
        m_listRequested = true;
        m_listLoaded = m_desk.funds.RequestFundList();
    }
}

void CVQWnd_Head::AccountChosen()
{
    LogUsage(Usage::ChangeAccount);
    m_group.UpdateData(true);
    // The registry is switched first, because the current account read below and the funds and ETF
    // requests depend on it.
    m_desk.Accounts().SetCurAcctInfo(ACCT_TYPE_STOCK, m_accountIndex);
    EtfPositionBook& manager = m_desk.positions;
    const ACCTINFO* account = m_desk.account.Current();
    const auto head = manager.GetCurTLHead();
    // A position that has started keeps its account: its orders are already out there.
    if (account && head && head->state == STATE_NEW) {
        TRADESET set = manager.GetCurTradeSet();
        set.mode = TRADESET_ACCOUNT;
        set.account = *account;
        manager.SetCurTradeSet(set);
    }
    m_desk.account.Ask(tagAns_Fun1023_0::kQuery);
    m_desk.funds.RequestFundList();
}

void CVQWnd_Head::ShowFunds()
{
    const auto funds = m_desk.account.FirstRow<tagAns_Fun1023_0>();
    // Amounts are shown in units of 10,000: 1,234,500 appears as 123.45. Dashes stand in until
    // there is an answer.
    m_funds->SetText(funds ? Format("可用资金: %0.2f万    证券市值: %0.2f万    总资产:% 0.2f万",
                                    funds->dAvailable / 10000, funds->dMarketValue / 10000, funds->dTotalAssets / 10000)
                           : std::string("可用资金:--.--万    证券市值:--.--万    总资产:--.--万"));
    Invalidate();
}

void CVQWnd_Head::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == FUN_FUNDS_AND_POSITIONS && lParam == SUB_FUNDS) {
        ShowFunds();
    } else if (TicketAccount::ChangesAccount(wParam)) {
        // The combo and the current account are settled before the funds are asked for. ETFs are
        // requested again just when the notice names a new current account.
        FillAccounts(AccountNotice(lParam));
        m_desk.account.Ask(tagAns_Fun1023_0::kQuery);
        if (AccountNotice(lParam).nCode == ACCTNOTIFY_CURRENT)
            m_desk.funds.RequestFundList();
        ShowFunds();
    }
}

}  // namespace tt::trading::fundarbitrage
