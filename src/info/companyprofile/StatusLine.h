#pragma once

// The one-line pane under the browser's pages: the disclaimer, or a note in its place.

#include "frameworkapi/controls/ColorSets.h"
#include "frameworkapi/framework/VQWnd.h"
#include "info/companyprofile/Looks.h"

#include <string>

namespace tt {
class CVQToolBar;
}

namespace tt::profile {

class CVQWnd_Status : public CVQWnd {
public:
    static constexpr std::string_view kDisclaimer =
        "免责申明：资料仅供参考。用户在使用数据时请核实，应以证监会指定媒体刊登的资料为准。";

    /// Shows a note in place of the disclaimer; an empty one brings the disclaimer back.
    void SetNote(std::string note);
    /// What the line shows.
    const std::string& ShownText() const { return m_note.empty() ? m_text : m_note; }

    COLORREF m_textColor = 0x000000;
    COLORREF m_leftBack = 0xC09E7D, m_rightBack = 0xC09E7D;
    FontSetting m_font{.size = 12};

protected:
    void OnSetVQWndDockSize() override;
    void OnDraw(CDC& dc) override;

private:
    std::string m_text{kDisclaimer};
    std::string m_note;
};

/// Gives a view's title bar (when it has one) and its status line the looks of "标题/状态栏".
void ApplyBarLooks(const BarLooks& looks, CVQToolBar* title, CVQWnd_Status& status);

}  // namespace tt::profile
