// What the mouse does on a board.

#include "charts/analysis/api/DrawPricePan.h"
#include "charts/analysis/boards/BoardCommands.h"
#include "charts/analysis/boards/BoardLinks.h"
#include "charts/analysis/boards/BoardPainting.h"
#include "quotes/hub/api/ClassMembership.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::charts {

// Returns the first cell under the point, or null. A point outside the board's own rectangle hits
// nothing, even where a cell's rectangle holds it. The pointer leads into m_hits and is valid only
// until that list changes.
const CVQDrawPricePan::Hit* CVQDrawPricePan::HitAt(CPoint point) const
{
    const auto found = std::ranges::find_if(m_hits, [&](const Hit& hit) { return hit.rect.PtInRect(point); });
    return found != m_hits.end() && m_rect.PtInRect(point) ? &*found : nullptr;
}

bool CVQDrawPricePan::IsOnAttentionMark(CPoint point) const
{
    return m_style.attentionMark && m_titleRect.PtInRect(point) && point.x < m_titleRect.left + kAttentionMarkWidth;
}

// Gives -1 for no cell, no quote and for an index, whose cells do not act as prices.
int CVQDrawPricePan::GetSelectedPriceID(CPoint point) const
{
    const Hit* hit = HitAt(point);
    return hit && m_quote && !IsIndex(m_quote->type) ? hit->fieldId : -1;
}

std::optional<stock_hq> CVQDrawPricePan::GetSelectStock(CPoint point) const
{
    const Hit* hit = HitAt(point);
    if (!hit || hit->security.code.empty())
        return std::nullopt;
    return quotes::GetQuoteByCode(hit->security.code, hit->security.market);
}

// Price and volume cells of a level both give that level's price, scaled to an integer; 0 means
// the point is on neither. The quote is read only after a field has matched, and without a quote
// the id is -1.
int CVQDrawPricePan::GetAskBidPrice(CPoint point) const
{
    const int fieldId = GetSelectedPriceID(point);
    for (int level = 0; level < kBookLevels; ++level) {
        if (fieldId == AskPriceField(level) || fieldId == AskVolumeField(level))
            return ScaledPrice((*m_quote)[AskPriceField(level)]);
        if (fieldId == BidPriceField(level) || fieldId == BidVolumeField(level))
            return ScaledPrice((*m_quote)[BidPriceField(level)]);
    }
    return 0;
}

// Repaints only on a real change, so mouse moves within one cell cost no drawing.
void CVQDrawPricePan::SetAndRepaint(int& state, int value)
{
    if (std::exchange(state, value) != value)
        m_host.InvalidateRect(m_rect);
}

void CVQDrawPricePan::ShowTitleTip()
{
    const std::string blocks = quotes::GetBlockMarkTip(m_quote->position, m_quote->fromHistory);
    if (!blocks.empty())
        m_host.SetToolTipInfo(m_titleRect, Format("#Title#%s%s#Title#", m_quote->code, m_quote->name) + blocks);
}

void CVQDrawPricePan::OnMouseMove(CPoint point)
{
    // Leaving the board counts as the mouse going out, which clears the highlights.
    if (!m_rect.PtInRect(point))
        return OnMouseOut();
    if (m_quote && m_style.attentionMark && m_titleRect.PtInRect(point))
        ShowTitleTip();
    if (m_mode == Mode::User)
        MarkPanDefItem(point);
    if (m_mode == Mode::Book) {
        const Hit* hit = HitAt(point);
        // Only cells that name a security or, if prices react, hold a price above zero light up.
        // Other cells clear the highlight.
        const bool reacts = hit && (!hit->security.code.empty() || (m_hoversPrices && GetAskBidPrice(point) > 0));
        SetAndRepaint(m_hovered, reacts ? hit->index : -1);
    }
}

void CVQDrawPricePan::OnMouseOut()
{
    // An open menu or dialog takes the mouse away, but still acts on the marked cell.
    if (!m_menuOpen)
        SetAndRepaint(m_marked, -1);
    SetAndRepaint(m_hovered, -1);
}

bool CVQDrawPricePan::OnLButtonDown(CPoint point)
{
    if (!m_quote)
        return false;
    if (IsOnAttentionMark(point)) {
        AdvanceAttention(*m_quote);
        m_host.InvalidateRect(m_titleRect);
        return true;
    }
    if (m_style.title && m_menuButton.PtInRect(point)) {
        // The window may be destroyed while the menu is open, so members are touched afterwards
        // only if this reference still holds. Until then m_menuOpen keeps OnMouseOut from dropping
        // the marked cell.
        const WndRef host(&m_host);
        m_menuOpen = true;
        m_host.RedrawWindow();
        PopupSecurityMenu(*m_quote, m_menuButton.Moved(m_host.ClientToScreen({})));
        if (host) {
            m_menuOpen = false;
            m_host.InvalidateRect(m_titleRect);
        }
        return true;
    }
    // Passes the clicked field on but still returns false, so the click counts as not handled by
    // the board.
    if (const int fieldId = GetSelectedPriceID(point); fieldId > 0)
        GetResourceData(kQuickOrderResource, QuickOrder::FieldClicked, m_quote, fieldId);
    return false;
}

bool CVQDrawPricePan::OnRButtonUp(CPoint point)
{
    if (m_quote && m_titleRect.PtInRect(point)) {
        m_host.InvalidateRect(m_titleRect);
        // The title is tested before the mode, so its menus work in each mode. The security menu
        // gets a rectangle that starts at the pointer but keeps the title's height.
        if (IsOnAttentionMark(point))
            PopupAttentionMenu(*m_quote, m_host.ClientToScreen(point));
        else
            PopupSecurityMenu(*m_quote, CRect{point.x, m_titleRect.top, m_titleRect.right, m_titleRect.bottom}.Moved(
                                            m_host.ClientToScreen({})));
        return true;
    }
    if (m_mode != Mode::User || !m_rect.PtInRect(point))
        return false;
    PopupUserMenu(point);
    return true;
}

bool CVQDrawPricePan::OnWheel(int notches, CPoint point)
{
    if (!m_style.scrolls || !m_rect.PtInRect(point))
        return false;
    // Positive notches move towards the start: from first row 5, one notch leads to 4.
    SetAndRepaint(m_scroller.first, m_scroller.first - notches);
    return true;
}

}  // namespace tt::charts
