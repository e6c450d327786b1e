/*
 * Runs a trading desk with two order tickets, order and fill lists and an account strip, in one
 * panel per account type. A login makes the strip rebuild its list and ask the desk for a missing
 * panel; choosing an account sets the type in the panel registry, whose notice makes the desk swap
 * panels. Keys and clicks on a pane meet in SetFocusArea, which keeps the active ticket, the
 * framed pane and the shown page in step. Sending both tickets at once first captures two drafts,
 * has them checked and confirmed, and then sends them.
 */
#include "trading/tickets/dual/Desk.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Quotes.h"
#include "trading/tickets/common/api/StockLists.h"
#include "trading/tickets/credit/api/CreditPages.h"
#include "trading/tickets/dual/MessageBox.h"
#include "trading/tickets/dual/OneKey.h"
#include "trading/tickets/dual/Pages.h"
#include "trading/tickets/dual/Settings.h"

namespace tt::trading::dual {
namespace {

constexpr UINT kTwoTicketTimer = 4099, kLinkTimer = 4097;
// Milliseconds: the tickets' clock, spread and net amount are refreshed about three times a
// second, the link status every two seconds.
constexpr int kTwoTicketInterval = 300, kLinkInterval = 2000;
constexpr int kTicketColumn = 390, kOrdersPaneHeight = 249, kStripHeight = 22, kTicketHeight = 228;
// A COLORREF holds blue, green and red from the high byte to the low one, so 0x071EE9 is a strong
// red (red E9, green 1E, blue 07).
constexpr COLORREF kGrey = 0x808080, kSelectedFrame = 0x071EE9, kStripBack = 0xF3EEDB + 0, kStripColor = 0xF3EED6;
// OnKey sends IDC_NO_CONFIRM as the literal 0x1605 for Ctrl+Q, so a new value here must be carried
// over there.
constexpr UINT IDC_NO_CONFIRM = 0x1605, IDC_KEEP_QTY = 0x1606, IDC_BOTH_ENABLE = 0x1615, IDC_BOTH_SEND = 0x1616,
               IDC_SETTINGS = 0x1607, IDC_REFRESH = 0x1608, IDC_ONEKEY_RECONFIRM = 0x1201;

constexpr std::string_view kNoConfirmWarning =
    "如果您勾选了'委托不确认'选项，则当进行买入、\n卖出委托操作时，委托请求将直接发送出去，而不\n弹出委托确认框，以加快下单的速度，请小心使用！\n\n\n\n是否使用'委托不确认'选项？";

// Both label lists run parallel to m_values and share the same four controls. Stock and margin
// accounts have three figures, hence the empty last label in the list below.
constexpr std::array<const char*, 4> kOptionLabels = {"可用资金：", "权益：", "盈亏：", "保证金："};
constexpr std::array<const char*, 4> kStockLabels = {"可用资金：", "证券市值:", "总资产:", ""};

std::string Trimmed(std::string_view text)
{
    // Strips spaces but no tabs or line breaks. In "  600 " first is 2 and last is 4, which gives
    // the three characters "600"; a text of nothing but spaces finds no first character and
    // becomes empty.
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first, last - first + 1));
}

/// The panel's own question over both orders, with each ticket's text.
bool ConfirmBoth(CWnd& owner, const std::string& detail)
{
    CDialog_MessageBox box;
    box.SetMessageBox("是否确认同时下单?", detail, "下单确认", MB_YESNO | MB_ICONINFORMATION);
    return box.DoModal(&owner) == IDYES;
}

/// Both tickets' texts after the account that they go from: the panel's one account of its type.
std::string BothOrdersText(const CVQWnd_BaseTrade& one, const CVQWnd_BaseTrade& two)
{
    // Read from one ticket, since both trade for the same account. An empty account line drops its
    // line break too, so the text does not open with a blank line.
    const std::string account = one.AccountLine();
    return (account.empty() ? account : account + "\r\n") + one.FormatConfirmText() + "\r\n" + two.FormatConfirmText();
}

}  // namespace

// --- Panel registry ---

int CUIMgr::RegisterPanel(int type, VQWnd_ZazorovEraviBase* panel)
{
    // Returns -1 for a bad argument, 1 when the type already has a panel, which then stays and
    // raises no notice, and 0 when the panel was added.
    if (type < 0 || !panel)
        return -1;
    if (!m_panels.emplace(type, panel).second)
        return 1;
    // Told after the panel is stored, because an observer that reacts by calling FindPanel must
    // already find it.
    NotifyObservers(UINOTIFY_PANEL_ADDED, type);
    return 0;
}

VQWnd_ZazorovEraviBase* CUIMgr::FindPanel(int type) const
{
    const auto found = m_panels.find(type);
    return found == m_panels.end() ? nullptr : found->second;
}

int CUIMgr::SetCurUserType(int type)
{
    if (type < 0)
        return -1;
    // Stored before the notice, as the desk reads CurUserType while handling it. The notice goes
    // out for an unchanged type too, so the desk has to cope with a switch to the panel that it
    // already shows.
    m_type = type;
    NotifyObservers(UINOTIFY_USERTYPE_CHANGED, 0);
    return 0;
}

// --- Panes ---

void CVQWnd_Pane::CreateCtrl()
{
    for (const auto& page : m_pages)
        page->Create({}, this);
    ShowPage(0);
}

void CVQWnd_Pane::ResetCtrlPos(const CRect& area)
{
    CRect rest = area;
    rest.CutTop(kTabBarHeight);
    for (const auto& page : m_pages)
        page->MoveWindow(rest);
}

