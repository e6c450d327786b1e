// One line a library: its name, time and size, then "R" and a resource's name or "V" and a view's id for each. Fields
// are parted by tabs, which no GBK text holds.
#include "platform/framework/PluginDescriptions.h"

#include "base/Files.h"
#include "base/Text.h"
#include "base/WriteBehind.h"

#include <algorithm>
#include <filesystem>

namespace tt::platform {
namespace {

constexpr std::string_view kResourceField = "R";
constexpr std::string_view kViewField = "V";

std::optional<PluginDescription> ReadLine(std::string_view line)
{
    // Empty pieces are kept so that an empty field cannot shift the ones after it.
    const auto fields = Split(line, "\t", EmptyPieces::Keep);
    // Three leading fields plus pairs always make an odd count: a library with one resource has
    // five. An even count means that a mark lacks its value.
    if (fields.size() < 3 || fields.size() % 2 == 0 || fields[0].empty())
        return std::nullopt;
    const auto modified = ParseInt(fields[1]);
    const auto size = ParseInt(fields[2]);
    // A negative size is refused here because the cast below would turn it into a huge one.
    if (!modified || !size || *size < 0)
        return std::nullopt;
    PluginDescription description{std::string(fields[0]), *modified, static_cast<std::uint64_t>(*size), {}, {}};
    for (std::size_t field = 3; field + 1 < fields.size(); field += 2) {
        const std::string_view value = fields[field + 1];
        // One unknown mark or unreadable value drops the whole line, so a library is never
        // described by only part of what it registered.
        if (fields[field] == kResourceField && !value.empty())
            description.resources.emplace_back(value);
        else if (const auto view = ParseInt(value); fields[field] == kViewField && view)
            description.views.push_back(static_cast<int>(*view));
        else
            return std::nullopt;
    }
    return description;
}

std::string LineOf(const PluginDescription& description)
{
    std::string line = Join(std::vector<std::string>{description.library, std::to_string(description.modified),
                                                     std::to_string(description.size)},
                            "\t");
    // ReadLine takes the pairs in any order, but a fixed order here keeps the text of equal
    // descriptions equal.
    for (const std::string& resource : description.resources)
        line.append("\t").append(kResourceField).append("\t").append(resource);
    for (const int view : description.views)
        line.append("\t").append(kViewField).append("\t").append(std::to_string(view));
    return line + "\n";
}

}  // namespace

std::optional<PluginDescription> DescribeFile(const Path& file, std::string library)
{
    std::error_code error;
    const auto modified = std::filesystem::last_write_time(file, error);
    // The size is asked for only if the time was read, since a success here would clear the
    // earlier error.
    const auto size = error ? 0 : std::filesystem::file_size(file, error);
    if (error)
        return std::nullopt;
    const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch());
    return PluginDescription{std::move(library), nanoseconds.count(), size, {}, {}};
}

bool StillDescribes(const PluginDescription& description, const Path& file)
{
    const auto now = DescribeFile(file, description.library);
    // Only time and size are compared. DescribeFile leaves the lists empty, so comparing whole
    // descriptions would fail for any that has resources or views. A file that cannot be looked at
    // gives false.
    return now && now->modified == description.modified && now->size == description.size;
}

std::vector<PluginDescription> ReadPluginDescriptions(const Path& file)
{
    std::vector<PluginDescription> descriptions;
    const auto content = ReadFile(file);
    if (!content)
        return descriptions;
    for (const std::string_view line : Split(TextOf(*content), "\r\n")) {
        if (auto description = ReadLine(line))
            descriptions.push_back(std::move(*description));
    }
    return descriptions;
}

void KeepPluginDescriptions(const Path& file, const std::vector<PluginDescription>& descriptions)
{
    // In the order of their names, so that the same descriptions are the same file.
    std::vector<const PluginDescription*> sorted;
    // Pointers are sorted instead of copies; the caller's vector stays unchanged until the text is
    // built.
    for (const PluginDescription& description : descriptions)
        sorted.push_back(&description);
    std::ranges::sort(sorted, {}, [](const PluginDescription* description) { return description->library; });
    std::string text;
    for (const PluginDescription* description : sorted)
        text += LineOf(*description);
    const ByteView bytes = BytesOfAll(text);
    // The bytes are copied into a buffer of their own, because the view refers to text, which ends
    // with this function.
    WriteBehind::Shared().Write(file, Bytes(bytes.begin(), bytes.end()), Durability::Unsynced);
}

}  // namespace tt::platform
