// What every server answers with its files.

#include "base/Calendar.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "quotes/feedwire/api/ServerSession.h"
#include "quotes/feedwire/api/TitleFile.h"

namespace tt::feed {

namespace {

// Bounds for the block size that a client asks for; FileSender may go below the upper one to leave
// room for a long path.
constexpr int SmallestBlock = 1024, LargestBlock = 32736;
/// The most that one answer may hold with its head: a longer one would be dropped by older peers, and the client's
/// copy would have a hole where its block belonged.
constexpr std::size_t AnswerCapacity = 32768;
constexpr std::size_t FileAnswerHead = 28;
/// The companies' files lie in four folders.
constexpr int CompanyFolders = 4;
// Limits what one step of an open answer sends. Blocks are not cut at this mark, so a step can
// pass it by less than a block: blocks of 32000 bytes make nine, or 288000 bytes.
constexpr int BytesPerStep = 256 * 1024;

/// Where to go on from, given what the client holds; the file's size when it needs nothing.
int StartOf(MessageType type, const FileRequest& request, const FileVersion& file)
{
    const FileVersion& held = request.held;
    // Compares the date first and then the time; above zero, the client's copy is the newer one.
    // The size plays no part in it.
    const auto age = std::pair(held.date, held.time) <=> std::pair(file.date, file.time);
    switch (type) {
    // Returned as the client sent it, even when negative or past the end; FileSender brings it
    // into the file's range.
    case TELEPACKET_MARKET_FILE: return request.offset;
    case TELEPACKET_SERVER_FILE: return held == file ? request.offset : 0;
    // A newer copy at the client is left alone, an equal one goes on at the offset, and an older
    // one starts again.
    case TELEPACKET_FILE_APPEND: return age > 0 ? file.size : held == file ? request.offset : 0;
    // With equal stamps only the tail is sent: a client that holds 1000 bytes of a file of 1500
    // goes on at 1000.
    case TELEPACKET_FILE_IF_SAME: return age == 0 ? held.size : 0;
    case TELEPACKET_FILE_WHOLE: return held == file ? file.size : 0;
    // Date and time no older and the same size mean that nothing is needed; otherwise the whole
    // file is sent.
    default: return age >= 0 && held.size == file.size ? file.size : 0;
    }
}

/// A company file is asked for by its number and, from the fourth character on, the company's code. Nothing for a
/// number or a code that names no company, which could lead out of its folder.
std::optional<std::string> PathOf(MessageType type, const std::string& requested)
{
    if (type != TELEPACKET_COMPANY_FILE)
        return requested;
    // The min keeps substr from throwing when the request is shorter than three characters; the
    // code is then empty and refused below.
    const std::string_view code = std::string_view(requested).substr(std::min<std::size_t>(3, requested.size()));
    const int number = ToInt(requested.substr(0, 3));
    const bool plain = !code.empty() && std::ranges::all_of(code, [](char c) {
        // The test for c > 0 comes first and drops bytes outside ASCII where char is signed.
        return c > 0 && std::isalnum(static_cast<unsigned char>(c));
    });
    // The first character must be a digit, so a sign or a blank cannot open the number.
    if (!plain || number < 0 || number >= CompanyFolders || !IsDigits(std::string_view(requested).substr(0, 1)))
        return std::nullopt;
    // "002600000" becomes basedata\company2\600000.co2.
    return Format("basedata\\company%d\\%s.co%d", number, code, number);
}

}  // namespace

std::shared_ptr<const ServedFile> ReadServedFile(const Path& path)
{
    std::error_code error;
    // Taken before the content is read. If the file is written in between, it carries the older
    // stamp, and a later reading shows a newer one, so that the change is noticed.
    const auto written = std::filesystem::last_write_time(path, error);
    Result<Bytes> content = ReadFile(path);
    if (error || !content)
        return nullptr;
    // Seconds since 1970 in UTC, with no local time zone applied. 86461 seconds split into day 1
    // and second 61.
    const auto seconds =
        std::chrono::floor<std::chrono::seconds>(std::chrono::file_clock::to_sys(written)).time_since_epoch().count();
    const FileVersion version{DaysToDate(static_cast<int>(seconds / SecondsPerDay)),
                              SecondsToTime(static_cast<int>(seconds % SecondsPerDay)),
                              static_cast<std::int32_t>(content->size())};
    return std::make_shared<ServedFile>(version, std::move(*content));
}

FileSteps ServerSession::FindFileInSteps(std::string_view requested)
{
    // The lookup happens now and not at the first step. A null file still makes a filled optional,
    // which tells AnswerFile that the search is over and found nothing; an empty optional would
    // mean that the file is still being made.
    return [file = FindFile(requested)] { return file; };
}

void ServerSession::AnswerFile(const Packet& request)
{
    const auto asked = ReadFileRequest(request.body);
    if (!asked)
        return;
    const std::optional<std::string> path = PathOf(request.head.type, asked->path);
    // A refused path takes the same way as a file that was not found, so the client can still get
    // a head that says so.
    FileSteps make = path ? FindFileInSteps(*path) : [] { return std::shared_ptr<const ServedFile>(); };
    // The file is sent once it has been made, a few blocks at every step.
    Open(request.head, [this, head = request.head, asked = *asked, make = std::move(make), send = Step()]() mutable {
        if (!send) {
            const std::optional<std::shared_ptr<const ServedFile>> file = make();
            // The assignment also yields the true that keeps the answer open for another step.
            if (!file)
                return m_making = true;
            send = FileSender(head, asked, *file);
        }
        return send();
    });
}

ServerSession::Step ServerSession::FileSender(const Head& head, const FileRequest& asked,
                                              std::shared_ptr<const ServedFile> file)
{
    const MessageType type = head.type;
    // Without a file the version is all zero, so the size and the end are 0 and the step never
    // touches the null pointer.
    FileBlock block{.file = file ? file->version : FileVersion{}, .path = asked.path};
    block.offset = std::clamp(StartOf(type, asked, block.file), 0, block.file.size);

    const bool range = type == TELEPACKET_MARKET_FILE;
    // For a market file the blockSize field names the end of the range, not a length: offset 1000
    // and blockSize 5000 in a file of 3000 bytes send 1000 to 3000. Zero or less means up to the
    // file's end.
    const int end = range && asked.blockSize > 0 ? std::min(asked.blockSize, block.file.size) : block.file.size;
    // A longer path leaves less room for data, but the block never shrinks below SmallestBlock, so
    // every turn of the loop below moves on.
    const auto room = static_cast<int>(AnswerCapacity - sizeof(Head) - FileAnswerHead - block.path.size());
    const int blockSize = std::min(range ? LargestBlock : std::clamp(asked.blockSize, SmallestBlock, LargestBlock),
                                   std::max(room, SmallestBlock));
    // The step owns a share of the file, because the blocks are only views into its content.
    return [this, head, file = std::move(file), block, end, blockSize, headWanted = asked.headWanted]() mutable {
        // With nothing to send, a client that wants the head gets one block without data. This
        // step then reports its end, so the head goes out once.
        if (block.offset >= end && headWanted)
            Answer(head, WriteFileBlock(block));
        for (const int stop = std::min(end, block.offset + BytesPerStep); block.offset < stop;
             block.offset += static_cast<int>(block.data.size())) {
            block.data = ByteView(file->content).subspan(block.offset, std::min(blockSize, end - block.offset));
            Answer(head, WriteFileBlock(block));
        }
        return block.offset < end;
    };
}

void ServerSession::AnswerTitleFile(const Packet& request)
{
    const auto asked = ReadTitleRequest(request.body);
    if (!asked)
        return;
    const auto file = FindFile(asked->path);
    ByteReader in(file ? ByteView(file->content) : ByteView{});
    const auto head = in.Read<TitleFileHead>();
    ByteReader directory(in.ReadBytes(std::size_t{head.directoryCapacity} * head.directoryEntrySize));
    // The reads above may fail on a missing or short file; in.Ok() is asked only after the last of
    // them and covers them all.
    ByteView records = in.ReadBytes(std::size_t{head.recordCount} * head.recordSize);

    TitleAnswer answer{
        .newest = asked->newest, .heldKinds = static_cast<std::int32_t>(asked->heldKinds.size()), .path = asked->path};
    // The least record size matters twice: each record must hold a stamp, and a size of 0 would
    // keep the skipping loop below from ever moving on.
    answer.missing = !in.Ok() || head.banner != TitleFileHead::Banner || head.recordSize < sizeof(TitleStamp);
    if (answer.missing)
        return Answer(request.head, WriteTitleAnswer(answer));
    answer.recordSize = head.recordSize;

    for (std::uint32_t n = 0; n < head.directoryCount && !directory.AtEnd(); ++n) {
        const TitleAnswer::Kind kind{directory.Read<std::uint32_t>(),
                                     std::string(directory.ReadText(head.directoryEntrySize - sizeof kind.id))};
        // Only kinds that the client does not hold yet are sent, and they go out before the
        // records.
        if (std::ranges::count(asked->heldKinds, kind.id) == 0)
            answer.kinds.push_back(kind);
    }
    if (!answer.kinds.empty())
        Answer(request.head, WriteTitleAnswer(answer));
    answer.kinds.clear();

    const bool sameLayout = asked->recordSize == static_cast<std::int32_t>(head.recordSize);
    // Relies on records that lie in ascending order of their stamps: with 10, 20 and 30 and a
    // newest of 20, only 30 is left. If the client's record size differs, nothing is skipped and
    // it gets them all.
    while (sameLayout && !records.empty() && ReadRecord<TitleStamp>(records) <= asked->newest)
        records = records.subspan(head.recordSize);
    answer.records = records;
    if (!records.empty())
        Answer(request.head, WriteTitleAnswer(answer));
    // The closing answer holds neither kinds nor records. A client that is up to date gets this
    // one alone.
    answer.records = {};
    Answer(request.head, WriteTitleAnswer(answer));
}

// The newest records of a record file, newest first. The client's counts are its own: what it holds is kept within
// the file, and the records always go behind the fixed part, whatever offset the request names.
void ServerSession::AnswerLastRecords(const Packet& request)
{
    constexpr std::int32_t ShortestPath = 3;
    if (request.body.size() < offsetof(LastRecordsForm, path))
        return;
    LastRecordsForm answer = ReadRecord<LastRecordsForm>(request.body);
    // The length must leave at least one place of the path field free.
    if (answer.pathLength < ShortestPath || answer.pathLength >= static_cast<std::int32_t>(sizeof answer.path))
        return;
    // The request's form is sent back as the answer's head, with these fields replaced.
    answer.recordsAt = sizeof answer;
    answer.recordSize = RecordFileHead::RecordSize;
    answer.fileCount = 0;
    answer.wanted = std::clamp(answer.wanted, 0, LastRecordsForm::MostWanted);
    const auto file = FindFile(answer.path.view());
    ByteReader in(file ? ByteView(file->content) : ByteView{});
    const auto head = in.Read<RecordFileHead>();
    ByteWriter out;
    // No file, or no records wanted: the head goes back alone, with a file count of 0.
    if (!in.Ok() || answer.wanted == 0) {
        out.Write(answer);
        return Answer(request.head, out.View());
    }
    const ByteView records = in.ReadBytes(in.Remaining());
    // The smaller of what the head claims and what really fits, so a cut-off last record is never
    // read.
    const int count = std::min<int>(head.count, static_cast<int>(records.size() / RecordFileHead::RecordSize));
    const int held = std::clamp(answer.held, 0, count);
    const int sent = std::min(answer.wanted, count - held);
    answer.fileCount = count;
    out.Write(answer);
    // What the client holds is counted from the newest end. With 10 records, 4 held and 3 wanted,
    // this sends the indexes 5, 4 and 3.
    for (int index = count - held - 1; index >= count - held - sent; --index)
        out.WriteBytes(
            records.subspan(static_cast<std::size_t>(index) * RecordFileHead::RecordSize, RecordFileHead::RecordSize));
    Answer(request.head, out.View());
}

}  // namespace tt::feed