void CVQWnd_Pane::ShowPage(int page)
{
    // A page number outside the pane lands on the nearest page: 7 in a pane of three pages shows
    // page 2. The pane must have a page by now, because std::clamp requires that its upper bound
    // is not below 0.
    m_current = std::clamp(page, 0, static_cast<int>(m_pages.size()) - 1);
    m_tabBar.SetCurSelTo(m_current);
    for (int index = 0; index < std::ssize(m_pages); ++index)
        m_pages[index]->Show(index == m_current);
    // SetFocusArea may call ShowPage in turn. It sets the desk's area first, and this comparison
    // then keeps the two from calling each other without end.
    if (m_desk.GetFocusArea() != CurrentArea())
        m_desk.SetFocusArea(CurrentArea());
    Invalidate();
}

void CVQWnd_Pane::SetSelected(bool selected)
{
    m_selected = selected;
    Invalidate();
}

void CVQWnd_Pane::OnDraw(CDC& dc)
{
    CVQWnd_Base::OnDraw(dc);
    // Drawn after the base class has painted, so that its painting does not cover the frame.
    if (m_selected)
        dc.FrameRect(GetClientRect(), kSelectedFrame);
}

void CVQWnd_Pane::OnLButtonDown(UINT flags, CPoint point)
{
    // The base class handles the click first: if it changes the page, the area taken below is that
    // of the new page.
    CVQWnd_Base::OnLButtonDown(flags, point);
    m_desk.SetFocusArea(CurrentArea());
}

// --- The two tickets ---

VQWnd_Trade::VQWnd_Trade(const DeskServices& services, VQWnd_ZazorovEravi& desk, int type)
    : m_services(services), m_desk(desk)
{
    // Both tickets are of the same kind. A type that is neither margin nor option gets stock
    // tickets.
    for (int side = 0; side < 2; ++side) {
        if (type == ACCT_TYPE_CREDIT)
            m_tickets[side] = MakeWnd<CVQWnd_CreditTrade>(services, desk, side);
        else if (type == ACCT_TYPE_OPTION)
            m_tickets[side] = MakeWnd<CVQWnd_OptionTrade>(services, desk, side);
        else
            m_tickets[side] = MakeWnd<CVQWnd_StockTrade>(services, desk, side);
    }
}

void VQWnd_Trade::CreateCtrl()
{
    m_clock = &m_group.AddLabel({});
    m_noConfirm = &m_group.AddCheck("委托不确认", &m_services.flags.noConfirm, IDC_NO_CONFIRM).OnChange([this] {
        OnNoConfirmTicked();
    });
    m_keep = &m_group.AddCheck("保留数量", &m_services.flags.keepQuantity, IDC_KEEP_QTY);
    m_oneKey = &m_group.AddCheck("一键下单", &m_services.flags.oneKey, IDC_ONEKEY_RECONFIRM).OnChange([this] {
        OnOneKeyTicked();
    });
    m_enable = &m_group.AddCheck(" ", &m_bothEnabled, IDC_BOTH_ENABLE);
    // Starts disabled; RefreshSpreadAndNet enables it once both tickets are complete.
    m_send = &m_group.AddButton("同时下单", IDC_BOTH_SEND).SetTextColor(TradeColor::Blue).Enable(false);
    m_spread = &m_group.AddLabel({}).Show(false);
    m_net = &m_group.AddLabel("净额:").Show(false);
    for (const auto& ticket : m_tickets) {
        ticket->Create({}, this);
        ticket->Show();
    }
    // The tickets are polled rather than reporting their changes, so the spread, the net amount
    // and the send button may lag behind typing by up to 300 ms.
    SetTimer(kTwoTicketTimer, kTwoTicketInterval);
}

void VQWnd_Trade::ResetCtrlPos(const CRect& area)
{
    const int l = area.left, t = area.top, r = area.right;
    // The first ticket ends 228 below the top and the second starts at 248; the clock and three
    // check boxes fill the gap from 229 to 247. The second ticket ends at 476, above the row for
    // sending both, which starts at 479. A change of kTicketHeight therefore needs the fixed
    // offsets below changed as well.
    m_tickets[0]->MoveWindow({l, t, r, t + kTicketHeight});
    m_tickets[1]->MoveWindow({l, t + 248, r, t + 248 + kTicketHeight});
    m_clock->Place({l + 6, t + 229, l + 86, t + 247});
    m_oneKey->Place({l + 126, t + 229, l + 206, t + 247});
    m_noConfirm->Place({l + 216, t + 229, l + 296, t + 247});
    m_keep->Place({l + 306, t + 229, l + 376, t + 247});
    m_enable->Place({l + 6, t + 484, l + 30, t + 504});
    m_send->Place({l + 30, t + 479, l + 80, t + 499});
    m_spread->Place({l + 86, t + 479, l + 206, t + 499});
    m_net->Place({l + 210, t + 479, l + 370, t + 499});
}

void VQWnd_Trade::OnTimer(UINT id)
{
    if (id != kTwoTicketTimer || !m_desk.CurrentPanel())
        return;
    const stock_hq quote = m_desk.CurrentPanel()->Ticket(m_desk.WorkingTicket()).GetEditCodeQuote();
    // The level-2 record's time is preferred, and the quote's own time serves where there is no
    // such record.
    const auto level2 = quotes::GetLevel2Record(std::string(quote.code), std::string(quote.market));
    UpdateClock(level2 ? level2->time : quote.time);
    RefreshSpreadAndNet();
}

void VQWnd_Trade::UpdateClock(int secondsOfDay)
{
    // 34225 seconds give 9 hours, 570 % 60 = 30 minutes and 25 seconds, shown as 09:30:25. Zero or
    // less, as for a ticket without a quote time, clears the clock.
    m_clock->SetText(secondsOfDay > 0
                         ? Format("%02d:%02d:%02d", secondsOfDay / 3600 % 24, secondsOfDay / 60 % 60, secondsOfDay % 60)
                         : std::string());
}

