#pragma once

// Quotes of a test's own, which a desk's services carry in place of the quote hub's. (The quote hub's stand-in, which
// serves the hub's commands to whatever reads them, is `test::TestQuotes` of PaperTrading.h.)

#include "trading/core/api/DeskQuotes.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tt::trading {

/// The tables that a test sets, by code in any market, and the subscriptions that the desk asked for. Set the tables
/// before the desk reads them, or while its workers wait between passes.
class TestQuotes final : public DeskQuotes {
public:
    /// The facts of each known code. A code that has none here has those of its quote in `quotes`.
    std::map<std::string, QuoteFacts> facts;
    std::map<std::string, stock_hq> quotes;
    /// The quotes by their places in today's code table.
    std::map<StockPosition, stock_hq> placed;
    std::map<std::string, KrvDynamicData_Packet> records;
    /// The price in yuan that the book gives an order of each price mode, for every security...
    std::map<int, double> book;
    /// ... unless its code has a book of its own here.
    std::map<std::string, std::map<int, double>> books;

    std::optional<stock_hq> Quote(std::string_view code, std::string_view) const override { return Find(quotes, code); }

    bool FillQuoteAt(StockPosition position, stock_hq& quote) const override
    {
        const auto found = placed.find(position);
        if (found == placed.end())
            return false;
        quote = found->second;
        return true;
    }

    std::optional<QuoteFacts> Facts(std::string_view code, std::string_view market) const override
    {
        if (auto found = Find(facts, code))
            return found;
        return DeskQuotes::Facts(code, market);
    }

    std::optional<KrvDynamicData_Packet> Record(std::string_view code, std::string_view) const override
    {
        return Find(records, code);
    }

    int ModePrice(std::string_view code, std::string_view, const orderpricing::PriceChoice& choice) const override
    {
        const auto own = books.find(std::string(code));
        const std::map<int, double>& prices = own == books.end() ? book : own->second;
        const auto found = prices.find(choice.mode);
        return found == prices.end() ? 0 : orderpricing::PriceToInt(found->second);
    }

    std::uint32_t Subscribe(const GUID& subscriber, std::span<const SecurityKey> securities) override
    {
        const std::scoped_lock lock(m_mutex);
        if (securities.empty()) {
            m_subscribed.erase(subscriber);
            return 0;
        }
        m_subscribed[subscriber].assign(securities.begin(), securities.end());
        return kServedMarkets;
    }

    /// The codes whose quotes are pushed to any subscriber.
    std::vector<std::string> Pushed() const
    {
        const std::scoped_lock lock(m_mutex);
        std::vector<std::string> codes;
        for (const auto& [subscriber, securities] : m_subscribed)
            for (const SecurityKey& security : securities)
                codes.push_back(security.code.str());
        return codes;
    }

    /// The subscribers that are pushed quotes.
    std::size_t Subscribers() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_subscribed.size();
    }

    /// What `Subscribe` answers a list that is not empty.
    static constexpr std::uint32_t kServedMarkets = 1;

private:
    template <typename Value>
    static std::optional<Value> Find(const std::map<std::string, Value>& table, std::string_view code)
    {
        const auto found = table.find(std::string(code));
        return found == table.end() ? std::nullopt : std::optional(found->second);
    }

    mutable std::mutex m_mutex;
    std::map<GUID, std::vector<SecurityKey>> m_subscribed;
};

}  // namespace tt::trading
