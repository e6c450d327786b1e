#pragma once

// The pair desk's window: the accounts in use, the pair stock ticket, the pair panel and the pair futures ticket side
// by side, and below them the stock (or credit) and the futures ticket with their lists.

#include "trading/core/api/HeldAccount.h"
#include "trading/pairs/pairdesk/Module.h"
#include "trading/pairs/pairdesk/PairTickets.h"
#include "trading/tickets/credit/api/CreditTicket.h"
#include "trading/tickets/futures/api/FuturesTicket.h"
#include "trading/tickets/stock/api/StockTicket.h"

namespace tt::trading::pairs {

/// What the pair panel shows of the two legs, in yuan; the basis in points, and only for a fund.
struct PairFigures {
    double stockAmount = 0;    ///< stock quantity × its order price
    double futuresAmount = 0;  ///< lots × the futures order price × the multiplier
    std::optional<double> basis;
    /// What the pair adds to the market's exposure: the stock amount and the index's value of the lots, each with
    /// the sign of its direction (a buy adds, a sell takes away).
    double exposure = 0;
    double net = 0;  ///< the futures amount less the stock amount
};
/// The contract's value of one index point: 200 for IC, else 300.
int FuturesMultiplier(std::string_view contract);
PairFigures FiguresOf(const PairStockTicket& stock, const PairFuturesTicket& futures);

class CVQWnd_PairDesk : public CVQWnd_Base {
public:
    explicit CVQWnd_PairDesk(const DeskServices& desk);
    ~CVQWnd_PairDesk() override;

    /// A login or logout from the home page. When the last account of the three kinds has gone, the view closes.
    void OnLinkStatus(WPARAM event, const ACCTLINKINFO& link);
    void ApplyTemplate(int number);
    /// "一键下单": both legs after one question, the stock leg first.
    void OnOneKeyOrder();
    /// Brought forward for an order, as a ticket is: the keys go to the stock leg's code, unless the desk has them.
    void FocusOrderEntry();
    /// Reloads the futures contracts of the main futures ticket, after the code table changed.
    void ReUpLoadStock() { m_futuresMain.ReUpLoadStock(); }

    PairStockTicket& StockTicket() { return m_stockTicket; }
    PairFuturesTicket& FuturesTicket() { return m_futuresTicket; }
    bool IsCreditMode() const { return m_creditMode; }
    /// Opens the settings pages of the view.
    std::function<void()> onSettings = [] {};

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDraw(CDC& dc) override;
    void OnShowWindow(bool shown) override;
    void OnTimer(UINT id) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    void CreateAccountBar();
    void CreatePanel();
    void OnAccountNotice(const ACCTNOTIFYINFO& notice);
    void FillStockAccounts();
    /// The account of the stock box: a stock account, or one of the credit accounts behind them.
    void SelectStockAccount();
    void SelectFuturesAccount();
    void AskFunds();
    void ShowFunds();
    void ShowPair();
    /// The accounts that the two legs go through, as they are logged in now.
    struct PairAccounts {
        ACCTINFO stock, futures;
    };
    /// The accounts of these numbers, when neither leg would be refused on its own; else says why, and that neither
    /// goes.
    std::optional<PairAccounts> LegsMayGo(std::string_view stockAccount, std::string_view futuresAccount);
    /// Sends the two legs; the text of the log, or nothing when the pair did not go out whole.
    std::optional<SentLeg> SendPairOrder(const PairAccounts& accounts);
    /// The main tickets below turn to their cancellable orders.
    void ShowCancellable();
    /// The main ticket of the stock side: the stock or the credit ticket.
    TicketWindow& StockSideMain()
    {
        return m_creditMode ? static_cast<TicketWindow&>(m_creditMain) : static_cast<TicketWindow&>(m_stockMain);
    }

    DeskServices m_desk;
    TicketAccount m_stock{ACCT_TYPE_STOCK, m_desk.accounts};
    TicketAccount m_credit{ACCT_TYPE_CREDIT, m_desk.accounts};
    TicketAccount m_futures{ACCT_TYPE_FUTURES, m_desk.accounts};
    PairStockTicket m_stockTicket{m_stock, m_credit, m_desk.quotes};
    PairFuturesTicket m_futuresTicket{m_futures, m_desk.quotes};
    stock::CVQWnd_StockTicket m_stockMain;
    credit::CVQWnd_CreditTicket m_creditMain;
    futures::CVQWnd_FuturesTicket m_futuresMain;

    bool m_accountsLoaded = false;
    bool m_creditMode = false;
    int m_stockIndex = 0;
    HeldAccount m_heldStock;  ///< what the stock box shows, found again when accounts log out or in
    int m_futuresIndex = 0;
    CRect m_bar, m_panel;

    VQCtrlGroup_Item *m_stockKind = nullptr, *m_stockBox = nullptr, *m_futuresBox = nullptr;
    /// The funds of the bar: available, assets and value of the stock side, the sum, the futures available, equity
    /// and risk.
    struct Fund {
        VQCtrlGroup_Item *label = nullptr, *value = nullptr;
    };
    Fund m_funds[7];
    VQCtrlGroup_Item *m_stockAction = nullptr, *m_stockCode = nullptr, *m_stockAmount = nullptr;
    VQCtrlGroup_Item *m_futuresAction = nullptr, *m_futuresCode = nullptr, *m_futuresAmount = nullptr;
    VQCtrlGroup_Item *m_basis = nullptr, *m_exposure = nullptr, *m_net = nullptr;
    std::vector<VQCtrlGroup_Item*> m_panelItems;
};

}  // namespace tt::trading::pairs
