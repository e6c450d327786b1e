#include "chartkernel/window/ChartReader.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/Periods.h"
#include "chartkernel/lists/KDataViews.h"
#include "chartkernel/window/Layout.h"
#include "formula/api/KData.h"
#include "frameworkapi/quoteengine/Sessions.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::chartkernel {
namespace {

constexpr int kMaxIntradayDays = 30;
constexpr int kFutureSlots = 256;
constexpr int kReloadPause = 1000;  // milliseconds
constexpr UINT kRefreshQuoteWindow = 0x20001E;

/// The bars that a K-line chart makes room for at first: a chart inside another window or grid, the main chart, any
/// other.
constexpr int kEmbeddedBars = 2048, kMainBars = 8192, kOtherBars = 3072;
/// The ticks that a tick chart makes room for at least, and what it keeps spare above them.
constexpr int kFewestTicks = 3000, kSpareTicks = 256;
/// The minute slots of an intraday chart for each day: a market that trades round the clock needs a whole day's.
constexpr int kDayMinuteSlots = 375, kRoundTheClockSlots = 1445;

// Changes with every quote.
int UpdateStamp(const stock_hq& quote)
{
    return quote.matchCount;
}

// Today's part of such a chart is made from today's minutes.
bool ReadsTodaysMinutes(int period)
{
    return period == Period::MinuteMap || (period >= Period::Minute2 && period <= Period::Minute60) ||
           period == Period::NMinutes;
}

// Such bars are built from one-minute data, which the servers send in parts.
bool ComesInParts(const VQPRICE_KCHARTPARAMSET& set)
{
    return (set.period >= Period::Tick && set.period <= Period::Minute15) || set.period >= Period::Second5 ||
           (set.period == Period::NMinutes && set.nMinutes % 30 != 0);
}

void SetRunningAverages(std::span<analysisdata> bars)
{
    double volume = 0;
    double value = 0;
    for (analysisdata& bar : bars) {
        volume += bar.volume;
        value += bar.volume * bar.close;
        bar.average = volume > 0 ? value / volume : bar.close;
    }
}

// A chart's bars count volumes in lots and amounts in 10,000 yuan; an index's volume in hundreds of shares and its
// amount in hundreds of yuan before that. This turns an amount per volume into a price.
double PricePerAmount(const stock_hq& quote, bool rawUnits)
{
    if (rawUnits)
        return 1;
    const double sharesPerLot = IsIndex(quote.type) ? 100 : ShownLot(quote.market.view(), quote.lotSize);
    return 10000 / sharesPerLot;
}

analysisdata NextSlot(const analysisdata& bar, const datetypedef& type, const exchange_time& sessions)
{
    const auto afterMinutes = [&](int minutes) -> analysisdata {
        const int day = TradingMinutes(sessions);
        const int slot = MinuteSlot(sessions, bar.time);
        return {.date = slot < day ? bar.date : NextWeekday(bar.date),
                .time = SlotMinute(sessions, std::min((slot < day ? slot : 0) + minutes, day)) * 60};
    };
    const auto on = [&](int date) { return analysisdata{.date = date, .time = bar.time}; };
    switch (type.period) {
    case Period::MinuteMap: {
        // The rest of the day, whose hours the time scale marks; nothing after the close.
        const int slot = MinuteSlot(sessions, bar.time);
        if (slot >= TradingMinutes(sessions))
            return {};
        return {.date = bar.date, .time = SlotMinute(sessions, slot + 1) * 60};
    }
    case Period::Minute2: return afterMinutes(2);
    case Period::Minute5: return afterMinutes(5);
    case Period::Minute15: return afterMinutes(15);
    case Period::Minute30: return afterMinutes(30);
    case Period::Minute60: return afterMinutes(60);
    case Period::NMinutes: return afterMinutes(type.count);
    case Period::Day: return on(NextWeekday(bar.date));
    case Period::NDays: return on(NextWeekday(AddDays(bar.date, type.count * 7 / 5 - 1)));
    case Period::Week:
    case Period::NWeeks: return on(AddDays(bar.date, 7 * type.count));
    case Period::Month:
    case Period::NMonths: return on(AddMonths(bar.date, type.count));
    case Period::Quarter: return on(AddMonths(bar.date, 3));
    case Period::HalfYear: return on(AddMonths(bar.date, 6));
    case Period::Year: return on(AddMonths(bar.date, 12));
    default: return {};
    }
}

}  // namespace

