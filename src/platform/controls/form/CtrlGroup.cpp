/*
 * Runs a form inside an owner window, made of drawn items (labels, links, check boxes, options)
 * and of real child controls, and carries values between them and bound variables. The group
 * paints and hit-tests the drawn items itself, while controls report through callbacks. Both kinds
 * of change meet in Changed, which updates the variable before telling anyone. UpdateData runs the
 * bindings of all items in either direction.
 */
#include "frameworkapi/controls/CtrlGroup.h"

#include "frameworkapi/ui/Desktop.h"
#include "platform/controls/drawn/Glyphs.h"
#include "platform/controls/form/ControlBinding.h"
#include "platform/controls/widgets/Widgets.h"

#include <QAbstractButton>

namespace tt {

using namespace platform;
using Item = VQCtrlGroup_Item;

Item& Item::Place(const CRect& rect)
{
    if (rect == m_rect)
        return *this;
    // Repaint works from m_rect, so it is called once for the old place and once for the new.
    Repaint();
    m_rect = rect;
    if (m_window)
        m_window->MoveWindow(rect);
    Repaint();
    return *this;
}

Item& Item::SetText(std::string_view text)
{
    // A window keeps its own text; m_text serves the drawn items, and GetText follows the same
    // split.
    if (m_window)
        m_window->SetWindowText(text);
    else if (std::exchange(m_text, text) != text)
        Repaint();
    return *this;
}

Item& Item::SetTextColor(COLORREF color)
{
    // Only controls that the group created are restyled. A window passed to AddWindow has no
    // m_owned and keeps its colour and font.
    if (m_owned)
        m_owned->SetTextColor(color);
    if (std::exchange(m_color, color) != color)
        Repaint();
    return *this;
}

Item& Item::SetFont(const FontSetting& font)
{
    m_font = font;
    if (m_owned)
        m_owned->SetControlFont(font.Font());
    Repaint();
    return *this;
}

Item& Item::AlignRight()
{
    m_right = true;
    return *this;
}

Item& Item::Show(bool show)
{
    if (m_window)
        m_window->ShowWindow(show);
    if (std::exchange(m_visible, show) != show)
        Repaint();
    return *this;
}

Item& Item::Enable(bool enable)
{
    if (m_window)
        m_window->EnableWindow(enable);
    if (std::exchange(m_enabled, enable) != enable)
        Repaint();
    return *this;
}

Item& Item::OnChange(std::function<void()> handler)
{
    // A handler set here replaces the command message that Changed would otherwise post for the
    // item's id.
    m_changed = std::move(handler);
    return *this;
}

std::string Item::GetText() const
{
    return m_window ? m_window->GetWindowText() : m_text;
}

int Item::TextWidth() const
{
    return m_font.Font().TextWidth(GetText());
}

CRect Item::ContentRect() const
{
    const int width = m_font.Font().TextWidth(m_text) + (HasGlyph() ? kGlyphWidth : 0);
    CRect rect = m_rect;
    // A check box's caption may reach beyond its place.
    const int shown = HasGlyph() ? width : std::min(width, rect.Width());
    // A 30-pixel label in an 80-pixel place gets 30 pixels at the side it is aligned to, so a
    // link's underline is as long as its text.
    return m_right ? rect.CutRight(shown) : rect.CutLeft(shown);
}

void Item::Repaint() const
{
    // Windows repaint themselves. The union covers a caption that reaches beyond the item's place.
    if (!m_window && !m_rect.IsRectEmpty())
        m_group->m_owner.InvalidateRect(m_rect.United(ContentRect()));
}

CVQCtrlGroup::CVQCtrlGroup(CWnd& owner) : m_owner(owner) {}

CVQCtrlGroup::~CVQCtrlGroup()
{
    // A dying control loses the focus, which must not be reported to a half-destroyed group.
    for (Item& item : m_items) {
        if (item.m_owned)
            item.m_owned->onFocus = nullptr;
    }
}

void CVQCtrlGroup::SetFont(const FontSetting& font)
{
    // Read when an item is added, so it does not affect the items that are already there.
    m_font = font;
}

Item& CVQCtrlGroup::Add(Item::Kind kind, std::string_view text, UINT id)
{
    // The callbacks set up below capture this reference, so an item must keep its address as
    // others are added.
    Item& item = m_items.emplace_back();
    item.m_group = this;
    item.m_kind = kind;
    item.m_text = text;
    item.m_id = id;
    item.m_font = m_font;
    return item;
}

template <class Control, class... Arguments>
Item& CVQCtrlGroup::AddControl(Arguments... arguments)
{
    Item& item = Add(Item::Kind::Window, {}, 0);
    item.m_owned = MakeWnd<Control>(arguments...);
    item.m_window = item.m_owned.get();
    item.m_owned->Create(&m_owner);
    // The control stays without any extent until Place gives it a rectangle.
    item.m_owned->MoveWindow({});
    UseLightPalette(*item.m_owned);
    item.m_owned->SetControlFont(m_font.Font());
    // The callbacks are attached last, so that nothing done during the setup above is reported as
    // a change.
    item.m_owned->onChange = [this, &item] { Changed(item); };
    item.m_owned->onFocus = [this, &item](bool focused) { focused ? OnItemSetFocus(item) : OnItemKillFocus(item); };
    return item;
}

Item& CVQCtrlGroup::Bound(Item& item, const ControlBinding& binding)
{
    item.m_show = binding.show;
    item.m_read = binding.read;
    // Shows the variable's value at once, so a control must be fully set up before it is bound.
    item.m_show();
    return item;
}

Item& CVQCtrlGroup::AddLabel(std::string_view text)
{
    return Add(Item::Kind::Label, text, 0);
}

Item& CVQCtrlGroup::AddLink(std::string_view text, UINT id)
{
    return Add(Item::Kind::Link, text, id).SetTextColor(Color::Blue);
}

Item& CVQCtrlGroup::AddButton(std::string_view text, UINT id)
{
    Item& item = AddControl<CButton>();
    item.m_id = id;
    return item.SetText(text);
}

Item& CVQCtrlGroup::AddCheck(std::string_view text, NumberRef value, UINT id)
{
    Item& item = Add(Item::Kind::Check, text, id);
    item.m_number = value;
    // OnDraw reads the variable directly, so showing a new value takes just a repaint. There is no
    // m_read, because OnLButtonDown writes the variable itself.
    item.m_show = [&item] { item.Repaint(); };
    return item;
}

Item& CVQCtrlGroup::AddOption(std::string_view text, NumberRef value, double option, UINT id)
{
    Item& item = Add(Item::Kind::Option, text, id);
    item.m_number = value;
    // The option is marked while the variable equals this number, so options over one variable
    // exclude each other.
    item.m_option = option;
    item.m_show = [&item] { item.Repaint(); };
    return item;
}

Item& CVQCtrlGroup::AddEdit(TextRef value)
{
    Item& item = AddControl<CEdit>();
    return Bound(item, BindText(*item.m_owned, value));
}

Item& CVQCtrlGroup::AddNumber(NumberRef value, const VQPROPERTY_FORMAT& format)
{
    Item& item = AddControl<CNumberEdit>();
    auto& edit = item.Control<CNumberEdit>();
    // Must come before Bound, which puts the first value into the box.
    edit.SetFormat(format);
    edit.onStep = [this, &item](double before) { OnItemStepped(item, before); };
    return Bound(item, BindValue(edit, value));
}

Item& CVQCtrlGroup::AddCombo(const std::vector<std::string>& choices, NumberRef index)
{
    Item& item = AddControl<CComboBox>();
    // The choices must be there before Bound selects one of them.
    item.Control<CComboBox>().SetItems(choices);
    return Bound(item, BindSelection(item.Control<CComboBox>(), index));
}

Item& CVQCtrlGroup::AddDate(NumberRef date)
{
    Item& item = AddControl<CDateTimeCtrl>();
    return Bound(item, BindValue(item.Control<CDateTimeCtrl>(), date));
}

Item& CVQCtrlGroup::AddWindow(CWnd& window)
{
    Item& item = Add(Item::Kind::Window, {}, 0);
    // Without m_owned the window still belongs to the caller and must outlive its use here. No
    // callbacks are attached, so its changes do not reach Changed.
    item.m_window = &window;
    UseLightPalette(window);
    return item.Show(true);
}

void CVQCtrlGroup::Changed(Item& item)
{
    // The variable is written first, so that OnItemChanged and the handler see the new value. The
    // item is read again after OnItemChanged, which therefore must not remove it. An item with
    // neither handler nor id sends no message.
    Notify(item.m_read);
    OnItemChanged(item);
    if (item.m_changed)
        Notify(item.m_changed);
    else if (item.m_id != 0)
        m_owner.PostMessage(WM_CTRLGROUP_COMMAND, item.m_id);
}

std::vector<CRect> CVQCtrlGroup::ShownRects() const
{
    std::vector<CRect> rects;
    // Gives the places as set by Place, without captions that reach beyond them.
    for (const VQCtrlGroup_Item& item : m_items)
        if (item.m_visible)
            rects.push_back(item.m_rect);
    return rects;
}

void CVQCtrlGroup::UpdateData(bool read)
{
    for (const Item& item : m_items)
        Notify(read ? item.m_read : item.m_show);
}

Item* CVQCtrlGroup::GetFocusItem()
{
    const auto found =
        std::ranges::find_if(m_items, [](const Item& item) { return item.m_window && item.m_window->HasFocus(); });
    return found == m_items.end() ? nullptr : &*found;
}

void CVQCtrlGroup::SetFocusItem(Item* item)
{
    // For no item, or a drawn one, the focus goes to the owner itself.
    CWnd& window = item && item->m_window ? *item->m_window : m_owner;
    window.SetFocus();
    SelectAllText(window);
    // The group moves the focus by the keys itself, so the style would not know to frame a button that has it: Enter
    // presses that button, and the user must see which one it is.
    if (auto* button = Body<QAbstractButton>(&window))
        button->window()->setAttribute(Qt::WA_KeyboardFocusChange);
}

void CVQCtrlGroup::OnDraw(CDC& dc)
{
    CDC local = dc;
    for (const Item& item : m_items) {
        if (item.m_window || !item.m_visible || item.m_rect.IsRectEmpty())
            continue;
        const COLORREF color = item.m_enabled ? item.m_color : COLOR_GRAYTEXT;
        CRect rect = item.ContentRect();
        // CutLeft takes the glyph's box off the rectangle, and the caption gets what remains.
        if (item.m_kind == Item::Kind::Check)
            DrawCheckBox(local, rect.CutLeft(kGlyphWidth), item.m_number.Get() != 0, item.m_enabled);
        else if (item.m_kind == Item::Kind::Option)
            DrawOptionButton(local, rect.CutLeft(kGlyphWidth), item.m_number.Get() == item.m_option, item.m_enabled);
        local.SelectObject(item.m_font.Font());
        local.DrawText(item.m_text, rect, DT_CELL_LEFT | DT_END_ELLIPSIS, color);
        if (&item == m_hot && item.m_kind == Item::Kind::Link) {
            // Puts the underline just below the vertically centred text, but inside the rectangle:
            // for a height of 20 and a text of 14 it lies at 10 + 7 = 17.
            const int y = std::min(rect.bottom - 1, rect.CenterPoint().y + local.TextHeight() / 2);
            local.FillSolidRect({rect.left, y, rect.right, y + 1}, color);
        }
    }
}

Item* CVQCtrlGroup::ClickableAt(CPoint point)
{
    const auto found = std::ranges::find_if(m_items, [point](const Item& item) {
        // The whole place reacts as well as the text, including the part of a caption that reaches
        // beyond it.
        return (item.m_kind == Item::Kind::Link || item.HasGlyph()) && item.IsUsable() &&
               item.m_rect.United(item.ContentRect()).PtInRect(point);
    });
    return found == m_items.end() ? nullptr : &*found;
}

bool CVQCtrlGroup::OnLButtonDown(CPoint point)
{
    Item* item = ClickableAt(point);
    if (!item)
        return false;
    if (item->m_kind == Item::Kind::Option) {
        item->m_number.Set(item->m_option);
        // The other options over the same variable lose their mark.
        for (const Item& other : m_items)
            if (other.m_kind == Item::Kind::Option)
                other.Repaint();
    } else {
        // Any value other than zero counts as checked, so 5 turns into 0 and 0 into 1.
        item->m_number.Set(item->m_number.Get() == 0);
        item->Repaint();
    }
    Changed(*item);
    return true;
}

void CVQCtrlGroup::OnMouseMove(CPoint point)
{
    Item* item = ClickableAt(point);
    if (item == m_hot)
        return;
    // The exchange hands back the item left behind, so both it and the new one are repainted and
    // the underline moves over.
    for (const Item* changed : {item, std::exchange(m_hot, item)}) {
        if (changed)
            changed->Repaint();
    }
    m_owner.SetVQCursor(item && item->m_kind == Item::Kind::Link ? Cursor::Hand : Cursor::Default);
}

bool CVQCtrlGroup::PreTranslateMessage(const MSG& message)
{
    // Taken before the focused control sees the key. With no usable window in the group it returns
    // false and the key goes on.
    if (message.IsKeyDown(VK_TAB))
        return MoveFocus(IsShiftDown() ? -1 : 1);
    const Item* focus = GetFocusItem();
    // Enter is used up only when a button has the focus, so other controls still receive it.
    auto* button = focus ? dynamic_cast<CButton*>(focus->m_window) : nullptr;
    if (!button || !message.IsKeyDown(VK_RETURN))
        return false;
    button->Click();
    return true;
}

bool CVQCtrlGroup::MoveFocus(int step)
{
    // Collected anew each time, as items may have been hidden or disabled since. The order is that
    // in which they were added.
    std::vector<Item*> ring;
    for (Item& item : m_items) {
        if (item.m_window && item.IsUsable())
            ring.push_back(&item);
    }
    if (ring.empty())
        return false;
    const auto at = std::ranges::find(ring, GetFocusItem());
    // Adding the size keeps a step back from the first item from going below zero: with three
    // items, (0 - 1 + 3) % 3 = 2. If the focus is elsewhere, either direction starts at the first
    // item.
    SetFocusItem(at == ring.end() ? ring.front() : ring[(at - ring.begin() + step + ring.size()) % ring.size()]);
    return true;
}

}  // namespace tt
