// The files of past days that the history download fetches, made from the practice market on request.

#include "base/Codec.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/History.h"
#include "practice/quotes/PracticeFolder.h"
#include "quotes/feedwire/api/TeleDataFiles.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <thread>

namespace tt::practice {

namespace {

constexpr std::string_view kPriceListExtension = ".ddv";

/// The folders of the data levels: level 2 has one of its own.
constexpr std::string_view DataAreas[] = {"data\\", "data2\\"};

/// A file of one market and day, named as "sh\sh2026\sh261228.ddv"; or of the days of a period, named by its last
/// and its first day, as "sh\sh2026\sh261225-261221.ddv".
struct DayFileName {
    std::string flag;
    int date = 0;
    std::string extension;
    int firstDate = date;  ///< before `date` for a period
};

std::optional<DayFileName> ReadDayFileName(std::string_view rest)
{
    constexpr std::size_t kDay = 6, kPeriod = 2 * kDay + 1;
    const std::vector<std::string_view> parts = Split(rest, "\\", EmptyPieces::Keep);
    if (parts.size() != 3)
        return std::nullopt;
    const std::string_view flag = parts[0], yearFolder = parts[1], name = parts[2];
    const std::size_t dot = name.find('.');
    if (flag.empty() || !yearFolder.starts_with(flag) || !name.starts_with(flag) ||
        (dot != flag.size() + kDay && dot != flag.size() + kPeriod))
        return std::nullopt;
    const std::string_view year = yearFolder.substr(flag.size()), days = name.substr(flag.size(), dot - flag.size());
    const std::string_view last = days.substr(0, kDay), first = days.size() == kPeriod ? days.substr(kDay + 1) : last;
    if (year.size() != 4 || !IsDigits(year) || !IsDigits(last) || !IsDigits(first) ||
        (days.size() == kPeriod && days[kDay] != '-') || ToInt(year) % 100 != ToInt(last) / 10000)
        return std::nullopt;
    const int century = ToInt(year) / 100 * 100;
    const int date = (century + ToInt(last) / 10000) * 10000 + ToInt(last) % 10000;
    int firstDate = (century + ToInt(first) / 10000) * 10000 + ToInt(first) % 10000;
    // A period that begins in the century before.
    if (firstDate > date)
        firstDate -= 1000000;
    return DayFileName{ToUpper(flag), date, std::string(name.substr(dot)), firstDate};
}

/// The places among the practice market's dates of the first and the last day that a file covers. None when it covers
/// none, or also the current day of the engine's market, which has not ended, or when a day's file names a day that
/// the market's exchange kept shut.
struct PastDays {
    int first = 0, last = 0;
};

std::optional<PastDays> PastDaysOf(const Market& market, int marketNumber, const DayFileName& name)
{
    const Calendar calendar = CalendarOf(marketNumber);
    if (name.date >= market.DateOf(calendar) || (name.firstDate == name.date && !IsTradingDate(name.date, calendar)))
        return std::nullopt;
    const std::span<const int> dates = market.Dates();
    const auto first = std::ranges::lower_bound(dates, name.firstDate);
    const auto end = std::ranges::upper_bound(dates, name.date);
    if (first >= end)
        return std::nullopt;
    return PastDays{static_cast<int>(first - dates.begin()), static_cast<int>(end - dates.begin()) - 1};
}

/// Calls `each(id, plans)` for every security of a market that traded on some of the past days, with the plans of its
/// days up to the last of them, from as many traded days before the first as asked for.
template <class Each>
void ForEachTrading(TradingDay& day, int marketNumber, PastDays days, int daysBefore, Each each, int firstId = 0,
                    int endId = std::numeric_limits<int>::max())
{
    const Market& market = day.Generator();
    for (int id = firstId; id < std::min<int>(endId, std::ssize(market.Securities())); ++id) {
        if (MarketNumber(market.Securities()[id]) != marketNumber || day.PositionOf(id) == kNoPosition)
            continue;
        const std::vector<DayPlan> plans = day.PastDays(id, days.first, daysBefore);
        const auto end = std::ranges::upper_bound(plans, days.last, {}, &DayPlan::day);
        if (end != plans.begin() && std::prev(end)->day >= days.first)
            each(id, std::span(plans.begin(), end));
    }
}

/// The price list of a market over some past days: one record for every security that traded on them, as the
/// terminal lists it, from the bars of its days. The days before them give the usual volume that the volume ratio
/// compares with. The recent days' bars are kept ahead; older days are added up from their ticks, and a year's list
/// goes through every day of every security, some 20 ms a security and a minute for a market on one processor. A
/// period's list is therefore made by a few workers while the server answers other requests; a day's list, a few
/// days of each security, is made at once.
class PriceListFile {
public:
    PriceListFile(TradingDay& day, int marketNumber, std::string_view flag, PastDays days)
        : m_day(day), m_marketNumber(marketNumber),
          m_days(days), m_view{.market = flag,
                               .firstDate = day.Generator().Dates()[days.first],
                               .lastDate = day.Generator().Dates()[days.last]},
          m_securities(std::ssize(day.Generator().Securities())), m_records(m_securities)
    {
        if (days.first == days.last)
            return;
        for (int n = 0; n < Workers(); ++n)
            m_workers.emplace_back([this](std::stop_token stop) { AddRecords(stop); });
    }