void DateFutureSlots(VQPRICE_KCHARTCTRL& ctrl)
{
    ctrl.count = std::clamp(ctrl.count, 0, ctrl.SlotCount());
    std::fill(ctrl.bars.begin() + ctrl.count, ctrl.bars.end(), analysisdata{});
    const datetypedef type = ctrl.paramSet->DateType();
    const int room = std::min(kFutureSlots, ctrl.SlotCount() - ctrl.count);
    for (ctrl.extraCount = 0; ctrl.extraCount < room; ++ctrl.extraCount) {
        const int slot = ctrl.count + ctrl.extraCount;
        if (!IsValidDate(ctrl.Bar(slot - 1).date))
            break;
        ctrl.bars[slot] = NextSlot(ctrl.Bar(slot - 1), type, ctrl.quote->sessions);
        if (ctrl.bars[slot].date == 0)
            break;
    }
}

ChartReader::ChartReader(CVQWndPLXBaseChart& chart)
    : m_chart(chart), m_ctrl(chart.m_KChartCtrl), m_status(chart.m_KChartStatus), m_set(chart.m_KChartParamSet)
{
}

ChartReader::RequestKey ChartReader::CurrentKey() const
{
    const stock_hq& quote = *m_chart.m_pStockHQ;
    return {quote.code,        quote.market,     m_set.period,   m_set.Multiple(),     m_set.intradayDays,
            m_set.tradingDays, m_set.barSpacing, m_set.exRights, m_set.cleanPrice != 0};
}

bool ChartReader::IsNewInstrument() const
{
    return m_chart.m_pStockHQ->code != m_LastRequest.code || m_chart.m_pStockHQ->market != m_LastRequest.market;
}

void ChartReader::Refresh()
{
    const bool forced = std::exchange(m_chart.m_bForceTimerReflash, false);
    const bool awake = m_chart.IsWindowVisible() && m_chart.m_bQuoteChanged && !m_chart.m_bSuspendTimer;
    if (m_bInTimerReflash || m_chart.m_bHistoryMode || !m_chart.GetSafeHwnd() || !(awake || forced))
        return;
    m_bInTimerReflash = true;
    if (m_chart.m_nPendingPeriod != -1)
        m_set.period = static_cast<std::int16_t>(std::exchange(m_chart.m_nPendingPeriod, -1));
    // Back on the period whose bars are shown, which keeps its zoom as it goes on.
    if (m_set.period == m_LastRequest.period)
        m_nShownAsLeft.reset();

    const bool newTicks = UpdateQuote();
    // Another period that is read behind the window counts as read until its answer comes.
    const bool awaited = IsAwaitingPeriod() && CurrentKey() == m_SentKey;
    const bool sameBars = m_chart.m_nLastStockKey >= 0 && (CurrentKey() == m_LastRequest || awaited);
    if (newTicks || !sameBars) {
        const bool otherSeries = IsNewInstrument() || m_set.period != m_LastRequest.period;
        if (IsNewInstrument())
            CWnd::HideToolTip();
        const int shownItems = m_status.showItems;
        SwapShownCount();
        if (sameBars)
            m_chart.m_nLastStockKey = ReadMode::NewTicks;
        Read(NewInstrument::ReadBehind);
        // The bars of the period left are still shown, as they were, until the answer places the new one.
        if (IsAwaitingPeriod()) {
            if (!m_nShownAsLeft)
                m_nShownAsLeft = shownItems;
            m_status.showItems = shownItems;
        } else if (std::exchange(m_chart.m_nLastCount, m_ctrl.count) != m_ctrl.count || otherSeries) {
            AnnounceBars();
        }
        m_chart.m_bRedrawPending = true;
    }
    if (std::exchange(m_chart.m_bRedrawPending, false))
        m_chart.ReDraw();
    m_bInTimerReflash = false;
    m_chart.m_bFlicker = true;
}

// True when the quote has changed since the last read. One that is not listed today stays as it is.
bool ChartReader::UpdateQuote()
{
    stock_hq& quote = *m_chart.m_pStockHQ;
    stock_hq current = quote;
    if (quotes::FillQuoteByCode(quote.code, quote.market, &current) == kNoPosition)
        return false;
    quote = current;
    return UpdateStamp(quote) != m_nLastMinutes;
}

// Each period remembers how far it was zoomed, as it was left. A period whose bars are read behind the window was left
// when they were asked for: a zoom of the bars shown meanwhile is the user's for the period they went to.
void ChartReader::SwapShownCount()
{
    auto& counts = m_set.showItemsByPeriod;
    const auto isListed = [&](int period) { return period >= 0 && period < std::ssize(counts); };
    if (m_LastRequest.period == m_set.period || !isListed(m_LastRequest.period))
        return;
    if (!m_nShownAsLeft)
        counts[m_LastRequest.period] = m_status.showItems;
    const bool zoomedSince = m_nShownAsLeft && *m_nShownAsLeft != m_status.showItems;
    if (!zoomedSince && isListed(m_set.period) && counts[m_set.period] > 0)
        m_status.showItems = counts[m_set.period];
}