void VQWnd_Trade::RefreshSpreadAndNet()
{
    // Cleared first, so that each early return below leaves SendBothOrders blocked; just the last
    // line sets it again.
    m_ready = false;
    m_group.UpdateData(true);
    const auto disable = [this] { m_send->SetTextColor(kGrey).Enable(false); };
    if (!m_bothEnabled) {
        disable();
        m_spread->Show(false);
        m_net->Show(false);
        return;
    }
    std::array<TicketState, 2> states = {m_tickets[0]->GetTicketState(), m_tickets[1]->GetTicketState()};
    std::array<double, 2> prices{};
    // A typed price is parsed from the ticket's text; otherwise the ticket's automatic price
    // stands in, which makes the results estimates.
    for (int index = 0; index < 2; ++index)
        prices[index] = states[index].priceTyped ? ToDouble(Trimmed(states[index].price)) : states[index].autoPrice;
    // One automatic price is enough to label both the spread and the net amount as estimated. The
    // spread is ticket two minus ticket one: 10.20 and 10.50 show 0.3000. It appears even while
    // the tickets are incomplete.
    const bool typed = states[0].priceTyped && states[1].priceTyped;
    m_spread->SetText(Format(typed ? "委托价差:%0.4f" : "预估价差:%0.4f", prices[1] - prices[0])).Show(true);
    // Both tickets need a code, a quantity other than zero and a price other than zero. The price
    // text counts only where the price is typed, since an automatic price may leave it empty.
    const bool complete = std::ranges::all_of(states,
                                              [](const TicketState& state) {
                                                  return !Trimmed(state.code).empty() &&
                                                         !Trimmed(state.quantity).empty() &&
                                                         (!state.priceTyped || !Trimmed(state.price).empty()) &&
                                                         ToDouble(Trimmed(state.quantity)) != 0;
                                              }) &&
                          prices[0] != 0 && prices[1] != 0;
    if (!complete) {
        disable();
        m_net->Show(false);
        return;
    }
    // Cash flow of both orders together: a purchase counts against it, a sale for it. Buying 100
    // at 10.00 and selling 100 at 10.50 gives -1000 + 1050 = 50.00. Fees are not included.
    double net = 0;
    for (int index = 0; index < 2; ++index) {
        const double amount = ToDouble(Trimmed(states[index].quantity)) * prices[index];
        net += m_tickets[index]->GetDirection() == SIDE_BUY ? -amount : amount;
    }
    m_net->SetText(Format("%s%0.2f", typed ? "净额:" : "预估净额:", net)).Show(true);
    m_send->SetTextColor(TradeColor::Blue).Enable(true);
    m_ready = true;
}

bool VQWnd_Trade::DraftsMayGo(const CVQWnd_BaseTrade& one, const CVQWnd_BaseTrade& two)
{
    // One order that the broker refuses would leave the other alone.
    std::string refusals;
    // Both tickets are asked before anything is shown, so that one message names the reasons of
    // both.
    for (const CVQWnd_BaseTrade* ticket : {&one, &two})
        if (const auto refusal = ticket->DraftRefusal())
            refusals += *refusal + "\n";
    if (refusals.empty())
        return true;
    VQMessageBox(this, refusals + "\n两笔委托都未发送！", "下单失败", MB_ICONINFORMATION);
    return false;
}

bool VQWnd_Trade::SendBothOrders(int first)
{
    // Computed afresh, as the timer's last result may be out of date by now. A return of false
    // means that no attempt was made; true covers an attempt that was refused or declined as well.
    RefreshSpreadAndNet();
    if (!m_bothEnabled || !m_ready)
        return false;
    // The given ticket's order goes first and the other follows, while the confirmation text keeps
    // the order of the tickets on screen.
    CVQWnd_BaseTrade& one = *m_tickets[first];
    CVQWnd_BaseTrade& two = *m_tickets[1 - first];
    // What either ticket built before must not stand in for an order that it refuses to build now.
    for (CVQWnd_BaseTrade* ticket : {&one, &two})
        ticket->BeginCapture();
    // In this first pass the tickets build drafts. Nothing goes out until both drafts exist,
    // neither is refused and the user has agreed; the second pass below then sends what was
    // stored.
    one.SendOrder();
    two.SendOrder();
    const bool both = one.HasDraft() && two.HasDraft() && DraftsMayGo(one, two);
    // The account may log out while the question is open: both are checked again before either goes.
    if (both && ConfirmBoth(*this, BothOrdersText(*m_tickets[0], *m_tickets[1])) && DraftsMayGo(one, two)) {
        for (CVQWnd_BaseTrade* ticket : {&one, &two})
            ticket->BeginSendStored();
        one.SendOrder();
        two.SendOrder();
    }
    // Reached on refusal and on "no" as well as after sending, so that a later single order is not
    // handled as half of a pair.
    for (const auto& ticket : m_tickets)
        ticket->EndSimultaneous();
    return true;
}

void VQWnd_Trade::OnNoConfirmTicked()
{
    // Unticking restores the confirmation and needs no question.
    if (!m_services.flags.noConfirm)
        return;
    // The tick is taken back while the question is open, so that skipping confirmations is in
    // force only after a "yes". UpdateData(false) brings the box in line with the flag, before the
    // question and after the answer.
    m_services.flags.noConfirm = false;
    m_group.UpdateData(false);
    m_services.flags.noConfirm =
        VQMessageBox(this, kNoConfirmWarning, "委托不确认", MB_YESNO | MB_ICONINFORMATION) == IDYES;
    m_group.UpdateData(false);
}

