#pragma once

// Shares that an account held before the practice day. Shares bought today can be sold from the next trading day on;
// a whole-program test that closes on the day it opens sells out of these, as an arbitrageur closes against holdings.

#include "frameworkapi/tradechannel/TradeCodes.h"
#include "practice/broker/PaperBroker.h"
#include "quotes/hub/api/Quotes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

namespace tt::test {

class HeldShares : public practice::BookSource, public std::enable_shared_from_this<HeldShares> {
public:
    /// A security of Shanghai or Shenzhen as its quote gives it now, at its previous close; false without a quote.
    bool Add(std::string_view code, practice::InstrumentKind kind = practice::InstrumentKind::Stock)
    {
        const auto quote = quotes::GetQuoteByCode(code, {});
        if (!quote)
            return false;
        const practice::SecurityId id{quote->market.view() == "SH" ? std::uint8_t{TRADE_MARKET_SH}
                                                                   : std::uint8_t{TRADE_MARKET_SZ},
                                      std::string(code)};
        // Funds are quoted to the tenth of a fen.
        const practice::Money tick = kind == practice::InstrumentKind::Fund ? practice::kFen / 10 : practice::kFen;
        const auto previousClose =
            static_cast<practice::Money>(std::llround((*quote)[Field::PreviousClose] * 100 * practice::kFen));
        m_books[id] = {.instrument = {.id = id, .name = quote->name.str(), .kind = kind, .tick = tick},
                       .last = previousClose};
        return true;
    }

    /// Delivers so many of each into an account at the paper broker, as a transfer from a custodian would. The
    /// terminal must be stopped: the broker's file is written here.
    void DeliverTo(std::string_view account, practice::Quantity each)
    {
        practice::PaperBroker broker(shared_from_this(), practice::PaperBrokerFile());
        for (const auto& [id, book] : m_books)
            EXPECT_TRUE(broker.TransferIn(account, id, each)) << id.code;
    }

    bool empty() const { return m_books.empty(); }

    std::optional<practice::Book> Find(const practice::SecurityId& id) override
    {
        const auto found = m_books.find(id);
        return found == m_books.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<practice::Instrument> List(practice::InstrumentKind) override { return {}; }
    std::optional<practice::EtfBasket> Basket(const practice::SecurityId&) override { return std::nullopt; }

private:
    std::map<practice::SecurityId, practice::Book> m_books;
};

}  // namespace tt::test