void ChartReader::AnnounceBars()
{
    const analysisdata cursor = m_ctrl.Bar(m_status.cursorItem);
    CVQKDataView* list = CVQKDataView::Visible();
    if (list && m_chart.HasStyle(CreateStyle::Main | CreateStyle::FeedsKDataView) && IsInWorkedView(m_chart))
        list->ShowChartData(&m_chart, cursor.date, cursor.time);
    if (m_chart.HasStyle(CreateStyle::Main | CreateStyle::AnnouncesStock) && m_status.cursorItem > 0)
        m_chart.OnSetSynStockData(m_chart, cursor.date, cursor.time);
}

void ChartReader::Read(NewInstrument newInstrument)
{
    PrepareSettings();
    if (newInstrument == NewInstrument::ReadBehind && (DefersToAnswer() || SendsPeriodBehind()))
        return;
    PrepareTables();
    PrepareCursor();

    int mode = m_chart.m_nLastStockKey;
    const bool partial = mode == ReadMode::NewTicks || mode == ReadMode::TradingDays || mode == ReadMode::ExRights;
    if ((partial && (IsNewInstrument() || m_set.period != m_LastRequest.period)) ||
        (mode == ReadMode::NewTicks && CurrentKey() != m_LastRequest))
        mode = m_chart.m_nLastStockKey = ReadMode::Full;

    const int oldCount = m_ctrl.count;
    const bool hadSimulated = m_ctrl.realCount != m_ctrl.count;
    // The first read of a security waits for its files, which a busy disk can hold for most of a second; the chart
    // shows it without bars meanwhile, and then as if they had been read here.
    const bool whole = mode != ReadMode::NewTicks && mode != ReadMode::TradingDays && mode != ReadMode::ExRights;
    const bool arrived = m_answer && m_answer->key == CurrentKey();
    const bool arrivedOther = arrived && m_answer->otherInstrument;
    const bool onDisk = !arrived && WaitsForTodaysStream();
    const bool sendsBehind = whole && !arrived && (newInstrument == NewInstrument::ReadBehind || onDisk) &&
                             IsNewInstrument() && !m_chart.m_bHistoryMode;
    if (onDisk && !sendsBehind) {
        HoldUntilRead(mode);
        return;
    }
    if (arrived) {
        TakeAnswer(*std::exchange(m_answer, nullptr));
    } else if (sendsBehind) {
        SendBehind(ReadMode::Full);
        Mb1900KDataPacket none = m_ctrl.Packet();
        none.count = 0;
        Keep(none);
    } else {
        Fetch(m_ctrl.Packet(), mode == ReadMode::NewTicks && !hadSimulated);
    }
    const stock_hq& quote = m_chart.m_StockHQ = *m_chart.m_pStockHQ;
    if (m_chart.HasStyle(CreateStyle::Main | CreateStyle::Simulates)) {
        m_ctrl.count = m_chart.GetKDataSimulateData(m_ctrl.count);
        if (mode != ReadMode::NewTicks)
            m_chart.SetKDataSimulateList(false);
    }

    PlaceView(mode, oldCount, arrivedOther);
    ResetLines(mode);
    m_LastRequest = CurrentKey();
    m_nShownAsLeft.reset();
    m_nLastMinutes = UpdateStamp(quote);
    m_chart.m_nLastStockKey = std::max(quote.position, 0);
    // The servers are asked for what the chart lacks once it knows what it has.
    if (mode != ReadMode::NewTicks && !sendsBehind)
        RequestMissing(mode);

    if (std::exchange(m_nNameLength, quote.name.size()) != quote.name.size())
        m_chart.SetWndKChartLinePos();
    // Told once, as the security changes.
    if (m_chart.HasStyle(CreateStyle::Main | CreateStyle::AnnouncesStock) && !arrivedOther)
        m_chart.OnSetSynStockCode(
            quote.market == "MI" ? FormatIndexKey(quote.classId, quote.classPosition) : quote.code.str(), quote.market);
    if (m_chart.m_bGotoLast)
        m_chart.MoveToEnd();
}

