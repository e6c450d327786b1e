#pragma once

// Holds the program's writer behind the window thread, as a busy disk does, so that a test sees what a handler leaves
// to it: the files that it hands over are not on disk until the test lets the writer go.

#include "base/Files.h"
#include "base/WriteBehind.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

namespace tt::test {

class HeldWriter {
public:
    /// The writer is busy with a file that cannot be made, below a file, until `Release`.
    HeldWriter()
    {
        const Path blocker = DataPath("held-writer");
        static_cast<void>(ReplaceFile(blocker, ByteView{}));
        WriteBehind::Shared().Write(blocker / "held", Bytes{}, Durability::Synced,
                                    [opened = m_opened.get_future().share()](const Failure&) { opened.wait(); });
    }
    ~HeldWriter() { Release(); }
    HeldWriter(const HeldWriter&) = delete;
    HeldWriter& operator=(const HeldWriter&) = delete;

    /// Lets the writer go, and waits until it has written all that was handed over.
    void Release()
    {
        if (m_released)
            return;
        m_released = true;
        m_opened.set_value();
        WriteBehind::Shared().Flush();
    }

    /// What the disk itself holds, past what waits to be written: none for a file that is not there.
    static std::optional<std::string> OnDisk(const Path& path)
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    std::promise<void> m_opened;
    bool m_released = false;
};

}  // namespace tt::test
