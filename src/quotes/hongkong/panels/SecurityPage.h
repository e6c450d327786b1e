#pragma once

// "盈穗市": everything about one Hong Kong security on one page. Its board, its book with the day's trades, the
// board of a related security, the broker queues, the related securities and, under five tabs, the intraday chart,
// the tick chart, the indicators, the history and the news.

#include "charts/analysis/api/BrokerQueue.h"
#include "charts/analysis/api/DrawPricePan.h"
#include "charts/analysis/api/DrawPriceTick.h"
#include "charts/analysis/api/IntradaySettings.h"
#include "charts/analysis/api/LinkedSecurities.h"
#include "charts/analysis/api/RealChart.h"
#include "frameworkapi/controls/TabStrip.h"
#include "quotes/hongkong/Windows.h"
#include "quotes/hongkong/lists/DayBars.h"
#include "quotes/hongkong/panels/DayTrades.h"

#include <optional>

namespace tt::quotes::hongkong {

/// The day's trades as the export writes them: a head, then one line per trade that moved the day's volume, its
/// fields each followed by a tab and the line by CR LF.
std::string TickExportText(std::span<const VQTickData_Packet> ticks);
/// The file that the export offers: "HK00700_Tick.csv".
std::string TickExportFileName(const stock_hq& quote);
/// The news page of a security: the provider's address with the code as a number; empty without an address.
std::string NewsAddress(std::string_view base, std::string_view code);

/// The single-security page.
class CVQWndHKHLS : public CVQWnd, public DeskWindow {
public:
    enum Tab { IntradayTab, TickChartTab, IndicatorTab, HistoryTab, NewsTab };
    static constexpr int kTabHeight = 20, kRelatedListWidth = 108, kListGap = 3;

    CVQWndHKHLS();
    ~CVQWndHKHLS() override;

    void TakeDeskSettings(const DeskSettings& settings) override;
    bool RefreshFromDesk(const DeskSettings& settings) override;
    std::optional<DeskExport> ExportRows(const DeskSettings& settings) override;

    /// Shows the caller's quote, unless it is an index or a future: then the last other security shown is put into it.
    void SetStockHQ(stock_hq* quote);
    void SelectTab(int tab);

    const stock_hq& Shown() const { return m_kept; }
    std::span<const VQTickData_Packet> Ticks() const { return m_trades.Trades(); }
    int SelectedTab() const { return m_tabs.GetCurSel(); }
    const CRect& TickRect() const { return m_areas.ticks; }
    charts::CVQWndHKSecDetailQueue& Queue() { return m_queue; }
    charts::CVQWndRealChart* Chart() const { return m_chart.get(); }
    CVQWndHKKDataList& History() { return m_history; }
    charts::CVQWndHKLinkSecurity& RelatedList() { return m_relatedList; }
    /// The fonts, colours and settings that the boards are drawn with: the main view's, or the page's own.
    charts::BoardLook Look();

    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize size) override;
    void OnShowWindow(bool shown) override;
    void TimerReflash() override;
    void OnDraw(CDC& dc) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    bool OnMouseWheel(UINT flags, int delta, CPoint point) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

private:
    /// Where the parts of the page lie.
    struct Areas {
        CRect board, freeText, book, ticks, related, queue, tabs, tabPage, relatedList;
        bool boardScrolls = false;
    };
    Areas PlaceAreas(const CRect& client);
    void DrawFreeText(CDC& dc, const CRect& area);
    void DrawRelatedBoard(CDC& dc, const CRect& area);
    void DrawSeparators(CDC& dc, const CRect& client, const Areas& areas) const;
    void DrawNewsLink(CDC& dc, const CRect& area) const;
    void PlaceChildren();
    void CreateQueue();
    void RegisterPageBlocks();
    void ApplySavedSettings();
    void ApplyTab();
    void FollowSecurity();

    // The view's quote, and what the page shows of it.
    stock_hq* m_quote = nullptr;
    stock_hq m_kept;
    stock_hq m_related;
    DayTrades m_trades;
    StockPosition m_shownPosition = kNoPosition;

    DeskSettings m_desk;
    charts::FieldColors m_fieldColors = charts::CopyDataItemTable();
    charts::VQPRICE_PANFONT m_ownFonts;
    charts::VQPRICE_PANCOLOR m_ownColors;
    charts::VQPRICE_PANSET m_ownSet;

    std::optional<charts::CVQDrawPricePan> m_board, m_book, m_relatedBoard, m_indicators;
    std::optional<charts::CVQDrawPriceTick> m_ticks;
    CDockViewTabCtrl m_tabs{this};
    charts::CVQWndHKSecDetailQueue m_queue;
    charts::CVQWndHKLinkSecurity m_relatedList;
    CVQWndHKKDataList m_history;
    OwnedWnd<charts::CVQWndRealChart> m_chart;
    charts::VQPRICE_RCHARTFONT m_chartFonts;
    charts::VQPRICE_RCHARTCOLOR m_chartColors;
    charts::VQPRICE_RCHARTSET m_chartSet;
    /// "叠加字体": the index laid over the intraday chart is named and valued in it.
    FontSetting m_overlayFont;

    Areas m_areas;
    std::string m_newsShown;
    bool m_placing = false;
};

}  // namespace tt::quotes::hongkong
