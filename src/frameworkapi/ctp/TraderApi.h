#pragma once

// The futures counter's trader interface: fronts, sessions, orders, queries and bank transfers. Requests return at
// once; the answers come to the registered spi on the interface's own thread, each with the id that its request gave.
// Texts are GBK and zero-padded, dates "yyyymmdd", times "hh:mm:ss".

#include "base/Export.h"
#include "base/FixedText.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace tt::ctp {

/// What a request call returns: sent, or why it was not.
enum SendResult : int { kSent = 0, kNotConnected = -1, kTooManyWaiting = -2, kTooManyPerSecond = -3 };

/// Where the private and public topics start after a login.
enum class Resume { Restart, Resume, Quick };

/// The error part of an answer; errorId 0 is none.
struct RspInfo {
    std::int32_t errorId = 0;
    FixedText<81> errorMsg;
};

struct ReqAuthenticate {
    FixedText<11> brokerId;
    FixedText<16> userId;
    FixedText<11> userProductInfo;
    FixedText<17> authCode;
};

struct ReqUserLogin {
    FixedText<11> brokerId;
    FixedText<16> userId;
    FixedText<41> password;
    FixedText<11> userProductInfo;
    FixedText<11> protocolInfo;
    FixedText<21> macAddress;
    FixedText<16> clientIpAddress;
};

struct RspUserLogin {
    FixedText<9> tradingDay;
    FixedText<9> loginTime;
    FixedText<11> brokerId;
    FixedText<16> userId;
    std::int32_t frontId = 0;
    std::int32_t sessionId = 0;
};

struct UserPasswordUpdate {
    FixedText<11> brokerId;
    FixedText<16> userId;
    FixedText<41> oldPassword;
    FixedText<41> newPassword;
};

struct TradingAccountPasswordUpdate {
    FixedText<11> brokerId;
    FixedText<13> accountId;
    FixedText<41> oldPassword;
    FixedText<41> newPassword;
    FixedText<4> currencyId;
};

// Codes of orders and deals.
inline constexpr char kDirectionBuy = '0', kDirectionSell = '1';
inline constexpr char kOffsetOpen = '0', kOffsetClose = '1', kOffsetCloseToday = '3';
inline constexpr char kHedgeSpeculation = '1', kHedgeArbitrage = '2', kHedgeHedge = '3';
inline constexpr char kPriceAny = '1', kPriceLimit = '2', kPriceBest = '3';
inline constexpr char kTimeImmediate = '1', kTimeSection = '2', kTimeDay = '3', kTimeTillDate = '4',
                      kTimeTillCancelled = '5', kTimeAuction = '6';
inline constexpr char kConditionImmediately = '1', kConditionTouch = '2', kConditionTouchProfit = '3';
inline constexpr char kPosiLong = '2', kPosiShort = '3';
/// Which days' opening a position row holds, where the exchange keeps them apart.
inline constexpr char kPositionToday = '1', kPositionHistory = '2';
inline constexpr char kActionDelete = '0';

/// Order statuses.
inline constexpr char kAllTraded = '0', kPartTradedQueueing = '1', kPartTradedNotQueueing = '2', kNoTradeQueueing = '3',
                      kNoTradeNotQueueing = '4', kCanceled = '5', kUnknown = 'a';

struct InputOrder {
    FixedText<11> brokerId;
    FixedText<13> investorId;
    FixedText<31> instrumentId;
    FixedText<13> orderRef;
    FixedText<16> userId;
    char orderPriceType = 0;
    char direction = 0;
    FixedText<5> combOffsetFlag;
    FixedText<5> combHedgeFlag;
    double limitPrice = 0;
    std::int32_t volumeTotalOriginal = 0;
    char timeCondition = 0;
    FixedText<9> gtdDate;
    char volumeCondition = 0;
    std::int32_t minVolume = 0;
    char contingentCondition = 0;
    double stopPrice = 0;
    char forceCloseReason = 0;
    std::int32_t isAutoSuspend = 0;
    std::int32_t requestId = 0;
    std::int32_t userForceClose = 0;
};

