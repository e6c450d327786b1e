#include "quotes/hub/feed/client/FileTransfers.h"

#include "base/FileTime.h"
#include "base/Files.h"
#include "base/Log.h"
#include "quotes/hub/feed/client/DataPaths.h"
#include "quotes/hub/feed/client/HQClient.h"
#include "quotes/hub/feed/client/PartialFile.h"
#include "quotes/hub/feed/client/TitleFile.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

using namespace feed;

namespace {

constexpr std::size_t kPrefixLength = 3;
constexpr std::uint32_t kAbroad = MarketBit(Market::HK) | MarketBit(Market::FE);
constexpr int kLargestFile = 256 << 20;

/// What a slot keeps of its file.
struct Transfer {
    std::string requested;
    Path local;  ///< empty for a company file, which the engine stores
    std::function<void()> onStored = {};
    int end = -1;  ///< of a range of the file, where it stops; -1 at the file's end

    // A file that is stored in one go. Its blocks may come twice, and in any order.
    FileVersion version = {};
    Bytes bytes = {};
    std::map<int, Bytes> ahead = {};
    std::size_t aheadSize = 0;
};

std::uint32_t MarketsOfPath(std::string_view path)
{
    return StartsWithNoCase(path, "HK:")   ? MarketBit(Market::HK)
           : StartsWithNoCase(path, "FE:") ? MarketBit(Market::FE)
                                           : ~kAbroad;
}

std::string_view WithoutPrefix(std::string_view path)
{
    return path.substr(MarketsOfPath(path) & kAbroad ? kPrefixLength : 0);
}

/// The server's file and the local one that a request names: ";server;local" names them apart (a Level-2 market's
/// past day comes from the server's folder of that level), a plain path names both.
std::pair<std::string_view, std::string_view> ServerAndLocal(std::string_view path)
{
    if (!path.starts_with(';'))
        return {path, path};
    path.remove_prefix(1);
    const std::size_t split = path.find(';');
    if (split == std::string_view::npos)
        return {path, path};
    return {path.substr(0, split), path.substr(split + 1)};
}

std::optional<Transfer> MakeTransfer(std::string_view path)
{
    const auto [server, stored] = ServerAndLocal(path);
    const std::string_view requested = WithoutPrefix(server), kept = WithoutPrefix(stored);
    const auto local = requested.size() <= LongestFilePath && kept.size() <= LongestFilePath
                           ? MapRemoteDataPath(LocalPath(kept))
                           : std::nullopt;
    if (!local) {
        // The names often come from a server's lists; one that would leave the data folder is worth a word.
        LogWarning("拒绝了数据目录之外的文件路径“%s”", CutText(kept, LongestFilePath));
        return std::nullopt;
    }
    return Transfer{std::string(requested), *local};
}

std::string_view CompanyOf(std::string_view name)
{
    return name.substr(kPrefixLength);
}

bool IsResumable(MessageType type)
{
    return type == TELEPACKET_SERVER_FILE || type == TELEPACKET_FILE_APPEND;
}

/// Adds a block, and returns how much of the file's start is there.
int Assemble(Transfer& transfer, const FileBlock& block)
{
    if (std::exchange(transfer.version, block.file) != block.file)
        transfer = {transfer.requested, transfer.local, transfer.onStored, transfer.end, block.file};
    const bool hasRoom =
        block.offset <= std::ssize(transfer.bytes) || transfer.aheadSize < static_cast<std::size_t>(block.file.size);
    if (hasRoom && transfer.ahead.try_emplace(block.offset, ToBytes(block.data)).second)
        transfer.aheadSize += block.data.size();
    while (!transfer.ahead.empty() && transfer.ahead.begin()->first <= std::ssize(transfer.bytes)) {
        const auto next = transfer.ahead.extract(transfer.ahead.begin());
        const Bytes& data = next.mapped();
        const auto repeated = std::min(std::ssize(transfer.bytes) - next.key(), std::ssize(data));
        transfer.bytes.insert(transfer.bytes.end(), data.begin() + repeated, data.end());
        transfer.aheadSize -= data.size();
    }
    return static_cast<int>(transfer.bytes.size());
}

// Each of these stores a block, and gives the offset that the file has reached.

Result<int> Reached(const Status& stored, int offset)
{
    return stored ? Result<int>(offset) : Failure{stored.Reason()};
}

Result<int> StoreWhole(Transfer& transfer, const FileBlock& block)
{
    const int reached = Assemble(transfer, block);
    if (reached < block.file.size)
        return reached;
    const Bytes content = std::exchange(transfer.bytes, {});
    const std::string& name = transfer.requested;
    return Reached(transfer.local.empty() ? Engine().SaveVQCompanyData(CompanyOf(name), ToInt(name), block.file.date,
                                                                       block.file.time, content)
                                          : StoreFile(transfer.local, content, block.file),
                   reached);
}

Result<int> StoreResumable(const Transfer& transfer, const FileBlock& block)
{
    PartialFile partial(transfer.local, transfer.requested);
    const Status written = partial.Write(block);
    const int reached = partial.ResumeOffset();
    return Reached(written && reached == block.file.size ? partial.Finish() : written, reached);
}

/// The local copy bears the server's date while it grows, so that the next request continues it.
Result<int> StoreTail(const Transfer& transfer, const FileBlock& block)
{
    const FileVersion start{block.file.date, block.file.time, block.offset};
    const int reached = block.offset + static_cast<int>(block.data.size());
    if (block.offset == 0)
        return Reached(StoreFile(transfer.local, block.data, block.file), reached);
    if (GetFileVersion(transfer.local) != start)
        return Failure{"收到的文件块与本地文件不衔接: " + transfer.requested};
    const Status added = AppendFile(transfer.local, block.data);
    return Reached(added ? SetFileTime(transfer.local, {start.date, start.time}) : added, reached);
}

Result<int> StoreBlock(MessageType type, Transfer& transfer, const FileBlock& block)
{
    if (IsResumable(type))
        return StoreResumable(transfer, block);
    if (block.file.size > kLargestFile)
        return Failure{"文件过大: " + transfer.requested};
    if (type == TELEPACKET_FILE_IF_SAME)
        return StoreTail(transfer, block);
    if (type == TELEPACKET_MARKET_FILE)
        return Reached(WriteFileRange(transfer.local, block.offset, block.data),
                       block.offset + static_cast<int>(block.data.size()));
    return StoreWhole(transfer, block);
}

/// The slot of an answer, if that is about the file which was asked for.
RequestSlot* FindTransfer(RequestSlots& slots, const Packet& packet, std::string_view path)
{
    RequestSlot* slot = slots.FindAnswerSlot(packet.head);
    return slot && !path.empty() && slot->Kept<Transfer>().requested == path ? slot : nullptr;
}

/// Where the file, or the range of it that was asked for, ends.
int EndOf(const Transfer& transfer, const FileBlock& block)
{
    return transfer.end < 0 ? block.file.size : std::min(transfer.end, block.file.size);
}

AnswerNotice FileNotice(const Transfer& transfer, int total, int reached)
{
    return {.text = transfer.local.empty() ? transfer.requested : StoredPath(transfer.local).value_or(""),
            .total = total,
            .first = reached};
}

}  // namespace

