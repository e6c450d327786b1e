/*
 * Turns what reaches a window into one line of text that a test compares as a whole, and leaves
 * the reactions to callbacks the test replaces. Presses, keys and commands are logged before their
 * callback runs, so whatever the callback causes follows in the text. Painting and message
 * filtering log nothing by themselves. The fixture adds a parent and a child for such tests.
 */
#pragma once

#include "base/Format.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>

namespace tt::test {

/// A window that logs what happens to it, and does what the test tells it to.
class Probe : public CWnd {
public:
    /// The events since the last call, separated by blanks.
    std::string Take() { return std::exchange(m_log, {}); }
    void Log(const std::string& event) { m_log += (m_log.empty() ? "" : " ") + event; }

    std::function<void()> onPress = [] {};
    std::function<void(UINT)> onKey = [](UINT) {};
    std::function<void(CDC&)> onPaint = [](CDC&) {};
    std::function<bool(UINT)> onCommand = [](UINT) { return false; };
    std::function<bool(MSG&)> onPreTranslate = [](MSG&) { return false; };

    void OnPaint(CDC& dc) override { onPaint(dc); }
    void OnDestroy() override { Log("destroy"); }
    void OnTimer(UINT id) override { Log(Format("timer%d", id)); }
    void OnChar(UINT character) override { Log(Format("char%d", character)); }
    void OnKeyDown(UINT key) override
    {
        Log(Format("key%d", key));
        onKey(key);
    }
    void OnLButtonDblClk(UINT, CPoint) override { Log("double"); }
    void OnLButtonUp(UINT, CPoint point) override { Log(Format("up%d,%d", point.x, point.y)); }
    bool PreTranslateMessage(MSG& message) override { return onPreTranslate(message); }

    void OnLButtonDown(UINT, CPoint point) override
    {
        Log(Format("down%d,%d", point.x, point.y));
        onPress();
    }

    bool OnCommand(UINT id, LPARAM) override
    {
        // The id is written in hexadecimal, so 16 appears as "command10".
        Log(Format("command%x", id));
        return onCommand(id);
    }

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Returning lParam shows a sender that its message arrived: sent with 42, it gets 42 back.
        if (message >= WM_USER)
            Log(Format("user%d", wParam));
        return lParam;
    }

private:
    std::string m_log;
};

/// A parent with one child at (100, 50).
class FamilyTest : public UiTest {
protected:
    FamilyTest()
    {
        parent.Create(&Host(), {0, 0, 400, 300});
        child.Create(&parent, {100, 50, 200, 150});
    }

    // Declared before the child, so it is destroyed after it.
    Probe parent;
    Probe child;
};

}  // namespace tt::test
