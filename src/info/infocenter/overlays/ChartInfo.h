#pragma once

// The information marks on the charts: a security's announcements, links and diary entries, each at the first bar on
// or after its date. One overlay for the K-line charts, one for the intraday charts.

#include "base/ReadBehind.h"
#include "chartkernel/api/ExternDraw.h"
#include "frameworkapi/ui/Wnd.h"
#include "info/infocenter/CursorList.h"
#include "info/infocenter/InfoSources.h"
#include "info/infocenter/api/InfoRecords.h"

#include <memory>
#include <span>
#include <tuple>
#include <vector>

namespace tt::info {

/// What a mark stands for.
enum class MarkKind : std::uint8_t { Notice, Link, Diary, ExRights };

/// One dated item of the security.
struct ChartInfoItem {
    MarkKind kind = MarkKind::Notice;
    std::int32_t date = 0;  ///< yyyymmdd
    std::int32_t time = 0;  ///< hhmmss
    std::string title;
    std::string fileName;  ///< a diary entry's
    InfoItem info;         ///< an announcement's or link's
};

/// The announcements and links of a security that the switches let through, from its files, oldest first. Any thread
/// may read them; both files are read, shown or not.
std::vector<ChartInfoItem> LoadSecurityFileItems(std::string_view market, std::string_view code, bool intraday,
                                                 std::uint32_t markSwitches);

/// Which of the information service's items a chart marks, when the current information is one of its kinds.
struct ServiceMarks {
    int position = 0;       ///< the kind's information position, from `InfoSources::kFirstServerPosition`
    bool intraday = false;  ///< the dated list of the days before `date`; else the whole list
    int date = 0;           ///< yyyymmdd
};
/// The days before the trading date whose service items an intraday chart marks.
inline constexpr int kIntradayServiceDays = 21;

/// The service's items of a security that it marks for the charts, oldest first; the list comes from the cache
/// file while the kind's index shows no change.
std::vector<ChartInfoItem> LoadServiceChartItems(InfoSources& sources, SecurityInfoList security,
                                                 const ServiceMarks& marks);
/// The information position whose service items the charts mark: the current information when it is a kind of the
/// information service that serves the branch; nothing otherwise, and the marks come from the files.
std::optional<int> ServiceMarkPosition();

/// A drawn mark: where it is, and the items it stands for.
struct ChartMarkHit {
    CRect area;
    int pane = 0;
    int bar = 0;                       ///< the bar it stands on
    std::size_t first = 0, count = 0;  ///< in the overlay's items
};

/// The ex-rights items of a security's share changes: "分配方案:<plan> 流通股本:<before>→<after>".
std::vector<ChartInfoItem> ExRightsItems(std::span<const BaseData_FP> events);

/// An item as the lists show it, by its type: a link, a diary entry or an ex-rights event.
InfoItem ToListItem(const ChartInfoItem& item);

/// The tip of an item.
std::string ChartInfoTip(const ChartInfoItem& item);

/// Places the items on the visible bars in one walk over both, which are ordered by date: each item goes to the first
/// visible bar of its date or after it. `hits` is refilled, one per marked bar.
void PlaceChartMarks(std::span<const ChartInfoItem> items, const chartkernel::ExternDrawPane& pane,
                     std::vector<ChartMarkHit>& hits);
/// The same for intraday bars, by date and minute: an item goes to the first bar that ends at or after it, so that
/// one of the midday break stands on the afternoon's first bar. An item of an earlier day counts only from the
/// trading day before the first bar on, and only when it came out on a weekend or after the close: it stands on the
/// next day's first bar. Items after the last bar stand on it.
void PlaceIntradayMarks(std::span<const ChartInfoItem> items, const chartkernel::ExternDrawPane& pane,
                        std::vector<ChartMarkHit>& hits);

/// The same for the small intraday chart, which is drawn by day and minute: an item goes to its day at its minute,
/// held inside the sessions. An item between two days shown (or in the session before the first) counts only when it
/// came out on a weekend or after the close: it stands at the next day's open. Items after the last day shown are
/// not drawn. `bar` of a hit is the day's position among the days shown.
void PlaceMinuteMarks(std::span<const ChartInfoItem> items, const chartkernel::ExternDrawMinutePane& pane,
                      std::vector<ChartMarkHit>& hits);
/// The items that a cursor on a day and minute of that chart lists, by their position in `items`: those of the day
/// within two minutes of it; at the open those from before it and from between the days, at the afternoon's open
/// those of the midday break, at the close those after it.
std::vector<std::size_t> MinuteCursorItems(std::span<const ChartInfoItem> items,
                                           const chartkernel::ExternDrawMinutePane& pane, int date, int minute);

/// The most items that the cursor list shows for a bar.
inline constexpr std::size_t kMostCursorItems = 20;
/// An intraday chart reads its marks again after this long on the same security, for the day's new items.
inline constexpr std::int64_t kIntradayReloadMs = 600'000;

class CVQKChartInfo : public chartkernel::CVQExternDraw {
public:
    ~CVQKChartInfo() override;
    /// Paints the charts whose items may have come since they read them: a file of the security's, or a kind or an
    /// index of the information service.
    static void RepaintLateMarks();
    /// Asks the server for a security's file that the marks read, by its stored path.
    using MarkFileRequest = std::function<void(std::string_view path)>;
    /// The switches are the module's chart-mark settings unless `switches` gives them; the files are asked for
    /// through the module's status window unless `request` asks for them.
    explicit CVQKChartInfo(bool intraday, std::function<std::uint32_t()> switches = {}, MarkFileRequest request = {});
    /// The overlay of the small intraday chart, which is drawn by day and minute.
    struct ByMinute {};
    explicit CVQKChartInfo(ByMinute, std::function<std::uint32_t()> switches = {}, MarkFileRequest request = {});

