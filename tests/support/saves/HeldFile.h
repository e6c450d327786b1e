#pragma once

// Holds the program's writer inside a write of one file, as a disk busy with that very file does: whoever replaces
// the file directly waits for the writer, whoever hands it to the writer goes on at once.

#include "base/Files.h"
#include "base/WriteBehind.h"

#include <filesystem>
#include <future>
#include <memory>

namespace tt::test {

class HeldFile {
public:
    /// The writer hangs in a write of `path` (which cannot be made while a folder stands there) until `Release`.
    explicit HeldFile(Path path) : m_path(std::move(path))
    {
        // A write of the file handed over before would otherwise land between the removal and the folder.
        WriteBehind::Shared().Flush();
        std::filesystem::remove(m_path);
        std::filesystem::create_directories(m_path);
        const auto holding = std::make_shared<std::promise<void>>();
        auto held = holding->get_future();
        WriteBehind::Shared().Write(m_path, Bytes{}, Durability::Synced,
                                    [holding, opened = m_opened.get_future().share()](const Failure&) {
                                        holding->set_value();
                                        opened.wait();
                                    });
        held.wait();
    }
    ~HeldFile() { Release(); }
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    /// Lets the writer go on, with the file free to be written, and waits until it has written all that was handed
    /// over.
    void Release()
    {
        if (m_released)
            return;
        m_released = true;
        std::filesystem::remove(m_path);
        m_opened.set_value();
        WriteBehind::Shared().Flush();
    }

private:
    Path m_path;
    std::promise<void> m_opened;
    bool m_released = false;
};

}  // namespace tt::test
