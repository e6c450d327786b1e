/*
 * Turns the CTP counter's answers into the host's rows: orders, cancellable orders, deals, funds,
 * positions, quotes and bank transfers. It also makes an InstrumentRecord, the type that lookups
 * in Instruments() give back. Each filler writes into a row that its caller owns and leaves a
 * field without a value as it came. Both kinds of order row go through FillOrderCommon and then
 * add their own fields. An instrument that is not found is no error: its id stands in for a name,
 * the option kind is 0 and the product kind 'F'.
 */
#include "bridges/ctpbridge/Rows.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/Security.h"

#include <cmath>

namespace tt::ctpbridge {
namespace {

/// Host status codes of the order statuses.
char StatusCode(const ctp::Order& order)
{
    // The codes are small numbers, not digit characters: 8 is the byte 8, not '8'. A status
    // outside the list gives 0.
    switch (order.orderStatus) {
    case ctp::kAllTraded: return 8;
    case ctp::kPartTradedQueueing: return 5;
    case ctp::kNoTradeQueueing: return 2;
    case ctp::kPartTradedNotQueueing: return 6;
    case ctp::kNoTradeNotQueueing: return 3;
    case ctp::kUnknown: return 9;
    // An order cancelled after trading 3 of 10 gives 7; one cancelled untouched gives 4.
    case ctp::kCanceled: return order.volumeTraded > 0 ? 7 : 4;
    default: return 0;
    }
}

/// All traded, or still queueing: the statuses whose cancelled volume is what neither traded nor waits.
bool IsTradedOrQueueing(char status)
{
    return status == ctp::kAllTraded || status == ctp::kPartTradedQueueing || status == ctp::kNoTradeQueueing;
}

/// Wide enough for any volumes that the counter reports, however they disagree.
std::int64_t CancelledVolume(const ctp::Order& order)
{
    // Widened before subtracting, since the difference of two 32-bit volumes may not fit in 32
    // bits. An order of 10 with 3 traded gives 10 - 7 - 3 = 0 while 7 still wait, and 10 - 3 = 7
    // once it is cancelled.
    const std::int64_t original = order.volumeTotalOriginal, traded = order.volumeTraded;
    if (IsTradedOrQueueing(order.orderStatus))
        return original - order.volumeTotal - traded;
    // Whatever did not trade counts as cancelled here, even if the counter still reports a waiting
    // volume.
    if (order.orderStatus == ctp::kCanceled)
        return original - traded;
    return 0;
}

// Holds a 64-bit volume to a 32-bit field: 2147483648 becomes 2147483647 instead of wrapping to a
// negative number.
std::int32_t Narrowed(std::int64_t volume)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(volume, INT32_MIN, INT32_MAX));
}

// Any flag other than open and close today, a plain close included, becomes 'P'.
char HostOffsetOfOrder(char offset)
{
    return offset == ctp::kOffsetOpen ? 'K' : offset == ctp::kOffsetCloseToday ? 'p' : 'P';
}

char HostTimeCondition(char condition)
{
    switch (condition) {
    case ctp::kTimeImmediate: return '5';
    case ctp::kTimeSection: return '6';
    case ctp::kTimeTillDate: return '3';
    case ctp::kTimeTillCancelled: return '4';
    case ctp::kTimeAuction: return '7';
    default: return '0';
    }
}

// Taking the array by reference makes the compiler check its length of two. The exchange code must
// fit in one byte, as the cast drops any higher bits.
void SetMarketBytes(std::uint8_t (&bytes)[2], std::string_view exchangeId)
{
    const MarketCodes codes = CodesOfExchange(exchangeId);
    bytes[0] = codes.marketByte;
    bytes[1] = static_cast<std::uint8_t>(codes.exchange);
}