/// One-key ordering stays on only once the user confirmed it.
void VQWnd_Trade::OnOneKeyTicked()
{
    if (!m_services.flags.oneKey)
        return;
    // Off until the confirmation dialog returns IDOK; closing it in another way leaves one-key
    // ordering off.
    m_services.flags.oneKey = false;
    m_group.UpdateData(false);
    // The keys go back where they were, so that the panel's keys work at once.
    const WndRef<CWnd> focus = GetFocus();
    CVQWnd_OnceAddBill confirmation;
    m_services.flags.oneKey = confirmation.DoModal(this) == IDOK;
    m_group.UpdateData(false);
    // The window that had the keys may be gone by the time the dialog closes, in which case the
    // reference yields null.
    if (CWnd* before = focus.get())
        before->SetFocus();
}

void VQWnd_Trade::OnCtrlGroupCommand(UINT id)
{
    if (id == IDC_BOTH_SEND)
        SendBothOrders(m_desk.WorkingTicket());
    else if (id == IDC_NO_CONFIRM)
        OnNoConfirmTicked();
    else if (id == IDC_ONEKEY_RECONFIRM)
        OnOneKeyTicked();
    Invalidate();
}

// --- Panels ---

VQWnd_ZazorovEraviBase::VQWnd_ZazorovEraviBase(const DeskServices& services, VQWnd_ZazorovEravi& desk, int type)
    : m_type(type), m_trade(services, desk, type), m_orders(desk), m_fills(desk)
{
    TicketAccount& account = services.AccountOf(type);
    // A double click on a deal, an option order or position loads it into both tickets; the stock positions choose
    // for themselves.
    account.onPickSecurity = [&desk](const SecurityKey& security) { desk.SetTicketCode(-1, security.code); };
    // The order of the pages is a contract with the desk: page 0 of the orders pane is searched
    // for CancelAll, page 0 of the fills pane for the summary switch, and RefreshFocusedList
    // addresses pages by number. Insert new pages after the third, or adjust those places as well.
    m_orders.firstArea = AREA_CANCELLABLE;
    m_fills.firstArea = AREA_FILLS;
    if (type == ACCT_TYPE_OPTION) {
        m_orders.AddPage<CVQList_OptionKCD>("可撤单(F3)", account);
        m_orders.AddPage<CVQList_OptionOrder>("委托(F6)", account);
        m_fills.AddPage<CVQList_OptionMade>("成交(F4)", account);
        m_fills.AddPage<CVQList_OptionHold>("持仓(F5)", account);
        m_fills.AddPage<option::OptionHistoryFillList>("历史成交(F7)", account);
        return;
    }
    m_orders.AddPage<CVQList_StockKCD>("可撤单(F3)", account);
    m_orders.AddPage<CVQList_StockOrder>("委托(F6)", account);
    m_fills.AddPage<CVQList_StockMade>("成交(F4)", account);
    m_fills.AddPage<CVQList_StockHold>("持仓(F5)", account, desk);
    if (type == ACCT_TYPE_CREDIT) {
        // The third page of a margin account has an area of its own; F7 chooses between it and
        // AREA_STOCK_THIRD by the current type.
        m_fills.thirdArea = AREA_CREDIT_THIRD;
        m_fills.AddPage<credit::CVQWnd_FundInfo>("资产负债(F7)", account);
        m_fills.AddPage<credit::CVQList_FinancingInfo>("融资合约", account);
        m_fills.AddPage<credit::CVQList_LiabilitiesInfo>("融券合约", account);
        m_fills.AddPage<credit::CVQList_ObjectCoupon>("标的券", account);
        m_fills.AddPage<CVQList_HisMade>("历史成交", account);
    } else {
        m_fills.AddPage<CVQList_HisMade>("历史成交(F7)", account);
    }
}

void VQWnd_ZazorovEraviBase::CreateCtrl()
{
    m_trade.Create({}, this, 1);
    m_orders.Create({}, this, 3);
    m_fills.Create({}, this, 2);
    for (CVQWnd* child :
         {static_cast<CVQWnd*>(&m_trade), static_cast<CVQWnd*>(&m_orders), static_cast<CVQWnd*>(&m_fills)})
        child->Show();
}

void VQWnd_ZazorovEraviBase::ResetCtrlPos(const CRect& area)
{
    const int l = area.left, t = area.top, r = area.right, b = area.bottom;
    // The orders pane runs from 1 to 250 below the top, being 249 high, and the fills pane takes
    // over at 250 and gets the remaining height.
    m_trade.MoveWindow({l, t + 1, l + kTicketColumn, b});
    m_orders.MoveWindow({l + kTicketColumn, t + 1, r, t + 1 + kOrdersPaneHeight});
    m_fills.MoveWindow({l + kTicketColumn, t + 250, r, b});
}

// --- Account strip ---

