#include "quotes/hub/service/MarketLevels.h"

#include "base/Format.h"
#include "frameworkapi/framework/Environment.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

int GetMarketLevelFromList(std::string_view market, std::string_view list)
{
    int level = -1;
    for (const std::string_view entry : Split(list, ";,")) {
        if (market.empty() || !entry.starts_with(market))
            continue;
        const std::string_view rest = entry.substr(market.size());
        if (IsDigits(rest.substr(0, 1)))
            return ToInt(rest);
        if (rest.empty())
            level = market == "SZ" || market == "SH" ? 2 : 1;
    }
    return level;
}

void SetDynDataLevel(std::string_view market, int level)
{
    // Without a setting, the markets in use came from the home page's default, which must not be lost.
    const std::string before = GetPrivateProfileString_UserDef("Markets", DataService().Setup().marketList);
    std::string list;
    for (int number = 0; number < kMarketCount; ++number) {
        const std::string_view flag = Engine().GetExchangeFileFlag(number);
        const int wanted = flag == market ? level : GetMarketLevelFromList(flag, before);
        // A bare code reads back as the market's default level, so level 0 keeps its digit.
        if (!flag.empty() && wanted != -1)
            list += wanted >= 0 ? Format("%s%d;", flag, wanted) : Format("%s;", flag);
    }
    SetSettingsValueBehind("UserDef", "Markets", list);
}

}  // namespace tt::quotes
