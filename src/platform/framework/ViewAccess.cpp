// How the plug-ins find, show and close views.

#include "frameworkapi/framework/StudioView.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Menu.h"
#include "platform/framework/WaitingPlugins.h"
#include "platform/framework/Workspace.h"

namespace tt {
namespace {

using platform::Workspace;

/// A view that a library waiting for the first screen offers is found once that library is open.
Workspace::Pane* PaneWithId(int id)
{
    if (!Workspace::Get())
        return nullptr;
    if (Workspace::Pane* pane = Workspace::Get()->Find(id))
        return pane;
    // Opening the library lets it offer its views, so the id is looked up a second time; it can
    // still be missing, which gives null.
    return platform::OpenWaitingPluginOfView(id) ? Workspace::Get()->Find(id) : nullptr;
}

Workspace::Pane* PaneHolding(const CWnd& window)
{
    return Workspace::Get() ? Workspace::Get()->PaneOf(window) : nullptr;
}

}  // namespace

void CVQView::SetVQViewTitle(std::string_view title)
{
    SetWindowText(title);
    if (Workspace::Get())
        Workspace::Get()->SetTitle(*this, title);
}

void LoadDockView(const DockViewInfo& info)
{
    if (Workspace::Get())
        Workspace::Get()->Offer(info);
}

std::vector<DockViewInfo> GetDockViews()
{
    // Views of libraries that still wait are not among the panes yet, so the list would lack them
    // without this.
    platform::OpenWaitingPlugins();
    std::vector<DockViewInfo> offered;
    if (Workspace::Get()) {
        for (const Workspace::Pane& pane : Workspace::Get()->panes) {
            if (!pane.document)
                offered.push_back(pane.info);
        }
    }
    return offered;
}

CVQView* GetVQView(int id)
{
    Workspace::Pane* pane = PaneWithId(id);
    // Creates the view if it does not exist yet, and can still give null when that fails;
    // FindVQView is the lookup that creates nothing.
    return pane ? Workspace::Get()->Realise(*pane) : nullptr;
}

CVQView* FindVQView(int id)
{
    // A view of a plug-in that has not been opened does not exist yet.
    const Workspace::Pane* pane = Workspace::Get() ? Workspace::Get()->Find(id) : nullptr;
    return pane ? pane->LiveView() : nullptr;
}

std::vector<CVQView*> GetVQViewRegistList()
{
    std::vector<CVQView*> views;
    if (!Workspace::Get())
        return views;
    for (const Workspace::Pane& pane : Workspace::Get()->panes) {
        // A frame is represented by its split views and is not listed itself.
        if (const auto* frame = dynamic_cast<CVQSuperFrameWnd*>(pane.LiveView()))
            std::ranges::copy(frame->GetSplitViews(), std::back_inserter(views));
        else if (pane.LiveView())
            views.push_back(pane.LiveView());
    }
    return views;
}

CVQView* ActiveVQView(int id)
{
    if (CVQView* view = GetVQView(id))
        ActiveVQView(*view);
    // Looked up anew rather than returning the pointer from above: activation runs handlers of
    // views, which may have destroyed this one, and then the result is null.
    return FindVQView(id);
}

void ActiveVQView(CWnd& window)
{
    if (Workspace::Get())
        Workspace::Get()->Activate(window);
}

void ShowVQView(CWnd& window, bool show)
{
    if (Workspace::Pane* pane = PaneHolding(window))
        Workspace::Get()->Show(*pane, show);
}

void HideVQView(CWnd& window)
{
    ShowVQView(window, false);
}

void DestoryVQView(CWnd& window)
{
    // A pane with a document is closed through that document, which may stay open if it cannot be
    // saved; another pane just loses its view.
    if (Workspace::Pane* pane = PaneHolding(window))
        Workspace::Get()->Close(*pane);
}

CVQView* GetActiveVQView()
{
    return Workspace::Get() ? Workspace::Get()->Active() : nullptr;
}

CVQView* GetLastOnActiveVQView()
{
    auto history = Workspace::Get() ? Workspace::Get()->History() : std::vector<CVQView*>();
    // The history has the latest view first. With A, B and C in it and A active, removing A leaves
    // B as the answer; with nothing active, A itself is returned.
    std::erase(history, GetActiveVQView());
    return history.empty() ? nullptr : history.front();
}

LRESULT SendMessageTo(int viewId, UINT message, WPARAM wParam, LPARAM lParam)
{
    const CVQView* view = FindVQView(viewId);
    // A message to a frame goes to its current split view, the one the user works in.
    if (const auto* frame = dynamic_cast<const CVQSuperFrameWnd*>(view); frame && frame->GetCurrentSplitView())
        view = frame->GetCurrentSplitView();
    return view ? view->SendMessage(message, wParam, lParam) : 0;
}

CVQAppStudioView* GetAppStudioView()
{
    return dynamic_cast<CVQAppStudioView*>(FindVQView(kStudioViewId));
}

CommandValue AppStudioProcessor(std::uint32_t command, CommandValue wParam, CommandValue lParam)
{
    CVQAppStudioView* home = GetAppStudioView();
    return home ? home->OnAppStudioProcessor(command, wParam, lParam) : CommandValue();
}

void ShowInstrumentMenu(const CRect& screenArea, const VQStockCode_Packet& security)
{
    // Both arguments are addresses of the caller's objects, so they have to be used during the
    // call and not kept.
    AppStudioProcessor(kStudioInstrumentMenu, &screenArea, &security);
}

void AddStudioLinks(CMenu& menu, std::string_view code, std::string_view market)
{
    CMenu links;
    const VQStockCode_Packet security{.code = code, .market = market};
    AppStudioProcessor(kStudioLinksMenu, &links, &security);
    // The studio view fills the local menu through the pointer before the call returns. Without a
    // studio view, or without links, it stays empty and no submenu is added.
    if (!links.items.empty())
        menu.AddPopup("相关链接", std::move(links));
}

}  // namespace tt
