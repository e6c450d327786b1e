#pragma once

// What a module's view does with its settings pages, over the module's settings manager.

#include "frameworkapi/framework/View.h"
#include "frameworkapi/tradesettings/SetMgr.h"

namespace tt::trading {

/// The pages that the view offers when the user opens its settings: the module's own and the fee rates, read again
/// first, as another terminal may have saved them. Always true: the view has pages.
inline bool OfferSettingsPages(CSetMgr& settings, PropertyPages& pages)
{
    settings.RefreshPropertyInfo();
    settings.SetPropertyInfo(pages);
    return true;
}

/// Takes an edit on those pages, and writes the settings at once.
inline void SaveSettingsEdit(CSetMgr& settings, const PropertyChange& change)
{
    settings.IsRestFEE(change);
    settings.SaveSetData();
}

/// A module's view whose settings pages are those of the settings that its desk's services carry.
class CVQSettingsView : public CVQView {
public:
    bool OnSetPropertyInfo(PropertyPages& pages) override { return OfferSettingsPages(ViewSettings(), pages); }
    void OnChangePropertyItemInfo(const PropertyChange& change) override { SaveSettingsEdit(ViewSettings(), change); }

protected:
    /// The settings of the view's desk.
    virtual CSetMgr& ViewSettings() = 0;
};

}  // namespace tt::trading
