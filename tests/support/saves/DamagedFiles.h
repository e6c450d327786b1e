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

/// How a stored file is found damaged.
enum class Damage { RandomBytes, CutToHalf, Emptied };

/// Puts `whole` damaged in `file` in each of `ways` in turn, with no copy kept aside from the time before, and runs
/// `check` over it: `check` gets the damaged bytes and what the program told of damaged files meanwhile.
inline void ForEachDamage(const Path& file, const Bytes& whole,
                          const std::function<void(const Bytes& damaged, const std::vector<std::string>& told)>& check,
                          std::initializer_list<Damage> ways = {Damage::RandomBytes, Damage::CutToHalf})
{
    std::vector<std::string> told;
    SetDamagedFileTeller([&](const std::string& text) { told.push_back(text); });
    for (const Damage way : ways) {
        SCOPED_TRACE(way == Damage::CutToHalf ? "cut" : way == Damage::Emptied ? "emptied" : "random bytes");
        told.clear();
        const Bytes damaged = way == Damage::CutToHalf
                                  ? Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2))
                              : way == Damage::Emptied ? Bytes()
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

/// Every way.
inline constexpr std::initializer_list<Damage> kEveryDamage = {Damage::RandomBytes, Damage::CutToHalf, Damage::Emptied};

}  // namespace tt::test
