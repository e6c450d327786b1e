#pragma once

#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/OrderPanel.h"
#include "trading/tickets/common/api/StockLists.h"

namespace tt::trading {

enum TicketPage {
    PAGE_CANCEL = 1,
    PAGE_ORDERS = 3,
    PAGE_DEALS,
    PAGE_POSITIONS,
    PAGE_FINANCING = 7,
    PAGE_LENDING,
    PAGE_ASSETS,
    PAGE_ELIGIBLE,
    PAGE_HISTORY,
    PAGE_FUNDS = 107,
    PAGE_SETTLEMENT,
    PAGE_COVER_LOCK = 1102,
    PAGE_EXERCISE
};

/// The pages of a ticket under their tabs.
class TT_API CVQWnd_QureyInfo : public CVQWnd_Base {
public:
    explicit CVQWnd_QureyInfo(TicketAccount& account) : m_account(account) {}

    /// Adds a page, before the window is created. The page is made over the window's account, and whatever else
    /// its desk hands it.
    template <class Page, class... More>
    void AddPage(TicketPage id, std::string_view caption, More&&... more)
    {
        m_pages[id] = MakeWnd<Page>(m_account, std::forward<More>(more)...);
        m_tabBar.AddTabItem({.text = std::string(caption), .id = id});
    }

    /// The captions of the pages that every stock or credit ticket has.
    struct OrderPageCaptions {
        std::string_view cancel, positions, deals, orders;
    };
    /// Adds the stock account's lists of cancellable orders, positions, deals and orders, in this order of tabs. The
    /// futures and option tickets have lists of their own under the same names.
    void AddStockOrderPages(const OrderPageCaptions& captions)
    {
        AddPage<CVQList_KCD>(PAGE_CANCEL, captions.cancel);
        AddPage<CVQList_HoldStock>(PAGE_POSITIONS, captions.positions);
        AddPage<CVQList_Made>(PAGE_DEALS, captions.deals);
        AddPage<CVQList_Order>(PAGE_ORDERS, captions.orders);
    }

    /// The page shown at creation; the positions unless a ticket says otherwise.
    void SetFirstPage(TicketPage page) { m_firstPage = page; }
    /// A stock account's window shows its funds beside the tabs, unless told not to.
    void ShowFunds(bool shown) { m_showsFunds = shown; }
    /// A button at the right end of the tabs that is there with one page only. Before the window is created.
    void AddPageButton(TicketPage page, std::string_view caption, std::function<void()> pressed)
    {
        m_pageButtons.push_back({page, std::string(caption), std::move(pressed)});
    }

    void ShowPage(int page) override;
    /// F3 to F7 turn the pages, and '/' cancels all orders. True when the key was one of them.
    bool OnPageKey(UINT key);
    /// A page by its id; null for one that the window lacks.
    CVQWnd* Page(int id) const { return m_pages.contains(id) ? m_pages.at(id).get() : nullptr; }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    TicketAccount& m_account;
    std::map<int, OwnedWnd<CVQWnd>> m_pages;
    struct PageButton {
        TicketPage page;
        std::string caption;
        std::function<void()> pressed;
        VQCtrlGroup_Item* item = nullptr;
    };

    TicketPage m_firstPage = PAGE_POSITIONS;
    bool m_showsFunds = true;
    VQCtrlGroup_Item* m_funds = nullptr;
    std::vector<PageButton> m_pageButtons;
};

/// A ticket's main window: the pages on the left, the order window on the right, and the accounts that both use.
class TT_API TicketWindow : public CVQWnd_Base {
public:
    /// Leaves the order window out. Call it before the window is created.
    void SetModeShow(bool hideOrderWindow) { m_hideOrderWindow = hideOrderWindow; }
    /// Takes a login or logout. When its last account has gone, the view that holds the window closes, unless told not
    /// to: a window that shares its view with windows of other accounts.
    void SetLinkStatus(WPARAM event, const ACCTLINKINFO& link);
    void KeepViewWithoutAccounts(bool keep) { m_keepsView = keep; }
    void SetStockCode(const SecurityKey& security);
    /// Puts the keyboard into the code box, unless the user already works inside the ticket.
    void FocusOrderEntry();
    /// Makes an account current, if the ticket has it.
    void SelectAccount(int link, std::string_view accountNumber);
    /// Shows the working orders, in whichever window of pages has them.
    void ChangePage2KCD();

