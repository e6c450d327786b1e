// "多账户交易": the plug-in's entry, its resource and its view.

#include "trading/accounts/groupaccounts/api/GroupAccounts.h"

#include "base/Format.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/accounts/groupaccounts/BatchList.h"
#include "trading/accounts/groupaccounts/CloseOut.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/TradePanel.h"
#include "trading/core/api/GroupAccounts.h"

namespace tt::trading::groupaccounts {
namespace {

constexpr const char* kCaption = "多账户交易";
/// The query side's share of the view's width.
constexpr float kQueryShare = 0.5f;
enum PaneId : int { kTradeId = 1, kBatchesId = 2 };

class CVQView_GroupAccounts : public CVQView {
private:
    int OnCreate() override
    {
        if (CVQView::OnCreate() < 0)
            return -1;
        // The accounts, batches and store belong to the plug-in: a view that closes at the last logout and opens
        // again finds them as they were, loaded once.
        CGroupAccountsDesk& desk = CGroupAccountsDesk::Instance();
        desk.Start();
        desk.BindAccounts();
        desk.onBatchesChanged = [this] { m_batches->Reload(); };
        if (!m_trade->CreateDocked("多账户委托", *this, kTradeId) ||
            !m_batches->CreateDocked("批单操作(F9)", *this, kBatchesId))
            return -1;
        DockVQWnd(*m_batches, m_trade.get(), DockSide::Right, kQueryShare);
        return 0;
    }

    void OnDestroy() override
    {
        CGroupAccountsDesk::Instance().onBatchesChanged = nullptr;
        CVQView::OnDestroy();
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != WM_TRADE_LINK_EVENT)
            return CVQView::OnMessage(message, wParam, lParam);
        CGroupAccountsDesk& desk = CGroupAccountsDesk::Instance();
        desk.OnLinkEvent(wParam, EventLink(lParam));
        m_trade->RefreshGroupChoosers();
        m_batches->Reload();
        return 1;
    }

    OwnedWnd<CVQWnd_TradePannel> m_trade = MakeWnd<CVQWnd_TradePannel>();
    OwnedWnd<CVQWnd_Batches> m_batches = MakeWnd<CVQWnd_Batches>();
};

class CVQResource_GroupAccounts : public CVQResource {
public:
    void OnInitResource() override
    {
        LoadDockView({.id = kViewId,
                      .title = kCaption,
                      .viewClass = RuntimeClassOf<CVQView_GroupAccounts>(),
                      .size = {1400, 700}});
    }

    void OnOpenUserDocument() override { tradechannel::RegisterModule(kViewId, kCaption); }

    void OnCloseUserDocument() override { CGroupAccountsDesk::Instance().Stop(); }

    CommandValue ResourceData(const ResourceCommand& command) override { return ServeCommand(m_handlers, command); }

private:
    const std::map<std::uint32_t, CommandHandler> m_handlers = {
        OpenGroupAccountsTask.Serve([](const ACCTINFO& account, CWnd* owner) { return OpenCloseOut(account, owner); }),
    };
};

}  // namespace
}  // namespace tt::trading::groupaccounts

TT_CONVENTION_PLUGIN(tt::trading::groupaccounts::kViewId, "VQKVSGroupAccounts", tt::trading::groupaccounts::kCaption,
                     tt::trading::groupaccounts::CVQResource_GroupAccounts)
