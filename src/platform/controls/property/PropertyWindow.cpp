/*
 * Keeps one property window for the whole program, made at the first request and used again for
 * each later source. Callers name their source by a key, and an update or a drop does nothing
 * unless the window is showing that key, so a caller whose pages were replaced can't disturb the
 * new ones. Dismissing hides the window and empties its source.
 */
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/framework/Language.h"
#include "platform/controls/widgets/Widgets.h"

namespace tt {

namespace {

constexpr CSize kFirstSize{560, 520};

class PropertyWindow : public CWnd {
public:
    int OnCreate() override
    {
        platform::CreateInside(grid, *this);
        return 0;
    }

    void OnSize(CSize) override { grid.MoveWindow(GetClientRect()); }

    bool PreTranslateMessage(MSG& message) override
    {
        if (!message.IsKeyDown(VK_ESCAPE))
            return false;
        OnClose();
        return true;
    }

    // Hidden, not destroyed, so that it comes back where the user left it.
    void OnClose() override
    {
        grid.ShowPage(0);  // takes what is still being typed
        Dismiss();
    }

    void Dismiss()
    {
        // An empty source lets go of whatever the old build function captured, and the old key no
        // longer matches. It also closes an open editor without storing, which is why OnClose
        // calls ShowPage first.
        grid.SetSource({});
        ShowWindow(false);
    }

    void ShowTitle()
    {
        const PropertyPages& pages = grid.GetPages();
        // A lone page lends its caption to an untitled window. With several pages and no title,
        // the general word below is used.
        const std::string& title =
            pages.title.empty() && pages.pages.size() == 1 ? pages.pages.front().caption : pages.title;
        SetWindowText(GetVFCLanguageString(pages.languageGroup, title.empty() ? "属性" : title));
    }

    PropertyGrid grid;
};

// The window deletes itself when it is destroyed, so each use checks get() first, and the next
// request makes a new one.
WndRef<PropertyWindow> g_window;

PropertyWindow* WindowShowing(const void* key)
{
    // A dismissed window has no build function, so it counts as showing nothing, even for a key
    // equal to that of an empty source.
    return g_window.get() && g_window->grid.GetSource().build && g_window->grid.GetSource().key == key ? g_window.get()
                                                                                                       : nullptr;
}

}  // namespace

bool ShowPropertyWindow(PropertySource source, int page, int group)
{
    if (!g_window.get()) {
        CWnd* owner = platform::WindowOf(platform::DialogParent(nullptr));
        // Climbs to the outermost window, so that the property window doesn't belong to an inner
        // one that may close much sooner.
        while (owner && owner->GetParent())
            owner = owner->GetParent();
        auto* window = new PropertyWindow;
        window->Create(owner, CRect::At({}, kFirstSize), WS_CAPTION | WS_THICKFRAME);
        window->DeleteOnDestroy();
        window->CenterWindow();
        g_window = window;
    }
    g_window->grid.SetSource(std::move(source));
    // The source had nothing to show, so the window is hidden, even if it was showing another
    // source before.
    if (g_window->grid.GetPages().pages.empty()) {
        g_window->Dismiss();
        return false;
    }
    g_window->ShowTitle();
    g_window->ShowWindow();
    g_window->BringWindowToTop();
    g_window->grid.ShowPage(page, group);
    g_window->grid.SetFocus();
    return true;
}

void UpdatePropertyWindow(const void* key)
{
    if (PropertyWindow* window = WindowShowing(key)) {
        window->grid.Rebuild();
        // The record may have gone since the last build, and then the window hides instead of
        // standing empty.
        window->grid.GetPages().pages.empty() ? window->Dismiss() : window->ShowTitle();
    }
}

void DropPropertyWindow(const void* key)
{
    if (PropertyWindow* window = WindowShowing(key))
        window->Dismiss();
}

PropertyGrid* GetPropertyWindowGrid()
{
    return g_window.get() && g_window->IsWindowVisible() ? &g_window->grid : nullptr;
}

}  // namespace tt
