#pragma once

// "盘口明细": a row for each quote of the day, with the board and the order queues as they stood at the cursor.

#include "charts/analysis/api/DrawPricePan.h"
#include "charts/analysis/api/OrderQueueWnd.h"
#include "charts/analysis/api/TickStream.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/Intraday.h"

#include <memory>
#include <span>
#include <vector>

namespace tt::charts {

/// What one tick changed, beside the tick itself. Sums are wide: a day's amounts and books outgrow 32 bits.
struct DynTickRow {
    VQTickData_Packet tick;
    std::int64_t totalVolume = 0;  ///< lots; of an index the amount in hundreds
    std::int64_t volume = 0;       ///< shares since the last tick
    std::int64_t amount = 0;       ///< since the last tick; of a contract the change of open interest
    std::int64_t trades = 0;       ///< since the last tick
    double settlement = 0;         ///< of a contract: its settlement or average price
    double buyRatio = 0;           ///< of the buys in what was bought and sold, 0 to 1
    std::int64_t bookBalance = 0;  ///< bid minus ask volume of the best five levels
    std::int64_t bidVolume5 = 0, askVolume5 = 0;
    double bidValue5 = 0, askValue5 = 0;
    double lotsPerTrade = 0;
    double volumeRatio = 0;
    std::int64_t opened = 0, closed = 0, swapped = 0;  ///< of a contract
};

/// Which columns a security gets.
enum class DynTickMode { Index = 0, Security = 1, Contract = 2 };
TT_API DynTickMode DynTickModeOf(const stock_hq& quote);

/// Elapsed trading seconds at a time of the day, at least a minute.
TT_API int TradingSecondsAt(int seconds, const exchange_time& sessions);

/// Builds the rows of a day as its ticks arrive. Each tick is worked on once.
class TT_API DynTickRows {
public:
    /// Takes further ticks; with `reset` the day starts again.
    void Update(const stock_hq& quote, std::span<const VQTickData_Packet> ticks, bool reset, int tradingMinutes);
    const std::vector<DynTickRow>& Rows() const { return m_rows; }

private:
    std::vector<DynTickRow> m_rows;
    bool m_started = false;
    double m_volume = 0, m_amount = 0;
    std::uint32_t m_trades = 0;
    std::int64_t m_openInterest = 0;
};

/// The changes of each level since the last row with another book, in lots.
TT_API void CalcLevelChanges(std::span<const DynTickRow> rows, std::size_t position, stock_hq& board);
/// The quote as it stood at a row: its price, its book and its totals.
TT_API stock_hq BuildBoardSnapshot(const stock_hq& quote, std::span<const DynTickRow> rows, std::size_t position,
                                   bool level2);
/// The queues at or before a time; zeros where none had been seen.
TT_API KrvDynamicData_AB200data QueuesAt(std::span<const VQAB50Data_Packet> queues, int seconds);

/// "盘口明细".
class TT_API CVQWndDynTickList : public CVQSelectList {
public:
    enum Command : UINT {
        kCopy = 32600,
        kClose,
        kProperties,
        kCompactTen,
        kClassicFive,
        kClassicTen,
        kShowQueue,
        kPlaceQueue,
        kFitDock,  ///< the board's height changed: the dock lays the window out again
        kShowRemainders = 32639,
        kShowTotals = 32640,
        kRefreshData = 32670,
    };

    CVQWndDynTickList();
    ~CVQWndDynTickList() override;

    void SetShowMode(bool history) { m_history = history; }
    void SetListSet(const BoardLook& look);
    void SetOwners(VQAB50_Set* set, const VQAB50_Font* font, const VQAB50_Color* color);
    /// Takes the quote to follow, and loads what is new of it.
    void SetListData(stock_hq* quote);
    /// Shows these ticks: a played day's.
    void ReadListData(std::span<const VQTickData_Packet> ticks, bool reset = true);
    /// The order queues of a played day; the caller keeps them.
    void SetHistoryData(std::span<const VQAB50Data_Packet> queues);
    std::span<const VQAB50Data_Packet> HistoryQueues() const { return m_queues; }
    void SetCursorTime(int seconds);

    const DynTickRows& Rows() const { return m_rows; }
    DynTickMode Mode() const { return m_mode; }
    const stock_hq& Snapshot() const { return m_snapshot; }
    CVQWndAB50* QueueWindow() const { return m_queueWindow.get(); }

    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void TimerReflash() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnBeforeSaveRegistSaveData() override;
    /// Docked, high enough for the whole board beside the rows.
    CSize GetLeastSize() override { return {0, m_boardHeight}; }

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnChangedSelectItem(int line) override;

private:
    static constexpr int kModes = 3, kColumnSlots = 40;

    void MakeColumns();
    void KeepColumnState();
    void CloseRequests();
    bool ShowsLevel2Board() const;
    bool ShowsQueue() const;
    void PlaceQueueWindow();
    void LoadQueues(bool newSecurity);
    /// Today's queues are read whole at the next refresh.
    void ForgetQueues();
    CRect SplitterRect() const;

    stock_hq* m_quote = nullptr;
    stock_hq m_snapshot;
    KrvDynamicData_AB200data m_queueBlock;
    DynTickRows m_rows;
    DynTickMode m_mode = DynTickMode::Security;
    bool m_modeSet = false;
    std::uint32_t m_columnsOf = ~0u;  ///< the type whose columns are shown
    bool m_history = false;
    StockPosition m_lastPosition = -1;
    std::string m_lastCode;
    TickStream m_ticks;
    std::vector<VQAB50Data_Packet> m_ownQueues;
    std::span<const VQAB50Data_Packet> m_queues;
    quotes::RequestId m_queueRequest = quotes::kNoRequest;
    bool m_queuesAsked = false;
    std::int64_t m_lastReload = -1'000'000;

    std::array<std::array<std::int32_t, kColumnSlots>, kModes> m_widths{};
    std::array<std::array<std::uint8_t, kColumnSlots>, kModes> m_hidden{};

    BoardLook m_look;
    std::unique_ptr<OwnBoardData> m_ownLook;
    VQAB50_Set* m_queueSet = nullptr;
    const VQAB50_Font* m_queueFont = nullptr;
    const VQAB50_Color* m_queueColor = nullptr;
    std::unique_ptr<CVQDrawPricePan> m_board;
    int m_boardHeight = 0;  ///< with the time above it, as last laid out
    OwnedWnd<CVQWndAB50> m_queueWindow;
    CRect m_queueArea;
    bool m_dragging = false;
};

}  // namespace tt::charts
