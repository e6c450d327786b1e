#include "quotes/datakeeper/Markets.h"

#include "base/Format.h"
#include "frameworkapi/controls/Form.h"
#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/api/Markets.h"

namespace tt::datakeeper {

std::vector<MarketChoice> MarketsInUse()
{
    std::vector<MarketChoice> markets;
    for (int market = 0; market < kMarketCount; ++market) {
        if (market == Market::SL || market == Market::MI || quotes::GetMarketStatus(market) == 0)
            continue;
        std::string flag = quotes::GetMarketFlag(market);
        if (!flag.empty())
            markets.push_back({market, quotes::GetMarketName(market, quotes::MarketNameKind::Full), std::move(flag)});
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
        row->Check(Format("%s(%s)", markets[n].name, markets[n].flag), &markets[n].checked);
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
