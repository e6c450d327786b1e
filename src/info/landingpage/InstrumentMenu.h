#pragma once

// The menu that a window showing a security pops up through the framework: what the terminal offers for it.

#include "frameworkapi/ui/Menu.h"

namespace tt {
struct VQStockCode_Packet;
}

namespace tt::startpage {

/// The items that the loaded plug-ins offer for a security. Each acts on that security, whatever view is active when
/// it is chosen.
CMenu BuildInstrumentMenu(const VQStockCode_Packet& security);

}  // namespace tt::startpage