// A notice or a key that would read these bars again while their first read is out would read the files here, before
// the worker has: the answer brings them, and the widest of what was asked meanwhile is read after it.
bool ChartReader::DefersToAnswer()
{
    if (!IsReadingBehind() || m_chart.m_bHistoryMode || CurrentKey() != m_SentKey)
        return false;
    const auto width = [](int mode) {
        switch (mode) {
        case ReadMode::NewTicks: return 0;
        case ReadMode::ExRights: return 1;
        case ReadMode::TradingDays: return 2;
        case ReadMode::KeepLines: return 4;
        case ReadMode::Full: return 5;
        default: return 3;
        }
    };
    const int mode = m_chart.m_nLastStockKey;
    if (!m_nDeferredMode || width(mode) > width(*m_nDeferredMode))
        m_nDeferredMode = mode;
    m_chart.m_nLastStockKey = std::max(m_chart.m_pStockHQ->position, 0);
    m_nLastMinutes = UpdateStamp(*m_chart.m_pStockHQ);
    return true;
}

// Another period of the security shown: its file is read on the worker, and the chart shows what it showed until the
// answer comes, to be read and placed then as at once. An intraday chart's periods lay out other tables.
bool ChartReader::SendsPeriodBehind()
{
    const RequestKey key = CurrentKey();
    const bool otherPeriod = key.period != m_LastRequest.period || key.multiple != m_LastRequest.multiple;
    if (!otherPeriod || !m_chart.m_bKLineMode || m_chart.m_bHistoryMode || IsNewInstrument() ||
        m_ctrl.SlotCount() != m_ctrl.capacity || (m_answer && m_answer->key == key))
        return false;
    int mode = m_chart.m_nLastStockKey;
    if (mode >= 0 || mode == ReadMode::NewTicks || mode == ReadMode::TradingDays || mode == ReadMode::ExRights)
        mode = ReadMode::Full;
    SendBehind(mode);
    m_chart.m_nLastStockKey = std::max(m_chart.m_pStockHQ->position, 0);
    m_nLastMinutes = UpdateStamp(*m_chart.m_pStockHQ);
    return true;
}

// Bars made from today's ticks, as those of ticks and seconds are, come from pages that a busy disk may hold.
bool ChartReader::WaitsForTodaysStream() const
{
    return !m_chart.m_bHistoryMode && quotes::TodaysBarsOnDisk(*m_chart.m_pStockHQ, m_set.period, true);
}

// The read goes to the worker, which waits for the disk in its place: the chart shows what it showed until the answer
// comes, and reads with it then, as at once.
void ChartReader::HoldUntilRead(int mode)
{
    SendBehind(mode);
    m_chart.m_nLastStockKey = std::max(m_chart.m_pStockHQ->position, 0);
    m_nLastMinutes = UpdateStamp(*m_chart.m_pStockHQ);
}

void ChartReader::PrepareSettings()
{
    if (m_chart.m_bEmbedded == Embedding::KChartList)
        m_set.period = m_chart.m_nEmbeddedPeriod;
    if (!m_chart.m_bKLineMode && m_set.period != Period::Tick)
        m_set.period = Period::MinuteMap;
    m_set.intradayDays = std::clamp<std::int16_t>(m_set.intradayDays, 0, kMaxIntradayDays);
    if (m_status.showItems < 1)
        m_status.showItems = VQPRICE_KCHARTSTATUS::kDefaultShowItems;
    if (m_status.rangeLock)
        m_set.lockMode = LockMode::KeepDates;

    const bool playing = m_chart.m_bHistoryMode;
    m_set.readFuture = !playing;
    m_ctrl.historyDate = playing ? m_chart.m_nHistoryDate : 0;
    m_ctrl.historyTime = playing ? m_chart.m_nHistoryTime : 0;
    m_ctrl.adjustTodayVolume = m_chart.m_nSaveBlock0 != 0;
    m_ctrl.quote = m_chart.m_pStockHQ;
}

void ChartReader::PrepareTables()
{
    const stock_hq& quote = *m_ctrl.quote;
    if (m_chart.m_bKLineMode) {
        if (m_ctrl.capacity < 1)
            m_ctrl.capacity = m_chart.m_bEmbedded || m_chart.m_bMultiMap ? kEmbeddedBars
                              : m_chart.HasStyle(CreateStyle::Main)      ? kMainBars
                                                                         : kOtherBars;
    } else if (m_set.period == Period::Tick) {
        if (const int needed = std::max(quote.matchCount, kFewestTicks) + kSpareTicks; m_ctrl.capacity < needed)
            m_ctrl.capacity = needed + kSpareTicks;
    } else {
        const bool roundTheClock = ClassOf(quote.type) == SecurityClass::Forex;
        m_ctrl.capacity = (m_set.intradayDays + 1) * (roundTheClock ? kRoundTheClockSlots : kDayMinuteSlots);
    }
    if (m_ctrl.SlotCount() == m_ctrl.capacity)
        return;
    m_ctrl.count = m_ctrl.realCount = m_ctrl.extraCount = 0;
    m_chart.RenewDataBuffer(m_ctrl.capacity);
    m_chart.m_nLastStockKey = ReadMode::Full;
}

