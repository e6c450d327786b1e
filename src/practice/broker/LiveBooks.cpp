#include "practice/broker/LiveBooks.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "practice/broker/ledger/Terms.h"
#include "practice/market/Security.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/EtfList.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::practice {
namespace {

using quotes::EtfSubstitution;

/// The markets that the broker trades on, by their numbers in trade records and in quotes. Those are the same but for
/// Shanghai's futures exchange, which the trade records count among the commodities.
struct TradedMarket {
    std::uint8_t number;
    int quoteNumber;
    std::string_view text;
};
constexpr TradedMarket kMarkets[] = {{TRADE_MARKET_SZ, Market::SZ, "SZ"},
                                     {TRADE_MARKET_SH, Market::SH, "SH"},
                                     {TRADE_MARKET_FUTURES, Market::CF, "CF"},
                                     {TRADE_MARKET_COMMODITY, Market::SHF, "SHF"}};

std::uint8_t TradeMarketOfQuote(int quoteNumber)
{
    const auto found = std::ranges::find(kMarkets, quoteNumber, &TradedMarket::quoteNumber);
    return found == std::end(kMarkets) ? static_cast<std::uint8_t>(quoteNumber) : found->number;
}

constexpr Money kFuturesTick = kYuan / 5;
/// What the quote engine says of a security that is suspended for the day.
constexpr std::string_view kHalted = "停牌";

Money ToMoney(double yuan)
{
    return std::llround(yuan * kYuan);
}

std::optional<InstrumentKind> KindOf(std::uint32_t type)
{
    switch (ClassOf(type)) {
    case SecurityClass::Stock: return InstrumentKind::Stock;
    case SecurityClass::Fund: return InstrumentKind::Fund;
    case SecurityClass::Bond: return InstrumentKind::Bond;
    case SecurityClass::Future: return InstrumentKind::Future;
    case SecurityClass::Option: return InstrumentKind::Option;
    default: return std::nullopt;
    }
}

/// From a quote or a code record.
Instrument InstrumentOf(const auto& record, InstrumentKind kind)
{
    const int market = MarketOf(record.position);
    const bool indexFuture = kind == InstrumentKind::Future && market == Market::CF;
    return {.id = {TradeMarketOfQuote(market), record.code.str()},
            .name = record.name.str(),
            .kind = kind,
            .lot = tt::IsContract(record.type) ? 1 : std::max(1, record.lotSize),
            .tick = indexFuture ? kFuturesTick : PriceStep(record.decimals),
            .etf = TypeOf(record.type) == SecurityType::Etf,
            .closesTodayApart = kind == InstrumentKind::Future && market == Market::SHF};
}

/// How the practice market lists the securities of a quote market, as far as their hours go.
const Security* ListingOf(int quoteMarket)
{
    static const Security shares{.exchange = Exchange::Shanghai, .kind = Kind::MainBoard};
    static const Security indexFutures{
        .exchange = Exchange::Futures, .kind = Kind::Future, .contract = {.venue = "CFFEX"}};
    static const Security shanghaiFutures{
        .exchange = Exchange::Futures, .kind = Kind::Future, .contract = {.venue = "SHFE"}};
    switch (quoteMarket) {
    case Market::SZ:
    case Market::SH: return &shares;
    case Market::CF: return &indexFutures;
    case Market::SHF: return &shanghaiFutures;
    default: return nullptr;
    }
}

/// Where a security's exchange stands by the clock on a trading day (yyyymmdd). Before the open, in a rest and, for
/// the stock exchanges, after the close it takes orders and matches none (what is left at the close is cancelled at
/// the day's end); a futures exchange takes none after its close, and its broker refuses them for the rest of the day.
struct Session {
    bool queues = false, closed = false;
};

Session SessionOf(int quoteMarket, InstrumentKind kind, int date)
{
    const Security* listing = ListingOf(quoteMarket);
    if (!listing)
        return {};
    const TradingHours hours = listing->HoursOn(date);
    const int time = TimeToSeconds(Clock::TimeOfDay());
    const bool future = kind == InstrumentKind::Future;
    return {.queues = hours.QueuesOrders(time) || (!future && hours.HasClosed(time)),
            .closed = future && hours.HasClosed(time)};
}

Quantity UsualMultiplier(const Instrument& contract)
{
    return contract.kind == InstrumentKind::Option ? 10000 : contract.id.code.starts_with("IC") ? 200 : 300;
}

/// The margin of a seller is fixed for the day, from the closing prices of the day before: the option's settlement,
/// not its last trade, which a quote without a settlement stands in for.
Money ShortMarginOf(const Instrument& option, const OPTION_CONTRACT_INFO& terms, const stock_hq& quote,
                    std::string_view market)
{
    const auto underlying = quotes::GetQuoteByCode(terms.underlyingCode, market);
    const double underlyingClose = underlying ? (*underlying)[Field::PreviousClose] : 0;
    const double settlement =
        quote[Field::PreviousSettlement] > 0 ? quote[Field::PreviousSettlement] : quote[Field::PreviousClose];
    if (underlyingClose <= 0 || settlement <= 0)
        return 0;
    return ShortOptionMargin(option.call, option.strike, ToMoney(settlement), ToMoney(underlyingClose),
                             terms.marginClass == 1);
}

void AddTerms(Instrument& contract, const OPTION_CONTRACT_INFO& terms)
{
    contract.multiplier = terms.contractUnit > 0 ? terms.contractUnit : UsualMultiplier(contract);
    contract.expiry = terms.expiryDate;
    contract.underlying = terms.underlyingCode.str();
    contract.call = terms.callOrPut == 'C';
    contract.strike = terms.strike;
    if (terms.exerciseStyle != 'A')
        contract.firstExercise = terms.firstExerciseDate > 0 ? terms.firstExerciseDate : terms.exerciseDate;
}

Levels LevelsOf(const BookSide& side)
{
    Levels levels;
    for (std::size_t i = 0; i < levels.size(); ++i)
        levels[i] = {side.prices[i], side.volumes[i]};
    return levels;
}

std::optional<SecurityId> FindStock(std::string_view code, std::uint8_t likelyMarket)
{
    // An index of one market may have the code of a stock of the other.
    for (const std::uint8_t market :
         {likelyMarket, std::uint8_t{likelyMarket == TRADE_MARKET_SH ? TRADE_MARKET_SZ : TRADE_MARKET_SH}}) {
        const SecurityId id{market, std::string(code)};
        if (const auto record = quotes::SearchCode(code, LiveBooks::KeyOf(id).market); record && KindOf(record->type))
            return id;
    }
    return std::nullopt;
}

EtfBasket BasketOf(const SecurityId& fund, const quotes::VQETFCreationRedemptionList& list)
{
    EtfBasket basket{.fund = fund, .unit = list.unit, .cash = ToMoney(list.estimateCashComponent)};
    for (const auto& component : list.components) {
        const bool delivered =
            component.substitution == EtfSubstitution::Forbidden || component.substitution == EtfSubstitution::Allowed;
        const auto id = delivered ? FindStock(component.code, fund.market) : std::nullopt;
        if (id)
            basket.components.push_back({*id, component.quantity, component.substitution == EtfSubstitution::Allowed});
        else
            basket.cash += ToMoney(component.substitutionAmount);
    }
    return basket;
}

}  // namespace

