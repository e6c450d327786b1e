#pragma once

#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/controls/Controls.h"

#include <functional>
#include <memory>

namespace tt {

class CMenu;

/// One button of a tool bar; id 0 is a separator.
struct ToolButton {
    UINT id = 0;
    CBitmap icon = {};
    std::string caption = {};  ///< shown beside the icon
    std::string tip = {};
    bool checkable = false;  ///< a click switches it on and off
};

/// A row of buttons and controls. A click sends the button's id as a command to the bar's target.
class TT_API CVQToolBar : public CControl {
public:
    CVQToolBar();
    ~CVQToolBar() override;

    /// Adds buttons after the present ones, once the bar exists.
    void AddButtons(const std::vector<ToolButton>& buttons);
    /// Adds the buttons that `make` gives as the bar is first shown, or as soon as any of its buttons is asked for or
    /// more are added: a bar that the first screen keeps hidden makes no pictures for it.
    void AddButtonsWhenShown(std::function<std::vector<ToolButton>()> make);
    /// Adds a caption and the caller's control, which is created here. `width` 0 asks the control. With `narrowest`,
    /// a bar too short for everything narrows the control down to it before it hides what does not fit.
    void InsertControl(UINT id, CControl& control, std::string_view caption = {}, int width = 0, int narrowest = 0);
    /// Sets the window that gets the commands; at first the bar's parent.
    void SetCommandTarget(HWND target);
    /// Shows a title before the buttons.
    void SetToolBarTitle(std::string_view title);
    /// Sets the title's font and colour.
    void SetToolBarTitleSet(const FontSetting& font, COLORREF color);
    /// Sets the colour of the buttons' and controls' captions, and the background, from top to bottom.
    void SetToolBarColors(COLORREF text, COLORREF back1, COLORREF back2);

    /// Sets the caption of a button or control, and its tip unless that is empty.
    void SetButtonText(UINT id, std::string_view caption, std::string_view tip = {});
    /// Enables or disables a button.
    void EnableButton(UINT id, bool enable);
    /// Shows or hides a button or control.
    void ShowButton(UINT id, bool show);
    /// Shows or hides all buttons, controls and separators.
    void ShowAllButtons(bool show);
    /// Whether a button is switched on.
    bool GetButtonCheck(UINT id) const;
    /// Switches a button on or off.
    void SetButtonCheck(UINT id, bool checked);
    /// Where a button is; empty when it is hidden, also for want of room.
    CRect GetButtonRect(UINT id) const;
    /// Drops a menu under a button; the choice goes to `owner`.
    void PopupVQToolBarMenu(CWnd& owner, UINT id, const CMenu& menu);

protected:
    bool Attach(CWnd* parent, int id) override;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

/// A strip in a band of the main frame that draws its own content, such as rolling quotes.
class TT_API CVQBarStatic : public CVQWnd {
protected:
    /// Draws the strip; `pointer` is where the mouse is over it, or (-1, -1).
    virtual void Draw(CDC& dc, CPoint pointer) = 0;

    void OnDraw(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseOut() override;

private:
    CPoint m_pointer{-1, -1};
};

}  // namespace tt
