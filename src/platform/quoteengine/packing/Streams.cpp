/*
 * Turns a day's records into the saved form and back, where the saved form is the live stream with
 * a DayHeader put in after its StreamHead. Packing appends each record to a DayStream and copies
 * its content behind both heads. Reading goes the other way: LiveStreamOfSavedDay() cuts the
 * header out, CountRecords() walks the result to its last byte, and only then are records built.
 * The rest folds ticks into minutes and converts queue levels to and from a fixed array of words.
 */
#include "frameworkapi/quoteengine/Sessions.h"
#include "platform/quoteengine/packing/DayStream.h"

#include <bit>

namespace tt {
using namespace engine;

namespace {

#pragma pack(push, 1)
/// Stands between the head and the records of a saved day.
struct DayHeader {
    std::uint8_t words = 2;
    std::int32_t previousClose = 0;
    std::uint32_t volumeRatioBase = 0;
};
#pragma pack(pop)
// Saved bytes are read straight into this struct, so its 1 + 4 + 4 bytes must stay unpadded.
static_assert(sizeof(DayHeader) == 9);

/// By SaveKind.
constexpr StreamKind kSavedStreams[] = {StreamKind::Ticks, StreamKind::Minutes, StreamKind::Steps, StreamKind::Queues,
                                        StreamKind::Orders};

/// The words of a queue level before its volumes.
struct LevelHead {
    std::int32_t time = 0;  ///< 0 ends the levels
    std::int32_t price = 0;
    std::int32_t orderCount = 0;
    std::int32_t volumeCount = 0;
};
constexpr std::size_t kLevelHeadWords = sizeof(LevelHead) / sizeof(std::int32_t);
using LevelHeadWords = std::array<std::int32_t, kLevelHeadWords>;

// Needs at least four words in `words`; the copy into an array is what lets bit_cast rebuild the
// struct whole.
LevelHead ReadLevelHead(std::span<const std::int32_t> words)
{
    LevelHeadWords head;
    std::ranges::copy(words.first(kLevelHeadWords), head.begin());
    return std::bit_cast<LevelHead>(head);
}

template <class Record>
PackedStream Pack(const DayRecords<Record>& day)
{
    const StreamHead head{.kind = kStreamOf<Record>, .queuePerLevel = 1};
    DayStream stream;
    for (const Record& record : day.records)
        stream.Append(head, record);

    ByteWriter out;
    out.Write(head);
    out.Write(DayHeader{.previousClose = day.previousClose, .volumeRatioBase = day.volumeRatioBase});
    // The content starts with a head of its own, already written above, so only what follows it is
    // copied. A day without records is saved as the two heads alone.
    if (stream.Count() > 0)
        out.WriteBytes(ByteView(stream.Content()).subspan(sizeof head));
    return {stream.Count(), out.Take()};
}

// Gives -1 for empty bytes, another kind, or a walk that stops short of the end: if the cursor
// halts at byte 90 of 100, the records before it don't count either.
int CountRecords(ByteView live, StreamKind kind)
{
    const auto head = ByteReader(live).Read<StreamHead>();
    if (live.empty() || head.kind != kind)
        return -1;
    StreamCursor cursor{{0, sizeof head}};
    while (cursor.Next(live)) {
    }
    return cursor.mark.bytes == std::ssize(live) ? cursor.mark.records : -1;
}

/// In hundredths of a percent, over the best five levels.
std::int16_t OrderRatioOf(const OrderBook& book)
{
    // The 0.0 makes the sum a double, so large volumes cannot overflow an integer. Bids of 300
    // against asks of 100 give 200 * 10000 / 400 = 5000; two empty sides give 0.
    const auto total = [](const BookSide& side) {
        return std::accumulate(side.volumes.begin(), side.volumes.begin() + 5, 0.0);
    };
    const double bids = total(book.bid);
    const double asks = total(book.ask);
    return static_cast<std::int16_t>(bids + asks > 0 ? std::lround((bids - asks) * 10000 / (bids + asks)) : 0);
}

}  // namespace

// Expects the ticks in order from the day's start, as each volume is a running total. Totals of
// 100, 250 and 240 give last volumes of 100, 150 and, clamped, 0. Values already set are kept.
void engine::CompleteTicks(std::span<VQTickData_Packet> ticks)
{
    double volume = 0;
    for (VQTickData_Packet& tick : ticks) {
        if (tick.lastVolume == 0)
            tick.lastVolume = static_cast<std::int32_t>(std::clamp<double>(tick.volume - volume, 0, INT32_MAX));
        if (tick.average == 0 && tick.volume > 0)
            tick.average = static_cast<float>(tick.amount / tick.volume);
        volume = tick.volume;
    }
}

// A tick whose slot is not past the last minute's is folded into that last minute, even when it
// belongs to an earlier one, so ticks should come in order.
void engine::AddTickToMinutes(std::vector<VQOneMinuteData>& minutes, const VQTickData_Packet& tick,
                              const exchange_time& sessions)
{
    if (tick.price <= 0)
        return;
    const int slot = MinuteSlot(sessions, tick.seconds());
    if (minutes.empty() || slot > MinuteSlot(sessions, minutes.back().minute * 60)) {
        // Made in place, so that the gaps between the fields are zero too: the minutes are stored as they lie.
        VQOneMinuteData& opened = minutes.emplace_back();
        opened.minute = static_cast<std::int16_t>(SlotMinute(sessions, slot));
        opened.open = opened.high = opened.low = tick.price;
    }

    VQOneMinuteData& minute = minutes.back();
    minute.high = std::max(minute.high, tick.price);
    minute.low = std::min(minute.low, tick.price);
    minute.close = tick.price;
    // Volume and amount are the day's totals up to this tick, so they replace the former values
    // and are not added up.
    minute.volume = tick.volume;
    minute.amount = tick.amount;
    minute.buyVolume = static_cast<double>(tick.buyVolume);
    minute.trades = static_cast<std::int32_t>(tick.trades);
    minute.openInterest = tick.book.openInterest;
    minute.orderRatio = OrderRatioOf(tick.book);
    minute.advancers = static_cast<std::int16_t>(tick.breadth.advancers);
    minute.decliners = static_cast<std::int16_t>(tick.breadth.decliners);
    minute.extra = tick.breadth.members > 0 ? tick.breadth.unweightedChange : tick.extension[Extension::Iopv];
}

std::vector<VQOneMinuteData> TranslateRTTickTo1Minute(std::span<const VQTickData_Packet> ticks,
                                                      const exchange_time& sessions)
{
    std::vector<VQOneMinuteData> minutes;
    for (const VQTickData_Packet& tick : ticks)
        AddTickToMinutes(minutes, tick, sessions);
    return minutes;
}

// True only if `mark.records` steps from the head land exactly on `mark.bytes`. A mark of no
// records must have 0 bytes, not the length of a head.
bool CheckKrvDynTickData(const PackedStream& stream, StreamMark mark)
{
    std::size_t offset = mark.records > 0 ? sizeof(StreamHead) : 0;
    for (int record = 0; record < mark.records; ++record) {
        const std::size_t size = StreamRecordLength(stream.bytes, offset);
        if (size == 0)
            return false;
        offset += size;
    }
    return mark.records >= 0 && std::cmp_equal(offset, mark.bytes);
}

PackedStream PackSavedDay(const DayRecords<VQTickData_Packet>& day)
{
    return Pack(day);
}

PackedStream PackSavedDay(const DayRecords<VQOneMinuteData>& day)
{
    return Pack(day);
}

PackedStream PackSavedDay(const DayRecords<VQStepData_Packet>& day)
{
    return Pack(day);
}

PackedStream PackSavedDay(const DayRecords<VQAB50Data_Packet>& day)
{
    return Pack(day);
}

PackedStream PackSavedDay(const DayRecords<VQOrderData_Packet>& day)
{
    return Pack(day);
}

Bytes LiveStreamOfSavedDay(ByteView saved)
{
    ByteReader in(saved);
    const auto head = in.Read<StreamHead>();
    const auto header = in.Read<DayHeader>();
    // A head or header of another layout gives empty bytes, which CountRecords() then reports as
    // -1.
    if (!in.Ok() || head.size != sizeof head || header.words != DayHeader{}.words)
        return {};
    ByteWriter out;
    out.Write(head);
    out.WriteBytes(in.Rest());
    return out.Take();
}

int GetVQSaveDataItems(SaveKind kind, ByteView saved)
{
    return kind <= SaveKind::Orders ? CountRecords(LiveStreamOfSavedDay(saved), kSavedStreams[static_cast<int>(kind)])
                                    : -1;
}

template <class Record>
std::optional<DayRecords<Record>> UnpackSavedDay(ByteView saved)
{
    const Bytes live = LiveStreamOfSavedDay(saved);
    const int count = CountRecords(live, kStreamOf<Record>);
    if (count < 0)
        return std::nullopt;
    // A count of 0 or more means that LiveStreamOfSavedDay() has already read this header in full,
    // so it is not checked again.
    const auto header = ByteReader(saved.subspan(sizeof(StreamHead))).Read<DayHeader>();
    DayRecords<Record> day{0, header.previousClose, header.volumeRatioBase, ReadRecords<Record>(live, count)};
    if constexpr (std::is_same_v<Record, VQTickData_Packet>)
        CompleteTicks(day.records);
    return day;
}

// The template's body is visible only here, so a further record type needs a line of its own to
// link.
template TT_API std::optional<DayRecords<VQTickData_Packet>> UnpackSavedDay(ByteView);
template TT_API std::optional<DayRecords<VQOneMinuteData>> UnpackSavedDay(ByteView);
template TT_API std::optional<DayRecords<VQStepData_Packet>> UnpackSavedDay(ByteView);
template TT_API std::optional<DayRecords<VQAB50Data_Packet>> UnpackSavedDay(ByteView);
template TT_API std::optional<DayRecords<VQOrderData_Packet>> UnpackSavedDay(ByteView);

std::vector<QueueLevel> QueueLevels(const QueueWords& words)
{
    std::vector<QueueLevel> levels;
    for (std::span<const std::int32_t> rest = words; rest.size() >= kLevelHeadWords;) {
        const LevelHead head = ReadLevelHead(rest);
        if (head.time == 0)
            break;
        rest = rest.subspan(kLevelHeadWords);
        // The stored count is held to the words that are left: 50 with 10 left takes 10, and a
        // negative one takes none.
        const auto volumes =
            rest.first(static_cast<std::size_t>(std::clamp<std::int64_t>(head.volumeCount, 0, std::ssize(rest))));
        levels.push_back({head.time, head.price, head.orderCount, {volumes.begin(), volumes.end()}});
        rest = rest.subspan(volumes.size());
    }
    return levels;
}

QueueWords ToQueueWords(std::span<const QueueLevel> levels)
{
    // The zeros matter: the first unwritten word reads as a time of 0, which ends the levels in
    // QueueLevels(). When the array is filled to the end, running out of words ends them.
    QueueWords words{};
    auto next = words.begin();
    for (const QueueLevel& level : levels) {
        // Room for volumes once the head is in. With 10 words left, a level of 8 volumes keeps the
        // first 6, and its head says 6; with fewer than 4 left, the remaining levels are dropped.
        const std::ptrdiff_t room = words.end() - next - std::ptrdiff_t{kLevelHeadWords};
        if (room < 0)
            break;
        const auto count = static_cast<std::int32_t>(std::min(room, std::ssize(level.volumes)));
        const LevelHead head{level.time, level.price, level.orderCount, count};
        next = std::ranges::copy(std::bit_cast<LevelHeadWords>(head), next).out;
        next = std::copy_n(level.volumes.begin(), count, next);
    }
    return words;
}

}  // namespace tt
