// "ETF清单": the creation and redemption list of an ETF, and what the other trading plug-ins ask of ETF lists.

#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "trading/core/api/DeskResource.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/ViewIds.h"
#include "trading/core/fundbaskets/Accounts.h"
#include "trading/core/fundbaskets/BasketWnd.h"

namespace tt::trading::fundbaskets {

CUserInfoMgr& Accounts()
{
    static CUserInfoMgr accounts;
    return accounts;
}

namespace {

constexpr int kViewId = TradingModuleIdOf("FundBaskets");
constexpr const char* kCaption = "ETF清单";
/// While an account's broker waits to be asked.
constexpr UINT kAskTimer = 1;
constexpr int kAskPeriod = 1000;

class CVQView_FundBaskets : public LinkEventView<CVQView, ACCT_TYPE_STOCK> {
public:
    CVQWnd_FundBaskets& Baskets() { return m_window; }

protected:
    int OnCreate() override
    {
        Accounts().Init(this, ACCT_TYPE_STOCK);
        Accounts().InitUserInfo();
        for (const ACCTINFO& account : Accounts().GetAcctInfoByType(ACCT_TYPE_STOCK))
            AskBroker(account.nLinkId);
        return m_window.CreateDocked("ETF清单", *this) ? 0 : -1;
    }

    void OnShowWindow(bool shown) override
    {
        CVQView::OnShowWindow(shown);
        if (!shown)
            return;
        LogUsagePoint(LOG_FROM_HOME, kCaption, "922600630006");
        if (!std::exchange(m_shown, true))
            m_window.ShowFirst();
    }

    void OnLinkEvent(LinkEvent event, const ACCTLINKINFO& link) override
    {
        if (event == LINK_EVENT_LOGIN) {
            Accounts().AddUserInfo(link);
            AskBroker(link.nLinkId);
            return;
        }
        Accounts().DelUserInfo(link);
        CFundBasketsMgr::GetInstance().DropLink(link.nLinkId);
        // Without an account the list is put away, but not destroyed: the view hears the logins for the whole
        // plug-in, and the desks ask it for the ETFs of each account that logs in later.
        if (!Accounts().IsExistAcct() && std::exchange(m_shown, false))
            HideVQView(*this);
    }

    bool OnVQProcessor(UINT command, CommandValue argument) override
    {
        if (command == quotes::FEED_NOTICE_PARTIAL || command == quotes::DATA_NOTIFY_RELOAD) {
            CFundBasketsMgr::GetInstance().LoadAllETFs();
            return true;
        }
        return CVQView::OnVQProcessor(command, argument);
    }

private:
    void AskBroker(int link)
    {
        CFundBasketsMgr& catalog = CFundBasketsMgr::GetInstance();
        // A login as the terminal starts comes before the quote service's code tables: its broker is asked once they
        // are here, since its answer narrows them.
        if (!catalog.LoadLinkETFs(link)) {
            SetTimer(kAskTimer, kAskPeriod);
            return;
        }
        const auto queries = Accounts().GetDataMgr(ACCT_TYPE_STOCK, link);
        // A broker that cannot be asked offers every ETF, as one whose answer names none of them.
        if (!queries)
            catalog.OnLinkETFAnswer(link, {});
        else
            queries->SendRequest(FUN_ACCOUNT_ETF_LIST, 0, m_window.GetSafeHwnd());
    }

    void OnTimer(UINT id) override
    {
        if (id != kAskTimer)
            return CVQView::OnTimer(id);
        KillTimer(kAskTimer);
        for (const ACCTINFO& account : Accounts().GetAcctInfoByType(ACCT_TYPE_STOCK))
            if (!CFundBasketsMgr::GetInstance().Lists(account.nLinkId))
                AskBroker(account.nLinkId);
    }

    CVQWnd_FundBaskets m_window;
    bool m_shown = false;
};

CVQWnd_FundBaskets* Window()
{
    auto* view = dynamic_cast<CVQView_FundBaskets*>(FindVQView(kViewId));
    return view ? &view->Baskets() : nullptr;
}

std::optional<quotes::VQETFCreationRedemptionList> Definition(quotes::Code code, quotes::MarketText market,
                                                              bool showMessages)
{
    CETFDetailMgr* details = CETFDetailMgr::GetInstance();
    auto list = details ? details->LoadBasket(code, market, showMessages) : std::nullopt;
    return list && !list->components.empty() ? list : std::nullopt;
}

int ShowEtf(quotes::Code code)
{
    CVQWnd_FundBaskets* window = code.empty() ? nullptr : Window();
    if (!window)
        return 0;
    if (window->SelectETFByCode(code))
        ActiveVQView(kViewId);
    return 0;
}

EtfCodeKind KindOf(quotes::Code code)
{
    return code.empty() ? ETF_KIND_ORDINARY : CKSKJEtfMgr::GetInstance().Classify(code);
}

class CVQResource_FundBaskets : public DeskResource {
public:
    CVQResource_FundBaskets()
        : DeskResource(DeskViewOf<CVQView_FundBaskets>({.id = kViewId, .title = "ETF清单", .size = {600, 560}}),
                       kCaption)
    {
    }

    void OnOpenUserDocument() override
    {
        DeskResource::OnOpenUserDocument();
        if (!m_details->GetSafeHwnd())
            m_details->CreateMessageWindow();
    }

    // The view hears of the logins, and so of each broker's ETFs, also while it is hidden; the first screen does not
    // show it.
    void OnAfterOpenUserDocument() override { MakeViewAfterFirstScreen(); }

    // The next user may have other instruments, and another data folder: nothing of this one's lists is kept.
    void OnCloseUserDocument() override
    {
        m_details->Forget();
        CFundBasketsMgr::GetInstance().Forget();
    }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        static const std::map<std::uint32_t, CommandHandler> handlers{
            GetLinkEtfList.Serve([](int link) { return CFundBasketsMgr::GetInstance().GetLinkETFs(link); }),
            GetEtfDefinition.Serve(Definition),
            ShowEtfList.Serve(ShowEtf),
            GetEtfCodeKind.Serve(KindOf),
        };
        return ServeCommand(handlers, command);
    }

private:
    OwnedWnd<CETFDetailMgr> m_details = MakeWnd<CETFDetailMgr>();
};

}  // namespace

CKSKJEtfMgr& CKSKJEtfMgr::GetInstance()
{
    static CKSKJEtfMgr instance(GetSettingsFile());
    return instance;
}

}  // namespace tt::trading::fundbaskets

TT_CONVENTION_PLUGIN(tt::trading::fundbaskets::kViewId, "FundBaskets", tt::trading::fundbaskets::kCaption,
                     tt::trading::fundbaskets::CVQResource_FundBaskets)