    void ExternDraw_SetSecurity(const chartkernel::ExternDrawSecurity& security) override;
    void ExternDraw_Draw(CDC& dc, const chartkernel::ExternDrawPane& pane) override;
    std::pair<std::string, CRect> ExternDraw_TipAt(int pane, CPoint point) const override;
    bool ExternDraw_DoubleClick(int pane, CPoint point) override;
    bool ExternDraw_IsShown() const override;
    void ExternDraw_CursorAt(int item, bool shown) override;
    void ExternDraw_DrawMinutes(CDC& dc, const chartkernel::ExternDrawMinutePane& pane) override;
    void ExternDraw_CursorAtMinute(int date, int minute, CPoint at, bool shown) override;
    /// With "移到图标上才显示" the list of a mark comes up only while the mouse is over the mark.
    bool ExternDraw_MouseMove(int pane, CPoint point) override;

    const std::vector<ChartInfoItem>& Items() const { return m_items; }
    const std::vector<ChartMarkHit>& Hits() const { return m_hits; }
    /// "当前信息", made when a mark of several items is opened; null before.
    CVQKrvNowCursor_MineList* CursorList() const { return m_cursorList.get(); }
    /// Whether the next paint reads the items again: a switch or the diary changed, or an intraday chart's items are
    /// old.
    bool IsStale() const;

private:
    void Reload();
    void ReloadIfStale();
    /// The security's files are read on a worker: a busy disk holds a first read for most of a second.
    void ReadFilesBehind();
    void TakeFileItems(std::vector<ChartInfoItem> items);
    std::vector<ChartInfoItem> WithFileItems(std::span<const ChartInfoItem> diary) const;
    std::vector<ChartInfoItem> LoadItems(std::uint32_t switches) const;
    /// Asks for the security's files that the marks read, which a fresh installation does not have yet. The request
    /// looks them up and reads them, so it is made once the read behind the window has brought them into memory.
    void RequestSecurityFiles() const;
    void DrawHits(CDC& dc) const;
    void ShowCursorList(std::span<const std::size_t> chosen, CPoint below, CVQKrvNowCursor_MineList::Showing showing);
    void HideCursorList();
    void ShowCursorList(const ChartMarkHit& hit, CVQKrvNowCursor_MineList::Showing showing);
    /// The mark on a bar of the main pane, else null.
    const ChartMarkHit* HitOnBar(int item) const;
    /// The shown list anew, with the items just read, for the bar or minute that the cursor stands on.
    void RelistCursorBar();
    void RelistCursorMinute(const chartkernel::ExternDrawMinutePane& pane);
    /// Whether the list waits for the mouse over a mark ("移到图标上才显示").
    bool ShowsListOnHover() const;
    /// Whether the list is up with the items of a mark.
    bool ListsMark(const ChartMarkHit& hit) const;
    void MergeExRights(std::span<const BaseData_FP> events);
    std::uint32_t Switches() const;
    bool ExRightsShown() const;
    const ChartMarkHit* HitAt(int pane, CPoint point) const;

    bool m_intraday = false;
    bool m_byMinute = false;
    std::function<std::uint32_t()> m_switches;
    MarkFileRequest m_requestFile;
    chartkernel::ExternDrawSecurity m_security;
    std::uint32_t m_loadedSwitches = 0;
    int m_loadedRevision = -1;
    std::optional<int> m_loadedPosition;  ///< the service's kind whose items it marks
    int m_loadedServiceRevision = -1;
    int m_loadedFilesRevision = -1;
    std::int64_t m_loadedAt = 0;  ///< `Clock::Ticks` of the last load
    int m_cursorBar = -1;
    std::pair<int, int> m_cursorMinute{-1, -1};  ///< day and minute, on the chart drawn by minute
    CPoint m_cursorMinuteAt;                     ///< where its list stands
    bool m_relistCursor = false;                 ///< the items were read again while the list showed
    chartkernel::ExternDrawSessions m_sessions;  ///< of that chart, as painted last
    std::vector<std::int32_t> m_dates;           ///< the days it showed
    int m_mainPane = -1;
    CPoint m_mainPaneOrigin;              ///< on the screen, when it was painted last
    std::vector<ChartInfoItem> m_loaded;  ///< from the files and the diary
    std::vector<ChartInfoItem> m_items;   ///< with the ex-rights items, by date
    std::pair<const BaseData_FP*, std::size_t> m_exRightsShown{};
    std::vector<ChartMarkHit> m_hits;
    bool m_exRightsMerged = false;
    OwnedWnd<CVQKrvNowCursor_MineList> m_cursorList;
    std::unique_ptr<ReadBehind> m_filesReader;
    std::uint64_t m_filesRead = 0;  ///< the read whose answer is awaited; none when 0
    /// What the security's files gave, for the security and switches that they were read for.
    using FilesKey = std::tuple<std::string, std::string, std::uint32_t>;
    FilesKey m_fileItemsOf;
    std::vector<ChartInfoItem> m_fileItems;
    std::vector<ChartInfoItem> m_diaryItems;
};

/// Offers the overlays to the charts.
void RegisterChartOverlays();
void UnregisterChartOverlays();

}  // namespace tt::info
