#pragma once

// What the broker says now, asked through a registry of the test's own, apart from the windows under test.

#include "support/ui/UiTest.h"
#include "trading/core/api/UserInfoMgr.h"

namespace tt::test {

template <class Row>
std::vector<Row> AskBroker(UiDriver& driver, int type = ACCT_TYPE_STOCK)
{
    trading::CUserInfoMgr accounts;
    accounts.Init(&driver.Host(), type);
    accounts.InitUserInfo();
    driver.Pump();
    const auto queries = accounts.GetCurDataMgrByUserType(type);
    queries->SendRequestEx(Row::kQuery.function, Row::kQuery.sub, {});
    driver.Pump();
    return queries->template Rows<Row>();
}

}  // namespace tt::test
