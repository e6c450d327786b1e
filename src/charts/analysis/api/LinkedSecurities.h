#pragma once

// The warrants and contracts on a Hong Kong security: "港股相关品种", a compact list of them, and "Links", a quote
// list of them by kind.

#include "charts/analysis/api/DrawPricePan.h"
#include "charts/analysis/api/HongKongLists.h"
#include "charts/analysis/api/RealChart.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/controls/TabStrip.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Requests.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace tt {
class PropertyGroup;
}

namespace tt::charts {

class CVQWndPriceList;

/// A linked security as the compact list shows it.
struct HKLinkedItem {
    FixedText<6> code;  ///< as the code table knows it
    FixedText<2> suffix;
    FixedText<3> market;
    std::uint32_t type = 0;
    std::string name;

    /// The code with its kind: "12345 C".
    std::string Shown() const { return code.str() + suffix.str(); }
};

/// " C", " P", " M" or " B" for call and put warrants, bull and bear contracts; two blanks for others.
TT_API std::string_view LinkedKindSuffix(std::uint32_t type);
/// The items of the linked codes; a code that the table does not know gives an empty item. At most 4000.
TT_API std::vector<HKLinkedItem> BuildLinkedItems(std::span<const SecurityKey> linked);

/// The tabs of the linked securities list.
enum class LinkTab { All, Calls, Puts, Bulls, Bears, Others };
/// The column widths that the user gave the linked securities, one array a kind of columns (warrants, callable
/// contracts, others, and one spare), by column record; 0 keeps a column's own width.
using LinkColumnWidths = std::array<std::array<std::int32_t, 32>, 4>;
/// Whether a security of that type belongs under a tab.
TT_API bool IsOnLinkTab(LinkTab tab, std::uint32_t type);

/// "港股相关品种": the linked securities of the host's quote, with the board of the one selected.
class TT_API CVQWndHKLinkSecurity : public CVQSelectList {
public:
    enum Command : UINT {
        kShowBoards = HongKongListCmd::FirstOwn,
        kShowChart,
        kProperties = 32609,
        kPlaceChart,
    };
    /// Sent to the parent with the selected security's quote when it changes.
    static constexpr UINT kSelectionChanged = 10000;

    void InitilizeSet();
    void SetStockHQ(stock_hq* quote) { m_quote = quote; }
    void SetSetInfo(const BoardLook& look) { m_look = look; }
    /// The colours of the intraday chart of the selected security, copied; without them there is no chart.
    void SetRChartSet(const VQPRICE_RCHARTCOLOR& colors) { m_chartColors = colors; }
    /// Whether the boards and the chart of the selected security take the list's left. A host that shows that security
    /// on a board of its own keeps a narrow list to its codes, which the boards alone would fill and overflow.
    void ShowBoardsAndChart(bool boards, bool chart);
    /// Makes the selected security the one that the self-selected menus act on.
    std::optional<quotes::VQLPARAM_STOCKCODE> SelectedCode() const;
    void SetLinkedSecurityStockHQ();
    void CloseTeleChannel() { quotes::ReleaseRequest(m_request); }

    std::span<const HKLinkedItem> Items() const { return m_items; }
    const stock_hq& LinkedQuote() const { return m_linked; }
    /// The width that shows a whole line of its columns, its frame and its bar included.
    int LineWidth();
    /// A whole line of its columns, beside the boards and the chart when they are shown.
    CSize GetLeastSize() override;
    /// Told when the columns change, so that the window that holds the list can give it their width.
    std::function<void()> onColumnsChanged;
    CVQWndRealChart* Chart() const { return m_chart.get(); }
    const CRect& ChartRect() const { return m_chartRect; }

    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void TimerReflash() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnDrag(CPoint pressPoint) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMButtonUp(UINT flags, CPoint point) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange&) override { SetHead(); }

protected:
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnChangedSelectItem(int line) override;
    void OnLButtonDblClkOnListRecord(int line) override;

private:
    void SetHead();
    /// Each takes its room from the left of the list's area.
    void DrawBoards(CDC& dc, CRect& rect);
    /// The boards of the selected security, made on first use; false without the host's board look.
    bool HasBoards();
    void LayOutChart(CDC& dc, CRect& rect);
    void PlaceChart();
    bool OnChartEdge(CPoint point) const;

    std::vector<HKLinkedItem> m_items;
    stock_hq m_linked;
    stock_hq* m_quote = nullptr;
    StockPosition m_readPosition = kNoPosition;
    std::int32_t m_showMode = 0;
    std::uint8_t m_showBoards = 1;
    std::uint8_t m_showChart = 0;
    std::int32_t m_chartWidth = 240;
    std::optional<VQPRICE_RCHARTCOLOR> m_chartColors;
    OwnedWnd<CVQWndRealChart> m_chart;
    CRect m_chartRect;
    bool m_dragging = false;
    bool m_vertical = false;
    BoardLook m_look;
    std::unique_ptr<CVQDrawPricePan> m_priceBoard, m_bookBoard;
    int m_leastWidth = 0;  ///< as the docking was last told: it follows the columns, the boards and the chart's width
    quotes::RequestId m_request = quotes::kNoRequest;
};

/// "Links": the linked securities of the host's quote in a quote list, by kind.
class TT_API CVQWndLinkedSecurity : public CVQWnd {
public:
    /// What a double click on a line of the list sends: the chart then shows that security.
    static constexpr UINT kOpenLinked = HongKongListCmd::FirstOwn;

    CVQWndLinkedSecurity();
    ~CVQWndLinkedSecurity() override;

    void SetUnderlyingHQ(stock_hq* quote) { m_underlying = quote; }
    /// Where the widths that the user drags are kept; they outlive the window. Set before it is created.
    void SetColumnWidths(LinkColumnWidths* widths) { m_widths = widths; }
    /// Keeps the widths of the columns shown.
    void KeepColumnWidths();
    void SetLinksSetInfo(winInformation* list, FieldColors* colors, const VQPRICE_PANCOLOR* boardColors);
    void SelectTab(LinkTab tab);
    LinkTab CurrentTab() const { return m_tab; }
    /// Adds the rows of the list's fonts, colours and layout.
    void SetPropertyPage(PropertyGroup& rows);
    CVQWndPriceList& List() { return *m_list; }
    /// The securities listed.
    std::span<const quotes::VQLPARAM_STOCKCODE> Shown() const { return m_shown; }

    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void TimerReflash() override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    /// Its tabs whole.
    CSize GetLeastSize() override { return {m_tabs.GetTabsWidth() + 2, 0}; }

private:
    void SetLinkedHead();
    void Reload();

    stock_hq* m_underlying = nullptr;
    LinkColumnWidths* m_widths = nullptr;
    std::string m_lastKey;
    int m_lastCount = -1;
    LinkTab m_tab = LinkTab::All;
    CDockViewTabCtrl m_tabs{this};
    OwnedWnd<CVQWndPriceList> m_list;
    std::vector<quotes::VQLPARAM_STOCKCODE> m_shown;
    quotes::RequestId m_request = quotes::kNoRequest;
};

}  // namespace tt::charts
