#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/properties/LineProperties.h"
#include "formula/api/IndicatorKeys.h"
#include "support/chart/ChartInView.h"

namespace tt::chartkernel {
namespace {

class ChartProperties : public ChartInView {
protected:
    /// Stores a value through the first cell of a page that `matches`, as the property window does.
    void Edit(int page, int group, const std::function<bool(const PropertyCell&)>& matches,
              std::optional<double> value = {})
    {
        PropertyPages pages;
        ASSERT_TRUE(chart->OnSetPropertyInfo(pages));
        for (const PropertyRow& row : pages.pages.at(page).groups.at(group).rows) {
            if (const auto cell = std::ranges::find_if(row.cells, matches); cell != row.cells.end()) {
                cell->number.Set(value.value_or(cell->value));
                chart->OnChangePropertyItemInfo({page, group});
                return Pump();
            }
        }
        FAIL() << "no such cell";
    }
};

TEST_F(ChartProperties, AParameterIsRecalculatedAndKept)
{
    chart->ChangeChartLine(0, {formula::IndicatorKey::MA});
    Pump();
    const auto average = [&] { return chart->Pane(0)->GetMainLine()->Results().series[0].values.at(kBars - 1); };
    const auto lastTwo = [&] {
        return (chart->m_KChartCtrl.Bar(kBars - 1).close + chart->m_KChartCtrl.Bar(kBars - 2).close) / 2;
    };
    Edit(
        0, 0, [](const PropertyCell& cell) { return cell.tip.find("缺省值") != std::string::npos; }, 2);
    EXPECT_NEAR(average(), lastTwo(), 1e-6);
    Start();
    EXPECT_NEAR(average(), lastTwo(), 1e-6);
}

TEST_F(ChartProperties, ThePeriodIsReadAtOnce)
{
    Edit(1, 0, [](const PropertyCell& cell) { return cell.label == "周线"; });
    EXPECT_EQ(chart->m_szPeriodText, "周线");
}

}  // namespace
}  // namespace tt::chartkernel