void ChartReader::PrepareCursor()
{
    if (m_chart.m_nLastStockKey > 0)
        m_chart.SetCursorMouseMoveWait(kMouseMoveWait);
    if (IsNewInstrument() && !m_chart.m_bCursorOn)
        m_status.cursorShown = CursorState::Hidden;
    if (m_status.cursorItem < 0 || m_status.cursorItem >= m_ctrl.capacity)
        m_status.cursorItem = m_ctrl.LastItem();

    const int cursor = m_status.cursorItem;
    if (m_chart.m_bCursorPinned && m_ctrl.count >= 2) {
        m_status.cursorDate = m_ctrl.Bar(cursor).date;
        m_status.cursorTime = m_ctrl.Bar(cursor).time;
    }
    const bool resting = !m_status.IsCursorShown() || cursor == m_ctrl.LastItem();
    if (m_ctrl.count == 0 || (resting && cursor >= m_status.firstItem && cursor < m_status.endItem))
        m_status.dateLockSet = m_chart.m_bCursorPinned = false;
}

void ChartReader::Fetch(Mb1900KDataPacket packet, bool newestOnly)
{
    if (newestOnly) {
        packet.days = std::move(m_ctrl.days);
        packet.events = std::move(m_ctrl.events);
    }
    // Read on the window thread; whatever a read behind it brings would be older.
    m_nReadsTaken = ++m_nReadsBehind;
    m_nDeferredMode.reset();
    packet.atOnce = true;
    packet.count = quotes::ReadKData(newestOnly ? quotes::KDataRead::Newest : quotes::KDataRead::Whole, packet);
    Keep(packet);
}

void ChartReader::SendBehind(int mode)
{
    auto answer = std::make_shared<Answer>();
    answer->key = m_SentKey = CurrentKey();
    answer->otherInstrument = IsNewInstrument();
    answer->mode = mode;
    answer->number = ++m_nReadsBehind;
    m_nDeferredMode.reset();
    answer->quote = *m_ctrl.quote;
    answer->packet = m_ctrl.Packet();
    answer->bars.resize(answer->packet.bars.size());
    answer->capital.resize(answer->packet.capital.size());
    answer->reports.resize(answer->packet.reports.size());
    answer->packet.quote = &answer->quote;
    answer->packet.bars = answer->bars;
    answer->packet.capital = answer->capital;
    answer->packet.reports = answer->reports;
    // The same figures as a read on the window thread gives.
    answer->packet.atOnce = true;
    if (!m_behind)
        m_behind = std::make_unique<ReadBehind>();
    m_behind->Run([answer, window = m_chart.GetSafeHwnd(), reader = this] {
        answer->packet.count = quotes::ReadKData(quotes::KDataRead::Whole, answer->packet);
        // The reader lives as long as its chart's window.
        PostToUiThread([answer, window, reader] {
            if (IsWindow(window))
                reader->OnAnswer(answer);
        });
    });
}

void ChartReader::OnAnswer(const std::shared_ptr<Answer>& answer)
{
    // Another security, or other settings, asked for since: that read's answer is the one that counts.
    if (answer->number != m_nReadsBehind)
        return;
    m_nReadsTaken = answer->number;
    if (answer->key != CurrentKey())
        return;
    m_answer = answer;
    m_chart.m_bForceTimerReflash = true;
    m_chart.Reread(answer->mode);
    // Not taken, as by a chart that plays a day meanwhile: the next read is its own.
    m_answer = nullptr;
    // The files are the worker's now, in the system's cache.
    if (const auto deferred = std::exchange(m_nDeferredMode, std::nullopt); deferred && !m_chart.m_bHistoryMode) {
        m_chart.m_bForceTimerReflash = true;
        m_chart.Reread(*deferred);
    }
}

void ChartReader::TakeAnswer(Answer& answer)
{
    Mb1900KDataPacket& packet = answer.packet;
    const int count = std::clamp(packet.count, 0, std::min<int>(answer.bars.size(), m_ctrl.SlotCount()));
    std::ranges::copy(std::span(answer.bars).first(count), m_ctrl.bars.begin());
    const auto copySide = [count](const auto& from, auto& to) {
        const std::size_t side = std::min({static_cast<std::size_t>(count), from.size(), to.size()});
        std::copy_n(from.begin(), side, to.begin());
    };
    copySide(answer.capital, m_ctrl.capital);
    copySide(answer.reports, m_ctrl.reports);
    packet.count = count;
    packet.quote = m_ctrl.quote;
    Keep(packet);
}

