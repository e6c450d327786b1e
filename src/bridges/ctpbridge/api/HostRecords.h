#pragma once

// What the host program and the futures order interface exchange. Every record that the host reads or writes keeps
// its exact bytes. Where the original records kept a pointer in 32 bits, this 64-bit interface puts the live pointer
// beside the stored form (see docs/ctp-bridge.md).

#include "base/FixedText.h"
#include "frameworkapi/tradechannel/RecordLayout.h"

#include <cstdint>

namespace tt::ctpbridge {

#pragma pack(push, 1)

/// The head of a host request; the body lies `bodyOffset` bytes from its start.
struct MidRequest {
    std::uint32_t bodyOffset = 0;
    std::uint32_t function = 0;
    std::uint8_t reserved8[20] = {};
    FixedText<12> clientIp;
    FixedText<12> clientMac;
};
TT_LAYOUT(MidRequest, 52, (function, 4), (clientIp, 28), (clientMac, 40));

inline constexpr const char* kResultOk = "000";
inline constexpr const char* kResultFailed = "111";

/// The head of every answer. Fields that an answer does not set keep what the host put there.
struct MidAnswerHead {
    std::uint32_t function = 0;
    std::uint8_t reserved4[4] = {};
    FixedText<4> result;
    FixedText<64> message;
    std::uint32_t blockCount = 0;
    std::uint32_t rowCounts[3] = {};
    std::uint8_t reserved92[8] = {};
    std::uint32_t rowSizes[3] = {};
};
TT_LAYOUT(MidAnswerHead, 112, (result, 8), (message, 12), (blockCount, 76), (rowCounts, 80), (rowSizes, 100));

/// Kinds of a connection notice.
enum MidNoticeKind : std::uint32_t { kNoticeText = 0, kNoticeConnected = 10, kNoticeDisconnected = 11 };

/// What the host window is sent when a connection first comes up or fails.
struct MidConnNotice {
    std::uint32_t kind = kNoticeText;
    std::uint8_t address[4] = {};
    std::uint32_t reserved8 = 0;
    std::uint32_t reserved12 = 0;
    std::int32_t slot = -1;
    FixedText<100> text;
};
TT_LAYOUT(MidConnNotice, 120, (address, 4), (slot, 16), (text, 20));

/// A market of the branch enquiry, by the host's market code.
struct MidMarketEntry {
    std::uint16_t market = 0;
    std::uint8_t reserved2[2] = {};
    FixedText<16> name;
};
TT_LAYOUT(MidMarketEntry, 20, (name, 4));

struct MidBranchEntry {
    FixedText<8> code;
    FixedText<32> name;
    std::uint8_t marketMask = 0;
    std::uint8_t reserved41[3] = {};
    std::uint8_t flags = 0;  ///< always kBranchFlags
    std::uint8_t reserved45[3] = {};
};
TT_LAYOUT(MidBranchEntry, 48, (name, 8), (marketMask, 40), (flags, 44));
inline constexpr std::uint8_t kBranchFlags = 0xC0;

/// A front that the host hands over (code 100).
struct MidServerEntry {
    std::uint32_t layout = 0;  ///< kSwappedMarkets: index futures and Shanghai trade under each other's codes
    std::uint8_t reserved4[36] = {};
    FixedText<100> address;
    std::uint32_t port = 0;
    FixedText<16> brokerId;
    FixedText<17> authCode;
    std::uint8_t reserved177[19] = {};
};
TT_LAYOUT(MidServerEntry, 196, (address, 40), (port, 140), (brokerId, 144), (authCode, 160));
inline constexpr std::uint32_t kSwappedMarkets = 2;

/// The proxy that the host hands over (code 102).
struct MidProxySet {
    std::uint32_t kind = 0;  ///< 0 none, 1 "sock4", 2 "sock4a", 3 "sock5", 4 "http"
    std::uint8_t reserved4[32] = {};
    FixedText<32> host;
    std::uint32_t port = 0;
    FixedText<32> user;
    FixedText<32> password;
};
TT_LAYOUT(MidProxySet, 136, (host, 36), (port, 68), (user, 72), (password, 104));

// ---- Request bodies. The account fields sit at the same places in every body but that of 1002.

struct MidAccountBody {
    std::uint8_t lead = 0;
    FixedText<16> investorId;
    FixedText<16> accountId;
    FixedText<16> brokerId;
    std::uint8_t reserved49[72] = {};
    FixedText<24> password;
};
TT_LAYOUT(MidAccountBody, 145, (investorId, 1), (accountId, 17), (brokerId, 33), (password, 121));

struct MidLoginBody {
    std::uint8_t reserved0 = 0;
    char echoed = 0;
    std::uint8_t reserved2 = 0;
    FixedText<32> userId;
    FixedText<40> password;
};
TT_LAYOUT(MidLoginBody, 75, (echoed, 1), (userId, 3), (password, 35));

struct MidPasswordBody : MidAccountBody {
    FixedText<41> newPassword;
    std::uint8_t reserved186[31] = {};
    char kind = 0;  ///< '0' login password, '1' funds password
};
TT_LAYOUT(MidPasswordBody, 218, (newPassword, 145), (kind, 217));

struct MidOrderBody : MidAccountBody {
    std::uint8_t market = 0;  ///< 10 index futures, 7 commodities
    char exchange = 0;        ///< '0' index futures, '1' Zhengzhou, '2' Dalian, '3' Shanghai
    char direction = 0;
    char offset = 0;
    char hedge = 0;
    std::uint8_t reserved150[2] = {};
    FixedText<16> userId;
    FixedText<24> instrument;
    std::int32_t volume = 0;
    std::int32_t price = 0;
    FixedText<36> orderSysId;  ///< of a cancel
    std::uint8_t reserved236[8] = {};
    FixedText<12> orderNumber;  ///< of a cancel
    std::uint8_t reserved256[60] = {};
    char priceMode = 0;
    std::uint8_t reserved317[4] = {};
    char timeCondition = 0;
};
TT_LAYOUT(MidOrderBody, 322, (market, 145), (exchange, 146), (direction, 147), (offset, 148), (hedge, 149),
          (userId, 152), (instrument, 168), (volume, 192), (price, 196), (orderSysId, 200), (orderNumber, 244),
          (priceMode, 316), (timeCondition, 321));

struct MidMaxVolumeBody : MidAccountBody {
    std::uint8_t market = 0;
    char exchange = 0;
    char direction = 0;
    char offset = 0;
    char hedge = 0;
    std::uint8_t reserved150[16] = {};
    FixedText<31> instrument;
};
TT_LAYOUT(MidMaxVolumeBody, 197, (instrument, 166));

struct MidConfirmBody : MidAccountBody {
    std::uint32_t date = 0;
    std::uint32_t time = 0;
};
TT_LAYOUT(MidConfirmBody, 153, (date, 145), (time, 149));

/// Queries of orders, deals, funds and positions.
struct MidQueryBody : MidAccountBody {
    char filter = 0;  ///< kFilterByInstrument, kFilterByOrder
    std::uint8_t reserved146[18] = {};
    FixedText<24> instrument;
    FixedText<20> orderSysId;
    std::uint8_t reserved208[17] = {};
    std::uint32_t rowLimit = 0;
    FixedText<9> startTime;
};
TT_LAYOUT(MidQueryBody, 238, (filter, 145), (instrument, 164), (orderSysId, 188), (rowLimit, 225), (startTime, 229));
inline constexpr char kFilterByInstrument = '2', kFilterByOrder = '3';

/// The contract list (1111).
struct MidContractQueryBody : MidAccountBody {
    std::uint8_t reserved145[2] = {};
    FixedText<28> contract;
    char oneContract = 0;  ///< '1' for that contract alone
};
TT_LAYOUT(MidContractQueryBody, 176, (contract, 147), (oneContract, 175));

/// Quotes (1119).
struct MidQuoteQueryBody : MidAccountBody {
    char filter = 0;
    std::uint8_t reserved146[2] = {};
    FixedText<31> instrument;
};
TT_LAYOUT(MidQuoteQueryBody, 179, (filter, 145), (instrument, 148));

/// The bank balance (1133).
struct MidBankQueryBody : MidAccountBody {
    char currency = 0;
    FixedText<8> bankId;
    FixedText<24> bankPassword;
};
TT_LAYOUT(MidBankQueryBody, 178, (currency, 145), (bankId, 146), (bankPassword, 154));

struct MidTransferBody : MidAccountBody {
    char currency = 0;
    char direction = 0;  ///< 1132: 'I' bank to futures, 'O' futures to bank; 1133: the bank id starts here
    FixedText<7> bankId;
    std::uint8_t reserved154[1] = {};
    FixedText<24> bankPassword;
    FixedText<48> futuresPassword;
    double amount = 0;
};
TT_LAYOUT(MidTransferBody, 235, (currency, 145), (direction, 146), (bankId, 147), (bankPassword, 155),
          (futuresPassword, 179), (amount, 227));

// ---- Answer rows.

/// Block 1 of 1002.
struct MidAccountRow {
    std::uint8_t reserved0[72];
    FixedText<16> brokerId;
    FixedText<16> userId;
    FixedText<16> investorId;
    char echoed;
    std::uint8_t settlementDue;  ///< 1 while the statement awaits confirmation
    std::uint8_t reserved122[54];
    std::int32_t tradingDay;
    std::int32_t previousTradingDay;
    std::uint8_t reserved184[5];
};
TT_LAYOUT(MidAccountRow, 189, (brokerId, 72), (userId, 88), (investorId, 104), (echoed, 120), (settlementDue, 121),
          (tradingDay, 176), (previousTradingDay, 180));

/// A trading code; rows of 1020, and their first 92 bytes those of 1002's block 2.
struct MidTradingCode {
    std::uint8_t reserved0[2] = {};
    std::uint8_t marketA = 0;
    std::uint8_t marketB = 0;
    std::uint8_t reserved4[8] = {};
    FixedText<16> clientId;
    std::uint8_t reserved28[24] = {};
    FixedText<16> investorId;
    FixedText<16> userId;
    std::uint8_t reserved84[45] = {};
};
TT_LAYOUT(MidTradingCode, 129, (marketA, 2), (marketB, 3), (clientId, 12), (investorId, 52), (userId, 68));
inline constexpr std::size_t kLoginCodeRowSize = 92;

/// The row of 1100.
struct MidOrderAnswer {
    FixedText<36> orderSysId;  ///< or the OrderRef of a rejected order
    std::uint8_t reserved36[16];
    char kind[5];  ///< body bytes 145 to 149: market, exchange, direction, offset, hedge
    FixedText<24> instrument;
    std::int32_t volume;
    std::int32_t price;
    std::uint8_t reserved89[25];
    char priceMode;
};
TT_LAYOUT(MidOrderAnswer, 115, (kind, 52), (instrument, 57), (volume, 81), (price, 85), (priceMode, 114));

/// What order rows and cancellable-order rows share.
struct MidOrderCommon {
    FixedText<36> contractText;
    FixedText<16> investorId;
    FixedText<16> investorId2;
    std::int32_t insertDate;
    std::int32_t insertTime;
    std::int32_t volume;
    std::int32_t price;
    std::int32_t traded;
    std::uint8_t reserved88[4];
    std::int32_t cancelled;
    std::uint8_t reserved96[20];
    std::uint8_t marketBytes[2];
    char direction;
    char offset;
    char hedge;
    std::uint8_t reserved121[2];
    char ended;  ///< '0' all traded or still queueing, '1' out of the book unfilled (cancelled, or not queueing)
    FixedText<16> clientId;
    FixedText<24> instrument;
    FixedText<22> name;
    char lead;  ///< always 'a'
    char status;
    FixedText<36> orderSysId;
    std::uint8_t reserved224[24];
    FixedText<12> orderNumber;
    FixedText<48> statusMsg;
};
TT_LAYOUT(MidOrderCommon, 308, (investorId, 36), (investorId2, 52), (insertDate, 68), (insertTime, 72), (volume, 76),
          (price, 80), (traded, 84), (cancelled, 92), (marketBytes, 116), (direction, 118), (offset, 119), (hedge, 120),
          (ended, 123), (clientId, 124), (instrument, 140), (name, 164), (lead, 186), (status, 187), (orderSysId, 188),
          (orderNumber, 248), (statusMsg, 260));

/// Rows of 1113 and order pushes.
struct MidOrderRow : MidOrderCommon {
    std::uint8_t reserved308[104];
    char priceMode;
    char timeCondition;
    std::int32_t gtdDate;
    std::int64_t volume64;
    std::int64_t traded64;
    std::int64_t cancelled64;
    std::int32_t stopPrice;
    std::uint8_t reserved446[9];
    char optionKind;
    char productKind;
    char queueing;  ///< pushes: '1' while the order waits in the book
    std::uint8_t reserved458[4];
};
TT_LAYOUT(MidOrderRow, 462, (priceMode, 412), (timeCondition, 413), (gtdDate, 414), (volume64, 418), (traded64, 426),
          (cancelled64, 434), (stopPrice, 442), (optionKind, 455), (productKind, 456), (queueing, 457));

/// Rows of 1120.
struct MidCancellableRow : MidOrderCommon {
    std::uint8_t reserved308[121];
    char optionKind;
    char priceMode;
    char productKind;
    std::uint8_t reserved432[4];
};
TT_LAYOUT(MidCancellableRow, 436, (optionKind, 429), (priceMode, 430), (productKind, 431));

/// Rows of 1114 and 1121 and deal pushes.
struct MidDealRow {
    FixedText<36> contractText;
    FixedText<16> investorId;
    FixedText<16> investorId2;
    std::int32_t tradeDate;
    std::int32_t tradeTime;
    std::uint8_t reserved76[8];
    std::int32_t volume;
    std::int32_t price;
    std::uint8_t reserved92[12];
    std::uint8_t marketBytes[2];
    char direction;
    char offset;
    char hedge;
    std::uint8_t reserved109[2];
    char lead;  ///< always '0'
    FixedText<16> clientId;
    FixedText<24> instrument;
    FixedText<24> name;
    FixedText<36> orderSysId;
    std::uint8_t reserved212[16];
    FixedText<24> tradeId;
    std::uint8_t reserved252[177];
    char optionKind;
    std::uint8_t reserved430;
    char productKind;
    std::uint8_t reserved432[4];
};
TT_LAYOUT(MidDealRow, 436, (investorId, 36), (investorId2, 52), (tradeDate, 68), (tradeTime, 72), (volume, 84),
          (price, 88), (marketBytes, 104), (direction, 106), (offset, 107), (hedge, 108), (lead, 111), (clientId, 112),
          (instrument, 128), (name, 152), (orderSysId, 176), (tradeId, 228), (optionKind, 429), (productKind, 431));

/// Block 1 of 1110 and 1115.
struct MidFundsRow {
    char currency;
    FixedText<16> investorId;
    FixedText<16> accountId;
    double preBalance;
    double available;
    double withdrawQuota;
    std::uint8_t reserved57[32];
    double positionProfit;
    double preBalance2;
    double equity2;
    double equity;
    double closeProfit;
    double closeProfit2;
    double frozen;
    double currMargin;
    std::uint8_t reserved153[72];
    double withdraw;
    double deposit;
    std::uint8_t reserved241[16];
    double cashIn;
    std::uint8_t reserved265[8];
    double frozenCash;
    std::uint8_t reserved281[56];
    double specProductPositionProfit;
    double specProductCloseProfit;
    std::uint8_t reserved353[8];
    double commission;
    std::uint8_t reserved369[16];
};
TT_LAYOUT(MidFundsRow, 385, (investorId, 1), (accountId, 17), (preBalance, 33), (available, 41), (withdrawQuota, 49),
          (positionProfit, 89), (preBalance2, 97), (equity2, 105), (equity, 113), (closeProfit, 121),
          (closeProfit2, 129), (frozen, 137), (currMargin, 145), (withdraw, 225), (deposit, 233), (cashIn, 257),
          (frozenCash, 273), (specProductPositionProfit, 337), (specProductCloseProfit, 345), (commission, 361));

/// Block 2 of 1115.
struct MidPositionRow {
    std::uint8_t reserved0[36];
    FixedText<16> investorId;
    FixedText<16> investorId2;
    FixedText<16> clientId;
    std::uint8_t reserved84[8];
    FixedText<24> instrument;
    FixedText<24> name;
    std::uint8_t marketBytes[2];
    char lead;  ///< always '0'
    char direction;
    std::int32_t ydPosition;
    std::int32_t position;
    std::int32_t closable;
    std::int32_t todayPosition;
    std::uint8_t reserved160[4];
    std::int32_t holdingPrice;
    std::uint8_t reserved168[4];
    double closeProfitByDate;
    double positionProfit;
    double useMargin;
    FixedText<48> openPriceText;
    std::uint8_t reserved244[61];
    char optionKind;
    char productKind;
    char hedge;
    std::uint8_t reserved308[4];
    std::int64_t openPrice;
    std::uint8_t reserved320[40];
};
TT_LAYOUT(MidPositionRow, 360, (investorId, 36), (investorId2, 52), (clientId, 68), (instrument, 92), (name, 116),
          (marketBytes, 140), (lead, 142), (direction, 143), (ydPosition, 144), (position, 148), (closable, 152),
          (todayPosition, 156), (holdingPrice, 164), (closeProfitByDate, 172), (positionProfit, 180), (useMargin, 188),
          (openPriceText, 196), (optionKind, 305), (productKind, 306), (hedge, 307), (openPrice, 312));

/// The row of 1103.
struct MidInstrumentInfoRow {
    std::uint8_t reserved0;
    FixedText<23> instrument;
    std::uint8_t reserved24[42];
    char hedge;
    std::uint8_t reserved67;
    double available;
    double withdrawQuota;
    std::uint8_t reserved84[8];
    std::int32_t longPosition;
    std::int32_t shortPosition;
    std::int32_t longToday;
    std::int32_t shortToday;
    std::uint8_t reserved108[96];
};
TT_LAYOUT(MidInstrumentInfoRow, 204, (instrument, 1), (hedge, 66), (available, 68), (withdrawQuota, 76),
          (longPosition, 92), (shortPosition, 96), (longToday, 100), (shortToday, 104));

/// Rows of 1116: the statement in pieces.
struct MidSettlementRow {
    FixedText<16> investorId;
    FixedText<16> accountId;
    std::uint8_t reserved32[8];
    FixedText<32768> text;
};
TT_LAYOUT(MidSettlementRow, 32808, (accountId, 16), (text, 40));

/// Rows of 1111.
struct MidContractRow {
    std::uint8_t reserved0[36];
    std::uint8_t market;
    char exchange;
    FixedText<24> instrument;
    FixedText<24> name;
    std::uint8_t reserved86;
    char productClass;
    char tradingFlag;
    std::uint8_t reserved89;
    std::int32_t volumeMultiple;
    double priceTick;
    std::uint8_t reserved102[16];
    double maxMarketOrderVolume;
    double maxLimitOrderVolume;
    double longMarginRatio;
    std::uint8_t reserved142[8];
    double shortMarginRatio;
    std::uint8_t reserved158[96];
};
TT_LAYOUT(MidContractRow, 254, (market, 36), (exchange, 37), (instrument, 38), (name, 62), (productClass, 87),
          (tradingFlag, 88), (volumeMultiple, 90), (priceTick, 94), (maxMarketOrderVolume, 118),
          (maxLimitOrderVolume, 126), (longMarginRatio, 134), (shortMarginRatio, 150));

/// Rows of 1119.
struct MidQuoteRow {
    FixedText<36> dayText;
    char lead;  ///< always '0'
    std::uint8_t market;
    char exchange;
    FixedText<24> instrument;
    FixedText<24> name;
    std::int32_t last;  // whole units, not scaled, up to the average
    std::int32_t openInterest;
    std::int32_t preSettlement;
    std::int32_t preClose;
    std::int32_t high;
    std::int32_t low;
    std::int32_t upperLimit;
    std::int32_t lowerLimit;
    std::int32_t average;
    std::int32_t bidVolumes[5];
    std::int32_t askVolumes[5];
    std::int32_t bidPrices[5];  // scaled
    std::int32_t askPrices[5];
    double volume;
    double turnover;
    std::uint8_t reserved219[48];
};
TT_LAYOUT(MidQuoteRow, 267, (lead, 36), (market, 37), (exchange, 38), (instrument, 39), (name, 63), (last, 87),
          (openInterest, 91), (preSettlement, 95), (preClose, 99), (high, 103), (low, 107), (upperLimit, 111),
          (lowerLimit, 115), (average, 119), (bidVolumes, 123), (askVolumes, 143), (bidPrices, 163), (askPrices, 183),
          (volume, 203), (turnover, 211));

/// Rows of 1130.
struct MidBankAccountRow {
    FixedText<16> investorId;
    FixedText<16> accountId;
    FixedText<8> bankId;
    FixedText<24> bankName;
    char currency;
    std::uint8_t reserved65[2];
    FixedText<24> bankAccount;
    std::uint8_t reserved91[48];
};
TT_LAYOUT(MidBankAccountRow, 139, (accountId, 16), (bankId, 32), (bankName, 40), (currency, 64), (bankAccount, 67));

/// Rows of 1134.
struct MidTransferRow {
    std::int32_t tradingDay;
    std::int32_t tradeTime;
    FixedText<16> investorId;
    FixedText<16> accountId;
    char currency;
    char direction;  ///< 'I' in, 'O' out, 'C' other
    FixedText<8> bankId;
    FixedText<24> bankName;
    FixedText<36> futureSerial;
    double amount;
    std::uint8_t reserved118[8];
    char message[144];  ///< three pieces at 126, 174 and 222; the availability text lies under the second
};
TT_LAYOUT(MidTransferRow, 270, (investorId, 8), (accountId, 24), (currency, 40), (direction, 41), (bankId, 42),
          (bankName, 50), (futureSerial, 74), (amount, 110), (message, 126));

/// The fields of a pushed item that keep their bytes; the row pointer's four bytes are kept zero.
struct MidPushHead {
    std::uint32_t kind = 81;
    std::uint32_t reserved4 = 0;
    std::uint32_t function = 0;  ///< 1113 an order row, 1121 a deal row
    std::uint32_t headSize = 32;
    std::uint32_t rowCount = 1;
    std::uint32_t rowSize = 0;
    std::uint32_t reserved24 = 0;
    std::uint32_t rowSlot = 0;
};
TT_LAYOUT(MidPushHead, 32, (function, 8), (headSize, 12), (rowCount, 16), (rowSize, 20), (rowSlot, 28));

/// The first row of a bank balance answer (1133): the transfer's serial and what the bank holds.
struct MidBankBalanceRow {
    FixedText<36> serial;
    double bankBalance = 0;
};
TT_LAYOUT(MidBankBalanceRow, 44, (bankBalance, 36));

/// The one row of a deal subscription's answer (1260): its acknowledgement "SUB OK".
struct MidSubscribeRow {
    std::uint8_t reserved[16] = {};
    FixedText<7> acknowledgement;
};
TT_LAYOUT(MidSubscribeRow, 23, (acknowledgement, 16));

#pragma pack(pop)

/// A pushed report as an observer gets it: the head, and the row beside it, valid during the call.
struct MidPushItem {
    MidPushHead head;
    const void* row = nullptr;
};

/// An observer of pushes: called on the push-delivery thread, which holds the hub's locks; it must return quickly,
/// copy what it keeps, and not subscribe or unsubscribe.
using MidPushCallback = void (*)(void* context, const MidPushItem* item);

/// The record of codes 103 (subscribe) and 105 (unsubscribe): the investor whose reports are wanted.
struct MidObserverRecord {
    const char* key = nullptr;
    std::uint64_t keyLength = 0;
    MidPushCallback deliver = nullptr;  ///< 103 only
    void* context = nullptr;            ///< 103 only
    std::uint32_t tag = 0;              ///< 103 only; kept and not read
};

/// The host "window" that connection notices are sent to: the library calls `send` as it would send a message.
struct MidWindow {
    std::intptr_t (*send)(MidWindow* window, std::uint32_t message, std::uintptr_t wParam,
                          const MidConnNotice* notice) = nullptr;
};

}  // namespace tt::ctpbridge
