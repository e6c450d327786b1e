#pragma once

// One combination order in memory: its legs with the orders sent for each, kept up to date from its account's
// answers, and its two files.

#include "base/Paths.h"
#include "base/Result.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/baskets/basketorders/AccountAnswers.h"
#include "trading/baskets/basketorders/api/CombRecords.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/FiledSending.h"
#include "trading/core/api/TradeValues.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace tt::trading::basketorders {

/// A leg with the orders sent for it. The stored record's pointer word stays 0; the reports live here.
struct CombLeg {
    COMBLEG row;
    std::vector<LEGORDERREPORT> reports;
    /// Of an order read from its files: the leg awaited a report when they were written, and neither has a report
    /// come since nor has the leg been sent again.
    bool sentBeforeRead = false;
};

/// What a leg needs of its quote.
struct LegQuote {
    double latest = 0;
    double previousClose = 0;
};
/// Reads a quote; nothing for an unknown code.
using LegQuoteReader = std::function<std::optional<LegQuote>(std::string_view code, std::string_view market)>;
/// The desk's: the two fields of each quote.
LegQuoteReader LegQuotesOf(const DeskQuotes& quotes);

/// The file names in an order's folder.
inline constexpr std::string_view kHeadFile = "CombOrderHead.head";
inline constexpr std::string_view kLegFile = "BasketOrders.Detail";

class CCombOrderData {
public:
    /// A deal as it is known once: its code, contract number and deal number.
    using DealKey = std::array<char, 92>;

    /// `folder` is the order's own folder.
    explicit CCombOrderData(Path folder = {});

    /// Takes the legs of a new order; false without legs.
    bool SetOrder(std::int64_t id, int notifyTarget, std::vector<CombLeg> legs);
    /// Reads the leg file of a stored order; fails, with the reason, when the file is missing or damaged, holds no
    /// legs, or the head was never opened.
    Status Load(const COMBORDERHEAD& head);
    /// Writes the leg file, when there are legs, unless the order was deleted.
    Status Save() const;
    /// Writes the order's head file into its folder, unless the order was deleted.
    Status WriteHead(const Path& folder, const COMBORDERHEAD& head) const;
    /// The leg file's content as `Save` writes it; nothing without legs or once the order was deleted.
    std::optional<FileImage> LegFile() const;
    /// Ends the order's own writes before its files are removed: a `Save` under way finishes first, and none follows,
    /// so that no pass that still holds the order brings its folder back.
    void EndFiles();
    /// Takes a stored order whose leg file is missing or damaged: it has no legs until a refresh finds the orders of
    /// its group among its account's orders of the day and makes its legs from them.
    void AwaitLegs(const COMBORDERHEAD& head);
    /// Still without the legs that `AwaitLegs` waits for.
    bool LegsLost() const;

    /// One refresh from the account's answers of this pass: reports, fills, withdrawals, cancellable orders, and the
    /// figures of each leg. True when new reports or deals were taken.
    bool Refresh(const AccountAnswers& answers, const LegQuoteReader& quotes);

    /// Copies for windows and totals, taken under the lock.
    std::vector<CombLeg> GetLegs(bool withReports) const;
    std::vector<COMBLEG> LegRows() const;
    std::vector<tagAns_Fun1027> Deals() const;
    std::vector<tagAns_Fun1025> GetCancellable() const;
    std::vector<tagAns_Fun1024> Orders() const;

    /// Kind 0 adds to the leg's outstanding quantity (an order accepted for it); any other kind takes the quantity off
    /// (a chase given up), and the leg is followed on while another of its orders works.
    void AdjustOutstanding(std::string_view code, std::int32_t quantity, int kind);
    /// Applies a change to the legs under the lock, as a re-order or a close does.
    void UpdateLegs(const std::function<void(std::vector<CombLeg>&)>& change);

    std::int64_t Id() const { return m_orderId; }
    const Path& Folder() const { return m_folder; }
    int ReportsAdded() const;
    /// While false the order is not refreshed (a close is being recorded).
    void SetActive(bool active) { m_active = active; }
    bool IsActive() const { return m_active; }
    /// Windows following the order read its order rows too.
    void SetFollowers(int followers) { m_followers = followers; }

private:
    bool MatchOrderReports(const AccountAnswers& answers);
    void TakeReport(CombLeg& leg, const struExchangeOrderInfo& row);
    void RebuildLegs(const AccountAnswers& answers);
    void TakeUpDayOrders(const AccountAnswers& answers);
    bool UpdateFills(const AccountAnswers& answers);
    void UpdateCancellable(const AccountAnswers& answers);
    void UpdateOrders(const AccountAnswers& answers);
    void UpdatePositions(const AccountAnswers& answers);
    using LegQuotes = std::unordered_map<std::string, LegQuote>;
    void RecalcLegs(const LegQuotes& quotes);
    void IndexLegs();
    CombLeg* FindLeg(std::string_view code);

