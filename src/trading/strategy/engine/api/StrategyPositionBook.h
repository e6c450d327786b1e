#pragma once

// Arbitrage positions: each runs one strategy with real orders, opening its legs and later closing them, on a
// worker of its own that follows the broker's answers. StrategyPositionBook keeps them all, with their heads, and their
// files.

#include "base/Paths.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/PositionBook.h"
#include "trading/strategy/engine/api/PostingObserver.h"
#include "trading/strategy/engine/api/StrategyRecords.h"

#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tt::strategy {

/// A detail row with its order records, as the windows read it.
struct TLLeg {
    STRATEGYTLLEG row;
    std::vector<TLOrderRecord> orders;
    /// Of a position read from its files: its order went out before, and neither a report nor the account's orders
    /// of the day know it (yet).
    bool outcomeUnknown = false;
    /// The order that never went out came after the leg's last order was cancelled: a chase or re-order cut short.
    bool cutAfterCancel = false;
    /// Of a position read from its files: the leg was marked as sending when they were written, and neither has a
    /// report of that order come since nor has the leg been sent again.
    bool sentBeforeRead = false;
};

class StrategyAccounts;
class StrategyMgr;
class StrategyPosition;

class TT_API StrategyPositionBook : public PostingObserver,
                                    public trading::PositionBook<STRATEGYTLHEAD, StrategyPosition> {
public:
    /// The positions trade through the managers of the current account of `accounts`, open the strategy that
    /// `strategies` has picked, and value their legs at `quotes`.
    StrategyPositionBook(const StrategyAccounts& accounts, const StrategyMgr& strategies, trading::DeskQuotes& quotes);
    ~StrategyPositionBook() override;

    /// Restores every position folder on a worker, then starts the totals worker; once until StopAll.
    void LoadAll();
    /// Opens a position from a request in phase 0 and its completed legs; its id, or 0 when nothing was opened, and
    /// then, when asked, the reason for the user.
    std::int64_t OpenTL(const STRATEGYTLHEAD& request, std::span<const STRATEGYLEG> longLegs,
                        std::span<const STRATEGYLEG> shortLegs, std::string* refusal = nullptr);
    /// Starts closing the position that a request in phase 2 names, with the close panel's legs. The position's
    /// worker is kept from refreshing by taking its lock, never by waiting for an answer. False when nothing
    /// started.
    bool CloseTL(const STRATEGYTLHEAD& request, std::span<const STRATEGYTLLEG> longLegs,
                 std::span<const STRATEGYTLLEG> shortLegs);
    /// Deletes a position, its worker and its files.
    bool DeleteTL(std::int64_t id);

    void SetCurTL(std::int64_t id);
    std::int64_t GetCurTLId() const;
    void SetShown(bool shown);

    /// Copies for the windows; the heads in the order their positions were opened, the newest last.
    std::vector<STRATEGYTLHEAD> GetTLHeadList() const;
    std::optional<STRATEGYTLHEAD> GetCurTLHead() const;
    std::vector<TLLeg> GetTLLegData(std::int64_t id, LegList list) const;
    std::vector<TLLeg> GetCurTLLegs() const;
    std::vector<tagAns_Fun1025> GetCurTLOrders() const;
    std::vector<tagAns_Fun1024> GetCurTLOrders1024() const;

    /// Takes the published strategies' state, dates, text and name into the heads of their positions.
    void UpdateTLHeads(std::span<const STRATEGYHEAD> strategies);
    /// Sends the orders of a position's legs again, as the windows changed them (quantity, price, side, credit
    /// kind); legs whose last order is still on its way are left. False for an unknown position.
    bool SendLegOrders(std::int64_t id, std::span<const STRATEGYTLLEG> rows);
    /// Whether the leg's last order is still on its way, so that it must not be sent again.
    bool IsLegReportPending(std::int64_t id, std::string_view code) const;
    /// The windows sent (false) or failed to send (true) orders of the positions' tags.
    void MarkOrdersSent(std::span<const tagReq_Fun1011> records, bool failed);
    /// An order of a leg went out outside the position (a chase), or will not (failed): the position whose order tag
    /// it carries counts it, or no longer.
    void MarkLegOrder(std::string_view orderTag, std::string_view code, int quantity, bool failed);
    void MarkCurAcctTLHeads();
    /// Stops and joins every worker and ends the quote subscription; when the view goes.
    void StopAll();
    void Resubscribe();

    /// Refreshes the heads' totals once, as the totals worker does every 2 s.
    void RefreshTotals();

private:
    // What the book asks of the engine.
    std::optional<STRATEGYTLHEAD> ReadHead(const Path& folder) const override;
    std::optional<STRATEGYTLHEAD> HeadOfDetail(const Path& folder, std::int64_t id) const override;
    std::string BatchOf(const STRATEGYTLHEAD& head) const override { return head.orderTag.str(); }
    /// Of its opening or its closing.
    std::function<bool(std::string_view group)> OfBatch(const STRATEGYTLHEAD& head) const override;
    std::vector<trading::KeptAccount> KeptAccounts(const Found& found) const override;
    trading::PositionFileTexts FileTexts() const override;
    void Log(std::string_view text, std::string_view batch, bool failed) const override;
    /// Reads a position's detail, or, of one whose file was damaged, makes it on the account whose orders of the day
    /// carry its tag, its legs made again from them when they were lost, and writes its files before its worker
    /// starts; lists it and starts its worker.
    trading::Adoption Adopt(Found& found) override;
    void Reserve(const STRATEGYTLHEAD& head) override;
    void Pass() override { RefreshTotals(); }

    void StopWorkers();
    /// Lists a position read back and starts its worker.
    void AddLoaded(std::unique_ptr<StrategyPosition> position);
    const StrategyAccounts& m_accounts;
    const StrategyMgr& m_strategies;
    trading::DeskQuotes& m_quotes;
    struct State;
    std::unique_ptr<State> m_state;
};

/// "正在开仓(40.00%)" and the like; "状态未知" while a position read back has not taken up its orders of the day, and
/// "账号66040001未登录" (or "…连接中断") while its own account cannot tell them.
TT_API std::string FormatTLProgress(const STRATEGYTLHEAD& head);
/// Whether what a position shows of its orders is what its account says now.
inline bool OrdersKnown(const STRATEGYTLHEAD& head)
{
    return !head.ordersUnread && head.accountDown == ACCOUNT_UP;
}

}  // namespace tt::strategy
