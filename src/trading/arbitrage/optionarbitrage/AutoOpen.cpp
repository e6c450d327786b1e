/*
 * Picks an arbitrage opportunity that beats the set thresholds and turns it into priced order legs
 * with a strategy head. FindMatch only reads the monitor; its match names the parity row or spread
 * row that the two Make methods work from. These fetch fresh quotes, let FillLegOrder add account,
 * trade type and price from m_set, and replace m_legs only when each leg succeeded. FinishHead
 * then builds m_head from those legs and notifies the observers; no order is sent here.
 * CAddStrategy shares none of this state: it converts a handed-in strategy record into an entry
 * for the store.
 */
#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/arbitrage/optionarbitrage/api/Events.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/RecordSecurity.h"

#include <algorithm>

namespace tt::trading::optionarbitrage {
namespace {

/// Automatic opening looks at so many rows of each spread table.
constexpr int kWatchedSpreadRows = 10;

/// Both thresholds are floors that an opportunity must beat: one that only reaches them does not open.
bool Passes(double profit, double annualised, const AUTOMONITORSET& set)
{
    // The annualised figure is a fraction and its threshold a percentage: 0.0625 is compared as
    // 6.25, which beats 6 but not 6.25. The profit is compared as it stands.
    return annualised * 100 > set.minAnnualised && profit > set.minProfit;
}

LEGKINDSET KindSetOf(const ACCTINFO& account, const AUTOMONITORITEM& buy, const AUTOMONITORITEM& sell)
{
    LEGKINDSET set;
    set.account = account;
    set.buyText = buy.tradeType.text;
    set.sellText = sell.tradeType.text;
    set.buy = {buy.tradeTypeIndex, buy.priceModeIndex, buy.priceOffsetIndex};
    set.sell = {sell.tradeTypeIndex, sell.priceModeIndex, sell.priceOffsetIndex};
    return set;
}

}  // namespace

CAutoOpenPosSetMgr::CAutoOpenPosSetMgr(CalcSources sources, OptionTradeSets& tradeSets, const DeskQuotes& quotes)
    : m_sources(std::move(sources)), m_tradeSets(tradeSets), m_quotes(quotes)
{
}

void CAutoOpenPosSetMgr::Forget()
{
    m_set = {};
    m_head = {};
    m_legs.clear();
}

// Returns the first opportunity that passes, not the best one: parity rows come before spreads,
// and vertical spreads before boxes.
std::optional<AutoOpenMatch> CAutoOpenPosSetMgr::FindMatch(const OPMonitorStore& monitor) const
{
    if (m_set.watchParityForward || m_set.watchParityReverse) {
        for (const OPUNDERLYINGINFO& underlying : monitor.Chains().GetUnderlyings()) {
            for (const OPSTRIKEROW& row : monitor.GetRows(underlying.code)) {
                // Month slots are filled from the front, so the first one without a call expiry
                // ends the row.
                for (int month = 0; month < kMonthSlots && row.months[month].callExpiry != 0; ++month) {
                    const OPPARITYRESULT& result = row.results[month];
                    // A direction other than 1 or -1 means no opportunity and is not watched,
                    // whatever its figures say.
                    const bool watched = result.direction == 1    ? m_set.watchParityForward
                                         : result.direction == -1 ? m_set.watchParityReverse
                                                                  : false;
                    if (watched && Passes(result.profit, result.annualised, m_set))
                        return AutoOpenMatch{AutoOpenMatch::Kind::Parity, underlying.code, row.strikeKey, month, {}};
                }
            }
        }
    }
    // The unary plus turns each flag into a plain value, so the pairs are built from temporaries
    // and not from references to the fields.
    for (const auto& [watched, kind] :
         {std::pair{+m_set.watchVertical, SPREAD_VERTICAL}, {+m_set.watchBox, SPREAD_BOX}}) {
        if (!watched)
            continue;
        // Only the head of the table counts: of 25 rows the first 10 are looked at, of 4 rows all
        // 4. A row without a name is skipped and does not end the search.
        const std::vector<OPSPREADROW> table = monitor.GetSpreadRows(kind);
        for (int n = 0; n < std::min<int>(kWatchedSpreadRows, static_cast<int>(table.size())); ++n)
            if (!table[n].name.view().empty() && Passes(table[n].profit, table[n].annualised, m_set))
                return AutoOpenMatch{AutoOpenMatch::Kind::Spread, {}, 0, 0, table[n]};
    }
    return std::nullopt;
}

// Needs the leg's code, market, security type, side and order quantity to be set already. On false
// the leg may be partly filled, so callers drop it.
bool CAutoOpenPosSetMgr::FillLegOrder(OPENPOSPARAM& leg, const OptionLegQuote& quote) const
{
    leg.limitState = m_quotes.LimitState(leg.code.view(), leg.market.view());
    const bool option = leg.securityType == ACCT_TYPE_OPTION;
    if (option && !quote.contract)
        return false;
    const ACCTINFO& account = option ? m_set.optionAccount : m_set.stockAccount;
    // A negative account type or link means that no usable account is set for this side of the
    // combination.
    if (account.nAcctType < 0 || account.nLinkId < 0)
        return false;
    const bool buy = leg.side == SIDE_BUY;
    const AUTOMONITORITEM& item =
        option ? (buy ? m_set.optionBuy : m_set.optionSell) : (buy ? m_set.stockBuy : m_set.stockSell);
    // Stock legs look up their trade type by the kind of the stock account, so the same saved text
    // can be valid for one account and missing for another.
    const int legKind = option ? ACCT_TYPE_OPTION : account.nAcctType;
    const OPTRADETYPE* type = OptionTradeTypes::GetTradeType(item.tradeType.text.view(), legKind, leg.side);
    if (!type)
        return false;
    leg.multiplier = option ? quote.contract->contractUnit : 1;
    leg.tradeAccountType = account.nAcctType;
    // The settings hold positions in the choice tables; the leg needs the codes found there.
    leg.priceMode = GetPriceModeText(item.priceModeIndex).nCode;
    leg.priceOffset = GetPriceOffsetText(item.priceOffsetIndex, OFFSET_TABLE_FLOAT).nCode;
    leg.tradeTypeText = type->text;
    leg.tradeKind = type->kind;
    leg.covered = type->covered;
    leg.fundAccount = account.szAcctNo;
    // The price comes last because it depends on the mode, offset and quantity set above.
    leg.orderPrice = m_quotes.ModePrice(
        leg.code.view(), leg.market.view(),
        {.side = leg.side, .mode = leg.priceMode, .offsetSteps = leg.priceOffset, .quantity = leg.orderQty});
    // Without a positive price the leg counts as failed, which stops the whole combination.
    return leg.orderPrice > 0;
}

LEGTRADESET CAutoOpenPosSetMgr::BuildLegTradeSet() const
{
    return {KindSetOf(m_set.stockAccount, m_set.stockBuy, m_set.stockSell),
            KindSetOf(m_set.optionAccount, m_set.optionBuy, m_set.optionSell)};
}

// Call it only after m_legs has its final content, since the head takes its leg count from there.
void CAutoOpenPosSetMgr::FinishHead(std::string_view name, int kind)
{
    const DateTime now = m_sources.now();
    m_head = {};
    m_head.name = name;
    m_head.strategyId = NewStrategyId(std::chrono::system_clock::now());
    m_head.deleteLock = 0;
    m_head.kind = kind;
    m_head.legsOrdered = static_cast<std::int32_t>(m_legs.size());
    m_head.state = TL_STATE_OPENING;
    m_head.scale = m_set.sets;
    m_head.orderLimitUp = m_head.orderLimitDown = 1;
    m_head.strategyCreateDate = now.date;
    m_head.strategyCreateTime = now.time;
    m_head.openSet = BuildLegTradeSet();
    m_head.stockAccount = m_set.stockAccount;
    m_head.optionAccount = m_set.optionAccount;
    // The user's opening settings become those of automatic opening.
    TLTRADESET settings = m_tradeSets.GetTradeSet();
    // Only the opening part of the stored settings is replaced; the rest is carried over as read.
    settings.open = m_head.openSet;
    m_tradeSets.SaveTradeSet(settings, HALF_OPEN);
    // Notified last, so that observers find the head, the legs and the saved settings complete.
    NotifyObservers(AUTOOPEN_EVENT_PREPARED, 0);
}

namespace {

/// A leg from a fresh quote: code, name, market and kind.
OPENPOSPARAM LegOf(const OptionLegQuote& quote, char side, int quantity)
{
    OPENPOSPARAM leg;
    CopySecurity(leg, quote, kMarketChars);
    const bool option = quote.IsOption();
    leg.securityType = option ? ACCT_TYPE_OPTION : ACCT_TYPE_STOCK;
    leg.legKind = option ? LEG_KIND_OPTION : LEG_KIND_STOCK;
    if (option)
        leg.optionKind = quote.contract->callOrPut;
    leg.side = leg.strategySide = side;
    leg.targetQty = leg.orderQty = quantity;
    return leg;
}

}  // namespace

bool CAutoOpenPosSetMgr::MakeParityContracts(const OPUNDERLYINGINFO& underlying, const OPSTRIKEROW& row, int month)
{
    if (month < 0 || month >= kMonthSlots)
        return false;
    // The old legs go before the checks, so a failure below leaves no legs that could be taken for
    // the new combination.
    m_legs.clear();
    const OPMONTHSLOT& slot = row.months[month];
    const OPPARITYRESULT& result = row.results[month];
    const auto stock = m_sources.quoteByCode(underlying.code, underlying.market);
    // A zero expiry marks an empty slot, whose index must not be used for a lookup.
    const auto call = slot.callExpiry ? m_sources.quoteByIndex(slot.callIndex) : std::nullopt;
    const auto put = slot.putExpiry ? m_sources.quoteByIndex(slot.putIndex) : std::nullopt;
    // The contracts are checked by their terms: a reload may have given these indexes to other securities.
    const auto terms = [&](const std::optional<OptionLegQuote>& quote, char type) {
        return quote && quote->contract && quote->contract->callOrPut == type &&
               quote->contract->strike == row.strikeKey;
    };
    if (!stock || !terms(call, 'C') || !terms(put, 'P'))
        return false;
    const bool reverse = result.direction == -1;
    // Forward buys the stock, sells the call and buys the put; reverse turns all three sides. A
    // unit of 10000 gives 10000 of the stock against one call and one put.
    std::vector<OPENPOSPARAM> legs{LegOf(*stock, reverse ? SIDE_SELL : SIDE_BUY, static_cast<int>(result.unit)),
                                   LegOf(*call, reverse ? SIDE_BUY : SIDE_SELL, 1),
                                   LegOf(*put, reverse ? SIDE_SELL : SIDE_BUY, 1)};
    // Same order as the legs above, because the loop pairs them by index.
    const OptionLegQuote* quotes[] = {&*stock, &*call, &*put};
    for (std::size_t n = 0; n < legs.size(); ++n)
        if (!FillLegOrder(legs[n], *quotes[n]))
            return false;  // never half a combination
    m_legs = std::move(legs);
    const int expiry = call->contract->expiryDate;
    // The name carries year and month of the expiry: 20240327 / 100 is 202403, and % 10000 leaves
    // 2403.
    FinishHead(Format("%s%04d@%s", underlying.name, expiry / 100 % 10000, TruncatedPriceText(row.strikeKey, 4)),
               STRATEGY_PARITY);
    return true;
}

bool CAutoOpenPosSetMgr::MakeSpreadContracts(const OPSPREADROW& row)
{
    m_legs.clear();
    std::vector<OPENPOSPARAM> legs;
    // The last leg of a spread is its cash leg, which is not ordered.
    for (int n = 0; n + 1 < std::min<int>(+row.legCount, static_cast<int>(std::size(row.legs))); ++n) {
        // With a leg count of 3, legs 0 and 1 get here; a count of 1 or less leaves nothing to
        // order and ends in false below.
        const OPSPREADLEG& from = row.legs[n];
        // The table holds the sides of the forward direction, so direction -1 swaps buy and sell
        // on each leg.
        const char side = row.direction == -1 ? (from.side == SIDE_BUY ? SIDE_SELL : SIDE_BUY) : from.side;
        const auto quote = m_sources.quoteByCode(from.code.view(), from.market.view());
        if (!quote)
            return false;
        OPENPOSPARAM leg = LegOf(*quote, side, static_cast<int>(from.quantity));
        if (!FillLegOrder(leg, *quote))
            return false;
        legs.push_back(leg);
    }
    if (legs.empty())
        return false;
    m_legs = std::move(legs);
    FinishHead(row.name.view(), row.kind == SPREAD_BOX ? STRATEGY_BOX : STRATEGY_VERTICAL);
    return true;
}

CAddStrategy::CAddStrategy(SelfStrategyInfo& store, const DeskQuotes& quotes) : m_store(store), m_quotes(quotes) {}

// True means only that the entry was handed to the store, with `heard` passed along. On false
// nothing is saved and `heard` is not called.
bool CAddStrategy::AddStrategy(const optionlab::OptionStrategy& record, SaveHeard heard)
{
    // The record has room for six legs, whatever its count says.
    const int count = std::clamp(+record.legCount, 0, optionlab::kMostLegs);
    StrategyEntry entry;
    entry.head.name = record.description.view().substr(0, 31);
    // The base shifts the record's own kind number into the range used for handed-in strategies.
    entry.head.kind = record.kind + kHandedInKindBase;
    entry.head.deleteLock = 0;
    const DateTime now = Clock::Now();
    entry.head.createDate = entry.head.changeDate = now.date;
    entry.head.createTime = entry.head.changeTime = now.time;
    for (int n = 0; n < count; ++n) {
        const optionlab::StrategyLeg& from = record.legs[n];
        OPSTRATEGYLEG& leg = entry.legs.emplace_back();
        leg.code = from.code.view();
        leg.market = from.market.view().substr(0, 3);
        leg.name = from.contract.name.view();
        leg.quantity = leg.quantityCopy = from.quantity32;
        leg.side = from.direction;
        leg.callPut = from.callOrPut;
        // A leg without a quote is still kept; its account type then stays at the default.
        if (const auto quote = m_quotes.Quote(leg.code.view(), leg.market.view()))
            leg.accountType = AccountTypeOfSecurity(quote->type);
    }
    if (entry.legs.empty())
        return false;
    m_store.SaveStrategy(std::move(entry), 0, std::move(heard));
    return true;
}

}  // namespace tt::trading::optionarbitrage
