// The figures of one bar, as the data panel words them for each kind of security.
#pragma once

#include "chartkernel/api/ChartCtrl.h"
#include "chartkernel/api/ChartDataRect.h"

namespace tt::chartkernel {

/// The ids of `DataPanelItems`. Futures, bonds and funds give some of them another meaning.
namespace DataItem {
enum : int {
    MemberCount = 4,
    Date = 8,
    Time = 9,
    PreviousClose = 13,
    Open = 14,
    High = 15,
    Low = 16,
    Close = 17,
    Change = 18,
    Volume = 19,
    TradeCount = 21,
    Amount = 22,
    ChangePercent = 23,
    Amplitude = 24,
    Average = 25,
    PriceEarnings = 26,
    Turnover = 27,
    VolumeRatio = 28,
    BuyShare = 31,
    Earnings = 34,
    PriceCash = 87,
    PriceBook = 88,
    Advancers = 237,
    Decliners = 238,
    Unchanged = 239,
    IssuedShares = 515,
    FreeShares = 516,
    CirculatingShares = 517,
    TotalShares = 526,
    AssetsPerShare = 527,
    MarketValue = 529,
    EarningsPerShare = 533,
    NetAssetsPerShare = 535,
    CashFlowPerShare = 536,
    DebtRatio = 537,
    CirculatingValue = 545,
    SharesPerHolder = 547,
    ValuePerHolder = 548,
    CompoundYield = 549,
    Holders = 562,
};
}

/// The figures of one bar of a chart.
class TT_API BarFigures {
public:
    BarFigures(const VQPRICE_KCHARTCTRL& ctrl, int item);

    /// Whether the security and the period have this item of `DataPanelItems`.
    bool Has(const DataPanelItem& item) const;
    /// The item's label for this security, not yet translated.
    std::string_view Label(const DataPanelItem& item, bool brief) const;
    /// The item's value; empty when it has none.
    std::string Text(int id, bool monthFirst = false) const;
    /// For prices and changes: 1, -1 or 0 as they lie above, below or on the previous close.
    std::optional<int> Trend(int id) const;

private:
    std::optional<double> PriceOf(int id) const;
    std::string PriceText(double price) const;
    std::string TradingText(int id) const;
    std::string FuturesText(int id) const;
    std::string CompanyText(int id) const;
    std::string SharesText(double shares) const;
    std::string ValuationText(std::string_view format, double total) const;

    const VQPRICE_KCHARTCTRL& m_ctrl;
    int m_item;
    const analysisdata& m_bar;
    const analysisdata& m_before;
    const analysisdata_gb& m_capital;
    const analysisdata_bb& m_report;
    SecurityClass m_class;
    bool m_hongKong;
    double m_bias;
};

}  // namespace tt::chartkernel
