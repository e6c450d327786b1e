// "ETF自助交易": the basket of an ETF, its creation and redemption, single orders and the account's lists in one view.

#include "trading/etf/etfdesk/api/EtfDesk.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/miniquote/MiniMap.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/DeskResource.h"
#include "trading/core/api/SettingsPages.h"
#include "trading/core/fundgroups/api/FundGroups.h"
#include "trading/etf/etfdesk/AccountPanel.h"
#include "trading/etf/etfdesk/BasketWnd.h"
#include "trading/etf/etfdesk/Module.h"
#include "trading/etf/etfdesk/QueryPages.h"
#include "trading/etf/etfdesk/Settings.h"
#include "trading/etf/etfdesk/SingleOrder.h"
#include "trading/tickets/common/api/TicketWindow.h"

namespace tt::trading::etfdesk {
namespace {

constexpr const char* kCaption = "ETF自助交易";
/// Posted by the account panel's "设置".
constexpr UINT WM_ETFDESK_SETTINGS = 0x5101;
constexpr int kAccountHeight = 30, kOrderWidth = 270;

/// "走势图": the intraday chart of the ETF being traded.
class CVQWnd_ShowMnMap : public CVQWnd {
public:
    void SetStockCode(const SecurityKey& security, HWND notify)
    {
        m_chart.SetStockCode(security.code.view(), security.market.view(), notify, WM_QUOTE_PRICE_PICKED);
    }

private:
    int OnCreate() override
    {
        m_chart.Create("走势图", this);
        m_chart.SetModeWidth(MiniMapMode::Price, 0);
        m_chart.Show();
        return 0;
    }
    void OnSize(CSize size) override { m_chart.MoveWindow({0, 0, size.cx, size.cy}); }

    CVQWnd_MiniMap m_chart;
};

/// The ETF groups beside the basket; a double click picks the ETF.
class CMyVQWnd_FundGroupsMgr : public fundgroups::CVQWnd_FundGroupsMgr {};

struct PageKey {
    UINT key;
    TicketPage page;
};
constexpr PageKey kPageKeys[] = {
    {VK_F3, PAGE_CANCEL}, {VK_F6, PAGE_ORDERS}, {VK_F4, PAGE_DEALS}, {VK_F5, PAGE_POSITIONS}};

class CVQView_EtfDesk : public LinkEventView<CVQSettingsView, ACCT_TYPE_STOCK> {
public:
    CVQWnd_SelfETFTrade& Basket() { return *m_basket; }
    CVQWnd_BuySaleNew& SingleOrder() { return *m_order; }
    CVQWnd_ETFAccount& AccountPanel() { return *m_account; }

private:
    int OnCreate() override
    {
        if (CVQView::OnCreate() < 0)
            return -1;
        m_desk.Accounts().Init(this, ACCT_TYPE_STOCK);
        m_desk.settings.Init(this);
        m_basket->CreateDocked("自助列表", *this, 1);
        m_account->CreateDocked("ETF账号", *this, 5);
        m_queries->CreateDocked("自助查询", *this, 3);
        m_order->CreateDocked("买卖", *this, 4);
        m_chart->CreateDocked("走势图", *this, 2);
        m_groups->CreateDocked({}, *this, 6);
        m_groups->SetParentHandle(GetSafeHwnd());
        Dock(0.018f);
        m_account->SetDockSize(0, kAccountHeight);
        m_order->SetDockSize(kOrderWidth, 0);
        Connect();
        CGlobalData& data = m_desk.data;
        data.showCancellable = [this] { m_queries->ShowPage(PAGE_CANCEL); };
        data.StartThread();
        // Nothing is refreshed for a view that nobody sees.
        data.Pause(true);
        PostMessage(fundgroups::WM_FUNDGROUPS_COLLAPSE, 1, 0);
        return 0;
    }

    void Connect()
    {
        m_basket->onEtfChosen = [this](const SecurityKey& etf) {
            m_order->SetStockCode(etf);
            m_chart->SetStockCode(etf, m_order->GetSafeHwnd());
        };
        m_basket->onCreationUnit = [this](int shares) { m_order->SetQuantity(shares); };
        m_basket->List().onSingleOrder = [this](const ETFBASKETITEM& row) {
            m_order->SetStockCode({row.market.view(), row.code.view()});
            if (m_desk.Settings().rowFillsUnitQuantity && row.unitQuantity > 0)
                m_order->SetQuantity(row.unitQuantity);
        };
        m_account->onSettings = [this] { PostMessage(WM_ETFDESK_SETTINGS, 0, 0); };
        m_account->onAccountChanged = [this] { m_queries->Cancellable().CheckAll(false); };
        m_queries->Positions().onQuantity = [this](double quantity) { m_order->SetQuantity(quantity); };
        m_desk.account.onPickSecurity = [this](const SecurityKey& security) { m_order->SetStockCode(security); };
    }

    void Dock(float groupRatio)
    {
        DockVQWnd(*m_groups, m_basket.get(), DockSide::Right, groupRatio);
        DockVQWnd(*m_account, m_basket.get(), DockSide::Top, 0.1f);
        DockVQWnd(*m_chart, m_basket.get(), DockSide::Left, 0.2f);
        DockVQWnd(*m_queries, m_basket.get(), DockSide::Bottom, 0.5f);
        DockVQWnd(*m_order, m_queries.get(), DockSide::Left, 0.3f);
    }

