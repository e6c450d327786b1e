#pragma once

// A strip of tabs over an information view: one per category or page that the view hands it. A click on another
// tab posts the view its command with the tab's place.

#include "frameworkapi/controls/TabStripWnd.h"

#include <functional>

namespace tt::info {

class CVQWnd_SeeMineTab : public CVQWnd_TabStrip {
public:
    /// The command that the view gets for the category tabs of an information view.
    static constexpr UINT kShowCategory = 18017;

    explicit CVQWnd_SeeMineTab(UINT command = kShowCategory) : m_command(command) {}

    /// One tab per title; `current` is chosen, unless there are none.
    void SetTabs(const std::vector<std::string>& titles, int current = 0);
    void Select(int tab);
    int Current() const { return m_tabs.GetCurSel(); }
    int Count() const { return m_tabs.GetItemCount(); }
    /// What the right button offers, when set.
    std::function<void(CPoint screenPoint)> onMenu;

    bool OnVQProcessor(UINT command, CommandValue argument) override;

protected:
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnRButtonUp(UINT flags, CPoint point) override;

private:
    UINT m_command;
    int m_clicked = -1;
};

}  // namespace tt::info
