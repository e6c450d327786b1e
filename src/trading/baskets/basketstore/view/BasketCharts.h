#pragma once

// The charts under the basket list: the current basket's own security through today and over its history, with
// the CSI 300 drawn over it.

#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/RealChart.h"
#include "trading/baskets/basketstore/api/Baskets.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::baskets {

/// The security that every basket chart is compared with, and shown while a basket has no quote. Texts that end
/// in a NUL, for the charts' text commands.
inline constexpr std::string_view kReferenceCode = "000300";
inline constexpr std::string_view kReferenceMarket = "SH";

/// The intraday chart of a basket: no chart menu.
class CVQWndZRTRealChart : public charts::CVQWndRealChart {
public:
    CVQWndZRTRealChart();
    /// Shows the basket's security; one without a quote shows the reference.
    void SetCombQuote(std::string_view market, std::string_view code);
    const stock_hq& Shown() const { return m_quote; }

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnPopupRMenu_Chart(CWnd*, UINT, CPoint) override {}

private:
    stock_hq m_quote;
};

/// The day K-line chart of a basket: no chart menu.
class CVQWndZRTKChart : public charts::CVQWndKChart {
public:
    CVQWndZRTKChart();
    void SetCombQuote(std::string_view market, std::string_view code);
    const stock_hq& Shown() const { return m_quote; }

protected:
    int OnCreate() override;
    void OnTimer(UINT id) override;
    void OnPopupRMenu_Chart(CWnd*, UINT, CPoint) override {}

private:
    stock_hq m_quote;
};

/// "分时走势" and "历史走势" of the current basket.
class CVQWnd_ShowCharts : public trading::CVQWnd_Base {
public:
    enum Page : int { kIntradayPage = 4000, kHistoryPage = 4001 };
    ~CVQWnd_ShowCharts() override;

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