void ChartReader::Keep(Mb1900KDataPacket& packet)
{
    const stock_hq& quote = *packet.quote;
    m_ctrl.count = m_ctrl.realCount = std::clamp(packet.count, 0, m_ctrl.SlotCount());
    m_ctrl.days = std::move(packet.days);
    m_ctrl.events = std::move(packet.events);
    m_ctrl.volumeTimeFactor = packet.volumeTimeFactor;
    m_ctrl.volumeTimeDate = packet.volumeTimeDate;
    m_ctrl.market = quote.market;
    m_ctrl.decimals = quote.decimals;
    const int days = std::max<int>(m_ctrl.days.size(), 1);
    m_ctrl.intradayItems = m_set.period == Period::MinuteMap
                               ? std::max(days * (TradingMinutes(quote.sessions) + 1), m_ctrl.count)
                               : m_ctrl.count;
    if (m_set.period == Period::MinuteMap)
        SetDayAverages(std::span(m_ctrl.bars).first(m_ctrl.count), quote, packet.rawUnits);
    else if (ClassOf(quote.type) == SecurityClass::Option)
        SetRunningAverages(std::span(m_ctrl.bars).first(m_ctrl.count));
    DateFutureSlots(m_ctrl);
}

void ChartReader::PlaceView(int mode, int oldCount, bool otherInstrument)
{
    const stock_hq& quote = *m_ctrl.quote;
    otherInstrument |= m_status.code != quote.code || m_status.market != quote.market;
    const bool sameSeries = mode == ReadMode::TradingDays || mode == ReadMode::ExRights || mode == ReadMode::NewTicks;
    if (otherInstrument || (!m_chart.m_bRepositionOnRead && !sameSeries)) {
        m_chart.m_ZoomStack.clear();
        if (otherInstrument)
            m_chart.m_bCursorPinned = false;
        m_chart.MoveToEnd();
        if (!m_chart.m_bHistoryMode)
            m_chart.SetLockDate(true);
    } else if (mode == ReadMode::NewTicks || (oldCount < 2 && m_set.lockMode != LockMode::KeepDates)) {
        FollowNewBars(oldCount);
    } else {
        if (m_chart.m_nSynFlags & SynFlag::Time || (mode == ReadMode::TradingDays && m_ctrl.count != oldCount)) {
            m_chart.SetLockCursorDateTime();
            if (m_set.lockMode != LockMode::LastBars)
                m_chart.SetLockDate(true);
        }
        m_ctrl.repositioned |= mode != ReadMode::TradingDays;
    }
    if (m_status.firstItem < 0 || m_status.firstItem > m_ctrl.LastItem())
        m_chart.MoveToEnd();
    m_chart.m_bRepositionOnRead = false;
    m_status.code = quote.code;
    m_status.market = quote.market;
}

// A cursor on the last bar stays on the last bar; anywhere else the user is looking at something.
void ChartReader::FollowNewBars(int oldCount)
{
    const int count = m_ctrl.count;
    const bool atEnd = count == 0 || m_status.cursorItem == count - 1;
    if (count != oldCount) {
        if (!atEnd && oldCount >= 2 && m_status.cursorItem != oldCount - 1 &&
            (m_chart.m_bKLineMode || m_status.IsCursorShown()))
            return;
        m_status.cursorItem = m_ctrl.LastItem();
        if (m_status.firstItem + m_status.showItems < count + m_status.rightBlank)
            m_chart.MoveToEnd();
        m_ctrl.repositioned = true;
    } else if (!atEnd) {
        return;
    }
    if (m_chart.m_bCursorFollowsLast) {
        m_status.cursorValue = static_cast<float>((*m_ctrl.quote)[Field::Last]);
        m_ctrl.repositioned = true;
    }
}

void ChartReader::ResetLines(int mode)
{
    if (mode == ReadMode::NewTicks || mode == ReadMode::ExRights || mode == ReadMode::TradingDays) {
        m_chart.OnResetAllLines(false);
        return;
    }
    // The lines still hold the parameters of the previous instrument.
    if (mode != ReadMode::KeepLines)
        m_chart.PutAllParams();
    m_chart.m_paramCode = m_ctrl.quote->code;
    m_chart.m_paramMarket = m_ctrl.quote->market;
    m_chart.ReadToolLines();
    if (mode != ReadMode::KeepLines)
        m_chart.OnResetAllLines(true);
}

