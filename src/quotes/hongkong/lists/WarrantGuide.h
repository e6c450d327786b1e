#pragma once

// "涡轮指南针": the underlying stocks above, and under them the warrants and callable bull/bear contracts issued on the
// one under the cursor, by kind.

#include "charts/analysis/api/PriceList.h"
#include "quotes/hongkong/lists/QuoteList.h"
#include "quotes/hongkong/lists/SplitGuide.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Requests.h"

namespace tt::quotes::hongkong {

/// The tabs of the guide, by the kinds that each keeps.
enum class WarrantTab { AllWarrants, Calls, Puts, Contracts, Bulls, Bears };

/// Whether a linked security of this type belongs under the tab; warrants and contracts all have types 0x60 to 0x6F.
bool IsOnWarrantTab(WarrantTab tab, std::uint32_t type);
/// Whether a tab lists contracts, whose columns differ from the warrants'.
constexpr bool IsContractTab(WarrantTab tab)
{
    return tab >= WarrantTab::Contracts;
}

/// Kept widths outside 1 to 300 pixels are read as 80.
void RepairWidths(ColumnWidths& widths);

/// The guide window.
class CVQWndHKWarrant : public CVQWndHKSplitGuide {
public:
    CVQWndHKWarrant();
    ~CVQWndHKWarrant() override;

    /// The security whose warrants are shown, copied.
    void SetStockHQ(const stock_hq& quote);
    void SetPriceListSet(const charts::FieldColors* colors);
    /// Looks a typed code up among the underlying stocks.
    void SearchStock(std::string_view typed);
    /// The tab strip's colours; none takes the framework's.
    void SetTabColor(const VQTABLELABEL_COLOR* colors);
    /// Both lists' fonts, colours and layout.
    void SetListSet(const VQLISTSET_FONT& fonts, const VQLISTSET_COLOR& colors, const VQLISTSET_SET& set);
    void SelectTab(WarrantTab tab);
    WarrantTab CurrentTab() const { return m_tab; }

    charts::CVQWndPriceList& Underlyings() { return *m_upper; }
    charts::CVQWndPriceList& Warrants() { return *m_lower; }
    /// The field colours that both lists draw with.
    const charts::FieldColors& FieldColorsShown() const { return m_colors; }
    std::span<const VQLPARAM_STOCKCODE> Listed() const { return m_listed; }
    /// How often the linked codes have been read.
    int LinkedReads() const { return m_linkedReads; }

    void TakeDeskSettings(const DeskSettings& settings) override;
    std::optional<DeskExport> ExportRows(const DeskSettings&) override;
    /// The underlying box shows another stock's warrants.
    bool TakeSelection(const DeskSelection& selection) override;

    int OnCreate() override;
    void OnDestroy() override;
    void OnDraw(CDC& dc) override;
    void OnShowWindow(bool shown) override;
    void TimerReflash() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnBeforeSaveRegistSaveData() override;
    void OnAfterReadRegistSaveData(bool partial) override;

private:
    ColumnWidths& StoreOf(WarrantTab tab) { return IsContractTab(tab) ? m_contractWidths : m_warrantWidths; }
    void InstallLowerColumns();
    void KeepLowerWidths();
    void Filter();
    void PlaceParts() override;
    CRect TabRect() const;

    stock_hq m_quote;
    /// The upper list's cursor row, which it writes whenever it reads its rows, also after the guide was given
    /// another security: only a move of the cursor makes it the guide's.
    stock_hq m_cursorRow;
    stock_hq* m_deskQuote = nullptr;
    bool m_hasQuote = false;
    std::string m_filteredKey;
    StockPosition m_tickedPosition = kNoPosition;
    int m_linkedReads = 0;
    std::vector<VQLPARAM_STOCKCODE> m_listed;
    OwnCaptions m_lowerCaptions;
    winInformation m_upperInfo, m_lowerInfo;
    charts::FieldColors m_colors;
    WarrantTab m_tab = WarrantTab::AllWarrants;
    RequestId m_tickRequest = kNoRequest;
    OwnedWnd<charts::CVQWndPriceList> m_upper, m_lower;

    // Saved
    ColumnWidths m_upperWidths{}, m_warrantWidths{}, m_contractWidths{};
};

}  // namespace tt::quotes::hongkong
