/*
 * Shows the progress of a long job in one small popup window that is created on first use and then
 * kept. Each display_Progress call fetches that window and either hides it, when the job is done
 * or has no size, or stores text and fraction in it and repaints at once.
 */
#include "formula/api/Progress.h"

#include "base/Format.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Wnd.h"

#include <algorithm>

namespace tt::formula {
namespace {

constexpr CSize kWindowSize{330, 66};
constexpr COLORREF kBackground = RGB(200, 200, 200);
constexpr COLORREF kBarColor = RGB(255, 0, 0);
constexpr int kMargin = 3;

class CVQDisplayProgressForImport : public CWnd {
public:
    void Show(std::string_view text, double done)
    {
        m_text = text;
        m_done = std::clamp(done, 0.0, 1.0);
        // Centred only when it appears, so later reports leave a visible window where it is.
        if (!IsWindowVisible()) {
            const CRect screen = GetWorkArea();
            MoveWindow(CRect::At({screen.left + (screen.Width() - kWindowSize.cx) / 2,
                                  screen.top + (screen.Height() - kWindowSize.cy) / 2},
                                 kWindowSize));
            ShowWindow();
            BringWindowToTop();
        }
        // The job keeps the message loop from running.
        RedrawWindow();
    }

    // Closing only hides the window; the next unfinished report shows it again.
    void OnClose() override { ShowWindow(false); }

    void OnPaint(CDC& dc) override
    {
        const CRect client = GetClientRect();
        dc.FillSolidRect(client, kBackground);
        dc.SelectObject(CFont(12));
        dc.TextOut(2, 2, m_text, Color::Black);

        const CRect frame{kMargin, dc.TextHeight() + kMargin, client.right - kMargin, client.bottom - kMargin};
        dc.FrameRect(frame, Color::Black);
        CRect bar{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
        // The fraction is cut to whole pixels: an inner width of 315 at 0.5 gives 157. The
        // percentage is drawn afterwards so that it stays readable over the bar.
        bar.right = bar.left + static_cast<int>(bar.Width() * m_done);
        dc.FillSolidRect(bar, kBarColor);
        dc.DrawText(Format("%2.0f%%", m_done * 100), frame, DT_CELL_CENTER, Color::Black);
    }

private:
    std::string m_text;
    double m_done = 0;
};

/// The one window; it goes with the main window.
CVQDisplayProgressForImport* ProgressWindow()
{
    static WndRef<CVQDisplayProgressForImport> window;
    if (!window) {
        auto created = std::make_unique<CVQDisplayProgressForImport>();
        // On failure the unique_ptr frees the object and `window` stays unset, so the next report
        // tries again.
        if (!created->Create(GetMainWnd(), CRect::At({}, kWindowSize), WS_POPUP | WS_CAPTION))
            return nullptr;
        created->SetWindowText("请稍侯...");
        window = created.get();
        // Ends the unique_ptr's ownership; `window` was set first, while the pointer was still
        // held.
        created.release()->DeleteOnDestroy();
    }
    return window;
}

}  // namespace

void display_Progress(std::string_view text, int current, int total)
{
    CVQDisplayProgressForImport* window = ProgressWindow();
    if (!window)
        return;
    // Testing `total` first keeps the division below from zero. 30 of 120 gives 0.25; a `current`
    // beyond `total` does not hide the window but shows 100%.
    if (total < 1 || current == total)
        window->ShowWindow(false);
    else
        window->Show(text, static_cast<double>(current) / total);
}

}  // namespace tt::formula