SecurityKey LiveBooks::KeyOf(const SecurityId& id)
{
    for (const TradedMarket& market : kMarkets) {
        if (market.number == id.market)
            return {market.text, id.code};
    }
    return {};
}

std::optional<Book> LiveBooks::Find(const SecurityId& id)
{
    const SecurityKey key = KeyOf(id);
    const auto quote = key.code.empty() ? std::nullopt : quotes::GetQuoteByCode(key.code, key.market);
    const auto kind = quote ? KindOf(quote->type) : std::nullopt;
    if (!kind)
        return std::nullopt;
    const Session session = SessionOf(MarketOf(quote->position), *kind, quote->date);
    Book book{.instrument = InstrumentOf(*quote, *kind),
              .last = ToMoney(quote->currentPrice()),
              .upperLimit = ToMoney((*quote)[Field::UpperLimit]),
              .lowerLimit = ToMoney((*quote)[Field::LowerLimit]),
              .bids = LevelsOf(quote->book.bid),
              .asks = LevelsOf(quote->book.ask),
              .traded = std::llround(quote->rawVolume),
              .halted = quote->statusText.view() == kHalted,
              .paused = session.queues,
              .closed = session.closed,
              .date = quote->date,
              .settlement = ToMoney((*quote)[Field::Settlement]),
              .previousSettlement = ToMoney((*quote)[Field::PreviousSettlement])};
    if (tt::IsContract(quote->type))
        AddTerms(book.instrument, quote->contract.value_or(OPTION_CONTRACT_INFO{}));
    if (*kind == InstrumentKind::Option && quote->contract)
        book.instrument.shortMargin = ShortMarginOf(book.instrument, *quote->contract, *quote, key.market);
    return book;
}

std::vector<Instrument> LiveBooks::List(InstrumentKind kind)
{
    std::vector<Instrument> instruments;
    for (const TradedMarket& market : kMarkets) {
        for (const VQStockCode_Packet& record : quotes::GetDynCodes(market.quoteNumber)) {
            if (KindOf(record.type) == kind)
                instruments.push_back(InstrumentOf(record, kind));
        }
    }
    return instruments;
}

std::optional<EtfBasket> LiveBooks::Basket(const SecurityId& id)
{
    // A creation code differs from its fund's code at most in the last digit, which is 0 in the fund's.
    const SecurityId parent{id.market, id.code.substr(0, id.code.size() - 1) + "0"};
    for (const SecurityId& fund : {id, parent}) {
        const SecurityKey key = KeyOf(fund);
        const auto list = quotes::ReadEtfList(key.code, key.market);
        if (list.open && !list.components.empty() && (fund == id || list.creationCode == id.code))
            return BasketOf(fund, list);
    }
    return std::nullopt;
}

}  // namespace tt::practice
