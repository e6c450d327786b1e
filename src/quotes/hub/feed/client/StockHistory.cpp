// The past days, bars and dividends of one security.

#include "base/Calendar.h"
#include "base/Log.h"
#include "formula/api/KData.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/feed/client/BaseDataFiles.h"
#include "quotes/hub/feed/client/HQClient.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

using namespace feed;

namespace {

constexpr int kMinutesPerDay = 240;
/// A chart of minute bars shorter than 30 is filled with about so many.
constexpr int kMinuteBarsWanted = 5784;
constexpr int kTickDaysWanted = 15, kUsualDaysWanted = 10;
constexpr int kLargestSavedDay = 64 << 20;
constexpr int kHistoryProgress = 100;

/// The pieces of a saved day so far.
struct DayPieces {
    std::string day;
    Bytes bytes;
};

VQStockCode_Packet* FindHistoryRecord(const SecurityKey& stock)
{
    const StockPosition position = Engine().SearchStockCodeLS(stock.code, stock.market);
    return position == kNoPosition ? nullptr : &Engine().GetStockCodeIndexLS(MarketOf(position))[RowOf(position)];
}

std::span<const std::int32_t> Newest(const std::vector<std::int32_t>& dates, int count)
{
    return std::span(dates).last(std::min<std::size_t>(dates.size(), count));
}

/// The days of minutes or ticks that fill a chart.
int DaysWanted(const datetypedef& period)
{
    const VQKrvSystemSet_Head& limits = Engine().SystemSet();
    const auto daysOf = [](int bars, int minutes) {
        return (bars > 0 ? bars : kMinuteBarsWanted) / std::max(1, kMinutesPerDay / std::max(1, minutes));
    };
    switch (period.period) {
    case Period::Minute2: return daysOf(limits.minute2BarsBuilt, 2);
    case Period::Minute5: return daysOf(limits.minute5BarsBuilt, 5);
    case Period::Minute15: return daysOf(limits.minute15BarsBuilt, 15);
    case Period::NMinutes: return daysOf(kMinuteBarsWanted, period.count);
    case Period::Tick:
    case Period::Second5:
    case Period::Second15:
    case Period::NSeconds: return kTickDaysWanted;
    case Period::MinuteMap: return period.intradayDays + 1;
    default: return kUsualDaysWanted;
    }
}

void Report(const Status& stored)
{
    if (!stored)
        LogError("%s", stored.Reason());
}

void StoreDay(const HistoryAnswer& head, ByteView day)
{
    const auto kind = static_cast<SaveKind>(head.kind);
    const Status stored = Engine().SaveVQSaveData(CodeOf(head), head.market, kind, head.date, day);
    Report(stored && kind == SaveKind::Ticks
               ? Engine().SaveVQ1MinuteFromeSaveTick(CodeOf(head), head.market, head.date, day)
               : stored);
    formula::reset_KData_DataBuffer(CodeOf(head), head.market, head.kind);
}

/// Stores on the feed's worker, and then tells the windows, which read what was stored. Every notice of an answer goes
/// the same way, so that none overtakes an earlier one.
void StoreThenTell(std::function<void()> store, std::uint32_t code, std::vector<AnswerNotice> notices)
{
    Feed().Stores().Add([store = std::move(store), code, notices = std::move(notices)] {
        if (store)
            store();
        for (const AnswerNotice& notice : notices)
            PostNotice(code, notice);
    });
}

void Tell(const RequestSlots& slots, std::uint32_t code, const RequestSlot& slot, const AnswerNotice& notice)
{
    StoreThenTell({}, code, slots.AddressedNotices(slot, notice));
}

}  // namespace

std::uint32_t HistoryFlagOf(const datetypedef& period)
{
    switch (period.period) {
    case Period::Minute30:
    case Period::Minute60: return CodeFlag::Minute30Received;
    case Period::NMinutes:
        return std::max(period.count, 1) % 30 == 0 ? CodeFlag::Minute30Received : CodeFlag::MinutesReceived;
    case Period::MinuteMap:
    case Period::Minute2:
    case Period::Minute5:
    case Period::Minute15: return CodeFlag::MinutesReceived;
    default:
        return period.period >= Period::Day && period.period <= Period::NMonths ? CodeFlag::DaysReceived
                                                                                : CodeFlag::TicksReceived;
    }
}

