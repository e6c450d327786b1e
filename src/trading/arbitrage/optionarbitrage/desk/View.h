#pragma once

// The plug-in's view: the desk, over the plug-in's accounts and the engine that it starts at its first showing.

#include "trading/core/api/DeskResource.h"

namespace tt::trading::optionarbitrage {

/// The view that the resource docks as "个股期权套利", floating, `size` large at first.
DeskView OptionArbitrageView(int id, std::string title, CSize size);

}  // namespace tt::trading::optionarbitrage