// Fills the fields that both kinds of order row share. The caller looks the instrument up and
// passes it in, because it needs the same record afterwards for the option and product kinds.
void FillOrderCommon(MidOrderCommon& row, const ctp::Order& order, const std::optional<InstrumentRecord>& instrument)
{
    // The id follows the time without a separator; while the counter has given no id yet, the text
    // is the time alone.
    row.contractText = Format("%s%s", order.insertTime.view(), order.orderSysId.view());
    row.investorId = row.investorId2 = order.investorId;
    row.insertDate = DateNumber(order.insertDate);
    row.insertTime = TimeNumber(order.insertTime);
    row.volume = order.volumeTotalOriginal;
    row.price = Scaled(order.limitPrice);
    row.traded = order.volumeTraded;
    row.cancelled = Narrowed(CancelledVolume(order));
    SetMarketBytes(row.marketBytes, order.exchangeId);
    row.direction = order.direction == ctp::kDirectionSell ? 'S' : 'B';
    // The combined flags hold a character for each leg; only the first one is used.
    row.offset = HostOffsetOfOrder(order.combOffsetFlag[0]);
    row.hedge = HostHedge(order.combHedgeFlag[0]);
    row.ended = IsTradedOrQueueing(order.orderStatus) ? '0' : '1';
    // With the query of trading codes switched off, clientId keeps what the row held before.
    if (Current()->queryTradingCodes)
        row.clientId = order.clientId;
    row.instrument = order.instrumentId;
    row.name = CutText(instrument ? instrument->name : order.instrumentId.str(), 21);
    row.lead = 'a';
    row.status = StatusCode(order);
    row.orderSysId = order.orderSysId;
    row.orderNumber = std::to_string(order.requestId);
    row.statusMsg = CutText(order.statusMsg.view(), 47);
}

// 0 means an instrument that is no option as well as one that is not found.
char OptionKindOf(const std::optional<InstrumentRecord>& instrument)
{
    return instrument ? instrument->optionKind : 0;
}

char ProductKindOf(const std::optional<InstrumentRecord>& instrument)
{
    return instrument && instrument->productClass == ctp::kProductOptions ? 'O' : 'F';
}

}  // namespace

// The condition is looked at first, then the price type within it: an immediate order gives '0' to
// '2', a touch order '3' or '5', a touch-profit order '4' or '6'. Pairs without a code of their
// own, such as touch with the best price, share '0' with an immediate limit order.
char HostPriceMode(char priceType, char condition)
{
    if (condition == ctp::kConditionImmediately)
        return priceType == ctp::kPriceAny ? '1' : priceType == ctp::kPriceBest ? '2' : '0';
    if (condition == ctp::kConditionTouch)
        return priceType == ctp::kPriceAny ? '3' : priceType == ctp::kPriceLimit ? '5' : '0';
    if (condition == ctp::kConditionTouchProfit)
        return priceType == ctp::kPriceAny ? '4' : priceType == ctp::kPriceLimit ? '6' : '0';
    return '0';
}

char HostHedge(char hedge)
{
    return hedge == ctp::kHedgeHedge ? '1' : hedge == ctp::kHedgeArbitrage ? '2' : '0';
}

// The match is exact, and any other id, an empty one included, counts as yuan.
char CurrencyCode(std::string_view currencyId)
{
    return currencyId == "USD" ? '2' : currencyId == "HKD" ? '1' : '0';
}

void FillOrderRow(MidOrderRow& row, const ctp::Order& order, const SessionBlock&, bool push)
{
    const auto instrument = Instruments().Find(order.instrumentId);
    FillOrderCommon(row, order, instrument);
    row.priceMode = HostPriceMode(order.orderPriceType, order.contingentCondition);
    row.timeCondition = HostTimeCondition(order.timeCondition);
    row.gtdDate = DateNumber(order.gtdDate);
    row.volume64 = order.volumeTotalOriginal;
    row.traded64 = order.volumeTraded;
    // Not clamped, unlike the 32-bit field that FillOrderCommon fills, so the two differ only when
    // the result does not fit in 32 bits.
    row.cancelled64 = CancelledVolume(order);
    row.stopPrice = Scaled(order.stopPrice);
    row.optionKind = OptionKindOf(instrument);
    row.productKind = ProductKindOf(instrument);
    // Marked only for a push of an order that still waits; otherwise the field stays as it came.
    if (push && (order.orderStatus == ctp::kPartTradedQueueing || order.orderStatus == ctp::kNoTradeQueueing))
        row.queueing = '1';
}

