// The process's own managers of the desk, which the plug-in and its view alone reach; everything else takes them from
// the `DeskServices` that the view hands down.

#include "trading/arbitrage/optionarbitrage/desk/DeskManagers.h"
#include "trading/core/api/ProcessDesk.h"

namespace tt::trading::optionarbitrage {
namespace {

/// The managers of the running program, under the folders of the open document.
struct OptionArbitrageManagers : DeskManagers {
    OptionArbitrageManagers() : DeskManagers(DeskFiles::Default()) {}
};

}  // namespace

}  // namespace tt::trading::optionarbitrage

TT_PROCESS_DESK(tt::trading::optionarbitrage::OptionArbitrageManagers)

namespace tt::trading::optionarbitrage {

DeskServices LiveServices()
{
    return ProcessDesk<OptionArbitrageManagers>().Services();
}

OptionArbitrageEngine& LiveEngine()
{
    return ProcessDesk<OptionArbitrageManagers>().engine;
}

}  // namespace tt::trading::optionarbitrage
