/*
 * Paints a title band and keeps a separate chart window docked to it, which it feeds with the
 * index table of the chosen class. SetIndexTable, Calculate and EditParameters all end in
 * ShowInChart, which looks the class up again, refreshes the band and hands the chart a copy of
 * the table. The chart is created on first need and may be missing, so each use of it checks
 * `m_chart` first.
 */
#include "quotes/hub/classes/views/manager/CalcIndexWnd.h"

#include "base/Format.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/MiniDockCtrl.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/views/indexes/DialogCalcIndex.h"
#include "quotes/hub/classes/views/indexes/DialogSetIndexCalcSet.h"

namespace tt::quotes {
namespace {

constexpr int kChartId = 10;
/// The band's colours while the pane has the focus.
constexpr COLORREF kFocusTop = 0xFF4040, kFocusBottom = 0x600000;

}  // namespace

CVQWndCalcIndex::~CVQWndCalcIndex()
{
    // The window has to go while this is still a CVQWndCalcIndex; from the base destructor a
    // virtual call would no longer reach the OnDestroy below.
    DestroyWindow();
}

int CVQWndCalcIndex::OnCreate()
{
    SetDockSize(-1, kTitleHeight);
    return CVQWnd::OnCreate();
}

void CVQWndCalcIndex::OnDestroy()
{
    // The chart is a window of its own, so it is taken down here along with the band.
    if (CVQWnd* chart = m_chart.get())
        chart->DestroyWindow();
    CVQWnd::OnDestroy();
}

std::string CVQWndCalcIndex::Title() const
{
    if (m_type.id.IsNull())
        return {};
    const std::string code(m_table->indexCode.view());
    const std::string name(m_table->indexName.view());
    // With code "A1" and name "Steel" the band reads "[A1] Steel"; without a code it reads just
    // "Steel".
    return code.empty() ? name : Format("[%s] %s", code, name);
}

void CVQWndCalcIndex::OnDraw(CDC& dc)
{
    CRect band = GetClientRect();
    band.bottom = band.top + kTitleHeight;
    if (m_focused)
        CVQDraw::draw_GradientFillNS(dc, band, kFocusTop, kFocusBottom);
    else
        dc.FillSolidRect(band, Color::White);
    dc.SelectObject(CFont(16, FontStyle::Regular, "Fixedsys"));
    dc.TextOut(band.left + 8, band.top + 6, Title(), m_focused ? Color::White : Color::Black);
}

void CVQWndCalcIndex::SetIndexTable(const ClassType& type)
{
    m_type = type;
    if (type.id.IsNull()) {
        m_table = NoMembers();
        Invalidate();
        return;
    }
    ShowInChart(false);
}

void CVQWndCalcIndex::ShowPane(bool show)
{
    // The pane is shown before CreateChart runs, because that gives a new chart the pane's
    // visibility at that moment.
    Show(show);
    if (show)
        CreateChart();
    if (CVQWnd* chart = m_chart.get())
        chart->Show(show);
}

void CVQWndCalcIndex::CreateChart()
{
    CVQMiniDockCtrl* dock = GetMiniDockCtrl();
    // Repeated calls are harmless once the chart exists. Without a dock nothing is created, and a
    // later call tries again.
    if (m_chart.get() || !dock)
        return;
    CVQWnd* chart = charts::CreateKChart(kChartId, *dock);
    if (!chart)
        return;
    m_chart = chart;
    // The host docks the band on top of the chart; until then the chart keeps out of the way.
    dock->DockVQWnd(*chart, this, DockSide::Bottom, 0.5f);
    chart->Show(IsWindowVisible());
}

void CVQWndCalcIndex::ShowInChart(bool reread)
{
    const auto catalogue = Catalogue();
    const VQINDEX_ClassTable* table = catalogue->FindClassDocumentTable(m_type);
    // Title reads `m_table`, so it is set and the band repainted even if no chart can be made.
    m_table = table ? table->members : NoMembers();
    Invalidate();
    CreateChart();
    CVQWnd* chart = m_chart.get();
    if (!chart)
        return;
    // An index over a class without a code of its own is listed in "MI" under one that the engine gives it.
    VQTradeData_RecordTable index = *m_table;
    // Only the local copy receives the engine's code. `m_table` keeps its empty one, so the band
    // goes on showing the name alone.
    if (index.indexCode.empty()) {
        if (const auto quote = GetQuoteByCode(OwnIndexCode(m_type), "MI"))
            index.indexCode = quote->code.view();
    }
    // The chart gets the address of a local, which is valid only during this call.
    chart->SetVQData("设置指数代码", &index, reread ? 1 : 0);
    chart->Show(IsWindowVisible());
}

void CVQWndCalcIndex::Calculate()
{
    const CPimStockClass* document = Classes().FindClassDocument(m_type);
    if (!document)
        return;
    CDialog_CalcVQIndex dialog(ClassIndexJob(document->info, document->info.FindClassTable(m_type)));
    if (dialog.DoModal(this) == IDOK)
        ShowInChart(true);
    SetFocus();
}

void CVQWndCalcIndex::EditParameters()
{
    CPimStockClass* document = Classes().FindClassDocument(m_type);
    if (!document || document->IsBuiltIn())
        return;
    const VQINDEX_ClassTable& table = document->info.FindClassTable(m_type);
    CDialog_SetIndexCalcSet dialog(table.name, table.code, table.calcSet, false);
    // The document is looked up again after the dialog, since the earlier pointer and table
    // reference may not have outlived its message loop. The edits go into the table found now.
    if (dialog.DoModal(this) == IDOK && (document = Classes().FindClassDocument(m_type))) {
        VQINDEX_ClassTable& edited = document->info.FindClassTable(m_type);
        edited.code = dialog.code;
        edited.calcSet = dialog.settings;
        // The commit comes before ShowInChart, which reads the class from the catalogue again.
        document->Commit();
        ShowInChart(false);
    }
    SetFocus();
}

bool CVQWndCalcIndex::OnCommand(UINT id, LPARAM argument)
{
    switch (id) {
    case CalcIndexCommand::Calculate: Calculate(); return true;
    case CalcIndexCommand::EditParameters: EditParameters(); return true;
    default: return CVQWnd::OnCommand(id, argument);
    }
}

void CVQWndCalcIndex::SetFocused(bool focused)
{
    if (m_focused == focused)
        return;
    m_focused = focused;
    Invalidate();
}

void CVQWndCalcIndex::OnSetFocus(CWnd*)
{
    // The band takes its focus colours only while a chart is visible beneath it.
    SetFocused(m_chart.get() && m_chart->IsWindowVisible());
}

void CVQWndCalcIndex::OnKillFocus(CWnd*)
{
    SetFocused(false);
}

void CVQWndCalcIndex::OnLButtonDown(UINT, CPoint)
{
    SetFocus();
}

void CVQWndCalcIndex::OnRButtonDown(UINT, CPoint)
{
    SetFocus();
}

}  // namespace tt::quotes
