/*
 * Builds the option table in two passes. Load picks the option codes out of the code list and
 * keeps those whose quote carries contract terms; BuildUnderlyings then groups them by the
 * underlying code found in those terms, so it works on what the last Load left. Both passes go on
 * to Subscribe when they found something to work with, and it holds one quote subscription under
 * m_key for options and underlyings together. A pass that finds no codes or no underlying quotes
 * leaves the earlier lists standing.
 */
#include "trading/arbitrage/optionlab/api/CodeTable.h"

#include "base/Clock.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/arbitrage/optionlab/Chain.h"

#include <algorithm>
#include <map>

namespace tt::optionlab {
namespace {

constexpr int kShanghai = 1;
/// Bits 4 to 7 of a type word: 9 is the class of options.
constexpr std::uint32_t kOptionClass = 9;

bool IsOption(const VQStockCode_Packet& record)
{
    // The shift binds tighter than the mask: 0x192 gives 0x19, and its low four bits are 9, so
    // higher bits of the word play no part.
    return (record.type >> 4 & 0xF) == kOptionClass;
}

/// Names are kept to 17 characters, as the lists show them.
std::string Shortened(std::string_view name)
{
    return std::string(name.substr(0, 17));
}

}  // namespace

OptionCodeTable::OptionCodeTable() : m_today(Clock::Today()), m_key(UuidCreate()) {}

OptionCodeTable::~OptionCodeTable()
{
    // An empty list goes out under the same key, and only when m_served says that the last
    // subscription was taken.
    if (m_served)
        quotes::SubscribeQuotes({}, m_key, 0);
}

int OptionCodeTable::Load()
{
    m_today = Clock::Today();
    const std::span<const VQStockCode_Packet> codes = quotes::GetDynCodes(kShanghai);
    // With no code list the old options stay and their count is returned, though m_today has
    // already moved on to the current day.
    if (codes.empty())
        return OptionCount();
    m_options.clear();
    m_complete = 0;
    std::vector<SecurityKey> options;
    for (const VQStockCode_Packet& record : codes) {
        if (IsOption(record))
            options.push_back({.market = kOptionMarket, .code = record.code});
    }
    // Codes without a quote, or whose quote has no contract terms, are left out, so m_options can
    // be shorter than the list asked for.
    for (const std::optional<stock_hq>& quote : quotes::GetQuotesByCode(options)) {
        if (!quote || !quote->contract)
            continue;
        m_options.push_back(
            {quote->position, quote->code.str(), quote->name.str(), quote->market.str(), *quote->contract});
        // An option counts as complete once it has both an expiry date and an underlying code.
        // OnCheckTick of the data store compares this count with the number of options to decide
        // whether to load again.
        if (quote->contract->expiryDate > 0 && !quote->contract->underlyingCode.view().empty())
            ++m_complete;
    }
    Subscribe();
    return OptionCount();
}

int OptionCodeTable::BuildUnderlyings()
{
    // Many options name the same underlying. Keying by position keeps one quote for each and puts
    // the list in position order.
    std::map<StockPosition, stock_hq> found;
    for (const OptionEntry& option : m_options) {
        if (auto quote = quotes::GetQuoteByCode(option.terms.underlyingCode.view(), kOptionMarket))
            found.try_emplace(quote->position, *quote);
    }
    if (!found.empty()) {
        m_underlyings.clear();
        // The fixed first underlying leads the list even when it has no quote. Its name has to be
        // set before the loop below, whose push_back may move the entries.
        UnderlyingEntry& first = m_underlyings.emplace_back(
            UnderlyingEntry{.code = std::string(kFirstUnderlying), .market = std::string(kOptionMarket)});
        if (const auto quote = quotes::GetQuoteByCode(kFirstUnderlying, kOptionMarket))
            first.name = Shortened(quote->name.view());
        for (const auto& [position, quote] : found) {
            const auto same = [&](const UnderlyingEntry& entry) { return entry.code == quote.code.view(); };
            if (std::ranges::none_of(m_underlyings, same))
                m_underlyings.push_back(
                    {.code = quote.code.str(), .market = quote.market.str(), .name = Shortened(quote.name.view())});
        }
        Subscribe();
    }
    // This also runs when the underlyings were kept from before, so that they get the contracts of
    // the newest Load.
    for (UnderlyingEntry& underlying : m_underlyings) {
        std::vector<ContractEntry> contracts;
        for (const OptionEntry& option : m_options) {
            if (option.terms.underlyingCode.view() != underlying.code)
                continue;
            const OPTION_CONTRACT_INFO& terms = option.terms;
            contracts.push_back({.stockIndex = option.position,
                                 .code = option.code,
                                 .market = option.market,
                                 .name = Shortened(option.name),
                                 .days = DaysToExpiry(m_today, terms.expiryDate),
                                 .tradeCode = terms.tradeCode,
                                 .marginClass = terms.marginClass,
                                 .exerciseStyle = terms.exerciseStyle,
                                 .callOrPut = terms.callOrPut,
                                 .reserved = terms.reserved,
                                 .unit = terms.contractUnit,
                                 .strike = terms.strike,
                                 .firstExerciseDate = terms.firstExerciseDate,
                                 .expiry = terms.expiryDate,
                                 .exerciseDate = terms.exerciseDate,
                                 .deliveryDate = terms.deliveryDate});
        }
        // A kept underlying that no option matches this time holds on to its earlier contracts
        // instead of being emptied.
        if (!contracts.empty())
            underlying.contracts = std::move(contracts);
    }
    return static_cast<int>(m_underlyings.size());
}

void OptionCodeTable::Subscribe()
{
    if (m_options.empty())
        return;
    std::vector<SecurityKey> keys;
    for (const OptionEntry& option : m_options)
        keys.push_back({.market = option.market, .code = option.code});
    for (const UnderlyingEntry& underlying : m_underlyings)
        keys.push_back({.market = underlying.market, .code = underlying.code});
    const auto known = [&](const SecurityKey& key) {
        return std::ranges::any_of(m_subscribed, [&](const SecurityKey& old) { return old.code == key.code; });
    };
    // The order of the codes does not matter: going from A, B to B, A returns here, while going
    // from A, B to A, C subscribes anew. Only codes are compared, not markets.
    if (keys.size() == m_subscribed.size() && std::ranges::all_of(keys, known))
        return;
    m_subscribed = keys;
    m_served = quotes::SubscribeQuotes(m_subscribed, m_key, 0);
}

}  // namespace tt::optionlab
