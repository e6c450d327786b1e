#include "trading/tickets/common/api/TicketWindow.h"

#include "base/Format.h"
#include "trading/core/api/AccountKinds.h"
#include "trading/tickets/common/api/Amounts.h"

namespace tt::trading {
namespace {

/// A window without an order window, as a desk holds it beside windows of other accounts, asks for its account's
/// funds itself while it is shown, or they would stand still while the market moves.
constexpr UINT kFundsTimer = 1106;
constexpr int kFundsInterval = 3000;

}  // namespace

void ShowTicketOfAccount(const ACCTINFO& account)
{
    const AccountKind* kind = FindAccountKind(account.nAcctType);
    if (!kind)
        return;
    const TicketAccountChoice choice{account.nAcctType, account.nLinkId, account.szAcctNo};
    TypedCommand<void(const TicketAccountChoice*)>{kind->ticket, RESCMD_TICKET_SELECT_ACCOUNT}(&choice);
}

void CVQWnd_QureyInfo::CreateCtrl()
{
    for (const auto& [id, page] : m_pages)
        page->Create({}, this, id);
    // Credit accounts show their sums on the positions page, futures accounts theirs beside the orders.
    if (m_account.Type() == ACCT_TYPE_STOCK && m_showsFunds) {
        m_funds = &m_group.AddLabel("可用:--.--万 市值:--.--万").SetFont({12});
        m_account.Observe(*this, {tagAns_Fun1023_0::kQuery});
    }
    for (PageButton& button : m_pageButtons)
        button.item = &AddBarButton(m_group, button.caption, TradeColor::Blue, button.pressed);
    ShowPage(m_firstPage);
}

void CVQWnd_QureyInfo::ResetCtrlPos(const CRect& area)
{
    CRect rest = area;
    CRect tabs = rest.CutTop(kTabBarHeight);
    for (const PageButton& button : m_pageButtons) {
        button.item->Place(tabs.CutRight(BarButtonWidth(button.caption, 80)).Deflated(0, 1));
        tabs.CutRight(4);
    }
    if (m_funds)
        m_funds->Place(tabs.Deflated(m_tabBar.GetTabsWidth() + 10, 1, 4, 1));
    for (const auto& [id, page] : m_pages)
        page->MoveWindow(rest);
}

void CVQWnd_QureyInfo::ShowPage(int wanted)
{
    m_tabBar.SetCurSelTo(wanted);
    for (const auto& [id, page] : m_pages)
        page->Show(id == wanted);
    for (const PageButton& button : m_pageButtons) {
        if (button.item)
            button.item->Show(button.page == wanted);
    }
    Invalidate();
}

bool CVQWnd_QureyInfo::OnPageKey(UINT key)
{
    static const std::map<UINT, TicketPage> pageOfKey = {{VK_F3, PAGE_CANCEL},
                                                         {VK_F4, PAGE_DEALS},
                                                         {VK_F5, PAGE_POSITIONS},
                                                         {VK_F6, PAGE_ORDERS},
                                                         {VK_F7, PAGE_HISTORY}};
    auto* cancelling = dynamic_cast<CancellingPage*>(Page(PAGE_CANCEL));
    if ((key == VK_DIVIDE || key == VK_SLASH) && cancelling)
        cancelling->CancelAll();
    else if (pageOfKey.contains(key) && Page(pageOfKey.at(key)))
        ShowPage(pageOfKey.at(key));
    else
        return false;
    // The working orders are shown to be cancelled: the keys go with them, so that Enter cancels the order under the
    // cursor and never presses a button of the order entry behind them.
    if (key == VK_F3 && Page(PAGE_CANCEL)->GetSafeHwnd())
        Page(PAGE_CANCEL)->SetFocus();
    return true;
}

void CVQWnd_QureyInfo::OnTradeNotify(WPARAM, LPARAM)
{
    if (!m_funds)
        return;
    const auto funds = m_account.FirstRow<tagAns_Fun1023_0>();
    m_funds->SetText(
        funds ? Format("可用:%s 资产:%s", TenThousandYuan(funds->dAvailable), TenThousandYuan(funds->dTotalAssets))
              : "可用:--.--万 资产:--.--万");
}

TicketWindow::TicketWindow(AcctType type, TicketPage pageAfterOrder) : m_account(type), m_pageAfterOrder(pageAfterOrder)
{
    m_account.onPickSecurity = [this](const SecurityKey& security) { SetStockCode(security); };
}

void TicketWindow::CreateCtrl()
{
    GetUserInfoMgr().Init(this, m_account.Type() | m_alsoServed);
    if (!m_hideOrderWindow) {
        m_orderWindow = MakeOrderWindow();
        m_orderWindow->onOrderAnswered = [this](unsigned) { m_pages.ShowPage(m_pageAfterOrder); };
        m_orderWindow->Create({}, this);
        m_orderWindow->Show();
    }
    m_pages.Create({}, this);
    m_pages.Show();
    if (!m_orderWindow)
        SetTimer(kFundsTimer, kFundsInterval);
    GetUserInfoMgr().InitUserInfo();
    // '/' works from every page, so the orders that it would cancel must be known from the start.
    if (auto* cancelling = dynamic_cast<CancellingPage*>(m_pages.Page(PAGE_CANCEL)))
        cancelling->AskOrders();
}

void TicketWindow::OnTimer(UINT id)
{
    const AccountKind* kind = FindAccountKind(m_account.Type());
    if (id == kFundsTimer && kind && kind->funds && IsWindowVisible() && m_account.Current())
        m_account.Ask(*kind->funds);
}

void TicketWindow::ResetCtrlPos(const CRect& area)
{
    CRect rest = area;
    if (m_orderWindow) {
        m_orderWindow->MoveWindow(rest.CutRight(m_orderWindow->PreferredWidth()));
        rest.CutRight(2);
    }
    m_pages.MoveWindow(rest);
}

void TicketWindow::ChangePage2KCD()
{
    for (CVQWnd_QureyInfo* pages : m_keyedPages) {
        if (pages->Page(PAGE_CANCEL))
            pages->ShowPage(PAGE_CANCEL);
    }
}

bool TicketWindow::PreTranslateMessage(MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    const auto key = static_cast<UINT>(message.wParam);
    // The order entry moves its own focus with Tab; from a page, Tab leads back into it.
    if (key == VK_TAB && m_orderWindow && !m_orderWindow->HasFocus()) {
        m_orderWindow->FocusCode();
        return true;
    }
    return std::ranges::any_of(m_keyedPages, [key](CVQWnd_QureyInfo* pages) { return pages->OnPageKey(key); });
}

void TicketWindow::SetLinkStatus(WPARAM event, const ACCTLINKINFO& link)
{
    if (link.nAcctType != m_account.Type())
        return;
    GetUserInfoMgr().OnLinkEvent(event, reinterpret_cast<LPARAM>(&link));
    if (event != LINK_EVENT_LOGIN && GetAcctInfo().empty() && !m_keepsView)
        DestoryVQView(*this);
}

void TicketWindow::SetStockCode(const SecurityKey& security)
{
    if (m_orderWindow)
        m_orderWindow->SetStockCode(security);
}

void TicketWindow::FocusOrderEntry()
{
    if (m_orderWindow && !HasFocus())
        m_orderWindow->FocusCode();
}

void TicketWindow::SelectAccount(int link, std::string_view accountNumber)
{
    const auto accounts = GetAcctInfo();
    const auto found = std::ranges::find_if(accounts, [&](const ACCTINFO& account) {
        return account.nLinkId == link && account.szAcctNo == accountNumber;
    });
    if (found != accounts.end())
        GetUserInfoMgr().SetCurAcctInfo(m_account.Type(), static_cast<int>(found - accounts.begin()));
}

}  // namespace tt::trading
