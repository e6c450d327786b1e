#pragma once

// The three levels of a batch: a real order as sent to a broker, one account's share of the batch (a group order)
// with its real orders, and the batch itself. Most fields carry the name of the trade store's column; where that name
// is misspelt (iOrderVolumn, szBlokerName, bRadomPrice ...) the field has its own, and the store's binding
// (TradeStore.cpp) alone spells the column.

#include "base/Calendar.h"
#include "base/Export.h"
#include "base/FixedText.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/accounts/groupaccounts/OrderModes.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/TradeValues.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace tt::trading::groupaccounts {

class CAccount;
class CGroupOrder;
class CTask;
class CTaskManager;
class TradeStoreQueue;

/// Real-order states (`chStatus` of a real order). A real order whose whole volume is filled is final whatever its
/// state.
enum OrderStatus : char {
    ORDER_NEW = 0,               ///< not yet reported
    ORDER_REPORTED = '0',        ///< live at the broker
    ORDER_CANCELLED = '1',       ///< final
    ORDER_FAILED = '2',          ///< rejected, final
    ORDER_CANCEL_SENT = 'C',     ///< the user's cancel is under way
    ORDER_CHASE_CANCEL = 'R',    ///< cancelled to be chased
    GROUP_FILLED = 'F',          ///< a group order whose volume is filled, or 0
    GROUP_SEND_FAILED = 'E',     ///< its account refused the send
    GROUP_NO_CHASE_PRICE = 'N',  ///< a chase found no price
    GROUP_CHASED = 'Z',          ///< chase orders went out
    GROUP_LEFT_OUT = 'X',        ///< not ticked when its batch went: it stayed out, and is never complete
};
/// A group order priced 0 shares the code of a reported order: it is never sent.
inline constexpr char GROUP_ZERO_PRICE = '0';

/// Batch states (`nTaskStatus`).
enum TaskStatus : int {
    TASK_NEW = 0,
    TASK_EXECUTING = 1,
    TASK_CHASING = 2,
    TASK_CANCELLED = 4,
    TASK_FINISHED = 5,
};

/// `nOrderSourceFlag`: whence a real order came.
enum OrderSource : int { SOURCE_NONE = 0, SOURCE_FIRST_SEND = 1, SOURCE_CHASE = 2 };

/// Why a real order is cancelled: by the user, or to be ordered again at a fresh price.
enum CancelKind : int { CANCEL_BY_USER = 0, CANCEL_FOR_CHASE = 1 };

/// The side of a batch whose group orders buy and sell.
inline constexpr char SIDE_MIXED = 'A';

/// The sides that buy (a buy, a financed buy, a buy to return borrowed shares) and those that sell.
inline bool IsBuySide(char side)
{
    return side == SIDE_BUY || side == SIDE_FINANCING_BUY || side == SIDE_BUY_TO_RETURN;
}
inline bool IsSellSide(char side)
{
    return side == SIDE_SELL || side == SIDE_LENDING_SELL || side == SIDE_SELL_TO_REPAY;
}

/// A fixed price: the group order keeps the price it has.
inline constexpr int kFixedPriceMode = -9999;

/// The prefix of every batch number of this module.
inline constexpr std::string_view kBatchPrefix = "00E";

/// A real order, and the fields that a group order and a batch share with it.
class TT_API COrderItem {
public:
    virtual ~COrderItem() = default;
    COrderItem() = default;
    COrderItem(const COrderItem&) = default;
    COrderItem& operator=(const COrderItem&) = default;
    COrderItem(COrderItem&&) = default;
    COrderItem& operator=(COrderItem&&) = default;