    void OnDestroy() override
    {
        CGlobalData& data = m_desk.data;
        data.showCancellable = nullptr;
        data.StopThread();
        CVQView::OnDestroy();
    }

    void OnShowWindow(bool shown) override
    {
        CGlobalData& data = m_desk.data;
        if (shown) {
            data.StartThread();
            if (!std::exchange(m_accountsLoaded, true))
                m_desk.Accounts().InitUserInfo();
            m_desk.settings.RefreshPropertyInfo();
        }
        data.Pause(!shown);
        CVQView::OnShowWindow(shown);
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_ETFDESK_SETTINGS: ActivePropertyPage(); return 1;
        case fundgroups::WM_FUNDGROUPS_COLLAPSE: Redock(wParam); return 0;
        case fundgroups::WM_FUNDGROUPS_PICK_ETF:
            m_desk.data.SelectETFByCode(fundgroups::EtfPick::From(wParam, lParam).code.view());
            return 0;
        default: return CVQView::OnMessage(message, wParam, lParam);
        }
    }

    void OnLinkEvent(LinkEvent event, const ACCTLINKINFO& link) override
    {
        if (event == LINK_EVENT_LOGIN) {
            m_desk.Accounts().AddUserInfo(link);
            m_desk.data.StartThread();
            return;
        }
        m_account->RemoveAccountLink(link);
        m_desk.Accounts().DelUserInfo(link);
        if (!m_desk.Accounts().IsExistAcct())
            DestoryVQView(*this);
    }

    void Redock(WPARAM collapsed)
    {
        if (collapsed > 1)
            return;
        const int width = GetClientRect().Width();
        const int divisor = collapsed ? width - 258 : width - 430;
        const float ratio = divisor == 0 ? 0.17f : static_cast<float>(collapsed ? 28 : 200) / divisor;
        Dock(std::clamp(ratio, 0.0f, 0.9f));
        Reflash();
    }

    CSetMgr& ViewSettings() override { return m_desk.settings; }

    void OnChangePropertyItemInfo(const PropertyChange& change) override
    {
        CVQSettingsView::OnChangePropertyItemInfo(change);
        m_queries->ReloadLists();
    }

    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        if (command == quotes::DATA_NOTIFY_RELOAD) {
            m_desk.groups.ReUpLoadStock();
            m_desk.data.UploadCodeTable();
            return true;
        }
        return CVQView::OnVQProcessor(command, argument);
    }

    bool PreTranslateMessage(MSG& message) override
    {
        if (message.IsKeyDown(VK_F1) || message.IsKeyDown(VK_F2)) {
            m_order->SetDirection(message.wParam == VK_F1 ? CVQWnd_BuySaleNew::Direction::Buy
                                                          : CVQWnd_BuySaleNew::Direction::Sell);
            return true;
        }
        for (const PageKey& key : kPageKeys)
            if (message.IsKeyDown(key.key)) {
                m_queries->ShowPage(key.page);
                return true;
            }
        return CVQView::PreTranslateMessage(message);
    }

    // With the resource, the one place where the desk reaches the process's managers; its windows take them from here.
    DeskServices m_desk = LiveServices();
    OwnedWnd<CVQWnd_SelfETFTrade> m_basket = MakeWnd<CVQWnd_SelfETFTrade>(m_desk);
    OwnedWnd<CVQWnd_ETFAccount> m_account = MakeWnd<CVQWnd_ETFAccount>(m_desk);
    OwnedWnd<CVQWnd_StockTradeSelf> m_queries = MakeWnd<CVQWnd_StockTradeSelf>(m_desk);
    OwnedWnd<CVQWnd_BuySaleNew> m_order = MakeWnd<CVQWnd_BuySaleNew>(m_desk);
    OwnedWnd<CVQWnd_ShowMnMap> m_chart = MakeWnd<CVQWnd_ShowMnMap>();
    OwnedWnd<CMyVQWnd_FundGroupsMgr> m_groups = MakeWnd<CMyVQWnd_FundGroupsMgr>();
    bool m_accountsLoaded = false;
};

/// Nobody can ask anything of this resource.
class CVQResource_EtfDesk : public DeskResource {
public:
    CVQResource_EtfDesk()
        : DeskResource(FloatingView<CVQView_EtfDesk>(kViewId, kCaption, {1500, 700}), kCaption,
                       {.logSource = LOG_FROM_ETF_DESK, .logName = "ETF自助交易"})
    {
    }

    void OnOpenUserDocument() override
    {
        const DeskServices desk = LiveServices();
        desk.settings.ReadSettings();
        // "委托不确认" of the single order was a choice of the user before.
        desk.noConfirm = false;
        DeskResource::OnOpenUserDocument();
    }

    // The next user has other accounts, whose ETFs the account panel fetches anew.
    void OnCloseUserDocument() override { LiveServices().data.ForgetUser(); }
};

}  // namespace
}  // namespace tt::trading::etfdesk

TT_CONVENTION_PLUGIN(tt::trading::etfdesk::kViewId, "EtfDesk", tt::trading::etfdesk::kCaption,
                     tt::trading::etfdesk::CVQResource_EtfDesk)
