/*
 * Checks where a chart finds its indicator parameters, and what templates store, restore and
 * refuse. Put and Value write and read one number, the first KD parameter for day bars, while the
 * chart's scheme guids, code and market decide which layer answers. Tests that span a restart drop
 * the chart, restart the frame and open a new chart, so what they then read has passed through the
 * user's files.
 */
#include "KernelTerminal.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/schemes/ParamScheme.h"
#include "chartkernel/schemes/Templates.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/Environment.h"

namespace tt::chartkernel {
namespace {

using Key = formula::IndicatorKey;

class ChartParameters : public KernelTerminal {
protected:
    void TearDown() override
    {
        // The chart has to go first, before the base class destroys the frame.
        chart.reset();
        KernelTerminal::TearDown();
    }

    // A failed ASSERT_TRUE leaves just this function, not the test that called it. The code and
    // market set at the end select whose personal parameters apply.
    void OpenChart()
    {
        chart = MakeWnd<CVQWndPLXBaseChart>();
        ASSERT_TRUE(chart->Create("K线", &Host(), 1, {0, 0, 800, 600}));
        chart->Show();
        chart->SetWndKChartLinePos();
        chart->m_paramCode = "000001";
        chart->m_paramMarket = "SZ";
    }

    // Copies the set that applies now, changes its first parameter and saves it. Mask 0 saves for
    // securities in general, personal_part::Parameters for the chart's current code and market.
    void Put(int value, std::uint8_t personalMask = 0)
    {
        VQKChartParam_SaveSet set = *chart->GetKChartLineParam({Key::KD}, Period::Day);
        set.lines[0].personalMask = personalMask;
        set.groups[0].params[0] = VQKChartParam_ParamItem::Of(formula::ValueCell().SysTableCellInt(value));
        chart->PutKChartLineParam(set);
    }

    int Value() { return chart->GetKChartLineParam({Key::KD}, Period::Day)->groups[0].params.at(0).Cell().Int(); }

