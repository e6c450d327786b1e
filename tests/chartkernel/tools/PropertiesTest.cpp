/*
 * Changes indicator and chart settings through the property pages, as the property window would,
 * and checks that the chart follows. Each test has the pages filled, finds a cell by its label,
 * tip or kind, and writes through the cell's number or its editor. Where the chart has to act on
 * the new value, it is told afterwards which page and group changed.
 */
#include "base/IniFile.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/properties/LineProperties.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/Environment.h"
#include "support/chart/ChartInView.h"

namespace tt::chartkernel {
namespace {

// In these tests page 0 belongs to the indicator lines and page 1 to the period and the number of
// bars read.
class ChartProperties : public ChartInView {
protected:
    /// Stores a value through the first cell of a page that `matches`, as the property window does.
    void Edit(int page, int group, const std::function<bool(const PropertyCell&)>& matches,
              std::optional<double> value = {})
    {
        // Filled anew at each call, so the cells show the chart as it is now.
        PropertyPages pages;
        ASSERT_TRUE(chart->OnSetPropertyInfo(pages));
        for (const PropertyRow& row : pages.pages.at(page).groups.at(group).rows) {
            if (const auto cell = std::ranges::find_if(row.cells, matches); cell != row.cells.end()) {
                // Without a value the cell's own is stored, which is how a choice such as a period
                // is picked.
                cell->number.Set(value.value_or(cell->value));
                // Storing the number is not enough: this call makes the chart act on it, and it
                // has to come second.
                chart->OnChangePropertyItemInfo({page, group});
                return Pump();
            }
        }
        // Ends only this helper. The test goes on, and its own checks then fail as well.
        FAIL() << "no such cell";
    }
};

TEST_F(ChartProperties, AParameterIsRecalculatedAndKept)
{
    chart->ChangeChartLine(0, {formula::IndicatorKey::MA});
    Pump();
    const auto average = [&] { return chart->Pane(0)->GetMainLine()->Results().series[0].values.at(kBars - 1); };
    // With a parameter of 2, the average at the last bar is the mean of the last two closes: 10
    // and 11 give 10.5.
    const auto lastTwo = [&] {
        return (chart->m_KChartCtrl.Bar(kBars - 1).close + chart->m_KChartCtrl.Bar(kBars - 2).close) / 2;
    };
    Edit(
        0, 0, [](const PropertyCell& cell) { return cell.tip.find("缺省值") != std::string::npos; }, 2);
    EXPECT_NEAR(average(), lastTwo(), 1e-6);
    // The chart is started again to show that the parameter was saved and not just applied.
    Start();
    EXPECT_NEAR(average(), lastTwo(), 1e-6);
}

TEST_F(ChartProperties, ThePeriodIsReadAtOnce)
{
    Edit(1, 0, [](const PropertyCell& cell) { return cell.label == "周线"; });
    EXPECT_EQ(chart->m_szPeriodText, "周线");
}

TEST_F(ChartProperties, ASecurityParameterShowsItsNameAndTakesOnlyAKnownCode)
{
    chart->ChangeChartLine(1, {formula::IndicatorKey::PriceComparison});
    Pump();
    CVQChartLine& line = *chart->Pane(1)->GetMainLine();
    line.m_Param[0].SysTableCellText("SZ000001");
    PropertyPages pages;
    ASSERT_TRUE(chart->OnSetPropertyInfo(pages));
    // Points into `pages`, which must therefore live as long as the cell is used. The loops do not
    // stop at a match, so the last custom cell wins.
    const PropertyCell* security = nullptr;
    for (const PropertyGroup& group : pages.pages.at(0).groups)
        for (const PropertyRow& row : group.rows)
            for (const PropertyCell& cell : row.cells)
                if (cell.kind == PropertyKind::Custom)
                    security = &cell;
    ASSERT_NE(security, nullptr);
    EXPECT_EQ(security->label, "000001 平安银行");

    CWnd parent;
    parent.Create(nullptr, {0, 0, 200, 40});
    // Each row starts from what the row before left behind. A rejected entry keeps that code:
    // 600000 and the entry with a leading blank leave SH000001, and the path-like text leaves
    // SZ000001. A known code in small letters is stored in capitals.
    for (const auto& [typed, kept] : {std::pair{"sh000001", "SH000001"},
                                      {"600000", "SH000001"},
                                      {" 000001", "SH000001"},
                                      {"SZ000001", "SZ000001"},
                                      {"../x", "SZ000001"}}) {
        OwnedWnd<CWnd> editor = security->makeEditor(parent);
        ASSERT_TRUE(editor);
        editor->SetWindowText(typed);
        // The cell takes the text over only here; typing alone changes nothing in the parameter.
        security->readEditor(*editor);
        EXPECT_EQ(std::string(line.m_Param[0].Text()), std::string(kept)) << typed;
    }
}

TEST_F(ChartProperties, TheVolumeProfileIsOutlinedOrFilled)
{
    chart->ChangeChartLine(1, {formula::IndicatorKey::PAV});
    Pump();
    PropertyPages pages;
    ASSERT_TRUE(chart->OnSetPropertyInfo(pages));
    const PropertyCell* style = nullptr;
    for (const PropertyGroup& group : pages.pages.at(0).groups)
        for (const PropertyRow& row : group.rows)
            for (const PropertyCell& cell : row.cells)
                if (cell.kind == PropertyKind::Choice && !cell.choices.empty() && cell.choices[0] == "轮廓")
                    style = &cell;
    ASSERT_NE(style, nullptr);
    style->number.Set(1);
    // The cell does not tell which of the line's style entries it writes, so the value 1 is looked
    // for in all of them.
    bool filled = false;
    for (const CVQWndChartLine* pane : chart->Panes())
        for (const auto& line : pane->GetLineList())
            if (line->Kind() == formula::IndicatorKey::PAV)
                filled = std::ranges::find(line->m_nLineStyle, 1) != std::end(line->m_nLineStyle);
    EXPECT_TRUE(filled);
}

TEST_F(ChartProperties, OnlyTheNamedUsersChooseHowManyBarsAreRead)
{
    const auto capacity = [](const PropertyCell& cell) { return cell.label == "读取最大数量:"; };
    // Has the pages built again for each question, so a change of the ini file shows without a
    // restart.
    const auto offered = [&] {
        PropertyPages pages;
        chart->OnSetPropertyInfo(pages);
        const auto& rows = pages.pages.at(1).groups.at(0).rows;
        return std::ranges::any_of(rows,
                                   [&](const PropertyRow& row) { return std::ranges::any_of(row.cells, capacity); });
    };
    EXPECT_FALSE(offered());
    const Path file = DataPath(GetVQKrvSystemInformation(SYSINFO_ROOT_DIR) + "\\TradeTerm.ini");
    // The file holds a list divided by commas. Before this entry exists the cell is not offered at
    // all.
    ASSERT_TRUE(IniFile::Update(file, "UserDef", "KChartCapacityUsers", "李四,张三"));
    ASSERT_TRUE(offered());

    Edit(1, 0, capacity, 200);
    EXPECT_EQ(chart->m_KChartCtrl.capacity, 200);
    EXPECT_LE(chart->m_KChartCtrl.count, 200);
    // A limit of 200 must drop the oldest bars: the last bar keeps the date of the market's last
    // one.
    EXPECT_EQ(chart->m_KChartCtrl.Bar(chart->m_KChartCtrl.count - 1).date, market->bars.back().date)
        << "the latest bars";
}

}  // namespace
}  // namespace tt::chartkernel
