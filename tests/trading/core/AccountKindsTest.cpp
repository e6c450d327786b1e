/*
 * Holds the table of account kinds to its own promises, then checks how the kinds divide the
 * shareholder rows of a link. The first test walks each kind's row and looks up the queries it
 * names in the set the same row supplies. The second feeds one list of rows to a user list of each
 * kind and compares the classes that stay.
 */
#include "trading/core/api/AccountKinds.h"
#include "support/trading/TradingTest.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/queries/QuerySets.h"

namespace tt::trading {
namespace {

constexpr AcctType kEveryKind[] = {ACCT_TYPE_STOCK, ACCT_TYPE_FUTURES, ACCT_TYPE_CREDIT, ACCT_TYPE_OPTION};

TEST(AccountKinds, EveryKindHasOneFilledRow)
{
    // Equal sizes here and a row found for each kind below leave no room for a kind listed twice.
    ASSERT_EQ(AccountKinds().size(), std::size(kEveryKind));
    for (const AcctType type : kEveryKind) {
        SCOPED_TRACE(type);
        const AccountKind* kind = FindAccountKind(type);
        ASSERT_TRUE(kind);
        EXPECT_EQ(kind->type, type);
        EXPECT_EQ(GetAcctTypeText(type), kind->name);
        EXPECT_FALSE(kind->name.empty());
        EXPECT_GT(kind->savedFile, 0);
        EXPECT_FALSE(kind->ticket.empty());
        EXPECT_NE(kind->orderPush, 0u);
        ASSERT_TRUE(kind->queries);
        const auto queries = kind->queries();
        // What a new link asks first, the pushes it hears and what it asks again are queries of its own set.
        std::vector<unsigned> named{kind->firstQuery, kind->orderPush};
        // A kind may have nothing to ask again, which a 0 says; 0 is then not looked up.
        if (kind->pollQuery != 0)
            named.push_back(kind->pollQuery);
        for (const unsigned function : named) {
            EXPECT_TRUE(std::ranges::any_of(queries, [&](const QuerySpec& spec) {
                return spec.id.function == function;
            })) << function;
        }
        // Optional as well. It is matched by the whole query id, where the loop above compares the
        // function number alone.
        if (kind->funds) {
            EXPECT_TRUE(std::ranges::find(queries, *kind->funds, &QuerySpec::id) != queries.end());
        }
    }
    EXPECT_FALSE(FindAccountKind(16));
    EXPECT_EQ(GetAcctTypeText(0), "");
}

using AccountKindHolders = test::TradingTest;

// One link with a shareholder row of every class: each kind keeps its own classes, futures all of them, and a number
// that is no kind none.
TEST_F(AccountKindHolders, EachKindKeepsTheShareholderRowsOfItsClasses)
{
    constexpr int kLink = 7;
    std::vector<tagAns_Fun1020_Ext> holders;
    // The holder's number is the class character itself, so joining the numbers that were kept
    // spells out the classes, "01" for stock.
    for (const char accountClass : {ACCT_CLASS_STOCK, ACCT_CLASS_STOCK2, ACCT_CLASS_CREDIT, ACCT_CLASS_OPTION})
        holders.push_back({.nLinkId = kLink, .cAcctClass = accountClass, .szHolderAcct = std::string(1, accountClass)});
    // Of a class that stock and futures keep, so the link number alone must shut it out; otherwise
    // "other link" would appear in the joined text.
    holders.push_back({.nLinkId = kLink + 1, .cAcctClass = ACCT_CLASS_STOCK, .szHolderAcct = "other link"});
    const tagAns_Fun1002_0 accountRow{.szHolderName = "张三"};

    const struct {
        int type;
        std::string kept;
    } cases[] = {{ACCT_TYPE_STOCK, "01"},
                 {ACCT_TYPE_CREDIT, "2"},
                 {ACCT_TYPE_OPTION, "3"},
                 {ACCT_TYPE_FUTURES, "0123"},
                 {16, ""}};
    for (const auto& [type, kept] : cases) {
        SCOPED_TRACE(type);
        IUserInfo list(type);
        // The answer is true where the kind is known. For 16 it is false and the list stays
        // without accounts.
        EXPECT_EQ(list.AddUserInfo({kLink, type}, {&accountRow, 1}, holders), !kept.empty());
        std::string classes;
        for (const ACCTINFO& account : list.GetAcctInfo())
            for (const tagFun_Block_Ext& entry : Holders(account))
                classes += entry.szHolderAcct.str();
        EXPECT_EQ(classes, kept);
    }
}

}  // namespace
}  // namespace tt::trading
