#pragma once

#include "charts/analysis/api/DrawPriceField.h"
#include "charts/analysis/api/RowScroller.h"
#include "frameworkapi/framework/DataChannelCtrl.h"

namespace tt::chartkernel {
struct VQEZPROGRAM_LIST;
}

namespace tt::charts {

/// The cells of a board, row by row.
struct BoardDefinition {
    std::vector<VQPRICELIST_FIELDSET> cells;
    int columns = 1;
};

/// A board for each security class (see GetSecurityClassOfType).
inline constexpr int kBoardSlots = 16;

/// Boards that the user fills. Their host keeps and saves them.
struct TT_API UserBoards {
    static constexpr int kMostCells = 32;

    UserBoards() { columns.fill(1); }
    /// Gives stocks the company's key figures.
    void InitilizeHBD();
    /// Registers the blocks `settingsId`, the one after it, and one for each slot from `firstListId` on.
    void Register(CVQDataChannelCtrl& keeper, int settingsId, int firstListId);

    std::array<std::vector<VQPRICELIST_FIELDSET>, kBoardSlots> cells;
    std::array<std::int32_t, kBoardSlots> spare{};
    std::array<std::int32_t, kBoardSlots> columns;
};

/// What a board shows around its cells.
struct PricePanStyle {
    bool title = false;
    bool englishName = false;
    bool attentionMark = true;
    bool indicator = false;
    bool volumeBar = false;
    bool scrolls = false;

    /// The head that the user has chosen.
    static PricePanStyle Of(const VQPRICE_PANSET& set)
    {
        return {set.showTitle != 0, set.englishName != 0, set.showAttentionMark != 0, set.showIndicator != 0};
    }
};

/// Paints the quote board of one security into a rectangle of its host, which passes its input on.
class TT_API CVQDrawPricePan : public CVQDrawPriceField {
public:
    /// `host` must have been created.
    explicit CVQDrawPricePan(CWnd& host);
    ~CVQDrawPricePan();

    /// Settings and quote stay the host's.
    void SetSetInfo(const BoardLook& look) { SetFieldLook(look); }
    void SetStockHQ(stock_hq* quote) { SetStockHQShow(quote); }
    void SetPricePanStyle(const PricePanStyle& style) { m_style = style; }
    void SetDrawRect(const CRect& rect) { m_rect = rect; }
    const CRect& GetDrawRect() const { return m_rect; }
    /// Highlights the book level under the mouse.
    void EnablePriceHover() { m_hoversPrices = true; }

    /// Shows the fields of the security's class: in all arrangements but the standard one, under its book.
    void SetToPricePan(VQPRICE_PANSET::Arrangement arrangement);
    /// Shows the book, or the leaders of an index.
    void SetToMMPPan(int levels);
    /// Shows the book as a chart, or beside an index the others of its market.
    void SetToMMPMap();
    /// Shows the figures of a Hong Kong security.
    void SetToHKPricePan();
    /// Shows the turnover of the security's market.
    void SetToIndexTJ();
    /// Replaces the board of a security class, unless there are no cells or no such slot.
    void SetPanDef(std::span<const VQPRICELIST_FIELDSET> cells, int slot, int columns);
    /// Shows boards that the user can edit.
    void SetUserDef(UserBoards& boards);
    /// Inserts a toolbox item's fields before the marked cell. False when it has none, or they do not fit.
    bool AddUserDefDataItem(const chartkernel::VQEZPROGRAM_LIST& item);
    /// Removes a cell of the user's board.
    void DelUserDefDataItem(int index);

    /// The size that the board needs: its usual width, or with `measured` that of its captions.
    CSize CalcPanSize(bool measured = false);
    /// The height of the title bar and the indicator strip.
    int HeadHeight() const;
    void OnDraw(CDC& dc);
    /// Tells the board that it is no longer shown.
    void HideDraw();
    /// Serves "初始化", "显示买卖盘", "显示报价板", "更新买卖盘" and "更新报价板".
    void SetVQData(std::string_view command, CommandValue code, CommandValue market);

    void OnMouseMove(CPoint point);
    void OnMouseOut();
    /// These answer whether they used the event.
    bool OnLButtonDown(CPoint point);
    bool OnRButtonUp(CPoint point);
    bool OnWheel(int notches, CPoint point);
    bool OnVQProcessor(UINT command);
    DropEffect OnDragDropOver(const DragData& data, CPoint point);
    void OnDragDrop(const DragData& data, CPoint point);

