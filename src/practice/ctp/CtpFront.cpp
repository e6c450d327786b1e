/*
 * Listens on a local port for futures trading programs and serves them from a paper broker,
 * translating the interface's requests into the broker's fixed records and the records back into
 * answers. FrontLink handles one connection: it cuts the byte stream into messages, keeps the
 * login and answers through State::Answer. State is shared by the links and two threads: the
 * worker turns the broker's change notices into order and trade reports, and the sender releases
 * delayed answers. The broker answers asynchronously, and State::Ask turns that into a blocking
 * call, which must therefore not be made on the broker's own thread. State::mutex is the outermost
 * lock: a link's session lock, the held queue's lock and the change lock may be taken under it,
 * not the other way round.
 */
#include "practice/ctp/CtpFront.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/net/VZNetWork.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/tradechannel/FuturesRecords.h"
#include "practice/ctp/FrontBooks.h"
#include "practice/ctp/Wire.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <span>
#include <thread>

namespace tt::practice::ctp {
namespace {

// Goes out in the login answer and in each order. Together with the session id and the order
// reference it is what a client of this interface recognises its own orders by.
constexpr int kFrontId = 1;
// Told to clients as the contracts' margin ratio and used for the margin of position rows. The
// account's total margin is not worked out from it but comes from the broker's funds record, so
// changing it here moves only the former two.
constexpr double kMarginRatio = 0.12;
// Given to an account's bank side at its first transfer or balance query. It lives in State's
// memory only, so a new front starts from this sum again.
constexpr double kOpeningBankBalance = 1'000'000;
/// More than any account holds: a larger amount is a typing slip, and would overflow the ledger's fen.
constexpr double kMostTransfer = 1e12;

/// A sum that a bank moves: at least a fen, and a number.
bool IsTransferAmount(double yuan)
{
    // 0.005 yuan is half a fen, the least that rounds to a whole one, so 0.004 is refused.
    // Negative sums fail as well, which matters because Transfer takes the direction from the call
    // and sets the sign itself.
    return std::isfinite(yuan) && yuan >= 0.005 && yuan <= kMostTransfer;
}

/// The banks that the pretend transfer service knows, and the one every account is registered with.
struct Bank {
    const char* id;
    const char* name;
};
constexpr Bank kBanks[] = {
    {"1", "工商银行"}, {"2", "农业银行"}, {"3", "中国银行"}, {"4", "建设银行"}, {"5", "交通银行"}};
// Transfer refuses any other bank id, and the register query names this bank, so both must go on
// using the same constant.
constexpr const char* kRegisteredBank = "1";

// The id must not be zero: a zero errorId is what Transfer reads as "no refusal".
RspInfo Error(int id, std::string_view text)
{
    return {.errorId = id, .errorMsg = text};
}

std::string DateText(int date)
{
    // Takes a date as one number, year first, so 20250307 becomes "20250307". Zero comes out as
    // eight zeros, not as an empty text.
    return Format("%08d", date);
}

int TimeNumber(std::string_view text)
{
    // Reads the digits around the separators, so "09:30:15" becomes 93015 and times compare as
    // plain numbers. A text shorter than eight characters counts as 0, earlier than any time of
    // the day.
    return text.size() >= 8
               ? ToInt(text.substr(0, 2)) * 10000 + ToInt(text.substr(3, 2)) * 100 + ToInt(text.substr(6, 2))
               : 0;
}

// From the broker's record to the interface; RecordHedge goes the other way. A value that is
// neither hedging nor arbitrage is told as speculation.
char HedgeOfRecord(char hedge)
{
    return hedge == HEDGE_HEDGING ? kHedgeHedge : hedge == HEDGE_ARBITRAGE ? kHedgeArbitrage : kHedgeSpeculation;
}

/// The part of a holding that was opened today, and what it cost.
struct TodayPart {
    int quantity = 0;
    // Includes the contract multiplier, so that Positions can subtract it from the whole holding's
    // cost.
    double cost = 0;
};

/// Today's part follows from the day's deals: a close of today's takes from today's opening, any other close takes
/// from yesterday's holding first, as the exchanges count it.
TodayPart TodayPartOf(const tagAns_Fun1115_1& holding, std::span<const tagAns_Fun1121> deals, int multiplier)
{
    // A deal that closes a holding runs against it: a long holding is closed by sells, a short one
    // by buys.
    const char closingSide = holding.cDirection == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
    int opened = 0, closedToday = 0, closedOther = 0;
    double openedValue = 0;
    for (const tagAns_Fun1121& deal : deals) {
        // A deal counts only for the holding with the same contract and the same hedge flag, as
        // the two flags are held apart. Rows of another category or without a quantity are no
        // fills.
        if (deal.szCode != holding.szCode || deal.cHedge != holding.cHedge || deal.cOrderCategory != CATEGORY_NORMAL ||
            deal.nDealQty <= 0)
            continue;
        if (deal.cOpenClose == OFFSET_OPEN && deal.cDirection == holding.cDirection) {
            // Later closes do not reduce this sum: it is kept for the average price of all that
            // was opened today.
            opened += deal.nDealQty;
            openedValue += PriceValue(deal.nDealPrice) * deal.nDealQty;
        } else if (deal.cOpenClose != OFFSET_OPEN && deal.cDirection == closingSide) {
            (deal.cOpenClose == OFFSET_CLOSE_TODAY ? closedToday : closedOther) += deal.nDealQty;
        }
    }
    const int held = holding.nHoldQty;
    // Runs the day backwards to what was held before it. Holding 3 now, with 4 opened and 3 closed
    // by plain closes, gives 3 - 4 + 3 = 2 from yesterday.
    const int yesterdays = std::max(0, held - opened + closedToday + closedOther);
    // The plain closes that yesterday's holding could not cover. With 3 closed and 2 from
    // yesterday, 1 came out of today's opening.
    const int closedFromToday = closedOther - std::min(closedOther, yesterdays);
    // In the same example 4 opened less 1 leaves 3 of today's, the whole holding. The clamp keeps
    // the result between none and all of it if the deals and the holding disagree, and needs a
    // held quantity that is not negative.
    const int quantity = std::clamp(opened - closedToday - closedFromToday, 0, held);
    // Priced at the average of the day's openings, whichever of them were closed. Two lots at 100
    // and two at 110 with three left and a multiplier of 5 cost 420 / 4 * 3 * 5 = 1575. Without an
    // opening there is no average, hence the zero.
    return {.quantity = quantity, .cost = opened > 0 ? openedValue / opened * quantity * multiplier : 0};
}

/// One day's share of a holding, with its cost and its share of the margin, the profit and the frozen quantity.
InvestorPosition PartOf(const InvestorPosition& whole, int quantity, double cost, char positionDate)
{
    // The whole position must not be zero. Positions calls this only when today's part is above
    // zero and below the whole, which ensures it.
    const double share = static_cast<double>(quantity) / whole.position;
    InvestorPosition part = whole;
    part.position = quantity;
    part.positionDate = positionDate;
    // A part belongs to one day, so one of these two counts holds its full quantity and the other
    // is zero.
    part.todayPosition = positionDate == kPositionToday ? quantity : 0;
    part.ydPosition = positionDate == kPositionHistory ? quantity : 0;
    // The cost is given by the caller and not taken by share, because yesterday's and today's lots
    // were opened at different prices.
    part.positionCost = part.openCost = cost;
    part.useMargin = cost * kMarginRatio;
    // Split by lots alone, so the two parts add up to the holding's profit, but neither reflects
    // its own day's opening price.
    part.positionProfit = whole.positionProfit * share;
    // A close freezes yesterday's holding first, as a plain close takes from it first. A long holding is frozen by
    // sells, which the interface counts as short.
    const int frozen = whole.longFrozen + whole.shortFrozen;
    const int otherDays = whole.position - quantity;
    // Of 5 lots, 3 from yesterday and 2 from today, with 4 frozen, yesterday's part shows min(4,
    // 3) = 3 and today's max(0, 4 - 3) = 1. The two add up to the 4 that are frozen.
    const int mine = positionDate == kPositionHistory ? std::min(frozen, quantity) : std::max(0, frozen - otherDays);
    (whole.posiDirection == kPosiLong ? part.shortFrozen : part.longFrozen) = mine;
    return part;
}

// The inverse of HedgeOfRecord, for requests on their way to the broker. Unknown flags become
// speculation here too.
char RecordHedge(char hedge)
{
    return hedge == kHedgeHedge ? HEDGE_HEDGING : hedge == kHedgeArbitrage ? HEDGE_ARBITRAGE : HEDGE_SPECULATION;
}

char OffsetOfRecord(char offset)
{
    // Whatever is neither an opening nor a close of today's is told as a plain close.
    return offset == OFFSET_OPEN ? kOffsetOpen : offset == OFFSET_CLOSE_TODAY ? kOffsetCloseToday : kOffsetClose;
}

/// What the front remembers of an order that came through it.
struct OrderTag {
    std::string orderRef;
    std::string userId;
    // The number inside the client's order record, not the one in the message head that its answer
    // is matched by.
    int requestId = 0;
    int sessionId = 0;
    // These defaults match what OrderWithoutExchange fills in, as the conversion from the broker's
    // record does not derive the three conditions.
    char priceType = kPriceLimit;
    char timeCondition = kTimeDay;
    char contingentCondition = kConditionImmediately;
};

/// What a link has logged in as.
struct LinkSession {
    // An empty account means that the link has not logged in; Handle's login check rests on that.
    std::string broker, account;
    int sessionId = 0;
    // Counts the orders that the broker accepted on this login, starting from 1, and becomes the
    // reference of the next one.
    int nextOrderRef = 1;
};

}  // namespace

// State keeps pointers to links, while a link's inline methods need State complete. So State is
// defined first, and those of its methods that use a link follow after FrontLink.
class FrontLink;

// What all connections share, and the broker's listener. It must outlive the links, which hold a
// reference to it, and its two threads, which its destructor joins.
struct CtpFront::State : IBrokerListener {
    // Members are initialised in the order of their declaration, so options, market, books and
    // ownsBroker have to stay declared ahead of broker, which is made from them. Without a broker
    // in the options the front makes one of its own over its own market's books.
    explicit State(Options given)
        : options(std::move(given)), market(options.seed, options.stockCount),
          books(std::make_shared<FrontBooks>(market)), ownsBroker(!options.broker),
          broker(ownsBroker ? std::make_shared<PaperBroker>(books, options.brokerFile) : options.broker)
    {
        // An own broker is driven from here alone, so its matching is turned on and this is its
        // one listener. A broker from outside is joined as a further listener, and its matching is
        // left as it is.
        if (ownsBroker) {
            broker->SetMatching(true);
            broker->SetListener(this);
        } else {
            broker->AddListener(this);
        }
        // Copied into an atomic because SetAnswerDelay may change it while links are answering.
        answerDelay = static_cast<int>(options.answerDelay.count());
    }