void VQWnd_AccountInfo::CreateCtrl()
{
    TimeWhileShown(kLinkTimer, kLinkInterval);
    m_typeLabel = &m_group.AddLabel("衍生品账户");
    m_list = &m_group.AddCombo({}, &m_selected).OnChange([this] {
        // Has to come first: it fixes the entry and the current account whose funds are then
        // requested. The figures stored so far are shown at once, and the answer replaces them
        // through OnTradeNotify.
        SelectAccount(m_selected);
        const int type =
            m_selected < std::ssize(m_entries) ? m_entries[m_selected].type : m_desk.Panels().CurUserType();
        if (type == ACCT_TYPE_STOCK || type == ACCT_TYPE_CREDIT)
            m_services.AccountOf(type).Ask(tagAns_Fun1023_0::kQuery);
        else if (type == ACCT_TYPE_OPTION)
            m_services.AccountOf(type).Ask(tagAns_Fun1335_0::kQuery);
    });
    for (std::size_t index = 0; index < kOptionLabels.size(); ++index)
        m_valueLabels[index] = &m_group.AddLabel(kOptionLabels[index]);
    m_refresh = &m_group.AddButton("刷新(F11)", IDC_REFRESH).OnChange([this] { onRefresh(); });
    m_settings = &m_group.AddButton("设置", IDC_SETTINGS).OnChange([this] { onSettings(); });
    // Logins and logouts arrive through the first registration, answers with funds through the
    // other two. They need the window handle, so they are made here and not in the constructor.
    m_services.accounts.RegObserver(GetSafeHwnd());
    m_services.accounts.RegObj4Mgr(FUN_FUNDS_AND_POSITIONS, 0, GetSafeHwnd());
    m_services.accounts.RegObj4Mgr(FUN_OPT_FUNDS_AND_POSITIONS, 0, GetSafeHwnd());
}

void VQWnd_AccountInfo::ResetCtrlPos(const CRect& area)
{
    const int top = area.top + 1;
    m_typeLabel->Place({area.left + 5, top, area.left + 75, top + 18});
    m_list->Place({area.left + 80, top, area.left + 200, top + 18});
    // The figures stand at 250, 420, 590 and 760, each 150 wide, so the third ends at 740 and the
    // fourth at 910.
    int left = 250;
    for (VQCtrlGroup_Item* label : m_valueLabels) {
        label->Place({left, top, left + 150, top + 18});
        left += 170;
    }
    m_valueLabels[3]->Show(m_type == ACCT_TYPE_OPTION);
    // The buttons at the strip's right end, the settings last. On a strip too narrow for the option account's four
    // figures the refresh button, which F11 stands for, gives way to the margin.
    const CRect settings{area.right - 43, area.top + 1, area.right - 13, area.bottom - 1};
    m_settings->Place(settings);
    const CRect refresh{settings.left - 100, settings.top, settings.left - 20, settings.bottom};
    const VQCtrlGroup_Item& lastFigure = *m_valueLabels[m_type == ACCT_TYPE_OPTION ? 3 : 2];
    // The refresh button starts 143 left of the strip's right edge. It is therefore shown from a
    // right edge of 1053 for option accounts (910 + 143) and of 883 for the others (740 + 143).
    m_refresh->Place(refresh).Show(refresh.left >= lastFigure.GetRect().right);
}

void VQWnd_AccountInfo::OnDraw(CDC& dc)
{
    CVQWnd_Base::OnDraw(dc);
    const CRect list = m_list->GetRect();
    // The link lamp: green when logged in, red for whatever other status there is.
    dc.FillSolidRect(CRect::At({list.right + 20, list.top + 4}, {10, 10}),
                     m_linkStatus == LINK_STATUS_LOGGED_IN ? TradeColor::Green : TradeColor::Red);
    dc.SelectObject(CFont(13, FontStyle::Bold));
    // Distance from a label's left edge to its number, chosen per slot because the captions differ
    // in length.
    static constexpr std::array kOffsets = {70, 60, 50, 60};
    for (int index = 0; index < 4; ++index) {
        const VQCtrlGroup_Item& label = *m_valueLabels[index];
        if (!label.IsUsable())
            continue;
        const CRect rect = label.GetRect();
        // Red marks a value above zero, as is usual on Chinese markets; zero and negative values
        // are green.
        dc.DrawText(Format("%.2f", m_values[index]),
                    {rect.left + kOffsets[index], rect.top, rect.right + 40, rect.bottom}, DT_CELL_LEFT,
                    m_values[index] > 0 ? TradeColor::Red : TradeColor::Green);
    }
}

void VQWnd_AccountInfo::OnTimer(UINT id)
{
    // A hidden strip does not poll the link status.
    if (id != kLinkTimer || !IsWindowVisible())
        return;
    if (const ACCTINFO* account = m_services.accounts.GetCurAcctInfoByType(m_type))
        m_linkStatus = CUserInfoMgr::GetAcctLinkStatus(account->nLinkId);
    Invalidate();
}

void VQWnd_AccountInfo::SelectAccount(int index)
{
    // After the last logout the list is empty, so no index passes and the strip keeps what it
    // shows.
    if (index < 0 || index >= std::ssize(m_entries))
        return;
    const Entry& entry = m_entries[index];
    static const std::map<int, std::pair<std::string_view, COLORREF>> kLabels = {
        {ACCT_TYPE_STOCK, {"证券账号", Color::Black}},
        {ACCT_TYPE_CREDIT, {"信用账户", TradeColor::Red}},
        {ACCT_TYPE_OPTION, {"衍生品账户", Color::Black}}};
    if (kLabels.contains(entry.type))
        m_typeLabel->SetText(kLabels.at(entry.type).first).SetTextColor(kLabels.at(entry.type).second);
    m_selected = index;
    m_type = entry.type;
    // Remembered by account and not by position, so that Rebuild can find it again after the list
    // has changed.
    if (const ACCTINFO* account = m_services.accounts.GetAcctInfo(entry.type, entry.index))
        m_held.Hold(*account);
    // The option account has a fourth figure, which the refresh button may have to make way for.
    ResetCtrlPos(GetClientRect().Deflated(1, 1));
    // Runs the desk's panel switch through the registry's notice, before the account is made
    // current. The link status below is read after both, because GetCurAcctInfoByType must already
    // give the new account; reading it here spares a wait of up to two seconds for the timer.
    m_desk.Panels().SetCurUserType(entry.type);
    m_services.accounts.SetCurAcctInfo(entry.type, entry.index);
    if (const ACCTINFO* account = m_services.accounts.GetCurAcctInfoByType(m_type))
        m_linkStatus = CUserInfoMgr::GetAcctLinkStatus(account->nLinkId);
    ShowFunds();
}

