/*
 * Keeps query pages up to date and lays out the bars of controls around lists. A QueryPage
 * registers for its answers when created, asks when it is shown or when the account changes while
 * it is visible, and reloads when an answer arrives. The bar helpers cut strips off the rectangle
 * they are given, so calls that share one rectangle must come in the order in which the strips
 * lie. CheckAllBox keeps one check box and the ticks of a list together.
 */
#include "trading/tickets/common/api/QueryList.h"

#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Guid.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/Requests.h"

namespace tt::trading {
namespace {

constexpr COLORREF kBarTop = 0xFFE8D7, kBarBottom = 0xFFF6F0;

}  // namespace

// Without askedBy, m_asked equals m_query and OnCreate registers for that one query only.
QueryPage::QueryPage(TicketAccount& account, QueryId query, std::string_view title, std::optional<QueryId> askedBy)
    : m_account(account), m_query(query), m_asked(askedBy.value_or(query)), m_titleText(title)
{
    SetListItemOrder(true);
}

int QueryPage::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    // The title and the refresh link are made together or not at all, so LayOutBands tests m_title
    // alone before it places both.
    if (!m_titleText.empty()) {
        m_title = &m_group.AddLabel(m_titleText);
        m_refresh = &m_group.AddLink("刷新", 0).AlignRight().OnChange([this] { Request(); });
    }
    if (m_asked != m_query)
        m_account.Observe(*this, {m_asked});
    m_account.Observe(*this, {m_query});
    return 0;
}

void QueryPage::OnShowWindow(bool shown)
{
    if (shown)
        Request();
}

void QueryPage::OnTradeNotify(WPARAM wParam, LPARAM)
{
    const bool otherAccount = TicketAccount::ChangesAccount(wParam);
    // Only the function is compared, not the sub number, so an answer to another sub-query of the
    // same function reloads the page too.
    if (otherAccount || wParam == m_query.function) {
        Reload();
        Invalidate();
    }
    // A hidden page does not ask here, because OnShowWindow asks once it is shown.
    if (otherAccount && (GetStyle() & WS_VISIBLE))
        Request();
}

void QueryPage::LayOutBands(CDC&, CRect& area)
{
    if (!m_title)
        return;
    CRect band = area.CutTop(kBandHeight).Deflated(5, 1);
    m_title->Place(band.CutLeft(120));
    m_refresh->Place(band.CutRight(40));
}

QuoteSubscription::QuoteSubscription() : m_subscriber(UuidCreate()) {}

void QuoteSubscription::Add(std::span<const SecurityKey> securities)
{
    const std::size_t known = m_subscribed.size();
    for (const SecurityKey& security : securities) {
        if (std::ranges::none_of(m_subscribed, [&](const SecurityKey& key) { return key.code == security.code; }))
            m_subscribed.push_back(security);
    }
    // The whole list goes anew: with the last answer as `served`, the feed would pass over the connection that
    // serves it, and the new codes would never be pushed.
    if (m_subscribed.size() > known)
        m_served = quotes::SubscribeQuotes(m_subscribed, m_subscriber, 0);
}

void QuoteSubscription::Clear()
{
    // The empty list goes out under the same subscriber id as the earlier ones, and only if
    // something had been subscribed.
    if (!m_subscribed.empty())
        quotes::SubscribeQuotes({}, m_subscriber, 0);
    m_subscribed.clear();
    m_served = 0;
}

VQCtrlGroup_Item& AddBarButton(CVQCtrlGroup& group, std::string_view caption, COLORREF text,
                               std::function<void()> pressed)
{
    VQCtrlGroup_Item& item = group.AddButton(caption, 0).SetTextColor(text).OnChange(std::move(pressed));
    item.Control<CButton>().SetFaceColor(0xF2F2F2);
    return item;
}

int BarButtonWidth(std::string_view caption, int least)
{
    constexpr int kPadding = 12;
    // With a least width of 80, a caption 60 wide needs 72 and gets 80, while one 90 wide gets
    // 102.
    return std::max(least, CFont().TextWidth(caption) + kPadding);
}

int BarButtonWidth(const VQCtrlGroup_Item& button, int least)
{
    return BarButtonWidth(button.GetText(), least);
}

CRect BottomBar(CDC& dc, CRect& area, int height)
{
    // The gradient covers the whole strip, but the caller gets the inset part for its controls,
    // and area keeps what lies above.
    const CRect bar = area.CutBottom(height);
    CVQDraw::draw_GradientFillNS(dc, bar, kBarTop, kBarBottom);
    return bar.Deflated(10, 3);
}

void OfferDeletion(CVQList_Base& list, CPoint point, bool deletable, std::function<void()> remove)
{
    if (!deletable || !list.GetListRect().PtInRect(point))
        return;
    CMenu menu;
    menu.Add("删除", std::move(remove));
    menu.TrackPopupMenu(list.ClientToScreen(point), list);
}

CRect FramedFooter(CDC& dc, CRect& area, int height)
{
    const CRect footer = area.CutBottom(height);
    CVQDraw::draw_GradientFillNS(dc, footer, kBarTop, kBarBottom);
    dc.FrameRect(footer, TradeColor::Background);
    return footer;
}

void TextRun::Write(std::string_view text, COLORREF color, int advance)
{
    // The pen moves by the caller's advance, not by the width of the text, so what follows keeps
    // its place whatever is written.
    m_dc.TextOut(m_pen.x, m_pen.y, text, color);
    m_pen.x += advance;
}

VQCtrlGroup_Item& CheckAllBox::Add(std::string_view caption)
{
    // The item holds the address of m_checked and its handler holds this object, so the object
    // must stay in place while the item is in use.
    return m_group.AddCheck(caption, &m_checked).OnChange([this] { CheckAll(m_checked != 0); });
}

void CheckAllBox::CheckAll(bool checked)
{
    m_checked = checked;
    for (int record = 0; record < m_list.GetRecordCount(); ++record)
        m_list.SetCheck(record, checked);
    m_group.UpdateData(false);
    m_list.Invalidate();
}

// Unticks the box alone; the rows keep their ticks.
void CheckAllBox::Clear()
{
    m_checked = 0;
    m_group.UpdateData(false);
}

namespace {

int WidthOnBar(const BarItem& placed)
{
    return placed.fit == BarItem::FitCaption ? BarButtonWidth(*placed.item, placed.width) : placed.width;
}

}  // namespace

// Each gap comes before its item: on a bar starting at 0, gap 5 with width 80 and then gap 4 with
// width 60 give 5 to 85 and 89 to 149. The bar keeps the rest for further calls.
void PlaceFromLeft(CRect& bar, std::initializer_list<BarItem> items)
{
    for (const BarItem& placed : items) {
        bar.CutLeft(placed.gap);
        placed.item->Place(bar.CutLeft(WidthOnBar(placed)));
    }
}

// The first item listed ends up rightmost.
void PlaceFromRight(CRect& bar, std::initializer_list<BarItem> items)
{
    for (const BarItem& placed : items) {
        bar.CutRight(placed.gap);
        placed.item->Place(bar.CutRight(WidthOnBar(placed)));
    }
}

}  // namespace tt::trading
