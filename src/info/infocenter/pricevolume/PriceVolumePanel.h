#pragma once

// "价量分析" (window 4202), beside a K-line chart: the cost distribution of the visible bars on the tab "成本", and
// on the tab "资金" the day's and the last month's money by order size, when an analysis service serves it. The
// chart pushes its bars, cursor and axis to the window; the window only asks it for the row of a price.

#include "frameworkapi/framework/VQWnd.h"
#include "info/infocenter/pricevolume/CostDistribution.h"
#include "info/infocenter/pricevolume/FundShares.h"

namespace tt::info {

inline constexpr int kPriceVolumeWndId = 4202;
/// The template name under which analysis views find the window.
inline constexpr std::string_view kPriceVolumeTemplate = "价量分析";

/// Whether the user's settings offer the window; "MINEPRCVOL" other than 0 keeps it out.
bool OffersPriceVolumePanel();
/// Offers the window to the analysis views, when the settings do.
void RegisterPriceVolumePanel();

/// The look of the cost tab.
struct CostLook {
    COLORREF priceLine = 0xFFFFFF;
    COLORREF backTop = 0x808000, backBottom = 0x808000;
    COLORREF losing = 0x0000FF, winning = 0x00FF00;  ///< the cursor's chips below and at or above the price
    COLORREF chips = 0xFF0000;
    COLORREF text = 0xFFFFFF;
    COLORREF region = 0x00FFFF;
    COLORREF costLine = 0x00FFFF, regionAverageLine = 0xFFFFFF;
    COLORREF rangeText = 0x9BFFFF;
    std::int32_t followChartAxis = 1;
    std::int32_t westEastBack = 0;
    std::int32_t fromRight = 0;
    std::int32_t showRanges = 0;
    std::int32_t fixedWidth = 0;  ///< keep `dockWidth` rather than share the view by ratio
    std::int32_t dockWidth = 120;
    CostRanges ranges = {5, 10, 20, 30};
};

/// The look of the fund tab.
struct FundLook {
    COLORREF backTop = 0, backBottom = 0, border = 128;
    COLORREF axis = 0x808080, text = 0xDCDCDC;
    COLORREF spanCaption = 0xDCDCDC, spanCaptionBack = 0x373737;
    std::int32_t barColoredTexts = 1;
    COLORREF bought = 0x0000FF, sold = 0x006000, inflow = 0x0000FF, outflow = 0x006000;
    COLORREF boughtLight = 0x00FFFF, soldLight = 0x00FF00, inflowLight = 0x00FFFF, outflowLight = 0x00FF00;
    enum BarStyle : std::int32_t { Round = 0, CrystalLeft = 1, CrystalRight = 2 };
    std::int32_t barStyle = Round;
};

/// Paints one bar of the fund tab in its style: round, or a crystal whose light side is the left or the right.
void DrawFundBar(CDC& dc, const CRect& bar, COLORREF color, COLORREF light, FundLook::BarStyle style);

/// The panel behind "资金": the shares of the cursor's day and of its span, as four groups of bars.
class CVQWnd_KFundPan : public CVQWnd {
public:
    explicit CVQWnd_KFundPan(const FundLook& look) : m_look(look) {}
    void SetShares(const FundShareBlock& shares);
    const FundShareBlock& Shares() const { return m_shares; }

protected:
    void OnDraw(CDC& dc) override;

private:
    struct Scale {
        int base;    ///< the line the bars stand on or hang from
        int height;  ///< of the largest bar
    };
    void DrawTurnover(CDC& dc, const FundShareGroup& group, Scale scale, bool labels) const;
    void DrawNetFlow(CDC& dc, const FundShareGroup& group, Scale scale) const;
    int ColumnX(int column) const;

    const FundLook& m_look;
    FundShareBlock m_shares;
    CRect m_area;
};

class CVQWndKChartPV : public CVQWnd {
public:
    enum Command : UINT { Properties = 17459 };
    enum Tab : std::int32_t { CostTab = 0, FundTab = 1 };

    using CVQWnd::SetVQData;
    CommandValue SetVQData(std::string_view name, CommandValue first, CommandValue second) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

    /// Whether the window offers the fund tab: an analysis service is there.
    bool HasFundTab() const { return m_hasFundTab; }
    void SelectTab(Tab tab);
    /// The distribution as it was drawn last.
    const CostDistribution& Distribution() const { return m_distribution; }
    CVQWnd_KFundPan& FundPanel() { return m_fundPanel; }
    const std::vector<formula::server::DayMoneyFlow>& FundDays() const { return m_fundDays; }

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnDraw(CDC& dc) override;
    void OnSize(CSize size) override;
    void OnShowWindow(bool shown) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    void Recompute(const CRect& area);
    void ApplyDockWidth(bool takeCurrent);
    void DrawCostDistribution(CDC& dc, const CRect& area);
    void DrawStatistics(CDC& dc, const CRect& area) const;
    int ChartRowOf(double price) const;
    CRect TabStrip() const;
    void RequestFundFlow();
    void CancelFundFlow();
    void UpdateFundShares();

    CostLook m_look;
    FundLook m_fundLook;
    std::int32_t m_tab = CostTab;
    bool m_hasFundTab = false;
    CVQWnd_KFundPan m_fundPanel{m_fundLook};

    // What the chart pushed.
    std::string m_market, m_code;
    std::span<const analysisdata> m_bars;
    std::span<const analysisdata_gb> m_capital;
    int m_firstVisible = 0, m_endVisible = 0;
    int m_cursor = -1;
    double m_price = 0;
    PriceAxis::Scale m_scale = PriceAxis::Linear;
    bool m_reversed = false;
    std::optional<std::pair<int, int>> m_region;
    std::optional<CRect> m_chartScreenRect;
    int m_changes = 1;  ///< the distribution is worked out again when this is above 0

    PriceAxis m_axis;
    CostDistribution m_distribution;
    CRect m_computedArea;

    formula::server::Handle m_fundRequest = formula::server::kNoRequest;
    std::string m_fundSecurity;  ///< market and code of the last request
    std::vector<formula::server::DayMoneyFlow> m_fundDays;
    FundShareBlock m_fundShares;
};

}  // namespace tt::info
