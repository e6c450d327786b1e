// What a relay answers from its own history: the bars and past days that it has stored.

#include "quotes/hub/service/relay/RelaySession.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/quoteengine/Codecs.h"
#include "quotes/feedwire/api/BarSeries.h"
#include "quotes/hub/feed/client/PartialFile.h"

namespace tt::quotes {

using namespace feed;

namespace {

/// Intraday data go back a year.
constexpr int kIntradayDays = 250;

/// A compact bar answer goes out every fifth poll of its request, from the newest of at most so many bars, and its
/// records leave room at the end of the answer.
constexpr int kCompactBarPolls = 5, kMostCompactBars = 5000;
constexpr std::size_t kCompactBarsRoom = 32736 - sizeof(FinanceAnswer) - 64;

datetypedef PeriodOf(const CompactBarsRequest& asked)
{
    const bool counted = asked.period == Period::NMinutes || asked.period == Period::NDays ||
                         asked.period == Period::NWeeks || asked.period == Period::NMonths;
    return {.period = asked.period, .count = counted ? std::max(+asked.periodCount, 1) : 1};
}

ExRightsMode ExRightsOf(const CompactBarsRequest& asked)
{
    return asked.exRights >= 0 && asked.exRights <= static_cast<int>(ExRightsMode::Manual)
               ? static_cast<ExRightsMode>(asked.exRights)
               : ExRightsMode::None;
}

/// The folders of the data root that the file requests of a feed are for: market data, base data (company and
/// fund files, information titles, class files), news, the quote settings that a server hands out, the upgrades that
/// a login offers, and the market check logs. The rest of the root is this terminal's own: its users, settings,
/// trading ledger, diary, logs and user folders.
constexpr std::string_view kServedFolders[] = {"data", "data2", "basedata", "news", "vqconfig", "upgrade", "checklog"};

/// The served folder that a path starts with, and the rest of the path in it.
std::optional<std::pair<std::string_view, std::string_view>> ServedFolderOf(std::string_view path)
{
    const std::size_t end = path.find_first_of("\\/");
    if (end == std::string_view::npos)
        return std::nullopt;
    const std::string_view top = path.substr(0, end);
    if (std::ranges::none_of(kServedFolders, [top](std::string_view folder) { return EqualsNoCase(top, folder); }))
        return std::nullopt;
    return std::pair(top, path.substr(end + 1));
}

}  // namespace

// A path names a file of a served folder, whether or not it starts with "..\", as the client writes it. Any other
// file of the data root is refused, and so are a drive, "..", and a link out of the folder.
std::optional<CVQNetFrameProcessor_HQServer::ServedPath>
CVQNetFrameProcessor_HQServer::ServedPathOf(std::string_view requested)
{
    constexpr std::string_view kRoot = "..\\";
    std::string_view path = RemotePath(requested);
    if (path.starts_with(kRoot))
        path.remove_prefix(kRoot.size());
    const auto served = path.find(':') == std::string_view::npos ? ServedFolderOf(path) : std::nullopt;
    if (!served)
        return std::nullopt;
    const std::optional<Path> folder = ResolvePath(served->first);
    const std::optional<Path> file = folder ? ResolvePath(*folder, served->second) : std::nullopt;
    if (!file)
        return std::nullopt;
    return ServedPath{*file, Format("%s%s\\%s", kRoot, served->first, served->second)};
}

std::shared_ptr<const ServedFile> CVQNetFrameProcessor_HQServer::FindFile(std::string_view requested)
{
    const std::optional<ServedPath> served = ServedPathOf(requested);
    return served ? ReadServedFile(served->local) : nullptr;
}

// The relay holds only the files that its own server has sent it, and a server may make a file when it is first asked
// for (an information item's text, a company's file). So a file of a served folder that is not here is asked for
// upstream, as a terminal asks, and sent once it has come; one that has not come after a while is answered missing.
FileSteps CVQNetFrameProcessor_HQServer::FindFileInSteps(std::string_view requested)
{
    constexpr int kPollsForFile = 250;
    const std::optional<ServedPath> served = ServedPathOf(requested);
    std::shared_ptr<const ServedFile> file = served ? ReadServedFile(served->local) : nullptr;
    if (file || !served)
        return [file = std::move(file)] { return file; };
    m_toAskFiles.push_back(served->remote);
    return [local = served->local, polls = 0]() mutable -> std::optional<std::shared_ptr<const ServedFile>> {
        if (std::shared_ptr<const ServedFile> fetched = FileExists(local) ? ReadServedFile(local) : nullptr)
            return fetched;
        if (++polls < kPollsForFile)
            return std::nullopt;
        return nullptr;
    };
}

std::vector<SystemSettings::ClassFile> CVQNetFrameProcessor_HQServer::ClassFiles()
{
    std::vector<SystemSettings::ClassFile> files;
    const Path folder = m_engine.GetMDFPath_BaseData();
    for (const std::string_view extension : {".syc", ".syh"}) {
        for (const Path& file : ListFiles(folder, extension)) {
            const auto [date, time, size] = GetFileVersion(file);
            files.push_back({.size = static_cast<std::uint32_t>(size),
                             .date = static_cast<std::uint32_t>(date),
                             .time = static_cast<std::uint32_t>(time),
                             .name = PathText(file.filename())});
        }
    }
    return files;
}

// Today's bar is left out: the client makes it from the quote, as it does with its upstream server.
void CVQNetFrameProcessor_HQServer::AnswerKLineByDates(const Packet& request)
{
    const auto parts = ReadHeaded<BarsRequest>(request.body);
    if (!parts || (parts->head.period < Period::Day && parts->head.period != Period::Minute30))
        return;
    const BarsRequest& asked = parts->head;
    const StockPosition position = Find(CodeOf(asked), asked.market);
    BarsAnswer answer{.period = std::min<int>(+asked.period, Period::Day)};
    SetCode(answer, CodeOf(asked), asked.market);

    std::vector<StoredBar> bars;
    if (position != kNoPosition) {
        answer.type = static_cast<std::uint8_t>(TypeWordOf(position));
        bars = answer.period == Period::Day ? m_engine.ReadVQKData_Day(CodeOf(asked), asked.market)
                                            : m_engine.ReadVQKData_Minute30(CodeOf(asked), asked.market);
    }
    const int today = Today();
    std::erase_if(bars, [&](const StoredBar& bar) { return bar.date() >= today; });
    answer.totalCount = static_cast<std::uint16_t>(std::min<std::size_t>(bars.size(), UINT16_MAX));
    const std::vector<std::int32_t> listed = HeldDates(parts->data, asked.dateCount);
    std::erase_if(bars, [&](const StoredBar& bar) { return IsHeld(bar.date(), asked, listed); });

    StreamBars(request.head, answer, [bars = std::move(bars)](std::size_t most) mutable {
        const auto first = bars.end() - static_cast<std::ptrdiff_t>(std::min(most, bars.size()));
        std::vector<StoredBar> newest(first, bars.end());
        bars.erase(first, bars.end());
        return newest;
    });
}

// The bars of a period as the engine reads them, today's included, newest first in answers that each decode by
// themselves; the ex-rights records go in front of the first when asked for. A request goes on until the client has
// the bars it wanted or the oldest; one for a security that the relay does not know yet waits for it.
void CVQNetFrameProcessor_HQServer::AnswerKLineCompact(const Packet& request)
{
    const auto stated = ReadRecord<std::uint32_t>(request.body);
    if (stated < CompactBarsRequest::ShortForm || stated > CompactBarsRequest::Longest ||
        request.body.size() < CompactBarsRequest::ShortForm)
        return;
    CompactBarsRequest asked = ReadRecord<CompactBarsRequest>(request.body, stated);
    if (stated == CompactBarsRequest::ShortForm)
        asked.code = asked.shortCode.view();
    asked.polls = kCompactBarPolls;
    const bool priced = request.head.type == TELEPACKET_KLINE_COMPACT_DEC;
    Open(request.head, [this, head = request.head, asked, priced]() mutable {
        if (++asked.polls < kCompactBarPolls)
            return true;
        asked.polls = 0;
        const StockPosition position = Find(CodeOf(asked), asked.market);
        if (position == kNoPosition)
            return true;
        return SendCompactBars(head, asked, position, priced);
    });
}

bool CVQNetFrameProcessor_HQServer::SendCompactBars(const Head& head, CompactBarsRequest& asked, StockPosition position,
                                                    bool priced)
{
    stock_hq quote;
    m_engine.GetVQStockDynData(quote, position);
    std::vector<analysisdata> bars(kMostCompactBars);
    Mb1900KDataPacket read{.quote = &quote,
                           .period = PeriodOf(asked),
                           .exRights = ExRightsOf(asked),
                           .exRightsDate = asked.exRightsDate,
                           .bars = bars};
    bars.resize(static_cast<std::size_t>(m_engine.ReadMb1900AnalysisData(read)));

    FinanceAnswer answer{.flags = asked.flags,
                         .period = asked.period,
                         .periodCount = asked.periodCount,
                         .modes = {asked.exRights, asked.exRightsDate},
                         .barsRead = static_cast<std::int32_t>(bars.size())};
    SetCode(answer, CodeOf(asked), asked.market);
    ByteWriter tail;
    if (asked.flags & CompactBarsRequest::WithExRights) {
        const Bytes packed = CompressVQCQFP(read.events);
        answer.exRightsCount = static_cast<std::int32_t>(read.events.size());
        answer.exRightsLength = static_cast<std::int32_t>(packed.size());
        tail.WriteBytes(packed);
        asked.flags &= ~CompactBarsRequest::WithExRights;
    }
    answer.barsOffset = static_cast<std::int32_t>(sizeof answer + tail.Size());
    BarSeriesCursor cursor{.sent = asked.sent, .remaining = asked.wanted};
    const std::size_t budget = kCompactBarsRoom - std::min(kCompactBarsRoom, tail.Size());
    const VQStockCode_Packet* code = CodeAt(position);
    answer.barsSent = priced ? EncodeBarSeries(bars, code ? code->decimals : 4, asked.period, cursor, tail, budget)
                             : EncodeBarSeriesFixed(bars, asked.period, cursor, tail, budget);
    answer.barsLength = static_cast<std::int32_t>(sizeof answer + tail.Size()) - answer.barsOffset;
    asked.sent = cursor.sent;
    asked.wanted = cursor.remaining;
    Answer(head, MakeBody(answer, tail.View()));
    return answer.barsSent > 0 && cursor.remaining > 0 && cursor.sent < std::ssize(bars);
}

// The newest stored day that the client lacks, in pieces.
void CVQNetFrameProcessor_HQServer::AnswerHistoryData(const Packet& request)
{
    const auto parts = ReadHeaded<HistoryRequest>(request.body);
    if (!parts)
        return;
    const HistoryRequest& asked = parts->head;
    const StockPosition position = Find(CodeOf(asked), asked.market);
    HistoryAnswer answer{.last = 1, .type = HistoryAnswer::UnknownStock, .kind = asked.kind};
    SetCode(answer, CodeOf(asked), asked.market);
    const bool knownKind = asked.kind >= 0 && asked.kind <= static_cast<int>(SaveKind::Orders);
    if (position == kNoPosition || !knownKind)
        return Answer(request.head, BytesOf(answer));

    answer.type = static_cast<std::uint8_t>(TypeWordOf(position));
    const auto kind = static_cast<SaveKind>(asked.kind);
    std::vector<std::int32_t> dates = m_engine.GetVQSaveData_DateTable(CodeOf(asked), asked.market, kind);
    const int newest = asked.date > 0 ? static_cast<int>(dates.size()) : std::clamp(+asked.days, 1, kIntradayDays);
    dates.erase(dates.begin(), dates.end() - std::min<std::ptrdiff_t>(newest, std::ssize(dates)));
    const std::vector<std::int32_t> held = HeldDates(parts->data, asked.dateCount);
    std::erase_if(dates, [&](std::int32_t date) {
        return asked.date > 0 ? date != asked.date : std::ranges::binary_search(held, date);
    });
    const std::optional<PackedStream> day =
        dates.empty() ? std::nullopt : m_engine.ReadVQSaveData(CodeOf(asked), asked.market, kind, dates.back());
    if (!day || day->records == 0)
        return Answer(request.head, BytesOf(answer));

    answer.date = dates.back();
    SendSavedDay(request.head, answer, *day);
}

}  // namespace tt::quotes
