#pragma once

// The inside of the order interface: worker slots, the pool of trader connections with their sessions, and what a
// request needs while it runs.

#include "bridges/ctpbridge/Settings.h"
#include "frameworkapi/ctp/TraderApi.h"
#include "frameworkapi/quoteengine/Security.h"

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

namespace tt::ctpbridge {

/// What the host's request names as its account.
struct AccountKey {
    std::string broker, user, password;

    bool operator==(const AccountKey&) const = default;
};

/// A logged-in session of one connection.
struct SessionBlock {
    bool loggedIn = false;
    std::string broker, user, investor, password;
    int sessionId = 0;
    int tradingDay = 0;
    int previousTradingDay = 0;

    bool Matches(const AccountKey& key) const
    {
        return loggedIn && broker == key.broker && user == key.user && password == key.password;
    }
};

/// The event that a slot's worker waits on for its answer.
class SlotEvent {
public:
    void Reset();
    void Set();
    /// False on time-out.
    bool Wait(std::chrono::milliseconds timeout);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_set = false;
};

/// A host row buffer and its length in bytes.
struct RowBuffer {
    std::uint8_t* data = nullptr;
    std::size_t length = 0;
};

/// One worker slot: its host window, its request counter and its copy of the last session.
struct SlotContext {
    int slot = 0;
    int requestCounter = 1;
    MidWindow* window = nullptr;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::mutex mutex;  ///< held for a whole request
    SlotEvent event;
    SessionBlock session;

    /// A CTP request id: slot × 1000000 and the next count.
    int NextRequestId();
};

/// The slot contexts; a slot outside 0..99 has none.
SlotContext* SlotOf(int slot);
/// The place of a slot's context; the slot must lie in 0..99.
std::unique_ptr<SlotContext>& SlotEntry(int slot);

/// The kinds of answer rows that a request can collect, each with its capacity in the host's buffer.
enum class RowKind {
    TradingCode,
    Funds,
    Order,
    Cancellable,
    Deal,
    Position,
    Settlement,
    Quote,
    BankAccount,
    Transfer,
    InstrumentInfo,
    Count
};

/// A trading code as the connection keeps it: the host's entry.
using TradingCodeTable = std::vector<MidTradingCode>;

/// What an instrument record of the table holds.
struct InstrumentRecord {
    std::string id, name;
    std::uint16_t market = 0;  ///< the host's market code
    char exchange = 0;
    char optionKind = 0;
    char tradingFlag = '1';
    double maxMarketOrderVolume = 0, maxLimitOrderVolume = 0;
    int volumeMultiple = 0;
    double priceTick = 0;
    char productClass = 0;
    double longMarginRatio = 0, shortMarginRatio = 0;
};

/// The instruments by InstrumentID, loaded once by the first request.
struct InstrumentTable {
    enum class State { Empty, Asked, Complete };

    std::mutex mutex;
    State state = State::Empty;
    std::map<std::string, InstrumentRecord, std::less<>> records;

    /// A copy of the record, or nothing for an unknown instrument.
    std::optional<InstrumentRecord> Find(std::string_view id);
};
InstrumentTable& Instruments();

/// The banks of the transfer service, shared by every connection once loaded.
struct BankList {
    std::mutex mutex;
    std::vector<ctp::TransferBank> banks;

    std::string NameOf(std::string_view bankId);
};
BankList& Banks();

/// Where the host market codes and market bytes of an exchange come from.
struct MarketCodes {
    std::uint16_t hostMarket = 0;       ///< of the instrument table and the branch enquiry
    std::uint8_t marketByte = 0;        ///< of rows: 10 index futures, 7 commodities
    char exchange = 0;                  ///< '0' index futures, '1' Zhengzhou, '2' Dalian, '3' Shanghai
    std::uint8_t codeA = 0, codeB = 0;  ///< of the trading-code entries
};
/// By ExchangeID against the settings; all zero for another exchange.
MarketCodes CodesOfExchange(std::string_view exchangeId);
MarketCodes CodesOf(Market market);

class Instance;

/// The work of one request on one connection. Built by the engine, used by the handlers.
struct Job {
    SlotContext& context;
    Instance& instance;
    ctp::TraderApi& api;
    const MidRequest& request;
    const std::uint8_t* body;
    MidAnswerHead& head;
    RowBuffer rows[3];

    /// The body as a record of a function.
    template <class Body>
    Body BodyAs() const
    {
        Body copy;
        std::memcpy(&copy, body, sizeof copy);
        return copy;
    }

    void Answer(std::string_view result, std::string_view message);
    void Fail(std::string_view message) { Answer(kResultFailed, message); }
    void Succeed() { head.result = kResultOk; }
    /// Block n (1 to 3): so many rows of a size.
    void SetBlock(int block, std::size_t rows, std::size_t rowSize);

    /// How one CTP request went.
    enum class Outcome { NotSent, TimedOut, Failed, Succeeded };
    /// Sends a request with a fresh id and waits for its answer. Queries retry flow control once a second.
    Outcome Exchange(unsigned function, bool query, const std::function<int(int id)>& send);
    /// The message of a failed answer.
    std::string StatusText() const;
};

/// One connection to the counter and the callbacks it hears.
class Instance : public ctp::TraderSpi {
public:
    Instance(int index, int slot);
    ~Instance() override;

