// Bars of every period, and what is worked out from them.

#include "quotes/hub/api/History.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/service/BarReader.h"
#include "quotes/hub/service/analysis/Analysis.h"
#include "quotes/hub/service/commands/Commands.h"

namespace tt::quotes {
namespace {

auto BarsOf(int period, ExRightsMode exRights)
{
    // Captures the period and the mode by value, so the reader can stay in the command table after
    // BarsOf() has returned.
    return [=](Code code, MarketText market, int maximum) {
        return ReadKData_Day(code, market, {{period}, exRights, maximum}).bars;
    };
}

// Any table other than Capital is read as reports. The unnamed number is ignored.
void FillSideTable(SideTable table, int, const SideTableRequest& request)
{
    if (table == SideTable::Capital)
        Engine().ReadMb1900AnalysisData_GB(request.code, request.market, request.bars, request.capital);
    else
        Engine().ReadMb1900AnalysisData_BB(request.code, request.market, request.bars, request.reports);
}

std::vector<analysisdata> CopiedBars(const VQLPARAM_KCHARTDATACOPY& copy)
{
    // The market number is checked before it is used to look up the market's flag; a wrong one
    // gives an empty result.
    if (!IsMarket(copy.market))
        return {};
    const BarRequest request{.period = copy.period, .exRights = copy.exRights, .cleanPrice = copy.cleanPrice};
    // Reads with no maximum given and cuts by date afterwards. Both binary searches rely on the
    // bars being in ascending order of date.
    const auto bars = ReadKData_Day(copy.code, Engine().GetExchangeFileFlag(copy.market), request).bars;
    // With bars dated 3, 5 and 8 and a start of 6, this finds 8 and the step below goes back to 5.
    // A start after the last bar yields the last bar; one before the first stays at the first.
    auto first = std::ranges::lower_bound(bars, copy.fromDate, {}, &analysisdata::date);
    // A day without a bar belongs to the bar before it.
    if (first != bars.begin() && (first == bars.end() || first->date > copy.fromDate))
        --first;
    // Goes past all bars of the last date, so several bars of one day are all included.
    const auto end = std::ranges::upper_bound(bars, copy.toDate, {}, &analysisdata::date);
    // When `toDate` lies before `fromDate`, `end` can fall before `first`; the maximum then makes
    // an empty range instead of a reversed one.
    return {first, std::max(first, end)};
}

}  // namespace

void AddBarCommands(CommandTable& commands)
{
    commands.insert({
        // Even a read of the newest bars starts over: an ex-rights day or a download may have changed the older ones.
        ReadKData.Serve([](KDataRead, Mb1900KDataPacket& packet) { return Engine().ReadMb1900AnalysisData(packet); }),
        ReadAnalysisKData.Serve([](Mb1900KDataPacket& packet) { return Engine().ReadMb1900AnalysisData(packet); }),
        TranslateKDataCycle.Serve(
            [](int, Mb1900KDataPacket& packet) { return packet.count = TranslateAnalysisDataCyc(packet); }),
        ReadDayBars.Serve(BarsOf(Period::Day, ExRightsMode::None)),
        ReadAdjustedDayBars.Serve(BarsOf(Period::Day, ExRightsMode::Forward)),
        ReadMinute30Bars.Serve(BarsOf(Period::Minute30, ExRightsMode::None)),
        ReadAdjustedMinute30Bars.Serve(BarsOf(Period::Minute30, ExRightsMode::Forward)),
        ReadKDataExtras.Serve(FillSideTable),
        ReadPasteKData.Serve(CopiedBars),
        GetClassStocks.Serve(GetVQIndexStocks),
        StatisticClasses.Serve(StatisticVQIndexClass),
        TestFilterResult.Serve([](tagFilterResultTest& test, int holding) {
            // Works on `test` in place; the command answers true whatever the calculation finds.
            CalcFilterResultTest(test, holding);
            return true;
        }),
    });
}

}  // namespace tt::quotes
