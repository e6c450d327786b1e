#include "base/NamedLock.h"

#include "base/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <thread>

namespace tt {
namespace {

constexpr struct flock WholeFile = {.l_type = F_WRLCK, .l_whence = SEEK_SET};

/// Asks `free` again and again until it says yes or `patience` is spent; the system tells nobody when a lock goes.
template <class Free>
auto Retry(std::chrono::milliseconds patience, Free free)
{
    constexpr std::chrono::milliseconds kBetweenLooks{20};
    const auto deadline = std::chrono::steady_clock::now() + patience;
    auto result = free();
    while (!result && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kBetweenLooks);
        result = free();
    }
    return result;
}

}  // namespace

NamedLock::NamedLock(std::string_view name) : m_descriptor(-1)
{
    const Path folder = DataPath("tmp");
    if (CreateFolder(folder))
        m_descriptor =
            open((folder / PathFromText(CleanFileName(name) + ".lock")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
}

NamedLock::NamedLock(NamedLock&& other) noexcept : m_descriptor(std::exchange(other.m_descriptor, -1)) {}

NamedLock& NamedLock::operator=(NamedLock&& other) noexcept
{
    std::swap(m_descriptor, other.m_descriptor);
    return *this;
}

NamedLock::~NamedLock()
{
    if (m_descriptor >= 0)
        close(m_descriptor);
}

std::optional<NamedLock> NamedLock::Acquire(std::string_view name)
{
    // Where no lock file can be made, nobody else holds one either; the folder's own errors are reported elsewhere.
    NamedLock lock(name);
    if (fcntl(lock.m_descriptor, F_OFD_SETLK, &WholeFile) != 0 && (errno == EAGAIN || errno == EACCES))
        return std::nullopt;
    return lock;
}

std::optional<NamedLock> NamedLock::Acquire(std::string_view name, std::chrono::milliseconds patience)
{
    return Retry(patience, [name] { return Acquire(name); });
}

bool NamedLock::IsFreeWithin(std::string_view name, std::chrono::milliseconds patience)
{
    return Retry(patience, [name] { return !IsHeld(name); });
}

bool NamedLock::IsHeld(std::string_view name)
{
    struct flock holder = WholeFile;
    return fcntl(NamedLock(name).m_descriptor, F_OFD_GETLK, &holder) == 0 && holder.l_type != F_UNLCK;
}

}  // namespace tt