    CUserInfoMgr& GetUserInfoMgr() { return m_account.Registry(); }
    std::span<const ACCTINFO> GetAcctInfo() { return GetUserInfoMgr().GetAcctInfoByType(m_account.Type()); }

protected:
    TicketWindow(AcctType type, TicketPage pageAfterOrder);
    virtual OwnedWnd<OrderSide> MakeOrderWindow() = 0;
    /// Logs in the accounts of further types too, whose orders the order window also sends. Before creation.
    void AlsoServe(int types) { m_alsoServed = types; }

    void CreateCtrl() override;
    /// Keeps the funds of a window without its order window current.
    void OnTimer(UINT id) override;
    /// The pages and the order window share what a ticket with more above them leaves.
    void ResetCtrlPos(const CRect& area) override;

    /// Null when the window has none.
    OrderSide* OrderWindow() const { return m_orderWindow.get(); }
    /// A window of pages beside `m_pages`, whose pages the same keys turn and whose orders '/' cancels.
    void TurnPagesOf(CVQWnd_QureyInfo& window) { m_keyedPages.push_back(&window); }

    /// The keys that turn pages and cancel, wherever the keyboard is in the ticket.
    bool PreTranslateMessage(MSG& message) override;

    TicketAccount m_account;
    CVQWnd_QureyInfo m_pages{m_account};

private:
    OwnedWnd<OrderSide> m_orderWindow;
    std::vector<CVQWnd_QureyInfo*> m_keyedPages{&m_pages};
    TicketPage m_pageAfterOrder;
    bool m_hideOrderWindow = false;
    bool m_keepsView = false;
    int m_alsoServed = 0;
};

/// A point of use that the log counts: what was used, and its id.
struct UsagePoint {
    std::uint32_t source = 0;  ///< the ticket's module among the log's senders
    std::string_view name, id;
};

/// A dock view that a ticket's main window fills, over the accounts of `AccountType`, whose logins it hears.
template <class Window, int AccountType>
class TicketView : public LinkEventView<CVQView, AccountType> {
public:
    /// `shownUsage`, where the ticket names one, is logged each time the view is shown.
    explicit TicketView(UsagePoint shownUsage = {}) : m_shownUsage(shownUsage) {}

    Window& Ticket() { return m_ticket; }

protected:
    int OnCreate() override { return m_ticket.CreateDocked({}, *this) ? 0 : -1; }
    void OnShowWindow(bool shown) override
    {
        if (shown && !m_shownUsage.id.empty())
            LogUsagePoint(m_shownUsage.source, m_shownUsage.name, m_shownUsage.id);
    }
    // Opening a ticket is for typing an order.
    void OnActivateVQView(bool active) override
    {
        if (active)
            m_ticket.FocusOrderEntry();
    }

    void OnLinkEvent(LinkEvent event, const ACCTLINKINFO& link) override { m_ticket.SetLinkStatus(event, link); }

private:
    UsagePoint m_shownUsage;
    Window m_ticket;
};

/// The account that another plug-in wants a ticket to show.
struct TicketAccountChoice {
    int nAcctType = 0;
    int nLinkId = -1;
    FixedText<16> szAcctNo;
};
/// A command of the tickets' resources: wParam points to a TicketAccountChoice.
inline constexpr std::uint32_t RESCMD_TICKET_SELECT_ACCOUNT = 5002;

/// Brings the ticket of the account's type to the front with that account current, as a desk asks of it. Nothing
/// happens for a type that has no ticket, or when its plug-in is not loaded.
TT_API void ShowTicketOfAccount(const ACCTINFO& account);

/// What a ticket offers as each user's document opens: its module to the trade channel under `module`, and its view
/// `View` to the frame, in the view menu under `title` and at first `size` large, hearing the logins of its accounts.
template <class View>
void OfferTicketView(int viewId, const char* module, std::string_view title, CSize size)
{
    tradechannel::RegisterModule(viewId, module);
    LoadDockView(
        {.id = viewId, .title = std::string(title), .viewClass = RuntimeClassOf<View>(), .size = size, .listed = true});
    HearLinkEvents<View>(viewId);
}

/// The resource of a ticket plug-in, whose view `View` with the id `ViewId` takes the account that a desk chooses.
template <class View, int ViewId>
class TicketResource : public CVQResource {
public:
    CommandValue ResourceData(const ResourceCommand& command) override
    {
        if (command.id == RESCMD_TICKET_SELECT_ACCOUNT)
            SelectAccount(command.wParam.As<const TicketAccountChoice*>());
        return 0;
    }

private:
    static void SelectAccount(const TicketAccountChoice* choice)
    {
        if (auto* view = choice ? dynamic_cast<View*>(ActiveVQView(ViewId)) : nullptr)
            view->Ticket().SelectAccount(choice->nLinkId, choice->szAcctNo);
    }
};

}  // namespace tt::trading