bool FileTransfers::Serves(std::string_view path) const
{
    return m_client.ServesMarketMask(MarketsOfPath(path));
}

RequestId FileTransfers::SendFileRequest(RequestSlot& slot, const FileRequest& request)
{
    RequestSlots& slots = m_client.Slots();
    slots.SetSubject(slot, request.headWanted ? request.path : "");
    const bool shares = slot.window != 0 && request.headWanted && slots.FindSameRequest(slot);
    return shares ? slot.Id() : slots.SendRequest(slot, WriteFileRequest(request));
}

RequestId FileTransfers::RequestFile(MessageType type, Requester requester, std::string_view path, bool headWanted,
                                     std::function<void()> onStored)
{
    auto transfer = MakeTransfer(path);
    if (!transfer)
        return kNoRequest;
    FileRequest request{.held = GetFileVersion(transfer->local), .headWanted = headWanted, .path = transfer->requested};
    request.offset = request.held.size;
    if (IsResumable(type)) {
        request.blockSize = PartialFile::kBlockSize;
        const PartialFile partial(transfer->local, transfer->requested);
        const FileVersion& begun = partial.Version();
        // With every block there and the file not made, one more block brings that about.
        if (std::pair(begun.date, begun.time) > std::pair(request.held.date, request.held.time)) {
            request.held = begun;
            request.offset = std::min(partial.ResumeOffset(), (begun.size - 1) / request.blockSize * request.blockSize);
        }
    }
    RequestSlot& slot = m_client.Slots().GetRequestSlot(type, requester);
    transfer->onStored = std::move(onStored);
    slot.kept = std::move(*transfer);
    return SendFileRequest(slot, request);
}

