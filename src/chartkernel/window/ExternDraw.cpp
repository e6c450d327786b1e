// The overlay templates and a chart's use of its overlay.

#include "chartkernel/api/ExternDraw.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"

#include <map>

namespace tt::chartkernel {

namespace {

// A static inside the function is built on first use, so a template can be registered even during
// static initialisation. std::less<> lets a string_view be looked up without building a string.
std::map<std::string, ExternDrawFactory, std::less<>>& Templates()
{
    static std::map<std::string, ExternDrawFactory, std::less<>> templates;
    return templates;
}

}  // namespace

CVQExternDraw::~CVQExternDraw() = default;

// Registering a name again replaces its factory; overlays already made are not touched.
void RegistExternDrawTemplate(std::string_view name, ExternDrawFactory factory)
{
    Templates()[std::string(name)] = std::move(factory);
}

void UnregistExternDrawTemplate(std::string_view name)
{
    if (const auto found = Templates().find(name); found != Templates().end())
        Templates().erase(found);
}

// Gives null for an unknown name and for an empty factory, which must not be called. The caller
// owns the result.
std::unique_ptr<CVQExternDraw> ImportExternDrawTemplate(std::string_view name)
{
    const auto found = Templates().find(name);
    return found == Templates().end() || !found->second ? nullptr : found->second();
}

// Creates the overlay on first need and keeps it informed of the security. Null means there is
// nothing to draw or tell, which includes an overlay that exists but is hidden.
CVQExternDraw* CVQWndPLXBaseChart::ExternDraw()
{
    if (!m_bExternData || !HasStyle(CreateStyle::Main))
        return nullptr;
    if (!m_pExternDraw) {
        m_pExternDraw = ImportExternDrawTemplate(m_bKLineMode ? kKLineOverlayTemplate : kIntradayOverlayTemplate);
        // Forgets the security told to an earlier overlay, so the comparison below applies to the
        // new one.
        m_externSecurity = {};
    }
    if (!m_pExternDraw || !m_pStockHQ)
        return nullptr;
    ExternDrawSecurity security{.market = std::string(m_pStockHQ->market.view()),
                                .code = std::string(m_pStockHQ->code.view()),
                                .intraday = !m_bKLineMode,
                                .repaint = [this] { Reflash(); }};
    // This runs on every paint and cursor move, so the overlay is told only of a real change.
    if (security.market != m_externSecurity.market || security.code != m_externSecurity.code ||
        security.intraday != m_externSecurity.intraday) {
        m_externSecurity = security;
        m_pExternDraw->ExternDraw_SetSecurity(security);
    }
    return m_pExternDraw->ExternDraw_IsShown() ? m_pExternDraw.get() : nullptr;
}

void CVQWndPLXBaseChart::DrawExternData(CVQWndChartLine& pane, CDC& dc)
{
    CVQExternDraw* overlay = ExternDraw();
    CVQChartLine* main = pane.GetMainLine();
    if (!overlay || !main)
        return;
    const VQPRICE_KCHARTSTATUS& status = *m_KChartCtrl.status;
    // The view can reach into the blank on the right, so the items are cut to existing bars:
    // endItem 205 with 200 bars becomes 200. The two functions hold a plain pointer to the main
    // line and are valid only during this paint.
    const ExternDrawPane painted{
        .pane = pane.PaneNumber(),
        .mainPane = main == m_pMainKLine,
        .chart = pane.ChartRect(),
        .screenOrigin = pane.ClientToScreen({}),
        .bars = m_KChartCtrl.Bars(),
        .exRights = m_KChartCtrl.events,
        .firstItem = std::max(status.firstItem, 0),
        .endItem = std::min(status.endItem, m_KChartCtrl.count),
        .xOfItem = [main](int item) { return main->GetXFromItem(item); },
        .yOfPrice = [main](double price) { return main->GetYFromValue(price); },
    };
    // Clipping keeps the overlay's drawing inside the chart area of the pane.
    CDC inside = dc.Clipped(pane.ChartRect());
    overlay->ExternDraw_Draw(inside, painted);
    // A read of the bars moves the cursor without drawing it, as when the history comes and today's bar, which stood
    // first, becomes the last: the overlay follows once its marks stand on the new bars.
    if (painted.mainPane && m_externCursor != std::pair{status.cursorItem, status.IsCursorShown()})
        TellExternCursor(*overlay);
}

}  // namespace tt::chartkernel
