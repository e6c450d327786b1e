#pragma once

// What the broker says now, asked through a registry of the test's own, apart from the windows under test.

#include "frameworkapi/framework/Resource.h"
#include "practice/broker/PaperBroker.h"
#include "support/ui/UiTest.h"
#include "trading/core/api/UserInfoMgr.h"

namespace tt::test {

/// Waits until the paper broker has answered all that it was asked and told all that changed: it does so on a worker,
/// once it has saved.
inline void WaitForPaperBroker()
{
    std::shared_ptr<IBroker> broker;
    GetResourceData(kTradeBrokerResource, TRADEBROKER_GET_BROKER, {}, {}, &broker);
    if (const auto paper = std::dynamic_pointer_cast<practice::PaperBroker>(broker))
        paper->WaitForSaves();
}

template <class Row>
std::vector<Row> AskBroker(UiDriver& driver, int type = ACCT_TYPE_STOCK)
{
    trading::CUserInfoMgr accounts;
    accounts.Init(&driver.Host(), type);
    accounts.InitUserInfo();
    driver.Pump();
    const auto queries = accounts.GetCurDataMgrByUserType(type);
    queries->SendRequestEx(Row::kQuery.function, Row::kQuery.sub, {});
    WaitForPaperBroker();
    driver.Pump();
    return queries->template Rows<Row>();
}

}  // namespace tt::test