    ~State()
    {
        // Assigning an empty jthread asks the running one to stop and joins it. Both threads wait
        // with the stop token, so they wake at once. This has to precede the rest, as both use the
        // broker, the links and the maps until they have ended.
        worker = {};
        sender = {};
        if (ownsBroker)
            broker->SetListener(nullptr);
        else
            broker->RemoveListener(this);
    }

    // IBrokerListener: on the broker's thread, which must not be called back.
    void OnAccountChanged(std::string_view account) override
    {
        // Only notes the account and wakes the worker, which does the asking later. Several
        // changes before its next turn fold into one entry. It must not take the main mutex:
        // InsertOrder holds that one while it waits for the broker's answer.
        const std::scoped_lock lock(changeMutex);
        changed.insert(std::string(account));
        wake.notify_one();
    }
    void OnConnection(std::string_view, bool) override {}

    /// Steps the broker and tells the links what changed.
    void Work(std::stop_token stop)
    {
        using namespace std::chrono_literals;
        // One turn comes with each change, and after 200 ms without one, so that an own broker
        // keeps being stepped while nothing happens.
        while (!stop.stop_requested()) {
            std::set<std::string> accounts;
            {
                // Held only to wait and to take the accounts out. PushChanges asks the broker, and
                // the broker's thread needs this lock to report a change, so keeping it through
                // the pushes could block both.
                std::unique_lock lock(changeMutex);
                wake.wait_for(lock, stop, 200ms, [&] { return !changed.empty(); });
                // Leaves an empty set behind. What Step or a push brings about afterwards lands
                // there and is handled on the next turn, without waiting out the 200 ms.
                accounts.swap(changed);
            }
            // A broker of the terminal's is stepped by the terminal, against its live quotes.
            if (ownsBroker)
                broker->Step();
            // These are the accounts taken before the step. A change that the step makes is pushed
            // on the following turn.
            for (const std::string& account : accounts)
                PushChanges(account);
        }
    }

    // Submits a request and waits for its answer on the calling thread. On the broker's own thread
    // it would wait for itself. The callback may refer to the local promise because this method
    // does not return before the answer is in.
    BrokerAnswer Ask(std::string_view account, unsigned function, ByteView record = {}, std::size_t size = 0)
    {
        std::promise<BrokerAnswer> answer;
        auto future = answer.get_future();
        const bool sent =
            broker->Submit({.account = account, .function = function, .recordSize = size, .records = record},
                           [&](BrokerAnswer given) { answer.set_value(std::move(given)); });
        // A request that was not taken gets no callback to wait for, so a refusal is made up here.
        // Callers then see a return code, a message and no rows, just as they handle any refusal.
        if (!sent) {
            BrokerAnswer refused;
            refused.head.szReturnCode = "111";
            refused.head.szMessage = "柜台未连接";
            return refused;
        }
        return future.get();
    }

    // Copies a table's records byte for byte, so Row has to be the very record type that the asked
    // function answers with. An empty table gives an empty vector, which callers test before they
    // use front().
    template <class Row>
    std::vector<Row> Rows(const RowTable& table)
    {
        std::vector<Row> rows(table.Count());
        table.CopyTo(reinterpret_cast<std::uint8_t*>(rows.data()), sizeof(Row), rows.size());
        return rows;
    }

    std::string VenueOf(std::string_view code)
    {
        // A contract without a quote is told as one of CFFEX, so that an old or unknown code still
        // yields a complete record.
        const auto quote = market.Quote(code);
        return quote ? quote->venue : std::string("CFFEX");
    }

    ctp::Order OrderOf(const std::string& broker, const tagAns_Fun1113& row)
    {
        ctp::Order order = OrderWithoutExchange(broker, row);
        order.exchangeId = VenueOf(row.szCode);
        return order;
    }

    /// All but its exchange, which takes its contract's quote: the front's first quote of a day makes that day's
    /// whole market, some 65 MB of a market of 5,000 shares.
    static ctp::Order OrderWithoutExchange(const std::string& broker, const tagAns_Fun1113& row)
    {
        // The remaining quantity is what was neither dealt nor cancelled: 10 ordered, 4 dealt and
        // 6 cancelled leave 0. The broker's contract number becomes orderSysId, the key under
        // which tags and reported courses are kept.
        ctp::Order order{.brokerId = broker,
                         .investorId = row.szFundAcct,
                         .instrumentId = row.szCode,
                         .direction = row.cDirection == SIDE_SELL ? kDirectionSell : kDirectionBuy,
                         .combOffsetFlag = std::string(1, OffsetOfRecord(row.cOpenClose)),
                         .combHedgeFlag = std::string(1, HedgeOfRecord(row.cHedge)),
                         .limitPrice = PriceValue(row.nOrderPrice),
                         .volumeTotalOriginal = row.nOrderQty,
                         .clientId = row.szFundAcct,
                         .orderSysId = row.szContractNo,
                         .volumeTraded = row.nDealQty,
                         .volumeTotal = std::max(0, row.nOrderQty - row.nDealQty - row.nCancelQty),
                         .insertDate = DateText(row.nOrderDate),
                         .insertTime = TimeText(row.nOrderTime),
                         .frontId = kFrontId};
        // Any cancelled quantity ends the order, even after a partial fill. That one is told as
        // cancelled with volumeTraded 4 in the example of 10 ordered and 6 cancelled.
        const bool ended = row.cOrderCategory == CATEGORY_REJECTED || row.nCancelQty > 0;
        // The end is tested first; only a live order is judged by its fills.
        order.orderStatus = ended                           ? kCanceled
                            : row.nDealQty >= row.nOrderQty ? kAllTraded
                            : row.nDealQty > 0              ? kPartTradedQueueing
                                                            : kNoTradeQueueing;
        // A rejected order has the same status as a cancelled one, so the broker's own text is
        // what tells the client why it ended. That test must come before the one for the status.
        order.statusMsg = row.cOrderCategory == CATEGORY_REJECTED ? row.szStatus.view()
                          : order.orderStatus == kCanceled        ? std::string_view("已撤单")
                          : order.orderStatus == kAllTraded       ? std::string_view("全部成交")
                                                                  : std::string_view("未成交");
        // Stand for an order that did not come through this front; ApplyTag puts the client's own
        // conditions in their place where it knows them.
        order.orderPriceType = kPriceLimit;
        order.timeCondition = kTimeDay;
        order.contingentCondition = kConditionImmediately;
        return order;
    }

