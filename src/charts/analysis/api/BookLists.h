#pragma once

// "挂单队列", the book as one column of prices with the deeper levels seen earlier in the day, and "逐笔委托", every
// single order of the day.

#include "charts/analysis/api/TickStream.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/Intraday.h"

#include <map>
#include <span>
#include <vector>

namespace tt::charts {

/// One price of the book. Levels count 1, 2 ... from the best ask up and -1, -2 ... from the best bid down; 0 is
/// the last trade.
struct AskBidRow {
    std::int32_t level = 0;
    std::int32_t price = 0;
    std::int64_t volume = 0;  ///< shares
    std::int32_t orders = 0;  ///< 0 when unknown

    bool operator==(const AskBidRow&) const = default;
};

/// The rows of the book, highest price first, and the row between the asks and the bids.
struct AskBidRows {
    std::vector<AskBidRow> rows;
    int middle = 0;
};

/// Follows the book of a day. The levels of earlier ticks that lay beyond every later book stay; each tick is
/// worked on once.
class TT_API AskBidBook {
public:
    /// Takes further ticks; with `reset` the day starts again. `levels` is the depth of the market.
    void Update(const stock_hq& quote, std::span<const VQTickData_Packet> ticks, bool reset, int levels);
    /// The rows, for the quote's last trade.
    AskBidRows Rows(const stock_hq& quote) const;

private:
    struct Depth {
        std::int64_t volume = 0;
        std::int32_t orders = 0;
    };
    /// The prices of one tick, best first.
    std::vector<AskBidRow> SideOf(const VQTickData_Packet& tick, bool ask) const;
    std::vector<AskBidRow> Current(const stock_hq& quote, const VQTickData_Packet& latest, std::size_t& middle) const;
    void Retire(const stock_hq& quote, const VQTickData_Packet& earlier, const VQTickData_Packet& latest);

    int m_levels = 5;
    bool m_onlyBest = false;
    std::optional<VQTickData_Packet> m_latest;
    std::map<std::int32_t, Depth> m_higherAsks;  ///< above every later book
    std::map<std::int32_t, Depth> m_lowerBids;   ///< below every later book
};

/// "挂单队列". With `SetShowMode(true)` the caller gives the ticks; otherwise today's are followed.
class TT_API CVQWndAskBidList : public CVQSelectList {
public:
    /// The colours: text and background of the last trade, the asks and bids within the market's depth, those
    /// beyond it, and the cursor.
    struct Colors {
        TextColors last{0xFFFFFF, 0}, ask{0x00FF00, 0}, bid{0x0000FF, 0}, outerAsk{0x008000, 0}, outerBid{0x000080, 0},
            cursor{0xFFFFFF, 0x603000};
    };

    void SetListData(stock_hq* quote, std::span<const VQTickData_Packet> ticks = {});
    void SetShowMode(bool callerTicks) { m_callerTicks = callerTicks; }
    void SetListSet(const Colors* colors);

    const AskBidRows& Shown() const { return m_rows; }

    int OnCreate() override;
    void OnDestroy() override;
    void TimerReflash() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnDrawOwnerCtrlItem(const CRect&, const ListCell&) override {}

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;

private:
    void Show();
    void Build(std::span<const VQTickData_Packet> ticks, bool reset);

    stock_hq* m_quote = nullptr;
    bool m_callerTicks = false;
    int m_levels = 5;
    AskBidBook m_book;
    AskBidRows m_rows;
    std::int64_t m_largestVolume = 1;
    TickStream m_stream;
    Colors m_ownColors;
    const Colors* m_colors = &m_ownColors;
};

/// "逐笔委托". The quote stays the caller's.
class TT_API CVQWndOrderList : public CVQSelectList {
public:
    ~CVQWndOrderList() override;

    void SetStockHQ(stock_hq* quote) { m_quote = quote; }
    std::span<const VQOrderData_Packet> Orders() const { return m_orders; }

    int OnCreate() override;
    void OnDestroy() override;
    void TimerReflash() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange&) override { Invalidate(); }
    void OnBeforeSaveRegistSaveData() override;

protected:
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;

private:
    static constexpr int kColumnSlots = 16;
    static constexpr StockPosition kAskAgain = -1, kReadAgain = -2;

    void ReadOrders(bool sameSecurity);

    stock_hq* m_quote = nullptr;
    StockPosition m_lastPosition = kAskAgain;
    quotes::RequestId m_request = quotes::kNoRequest;
    std::vector<VQOrderData_Packet> m_orders;
    std::array<std::int32_t, kColumnSlots> m_widths{30, 54, 54, 54, 30, 30, 60};  // a narrower code hides its title
    std::array<std::uint8_t, kColumnSlots> m_hidden{};
};

}  // namespace tt::charts
