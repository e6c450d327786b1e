#pragma once

// What the order benchmarks share: a stock account on the paper broker, in a data root of its own, logged in
// through the account registry as a ticket finds it, and a run of three rounds that keeps the best of each side.

#include "harness/Bench.h"
#include "harness/Painting.h"
#include "support/trading/TradingTest.h"

#include <functional>

namespace tt::trading {

class StockDesk {
public:
    StockDesk(test::UiDriver& ui, std::string_view folder) : m_root(MoveTo(folder))
    {
        m_paper.broker->SetMatching(true);
        m_registry.Init(nullptr, ACCT_TYPE_STOCK);
        m_registry.InitUserInfo();
        ui.Pump();
    }
    ~StockDesk() { SetDataRoot(m_root); }

    std::shared_ptr<ITradeMgr> Orders() { return m_registry.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK); }
    std::shared_ptr<IDataMgr> Queries() { return m_registry.GetCurDataMgrByUserType(ACCT_TYPE_STOCK); }

private:
    /// The data root before, after going into a folder of it; done before the paper broker is made there.
    static Path MoveTo(std::string_view folder)
    {
        Path before = DataRoot();
        SetDataRoot(before / folder);
        return before;
    }

    const Path m_root;
    test::PaperTrading m_paper;
    CUserInfoMgr m_registry;
};

/// Three rounds in one window system, the floor's and ours taken in turn; the best time of each.
inline bench::Measurement BestOfThree(const std::function<double(test::UiDriver&)>& floor,
                                      const std::function<double(test::UiDriver&)>& ours)
{
    const bench::WindowApplication application;
    test::UiDriver ui;
    return bench::BestOf(3, [&] {
        const double floorTime = floor(ui);
        return bench::Measurement{.ours = ours(ui), .floor = floorTime};
    });
}

}  // namespace tt::trading