    /// Cancelled, failed, or filled.
    virtual bool IsFinal() const;
    virtual bool IsFilled() const { return filledVolume == orderVolume; }
    /// Asks its account to cancel it and marks it as being cancelled, also when nothing could be sent; false then.
    virtual bool Cancel(CancelKind kind);
    bool IsCancelled() const { return chStatus == ORDER_CANCELLED; }
    /// Live at the broker: reported, not final.
    bool IsLive() const { return !chOrderNumber.empty() && !IsFinal(); }
    /// A futures close, of older positions ("平仓") or of today's ("平今仓").
    bool ClosesFutures() const { return chOCFlag == OFFSET_CLOSE || chOCFlag == OFFSET_CLOSE_TODAY; }
    /// The qualifier of its kind: futures and options open or close, stocks buy on credit or not.
    char KindFlag() const;
    /// The market by its text, and the trade records' number of it that the lists and the trade store keep.
    void SetMarket(std::string_view market);

    bool bIsSelected = true;
    int nSN = 0;
    FixedText<64> chBrokerID;
    FixedText<64> chAccountID;
    FixedText<64> chUserID;
    char chSide = SIDE_BUY;
    FixedText<32> chCode;
    FixedText<4> chMarket;
    char chMarketType = 0;
    FixedText<64> chObjectName;
    std::int64_t orderVolume = 0;
    double dOrderPrice = 0;
    char chPriceFlag = 0;
    char chOCFlag = 0;
    char chAdditionFlag = 0;
    std::int64_t filledVolume = 0;
    double filledAmount = 0;
    double avgFillPrice = 0;
    char chStatus = ORDER_NEW;
    FixedText<16> chBatchNO;
    FixedText<32> chOrderNumber;
    CAccount* pAccount = nullptr;  ///< looked up by broker and account id when empty
    DateTime stOrderTime;          ///< of the send of a batch
    /// hhmmss: of a batch's send, of a real order the broker's time; -1 before (stored as "nOrderTimeInSeconds"). A
    /// group order keeps its send's time to the millisecond in `sendTime`.
    int nOrderTime = -1;
    int nObjectType = 0;
    int nDec = 4;
    /// A real order's group order, a group order's batch.
    COrderItem* pParent = nullptr;
    FixedText<64> chRemark;
    FixedText<32> chOrderSource;
    int nOrderSourceFlag = SOURCE_NONE;
    std::set<std::string> setSavedDealNo;  ///< fills already in the store
    std::set<std::string> setNewDealNo;    ///< fills counted since the last store write
    int nOrderDate = 0;                    ///< the broker's trading date of the order
    /// Went out before the last start and has not been found among the broker's orders since: whether it reached
    /// the broker, and what became of it, is unknown. Not stored: each start looks again.
    bool bUnconfirmed = false;
};

/// One account's share of a batch in one security, with the real orders that were sent for it.
class TT_API CGroupOrder : public COrderItem {
public:
    CGroupOrder() = default;
    CGroupOrder(const CGroupOrder& other);
    CGroupOrder& operator=(const CGroupOrder& other);
    CGroupOrder(CGroupOrder&&) = default;
    CGroupOrder& operator=(CGroupOrder&&) = default;

    bool IsFilled() const override { return chStatus == GROUP_FILLED; }

    /// The real orders in send order; the last one is the current order. A copy gets copies.
    std::vector<std::unique_ptr<COrderItem>> orders;

    FixedText<24> szAcctName;
    FixedText<128> brokerName;
    std::int64_t availableVolume = 0;
    std::int64_t heldVolume = 0;
    double dAvailFund = 0;
    double dTotalAssets = 0;
    double dHoldRatio = 0;
    double dLastPrice = 0;
    int nMultiplier = 1;  ///< of a futures contract: a point of its price is worth this much in yuan
    /// hhmmssmmm of the send of its real orders; -1 before (stored as "nOrderTimeInSeconds" of its table).
    int sendTime = -1;
    FixedText<64> szTxtStatus;
    double dIncome = 0;
    double dTotalOrderAmount = 0;
    int nErrorOrderCount = 0;
    int nCanCancelOrderCount = 0;
    std::int64_t savedVolume = 0;  ///< kept by the execute window while a limit guard is on
    bool bAccountOk = true;
    bool bAtLimitUp = false;
    bool bAtLimitDown = false;
    int nPriceMode = kFixedPriceMode;
    int nPriceUnits = 0;
    FixedText<32> szPriceModeText = "定价";
    int lotSize = 1;
    std::int64_t iTargetVolume = 0;  ///< the allocator's volume before the rounding and the limits
    std::set<std::string> setErrOrderNo;

