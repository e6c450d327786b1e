#pragma once

#include "quotes/hub/api/Quotes.h"
#include "support/chart/SampleBars.h"

namespace tt::test {

/// The sample bars for a list of eleven securities, "600000" to "600010".
struct ListedBars : SampleBars {
    /// Registers the service, or starts it afresh; no plain `SampleBars` may have been installed before.
    static SampleBars& Install(int barCount)
    {
        RegistVQExtResource({100, std::string(quotes::kDataService), "", RuntimeClassOf<ListedBars>()});
        return SampleBars::Install(barCount);
    }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        return handlers.contains(command.id) ? ServeCommand(handlers, command) : SampleBars::ResourceData(command);
    }

    const std::map<std::uint32_t, CommandHandler> handlers = {
        quotes::GetPriceTable.Serve([](winInformation&) {
            std::vector<sort_Table> rows;
            for (int row = 0; row < 11; ++row)
                rows.push_back({.position = MakePosition(Market::SH, kFirstStockIndex + row)});
            return rows;
        }),
        quotes::FillQuoteByIndex.Serve([this](StockPosition position, const winInformation*, stock_hq& quote, bool) {
            quote = Quote();
            quote.code = std::to_string(600000 + position - MakePosition(Market::SH, kFirstStockIndex));
            return quote.position = position;
        })};
};

}  // namespace tt::test
