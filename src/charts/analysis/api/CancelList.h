#pragma once

// "新单撤单": the orders placed and cancelled at each price, as successive books tell them.

#include "charts/analysis/api/BoardSettings.h"
#include "charts/analysis/api/TickStream.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/Intraday.h"

#include <array>
#include <span>
#include <vector>

namespace tt::charts {

/// Volume placed (above 0) or cancelled (below 0) at one price of one side.
struct CancelEvent {
    std::uint32_t time = 0;  ///< seconds of the day
    std::int32_t price = 0;
    std::int64_t volume = 0;  ///< shares, never 0
    char side = 'B';          ///< 'B' the bids, 'S' the asks
    /// 1 the best level; of a cancel hidden behind a trade, 1 at the best price and else 0.
    std::uint8_t level = 0;

    bool operator==(const CancelEvent&) const = default;
};

/// The volumes of one minute, in shares.
struct CancelMinute {
    std::int32_t start = 0;  ///< seconds of the day
    std::int64_t cancelledBuy = 0, cancelledSell = 0, newBuy = 0, newSell = 0;
};

/// Works out, tick by tick, what was placed and what cancelled. Each tick is worked on once.
class TT_API CCancelStat {
public:
    virtual ~CCancelStat() = default;

    /// Takes further ticks of the day; with `reset` the day starts again with them.
    virtual void Process(const stock_hq& quote, std::span<const VQTickData_Packet> ticks, bool reset);

    const std::vector<CancelEvent>& Events() const { return m_events; }
    /// The minutes up to that of the last event, which is still open.
    const std::vector<CancelMinute>& Minutes() const { return m_minutes; }
    int ClosedMinutes() const { return std::max(static_cast<int>(m_minutes.size()) - 1, 0); }
    /// The minute that the events at that time count in, or -1 outside the sessions.
    int MinuteOf(std::uint32_t seconds) const;

private:
    struct Level {
        std::int32_t price = 0;
        std::int64_t volume = 0;
    };
    /// One side of the book, best price first, with the levels beyond the last tick's depth.
    struct Side {
        char name = 'B';
        std::vector<Level> levels;

        /// Whether price `a` is better than `b` on this side.
        bool Better(std::int32_t a, std::int32_t b) const { return name == 'B' ? a > b : a < b; }
        /// At or above the last price, as seen from this side.
        bool AtOrBeyond(std::int32_t price, std::int32_t last) const
        {
            return name == 'B' ? price >= last : price <= last;
        }
    };

    void ProcessTick(const stock_hq& quote, const VQTickData_Packet& tick);
    void DetectEvents(Side& side, const BookSide& fresh, const VQTickData_Packet& tick, bool otherSideEmpty);
    void DetectHiddenCancels(Side& side, const BookSide& fresh, const VQTickData_Packet& tick, std::uint32_t sideBit);
    static void UpdateBook(Side& side, const BookSide& fresh);
    void Add(const VQTickData_Packet& tick, std::int32_t price, std::int64_t volume, char side, int level);
    void AddToMinutes(const CancelEvent& event);

    std::vector<CancelEvent> m_events;
    std::vector<CancelMinute> m_minutes;
    Side m_bids{'B'};
    Side m_asks{'S'};
    exchange_time m_sessions;
    bool m_started = false;
    double m_previousVolume = 0;
    double m_previousAmount = 0;
    double m_traded = 0;
    double m_tradedAmount = 0;
};

/// The colours of the four kinds: new buys, new sells, cancelled buys, cancelled sells.
struct CancelColors {
    enum Kind { NewBuy, NewSell, CancelledBuy, CancelledSell };

    struct KindColors {
        COLORREF text = 0;
        COLORREF back = 0;
        COLORREF spare = 0;
    };
    std::array<COLORREF, 4> marks{0x40FF, 0x40FF00, 0xC0, 0xC000};
    std::array<KindColors, 4> kinds{{{0x40FF, 0, 0}, {0x40FF00, 0, 0}, {0xC0, 0, 0}, {0xC000, 0, 0}}};
    std::array<std::uint8_t, 4> penWidths{1, 1, 1, 1};

    static Kind KindOf(const CancelEvent& event);
};
static_assert(sizeof(CancelColors) == 68);

/// The four sums of a minute or a tick, in lots.
struct CancelTotals {
    std::int64_t newBuy = 0, newSell = 0, cancelledBuy = 0, cancelledSell = 0;
};

/// The sums of the events at exactly that second.
TT_API CancelTotals SumCancelsAt(std::span<const CancelEvent> events, std::uint32_t second, int lotSize);

/// "新单撤单". The quote, the settings and the chart stay the caller's.
class TT_API CVQWndCancelList : public CVQSelectList {
public:
    enum Command : UINT { kCopy = 32600, kClose, kProperties, kRefreshData = 32670 };

    CVQWndCancelList();
    ~CVQWndCancelList() override;

    /// With `ticks` the list works on those (a played day) instead of today's.
    void SetCancelStat(stock_hq* quote, std::span<const VQTickData_Packet> ticks = {});
    void SetRChartWnd(CWnd* chart) { m_chart = chart; }
    void SetListSet(const VQPRICE_PANCOLOR* color, const CancelColors* colors);
    /// Moves the cursor to the events of a time of the chart.
    void SetCursorOrder(int seconds, std::span<const VQTickData_Packet> ticks = {});
    /// Draws the marks of each minute, or of each tick from `first` to `last`, and a line of totals.
    void DrawCancelMarks(CDC& dc, bool perTick, const CRect& area, std::span<const VQTickData_Packet> ticks, int first,
                         int last, int xOffset, float xStep);

    const CCancelStat& Statistics() const { return m_stat; }

    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void TimerReflash() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    /// Docked, as wide as its shown columns.
    CSize GetLeastSize() override;

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;

private:
    static constexpr int kColumnSlots = 16;
    static constexpr StockPosition kRefresh = -2;

    void DrawCancelTotals(CDC& dc, const CRect& area, const CancelTotals& totals) const;
    CancelTotals MinuteTotals(int minute) const;

    std::array<std::int32_t, kColumnSlots> m_widths{44, 64, 56, 64, 36};  // a day has tens of thousands
    std::array<std::uint8_t, kColumnSlots> m_hidden{};
    stock_hq* m_quote = nullptr;
    std::span<const VQTickData_Packet> m_givenTicks;
    bool m_ticksGiven = false;
    TickStream m_stream;
    std::size_t m_givenProcessed = 0;
    StockPosition m_lastPosition = -1;
    int m_lotSize = 1;
    const VQPRICE_PANCOLOR* m_color = nullptr;
    CancelColors m_ownColors;
    const CancelColors* m_colors = &m_ownColors;
    CWnd* m_chart = nullptr;
    CCancelStat m_stat;

    bool m_perTick = false;
    std::span<const VQTickData_Packet> m_drawnTicks;
    int m_cursorIndex = -1;
    std::int64_t m_lastChartPaint = 0;
    CRect m_markArea;
};

}  // namespace tt::charts