struct InputOrderAction {
    FixedText<11> brokerId;
    FixedText<13> investorId;
    FixedText<16> userId;
    std::int32_t orderActionRef = 0;
    FixedText<13> orderRef;
    std::int32_t requestId = 0;
    std::int32_t frontId = 0;
    std::int32_t sessionId = 0;
    FixedText<9> exchangeId;
    FixedText<21> orderSysId;
    char actionFlag = 0;
    FixedText<31> instrumentId;
};

/// An order as the counter reports it, in pushes and in order queries.
struct Order {
    FixedText<11> brokerId;
    FixedText<13> investorId;
    FixedText<31> instrumentId;
    FixedText<13> orderRef;
    FixedText<16> userId;
    char orderPriceType = 0;
    char direction = 0;
    FixedText<5> combOffsetFlag;
    FixedText<5> combHedgeFlag;
    double limitPrice = 0;
    std::int32_t volumeTotalOriginal = 0;
    char timeCondition = 0;
    FixedText<9> gtdDate;
    char contingentCondition = 0;
    double stopPrice = 0;
    std::int32_t requestId = 0;
    FixedText<11> clientId;
    FixedText<9> exchangeId;
    FixedText<21> orderSysId;
    char orderStatus = 0;
    std::int32_t volumeTraded = 0;
    std::int32_t volumeTotal = 0;
    FixedText<9> insertDate;
    FixedText<9> insertTime;
    std::int32_t frontId = 0;
    std::int32_t sessionId = 0;
    FixedText<81> statusMsg;
};

struct Trade {
    FixedText<11> brokerId;
    FixedText<13> investorId;
    FixedText<31> instrumentId;
    FixedText<13> orderRef;
    FixedText<9> exchangeId;
    FixedText<21> tradeId;
    char direction = 0;
    FixedText<21> orderSysId;
    FixedText<11> clientId;
    char offsetFlag = 0;
    char hedgeFlag = 0;
    double price = 0;
    std::int32_t volume = 0;
    FixedText<9> tradeDate;
    FixedText<9> tradeTime;
};

struct QueryMaxOrderVolume {
    FixedText<11> brokerId;
    FixedText<13> investorId;
    FixedText<31> instrumentId;
    char direction = 0;
    char offsetFlag = 0;
    char hedgeFlag = 0;
    std::int32_t maxVolume = 0;
};

struct SettlementInfoConfirm {
    FixedText<11> brokerId;
    FixedText<13> investorId;
    FixedText<9> confirmDate;
    FixedText<9> confirmTime;
};

/// The account and, where a query takes one, the instrument or order it is narrowed to.
struct QryOrder {
    FixedText<11> brokerId;
    FixedText<13> investorId;
    FixedText<31> instrumentId;
    FixedText<21> orderSysId;
    FixedText<9> insertTimeStart;
};

struct QryTrade {
    FixedText<11> brokerId;
    FixedText<13> investorId;
    FixedText<31> instrumentId;
    FixedText<9> tradeTimeStart;
};

struct QryAccount {
    FixedText<11> brokerId;
    FixedText<13> investorId;
    FixedText<31> instrumentId;
};

struct TradingAccount {
    FixedText<11> brokerId;
    FixedText<13> accountId;
    double preMortgage = 0;
    double preCredit = 0;
    double preBalance = 0;
    double deposit = 0;
    double withdraw = 0;
    double frozenMargin = 0;
    double frozenCash = 0;
    double frozenCommission = 0;
    double currMargin = 0;
    double cashIn = 0;
    double commission = 0;
    double closeProfit = 0;
    double positionProfit = 0;
    double available = 0;
    double withdrawQuota = 0;
    double mortgage = 0;
    double specProductPositionProfit = 0;
    double specProductCloseProfit = 0;
    FixedText<4> currencyId;
};