VQStockCode_Packet ChartReader::CodeRecord() const
{
    const stock_hq& quote = *m_chart.m_pStockHQ;
    return quotes::SearchHistoryCode(quote.code, quote.market).value_or(quotes::CodeOfQuote(quote));
}

void ChartReader::RequestMissing(int mode)
{
    const auto requestBars = [&](quotes::KDataRequestMode why) {
        m_nKDataRequest =
            quotes::RequestKDataUpdate(m_chart.GetSafeHwnd(), m_nKDataRequest, m_ctrl.Packet(), why).request;
    };
    if (mode == ReadMode::TradingDays && ComesInParts(m_set)) {
        if (std::exchange(m_nKDataRequestDone, quotes::kNoRequest) == m_nKDataRequest)
            requestBars(quotes::KDataRequestMode::FollowUp);
        return;
    }
    // Past days come one an answer: each that arrives asks for the next that the chart lacks, until the server has
    // none left to send or the chart holds all that it shows.
    requestBars(quotes::KDataRequestMode::First);
    if (!m_chart.m_bHistoryMode)
        RequestToday(false);
    const CVQView* view = m_chart.GetParentView();
    if (m_chart.m_bEmbedded != Embedding::KChartList && m_chart.IsMainVQWnd() && view == GetActiveVQView())
        m_chart.UpdatePropertyInfo();
}

void ChartReader::RequestToday(bool whole)
{
    const VQStockCode_Packet code = CodeRecord();
    if (std::exchange(m_nLastStockIndex, code.position) == code.position && m_nTodayRequest != quotes::kNoRequest &&
        !whole)
        return;
    const bool fromMinutes = m_set.period >= Period::Minute2 && m_set.period <= Period::NMonths;
    const quotes::TodayRequest& request = quotes::GetDataLevel(code.market) == 0 ? quotes::RequestTodayTicks
                                          : fromMinutes                          ? quotes::RequestDynData
                                                                                 : quotes::RequestTodayMatches;
    m_nTodayRequest = request(m_chart.GetSafeHwnd(), m_nTodayRequest, code, whole);
    if (CVQWnd* quoteWindow = FindQuoteWindow(m_chart);
        quoteWindow && m_nTodayRequest != quotes::kNoRequest && !m_chart.m_bMultiMap)
        quoteWindow->OnVQProcessor(kRefreshQuoteWindow, 0);
}

void ChartReader::RequestTicks(int date, bool isToday)
{
    const HWND window = m_chart.GetSafeHwnd();
    m_nTodayRequest = isToday ? quotes::RequestTodayTicks(window, m_nTodayRequest, CodeRecord(), false)
                              : quotes::RequestHistoryTicks(window, m_nTodayRequest, CodeRecord(), date);
}

void ChartReader::Reload()
{
    if (m_chart.m_bHistoryMode) {
        const int date = m_chart.m_nHistoryDate;
        RequestTicks(date, date == quotes::GetMarketDate(m_chart.m_pStockHQ->market.view()));
        return;
    }
    Mb1900KDataPacket packet = m_ctrl.Packet();
    m_nKDataRequest = quotes::RequestKDataReload(m_chart.GetSafeHwnd(), m_nKDataRequest, packet);
    RequestToday(true);
    m_chart.Reread(ReadMode::TradingDays);
}

bool ChartReader::OnNotice(UINT command, const quotes::AnswerNotice* notice)
{
    switch (command) {
    case quotes::DATA_NOTIFY_RELOAD: OnReloadNotice(notice); return true;
    case quotes::FEED_NOTICE_CLOSED: m_chart.CloseTeleChannel(); return true;
    case quotes::FEED_NOTICE_PARTIAL:
    case quotes::FEED_NOTICE_DONE:
        if (notice)
            OnArrival(command, *notice);
        return true;
    case quotes::FEED_NOTICE_TODAY_MINUTES:
        if (notice)
            OnTodayMinutes(*notice);
        return true;
    case quotes::FEED_NOTICE_TODAY_STREAMS:
        if (notice)
            OnTodayStreams(*notice);
        return true;
    default: return false;
    }
}

void ChartReader::OnReloadNotice(const quotes::AnswerNotice* notice)
{
    const bool forOthers = notice && notice->window != m_chart.GetSafeHwnd();
    // A broadcast reaches the chart through each window that holds it, and one reload answers them all; but a reload
    // that could not ask for the day (its market not served yet) leaves the next market's notice to ask again.
    const bool asking = m_nTodayRequest != quotes::kNoRequest;
    if (forOthers && asking && !m_bChannelClosed && Clock::Ticks() - m_nLastReload < kReloadPause)
        return;
    m_bChannelClosed = false;
    m_nLastReload = Clock::Ticks();
    m_nLastStockIndex = kNoPosition;
    for (CVQWndChartLine* pane : m_chart.Panes())
        pane->OnVQProcessor(quotes::DATA_NOTIFY_RELOAD, notice);
    m_chart.m_bRepositionOnRead |= m_chart.IsWindowVisible();
    m_chart.Reread();
}

