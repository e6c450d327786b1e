/*
 * Gives the quote boards their shared handling of one security: scroll keys, the menu, dragging
 * the security out and dropping another in. A drop looks up the quote and ReplaceQuote copies it
 * into the object m_quote points to, then informs the view and the board host. Both are tested for
 * before use, so a window without them leaves those steps out.
 */
#include "charts/analysis/api/SecurityWnd.h"

#include "base/Format.h"
#include "charts/analysis/Language.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/controls/ListCtrl.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {

void SecurityWnd::SynchReflash()
{
    if (CVQView* view = GetParentView())
        view->OnVQProcessor(BoardHost::QuoteReplaced, static_cast<CVQWnd*>(this));
}

// Overwrites the quote object instead of pointing to another, so whoever shares the pointer sees
// the new security too. m_quote must not be null; OnDragDrop tests it before the call.
void SecurityWnd::ReplaceQuote(const stock_hq& quote)
{
    *m_quote = quote;
    Invalidate();
    // Fetched before SynchReflash, so the last step needs this local and the parameter but no
    // member once the view has acted on the notice.
    BoardHost* host = Host();
    SynchReflash();
    if (host)
        host->FollowDroppedSecurity(quote);
}

void SecurityWnd::ShowQuoteList(int argument)
{
    // Posted, since the view may destroy this window for it.
    if (CVQView* view = GetParentView())
        view->PostMessage(WM_VQPROCESSOR, BoardHost::ShowQuoteList, argument);
}

void SecurityWnd::RegisterScrollKeys()
{
    static constexpr KeyRow kKeys[] = {
        {VK_UP, Modifier::None, ListCommand::LineUp, "向上滚动一行"},
        {VK_DOWN, Modifier::None, ListCommand::LineDown, "向下滚动一行"},
        {VK_UP, Modifier::Ctrl, ListCommand::PageUp, "向上翻一页"},
        {VK_DOWN, Modifier::Ctrl, ListCommand::PageDown, "向下翻一页"},
        {VK_HOME, Modifier::None, ListCommand::Home, "到头"},
        {VK_END, Modifier::None, ListCommand::End, "到未"},
    };
    RegisterKeyTable(*this, kKeys, TextGroup::QuoteBoard);
}

void SecurityWnd::OnDrag(CPoint)
{
    // A quote without a code names no security, so no drag starts.
    if (m_quote && !m_quote->code.empty())
        DragDropEnter(ViewCmd::ShowStock, Format("%s %s", m_quote->code, m_quote->name),
                      quotes::GetCodeInfo(m_quote->code, m_quote->market));
}

DropEffect SecurityWnd::OnDragDropOver(const DragData& data, CPoint)
{
    const CWnd* source = FromHandle(data.source);
    const CVQView* view = GetParentView();
    // A drag from this window or another child of the same view is refused, so a security let go
    // over a neighbouring board changes nothing. A source that is no known window counts as coming
    // from outside.
    const bool fromThisView = source == this || (source && view && view->IsChild(source));
    return m_quote && !fromThisView && data.As<quotes::VQLPARAM_STOCKCODE>(ViewCmd::ShowStock) ? DropEffect::Accept
                                                                                               : DropEffect::None;
}

void SecurityWnd::OnDragDrop(const DragData& data, CPoint)
{
    const auto* security = data.As<quotes::VQLPARAM_STOCKCODE>(ViewCmd::ShowStock);
    // Tests again what OnDragDropOver tested, because derived boards forward a drop here without
    // asking who accepted it. A code that yields no quote leaves the board as it was.
    if (!security || !m_quote)
        return;
    if (const auto quote = quotes::GetQuoteByCode(security->code, security->market))
        ReplaceQuote(*quote);
}

void SecurityWnd::OnRButtonUp(UINT, CPoint point)
{
    if (BoardHost* host = Host())
        host->PopupMainVQWndMenu(ClientToScreen(point));
}

void SecurityWnd::OnMButtonUp(UINT flags, CPoint point)
{
    const CVQView* view = GetParentView();
    // The main window itself is left out, since it would otherwise send the message to itself
    // without end.
    if (CVQWnd* main = view ? view->GetMainVQWnd() : nullptr; main && main != this)
        main->SendMessage(WM_MBUTTONUP, flags, PackPoint(point));
}

}  // namespace tt::charts