RequestId FileTransfers::RequestMarketFile(Requester requester, std::string_view path, int offset, int end)
{
    if (offset == -1)
        return RequestFile(TELEPACKET_FILE_WHOLE, requester, path);
    auto transfer = MakeTransfer(path);
    if (!transfer)
        return kNoRequest;
    RequestSlot& slot = m_client.Slots().GetRequestSlot(TELEPACKET_MARKET_FILE, requester);
    transfer->end = end;
    slot.kept = *transfer;
    return m_client.Slots().SendRequest(slot, WriteFileRequest({.held = GetFileVersion(transfer->local),
                                                                .blockSize = end,
                                                                .offset = offset,
                                                                .path = transfer->requested}));
}

RequestId FileTransfers::RequestCompanyFile(Requester requester, std::string_view name)
{
    name = WithoutPrefix(name);
    if (name.size() <= kPrefixLength || !IsSafeFileName(CompanyOf(name)))
        return kNoRequest;
    const CompanyFileInfo held = Engine().GetCompanyFileInfo(CompanyOf(name), ToInt(name)).value_or(CompanyFileInfo{});
    RequestSlot& slot = m_client.Slots().GetRequestSlot(TELEPACKET_COMPANY_FILE, requester);
    slot.kept = Transfer{std::string(name), {}};
    return SendFileRequest(slot,
                           {.held = {held.date, held.time, held.size}, .offset = held.size, .path = std::string(name)});
}

RequestId FileTransfers::RequestTitleFile(Requester requester, std::string_view path)
{
    const auto transfer = MakeTransfer(path);
    if (!transfer)
        return kNoRequest;
    RequestSlot& slot = m_client.Slots().GetRequestSlot(TELEPACKET_TITLE_FILE, requester);
    slot.kept = *transfer;
    return m_client.Slots().SendRequest(slot,
                                        WriteTitleRequest(MakeTitleRequest(transfer->local, transfer->requested)));
}

void FileTransfers::Finish(RequestSlot& slot, std::uint32_t code, const AnswerNotice& notice)
{
    RequestSlots& slots = m_client.Slots();
    slots.PostAnswerNotice(code, slot, notice);
    slots.MarkAnswered(slot);
    if (slot.window == 0)
        slots.QueueStock(slot.Id());
}

void FileTransfers::OnFileBlock(const Packet& packet)
{
    const MessageType type = packet.head.type;
    const auto block = ReadFileBlock(packet.body);
    RequestSlot* slot = block ? FindTransfer(m_client.Slots(), packet, block->path) : nullptr;
    if (!slot)
        return;
    Transfer& transfer = slot->Kept<Transfer>();
    AnswerNotice notice = FileNotice(transfer, block->file.size, block->file.size);
    if (block->data.empty()) {
        notice.complete = true;
        // Without data, the local copy of a file that the server sends whole is current, or the server has none (its
        // size is then 0): the notice says so by the size. One sent in blocks is there only when it has a size.
        const bool complete = IsResumable(type) && block->file.size > 0;
        if (IsResumable(type) && !complete)
            NoteMissingServerFile(transfer.requested);
        return Finish(*slot, complete ? FEED_NOTICE_DONE : FEED_NOTICE_NOT_FOUND, notice);
    }

    const Result<int> reached = StoreBlock(type, transfer, *block);
    if (!reached) {
        LogError("%s", reached.Reason());
        notice.first = 0;
        transfer = {};
        return Finish(*slot, FEED_NOTICE_NOT_FOUND, notice);
    }
    notice.first = *reached;
    // A range is whole at its own end, which its last block reaches; each of its blocks is written where it belongs.
    notice.complete = *reached >= EndOf(transfer, *block);
    if (!notice.complete)
        return m_client.Slots().PostAnswerNotice(
            type == TELEPACKET_MARKET_FILE ? FEED_NOTICE_DONE : FEED_NOTICE_PARTIAL, *slot, notice);
    if (transfer.onStored)
        m_client.Afterwards(transfer.onStored);
    Finish(*slot, FEED_NOTICE_DONE, notice);
}

void FileTransfers::OnTitleFile(const Packet& packet)
{
    const auto answer = ReadTitleAnswer(packet.body);
    RequestSlot* slot = answer ? FindTransfer(m_client.Slots(), packet, answer->path) : nullptr;
    if (!slot)
        return;
    const Transfer& transfer = slot->Kept<Transfer>();
    AnswerNotice notice = FileNotice(transfer, answer->newest.id, answer->heldKinds);
    notice.complete = !answer->missing && answer->kinds.empty() && answer->records.empty();
    if (!answer->missing && !notice.complete)
        MergeTitles(transfer.local, *answer);
    if (answer->kinds.empty())
        m_client.Slots().PostAnswerNotice(answer->missing ? FEED_NOTICE_NOT_FOUND : FEED_NOTICE_DONE, *slot, notice);
}

}  // namespace tt::quotes
