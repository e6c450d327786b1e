#pragma once

#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/ui/Wnd.h"

#include <functional>
#include <optional>

namespace tt {

/// What the user did to a scroll bar.
enum class ScrollCode { LineBack = 0, LineForward = 1, PageBack = 2, PageForward = 3, Track = 5 };

/// A scroll bar in the colours of the window that it serves.
class TT_API CVQScrollBar : public CWnd {
public:
    enum class Direction { Horizontal, Vertical };
    explicit CVQScrollBar(Direction direction);

    /// Creates the bar, hidden, in `parent`.
    bool Create(CWnd* parent);
    /// Shows `page` of `count` items from `position` on.
    void SetScrollInfo(int count, int page, int position);
    /// Sets colours and thickness.
    void SetVQScrollColorSet(const VQFC_VQSCROLLCOLORSET& colors);
    /// Sets the background of the window that the bar serves, which shines through it. Black at first.
    void SetBackdrop(COLORREF color);
    /// The height of a horizontal bar, the width of a vertical one.
    int GetThickness() const;

    /// The user moved the bar to `position`, which lies inside the range.
    std::function<void(ScrollCode code, int position)> onScroll;

protected:
    void OnPaint(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnCaptureChanged() override;
    void OnTimer(UINT id) override;

private:
    struct Span {
        int from = 0;
        int to = 0;
    };
    int Along(CPoint point) const;
    CRect RectOf(Span span) const;
    Span Track() const;
    Span Thumb() const;
    ScrollCode PartAt(int place) const;
    void Repeat();
    void MoveTo(ScrollCode code, int position);

    Direction m_direction;
    VQFC_VQSCROLLCOLORSET m_colors;
    COLORREF m_backdrop = Color::Black;
    int m_count = 0;
    int m_page = 0;
    int m_position = 0;
    std::optional<ScrollCode> m_held;
    int m_pointer = 0;
    int m_grip = 0;  // where the thumb is held
};

/// Two small arrow buttons side by side, which repeat while held.
class TT_API CVQSpinButtonCtrl : public CWnd {
public:
    /// Creates the buttons, visible, in `parent`.
    bool Create(CWnd* parent);

    /// An arrow was pressed: -1 left, 1 right.
    std::function<void(int delta)> onSpin;

protected:
    void OnPaint(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnCaptureChanged() override;
    void OnTimer(UINT id) override;

private:
    int m_held = 0;
};

}  // namespace tt
