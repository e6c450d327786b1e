#pragma once

// The strategy list of the analysis, recomputed from fresh quotes twice a second on its own thread, and the leg list
// of the strategy chosen in it.

#include "frameworkapi/controls/CtrlGroup.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "trading/arbitrage/optionlab/api/OptionRecords.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace tt::optionlab {

/// The expected price at expiry, chosen on a slider from 0.7 to 1.3 times the underlying's price.
struct ExpectedPriceSlider {
    double minimum = 10, maximum = 1000, value = 500;
    double shown = -1;  ///< the value whose texts were written last

    /// Centres the slider on the price `P`.
    void SetRange(double P);
    /// The expected price and the expected rise in percent for the price `P`.
    double ExpectedPrice(double P) const;
    double ExpectedRise(double P) const;
};

/// The price that the slider spans: the last price, else the previous close, else 1.
double SliderBasePrice(const stock_hq& underlying);

class CVQList_OptionLab : public CVQSelectList {
public:
    CVQList_OptionLab();
    ~CVQList_OptionLab() override;

    /// The underlying whose strategies are listed; centres the expected price on its price.
    void SetUnderlying(std::string_view code, std::string_view market);
    /// Writes the expected price and rise from the slider.
    void UpdateExpectedPrice();
    /// Moves the slider, as a drag would.
    void SetSliderValue(double value);
    const ExpectedPriceSlider& Slider() const { return m_slider; }
    /// The expected price at expiry the rows are valued at; 0 before an underlying is chosen.
    double ExpectedPrice() const { return m_expected; }

    /// Replaces the rows. The refresh thread is paused meanwhile, so that no pass writes back old rows.
    void ReplaceRows(std::vector<OptionStrategy> rows);
    /// A copy of the rows, taken under the lock that the refresh's write-back takes.
    std::vector<OptionStrategy> RowsNow() const;
    /// The passes the refresh thread has finished.
    int PassesDone() const { return m_passes; }

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnDraw(CDC& dc) override;
    void OnTimer(UINT id) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;

private:
    enum class RefreshState { Run, PauseAsked, Paused };

    void RunRefresh(std::stop_token stop);
    /// Recalculates a copy of the rows; false when a pause or stop came first.
    bool Recalculate(std::vector<OptionStrategy>& rows, const std::stop_token& stop);
    void PauseRefresh();
    void ResumeRefresh();
    bool PauseAsked();
    void LayoutBand(const CRect& band);
    void DrawSlider(CDC& dc) const;
    bool SlideTo(CPoint point);

    mutable std::mutex m_rowsLock;  // the write-back and the painting exclude each other
    std::vector<OptionStrategy> m_rows;
    std::optional<stock_hq> m_underlying;
    ExpectedPriceSlider m_slider;
    std::atomic<double> m_expected = 0;
    std::atomic<bool> m_shown = false;
    std::atomic<int> m_passes = 0;

    std::mutex m_stateLock;
    std::condition_variable_any m_stateChanged;
    RefreshState m_state = RefreshState::Run;
    std::jthread m_refresh;

    CVQCtrlGroup m_group{*this};
    VQCtrlGroup_Item* m_title = nullptr;
    VQCtrlGroup_Item* m_calculator = nullptr;
    VQCtrlGroup_Item* m_riseLabel = nullptr;
    VQCtrlGroup_Item* m_priceText = nullptr;
    VQCtrlGroup_Item* m_riseText = nullptr;
    CRect m_sliderRect;
    bool m_sliding = false;
};

class CVQList_OPDetail : public CVQSelectList {
public:
    CVQList_OPDetail();

    /// The underlying of the strategies; its historical volatility is shown.
    void SetUnderlying(std::string_view code, std::string_view market);
    /// Shows a strategy's legs; an empty one shows none.
    void ShowStrategy(const OptionStrategy& strategy);
    /// Prices the legs again from fresh quotes.
    void RefreshLegs();
    /// Buys what was sold and sells what was bought.
    void ReverseLegs();
    /// Hands the strategy to the option arbitrage.
    void SendToArbitrage();
    const OptionStrategy& Strategy() const { return m_strategy; }

protected:
    int OnCreate() override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell) override;

private:
    void LayoutBands(const CRect& client);

    OptionStrategy m_strategy{};
    std::optional<stock_hq> m_underlying;
    std::vector<StrategyLeg> m_legs;
    CVQCtrlGroup m_group{*this};
    VQCtrlGroup_Item* m_label = nullptr;
    VQCtrlGroup_Item* m_name = nullptr;
    VQCtrlGroup_Item* m_price = nullptr;
    VQCtrlGroup_Item* m_volatility = nullptr;
    VQCtrlGroup_Item* m_reverse = nullptr;
    VQCtrlGroup_Item* m_send = nullptr;
};

}  // namespace tt::optionlab