// Does not test whether the order can still be cancelled: choosing the orders is up to the caller.
void FillCancellableRow(MidCancellableRow& row, const ctp::Order& order, const SessionBlock&)
{
    const auto instrument = Instruments().Find(order.instrumentId);
    FillOrderCommon(row, order, instrument);
    row.optionKind = OptionKindOf(instrument);
    row.priceMode = HostPriceMode(order.orderPriceType, order.contingentCondition);
    row.productKind = ProductKindOf(instrument);
}

void FillDealRow(MidDealRow& row, const ctp::Trade& trade)
{
    const auto instrument = Instruments().Find(trade.instrumentId);
    // Built from the trade id, not the order id, so that two deals of one order in the same second
    // get different texts.
    row.contractText = Format("%s%s", trade.tradeTime.view(), trade.tradeId.view());
    row.investorId = row.investorId2 = trade.investorId;
    row.tradeDate = DateNumber(trade.tradeDate);
    row.tradeTime = TimeNumber(trade.tradeTime);
    row.volume = trade.volume;
    row.price = Scaled(trade.price);
    SetMarketBytes(row.marketBytes, trade.exchangeId);
    row.direction = trade.direction == ctp::kDirectionSell ? 'S' : 'B';
    // The same mapping as HostOffsetOfOrder, spelled out again: change both together, or an order
    // and its deals show different offsets.
    row.offset = trade.offsetFlag == ctp::kOffsetOpen ? 'K' : trade.offsetFlag == ctp::kOffsetCloseToday ? 'p' : 'P';
    row.hedge = HostHedge(trade.hedgeFlag);
    row.lead = '0';
    if (Current()->queryTradingCodes)
        row.clientId = trade.clientId;
    row.instrument = trade.instrumentId;
    row.name = instrument ? instrument->name : trade.instrumentId.str();
    row.orderSysId = trade.orderSysId;
    row.tradeId = trade.tradeId;
    row.optionKind = OptionKindOf(instrument);
    row.productKind = ProductKindOf(instrument);
}

void FillFundsRow(MidFundsRow& row, const ctp::TradingAccount& funds)
{
    // Worked out from its parts: a previous balance of 100000, 500 closed profit, -200 position
    // profit, 30 commission and a deposit of 1000 give 101270 when the rest are 0.
    const double equity = funds.closeProfit + funds.preBalance + funds.positionProfit - funds.commission +
                          funds.deposit - funds.withdraw - funds.preCredit - funds.preMortgage + funds.mortgage;
    row.currency = CurrencyCode(funds.currencyId);
    row.preBalance = row.preBalance2 = funds.preBalance;
    row.available = funds.available;
    row.withdrawQuota = funds.withdrawQuota;
    row.positionProfit = funds.positionProfit;
    row.equity = row.equity2 = equity;
    row.closeProfit = row.closeProfit2 = funds.closeProfit;
    row.frozen = funds.frozenMargin + funds.frozenCash + funds.frozenCommission;
    row.currMargin = funds.currMargin;
    row.withdraw = funds.withdraw;
    row.deposit = funds.deposit;
    row.cashIn = funds.cashIn;
    row.frozenCash = funds.frozenCash;
    row.specProductPositionProfit = funds.specProductPositionProfit;
    row.specProductCloseProfit = funds.specProductCloseProfit;
    row.commission = funds.commission;
}

