#pragma once

#include "frameworkapi/controls/Controls.h"

namespace tt::chartkernel {

class CVQChartMark;

/// Shows the text of a mark, and lets the user move and edit it. The mark owns, creates and places it.
class CVQWndChartMarkText : public CVQWnd {
public:
    /// Binds the window to its mark.
    void SetMark(CVQChartMark* mark) { m_mark = mark; }
    /// Whether the user is moving the window or typing in it; the mark must then leave it where it is.
    bool IsEditing() const { return m_moving || m_edit.IsWindowVisible(); }
    /// Ends the typing.
    void EndEdit();

    void OnDraw(CDC& dc) override;

protected:
    int OnCreate() override;
    bool PreTranslateMessage(MSG& message) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    void TakeTypedText();

    CVQChartMark* m_mark = nullptr;
    CTextBox m_edit;
    bool m_moving = false;
};

}  // namespace tt::chartkernel
