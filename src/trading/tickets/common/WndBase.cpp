/*
 * Provides the common behaviour of ticket panels and lists: creating and laying out controls,
 * drawing them, passing on mouse and trade messages, and moving the focus. A panel creates its
 * controls, then fills them, and lays them out again on every change of size. Its least size is
 * found by running the same layout in a rectangle of no length and comparing the result with the
 * current places. A list lets its bands take their share of the rectangle before the rows get the
 * rest. In both, a click goes to the control group first.
 */
#include "trading/tickets/common/api/WndBase.h"

#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/PaintAround.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/ListClipboard.h"

namespace tt::trading {
namespace {

constexpr UINT kCopyToClipboard = 90000;

constexpr VQTABLELABEL_COLOR kTabColors{.tab = {0, 0xFFF2E9, 0xFFECE0},
                                        .current = {0xFFFFFF, 0xB07454, 0x81553A},
                                        .currentBorder = 0xA7795F,
                                        .tabBorder = 0xA48D80,
                                        .frame = 0xA48D80,
                                        .hot1 = 0xB07454,
                                        .hot2 = 0x81553A};

}  // namespace

VQCtrlGroup_Item& CVQZRTCtrlGroup::AddEditWindow(CVQEdit& window)
{
    VQCtrlGroup_Item& item = AddWindow(window);
    CEdit& edit = window.GetEdit();
    // The edit's former handler is moved into the new one and runs before the group hears of the
    // focus, so neither replaces the other. The handler refers to the item, which must therefore
    // live as long as the edit can report focus.
    edit.onFocus = [this, &item, own = std::move(edit.onFocus)](bool focused) {
        if (own)
            own(focused);
        focused ? OnItemSetFocus(item) : OnItemKillFocus(item);
    };
    return item;
}

void PlaceRow(int left, int top, std::initializer_list<RowSlot> slots)
{
    for (const RowSlot& slot : slots) {
        slot.item->Place({left, top + slot.top, left + slot.width, top + slot.bottom});
        // The next slot starts after advance, not after width: from left 10, a slot 60 wide with
        // advance 70 covers 10 to 70, and the next starts at 80.
        left += slot.advance;
    }
}

void CVQZRTCtrlGroup::OnItemSetFocus(VQCtrlGroup_Item& item)
{
    if (m_observer)
        m_observer->OnSetFocusItem(item);
}

void CVQZRTCtrlGroup::OnItemKillFocus(VQCtrlGroup_Item& item)
{
    if (m_observer)
        m_observer->OnKillFocusItem(item);
}

void CVQZRTCtrlGroup::OnItemChanged(VQCtrlGroup_Item& item)
{
    if (m_observer)
        m_observer->OnItemValueChanged(item);
}

CVQWnd_Base::CVQWnd_Base()
{
    m_group.SetFont({13});
    m_tabBar.SetTabFont({13, 1});
    m_tabBar.SetTabColor(kTabColors);
    // The tab bar reports a position, while ShowPage takes a page id.
    m_tabBar.onSelect = [this](int index) { ShowPage(m_tabBar.GetTabItemID(index)); };
}

int CVQWnd_Base::OnCreate()
{
    // Panels of tickets and lists are mostly their child windows.
    PaintAroundChildren(GetSafeHwnd());
    CreateCtrl();
    InitCtrlData();
    return 0;
}

void CVQWnd_Base::OnSize(CSize)
{
    RelayoutCtrls();
}

void CVQWnd_Base::OnShowWindow(bool shown)
{
    CVQWnd::OnShowWindow(shown);
    if (!m_shownTimer)
        return;
    // The timer runs only while the window is shown, so a hidden panel does no periodic work.
    if (shown)
        SetTimer(m_shownTimer->id, m_shownTimer->period);
    else
        KillTimer(m_shownTimer->id);
}

void CVQWnd_Base::RelayoutCtrls()
{
    const CRect area = GetClientRect().Deflated(1, 1);
    SetTabBarPos(area);
    ResetCtrlPos(area);
    Invalidate();
}

// Measures by moving the controls, so it must not be interrupted by drawing. An empty client area
// gives no size, since LeastLength divides by the current length.
CSize CVQWnd_Base::GetLeastSize()
{
    const CRect area = GetClientRect().Deflated(1, 1);
    if (area.IsRectEmpty())
        return {};
    const std::vector<CRect> now = m_group.ShownRects();
    CSize least{LeastLength(area, now, true), LeastLength(area, now, false)};
    // LeastLength has left the controls squeezed. They go back to their real places before the
    // inner windows are measured, as those are read from where they lie now.
    RelayoutCtrls();
    // A window inside keeps its margins as this one shrinks, down to its own least size.
    const CSize client = GetClientRect().Size();
    for (CWnd* child : GetChildren()) {
        auto* inner = dynamic_cast<CVQWnd*>(child);
        if (!inner || inner->GetParent() != this || !(inner->GetStyle() & WS_VISIBLE))
            continue;
        const CSize innerLeast = inner->GetLeastSize();
        const CSize size = inner->GetRectInParent().Size();
        // An inner window that reports no least width, or is already narrower than it, sets no
        // limit. Otherwise, with a client width of 500, an inner width of 300 and an inner least
        // of 180, this window needs 380.
        if (innerLeast.cx > 0 && size.cx >= innerLeast.cx)
            least.cx = std::max(least.cx, client.cx - size.cx + innerLeast.cx);
        if (innerLeast.cy > 0 && size.cy >= innerLeast.cy)
            least.cy = std::max(least.cy, client.cy - size.cy + innerLeast.cy);
    }
    return least;
}

/// The layouts place each edge of a control at a fixed distance from an edge of the window or from its middle, so that
/// the edge moves in step with the window's length. From where the controls lie now and where they lie in no room, the
/// least length is the one at which each control still lies inside and keeps its size, and no two that lie side by side
/// now run into each other.
int CVQWnd_Base::LeastLength(const CRect& area, std::span<const CRect> now, bool across)
{
    // Only the measured direction shrinks to nothing; the other keeps its full length, so that the
    // layout there stays as it is.
    const CRect noRoom =
        across ? CRect{area.left, area.top, area.left, area.bottom} : CRect{area.left, area.top, area.right, area.top};
    SetTabBarPos(noRoom);
    ResetCtrlPos(noRoom);
    const std::vector<CRect> squeezed = m_group.ShownRects();
    // The two lists are matched by index. If the squeezed layout shows a different number of
    // controls, the pairs mean nothing and no least length is given.
    if (squeezed.size() != now.size())
        return 0;
    const int length = across ? area.Width() : area.Height();
    const int origin = across ? area.left : area.top;
    /// A distance that grows by `slope` for each pixel of length from `atNoRoom`.
    struct Distance {
        double atNoRoom, slope;
    };
    const auto edge = [&](std::size_t part, bool far) {
        const auto at = [&](const CRect& rect) {
            return (far ? (across ? rect.right : rect.bottom) : (across ? rect.left : rect.top)) - origin;
        };
        const double from = at(squeezed[part]), to = at(now[part]);
        // A right-aligned edge at 390 in a length of 400 lies at -10 in no room, which gives a
        // slope of 1; a left-aligned edge has slope 0, and one tied to the middle 0.5.
        return Distance{from, (to - from) / length};
    };
    const auto between = [](Distance low, Distance high) {
        return Distance{high.atNoRoom - low.atNoRoom, high.slope - low.slope};
    };
    double least = 0;
    // A distance that is as long as it must be now, but not in no room, sets the length from which on it is.
    const auto keep = [&](Distance distance, double atLeast) {
        const double current = distance.atNoRoom + distance.slope * length;
        // A distance that is too short even now is left out, as no limit can be drawn from it. For
        // the rest the slope is above zero, so the division holds: -90 in no room with slope 1
        // needs a length of 90.
        if (current >= atLeast && distance.atNoRoom < atLeast)
            least = std::max(least, (atLeast - distance.atNoRoom) / distance.slope);
    };
    // The far edge of the window itself: at 0 in no room, and moving one pixel for each pixel of
    // length.
    const Distance windowEdge{0, 1};
    const auto beside = [across](const CRect& a, const CRect& b) {
        return across ? a.top < b.bottom && b.top < a.bottom : a.left < b.right && b.left < a.right;
    };
    for (std::size_t part = 0; part < now.size(); ++part) {
        keep(edge(part, false), 0);
        keep(between(edge(part, true), windowEdge), 0);
        // Matters for controls stretched between both sides. With margins of 10 the width is -20
        // in no room, so the length must be at least 20 or the control would turn inside out.
        keep(between(edge(part, false), edge(part, true)), 0);
        // Each pair is tried in both orders. The order that does not match how the two lie now
        // gives a negative distance, which keep passes over.
        for (std::size_t other = 0; other < now.size(); ++other)
            if (other != part && beside(now[part], now[other]))
                keep(between(edge(part, true), edge(other, false)), 0);
    }
    // The frame round the client area.
    return least > 0 ? static_cast<int>(std::ceil(least)) + 2 : 0;
}

void CVQWnd_Base::SetTabBarPos(const CRect& area)
{
    m_tabBar.SetTabPos({area.left, area.top, area.right, area.top + kTabBarHeight});
}

void CVQWnd_Base::DrawBackground(CDC& dc, const CRect& band, std::string_view title, COLORREF top, COLORREF bottom,
                                 COLORREF textColor)
{
    CVQDraw::draw_GradientFillNS(dc, band, top, bottom);
    if (title.empty())
        return;
    const CFont previous = dc.SelectObject(CFont(13, FontStyle::Bold));
    dc.TextOut(band.left + 10, band.top + (band.Height() - dc.TextHeight()) / 2, title, textColor);
    // The caller goes on drawing with the same dc, so its font is put back.
    dc.SelectObject(previous);
}

// Leaves the background alone, unlike OnDraw, so that it can be drawn over something already
// painted.
void CVQWnd_Base::DrawCtrls(CDC& dc)
{
    if (m_tabBar.GetItemCount() > 0)
        m_tabBar.OnDraw(dc);
    m_group.OnDraw(dc);
}

void CVQWnd_Base::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), TradeColor::Background);
    if (m_tabBar.GetItemCount() > 0) {
        dc.FrameRect(GetClientRect(), TradeColor::Frame);
        m_tabBar.OnDraw(dc);
    }
    m_group.OnDraw(dc);
}

