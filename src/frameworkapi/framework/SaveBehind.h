#pragma once

#include "frameworkapi/framework/DataChannelCtrl.h"

namespace tt {

/// Saves a channel as `SaveRegistSaveData` does, but its own file is written on the program's writer and the caller
/// goes on: for a file that changes as the user works, which the window thread must not wait for. A later read or save
/// of the file waits for the write; a failed one is logged and reported.
TT_API bool SaveRegistSaveDataBehind(CVQDataChannelCtrl& channel);

}  // namespace tt