void FillPositionRow(MidPositionRow& row, const ctp::InvestorPosition& position)
{
    const auto instrument = Instruments().Find(position.instrumentId);
    // 0 stands for an unknown instrument and keeps the price calculations below from dividing by
    // it.
    const int multiple = instrument ? instrument->volumeMultiple : 0;
    const bool isLong = position.posiDirection == ctp::kPosiLong;
    row.investorId = row.investorId2 = position.investorId;
    row.instrument = position.instrumentId;
    row.lead = '0';
    row.direction = isLong ? 'B' : position.posiDirection == ctp::kPosiShort ? 'S' : 0;
    row.ydPosition = position.ydPosition;
    row.position = position.position;
    const std::int64_t volume = position.position;
    // Closing a long position means selling, so the volume frozen on the short side comes off it,
    // and the other way round for a short one. A long of 10 with shortFrozen 4 leaves 6 to close.
    // Any other direction keeps the whole volume.
    row.closable = Narrowed(isLong                                      ? volume - position.shortFrozen
                            : position.posiDirection == ctp::kPosiShort ? volume - position.longFrozen
                                                                        : volume);
    row.todayPosition = position.todayPosition;
    // Cost per lot and per unit: 840000 over 2 lots with a multiple of 10 is 42000, before
    // kPriceScale is applied. Without a position or a multiple, the previous settlement price is
    // taken. The small addend keeps a quotient such as 41999.99999 from being truncated to 41999.
    row.holdingPrice =
        position.position > 0 && multiple > 0
            ? static_cast<std::int32_t>(position.positionCost * kPriceScale / position.position / multiple + 0.00005)
            : static_cast<std::int32_t>(position.preSettlementPrice * kPriceScale + 0.00005);
    row.closeProfitByDate = position.closeProfitByDate;
    row.positionProfit = position.positionProfit;
    row.useMargin = position.useMargin;
    // With nothing held now, yesterday's volume is the divisor. If that is 0 too, or the multiple
    // is unknown, both open price fields stay as they came.
    const int held = position.position ? position.position : position.ydPosition;
    if (held != 0 && multiple > 0) {
        // The addend is larger than for the holding price: a quotient of 41999.97 still becomes
        // 42000.
        const auto open = static_cast<std::int64_t>(position.openCost * kPriceScale / held / multiple + 0.05);
        const char* hedge = position.hedgeFlag == ctp::kHedgeArbitrage ? "|套利"
                            : position.hedgeFlag == ctp::kHedgeHedge   ? "|套保"
                                                                       : "|投机";
        row.openPriceText = Format("%d%s", open, hedge);
        row.openPrice = open;
    }
    row.optionKind = instrument ? instrument->optionKind : 0;
    row.productKind = instrument && instrument->productClass == ctp::kProductOptions ? 'O' : 'F';
    row.hedge = HostHedge(position.hedgeFlag);
}

void FillQuoteRow(MidQuoteRow& row, const ctp::DepthMarketData& quote)
{
    const auto instrument = Instruments().Find(quote.instrumentId);
    const MarketCodes codes = CodesOfExchange(quote.exchangeId);
    // CutText drops the end, so a text that is too long loses part of the update time first.
    row.dayText = CutText(Format("交易日:%s 最后修改时间:%s", quote.tradingDay.view(), quote.updateTime.view()), 35);
    row.lead = '0';
    row.market = codes.marketByte;
    row.exchange = codes.exchange;
    row.instrument = quote.instrumentId;
    row.name = CutText(instrument ? instrument->name : quote.instrumentId.str(), 21);
    const auto whole = [](double value) { return static_cast<std::int32_t>(value); };
    row.last = whole(quote.lastPrice);
    row.openInterest = whole(quote.openInterest);
    row.preSettlement = whole(quote.preSettlementPrice);
    row.preClose = whole(quote.preClosePrice);
    row.high = whole(quote.highestPrice);
    row.low = whole(quote.lowestPrice);
    row.upperLimit = whole(quote.upperLimitPrice);
    row.lowerLimit = whole(quote.lowerLimitPrice);
    row.average = whole(quote.averagePrice);
    for (int level = 0; level < 5; ++level) {
        row.bidVolumes[level] = quote.bidVolume[level];
        row.askVolumes[level] = quote.askVolume[level];
        row.bidPrices[level] = Scaled(quote.bidPrice[level]);
        row.askPrices[level] = Scaled(quote.askPrice[level]);
    }
    row.volume = quote.volume;
    row.turnover = quote.turnover;
}

