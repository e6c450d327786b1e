#pragma once

#include "charts/analysis/api/BoardSettings.h"
#include "charts/analysis/api/BrokerQueue.h"
#include "charts/analysis/api/SecurityWnd.h"
#include "frameworkapi/quoteengine/Streams.h"

namespace tt::charts {

/// The layout of the order queue. The analysis view saves it, like the fonts and the colours.
struct VQAB50_Set {
    std::int32_t sideBySide = 0;  ///< else the sell queue is above
    std::uint8_t lockHeight = 0;
    std::uint8_t lockWidth = 0;
    std::uint8_t embeddedSideBySide = 0;
    std::uint8_t ordersInRows = 0;
    std::int32_t lockedHeight = 0;
    std::int32_t lockedWidth = 0;
};
static_assert(sizeof(VQAB50_Set) == 16);

struct VQAB50_Font {
    FontSetting title;
    FontSetting data;
};
static_assert(sizeof(VQAB50_Font) == 72);

/// What became of a waiting order.
enum class OrderMark : std::uint8_t { None, PartlyFilled, Filled, New, Cancelled };

/// The colours of one side's queue.
struct QueueSideColors {
    COLORREF title, movedTitle, titleBack, movedBack;
    std::array<COLORREF, 6> text;  ///< by OrderMark
    std::array<COLORREF, 6> back;
    COLORREF border = 0xA0A0A0;
};

struct VQAB50_Color {
    QueueSideColors sell{0x00FF00,
                         0x00FF00,
                         0,
                         0x004000,
                         {0x00FF00, 0x0000FF, 0x00FF00, 0xFF0000, 0x00FFFF},
                         {0, 0x00FFFF, 0x004040, 0xFF00FF}};
    QueueSideColors buy{0x0000FF,
                        0x0000FF,
                        0,
                        0x000040,
                        {0x0000FF, 0xFF0000, 0xFFFFFF, 0xFF0000, 0x00FFFF},
                        {0, 0x00FFFF, 0x0080FF, 0xFF00FF}};
    COLORREF sellSeparator = 0x606060;
    COLORREF buySeparator = 0x606060;
};
static_assert(sizeof(VQAB50_Color) == 144 && offsetof(VQAB50_Color, buy) == 68);

struct MarkedOrder {
    std::int32_t volume = 0;
    OrderMark mark = OrderMark::None;

    bool operator==(const MarkedOrder&) const = default;
};

/// The fresh orders of a price, marked against those before. Orders that have been filled since stand in front.
TT_API std::vector<MarkedOrder> CalcABQueueChangeType(std::span<const std::int32_t> before,
                                                      std::span<const std::int32_t> fresh);

/// "委托队列": the single orders that wait at the best prices, with what has just happened to them.
class TT_API CVQWndAB50 : public SecurityWnd {
public:
    /// The quote stays the caller's, like the settings. `book` is shown in place of today's queues.
    void SetStockHQ(stock_hq* quote, const KrvDynamicData_AB200data* book = nullptr);
    void SetAB50Set(VQAB50_Set* set, const VQAB50_Font* font, const VQAB50_Color* color,
                    const FieldColors* fieldColors);
    /// Inside another window it has a layout of its own and no size to lock.
    void SetEmbedded() { m_embedded = true; }
    ~CVQWndAB50() override;

    /// For a Hong Kong security the window holds its broker queues instead.
    void CreateHKBrokerQueueWnd();
    CVQWndHKSecDetailQueue* BrokerQueue() const { return m_brokers.get(); }

    void TimerReflash() override;
    void OnDraw(CDC& dc) override;
    void OnSetVQWndDockSize() override;
    /// Wide enough for the longest part of a level's title and an order: narrower, the title is cut.
    CSize GetLeastSize() override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

private:
    struct ShownLevel {
        QueueLevel level;
        std::vector<MarkedOrder> orders;
        int priceMove = 0;
        int idleRefreshes = 0;

        void Take(QueueLevel fresh);
    };

    std::vector<QueueLevel> ReadQueues(bool ask) const;
    bool IsSideBySide() const { return m_embedded ? m_set->embeddedSideBySide : m_set->sideBySide; }
    void DrawSide(CDC& dc, bool ask, const CRect& half) const;
    /// Returns the height that the title takes: a narrow window wraps it.
    int DrawLevelTitle(CDC& dc, bool ask, int level, const CRect& area) const;
    int DrawABQueue(CDC& dc, const ShownLevel& shown, const QueueSideColors& colors, const CRect& area) const;

    const KrvDynamicData_AB200data* m_book = nullptr;
    VQAB50_Set* m_set = nullptr;
    const VQAB50_Font* m_font = nullptr;
    const VQAB50_Color* m_color = nullptr;
    const FieldColors* m_fieldColors = nullptr;
    bool m_embedded = false;
    StockPosition m_shownPosition = kNoPosition;
    std::vector<ShownLevel> m_asks;
    std::vector<ShownLevel> m_bids;
    OwnedWnd<CVQWndHKSecDetailQueue> m_brokers;
    /// As the docking was last told: a Hong Kong security's brokers need another width than a mainland one's queues.
    int m_leastWidth = 0;
};

}  // namespace tt::charts
