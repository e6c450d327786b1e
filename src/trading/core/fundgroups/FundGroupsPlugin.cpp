// "ETF列表": the ETF panel in a view of its own, and the registry for the plug-ins that ask this resource for it.

#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/View.h"
#include "trading/core/api/DeskResource.h"
#include "trading/core/fundgroups/api/FundGroups.h"

namespace tt::trading::fundgroups {
namespace {

constexpr const char* kCaption = "ETF列表";

class CVQView_FundGroups : public CVQView {
public:
    CVQWnd_FundGroupsMgr& Panel() { return m_panel; }

protected:
    int OnCreate() override
    {
        if (!m_panel.CreateDocked("", *this))
            return -1;
        // Its own view shows the lists at once.
        m_panel.SendMessage(WM_FUNDGROUPS_COLLAPSE, 0);
        return 0;
    }

private:
    CVQWnd_FundGroupsMgr m_panel;
};

class CVQResource_FundGroups : public DeskResource {
public:
    CVQResource_FundGroups()
        : DeskResource(DeskViewOf<CVQView_FundGroups>({.id = kViewId, .title = kCaption, .size = {640, 420}}), kCaption)
    {
    }

    // A window that outlives the login would keep the refresh asking the quote service of the next one while it is
    // made again: the groups and their worker end with the login whoever still holds them.
    void OnCloseUserDocument() override { CFundGroupsMgr::ReleaseInstance(); }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        return command.id == RESCMD_FUNDGROUPS_GET_MGR ? CommandValue(CFundGroupsMgr::GetInstance()) : CommandValue();
    }
};

}  // namespace
}  // namespace tt::trading::fundgroups

TT_CONVENTION_PLUGIN(tt::trading::fundgroups::kViewId, "FundGroups", tt::trading::fundgroups::kCaption,
                     tt::trading::fundgroups::CVQResource_FundGroups)
