// The files of past days that the history download fetches, made from the practice market on request.

#include "base/Codec.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/History.h"
#include "practice/quotes/PracticeFolder.h"
#include "quotes/feedwire/api/TeleDataFiles.h"

#include <mutex>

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

/// Calls `each(id, plans)` for every security of a market that traded on a past day, with the plans of its days
/// up to that one.
template <class Each>
void ForEachTrading(TradingDay& day, int marketNumber, int pastDay, Each each)
{
    const Market& market = day.Generator();
    for (int id = 0; id < std::ssize(market.Securities()); ++id) {
        if (MarketNumber(market.Securities()[id]) != marketNumber || day.PositionOf(id) == kNoPosition)
            continue;
        const std::vector<DayPlan> plans = day.PastDays(id);
        if (const auto plan = std::ranges::find(plans, pastDay, &DayPlan::day); plan != plans.end())
            each(id, std::span(plans.begin(), plan + 1));
    }
}

/// The day's price list of a market: one record for every security that traded that day, as the terminal lists it.
/// The days before it give the usual volume that the volume ratio compares with.
Bytes MakeDayView(TradingDay& day, int marketNumber, std::string_view flag, int pastDay)
{
    const Market& market = day.Generator();
    const int date = market.Dates()[pastDay];
    DayView view{.market = flag, .firstDate = date, .lastDate = date};
    ForEachTrading(day, marketNumber, pastDay, [&](int id, std::span<const DayPlan> plans) {
        stock_hq quote;
        day.Engine().GetVQStockDynData(quote, day.PositionOf(id));
        std::vector<analysisdata> bars;
        for (const DayPlan& plan : plans.last(std::min<std::size_t>(plans.size(), kVolumeRatioDays + 1)))
            bars.push_back(ToBar(market.Securities()[id], plan, market.DayBar(id, plan)));
        const Mb1900KDataPacket packet{.quote = &quote, .bars = bars, .count = static_cast<int>(bars.size())};
        if (const auto record = CalcHistoryHQ(packet, {.date = date, .endDate = date}))
            view.records.push_back(*record);
    });
    return PackDayView(view);
}

/// The day's 30-minute bars of every security of a market that traded.
Bytes MakeMinute30File(TradingDay& day, int marketNumber, std::string_view flag, int pastDay)
{
    const Market& market = day.Generator();
    ByteWriter securities;
    int count = 0;
    ForEachTrading(day, marketNumber, pastDay, [&](int id, std::span<const DayPlan> plans) {
        const DayPlan& plan = plans.back();
        const Security& security = market.Securities()[id];
        const std::vector<Bar> bars = market.MinuteBars(id, plan, 30);
        securities.Write(
            feed::TeleMinute30Entry{.code = security.code, .count = static_cast<std::uint16_t>(bars.size())});
        for (const Bar& bar : bars) {
            const StoredBar stored = ToStoredBar(ToBar(security, plan, bar), TypeWord(security), Period::Minute30);
            securities.Write(feed::TeleMinute30Bar{.time = static_cast<std::uint16_t>(stored.minute),
                                                   .share = stored.buyShare,
                                                   .values = {.open = stored.open,
                                                              .high = stored.high,
                                                              .low = stored.low,
                                                              .close = stored.close,
                                                              .volume = static_cast<std::int32_t>(stored.volume),
                                                              .amount = static_cast<std::int32_t>(stored.amount),
                                                              .trades = stored.trades}});
        }
        ++count;
    });
    ByteWriter file;
    file.Write(feed::TeleFileHead{.market = flag,
                                  .count = count,
                                  .date = market.Dates()[pastDay],
                                  .subRecordSize = sizeof(feed::TeleMinute30Bar),
                                  .firstRecord = sizeof(feed::TeleFileHead)});
    file.WriteBytes(securities.View());
    return file.Take();
}

