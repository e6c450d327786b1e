/*
 * Paints and steps a security's attention level, and passes a board's menu and toolbox requests on
 * to other modules. The level is held in the module state, not here, so painting and stepping both
 * read it afresh through one clamping helper.
 */
#include "charts/analysis/boards/BoardLinks.h"

#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/ToolBoxes.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/framework/StudioView.h"
#include "info/landingpage/api/StartPage.h"

namespace tt::charts {
namespace {

int AttentionOf(const stock_hq& quote)
{
    // Clamped because the result indexes the colour table when the mark is drawn.
    return std::clamp(ModuleState().attention.GetStockEyeInfo(quote.code, quote.market), 0,
                      AttentionMarks::kHighestLevel);
}

}  // namespace

void DrawAttentionMark(CDC& dc, const stock_hq& quote, const CRect& rect)
{
    constexpr COLORREF kLevelColors[] = {Color::Gray, Color::Green, Color::Yellow, Color::Red};
    const int level = AttentionOf(quote);
    // The outline is 14 by 8 pixels around the centre; deflating it by 4 and 1 leaves a round 6 by
    // 6 pupil, hollow at level 0.
    const CRect eye = CRect::At(rect.CenterPoint(), {}).Inflated(7, 4);
    CDC local = dc;
    local.SelectObject(CPen{kLevelColors[level]});
    local.SelectObject(NULL_BRUSH);
    local.Ellipse(eye);
    local.SelectObject(level > 0 ? CBrush{kLevelColors[level]} : NULL_BRUSH);
    local.Ellipse(eye.Deflated(4, 1));
}

void AdvanceAttention(const stock_hq& quote)
{
    // The modulo wraps the highest level to 0: with a highest of 3, 2 gives 3 and 3 gives 0.
    const int level = (AttentionOf(quote) + 1) % (AttentionMarks::kHighestLevel + 1);
    ModuleState().attention.SetStockEye(quote.code, quote.market, level, AttentionMarks::kToday);
}

void PopupAttentionMenu(const stock_hq& quote, CPoint screenPoint)
{
    startpage::PopUpAttentionMenu(quote.code, quote.market, screenPoint);
}

void PopupSecurityMenu(const stock_hq& quote, const CRect& screenArea)
{
    SetSelfCodeStockFromRecord(&quote);
    // A security that the lookup does not find gets no menu, though the call above has already
    // been made for it.
    if (const auto record = quotes::SearchHistoryCode(quote.code, quote.market))
        ShowInstrumentMenu(screenArea, *record);
}

void ShowFieldToolbox()
{
    // The cast gives null when the active view is of another type, and the request is then
    // dropped.
    if (auto* archives = dynamic_cast<CVQArchivesView*>(ActiveVQView(kArchivesViewId)))
        archives->ShowArchivesWnd(kFieldPageId);
}

}  // namespace tt::charts
