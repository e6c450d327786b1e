#pragma once

#include "charts/analysis/api/ChartDialogs.h"
#include "frameworkapi/controls/TabStrip.h"
#include "frameworkapi/framework/VQWnd.h"

namespace tt::charts {

/// The title of a class; a built-in class of only some markets is named after them.
std::string BuildClassTitle(const VQTradeData_StockClassType& type);

/// The label groups of an analysis view.
struct VQPRICELISTLABEL_DEFINE {
    int current = 0;
    std::vector<LabelGroup> groups;
};

/// A ranking tab, as it is saved.
struct RankingTab {
    std::int32_t field = Field::Code;
    GUID source = {};
    std::int8_t mode = ListOrder::ByInstrument;
    std::int8_t direction = 0;
    std::int8_t subIndex = 0;
    std::uint8_t reserved = 0;
};
static_assert(sizeof(RankingTab) == 24);

/// "分类标签": the tabs of the user's classes under a list, with tabs of rankings at the right end.
/// It writes the chosen class into the list's description and sends its parent `PriceListCmd::ClassChosen`.
class CVQWndPriceLabel : public CVQWnd {
public:
    CVQWndPriceLabel();

    /// The label groups, which stay their owner's.
    void SetLabelDefine(VQPRICELISTLABEL_DEFINE* labels);
    /// The list's description; unless null, the width of a scroll bar that shares the row, and the ranking tabs.
    void SetLabelSet(std::int32_t* scrollWidth, std::vector<RankingTab>* rankings, winInformation* list);
    /// Classes that stand before those of the group.
    void SetFixedClass(std::span<const VQTradeData_StockClassType> classes);
    /// Takes up the groups and the list's class and order.
    void ReloadLabelTabs();
    /// Keeps a class as a tab of the current group.
    void AddSpecialLabel(const VQTradeData_StockClassType& classType);
    /// Chooses the next or previous tab, wrapping around.
    void StepLabel(bool forward);
    /// The height that the bar wants.
    int GetBarHeight() const;
    /// The room left for the scroll bar.
    CRect GetScrollRect() const;
    /// Appends the groups and "分类标签管理".
    void CreateGroupMenu(CMenu& menu);

    bool OnVQProcessor(UINT command, CommandValue argument) override;

    /// The user chose a ranking tab, or changed the current one.
    std::function<void(const ListOrder&)> onRanking;

protected:
    void OnDraw(CDC& dc) override;
    void OnSize(CSize) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseOut() override;
    DropEffect OnDragDropOver(const DragData& data, CPoint point) override;
    void OnDragDrop(const DragData& data, CPoint point) override;

private:
    using ClassType = VQTradeData_StockClassType;

    std::vector<ClassType> GroupClasses() const;
    void StoreGroup(std::span<const ClassType> classes);
    int FindLabel(const ClassType& classType) const;
    int GroupIndexOf(int tab) const;
    void ReloadSortTabs();
    void RecalcLayout();
    void ShowClass(ClassType classType);
    void PlaceClass(const ClassType& classType, bool insert);
    bool MoveLabel(int from, int to);
    void DeleteCurrentLabel();
    void ChooseLabelClass(bool insert, bool replace);
    void SelectMarkets(std::uint32_t markets);
    void ApplySortTab(int index);
    void InsertSortTab();
    void DeleteSortTab();
    void PopupTabList(CPoint screenPoint);
    void PopupClassMenu(int tab);
    void PopupRankingMenu(int tab);
    bool IsOnSplitter(CPoint point) const;

    CDockViewTabCtrl m_classTabs{this};
    CDockViewTabCtrl m_sortTabs{this};
    std::vector<ClassType> m_fixed;
    std::vector<ClassType> m_shown;  ///< by tab: the fixed ones, the group's, then the list's class if it is neither
    VQPRICELISTLABEL_DEFINE* m_labels = nullptr;
    std::vector<RankingTab>* m_rankings = nullptr;
    winInformation* m_list = nullptr;
    std::int32_t* m_scrollWidth = nullptr;
};

}  // namespace tt::charts
