#include "support/main/Scratch.h"

#include "base/Format.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <optional>

namespace tt::test {
namespace {

constexpr std::string_view kPrefix = "tradeterm-test-";

/// The process that a scratch folder's name names, or nothing for any other name ("tradeterm-test-012" among them).
std::optional<pid_t> OwnerOf(std::string_view name)
{
    if (!name.starts_with(kPrefix))
        return std::nullopt;
    const std::string_view digits = name.substr(kPrefix.size());
    pid_t process = 0;
    const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), process);
    if (parsed.ec != std::errc{} || process <= 0 || Format("%d", process) != digits)
        return std::nullopt;
    return process;
}

/// A process of another user answers that it may not be signalled: it runs all the same.
bool Runs(pid_t process)
{
    return kill(process, 0) == 0 || errno == EPERM;
}

}  // namespace

Path ScratchFolder(const Path& temporary, pid_t process)
{
    return temporary / Format("%s%d", kPrefix, process);
}

void SweepLeftScratch(const Path& temporary)
{
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(temporary, failed)) {
        const auto owner = OwnerOf(entry.path().filename().string());
        std::error_code ignored;
        // Another program may be sweeping at the same time: what it took first is simply gone.
        if (owner && entry.symlink_status(ignored).type() == std::filesystem::file_type::directory && !Runs(*owner))
            std::filesystem::remove_all(entry.path(), ignored);
    }
}

}  // namespace tt::test