/// The list is made afresh on every login and logout; the account that was chosen stays chosen while it is listed,
/// wherever the list moved it, and the first takes its place once it has gone.
void VQWnd_AccountInfo::Rebuild(bool added)
{
    m_entries.clear();
    std::vector<ACCTINFO> listed;
    std::vector<std::string> choices;
    // m_entries, listed and choices grow together in this loop, so one index means the same
    // account in all three. The index stored in an entry counts within its type: the first margin
    // account after two stock accounts is entry 2 with index 0.
    for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT, ACCT_TYPE_OPTION}) {
        const auto accounts = m_services.accounts.GetAcctInfoByType(type);
        // SendMessage returns after the desk has handled the request, so the panel exists before
        // SelectAccount switches to it at the end. A logout makes no panel.
        if (!accounts.empty() && added && !m_desk.Panels().FindPanel(type))
            m_desk.SendMessage(WM_TRADE_NOTIFY, UINOTIFY_PANEL_ADDED, type);
        for (int index = 0; index < std::ssize(accounts); ++index) {
            m_entries.push_back({type, index, accounts[index].szAcctNo});
            listed.push_back(accounts[index]);
            choices.emplace_back(accounts[index].szAcctNo);
        }
    }
    m_list->Control<CComboBox>().SetItems(choices);
    const int selected = m_held.Restore(listed, 0);
    m_list->Control<CComboBox>().SetCurSel(selected);
    SelectAccount(selected);
}

void VQWnd_AccountInfo::ShowFunds()
{
    // Zeroed first, so that an account whose funds have not arrived does not show the figures of
    // the one before it.
    m_values = {};
    if (m_type == ACCT_TYPE_OPTION) {
        if (const auto funds = m_services.AccountOf(m_type).FirstRow<tagAns_Fun1335_0>())
            m_values = {funds->dAvailable, funds->dEquity, funds->dProfit, funds->dMargin};
        for (std::size_t index = 0; index < kOptionLabels.size(); ++index)
            m_valueLabels[index]->SetText(kOptionLabels[index]);
    } else {
        if (const auto funds = m_services.AccountOf(m_type).FirstRow<tagAns_Fun1023_0>())
            m_values = {funds->dAvailable, funds->dMarketValue, funds->dTotalAssets, 0};
        for (std::size_t index = 0; index < kStockLabels.size(); ++index)
            m_valueLabels[index]->SetText(kStockLabels[index]);
    }
    Invalidate();
}

void VQWnd_AccountInfo::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == ACCTNOTIFY_WPARAM) {
        const int code = AccountNotice(lParam).nCode;
        // Both change the list, but a login alone may create a panel. Other account notices just
        // redraw the figures.
        if (code == ACCTNOTIFY_ADD || code == ACCTNOTIFY_DEL)
            Rebuild(code == ACCTNOTIFY_ADD);
        else
            ShowFunds();
    } else if ((wParam == FUN_FUNDS_AND_POSITIONS || wParam == FUN_OPT_FUNDS_AND_POSITIONS) && lParam == 0) {
        ShowFunds();
    }
    Invalidate();
}

// --- Main window and keys ---

VQWnd_ZazorovEravi::VQWnd_ZazorovEravi(const DeskServices& services) : m_services(services), m_strip(services, *this)
{
    // Wrapped in lambdas so that the desk's onSettings is looked up at the click and may be
    // assigned after construction.
    m_strip.onSettings = [this] { onSettings(); };
    m_strip.onRefresh = [this] { RefreshFocusedList(); };
}

void VQWnd_ZazorovEravi::CreateCtrl()
{
    m_strip.Create({}, this, 1);
    m_strip.Show();
    m_panels.RegObserver(GetSafeHwnd());
}

void VQWnd_ZazorovEravi::ResetCtrlPos(const CRect& area)
{
    m_strip.MoveWindow({area.left, area.top, area.right, area.top + kStripHeight});
    if (m_panel)
        m_panel->MoveWindow({area.left, area.top + kStripHeight + 1, area.right, area.bottom});
}

void VQWnd_ZazorovEravi::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == UINOTIFY_PANEL_ADDED) {
        const int type = static_cast<int>(lParam);
        // Asked for a type that already has a panel, the desk does nothing; this also ends the
        // repeat that RegisterPanel causes.
        if (!m_panels.FindPanel(type) && !m_ownedPanels.contains(type)) {
            auto panel = MakeWnd<VQWnd_ZazorovEraviBase>(m_services, *this, type);
            panel->Create({}, this, 2 + static_cast<int>(m_ownedPanels.size()));
            panel->Show(false);
            VQWnd_ZazorovEraviBase* made = panel.get();
            // Ownership is settled before registering, because RegisterPanel raises
            // UINOTIFY_PANEL_ADDED and so brings the desk back to this branch. The registry gets
            // the plain pointer, which was taken before the move emptied the owner.
            m_ownedPanels[type] = std::move(panel);
            m_panels.RegisterPanel(type, made);
        }
    } else if (wParam == UINOTIFY_USERTYPE_CHANGED) {
        // The type may have no panel, in which case m_panel becomes null and the old panel is
        // hidden without a successor.
        VQWnd_ZazorovEraviBase* old = std::exchange(m_panel, m_panels.FindPanel(m_panels.CurUserType()));
        if (old && old != m_panel)
            old->Show(false);
        if (m_panel) {
            // ResetCtrlPos moves the current panel alone, so one that was hidden during a resize
            // gets its size here, before it is shown.
            ResetCtrlPos(GetClientRect().Deflated(1, 1));
            m_panel->Show();
            // Tickets are emptied on a change of panel, so that no old input waits there. Changing
            // between two accounts of the same type keeps them.
            if (old != m_panel)
                for (int ticket = 0; ticket < 2; ++ticket)
                    m_panel->Ticket(ticket).ClearTicket();
            // The keys go to the shown panel's ticket one, also when the hidden panel's ticket one had them.
            if (m_area != AREA_TICKET_ONE || old != m_panel)
                ActivateFirstTicket();
        }
    }
    Invalidate();
}

