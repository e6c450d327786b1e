#pragma once

// The broker windows: the broker table, the tracking of one broker through the queues ("经纪跟踪") and the ranking of
// the busiest seats ("活跃经纪").

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/ui/KeyTable.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hongkong/lists/BrokerRows.h"
#include "quotes/hub/api/Requests.h"

#include <array>

namespace tt {
class PropertyGroup;
}

namespace tt::quotes::hongkong {

/// The commands of the broker windows' keys.
namespace BrokerCmd {
enum : UINT {
    NextList = 32204,      ///< Tab
    PreviousList = 32207,  ///< Shift+Tab
    Close = 32212,         ///< Esc
    Properties = 32661,
    OpenTarget = kOpenDeskWindow,  ///< posted to the view when a row was double-clicked for a window of its own
    TrackSeat = 1,                 ///< to the broker tracking view, with the `HKBrokerRow` to follow
};
}

/// The colours of the broker lists' scroll bars, as the broker windows start with them.
VQFC_VQSCROLLCOLORSET BrokerScrollColors();

/// The rows of a scroll-bar colour page.
void AddScrollRows(PropertyGroup& rows, VQFC_VQSCROLLCOLORSET& colors);

/// Keeps a list's fonts, colours and layout as save data `first`, `first + 1` and `first + 2` of `owner`.
void KeepListLook(CVQDataChannelCtrl& owner, CVQListCtrl& list, int first);

/// The module's market number for broker requests.
inline constexpr int kBrokerMarket = 6;

/// Closes the window in the desk's main view, or hides the view that holds it elsewhere.
void CloseBrokerWindow(CWnd& window);

/// The broker seats with their queue counts.
class CVQWndHKBrokerList : public CVQSelectList {
public:
    /// With `buysFirst` the buy column stands before the sell column.
    explicit CVQWndHKBrokerList(bool buysFirst = true) : m_buysFirst(buysFirst) {}

    /// Merges the queue counts and orders the rows; the cursor stays on its seat.
    void SetBrokerActivity(BrokerOrder order, std::span<const VQHQHKBrokerDebug_Index> activity);
    /// A double click then copies the seat's code to `buffer` and asks the view to open window `windowId`.
    void SetTarget(int windowId, std::string* buffer);
    /// Reads the broker table when it has changed, with the last activity merged in.
    void LoadTable();
    std::span<const HKBrokerRow> Seats() const { return m_rows; }
    /// Defines the columns anew, after a change of language.
    void SetColumns();

    std::array<std::int32_t, 8> widths{30, 30, 50, 30, 30};

    int OnCreate() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnChangeLanguage() override { SetColumns(); }
    void TimerReflash() override;

protected:
    /// Digits find a seat by its code.
    void OnChar(UINT character) override;
    void OnChangeInput(const std::string& text) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDblClkOnListRecord(int line) override;

private:
    void ShowRows(std::vector<HKBrokerRow> rows, std::string_view cursorCode);
    std::string CursorCode() const;

    bool m_buysFirst;
    std::vector<HKBrokerRow> m_rows;
    std::optional<std::pair<int, std::size_t>> m_tableSeen;  ///< update count and size
    std::vector<VQHQHKBrokerDebug_Index> m_activity;         ///< the last that was set, merged into a new table
    BrokerOrder m_order = BrokerOrder::ByCode;
    int m_targetId = 0;
    std::string* m_targetBuffer = nullptr;
};

/// One side of the tracked seat's queues.
class CVQWndHKBrokerDebugList : public CVQSelectList {
public:
    explicit CVQWndHKBrokerDebugList(QueueSide side) : m_side(side) {}

    QueueSide Side() const { return m_side; }
    /// Shows the entries of its side.
    void ShowEntries(std::span<const VQHQHKBrokerDebug_Packet> entries);
    /// A double click then fills `quote` and asks the view to open window `windowId`.
    void SetTarget(int windowId, stock_hq* quote);

    std::array<std::int32_t, 8> widths{20, 42, 60, 48, 36};

