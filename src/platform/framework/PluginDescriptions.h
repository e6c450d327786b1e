#pragma once

#include "base/Paths.h"
#include "base/Result.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tt::platform {

/// What a waiting plug-in's library registered when it was last opened: enough to find it by its resources' names
/// and its views' ids while it waits to be opened. Kept for the next start, and believed only while the library's
/// file has the time and size that it had.
struct PluginDescription {
    std::string library;
    std::int64_t modified = 0;  ///< the file's time of last change, in nanoseconds
    std::uint64_t size = 0;
    std::vector<std::string> resources;
    std::vector<int> views;

    bool operator==(const PluginDescription&) const = default;
};

/// The library's file as it is now, with nothing registered; nothing when it cannot be looked at.
std::optional<PluginDescription> DescribeFile(const Path& file, std::string library);
/// Whether the description was made of that file as it is now.
bool StillDescribes(const PluginDescription& description, const Path& file);

/// The descriptions kept in a file; none when it is missing, and none of a line that does not read whole.
std::vector<PluginDescription> ReadPluginDescriptions(const Path& file);
/// Replaces the file behind the caller's back: it is only a shortcut for the next start.
void KeepPluginDescriptions(const Path& file, const std::vector<PluginDescription>& descriptions);

}  // namespace tt::platform