int VQWnd_ZazorovEravi::WorkingTicket() const
{
    // The areas of the two tickets are also their indexes, 0 and 1. From a list or pane, the
    // ticket used last counts as the working one.
    return m_area == AREA_TICKET_ONE || m_area == AREA_TICKET_TWO ? m_area : m_lastTicket;
}

void VQWnd_ZazorovEravi::ActivateFirstTicket()
{
    if (m_area == AREA_TICKET_TWO)
        m_lastTicket = 1;
    // Makes the area differ from ticket one, as SetFocusArea would otherwise return early and
    // leave a newly shown panel without its active ticket. The -1 hides the former area from
    // SetFocusArea, which is why ticket two is remembered above.
    m_area = -1;
    SetFocusArea(AREA_TICKET_ONE);
}

void VQWnd_ZazorovEravi::SetFocusArea(int area, bool keysToCode)
{
    if (area < AREA_TICKET_ONE || area > AREA_NONE)
        area = AREA_TICKET_ONE;
    if (area == m_area)
        return;
    // Noted before the area changes, so that WorkingTicket and LoadPosition still know the ticket
    // after the keys have gone to a list.
    if (m_area == AREA_TICKET_ONE || m_area == AREA_TICKET_TWO)
        m_lastTicket = m_area;
    if (!m_panel)
        return;
    // Tab returns to the list last used in either pane, for example to the orders (F6) instead of
    // the cancellable ones.
    if (area == AREA_CANCELLABLE || area == AREA_ORDERS)
        m_lastOrderArea = area;
    else if (area >= AREA_FILLS && area <= AREA_CREDIT_THIRD)
        m_lastFillsArea = area;
    // Must be set before ShowPage is called below: that function compares the desk's area with its
    // own and would otherwise call back here.
    m_area = area;
    for (int ticket = 0; ticket < 2; ++ticket)
        m_panel->Ticket(ticket).SetActive(area == ticket);
    CVQWnd_Pane& orders = m_panel->OrdersPane();
    CVQWnd_Pane& fills = m_panel->FillsPane();
    orders.SetSelected(area == AREA_CANCELLABLE || area == AREA_ORDERS);
    fills.SetSelected(area >= AREA_FILLS && area <= AREA_CREDIT_THIRD);
    if (area <= AREA_TICKET_TWO) {
        if (keysToCode)
            m_panel->Ticket(area).FocusCode();
    } else if (area <= AREA_ORDERS) {
        if (orders.CurrentPage() != area - AREA_CANCELLABLE)
            orders.ShowPage(area - AREA_CANCELLABLE);
        if (CWnd* page = orders.Page(area - AREA_CANCELLABLE))
            page->SetFocus();
    } else if (area < AREA_NONE) {
        // The first two areas stand for pages 0 and 1, the third one for page 2 and those after
        // it. Coming back with page 4 open keeps page 4, while coming from page 1 opens page 2.
        const int page = area < AREA_STOCK_THIRD ? area - AREA_FILLS : std::max(fills.CurrentPage(), 2);
        if (fills.CurrentPage() != page)
            fills.ShowPage(page);
        if (CWnd* shown = fills.Page(page))
            shown->SetFocus();
    }
}

/// The ticket's area is kept when it has it already, but the cursor goes back to its code when the user had put it
/// elsewhere, as in the account list.
void VQWnd_ZazorovEravi::FocusTicket(int area)
{
    if (m_area != area)
        SetFocusArea(area);
    else if (m_panel && !m_panel->Ticket(area).HasFocus())
        m_panel->Ticket(area).FocusCode();
}

void VQWnd_ZazorovEravi::SelectFillsArea()
{
    // The first F4 goes to the fills; a further one, with the area already there, toggles their
    // summary.
    if (m_area != AREA_FILLS || !m_panel) {
        SetFocusArea(AREA_FILLS);
        return;
    }
    if (auto* fills = dynamic_cast<SummarySwitch*>(m_panel->FillsPane().Page(0)))
        fills->ToggleSummary();
}

void VQWnd_ZazorovEravi::RefreshFocusedList()
{
    if (!m_panel)
        return;
    // The first value picks the orders pane (true) or the fills pane, the second its page. Either
    // ticket refreshes the cancellable orders. Areas that are not listed, such as the third ones,
    // refresh nothing.
    static const std::map<int, std::pair<bool, int>> kListOfArea = {
        {AREA_TICKET_ONE, {true, 0}}, {AREA_TICKET_TWO, {true, 0}}, {AREA_CANCELLABLE, {true, 0}},
        {AREA_ORDERS, {true, 1}},     {AREA_FILLS, {false, 0}},     {AREA_POSITIONS, {false, 1}}};
    const auto found = kListOfArea.find(m_area);
    if (found == kListOfArea.end())
        return;
    CVQWnd_Pane& pane = found->second.first ? m_panel->OrdersPane() : m_panel->FillsPane();
    if (auto* list = dynamic_cast<QueryPage*>(pane.Page(found->second.second)); list && list->IsWindowVisible())
        list->Refresh();
}

