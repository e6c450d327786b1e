#include "trading/tickets/common/api/WndBase.h"

#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/core/api/AcctInfo.h"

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
    m_tabBar.onSelect = [this](int index) { ShowPage(m_tabBar.GetTabItemID(index)); };
}

int CVQWnd_Base::OnCreate()
{
    CreateCtrl();
    InitCtrlData();
    return 0;
}

void CVQWnd_Base::OnSize(CSize)
{
    RelayoutCtrls();
}

void CVQWnd_Base::RelayoutCtrls()
{
    const CRect area = GetClientRect().Deflated(1, 1);
    SetTabBarPos(area);
    ResetCtrlPos(area);
    Invalidate();
}

CSize CVQWnd_Base::GetLeastSize()
{
    const CRect area = GetClientRect().Deflated(1, 1);
    const CSize least{LeastLength({area.left, area.top, area.left, area.bottom}, true),
                      LeastLength({area.left, area.top, area.right, area.top}, false)};
    RelayoutCtrls();
    return least;
}

int CVQWnd_Base::LeastLength(const CRect& room, bool across)
{
    // Laid out without room along one axis, every control stands where it needs the least: those placed from the
    // left or top reach right or down, those placed from the other edge reach back past it.
    SetTabBarPos(room);
    ResetCtrlPos(room);
    std::vector<CRect> parts = m_group.ShownRects();
    for (CWnd* child : GetChildren()) {
        auto* inner = dynamic_cast<CVQWnd*>(child);
        if (!inner || inner->GetParent() != this || !(inner->GetStyle() & WS_VISIBLE))
            continue;
        const CRect place = inner->GetRectInParent().Normalized();
        const CSize least = inner->GetLeastSize();
        parts.push_back(
            CRect::At(place.TopLeft(), {std::max(place.Width(), least.cx), std::max(place.Height(), least.cy)}));
    }
    // Two parts compete for that room only where they lie beside each other, not one above the other.
    const auto near = [across](const CRect& a) { return across ? a.left : a.top; };
    const auto far = [across](const CRect& a) { return across ? a.right : a.bottom; };
    const auto beside = [across](const CRect& a, const CRect& b) {
        return across ? a.top < b.bottom && b.top < a.bottom : a.left < b.right && b.left < a.right;
    };
    const int edge = near(room);
    int least = 0;
    for (const CRect& a : parts)
        for (const CRect& b : parts)
            if (beside(a, b))
                least = std::max(least, std::max({far(a), far(b), edge}) - std::min({near(a), near(b), edge}));
    // The frame round the client area.
    return least > 0 ? least + 2 : 0;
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
    dc.SelectObject(previous);
}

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
    if (command != kCopyToClipboard)
        return CVQSelectList::OnVQProcessor(command, argument);
    CopyDataToClipboard();
    ShowSystemMessageInfo("数据已复制到系统剪贴板中!");
    SetFocus();
    return true;
}

void CVQList_Base::OnGetListRectPos(CDC& dc, CRect& rect)
{
    dc.FillSolidRect(rect, TradeColor::Background);
    dc.FrameRect(rect, TradeColor::ListFrame);
    rect = rect.Deflated(1, 1, 1, 2);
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
    if (!std::exchange(m_handlingNotice, true)) {
        OnTradeNotify(wParam, lParam);
        m_handlingNotice = false;
    }
    return 1;
}

void CVQCtrlGroupFocusSwitch::SetItems(CVQCtrlGroup& group, std::vector<VQCtrlGroup_Item*> items)
{
    m_group = &group;
    m_items = std::move(items);
}

VQCtrlGroup_Item* CVQCtrlGroupFocusSwitch::Move(bool forward)
{
    const std::size_t count = m_items.size();
    const std::size_t current =
        std::ranges::find(m_items, m_group ? m_group->GetFocusItem() : nullptr) - m_items.begin();
    for (std::size_t step = 1; current < count && step < count; ++step) {
        VQCtrlGroup_Item* item = m_items[(current + (forward ? step : count - step)) % count];
        if (item->IsUsable()) {
            m_group->SetFocusItem(item);
            return item;
        }
    }
    return nullptr;
}

}  // namespace tt::trading
