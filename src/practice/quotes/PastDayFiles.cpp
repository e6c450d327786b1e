// The files of past days that the history download fetches, made from the practice market on request.

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/History.h"
#include "practice/quotes/PracticeFolder.h"

namespace tt::practice {

namespace {

/// The folders of the data levels: level 2 has one of its own.
constexpr std::string_view DataAreas[] = {"data\\", "data2\\"};

/// A file of one market and day, named as "sh\sh2026\sh261228.ddv".
struct DayFileName {
    std::string flag;
    int date = 0;
    std::string extension;
};

std::optional<DayFileName> ReadDayFileName(std::string_view rest)
{
    const std::vector<std::string_view> parts = Split(rest, "\\", EmptyPieces::Keep);
    if (parts.size() != 3)
        return std::nullopt;
    const std::string_view flag = parts[0], yearFolder = parts[1], name = parts[2];
    const std::size_t dot = name.find('.');
    if (flag.empty() || !yearFolder.starts_with(flag) || !name.starts_with(flag) || dot != flag.size() + 6)
        return std::nullopt;
    const std::string_view year = yearFolder.substr(flag.size()), day = name.substr(flag.size(), 6);
    if (year.size() != 4 || !IsDigits(year) || !IsDigits(day) || ToInt(year) % 100 != ToInt(day) / 10000)
        return std::nullopt;
    return DayFileName{ToUpper(flag), ToInt(year) * 10000 + ToInt(day) % 10000, std::string(name.substr(dot))};
}

/// The place of a date among the market's trading dates before today.
std::optional<int> PastDayOf(const Market& market, int date)
{
    const std::span<const int> dates = market.Dates().first(market.Dates().size() - 1);
    const auto found = std::ranges::lower_bound(dates, date);
    if (found == dates.end() || *found != date)
        return std::nullopt;
    return static_cast<int>(found - dates.begin());
}

/// The day's price list of a market: one record for every security that traded that day, as the terminal lists it.
Bytes MakeDayView(TradingDay& day, int marketNumber, std::string_view flag, int pastDay)
{
    const Market& market = day.Generator();
    const int date = market.Dates()[pastDay];
    DayView view{.market = flag, .firstDate = date, .lastDate = date};
    for (int id = 0; id < std::ssize(market.Securities()); ++id) {
        const Security& security = market.Securities()[id];
        const StockPosition position = day.PositionOf(id);
        if (MarketNumber(security) != marketNumber || position == kNoPosition)
            continue;
        const std::vector<DayPlan> plans = day.PastDays(id);
        const auto plan = std::ranges::find(plans, pastDay, &DayPlan::day);
        if (plan == plans.end())
            continue;
        stock_hq quote;
        day.Engine().GetVQStockDynData(quote, position);
        analysisdata bar = ToBar(security, *plan, market.DayBar(id, *plan));
        const Mb1900KDataPacket packet{.quote = &quote, .bars = std::span(&bar, 1), .count = 1};
        if (const auto record = CalcHistoryHQ(packet, {.date = date, .endDate = date}))
            view.records.push_back(*record);
    }
    return PackDayView(view);
}

}  // namespace

void OfferPastDays(PracticeFolder& folder, TradingDay& day)
{
    for (const std::string_view area : DataAreas) {
        folder.OfferBelow(Format("%sviewdata\\", area), [&day](std::string_view rest) -> std::optional<Bytes> {
            const auto name = ReadDayFileName(rest);
            if (!name || name->extension != ".ddv")
                return std::nullopt;
            const int market = day.Engine().FindMarket(name->flag);
            const auto pastDay = PastDayOf(day.Generator(), name->date);
            if (market < 0 || !pastDay)
                return std::nullopt;
            return MakeDayView(day, market, name->flag, *pastDay);
        });
    }
}

}  // namespace tt::practice