bool IsHistoryReceived(const SecurityKey& stock, std::uint32_t flag)
{
    const auto lock = Engine().Lock();
    const VQStockCode_Packet* record = FindHistoryRecord(stock);
    return record && (record->flags & flag);
}

void SetHqDataTranslateFlag(const SecurityKey& stock, std::uint32_t flag, bool received)
{
    const auto lock = Engine().Lock();
    if (VQStockCode_Packet* record = FindHistoryRecord(stock))
        record->flags = received ? record->flags | flag : record->flags & ~flag;
}

RequestId StockRequests::RequestHistoryData(Requester requester, const SecurityKey& stock, SaveKind kind, int date,
                                            int days, bool force)
{
    if (!FindHistoryRecord(stock))
        return kNoRequest;
    HistoryRequest request;
    SetCode(request, stock.code, stock.market);
    request.kind = static_cast<int>(kind);
    request.date = date;
    request.days = std::clamp(days, 1, MostListedDates);
    Bytes list;
    if (date == -1) {
        if (const int kept = Engine().GetMaxSaveDateItems(kind); kept > 0)
            request.days = std::min(+request.days, kept);
        const auto held = Engine().GetVQSaveData_DateTable(stock.code, stock.market, kind);
        request.dateCount = static_cast<std::int16_t>(Newest(held, request.days).size());
        list = CompressDate(Newest(held, request.days));
    }

    RequestSlot& slot = m_client.Slots().GetRequestSlot(TELEPACKET_HISTORY_DATA, requester);
    const Bytes body = MakeBody(request, list);
    return std::exchange(slot.sent, body) == body && !force ? slot.Id() : m_client.Slots().SendRequest(slot, body);
}

RequestId StockRequests::RequestMultiDayData(Requester requester, const SecurityKey& stock, int period, bool force)
{
    if (!FindHistoryRecord(stock))
        return kNoRequest;
    BarsRequest request;
    SetCode(request, stock.code, stock.market);
    request.period = period == Period::Minute30 ? Period::Minute30 : Period::Day;

    RequestSlots& slots = m_client.Slots();
    const bool level2 = Engine().GetDataLevel(Engine().FindMarket(stock.market)) > 0;
    RequestSlot& slot =
        slots.GetRequestSlot(level2 ? TELEPACKET_MULTI_DAY_DATA_L2 : TELEPACKET_MULTI_DAY_DATA, requester);
    const std::string subject = Format("%s%s/%d", stock.market, stock.code, request.period);
    if (!force && subject == slot.subject)
        return slot.Id();
    slots.SetSubject(slot, subject);
    if (!force && slots.FindSameRequest(slot))
        return slot.Id();

    // Asked first, so that the share counts are there when the bars are announced.
    if (request.period == Period::Day && Engine().GetBaseData_HZ(stock.code, stock.market))
        RequestReportFile(m_client, stock);

    const auto held = Engine().GetKData_DateTable(stock.code, stock.market, request.period);
    const auto listed = Newest(held, MostListedDates);
    const Bytes list = CompressDate(listed);
    if (!held.empty()) {
        request.oldestHeld = held.front();
        request.newestHeld = request.newestComplete = held.back();
    }
    request.heldCount = static_cast<std::int32_t>(held.size());
    request.dateCount = static_cast<std::int16_t>(listed.size());
    request.dateListLength = static_cast<std::int16_t>(list.size());
    return slots.SendRequest(slot, MakeBody(request, list));
}

RequestId StockRequests::RequestChartHistory(Requester requester, const SecurityKey& stock, const datetypedef& period,
                                             bool force)
{
    switch (HistoryFlagOf(period)) {
    case CodeFlag::DaysReceived: return RequestMultiDayData(requester, stock, Period::Day, force);
    case CodeFlag::Minute30Received: return RequestMultiDayData(requester, stock, Period::Minute30, force);
    case CodeFlag::MinutesReceived:
        return RequestHistoryData(requester, stock, SaveKind::Minutes, -1, DaysWanted(period), force);
    default: return RequestHistoryData(requester, stock, SaveKind::Ticks, -1, DaysWanted(period), force);
    }
}

