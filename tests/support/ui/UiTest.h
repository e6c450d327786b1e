#pragma once

#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "frameworkapi/ui/Wnd.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>

namespace tt::test {

/// A text that a window shows, in its client coordinates.
struct ShownText {
    std::string text;
    CRect rect;
    COLORREF color = 0;
};

/// A message box that was opened.
struct ShownBox {
    std::string text;
    std::string caption;
    UINT flags = 0;
};

/// Plays the user, without a display. Input takes the real route, and each action returns once the messages and
/// painting that it caused are done. While a driver lives, timers fire only in `StepTimers` and `WaitUntil`.
class UiDriver {
public:
    UiDriver();
    ~UiDriver();

    /// A shown top-level window of 1024 x 768, to be the parent of the window under test.
    CWnd& Host();

    /// Delivers what is posted and paints what is invalid.
    void Pump();
    /// Lets time pass for the timers and the `Clock`.
    void StepTimers(int milliseconds);
    /// As when the user clicks into another program's window: none of ours is active, and the focus stays where it was;
    /// or as when the user comes back to the window that was active.
    void SetOtherProgramActive(bool active);
    /// For work on other threads: pumps, with timers running in real time, until `done` holds. False on time-out, which
    /// is `Paced` for the build. The default is long: what it waits for takes well under a second on a quiet machine,
    /// and many times that while the whole suite runs beside it.
    [[nodiscard]] bool WaitUntil(const std::function<bool()>& done, int milliseconds = 30000);

    /// Presses and releases a key (a VK_ code, capital letter or digit) with `Modifier`s, wherever the focus is.
    void Press(UINT key, UINT modifiers = Modifier::None);
    /// Types text there; Chinese characters arrive as from an input method.
    void Type(std::string_view text);
    /// Mouse actions at a client point; they reach the deepest child there.
    void Click(const CWnd& window, CPoint point, UINT modifiers = Modifier::None);
    void DoubleClick(const CWnd& window, CPoint point);
    void RightClick(const CWnd& window, CPoint point);
    void MiddleClick(const CWnd& window, CPoint point);
    void MoveMouse(const CWnd& window, CPoint point);
    /// A tracking loop that the press starts ends at once, as if the capture were lost: use `Drag` for those.
    void MouseDown(const CWnd& window, CPoint point, UINT modifiers = Modifier::None);
    void MouseUp(const CWnd& window, CPoint point);
    /// Positive notches turn away from the user.
    void Wheel(const CWnd& window, CPoint point, int notches, UINT modifiers = Modifier::None);
    /// Presses the left button, moves in a few steps and releases it.
    void Drag(const CWnd& window, CPoint from, CPoint to) { Drag(window, from, window, to); }
    void Drag(const CWnd& source, CPoint from, const CWnd& target, CPoint to);
    /// Clicks the first shown text that contains `text`; fails the test when there is none. `asPressed` runs just
    /// before the button goes down, for what is to come in while the click is under way.
    void ClickText(const CWnd& window, std::string_view text, std::function<void()> asPressed = {});
    /// Fills a form from the keyboard: double-clicks the field at the right of the label, then types each text and
    /// Enter, which moves on to the next field.
    void TypeFromField(const CWnd& window, std::string_view label, std::initializer_list<std::string_view> texts);

    /// Queues the answer to the next message box. A box without one gets No, Cancel or its only button.
    void AnswerBox(int button);
    /// The same, once `whileOpen` has run as the box shows: for what comes in while the user reads the question.
    void AnswerBox(int button, std::function<void()> whileOpen);
    /// Queues the choice from the next popup menu, by id or by the start of its text. A menu without one is dismissed;
    /// a choice that is missing or disabled fails the test.
    void ChooseMenu(UINT id);
    void ChooseMenu(std::string text);
    /// The same, but a menu that does not offer it, or offers it disabled, is only dismissed, and the choice is for the
    /// next input alone: one that opens no menu forgets it, so that it is not made in a menu that a later input opens.
    void TryMenu(UINT id);
    void TryMenu(std::string text);
    /// Queues what the user does in the next modal window. One that is left open is closed.
    void AnswerModal(std::function<void(CWnd&)> act);
    /// The message boxes and passing notices so far.
    const std::vector<ShownBox>& Boxes() const { return m_boxes; }
    const std::vector<std::string>& Notices() const { return m_notices; }
    /// The commands of menu items and accelerators that no window handled, in order.
    const std::vector<UINT>& UnhandledCommands() const { return m_unhandledCommands; }
    /// The last popup menu.
    CMenu& LastMenu() { return m_lastMenu; }
    /// The tool tip that is showing, else null.
    CWnd* ToolTip() const;
    /// The titles of the top-level windows that are shown now, Host's among them.
    std::vector<std::string> ShownWindowTitles() const;

