/*
 * Checks the date arithmetic behind option expiries, the lists of expiries and strikes that an
 * underlying gives, and the table of listed options grouped by underlying. The first two tests
 * need nothing but literal values. The last one runs against a live practice terminal: it waits
 * for a quote, loads the option codes, groups them with BuildUnderlyings, and then repeats both
 * steps to see that the counts hold.
 */
#include "trading/arbitrage/optionlab/api/CodeTable.h"

#include "base/Clock.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

#include <set>

namespace tt::optionlab {
namespace {

TEST(DaysToExpiry, CountsCalendarDaysUpToAYear)
{
    struct Case {
        int today, expiry, days;
    };
    for (const auto [today, expiry, days] : {
             // An expiry already past gives -1, which keeps it apart from one that falls today and
             // gives 0.
             Case{20261231, 20261231, 0}, Case{20261231, 20270101, 1}, Case{20261231, 20261230, -1},
             Case{20280228, 20280301, 2},                                 // across the leap day
             Case{20270228, 20270301, 1}, Case{20261231, 20280301, 366},  // capped
         })
        EXPECT_EQ(DaysToExpiry(today, expiry), days) << today << " to " << expiry;
    EXPECT_EQ(PrevCalendarDay(20270101), 20261231);
    EXPECT_EQ(PrevCalendarDay(20240301), 20240229);
    // 2100 divides by 100 but not by 400, so it has no 29 February; 2000 divides by 400 and has
    // one.
    EXPECT_EQ(PrevCalendarDay(21000301), 21000228);
    EXPECT_EQ(PrevCalendarDay(20000301), 20000229);
}

TEST(UnderlyingEntry, ListsEachExpiryAndStrikeOnceInOrderAndTheStrikesOfOneExpiry)
{
    UnderlyingEntry underlying;
    // The pairs come unsorted and 27000 of 20270127 comes twice, so the lists below are right only
    // if they are both sorted and freed of duplicates.
    for (const auto& [expiry, strike] :
         {std::pair{20270224, 26000}, {20270127, 27000}, {20270127, 26000}, {20270224, 25000}, {20270127, 27000}}) {
        ContractEntry& contract = underlying.contracts.emplace_back();
        contract.expiry = expiry;
        contract.strike = strike;
    }
    EXPECT_EQ(underlying.Expiries(), (std::vector{20270127, 20270224}));
    EXPECT_EQ(underlying.Strikes(), (std::vector{25000, 26000, 27000}));
    // 25000 is listed for 20270224 alone and so drops out here.
    EXPECT_EQ(underlying.Strikes(20270127), (std::vector{26000, 27000}));
    EXPECT_TRUE(underlying.Strikes(20270331).empty());
    EXPECT_TRUE(UnderlyingEntry{}.Expiries().empty());
}

class CodeTable : public test::UiTest {
protected:
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .marketOptions = "--stocks 200 --level 1"}};
};

TEST_F(CodeTable, GroupsTheListedOptionsUnderEachUnderlyingWith510050First)
{
    // The name check below dereferences this same quote, so the test must stop here if it never
    // arrives.
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("510050", "SH").has_value(); }));
    OptionCodeTable table;
    ASSERT_GT(table.Load(), 0);
    EXPECT_TRUE(table.IsComplete());
    ASSERT_EQ(table.BuildUnderlyings(), 3);

    const auto& rows = table.Underlyings();
    EXPECT_EQ(rows.front().code, "510050");
    EXPECT_EQ(rows.front().market, "SH");
    EXPECT_EQ(rows.front().name, quotes::GetQuoteByCode("510050", "SH")->name.str());
    std::set<std::string> codes;
    std::size_t contracts = 0;
    bool expiresToday = false;
    for (const UnderlyingEntry& row : rows) {
        // The insertion reports false for a code already seen, which would mean one underlying
        // split over two rows.
        EXPECT_TRUE(codes.insert(row.code).second) << row.code;
        EXPECT_FALSE(row.contracts.empty()) << row.code;
        contracts += row.contracts.size();
        for (const ContractEntry& contract : row.contracts) {
            EXPECT_TRUE(contract.callOrPut == 'C' || contract.callOrPut == 'P') << contract.code.view();
            EXPECT_GE(+contract.days, 0) << contract.code.view();
            EXPECT_LE(+contract.days, 366) << contract.code.view();
            expiresToday |= contract.expiry == Clock::Today() && contract.days == 0;
        }
    }
    // A contract left out of the rows, or filed under two of them, would put this sum off the
    // table's own count.
    EXPECT_EQ(static_cast<int>(contracts), table.OptionCount());
    EXPECT_TRUE(expiresToday);  // the practice market lists a series that expires today

    // A second build over an unchanged listing keeps the rows and their contracts.
    EXPECT_EQ(table.Load(), static_cast<int>(contracts));
    EXPECT_EQ(table.BuildUnderlyings(), 3);
    EXPECT_EQ(table.Underlyings().front().contracts.size(), rows.front().contracts.size());
}

}  // namespace
}  // namespace tt::optionlab
