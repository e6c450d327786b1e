#include "frameworkapi/ui/Application.h"

#include "base/Clock.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Wnd.h"
#include "platform/ui/UserScript.h"

#include <algorithm>
#include <deque>

namespace tt {
namespace {

constexpr int kWidth = 300, kPadding = 10, kTitleHeight = 20, kAccentWidth = 3, kGap = 6;
constexpr CPoint kCornerMargin{12, 32};
constexpr std::size_t kMostAtOnce = 4;
constexpr COLORREF kBackground = RGB(44, 49, 58), kText = RGB(226, 230, 236);

/// A passing notice. It goes when its time is up or it is clicked.
class Notice : public CWnd {
public:
    Notice(std::string text, std::string title, int milliseconds, std::string button = {},
           std::function<void()> open = {})
        : m_text(std::move(text)), m_title(title.empty() ? "系统消息" : std::move(title)), m_button(std::move(button)),
          m_open(std::move(open)), m_goesAt(Clock::Ticks() + milliseconds)
    {
    }

    const std::string& Text() const { return m_text; }
    /// When its time is up, in `Clock::Ticks()`.
    std::int64_t GoesAt() const { return m_goesAt; }
    int Height() const { return kTitleHeight + CDC().MeasureText(m_text, kWidth - 2 * kPadding).cy + 2 * kPadding; }

    void OnPaint(CDC& dc) override
    {
        CRect area = GetClientRect();
        dc.FillSolidRect(area, kBackground);
        dc.FillSolidRect({0, 0, kAccentWidth, area.bottom}, COLOR_HIGHLIGHT);
        area = area.Deflated(kPadding, kPadding);
        const CRect title = area.CutTop(kTitleHeight);
        dc.DrawText(m_text, area, DT_WORDBREAK | DT_NOCLIP, kText);
        if (!m_button.empty())
            dc.DrawText(m_button, title, DT_SINGLELINE | DT_RIGHT, COLOR_HIGHLIGHT);
        dc.SelectObject(CFont(0, FontStyle::Bold));
        dc.DrawText(m_title, title, DT_SINGLELINE | DT_END_ELLIPSIS, Color::White);
    }

    void OnTimer(UINT) override { DestroyWindow(); }
    void OnLButtonUp(UINT, CPoint) override
    {
        // Copied first: opening may show windows over this one, and it goes.
        const auto open = m_open;
        DestroyWindow();
        if (open)
            open();
    }

private:
    std::string m_text;
    std::string m_title;
    std::string m_button;
    std::function<void()> m_open;
    std::int64_t m_goesAt;
};

/// Adds a notice in the corner, and stacks the older ones above it.
void ShowNotice(const std::string& text, const std::string& title, int milliseconds, const std::string& button = {},
                std::function<void()> open = {})
{
    static std::deque<WndRef<Notice>> shown;
    for (const WndRef<Notice>& each : shown)
        if (each && each->Text() == text)
            each->DestroyWindow();
    std::erase(shown, nullptr);
    // Room is made by the notice that would go first anyway: one meant to stay, such as a file that cannot be read,
    // outlasts the passing ones of a start.
    while (shown.size() >= kMostAtOnce) {
        const auto first =
            std::ranges::min_element(shown, {}, [](const WndRef<Notice>& each) { return each->GoesAt(); });
        (*first)->DestroyWindow();
        shown.erase(first);
    }

    CWnd* main = GetMainWnd();
    auto notice = std::make_unique<Notice>(text, title, milliseconds, button, std::move(open));
    if (!notice->Create(main, {}, WS_POPUP | WS_NOACTIVATE))
        return;
    notice->SetTimer(0, milliseconds);
    notice->DeleteOnDestroy();
    shown.emplace_front(notice.release());

    // In the main window's corner, but whole on the screen, also where the main window reaches beyond it.
    const bool beside = main && main->IsWindowVisible();
    const CRect room = GetWorkArea(beside ? main->GetWindowRect().CenterPoint() : CPoint{});
    const CPoint mainCorner = (beside ? main->GetWindowRect() : room).BottomRight() - kCornerMargin;
    CPoint corner{std::min(mainCorner.x, room.right - kGap), std::min(mainCorner.y, room.bottom - kGap)};
    for (Notice* each : shown) {
        each->MoveWindow({corner.x - kWidth, corner.y - each->Height(), corner.x, corner.y});
        each->ShowWindow();
        corner.y -= each->Height() + kGap;
    }
}

}  // namespace

void ShowSystemMessageInfo(std::string_view text, std::string_view title, int milliseconds)
{
    auto show = [text = std::string(text), title = std::string(title), milliseconds] {
        if (const platform::UserScript* script = platform::ActiveUserScript())
            script->readNotice(text);
        else
            ShowNotice(text, title, milliseconds);
    };
    if (IsUiThread() && platform::ActiveUserScript())
        show();
    else
        PostToUiThread(std::move(show));
}

void ShowSystemMessageInfo(std::string_view text, std::string_view title, int milliseconds, std::string_view button,
                           std::function<void()> open)
{
    PostToUiThread([text = std::string(text), title = std::string(title), milliseconds, button = std::string(button),
                    open = std::move(open)] {
        if (const platform::UserScript* script = platform::ActiveUserScript())
            script->readNotice(text);
        else
            ShowNotice(text, title, milliseconds, button, open);
    });
}

}  // namespace tt
