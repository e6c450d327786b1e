#include "info/infocenter/overlays/ChartInfo.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/infocenter/BrowseView.h"
#include "info/infocenter/CursorList.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/NewsLevels.h"
#include "info/infocenter/SeeMine.h"
#include "info/infocenter/Settings.h"
#include "info/infocenter/api/InfoCommands.h"
#include "info/infocenter/diary/DiaryFrame.h"
#include "quotes/hub/api/Markets.h"

#include <algorithm>
#include <numeric>
#include <ranges>

namespace tt::info {

namespace {

constexpr int kMarkSize = 9;  ///< pixels across a mark
constexpr int kMarkGap = 3;   ///< between a bar's top and its marks
/// At most this many marks stack up over a bar; the tip lists them all.
constexpr std::size_t kMostStacked = 3;

/// The colours of the marks, by kind.
constexpr COLORREF kMarkColors[] = {0x00C0FF, 0xFF8000, 0xFF00FF, 0x00FFFF};
/// A ratio at least this large is a distribution; below it the record only changes the shares.
constexpr float kDistributionRatio = 0.0001f;
constexpr std::size_t kTitleBytes = 64;

void SortByTime(std::vector<ChartInfoItem>& items)
{
    std::ranges::stable_sort(items, [](const ChartInfoItem& a, const ChartInfoItem& b) {
        return std::pair(a.date, a.time) < std::pair(b.date, b.time);
    });
}

std::uint32_t Bit(ChartMark mark)
{
    return 1u << mark;
}

std::vector<ChartInfoItem> NoticeItems(std::string_view market, std::string_view code, bool notices, bool links)
{
    NewsSecurity security;
    security.market = market;
    security.code = code;
    std::vector<ChartInfoItem> items;
    // Both are read, shown or not: the request for them, which follows on the window thread, looks them up and reads
    // what they hold, and finds them in memory.
    const auto add = [&](const std::string& stored, MarkKind kind, bool shown) {
        const auto local = ResolveNewsPath(stored);
        if (!local)
            return;
        const std::vector<InfoItem> read = LoadInfoItems(*local, stored);
        if (!shown)
            return;
        for (const InfoItem& info : read)
            items.push_back({.kind = kind,
                             .date = info.date,
                             .time = info.time,
                             .title = std::string(info.title.view()),
                             .info = info});
    };
    add(SecurityInfoTitles(security), MarkKind::Notice, notices);
    add(SecurityLinks(security), MarkKind::Link, links);
    return items;
}

std::vector<ChartInfoItem> DiaryItems(std::string_view market, std::string_view code, bool intraday)
{
    DiaryIndex& index = DiaryIndex::Shared();
    index.LoadOnce();
    std::vector<ChartInfoItem> items;
    const int wanted = intraday ? kDiaryOnIntraday : kDiaryOnKLine;
    for (const DiaryCodeRow& row : index.RowsOf(market, code)) {
        const DiaryIndexRecord* record = index.Find(row.fileName);
        if (record && record->chartLinks & wanted)
            items.push_back({.kind = MarkKind::Diary,
                             .date = record->date,
                             .time = record->time,
                             .title = record->title,
                             .fileName = record->fileName});
    }
    return items;
}

/// A moment to the minute, which is what intraday bars and items are compared by.
struct MinuteKey {
    int date = 0;
    int minute = 0;
    auto operator<=>(const MinuteKey&) const = default;
};

int MinuteOf(const ChartInfoItem& item)
{
    return item.time / 10000 * 60 + item.time / 100 % 100;
}

/// A bar's time is the second of the day at which it ends.
int BarMinute(const analysisdata& bar)
{
    return bar.time / 60;
}

MinuteKey KeyOf(const ChartInfoItem& item)
{
    return {item.date, MinuteOf(item)};
}

MinuteKey KeyOf(const analysisdata& bar)
{
    return {bar.date, BarMinute(bar)};
}

/// The day before, or the Friday before a Monday.
int PreviousTradingDay(int date)
{
    const int before = AddDays(date, -1);
    return DayOfWeek(before) == 0 ? AddDays(before, -2) : before;
}

/// The mark of `count` items from `first` at a column, along the bottom of the pane and stacked upwards.
ChartMarkHit MarkHitAt(int x, const CRect& chart, int pane, int bar, std::size_t first, std::size_t count)
{
    const int top = chart.bottom - kMarkGap + 1;
    const int stacked = static_cast<int>(std::min<std::size_t>(count, kMostStacked));
    return {.area = {x - kMarkSize / 2, top - kMarkSize * stacked, x + kMarkSize / 2 + 1, top},
            .pane = pane,
            .bar = bar,
            .first = first,
            .count = count};
}

ChartMarkHit MarkHit(const chartkernel::ExternDrawPane& pane, int bar, std::size_t first, std::size_t count)
{
    return MarkHitAt(pane.xOfItem(bar), pane.chart, pane.pane, bar, first, count);
}

/// How close, in minutes, the cursor of the chart drawn by minute must come to an item to list it.
constexpr int kCursorReach = 2;

int FirstOpen(const chartkernel::ExternDrawSessions& sessions)
{
    return sessions.opens[0];
}

int LastClose(const chartkernel::ExternDrawSessions& sessions)
{
    return sessions.closes[std::clamp(sessions.count, 1, chartkernel::ExternDrawSessions::kMost) - 1];
}

/// An item of an earlier day reaches the next day shown when it came out on a weekend or after the close.
bool WaitsForNextDay(const ChartInfoItem& item, const chartkernel::ExternDrawSessions& sessions)
{
    return IsWeekend(item.date) || (sessions.count > 0 && MinuteOf(item) > LastClose(sessions));
}

void DrawMark(CDC& dc, MarkKind kind, const CRect& box)
{
    const COLORREF color = kMarkColors[static_cast<int>(kind)];
    const CPoint centre = box.CenterPoint();
    const CPen oldPen = dc.SelectObject(CPen{.color = color});
    const CBrush oldBrush = dc.SelectObject(CBrush{.color = color});
    switch (kind) {
    case MarkKind::Diary:
        dc.Polygon({CPoint{centre.x, box.top}, CPoint{box.right - 1, centre.y}, CPoint{centre.x, box.bottom - 1},
                    CPoint{box.left, centre.y}});
        break;
    case MarkKind::Link:
        // A pin: a head on a short needle.
        dc.Ellipse({box.left + 1, box.top, box.right - 1, centre.y + 1});
        dc.Line({centre.x, centre.y}, {centre.x, box.bottom});
        break;
    case MarkKind::Notice: dc.Rectangle(box); break;
    case MarkKind::ExRights:
        dc.Polygon(
            {CPoint{centre.x, box.top}, CPoint{box.right - 1, box.bottom - 1}, CPoint{box.left, box.bottom - 1}});
        break;
    }
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
}

/// The overlays alive, so that the service's late items reach their charts.
std::vector<CVQKChartInfo*>& LiveOverlays()
{
    static std::vector<CVQKChartInfo*> overlays;
    return overlays;
}

/// The module, which a chart outside it may run without.
CVQInfoCenterResource* InfoResource()
{
    return static_cast<CVQInfoCenterResource*>(GetResourceClass(kResourceName));
}

int ServiceRevision()
{
    CVQInfoCenterResource* resource = InfoResource();
    return resource ? resource->Sources().Revision() : 0;
}

int FilesRevision()
{
    const CVQInfoCenterResource* resource = InfoResource();
    return resource ? resource->MarkFilesRevision() : 0;
}

/// The market's place among the market flags that address the service's index slots; none beyond them.
std::optional<int> ServiceMarketIndex(std::string_view market)
{
    for (int index = 0; index < InfoSources::kMarketsPerKind; ++index)
        if (quotes::GetMarketFlag(index) == market)
            return index;
    return std::nullopt;
}

}  // namespace

std::vector<ChartInfoItem> LoadServiceChartItems(InfoSources& sources, SecurityInfoList security,
                                                 const ServiceMarks& marks)
{
    if (marks.intraday)
        sources.LoadRmiInfoItems(marks.position, security, marks.date, kIntradayServiceDays);
    else
        sources.LoadHmiInfoItems(marks.position, security);
    std::vector<ChartInfoItem> items;
    for (const InfoItem& info : security.items)
        // The service tells which of its items belong on the charts.
        if (info.flag3 == 1)
            items.push_back({.kind = MarkKind::Notice,
                             .date = info.date,
                             .time = info.time,
                             .title = std::string(info.title.view()),
                             .info = info});
    SortByTime(items);
    return items;
}

std::optional<int> ServiceMarkPosition()
{
    CVQInfoCenterResource* resource = InfoResource();
    if (!resource || !resource->Sources().IsServerMode())
        return std::nullopt;
    const int position = resource->Settings().currentKind;
    if (position < InfoSources::kFirstServerPosition || position > InfoSources::kLastServerPosition)
        return std::nullopt;
    return position;
}

std::vector<ChartInfoItem> LoadSecurityFileItems(std::string_view market, std::string_view code, bool intraday,
                                                 std::uint32_t switches)
{
    const ChartMark notices = intraday ? IntradayNotices : KLineNotices;
    const ChartMark links = intraday ? IntradayOtherInfo : KLineOtherInfo;
    std::vector<ChartInfoItem> items = NoticeItems(market, code, switches & Bit(notices), switches & Bit(links));
    SortByTime(items);
    return items;
}

std::vector<ChartInfoItem> ExRightsItems(std::span<const BaseData_FP> events)
{
    std::vector<ChartInfoItem> items;
    std::int32_t before = 0;
    for (const BaseData_FP& event : events) {
        const char* label = event.ratio >= kDistributionRatio ? "分配方案" : "变更内容";
        const std::string title =
            Format("%s:%s %s:%ld→%ld", label, Trim(event.plan.view()), "流通股本", before, event.circulatingShares);
        items.push_back(
            {.kind = MarkKind::ExRights, .date = event.date, .title = std::string(CutText(title, kTitleBytes))});
        before = event.circulatingShares;
    }
    return items;
}

std::string ChartInfoTip(const ChartInfoItem& item)
{
    switch (item.kind) {
    case MarkKind::ExRights:
        return Format("%s:%ld\n%s", item.title.starts_with("分配方案") ? "除权日期" : "变更日期", item.date,
                      item.title);
    case MarkKind::Diary: return Format("%s:%ld\n%s:%s", "日志", item.date, "标题", item.title);
    default: return item.title;
    }
}

void PlaceChartMarks(std::span<const ChartInfoItem> items, const chartkernel::ExternDrawPane& pane,
                     std::vector<ChartMarkHit>& hits)
{
    hits.clear();
    const int end = std::min<int>(pane.endItem, static_cast<int>(pane.bars.size()));
    if (pane.firstItem >= end || items.empty())
        return;
    // Items before the first visible bar have their bars off screen.
    const int firstDate = pane.firstItem > 0 ? pane.bars[pane.firstItem - 1].date + 1 : 0;
    std::size_t next = std::ranges::lower_bound(items, firstDate, {}, &ChartInfoItem::date) - items.begin();
    for (int item = pane.firstItem; item < end && next < items.size(); ++item) {
        const std::size_t first = next;
        while (next < items.size() && items[next].date <= pane.bars[item].date)
            ++next;
        if (next == first)
            continue;
        hits.push_back(MarkHit(pane, item, first, next - first));
    }
    // What came out after the last bar stands in the place after it, while the last bar is on the screen.
    const int barCount = static_cast<int>(pane.bars.size());
    if (next < items.size() && end == barCount)
        hits.push_back(MarkHit(pane, barCount, next, items.size() - next));
}

void PlaceIntradayMarks(std::span<const ChartInfoItem> items, const chartkernel::ExternDrawPane& pane,
                        std::vector<ChartMarkHit>& hits)
{
    hits.clear();
    const int end = std::min<int>(pane.endItem, static_cast<int>(pane.bars.size()));
    if (pane.firstItem >= end || items.empty())
        return;
    const std::span<const analysisdata> visible = pane.bars.subspan(pane.firstItem, end - pane.firstItem);
    const int lastClose = std::ranges::max(visible | std::views::transform(BarMinute));
    std::size_t next = 0;
    // Items that belong to a bar off the screen on the left are passed over.
    if (pane.firstItem > 0) {
        const MinuteKey before = KeyOf(pane.bars[pane.firstItem - 1]);
        while (next < items.size() && KeyOf(items[next]) <= before)
            ++next;
    }
    // The session before the first bar: what came out after it closed, or on the weekend after it, waits for the
    // first bar.
    const int previousDay = PreviousTradingDay(pane.bars[pane.firstItem].date);
    for (int bar = pane.firstItem; bar < end && next < items.size(); ++bar) {
        const MinuteKey key = KeyOf(pane.bars[bar]);
        std::optional<std::size_t> first;
        for (; next < items.size() && KeyOf(items[next]) <= key; ++next) {
            const ChartInfoItem& item = items[next];
            const bool waited = item.date == key.date ||
                                (item.date >= previousDay && (IsWeekend(item.date) || MinuteOf(item) > lastClose));
            if (waited && !first)
                first = next;
        }
        if (first)
            hits.push_back(MarkHit(pane, bar, *first, next - *first));
    }
    // What came out after the last bar stands on it, while it is on the screen.
    if (next < items.size() && end == static_cast<int>(pane.bars.size())) {
        if (!hits.empty() && hits.back().bar == end - 1)
            hits.back().count += items.size() - next;
        else
            hits.push_back(MarkHit(pane, end - 1, next, items.size() - next));
    }
}

void PlaceMinuteMarks(std::span<const ChartInfoItem> items, const chartkernel::ExternDrawMinutePane& pane,
                      std::vector<ChartMarkHit>& hits)
{
    hits.clear();
    if (pane.dates.empty() || items.empty())
        return;
    const chartkernel::ExternDrawSessions& sessions = pane.sessions;
    const bool timed = sessions.count > 0;
    const int previousDay = PreviousTradingDay(pane.dates.front());
    std::size_t next = std::ranges::lower_bound(items, previousDay, {}, &ChartInfoItem::date) - items.begin();
    for (int day = 0; day < static_cast<int>(pane.dates.size()); ++day) {
        const int date = pane.dates[day];
        // Items of the days between this one and the one before it, or of the session before the chart.
        const int dayBefore = day == 0 ? previousDay - 1 : pane.dates[day - 1];
        for (; next < items.size() && items[next].date <= date; ++next) {
            const ChartInfoItem& item = items[next];
            int minute = 0;
            if (item.date == date)
                minute = timed ? std::clamp(MinuteOf(item), FirstOpen(sessions), LastClose(sessions)) : MinuteOf(item);
            else if (item.date > dayBefore && WaitsForNextDay(item, sessions))
                minute = timed ? FirstOpen(sessions) : 0;
            else
                continue;
            const int x = pane.xOfMinute(date, minute);
            ChartMarkHit* last = hits.empty() ? nullptr : &hits.back();
            if (last && last->bar == day && last->area.CenterPoint().x == x && last->first + last->count == next)
                *last = MarkHitAt(x, pane.chart, 0, day, last->first, last->count + 1);
            else
                hits.push_back(MarkHitAt(x, pane.chart, 0, day, next, 1));
        }
    }
}

std::vector<std::size_t> MinuteCursorItems(std::span<const ChartInfoItem> items,
                                           const chartkernel::ExternDrawMinutePane& pane, int date, int minute)
{
    std::vector<std::size_t> chosen;
    if (pane.dates.empty())
        return chosen;
    const chartkernel::ExternDrawSessions& sessions = pane.sessions;
    const bool timed = sessions.count > 0;
    const auto found = std::ranges::find(pane.dates, date);
    const std::size_t day = found == pane.dates.end() ? 0 : static_cast<std::size_t>(found - pane.dates.begin());
    const int dayBefore = day == 0 ? PreviousTradingDay(pane.dates.front()) - 1 : pane.dates[day - 1];
    const bool atOpen = timed && minute <= FirstOpen(sessions) + kCursorReach;
    const bool atAfternoon = timed && sessions.count > 1 && minute == sessions.opens[1];
    const bool atClose = timed && minute == LastClose(sessions);
    for (std::size_t n = 0; n < items.size() && chosen.size() < kMostCursorItems; ++n) {
        const ChartInfoItem& item = items[n];
        const int at = MinuteOf(item);
        bool listed = false;
        if (item.date == date) {
            listed = std::abs(at - minute) <= kCursorReach || (atOpen && at <= FirstOpen(sessions) + kCursorReach) ||
                     (atAfternoon && at >= sessions.closes[0] && at <= sessions.opens[1]) ||
                     (atClose && at > LastClose(sessions));
        } else if (timed && minute <= FirstOpen(sessions)) {
            listed = item.date > dayBefore && item.date < date && WaitsForNextDay(item, sessions);
        }
        if (listed)
            chosen.push_back(n);
    }
    return chosen;
}

void CVQKChartInfo::ExternDraw_SetSecurity(const chartkernel::ExternDrawSecurity& security)
{
    m_security = security;
    Reload();
    // The list showed the items of the security before.
    m_cursorBar = -1;
    HideCursorList();
}

std::uint32_t CVQKChartInfo::Switches() const
{
    return m_switches ? m_switches() : GetViewFlags();
}

bool CVQKChartInfo::ExternDraw_IsShown() const
{
    const std::uint32_t switches = Switches();
    const std::uint32_t mine = m_intraday ? Bit(IntradayNotices) | Bit(IntradayOtherInfo) | Bit(IntradayDiary)
                                          : Bit(KLineNotices) | Bit(KLineOtherInfo) | Bit(KLineDiary);
    return (switches & mine) != 0;
}

CVQKChartInfo::CVQKChartInfo(bool intraday, std::function<std::uint32_t()> switches, MarkFileRequest request)
    : m_intraday(intraday), m_switches(std::move(switches)), m_requestFile(std::move(request))
{
    LiveOverlays().push_back(this);
}

CVQKChartInfo::CVQKChartInfo(ByMinute, std::function<std::uint32_t()> switches, MarkFileRequest request)
    : m_intraday(true), m_byMinute(true), m_switches(std::move(switches)), m_requestFile(std::move(request))
{
    LiveOverlays().push_back(this);
}

CVQKChartInfo::~CVQKChartInfo()
{
    std::erase(LiveOverlays(), this);
}

void CVQKChartInfo::RepaintLateMarks()
{
    for (CVQKChartInfo* overlay : LiveOverlays())
        if (overlay->IsStale() && overlay->m_security.repaint)
            overlay->m_security.repaint();
}

void CVQKChartInfo::RequestSecurityFiles() const
{
    if (m_security.code.empty())
        return;
    NewsSecurity security;
    security.market = m_security.market;
    security.code = m_security.code;
    for (const std::string& path : {SecurityInfoTitles(security), SecurityLinks(security)}) {
        if (m_requestFile)
            m_requestFile(path);
        else if (CVQInfoCenterResource* resource = InfoResource())
            resource->RequestMarkFile(path);
    }
}

std::vector<ChartInfoItem> CVQKChartInfo::LoadItems(std::uint32_t switches) const
{
    // The diary is in memory; the security's files come from `ReadFilesBehind`.
    if (!m_loadedPosition) {
        std::vector<ChartInfoItem> diary;
        if (switches & Bit(m_intraday ? IntradayDiary : KLineDiary))
            diary = DiaryItems(m_security.market, m_security.code, m_intraday);
        SortByTime(diary);
        return diary;
    }
    // The service's items stand in for the files' announcements and links.
    const std::uint32_t information =
        m_intraday ? Bit(IntradayNotices) | Bit(IntradayOtherInfo) : Bit(KLineNotices) | Bit(KLineOtherInfo);
    std::vector<ChartInfoItem> items;
    const std::optional<int> market = ServiceMarketIndex(m_security.market);
    if (market && (switches & information))
        items = LoadServiceChartItems(
            InfoResource()->Sources(), {.code = m_security.code, .market = m_security.market, .marketIndex = *market},
            {.position = *m_loadedPosition, .intraday = m_intraday, .date = quotes::GetMarketDate(m_security.market)});
    if (switches & Bit(m_intraday ? IntradayDiary : KLineDiary))
        std::ranges::move(DiaryItems(m_security.market, m_security.code, m_intraday), std::back_inserter(items));
    SortByTime(items);
    return items;
}

void CVQKChartInfo::Reload()
{
    m_loadedSwitches = Switches();
    m_loadedRevision = DiaryIndex::Shared().Revision();
    m_loadedAt = Clock::Ticks();
    m_loadedPosition = ServiceMarkPosition();
    m_loadedFilesRevision = FilesRevision();
    m_loaded = LoadItems(m_loadedSwitches);
    // Read after the load, which may itself bring an index up to date.
    m_loadedServiceRevision = ServiceRevision();
    m_filesRead = 0;
    if (!m_loadedPosition) {
        // A reload of the same security shows the files' items as last read until they come again.
        const FilesKey key{m_security.market, m_security.code, m_loadedSwitches};
        if (std::exchange(m_fileItemsOf, key) != key)
            m_fileItems.clear();
        m_diaryItems = std::move(m_loaded);
        m_loaded = WithFileItems(m_diaryItems);
        ReadFilesBehind();
    }
    m_items = m_loaded;
    m_exRightsShown = {};
    m_hits.clear();
}

// In the order of a read of both on the window thread: the files' items, then the diary's, by time.
std::vector<ChartInfoItem> CVQKChartInfo::WithFileItems(std::span<const ChartInfoItem> diary) const
{
    std::vector<ChartInfoItem> items = m_fileItems;
    items.insert(items.end(), diary.begin(), diary.end());
    SortByTime(items);
    return items;
}

void CVQKChartInfo::ReadFilesBehind()
{
    // Numbered across the overlays: an answer finds its own even where another overlay took a closed one's place.
    static std::uint64_t reads = 0;
    m_filesRead = ++reads;
    if (!m_filesReader)
        m_filesReader = std::make_unique<ReadBehind>();
    m_filesReader->Run([number = m_filesRead, market = m_security.market, code = m_security.code, intraday = m_intraday,
                        switches = m_loadedSwitches] {
        auto items =
            std::make_shared<std::vector<ChartInfoItem>>(LoadSecurityFileItems(market, code, intraday, switches));
        PostToUiThread([number, items] {
            for (CVQKChartInfo* overlay : LiveOverlays()) {
                if (overlay->m_filesRead == number) {
                    // Once the files are in memory: the request looks them up and reads them where it is made.
                    overlay->RequestSecurityFiles();
                    return overlay->TakeFileItems(std::move(*items));
                }
            }
        });
    });
}

void CVQKChartInfo::TakeFileItems(std::vector<ChartInfoItem> items)
{
    m_filesRead = 0;
    m_fileItems = std::move(items);
    m_loaded = WithFileItems(m_diaryItems);
    m_items = m_loaded;
    m_exRightsShown = {};
    m_hits.clear();
    m_relistCursor = m_cursorList && m_cursorList->IsWindowVisible();
    if (m_security.repaint)
        m_security.repaint();
}

bool CVQKChartInfo::IsStale() const
{
    if (m_loadedSwitches != Switches() || m_loadedRevision != DiaryIndex::Shared().Revision())
        return true;
    // The security's files, and the service's kinds and indexes, come some time after the security was set.
    if (!m_loadedPosition && FilesRevision() != m_loadedFilesRevision)
        return true;
    const std::optional<int> position = ServiceMarkPosition();
    if (position != m_loadedPosition || (position && ServiceRevision() != m_loadedServiceRevision))
        return true;
    // The day's new announcements reach an intraday chart without a change of security.
    const std::int64_t since = Clock::Ticks() - m_loadedAt;
    return m_intraday && (since > kIntradayReloadMs || since < 0);
}

bool CVQKChartInfo::ExRightsShown() const
{
    if (m_intraday)
        return false;
    // Switches handed in stand for the module's settings, which are not there to be read.
    return m_switches || CVQInfoCenterResource::Instance().Settings().showExRights != 0;
}

void CVQKChartInfo::MergeExRights(std::span<const BaseData_FP> events)
{
    // The chart reads the table with the bars: it changes with the security or a full read, not with a repaint.
    const std::pair key{events.data(), events.size()};
    const bool shown = ExRightsShown();
    if (key == m_exRightsShown && shown == m_exRightsMerged)
        return;
    m_exRightsShown = key;
    m_exRightsMerged = shown;
    m_items = m_loaded;
    if (shown)
        std::ranges::move(ExRightsItems(events), std::back_inserter(m_items));
    SortByTime(m_items);
}

void CVQKChartInfo::ExternDraw_Draw(CDC& dc, const chartkernel::ExternDrawPane& pane)
{
    if (!pane.mainPane || m_byMinute)
        return;
    ReloadIfStale();
    MergeExRights(pane.exRights);
    if (m_intraday)
        PlaceIntradayMarks(m_items, pane, m_hits);
    else
        PlaceChartMarks(m_items, pane, m_hits);
    m_mainPane = pane.pane;
    m_mainPaneOrigin = pane.screenOrigin;
    if (std::exchange(m_relistCursor, false))
        RelistCursorBar();
    DrawHits(dc);
}

void CVQKChartInfo::ExternDraw_DrawMinutes(CDC& dc, const chartkernel::ExternDrawMinutePane& pane)
{
    if (!m_byMinute)
        return;
    ReloadIfStale();
    PlaceMinuteMarks(m_items, pane, m_hits);
    m_mainPane = 0;
    m_mainPaneOrigin = pane.screenOrigin;
    m_sessions = pane.sessions;
    m_dates.assign(pane.dates.begin(), pane.dates.end());
    if (std::exchange(m_relistCursor, false))
        RelistCursorMinute(pane);
    DrawHits(dc);
}

void CVQKChartInfo::ReloadIfStale()
{
    // Loading happens only when a switch or the diary changed, never for a plain repaint.
    if (!IsStale())
        return;
    Reload();
    // Items that come while the cursor stands on a mark (the security's files, a new diary entry) are listed in its
    // place once the marks are placed again: the list does not go from under the user.
    m_relistCursor = m_cursorList && m_cursorList->IsWindowVisible();
}

const ChartMarkHit* CVQKChartInfo::HitOnBar(int item) const
{
    const auto hit = std::ranges::find_if(
        m_hits, [&](const ChartMarkHit& each) { return each.pane == m_mainPane && each.bar == item; });
    return hit == m_hits.end() ? nullptr : &*hit;
}

void CVQKChartInfo::RelistCursorBar()
{
    if (const ChartMarkHit* hit = HitOnBar(m_cursorBar))
        ShowCursorList(*hit, CVQKrvNowCursor_MineList::Showing::Shown);
    else
        HideCursorList();
}

void CVQKChartInfo::RelistCursorMinute(const chartkernel::ExternDrawMinutePane& pane)
{
    const auto [date, minute] = m_cursorMinute;
    const std::vector<std::size_t> chosen = MinuteCursorItems(m_items, pane, date, minute);
    if (chosen.empty())
        HideCursorList();
    else
        ShowCursorList(chosen, m_cursorMinuteAt, CVQKrvNowCursor_MineList::Showing::Shown);
}

void CVQKChartInfo::DrawHits(CDC& dc) const
{
    for (const ChartMarkHit& hit : m_hits) {
        for (std::size_t n = 0; n < std::min(hit.count, kMostStacked); ++n) {
            const int bottom = hit.area.bottom - static_cast<int>(n) * kMarkSize;
            DrawMark(dc, m_items[hit.first + n].kind, {hit.area.left, bottom - kMarkSize + 1, hit.area.right, bottom});
        }
    }
}

const ChartMarkHit* CVQKChartInfo::HitAt(int pane, CPoint point) const
{
    const auto found = std::ranges::find_if(
        m_hits, [&](const ChartMarkHit& hit) { return hit.pane == pane && hit.area.Inflated(1, 1).PtInRect(point); });
    return found == m_hits.end() ? nullptr : &*found;
}

std::pair<std::string, CRect> CVQKChartInfo::ExternDraw_TipAt(int pane, CPoint point) const
{
    const ChartMarkHit* hit = HitAt(pane, point);
    if (!hit)
        return {};
    std::vector<std::string> titles;
    for (std::size_t n = 0; n < hit->count; ++n) {
        const ChartInfoItem& item = m_items[hit->first + n];
        // The chart drawn by minute tells when each item came out.
        titles.push_back(m_byMinute ? Format("%ld %02d:%02d:%02d\n%s", item.date, item.time / 10000,
                                             item.time / 100 % 100, item.time % 100, item.title)
                                    : ChartInfoTip(item));
    }
    return {Join(titles, "\n"), hit->area};
}

bool CVQKChartInfo::ExternDraw_DoubleClick(int pane, CPoint point)
{
    const ChartMarkHit* hit = HitAt(pane, point);
    if (!hit)
        return false;
    const auto opens = std::ranges::find_if(m_items.begin() + static_cast<std::ptrdiff_t>(hit->first),
                                            m_items.begin() + static_cast<std::ptrdiff_t>(hit->first + hit->count),
                                            [](const ChartInfoItem& item) { return item.kind != MarkKind::ExRights; });
    // An ex-rights mark only tells.
    if (opens == m_items.begin() + static_cast<std::ptrdiff_t>(hit->first + hit->count))
        return false;
    // A mark of several items lists them beside it.
    if (hit->count > 1) {
        ShowCursorList(*hit, CVQKrvNowCursor_MineList::Showing::Focused);
        if (m_cursorList && m_cursorList->IsWindowVisible())
            return true;
    }
    const ChartInfoItem& item = *opens;
    if (item.kind == MarkKind::Diary) {
        if (auto* diary = dynamic_cast<CVQSupWnd_HisLog*>(ActiveVQView(kDiaryViewId)))
            diary->ShowEntry(item.fileName);
        return true;
    }
    // The link view lists no service items: the browse view shows them.
    if (item.info.kind == kServerItem) {
        if (ActiveVQView(kBrowseViewId))
            ShowInBrowseView(item.info, {m_security.market, m_security.code});
        return true;
    }
    if (auto* links = dynamic_cast<CVQView_SeeMine*>(ActiveVQView(kInfoLinkViewId)))
        links->OpenItem(m_security.market, m_security.code, {}, item.info);
    return true;
}

bool CVQKChartInfo::ShowsListOnHover() const
{
    const InfoSettings& settings = CVQInfoCenterResource::Instance().Settings();
    return (m_intraday ? settings.intradayHover : settings.kLineHover) != 0;
}

bool CVQKChartInfo::ExternDraw_MouseMove(int pane, CPoint point)
{
    if (!ShowsListOnHover())
        return false;
    const ChartMarkHit* hit = HitAt(pane, point);
    if (!hit)
        return false;
    // The mark's list is up already: moving over the mark leaves it as it is.
    if (!ListsMark(*hit))
        ShowCursorList(*hit, CVQKrvNowCursor_MineList::Showing::Shown);
    return true;
}

bool CVQKChartInfo::ListsMark(const ChartMarkHit& hit) const
{
    const CVQKrvNowCursor_MineList* list = m_cursorList.get();
    if (!list || !list->IsWindowVisible() || list->Shown().empty())
        return false;
    const InfoItem& shown = list->Shown().front();
    const InfoItem first = ToListItem(m_items[hit.first]);
    return shown.date == first.date && shown.time == first.time && shown.title.view() == first.title.view();
}

void CVQKChartInfo::ShowCursorList(const ChartMarkHit& hit, CVQKrvNowCursor_MineList::Showing showing)
{
    std::vector<std::size_t> chosen(std::min(hit.count, kMostCursorItems));
    std::iota(chosen.begin(), chosen.end(), hit.first);
    ShowCursorList(chosen, {hit.area.CenterPoint().x, hit.area.bottom}, showing);
}

void CVQKChartInfo::HideCursorList()
{
    if (m_cursorList)
        m_cursorList->ShowWindow(false);
}

void CVQKChartInfo::ShowCursorList(std::span<const std::size_t> chosen, CPoint below,
                                   CVQKrvNowCursor_MineList::Showing showing)
{
    CVQMainFrame* frame = GetVQMainFrame();
    if (!m_cursorList && frame) {
        auto list = MakeWnd<CVQKrvNowCursor_MineList>();
        if (list->Create(frame, {}, WS_CHILD)) {
            list->SetWindowText("当前信息");
            m_cursorList = std::move(list);
        }
    }
    if (!m_cursorList)
        return;
    std::vector<InfoItem> items;
    for (const std::size_t n : chosen.first(std::min(chosen.size(), kMostCursorItems)))
        items.push_back(ToListItem(m_items[n]));
    using Context = CVQKrvNowCursor_MineList::Context;
    m_cursorList->ShowItems(std::move(items), {m_security.market, m_security.code},
                            m_intraday ? Context::Intraday : Context::KLine, below + m_mainPaneOrigin, showing);
}

void CVQKChartInfo::ExternDraw_CursorAtMinute(int date, int minute, CPoint at, bool shown)
{
    if (!shown) {
        m_cursorMinute = {-1, -1};
        HideCursorList();
        return;
    }
    m_cursorMinuteAt = at;
    if (std::exchange(m_cursorMinute, std::pair{date, minute}) == std::pair{date, minute})
        return;
    const chartkernel::ExternDrawMinutePane pane{.dates = m_dates, .sessions = m_sessions};
    const std::vector<std::size_t> chosen = MinuteCursorItems(m_items, pane, date, minute);
    if (chosen.empty()) {
        HideCursorList();
        return;
    }
    // With "移到图标上才显示" the list waits for the mouse over the mark.
    ShowCursorList(chosen, at,
                   ShowsListOnHover() ? CVQKrvNowCursor_MineList::Showing::Hidden
                                      : CVQKrvNowCursor_MineList::Showing::Shown);
    const auto told =
        std::ranges::find_if(chosen, [&](std::size_t n) { return m_items[n].kind != MarkKind::ExRights; });
    if (told != chosen.end())
        FollowInBrowseView(ToListItem(m_items[*told]), {m_security.market, m_security.code});
}

void CVQKChartInfo::ExternDraw_CursorAt(int item, bool shown)
{
    if (!shown) {
        if (m_cursorList)
            m_cursorList->ShowWindow(false);
        return;
    }
    if (item == m_cursorBar)
        return;
    m_cursorBar = item;
    const ChartMarkHit* hit = HitOnBar(item);
    if (!hit) {
        HideCursorList();
        return;
    }
    // The cursor fills the list; with the hover switch it waits for the mouse over the mark to come up. A list that is
    // up for the mark stays up when the cursor comes onto its bar at another place, as when older bars came in front.
    ShowCursorList(*hit, ShowsListOnHover() && !ListsMark(*hit) ? CVQKrvNowCursor_MineList::Showing::Hidden
                                                                : CVQKrvNowCursor_MineList::Showing::Shown);
    const auto items = std::span(m_items).subspan(hit->first, hit->count);
    const auto told =
        std::ranges::find_if(items, [](const ChartInfoItem& each) { return each.kind != MarkKind::ExRights; });
    if (told != items.end())
        FollowInBrowseView(ToListItem(*told), {m_security.market, m_security.code});
}

InfoItem ToListItem(const ChartInfoItem& item)
{
    if (item.kind == MarkKind::Notice || item.kind == MarkKind::Link) {
        InfoItem listed = item.info;
        if (item.kind == MarkKind::Link)
            listed.typeCode = kLinkItemType;
        return listed;
    }
    InfoItem listed{.stampDate = item.date,
                    .stampTime = item.time,
                    .date = item.date,
                    .time = item.time,
                    .title = CutText(item.title, sizeof(InfoItem::title) - 1),
                    .textOffset = -1,
                    .kind = kTextDocument};
    listed.typeCode = item.kind == MarkKind::Diary ? kDiaryItemType : kExRightsItemType;
    if (item.kind == MarkKind::Diary)
        listed.filePath = CutText(item.fileName, sizeof(InfoItem::filePath) - 1);
    return listed;
}

void RegisterChartOverlays()
{
    chartkernel::RegistExternDrawTemplate(chartkernel::kKLineOverlayTemplate,
                                          [] { return std::make_unique<CVQKChartInfo>(false); });
    chartkernel::RegistExternDrawTemplate(chartkernel::kIntradayOverlayTemplate,
                                          [] { return std::make_unique<CVQKChartInfo>(true); });
    chartkernel::RegistExternDrawTemplate(chartkernel::kMinuteOverlayTemplate,
                                          [] { return std::make_unique<CVQKChartInfo>(CVQKChartInfo::ByMinute{}); });
}

void UnregisterChartOverlays()
{
    chartkernel::UnregistExternDrawTemplate(chartkernel::kKLineOverlayTemplate);
    chartkernel::UnregistExternDrawTemplate(chartkernel::kIntradayOverlayTemplate);
    chartkernel::UnregistExternDrawTemplate(chartkernel::kMinuteOverlayTemplate);
}

}  // namespace tt::info
