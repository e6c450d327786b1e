#pragma once

#include "frameworkapi/framework/View.h"
#include "quotes/hongkong/lists/HostWindows.h"

#include <span>

namespace tt::quotes::hongkong {

/// One button of the navigation: the mode that it opens, or a command of the navigation itself.
struct NavigationEntry {
    std::string_view name;  ///< "--------" for a separator
    int id = 0;
    bool halfWidth = false;  ///< shares its row with the entry after it

    bool IsSeparator() const { return id == 0; }
};

/// The navigation's own entries.
namespace NavigationId {
enum : int { UserSettings = 660, Picture = 661, ExchangeSite = 663 };
}
/// The commands of the navigation's buttons: the button's id plus this.
inline constexpr int kNavigationCommandBase = 1000;

/// The entries, in the order of the column.
std::span<const NavigationEntry> NavigationEntries();

/// The column of buttons at the side of the desk: one per window, in groups, and the desk's picture below them.
class CVQWndHKNavigation : public CVQWnd {
public:
    /// Lays the buttons out from the table.
    void BuildButtons();
    /// Marks the button of that mode as the current one, and no other.
    void HighlightButton(int id);
    int Highlighted() const { return m_current; }
    /// Highlights entry `index` and shows its mode; false for an index outside the table or a separator.
    bool OpenEntry(int index);
    /// Where a button lies; empty for an id that has none.
    CRect ButtonRect(int id) const;
    /// The bottom of the last row of buttons.
    int ContentHeight() const { return m_contentHeight; }
    /// Where the desk's picture is drawn.
    CRect PictureRect() const;

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnMouseOut() override;

private:
    struct Button {
        int id;
        std::string text;
        CRect rect;
    };

    /// Carries out a button: a mode, the user settings, or the exchange's site. True when a window was opened.
    bool Press(int id);
    int ButtonAt(CPoint point) const;

    std::vector<Button> m_buttons;
    int m_current = 0;
    int m_hot = 0;
    int m_pressed = 0;
    int m_contentHeight = 0;
};

/// The navigation pane of the frame.
class CHKNavigation : public CVQView {
public:
    CVQWndHKNavigation& Window() { return m_window; }
    /// For the frame's commands: entry `index` of the table.
    bool SelectEntry(int index) { return m_window.OpenEntry(index); }
    void HighlightButton(int id) { m_window.HighlightButton(id); }

protected:
    int OnCreate() override;

private:
    CVQWndHKNavigation m_window;
};

/// "新闻信息": the exchange's news, shown by the information module's view when it is there, about the current
/// security.
class CVQWndHKNews : public CVQWndHKHost {
public:
    CVQWndHKNews() : CVQWndHKHost(HKWnd::ExchangeNews) {}

    void TakeDeskSettings(const DeskSettings& settings) override;
};

/// Opens the user settings over the main view of the open frame; true after "确定".
bool OpenUserSettings();

}  // namespace tt::quotes::hongkong
