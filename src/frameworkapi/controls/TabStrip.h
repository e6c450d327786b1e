#pragma once

#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/ui/Bitmap.h"

#include <functional>
#include <string>
#include <vector>

namespace tt {

class CDC;
class CMenu;
class CWnd;

/// What a click on a tab does.
enum class TabKind {
    Page,     ///< makes it the current tab
    Command,  ///< sends its command to the owner; the current tab stays
    Menu,     ///< drops its menu
    Spacer,   ///< nothing
};

/// One tab: `strip.AddTabItem({.text = "撤单(F3)", .id = 4001})`.
struct TabItem {
    std::string text = {};
    int id = 0;
    TabKind kind = TabKind::Page;
    UINT command = 0;                       ///< of a command tab
    std::function<void(CMenu&)> menu = {};  ///< fills the menu of a menu tab, or of a page tab's arrow
    bool checked = false;                   ///< a command tab that is switched on
    CBitmap icon = {};
    std::string tip = {};
    LPARAM data = 0;
};

/// Which edge of its pages a strip lies on.
enum class TabStyle { Top = 0, Bottom = 1 };

/// A strip of tabs that its owner draws inside its own window: call `SetTabPos` and `OnDraw` when
/// painting, and pass the left button and mouse moves on. Arrows appear when the tabs do not fit.
class TT_API CDockViewTabCtrl {
public:
    explicit CDockViewTabCtrl(CWnd* parent = nullptr);

    /// Sets the window that the strip is drawn in.
    void SetParentWnd(CWnd* parent);
    /// Sets the edge.
    void SetTabStyle(TabStyle style);
    /// Draws the tabs as flat buttons.
    void SetToButtonTab(bool on);
    /// Puts the tabs against the right end.
    void SetRightAligned(bool on);
    /// Sets the colours.
    void SetTabColor(const VQTABLELABEL_COLOR& colors);
    /// Sets the font.
    void SetTabFont(const FontSetting& font);
    /// Sets how many pixels higher than its font a tab is.
    void SetTabItemHeight(int padding);
    /// The height that the strip wants.
    int GetTabHeight() const;
    /// The width that all tabs want.
    int GetTabsWidth() const;
    /// Places the strip.
    void SetTabPos(const CRect& rect);
    /// Where the strip is.
    const CRect& GetTabPos() const;

    /// Adds a tab and returns its index. The first page tab becomes the current one.
    int AddTabItem(TabItem item);
    /// Removes all tabs.
    void DelAllItem();
    /// The number of tabs.
    int GetItemCount() const;
    /// A tab, which may be changed; null when there is none.
    TabItem* GetTabItem(int index);
    /// A tab's id, or -1.
    int GetTabItemID(int index) const;
    /// A tab's text; empty when there is none.
    std::string GetTabItemText(int index) const;
    /// The index of the tab with an id, or -1.
    int FindTabItem(int id) const;
    /// The current tab, or -1.
    int GetCurSel() const;
    /// Makes a tab current (-1: none) and scrolls to it.
    void SetCurSel(int index);
    /// Makes the tab with an id current.
    void SetCurSelTo(int id);

    /// Where a tab is; empty when it is out of sight.
    CRect GetItemRect(int index) const;
    /// The tab at a point, or -1.
    int HitTest(CPoint point) const;
    /// Draws the strip.
    void OnDraw(CDC& dc);
    /// Acts on a click; false when it is outside the strip.
    bool OnLButtonDown(CPoint point);
    /// Highlights and tips the tab under the pointer, and drags a pressed tab when `onReorder` is set.
    void OnMouseMove(UINT flags, CPoint point);
    /// Ends the highlight.
    void OnMouseOut();

    /// The user made another tab current.
    std::function<void(int index)> onSelect;
    /// The user dragged a tab; true moves it in the strip.
    std::function<bool(int from, int to)> onReorder;
    /// When set, the strip has a list button; the point is its corner on the screen.
    std::function<void(CPoint)> onListButton;

private:
    struct Layout;
    Layout Arrange() const;
    bool Has(int index) const;
    CPoint MenuCorner(const CRect& rect) const;
    void DragTo(int index, CPoint point);
    int WidthOf(const TabItem& item) const;
    void DrawTab(CDC& dc, int index, const CRect& rect) const;
    void Press(int index, const CRect& rect, CPoint point);
    void Repaint() const;

    CWnd* m_parent;
    std::vector<TabItem> m_items;
    VQTABLELABEL_COLOR m_colors;
    FontSetting m_font;
    CRect m_rect;
    TabStyle m_style = TabStyle::Top;
    int m_padding = 6;
    int m_current = -1;
    int m_first = 0;
    int m_hot = -1;
    int m_pressed = -1;
    int m_revealed = -1;  // the current tab that was last scrolled to
    bool m_buttons = false;
    bool m_rightAligned = false;
};

}  // namespace tt
