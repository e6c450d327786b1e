#pragma once

#include "charts/analysis/api/CalcFields.h"
#include "charts/analysis/api/ChartCells.h"
#include "charts/analysis/api/ChartScreen.h"
#include "charts/analysis/api/ChartWinLink.h"
#include "charts/analysis/api/FieldText.h"
#include "charts/analysis/api/ListCommands.h"
#include "charts/analysis/api/ListHost.h"
#include "charts/analysis/api/PriceLabel.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {

/// The quote list: a row for each security of a class, a column for each field, kept sorted and up to date.
/// Create it, then give it its owner's records; what it is not given it keeps for itself.
class TT_API CVQWndPriceList : public CVQListCtrl, public OwnMenuSource {
public:
    /// Bits of `SetPriceListFlags`.
    static constexpr unsigned kHeaderTabs = 2, kClassLabels = 4;
    /// How `SetPriceListHeadItem` places a field.
    enum class Placement { Insert, Replace, Ranking };

    CVQWndPriceList();
    ~CVQWndPriceList() override;

    // Before creation

    /// Makes it a small list that a grid or a board drives.
    void SetToMultiFlag(ListMode mode, ListOwnerHooks hooks = {});
    /// Gives it a header of its own, which the user cannot edit.
    void SetHeadDefine(const VQPRICELIST_FIELDDEF& definition);
    /// A list given its columns has no scroll bars, as its owner shows what fits; one that stands as a whole quote list
    /// gets them back, each where its lines or its columns do not fit.
    void ShowScrollBars();

    // The owner's records, which must outlive the list

    /// What the list shows, and the colours of its fields and scroll bars. Null keeps the present one.
    void SetPriceListSet(winInformation* list, FieldColors* colors, const VQPRICE_PANCOLOR* boardColors = nullptr);
    /// The view's headers and label groups.
    void SetPriceFieldGroupDefine(VQPRICELIST_GROUPFIELDDEF* headers);
    void SetPriceListLabelDefine(VQPRICELISTLABEL_DEFINE* labels);
    /// A quote that follows the cursor. When the list is shown again, the cursor goes to its security.
    void SetStockHQ(stock_hq* quote) { m_boundQuote = quote; }
    /// What the owner hears of the list, a normal one as well.
    void SetOwnerHooks(ListOwnerHooks hooks) { m_hooks = std::move(hooks); }
    /// The owner's ranking of a small list; `day` is the day of its own to show, if any.
    void SetMultiHotType(ListOrder* order, bool tradedOnly, const VQPriceListDateTable* day = nullptr);
    /// Its place among the lists that one owner shows side by side. Each still renews its order every fourth tick,
    /// but places that follow one another do it on different ticks, so that their whole reads share out the turns.
    void SetRenewalPlace(int place) { m_renewalPlace = place; }
    /// The owner's four column widths of a small list.
    void SetHotColWidth(std::array<std::int32_t, 4>* widths);

    /// Which bars it has.
    void SetPriceListFlags(unsigned flags);
    /// Class labels that stand before the user's.
    void SetFixedClass(std::span<const VQTradeData_StockClassType> classes) { m_labelBar->SetFixedClass(classes); }
    /// The command that a double click sends to the parents.
    void SetGotoVQWndID(UINT command) { m_openCommand = command; }
    /// Renames the columns of a field.
    void SetHeadDefine_Name(int field, std::string_view caption);

    // Rows