    int Index() const { return m_index; }
    ctp::TraderApi& Api() { return *m_api; }

    /// The session, copied under the instance's lock.
    SessionBlock Session();
    void SetSession(SessionBlock session);
    void ClearSession();
    /// Forgets the password of a matching session, so that it is never chosen again.
    bool Invalidate(const AccountKey& key);
    bool SessionMatches(const AccountKey& key);
    bool LoggedIn();

    TradingCodeTable TradingCodes();
    void SetDefaultTradingCodes();
    bool SettlementDue();

    /// Binds a request: the host's buffers become the row targets of each kind.
    void Bind(const Job& job, unsigned function);
    /// Forgets the request: a late answer writes nothing.
    void Unbind();
    /// Expects the answer to a request id.
    void Expect(int id);
    bool Result();
    std::string StatusText();
    void SetResult(bool result);
    std::size_t RowCount(RowKind kind);
    void ResetRows(RowKind kind);
    /// The order and cancel waits of 1100 and 1101.
    void WaitForOrder(int number);
    void WaitForCancel(int number, std::string_view orderSysId, std::string_view exchangeId);
    void ClearWaits();

    // TraderSpi.
    void OnFrontConnected() override;
    void OnFrontDisconnected(int reason) override;
    void OnRspAuthenticate(const ctp::ReqAuthenticate*, const ctp::RspInfo*, int, bool) override;
    void OnRspUserLogin(const ctp::RspUserLogin*, const ctp::RspInfo*, int, bool) override;
    void OnRspUserPasswordUpdate(const ctp::UserPasswordUpdate*, const ctp::RspInfo*, int, bool) override;
    void OnRspTradingAccountPasswordUpdate(const ctp::TradingAccountPasswordUpdate*, const ctp::RspInfo*, int,
                                           bool) override;
    void OnRspOrderInsert(const ctp::InputOrder*, const ctp::RspInfo*, int, bool) override;
    void OnRspOrderAction(const ctp::InputOrderAction*, const ctp::RspInfo*, int, bool) override;
    void OnRspQueryMaxOrderVolume(const ctp::QueryMaxOrderVolume*, const ctp::RspInfo*, int, bool) override;
    void OnRspSettlementInfoConfirm(const ctp::SettlementInfoConfirm*, const ctp::RspInfo*, int, bool) override;
    void OnRspQryOrder(const ctp::Order*, const ctp::RspInfo*, int, bool) override;
    void OnRspQryTrade(const ctp::Trade*, const ctp::RspInfo*, int, bool) override;
    void OnRspQryInvestorPosition(const ctp::InvestorPosition*, const ctp::RspInfo*, int, bool) override;
    void OnRspQryTradingAccount(const ctp::TradingAccount*, const ctp::RspInfo*, int, bool) override;
    void OnRspQryTradingCode(const ctp::TradingCode*, const ctp::RspInfo*, int, bool) override;
    void OnRspQryInstrument(const ctp::Instrument*, const ctp::RspInfo*, int, bool) override;
    void OnRspQryDepthMarketData(const ctp::DepthMarketData*, const ctp::RspInfo*, int, bool) override;
    void OnRspQrySettlementInfo(const ctp::SettlementInfo*, const ctp::RspInfo*, int, bool) override;
    void OnRspQryTransferBank(const ctp::TransferBank*, const ctp::RspInfo*, int, bool) override;
    void OnRspQrySettlementInfoConfirm(const ctp::SettlementInfoConfirm*, const ctp::RspInfo*, int, bool) override;
    void OnRspQryTransferSerial(const ctp::TransferSerial*, const ctp::RspInfo*, int, bool) override;
    void OnRspQryAccountregister(const ctp::Accountregister*, const ctp::RspInfo*, int, bool) override;
    void OnRtnOrder(const ctp::Order*) override;
    void OnRtnTrade(const ctp::Trade*) override;
    void OnRtnFromBankToFutureByFuture(const ctp::RspTransfer*) override;
    void OnRtnFromFutureToBankByFuture(const ctp::RspTransfer*) override;
    void OnRspFromBankToFutureByFuture(const ctp::ReqTransfer*, const ctp::RspInfo*, int, bool) override;
    void OnRspFromFutureToBankByFuture(const ctp::ReqTransfer*, const ctp::RspInfo*, int, bool) override;
    void OnRtnQueryBankBalanceByFuture(const ctp::NotifyQueryAccount*) override;
    void OnRspQueryBankAccountMoneyByFuture(const ctp::ReqQueryAccount*, const ctp::RspInfo*, int, bool) override;

    /// The bank list of this connection, gathered by its last bank query.
    std::vector<ctp::TransferBank> TakeBanks();

private:
    struct Target {
        std::uint8_t* rows = nullptr;
        std::size_t rowSize = 0;
        long capacity = 0;
        std::size_t count = 0;
    };

