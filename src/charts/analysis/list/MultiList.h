#pragma once

#include "charts/analysis/api/ChartModule.h"
#include "charts/analysis/api/ListCommands.h"
#include "charts/analysis/api/PriceList.h"
#include "frameworkapi/controls/TabStrip.h"
#include "frameworkapi/framework/View.h"

namespace tt::charts {

#pragma pack(push, 1)
/// A super ranking: up to eight lists side by side, each ranked by a field, as it is saved.
struct VQMULTILIST_DEFINE {
    static constexpr int kLists = 8, kMinimumWidth = 120;
    enum Kind : std::int32_t { MultiItem, MultiDay };
    FixedText<32> name;
    std::int32_t kind = MultiItem;  ///< a multi-day ranking ranks every list by the field of the first
    std::array<std::int32_t, kLists> widths{200, 200, 200, 200, 200, 200, 200, 200};
    std::array<std::int32_t, kLists> fields{};
    std::array<GUID, kLists> ids{};
    std::array<std::int32_t, kLists> directions{};  ///< 1 descending, -1 ascending
    std::array<std::array<std::int32_t, 4>, kLists> hotWidths{};
    std::int32_t mode = 0;  ///< 1 for past days
};
#pragma pack(pop)
static_assert(sizeof(VQMULTILIST_DEFINE) == 392 && offsetof(VQMULTILIST_DEFINE, hotWidths) == 260);

/// The two definitions that a mode starts with, or gets again when its last one was deleted.
std::vector<VQMULTILIST_DEFINE> DefaultMultiLists(int mode);

/// The look of the title band.
struct VQMULTILIST_TITLE {
    FontSetting font{20, 1, 0, "楷体_GB2312"};
    COLORREF text = 0x0000FF;
    COLORREF back1 = 0xFFFFFF, back2 = 0xFFFFFF;
    COLORREF border = 0;
    COLORREF spare = 0x0000FF;
};
static_assert(sizeof(VQMULTILIST_TITLE) == 56);

/// "超级排行": quote lists of one class side by side, each ranked by its own field.
class CVQWndMultiList : public CVQWnd {
public:
    enum Command : UINT {
        SwitchLeft = 32116,
        SwitchRight = 32124,
        PreviousClass = 32118,
        NextClass = 32126,
        PreviousDate = 32119,
        NextDate = 32127,
        NextDefine = 32261,
        PreviousDefine = 32269,
        Synchronise = 32523,
        SynchroniseChosen = 32527,
        EndSynchronising = 32543,
        ContextMenu = 32591,
        TradedOnly = 2097531,
        Properties = 2097564,
        ListProperties = PriceListCmd::Properties,  ///< from the menu of a list, whose settings are the window's
        FirstTab = 2097572,
        NewMultiItem = 2097582,
        NewMultiDay = 2097592,
        EditDefine,
        DeleteDefine,
        ClassChosen = ViewCmd::ShowClass,
        LabelChosen = PriceListCmd::ClassChosen,
    };

    CVQWndMultiList();
    ~CVQWndMultiList() override;

    /// The owner's description of what is shown; null keeps the window's own.
    void SetChartInformation(winInformation* info);
    /// The owner's field colours, which every list paints with; null leaves the lists their own.
    void SetFieldColors(FieldColors* colors);
    /// The owner's class labels, for the bar below the lists.
    void SetLabelDefine(VQPRICELISTLABEL_DEFINE* labels);
    /// Lays the lists out again; with `reload` they read their rows anew.
    void ReflashLists(bool reload);
    /// Every list moves its cursor to the security.
    void SearchStock(std::string_view code, std::string_view market);
    /// The ranking items of a menu; `full` adds one for each definition.
    void CreateRankMenu(CMenu& menu, bool full);
    /// A list was clicked: it becomes the active one.
    void OnChangedSelList(int slot);
    /// The rank of a security in every list, for a tool tip.
    std::string GetStockOrderTip(const stock_hq& quote);

    /// The definitions of the current mode, in tab order.
    std::vector<int> DefinesOfMode() const;
    const VQMULTILIST_DEFINE* Current() const;
    int ActiveList() const { return m_active; }
    int ListCount() const { return m_laidOut; }
    CVQWndPriceList* List(int slot) const { return m_slots[slot].list.get(); }
    /// The x of the split at the right of a list.
    int SplitX(int slot) const;
    bool IsSynchronising() const { return m_synchronising; }
    void AddDefine(VQMULTILIST_DEFINE definition);
    void DeleteCurrentDefine(bool confirmed);

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnSize(CSize) override;
    void OnShowWindow(bool shown) override;
    void OnDraw(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    struct Slot {
        OwnedWnd<CVQWndPriceList> list;
        winInformation info;
        stock_hq quote;
        ListOrder order;
        VQPriceListDateTable day;
    };

    VQMULTILIST_DEFINE* CurrentDefine();
    void ReloadRankTabs();
    /// Hands a mouse message over the day labels to the view; a new day rebuilds the tabs and the lists.
    bool OnDateLabelMouse(UINT message, UINT flags, CPoint point);
    void LayoutLists();
    void PlaceList(int slot, int x, int width);
    void SelectTab(int position);
    void ResetLists();
    void OnListCursorMoved(int slot);
    void SynchroniseLists(UINT command);
    void SwitchActive(bool forward);
    void StepClass(bool forward);
    void ChooseClass(const VQTradeData_StockClassType& classType);
    void ChangeDefines(int command);
    int SplitAt(CPoint point) const;
    const VQPriceListDateTable* ViewDay() const;
    void RegisterKeys();

    winInformation m_ownInfo;
    winInformation* m_info = &m_ownInfo;
    FieldColors* m_fieldColors = nullptr;
    std::vector<VQMULTILIST_DEFINE> m_defines;
    std::array<std::int32_t, 2> m_selections{};
    int m_mode = 0;
    int m_current = -1;  ///< into m_defines
    VQMULTILIST_TITLE m_title;
    std::int32_t m_grid = 1;
    std::int32_t m_tradedOnly = 1;
    std::array<Slot, VQMULTILIST_DEFINE::kLists> m_slots;
    int m_active = 0;
    StockPosition m_cursorTold = kNoPosition;  ///< the security of the active list's cursor that the view was told of
    int m_laidOut = 0;
    bool m_synchronising = false;
    int m_split = -1;
    bool m_dragging = false;
    CRect m_titleRect, m_titleText, m_dateLabels, m_listArea;
    bool m_layoutDue = false;
    CDockViewTabCtrl m_tabs;
    OwnedWnd<CVQWndPriceLabel> m_labelBar = MakeWnd<CVQWndPriceLabel>();
};

/// The dock view that holds a super ranking of its own.
class CVQMultiListView : public CVQView {
protected:
    int OnCreate() override;

private:
    CVQWndMultiList m_window;
};

}  // namespace tt::charts
