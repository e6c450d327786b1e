#include "quotes/datakeeper/Markets.h"

#include "base/Format.h"
#include "frameworkapi/controls/Form.h"
#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/api/Markets.h"

namespace tt::datakeeper {
namespace {

/// The row of the market table that stands for no market.
constexpr int kPlaceholderMarket = 9;

}  // namespace

std::vector<MarketChoice> MarketsInUse()
{
    std::vector<MarketChoice> markets;
    for (int market = 0; market < kMarketCount; ++market) {
        if (market == Market::SL || market == Market::MI || quotes::GetMarketStatus(market) == 0)
            continue;
        std::string flag = quotes::GetMarketFlag(market);
        if (flag.empty() || market == kPlaceholderMarket)
            continue;
        // The markets of the table by their own names, the further ones by the service's.
        std::string name = market < std::ssize(kMarketNames)
                               ? std::string(kMarketNames[market])
                               : Format("%s(%s)", quotes::GetMarketName(market, quotes::MarketNameKind::Full), flag);
        markets.push_back({market, std::move(name), std::move(flag)});
    }
    return markets;
}

void AddMarketChecks(Form& form, std::vector<MarketChoice>& markets)
{
    constexpr int kPerRow = 4;
    FormRow* row = nullptr;
    for (std::size_t n = 0; n < markets.size(); ++n) {
        if (n % kPerRow == 0)
            row = &form.Row();
        row->Check(markets[n].name, &markets[n].checked);
    }
}

std::uint32_t CheckedMarkets(const std::vector<MarketChoice>& markets)
{
    std::uint32_t mask = 0;
    for (const MarketChoice& choice : markets) {
        if (choice.checked)
            mask |= MarketBit(choice.market);
    }
    return mask;
}

std::string ShortDate(int date)
{
    return Format("%02d%02d%02d", date / 10000 % 100, date / 100 % 100, date % 100);
}

}  // namespace tt::datakeeper
