#pragma once

// The payoff chart and the selector bar of the strategy analysis.

#include "frameworkapi/controls/CtrlGroup.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "trading/arbitrage/optionlab/Payoff.h"

#include <memory>

namespace tt::optionlab {

class OptionDataStore;

/// The profit and loss at expiry of the chosen strategy against the underlying's price, with its profit and loss
/// areas, the break-even prices and a cross-hair that reads out price and result.
class CVQWnd_TLModeChart : public CVQWnd {
public:
    /// The underlying whose price the chart centres on.
    void SetUnderlying(std::string_view code, std::string_view market);
    /// The strategy to draw; the chart keeps a copy.
    void SetStrategy(const OptionStrategy& strategy);
    const OptionStrategy& Strategy() const { return m_strategy; }
    /// The curve of the latest paint.
    const PayoffCurve& Curve() const { return m_curve; }
    /// Where the curve is drawn, as of the latest paint.
    const CRect& PlotRect() const { return m_plot; }

protected:
    void OnDraw(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseOut() override;

private:
    void RefreshLegs();
    void DrawAxes(CDC& dc) const;
    void DrawCurve(CDC& dc);
    void DrawLabels(CDC& dc, double U) const;
    /// The price axis's caption, between the middle price's label and the highest's, where it clears both.
    void DrawPriceCaption(CDC& dc, int middleRight, int highestLeft) const;
    void DrawCrossHair(CDC& dc) const;
    int X(int i) const;
    int Y(double value) const;

    OptionStrategy m_strategy{};
    std::optional<stock_hq> m_underlying;
    PayoffCurve m_curve;
    CRect m_plot;
    std::optional<CPoint> m_mouse;
    bool m_crossHairDrawn = false;
};

/// The filters of the strategy list: kind, underlying, expiry and strike. Each change asks the view to rebuild.
class CVQWnd_OPTitle : public CVQWnd {
public:
    explicit CVQWnd_OPTitle(OptionDataStore& store);
    ~CVQWnd_OPTitle() override;

    /// Takes the store's underlyings when they changed.
    void LoadUnderlyings();
    /// The chosen underlying's expiries and strikes.
    void LoadEndDates();
    /// The strikes of the chosen expiry.
    void LoadStrikes();

    /// 0 all kinds, n kind n - 1.
    int KindChoice() const { return m_kind; }
    void SetKindChoice(int choice);
    const UnderlyingEntry* Underlying() const;
    /// The expiry and the strike x 10000 chosen, 0 for any.
    int ExpiryFilter() const;
    int StrikeFilter() const;
    const std::vector<int>& Expiries() const { return m_expiries; }
    const std::vector<int>& Strikes() const { return m_strikes; }

protected:
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnSize(CSize size) override;
    void OnTimer(UINT id) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;

private:
    void AskRebuild();
    void FillExpiries();
    void FillStrikes(bool ofChosenExpiry);
    CComboBox& Combo(VQCtrlGroup_Item* item) const;

    OptionDataStore& m_store;
    CVQCtrlGroup m_group{*this};
    VQCtrlGroup_Item* m_kindBox = nullptr;
    VQCtrlGroup_Item* m_underlyingBox = nullptr;
    VQCtrlGroup_Item* m_expiryBox = nullptr;
    VQCtrlGroup_Item* m_strikeBox = nullptr;
    int m_kind = 0;
    int m_underlyingIndex = -1;
    int m_expiryIndex = 0;
    int m_strikeIndex = 0;
    std::vector<UnderlyingEntry> m_underlyings;
    std::vector<int> m_expiries{0};  ///< position 0: any
    std::vector<int> m_strikes{0};
    bool m_busy = false;
};

}  // namespace tt::optionlab