    mutable std::mutex m_mutex;       ///< over the legs and the stores
    mutable std::mutex m_filesMutex;  ///< over a direct write of the leg file and the end of the files
    bool m_filesEnded = false;        ///< under both locks
    Path m_folder;
    std::int64_t m_orderId = 0;
    int m_notifyTarget = 0;
    std::atomic<bool> m_active = true;
    std::atomic<int> m_followers = 0;
    std::vector<CombLeg> m_legs;
    std::unordered_map<std::string, std::size_t> m_legByCode;
    std::vector<tagAns_Fun1027> m_deals;  ///< every deal taken into a leg, each once
    struct DealKeyHash {
        std::size_t operator()(const DealKey& key) const
        {
            return std::hash<std::string_view>()(std::string_view(key.data(), key.size()));
        }
    };
    std::unordered_set<DealKey, DealKeyHash> m_dealKeys;
    std::vector<tagAns_Fun1025> m_cancellable;
    std::vector<tagAns_Fun1024> m_orders;
    int m_reportsAdded = 0;
    std::size_t m_dealRowsSeen = 0;  ///< of the account's deals, at the last pass
    /// Of an order read from its files: when it was read. An order of its group sent before then may have gone out
    /// without its report being written (the program was ended at once), and its report will never come again: the
    /// account's orders of the day stand for it.
    std::optional<std::pair<int, int>> m_storedBefore;  ///< date and time
    std::optional<COMBORDERHEAD> m_lostLegsOf;          ///< the head of an order that awaits its legs
};

/// Reads the head file of an order folder; fails, with the reason, for a missing file as for a damaged one.
Result<COMBORDERHEAD> LoadHead(const Path& folder);
/// The head of a stored order whose head file was lost, as far as its legs tell it: its group, side, round, dates,
/// fund account and scale. Its name and size in units are not known any more.
COMBORDERHEAD HeadOfLegs(std::int64_t id, std::span<const COMBLEG> legs);
/// Writes it; nothing for a head without id, group code or fund account.
Status SaveHead(const Path& folder, const COMBORDERHEAD& head);
/// Its content as `SaveHead` writes it; nothing for such a head.
std::optional<FileImage> HeadFile(const Path& folder, const COMBORDERHEAD& head);

/// A share done, 0 to 1, as a whole percent, rounded, but never up to 100 before it is done: 99.7% of an order whose
/// halted member was left out reads 99%, where 100% would say that it is done.
inline int PercentReached(double share)
{
    return static_cast<int>(ShownPercent(share * 100, 0));
}

/// Whether an order report tells of a refusal: such an order never worked.
inline bool IsRefused(const struExchangeOrderInfo& report)
{
    return report.szResult.view().starts_with(TRADE_RESULT_REFUSED);
}

/// What the orders of a leg's round have filled: its closes in the closing round, else its fills less the held stock
/// that it used, which counts as filled but was never ordered. Measured against the leg's order quantity.
inline std::int64_t OrderedFilled(const COMBLEG& leg)
{
    return leg.round == COMB_ROUND_CLOSE ? leg.closedQty : leg.filledQty - leg.inventoryUsed;
}

/// Whether an order of the leg's round may still work at the broker: more of it is outstanding than its orders filled.
/// The one rule for when a leg's orders are done.
inline bool HasWorkingOrders(const COMBLEG& leg)
{
    return leg.outstandingQty > OrderedFilled(leg);
}

/// Takes an order of the leg that came to nothing (refused, or its chase given up) off what is outstanding. The leg is
/// no longer followed unless another of its orders still works, whose cancels and deals it then follows on.
inline void TakeOffOutstanding(COMBLEG& leg, std::int32_t quantity)
{
    leg.outstandingQty =
        static_cast<std::int32_t>(std::max(OrderedFilled(leg), std::int64_t{leg.outstandingQty} - quantity));
    leg.tracking = HasWorkingOrders(leg) ? LEG_TRACK_WORKING : LEG_TRACK_NONE;
}

}  // namespace tt::trading::basketorders
