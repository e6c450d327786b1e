#pragma once

// The bases of the windows and lists of all trading plug-ins.

#include "frameworkapi/controls/CtrlGroup.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/controls/TabStrip.h"

#include <initializer_list>
#include <optional>
#include <span>

namespace tt::trading {

namespace TradeColor {
inline constexpr COLORREF Background = 0xF3EEDB, Frame = 0xA48080, ListFrame = 0xCFCFCF;
inline constexpr COLORREF Red = 0x0000FF, Green = 0x008000, Blue = 0xFF0000;
}  // namespace TradeColor

/// Learns what happens inside a control group: an order window whose fields belong to several orders follows which
/// one the user works on.
class TT_API CVQZRTCtrlGroup_Observer {
public:
    virtual void OnItemValueChanged(VQCtrlGroup_Item&) {}
    virtual void OnKillFocusItem(VQCtrlGroup_Item&) {}
    virtual void OnSetFocusItem(VQCtrlGroup_Item&) {}

protected:
    ~CVQZRTCtrlGroup_Observer() = default;
};

/// A control group that tells its observer, if it has one, of focus and value changes.
class TT_API CVQZRTCtrlGroup : public CVQCtrlGroup {
public:
    using CVQCtrlGroup::CVQCtrlGroup;

    /// Null: nothing is told. An observer that dies before the group takes itself away first.
    void SetObserver(CVQZRTCtrlGroup_Observer* observer) { m_observer = observer; }
    /// Adds a framework edit window, whose focus is told like that of the group's own controls.
    VQCtrlGroup_Item& AddEditWindow(CVQEdit& window);

protected:
    void OnItemSetFocus(VQCtrlGroup_Item& item) override;
    void OnItemKillFocus(VQCtrlGroup_Item& item) override;
    void OnItemChanged(VQCtrlGroup_Item& item) override;

private:
    CVQZRTCtrlGroup_Observer* m_observer = nullptr;
};

/// One item of a row of controls laid out from left to right.
struct RowSlot {
    VQCtrlGroup_Item* item = nullptr;
    int width = 0;
    int advance = 0;  // from this item's left edge to the next one's
    int top = 0;      // its edges below the row's top
    int bottom = 0;
};

/// Places the items one after another from `left`.
TT_API void PlaceRow(int left, int top, std::initializer_list<RowSlot> slots);

/// A window with a group of controls and, if it adds tabs, a tab bar along its top.
class TT_API CVQWnd_Base : public CVQWnd {
public:
    static constexpr int kTabBarHeight = 20;

    CVQWnd_Base();

    /// Room for every control that shows, and for the least size of each window inside that shows.
    CSize GetLeastSize() override;

protected:
    /// Makes the controls and the child windows.
    virtual void CreateCtrl() = 0;
    /// Fills the controls once they all exist.
    virtual void InitCtrlData() {}
    /// Places them in the client area less its frame.
    virtual void ResetCtrlPos(const CRect& area) = 0;
    /// Places the tab bar, by default along the top of the area.
    virtual void SetTabBarPos(const CRect& area);
    /// The user chose the tab with this id.
    virtual void ShowPage(int /*page*/) {}
    /// A link, button or check box without a handler of its own was clicked.
    virtual void OnCtrlGroupCommand(UINT /*id*/) {}
    virtual void OnTradeNotify(WPARAM, LPARAM) {}

    /// Places everything again, as a change of size does.
    void RelayoutCtrls();
    /// Keeps timer `id` running every `period` milliseconds while the window shows, and stopped while it is hidden.
    void TimeWhileShown(UINT id, int period) { m_shownTimer = {id, period}; }
    /// A title band: a top-to-bottom gradient with the title in bold at its left.
    static void DrawBackground(CDC& dc, const CRect& band, std::string_view title, COLORREF top, COLORREF bottom,
                               COLORREF textColor = 0);
    /// The tab bar, then the controls: for windows that paint their own background.
    void DrawCtrls(CDC& dc);
    /// The least width (`across`) or height, from the controls as they lie now in `area` and as they lie with no room.
    int LeastLength(const CRect& area, std::span<const CRect> now, bool across);

    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnShowWindow(bool shown) override;
    void OnDraw(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    CVQZRTCtrlGroup m_group{*this};
    CDockViewTabCtrl m_tabBar{this};

private:
    struct ShownTimer {
        UINT id = 0;
        int period = 0;
    };
    std::optional<ShownTimer> m_shownTimer;
};

/// A list in the trading colours, with a group of controls around its lines.
class TT_API CVQList_Base : public CVQSelectList {
public:
    CVQList_Base();

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    /// Notices that arrive while one is being handled are dropped.
    virtual void OnTradeNotify(WPARAM, LPARAM) {}
    /// Places the controls and draws beside the lines, and takes their room out of `area`.
    virtual void LayOutBands(CDC&, CRect& /*area*/) {}

    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    CVQCtrlGroup m_group{*this};
    /// Whether a right click offers to copy the list.
    bool m_copyMenu = false;

private:
    bool m_handlingNotice = false;
};

/// The order in which keys move the focus through some items of a group.
class TT_API CVQCtrlGroupFocusSwitch {
public:
    void SetItems(CVQCtrlGroup& group, std::vector<VQCtrlGroup_Item*> items);
    /// Moves to the next or previous usable item and returns it; null when the focus is elsewhere or cannot move.
    VQCtrlGroup_Item* Move(bool forward);

private:
    CVQCtrlGroup* m_group = nullptr;
    std::vector<VQCtrlGroup_Item*> m_items;
};

}  // namespace tt::trading