void StockRequests::OnHistoryData(const Packet& packet)
{
    RequestSlots& slots = m_client.Slots();
    RequestSlot* slot = slots.FindAnswerSlot(packet.head);
    const auto answer = ReadHeaded<HistoryAnswer>(packet.body);
    if (!slot || !answer)
        return;
    const HistoryAnswer& head = answer->head;
    AnswerNotice notice = NoticeOf(head);
    notice.period = head.kind;
    notice.date = head.date;
    notice.total = notice.first = kHistoryProgress;
    if (!m_client.ServesMarket(head.market) || !FindHistoryRecord({head.market, CodeOf(head)}))
        return Tell(slots, FEED_NOTICE_NOT_FOUND, *slot, notice);
    if (head.total.records <= 0) {
        notice.text = Format("%s(完毕)", notice.code);
        notice.complete = true;
        return Tell(slots, FEED_NOTICE_DONE, *slot, notice);
    }

    auto& pieces = slot->Kept<DayPieces>();
    const std::string day = Format("%s%s/%d/%d", notice.market, notice.code, head.kind, head.date);
    if (head.offset == 0 || day != pieces.day)
        pieces = {day, {}};
    const ByteView piece = ByteReader(answer->data).ReadBytes(static_cast<std::uint32_t>(head.length));
    const bool knownKind = head.kind >= 0 && head.kind <= static_cast<int>(SaveKind::Orders);
    if (piece.empty() || !knownKind || !IsValidDate(head.date) || head.offset != std::ssize(pieces.bytes) ||
        head.total.bytes > kLargestSavedDay || std::ssize(pieces.bytes) + head.length > head.total.bytes)
        return;
    pieces.bytes.insert(pieces.bytes.end(), piece.begin(), piece.end());
    if (std::ssize(pieces.bytes) < head.total.bytes)
        return;
    notice.text =
        Format("%s(%02d/%02d/%02d)", notice.code, DayOf(head.date), MonthOf(head.date), YearOf(head.date) % 100);
    StoreThenTell([head, day = std::exchange(pieces.bytes, {})] { StoreDay(head, day); }, FEED_NOTICE_DONE,
                  slots.AddressedNotices(*slot, notice));
}

void StockRequests::OnMultiDayData(const Packet& packet)
{
    RequestSlots& slots = m_client.Slots();
    RequestSlot* slot = slots.FindAnswerSlot(packet.head);
    const auto answer = ReadHeaded<BarsAnswer>(packet.body);
    if (!slot || !answer)
        return;
    const BarsAnswer& head = answer->head;
    const SecurityKey stock{head.market, CodeOf(head)};
    const bool usable = m_client.ServesMarket(stock.market) && FindHistoryRecord(stock) &&
                        (head.period == Period::Day || head.period == Period::Minute30);
    AnswerNotice notice = NoticeOf(head);
    notice.period = head.period;
    notice.total = head.totalCount;
    notice.first = head.count;
    notice.complete = head.last == 1 || !usable;
    const bool received = notice.complete && usable;
    auto store = [stock, period = head.period, received,
                  bars = usable && head.count > 0 ? DeCompressVQKData(answer->data, head.count) : std::nullopt] {
        if (bars) {
            Report(Engine()._PutMb1900KData(stock.code, stock.market, period, *bars));
            formula::reset_KData_DataBuffer(stock.code, stock.market, period);
        }
        if (received)
            SetHqDataTranslateFlag(stock, HistoryFlagOf({period}));
    };
    StoreThenTell(std::move(store), notice.complete ? FEED_NOTICE_DONE : FEED_NOTICE_PARTIAL,
                  slots.AddressedNotices(*slot, notice));
    // The window may have turned to another security meanwhile.
    if (notice.complete && slot->subject == Format("%s%s/%d", stock.market, stock.code, head.period))
        slots.MarkAnswered(*slot);
}

void StockRequests::OnFinanceData(const Packet& packet)
{
    const auto answer = ReadHeaded<FinanceAnswer>(packet.body);
    if (!answer)
        return;
    const FinanceAnswer& head = answer->head;
    const SecurityKey stock{head.market, CodeOf(head)};
    if (head.exRightsCount > 0 && m_client.ServesMarket(stock.market) && FindHistoryRecord(stock)) {
        if (auto events =
                DeCompressVQCQFP(ByteReader(answer->data).ReadBytes(static_cast<std::uint32_t>(head.exRightsLength))))
            Feed().Stores().Add([stock, events = std::move(*events)] {
                Report(Engine().WriteBaseData(stock.code, stock.market, std::span<const BaseData_FP>(events)));
            });
    }
}

}  // namespace tt::quotes
