#pragma once

// What the two Hong Kong lists, of brokers and of linked securities, offer alike.

#include "frameworkapi/ui/Messages.h"

namespace tt::charts {

/// The commands that both lists' menus start with: what a line names, and which way the list runs. Each list's own
/// commands follow from `FirstOwn`.
namespace HongKongListCmd {
enum : UINT { CodesOnly = 32600, NamesOnly, CodesAndNames, Horizontal, Vertical, FirstOwn };
}

}  // namespace tt::charts
