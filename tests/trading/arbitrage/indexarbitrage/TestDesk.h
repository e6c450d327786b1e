#pragma once

#include "support/ui/UiTest.h"
#include "trading/arbitrage/indexarbitrage/DeskManagers.h"

#include <optional>

namespace tt::trading::indexarbitrage {

/// A desk of the test's own: the managers that the view takes from the process and those that live with it, made for
/// one test, so that no test sees what another left in them.
struct TestDesk : DeskProcessManagers {
    std::optional<ViewManagers> view{std::in_place, Managers()};

    /// The managers as the view hands them to its windows.
    DeskServices Services() { return ServicesOf(Managers(), *view); }
    CArbSystemMgr& Positions() { return view->positions; }
    CArbBuildInfo& Build() { return view->builds.Order(); }
    CReplaceStopStockMgr& Replacement() { return view->replacement; }

    /// The view's managers as a new run finds them: the former positions write what changed and go.
    CArbSystemMgr& RestartPositions()
    {
        view.reset();
        return view.emplace(Managers()).positions;
    }

    /// Takes the accounts of every leg and the futures families, as the desk does when it opens.
    void Open(test::UiDriver& ui)
    {
        accounts.Init(&ui.Host(), LEG_STOCK | LEG_FUTURES | LEG_CREDIT);
        accounts.InitUserInfo();
        futures.InitFamilies();
        futures.Refresh();
        ui.Pump();
    }
};

}  // namespace tt::trading::indexarbitrage