struct InvestorPosition {
    FixedText<31> instrumentId;
    FixedText<11> brokerId;
    FixedText<13> investorId;
    char posiDirection = 0;
    char hedgeFlag = 0;
    std::int32_t ydPosition = 0;
    std::int32_t position = 0;
    std::int32_t longFrozen = 0;
    std::int32_t shortFrozen = 0;
    double useMargin = 0;
    double positionCost = 0;
    double openCost = 0;
    double closeProfitByDate = 0;
    double positionProfit = 0;
    double preSettlementPrice = 0;
    std::int32_t todayPosition = 0;
    char positionDate = kPositionToday;
};

struct TradingCode {
    FixedText<13> investorId;
    FixedText<11> brokerId;
    FixedText<9> exchangeId;
    FixedText<11> clientId;
};

struct QryInstrument {
    FixedText<31> instrumentId;
    FixedText<9> exchangeId;
};

inline constexpr char kProductFutures = '1', kProductOptions = '2';
inline constexpr char kOptionCall = '1', kOptionPut = '2';

struct Instrument {
    FixedText<31> instrumentId;
    FixedText<9> exchangeId;
    FixedText<21> instrumentName;
    char productClass = 0;
    std::int32_t maxMarketOrderVolume = 0;
    std::int32_t maxLimitOrderVolume = 0;
    std::int32_t volumeMultiple = 0;
    double priceTick = 0;
    std::int32_t isTrading = 0;
    double longMarginRatio = 0;
    double shortMarginRatio = 0;
    char optionsType = 0;
};

struct QryDepthMarketData {
    FixedText<31> instrumentId;
};

struct DepthMarketData {
    FixedText<9> tradingDay;
    FixedText<31> instrumentId;
    FixedText<9> exchangeId;
    double lastPrice = 0;
    double preSettlementPrice = 0;
    double preClosePrice = 0;
    double openInterest = 0;
    double highestPrice = 0;
    double lowestPrice = 0;
    std::int32_t volume = 0;
    double turnover = 0;
    double upperLimitPrice = 0;
    double lowerLimitPrice = 0;
    FixedText<9> updateTime;
    double bidPrice[5] = {};
    std::int32_t bidVolume[5] = {};
    double askPrice[5] = {};
    std::int32_t askVolume[5] = {};
    double averagePrice = 0;
};

struct QrySettlementInfo {
    FixedText<11> brokerId;
    FixedText<13> investorId;
    FixedText<9> tradingDay;
};

/// One piece of a settlement statement; the pieces of one answer make the text.
struct SettlementInfo {
    FixedText<9> tradingDay;
    FixedText<11> brokerId;
    FixedText<13> investorId;
    FixedText<501> content;
};

struct QrySettlementInfoConfirm {
    FixedText<11> brokerId;
    FixedText<13> investorId;
};

struct TransferBank {
    FixedText<4> bankId;
    FixedText<5> bankBrchId;
    FixedText<101> bankName;
    std::int32_t isActive = 0;
};

struct Accountregister {
    FixedText<9> tradeDay;
    FixedText<4> bankId;
    FixedText<41> bankAccount;
    FixedText<11> brokerId;
    FixedText<13> accountId;
    FixedText<4> currencyId;
};

struct QryTransferSerial {
    FixedText<11> brokerId;
    FixedText<13> accountId;
    FixedText<4> bankId;
};

inline constexpr std::string_view kTradeBankToFuture = "202001", kTradeFutureToBank = "202002",
                                  kTradeQueryBankBalance = "204002";
inline constexpr char kAvailabilityInvalid = '0', kAvailabilityValid = '1', kAvailabilityRepealed = '2';

struct TransferSerial {
    FixedText<9> tradingDay;
    FixedText<9> tradeTime;
    FixedText<7> tradeCode;
    FixedText<4> bankId;
    FixedText<41> bankAccount;
    std::int32_t futureSerial = 0;
    FixedText<13> accountId;
    FixedText<4> currencyId;
    double tradeAmount = 0;
    char availabilityFlag = 0;
    std::int32_t errorId = 0;
    FixedText<81> errorMsg;
};

