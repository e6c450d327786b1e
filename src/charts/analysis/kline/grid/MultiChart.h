#pragma once

#include "charts/analysis/api/FieldText.h"
#include "charts/analysis/api/KChartMini.h"
#include "charts/analysis/api/MultiChartSettings.h"
#include "charts/analysis/api/RealChartMini.h"
#include "frameworkapi/controls/TabStrip.h"

namespace tt::charts {

class CVQWndPriceLabel;
class CVQWndPriceList;
struct APPMENUCOMMAND_HQ;
struct VQPRICELISTLABEL_DEFINE;

/// The grid's own commands.
namespace GridCmd {
enum : UINT {
    ShowHotLists = 2097753,  ///< + `GridMode`
    ShowIntradayCharts,
    ShowKLineCharts,
    Grid2x2 = 2097763,  ///< then 3x3 and 4x4, in the present mode
    ToggleLock = 0x70000103,
};
}

/// "多图浏览": up to 4 x 4 rankings of a class, or the intraday or K-line charts of its securities a page at a time.
/// It stays empty until `SetPriceListSet`; other records that it is not given it keeps for itself.
class CVQWndMultiChart : public CVQWnd {
public:
    CVQWndMultiChart();
    ~CVQWndMultiChart() override;

    /// Names the view's records, which must outlive the grid.
    void SetMChartSet(VQPRICE_MCHARTFONT& fonts, VQPRICE_MCHARTCOLOR& colors, VQPRICE_MCHARTSET& set);
    /// Names the class and order to show, and the colours of the lists' fields; likewise.
    void SetPriceListSet(winInformation& list, FieldColors* fieldColors, const VQPRICE_PANCOLOR* boardColors);
    /// Adds the bar of these class labels.
    void SetPriceListLabelDefine(VQPRICELISTLABEL_DEFINE& labels);
    /// Names the view's current security: the grid pages to it, and then keeps the selected cell's in it.
    void SetStockHQ(stock_hq* current);
    /// The user has entered a security: pages to it, or while locked puts it into the selected cell.
    void ChangedStock(std::string_view code, std::string_view market);
    /// Takes the mode and the markets of a command of the main menus.
    void SetAppCommand(const APPMENUCOMMAND_HQ& record);
    /// Checks the items of a main menu.
    void SetAppCommandMenuStatus(CMenu& menu) const;

    GridMode Mode() const { return m_set->mode; }
    int Page() const { return m_page; }
    int SelectedCell() const { return m_selected; }
    /// The window of a cell, counted row by row; null for an empty one.
    CVQWnd* CellWindow(int cell) const;
    /// Reads the past day that the view's labels chose for the lists, asking the server for it where needed.
    void ReadPastDay();

    void TimerReflash() override;
    void OnDraw(CDC& dc) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;
    void OnSize(CSize) override { SetChartPos(); }
    void OnShowWindow(bool shown) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMButtonUp(UINT flags, CPoint point) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    /// The bit of the module's flags that keeps the securities of all grids as they are.
    static constexpr std::uint32_t kGridLockFlag = 4;
    static constexpr int kSlots = VQPRICE_MCHARTSET::kMostPerSide * VQPRICE_MCHARTSET::kMostPerSide;

    /// A place of the full grid; its windows are made when first needed.
    struct Slot {
        winInformation listInformation;
        const ListOrder* ranking = nullptr;  ///< this and the next: what the list was last given
        std::optional<VQTradeData_StockClassType> shownClass;
        OwnedWnd<CVQWndPriceList> list;
        OwnedWnd<CVQWndKChart_Mini> chart;
        OwnedWnd<CVQWndRealChart_Mini> intraday;
    };

    /// The records that stand in for the view's.
    struct OwnRecords {
        VQPRICE_MCHARTFONT fonts;
        VQPRICE_MCHARTCOLOR colors;
        VQPRICE_MCHARTSET set;
        winInformation list;
    };

