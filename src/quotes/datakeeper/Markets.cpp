/*
 * Gathers the markets that pages offer and turns the user's ticks into a bit mask. The choices
 * come from the quote service or straight from the fixed table, and are shown as check boxes or in
 * a checked list. Check boxes write into the choices themselves while the list keeps its own
 * ticks, so each has its own function for the mask.
 */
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

// Counting upward keeps the result in market number order. A market with status 0 or an empty flag
// is left out.
std::vector<MarketChoice> MarketsInUse(bool withOwn)
{
    std::vector<MarketChoice> markets;
    for (int market = 0; market < kMarketCount; ++market) {
        const bool own = market == Market::SL || market == Market::MI;
        if ((own && !withOwn) || quotes::GetMarketStatus(market) == 0)
            continue;
        std::string flag = quotes::GetMarketFlag(market);
        if (flag.empty() || market == kPlaceholderMarket)
            continue;
        // The markets of the table by their own names, the further ones by the service's.
        std::string name = market < std::ssize(kMarketTable)
                               ? std::string(kMarketTable[market].name)
                               : Format("%s(%s)", quotes::GetMarketName(market, quotes::MarketNameKind::Full), flag);
        markets.push_back({market, std::move(name), std::move(flag)});
    }
    return markets;
}

std::vector<MarketChoice> ConvertibleMarkets()
{
    constexpr int kLastConvertible = Market::FE;
    std::vector<MarketChoice> markets;
    for (int market = 0; market <= kLastConvertible; ++market) {
        if (market != Market::SL && market != Market::MI)
            markets.push_back({market, std::string(kMarketTable[market].name), std::string(kMarketTable[market].flag)});
    }
    return markets;
}

MarketList::MarketList()
{
    SetHeadDef<MarketChoice>({
        {"市场", 142, &MarketChoice::name},
        {"标志", 42, &MarketChoice::flag},
        {"编号", 42, [](const MarketChoice& choice) { return Format("%d", choice.market); }},
    });
    EnableCheck(true);
}

void MarketList::Show(const std::vector<MarketChoice>& markets)
{
    SetListData(markets);
    for (int n = 0; n < std::ssize(markets); ++n)
        SetCheck(n, markets[n].checked != 0);
}

// Reads the ticks from the list itself; the `checked` fields only set the starting state in Show.
std::uint32_t MarketList::CheckedMask() const
{
    std::uint32_t mask = 0;
    for (const int record : GetCheckedRecords()) {
        if (const MarketChoice* choice = GetRecordData<MarketChoice>(record))
            mask |= MarketBit(choice->market);
    }
    return mask;
}

// The boxes hold pointers to the elements, so the vector must not grow while the form is in use.
// Boxes 0, 4 and 8 each open a new row, and box 0 thereby sets `row` before its first use.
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

// The century is dropped and each part keeps two digits: 20090504 gives 9, 5 and 4, so "090504".
std::string ShortDate(int date)
{
    return Format("%02d%02d%02d", date / 10000 % 100, date / 100 % 100, date % 100);
}

}  // namespace tt::datakeeper
