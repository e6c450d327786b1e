#include "quotes/hub/feed/client/TitleFile.h"

#include "base/Files.h"
#include "base/Log.h"
#include "base/WriteBehind.h"
#include "quotes/feedwire/api/Packet.h"
#include "quotes/feedwire/api/TitleFile.h"

namespace tt::quotes {

using namespace feed;

namespace {

using Stamp = decltype(TitleFileHead::lastStamp);

struct TitleKind {
    std::uint32_t id = 0;
    FixedText<80> name;
};

struct Titles {
    TitleFileHead head;
    std::vector<TitleKind> kinds;
    Bytes records;
};

Titles ReadTitles(const Path& file)
{
    const auto bytes = ReadFile(file);
    ByteReader in(bytes ? ByteView(*bytes) : ByteView());
    const auto head = in.Read<TitleFileHead>();
    if (head.banner != TitleFileHead::Banner || head.identity != kFileIdentity || head.headLength != sizeof head ||
        head.directoryEntrySize != sizeof(TitleKind) || head.directoryCount > head.directoryCapacity)
        return {};
    Titles titles{head, in.ReadArray<TitleKind>(head.directoryCapacity),
                  ToBytes(in.ReadBytes(std::size_t{head.recordCount} * head.recordSize))};
    if (!in.Ok())
        return {};
    titles.kinds.resize(head.directoryCount);
    return titles;
}

/// The whole records of an answer that come after the file's last one. Two requests made before either answer came
/// are answered with the same records: the later answer adds none of them again.
ByteView RecordsAfter(const TitleFileHead& head, ByteView records)
{
    records = records.first(records.size() / head.recordSize * head.recordSize);
    if (head.recordCount == 0)
        return records;
    const TitleStamp last = ReadRecord<TitleStamp>(BytesOf(head.lastStamp));
    while (!records.empty() && ReadRecord<TitleStamp>(records) <= last)
        records = records.subspan(head.recordSize);
    return records;
}

}  // namespace

TitleRequest MakeTitleRequest(const Path& file, std::string path)
{
    const Titles titles = ReadTitles(file);
    TitleRequest request{ReadRecord<TitleStamp>(BytesOf(titles.head.lastStamp)),
                         static_cast<std::int32_t>(titles.head.recordSize),
                         std::move(path),
                         {}};
    for (const TitleKind& kind : titles.kinds | std::views::take(TitleRequest::MostKinds))
        request.heldKinds.push_back(kind.id);
    return request;
}

void MergeTitles(const Path& file, const TitleAnswer& answer)
{
    Titles titles = ReadTitles(file);
    if (titles.head.recordSize != answer.recordSize)
        titles = {.head = {.recordSize = answer.recordSize}};
    TitleFileHead& head = titles.head;
    for (const TitleAnswer::Kind& kind : answer.kinds) {
        if (std::ranges::count(titles.kinds, kind.id, &TitleKind::id) == 0)
            titles.kinds.push_back({kind.id, kind.name});
    }
    const ByteView records = head.recordSize > 0 ? RecordsAfter(head, answer.records) : ByteView();
    if (!records.empty()) {
        if (head.recordCount == 0)
            head.firstStamp = ReadRecord<Stamp>(records, head.recordSize);
        head.lastStamp = ReadRecord<Stamp>(records.last(head.recordSize));
        head.recordCount += static_cast<std::uint32_t>(records.size() / head.recordSize);
        titles.records.insert(titles.records.end(), records.begin(), records.end());
    }
    head.directoryCount = static_cast<std::uint32_t>(titles.kinds.size());
    head.directoryCapacity = std::max(head.directoryCapacity, head.directoryCount);
    titles.kinds.resize(head.directoryCapacity);

    ByteWriter out;
    out.Write(head);
    out.WriteArray(titles.kinds);
    out.WriteBytes(titles.records);
    // The window thread merges the answers: a busy disk kept it waiting 52 ms for the replacement.
    WriteBehind::Shared().Write(file, out.Take(), Durability::Unsynced,
                                [](const Failure& failure) { LogError("%s", failure.reason); });
}

}  // namespace tt::quotes
