#pragma once

// "期货指南针": the contracts of one Hong Kong futures product over an intraday chart of the current one, with the
// securities that the contract stands on.

#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/api/RealChart.h"
#include "quotes/hongkong/lists/QuoteList.h"
#include "quotes/hongkong/lists/SplitGuide.h"
#include "quotes/hub/api/Codes.h"

namespace tt::quotes::hongkong {

/// The most contract months that the list shows after the underlying.
inline constexpr std::size_t kContractMonths = 5;

/// The rows of the contract list for the contract at `chosen` of today's Hong Kong table: its underlying, if known,
/// then the contracts of the same product (the same first three characters) from `chosen` on. Without an underlying,
/// one more contract is taken, from the table's ninth record on. Nothing for a position outside the table.
std::vector<VQLPARAM_STOCKCODE> ContractRows(std::span<const VQStockCode_Packet> table, std::size_t chosen,
                                             const std::optional<VQLPARAM_STOCKCODE>& underlying);

/// The futures window.
class CVQWndHKFutures : public CVQWndHKSplitGuide {
public:
    /// The tabs over the chart, by the chart's display; a tab of id `kRelatedTab` shows the related securities.
    enum Tab : int { Minutes = 0, Ticks = 1, Trades = 3, kRelatedTab = 6 };
    /// The product shown first.
    static constexpr std::string_view kFirstContract = "HSIF01";

    CVQWndHKFutures();
    ~CVQWndHKFutures() override;

    /// Shows the product of the contract at this position of today's Hong Kong table.
    void SelectContract(std::size_t position);
    std::span<const VQLPARAM_STOCKCODE> Contracts() const { return m_contracts; }
    std::span<const VQLPARAM_STOCKCODE> Related() const { return m_related; }
    const stock_hq& Contract() const { return m_quote; }
    int TrackedHeight() const { return m_upperHeight; }
    charts::CVQWndPriceList* ContractList() const { return m_contractList.get(); }

    void TakeDeskSettings(const DeskSettings& settings) override;
    std::optional<DeskExport> ExportRows(const DeskSettings&) override;
    /// The contract box shows another product.
    bool TakeSelection(const DeskSelection& selection) override;

    int OnCreate() override;
    void OnDestroy() override;
    void OnDraw(CDC& dc) override;
    void OnShowWindow(bool shown) override;
    void TimerReflash() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnBeforeSaveRegistSaveData() override;

private:
    void FillRelated();
    void PlaceParts() override;
    void ShowTab(int id);
    bool ShowsRelated() const { return m_tabs.GetTabItemID(m_tabs.GetCurSel()) == kRelatedTab; }

    stock_hq m_quote;
    stock_hq* m_deskQuote = nullptr;
    StockPosition m_relatedOf = kNoPosition;
    std::vector<VQLPARAM_STOCKCODE> m_contracts, m_related;
    winInformation m_contractInfo, m_relatedInfo;
    charts::FieldColors m_colors;
    charts::VQPRICE_RCHARTFONT m_chartFonts;
    charts::VQPRICE_RCHARTCOLOR m_chartColors;
    charts::VQPRICE_RCHARTSET m_chartSet;
    OwnedWnd<charts::CVQWndPriceList> m_contractList, m_relatedList;
    OwnedWnd<charts::CVQWndRealChart> m_chart;

    // Saved
    ColumnWidths m_contractWidths{}, m_relatedWidths{};
};

}  // namespace tt::quotes::hongkong