    Trade TradeOf(const std::string& broker, const tagAns_Fun1121& row)
    {
        Trade trade = TradeWithoutExchange(broker, row);
        trade.exchangeId = VenueOf(row.szCode);
        return trade;
    }

    // Static, and without a quote, so that NoteUnheard can read a trade's number without having
    // the market made.
    static Trade TradeWithoutExchange(const std::string& broker, const tagAns_Fun1121& row)
    {
        return {.brokerId = broker,
                .investorId = row.szFundAcct,
                .instrumentId = row.szCode,
                .tradeId = row.szDealNo,
                .direction = row.cDirection == SIDE_SELL ? kDirectionSell : kDirectionBuy,
                .orderSysId = row.szContractNo,
                .clientId = row.szFundAcct,
                .offsetFlag = OffsetOfRecord(row.cOpenClose),
                .hedgeFlag = HedgeOfRecord(row.cHedge),
                .price = PriceValue(row.nDealPrice),
                .volume = row.nDealQty,
                .tradeDate = DateText(row.nDealDate),
                .tradeTime = TimeText(row.nDealTime)};
    }

    // Gives the orders without what the front remembers of them. Callers add that with ApplyTag
    // under the mutex, which is not needed here.
    std::vector<ctp::Order> Orders(std::string_view account, const std::string& brokerId)
    {
        std::vector<ctp::Order> orders;
        for (const tagAns_Fun1113& row : Rows<tagAns_Fun1113>(Ask(account, FUN_FUT_TODAY_ORDERS).rows))
            orders.push_back(OrderOf(brokerId, row));
        return orders;
    }

    std::vector<Trade> Trades(std::string_view account, const std::string& brokerId)
    {
        std::vector<Trade> trades;
        for (const tagAns_Fun1121& row : Rows<tagAns_Fun1121>(Ask(account, FUN_FUT_TODAY_DEALS).rows))
            if (IsFill(row))
                trades.push_back(TradeOf(brokerId, row));
        return trades;
    }

    // Shared by Trades and NoteUnheard, so that the trades noted as told are the same ones that
    // would have been sent.
    static bool IsFill(const tagAns_Fun1121& row) { return row.cOrderCategory == CATEGORY_NORMAL && row.nDealQty > 0; }

    /// What the links were last told of an order: filled, and left to fill or -1 once it ended.
    static std::pair<int, int> CourseOf(const ctp::Order& order)
    {
        // Of 10 ordered with 4 filled this is {4, 6}, and {4, -1} once the rest is cancelled. The
        // -1 matters for a rejection without a cancelled quantity, which would otherwise read {0,
        // 10} as it did while waiting, and its end would not be told.
        return {order.volumeTraded, order.orderStatus == kCanceled ? -1 : order.volumeTotal};
    }

    /// What the front knows of an order that came through it. Requires the mutex.
    void ApplyTag(ctp::Order& order) const
    {
        // No tag means that the order was placed elsewhere, such as in the terminal, or before
        // this front was made. It then keeps an empty reference and session 0, and no client takes
        // it for its own.
        const auto tag = tags.find(order.orderSysId.str());
        if (tag == tags.end())
            return;
        order.orderRef = tag->second.orderRef;
        order.userId = tag->second.userId;
        order.requestId = tag->second.requestId;
        order.sessionId = tag->second.sessionId;
        order.orderPriceType = tag->second.priceType;
        order.timeCondition = tag->second.timeCondition;
        order.contingentCondition = tag->second.contingentCondition;
    }

    // Compares the account's orders and trades with what was last told and sends the differences.
    // Runs on the worker only.
    void PushChanges(const std::string& account);
    /// Takes what changed of an account that no link has logged in to as told: a link that logs in later hears the
    /// day's reports at its login, and from then on what changes.
    void NoteUnheard(const std::string& account);
    /// Whether a link has logged in to the account. Requires the mutex.
    bool Heard(std::string_view account) const;
    /// The password that the account logs in with now. Requires the mutex.
    const std::string& PasswordOf(const std::string& account) const
    {
        // The result refers into the map or the options, so it may be used only while the mutex is
        // still held.
        const auto set = passwords.find(account);
        return set != passwords.end() ? set->second : options.password;
    }
    // Requires the mutex, as it walks the links. It sends directly and not through Answer, so the
    // answer delay and the answer faults do not touch these reports.
    void SendToAccount(std::string_view account, const Bytes& message);
    /// An answer to a link, now or after the answer delay.
    void Answer(FrontLink& link, const Bytes& message);
    /// Sends the held answers when they are due.
    void SendHeld(std::stop_token stop);

    Options options;
    bool listening = false;  ///< on the port of the options, which may be another server's when it was taken
    FrontMarket market;
    std::shared_ptr<FrontBooks> books;
    // Decides who steps the broker and which way the listener is put in and taken out; the
    // constructor and the destructor must agree on it.
    bool ownsBroker;
    std::shared_ptr<PaperBroker> broker;

    std::mutex mutex;                                           ///< the rest
    std::map<std::string, OrderTag> tags;                       ///< by order number
    std::map<std::string, std::pair<int, int>> reportedOrders;  ///< filled and left of each order, as last told
    // By trade number. Inserting is also the test: a number that was already there has been told.
    std::set<std::string> reportedTrades;
    std::map<std::string, std::string> passwords;  ///< set by a change; the practice password before
    std::map<std::string, int> confirmations;      ///< settlement confirmed, by account
    std::map<std::string, double> bankBalances;
    std::vector<TransferSerial> transfers;
    std::map<std::string, std::pair<double, double>> deposits;  ///< today's in and out, by account
    int lastSession = 0;
    // Shared by transfers and bank balance queries, and used up by refused ones too, so an
    // account's transfer list may show gaps.
    int lastSerial = 0;
    // A link enters in its constructor and leaves in OnClose. Being found here under the mutex is
    // what makes a kept pointer usable.
    std::set<FrontLink*> links;

    // Counts successful logins only; a refused one returns before it.
    int logins = 0;

    // Apart from the main mutex, so that the broker's thread can note a change while a link holds
    // that one and waits for the broker.
    std::mutex changeMutex;
    // The "any" variant, because only that one can wait with a stop token.
    std::condition_variable_any wake;
    std::set<std::string> changed;
    std::jthread worker;

    struct HeldAnswer {
        std::chrono::steady_clock::time_point due;
        // May have closed by the time the answer is due, so SendHeld looks it up in links before
        // following it.
        FrontLink* link;
        Bytes message;
    };
    std::atomic<int> answerDelay{0};  ///< in milliseconds
    std::atomic<AnswerFault> answerFault{AnswerFault::None};
    std::mutex heldMutex;
    std::condition_variable_any heldChanged;
    std::deque<HeldAnswer> held;  ///< in the order of their requests
    std::jthread sender;
};

/// One connected trader interface.
class FrontLink : public CVZNetWorkServer {
public:
    // A link can be reached from the start, but its account is empty until it logs in, so no
    // account's reports go to it before.
    explicit FrontLink(CtpFront::State& front) : m_front(front)
    {
        const std::scoped_lock lock(m_front.mutex);
        m_front.links.insert(this);
    }

    std::string Account()
    {
        // A copy taken under the lock, since the worker reads the account of each link while a
        // login may be writing it.
        const std::scoped_lock lock(m_sessionMutex);
        return m_session.account;
    }

    // Sends one record, or none when it is null, with the error and the mark of the last piece.
    // While answers are reordered, each pair changes places: A, B, C, D leave as B, A, D, C.
    template <class Record>
    void Reply(Call call, int id, const Record* record, const RspInfo& info = {}, bool last = true)
    {
        Bytes message = Encode(call, id, record, info, last);
        std::optional<Bytes> overtaken;
        {
            const std::scoped_lock lock(m_overtakenMutex);
            // Relies on the order of Call's values: answers lie below RtnOrder, reports from it
            // on.
            const bool answer = call < Call::RtnOrder;  // reports keep their order
            // The first of a pair is kept back, and nothing is sent for it until this link has
            // another message.
            if (answer && !m_overtaken && m_front.answerFault == CtpFront::AnswerFault::Reordered) {
                m_overtaken = std::move(message);
                return;
            }
            // Taken out whatever the fault is by now, so an answer kept back is still sent after
            // the setting has changed. A report releases it as well and goes ahead of it.
            overtaken = std::exchange(m_overtaken, std::nullopt);
        }
        m_front.Answer(*this, message);
        if (overtaken)
            m_front.Answer(*this, *overtaken);
    }