    /// Lists a class, or these securities.
    void ShowClass(const VQTradeData_StockClassType& classType);
    void SetStockTable(std::span<const quotes::VQLPARAM_STOCKCODE> stocks, bool inMultiChart = false);
    /// Titles the list after that class: a list of its own securities has no class of its own to name it.
    void SetTitleClass(const VQTradeData_StockClassType& classType) { m_titleClass = classType; }
    /// Ranks the list, and shows the field in the ranking column.
    void SetRanking(const ListOrder& order);
    /// Takes the class and the sort field of a command of the main menus.
    void SetAppCommand(const APPMENUCOMMAND_HQ& record);
    /// Shows the members of the index under the cursor, or returns from them.
    void ExpendIndexHQ();
    /// Shows a day of its own, whatever the view shows.
    void ReadHistoryData(int date);
    /// Loads the past day that is shown; mode 1 reads it anew.
    void ReadHistoryHQData(int mode = 0);
    /// Another list of the owner has read the past day that the server answered for both: the rows and the title
    /// follow now, not at the list's next renewal.
    void TakeUpAnsweredDay();
    /// Draws the title again, as when the view's day has changed and the rows follow at the list's next renewal.
    void RedrawTitle() { InvalidateRect(m_titleRect); }
    /// Reads the rows if the data have changed, and returns their number.
    int GetPriceListTable();
    /// Reads the rows in any case, and repaints; a hidden list reads them once it is shown or asked for them.
    void Reload();
    /// The rows as last read.
    std::span<const sort_Table> Rows() const { return m_rows; }
    /// The row of a security, or -1.
    int SearchStock(std::string_view code, std::string_view market, bool moveCursor = true);
    int GetListLineFromStockRecord(StockPosition position) const;
    /// The quote of a row, or of the cursor's; null without one. Valid until another row's is asked for.
    const stock_hq* GetStockHQData(int line);
    const stock_hq* CursorQuote() { return GetStockHQData(GetCursorLine()); }
    /// What the cells of a row show, as the row's whole quote would show it, but read for the columns alone where they
    /// need no more than its values, state and book: of the other values, movers, queues and sessions nothing is
    /// current. Null without one; valid until another row's is asked for.
    const stock_hq* CellQuote(int line);
    /// The quotes of rows read before are not current any more: the next of either read is a new one.
    void ForgetQuotes() { m_quoteLine = m_rowLine = -1; }
    /// The selected securities, or the cursor's.
    std::vector<quotes::VQLPARAM_STOCKCODE> GetMultiSelStockCodeTable();
    /// The securities that the user marked, and marks others in their place.
    const std::vector<StockPosition>& GetMarkedStocks() const { return m_selection; }
    void SetMarkedStocks(std::vector<StockPosition> positions);
    /// A security's row and the text of its ranking field.
    std::optional<std::pair<int, std::string>> GetStockOrderInfo(std::string_view code, std::string_view market);

    // Columns and menus

    /// The header in use.
    VQPRICELIST_FIELDDEF& Header();
    /// How wide the shown columns are side by side, as the header lays them out.
    int ColumnsWidth();
    /// Puts a chosen field at a column as displayed; false when the header is fixed or full.
    bool SetPriceListHeadItem(int column, const chartkernel::VQEZPROGRAM_LIST& choice, Placement placement);
    /// Removes a column as displayed, unless only three are left.
    void DeletePriceListHeadItem(int column);
    /// Checks the list's switches in a main menu.
    void SetAppCommandMenuStatus(CMenu& menu);
    bool FillOwnMenu(OwnMenu which, CMenu& menu) override;
    /// Takes the look of the view's style again.
    void OnChangeScheme();

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void TimerReflash() override;
    void OnChangeLanguage() override;
    void OnSynchReDraw() override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;
    void OnAfterReadRegistSaveData(bool partial) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void OnSize(CSize size) override;

