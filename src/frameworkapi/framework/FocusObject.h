#pragma once

#include "base/Export.h"
#include "frameworkapi/ui/Types.h"

namespace tt {

class CVQWnd;
class PropertyPages;
struct PropertyChange;

/// Something selectable that is drawn in a window: an indicator line, a drawing, a mark. One has the focus at a time.
///
/// A button press in the window hit-tests the focused object, then the others from the last bound, and gives the focus
/// to the one hit. A press that hits none ends the focus, unless the object is active. The focused object then sees the
/// window's mouse messages and commands, and the keys of the window and its parents, first; true keeps them from it.
class TT_API CVQFocusObject {
public:
    CVQFocusObject() = default;
    CVQFocusObject(const CVQFocusObject&) = delete;
    CVQFocusObject& operator=(const CVQFocusObject&) = delete;
    virtual ~CVQFocusObject();

    /// Binds the object to the window it is drawn in; null unbinds it and ends its focus.
    void SetFocusObjectWnd(CVQWnd* window);
    /// That window; null once it is destroyed.
    CVQWnd* GetFocusObjectWnd() const;

    /// Takes the focus from whichever object has it.
    void SetVQFocusObject();
    /// Gives the focus up.
    void KillVQFocusObject();
    bool IsFocus() const;

    /// Active: the user is drawing or dragging the object.
    bool IsFocusActive() const { return m_active; }
    void SetFocusActive(bool active) { m_active = active; }

    /// Opens the property window on this object's pages.
    void ActivePropertyPage(int page = 0, int group = 0);
    /// Builds the pages anew if they are showing.
    void UpdateFocusObjectPropertyInfo();

    /// Whether the press (`WM_LBUTTONDOWN`, `WM_RBUTTONDOWN`) at `point` hits the object.
    virtual bool OnFocusHitTest(UINT /*message*/, CPoint /*point*/) { return false; }
    virtual bool OnFocusMouseMove(UINT /*keys*/, CPoint) { return false; }
    /// By default ends the active state, and lets the window see the release.
    virtual bool OnFocusLButtonUp(UINT keys, CPoint point);
    virtual bool OnFocusRButtonUp(UINT /*keys*/, CPoint) { return false; }
    virtual bool OnFocusLButtonDblClk(UINT /*keys*/, CPoint) { return false; }
    virtual void OnSetVQFocusObject() {}
    virtual void OnKillVQFocusObject() {}
    /// `WM_KEYDOWN` with the key in `wParam`, or `WM_COMMAND` with the id (also for `WM_VQPROCESSOR`).
    virtual bool FocusObjectProc(UINT /*message*/, WPARAM, LPARAM) { return false; }
    /// The user chose a colour for one of the object's parts.
    virtual void OnChangeFocusColor(UINT /*part*/, COLORREF) {}
    /// Builds the property pages; false when there are none.
    virtual bool OnSetFocusObjectPropertyInfo(PropertyPages&) { return false; }
    virtual void OnChangeFocusObjectPropertyItemInfo(const PropertyChange&) {}

private:
    HWND m_window = 0;
    bool m_active = false;
};

/// The object that has the focus, or null.
TT_API CVQFocusObject* GetVQFocusObject();

}  // namespace tt
