// The ETF page of a premium position: what may be sold is asked of the broker again when the ETF leg's holding moves.

#include "OwnDesk.h"
#include "QuietPosition.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/fundarbitrage/Panels.h"
#include "trading/core/api/TradeValues.h"

#include <algorithm>
#include <mutex>
#include <optional>

namespace tt::trading::fundarbitrage {
namespace {

/// A premium position of one unit of 510050 for the paper stock account, current in a desk of the test's own, whose
/// account rows hold as much of the ETF as the test says.
class EtfSalePage : public test::TradingTest {
protected:
    EtfSalePage()
    {
        PositionSources sources = QuietSources();
        sources.account = [this](const ACCTINFO&, bool) {
            StockAccountRows rows;
            tagAns_Fun1023_1 holding;
            holding.szCode = "510050";
            const std::scoped_lock lock(m_mutex);
            holding.llHoldQty = m_held;
            holding.llAvailQty = m_sellable;
            rows.holdings.push_back(holding);
            return std::optional(rows);
        };
        manager.Setup(registry, std::move(sources));
        manager.LoadAllTL();
    }
    ~EtfSalePage() override { manager.StopAll(); }

    void MakePosition()
    {
        NewPremium position = NewPremiumPosition("600000", "510050", "蓝筹ETF", "SH", 900000);
        position.head.account = *AccountsOf(ACCT_TYPE_STOCK).front();
        ASSERT_TRUE(manager.SetCurTL(manager.CreateTL(position.head, position.legs)));
    }

    void Hold(std::int64_t held, std::int64_t sellable)
    {
        const std::scoped_lock lock(m_mutex);
        m_held = held;
        m_sellable = sellable;
    }

    /// Whether the question of what may be sold reached the broker within a few passes.
    bool MaxQuantityAsked()
    {
        return WaitUntil(
            [this] {
                return std::ranges::any_of(
                    TakeRequests(), [](const Request& request) { return request.function == FUN_STOCK_MAX_QTY; });
            },
            5000);
    }

    OwnDesk own{registry};
    EtfPositionBook& manager = own.positions;
    const DeskServices desk = own.Services();

private:
    std::mutex m_mutex;
    std::int64_t m_held = 0, m_sellable = 0;
};

TEST_F(EtfSalePage, WhatMayBeSoldIsAskedAgainWhenAPassFindsTheEtfHoldingChanged)
{
    CVQList_ETFBSSale page(desk);
    ASSERT_TRUE(page.Create(&Host(), {0, 0, 900, 500}, WS_CHILD | WS_VISIBLE, 0));
    MakePosition();
    Pump();
    ASSERT_TRUE(MaxQuantityAsked()) << "asked once the position is chosen";
    // The units are created: the ETF stands in the account, sellable at once.
    Hold(900000, 900000);
    EXPECT_TRUE(MaxQuantityAsked()) << "the broker's 0 of before the creation stood";
    Hold(900000, 400000);
    EXPECT_TRUE(MaxQuantityAsked()) << "part of it sold elsewhere";
    EXPECT_FALSE(MaxQuantityAsked()) << "nothing changed: no question on every pass";
}

TEST(EtfAutomaticPrice, TheFirstLevelThatReachesThePriceOfItsSide)
{
    const BookSide bids{.prices = {10050, 10040, 10030, 0, 0}}, asks{.prices = {10060, 10070, 10080, 0, 0}};
    struct Case {
        const BookSide& side;
        double price;
        bool sells;
        std::optional<int> level;
    };
    const Case cases[] = {
        {bids, PriceFromInt(10050), true, 10050},  // 1.005 is 10049.99... ten-thousandths in binary
        {bids, 1.0045, true, 10040},
        {bids, 1.0, true, std::nullopt},
        {asks, PriceFromInt(10070), false, 10070},
        {asks, 1.009, false, std::nullopt},
    };
    for (const Case& each : cases)
        EXPECT_EQ(AutomaticPrice(each.side, each.price, each.sells), each.level) << each.price;
}

}  // namespace
}  // namespace tt::trading::fundarbitrage
