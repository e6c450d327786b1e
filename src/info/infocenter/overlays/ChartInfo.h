#pragma once

// The information marks on the charts: a security's announcements, links and diary entries, each at the first bar on
// or after its date. One overlay for the K-line charts, one for the intraday charts.

#include "chartkernel/api/ExternDraw.h"
#include "frameworkapi/ui/Wnd.h"
#include "info/infocenter/CursorList.h"
#include "info/infocenter/api/InfoRecords.h"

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

/// The items of a security that the switches let through, oldest first.
std::vector<ChartInfoItem> LoadChartInfoItems(std::string_view market, std::string_view code, bool intraday,
                                              std::uint32_t markSwitches);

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

/// The most items that the cursor list shows for a bar.
inline constexpr std::size_t kMostCursorItems = 20;
/// An intraday chart reads its marks again after this long on the same security, for the day's new items.
inline constexpr std::int64_t kIntradayReloadMs = 600'000;

class CVQKChartInfo : public chartkernel::CVQExternDraw {
public:
    ~CVQKChartInfo() override;
    /// The switches are the module's chart-mark settings unless `switches` gives them.
    explicit CVQKChartInfo(bool intraday, std::function<std::uint32_t()> switches = {})
        : m_intraday(intraday), m_switches(std::move(switches))
    {
    }

    void ExternDraw_SetSecurity(const chartkernel::ExternDrawSecurity& security) override;
    void ExternDraw_Draw(CDC& dc, const chartkernel::ExternDrawPane& pane) override;
    std::pair<std::string, CRect> ExternDraw_TipAt(int pane, CPoint point) const override;
    bool ExternDraw_DoubleClick(int pane, CPoint point) override;
    bool ExternDraw_IsShown() const override;
    void ExternDraw_CursorAt(int item, bool shown) override;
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
    void ShowCursorList(const ChartMarkHit& hit, CVQKrvNowCursor_MineList::Showing showing);
    /// Whether the list waits for the mouse over a mark ("移到图标上才显示").
    bool ShowsListOnHover() const;
    void MergeExRights(std::span<const BaseData_FP> events);
    std::uint32_t Switches() const;
    bool ExRightsShown() const;
    const ChartMarkHit* HitAt(int pane, CPoint point) const;

    bool m_intraday = false;
    std::function<std::uint32_t()> m_switches;
    chartkernel::ExternDrawSecurity m_security;
    std::uint32_t m_loadedSwitches = 0;
    int m_loadedRevision = -1;
    std::int64_t m_loadedAt = 0;  ///< `Clock::Ticks` of the last load
    int m_cursorBar = -1;
    int m_mainPane = -1;
    CPoint m_mainPaneOrigin;              ///< on the screen, when it was painted last
    std::vector<ChartInfoItem> m_loaded;  ///< from the files and the diary
    std::vector<ChartInfoItem> m_items;   ///< with the ex-rights items, by date
    std::pair<const BaseData_FP*, std::size_t> m_exRightsShown{};
    std::vector<ChartMarkHit> m_hits;
    bool m_exRightsMerged = false;
    OwnedWnd<CVQKrvNowCursor_MineList> m_cursorList;
};

/// Offers the overlays to the charts.
void RegisterChartOverlays();
void UnregisterChartOverlays();

}  // namespace tt::info
