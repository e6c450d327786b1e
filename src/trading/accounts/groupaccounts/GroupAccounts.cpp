// "多账户交易": the plug-in's entry, its resource and its view.

#include "trading/accounts/groupaccounts/api/GroupAccounts.h"

#include "base/Format.h"
#include "base/Log.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/accounts/groupaccounts/BatchList.h"
#include "trading/accounts/groupaccounts/CloseOut.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/Module.h"
#include "trading/accounts/groupaccounts/QueryWindow.h"
#include "trading/accounts/groupaccounts/TradePanel.h"
#include "trading/core/api/DeskResource.h"
#include "trading/core/api/GroupAccounts.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading::groupaccounts {
namespace {

constexpr const char* kCaption = "多账户交易";
/// The query side's share of the view's width.
constexpr float kQueryShare = 0.5f;
enum PaneId : int { kTradeId = 1, kQueryId = 2 };

/// It hears the logins of every account type, as "多账户交易" does.
class CVQView_GroupAccounts : public LinkEventView<CVQView, kEveryAccountType> {
private:
    int OnCreate() override
    {
        if (CVQView::OnCreate() < 0)
            return -1;
        // The accounts, batches and store belong to the plug-in: a view that closes at the last logout and opens
        // again finds them as they were, loaded once.
        LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "打开多账户交易", "922600620006");
        CGroupAccountsDesk& desk = m_desk.desk;
        if (!desk.Start()) {
            VQMessageBox(nullptr, "打开更新线程失败", "错误", MB_OK | MB_ICONERROR);
            return -1;
        }
        desk.BindAccounts();
        desk.onBatchesChanged = [this] { m_query->Batches().Reload(); };
        if (!m_trade->CreateDocked("多账户交易面板", *this, kTradeId) ||
            !m_query->CreateDocked("多账户查询窗口", *this, kQueryId))
            return -1;
        DockVQWnd(*m_query, m_trade.get(), DockSide::Right, kQueryShare);
        m_trade->onGroupsChanged = [this] { m_query->RefreshGroupChoosers(); };
        // The stores open behind the window: their batches, groups and presets fill in when they are ready.
        desk.onStoresReady = [this] {
            m_trade->RefreshGroupChoosers();
            m_query->RefreshGroupChoosers();
            m_trade->Presets().Reload();
            m_query->Batches().Reload();
        };
        // A security clicked in a query list goes to the order window; a position double-clicked is sold from its
        // account, a short futures position bought back, each as a close.
        m_query->SetCodePicker([this](std::string_view code) { m_trade->Current().SetOrderCode(code); });
        m_query->Positions().onCloseFrom = [this](const PositionRow& position, CAccount* account) {
            m_trade->ShowSide(position.chDirection == SIDE_SELL ? PANEL_BUY : PANEL_SELL);
            CVQWnd_InputOrder& entry = m_trade->Current();
            entry.SetOrderCode(position.chCode.view());
            entry.SelectAccountGroupByKey(account);
            if (position.chDirection != 0)
                entry.SetOpenClose(OFFSET_CLOSE);
        };
        return 0;
    }

    // The usage statistics count each time the desk is shown, its first opening included.
    void OnShowWindow(bool shown) override
    {
        if (shown)
            LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, kCaption, "922600620006");
        CVQView::OnShowWindow(shown);
    }

    // Opened again, as from the home page, the view is for typing an order; a click in it keeps the keys where it was.
    void OnActivateVQView(bool active) override
    {
        if (active && !HasFocus())
            m_trade->FocusOrderEntry();
    }

    void OnDestroy() override
    {
        m_desk.desk.onBatchesChanged = nullptr;
        m_desk.desk.onStoresReady = nullptr;
        CVQView::OnDestroy();
    }

    bool PreTranslateMessage(MSG& message) override
    {
        // The query keys work from anywhere in the view.
        if (message.message == WM_KEYDOWN && m_query->HandleKey(static_cast<UINT>(message.wParam), GetModifiers()))
            return true;
        return CVQView::PreTranslateMessage(message);
    }

    void OnLinkEvent(LinkEvent event, const ACCTLINKINFO& link) override
    {
        m_desk.desk.OnLinkEvent(event, link);
        m_trade->RefreshGroupChoosers();
        m_query->RefreshGroupChoosers();
        m_query->Batches().Reload();
    }

    // With the resource, the one place that reaches the process's managers; the windows take them from here.
    DeskServices m_desk = LiveServices();
    OwnedWnd<CVQWnd_TradePannel> m_trade = MakeWnd<CVQWnd_TradePannel>(m_desk);
    OwnedWnd<CVQWnd_QueryInfo> m_query = MakeWnd<CVQWnd_QueryInfo>(m_desk);
};

class CVQResource_GroupAccounts : public DeskResource {
public:
    CVQResource_GroupAccounts()
        : DeskResource(DeskViewOf<CVQView_GroupAccounts>({.id = kViewId, .title = kCaption, .size = {1400, 700}}),
                       kCaption, {.logSource = LOG_FROM_GROUP_ACCOUNTS, .logName = "多账户交易"})
    {
    }

    // With the view, the one place that reaches the process's managers: the desk outlives its view, and command 0
    // opens a window without one. It starts with the document, whatever desk is shown, so that the batches that the
    // last run left under way (a chase between its cancels and its new orders) are followed and finished at once.
    void OnOpenUserDocument() override
    {
        DeskResource::OnOpenUserDocument();
        if (!LiveServices().desk.Start())
            LogError("多账户交易：打开更新线程失败");
    }
    void OnCloseUserDocument() override { LiveServices().desk.Stop(); }
    void OnReleaseResource() override { LiveServices().desk.Stop(); }

    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(m_handlers, command); }

private:
    const std::map<std::uint32_t, CommandHandler> m_handlers = {
        OpenGroupAccountsTask.Serve(
            [](const ACCTINFO& account, CWnd* owner) { return OpenCloseOut(LiveServices(), account, owner); }),
    };
};

}  // namespace
}  // namespace tt::trading::groupaccounts

TT_CONVENTION_PLUGIN(tt::trading::groupaccounts::kViewId, "VQKVSGroupAccounts", tt::trading::groupaccounts::kCaption,
                     tt::trading::groupaccounts::CVQResource_GroupAccounts)