/// A bank-futures transfer as asked and as answered.
struct ReqTransfer {
    FixedText<7> tradeCode;
    FixedText<4> bankId;
    FixedText<5> bankBranchId;
    FixedText<11> brokerId;
    FixedText<13> accountId;
    FixedText<41> password;
    FixedText<41> bankPassWord;
    FixedText<4> currencyId;
    double tradeAmount = 0;
    char verifyCertNoFlag = 0;
    char bankPwdFlag = 0;
    char secuPwdFlag = 0;
    std::int32_t requestId = 0;
    std::int32_t futureSerial = 0;
};

inline constexpr char kTransferNormal = '0', kTransferRepealed = '1', kTransferFailed = '2';

/// The outcome of a transfer, pushed after its answer.
struct RspTransfer : ReqTransfer {
    char transferStatus = 0;
    std::int32_t errorId = 0;
    FixedText<81> errorMsg;
};

struct ReqQueryAccount {
    FixedText<7> tradeCode;
    FixedText<4> bankId;
    FixedText<5> bankBranchId;
    FixedText<11> brokerId;
    FixedText<13> accountId;
    FixedText<41> password;
    FixedText<41> bankPassWord;
    FixedText<4> currencyId;
    char verifyCertNoFlag = 0;
    char bankPwdFlag = 0;
    char secuPwdFlag = 0;
    std::int32_t requestId = 0;
};

struct NotifyQueryAccount : ReqQueryAccount {
    std::int32_t futureSerial = 0;
    double bankUseAmount = 0;
    double bankFetchAmount = 0;
    std::int32_t errorId = 0;
    FixedText<81> errorMsg;
};

/// Hears the counter. Every answer carries the id of its request and whether it is the last of it; a null record is
/// an answer without data. The default of each does nothing.
class TraderSpi {
public:
    virtual ~TraderSpi() = default;

    virtual void OnFrontConnected() {}
    virtual void OnFrontDisconnected(int /*reason*/) {}
    virtual void OnRspAuthenticate(const ReqAuthenticate*, const RspInfo*, int /*id*/, bool /*last*/) {}
    virtual void OnRspUserLogin(const RspUserLogin*, const RspInfo*, int, bool) {}
    virtual void OnRspUserPasswordUpdate(const UserPasswordUpdate*, const RspInfo*, int, bool) {}
    virtual void OnRspTradingAccountPasswordUpdate(const TradingAccountPasswordUpdate*, const RspInfo*, int, bool) {}
    virtual void OnRspOrderInsert(const InputOrder*, const RspInfo*, int, bool) {}
    virtual void OnRspOrderAction(const InputOrderAction*, const RspInfo*, int, bool) {}
    virtual void OnRspQueryMaxOrderVolume(const QueryMaxOrderVolume*, const RspInfo*, int, bool) {}
    virtual void OnRspSettlementInfoConfirm(const SettlementInfoConfirm*, const RspInfo*, int, bool) {}
    virtual void OnRspQryOrder(const Order*, const RspInfo*, int, bool) {}
    virtual void OnRspQryTrade(const Trade*, const RspInfo*, int, bool) {}
    virtual void OnRspQryInvestorPosition(const InvestorPosition*, const RspInfo*, int, bool) {}
    virtual void OnRspQryTradingAccount(const TradingAccount*, const RspInfo*, int, bool) {}
    virtual void OnRspQryTradingCode(const TradingCode*, const RspInfo*, int, bool) {}
    virtual void OnRspQryInstrument(const Instrument*, const RspInfo*, int, bool) {}
    virtual void OnRspQryDepthMarketData(const DepthMarketData*, const RspInfo*, int, bool) {}
    virtual void OnRspQrySettlementInfo(const SettlementInfo*, const RspInfo*, int, bool) {}
    virtual void OnRspQryTransferBank(const TransferBank*, const RspInfo*, int, bool) {}
    virtual void OnRspQrySettlementInfoConfirm(const SettlementInfoConfirm*, const RspInfo*, int, bool) {}
    virtual void OnRspQryTransferSerial(const TransferSerial*, const RspInfo*, int, bool) {}
    virtual void OnRspQryAccountregister(const Accountregister*, const RspInfo*, int, bool) {}
    virtual void OnRtnOrder(const Order*) {}
    virtual void OnRtnTrade(const Trade*) {}
    virtual void OnRtnFromBankToFutureByFuture(const RspTransfer*) {}
    virtual void OnRtnFromFutureToBankByFuture(const RspTransfer*) {}
    virtual void OnRspFromBankToFutureByFuture(const ReqTransfer*, const RspInfo*, int, bool) {}
    virtual void OnRspFromFutureToBankByFuture(const ReqTransfer*, const RspInfo*, int, bool) {}
    virtual void OnRtnQueryBankBalanceByFuture(const NotifyQueryAccount*) {}
    virtual void OnRspQueryBankAccountMoneyByFuture(const ReqQueryAccount*, const RspInfo*, int, bool) {}
};

