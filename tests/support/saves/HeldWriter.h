#pragma once

// Holds the program's writer behind the window thread, as a busy disk does, so that a test sees what a handler leaves
// to it: the files that it hands over are not on disk until the test lets the writer go.

#include "base/Files.h"
#include "base/Paths.h"
#include "support/saves/HeldFile.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace tt::test {

/// The writer is busy with a file of its own, which cannot be made, until `Release`.
class HeldWriter : public HeldFile {
public:
    HeldWriter() : HeldFile(DataPath("held-writer")) {}

    /// What the disk itself holds, past what waits to be written: none for a file that is not there.
    static std::optional<std::string> OnDisk(const Path& path)
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), {});
    }
};

}  // namespace tt::test
