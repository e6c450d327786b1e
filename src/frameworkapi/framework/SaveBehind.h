#pragma once

#include "frameworkapi/framework/DataChannelCtrl.h"

namespace tt {

/// Saves a channel as `SaveRegistSaveData` does, but its own file is written on the program's writer and the caller
/// goes on: for a file that changes as the user works, which the window thread must not wait for. A later read or save
/// of the file waits for the write; a failed one is logged and reported.
TT_API bool SaveRegistSaveDataBehind(CVQDataChannelCtrl& channel);

/// What the caller of a save behind hears on the window thread, also when the channel is gone by then: for a save that
/// tells the user, or that something waits for.
struct SaveTold {
    std::function<void()> saved;   ///< the file holds what was saved
    std::function<void()> failed;  ///< after the failure is reported
};
TT_API bool SaveRegistSaveDataBehind(CVQDataChannelCtrl& channel, SaveTold told);

}  // namespace tt