    OwnedWnd<CVQWndPLXBaseChart> chart;
};

TEST_F(ChartParameters, PersonalWinsOverGeneralOverTheStoreOverDefaults)
{
    OpenChart();
    EXPECT_EQ(Value(), 9);
    EXPECT_EQ(chart->GetKChartLineParam({Key::KD}, Period::Day)->groups[0].scales.at(0).fixedTop, 100);
    EXPECT_FALSE(chart->GetKChartLineParam({Key::UserFormula, UuidCreate()}, Period::Day));
    // The layers fill from the bottom up: 9 is the default, 11 goes to the store while no scheme
    // is chosen, 22 to the general scheme, and 33 to the personal part for 000001 in SZ.
    Put(11);
    CPimChartParam::Obtain(chart->m_SchemeGuid[Scheme::General]);
    EXPECT_EQ(Value(), 11);
    Put(22);
    Put(33, personal_part::Parameters);
    // The guids live in the chart, which is destroyed below. The new chart needs them to find 33
    // and 22 again.
    const auto schemes = chart->m_SchemeGuid;

    chart->m_SchemeGuid = {};
    EXPECT_EQ(Value(), 11);

    chart.reset();
    Restart();
    OpenChart();
    chart->m_SchemeGuid = schemes;
    EXPECT_EQ(Value(), 33);
    // The same code in another market is another security, so 33 gives way to the general 22.
    chart->m_paramMarket = "SH";
    EXPECT_EQ(Value(), 22);
    chart->m_paramMarket = "SZ";
    chart->ClearSpecialKChartLineParam({Key::KD}, personal_part::Parameters);
    EXPECT_EQ(Value(), 22);
}

TEST_F(ChartParameters, CopiesOfAnIndicatorGetInstancesOfTheirOwn)
{
    OpenChart();
    chart->SetChartLineNumber(3);
    for (const int pane : {1, 2})
        chart->SetChartLine(pane, {Key::KD});
    chart->SetWndKChartLinePos();
    EXPECT_NE(chart->Pane(1)->GetMainLine()->m_id.instance, chart->Pane(2)->GetMainLine()->m_id.instance);
}

TEST_F(ChartParameters, ATemplateRestoresItsPanesAndOnlyWhatItLocks)
{
    OpenChart();
    Put(17);
    chart->SetChartLineNumber(2);
    chart->SetChartLine(1, {Key::KD});
    chart->SetWndKChartLinePos();
    chart->TagChartLine(0, {Key::SAR});
    chart->m_KChartParamSet.period = Period::Week;
    VQKCHARTMAP_MODE mode{.guid = UuidCreate(), .layout = {.hotKey = 4, .locks = copied_part::Parameters}};
    // Fills the layout from the chart as it stands and keeps the guid, hot key and locks given
    // above. The chart is then changed back, so what returns after the restart comes from the
    // template.
    chart->SaveChartModeData(mode);
    Kernel().Templates().SaveTemplate(mode);
    chart->m_KChartParamSet.period = Period::Day;
    chart->DeleteTagChartLine(0, {Key::SAR});
    chart->SetChartLine(1, {Key::RSI});
    chart->SetChartLineNumber(1);
    Put(5);

    chart.reset();
    Restart();
    OpenChart();
    // Hot key 4 applies the template. The parameter 17 replaces 5 because parameters are locked;
    // the period stays Day, though the chart was on Week when saved, because no lock covers it.
    chart->GetNextAnalysisMode(4);
    ASSERT_EQ(chart->Panes().size(), 2u);
    EXPECT_EQ(chart->GetChartLine(0, 1)->kind, Key::SAR);
    EXPECT_EQ(chart->Pane(1)->GetMainLine()->m_Param[0].Int(), 17);
    EXPECT_EQ(chart->m_KChartParamSet.period, Period::Day);

    chart->SetChartLine(1, {Key::MACD});
    // Saves over the template in use: its second pane now holds MACD, and the hot key stays 4.
    chart->DoAnalysisMode(ChartCmd::SaveTemplate);
    const TemplateLayout& saved = Kernel().Templates().FindTemplate(mode.guid)->layout;
    EXPECT_EQ(saved.PaneLines(1).front().kind, Key::MACD);
    EXPECT_EQ(saved.hotKey, 4);
}

TEST_F(ChartParameters, ATemplateFileWithBadCountsChangesNoChart)
{
    OpenChart();
    chart->SetChartLineNumber(2);
    chart->SetWndKChartLinePos();
    VQKCHARTMAP_MODE good{.guid = UuidCreate(), .name = "好", .layout = {.locks = copied_part::Parameters}};
    chart->SaveChartModeData(good);
    ASSERT_EQ(good.layout.paneCount, 2);

    // Each entry spoils one field of a valid two-pane layout. lineIds is one flat array with
    // kLinesPerPane places per pane, so index kLinesPerPane is the first line of pane 1.
    const std::function<void(TemplateLayout&)> damages[] = {
        [](TemplateLayout& layout) { layout.paneCount = 11; },
        [](TemplateLayout& layout) { layout.paneCount = 0; },
        [](TemplateLayout& layout) { layout.paneCount = -3; },
        [](TemplateLayout& layout) { layout.lineCounts[1] = 9; },
        [](TemplateLayout& layout) { layout.lineIds[0].instance = kMaxInstances; },
        [](TemplateLayout& layout) { layout.lineIds[TemplateLayout::kLinesPerPane].kind = 12345; },
    };
    std::vector<GUID> damaged;
    for (const auto& damage : damages) {
        VQKCHARTMAP_MODE mode = good;
        mode.guid = damaged.emplace_back(UuidCreate());
        damage(mode.layout);
        Kernel().Templates().SaveTemplate(mode);
    }
    Kernel().Templates().SaveTemplate(good);
    chart.reset();
    Restart();
    OpenChart();
    // Three panes, unlike the two of the valid layout, so that a template which does get applied
    // shows in the pane count.
    chart->SetChartLineNumber(3);
    chart->SetWndKChartLinePos();
    for (std::size_t index = 0; index < damaged.size(); ++index) {
        SCOPED_TRACE(index);
        // Loading keeps a bad template; the refusal comes when SetAnalysisMode is asked to apply
        // it.
        ASSERT_TRUE(Kernel().Templates().FindTemplate(damaged[index])) << "kept as the file has it";
        chart->SetAnalysisMode(damaged[index]);
        EXPECT_EQ(chart->Panes().size(), 3u);
    }
    chart->SetAnalysisMode(good.guid);
    EXPECT_EQ(chart->Panes().size(), 2u);
}

TEST_F(ChartParameters, ADamagedTemplateFileIsKeptAsideAndReported)
{
    Kernel().Templates().SaveTemplate({.guid = UuidCreate(), .name = "甲", .layout = {.paneCount = 1}});
    const Path file = *ResolvePath(GetUserDocumentPath() + "\\MyMapMode.tmp");
    // The file must be on disk once the frame is gone, and it is replaced while no frame runs. The
    // path is resolved earlier, while the user's document is still open.
    frame.reset();
    ASSERT_TRUE(std::filesystem::exists(file));
    const Bytes garbage(300, 0x5a);
    ASSERT_TRUE(ReplaceFile(file, garbage));

    // Counted before the restart because earlier messages may be listed; a new box or a new notice
    // will do.
    const std::size_t reports = Boxes().size() + Notices().size();
    Restart();
    EXPECT_TRUE(Kernel().Templates().Templates().empty());
    EXPECT_EQ(*ReadFile(file.native() + ".damaged"), garbage);
    EXPECT_GT(Boxes().size() + Notices().size(), reports);
}

}  // namespace
}  // namespace tt::chartkernel
