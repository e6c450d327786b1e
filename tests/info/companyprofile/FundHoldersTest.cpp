/*
 * Checks how the holdings of one security by several funds become the lines of one report date,
 * each set against the same fund's holding at the date before, with the dates listed newest first.
 */
#include "info/companyprofile/FundHolders.h"

#include <gtest/gtest.h>

namespace tt::profile {
namespace {

FundHoldingRecord Holding(int date, std::string_view code, double shares, double value)
{
    FundHoldingRecord record{.date = date, .shares = shares, .value = value};
    record.fundCode = code;
    return record;
}

TEST(FundHolders, EachHoldingIsComparedWithTheFundsHoldingBefore)
{
    const std::vector<FundHoldingRecord> records = {
        Holding(20260630, "500001", 1000, 10000), Holding(20260630, "500011", 500, 6000),
        Holding(20260930, "500001", 800, 12000),  Holding(20260930, "500011", 500, 5000),
        Holding(20260930, "500013", 300, 20000),
    };
    EXPECT_EQ(FundHoldingDates(records), (std::vector<int>{20260930, 20260630}));
    const std::vector<FundHoldingLine> lines = FundHoldingsAt(records, 20260930);
    ASSERT_EQ(lines.size(), 3u);
    // Lines run from the largest value down: 20000, 12000, 5000. 500001 went from 1000 to 800
    // shares while its value rose from 10000 to 12000, so its note names both; 500011 kept its 500
    // shares and only lost value.
    const std::pair<std::string_view, std::string_view> notes[] = {
        {"500013", "量增"}, {"500001", "量减市值增"}, {"500011", "市值减"}};
    for (std::size_t n = 0; n < lines.size(); ++n) {
        EXPECT_EQ(lines[n].record.fundCode, notes[n].first);
        EXPECT_EQ(lines[n].note, notes[n].second) << notes[n].first;
    }
    EXPECT_DOUBLE_EQ(lines[1].shareChange, -200);
    EXPECT_DOUBLE_EQ(lines[1].valueChange, 2000);
    EXPECT_DOUBLE_EQ(lines[0].shareChange, 0);  // new: nothing to compare with
    // The oldest date has nothing before it.
    for (const FundHoldingLine& line : FundHoldingsAt(records, 20260630))
        EXPECT_EQ(line.note, "量增");
}

}  // namespace
}  // namespace tt::profile
