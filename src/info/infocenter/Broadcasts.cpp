/*
 * Keeps the broadcast packets of one day in a single file: a head, a table of slots and then the
 * packets' bytes, which the slots point to. AppendBroadcastInfo and ReadBroadcastDay work on the
 * file's content in memory and touch no disk. BroadcastFile puts them to use for the window
 * thread: the first request for a file starts a read in the background, and requests made
 * meanwhile wait in Kept until the content arrives. After that, packets are added to the content
 * in memory, and each one stored hands the whole content to the shared write-behind.
 */
#include "info/infocenter/Broadcasts.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/WriteBehind.h"
#include "frameworkapi/quoteengine/History.h"
#include "frameworkapi/ui/Application.h"

#include <algorithm>

namespace tt::info {

namespace {

constexpr int kFirstDate = 19800101, kLastDate = 21000101;
// A full table grows by this many slots at once, so the packets already kept have to move only at
// every hundredth new one. The first packet's table has one slot, so the sizes run 1, 101, 201.
constexpr std::uint32_t kSlotsGrowth = 100;
constexpr std::size_t kCodeEntries = 3;

#pragma pack(push, 1)
struct BroadcastHead {
    FixedText<32> banner = kBroadcastBanner;
    std::array<std::uint32_t, 4> identity = kFileIdentity;
    std::int32_t headLength = 80;
    std::int32_t date = 0;
    std::int32_t slotSize = 8;
    std::int32_t slotCount = 0;
    std::int32_t slotCapacity = 0;
    std::int32_t slotOffset = 80;
    std::int32_t bodiesOffset = 0;
    std::int32_t bodiesLength = 0;

    bool Valid() const
    {
        // Checks the head only against itself. Whether the bodies lie within the content is for
        // the callers: AppendBroadcastInfo starts a new file when they do not, ReadBroadcastDay
        // reads as far as the content goes.
        return banner.view() == kBroadcastBanner && identity == kFileIdentity && headLength == sizeof *this &&
               slotSize == sizeof(BroadcastSlot) && slotOffset == sizeof *this && slotCount >= 0 &&
               slotCapacity >= slotCount && bodiesOffset >= slotOffset && bodiesLength >= 0;
    }

