// The packed form of a security's day. docs/quote-engine.md gives the bytes.
#pragma once

#include "base/Bytes.h"
#include "base/Export.h"
#include "frameworkapi/quoteengine/Intraday.h"

namespace tt {

/// Packed records behind a head whose first byte is its length.
struct PackedStream {
    std::int32_t records = 0;
    Bytes bytes;
};

/// The kinds of saved days.
enum class SaveKind : std::uint8_t { Ticks, Minutes, Steps, Queues, Orders };

/// The length of the record at `offset` of a live stream; 0 when none lies there whole.
TT_API std::size_t StreamRecordLength(ByteView stream, std::size_t offset);
/// True when a record of the live stream begins at this mark, or the stream ends there: a client that holds
/// so much can be sent the rest.
TT_API bool CheckKrvDynTickData(const PackedStream& stream, StreamMark mark);

/// A day in the saved form, which history answers, backups and SaveVQSaveData() carry.
TT_API PackedStream PackSavedDay(const DayRecords<VQTickData_Packet>& day);
TT_API PackedStream PackSavedDay(const DayRecords<VQOneMinuteData>& day);
TT_API PackedStream PackSavedDay(const DayRecords<VQStepData_Packet>& day);
TT_API PackedStream PackSavedDay(const DayRecords<VQAB50Data_Packet>& day);
TT_API PackedStream PackSavedDay(const DayRecords<VQOrderData_Packet>& day);
/// Reads a saved day of one of those five records; its date stays 0. Nothing when it is damaged or of another kind.
template <class Record>
TT_API std::optional<DayRecords<Record>> UnpackSavedDay(ByteView saved);
/// The number of records in a saved day; -1 when it is damaged or of another kind.
TT_API int GetVQSaveDataItems(SaveKind kind, ByteView saved);
/// A saved day without its day header, as SaveDynVQTickData() takes it. Empty when it is damaged.
TT_API Bytes LiveStreamOfSavedDay(ByteView saved);

/// Folds a day's ticks into the minutes in which they fell.
TT_API std::vector<VQOneMinuteData> TranslateRTTickTo1Minute(std::span<const VQTickData_Packet> ticks,
                                                             const exchange_time& sessions);

/// The orders that wait at one price.
struct QueueLevel {
    std::int32_t time = 0;
    std::int32_t price = 0;
    std::int32_t orderCount = 0;
    std::vector<std::int32_t> volumes;
};

/// The levels of one side, best first.
TT_API std::vector<QueueLevel> QueueLevels(const QueueWords& words);
/// The reverse. What does not fit is left out.
TT_API QueueWords ToQueueWords(std::span<const QueueLevel> levels);

}  // namespace tt