    /// Whether the point is on the title bar's attention mark.
    bool IsOnAttentionMark(CPoint point) const;
    /// Whether the book is shown in one of the Level-2 styles.
    bool IsLevel2() const;
    /// The field at a point, or -1.
    int GetSelectedPriceID(CPoint point) const;
    /// The leader or index listed at a point.
    std::optional<stock_hq> GetSelectStock(CPoint point) const;
    /// The price of the book level at a point, x 10000, or 0.
    int GetAskBidPrice(CPoint point) const;

private:
    enum class Mode { Fields, Custom, User, Book, Map, Statistics };

    /// Something that was drawn and can be pointed at.
    struct Hit {
        CRect rect;
        int index = 0;
        int fieldId = -1;
        SecurityKey security = {};
    };
    struct Grid;

    int Slot() const;
    bool ShowsBrokerBook() const;
    int RowHeight() const;
    int RowHeightOf(const VQPRICELIST_FIELDSET& last) const;
    int TitleHeight() const;
    BoardDefinition BuildBoard() const;
    const BoardDefinition& Board();
    void SetMode(Mode mode);
    const quotes::VQPRICELIST_FIELDCALC* CalculationOf(const VQPRICELIST_FIELDSET& cell) const;
    void SetUserDefPricePan();
    void CalcUserPanDefData();

    CRect DrawHead(CDC& dc);
    void DrawTitle(CDC& dc, const CRect& bar);
    void DrawIndicator(CDC& dc, const CRect& strip) const;
    void DrawVolumeBar(CDC& dc, const CRect& bar) const;
    void Draw(CDC& dc, CRect area);
    void DrawRow(CDC& dc, const Grid& grid, int firstCell, const CRect& row);
    void DrawCell(CDC& dc, int index, const CRect& rect, int captionWidth);
    void DrawTitleCell(CDC& dc, int index, const CRect& rect);
    void DrawBreadthRow(CDC& dc, const CRect& row);
    void DrawLevelMarks(CDC& dc, int volumeField, const CRect& rect) const;
    void DrawMMPPan_L2(CDC& dc, const CRect& area);
    void DrawMMPPan_HK(CDC& dc, CRect area);
    void DrawBookCell(CDC& dc, const VQPRICELIST_FIELDSET& field, const CRect& rect, const FieldCellStyle& style);
    void DrawMMPMap(CDC& dc, const CRect& area);
    std::vector<SecurityKey> DrawIndexList(CDC& dc, const CRect& area);
    void DrawStatistic(CDC& dc, CRect area);
    void Subscribe(const std::vector<SecurityKey>& securities);

    const Hit* HitAt(CPoint point) const;
    void MarkPanDefItem(CPoint point);
    void SetAndRepaint(int& state, int value);
    void MoveMarked(int step);
    void UserBoardChanged();
    void PopupUserMenu(CPoint point);
    void ShowTitleTip();

    CWnd& m_host;
    RowScroller m_scroller;
    std::unique_ptr<OwnBoardData> m_own;
    Mode m_mode = Mode::Fields;
    PricePanStyle m_style;
    VQPRICE_PANSET::Arrangement m_arrangement = VQPRICE_PANSET::Standard;
    int m_levels = 5;
    std::array<BoardDefinition, kBoardSlots> m_customBoards;

    BoardDefinition m_board;
    /// What the board was built for; empty when it must be built.
    std::vector<int> m_boardKey;
    StockPosition m_drawnPosition = kNoPosition;

    CRect m_rect;
    CRect m_titleRect;
    CRect m_menuButton;
    bool m_menuOpen = false;
    std::vector<Hit> m_hits;
    bool m_hoversPrices = false;
    int m_hovered = -1;

    UserBoards* m_userBoards = nullptr;
    int m_marked = -1;
    std::vector<std::shared_ptr<quotes::VQPRICELIST_FIELDCALC>> m_calculations;
    std::optional<std::int64_t> m_calculatedAt;

    GUID m_subscriber = UuidCreate();
    std::string m_subscribedCodes;
};

}  // namespace tt::charts
