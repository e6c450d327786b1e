#include "quotes/hub/feed/client/TitleFile.h"

#include "base/Files.h"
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

Status MergeTitles(const Path& file, const TitleAnswer& answer)
{
    Titles titles = ReadTitles(file);
    if (titles.head.recordSize != answer.recordSize)
        titles = {.head = {.recordSize = answer.recordSize}};
    TitleFileHead& head = titles.head;
    for (const TitleAnswer::Kind& kind : answer.kinds) {
        if (std::ranges::count(titles.kinds, kind.id, &TitleKind::id) == 0)
            titles.kinds.push_back({kind.id, kind.name});
    }
    if (head.recordSize > 0 && answer.records.size() >= head.recordSize) {
        if (head.recordCount == 0)
            head.firstStamp = ReadRecord<Stamp>(answer.records, head.recordSize);
        head.lastStamp = ReadRecord<Stamp>(answer.records.last(head.recordSize));
        head.recordCount += static_cast<std::uint32_t>(answer.records.size() / head.recordSize);
        titles.records.insert(titles.records.end(), answer.records.begin(), answer.records.end());
    }
    head.directoryCount = static_cast<std::uint32_t>(titles.kinds.size());
    head.directoryCapacity = std::max(head.directoryCapacity, head.directoryCount);
    titles.kinds.resize(head.directoryCapacity);

    ByteWriter out;
    out.Write(head);
    out.WriteArray(titles.kinds);
    out.WriteBytes(titles.records);
    return ReplaceFile(file, out.View(), Durability::Unsynced);
}

}  // namespace tt::quotes
