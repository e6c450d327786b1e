#pragma once

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/ui/DC.h"

namespace tt::chartkernel {

/// Shows the text of a mark, and lets the user move and edit it. The mark owns, creates and places it.
class CVQWndChartMarkText : public CVQWnd {
public:
    /// What the window shows of its mark.
    struct Look {
        std::string text;
        CFont font;
        COLORREF lineColor = 0;
        COLORREF backColor = 0;
        COLORREF textColor = 0;
        bool editable = true;
        CRect bounds;  ///< in the parent: the window cannot be dragged out of it, unless it is empty
    };

    /// Shows this from now on.
    void SetMark(Look look);
    /// The size that shows the text whole.
    CSize GetPreferredSize() const;
    /// Whether the user is moving the window or typing in it; the mark must then leave it where it is.
    bool IsEditing() const { return m_moving || m_edit.IsWindowVisible(); }
    /// Ends the typing.
    void EndEdit();

    void OnDraw(CDC& dc) override;

    /// A button was pressed on the window: the mark takes the focus.
    std::function<void()> onPress;
    /// The user has moved the window.
    std::function<void()> onMoved;
    /// The user has changed the text.
    std::function<void(const std::string& text)> onEdited;
    /// The user asks for the mark's menu at a screen point.
    std::function<void(CPoint)> onMenu;

protected:
    int OnCreate() override;
    bool PreTranslateMessage(MSG& message) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    void FitEdit();

    Look m_look;
    CTextBox m_edit;
    bool m_moving = false;
};

}  // namespace tt::chartkernel
