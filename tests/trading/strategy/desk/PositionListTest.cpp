// The positions list: a position's money, figures and moments, each in its own column.

#include "support/trading/TradingTest.h"
#include "trading/strategy/desk/Windows.h"

#include <gtest/gtest.h>

namespace tt::strategy::desk {
namespace {

class PositionList : public test::TradingTest {
protected:
    PositionList()
    {
        list.Create({}, &Host(), 1, {0, 0, 1800, 300});
        list.Show();
        Pump();
    }

    /// The text of the first line under the head titled `caption`.
    std::string Cell(std::string_view caption)
    {
        const auto heads = list.GetHeads();
        for (std::size_t head = 0; head < heads.size(); ++head)
            if (heads[head].title == caption)
                return list.GetItemText(0, list.GetListColumnOfHead(static_cast<int>(head)));
        ADD_FAILURE() << "no column " << caption;
        return {};
    }

    CVQList_TLHead list;
};

TEST_F(PositionList, EachColumnShowsItsOwnFieldOfThePosition)
{
    STRATEGYTLHEAD head;
    head.openScale = 1000000;
    head.longValue = 512345;
    head.longProfit = -12.5;
    head.openAmount = 20000;
    head.openDate = 20261231;
    head.openTime = 93005;
    head.closeDate = 0;
    head.strategyDate = 20261230;
    head.strategyTime = 150000;
    list.SetListData(std::vector{head});
    Pump();
    const struct {
        std::string_view column, shown;
    } cases[] = {
        {"开仓规模(万)", "100.00"}, {"多头市值(万)", "51.23"},
        {"空头市值(万)", " "},      {"多头盈亏", "-12.50"},
        {"空头盈亏", " "},          {"开仓金额(万)", "2.00"},
        {"平仓金额(万)", " "},      {"开仓时间", "2026/12/31 09:30:05"},
        {"平仓时间", ""},           {"策略更新时间", "2026/12/30 15:00:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cell(c.column), c.shown) << c.column;
}

}  // namespace
}  // namespace tt::strategy::desk
