#pragma once

#include "charts/analysis/star/StarRecords.h"
#include "charts/analysis/star/StarScale.h"
#include "charts/analysis/star/StarSideWindows.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/framework/VQWnd.h"
#include "quotes/hub/api/ClassKinds.h"

#include <functional>
#include <optional>
#include <span>

namespace tt::charts {

class CVQWndStarChart;

/// What the star chart keeps besides its definitions, as it is saved.
struct StarSettings {
    std::int32_t sideWidth = 150;  ///< of the column of side lists
    VQLISTSET_SET listSet{1, ListHeadBack::Classic, ListCursorBack::Gradient, ListRowBack::Flat, 1, 1, 1, 6, 4};
    VQSTAR_FONT fonts;
    VQSTAR_COLOR colors;
    std::int32_t showNames = 1;
};

/// The state of the chart that outlives a reload: what the user marked, the blink class, the area and the zoom.
struct StarChartState {
    StarMarks marks;
    StarArea area;
    StarZoom zoom;
};

/// The rectangle that the user drags out over the plot, and what a press at its edges does.
struct CVQStarZoom {
    enum class Mode { New, Left, Top, Right, Bottom, Move, TopLeft, TopRight, BottomRight, BottomLeft };
    /// The part of a non-empty rectangle at a point, or `New` outside it.
    static Mode HitTest(const CRect& rect, CPoint point);
    static Cursor CursorOf(Mode mode);
    /// The rectangle after the mouse moved by `step` while holding that part.
    static CRect Moved(CRect rect, Mode mode, CSize step);
};

/// The names drawn beside the stars of one paint, so that no name covers another.
class StarNames {
public:
    StarNames(const CRect& plot, int rowHeight);
    /// The box of a star's name: centred on it, or beside it where the plot's edge would cut it; none when it would
    /// cover a name placed before.
    std::optional<CRect> Place(CPoint centre, CSize size);
    /// Keeps a box free of names.
    void Reserve(const CRect& box);

private:
    CRect m_plot;
    int m_rowHeight;
    std::vector<std::vector<CRect>> m_rows;  ///< the boxes that reach into each band of the plot
};

/// Where the ends of an axis lie, and its ticks, as the axis windows draw them.
struct StarAxisView {
    std::string fieldName;
    int formatKind = 0;
    StarTicks ticks;
    int cursor = -1;  ///< the pixel of the value indicator; -100 hides it
    std::string cursorText;
};

/// "星空图": the instruments of a class as stars, placed by two quote fields, with the axes and the side lists.
class CVQWndStar : public CVQWnd {
public:
    /// Commands of its menus, its side lists and its host.
    enum Command : UINT {
        ListUp = 32100,
        ListPageUp,
        ListDown = 32108,
        ListPageDown,
        CursorLeft = 32116,
        CursorPageLeft,
        CursorRight = 32124,
        CursorPageRight,
        ChooseStar = 32188,
        ContextMenu = 32591,
        Properties = 33600,
        XStandard = 62624,
        XLogarithmic,
        YStandard,
        YLogarithmic,
        ZoomIn,
        Restore,
        GridLines = 62730,
        Redraw = 2097261,
        BothStandard = 2097612,
        BothLogarithmic,
        ShowNames = 2097616,
        ChooseBlinkClass,
        StopBlinkClass,
        YFieldFirst = 2106152,
        XFieldFirst = 2107152,
        FieldsEnd = 2108152,
        DroppedStock = quotes::kDragStock,
    };
    static constexpr UINT kBlinkTimer = 1000;

    CVQWndStar();
    ~CVQWndStar() override;

    /// The host's records, which outlive the window.
    void SetChartData(winInformation* info, StarChartState* state, StarSettings* settings, const bool* tradedOnly);
    /// Shows a definition; unless `keep`, the area and the zoom are given up.
    void SetDefine(VQSTAR_DEFINE* definition, bool keep);
    /// Reads all again; unless `quiet`, repaints.
    void Reload(bool quiet = false);
    /// Rereads the marked quotes, or all when nothing is loaded.
    void Refresh();
    /// Reads the class's instruments; returns their number, indexes included.
    int LoadStockTable();
    void CalcRanges();
    void FillInfoList();
    /// Lets the user choose the class whose members blink.
    void SetBlinkBlock();
    void LoadBlinkBlock(const VQTradeData_StockClassType& classType);
    void StartBlinking(bool on);
    bool IsBlinking() const { return m_blinking; }
    void ForgetBlinkClass();

    /// Where a stock lies: in the marked list or among the stars.
    enum class Found { Nowhere, Marked, Star };
    std::pair<Found, int> FindStarRecord(StockPosition position) const;
    bool AddMarkedStock(const stock_hq& quote);
    void DeleteMarked(int index);
    void DeleteBlinkMember(int index);
    void ClearMarked();
    /// After a blink row was switched on or off.
    void SyncBlinkMarks();

    /// The star under a point, marked ones first.
    const VQSTAR_ITEM* HitTestStar(CPoint point);
    /// Fills the selected list with the stars inside the area, and returns their number.
    int CountStarsInArea();
    bool IsStarInArea(const VQSTAR_ITEM& star) const;
    /// The pixels of the area, or an empty rectangle.
    CRect AreaRect() const;
    /// Moves the cross-hair and the axis indicators; (-1, -1) removes them.
    void DrawCrossHair(CPoint point);

    int XToPixel(float value) const { return m_xAxis.ToPixel(value); }
    int YToPixel(float value) const { return m_yAxis.ToPixel(value); }
    float PixelToX(int pixel) const { return m_xAxis.FromPixel(pixel); }
    float PixelToY(int pixel) const { return m_yAxis.FromPixel(pixel); }