    static bool IsLocked();
    bool ShowsLists() const { return Mode() == GridMode::HotLists; }
    bool ShowsIntraday() const { return Mode() == GridMode::IntradayCharts; }
    std::int8_t& Columns() const { return m_set->columns[ShowsLists() ? 0 : 1]; }
    std::int8_t& Rows() const { return m_set->rows[ShowsLists() ? 0 : 1]; }
    int CellCount() const { return Columns() * Rows(); }
    int PageCount() const;
    int SlotOf(int cell) const;
    CRect CellRect(int cell) const;
    std::string Title() const;

    void SetChartPos();
    CVQWnd* ShowList(int cell);
    /// The server answered the past day that the list of slot `answered` asked for: the others take it up.
    void TakeUpAnsweredDay(int answered);
    CVQWnd* ShowChart(int cell);
    CVQWnd* ShowIntraday(int cell);
    /// The window of a slot in the present mode, shown or not.
    CVQWnd* SlotWindow(const Slot& slot) const;
    void ShowCells();
    void ReadItems();
    /// Pages to the current security; false while there is none, or no items to page through.
    bool FollowCurrent();
    /// A notice of the quote service, which reaches the grid in place of its cells.
    void PassToEveryCell(UINT command, CommandValue argument);
    void Select(int cell);
    void SelectSlot(int slot);
    void GetCursorStockCode();

    MiniKChartSettings KChartSettings() const;
    void SetKChartSet(const MiniKChartSettings& settings, const CVQWnd* source);
    void StyleList(CVQWndPriceList& list) const;
    MiniRChartSettings IntradaySettings() const;
    void SetRealChartSet(const MiniRChartSettings& settings, const CVQWnd* source);

    /// Offers the keys that the cells of the present mode take.
    void RegisterCellKeys();
    void SetMode(GridMode mode);
    void SetSquare(GridMode mode, int side);
    void ShowPage(int page);
    void ShowClass(const VQTradeData_StockClassType& classType);
    void OnSetClassType();
    bool OnLayoutCommand(UINT command);
    bool OnDateLabelMouse(UINT message, UINT flags, CPoint point);
    void CreateMultiChartRMenu(CMenu& menu);

    OwnRecords m_own;
    VQPRICE_MCHARTFONT* m_fonts = &m_own.fonts;
    VQPRICE_MCHARTCOLOR* m_colors = &m_own.colors;
    VQPRICE_MCHARTSET* m_set = &m_own.set;
    winInformation* m_list = &m_own.list;
    FieldColors* m_fieldColors = nullptr;
    const VQPRICE_PANCOLOR* m_boardColors = nullptr;
    stock_hq* m_current = nullptr;

    chartkernel::VQPRICE_KCHARTFONT m_kLineFonts = MiniKChartSettings().fonts;
    chartkernel::VQPRICE_KCHARTCOLOR m_kLineColors = MiniKChartSettings().colors;
    std::array<std::array<ListOrder, kSlots>, 2> m_rankings;  ///< by `ListKind`
    std::int32_t m_tradedOnly = 1;

    std::array<Slot, kSlots> m_slots;
    std::vector<StockPosition> m_items;
    int m_page = 0;
    int m_selected = 0;
    bool m_ready = false;      ///< a view has had its chance to hand its records over
    bool m_follow = true;      ///< the next refresh pages to the current security
    bool m_reload = true;      ///< it reads the items even while they are locked
    bool m_passing = false;    ///< a command is with the selected cell
    bool m_chartKeys = false;  ///< the keys of prices and periods are offered

    CDockViewTabCtrl m_tabs{this};
    OwnedWnd<CVQWndPriceLabel> m_labelBar;
    CRect m_header;
    std::string m_drawnTitle;  ///< as the header shows it
    CRect m_dateLabels;
    CRect m_grid;
};

}  // namespace tt::charts
