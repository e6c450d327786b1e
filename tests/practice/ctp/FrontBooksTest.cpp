/*
 * Checks that a contract's book reports itself paused, closed or neither according to its
 * exchange's hours. A table pairs an exchange and a moment with the expected state, and one loop
 * freezes the clock at each moment, looks up a contract and compares two flags. One market and one
 * set of books serve all the rows, so the state has to follow the clock: CFFEX ends Monday closed
 * and must trade again on the later date.
 */
#include "practice/ctp/FrontBooks.h"

#include "base/Clock.h"
#include "base/Format.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tt::practice::ctp {
namespace {

/// The first contract of an exchange, as the front lists them.
ContractQuote FirstOf(FrontMarket& market, std::string_view venue)
{
    // An exchange with no quotes yields a default ContractQuote, so the caller's lookup runs with
    // default keys.
    const auto quotes = market.Quotes();
    const auto found = std::ranges::find(quotes, venue, &ContractQuote::venue);
    return found == quotes.end() ? ContractQuote{} : *found;
}

TEST(FrontBooks, EachExchangesContractsTakeOrdersMatchThemAndCloseInTheirOwnHours)
{
    enum class State { Trades, Waits, Closed };
    struct Moment {
        const char* venue;
        // Times are HHMMSS integers without a leading zero, so 91500 is 09:15:00.
        int date, time;
        State state;
    };
    constexpr int kMonday = 20260302, kHongKongHalfDay = 20261224;
    // Rows sit on the edges of sessions: a start belongs to trading and an end does not, so CFFEX
    // trades at 151459 and is closed at 151500.
    const Moment moments[] = {
        {"CFFEX", kMonday, 90000, State::Waits},
        {"CFFEX", kMonday, 91500, State::Trades},
        {"CFFEX", kMonday, 113000, State::Waits},
        {"CFFEX", kMonday, 125959, State::Waits},
        {"CFFEX", kMonday, 130000, State::Trades},
        {"CFFEX", kMonday, 151459, State::Trades},
        {"CFFEX", kMonday, 151500, State::Closed},
        {"SHFE", kMonday, 85959, State::Waits},
        {"SHFE", kMonday, 90000, State::Trades},
        {"CZCE", kMonday, 101500, State::Waits},
        {"DCE", kMonday, 103000, State::Trades},
        {"SHFE", kMonday, 113000, State::Waits},
        {"CZCE", kMonday, 132959, State::Waits},
        {"DCE", kMonday, 133000, State::Trades},
        {"SHFE", kMonday, 150000, State::Closed},
        {"CZCE", kMonday, 150000, State::Closed},
        // Hong Kong's half day is a whole day on the mainland.
        {"CFFEX", kHongKongHalfDay, 123000, State::Waits},
        {"CFFEX", kHongKongHalfDay, 140000, State::Trades},
        {"DCE", kHongKongHalfDay, 143000, State::Trades},
        {"CFFEX", kHongKongHalfDay, 151500, State::Closed},
    };
    FrontMarket market(1, 20);
    FrontBooks books(market);
    for (const auto& [venue, date, time, state] : moments) {
        SCOPED_TRACE(Format("%s at %d %06d", venue, date, time));
        Clock::Freeze({date, time});
        const ContractQuote contract = FirstOf(market, venue);
        const auto book = books.Find({contract.market, contract.code});
        // Stops the test here, because the checks below dereference book.
        ASSERT_TRUE(book);
        // Trades expects both flags false.
        EXPECT_EQ(book->paused, state == State::Waits);
        EXPECT_EQ(book->closed, state == State::Closed);
    }
}

}  // namespace
}  // namespace tt::practice::ctp
