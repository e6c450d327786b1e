// The files of past days that the history download fetches, made from the practice market on request.

#include "base/Codec.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/History.h"
#include "practice/quotes/PracticeFolder.h"
#include "quotes/feedwire/api/TeleDataFiles.h"

#include <limits>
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

/// The place among the practice market's dates of a date on which an engine's market traded, before its current day.
std::optional<int> PastDayOf(const Market& market, int marketNumber, int date)
{
    const Calendar calendar = CalendarOf(marketNumber);
    if (date >= market.DateOf(calendar) || !IsTradingDate(date, calendar))
        return std::nullopt;
    const std::span<const int> dates = market.Dates();
    const auto found = std::ranges::lower_bound(dates, date);
    if (found == dates.end() || *found != date)
        return std::nullopt;
    return static_cast<int>(found - dates.begin());
}

/// Calls `each(id, plans)` for every security of a market that traded on a past day, with the plans of its days
/// up to that one.
template <class Each>
void ForEachTrading(TradingDay& day, int marketNumber, int pastDay, Each each, int firstId = 0,
                    int endId = std::numeric_limits<int>::max())
{
    const Market& market = day.Generator();
    for (int id = firstId; id < std::min<int>(endId, std::ssize(market.Securities())); ++id) {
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
/// day's tape. Replaying a whole market takes long, so it is done a few securities at a time.
class SavedDaysFile {
public:
    SavedDaysFile(TradingDay& day, int marketNumber, std::string_view flag, int pastDay, SaveKind kind)
        : m_day(day), m_marketNumber(marketNumber), m_flag(flag), m_pastDay(pastDay), m_kind(kind)
    {
    }

    /// Replays the next few securities; the file once all are in.
    std::optional<Bytes> Step()
    {
        const std::scoped_lock lock(m_mutex);
        const int securities = static_cast<int>(m_day.Generator().Securities().size());
        if (m_next < securities) {
            const int end = std::min(securities, m_next + kSecuritiesPerStep);
            ForEachTrading(
                m_day, m_marketNumber, m_pastDay, [this](int id, auto plans) { AddBlock(id, plans); }, m_next, end);
            m_next = end;
            return std::nullopt;
        }
        if (!m_file)
            m_file = Finish();
        return m_file;
    }

private:
    /// Each a matter of milliseconds, so that the server answers others in between.
    static constexpr int kSecuritiesPerStep = 4;

    int Date() const { return m_day.Generator().Dates()[m_pastDay]; }

    void AddBlock(int id, std::span<const DayPlan> plans)
    {
        const PackedStream saved = m_day.SavedDay(id, plans.back(), m_kind);
        if (saved.records == 0)
            return;
        const auto records = static_cast<std::int16_t>(std::min<int>(saved.records, INT16_MAX));
        m_blocks.Write(feed::TeleDaysBlockHead{.code = m_day.Generator().Securities()[id].code,
                                               .date = Date(),
                                               .checksum = Crc32(saved.bytes),
                                               .count = records,
                                               .recordSize = records,
                                               .dataLength = static_cast<std::int32_t>(saved.bytes.size())});
        m_blocks.WriteBytes(saved.bytes);
        ++m_count;
    }

    Bytes Finish()
    {
        ByteWriter file;
        file.Write(feed::TeleDaysFileHead{
            .kind = m_kind == SaveKind::Ticks ? feed::kTeleTicksKind : feed::kTeleMinutesKind,
            .market = m_flag,
            .blockCount = m_count,
            .firstDate = Date(),
            .lastDate = Date(),
            .dataLength = static_cast<std::uint32_t>(m_blocks.View().size()),
            .headLength = sizeof(feed::TeleDaysFileHead),
        });
        file.WriteBytes(m_blocks.View());
        return file.Take();
    }

    std::mutex m_mutex;
    TradingDay& m_day;
    int m_marketNumber;
    std::string m_flag;
    int m_pastDay;
    SaveKind m_kind;
    int m_next = 0;
    int m_count = 0;
    ByteWriter m_blocks;
    std::optional<Bytes> m_file;
};

/// The file last asked for, so that the parts of a large file that a client asks for one after another, and the
/// requests that come while it is being made, share one making.
class LastMade {
public:
    template <class Make>
    std::shared_ptr<SavedDaysFile> Get(const std::string& name, Make make)
    {
        const std::scoped_lock lock(m_mutex);
        if (m_name != name) {
            m_file = make();
            m_name = name;
        }
        return m_file;
    }

private:
    std::mutex m_mutex;
    std::string m_name;
    std::shared_ptr<SavedDaysFile> m_file;
};

using DayFileMaker = Bytes (*)(TradingDay&, int, std::string_view, int);

/// The files of a kind below a data area's folder, such as "viewdata\", and the market and past day that one names.
template <class Offer, class Make>
void OfferDays(PracticeFolder& folder, TradingDay& day, std::string_view below, std::string_view extension, Offer offer,
               Make make)
{
    for (const std::string_view area : DataAreas) {
        (folder.*offer)(Format("%s%s", area, below), [&day, extension, make](std::string_view rest) {
            const auto name = ReadDayFileName(rest);
            const int market = name && name->extension == extension ? day.Engine().FindMarket(name->flag) : -1;
            const auto pastDay = market >= 0 ? PastDayOf(day.Generator(), market, name->date) : std::nullopt;
            return pastDay ? std::optional(make(market, *name, *pastDay, rest)) : std::nullopt;
        });
    }
}

void OfferDays(PracticeFolder& folder, TradingDay& day, std::string_view below, std::string_view extension,
               DayFileMaker make)
{
    OfferDays(folder, day, below, extension, &PracticeFolder::OfferBelow,
              [&day, make](int market, const DayFileName& name, int pastDay, std::string_view) {
                  return make(day, market, name.flag, pastDay);
              });
}

void OfferSavedDays(PracticeFolder& folder, TradingDay& day, std::string_view extension, SaveKind kind,
                    const std::shared_ptr<LastMade>& kept)
{
    OfferDays(folder, day, "teledata\\", extension, &PracticeFolder::OfferBelowInSteps,
              [&day, kind, kept](int market, const DayFileName& name, int pastDay, std::string_view rest) {
                  const auto file = kept->Get(ToLower(rest), [&] {
                      return std::make_shared<SavedDaysFile>(day, market, name.flag, pastDay, kind);
                  });
                  return PracticeFolder::Steps([file] { return file->Step(); });
              });
}

}  // namespace

void OfferPastDays(PracticeFolder& folder, TradingDay& day)
{
    OfferDays(folder, day, "viewdata\\", ".ddv", MakeDayView);
    OfferDays(folder, day, "teledata\\", ".tlm", MakeMinute30File);
    const auto kept = std::make_shared<LastMade>();
    OfferSavedDays(folder, day, ".tl1", SaveKind::Minutes, kept);
    OfferSavedDays(folder, day, ".tlf", SaveKind::Ticks, kept);
}

}  // namespace tt::practice