    /// Whether an answer is of the request that runs: only its own answers set its result, so that a late answer of
    /// one that timed out, or one that the front sends out of turn, tells it nothing.
    bool IsOfRequest(int id) const;
    bool IsAnswer(int id, bool last, std::initializer_list<unsigned> functions) const;
    void TakeError(const ctp::RspInfo* info);
    void Signal();
    void Notify(bool connected);
    /// The next row of a kind, or null when the buffer holds none; once full, the last row again.
    template <class Row>
    Row* NextRow(RowKind kind);
    void StoreOrderRow(const ctp::Order& order, bool push);

    int m_index;

public:
    std::atomic<int> slot;  ///< that uses it now; -1 before the first request
    // Under the pool lock.
    bool busy = false;
    bool connected = false;
    bool connectWait = false;
    bool logOutWhenFree = false;
    AccountKey claim;  ///< the account that a busy connection logs in for

private:
    ctp::TraderApi* m_api = nullptr;
    bool m_firstNotice = true;
    MidConnNotice m_notice;

    std::mutex m_mutex;  ///< all below
    SessionBlock m_session;
    TradingCodeTable m_codes;
    bool m_settlementDue = true;
    unsigned m_function = 0;
    int m_expected = 0;
    bool m_result = false;
    std::string m_status;
    bool m_orderWait = false;
    int m_orderNumber = 0;
    bool m_cancelWait = false;
    int m_cancelNumber = 0;
    std::string m_cancelSysId, m_cancelExchange;
    Target m_targets[static_cast<int>(RowKind::Count)];
    std::uint8_t* m_firstBuffer = nullptr;
    std::size_t m_firstLength = 0;
    std::string m_chunk;  ///< the settlement piece being filled
    std::vector<ctp::TransferBank> m_banks;
    MidAccountBody m_account{};
    int m_slotOfRequest = -1;
};

/// The pool of connections.
class Pool {
public:
    static Pool& Get();

    /// Opens the first connections (slot 0's start).
    void Create(int count);
    /// Releases every connection (the last slot's end).
    void Release();
    /// A session of the account: an idle one of it (state 1), or, below the account's limit of sessions, an idle
    /// connection to log in (state 2).
    std::pair<Instance*, int> Select(const AccountKey& key, int limit);
    /// A session as `Select` gives it, waited for while the account holds as many as it may: chosen again as soon as
    /// a connection is freed, and at least once a second, until `timeout` has passed.
    std::pair<Instance*, int> AwaitSession(const AccountKey& key, int limit, std::chrono::milliseconds timeout);
    /// The connections that hold the account's session or log in for it.
    int Sessions(const AccountKey& key);
    /// A new connection for a slot to log in for an account, busy already; null when the pool is full.
    Instance* Grow(int slot, const AccountKey& key);
    void Invalidate(const AccountKey& key, const Instance& except);
    /// Ends every session of the account: at once where idle, and where another slot's request runs, when it is
    /// done.
    void LogOut(const AccountKey& key);
    void Free(Instance& instance);
    /// Under the pool lock: the connection's connected state.
    void SetConnected(Instance& instance, bool connected);
    /// Whether a fresh connection is up; clears its wait when not.
    bool StopWaiting(Instance& instance);

    /// The notice target of slot 0.
    MidWindow* window = nullptr;
    std::uint32_t message = 0;
    std::uintptr_t wParam = 0;

    std::mutex mutex;

private:
    /// A new connection, for the caller who holds the lock, which is let go while the connection is made.
    Instance* Open(std::unique_lock<std::mutex>& lock, int slot);
    /// The connections, with those being made.
    int Count() const;
    int CountSessions(const AccountKey& key);
    std::pair<Instance*, int> Choose(const AccountKey& key, int limit);

    std::vector<std::unique_ptr<Instance>> m_instances;
    int m_opening = 0;
    /// Told when a connection is freed, comes up or goes down, or sessions end.
    std::condition_variable m_changed;
};

/// Runs one host request on a slot: 1 carried out, 0 no session could be had.
int RunRequest(SlotContext& context, const MidRequest& request, MidAnswerHead& head, const RowBuffer (&rows)[3]);

/// The handler of a function number, or null for an unknown one.
using Handler = void (*)(Job& job);
Handler HandlerOf(std::uint32_t function);

/// The 23 functions that 1002 names.
std::span<const std::uint32_t> SupportedFunctions();

/// Prices across the host interface: 1/10000, rounded by adding 0.05.
inline std::int32_t Scaled(double price)
{
    return static_cast<std::int32_t>(price * kPriceScale + 0.05);
}

/// "Err%d:%s", cut between characters to fit the answer's message.
std::string ErrorText(const ctp::RspInfo& info);

/// A yyyymmdd text, or "hh:mm:ss" as hhmmss.
int DateNumber(std::string_view text);
int TimeNumber(std::string_view text);
/// The trading day before a date: a Monday's is the Friday, a Sunday's the Friday too.
int PreviousTradingDay(int date);

}  // namespace tt::ctpbridge