/// The day's saved minutes or ticks of every security of a market that traded, one block each, replayed from the
/// day's tape.
Bytes MakeSavedDaysFile(TradingDay& day, int marketNumber, std::string_view flag, int pastDay, SaveKind kind)
{
    const Market& market = day.Generator();
    const int date = market.Dates()[pastDay];
    ByteWriter blocks;
    int count = 0;
    ForEachTrading(day, marketNumber, pastDay, [&](int id, std::span<const DayPlan> plans) {
        const PackedStream saved = day.SavedDay(id, plans.back(), kind);
        if (saved.records == 0)
            return;
        const auto records = static_cast<std::int16_t>(std::min<int>(saved.records, INT16_MAX));
        blocks.Write(feed::TeleDaysBlockHead{.code = market.Securities()[id].code,
                                             .date = date,
                                             .checksum = Crc32(saved.bytes),
                                             .count = records,
                                             .recordSize = records,
                                             .dataLength = static_cast<std::int32_t>(saved.bytes.size())});
        blocks.WriteBytes(saved.bytes);
        ++count;
    });
    ByteWriter file;
    file.Write(feed::TeleDaysFileHead{
        .kind = kind == SaveKind::Ticks ? feed::kTeleTicksKind : feed::kTeleMinutesKind,
        .market = flag,
        .blockCount = count,
        .firstDate = date,
        .lastDate = date,
        .dataLength = static_cast<std::uint32_t>(blocks.View().size()),
        .headLength = sizeof(feed::TeleDaysFileHead),
    });
    file.WriteBytes(blocks.View());
    return file.Take();
}

Bytes MakeMinutesFile(TradingDay& day, int marketNumber, std::string_view flag, int pastDay)
{
    return MakeSavedDaysFile(day, marketNumber, flag, pastDay, SaveKind::Minutes);
}

Bytes MakeTicksFile(TradingDay& day, int marketNumber, std::string_view flag, int pastDay)
{
    return MakeSavedDaysFile(day, marketNumber, flag, pastDay, SaveKind::Ticks);
}

/// The last file made, so that the parts of a large file that a client asks for one after another are made once.
class LastMade {
public:
    template <class Make>
    Bytes Get(const std::string& name, Make make)
    {
        const std::scoped_lock lock(m_mutex);
        if (m_name != name) {
            m_bytes = make();
            m_name = name;
        }
        return m_bytes;
    }

private:
    std::mutex m_mutex;
    std::string m_name;
    Bytes m_bytes;
};

using DayFileMaker = Bytes (*)(TradingDay&, int, std::string_view, int);

/// The files of a kind below a data area's folder, such as "viewdata\". `kept` keeps the last one made.
void OfferDays(PracticeFolder& folder, TradingDay& day, std::string_view below, std::string_view extension,
               DayFileMaker make, std::shared_ptr<LastMade> kept = nullptr)
{
    for (const std::string_view area : DataAreas) {
        folder.OfferBelow(Format("%s%s", area, below),
                          [&day, extension, make, kept](std::string_view rest) -> std::optional<Bytes> {
                              const auto name = ReadDayFileName(rest);
                              if (!name || name->extension != extension)
                                  return std::nullopt;
                              const int market = day.Engine().FindMarket(name->flag);
                              const auto pastDay = PastDayOf(day.Generator(), name->date);
                              if (market < 0 || !pastDay)
                                  return std::nullopt;
                              const auto build = [&] { return make(day, market, name->flag, *pastDay); };
                              return kept ? kept->Get(ToLower(rest), build) : build();
                          });
    }
}

}  // namespace

void OfferPastDays(PracticeFolder& folder, TradingDay& day)
{
    OfferDays(folder, day, "viewdata\\", ".ddv", MakeDayView);
    OfferDays(folder, day, "teledata\\", ".tlm", MakeMinute30File);
    // Replaying every security's day takes a while: a file is made once for all the parts asked of it.
    const auto kept = std::make_shared<LastMade>();
    OfferDays(folder, day, "teledata\\", ".tl1", MakeMinutesFile, kept);
    OfferDays(folder, day, "teledata\\", ".tlf", MakeTicksFile, kept);
}

}  // namespace tt::practice
