/*
 * Shows and hides the docked windows of a view by mode, menu command and hot key, with all state
 * held in one DockArea. Templates and modes are added first; SetVQWndDockMode then enters a mode,
 * fills its places and applies visibility. Later requests run through ShowAssists, which remembers
 * the user's choice so that the next change of mode honours it. A command id is the start of a
 * range plus a position among the mode's groups or the hot keys, so registering, menu building and
 * dispatch must count alike.
 */
#include "base/Format.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Menu.h"
#include "platform/framework/DockArea.h"

namespace tt {
namespace {

using platform::DockArea;

/// The size of each range of menu ids.
constexpr UINT kAssistCommandCount = 32;

bool Wanted(Showing showing, bool shownNow)
{
    return showing == Showing::Toggle ? !shownNow : showing == Showing::Show;
}

void RegisterHotKeys(DockArea& area)
{
    // Both ranges are cleared before the mode is looked at, so keys of the previous mode do not
    // linger when there is no mode now.
    for (UINT index = 0; index < kAssistCommandCount; ++index) {
        area.view.UnregisterAccelerator(CVQMiniDockCtrl::kFirstAssistWndCommand + index);
        area.view.UnregisterAccelerator(CVQMiniDockCtrl::kFirstAssistGroupCommand + index);
    }
    const VQVIEW_MODEDEFINE* mode = area.CurrentMode();
    if (!mode)
        return;
    UINT command = CVQMiniDockCtrl::kFirstAssistGroupCommand;
    for (const VQVIEW_DOCKGROUP& group : mode->groups) {
        if (group.hotKey)
            area.view.RegisterAccelerator(group.hotKey, Modifier::Alt, command);
        // Groups without a key are counted too, because OnAssistCommand turns the offset back into
        // a position. If only the third group has a key, it is registered as the first group
        // command plus 2.
        ++command;
    }
    command = CVQMiniDockCtrl::kFirstAssistWndCommand;
    for (const DockArea::HotKey& hotKey : area.hotKeys) {
        if (hotKey.mainWndId == mode->mainWndId)
            area.view.RegisterAccelerator(hotKey.key, Modifier::Alt, command);
        // Entries of other main windows keep their number for the same reason.
        ++command;
    }
}

/// Shows or hides assist windows at the user's wish. New ones are linked to the view before they are first seen.
void ShowAssists(DockArea& area, const std::vector<int>& ids, bool show)
{
    const DockArea::Batch batch(area);
    bool created = false;
    for (const int id : ids) {
        // The place is looked up after this call, so no pointer into the area is held while the
        // view's own code runs.
        area.view.OnBeforeShowAssistVQWnd(id, show);
        DockArea::Place* place = area.Find(id);
        // Hiding never creates a window; only a place that is still empty is filled.
        if (show && place && !place->window)
            created |= area.Fill(*place);
    }
    if (created)
        area.view.OnDynVQWndCreateAfter();
    for (const int id : ids) {
        // An id that has no window is passed over, and no choice is remembered for it.
        if (CVQWnd* window = area.view.GetVQWnd(id)) {
            window->ShowWindow(show);
            DockArea::Choice choice = area.ChoiceFor(id);
            choice.shown = show;
            area.Remember(choice);
        }
    }
}

/// The groups of the current mode that have a window which can be created.
std::vector<std::pair<UINT, const VQVIEW_DOCKGROUP*>> OfferedGroups(const DockArea& area)
{
    std::vector<std::pair<UINT, const VQVIEW_DOCKGROUP*>> offered;
    if (const VQVIEW_MODEDEFINE* mode = area.CurrentMode()) {
        UINT command = CVQMiniDockCtrl::kFirstAssistGroupCommand;
        for (const VQVIEW_DOCKGROUP& group : mode->groups) {
            if (std::ranges::any_of(group.windows,
                                    [&](const auto& window) { return area.templates.contains(window.id); }))
                offered.emplace_back(command, &group);
            // Groups that are not offered still use up a number, which keeps these commands equal
            // to those of RegisterHotKeys.
            ++command;
        }
    }
    return offered;
}

}  // namespace

CVQMiniDockCtrl::CVQMiniDockCtrl(CVQView& view) : m_area(std::make_unique<DockArea>(view)) {}

CVQMiniDockCtrl::~CVQMiniDockCtrl() = default;

void CVQMiniDockCtrl::DockVQWnd(CVQWnd& window, CVQWnd* nextTo, DockSide side, float ratio)
{
    m_area->Dock(window, nextTo, side, ratio);
}

void CVQMiniDockCtrl::Reflash()
{
    m_area->Layout();
}

CRect CVQMiniDockCtrl::GetDockArea() const
{
    const auto& toolBar = m_area->view.m_toolBar;
    // A missing or hidden tool bar takes no height from the area.
    const bool hasToolBar = toolBar && (toolBar->GetStyle() & WS_VISIBLE);
    return m_area->view.GetClientRect().Deflated(0, hasToolBar ? toolBar->GetClientRect().Height() : 0, 0, 0);
}

CVQWnd* CVQMiniDockCtrl::GetMainVQWnd() const
{
    // The first place belongs to the main window, and ShowAssistVQWnd relies on that order. The
    // result is null before a mode is entered or while that place is empty.
    return m_area->places.empty() ? nullptr : m_area->places.front().window;
}

CVQWnd* CVQMiniDockCtrl::GetVQWnd(int id) const
{
    const DockArea::Place* place = m_area->Find(id);
    return place ? place->window : nullptr;
}

std::vector<CVQWnd*> CVQMiniDockCtrl::GetVQWnds() const
{
    std::vector<CVQWnd*> windows;
    for (const DockArea::Place& place : m_area->places) {
        if (place.window)
            windows.push_back(place.window);
    }
    return windows;
}

void CVQMiniDockCtrl::AddVQWndTemplate(int id, std::string_view caption, CRuntimeClass<CVQWnd> windowClass)
{
    m_area->templates[id] = {std::string(caption), windowClass};
}

bool CVQMiniDockCtrl::AddVQWndTemplate(int id, std::string_view caption, std::string_view templateName)
{
    // The name is checked before anything is stored, so a refused call leaves an earlier template
    // of this id as it was.
    if (!GetVQWndRuntimeClassFromTemplate(templateName))
        return false;
    m_area->templates[id] = {std::string(caption), {}, std::string(templateName)};
    return true;
}

void CVQMiniDockCtrl::AddVQWndDockMode(VQVIEW_MODEDEFINE mode)
{
    // The position in this list is the number that SetVQWndDockMode takes, so the order of adding
    // matters.
    m_area->modes.push_back(std::move(mode));
}

int CVQMiniDockCtrl::GetDockModeCount() const
{
    return static_cast<int>(m_area->modes.size());
}

bool CVQMiniDockCtrl::SetVQWndDockMode(int mode)
{
    if (mode < 0 || mode >= GetDockModeCount())
        return false;
    DockArea& area = *m_area;
    const bool hadFocus = area.view.HasFocus();
    {
        // The inner block ends the batch before the focus is given to the main window below.
        const DockArea::Batch batch(area);
        area.EnterMode(mode);
        // The main window is entered first and emplace never overwrites, so it stays shown even if
        // a group lists it, and a window listed by two groups follows the first.
        std::map<int, bool> shown{{area.modes[mode].mainWndId, true}};
        for (const VQVIEW_DOCKGROUP& group : area.modes[mode].groups) {
            for (const VQVIEW_DOCKWND& member : group.windows) {
                // A negative value means that no choice was made: -1 in a group shown by default
                // gives true, while 0 gives false whatever the group says.
                const int chosen = area.ChoiceFor(member.id).shown;
                shown.emplace(member.id, chosen < 0 ? group.shown : chosen != 0);
            }
        }
        for (DockArea::Place& place : area.places) {
            // Indexing adds an id that no group names as false, so its place is not filled here,
            // and a window it already has is hidden by the last loop.
            if (shown[place.id])
                area.Fill(place);
        }
        RegisterHotKeys(area);
        OnDynVQWndCreateAfter();
        // The map was built for the mode asked for; applying it now would override what the nested
        // change has shown.
        if (area.mode != mode)
            return true;  // linking has led to yet another mode
        for (const auto& [id, show] : shown) {
            if (CVQWnd* window = GetVQWnd(id))
                window->ShowWindow(show);
        }
    }
    if (hadFocus && GetMainVQWnd())
        GetMainVQWnd()->SetFocus();
    return true;
}

CVQWnd* CVQMiniDockCtrl::ShowAssistVQWnd(int id, Showing showing)
{
    const DockArea::Place* place = m_area->Find(id);
    // The main window cannot be shown or hidden this way. The list is known to have a first place
    // once one has been found.
    if (!place || place == &m_area->places.front())
        return nullptr;
    const bool show = Wanted(showing, place->IsShown());
    ShowAssists(*m_area, {id}, show);
    // Looked up again, since the window may only have been created by the call above.
    return show ? GetVQWnd(id) : nullptr;
}

bool CVQMiniDockCtrl::ShowAssistVQWnds(int index, Showing showing)
{
    for (const auto& [command, group] : OfferedGroups(*m_area)) {
        // This compares the group's own index, not its position in the mode; OnAssistCommand
        // translates from one to the other.
        if (group->index != index)
            continue;
        std::vector<int> ids;
        std::ranges::transform(group->windows, std::back_inserter(ids), &VQVIEW_DOCKWND::id);
        ShowAssists(*m_area, ids, Wanted(showing, m_area->IsShown(*group)));
        // Read afresh, so the caller learns what came of the request rather than what was asked.
        return m_area->IsShown(*group);
    }
    return false;
}

int CVQMiniDockCtrl::ActiveAssistVQWnd(int current, std::span<const int> ids)
{
    const int count = static_cast<int>(ids.size());
    // An invalid current becomes -1, so that the first step lands on 0. With three ids and current
    // 2, the order tried is 0, 1, 2.
    const int from = current >= 0 && current < count ? current : -1;
    for (int step = 1; step <= count; ++step) {
        const int next = (from + step) % count;
        if (!m_area->Find(ids[next]))
            continue;
        // When the search comes round to the current window itself, it is not hidden first.
        if (from >= 0 && from != next)
            ShowAssistVQWnd(ids[from], Showing::Hide);
        ShowAssistVQWnd(ids[next], Showing::Show);
        return next;
    }
    return current;
}

void CVQMiniDockCtrl::SetAssistWndHotKey(int mainWndId, int id, char hotKey)
{
    m_area->hotKeys.push_back({mainWndId, id, hotKey});
    // Appending leaves the commands of earlier entries unchanged; registering again adds the new
    // key if its main window is the current one.
    RegisterHotKeys(*m_area);
}

bool CVQMiniDockCtrl::OnAssistCommand(UINT command, bool onlyShow)
{
    const Showing showing = onlyShow ? Showing::Show : Showing::Toggle;
    const VQVIEW_MODEDEFINE* mode = m_area->CurrentMode();
    // The subtraction is unsigned, so a command below the range wraps to a huge number and fails
    // the comparison.
    if (mode && command - kFirstAssistGroupCommand < mode->groups.size())
        ShowAssistVQWnds(mode->groups[command - kFirstAssistGroupCommand].index, showing);
    else if (command - kFirstAssistWndCommand < m_area->hotKeys.size())
        ShowAssistVQWnd(m_area->hotKeys[command - kFirstAssistWndCommand].id, showing);
    else
        return false;
    if (CVQWnd* main = GetMainVQWnd())
        main->UpdatePropertyInfo();
    return true;
}

bool CVQMiniDockCtrl::CreateAssistWndsSelectMenu(CMenu& menu) const
{
    const auto offered = OfferedGroups(*m_area);
    for (const auto& [command, group] : offered) {
        const std::string shortcut = group->hotKey ? Format("\tAlt+%c", group->hotKey) : "";
        menu.Add(command, group->caption + shortcut).Check(m_area->IsShown(*group));
    }
    return !offered.empty();
}

bool CVQMiniDockCtrl::HasAssistVQWnds() const
{
    return !OfferedGroups(*m_area).empty();
}

void CVQMiniDockCtrl::SetPropertyAssistWnds(PropertyGroup& rows)
{
    for (const auto& [command, group] : OfferedGroups(*m_area)) {
        // The cell edits a copy, which lives as long as its handler.
        const auto shown = std::make_shared<int>(m_area->IsShown(*group));
        // The handler keeps the group's index instead of its pointer, so each change finds the
        // group in the mode that is current then. It also holds this control, which must outlive
        // the rows.
        rows.Row({prop::Check(group->caption, shown.get()).OnChange([this, shown, index = group->index] {
            ShowAssistVQWnds(index, *shown ? Showing::Show : Showing::Hide);
        })});
    }
}

}  // namespace tt
