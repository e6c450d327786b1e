#pragma once

// The scratch folders of the test programs, one a process, under the system's temporary folder.

#include "base/Paths.h"

#include <string_view>
#include <sys/types.h>

namespace tt::test {

/// "tradeterm-test-PID": the folder in which a test program keeps the data roots of its tests.
Path ScratchFolder(const Path& temporary, pid_t process);

/// Removes the scratch folders of processes that no longer run. A program killed from outside never removes its own,
/// and they would pile up. Only folders named exactly as `ScratchFolder` names them are touched.
void SweepLeftScratch(const Path& temporary);

}  // namespace tt::test
