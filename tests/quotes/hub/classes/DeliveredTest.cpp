/*
 * Runs a terminal against the practice market and checks that the classes delivered to a new user
 * arrive and answer the public lookups. Everything after the wait depends on it: the files have to
 * be there and the index class has to know its members before one of them can be taken to read its
 * column, mark and tip.
 */
#include "quotes/hub/api/BlockMarks.h"
#include "quotes/hub/api/ClassLookup.h"
#include "support/terminal/LiveTerminal.h"

#include <gmock/gmock.h>

namespace tt::quotes {
namespace {

using Delivered = test::UiTest;

TEST_F(Delivered, ANewUserGetsBlocksAndMarksFromThePracticeMarket)
{
    test::LiveTerminal terminal(*this, {.ownPlugin = GetResourceClasses_DLL});
    const VQTradeData_StockClassType largest{kIndexMembersId, 6};
    // Four of the mainland, and the Hong Kong index members, groups and index classes.
    ASSERT_TRUE(WaitUntil([&] { return GetClassFiles().size() == 7 && !GetClassKeys(largest).empty(); }, 30000));

    std::size_t inIndustries = 0;
    int industries = 0;
    // The lookup yields nothing past the last industry, which ends the loop and leaves their
    // number for the last check.
    for (; const auto industry = GetClassTable_ABC(ClassKind::Industry, industries); ++industries)
        inIndustries += GetClassKeys(industry->type).size();
    EXPECT_EQ(inIndustries, 200u);

    const StockPosition stock = GetClassKeys(largest).front();
    const ClassFieldDefine region = GetClassFieldDefine(4).value();
    EXPECT_TRUE(GetClassFieldData(stock, region.id, region.field, ListKind::Today));
    EXPECT_THAT(GetBlockMark(stock, false).marks, testing::SizeIs(1));
    EXPECT_EQ(GetBlockMarkTip(stock, false), " => 沪深300\n => 上证５０");
    EXPECT_THAT(GetClassKeys({kBlockIndexesId, 5}), testing::SizeIs(7));
    EXPECT_THAT(GetClassKeys({kBlockIndexesId, 2}), testing::SizeIs(industries));
}

}  // namespace
}  // namespace tt::quotes
