#pragma once

#include "charts/analysis/api/ChartView.h"
#include "charts/analysis/view/guide/GuideTree.h"

namespace tt::charts {

/// The analysis screen of the guide documents: a numbered menu tree, walked with the keyboard or the mouse, whose
/// branches end on a quote list, a ranking, an intraday chart, a K-line chart or the grid of the chosen class.
class CVQABCView : public CVQPLXChartView, public GuideMenuHost {
public:
    CVQABCView();

    GuideTree& Tree() { return m_tree; }
    bool IsBusy() const { return m_busy; }

    GuideMenuNode* GetCurrentItem() override { return m_tree.Current(); }
    GuideMenuNode* GoToParentItem() override { return m_tree.GoToParent(); }
    Outcome OnItemSelected(const GuideMenuItem& item) override;
    void SetStockHQ(const stock_hq& quote) override;
    void RefreshTree() override { m_tree.RefreshSelfSelected(); }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnDynVQWndCreateAfter() override;
    /// Its lists have the dark look.
    void FillListSettings(VQLISTSET_FONT& fonts, VQLISTSET_COLOR& colors, VQLISTSET_SET& set) override;

protected:
    int OnCreate() override;
    void InitilizeSet() override;
    void InitilizeOperateMode() override;

private:
    bool MenuIsMain() const;
    void ApplyChoiceToKChart(int period, int indicator);
    void EndChoice();

    GuideTree m_tree;
    bool m_busy = false;  ///< a choice is being carried out: a chart made meanwhile takes the guide's choices
};

}  // namespace tt::charts