void CVQWnd_Base::OnMouseMove(UINT flags, CPoint point)
{
    m_group.OnMouseMove(point);
    m_tabBar.OnMouseMove(flags, point);
}

void CVQWnd_Base::OnLButtonDown(UINT, CPoint point)
{
    if (!m_group.OnLButtonDown(point))
        m_tabBar.OnLButtonDown(point);
}

LRESULT CVQWnd_Base::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_TRADE_NOTIFY)
        OnTradeNotify(wParam, lParam);
    else if (message == WM_CTRLGROUP_COMMAND)
        OnCtrlGroupCommand(static_cast<UINT>(wParam));
    else
        return CVQWnd::OnMessage(message, wParam, lParam);
    return 1;
}

CVQList_Base::CVQList_Base()
{
    m_listFont.digits = {14, 0, 0, "Tahoma"};
    m_group.SetFont({12});
    EnableSort(true);
}

bool CVQList_Base::OnVQProcessor(UINT command, CommandValue argument)
{
    // The copy menu in OnRButtonUp carries only this id; choosing it leads here.
    if (command != kCopyToClipboard)
        return CVQSelectList::OnVQProcessor(command, argument);
    CopyShownLines(*this);
    return true;
}

void CVQList_Base::OnGetListRectPos(CDC& dc, CRect& rect)
{
    dc.FillSolidRect(rect, TradeColor::Background);
    dc.FrameRect(rect, TradeColor::ListFrame);
    rect = rect.Deflated(1, 1, 1, 2);
    // LayOutBands cuts its bands off rect and places their controls, so it must run before the
    // group is drawn. What remains in rect on return is the room for the rows.
    LayOutBands(dc, rect);
    m_group.OnDraw(dc);
}

