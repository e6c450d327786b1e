#pragma once

// Controls placed by hand in a window that paints itself, such as an order ticket.
//
//     m_price = &m_group.AddNumber(&m_order.price, {0, 99999, 2, 0.01}).Place({39, 85, 167, 105});
//     m_group.AddButton("买入", kBuy).SetTextColor(kRed).Place({5, 155, 82, 195});
//
// The owner calls `OnDraw` when it paints, and passes on the left button and mouse moves.

#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/controls/Controls.h"

#include <deque>
#include <typeinfo>

namespace tt {

/// Sent to the owner when a link, button or check box is clicked; wParam is the item's id.
inline constexpr UINT WM_CTRLGROUP_COMMAND = 0x418;

class CVQCtrlGroup;
namespace platform {
struct ControlBinding;
}

/// One item of a control group. The setters return the item, so that they can be chained.
class TT_API VQCtrlGroup_Item {
public:
    /// Places the item in the owner's client area.
    VQCtrlGroup_Item& Place(const CRect& rect);
    /// Sets the text.
    VQCtrlGroup_Item& SetText(std::string_view text);
    /// Sets the colour of the text.
    VQCtrlGroup_Item& SetTextColor(COLORREF color);
    /// Sets the font.
    VQCtrlGroup_Item& SetFont(const FontSetting& font);
    /// Puts the text of a label or link against the right edge.
    VQCtrlGroup_Item& AlignRight();
    /// Shows or hides the item.
    VQCtrlGroup_Item& Show(bool show);
    /// Enables or disables the item.
    VQCtrlGroup_Item& Enable(bool enable);
    /// Runs `handler` when the user has changed the value or clicked the item, in place of the message.
    VQCtrlGroup_Item& OnChange(std::function<void()> handler);

    /// The text that the item shows.
    std::string GetText() const;
    /// How wide its text is in its font.
    int TextWidth() const;
    /// Where the item is.
    const CRect& GetRect() const { return m_rect; }
    /// The id that a click reports.
    UINT GetId() const { return m_id; }
    /// Whether the item is shown and enabled, so that it can take the focus.
    bool IsUsable() const { return m_visible && m_enabled; }
    /// The item's control: `price.Control<CNumberEdit>().SetFormat(...)`. Throws for another type.
    template <class T>
    T& Control() const
    {
        if (!m_window)
            throw std::bad_cast();
        return dynamic_cast<T&>(*m_window);
    }

private:
    friend class CVQCtrlGroup;
    enum class Kind { Label, Link, Check, Option, Window };
    bool HasGlyph() const { return m_kind == Kind::Check || m_kind == Kind::Option; }
    CRect ContentRect() const;
    void Repaint() const;

    CVQCtrlGroup* m_group = nullptr;
    Kind m_kind = Kind::Label;
    UINT m_id = 0;
    CRect m_rect;
    std::string m_text;
    COLORREF m_color = 0;
    FontSetting m_font;
    NumberRef m_number;
    double m_option = 0;  // what an option button stores
    CWnd* m_window = nullptr;
    OwnedWnd<CControl> m_owned;
    std::function<void()> m_show;  // bound variable to control
    std::function<void()> m_read;  // control to bound variable
    std::function<void()> m_changed;
    bool m_right = false;
    bool m_visible = true;
    bool m_enabled = true;
};

/// A set of items bound to variables. The user's edits reach the variables at once; after changing a
/// variable, call `UpdateData(false)` to show it. Add items once the owner's window exists.
class TT_API CVQCtrlGroup {
public:
    explicit CVQCtrlGroup(CWnd& owner);
    virtual ~CVQCtrlGroup();
    CVQCtrlGroup(const CVQCtrlGroup&) = delete;
    CVQCtrlGroup& operator=(const CVQCtrlGroup&) = delete;

    /// Sets the font of the items added from now on.
    void SetFont(const FontSetting& font);

    /// A text.
    VQCtrlGroup_Item& AddLabel(std::string_view text);
    /// A blue text that can be clicked.
    VQCtrlGroup_Item& AddLink(std::string_view text, UINT id);
    /// A `CButton`.
    VQCtrlGroup_Item& AddButton(std::string_view text, UINT id);
    /// A check box that stores 0 or 1.
    VQCtrlGroup_Item& AddCheck(std::string_view text, NumberRef value, UINT id = 0);
    /// One of several option buttons over one variable: choosing it stores `option`.
    VQCtrlGroup_Item& AddOption(std::string_view text, NumberRef value, double option, UINT id = 0);
    /// A `CEdit`.
    VQCtrlGroup_Item& AddEdit(TextRef value);
    /// A `CNumberEdit`.
    VQCtrlGroup_Item& AddNumber(NumberRef value, const VQPROPERTY_FORMAT& format);
    /// A `CComboBox` that stores the index of the choice.
    VQCtrlGroup_Item& AddCombo(const std::vector<std::string>& choices, NumberRef index);
    /// A `CDateTimeCtrl` that stores yyyymmdd.
    VQCtrlGroup_Item& AddDate(NumberRef date);
    /// A child window of the owner, which stays the owner's and must outlive the group.
    VQCtrlGroup_Item& AddWindow(CWnd& window);

    /// False: shows the variables. True: reads all controls into them.
    void UpdateData(bool read);
    /// The item that has the keyboard focus, or null.
    VQCtrlGroup_Item* GetFocusItem();
    /// Gives an item the focus and selects its text; null gives it to the owner.
    void SetFocusItem(VQCtrlGroup_Item* item);

    /// Where the items that are shown lie, in the order of adding, as placed.
    std::vector<CRect> ShownRects() const;

    /// Draws the labels, links and check boxes.
    void OnDraw(CDC& dc);
    /// Acts on a click; false when it hit no link or check box.
    bool OnLButtonDown(CPoint point);
    /// Underlines the link under the pointer.
    void OnMouseMove(CPoint point);
    /// Tab moves the focus through the controls in the order of adding, Enter presses a button that
    /// has the focus. True when the key was used.
    bool PreTranslateMessage(const MSG& message);

protected:
    /// An item's control got the focus.
    virtual void OnItemSetFocus(VQCtrlGroup_Item&) {}
    /// An item's control lost the focus.
    virtual void OnItemKillFocus(VQCtrlGroup_Item&) {}
    /// A number was stepped away from `before` by its buttons, the arrow keys or the wheel.
    virtual void OnItemStepped(VQCtrlGroup_Item&, double /*before*/) {}
    /// The user changed an item's value, which its variable already holds; before the item's own handler.
    virtual void OnItemChanged(VQCtrlGroup_Item&) {}

private:
    friend class VQCtrlGroup_Item;
    VQCtrlGroup_Item& Add(VQCtrlGroup_Item::Kind kind, std::string_view text, UINT id);
    template <class Control, class... Arguments>
    VQCtrlGroup_Item& AddControl(Arguments... arguments);
    static VQCtrlGroup_Item& Bound(VQCtrlGroup_Item& item, const platform::ControlBinding& binding);
    VQCtrlGroup_Item* ClickableAt(CPoint point);
    void Changed(VQCtrlGroup_Item& item);
    bool MoveFocus(int step);

    CWnd& m_owner;
    FontSetting m_font;
    std::deque<VQCtrlGroup_Item> m_items;
    VQCtrlGroup_Item* m_hot = nullptr;
};

}  // namespace tt
