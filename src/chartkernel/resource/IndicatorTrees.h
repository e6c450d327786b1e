#pragma once

#include "chartkernel/api/IndicatorEntry.h"
#include "chartkernel/lists/IndicatorList.h"
#include "formula/api/FormulaStore.h"
#include "frameworkapi/controls/ControlViews.h"

namespace tt::chartkernel {

/// Hands an entry to the active analysis view, switched to the window that can show it; with `intraday` an indicator
/// goes to the intraday chart.
void ShowEntryInChart(const VQEZPROGRAM_LIST& entry, bool intraday = false);

/// The commands on a formula's entry: edit it, write a new one of a kind, mail it.
void EditFormula(const GUID& formula);
void NewFormula(formula::store::Source source);
void MailFormula(const GUID& formula);

/// An archives page of columns or indicators. Its owner fills it; an item's data is a `VQEZPROGRAM_LIST`.
class CVQChartLineTree : public CVQTreeView {
public:
    /// With 1 the menu removes indicators from the user's own; with any other value it adds them.
    void SetOwnListFlag(int flag) { m_ownList = flag == 1; }

protected:
    int OnCreate() override;

private:
    void PopupMenu(const VQEZPROGRAM_LIST& entry, CPoint screenPoint);

    bool m_ownList = true;
};

/// The archives page "指标": the class tree over the indicators of the selected class.
class CVQChartLineToolBox : public CVQView {
public:
    /// The class tree.
    CTreeCtrl& GetClassTreeView() { return m_classes.tree; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;

private:
    struct CVQChartLineClassTree : CVQWnd {
        void OnSize(CSize) override { tree.MoveWindow(GetClientRect()); }

        CTreeCtrl tree;
    };

    CVQChartLineClassTree m_classes;
    CVQWndChartLineList m_list;
};

}  // namespace tt::chartkernel
