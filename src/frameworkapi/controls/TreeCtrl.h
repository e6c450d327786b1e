#pragma once

#include "frameworkapi/controls/Controls.h"

#include <any>
#include <memory>

namespace tt {

/// An item of a tree. 0 is no item, and the parent of the top items. A deleted item's handle is not
/// used again, and every call ignores it.
using HTREEITEM = std::uint32_t;

/// A tree of items with a text, a picture and any value. `onChange` runs when the user selects one.
/// A drag that starts on an item selects it and arrives in `onDrag`.
class TT_API CTreeCtrl : public CControl {
public:
    CTreeCtrl();
    ~CTreeCtrl() override;

    /// Adds an item as the last child of `parent`.
    HTREEITEM InsertItem(std::string_view text, HTREEITEM parent = 0, std::any data = {}, const CBitmap& icon = {});
    /// Removes an item and those under it.
    void DeleteItem(HTREEITEM item);
    /// Removes all items.
    void DeleteAllItems();

    /// An item's text.
    std::string GetItemText(HTREEITEM item) const;
    /// Sets an item's text.
    void SetItemText(HTREEITEM item, std::string_view text);
    /// An item's value; null when it has none of this type.
    template <class T>
    const T* GetItemData(HTREEITEM item) const
    {
        return std::any_cast<T>(ItemData(item));
    }
    /// The selected item's value; null when it has none of this type.
    template <class T>
    const T* GetSelectedData() const
    {
        return GetItemData<T>(GetSelectedItem());
    }
    /// Whether an item has a value.
    bool HasItemData(HTREEITEM item) const { return ItemData(item) && ItemData(item)->has_value(); }
    /// Sets an item's value.
    void SetItemData(HTREEITEM item, std::any data);
    /// Gives an item a check box, set or not.
    void SetCheck(HTREEITEM item, bool checked);
    /// Whether an item's box is set.
    bool GetCheck(HTREEITEM item) const;

    /// An item's parent.
    HTREEITEM GetParentItem(HTREEITEM item) const;
    /// An item's children.
    std::vector<HTREEITEM> GetChildren(HTREEITEM parent = 0) const;
    /// The first item, from the top down, that `matches`.
    HTREEITEM FindItem(const std::function<bool(HTREEITEM)>& matches, HTREEITEM under = 0) const;
    /// The item at a point of the client area.
    HTREEITEM HitTest(CPoint point) const;
    /// Where an item is.
    CRect GetItemRect(HTREEITEM item) const;

    /// The selected item.
    HTREEITEM GetSelectedItem() const;
    /// Selects an item and scrolls to it. `notify` runs `onChange` if the selection moved.
    void SelectItem(HTREEITEM item, bool notify = true);
    /// Highlights the item that a drag is over; 0 ends that.
    void SelectDropTarget(HTREEITEM item);
    /// Unfolds or folds an item.
    void Expand(HTREEITEM item, bool expand = true);
    /// The tree's background and text colours.
    void SetColors(COLORREF back, COLORREF text);
    /// The height of every item, in pixels.
    void SetItemHeight(int pixels);
    /// Lets the user type a new text for an item; `onRename` decides.
    void EditLabel(HTREEITEM item);

    /// An item was double-clicked, or Enter was pressed on it.
    std::function<void(HTREEITEM)> onActivate;
    /// An item was clicked, selected already or not.
    std::function<void(HTREEITEM)> onClick;
    /// The user changed an item's check box.
    std::function<void(HTREEITEM)> onCheck;
    /// A right click, which has selected the item under it (0: none); the point is on the screen.
    std::function<void(HTREEITEM, CPoint)> onContextMenu;
    /// The user starts to drag an item: call `DragDropEnter`.
    std::function<void(HTREEITEM)> onDrag;
    /// Label editing ended with a new text; true gives it to the item.
    std::function<bool(HTREEITEM, const std::string& text)> onRename;

protected:
    bool Attach(CWnd* parent, int id) override;
    bool PreTranslateMessage(MSG& message) override;
    void OnContextMenu(CPoint screenPoint) override;
    void OnDrag(CPoint pressPoint) override;

private:
    const std::any* ItemData(HTREEITEM item) const;
    void ApplyLook();
    void Rename(HTREEITEM item, const std::string& text);

    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// A tree that opens over the other windows, and closes on Escape or a click elsewhere. It is created closed.
class TT_API CPopupTree : public CTreeCtrl {
public:
    /// Opens it below a rectangle of the screen, or above where there is no room.
    void DropDown(const CRect& anchor, CSize size);

protected:
    bool Attach(CWnd* parent, int id) override;
    void OnClose() override;
    bool PreTranslateMessage(MSG& message) override;
};

/// A drop-down whose list is a tree. `onChange` runs when the user picks an item that has a value.
class TT_API CVQComboBox_Tree : public CControl {
public:
    /// The tree, to be filled by the owner once the control exists.
    CTreeCtrl& GetTreeCtrl() { return m_tree; }
    /// Makes an item the picked one and shows its text.
    void SetCursorItem(HTREEITEM item);
    /// The value of the picked item; null when it has none of this type.
    template <class T>
    const T* GetCursorData()
    {
        return GetTreeCtrl().GetItemData<T>(m_picked);
    }
    /// Opens or closes the tree.
    void ShowDropDown(bool show);

    void SetWindowText(std::string_view text) override;

protected:
    bool Attach(CWnd* parent, int id) override;

private:
    CPopupTree m_tree;
    HTREEITEM m_picked = 0;
};

}  // namespace tt
