#pragma once

// A test's folder removed once the program's writer has written what it was handed, so that a file written behind the
// window thread into the folder neither fails the removal nor comes back after it.

#include "base/WriteBehind.h"

#include <filesystem>

namespace tt::test {

inline void RemoveFolder(const Path& folder)
{
    WriteBehind::Shared().Flush();
    std::filesystem::remove_all(folder);
}

}  // namespace tt::test