void CVQList_Base::OnMouseMove(UINT flags, CPoint point)
{
    m_group.OnMouseMove(point);
    CVQSelectList::OnMouseMove(flags, point);
}

void CVQList_Base::OnLButtonDown(UINT flags, CPoint point)
{
    // The list takes the focus before the controls see the click, so a control that then takes it
    // for itself keeps it.
    SetFocus();
    if (!m_group.OnLButtonDown(point))
        CVQSelectList::OnLButtonDown(flags, point);
}

void CVQList_Base::OnRButtonUp(UINT flags, CPoint point)
{
    if (!m_copyMenu || !GetListRect().PtInRect(point)) {
        CVQSelectList::OnRButtonUp(flags, point);
        return;
    }
    CMenu menu;
    menu.Add(kCopyToClipboard, "复制到剪贴板");
    menu.TrackPopupMenu(ClientToScreen(point), *this);
}

LRESULT CVQList_Base::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_TRADE_NOTIFY)
        return CVQSelectList::OnMessage(message, wParam, lParam);
    // A notice that arrives while another is being handled, for instance under an open message
    // box, is dropped, not queued, but still answered as handled.
    if (!std::exchange(m_handlingNotice, true)) {
        OnTradeNotify(wParam, lParam);
        m_handlingNotice = false;
    }
    return 1;
}

// Holds bare pointers, so the group and the items must outlive their use here. The order of items
// is the order of the focus.
void CVQCtrlGroupFocusSwitch::SetItems(CVQCtrlGroup& group, std::vector<VQCtrlGroup_Item*> items)
{
    m_group = &group;
    m_items = std::move(items);
}

VQCtrlGroup_Item* CVQCtrlGroupFocusSwitch::Move(bool forward)
{
    const std::size_t count = m_items.size();
    // If no listed item has the focus, current equals count, the loop does not run and the caller
    // gets null.
    const std::size_t current =
        std::ranges::find(m_items, m_group ? m_group->GetFocusItem() : nullptr) - m_items.begin();
    for (std::size_t step = 1; current < count && step < count; ++step) {
        // Going back adds count - step, which keeps the index from falling below zero: from item 0
        // of 4, one step back is (0 + 3) % 4 = 3. The loop ends before it returns to the starting
        // item, and items that cannot be used are passed over.
        VQCtrlGroup_Item* item = m_items[(current + (forward ? step : count - step)) % count];
        if (item->IsUsable()) {
            m_group->SetFocusItem(item);
            return item;
        }
    }
    return nullptr;
}

}  // namespace tt::trading