    /// A copy of its own fields, without the real orders.
    CGroupOrder WithoutOrders() const;
    /// The account that it goes out from, with the ids and the names that the lists show.
    void SetAccount(CAccount& account);
    /// Its account: its own, else the one of its broker and account id among the accounts of the desk whose registry
    /// has its batch. Outside a registered batch it has only the one that it was made with.
    CAccount* Account();
    /// Whether one of its real orders went out before the start and has not been found at the broker since.
    bool IsUnconfirmed() const;
    /// Nothing of it works at the broker, nor goes out again unless the user chases it: filled, cancelled, refused
    /// or not sent.
    bool IsSettled() const;

    /// Builds the real orders of the first send.
    void SplitOrders();
    /// Status, sums, counters and texts from the real orders. `today` is the trading date.
    void Refresh(const DeskQuotes& quotes, int today);
    /// Counts an error and says why while the account cannot trade; takes it back once it can.
    bool CheckAccount();

    /// Limit flags, quote figures and profit; with `reprice` also the price of a mode moved by `units` ticks, kept
    /// inside the day's limits. Whether the account can trade.
    bool UpdatePrice(const DeskQuotes& quotes, bool reprice, int mode, int units);
    /// The typed price, or with `random` a price on the tick grid between the two; inside the day's limits.
    void SetOrderPrice(const DeskQuotes& quotes, bool random, double price, double otherPrice);
    /// The currency that its funds are counted in: yuan, but for a B share that of its market.
    char FundsCurrency() const;
    /// The account's funds and its position in the security, as they are now.
    void RefreshAccountFigures();
    /// The price of a mode for a volume moved by `units` ticks, inside the limits; 0 when the mode gives none.
    double GetChasePrice(const DeskQuotes& quotes, int mode, std::int64_t volume, int units) const;
    /// Cancels every live real order: the number of cancels that went out; -1 when the account cannot trade.
    int CancelOrders(const DeskQuotes& quotes, CancelKind kind);
    /// Builds the chase orders of the unfilled rest at a price, after the real orders it has, unsent; false when the
    /// account cannot trade or they come to no order.
    bool AddChaseOrders(std::int64_t volume, double price);
    /// Sends the chase orders from `first` on; once they went out, the group order shows the chase's price and
    /// setting. Whether they went out.
    bool SendChase(const DeskQuotes& quotes, std::size_t first, double price,
                   const std::optional<ChasePriceSetting>& choice);
    /// The chase orders from `first` on do not go out: cancelled when the user cancelled the group order before,
    /// otherwise refused.
    void DropChase(std::size_t first);
    /// The batch it belongs to, once it is part of one.
    CTask* Task() const;

private:
    void CopyFields(const CGroupOrder& other);
    /// Orders the unfilled rest again once every real order is settled; called by Refresh.
    void Chase(const DeskQuotes& quotes);
    /// A real order reported after its group order was cancelled is cancelled too.
    void CancelLateReports();
    /// What the real orders add up to; one of an earlier trading day still open is cancelled on the way.
    struct PieceSums {
        std::int64_t made = 0;
        double amount = 0;
        int errors = 0;
        int cancellable = 0;
        bool allFinal = true;
        bool anyUnsent = false;
        bool anyLive = false;
        bool anyUnconfirmed = false;
    };
    PieceSums SumPieces(int today);
    /// The status column: the state with the share filled.
    void ShowStatusText();
};