void ChartReader::OnArrival(UINT command, const quotes::AnswerNotice& notice)
{
    if (notice.code != m_chart.m_pStockHQ->code || notice.market != m_chart.m_pStockHQ->market)
        return;
    if (m_chart.m_bHistoryMode) {
        // The answers for today's ticks carry no date.
        if ((notice.date != m_chart.m_nHistoryDate && notice.date != -1) || notice.period > Period::Tick)
            return;
        if (const CVQView* view = m_chart.GetParentView()) {
            view->SendMessage(WM_VQPROCESSOR, command, reinterpret_cast<LPARAM>(&notice));
        } else {
            m_chart.m_nHistoryTickTime = SecondsPerDay;
            m_chart.ReadHistoryData(m_chart.m_nHistoryDate, {}, {}, true);
        }
        return;
    }
    if (m_chart.m_bNoLineParamSave || notice.period < Period::MinuteMap)
        return;

    // A wider read that is already due covers this one.
    const bool ticksOnly = notice.period == Period::MinuteMap;
    if (m_chart.m_nLastStockKey >= 0 || m_chart.m_nLastStockKey == ReadMode::NewTicks)
        m_chart.m_nLastStockKey = ticksOnly && IsDayBased(m_set.period) ? ReadMode::NewTicks : ReadMode::TradingDays;
    if (!notice.complete && !ticksOnly)
        m_nKDataRequestDone = notice.request;
    if (!m_status.IsCursorShown()) {
        m_chart.m_bRepositionOnRead = false;
    } else if (m_ctrl.count < 2) {
        m_status.cursorOffset = m_status.rightBlank;
        m_chart.m_bRepositionOnRead = true;
    } else if (m_status.cursorItem == m_ctrl.LastItem()) {
        m_status.lockedCursorDate = -1;
    }
    if (!ticksOnly)
        m_chart.TimerReflash();
}

void ChartReader::OnTodayMinutes(const quotes::AnswerNotice& notice)
{
    if (m_chart.m_bHistoryMode || !ReadsTodaysMinutes(m_set.period) || notice.code != m_chart.m_pStockHQ->code ||
        notice.market != m_chart.m_pStockHQ->market)
        return;
    // Today's minutes were read as far as the server's went; a wider read that is already due covers this one.
    if (m_chart.m_nLastStockKey >= 0 || m_chart.m_nLastStockKey == ReadMode::NewTicks)
        m_chart.m_nLastStockKey = ReadMode::TradingDays;
    m_chart.TimerReflash();
}

void ChartReader::OnTodayStreams(const quotes::AnswerNotice& notice)
{
    if (m_chart.m_bHistoryMode || !formula::IsTodayReadHeldBack(notice.code, notice.market))
        return;
    // As at a new tick: the newest bars read, and the lines worked out again.
    if (m_chart.m_nLastStockKey >= 0)
        m_chart.m_nLastStockKey = ReadMode::NewTicks;
    m_chart.TimerReflash();
}

void ChartReader::Close()
{
    m_bChannelClosed |= m_nKDataRequest != quotes::kNoRequest || m_nTodayRequest != quotes::kNoRequest;
    quotes::ReleaseRequest(m_nKDataRequest);
    quotes::ReleaseRequest(m_nTodayRequest);
}

void SetDayAverages(std::span<analysisdata> bars, const stock_hq& quote, bool rawUnits)
{
    // A minute that traded at one price gives it back only to the rounding of its amount.
    constexpr double kRounding = 1e-9;
    const double pricePerAmount = PricePerAmount(quote, rawUnits);
    double volume = 0;
    double value = 0;
    for (int date = 0; analysisdata & bar : bars) {
        if (std::exchange(date, bar.date) != bar.date)
            volume = value = 0;
        const double price = bar.volume > 0 ? bar.amount * pricePerAmount / bar.volume : 0;
        const bool amountFits = price >= bar.low * (1 - kRounding) && price <= bar.high * (1 + kRounding);
        volume += bar.volume;
        value += bar.volume * (amountFits ? price : bar.close);
        bar.average = volume > 0 ? value / volume : bar.close;
    }
}

}  // namespace tt::chartkernel
