#pragma once

// "账户自助交易": the margin account that the desk trades with, as the trading family shows one: its lists under tabs
// on the left and its order window on the right. Beside its positions, "一键平仓" sells a share of every holding.

#include "frameworkapi/quoteengine/Quote.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/strategy/desk/Module.h"
#include "trading/tickets/common/api/TicketWindow.h"

#include <array>
#include <span>

namespace tt::strategy::desk {

/// One holding as the close-all dialog sells it.
struct CloseAllItem {
    std::string code, name;
    std::string market;       ///< as the quotes know it
    std::string orderMarket;  ///< as the orders name it
    int available = 0, holding = 0;
    double last = 0, cost = 0, profit = 0;
    int orderQty = 0;
    int orderPrice = 0;  ///< × 10000
    bool atUpperLimit = false;
};

/// The shares of each holding that "平仓数量" offers, as divisors of the available quantity.
struct CloseShare {
    std::string_view text;
    int divisor;
};
inline constexpr std::array<CloseShare, 6> kCloseShares = {
    {{"全部", 1}, {"1/2", 2}, {"1/3", 3}, {"1/4", 4}, {"1/5", 5}, {"1/10", 10}}};

/// What a close-all sells of a holding: the share in whole lots, rounded up, and the whole available quantity when
/// less than a lot would be left, so that no odd lot stays behind.
int CloseQuantity(int available, int divisor);
/// The holdings that can be sold now, in the broker's order.
std::vector<CloseAllItem> CloseAllItems(std::span<const tagAns_Fun1023_1> holdings);
/// The item's last price and whether its order price is at the upper limit, from its quote.
void TakeQuote(CloseAllItem& item, const stock_hq& quote);

/// The sales of one close-all that went out: their batch and each one's code, in the order sent.
struct CloseAllBatch {
    std::string batch;
    std::vector<std::string> codes;
};

/// Asks which of the holdings, as the positions list shows them, to sell, how much and how, and sends the sales of the
/// account in one request. The log names the batch only when the request went out; nothing is returned when none did.
std::optional<CloseAllBatch> RunCloseAllDialog(const trading::DeskQuotes& quotes,
                                               std::span<const tagAns_Fun1023_1> holdings,
                                               trading::TicketAccount& account, CWnd* owner);

/// Follows the sales of a close-all in the order reports and words each one's outcome for the log, once.
class CloseAllReports {
public:
    /// Replaces the batch followed before.
    void Follow(CloseAllBatch batch);
    /// The lines of the sales that these reports settle now.
    std::vector<std::string> Settle(std::span<const struExchangeOrderInfo> reports);
    bool IsWaiting() const { return m_tracker.IsTracking(); }
    std::string_view Batch() const { return m_tracker.Group(); }

private:
    trading::OrderReportTracker m_tracker;
};

/// The extension pane's third tab.
class CVQWnd_AccountSelf : public trading::TicketWindow {
public:
    explicit CVQWnd_AccountSelf(const DeskServices& desk);
    /// Makes the engine's current account the one shown, once the ticket knows it.
    void FollowEngineAccount();
    /// The accounts that the ticket follows, which the trading core's services take.
    trading::CUserInfoMgr& Accounts() { return GetUserInfoMgr(); }

private:
    OwnedWnd<trading::OrderSide> MakeOrderWindow() override;

    DeskServices m_desk;
};

}  // namespace tt::strategy::desk
