/*
 * Checks that HeldAccount finds the account it holds again, by type and number, after the list has
 * been reordered or shortened, and what Restore returns when that account is missing. The steps
 * share one object, so their order matters.
 */
#include "trading/core/api/HeldAccount.h"

#include <gtest/gtest.h>

#include <vector>

namespace tt::trading {
namespace {

ACCTINFO Account(int type, std::string_view number)
{
    ACCTINFO account;
    account.nAcctType = type;
    account.szAcctNo = number;
    return account;
}

TEST(HeldAccount, FollowsItsAccountThroughTheListAndTakesTheFallbackOnceItHasGone)
{
    const ACCTINFO a = Account(ACCT_TYPE_STOCK, "88010001"), b = Account(ACCT_TYPE_STOCK, "88010002"),
                   c = Account(ACCT_TYPE_STOCK, "88010003"), credit = Account(ACCT_TYPE_CREDIT, "88010003");
    HeldAccount held;
    EXPECT_EQ(held.Restore(std::vector{a, b}, 1), 1) << "nothing held yet: the fallback";
    EXPECT_TRUE(held.Holds(b));

    held.Hold(std::vector{a, b, c}, 2);
    EXPECT_EQ(held.Restore(std::vector{b, c}, 0), 1) << "the first logged out";
    EXPECT_EQ(held.Restore(std::vector{b, c, a}, 0), 1) << "and in again, at the end";
    // The held 88010003 is a stock account; the type differs here, so the fallback 0 is taken,
    // which is b.
    EXPECT_EQ(held.Restore(std::vector{b, credit, a}, 0), 0) << "a credit account of the same number is another";
    EXPECT_TRUE(held.Holds(b)) << "the fallback is held from then on";

    held.Hold(std::vector{b}, 5);
    EXPECT_TRUE(held.Holds(b)) << "an index outside the list changes nothing";
    // Index 3 comes back unchanged, but there is no account at it to hold, so b stays held and is
    // found at 1 below.
    EXPECT_EQ(held.Restore(std::vector{a}, 3), 3) << "a fallback outside the list";
    EXPECT_EQ(held.Restore(std::vector{a, b}, 0), 1) << "keeps the hold until the account comes back";
}

}  // namespace
}  // namespace tt::trading
