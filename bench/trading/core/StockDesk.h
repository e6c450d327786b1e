#pragma once

// What the order benchmarks share: a stock account on the paper broker, in a data root of its own for each round,
// logged in through the account registry as a ticket finds it, with a ticket window that keeps the answers; and a run
// of three rounds that keeps the best of each side.

#include "base/Format.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "support/trading/TradingTest.h"

#include <functional>

namespace tt::trading {

class StockDesk {
public:
    /// A desk in a folder of its own, named after the benchmark and the round.
    StockDesk(test::UiDriver& ui, std::string_view benchmark) : m_ui(ui), m_root(MoveTo(benchmark))
    {
        m_paper.broker->SetMatching(true);
        m_registry.Init(nullptr, ACCT_TYPE_STOCK);
        m_registry.InitUserInfo();
        ui.Pump();
        m_orders = m_registry.GetCurTradeMgrByUserType(ACCT_TYPE_STOCK);
        m_queries = m_registry.GetCurDataMgrByUserType(ACCT_TYPE_STOCK);
    }
    ~StockDesk() { SetDataRoot(m_root); }

    /// Sends the order so many times from the ticket, then lets the window thread take what came back.
    void Send(const StockOrderParam& order, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            m_orders->SendRequestEx(FUN_STOCK_ORDER, m_ticket.GetSafeHwnd(), order);
        m_ui.Pump();
    }

    IDataMgr& Queries() { return *m_queries; }
    /// The answers that the ticket has had.
    const std::vector<TRADEANSINFO>& Answers() const { return m_ticket.answers; }

private:
    /// The data root before, after going into a folder of it; done before the paper broker is made there.
    static Path MoveTo(std::string_view benchmark)
    {
        static int rounds = 0;
        Path before = DataRoot();
        SetDataRoot(before / Format("%s-%d", benchmark, ++rounds));
        return before;
    }

    test::UiDriver& m_ui;
    const Path m_root;
    test::PaperTrading m_paper;
    CUserInfoMgr m_registry;
    std::shared_ptr<ITradeMgr> m_orders;
    std::shared_ptr<IDataMgr> m_queries;
    test::NoticeWindow m_ticket;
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
