/*
 * Builds and reads the push and download-answer messages, each a 16-byte head followed by a body
 * laid out by message id. Readers skip the head and go by the bytes actually present, so a caller
 * tells messages apart with MessageIdOf first. A push is measured as a whole by MeasurePushRecords
 * before ReadPushRecords hands single records to ReadPush, so a failure yields nothing rather than
 * a partial list.
 */
#include "net/strategyfetch/api/StrategyMessages.h"

namespace tt::strategyfetch {
namespace {

// 4 + 32 = 36 bytes, the size of a whole Delete record. With 100 bytes left, 100 / 36 allows 2
// records, so a count of 3 is refused before the loop.
constexpr std::size_t kRecordHead = sizeof(std::uint32_t) + sizeof(FixedText<32>);

}  // namespace

// The override lets the head claim a length other than the body's size, as the push request needs:
// it claims 4 with 1028 bytes behind it.
Bytes MakeMessage(MessageId id, ByteView body, std::optional<std::uint32_t> bodyLength)
{
    ByteWriter message;
    message.Write(
        tagSTRA_MSG_HEAD{.bodyLength = bodyLength.value_or(static_cast<std::uint32_t>(body.size())), .id = id});
    message.WriteBytes(body);
    return message.Take();
}

std::optional<MessageId> MessageIdOf(ByteView message)
{
    ByteReader reader(message);
    const auto head = reader.Read<tagSTRA_MSG_HEAD>();
    return reader.Ok() ? std::optional(MessageId{head.id}) : std::nullopt;
}

std::optional<Push> ReadPush(ByteView message)
{
    Push push;
    const bool read =
        ReadPushRecords(message, push.mode, [&](PushOperation operation, const FixedText<32>& key, ByteReader& info) {
            PushRecord& record = push.records.emplace_back(PushRecord{.operation = operation, .key = key});
            // A full push arrives here as Add whatever the record said, so its info is read. For
            // Delete the info keeps its defaults; ReadPushRecords seeks to the next record either
            // way.
            if (CarriesInfo(operation))
                info.ReadInto(record.info);
        });
    if (!read)
        return std::nullopt;
    return push;
}

std::optional<PushRecords> MeasurePushRecords(ByteView message)
{
    ByteReader reader(message);
    reader.Skip(sizeof(tagSTRA_MSG_HEAD));
    PushRecords records{.mode = reader.Read<PushMode>()};
    const auto count = reader.Read<std::uint32_t>();
    if (!reader.Ok())
        return std::nullopt;
    // An unknown mode is a success with no records, so ReadPush returns an empty push that carries
    // that mode.
    if (records.mode != PushMode::Full && records.mode != PushMode::Changes)
        return records;
    // Each record takes at least its head, so a count beyond that is a lie, found before anything is read.
    if (count > reader.Remaining() / kRecordHead)
        return std::nullopt;
    // Every record is measured, so that a cut or lying push changes nothing. A full list is all adds, whatever a
    // record says.
    const std::size_t start = reader.Position();
    for (std::uint32_t index = 0; index < count; ++index) {
        const auto operation = reader.Read<PushOperation>();
        reader.Skip(sizeof(FixedText<32>));
        // The mode counts as well as the operation: in a full push even a record marked Delete is
        // followed by its 416 bytes of info. ReadPushRecords steps by the same rule, and the two
        // must stay in agreement.
        if (records.mode == PushMode::Full || CarriesInfo(operation))
            reader.Skip(sizeof(Rqt_sps_stra_baseinfo));
        if (!reader.Ok())
            return std::nullopt;
    }
    records.count = count;
    // A view into the message, not a copy, so the message must outlive the result.
    records.bytes = message.subspan(start, reader.Position() - start);
    return records;
}

Bytes WritePush(const Push& push)
{
    ByteWriter body;
    body.Write(push.mode);
    body.Write(static_cast<std::uint32_t>(push.records.size()));
    for (const PushRecord& record : push.records) {
        body.Write(record.operation);
        body.Write(record.key);
        // Same condition as in MeasurePushRecords; otherwise a Delete in a full push would shift
        // every record after it.
        if (push.mode == PushMode::Full || CarriesInfo(record.operation))
            body.Write(record.info);
    }
    return MakeMessage(MessageId::Push, body.View());
}

std::optional<std::vector<Content>> ReadDownloadAnswer(ByteView message)
{
    struct Entry {
        Rqt_stra_id id;
        std::uint32_t length = 0;
    };
    // The table is read as raw bytes, so padding in Entry would misplace every later entry.
    static_assert(sizeof(Entry) == 68);

    ByteReader reader(message);
    reader.Skip(sizeof(tagSTRA_MSG_HEAD));
    // The whole table comes first, then the contents back to back in the same order. Lengths 3 and
    // 5 take bytes 0 to 2 and 3 to 7 after the table.
    const std::vector<Entry> entries = reader.ReadArray<Entry>(reader.Read<std::uint32_t>());
    std::vector<Content> contents;
    contents.reserve(entries.size());
    for (const Entry& entry : entries)
        contents.push_back({entry.id, ToBytes(reader.ReadBytes(entry.length))});
    // One check at the end covers the count, the table and every content.
    if (!reader.Ok())
        return std::nullopt;
    return contents;
}

Bytes WriteDownloadAnswer(std::span<const Content> contents)
{
    ByteWriter body;
    body.Write(static_cast<std::uint32_t>(contents.size()));
    for (const Content& content : contents) {
        body.Write(content.id);
        body.Write(static_cast<std::uint32_t>(content.bytes.size()));
    }
    // A second pass, because the reader expects all entries before the first content byte.
    for (const Content& content : contents)
        body.WriteBytes(content.bytes);
    return MakeMessage(MessageId::DownloadAnswer, body.View());
}

}  // namespace tt::strategyfetch