void VQWnd_ZazorovEravi::SetTicketCode(int ticket, std::string_view code)
{
    if (!m_panel)
        return;
    // A negative ticket fills both, which is how linked codes and double clicks on deals reach the
    // two tickets.
    for (int index = 0; index < 2; ++index)
        if (ticket < 0 || ticket == index)
            m_panel->Ticket(index).SetCode(code);
}

void VQWnd_ZazorovEravi::LoadPosition(std::string_view code, bool credit)
{
    // Uses m_lastTicket because a click in the positions has by then moved the area away from the
    // ticket. Margin accounts load both tickets whatever the setting says.
    SetTicketCode(m_services.Settings().codeSync || credit ? -1 : m_lastTicket, code);
}

void VQWnd_ZazorovEravi::ReLayout()
{
    ResetCtrlPos(GetClientRect().Deflated(1, 1));
    if (m_panel)
        for (int ticket = 0; ticket < 2; ++ticket)
            m_panel->Ticket(ticket).ReLayout();
}

void VQWnd_ZazorovEravi::CancelAllKeepingFocus(bool keepFocus)
{
    if (!m_panel)
        return;
    // Null unless a ticket has the area, as a list has no ticket focus to save.
    CVQWnd_BaseTrade* ticket = m_area <= AREA_TICKET_TWO && m_area >= 0 ? &m_panel->Ticket(m_area) : nullptr;
    if (keepFocus && ticket)
        ticket->SaveFocus();
    if (auto* cancellable = dynamic_cast<CancellingPage*>(m_panel->OrdersPane().Page(0)))
        cancellable->CancelAll();
    // The handle is checked again, since the ticket's window may have gone while the orders were
    // being cancelled.
    if (keepFocus && ticket && ticket->GetSafeHwnd())
        ticket->RestoreFocus();
}

bool VQWnd_ZazorovEravi::PreTranslateMessage(MSG& message)
{
    return OnKey(message);
}

bool VQWnd_ZazorovEravi::OnKey(MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    const bool ctrl = IsCtrlDown();
    const auto sendTicket = [this](int index) {
        if (m_panel)
            m_panel->Ticket(index).PostOrderCommand();
    };
    switch (const auto key = static_cast<UINT>(message.wParam)) {
    case VK_TAB:
        if (ctrl)
            return false;
        // The round is ticket one, ticket two, the last orders list, the last fills list and back
        // to ticket one, which also serves when no area is set.
        SetFocusArea(m_area == AREA_TICKET_ONE                             ? AREA_TICKET_TWO
                     : m_area == AREA_TICKET_TWO                           ? m_lastOrderArea
                     : m_area == AREA_CANCELLABLE || m_area == AREA_ORDERS ? m_lastFillsArea
                                                                           : AREA_TICKET_ONE);
        return true;
    case 'C':
    case VK_SLASH:
        // Cancelling takes Ctrl+C or a plain slash. A plain C gives true != false and Ctrl+slash
        // gives false != true, so both pass on as ordinary input, and so does Shift+slash, which
        // types a question mark.
        if ((key == 'C') != ctrl || (key == VK_SLASH && IsShiftDown()))
            return false;
        CancelAllKeepingFocus(true);
        return true;
    case VK_DIVIDE: CancelAllKeepingFocus(false); return true;
    case 'L':
        if (!ctrl)
            return false;
        m_services.flags.keepQuantity = !m_services.flags.keepQuantity;
        if (m_panel) {
            m_panel->Trade().RefreshSpreadAndNet();
            m_panel->Trade().Invalidate();
        }
        return true;
    case 'Q':
        if (!ctrl)
            return false;
        // Flipped before the command is sent, as a click on the box would do. OnNoConfirmTicked
        // then finds the flag on, takes it back and asks; if it was switched off, there is no
        // question.
        m_services.flags.noConfirm = !m_services.flags.noConfirm;
        if (m_panel)
            m_panel->Trade().SendMessage(WM_CTRLGROUP_COMMAND, 0x1605);
        return true;
    case VK_ADD:
    case VK_SUBTRACT:
        // The keys stay the panel's whether one-key ordering is on or not.
        if (m_services.flags.oneKey)
            sendTicket(key == VK_ADD ? 0 : 1);
        return true;
    case VK_F1:
    case VK_F2:
        // With the setting off, Ctrl+F1 and Ctrl+F2 are consumed without effect; they do not fall
        // back to moving the focus.
        if (ctrl && m_services.Settings().ctrlFKeysSend)
            sendTicket(key == VK_F1 ? 0 : 1);
        else if (!ctrl)
            FocusTicket(key == VK_F1 ? AREA_TICKET_ONE : AREA_TICKET_TWO);
        return true;
    case VK_F3: SetFocusArea(AREA_CANCELLABLE); return true;
    case VK_F4: SelectFillsArea(); return true;
    case VK_F5: SetFocusArea(AREA_POSITIONS); return true;
    case VK_F6: SetFocusArea(AREA_ORDERS); return true;
    case VK_F7:
        SetFocusArea(m_panels.CurUserType() == ACCT_TYPE_CREDIT ? AREA_CREDIT_THIRD : AREA_STOCK_THIRD);
        // SetFocusArea keeps a later page that was open, whereas F7 names the third page itself,
        // so it is shown explicitly.
        if (m_panel && m_panel->FillsPane().CurrentPage() != 2)
            m_panel->FillsPane().ShowPage(2);
        return true;
    case VK_F11: RefreshFocusedList(); return true;
    // Returning false lets the key go on to the focused control, which is how typing reaches the
    // edit boxes.
    default: return false;
    }
}

}  // namespace tt::trading::dual