/// What a group order's volume is worth at its price, in yuan: a contract counts with its multiplier.
TT_API double OrderAmount(const CGroupOrder& order);

/// A batch row: what the batch lists show of a batch.
class TT_API CTaskData : public COrderItem {
public:
    FixedText<64> szTxtStatus;
    FixedText<128> chAllocName;
    FixedText<64> chPrimitiveAllocName;
    FixedText<64> allocationParameters;
    bool randomPrice = false;
    double dOtherPrice = 0;
    double dOrderAmount = 0;
    FixedText<64> chAccountName;
    int nTaskStatus = TASK_NEW;
    CTask* pSourceTask = nullptr;  ///< on a row copy: the live batch
    int nCanCancelOrderCount = 0;
    int nErrorOrderCount = 0;
    int nAccountCount = 0;
    double dIncome = 0;
    int nSelectedGroupOrderItems = 0;
    double dLastPrice = 0;
    FixedText<64> szCombinationName;
    int nFirstOrderDate = 0;
    bool bNoBuyAtLimitDown = false;
    bool bNoSellAtLimitUp = false;
};

/// A live batch: its row, its group orders and what it has taken in of the answers. The batch lock guards all of it.
class TT_API CTask : public CTaskData, public std::enable_shared_from_this<CTask> {
public:
    CTask() = default;
    /// A copy for the store or a list: the same group orders, each with copies of its real orders.
    CTask(const CTask& other);
    CTask& operator=(const CTask&) = delete;

    bool IsFinished() const { return nTaskStatus == TASK_FINISHED; }

    /// Cancels the live orders of every ticked group order, under the batch lock when `lock`; how many cancels went
    /// out.
    int CancelBatch(const DeskQuotes& quotes, CancelKind kind, bool lock);
    /// Cancels what is open and orders the unfilled rest again by the settings, group order by group order as
    /// its cancels are confirmed.
    void ChaseBatch(const DeskQuotes& quotes, std::vector<PriceModeRecord> settings);

    std::vector<CGroupOrder> groupOrders;
    std::set<std::string> processedOrderKeys;
    std::set<std::string> processedDealKeys;
    std::set<std::string> processedReportKeys;
    std::string progressLine;
    /// The price source and offset of each kind of order for a chase.
    std::vector<PriceModeRecord> chaseSettings;
    /// Counts the chases and cancels asked of the batch: a chase that waits for the store goes on only while no other
    /// was asked since.
    int chaseAsked = 0;
    /// Where its changes are kept; none in memory only.
    TradeStoreQueue* pStore = nullptr;
    /// The registry that it is live in, which sends its chases once the store holds them; none on a copy.
    CTaskManager* pManager = nullptr;

    /// The side of the group orders: SIDE_MIXED when they differ, none without group orders.
    void UpdateSide();
    /// While the batch is new: its volume and what it is worth over the ticked group orders.
    void RecalcOrderTotals();
    /// The security when every group order trades the same one, also when there is none; its decimals become the
    /// batch's.
    bool GetSingleSecurity(const DeskQuotes& quotes, std::string& code, std::string& market);
    /// Every group order's volume becomes that share of its available volume, in whole lots below 1.
    void SetVolumeFraction(const DeskQuotes& quotes, double fraction);
    /// The securities of the group orders, each once, as (market, code).
    std::vector<std::pair<std::string, std::string>> GetSecurities() const;

    /// The group orders of an account in a security, found through an index that follows the group orders.
    std::span<const std::size_t> GroupOrdersOf(std::string_view accountId, std::string_view code);

private:
    std::unordered_map<std::string, std::vector<std::size_t>> m_orderIndex;
    std::size_t m_indexed = 0;  ///< the number of group orders that the index was built for
public:
    mutable std::recursive_mutex lock;
};

}  // namespace tt::trading::groupaccounts