    // What the side windows read
    const StarSettings& Settings() const { return *m_settings; }
    const StarAxisView& XView() const { return m_xView; }
    const StarAxisView& YView() const { return m_yView; }
    const VQSTAR_DEFINE* Define() const { return m_define; }
    bool IsPastDay() const { return m_pastDay; }
    bool HScrollShown() const { return m_zoomBars; }
    std::span<const VQSTAR_ITEM> Stars() const { return m_stars; }
    std::span<const VQSTAR_ITEM> Selected() const { return m_selected; }
    const StarMarks& Marks() const { return m_state->marks; }
    StarMarks& Marks() { return m_state->marks; }
    const CRect& PlotRect() const { return m_plot; }
    /// Which side list has the keys: 0 none, 1 the info list, 2 the stock list.
    void SetListFocus(int list) { m_listFocus = list; }
    /// A row of a side list was chosen: the cursor goes to its star.
    void GoToStar(StockPosition position);
    /// The settings were edited.
    void ApplySettings();

    /// Fills the submenu of definitions in the context menu.
    std::function<void(CMenu&)> definitionMenu;

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnSynchReDraw() override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize) override;
    void OnTimer(UINT id) override;
    void OnDraw(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseOut() override;
    void OnDrag(CPoint pressPoint) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    friend class CVQWndStarChart;

    // StarWnd.cpp
    void RecalcLayout();
    std::optional<stock_hq> QuoteOf(StockPosition position) const;
    std::optional<stock_hq> QuoteOfCode(std::string_view code, std::string_view market) const;
    /// Calls `take` with the index and quote of each of `positions` that is found. Of today only what a star shows is
    /// read, under one hold of the quote service's lock; a past day's quotes, and all without the service's reader,
    /// are read whole.
    void ReadStarQuotes(std::span<const StockPosition> positions, bool pastDay,
                        const std::function<void(std::size_t, stock_hq&)>& take) const;
    /// The values that a star of today reads: its axes' fields and the prices that colour it.
    std::vector<int> StarFields() const;
    VQSTAR_ITEM MakeStar(stock_hq& quote);
    /// Turns the rows of the class into stars.
    void LoadStars();
    float FieldValue(stock_hq& quote, int field, int formatKind) const;
    void TakeAxisFields();
    void PlaceScales();
    /// The width that the column of side lists takes: the stored one, or what the info list needs to show its codes
    /// and names with their titles whole where that is more; but never more than half the window, so that a narrow
    /// window still has a plot to click and to draw on.
    int SideWidth() const;
    int SplitterX() const;

    // StarPainting.cpp
    void DrawGrids(CDC& dc);
    bool ShowsXLine(int line) const;
    bool ShowsYLine(int line) const;
    void DrawReferenceLines(CDC& dc);
    struct LineLabel {
        CRect box;
        std::string_view text;
        COLORREF color;
    };
    std::vector<LineLabel> ReferenceLabels(const CDC& dc) const;
    void DrawStar(CDC& dc, const VQSTAR_ITEM& star, bool marked, StarNames* names);
    void DrawArea(CDC& dc);
    void XorCrossHair(CDC& dc, CPoint point);

    // StarInput.cpp
    void ShowContextMenu(CPoint point);
    void UpdateScrollBars();
    void ScrollAxis(bool horizontal, ScrollCode code, int position);
    void MoveCursorBy(int dx, int dy);
    void ZoomIntoArea();
    void RestoreZoom();
    void AreaChanged();
    void StartDrag(const VQSTAR_ITEM& star);

    winInformation* m_info = nullptr;
    StarChartState* m_state = nullptr;
    StarSettings* m_settings = nullptr;
    const bool* m_tradedOnly = nullptr;
    VQSTAR_DEFINE* m_define = nullptr;

    CVQScrollBar m_hScroll{CVQScrollBar::Direction::Horizontal};
    CVQScrollBar m_vScroll{CVQScrollBar::Direction::Vertical};
    CVQWndStarXCoord m_xCoord;
    CVQWndStarYCoord m_yCoord;
    CVQWndStarInfoList m_infoList;
    CVQWndStarStockList m_stockList;
    CVQWndStarSelAreaXY m_areaWnd;
    bool m_created = false;
    bool m_zoomBars = false;

    std::vector<sort_Table> m_table;
    std::vector<VQSTAR_ITEM> m_stars;
    std::vector<VQSTAR_ITEM> m_selected;
    bool m_loaded = false;
    bool m_pastDay = false;
    int m_xKind = 0, m_yKind = 2;
    bool m_xIsPrice = false, m_yIsPrice = false;
    float m_xDataMin = 0, m_xDataMax = 0, m_yDataMin = 0, m_yDataMax = 0;
    float m_xMin = 0, m_xMax = 0, m_yMin = 0, m_yMax = 0;
    StarAxis m_xAxis, m_yAxis;
    StarAxisView m_xView, m_yView;
    CRect m_plot;

    VQTradeData_StockClassType m_blinkClass{};
    bool m_blinking = false;
    int m_blinkPhase = 0;

    std::optional<StockPosition> m_hovered;
    CPoint m_crossHair{-1, -1};
    int m_listFocus = 0;
    bool m_splitting = false;
    CPoint m_splitPoint;
    std::optional<CVQStarZoom::Mode> m_areaDrag;
    CPoint m_areaPoint;
    CRect m_areaPixels;
    int m_insideCount = 0;
};

}  // namespace tt::charts
