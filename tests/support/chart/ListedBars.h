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
        }),
        quotes::FillQuoteByCode.Serve([this](quotes::Code code, quotes::MarketText market, stock_hq* quote) {
            // Besides the sample's own "000001", the eleven of the list, at their places.
            const int row = std::atoi(std::string(code).c_str()) - 600000;
            const bool listed = market == "SH" && row >= 0 && row <= 10;
            if (!listed && code != "000001")
                return kNoPosition;
            stock_hq found = Quote(market);
            if (listed) {
                found.code = code;
                found.position = MakePosition(Market::SH, kFirstStockIndex + row);
            }
            if (quote)
                *quote = found;
            return found.position;
        })};
};

}  // namespace tt::test
