#pragma once

#include "base/Format.h"
#include "base/Log.h"

#include <cstdlib>
#include <unistd.h>

namespace tt::fuzz {

/// Gives the process an empty data root, removed again at its end.
inline void UseScratchRoot()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static const Path root = std::filesystem::temp_directory_path() / Format("tradeterm-fuzz-%d", getpid());
    SetDataRoot(root);
    OpenLog(root / "fuzz.log");
    std::atexit([] { std::filesystem::remove_all(root); });
}

}  // namespace tt::fuzz
