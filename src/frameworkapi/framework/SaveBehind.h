#pragma once

#include "frameworkapi/framework/DataChannelCtrl.h"

namespace tt {

/// Saves a channel as `SaveRegistSaveData` does, but its own file is written on the program's writer and the caller
/// goes on: for a file that changes as the user works, which the window thread must not wait for. A later read or save
/// of the file waits for the write; a failed one is logged and reported. `saved`, when given, runs on the window thread
/// once the file holds what was saved, also when the channel is gone by then: for a save that tells the user so.
TT_API bool SaveRegistSaveDataBehind(CVQDataChannelCtrl& channel, std::function<void()> saved = {});

}  // namespace tt
