#pragma once

// A stored file found damaged in the two ways that a reader meets: cut short by a write that never ended, and bytes
// that were never a file of its kind.

#include "base/Files.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tt::test {

/// Puts `whole` damaged in `file` in each way in turn, with no copy kept aside from the time before, and runs `check`
/// over it: `check` gets the damaged bytes and what the program told of damaged files meanwhile.
inline void ForEachDamage(const Path& file, const Bytes& whole,
                          const std::function<void(const Bytes& damaged, const std::vector<std::string>& told)>& check)
{
    std::vector<std::string> told;
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    for (const bool cut : {false, true}) {
        SCOPED_TRACE(cut ? "cut" : "random bytes");
        told.clear();
        const Bytes damaged = cut ? Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2))
                                  : Bytes(whole.size(), 0x5A);
        if (!ReplaceFile(file, damaged)) {
            ADD_FAILURE() << "the damaged file could not be written";
            continue;
        }
        std::filesystem::remove(Path(file).concat(".damaged"));
        check(damaged, told);
    }
    SetDamagedFileTeller({});
}

}  // namespace tt::test
