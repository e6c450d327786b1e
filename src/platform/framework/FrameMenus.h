#pragma once

#include "frameworkapi/ui/Menu.h"
#include "platform/framework/ResourceRegistry.h"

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

    /// Adds items to a menu. A new menu goes before "窗口", except for "帮助". The items go where the resource's
    /// callback that adds them puts them among the others' (`CurrentResourceCallback`): a plug-in that opens late adds
    /// them where they would have stood had it opened with the others, so that the menu reads the same in every run.
    void Add(std::string_view caption, Filler fill);
    std::vector<std::string> Captions() const;
    CMenu Describe(std::string_view caption) const;
    /// Shows the captions in the interface language.
    void Retranslate();

private:
    struct Items {
        ResourceStage offered;
        Filler fill;
    };
    struct Menu {
        std::string caption;
        QMenu* widget = nullptr;
        std::vector<Items> fillers;
    };

    CVQMainFrame& m_frame;
    QMenuBar& m_bar;
    std::vector<Menu> m_menus;
};

/// Fills a menu through a resource, and makes its commands go back to that resource.
void FillResourceMenu(CMenu& menu, const std::string& resource, std::string_view name);

}  // namespace tt::platform
