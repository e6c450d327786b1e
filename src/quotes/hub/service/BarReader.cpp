/*
 * Looks the security up, lends the engine buffers of the requested size and trims them to the bars
 * that it read.
 */
#include "quotes/hub/service/BarReader.h"

#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

BarSeries ReadKData_Day(std::string_view code, std::string_view market, const BarRequest& request)
{
    VQStockCode_Packet record;
    // A negative maximum would turn into a huge size in the first resize below.
    if (request.maximum <= 0 || Engine().SearchStockCodeLS(code, market, &record) == kNoPosition)
        return {};
    stock_hq quote = QuoteOfCode(record);
    if (const StockPosition today = Engine().SearchStockCode(record.code, record.market); today != kNoPosition)
        Engine().GetVQStockDynData(quote, today);

    BarSeries series;
    const auto resize = [&](int count) {
        series.bars.resize(count);
        series.capital.resize(request.withSideTables ? count : 0);
        series.reports.resize(request.withSideTables ? count : 0);
    };
    resize(request.maximum);
    Mb1900KDataPacket packet;
    packet.quote = &quote;
    packet.period = request.period;
    packet.exRights = request.exRights;
    packet.cleanPrice = request.cleanPrice;
    packet.exRightsDate = request.exRightsDate;
    packet.withToday = request.withToday;
    packet.bars = series.bars;
    packet.capital = series.capital;
    packet.reports = series.reports;
    // The read finishes before the buffers shrink: with a maximum of 500 and 120 bars returned,
    // the bars end at 120, and the side tables too, or at 0 if not asked for.
    resize(Engine().ReadMb1900AnalysisData(packet));
    series.events = std::move(packet.events);
    return series;
}

}  // namespace tt::quotes
