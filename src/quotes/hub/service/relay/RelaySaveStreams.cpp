// A save client's copy of the relay's kept Level-2 streams: the head area and code table of a market, then its
// stream from where the client stands, a piece per poll round.

#include "base/Format.h"
#include "quotes/feedwire/api/MarketMessages.h"
#include "quotes/feedwire/api/Snapshot.h"
#include "quotes/hub/api/RelayRegistry.h"
#include "quotes/hub/service/relay/RelaySession.h"

namespace tt::quotes {

using namespace feed;

namespace {

constexpr std::uint32_t kLongestState = 128;
/// An answer leaves room for its heads within what a client takes in one message.
constexpr std::int32_t kLongestPiece = 32768 - 128;

/// The status lines of a save client's code table: sent whole, or already held.
enum SaveLine { HeadSent = 4, HeadHeld = 5 };

/// A record as long as the client's, which the piece follows.
Bytes RecordOf(const SaveState& state, std::uint32_t length)
{
    Bytes record = ToBytes(BytesOf(state));
    record.resize(length);
    return record;
}

}  // namespace

std::optional<CVQNetFrameProcessor_HQServer::KeptStream> CVQNetFrameProcessor_HQServer::KeptStreamOf(int market) const
{
    const VQHQDynamic_Head* head = IsMarket(market) ? m_engine.GetDynDataHead(market) : nullptr;
    const auto saved = IsMarket(market) ? m_engine.GetLevel2SaveDataHead(market) : std::nullopt;
    if (!head || !saved)
        return std::nullopt;
    return KeptStream{.state = KeptSaveState(market, *head),
                      .tableEnd = saved->baseOffset,
                      .streamLength = saved->total - saved->baseOffset};
}

void CVQNetFrameProcessor_HQServer::PostSaveLine(int code, const SaveState& state, std::string_view text)
{
    registry::PostStatusLine(code, m_user,
                             Format("%s.%d%s ||| %4d: %s", m_engine.GetExchangeFileFlag(state.market), state.date, text,
                                    static_cast<int>(GetId()), PeerText()));
}

// The client names what it holds: the same save set needs nothing but the record back; any other gets the head
// area and the code table from their start.
void CVQNetFrameProcessor_HQServer::AnswerSaveDataHead(const Packet& request)
{
    const auto length = ReadRecord<std::uint32_t>(request.body);
    SaveState asked = ReadRecord<SaveState>(request.body);
    const std::optional<KeptStream> kept = KeptStreamOf(asked.market);
    if (length < SaveState::ShortLength || length > kLongestState || length != request.body.size() || !kept)
        return;
    if (IsSameSaveSet(asked, kept->state) && asked.position <= kept->streamLength) {
        asked.pieceLength = 0;
        Answer(request.head, RecordOf(asked, length));
        PostSaveLine(HeadHeld, asked, Format(" - %d", asked.position));
        return;
    }
    asked.position = 0;
    PostSaveLine(HeadSent, asked, "");
    Open(request.head, [this, head = request.head, state = asked, length]() mutable {
        return SendSaveHeadPiece(head, state, length);
    });
}

bool CVQNetFrameProcessor_HQServer::SendSaveHeadPiece(const VQTELEPACKET_HEAD& head, SaveState& state,
                                                      std::uint32_t length)
{
    const std::optional<KeptStream> kept = KeptStreamOf(state.market);
    // A market without a save set yet: the client waits for one.
    if (!kept || kept->state.date == 0 || kept->state.recordCount <= 0 || kept->state.tableLength <= 0)
        return true;
    const SaveState& held = kept->state;
    state.saveHeadLength = held.saveHeadLength;
    state.date = held.date;
    state.identity = held.identity;
    state.identityWords = held.identityWords;
    state.recordCount = held.recordCount;
    state.tableLength = held.tableLength;
    state.lastIdentityWord = held.lastIdentityWord;
    state.pieceLength = std::min(kept->tableEnd - state.position, kLongestPiece);
    if (state.pieceLength <= 0)
        return false;
    Bytes answer = RecordOf(state, length);
    const Bytes piece = m_engine.GetLevel2SaveData(state.market, state.position, state.pieceLength);
    answer.insert(answer.end(), piece.begin(), piece.end());
    Answer(head, answer);
    state.position += state.pieceLength;
    return state.position < kept->tableEnd;
}

bool CVQNetFrameProcessor_HQServer::WantsSnapshot(const SaveState& asked, const KeptStream& kept)
{
    // A record of the short form has no snapshot fields.
    if (asked.headLength <= SaveState::ShortLength)
        return false;
    constexpr std::int64_t kBytesPerRecord = 512, kKilobyte = 1024;
    const std::int64_t gap = std::int64_t{kept.streamLength} - asked.position;
    switch (asked.snapshot) {
    case SaveState::Always: return true;
    case SaveState::WhenFarBehind:
        return gap > kBytesPerRecord * kept.state.recordCount && gap > kKilobyte * asked.snapshotKilobytes;
    default: return false;
    }
}

int CVQNetFrameProcessor_HQServer::FirstSnapshotIndex(int market) const
{
    constexpr int kStatisticsIndex = 0;
    return market == Market::SH && Level(market) >= 2 ? kStatisticsIndex : kFirstStockIndex;
}

void CVQNetFrameProcessor_HQServer::SendStatistics(const VQTELEPACKET_HEAD& head, int market, std::int32_t position)
{
    const Bytes statistics = m_engine.CompressSnapshotMarketStaticsData(market);
    for (const Bytes& record : EncodeStatisticsRecords(statistics, kLongestPiece)) {
        const DynDataAnswer answer{.market = static_cast<std::uint32_t>(market),
                                   .countOrPosition = DynDataAnswer::MarketStatistics,
                                   .length = static_cast<std::uint32_t>(record.size()),
                                   .snapshot = 1,
                                   .snapshotPosition = position};
        Answer(head, MakeBody(answer, record));
    }
}

bool CVQNetFrameProcessor_HQServer::SendSnapshotPiece(const VQTELEPACKET_HEAD& head, int market, int& next,
                                                      std::int32_t position)
{
    if (next < kFirstStockIndex) {
        SendStatistics(head, market, position);
        next = kFirstStockIndex;
        return true;
    }
    const bool deepQueues = m_engine.GetDynDataHead(market)->flags & VQHQDynamic_Head::kQueuePerLevel;
    const int end = kFirstStockIndex + m_engine.GetStockItems(market);
    ByteWriter records;
    int count = 0;
    for (; next < end; ++next) {
        const StockPosition at = MakePosition(market, next);
        const std::optional<KrvDynamicData_Packet> record = m_engine.GetDynRecord(at);
        if (!record)
            continue;
        const KrvDynamicData_AB200data queues =
            deepQueues ? m_engine.GetVQStockDynData_AB200(at) : KrvDynamicData_AB200data{};
        const Bytes encoded = EncodeSnapshotRecord(next, *record, deepQueues ? &queues : nullptr);
        // The record that does not fit opens the next answer.
        if (count > 0 && std::ssize(records.View()) + std::ssize(encoded) > kLongestPiece)
            break;
        records.WriteBytes(encoded);
        count += encoded.empty() ? 0 : 1;
    }
    if (count > 0) {
        const DynDataAnswer answer{.market = static_cast<std::uint32_t>(market),
                                   .countOrPosition = count,
                                   .length = static_cast<std::uint32_t>(records.Size()),
                                   .snapshot = 1,
                                   .snapshotPosition = position};
        Answer(head, MakeBody(answer, records.View()));
    }
    return next < end;
}

// The stream goes on for as long as the client keeps its request, a piece whenever there is more. A client far
// behind may take every security as it stands first, and the stream from there. A new save set sends the client
// back to the head area and code table.
void CVQNetFrameProcessor_HQServer::AnswerSaveDataStream(const Packet& request)
{
    const SaveState asked = ReadRecord<SaveState>(request.body);
    const std::optional<KeptStream> requested = KeptStreamOf(asked.market);
    if (!requested || asked.position < 0)
        return;
    // The engine's records stand where it has decoded its kept stream to.
    const std::int32_t snapshotAt =
        std::clamp(m_engine.GetDynDataHead(asked.market)->streamPosition, 0, requested->streamLength);
    int snapshotNext = WantsSnapshot(asked, *requested) ? FirstSnapshotIndex(asked.market) : -1;
    Open(request.head, [this, head = request.head, state = asked, sendsHead = false, snapshotNext,
                        snapshotAt]() mutable {
        if (sendsHead)
            return SendSaveHeadPiece({.requestId = head.requestId, .type = TELEPACKET_CODE_TABLE}, state, sizeof state);
        if (snapshotNext >= 0) {
            if (!SendSnapshotPiece(head, state.market, snapshotNext, snapshotAt)) {
                snapshotNext = -1;
                state.position = snapshotAt;
            }
            return true;
        }
        const std::optional<KeptStream> kept = KeptStreamOf(state.market);
        if (!kept)
            return true;
        if (!IsSameSaveSet(state, kept->state)) {
            state.position = 0;
            sendsHead = true;
            return true;
        }
        const std::int32_t length = std::min(kept->streamLength - state.position, kLongestPiece);
        if (length <= 0)
            return true;
        const Bytes piece = m_engine.GetLevel2SaveData(state.market, kept->tableEnd + state.position, length);
        const DynDataAnswer answer{.market = static_cast<std::uint32_t>(state.market),
                                   .countOrPosition = state.position,
                                   .length = static_cast<std::uint32_t>(piece.size())};
        Answer(head, MakeBody(answer, piece));
        state.position += static_cast<std::int32_t>(piece.size());
        return true;
    });
}

}  // namespace tt::quotes