    /// The file once all securities are in; waits a few milliseconds for that at most.
    std::optional<Bytes> Step()
    {
        if (m_workers.empty()) {
            AddRecords({});
        } else {
            std::unique_lock lock(m_mutex);
            if (!m_allIn.wait_for(lock, kStepTime, [this] { return m_finished == m_securities; }))
                return std::nullopt;
        }
        for (std::optional<VQHQHistory_Packet>& record : m_records)
            if (record)
                m_view.records.push_back(*record);
        m_records.clear();
        return PackDayView(m_view);
    }

private:
    /// As long as the saved days' steps are.
    static constexpr std::chrono::milliseconds kStepTime{4};
    /// Leaves processors to the clients on a small machine.
    static constexpr int kMostWorkers = 4;

    static int Workers()
    {
        return std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, kMostWorkers);
    }

    /// Takes the next security until none is left, or stopping is asked.
    void AddRecords(std::stop_token stop)
    {
        for (int id; !stop.stop_requested() && (id = m_next++) < m_securities;) {
            ForEachTrading(
                m_day, m_marketNumber, m_days, kVolumeRatioDays,
                [&](int each, std::span<const DayPlan> plans) { m_records[each] = RecordOf(each, plans); }, id, id + 1);
            const std::scoped_lock lock(m_mutex);
            if (++m_finished == m_securities)
                m_allIn.notify_all();
        }
    }

    std::optional<VQHQHistory_Packet> RecordOf(int id, std::span<const DayPlan> plans) const
    {
        const Market& market = m_day.Generator();
        // The record takes the security's names and its trading shares from the quote, and no other figure.
        static constexpr int kRecordFields[] = {Field::CirculatingShares};
        stock_hq quote;
        {
            const auto lock = m_day.Engine().Lock();
            m_day.Engine().GetQuoteRowWhileLocked(quote, m_day.PositionOf(id), kRecordFields, {});
        }
        const auto from = std::ranges::lower_bound(plans, m_days.first, {}, &DayPlan::day);
        const auto before = std::min<std::ptrdiff_t>(from - plans.begin(), kVolumeRatioDays);
        std::vector<analysisdata> bars;
        for (const DayPlan& plan : std::span(from - before, plans.end()))
            bars.push_back(ToBar(market.Securities()[id], plan, m_day.PastDayBar(id, plan)));
        const Mb1900KDataPacket packet{.quote = &quote, .bars = bars, .count = static_cast<int>(bars.size())};
        return CalcHistoryHQ(packet, {.date = m_view.firstDate, .endDate = m_view.lastDate});
    }

