/*
 * Checks the table of indicators and the helpers that look up its rows, build their labels and
 * decide where an indicator applies. Most expectations are facts of the table itself, so adding,
 * moving or recategorising a row means changing them here. The last test joins table and
 * calculation: it takes default parameters from the rows and runs the indicators on them.
 */
#include "Fixtures.h"
#include "frameworkapi/ui/Guid.h"

namespace tt::formula {
namespace {

using K = IndicatorKey;

TEST(Catalogue, ListsItsGroupsInMenuOrder)
{
    std::vector<int> groups;
    std::set<int> keys;
    // The walk skips the first row and ends at the row whose key is -1, so that end mark must stay
    // last.
    for (const auto* row = get_KChartLineSysPropertyDefine() + 1; row->key != -1; ++row) {
        keys.insert(row->key);
        // A category is noted where it first appears, so the list gives the order of groups; 10
        // comes before 8 because its rows do.
        if (!std::ranges::count(groups, static_cast<int>(row->category)))
            groups.push_back(static_cast<int>(row->category));
    }
    EXPECT_EQ(keys.size(), 113u);
    EXPECT_THAT(groups, testing::ElementsAre(1, 11, 2, 3, 4, 5, 6, 7, 10, 8, 9));
}

TEST(Catalogue, FindsRowsByKeyAndName)
{
    EXPECT_EQ(get_KChartLineSysID("MA"), K::MA);
    EXPECT_EQ(get_KChartLineSysID("移动平均线(MA)"), K::MA);
    EXPECT_EQ(get_KChartLineSysID("YOM"), K::YieldToMaturity);
    // Names are matched with their case, so "ma" finds nothing and gives -1.
    EXPECT_EQ(get_KChartLineSysID("ma"), -1);
    EXPECT_EQ(get_KChartLineSysNo(K::SAR, "M"), 1);
    EXPECT_EQ(get_KChartLineSysCount(K::Bollinger), 5);
    EXPECT_EQ(get_KChartLineSysInfo(K::BBI)->parameterCount, 4);
    EXPECT_FALSE(get_KChartLineSysInfo(-1));
    // An unknown key gives a row that carries a message as its title, while the Info lookup gives
    // a null result; callers cannot test both in the same way.
    EXPECT_EQ(get_KChartLineSysProperty(33306)->title, "未发现您选择的指标");
    EXPECT_EQ(get_KChartLinePropertySet(K::UserFormula, {}, 0).title, "未发现您选择的指标");
    EXPECT_EQ(get_KChartLineProperty(K::Server, {}, 0).key, 0);
    EXPECT_EQ(get_KChartLineProperty(K::FormulaOverlay, {}, 0).key, 0);
}

TEST(Catalogue, RecountsAndRelinksARowInPlace)
{
    const analysis_LineProperty* row = get_KChartLineSysProperty(K::PriceComparison);
    EXPECT_EQ(row, get_KChartLineSysProperty(K::PriceComparison));
    EXPECT_EQ(row->parameters[0].lineIndex, -1);
    EXPECT_EQ(row->parameters[6].lineIndex, 6);
    EXPECT_EQ(row->lines[6].parameterIndex, 6);
    EXPECT_EQ(get_KChartLineSysProperty(K::WAD)->parameterCount, 5);
    EXPECT_EQ(get_KChartLineSysProperty(K::PAV)->parameterCount, 2);
    EXPECT_EQ(get_KChartLineSysProperty(K::CloseLine)->notLookedUp, 0);
}

TEST(Catalogue, BuildsTheLabelsThatAskForIt)
{
    analysis_LineProperty definition{.lineCount = 1};
    // The parameter is put in slot 3 with empty slots before it, and building the labels must move
    // it up to slot 0. Its one decimal becomes "%3.1f" in the label.
    definition.parameters[3] = {.name = "N", .kind = ValueKind::Number, .decimals = 1};
    definition.lines[0] = {.hasLinkedParameter = 1, .linkedParameter = "N"};
    std::ranges::copy("\3MA", definition.lines[0].label.data() + 1);
    BuildLinePropertyFormats(definition);
    EXPECT_EQ(definition.parameters[0].name, "N");
    EXPECT_EQ(definition.lines[0].label, "MA(%3.1f)=%5.3f");
}

TEST(Catalogue, SaysWhyAnIndicatorDoesNotApply)
{
    // Gives "fits" or the reason for refusal, so one comparison covers both the answer and its
    // text.
    const auto refusal = [](int key, int type, int period) {
        const analysis_LineProperty* row = get_KChartLineSysProperty(key);
        std::string reason;
        return IsFit_CodeAndDateType(row->instrumentMask, type, row->periodMask, period, &reason) ? "fits" : reason;
    };
    EXPECT_EQ(refusal(K::ADL, SecurityType::AShare, Period::Day), "不适用于本品种");
    EXPECT_EQ(refusal(K::ADL, SecurityType::Index, Period::Tick), "fits");
    EXPECT_EQ(refusal(K::FuturesPressure, SecurityType::IndexFuture, Period::Day), "不适用于本周期");
    EXPECT_EQ(refusal(K::FuturesPressure, SecurityType::IndexFuture, Period::MinuteMap), "fits");
    EXPECT_EQ(refusal(K::FuturesPressure, SecurityType::IndexFuture, Period::SecondMap), "fits");
}

TEST(Catalogue, TwoAverageOscillatorsMoveWithTheirDefaults)
{
    std::vector<analysisdata> bars;
    // Closes and volumes rise by one a bar, and advancers less decliners climb from -40 to 39. A
    // shorter average of a rising series lies above a longer one, so each last value must be
    // positive.
    for (std::uint16_t i = 0; i < 80; ++i)
        bars.push_back({.high = 11.0 + i,
                        .low = 8.0 + i,
                        .close = 10.0 + i,
                        .volume = 100.0 + i,
                        .advancers = i,
                        .decliners = 40});
    for (const int key : {K::TBIAS, K::PPO, K::COSC, K::PVO, K::MCO, K::MSI}) {
        originalData data = Job(key, bars);
        data.securityType = SecurityType::Index;
        // The job is made without parameters, so the defaults of the catalogue row are put in
        // before the calculation.
        data.parameters = get_KChartLineSysProperty(key)->parameters;
        EXPECT_GT(Computed(data).series[0].values.back(), 0) << key;
    }
}

}  // namespace
}  // namespace tt::formula