    int OnCreate() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnDrag(CPoint pressPoint) override;

private:
    std::optional<quotes::VQLPARAM_STOCKCODE> SelectedStock() const;

    QueueSide m_side;
    int m_targetId = 0;
    stock_hq* m_targetQuote = nullptr;
};

/// "经纪跟踪": the broker table on the left; on the right the seats of the picked broker, and under them the buy and
/// sell queues in which the seat under the cursor stands.
class CVQWndHKBrokerDebug : public CVQSelectList, public DeskWindow {
public:
    CVQWndHKBrokerDebug();
    ~CVQWndHKBrokerDebug() override;

    /// The broker table picked a seat: its broker's seats are tracked.
    void TrackBroker(std::span<const HKBrokerRow> table, const HKBrokerRow* picked);
    /// Follows the seat with this code, as if it had been picked in the broker table.
    void TrackSeat(std::string_view code);

    std::span<const HKBrokerRow> TrackedSeats() const { return m_tracked; }
    CVQWndHKBrokerList& BrokerTable() { return m_table; }
    CVQWndHKBrokerDebugList& BuyList() { return m_buys; }
    CVQWndHKBrokerDebugList& SellList() { return m_sells; }
    quotes::RequestId IndexRequest() const { return m_indexRequest; }
    quotes::RequestId DetailRequest() const { return m_detailRequest; }

    void TakeDeskSettings(const DeskSettings& settings) override;

    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void OnSize(CSize size) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;

protected:
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnChangedSelectItem(int line) override;

private:
    enum class Drag { None, TableEdge, ListEdge };
    struct Layout {
        CRect table, tracked, buys, sells;
    };

    Layout Arrange() const;
    void PlaceLists();
    Drag EdgeAt(CPoint point) const;
    void RefreshIndex();
    void RefreshDetail();
    void RequestIndex();
    void ReleaseRequests();
    void FocusNext(bool forward);

    CVQWndHKBrokerList m_table{true};
    CVQWndHKBrokerDebugList m_sells{QueueSide::Sell};
    CVQWndHKBrokerDebugList m_buys{QueueSide::Buy};
    std::vector<HKBrokerRow> m_tracked;
    std::string m_lastTracked;
    std::string m_lastRequested;
    quotes::RequestId m_indexRequest = quotes::kNoRequest;
    quotes::RequestId m_detailRequest = quotes::kNoRequest;
    std::optional<int> m_stamp;
    int m_refreshes = 0;
    std::optional<std::int64_t> m_lastReload;
    std::string* m_deskBroker = nullptr;

    // Saved
    VQFC_VQSCROLLCOLORSET m_scrollColors = BrokerScrollColors();
    std::int32_t m_tableWidth = 200;
    std::int32_t m_trackedHeight = 160;
    std::array<std::int32_t, 4> m_trackedWidths{42, 30, 30, 0};
    Drag m_drag = Drag::None;
};

/// "活跃经纪": the seats by their sell queues on the left, by their buy queues on the right.
class CVQWndHKBrokerHot : public CVQWnd, public DeskWindow {
public:
    CVQWndHKBrokerHot();
    ~CVQWndHKBrokerHot() override;

    CVQWndHKBrokerList& SellRanking() { return m_sells; }
    CVQWndHKBrokerList& BuyRanking() { return m_buys; }
    quotes::RequestId IndexRequest() const { return m_request; }

    void TakeDeskSettings(const DeskSettings&) override {}

    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    void TimerReflash() override;
    void OnTimer(UINT id) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnChangeLanguage() override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

private:
    /// Reads the index when it is due; true when the rankings changed.
    bool RefreshIndex();
    void ApplyLook();

    VQFC_VQSCROLLCOLORSET m_scrollColors = BrokerScrollColors();
    CVQWndHKBrokerList m_sells{false};
    CVQWndHKBrokerList m_buys{true};
    quotes::RequestId m_request = quotes::kNoRequest;
    std::optional<int> m_stamp;
    int m_refreshes = 0;
    std::optional<std::int64_t> m_lastReload;
};

}  // namespace tt::quotes::hongkong
