#pragma once

// "成交明细": the trades of the current security, all of them, the big ones, or by price.

#include "charts/analysis/api/IntradaySettings.h"
#include "charts/analysis/api/RealChartList.h"
#include "frameworkapi/controls/TabStrip.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hub/api/Requests.h"

namespace tt::quotes::hongkong {

/// Which of today's streams holds a security's trades.
enum class TradeStream { Ticks, Matches, Steps };

/// The day stream that it is read from.
inline StreamKind KindOf(TradeStream stream)
{
    return stream == TradeStream::Steps     ? StreamKind::Steps
           : stream == TradeStream::Matches ? StreamKind::Matches
                                            : StreamKind::Ticks;
}

/// The stream of a quote's data kind: the single trades at Level 2, the matches at level 1, else the ticks.
TradeStream StreamOfQuote(const stock_hq& quote);

/// What the running totals of converted single trades have reached.
struct StepTotals {
    double volume = 0;
    double amount = 0;
};

/// Single trades as trade items: time, price, volume and side, with the day's volume and amount so far.
std::vector<VQTickData_Packet> TradesOfSteps(std::span<const VQStepData_Packet> steps, StepTotals& totals);

/// The trade detail window.
class CVQWndHKTickList : public CVQWnd, public DeskWindow {
public:
    /// The tabs, which are also the list's kinds.
    enum Tab { AllTrades, BigTrades, Distribution };
    static constexpr UINT kProperties = 33600;

    CVQWndHKTickList();
    ~CVQWndHKTickList() override;

    /// The security and its colours; the trades are read at once.
    void SetTickSource(stock_hq* quote, const charts::FieldColors* colors);
    Tab CurrentTab() const { return m_tab; }
    void SelectTab(Tab tab);
    charts::CVQWndRealChartList& List() { return m_list; }
    /// How many trades the list has been given.
    int TradesRead() const { return m_read; }

    void TakeDeskSettings(const DeskSettings& settings) override;
    bool RefreshFromDesk(const DeskSettings&) override;
    std::optional<DeskExport> ExportRows(const DeskSettings&) override;

    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void TimerReflash() override { Refresh(); }
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

private:
    /// Takes up the trades that are new; true when there were any.
    bool Refresh();
    void Restart();
    /// Adds newly read trades to the day's, which the list is given whole.
    void KeepTrades(std::span<const VQTickData_Packet> trades);
    void OpenSingleSecurity();
    int StreamCount(const stock_hq& quote) const;

    stock_hq* m_hostQuote = nullptr;
    stock_hq m_quote;
    charts::FieldColors m_colors;
    Tab m_tab = AllTrades;
    TradeStream m_stream = TradeStream::Ticks;
    StockPosition m_shown = kNoPosition;
    int m_read = 0;
    StepTotals m_stepTotals;
    std::vector<VQTickData_Packet> m_trades;
    RequestId m_request = kNoRequest;
    CDockViewTabCtrl m_tabs{this};
    charts::CVQWndRealChartList m_list;

    // Saved
    charts::VQPRICE_RCHARTSET m_chartSet;
    charts::VQPRICE_RCHARTCOLOR m_chartColors;
    std::uint32_t m_columns = 15;
};

}  // namespace tt::quotes::hongkong