    TradingDay& m_day;
    int m_marketNumber;
    PastDays m_days;
    DayView m_view;
    /// Counted once: the workers look for the next security while the list of records that is done is taken.
    const int m_securities;
    /// By security; each written by the one worker that took it.
    std::vector<std::optional<VQHQHistory_Packet>> m_records;
    std::atomic<int> m_next = 0;
    std::mutex m_mutex;
    std::condition_variable m_allIn;
    int m_finished = 0;
    /// Last, so that they are stopped and joined before what they fill goes.
    std::vector<std::jthread> m_workers;
};

/// The day's 30-minute bars of every security of a market that traded.
Bytes MakeMinute30File(TradingDay& day, int marketNumber, std::string_view flag, int pastDay)
{
    const Market& market = day.Generator();
    ByteWriter securities;
    int count = 0;
    ForEachTrading(day, marketNumber, {pastDay, pastDay}, 0, [&](int id, std::span<const DayPlan> plans) {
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
                m_day, m_marketNumber, {m_pastDay, m_pastDay}, 0, [this](int id, auto plans) { AddBlock(id, plans); },
                m_next, end);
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

/// The files of a kind below a data area's folder, such as "viewdata\\", and the market and past days that one names.
/// Only price lists cover periods; the other files are a day's.
template <class Offer, class Make>
void OfferDays(PracticeFolder& folder, TradingDay& day, std::string_view below, std::string_view extension, Offer offer,
               Make make)
{
    for (const std::string_view area : DataAreas) {
        (folder.*offer)(Format("%s%s", area, below), [&day, extension, make](std::string_view rest) {
            const auto name = ReadDayFileName(rest);
            const bool wanted = name && name->extension == extension &&
                                (name->firstDate == name->date || extension == kPriceListExtension);
            const int market = wanted ? day.Engine().FindMarket(name->flag) : -1;
            const auto days = market >= 0 ? PastDaysOf(day.Generator(), market, *name) : std::nullopt;
            return days ? std::optional(make(market, *name, *days, rest)) : std::nullopt;
        });
    }
}

void OfferPriceLists(PracticeFolder& folder, TradingDay& day)
{
    OfferDays(folder, day, "viewdata\\", kPriceListExtension, &PracticeFolder::OfferBelowInSteps,
              [&day](int market, const DayFileName& name, PastDays days, std::string_view) {
                  const auto file = std::make_shared<PriceListFile>(day, market, name.flag, days);
                  return PracticeFolder::Steps([file] { return file->Step(); });
              });
}

void OfferMinute30Files(PracticeFolder& folder, TradingDay& day)
{
    OfferDays(folder, day, "teledata\\", ".tlm", &PracticeFolder::OfferBelow,
              [&day](int market, const DayFileName& name, PastDays days, std::string_view) {
                  return MakeMinute30File(day, market, name.flag, days.last);
              });
}

void OfferSavedDays(PracticeFolder& folder, TradingDay& day, std::string_view extension, SaveKind kind,
                    const std::shared_ptr<LastMade>& kept)
{
    OfferDays(folder, day, "teledata\\", extension, &PracticeFolder::OfferBelowInSteps,
              [&day, kind, kept](int market, const DayFileName& name, PastDays days, std::string_view rest) {
                  const auto file = kept->Get(ToLower(rest), [&] {
                      return std::make_shared<SavedDaysFile>(day, market, name.flag, days.last, kind);
                  });
                  return PracticeFolder::Steps([file] { return file->Step(); });
              });
}

}  // namespace

void OfferPastDays(PracticeFolder& folder, TradingDay& day)
{
    OfferPriceLists(folder, day);
    OfferMinute30Files(folder, day);
    const auto kept = std::make_shared<LastMade>();
    OfferSavedDays(folder, day, ".tl1", SaveKind::Minutes, kept);
    OfferSavedDays(folder, day, ".tlf", SaveKind::Ticks, kept);
}

}  // namespace tt::practice
