/*
 * Supplies the title, the foot strip and the button helpers for lists of a chart's bars; CutFoot
 * shrinks the caller's rectangle, so what remains of it is the room for the lines.
 */
#include "chartkernel/lists/ChartBarList.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"

namespace tt::chartkernel {

std::string ChartBarList::ChartTitle() const
{
    if (!m_chart)
        return {};
    const stock_hq& quote = *m_chart->m_pStockHQ;
    return Format("%s %s %s", quote.code, quote.name == quote.code ? "" : quote.name.view(), m_chart->m_szPeriodText);
}

CRect ChartBarList::CutFoot(CDC& dc, CRect& rect)
{
    const CRect foot = rect.CutBottom(kFootHeight);
    dc.FillSolidRect(foot, COLOR_BTNFACE);
    return foot.Deflated(4, 2);
}

void ChartBarList::Place(CWnd& control, const CRect& rect)
{
    if (const CRect spaced = rect.Deflated(2, 0); control.GetRectInParent() != spaced)
        control.MoveWindow(spaced);
}

void ChartBarList::CreateButton(CButton& button, const std::string& text, UINT key, UINT command)
{
    button.Create(this, text, static_cast<int>(command));
    // Without a bracket find gives npos, and the whole text names the accelerator.
    RegisterAccelerator(key, Modifier::Alt, command, text.substr(0, text.find('(')));
}

}  // namespace tt::chartkernel