    template <class Record>
    void ReplyAll(Call call, int id, const std::vector<Record>& records)
    {
        // An empty result still needs one message, without a record and marked as the last;
        // otherwise the client would wait for an end that does not come.
        if (records.empty())
            Reply<Record>(call, id, nullptr);
        // Only the final record carries the mark, by which the client knows that its query is
        // complete.
        for (std::size_t n = 0; n < records.size(); ++n)
            Reply(call, id, &records[n], {}, n + 1 == records.size());
    }

protected:
    void OnReceive(const void* data, int length) override
    {
        // A block of received bytes may end within a message or hold several. The reader keeps the
        // remainder, and the loop handles each message that is complete.
        m_reader.Add(data, length);
        while (const std::optional<Message> message = m_reader.Next())
            Handle(*message);
        // Checked after the loop, so the whole messages ahead of the damage are still handled.
        // Past it the start of the next message cannot be found, and the link ends.
        if (m_reader.Broken())
            Close();
    }

    bool OnClose() override
    {
        // The senders hold the same mutex while they use a link from the set, so after this erase
        // none of them follows the pointer any more.
        const std::scoped_lock lock(m_front.mutex);
        m_front.links.erase(this);
        return true;
    }

private:
    void Handle(const Message& message);
    void Login(const ReqUserLogin& request, int id);
    void InsertOrder(const InputOrder& request, int id);
    void CancelOrder(const InputOrderAction& request, int id);
    void Transfer(Call call, const ReqTransfer& request, int id);
    void BankBalance(const ReqQueryAccount& request, int id);
    TradingAccount Funds(const std::string& account);
    std::vector<InvestorPosition> Positions(const std::string& account, std::string_view instrument);
    bool Owns(std::string_view account)
    {
        const std::scoped_lock lock(m_sessionMutex);
        return !m_session.account.empty() && m_session.account == account;
    }