    struct BroadcastSlot {
        std::int32_t offset = 0;
        std::int32_t length = 0;
    };
};
#pragma pack(pop)
using BroadcastSlot = BroadcastHead::BroadcastSlot;
// The head's defaults give these sizes as plain numbers, 80 and 8, and Valid compares them with
// sizeof, so a changed layout has to change both.
static_assert(sizeof(BroadcastHead) == 80 && sizeof(BroadcastSlot) == 8);

/// The text part of a packet: what tells two broadcasts apart.
std::string_view TextPart(const MemInfoPacket& packet)
{
    // Only the path counts, so a packet with a new title but a path already kept is a duplicate.
    return packet.path;
}

// Replaces whatever the content held by a file of one packet, whose body begins at 80 + 8 = 88.
// The packet must not be a view into the content, which is cleared before the packet is copied.
AppendResult StartFile(Bytes& content, int date, ByteView packet)
{
    const BroadcastHead head{.date = date,
                             .slotCount = 1,
                             .slotCapacity = 1,
                             .bodiesOffset = sizeof(BroadcastHead) + sizeof(BroadcastSlot),
                             .bodiesLength = static_cast<std::int32_t>(packet.size())};
    const BroadcastSlot slot{head.bodiesOffset, head.bodiesLength};
    content.clear();
    for (const ByteView piece : {BytesOf(head), BytesOf(slot), packet})
        content.insert(content.end(), piece.begin(), piece.end());
    return AppendResult::Stored;
}

}  // namespace

std::optional<MemInfoPacket> MemInfoPacket::Parse(ByteView packet)
{
    ByteReader in(packet);
    MemInfoPacket parsed{.head = in.Read<stru_MemInfoIdxHead>()};
    const stru_MemInfoIdxHead& head = parsed.head;
    const std::int16_t lengths[] = {head.titleLength, head.pathLength, head.categoryLength,
                                    head.showLength,  head.codeCount,  head.codeSize};
    // A negative length would wrap to a huge number in the unsigned sums below, so it is refused
    // first.
    if (!in.Ok() || std::ranges::any_of(lengths, [](std::int16_t length) { return length < 0; }))
        return std::nullopt;
    const std::size_t texts = std::size_t(head.titleLength) + head.pathLength + head.categoryLength + head.showLength;
    const std::size_t codes = std::size_t(head.codeCount) * head.codeSize;
    if (texts + codes > in.Remaining())
        return std::nullopt;
    parsed.title = in.ReadText(head.titleLength);
    parsed.path = in.ReadText(head.pathLength);
    parsed.category = in.ReadText(head.categoryLength);
    parsed.show = in.ReadText(head.showLength);
    // Codes of another size are left out but the packet is kept; their bytes have still counted in
    // the length check above.
    if (head.codeSize == sizeof(BroadcastCode))
        parsed.codes = in.ReadArray<BroadcastCode>(head.codeCount);
    return parsed;
}

InfoItem MemInfoPacket::MemInfoMakeToPack() const
{
    InfoItem item{.stampDate = head.date,
                  .stampTime = head.time,
                  .date = head.date,
                  .time = head.time,
                  .title = CutText(title, 63),
                  .filePath = CutText(path, 79),
                  .textOffset = head.textOffset,
                  .textLength = head.textLength,
                  .typeCode = static_cast<std::int16_t>(codes.size())};
    // Two texts share the field, the second from place 18 on; cutting the first to 17 keeps it
    // clear of the second.
    const std::string_view showPart = CutText(show, 17), categoryPart = CutText(category, 17);
    std::ranges::copy(showPart, item.subText.data());
    std::ranges::copy(categoryPart, item.subText.data() + 18);
    // The first codes, as "SZ 000001|", for the lists that follow a security.
    std::string codeText;
    // Each entry is 11 characters wide, 3 for the market, 7 for the code and the bar, so three
    // take 33. Shorter values are padded with blanks and longer ones cut.
    for (const BroadcastCode& code : codes | std::views::take(kCodeEntries))
        codeText += Format("%-3.3s%-7.7s|", code.market.view(), code.code.view());
    std::ranges::copy(CutText(codeText, sizeof item.extra - 1), item.extra);
    return item;
}

std::string MemInfoPacket::MessageText() const
{
    // Date and time are decimal numbers taken apart by division: 20250708 and 93005 give
    // "2025-07-08 09:30", without the seconds.
    return Format("%s (%s %04d-%02d-%02d %02d:%02d)", title, category, head.date / 10000, head.date / 100 % 100,
                  head.date % 100, head.time / 10000, head.time / 100 % 100);
}

// Leaves the content untouched unless the result is Stored. The checks run in a fixed order: the
// packet must parse, then an unusable file is started anew, then the dates decide, and only a
// packet for the file's own day is compared with those already there.
AppendResult AppendBroadcastInfo(Bytes& content, int date, ByteView packet, int today)
{
    const auto parsed = MemInfoPacket::Parse(packet);
    if (!parsed)
        return AppendResult::Unwritable;
    ByteReader in(content);
    BroadcastHead head = in.Read<BroadcastHead>();
    if (!in.Ok() || !head.Valid() || std::size_t(head.bodiesOffset) + std::size_t(head.bodiesLength) > content.size())
        return StartFile(content, std::min(date, today), packet);
    if (head.date > date)
        return AppendResult::Older;
    // A later date starts a new file, except when the file is today's: a packet dated ahead is
    // then added to it. The new file's date is held to today, since a date ahead would make the
    // packets of the days before it Older. With today 20250708, a packet of 20250709 starts a file
    // dated 20250708.
    if (head.date < date && head.date != today)
        return StartFile(content, std::min(date, today), packet);

    // This is a view into the content, so the content may not change until the new bytes are put
    // together below.
    const ByteView bodies = ByteView(content).subspan(head.bodiesOffset, head.bodiesLength);
    // A packet without a text says nothing that another could repeat.
    if (const std::string_view text = TextPart(*parsed); !text.empty() && TextOf(bodies).find(text) != text.npos)
        return AppendResult::Duplicate;

    in.Seek(head.slotOffset);
    std::vector<BroadcastSlot> slots = in.ReadArray<BroadcastSlot>(head.slotCount);
    if (!in.Ok())
        return StartFile(content, std::min(date, today), packet);
    std::int32_t capacity = head.slotCapacity;
    if (head.slotCount >= capacity) {
        capacity += kSlotsGrowth;
        // Slots hold offsets from the start of the file, so a longer table shifts each of them.
        // Growing from 1 slot to 101 moves the bodies from 88 to 80 + 808 = 888, and each offset
        // by 800.
        const std::int32_t moved = head.slotOffset + capacity * std::int32_t(sizeof(BroadcastSlot)) - head.bodiesOffset;
        for (BroadcastSlot& slot : slots)
            slot.offset += moved;
        head.bodiesOffset += moved;
    }
    // The new body begins where the old ones end, so this needs the moved offset but the length
    // from before the packet is added.
    slots.push_back({head.bodiesOffset + head.bodiesLength, static_cast<std::int32_t>(packet.size())});
    head.slotCount = static_cast<std::int32_t>(slots.size());
    head.slotCapacity = capacity;
    head.bodiesLength += static_cast<std::int32_t>(packet.size());
    // Fills the table up to its capacity with empty slots; the count was taken before, so they are
    // not read as packets.
    slots.resize(capacity);

    Bytes appended;
    appended.reserve(sizeof head + slots.size() * sizeof(BroadcastSlot) + bodies.size() + packet.size());
    for (const ByteView piece : {BytesOf(head), BytesOfAll(slots), bodies, packet})
        appended.insert(appended.end(), piece.begin(), piece.end());
    content = std::move(appended);
    return AppendResult::Stored;
}

std::optional<BroadcastDay> ReadBroadcastDay(ByteView content)
{
    ByteReader in(content);
    const auto head = in.Read<BroadcastHead>();
    if (!in.Ok() || !head.Valid())
        return std::nullopt;
    in.Seek(head.slotOffset);
    const auto slots = in.ReadArray<BroadcastSlot>(head.slotCount);
    // A file cut short still gives the packets that lie wholly within it.
    const std::size_t bodiesEnd =
        std::min<std::size_t>(content.size(), std::size_t(head.bodiesOffset) + head.bodiesLength);
    BroadcastDay day{.date = head.date};
    for (const BroadcastSlot& slot : slots) {
        // The first slot that points outside the bodies ends the reading, whereas a packet that
        // does not parse, has no text or has a date out of range is merely passed over.
        if (slot.offset < head.bodiesOffset || slot.length < 0 || std::size_t(slot.offset) + slot.length > bodiesEnd)
            break;
        const auto packet = MemInfoPacket::Parse(content.subspan(slot.offset, slot.length));
        if (packet && packet->head.textLength > 0 && packet->head.date > kFirstDate && packet->head.date < kLastDate)
            day.items.push_back(packet->MemInfoMakeToPack());
    }
    return day;
}

std::optional<BroadcastDay> ReadBroadcastFile(const Path& file)
{
    const auto bytes = ReadFile(file);
    return bytes ? ReadBroadcastDay(*bytes) : std::nullopt;
}

/// What the window thread keeps of the file, and what it asked while the file was being read.
struct BroadcastFile::Kept {
    Path file;
    std::optional<Bytes> content;  ///< nothing until read
    // 0 when no read is out. A result that comes back with another number belongs to a file given
    // up meanwhile and is dropped.
    std::uint64_t reading = 0;     ///< the number of the read that is out
    std::vector<std::function<void()>> waiting;
};

BroadcastFile::BroadcastFile() : m_kept(std::make_shared<Kept>()) {}

BroadcastFile::~BroadcastFile() = default;

void BroadcastFile::Append(const Path& file, int date, ByteView packet, int today, OnStored stored)
{
    Read(file);
    if (!m_kept->content) {
        // The call outlives this one, so it takes its own copy of the packet's bytes. Waiting
        // packets are stored in the order they came.
        m_kept->waiting.push_back([this, file, date, today, packet = Bytes(packet.begin(), packet.end()),
                                   stored = std::move(stored)] { Store(file, date, packet, today, stored); });
        return;
    }
    Store(file, date, packet, today, stored);
}

// Nothing is returned while the file is being read, and `loaded` then runs once the content is
// there, so that the caller can ask again. Nothing is also returned when the content read is no
// valid file, and then `loaded` is not called.
std::optional<BroadcastDay> BroadcastFile::Day(const Path& file, std::function<void()> loaded)
{
    Read(file);
    if (m_kept->content)
        return ReadBroadcastDay(*m_kept->content);
    if (loaded)
        m_kept->waiting.push_back(std::move(loaded));
    return std::nullopt;
}

void BroadcastFile::Read(const Path& file)
{
    Kept& kept = *m_kept;
    if (kept.file == file && (kept.content || kept.reading))
        return;
    // Another data root: what waited for the old file's read is done in the new one.
    kept.file = file;
    kept.content.reset();
    static std::uint64_t reads = 0;
    kept.reading = ++reads;
    if (!m_reader)
        m_reader = std::make_unique<ReadBehind>();
    // The reader holds only a weak pointer. If the owner is gone when the result arrives, the
    // waiting calls, which hold its `this`, are not run.
    m_reader->Run([kept = std::weak_ptr(m_kept), number = kept.reading, file] {
        // One that cannot be read is started anew at the next packet, as it always was.
        auto read = ReadFile(file);
        auto content = std::make_shared<Bytes>(read ? std::move(*read) : Bytes());
        PostToUiThread([kept, number, content] {
            if (const auto alive = kept.lock(); alive && alive->reading == number) {
                alive->reading = 0;
                alive->content = std::move(*content);
                // The content is set before the calls run, so they find it. The list is emptied
                // first, so a call that puts a new one in line does not disturb the loop.
                for (const auto& asked : std::exchange(alive->waiting, {}))
                    asked();
            }
        });
    });
}

void BroadcastFile::Store(const Path& file, int date, ByteView packet, int today, const OnStored& stored)
{
    Kept& kept = *m_kept;
    // A packet that waited for another file's read, before a change of data root, is dropped with that file.
    if (kept.file != file || !kept.content)
        return;
    if (AppendBroadcastInfo(*kept.content, date, packet, today) != AppendResult::Stored)
        return;
    // A replacement can wait for a busy disk (160 ms in a soak). Every reader reads what waits; a write that fails is
    // logged, and the file stays as it was.
    WriteBehind::Shared().Write(file, *kept.content, Durability::Unsynced,
                                [](const Failure& failure) { LogWarning("%s", failure.reason); });
    // Runs once the packet is in memory and the write is handed over, without waiting for the
    // disk; older, repeated and unreadable packets do not get here.
    if (stored)
        stored();
}

}  // namespace tt::info
