#include "net/strategyfetch/api/StrategyMessages.h"

namespace tt::strategyfetch {
namespace {

constexpr std::size_t kRecordHead = sizeof(std::uint32_t) + sizeof(FixedText<32>);

bool CarriesInfo(PushOperation operation)
{
    return operation == PushOperation::Add || operation == PushOperation::Replace;
}

}  // namespace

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
    return reader.Ok() ? std::optional(head.id) : std::nullopt;
}

std::optional<Push> ReadPush(ByteView message)
{
    Push push;
    if (!ReadPushInto(message, push))
        return std::nullopt;
    return push;
}

bool ReadPushInto(ByteView message, Push& push)
{
    push.records.clear();
    ByteReader reader(message);
    reader.Skip(sizeof(tagSTRA_MSG_HEAD));
    push.mode = reader.Read<PushMode>();
    const auto count = reader.Read<std::uint32_t>();
    if (!reader.Ok())
        return false;
    if (push.mode != PushMode::Full && push.mode != PushMode::Changes)
        return true;
    // Each record takes at least its head, so a count beyond that is a lie, found before anything is allocated.
    if (count > reader.Remaining() / kRecordHead)
        return false;
    push.records.reserve(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        // Read in place: a full list is a few hundred kilobytes of records.
        PushRecord& record = push.records.emplace_back();
        reader.ReadInto(record.operation);
        reader.ReadInto(record.key);
        // A full list is all adds, whatever a record says.
        if (push.mode == PushMode::Full)
            record.operation = PushOperation::Add;
        if (CarriesInfo(record.operation))
            reader.ReadInto(record.info);
        if (!reader.Ok())
            return false;
    }
    return true;
}

Bytes WritePush(const Push& push)
{
    ByteWriter body;
    body.Write(push.mode);
    body.Write(static_cast<std::uint32_t>(push.records.size()));
    for (const PushRecord& record : push.records) {
        body.Write(record.operation);
        body.Write(record.key);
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
    static_assert(sizeof(Entry) == 68);

    ByteReader reader(message);
    reader.Skip(sizeof(tagSTRA_MSG_HEAD));
    const std::vector<Entry> entries = reader.ReadArray<Entry>(reader.Read<std::uint32_t>());
    std::vector<Content> contents;
    contents.reserve(entries.size());
    for (const Entry& entry : entries)
        contents.push_back({entry.id, ToBytes(reader.ReadBytes(entry.length))});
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
    for (const Content& content : contents)
        body.WriteBytes(content.bytes);
    return MakeMessage(MessageId::DownloadAnswer, body.View());
}

}  // namespace tt::strategyfetch