    CtpFront::State& m_front;
    MessageReader m_reader;
    std::mutex m_overtakenMutex;
    // Filled only by Reply; at most one answer waits per link.
    std::optional<Bytes> m_overtaken;  ///< the answer that the next one overtakes, while answers are reordered
    // Guards the session against the worker, which reads it through Account. It may be taken while
    // State::mutex is held, so that one must not be requested under this.
    std::mutex m_sessionMutex;
    LinkSession m_session;
};

void CtpFront::State::SendToAccount(std::string_view account, const Bytes& message)
{
    for (FrontLink* link : links)
        if (link->Account() == account)
            link->Send(message.data(), static_cast<int>(message.size()));
}

namespace {

/// An answer as a faulty front sends it.
Bytes Spoiled(Bytes message, CtpFront::AnswerFault fault)
{
    MessageHead head;
    // Copied out and back as bytes, because the buffer need not be aligned for the head. The
    // message must be at least as long as the head.
    std::memcpy(&head, message.data(), sizeof head);
    switch (fault) {
    case CtpFront::AnswerFault::None:
    // Reordering concerns two messages and is done in Reply; a single one passes unchanged.
    case CtpFront::AnswerFault::Reordered: break;
    case CtpFront::AnswerFault::Truncated:
        // The size in the head shrinks along with the message, so the client still finds the next
        // one. It is the record that comes up short: a body of 100 bytes is sent as 50.
        head.size = static_cast<std::uint32_t>(sizeof head + (message.size() - sizeof head) / 2);
        message.resize(head.size);
        break;
    case CtpFront::AnswerFault::Oversized:
        constexpr std::size_t kOversized = 64 * 1024;
        // Here too the head tells the true length, 65536 bytes, and the padding fills what the
        // real message does not.
        head.size = kOversized;
        message.resize(kOversized, 0xA5);
        break;
    }
    std::memcpy(message.data(), &head, sizeof head);
    return message;
}

}  // namespace

void CtpFront::State::Answer(FrontLink& link, const Bytes& whole)
{
    // Spoiled at the time of the answer, so changing the fault later leaves the answers already
    // held as they are.
    const Bytes message = Spoiled(whole, answerFault.load());
    const std::chrono::milliseconds delay(answerDelay.load());
    {
        // The caller may hold State::mutex, as InsertOrder does for a refusal, so this part must
        // do with the queue's lock alone.
        const std::scoped_lock lock(heldMutex);
        // Without a delay an answer still joins a queue that is not empty, or it would overtake
        // the ones held before it.
        if (delay.count() > 0 || !held.empty()) {
            held.push_back({std::chrono::steady_clock::now() + delay, &link, message});
            heldChanged.notify_one();
            return;
        }
    }
    link.Send(message.data(), static_cast<int>(message.size()));
}

void CtpFront::State::SendHeld(std::stop_token stop)
{
    // Held except while an answer is being sent. The waits release it themselves.
    std::unique_lock lock(heldMutex);
    while (!stop.stop_requested()) {
        if (held.empty()) {
            // Also returns when a stop is requested; the loop's condition then ends the thread.
            heldChanged.wait(lock, stop, [&] { return !held.empty(); });
            continue;
        }
        const auto due = held.front().due;
        // The predicate looks only at the stop, so a new answer does not cut the wait short: it
        // stands behind the front one anyway. What is still held at a stop is not sent.
        if (heldChanged.wait_until(lock, stop, due, [&] { return stop.stop_requested(); }))
            break;
        if (std::chrono::steady_clock::now() < due)
            continue;
        // The answer stays queued until it is sent, so that one given meanwhile without a delay goes out after it.
        const HeldAnswer answer = held.front();
        // Released before the main mutex is taken. A link can hold the main mutex while it enters
        // Answer and waits for this lock, so holding both here would deadlock.
        lock.unlock();
        {
            // A link that went away meanwhile hears nothing.
            const std::scoped_lock links(mutex);
            // The "this->" is needed, as the lock just above hides the member of the same name.
            if (this->links.contains(answer.link))
                answer.link->Send(answer.message.data(), static_cast<int>(answer.message.size()));
        }
        lock.lock();
        // Still the answer that was sent: others only append, and nothing else removes from the
        // queue.
        held.pop_front();
    }
}

bool CtpFront::State::Heard(std::string_view account) const
{
    return std::ranges::any_of(links, [&](FrontLink* link) { return link->Account() == account; });
}

void CtpFront::State::NoteUnheard(const std::string& account)
{
    // The broker is asked before the mutex is taken, so the links are not held up by it.
    const auto orders = Rows<tagAns_Fun1113>(Ask(account, FUN_FUT_TODAY_ORDERS).rows);
    const auto deals = Rows<tagAns_Fun1121>(Ask(account, FUN_FUT_TODAY_DEALS).rows);
    const std::scoped_lock lock(mutex);
    for (const tagAns_Fun1113& row : orders) {
        // Only the number and the course are kept, so the broker id stays empty and the exchange
        // is left out.
        const ctp::Order order = OrderWithoutExchange({}, row);
        reportedOrders[order.orderSysId.str()] = CourseOf(order);
    }
    for (const tagAns_Fun1121& row : deals)
        if (IsFill(row))
            reportedTrades.insert(TradeWithoutExchange({}, row).tradeId.str());
}

void CtpFront::State::PushChanges(const std::string& account)
{
    // The lock is let go before the broker is asked; the result only chooses between reporting and
    // noting.
    const bool heard = [&] {
        const std::scoped_lock lock(mutex);
        return Heard(account);
    }();
    if (!heard)
        return NoteUnheard(account);
    const std::string brokerId = broker->Session(account).account.szAcctCode.str();
    const auto orders = Orders(account, brokerId);
    const auto trades = Trades(account, brokerId);
    // Taken after the rows were read and before the tags are looked up. An order read in the
    // middle of InsertOrder waits here until its tag is stored, so its first report already
    // carries the client's reference.
    const std::scoped_lock lock(mutex);
    for (ctp::Order order : orders) {
        ApplyTag(order);
        // A number not seen before starts as {0, 0}. A new order of 10 has the course {0, 10},
        // differs, and is sent.
        auto& reported = reportedOrders[order.orderSysId.str()];
        if (reported == CourseOf(order))
            continue;
        reported = CourseOf(order);
        // Reports carry request id 0, as no request asked for them.
        SendToAccount(account, Encode(Call::RtnOrder, 0, &order));
    }
    // Orders are told before trades, so a client hears of the order's new state ahead of the fill
    // that caused it.
    for (const Trade& trade : trades)
        if (reportedTrades.insert(trade.tradeId.str()).second)
            SendToAccount(account, Encode(Call::RtnTrade, 0, &trade));
}

namespace {

/// The broker's query of the largest order that a request of it asks for.
tagReq_Fun1104 MaxVolumeQuery(const QueryMaxOrderVolume& request, const std::optional<ContractQuote>& quote)
{
    tagReq_Fun1104 record;
    // Without a quote the query still goes out, with the general futures market, kind '0' and
    // price 0, and the broker decides what to answer.
    record.cMarket = quote ? quote->market : std::uint8_t{TRADE_MARKET_FUTURES};
    record.cExchangeKind = quote ? ExchangeKindOf(quote->venue) : '0';
    record.cDirection = request.direction == kDirectionSell ? SIDE_SELL : SIDE_BUY;
    // Only opening or closing is asked for here; a close of today's counts as a plain close.
    record.cOpenClose = request.offsetFlag == kOffsetOpen ? OFFSET_OPEN : OFFSET_CLOSE;
    record.cHedge = RecordHedge(request.hedgeFlag);
    record.szCode = request.instrumentId;
    // The request is not asked for a price, so the volume is reckoned at the last one.
    record.nPrice = quote ? static_cast<std::int32_t>(quote->last) : 0;
    return record;
}

/// Whether a query asks for the order: of its instrument and number and from its time, where it names them.
bool IsAsked(const QryOrder& query, const ctp::Order& order)
{
    // An empty field matches everything. A start of "10:00:00" keeps an order of that very second
    // and drops one of 09:59:59, since 95959 is below 100000.
    return (query.instrumentId.empty() || order.instrumentId == query.instrumentId) &&
           (query.orderSysId.empty() || order.orderSysId == query.orderSysId) &&
           (query.insertTimeStart.empty() || TimeNumber(order.insertTime) >= TimeNumber(query.insertTimeStart));
}

/// Whether a query asks for the trade: of its instrument and from its time, where it names them.
bool IsAsked(const QryTrade& query, const Trade& trade)
{
    return (query.instrumentId.empty() || trade.instrumentId == query.instrumentId) &&
           (query.tradeTimeStart.empty() || TimeNumber(trade.tradeTime) >= TimeNumber(query.tradeTimeStart));
}

/// A contract as the instrument query tells of it.
ctp::Instrument InstrumentOf(const ContractQuote& quote)
{
    return {.instrumentId = quote.code,
            .exchangeId = quote.venue,
            .instrumentName = quote.name,
            .productClass = kProductFutures,
            .maxMarketOrderVolume = 100,
            .maxLimitOrderVolume = 1000,
            .volumeMultiple = quote.multiplier,
            .priceTick = PriceValue(quote.tick),
            .isTrading = 1,
            .longMarginRatio = kMarginRatio,
            .shortMarginRatio = kMarginRatio};
}

/// A contract's quote with its five levels, as the depth query gives it.
DepthMarketData DepthOf(const ContractQuote& quote)
{
    // The quote's previous close fills both the previous settlement and the previous close.
    DepthMarketData data{.tradingDay = DateText(quote.date),
                         .instrumentId = quote.code,
                         .exchangeId = quote.venue,
                         .lastPrice = PriceValue(quote.last),
                         .preSettlementPrice = PriceValue(quote.previousClose),
                         .preClosePrice = PriceValue(quote.previousClose),
                         .openInterest = static_cast<double>(quote.openInterest),
                         .highestPrice = PriceValue(quote.high),
                         .lowestPrice = PriceValue(quote.low),
                         .volume = static_cast<std::int32_t>(quote.volume),
                         .turnover = quote.turnover,
                         .upperLimitPrice = PriceValue(quote.upperLimit),
                         .lowerLimitPrice = PriceValue(quote.lowerLimit),
                         .updateTime = TimeText(quote.time)};
    for (int level = 0; level < 5; ++level) {
        data.bidPrice[level] = PriceValue(quote.bids[level].price);
        data.bidVolume[level] = static_cast<std::int32_t>(quote.bids[level].volume);
        data.askPrice[level] = PriceValue(quote.asks[level].price);
        data.askVolume[level] = static_cast<std::int32_t>(quote.asks[level].volume);
    }
    // Turnover per lot, not divided by the contract's multiplier: 4,200,000 over 100 lots gives
    // 42,000. Before the first deal the volume is zero, and so is the average.
    data.averagePrice = quote.volume ? quote.turnover / static_cast<double>(quote.volume) : 0;
    return data;
}

/// A day's settlement statement, cut into the pieces that the answer's records hold.
std::vector<SettlementInfo> SettlementPieces(std::string_view text, int day, const LinkSession& session)
{
    std::vector<SettlementInfo> pieces;
    // A day without a statement gives no pieces, which ReplyAll answers with one message without a
    // record.
    while (!text.empty()) {
        // One less than the field's capacity is the most that a piece may take.
        const std::string_view piece = CutText(text, SettlementInfo{}.content.capacity() - 1);
        pieces.push_back(
            {.tradingDay = DateText(day), .brokerId = session.broker, .investorId = session.account, .content = piece});
        // Moves on by what was really cut, which may be less than the limit, so no text is lost
        // between two pieces. Each cut must take at least one byte for the loop to end.
        text.remove_prefix(piece.size());
    }
    return pieces;
}

}  // namespace

// Sends each request to its handler. A message whose record cannot be read as the call's type gets
// no answer, and neither does an unknown call.
void FrontLink::Handle(const Message& message)
{
    const int id = message.head.requestId;
    // One copy for the whole request, so its parts cannot see two different logins.
    const auto session = [&] {
        const std::scoped_lock lock(m_sessionMutex);
        return m_session;
    }();
    // Answers the refusal itself, so a case only has to stop when it gives false. The int stands
    // in for a record type, as no record is sent.
    const auto loggedIn = [&](Call call) {
        if (!session.account.empty())
            return true;
        Reply<int>(call, id, nullptr, Error(8, "未登录"));
        return false;
    };
    switch (message.head.call) {
    // Only an empty code is refused, and nothing is remembered of the request.
    case Call::Authenticate:
        if (const auto request = message.As<ReqAuthenticate>())
            Reply(Call::Authenticate, id, &*request,
                  request->authCode.empty() ? Error(63, "客户端认证失败") : RspInfo{});
        break;
    case Call::UserLogin:
        if (const auto request = message.As<ReqUserLogin>())
            Login(*request, id);
        break;
    case Call::UserPasswordUpdate:
        if (const auto request = message.As<UserPasswordUpdate>(); request && loggedIn(message.head.call)) {
            // Held from the comparison to the change, so that of two changes naming the same old
            // password only the first succeeds.
            const std::scoped_lock lock(m_front.mutex);
            const std::string account = request->userId.str();
            const bool matches = m_front.PasswordOf(account) == request->oldPassword.view();
            // Login compares with this entry from now on instead of the password in the options.
            // It is kept in memory only.
            if (matches)
                m_front.passwords[account] = request->newPassword.str();
            Reply(message.head.call, id, &*request, matches ? RspInfo{} : Error(9, "原口令不匹配"));
        }
        break;
    case Call::TradingAccountPasswordUpdate:
        if (const auto request = message.As<TradingAccountPasswordUpdate>(); request && loggedIn(message.head.call))
            Reply(message.head.call, id, &*request,
                  request->accountId == session.account ? RspInfo{} : Error(9, "资金账号不匹配"));
        break;
    case Call::OrderInsert:
        if (const auto request = message.As<InputOrder>(); request && loggedIn(message.head.call))
            InsertOrder(*request, id);
        break;
    case Call::OrderAction:
        if (const auto request = message.As<InputOrderAction>(); request && loggedIn(message.head.call))
            CancelOrder(*request, id);
        break;
    case Call::QueryMaxOrderVolume:
        if (auto request = message.As<QueryMaxOrderVolume>(); request && loggedIn(message.head.call)) {
            // The request is a changeable copy here: the result is written into it, and it is sent
            // back as the answer.
            const tagReq_Fun1104 record = MaxVolumeQuery(*request, m_front.market.Quote(request->instrumentId));
            const BrokerAnswer answer = m_front.Ask(session.account, FUN_FUT_MAX_QTY, BytesOf(record), sizeof record);
            const auto rows = m_front.Rows<tagAns_Fun1104>(answer.rows);
            // A refusal by the broker has no rows and is told as a volume of 0.
            request->maxVolume = rows.empty() ? 0 : rows.front().nMaxQty;
            Reply(message.head.call, id, &*request);
        }
        break;
    case Call::SettlementInfoConfirm:
        if (const auto request = message.As<SettlementInfoConfirm>(); request && loggedIn(message.head.call)) {
            const std::scoped_lock lock(m_front.mutex);
            // Only the date is kept, for the confirmation query below, which puts a fixed time
            // beside it.
            m_front.confirmations[session.account] = ToInt(request->confirmDate);
            Reply(message.head.call, id, &*request);
        }
        break;
    case Call::QrySettlementInfoConfirm:
        if (loggedIn(message.head.call)) {
            const std::scoped_lock lock(m_front.mutex);
            const auto found = m_front.confirmations.find(session.account);
            const SettlementInfoConfirm confirm{
                .brokerId = session.broker,
                .investorId = session.account,
                .confirmDate = found == m_front.confirmations.end() ? std::string() : DateText(found->second),
                .confirmTime = "09:00:00"};
            // Before a confirmation the answer has no record, by which a client can tell that it
            // still has to confirm.
            Reply(message.head.call, id, found == m_front.confirmations.end() ? nullptr : &confirm);
        }
        break;
    case Call::QryOrder:
        if (const auto request = message.As<QryOrder>(); request && loggedIn(message.head.call)) {
            std::vector<ctp::Order> orders;
            for (const ctp::Order& order : m_front.Orders(session.account, session.broker))
                if (IsAsked(*request, order))
                    orders.push_back(order);
            {
                // Taken once the broker has answered and the orders are chosen, for the tags
                // alone.
                const std::scoped_lock lock(m_front.mutex);
                for (ctp::Order& order : orders)
                    m_front.ApplyTag(order);
            }
            ReplyAll(message.head.call, id, orders);
        }
        break;
    case Call::QryTrade:
        if (const auto request = message.As<QryTrade>(); request && loggedIn(message.head.call)) {
            std::vector<Trade> trades;
            for (const Trade& trade : m_front.Trades(session.account, session.broker))
                if (IsAsked(*request, trade))
                    trades.push_back(trade);
            ReplyAll(message.head.call, id, trades);
        }
        break;
    case Call::QryTradingAccount:
        if (loggedIn(message.head.call)) {
            const TradingAccount funds = Funds(session.account);
            Reply(message.head.call, id, &funds);
        }
        break;
    case Call::QryInvestorPosition:
        if (const auto request = message.As<QryAccount>(); request && loggedIn(message.head.call))
            ReplyAll(message.head.call, id, Positions(session.account, request->instrumentId));
        break;
    case Call::QryTradingCode:
        if (loggedIn(message.head.call)) {
            std::vector<TradingCode> codes;
            for (const char* venue : {"CFFEX", "CZCE", "DCE", "SHFE"})
                codes.push_back({.investorId = session.account,
                                 .brokerId = session.broker,
                                 .exchangeId = venue,
                                 .clientId = session.account});
            ReplyAll(message.head.call, id, codes);
        }
        break;
    case Call::QryInstrument:
        if (loggedIn(message.head.call)) {
            std::vector<ctp::Instrument> instruments;
            for (const ContractQuote& quote : m_front.market.Quotes())
                instruments.push_back(InstrumentOf(quote));
            ReplyAll(message.head.call, id, instruments);
        }
        break;
    case Call::QryDepthMarketData:
        if (const auto request = message.As<QryDepthMarketData>(); request && loggedIn(message.head.call)) {
            std::vector<DepthMarketData> quotes;
            // An instrument that matches no contract leaves the list empty and is answered without
            // a record. An empty one asks for all.
            for (const ContractQuote& quote : m_front.market.Quotes())
                if (request->instrumentId.empty() || request->instrumentId == quote.code)
                    quotes.push_back(DepthOf(quote));
            ReplyAll(message.head.call, id, quotes);
        }
        break;
    case Call::QrySettlementInfo:
        if (const auto request = message.As<QrySettlementInfo>(); request && loggedIn(message.head.call)) {
            // An empty day asks for today's statement.
            const int day = request->tradingDay.empty() ? Clock::Today() : ToInt(request->tradingDay);
            tagReq_Fun1116 range;
            range.nBeginDate = range.nEndDate = day;
            const BrokerAnswer answer = m_front.Ask(session.account, FUN_FUT_SETTLEMENT, BytesOf(range), sizeof range);
            const auto rows = m_front.Rows<tagAns_Fun1116>(answer.rows);
            // A view into rows, which therefore has to live until the pieces have been cut.
            const std::string_view text = rows.empty() ? std::string_view() : rows.front().szStatement.view();
            ReplyAll(message.head.call, id, SettlementPieces(text, day, session));
        }
        break;
    // The list is the same for everybody, so no login is asked for.
    case Call::QryTransferBank: {
        std::vector<TransferBank> banks;
        for (const Bank& bank : kBanks)
            banks.push_back({.bankId = bank.id, .bankBrchId = "0000", .bankName = bank.name, .isActive = 1});
        ReplyAll(message.head.call, id, banks);
        break;
    }
    case Call::QryAccountregister:
        if (loggedIn(message.head.call)) {
            const Accountregister registered{.tradeDay = DateText(Clock::Today()),
                                             .bankId = kRegisteredBank,
                                             .bankAccount = "62220202" + session.account,
                                             .brokerId = session.broker,
                                             .accountId = session.account,
                                             .currencyId = "CNY"};
            Reply(message.head.call, id, &registered);
        }
        break;
    case Call::QryTransferSerial:
        if (const auto request = message.As<QryTransferSerial>(); request && loggedIn(message.head.call)) {
            std::vector<TransferSerial> serials;
            {
                // The serials are copied out under the lock and sent after it.
                const std::scoped_lock lock(m_front.mutex);
                for (const TransferSerial& serial : m_front.transfers)
                    if (serial.accountId == session.account)
                        serials.push_back(serial);
            }
            ReplyAll(message.head.call, id, serials);
        }
        break;
    case Call::FromBankToFuture:
    case Call::FromFutureToBank:
        if (const auto request = message.As<ReqTransfer>(); request && loggedIn(message.head.call))
            Transfer(message.head.call, *request, id);
        break;
    case Call::QueryBankAccountMoney:
        if (const auto request = message.As<ReqQueryAccount>(); request && loggedIn(message.head.call))
            BankBalance(*request, id);
        break;
    default: break;
    }
}

void FrontLink::Login(const ReqUserLogin& request, int id)
{
    const std::string account = request.userId.str();
    const auto accounts = m_front.broker->Accounts();
    // Accounts of other kinds that the broker holds cannot log in through this interface.
    const bool futures = std::ranges::any_of(
        accounts, [&](const BrokerAccount& each) { return each.type == ACCT_TYPE_FUTURES && each.number == account; });
    // The comparison is made within the lock, because PasswordOf gives a reference into the shared
    // map.
    const bool knowsPassword = [&] {
        const std::scoped_lock lock(m_front.mutex);
        return m_front.PasswordOf(account) == request.password.view();
    }();
    // The terminal may have logged the account in already: its session is shared, not started anew.
    if (!futures || !knowsPassword || !m_front.broker->Join(account) ||
        m_front.broker->Session(account).account.szAcctCode != request.brokerId) {
        // One error stands for all causes: the account, the password, the broker's refusal or the
        // broker id. Join comes after the first two tests, so a wrong password does not reach it.
        Reply<RspUserLogin>(Call::UserLogin, id, nullptr, Error(3, "不合法的登录"));
        return;
    }
    int sessionId = 0;
    {
        const std::scoped_lock lock(m_front.mutex);
        sessionId = ++m_front.lastSession;
        ++m_front.logins;
    }
    {
        const std::scoped_lock lock(m_sessionMutex);
        // From here on the worker counts the account as heard and may push to this link. The order
        // references start at 1 again.
        m_session = {request.brokerId.str(), account, sessionId, 1};
    }
    Admit();
    const DateTime now = Clock::Now();
    const RspUserLogin answer{.tradingDay = DateText(now.date),
                              .loginTime = TimeText(now.time),
                              .brokerId = request.brokerId,
                              .userId = request.userId,
                              .frontId = kFrontId,
                              .sessionId = sessionId};
    // Sent ahead of the reports below, so that the client knows its session id when it reads them.
    Reply(Call::UserLogin, id, &answer);
    // The private topic starts again from the day's first report, as a restarted subscription does.
    for (const ctp::Order& order : m_front.Orders(account, request.brokerId.str())) {
        // A copy, to which the tag is added under a lock held just for the lookup.
        ctp::Order told = order;
        {
            const std::scoped_lock lock(m_front.mutex);
            m_front.ApplyTag(told);
        }
        // Through Reply and not SendToAccount: only this link hears the repetition, and with an
        // answer delay it queues behind the login answer.
        Reply(Call::RtnOrder, 0, &told);
    }
    for (const Trade& trade : m_front.Trades(account, request.brokerId.str()))
        Reply(Call::RtnTrade, 0, &trade);
}

// Passes an order to the broker and remembers what its records do not bring back. Only a refusal
// is answered here; an accepted order is made known by the report that the worker sends.
void FrontLink::InsertOrder(const InputOrder& request, int id)
{
    const auto session = [&] {
        const std::scoped_lock lock(m_sessionMutex);
        return m_session;
    }();
    const auto quote = m_front.market.Quote(request.instrumentId);
    // Without a quote there is no market and no exchange kind to put into the broker's record.
    if (!quote) {
        Reply(Call::OrderInsert, id, &request, Error(16, "找不到合约"));
        return;
    }
    if (request.contingentCondition != kConditionImmediately) {
        Reply(Call::OrderInsert, id, &request, Error(15, "不支持的条件单"));
        return;
    }
    tagReq_Fun1100 record;
    record.acct.szFundAcct = session.account;
    record.cMarket = quote->market;
    record.cExchangeKind = ExchangeKindOf(quote->venue);
    record.cDirection = request.direction == kDirectionSell ? SIDE_SELL : SIDE_BUY;
    // Only the first character of the combined flags is used, for a single contract's order.
    const char offset = request.combOffsetFlag[0];
    record.cOpenClose = offset == kOffsetOpen         ? OFFSET_OPEN
                        : offset == kOffsetCloseToday ? OFFSET_CLOSE_TODAY
                                                      : OFFSET_CLOSE;
    record.cHedge = RecordHedge(request.combHedgeFlag[0]);
    record.szCode = request.instrumentId;
    record.nQty = request.volumeTotalOriginal;
    record.nPrice = ScaledPrice(request.limitPrice);
    // Every price type other than a limit is passed on as a market order. The type that the client
    // named is kept in the tag and comes back in the reports.
    record.cPriceType = request.orderPriceType == kPriceLimit ? PRICE_TYPE_LIMIT : PRICE_TYPE_MARKET;

    InputOrder answered = request;
    {
        // Held until the tag is kept, so that no report of the order goes out without it.
        const std::scoped_lock lock(m_front.mutex);
        // Asking while the mutex is held works because the broker's notice, OnAccountChanged,
        // takes only the change lock.
        const BrokerAnswer answer = m_front.Ask(session.account, FUN_FUT_ORDER, BytesOf(record), sizeof record);
        const auto rows = m_front.Rows<tagAns_Fun1100>(answer.rows);
        // The front numbers the orders itself, in place of the client's reference: 7 becomes
        // "000000000007". The fixed width makes them sort as text.
        answered.orderRef = Format("%012d", session.nextOrderRef);
        // A refused order does not use up its number; the next one gets the same.
        if (!Succeeded(answer.head) || rows.empty()) {
            Reply(Call::OrderInsert, id, &answered, Error(22, answer.head.szMessage.view()));
            return;
        }
        // The broker's contract number is what comes back as orderSysId, so ApplyTag finds the
        // entry by it.
        m_front.tags[rows.front().szContractNo.str()] = {.orderRef = answered.orderRef.str(),
                                                         .userId = request.userId.str(),
                                                         .requestId = request.requestId,
                                                         .sessionId = session.sessionId,
                                                         .priceType = request.orderPriceType,
                                                         .timeCondition = request.timeCondition,
                                                         .contingentCondition = request.contingentCondition};
    }
    {
        const std::scoped_lock lock(m_sessionMutex);
        ++m_session.nextOrderRef;
    }
    // Wakes the worker for the order's first report, now that the tag is in place.
    m_front.OnAccountChanged(session.account);
}

void FrontLink::CancelOrder(const InputOrderAction& request, int id)
{
    const std::string account = Account();
    tagReq_Fun1101 record;
    record.acct.szFundAcct = account;
    record.szCode = request.instrumentId;
    // The order is named by the broker's contract number, as the reports gave it in orderSysId.
    record.szContractNo = request.orderSysId;
    const BrokerAnswer answer = m_front.Ask(account, FUN_FUT_CANCEL, BytesOf(record), sizeof record);
    // A successful cancel has no answer of its own; the client learns of it from the order's
    // report with the cancelled status.
    if (!Succeeded(answer.head))
        Reply(Call::OrderAction, id, &request, Error(26, answer.head.szMessage.view()));
    // Also after a refusal, which does no harm: PushChanges sends nothing for an order whose
    // course is the same.
    m_front.OnAccountChanged(account);
}

TradingAccount FrontLink::Funds(const std::string& account)
{
    const BrokerAnswer answer = m_front.Ask(account, FUN_FUT_FUNDS_AND_POSITIONS);
    const auto rows = m_front.Rows<tagAns_Fun1115_0>(answer.rows);
    // With no row from the broker the client gets zeros and not an error.
    const tagAns_Fun1115_0 funds = rows.empty() ? tagAns_Fun1115_0{} : rows.front();
    const std::scoped_lock lock(m_front.mutex);
    // An account without transfers gets its entry here, with zero in and zero out.
    const auto [in, out] = m_front.deposits[account];
    return {.brokerId = m_front.broker->Session(account).account.szAcctCode,
            .accountId = account,
            .preBalance = funds.dPreviousEquity,
            .deposit = in,
            .withdraw = out,
            .frozenMargin = funds.dFrozenMargin,
            .currMargin = funds.dMargin,
            .commission = funds.dFees,
            .closeProfit = funds.dCloseProfit,
            .positionProfit = funds.dPositionProfit,
            .available = funds.dAvailable,
            .withdrawQuota = funds.dWithdrawable,
            .currencyId = "CNY"};
}

std::vector<InvestorPosition> FrontLink::Positions(const std::string& account, std::string_view instrument)
{
    const BrokerAnswer answer = m_front.Ask(account, FUN_FUT_FUNDS_AND_POSITIONS);
    // The holdings do not tell when they were opened, so the day's deals are needed to split them.
    const auto deals = m_front.Rows<tagAns_Fun1121>(m_front.Ask(account, FUN_FUT_TODAY_DEALS).rows);
    std::vector<InvestorPosition> positions;
    const std::string brokerId = m_front.broker->Session(account).account.szAcctCode.str();
    for (const tagAns_Fun1115_1& row : m_front.Rows<tagAns_Fun1115_1>(answer.positions)) {
        if (!instrument.empty() && row.szCode != instrument)
            continue;
        const auto quote = m_front.market.Quote(row.szCode);
        // Without a quote the contract counts as 1 per point, and the row is still given.
        const int multiplier = quote ? quote->multiplier : 1;
        const bool isLong = row.cDirection == SIDE_BUY;
        // Two lots at 70,000 with a multiplier of 5 cost 700,000, and at the ratio of 0.12 their
        // margin is 84,000.
        const double cost = PriceValue(row.nCostPrice) * row.nHoldQty * multiplier;
        // What is held but not available is frozen by closing orders, which run against the
        // holding, so a long one shows it as short frozen. PartOf relies on the other field being
        // zero.
        const InvestorPosition whole{.instrumentId = row.szCode,
                                     .brokerId = brokerId,
                                     .investorId = account,
                                     .posiDirection = isLong ? kPosiLong : kPosiShort,
                                     .hedgeFlag = HedgeOfRecord(row.cHedge),
                                     .position = row.nHoldQty,
                                     .longFrozen = isLong ? 0 : row.nHoldQty - row.nAvailQty,
                                     .shortFrozen = isLong ? row.nHoldQty - row.nAvailQty : 0,
                                     .useMargin = cost * kMarginRatio,
                                     .positionCost = cost,
                                     .openCost = cost,
                                     .positionProfit = row.dProfit,
                                     .preSettlementPrice = quote ? PriceValue(quote->previousClose) : 0};
        const TodayPart today = TodayPartOf(row, deals, multiplier);
        // The Shanghai exchange keeps yesterday's and today's opening apart, and the front answers them as two rows.
        if (quote && quote->venue == "SHFE" && today.quantity > 0 && today.quantity < row.nHoldQty) {
            // Yesterday's part gets the remainder of the lots and of the cost, so the two rows add
            // up to the holding. Of 5 lots with 2 opened today the rows show 3 and 2.
            positions.push_back(PartOf(whole, row.nHoldQty - today.quantity, cost - today.cost, kPositionHistory));
            positions.push_back(PartOf(whole, today.quantity, today.cost, kPositionToday));
        } else {
            // Other exchanges' holdings, and those that fall wholly on one day, make one row that
            // tells both counts.
            InvestorPosition& one = positions.emplace_back(whole);
            one.todayPosition = today.quantity;
            one.ydPosition = row.nHoldQty - today.quantity;
            // A mixed row is dated today, even if most of it is yesterday's.
            one.positionDate = today.quantity > 0 ? kPositionToday : kPositionHistory;
        }
    }
    return positions;
}

// Goes in three steps: the checks under the mutex, the move of the cash at the broker without it,
// and the booking under it again. The bank's side changes only after the broker has agreed.
void FrontLink::Transfer(Call call, const ReqTransfer& request, int id)
{
    const std::string account = Account();
    const bool in = call == Call::FromBankToFuture;
    RspTransfer outcome;
    static_cast<ReqTransfer&>(outcome) = request;
    RspInfo refusal;
    {
        const std::scoped_lock lock(m_front.mutex);
        // Puts in the opening balance only if the account has none yet.
        auto& bank = m_front.bankBalances.try_emplace(account, kOpeningBankBalance).first->second;
        const auto password = m_front.passwords.find(account);
        // The first test that fails names the refusal. The bank's balance limits only money going
        // to the futures account; for money going back it is MoveCash that may refuse.
        if (request.accountId != account || request.bankId != kRegisteredBank)
            refusal = Error(120, "银期转账：银行账户未签约");
        else if (password != m_front.passwords.end() && password->second != request.password.view())
            refusal = Error(121, "银期转账：资金密码错误");
        else if (!IsTransferAmount(request.tradeAmount))
            refusal = Error(122, "银期转账：转账金额错误");
        else if (in && request.tradeAmount > bank)
            refusal = Error(123, "银期转账：银行余额不足");
    }
    if (!refusal.errorId) {
        // Rounded to the ledger's whole units. IsTransferAmount has bounded the sum by now, so the
        // conversion cannot overflow. The sign gives the direction: positive into the futures
        // account.
        const auto amount = static_cast<Money>(std::llround(request.tradeAmount * kYuan));
        if (const Status moved = m_front.broker->MoveCash(account, in ? amount : -amount); !moved)
            refusal = Error(124, moved.Reason());
    }
    const std::scoped_lock lock(m_front.mutex);
    // Refused transfers take a serial number too, since they are listed as well.
    outcome.futureSerial = ++m_front.lastSerial;
    outcome.transferStatus = refusal.errorId ? kTransferFailed : kTransferNormal;
    outcome.errorId = refusal.errorId;
    outcome.errorMsg = refusal.errorMsg;
    if (!refusal.errorId) {
        // The bank moves against the account: 200,000 into futures takes 1,000,000 down to
        // 800,000, and the same sum is added to the day's deposits that Funds tells.
        m_front.bankBalances[account] += in ? -request.tradeAmount : request.tradeAmount;
        auto& [deposited, withdrawn] = m_front.deposits[account];
        (in ? deposited : withdrawn) += request.tradeAmount;
    }
    const DateTime now = Clock::Now();
    // Failures are entered too, marked as invalid and with their error, so the list shows each
    // attempt that came this far.
    m_front.transfers.push_back({.tradingDay = DateText(now.date),
                                 .tradeTime = TimeText(now.time),
                                 .tradeCode = in ? kTradeBankToFuture : kTradeFutureToBank,
                                 .bankId = request.bankId,
                                 .bankAccount = "62220202" + account,
                                 .futureSerial = outcome.futureSerial,
                                 .accountId = account,
                                 .currencyId = request.currencyId,
                                 .tradeAmount = request.tradeAmount,
                                 .availabilityFlag = refusal.errorId ? kAvailabilityInvalid : kAvailabilityValid,
                                 .errorId = refusal.errorId,
                                 .errorMsg = refusal.errorId ? refusal.errorMsg.view() : std::string_view("正确")});
    // The answer says whether the request was taken; the report with the serial number follows
    // only a transfer that was made.
    Reply(call, id, &request, refusal);
    if (!refusal.errorId)
        Reply(in ? Call::RtnFromBankToFuture : Call::RtnFromFutureToBank, 0, &outcome);
}

void FrontLink::BankBalance(const ReqQueryAccount& request, int id)
{
    const std::string account = Account();
    NotifyQueryAccount balance;
    static_cast<ReqQueryAccount&>(balance) = request;
    {
        const std::scoped_lock lock(m_front.mutex);
        balance.futureSerial = ++m_front.lastSerial;
        // The whole balance can be both used and fetched. An account's first query sets its
        // opening balance.
        balance.bankUseAmount = balance.bankFetchAmount =
            m_front.bankBalances.try_emplace(account, kOpeningBankBalance).first->second;
    }
    if (request.accountId != account || request.bankPassWord.empty()) {
        Reply(Call::QueryBankAccountMoney, id, &request, Error(125, "银期转账：银行密码错误"));
        return;
    }
    // The answer only repeats the request; the amount comes in the report after it.
    Reply(Call::QueryBankAccountMoney, id, &request);
    Reply(Call::RtnQueryBankBalance, 0, &balance);
}

CtpFront::CtpFront(Options options) : m_state(std::make_unique<State>(std::move(options))) {}

CtpFront::~CtpFront()
{
    // Ends the server while State still exists, as the links refer to it. Only a front that opened
    // the port may do so, or it would close that of another.
    if (m_state->listening)
        CVZNetWorkServer::DestroyServer(m_state->options.port);
}

Status CtpFront::Start()
{
    // A broker whose ledger could not be read is not offered to trading programs; the reason goes
    // back to the caller.
    if (!m_state->broker->Unreadable().empty())
        return Failure{m_state->broker->Unreadable()};
    // State lives on the heap behind a unique_ptr, so this reference stays good in the callbacks
    // and threads below.
    State& state = *m_state;
    // Only this machine's programs reach it, and every user's among them: a login takes the account's password.
    const VZServerOptions listening{.admitMilliseconds = static_cast<int>(state.options.loginWait.count()),
                                    .loopbackOnly = true};
    if (!CVZNetWorkServer::CreateServer(
            state.options.port, "PracticeCtpFront", [&state] { return std::make_unique<FrontLink>(state); }, listening))
        return Failure{Format("端口%d已被占用", state.options.port)};
    // Set only once the port is taken; the destructor goes by it.
    state.listening = true;
    // The threads start after the port is taken, so a failed start leaves none running. What a
    // quick client causes before that waits in the changed set or the held queue.
    state.worker = std::jthread([&state](std::stop_token stop) { state.Work(stop); });
    state.sender = std::jthread([&state](std::stop_token stop) { state.SendHeld(stop); });
    return {};
}

PaperBroker& CtpFront::Broker()
{
    return *m_state->broker;
}

void CtpFront::SetAnswerDelay(std::chrono::milliseconds delay)
{
    // Counts for answers given from now on; those already held keep their due times.
    m_state->answerDelay = static_cast<int>(delay.count());
}

void CtpFront::SpoilAnswers(AnswerFault fault)
{
    // Taking back the reordering does not by itself send an answer that is kept back; it goes out
    // with its link's next message.
    m_state->answerFault = fault;
}

int CtpFront::HeldAnswers() const
{
    // The count includes an answer that is just being sent, as it leaves the queue only
    // afterwards.
    const std::scoped_lock lock(m_state->heldMutex);
    return static_cast<int>(m_state->held.size());
}

int CtpFront::Logins() const
{
    const std::scoped_lock lock(m_state->mutex);
    return m_state->logins;
}

void CtpFront::DropLinks()
{
    // Keeps the set from changing while it is walked.
    const std::scoped_lock lock(m_state->mutex);
    for (FrontLink* link : m_state->links)
        link->Close();
}

}  // namespace tt::practice::ctp
