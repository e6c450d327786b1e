#pragma once

#include "charts/analysis/api/DrawPricePan.h"
#include "charts/analysis/api/DrawPriceTick.h"
#include "charts/analysis/api/SecurityWnd.h"
#include "charts/analysis/api/TickStream.h"
#include "frameworkapi/controls/TabStrip.h"

namespace tt::charts {

/// The arrangement of the combined board beside a K-line chart. The analysis view saves it.
struct VQPRICE_PANSET_EX {
    std::int32_t ownArrangement = 0;  ///< 1: use the one below
    std::int32_t arrangement = VQPRICE_PANSET::Standard;
};
static_assert(sizeof(VQPRICE_PANSET_EX) == 8);

/// The tabs of the combined board, as VQPRICE_PANSET stores them. The first four are the TickTypes.
namespace BoardTab {
enum : std::uint8_t {
    Trades,
    PriceTable,
    PriceMap,
    Detail,  ///< of an index: its members
    Book = 10,
    BookMap,
    Statistics,
    Facts,
    Indicators,
    Intraday,
    KLine,
    Market,
};
}

/// "组合报价板": a security's fields, book and ticks, with tabs for more. Create it first, then set it up.
class TT_API CVQWndCombinedPan : public SecurityWnd {
public:
    CVQWndCombinedPan();
    ~CVQWndCombinedPan() override;

    /// The settings stay the caller's, like the quote and the ticks. The quote fields go to the intraday chart of its
    /// tab; an empty list keeps those given before.
    void SetSetInfo(const BoardLook& look, VQPRICE_PANSET_EX* besideKLine = nullptr,
                    std::span<const VQPRICELIST_FIELDSET> fields = {});
    /// The fonts of the ticks in the Level-2 side column.
    void SetStepListSet(const VQLISTSET_FONT* font) { m_listFont = font; }
    /// The cells of "统计" for a security class.
    void SetPanDef_Sta(std::span<const VQPRICELIST_FIELDSET> cells, int slot, int columns);
    /// `ticks` count only in history mode.
    void SetStockHQ(stock_hq* quote, std::span<const VQTickData_Packet> ticks = {});
    /// In history mode quote and ticks come only from `SetStockHQ`.
    void SetToHistoryPan(bool history);
    /// Follow the cursor of an intraday chart, and that of a list of single trades.
    void SetCursorTime(int seconds);
    void MarkTickListData(int tradeNumber);
    /// Makes the next paint show no change.
    void InitilizePriceFlag();
    /// Asks the server for the ticks; with `whole` also for those that are held.
    void RequestPanTickData(bool whole = false);
    /// Shows a BoardTab, if the arrangement offers it.
    void SelectTab(int tab);
    /// The BoardTab shown in the tick area and in the lower area; the same one when the tabs are merged.
    int TickTab() const;
    int LowerTab() const;

    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    void OnDraw(CDC& dc) override;
    void TimerReflash() override;
    void OnSetVQWndDockSize() override;
    void OnChangeLanguage() override;
    void OnBeforeSaveRegistSaveData() override;
    using CVQWnd::SetVQData;
    CommandValue SetVQData(std::string_view command, CommandValue wParam, CommandValue lParam) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;

    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseOut() override;
    bool OnMouseWheel(UINT flags, int delta, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    TipHit OnHitTestToolTipInfo(CPoint point) override;
    bool OnDrawToolTipInfo(CDC& dc, CSize& size, std::string& text) override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    struct Painters;
    struct Layout;
    struct Children;

    VQPRICE_PANSET::Arrangement Arrangement() const;
    bool HasSideColumn() const;
    bool TabsAreMerged() const;
    bool ShowsMembers() const;
    bool ShowsHongKongIndicators() const;
    TickStream::Kind StreamKind() const;
    void FollowQuote();
    void BecomeStandAlone();
    bool OnBookCommand(UINT command);
    bool OnQuickOrderCommand(UINT command);

    void CreatePanMode();
    void CreateLabel();
    void StepTab();
    /// The list of single trades beside the Level-2 board.
    void ShowSteps();
    /// The market's alarms under the Level-2 board.
    void ShowAlarms();
    int DockedWidth();
    Layout CalcPanRect();
    void DrawBoards(CDC& dc, const Layout& layout);
    void DrawTabs(CDC& dc, const Layout& layout);
    void PlaceChildren(const Layout& layout);
    void ShowMembersOfIndex();
    void SizeMembersColumns();
    void ShowKLine();
    void ShowIntraday();
    /// The board of the lower tab; null when a window stands there.
    CVQDrawPricePan* LowerBoard() const;
    CVQDrawPricePan* BoardAt(CPoint point) const;
    CMenu BookMenu(bool withOrders) const;

    std::unique_ptr<OwnBoardData> m_own;
    BoardLook m_look;
    std::vector<VQPRICELIST_FIELDSET> m_fieldSet;
    VQPRICE_PANSET_EX* m_besideKLine = nullptr;
    const VQLISTSET_FONT* m_listFont = nullptr;
    UserBoards m_facts;
    UserBoards m_indicators;
    std::int32_t m_swapSides = 0;
    std::int32_t m_nameOverBook = 0;

    bool m_history = false;
    /// The day's ticks wait for the first screen to be drawn.
    bool m_ticksAfterFirstScreen = false;
    TickStream m_stream;
    std::unique_ptr<Painters> m_painters;
    std::unique_ptr<Children> m_children;
    CDockViewTabCtrl m_tickTabs{this};
    CDockViewTabCtrl m_lowerTabs{this};  // all tabs, when they are merged
    /// What the tabs were made for; empty when they must be made.
    std::vector<int> m_modeKey;

    int m_selectedField = -1;
    HWND m_priceListener = 0;
    UINT m_priceMessage = 0;
};

}  // namespace tt::charts