std::vector<std::string> MessagePieces(std::string_view message, std::size_t count)
{
    constexpr std::size_t kPiece = 46;
    std::vector<std::string> pieces;
    // Stops after count pieces and drops the rest of the message; an empty message gives no
    // pieces.
    while (!message.empty() && pieces.size() < count) {
        std::size_t end = 0;
        // A character is added while the piece has fewer than 46 bytes, so a two-byte one after 45
        // bytes makes it 47. With a terminator that still fits a 48-byte slot of FillTransferRow.
        while (end < message.size() && end < kPiece)
            end += CharLength(message, end);
        // If the message breaks off inside its last character, end would lie past the text.
        end = std::min(end, message.size());
        pieces.emplace_back(message.substr(0, end));
        message.remove_prefix(end);
    }
    return pieces;
}

// The message field is used as three slots of 48 bytes, each with room for 47 bytes and a
// terminator. The availability goes into the second slot, then the pieces of the message fill the
// slots from the first on.
void FillTransferRow(MidTransferRow& row, const ctp::TransferSerial& serial)
{
    constexpr std::size_t kPieceOffsets[] = {0, 48, 96};  // within the message field
    row.tradingDay = DateNumber(serial.tradingDay);
    row.tradeTime = TimeNumber(serial.tradeTime);
    row.currency = CurrencyCode(serial.currencyId);
    row.direction = serial.tradeCode == ctp::kTradeBankToFuture   ? 'I'
                    : serial.tradeCode == ctp::kTradeFutureToBank ? 'O'
                                                                  : 'C';
    row.bankId = serial.bankId;
    row.futureSerial = std::to_string(serial.futureSerial);
    row.amount = serial.tradeAmount;
    const std::string_view availability = serial.availabilityFlag == ctp::kAvailabilityValid      ? "有效"
                                          : serial.availabilityFlag == ctp::kAvailabilityRepealed ? "冲正"
                                                                                                  : "无效或失败";
    // Copied without a terminator, so the row must come in zeroed for the text to end here.
    std::memcpy(row.message + kPieceOffsets[1], availability.data(), availability.size());
    std::string message =
        serial.errorId ? Format("%d:%s", serial.errorId, serial.errorMsg.view()) : serial.errorMsg.str();
    // The prefix goes before the message is cut, so that it takes no room in the first slot.
    message = std::string(Trim(ReplaceAll(message, "银期转账：", "")));
    const auto pieces = MessagePieces(message, 3);
    for (std::size_t n = 0; n < pieces.size(); ++n) {
        // A second piece replaces the availability. Clearing the whole slot first leaves nothing
        // of the older text behind a shorter piece and provides the terminator. Slots that get no
        // piece are not touched.
        std::memset(row.message + kPieceOffsets[n], 0, 48);
        std::memcpy(row.message + kPieceOffsets[n], pieces[n].data(), std::min<std::size_t>(pieces[n].size(), 47));
    }
}

InstrumentRecord RecordOf(const ctp::Instrument& instrument)
{
    // The record takes the hostMarket code, while the rows carry marketByte. Its tradingFlag runs
    // opposite to the counter's isTrading: 1 becomes '0', anything else '1'.
    const MarketCodes codes = CodesOfExchange(instrument.exchangeId);
    return {.id = instrument.instrumentId.str(),
            .name = instrument.instrumentName.str(),
            .market = codes.hostMarket,
            .exchange = codes.exchange,
            .optionKind = instrument.optionsType == ctp::kOptionCall  ? 'C'
                          : instrument.optionsType == ctp::kOptionPut ? 'P'
                                                                      : '\0',
            .tradingFlag = instrument.isTrading == 1 ? '0' : '1',
            .maxMarketOrderVolume = static_cast<double>(instrument.maxMarketOrderVolume),
            .maxLimitOrderVolume = static_cast<double>(instrument.maxLimitOrderVolume),
            .volumeMultiple = instrument.volumeMultiple,
            .priceTick = instrument.priceTick,
            .productClass = instrument.productClass,
            .longMarginRatio = instrument.longMarginRatio,
            .shortMarginRatio = instrument.shortMarginRatio};
}

}  // namespace tt::ctpbridge
