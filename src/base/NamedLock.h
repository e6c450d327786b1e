#pragma once

#include "base/Export.h"

#include <optional>
#include <string_view>

namespace tt {

/// A name that one process of a data root can hold, and that is free again when the holder ends or crashes.
/// It serves as a mutex, and as an event that is set while it is held.
class TT_API NamedLock {
public:
    /// Nothing when the name is already held.
    static std::optional<NamedLock> Acquire(std::string_view name);
    /// Looks without taking it, so that it never stands in the way of Acquire().
    static bool IsHeld(std::string_view name);

    NamedLock(NamedLock&& other) noexcept;
    NamedLock& operator=(NamedLock&& other) noexcept;
    ~NamedLock();

private:
    explicit NamedLock(std::string_view name);

    int m_descriptor;
};

}  // namespace tt
