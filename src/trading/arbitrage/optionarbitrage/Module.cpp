// The process's own managers of the desk, which the plug-in and its view alone reach; everything else takes them from
// the `DeskServices` that the view hands down.

#include "trading/arbitrage/optionarbitrage/desk/DeskManagers.h"
#include "trading/core/api/ProcessDesk.h"

namespace tt::trading::optionarbitrage {
namespace {

/// The managers of the running program, under the folders of the open document.
struct LiveDesk : DeskManagers {
    LiveDesk() : DeskManagers(DeskFiles::Default()) {}
};

}  // namespace

DeskServices LiveServices()
{
    return ProcessDesk<LiveDesk>().Services();
}

OptionArbitrageEngine& LiveEngine()
{
    return ProcessDesk<LiveDesk>().engine;
}

}  // namespace tt::trading::optionarbitrage
