#include "base/NamedLock.h"

#include "base/Files.h"

#include <fcntl.h>
#include <unistd.h>

namespace tt {
namespace {

constexpr struct flock WholeFile = {.l_type = F_WRLCK, .l_whence = SEEK_SET};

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

bool NamedLock::IsHeld(std::string_view name)
{
    struct flock holder = WholeFile;
    return fcntl(NamedLock(name).m_descriptor, F_OFD_GETLK, &holder) == 0 && holder.l_type != F_UNLCK;
}

}  // namespace tt