/// One connection to the counter, with at most one logged-in session.
class TraderApi {
public:
    /// Ends the connection and frees the object; no callback runs once it returns.
    virtual void Release() = 0;
    /// Starts connecting to the registered fronts, and reconnecting whenever the link drops.
    virtual void Init() = 0;
    /// Null detaches the spi.
    virtual void RegisterSpi(TraderSpi* spi) = 0;
    /// "tcp://host:port", optionally followed by a blank and "socks5://user:password@host:port".
    virtual void RegisterFront(std::string_view address) = 0;
    virtual void SubscribePrivateTopic(Resume resume) = 0;
    virtual void SubscribePublicTopic(Resume resume) = 0;

    virtual int ReqAuthenticate(const ReqAuthenticate& request, int id) = 0;
    virtual int ReqUserLogin(const ReqUserLogin& request, int id) = 0;
    virtual int ReqUserPasswordUpdate(const UserPasswordUpdate& request, int id) = 0;
    virtual int ReqTradingAccountPasswordUpdate(const TradingAccountPasswordUpdate& request, int id) = 0;
    virtual int ReqOrderInsert(const InputOrder& request, int id) = 0;
    virtual int ReqOrderAction(const InputOrderAction& request, int id) = 0;
    virtual int ReqQueryMaxOrderVolume(const QueryMaxOrderVolume& request, int id) = 0;
    virtual int ReqSettlementInfoConfirm(const SettlementInfoConfirm& request, int id) = 0;
    virtual int ReqQryOrder(const QryOrder& request, int id) = 0;
    virtual int ReqQryTrade(const QryTrade& request, int id) = 0;
    virtual int ReqQryInvestorPosition(const QryAccount& request, int id) = 0;
    virtual int ReqQryTradingAccount(const QryAccount& request, int id) = 0;
    virtual int ReqQryTradingCode(const QryAccount& request, int id) = 0;
    virtual int ReqQryInstrument(const QryInstrument& request, int id) = 0;
    virtual int ReqQryDepthMarketData(const QryDepthMarketData& request, int id) = 0;
    virtual int ReqQrySettlementInfo(const QrySettlementInfo& request, int id) = 0;
    virtual int ReqQryTransferBank(const TransferBank& request, int id) = 0;
    virtual int ReqQrySettlementInfoConfirm(const QrySettlementInfoConfirm& request, int id) = 0;
    virtual int ReqQryTransferSerial(const QryTransferSerial& request, int id) = 0;
    virtual int ReqQryAccountregister(const Accountregister& request, int id) = 0;
    virtual int ReqFromBankToFutureByFuture(const ReqTransfer& request, int id) = 0;
    virtual int ReqFromFutureToBankByFuture(const ReqTransfer& request, int id) = 0;
    virtual int ReqQueryBankAccountMoneyByFuture(const ReqQueryAccount& request, int id) = 0;

protected:
    ~TraderApi() = default;
};

/// A new connection whose local files lie in the folder `flowPath` names (it ends in the name's prefix).
TT_API TraderApi* CreateTraderApi(std::string_view flowPath);

}  // namespace tt::ctp
