#pragma once

// Watches a folder for the files put in place there: a replacement writes its content aside and renames it onto the
// file, so each rename is one write of the file.

#include "base/Paths.h"

#include <string>
#include <sys/inotify.h>
#include <unistd.h>
#include <vector>

namespace tt::test {

/// The names of the files put in place in a folder, as each replacement renames its new content onto the file.
class PlacedFiles {
public:
    explicit PlacedFiles(const Path& folder) : m_watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) { Add(folder); }
    /// Watches another folder too.
    void Add(const Path& folder) { inotify_add_watch(m_watch, folder.c_str(), IN_MOVED_TO); }
    ~PlacedFiles() { close(m_watch); }
    PlacedFiles(const PlacedFiles&) = delete;
    PlacedFiles& operator=(const PlacedFiles&) = delete;

    /// Those placed since the last call, in order.
    std::vector<std::string> Take()
    {
        std::vector<std::string> names;
        alignas(inotify_event) char events[4096];
        for (ssize_t length; (length = read(m_watch, events, sizeof events)) > 0;) {
            for (ssize_t at = 0; at < length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(events + at);
                names.emplace_back(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return names;
    }

private:
    int m_watch;
};

}  // namespace tt::test
