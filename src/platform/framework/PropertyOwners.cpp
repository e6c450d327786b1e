/*
 * Connects data channels and focus objects to the property window, giving it the owner, a callback
 * that fills the pages and one that receives changes. Channels also keep a flag in their saved
 * state, which decides whether later updates and drops reach the property window; focus objects
 * pass these on unconditionally.
 */
#include "platform/framework/PropertyOwners.h"

#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/framework/FocusObject.h"
#include "frameworkapi/framework/MiniDockCtrl.h"
#include "platform/framework/SavedState.h"

namespace tt {

void CVQDataChannelCtrl::ActivePropertyPage(int page, int group)
{
    m_saved->showedProperties = true;
    ShowPropertyWindow({this, [this](PropertyPages& pages) { return OnSetPropertyInfo(pages); },
                        [this](const PropertyChange& change) {
                            // The document is marked as modified before the handler sees the
                            // change.
                            SetDocumentModify();
                            OnChangePropertyItemInfo(change);
                        }},
                       page, group);
}

// Climbs from keeper to keeper until there is none. Each level checks its own flag, so a channel
// that never showed properties still passes the update on.
void CVQDataChannelCtrl::UpdatePropertyInfo()
{
    if (m_saved->showedProperties)
        UpdatePropertyWindow(this);
    // A view's pages include those of its windows.
    if (CVQDataChannelCtrl* keeper = m_saved->Keeper())
        keeper->UpdatePropertyInfo();
}

void CVQFocusObject::ActivePropertyPage(int page, int group)
{
    ShowPropertyWindow({this, [this](PropertyPages& pages) { return OnSetFocusObjectPropertyInfo(pages); },
                        [this](const PropertyChange& change) { OnChangeFocusObjectPropertyItemInfo(change); }},
                       page, group);
}

void CVQFocusObject::UpdateFocusObjectPropertyInfo()
{
    UpdatePropertyWindow(this);
}

void platform::DropProperties(CVQDataChannelCtrl& owner)
{
    // Channels on settings files also live on worker threads, which must not touch the property window.
    if (std::exchange(SavedState::Of(owner).showedProperties, false))
        DropPropertyWindow(&owner);
}

void platform::DropProperties(CVQFocusObject& owner)
{
    DropPropertyWindow(&owner);
}

// Windows that are not data channels are skipped themselves, but their children are still visited.
void platform::DropPropertiesWithin(CWnd& window)
{
    if (auto* owner = dynamic_cast<CVQDataChannelCtrl*>(&window))
        DropProperties(*owner);
    for (CWnd* child : window.GetChildren())
        DropPropertiesWithin(*child);
}

}  // namespace tt
