#pragma once

// The title bar and the quote panel of the T-shaped board.

#include "frameworkapi/controls/CtrlGroup.h"
#include "frameworkapi/framework/VQWnd.h"
#include "trading/arbitrage/optionlab/api/OptionRecords.h"

namespace tt::optionlab {

class OptionDataStore;
class OptionIntradayChart;

/// The underlying and expiry chosen, with the underlying's quote.
class CVQWnd_TOPTitle : public CVQWnd {
public:
    explicit CVQWnd_TOPTitle(OptionDataStore& store) : m_store(store) {}
    ~CVQWnd_TOPTitle() override;

    /// Takes the store's underlyings when they changed.
    void LoadUnderlyings();
    /// The expiries and strikes of the chosen underlying; the board is told to rebuild.
    void LoadEndDates();
    /// The strikes of the chosen expiry; the board is told to rebuild.
    void LoadStrikes();
    /// Page Up and Page Down step the expiry, with Ctrl the underlying.
    void OnPageKey(UINT key, bool control);
    /// Chooses an underlying and an expiry; false when the title lists neither.
    bool Select(std::string_view code, std::string_view market, int expiry);

    const UnderlyingEntry* Underlying() const;
    int Expiry() const;
    const std::vector<int>& Strikes() const { return m_strikes; }
    const std::vector<int>& Expiries() const { return m_expiries; }
    const std::vector<UnderlyingEntry>& Underlyings() const { return m_underlyings; }
    int UnderlyingIndex() const { return m_underlying; }
    int ExpiryIndex() const { return m_expiry; }
    /// Steps the expiry, and the underlying past either end.
    void StepExpiry(int step);
    /// The chosen underlying's historical volatility, as the bar shows it.
    double Volatility() const { return m_volatility.value; }
    /// How often it has been worked out from the day bars.
    int VolatilityComputations() const { return m_volatility.computations; }

protected:
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnTimer(UINT id) override;
    void OnSize(CSize size) override;
    bool PreTranslateMessage(MSG& message) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    void StepUnderlying(int step);
    void Rebuild();
    /// Shows the chosen underlying and expiry in the selectors.
    void ShowChoices();
    /// Works the volatility out again when the underlying or its newest day bar changed.
    void RefreshVolatility();

    CVQCtrlGroup m_group{*this};
    VQCtrlGroup_Item* m_underlyingBox = nullptr;
    VQCtrlGroup_Item* m_expiryBox = nullptr;

    OptionDataStore& m_store;
    std::vector<UnderlyingEntry> m_underlyings;
    int m_underlying = -1;
    int m_expiry = 0;
    std::vector<int> m_expiries;
    std::vector<int> m_strikes;
    bool m_busy = false;

    /// The volatility and what it was worked out from.
    struct VolatilityMemo {
        std::string code, market;
        int newestDate = -1;  ///< of the newest day bar; -1 before there is one
        double newestClose = 0;
        double value = 0;
        int computations = 0;
    };
    VolatilityMemo m_volatility;
};

/// The chosen option's figures: prices, implied volatility at each, change, premium, leverage and Greeks.
class OptionPanel : public CVQWnd {
public:
    OptionPanel();
    ~OptionPanel() override;
    void SetOptionCode(std::string_view code, std::string_view market);
    void SetUnderlying(std::string_view code, std::string_view market);
    const std::string& OptionCode() const { return m_code; }
    const std::string& UnderlyingCode() const { return m_underlyingCode; }
    /// The figures right of the chart rather than over it.
    void SetWideLayout(bool wide);
    bool WideLayout() const { return m_wideLayout; }

    /// The three rows of figures, as drawn.
    struct Figures {
        std::string title;
        double last = 0, ask = 0, bid = 0;
        double lastVolatility = 0, askVolatility = 0, bidVolatility = 0;
        double change = 0, premiumRate = 0, leverage = 0;
        double delta = 0, gamma = 0, theta = 0;
        double previousClose = 0;
    };
    const Figures& Shown() const { return m_figures; }
    /// Computes the figures from the quotes.
    bool UpdateQuoteValues();

    /// The option's last, ask and bid prices.
    struct TrackedPrices {
        double last = 0, ask = 0, bid = 0;
    };
    /// Reads the option's prices; the latest become the previous, or with `reset` the new ones do, so that nothing
    /// shows as changed. False, and nothing changes, without a quote.
    bool TrackPrices(bool reset);
    const TrackedPrices& LatestPrices() const { return m_latest; }
    const TrackedPrices& PreviousPrices() const { return m_previous; }

    /// Where the figures are drawn: the title, and a label and a value rectangle per column of the three rows.
    struct ItemPlaces {
        CRect title;
        std::array<std::array<CRect, 8>, 3> rows;
    };
    const ItemPlaces& Places() const { return m_places; }
    /// The intraday chart under the figures.
    OptionIntradayChart& Chart() { return *m_chart; }

protected:
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnSize(CSize size) override;
    void OnTimer(UINT id) override;

private:
    /// Places the figures and the chart, narrow or wide.
    void LayoutItems();

    OwnedWnd<OptionIntradayChart> m_chart;
    std::string m_code, m_market, m_underlyingCode, m_underlyingMarket;
    Figures m_figures;
    TrackedPrices m_latest, m_previous;
    ItemPlaces m_places;
    bool m_wideLayout = false;
    bool m_busy = false;
};

}  // namespace tt::optionlab
