#pragma once

// The charts under the basket list: the current basket's own security through today and over its history, with
// the CSI 300 drawn over it.

#include "chartkernel/api/ChartCommands.h"
#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/RealChart.h"
#include "trading/baskets/basketstore/api/Baskets.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::baskets {

/// The security that every basket chart is compared with, and shown while a basket has no quote. Texts that end
/// in a NUL, for the charts' text commands.
inline constexpr std::string_view kReferenceCode = "000300";
inline constexpr std::string_view kReferenceMarket = "SH";

/// The quote to show for a basket's security: its own, else the reference's.
stock_hq BasketQuote(std::string_view market, std::string_view code);

/// A chart of the basket plug-in: it shows a basket's security, refreshes itself every second while it is visible,
/// and has no chart menu.
template <class Chart>
class BasketChart : public Chart {
public:
    BasketChart() : m_quote(BasketQuote({}, {})) {}

    /// Shows the basket's security; one without a quote shows the reference.
    void SetCombQuote(std::string_view market, std::string_view code)
    {
        m_quote = BasketQuote(market, code);
        this->SetStockHQ(&m_quote);
    }
    const stock_hq& Shown() const { return m_quote; }

protected:
    static constexpr UINT kRefreshTimer = 10001;

    int OnCreate() override
    {
        if (Chart::OnCreate() < 0)
            return -1;
        // A price pane over a volume pane.
        this->SetChartLineNumber(2);
        this->ShowDataRect(true);
        // A basket has no news or links of its own to browse.
        this->UnregisterAccelerator(chartkernel::ChartCmd::BrowseInfo);
        this->UnregisterAccelerator(chartkernel::ChartCmd::InfoLink);
        SetCombQuote({}, {});
        this->SetTimer(kRefreshTimer, 1000);
        return 0;
    }

    void OnTimer(UINT id) override
    {
        // The hidden chart of the other tab waits.
        if (id == kRefreshTimer && this->IsWindowVisible())
            this->TimerReflash();
        Chart::OnTimer(id);
    }

    void OnPopupRMenu_Chart(CWnd*, UINT, CPoint) override {}

private:
    stock_hq m_quote;
};

/// The intraday chart of a basket.
class CVQWndZRTRealChart : public BasketChart<charts::CVQWndRealChart> {};
/// The day K-line chart of a basket.
class CVQWndZRTKChart : public BasketChart<charts::CVQWndKChart> {};

/// "分时走势" and "历史走势" of the current basket.
class CVQWnd_ShowCharts : public trading::CVQWnd_Base {
public:
    enum Page : int { kIntradayPage = 4000, kHistoryPage = 4001 };

    CVQWndZRTRealChart& Intraday() { return m_intraday; }
    CVQWndZRTKChart& History() { return m_history; }
    /// Both charts show the manager's current basket.
    void ShowCurrentBasket();

protected:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void ShowPage(int page) override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

private:
    /// Draws the reference over both charts.
    void Compare();

    CVQWndZRTKChart m_history;
    CVQWndZRTRealChart m_intraday;
};

}  // namespace tt::baskets