    /// What the window and its visible children show: drawn texts that were not painted over, and the texts of labels,
    /// buttons, edits, combo boxes, tabs and item views.
    std::vector<ShownText> Texts(const CWnd& window);
    /// The first of them that equals `text`, else the first that contains it.
    std::optional<ShownText> FindText(const CWnd& window, std::string_view text);
    bool Shows(const CWnd& window, std::string_view text) { return FindText(window, text).has_value(); }
    /// The same as the window shows it at this moment, without delivering what is posted: for a state that the test's
    /// own messages made, which an answer from another thread that is already on its way would change.
    bool ShowsNow(const CWnd& window, std::string_view text) { return FindTextNow(window, text).has_value(); }
    /// The cells of a row of the first table that a page view shows, each as the first line of its text: the bottom
    /// of its rectangle is the line's baseline, where the letters stand. Empty when the window shows no such row.
    std::vector<ShownText> TableRow(const CWnd& page, int row);
    /// The texts that the window shows shortened with "…".
    std::vector<std::string> CutTexts(const CWnd& window);
    /// The texts that the window draws over others, each with the one that it overlaps, in UTF-8; of those that lie in
    /// an area of it, when one is given.
    std::vector<std::string> Overlaps(const CWnd& window, const CRect& area = {});
    /// The captions of the buttons shown in the window that are too short for all the lines of their caption.
    std::vector<std::string> ShortButtons(const CWnd& window);
    /// The colour that the user sees at a client point.
    COLORREF Pixel(const CWnd& window, CPoint point);
    /// How many pixels of the window, or of an area of it, have this colour.
    int CountPixels(const CWnd& window, COLORREF color, const CRect& area = {});
    /// Saves the window as the user sees it.
    void SavePng(const CWnd& window, const std::filesystem::path& file);

private:
    struct MenuChoice {
        UINT id = 0;
        std::string text;
        bool required = true;
    };

    void InstallScript();
    /// Forgets a button that an earlier test left held, so that this one's mouse moves with none.
    static void LetGoOfTheMouse();
    const MenuItem* PickFrom(const CMenu& menu);
    /// `FindText` as the window shows it at this moment, without delivering what is posted.
    static std::optional<ShownText> FindTextNow(const CWnd& window, std::string_view text);
    bool PlayNext();
    void Play(std::vector<std::function<void()>> steps);

    std::deque<std::function<void()>> m_steps;
    /// How many inputs are being played, one inside another where a step opened a modal window.
    int m_playing = 0;
    struct BoxAnswer {
        int button;
        std::function<void()> whileOpen;
    };
    std::deque<BoxAnswer> m_boxAnswers;
    std::deque<MenuChoice> m_menuChoices;
    std::deque<std::function<void(CWnd&)>> m_modalActs;
    std::vector<ShownBox> m_boxes;
    std::vector<std::string> m_notices;
    std::vector<UINT> m_unhandledCommands;
    CMenu m_lastMenu;
    CWnd m_host;
};

/// The fixture for tests with windows, timers or posted messages.
class UiTest : public ::testing::Test, public UiDriver {};

/// The first window of that class below `window`.
template <class Window>
Window* FindChild(const CWnd& window)
{
    for (CWnd* child : window.GetChildren()) {
        if (auto* found = dynamic_cast<Window*>(child))
            return found;
        if (auto* found = FindChild<Window>(*child))
            return found;
    }
    return nullptr;
}

}  // namespace tt::test
