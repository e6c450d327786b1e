#pragma once

// The plug-in's view: the desk, over the plug-in's accounts and the engine that it starts at its first showing.

#include "frameworkapi/framework/RuntimeClass.h"
#include "frameworkapi/framework/View.h"

namespace tt::trading::optionarbitrage {

/// The class that the resource docks as "个股期权套利".
CRuntimeClass<CVQView> OptionArbitrageViewClass();

}  // namespace tt::trading::optionarbitrage
