#pragma once

// "市值变化": the book's cash and the value of its holdings on every trading day of a reference index, beside the
// index scaled to the book's starting total.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/ui/Types.h"
#include "info/portfolio/Holdings.h"
#include "quotes/hub/api/Requests.h"

#include <deque>
#include <set>

namespace tt::portfolio {

/// One trading day of the reference index.
struct MarketValueDay {
    std::int32_t date = 0;
    double cash = 0;      ///< the balance after the day's last entry
    double holdings = 0;  ///< the shares held after the entries up to the day, at the day's prices
    double indexClose = 0;
    double Total() const { return cash + holdings; }
};

/// The index's day bars, and while they end before its market's current trading date, its quote as the bar of that
/// date. A day on which only another market trades is none of the index's.
std::vector<DayPrice> IndexDays(PriceSource& prices, std::string_view market, std::string_view code);

/// The days of the index bars, with what the entry results (of `Computation::EntryResults`) left on each. A security
/// without day bars adds nothing; a day that it did not trade takes its next bar's close, a day after its last bar its
/// quote.
std::vector<MarketValueDay> ComputeMarketValue(const BookData& book, const std::vector<EntryResult>& results,
                                               const std::vector<DayPrice>& indexBars, PriceSource& prices);

/// The money that the index stands for on a day: the index scaled so that it starts at the starting total. Without a
/// starting total above zero, or without a close on the first day, it lies flat at the starting total.
double IndexMoney(const MarketValueDay& first, const MarketValueDay& day);

/// The money at the top of the chart's axis and on its foot: 100 yuan above the most and 99 below the least of the
/// values drawn from the first day on (the totals, the holdings when their line is shown, and the scaled index).
struct MoneyRange {
    double top = 0, bottom = 0;
};
MoneyRange ChartRange(std::span<const MarketValueDay> days, bool holdings);

/// The chart's settings, saved with the user's document.
struct MarketValueLook {
    FixedText<4> indexMarket = "SH";
    std::int32_t indexFlag = 1;
    FixedText<64> indexCode = "999999";
    FixedText<48> indexName = "上证指数";
    COLORREF background = 0xFFFFFF, axis = 0, indexLine = 0x009632, totalLine = 0x0000FF, holdingsLine = 0xFF0000;
    std::int32_t showHoldings = 1;
    COLORREF background2 = 0xFFFFC0;
    std::int32_t horizontalGradient = 0;
    std::int32_t horizontalGrid = 1;
    COLORREF horizontalGridColour = 0x666666;
    std::int32_t horizontalGridStyle = 2;
    std::int32_t verticalGrid = 0;
    COLORREF verticalGridColour = 0x666666;
    std::int32_t verticalGridStyle = 2;
};

class CVQKrvInvestView;

class CVQWnd_InvestSZBH : public CVQWnd {
public:
    explicit CVQWnd_InvestSZBH(CVQKrvInvestView& view);

    /// Reads the index and the securities' bars again and computes the days; the day history of those whose history
    /// was not asked for yet is fetched, and the days are computed again once it has come.
    void Recalc();
    ~CVQWnd_InvestSZBH() override;
    bool IsComputed() const { return m_computed; }
    const std::vector<MarketValueDay>& Days() const { return m_days; }
    MarketValueLook& Look() { return m_look; }

    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

private:
    /// What the chart shows of the days, and where.
    struct Scale {
        std::size_t first = 0, count = 0;
        double top = 0, bottom = 0;  ///< the money at the plot's top and on its axis
        double perYuan = 0, step = 0;
    };
    std::optional<Scale> MakeScale(const CRect& client) const;
    int YOf(const Scale& scale, const CRect& client, double value) const;
    void DrawLegend(CDC& dc, const CRect& client) const;
    void DrawAxes(CDC& dc, const CRect& client, const Scale* scale) const;
    void DrawLines(CDC& dc, const CRect& client, const Scale& scale) const;
    /// One of the chart's lines, in its colour.
    static void DrawSeries(CDC& dc, std::span<const CPoint> points, COLORREF color);
    void DrawValues(CDC& dc, const CRect& client) const;
    /// The days from the bars as they are stored.
    void Compute();
    /// Asks for the day history of the index and of each security the book traded, once each.
    void FetchHistories();
    /// Asks for the next history that is waiting; false when none is left to come.
    bool FetchNext();

    using Security = std::pair<std::string, std::string>;  ///< market, code
    CVQKrvInvestView& m_view;
    MarketValueLook m_look;
    CButton m_recalc;
    std::vector<MarketValueDay> m_days;
    bool m_computed = false;
    std::optional<MarketValueDay> m_pointed;  ///< the day under the mouse
    std::int32_t m_firstEntryDate = 0;        ///< the chart starts at the index day on or after it
    std::set<Security> m_asked;               ///< whose history was asked for
    std::deque<Security> m_waiting;           ///< still to ask for, one request at a time
    quotes::RequestId m_history = quotes::kNoRequest;
};

}  // namespace tt::portfolio
