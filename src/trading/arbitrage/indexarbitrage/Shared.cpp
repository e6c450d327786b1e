/*
 * Builds log lines, fills futures order rows, values position rows and keeps the states of legs
 * and rows. The functions hold no state of their own and work on the records passed in. Both state
 * setters take their text from StateText, so a state's number and words change together. What a
 * row shows is decided in steps: the leg's remark tells whether a close held something back, its
 * order step whether anything sent may still work, and only then does the held-over text replace
 * the row's own.
 */
#include "trading/arbitrage/indexarbitrage/Shared.h"

#include "base/Clock.h"
#include "trading/arbitrage/indexarbitrage/api/TradeTypes.h"
#include "trading/core/api/LegChecks.h"

namespace tt::trading::indexarbitrage {

logbook::LOGENTRY LogLine(std::uint32_t level, std::string_view text, std::string_view batchNo, bool quiet)
{
    // Read once, so that date and time belong to the same moment even around midnight.
    const DateTime now = Clock::Now();
    return {.date = now.date,
            .time = now.time,
            .flags = quiet ? 0u : logbook::LOG_SHOW,
            .level = level,
            .source = kLogSource,
            .text = text,
            .id = batchNo};
}

void WriteLog(std::span<const logbook::LOGENTRY> lines)
{
    if (!lines.empty())
        logbook::WriteLogEntries(lines.data(), static_cast<int>(lines.size()));
}

void WriteFuturesOrder(tagAns_Fun1120& row, const ARBLEG& leg, char side, char kind, int quantity, int price)
{
    row.szCode = leg.code.view();
    row.szName = leg.name.view();
    row.szOrderGroup = leg.batchNo.view();
    row.cMarket = MarketCodeOf(leg.market);
    row.cDirection = side;
    row.cOpenClose = kind;
    row.cHedge = leg.hedge;
    row.nOrderQty = quantity;
    row.nOrderPrice = price;
}

std::string_view StateText(int state)
{
    switch (state) {
    case LEG_OPENING: return kOpeningText;
    case LEG_OPENED: return kOpenedText;
    case LEG_CLOSING: return kClosingText;
    case LEG_CLOSED: return kClosedText;
    // An unknown state gets an empty text, which the setters write over the former one.
    default: return {};
    }
}

void SetLegState(ARBLEG& leg, int state)
{
    leg.state = state;
    leg.stateText = StateText(state);
}

std::optional<double> FloatingProfit(const ARBDETAIL& row, double price, double multiplier)
{
    // Written as a negation so that a NaN price counts as unknown too.
    if (row.leftQty != 0 && !(price > 0))
        return std::nullopt;
    // With 2 left at 4000, an open amount of 7900, nothing closed and a multiplier of 300, the
    // gain is (8000 - 7900) * 300 = 30000; a sold row reads it as -30000. Fees come off after the
    // sign is chosen, so they lower the profit on either side.
    const double gain = (Abs(row.leftQty) * price + row.closeAmount - row.openAmount) * multiplier;
    // Subtracted, not negated: a row with nothing done reads 0.00, not -0.00.
    return (row.side == SIDE_SELL ? 0 - gain : gain) - row.openFees - row.closeFees;
}

void SetDetailState(ARBDETAIL& row, int state)
{
    // What today's deals took in belongs to the side that the row leaves: a file written before the next pass must
    // not give the opening's to the closing, from which a restart would take it.
    if (IsClosingState(state) != IsClosingState(row.state)) {
        row.takenQty = 0;
        row.takenAmount = 0;
        row.takenFees = 0;
    }
    row.state = state;
    row.stateText = StateText(state);
}

bool HeldBackByClose(std::string_view remark)
{
    return remark == kClosableNextDay || remark == kNotAboveAvailableText || remark == kNoneAvailableText;
}

bool HeldOverNow(const ARBLEG& leg)
{
    // The remark alone is not enough: while the step is sent or reported, an order of the close
    // may still fill.
    return HeldBackByClose(leg.remark.view()) && leg.orderStep != STEP_SENT && leg.orderStep != STEP_REPORTED;
}

std::string ShownDetailState(const ARBDETAIL& row, const ARBLEG& leg)
{
    if (row.state == LEG_CLOSING && row.leftQty != 0 && HeldOverNow(leg))
        return HeldOverText(Abs(row.leftQty));
    return row.stateText.str();
}

std::string_view MarketTextOf(std::uint8_t market)
{
    switch (market) {
    case TRADE_MARKET_SZ: return "深圳";
    case TRADE_MARKET_SH: return "上海";
    case TRADE_MARKET_TRANSFER: return "特转";
    case TRADE_MARKET_COMMODITY: return "商品";
    case TRADE_MARKET_FUTURES: return "股指";
    default: return {};
    }
}

}  // namespace tt::trading::indexarbitrage