    bool OnGetListHeadColumeInfo(int column, ListHead& head) override;
    void OnGetListItemInfo(ListCell& cell) override;
    void OnDrawOwnerItem(CDC& dc, const CRect& rect, const ListCell& cell) override;
    void OnDrawOwnerCtrlItem(const CRect& rect, const ListCell& cell) override;
    void OnDrawOwnerHeadColume(CDC& dc, const CRect& rect, int column) override;
    void OnDraw(CDC& dc) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnUpdateNoListRect(CDC& dc) override;
    std::optional<CRect> OnPlaceHScrollBar() override;
    void OnChangedSelectItem(int line) override;
    void OnScrolled(int lines) override;
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnSetListHeadSort(int column) override;
    void OnSetListHeadColumeWidth(int column, int width) override;
    void OnAdjustHeadOrder(int from, int to) override;

    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMButtonDown(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseOut() override;
    void OnVQTip(int command) override;
    void OnDrag(CPoint pressPoint) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    /// What a visible row showed last.
    struct RowMemory {
        StockPosition position = kNoPosition;
        std::array<CellMemory, VQPRICELIST_FIELDDEF::kMostColumns> cells{};
        RowSource source;
    };
    /// Where the list was before an index was expanded.
    struct Expansion {
        SecurityKey index;
        VQTradeData_StockClassType members, previous;
        int firstLine = 0, cursorLine = 0;
    };
    /// The button at the end of the name cell of the row under the mouse, which opens the menu of its security.
    struct InfoButton {
        int line = -1;         ///< none while the mouse is elsewhere
        CRect rect;            ///< in the client area; empty when the name cell is out of sight
        bool hot = false;      ///< the mouse is on it
        bool pressed = false;  ///< its menu is open
    };
    struct Switches {
        std::int32_t classLabels = 1, rowScroll = 1, columnScroll = 1, rankingLabels = 1;
    };

    // PriceList.cpp
    PriceListHost& Host();
    bool IsPastDay() const { return m_info->listKind != ListKind::Today; }
    bool IsNormal() const { return m_mode == ListMode::Normal; }
    bool IsEditable() const { return IsNormal() && !m_fixedHeader; }
    bool ShowsBlockMarks() const { return m_showBlockMarks && GetVQWndID() == WNDTPL_VIEW_PRICE_LIST; }
    void RegisterKeys();
    void RegisterSettings();
    void ApplySettings();

    // PriceListRows.cpp
    VQPriceListDateTable& GetHistoryHQDateTable();
    void TakeUpDay();
    void TakeUpClass();
    /// Names the columns again where the field tables have changed since the list last looked.
    void TakeUpFieldTables();
    /// What the rows are read from: the whole list, or the server's newest page put in the rows last read.
    enum class Read { Whole, ServerPage };
    void ReadRows(Read read = Read::Whole);
    void RequestPage();
    /// Whether the timer's tick, which it counts, is the one on which the list renews its order.
    bool RenewalDue();
    /// Puts the values that the columns' cells read into `m_rowFields`; false where a cell needs the whole quote.
    bool ListRowFields();
    void RunCalculations();
    void PublishCursor();
    void OnFeedNotice(UINT notice, const quotes::AnswerNotice* answer);
    void StepOwnDay(bool forward);
    void Changed();
    void CollapseIndex();
    /// The server answered one of the past day's requests, `delivered` with its list; `quotes::kNoRequest` when the
    /// link closed.
    void TakeServerAnswer(quotes::RequestId request, bool delivered);

    // PriceListColumns.cpp
    VQPRICELIST_FIELDSET* ColumnAt(int column);
    /// The same, with what the catalogue says of it filled in.
    VQPRICELIST_FIELDSET* ResolvedColumnAt(int column);
    bool NeedsResolving(const VQPRICELIST_FIELDSET& column) const;
    void ResolveColumn(VQPRICELIST_FIELDSET& column, Caption caption = Caption::Keep);
    /// Wide enough for the column's caption and its widest value.
    int FittingWidth(const VQPRICELIST_FIELDSET& field);
    int FieldAt(int column);
    /// Offers the header's pop tip: how to use the header, and the switches of the name column.
    void OfferHeaderTip(UINT flags, CPoint point);
    std::vector<int> OwnHeaders() const;
    void GetNowFieldDef();
    void SelectHeader(int index);
    bool GetNextFieldDef(bool forward);
    void ResetFieldDef(Caption caption = Caption::Keep);
    void HeaderChanged();
    void SetHotFiled(const ListOrder& order);
    void NewFieldDef();
    void EditFieldDef();
    void DeleteFieldDef();

    // PriceListCells.cpp
    RowMemory& GetScreenSave(int line);
    /// Whether the visible row's cells are made from what they were made from at the last paint, its quote read for
    /// the columns alone; each new read of the row is weighed once, and taken as what its cells are made from.
    bool RowAsShown(int line);
    void OnCopyDataToClipboard();

    // PriceListCommands.cpp
    void OnPasteDataFromClipboard();

    // PriceListLayout.cpp
    std::string TitleText();
    void DrawTitleBand(CDC& dc, CRect& rect);
    void PlaceLabelBar(CRect& rect);
    void PlaceLabelBarInClient();
    void DrawPriceListEx(CDC& dc);
    void DrawCalcFieldsProgress(CDC& dc);

    // PriceListMenus.cpp
    void PopupMainMenu(CPoint point);
    void PopupFieldMenu(CPoint point);
    void CreatePriceFiledDefMenu(CMenu& menu);
    void CreateCalcMenu(CMenu& menu, const VQPRICELIST_FIELDSET& column);
    CMenu CreateEyeMenu();
    void Track(CMenu& menu, CPoint point);

    // PriceListCommands.cpp
    bool OnNavigation(UINT command);
    bool OnSwitchCommand(UINT command);
    bool OnDateCommand(UINT command);
    bool OnDoEditPriceListField(UINT command);
    bool OnDoChangePriceListField(UINT command);
    void SetStockEye(int level);
    void SetOperateStockCode();

    // PriceListMouse.cpp
    bool IsMultiStock(StockPosition position) const;
    void AddStocksToMultiRecord(int from, int to);
    void ToggleSelection(int line);
    void ClearSelection();
    int GetStockEyeRecord(CPoint point);
    bool OnDateLabels(UINT message, UINT flags, CPoint point);
    bool CanReorder() const;
    CRect InfoButtonRect(int line);
    /// Follows the mouse to the row under it; `point` is where the mouse is.
    void UpdateInfoButton(CPoint point);
    bool OnInfoButton(CPoint point) const;
    /// Opens the menu of the security of the button's row, which the button shows pressed until it closes.
    void OpenInfoButtonMenu(stock_hq quote);
    void DrawInfoButton(CDC& dc);

    ListMode m_mode = ListMode::Normal;
    ListOwnerHooks m_hooks;
    unsigned m_flags = 0;
    UINT m_openCommand = Screen::Intraday;

    winInformation m_ownInfo;
    winInformation* m_info = &m_ownInfo;
    FieldColors m_ownColors = CopyDataItemTable();
    FieldColors* m_colors = &m_ownColors;
    const VQPRICE_PANCOLOR* m_boardColors = nullptr;
    VQPRICELIST_GROUPFIELDDEF m_ownHeaders;
    VQPRICELIST_GROUPFIELDDEF* m_headers = &m_ownHeaders;
    int m_headerIndex = -1;
    bool m_fixedHeader = false;
    int m_fieldGeneration = 0;
    ListOrder* m_hostOrder = nullptr;
    std::array<std::int32_t, 4>* m_hostWidths = nullptr;
    stock_hq* m_boundQuote = nullptr;
    bool m_blocksToldOfCursor = false;

    CChartWinLink m_link;
    std::vector<sort_Table> m_rows;
    VQTradeData_StockClassType m_shownClass;
    VQPriceListDateTable m_ownDay;
    bool m_hasOwnDay = false;
    /// The server answered that it has no list of the past day shown, or of one of its markets: the title says so
    /// until the day is read anew.
    bool m_serverLacksDay = false;
    /// The link dropped while the server's list was awaited: what it had not brought yet will not come. The title says
    /// so until the server is asked again.
    bool m_serverLost = false;
    /// A quote server has turned the user away, or the link to it was lost, or no server serves a market of the rows:
    /// the quotes shown are old, and the title says so until a server lets the user in and serves them.
    quotes::FeedStanding m_feedStanding = quotes::FeedStanding::Live;
    std::optional<Expansion> m_expansion;
    std::optional<std::uint32_t> m_updateCount;  ///< of the rows; nothing forces them to be read
    bool m_sortChanged = false;
    int m_ticks = 0;  ///< since the rows were last read on request
    int m_renewalPlace = 0;
    quotes::RequestId m_request = quotes::kNoRequest;
    bool m_pageChanged = true;
    CalcFields m_calculations;
    ChartCells m_chartCells;

    stock_hq m_quote;  ///< of `m_quoteLine`: all cells of a row share one fetch
    int m_quoteLine = -1;
    stock_hq m_rowQuote;  ///< of `m_rowLine`, with the values of `m_rowFields` only
    int m_rowLine = -1;
    /// Whether `m_rowQuote` was weighed against what its row's cells were made from, and found the same.
    std::optional<bool> m_rowAsShown;
    std::vector<int> m_rowFields;
    std::unordered_map<int, RowMemory> m_screen;  ///< by line
    std::vector<StockPosition> m_selection;
    int m_anchorLine = -1;
    int m_menuColumn = -1;
    int m_dropLine = -1;
    InfoButton m_infoButton;

    OwnedWnd<CVQWndPriceLabel> m_labelBar = MakeWnd<CVQWndPriceLabel>();
    CDockViewTabCtrl m_headerTabs{this};
    CRect m_titleRect, m_dateLabelRect, m_indexFooter, m_portfolioFooter;
    std::optional<VQTradeData_StockClassType> m_titleClass;

    // Saved
    Switches m_show;
    std::int32_t m_showTitle = 1, m_scrollWidth = 128, m_showHeaderTabs = 0, m_lockWhileSorting = 0;
    std::int32_t m_showBlockMarks = 1, m_tradedOnly = 0, m_cursorToFirst = 0;
    std::array<TextColors, 2> m_rowColors;  ///< by ListKind
    std::vector<RankingTab> m_rankingTabs;
};

/// The securities of a drag: the whole selection when it comes from a quote list.
std::vector<quotes::VQLPARAM_STOCKCODE> DraggedStocks(const DragData& data);

}  // namespace tt::charts
