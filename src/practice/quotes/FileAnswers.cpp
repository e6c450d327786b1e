// A session's answers with files.

#include "base/Calendar.h"
#include "base/Format.h"
#include "info/infocenter/api/InfoRecords.h"
#include "practice/quotes/InformationFiles.h"
#include "practice/quotes/Session.h"
#include "quotes/feedwire/api/TitleFile.h"

namespace tt::practice {

using namespace feed;

namespace {

constexpr int SmallestBlock = 1024, LargestBlock = 32736;
constexpr int BytesPerStep = 256 * 1024;

/// Where to go on from, given what the client holds; the file's size when it needs nothing.
int StartOf(MessageType type, const FileRequest& request, const FileVersion& file)
{
    const FileVersion& held = request.held;
    // The date decides first and the time only breaks a tie: a held copy of 20240105 at 90000 is
    // newer than a file of 20240104 at 150000, and age is then greater than 0.
    const auto age = std::pair(held.date, held.time) <=> std::pair(file.date, file.time);
    switch (type) {
    case TELEPACKET_MARKET_FILE: return request.offset;
    case TELEPACKET_SERVER_FILE: return held == file ? request.offset : 0;
    case TELEPACKET_FILE_APPEND: return age > 0 ? file.size : held == file ? request.offset : 0;
    // Equal stamps are taken to mean that the client holds a beginning of this very file, so only
    // what follows held.size is sent.
    case TELEPACKET_FILE_IF_SAME: return age == 0 ? held.size : 0;
    case TELEPACKET_FILE_WHOLE: return held == file ? file.size : 0;
    default: return age >= 0 && held.size == file.size ? file.size : 0;
    }
}

/// A company file is asked for by its number and, from the fourth character on, the company's code.
std::string PathOf(MessageType type, const std::string& requested)
{
    if (type != TELEPACKET_COMPANY_FILE || requested.size() <= 3)
        return requested;
    const int number = ToInt(requested);
    return Format("basedata\\company%d\\%s.co%d", number, requested.substr(3), number);
}

}  // namespace

void Session::AnswerFile(const Packet& request)
{
    const auto asked = ReadFileRequest(request.body);
    if (!asked)
        return;
    const MessageType type = request.head.type;
    const auto file = m_folder.Find(PathOf(type, asked->path));
    FileBlock block{.file = file ? file->version : FileVersion{}, .path = asked->path};
    // The offset can come from the client, so it is held within the file; one past the end becomes
    // the size and leaves no bytes to send.
    block.offset = std::clamp(StartOf(type, *asked, block.file), 0, block.file.size);

    const bool range = type == TELEPACKET_MARKET_FILE;
    // For a market file the asked block size is the position to stop at, and blocks go out at the
    // largest size. For the other types it is the size of a block, held between the limits, so 100
    // becomes 1024.
    const int end = range && asked->blockSize > 0 ? std::min(asked->blockSize, block.file.size) : block.file.size;
    const int blockSize = range ? LargestBlock : std::clamp(asked->blockSize, SmallestBlock, LargestBlock);
    Open(request.head,
         [this, head = request.head, file, block, end, blockSize, headWanted = asked->headWanted]() mutable {
             if (block.offset >= end && headWanted)
                 Answer(head, WriteFileBlock(block));
             // A block begun before the stop goes out whole, so a step can pass BytesPerStep: with
             // blocks of 32736 bytes, eight make 261888 and a ninth still follows. The captured
             // offset carries the progress into the next step.
             for (const int stop = std::min(end, block.offset + BytesPerStep); block.offset < stop;
                  block.offset += static_cast<int>(block.data.size())) {
                 block.data = ByteView(file->content).subspan(block.offset, std::min(blockSize, end - block.offset));
                 Answer(head, WriteFileBlock(block));
             }
             return block.offset < end;
         });
}

void Session::AnswerTitleFile(const Packet& request)
{
    const auto asked = ReadTitleRequest(request.body);
    if (!asked)
        return;
    const auto file = m_folder.Find(asked->path);
    ByteReader in(file ? ByteView(file->content) : ByteView{});
    const auto head = in.Read<TitleFileHead>();
    // The directory takes up its full capacity, filled or not, and the records begin after that.
    // Both products are computed in size_t.
    ByteReader directory(in.ReadBytes(std::size_t{head.directoryCapacity} * head.directoryEntrySize));
    ByteView records = in.ReadBytes(std::size_t{head.recordCount} * head.recordSize);

    TitleAnswer answer{
        .newest = asked->newest, .heldKinds = static_cast<std::int32_t>(asked->heldKinds.size()), .path = asked->path};
    // One test of in.Ok() covers the reads above. A record must have room for a TitleStamp, which
    // also keeps its size above zero, so the skipping loop below moves forward.
    answer.missing = !in.Ok() || head.banner != TitleFileHead::Banner || head.recordSize < sizeof(TitleStamp);
    if (answer.missing)
        return Answer(request.head, WriteTitleAnswer(answer));
    answer.recordSize = head.recordSize;

    for (std::uint32_t n = 0; n < head.directoryCount && !directory.AtEnd(); ++n) {
        const TitleAnswer::Kind kind{directory.Read<std::uint32_t>(),
                                     std::string(directory.ReadText(head.directoryEntrySize - sizeof kind.id))};
        if (std::ranges::count(asked->heldKinds, kind.id) == 0)
            answer.kinds.push_back(kind);
    }
    if (!answer.kinds.empty())
        Answer(request.head, WriteTitleAnswer(answer));
    answer.kinds.clear();

    const bool sameLayout = asked->recordSize == static_cast<std::int32_t>(head.recordSize);
    // Skipping stops at the first newer record, so it counts on records being stored oldest first.
    // A client with another record size gets all of them, whatever its newest is.
    while (sameLayout && !records.empty() && ReadRecord<TitleStamp>(records) <= asked->newest)
        records = records.subspan(head.recordSize);
    answer.records = records;
    if (!records.empty())
        Answer(request.head, WriteTitleAnswer(answer));
    // An answer with neither kinds nor records comes last, even when nothing was new.
    answer.records = {};
    Answer(request.head, WriteTitleAnswer(answer));
}

void Session::AnswerTitleList(const Packet& request)
{
    const auto asked = ReadRecord<TitleListRequest>(request.body);
    const int date = m_day.Generator().Date();
    if (m_broadcasts.empty())
        m_broadcasts = MakeBroadcasts(m_day.Generator());
    // A client that asks about another day starts again with the first.
    const std::size_t next = asked.version == date ? static_cast<std::size_t>(std::max(asked.nextItem, 0)) : 0;
    // Answers number the broadcasts from 1, so a client that sends back the last number it got
    // goes on with the one after it.
    for (std::size_t item = next; item < m_broadcasts.size(); ++item) {
        const ByteView packet = m_broadcasts[item];
        // Ends at the first broadcast later than now and leaves it for a later request, which
        // needs the list to be in time order.
        if (ReadRecord<info::stru_MemInfoIdxHead>(packet).time > SecondsToTime(m_day.Now().seconds))
            break;
        const TitleListAnswer head{.version = date,
                                   .item = static_cast<std::int32_t>(item + 1),
                                   .length = static_cast<std::uint32_t>(packet.size())};
        Answer(request.head, MakeBody(head, packet));
    }
}

}  // namespace tt::practice
