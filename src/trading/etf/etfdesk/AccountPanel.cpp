#include "trading/etf/etfdesk/AccountPanel.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/etf/etfdesk/GlobalData.h"

namespace tt::trading::etfdesk {
namespace {

constexpr UINT kRetryTimer = 4097, kLinkTimer = 4101;
constexpr int kLinkPeriod = 2000, kFirstRetry = 1000, kRetryStep = 5000;
/// The account's figures along the bar: where each starts after the one before, and what it keeps clear after it.
constexpr int kFigureStep = 220, kFigureGap = 20;
constexpr COLORREF kLinked = 0x00A000, kUnlinked = 0x808080;

}  // namespace

int CVQWnd_ETFAccount::RetryPeriod(int tries)
{
    return tries > 1 ? tries * kRetryStep : kFirstRetry;
}

bool CVQWnd_ETFAccount::FetchAcctETFCodes(bool quietly)
{
    CGlobalData& data = m_desk.data;
    bool allFetched = true;
    for (const ACCTINFO& account : m_desk.Accounts().GetAcctInfoByType(ACCT_TYPE_STOCK)) {
        if (data.GetAcctETFCodes(account.szAcctNo.view()))
            continue;
        auto etfs = GetLinkEtfList(account.nLinkId);
        if (!etfs.empty()) {
            data.SetAcctETFCodes(account.szAcctNo.view(), std::move(etfs));
            LogEtf(Format("获取ETF品种(账号：%s)成功！", account.szAcctNo));
            continue;
        }
        // Every account counts: one that failed is tried again, whatever the others did.
        allFetched = false;
        if (!quietly && data.TellFetchFailure())
            LogEtf(Format("获取ETF品种(账号：%s)失败！", account.szAcctNo));
    }
    data.UseCurAcctETFCodes();
    return allFetched;
}

void CVQWnd_ETFAccount::CreateCtrl()
{
    TimeWhileShown(kLinkTimer, kLinkPeriod);
    const FontSetting bold{15, 1, 0, "宋体"};
    m_label = &m_group.AddLabel("证券账号");
    m_selector = &m_group.AddCombo({}, &m_selected).OnChange([this] {
        m_group.UpdateData(true);
        m_desk.Accounts().SetCurAcctInfo(ACCT_TYPE_STOCK, m_selected);
        m_desk.account.Ask(tagAns_Fun1023_0::kQuery);
        m_desk.data.UseCurAcctETFCodes();
        const auto accounts = m_desk.Accounts().GetAcctInfoByType(ACCT_TYPE_STOCK);
        if (m_selected < std::ssize(accounts) && !m_announced.Holds(accounts[m_selected]) && onAccountChanged) {
            m_announced.Hold(accounts, m_selected);
            onAccountChanged();
        }
    });
    m_funds = &m_group.AddLabel("可用资金：0万").SetFont(bold);
    m_value = &m_group.AddLabel("证券市值：0万").SetFont(bold);
    m_assets = &m_group.AddLabel("总资产：0万").SetFont(bold);
    m_basket = &m_group.AddButton("ETF清单", 5377).OnChange([this] {
        const VQStockCode_Packet* etf = m_desk.data.CurrentEtfCode();
        if (!etf)
            return;
        LogUsagePoint(LOG_FROM_ETF_DESK, "ETF清单", "922600630006");
        ShowEtfList(etf->code.view());
    });
    m_settings = &m_group.AddButton("设置", 5378).OnChange([this] {
        if (onSettings)
            onSettings();
    });
    m_desk.account.Observe(*this, {tagAns_Fun1023_0::kQuery});
    FillAccounts();
}

void CVQWnd_ETFAccount::ResetCtrlPos(const CRect& area)
{
    const int top = area.top;
    m_label->Place({area.left + 8, top + 4, area.left + 78, top + 24});
    const int selectorRight = area.left + 81 + 120;
    m_selector->Place({area.left + 81, top + 2, selectorRight, top + 24});
    // The three figures share the room up to the buttons, 220 pixels each where there is that much; one that would
    // run into the next, or into the buttons, is left out.
    const int figuresLeft = selectorRight + 50, figuresRight = area.right - 150 - kFigureGap;
    const int step = std::min(kFigureStep, (figuresRight - figuresLeft) / 3);
    int left = figuresLeft;
    for (VQCtrlGroup_Item* figure : {m_funds, m_value, m_assets}) {
        figure->Place({left, top + 4, left + step - kFigureGap, top + 24});
        figure->Show(figure->TextWidth() <= step - kFigureGap);
        left += step;
    }
    m_basket->Place({area.right - 150, top + 3, area.right - 80, area.bottom - 1});
    m_settings->Place({area.right - 70, top + 3, area.right - 30, area.bottom - 1});
}

void CVQWnd_ETFAccount::OnDraw(CDC& dc)
{
    CVQWnd_Base::OnDraw(dc);
    const CRect& selector = m_selector->GetRect();
    const CRect mark{selector.right + 20, selector.top + 4, selector.right + 34, selector.top + 18};
    dc.FillSolidRect(mark, m_linkStatus == LINK_STATUS_LOGGED_IN ? kLinked : kUnlinked);
}

void CVQWnd_ETFAccount::StartRetries()
{
    m_tries = 0;
    SetTimer(kRetryTimer, RetryPeriod(0));
}

void CVQWnd_ETFAccount::OnTimer(UINT id)
{
    if (id == kLinkTimer) {
        if (const ACCTINFO* account = m_desk.Accounts().GetCurAcctInfoByType(ACCT_TYPE_STOCK))
            m_linkStatus = CUserInfoMgr::GetAcctLinkStatus(account->nLinkId);
        Invalidate();
    } else if (id == kRetryTimer) {
        if (FetchAcctETFCodes())
            KillTimer(kRetryTimer);
        else
            SetTimer(kRetryTimer, RetryPeriod(++m_tries));
    } else {
        CVQWnd_Base::OnTimer(id);
    }
}

void CVQWnd_ETFAccount::FillAccounts(bool afterLogin)
{
    // The registry keeps its current account by account, wherever a login or a logout moves it in the list.
    m_selected = std::max(0, m_desk.Accounts().SetAcctInfo(ACCT_TYPE_STOCK, m_selector));
    m_announced.Restore(m_desk.Accounts().GetAcctInfoByType(ACCT_TYPE_STOCK), m_selected);
    m_group.UpdateData(false);
    // The ETFs of an account that has just logged in are known once its broker has answered "FundBaskets", which
    // asked it at the same login: the list is tried again in a second, and only a try then that fails is told.
    if (!FetchAcctETFCodes(afterLogin))
        StartRetries();
}

void CVQWnd_ETFAccount::ShowFunds()
{
    const auto funds = m_desk.account.FirstRow<tagAns_Fun1023_0>();
    const auto tenThousands = [&](std::string_view caption, double value) {
        return funds ? Format("%s%0.2f万", caption, value / 10000) : std::string(caption) + "--.--万";
    };
    m_funds->SetText(tenThousands("可用资金：", funds ? funds->dAvailable : 0));
    m_value->SetText(tenThousands("证券市值: ", funds ? funds->dMarketValue : 0));
    m_assets->SetText(tenThousands("总资产: ", funds ? funds->dTotalAssets : 0));
}

void CVQWnd_ETFAccount::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == FUN_FUNDS_AND_POSITIONS && lParam == SUB_FUNDS) {
        ShowFunds();
    } else if (TicketAccount::ChangesAccount(wParam) && !m_desk.Accounts().GetAcctInfoByType(ACCT_TYPE_STOCK).empty()) {
        const ACCTNOTIFYINFO& notice = AccountNotice(lParam);
        if (notice.nCode == ACCTNOTIFY_ADD || notice.nCode == ACCTNOTIFY_DEL)
            FillAccounts(notice.nCode == ACCTNOTIFY_ADD);
        m_desk.data.UseCurAcctETFCodes();
        ShowFunds();
    }
    Invalidate();
}

bool CVQWnd_ETFAccount::RemoveAccountLink(const ACCTLINKINFO& link)
{
    CGlobalData& data = m_desk.data;
    for (const ACCTINFO& account : m_desk.Accounts().GetAcctInfoByType(ACCT_TYPE_STOCK))
        if (account.nLinkId == link.nLinkId)
            data.DelAcctETFCodes(account.szAcctNo.view());
    return !m_desk.Accounts().GetAcctInfoByType(ACCT_TYPE_STOCK).empty();
}

}  // namespace tt::trading::etfdesk
