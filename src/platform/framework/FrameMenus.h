#pragma once

#include "frameworkapi/ui/Menu.h"

#include <vector>

class QMenu;
class QMenuBar;

namespace tt {
class CVQMainFrame;
}

namespace tt::platform {

/// The menu bar. Each menu is described anew when it opens, so it never shows a stale state.
class FrameMenus {
public:
    using Filler = std::function<void(CMenu&)>;

    /// `listBars` adds the items that show and hide the frame's bars.
    FrameMenus(CVQMainFrame& frame, QMenuBar& bar, Filler listBars);

    /// Adds items to a menu. A new menu goes before "窗口", except for "帮助".
    void Add(std::string_view caption, Filler fill);
    std::vector<std::string> Captions() const;
    CMenu Describe(std::string_view caption) const;
    /// Shows the captions in the interface language.
    void Retranslate();

private:
    struct Menu {
        std::string caption;
        QMenu* widget = nullptr;
        std::vector<Filler> fillers;
    };

    CVQMainFrame& m_frame;
    QMenuBar& m_bar;
    std::vector<Menu> m_menus;
};

/// Fills a menu through a resource, and makes its commands go back to that resource.
void FillResourceMenu(CMenu& menu, const std::string& resource, std::string_view name);

}  // namespace tt::platform
