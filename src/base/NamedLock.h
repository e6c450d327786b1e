#pragma once

#include "base/Export.h"

#include <chrono>
#include <optional>
#include <string_view>

namespace tt {

/// A name that one process of a data root can hold, and that is free again when the holder ends or crashes.
/// It serves as a mutex, and as an event that is set while it is held.
class TT_API NamedLock {
public:
    /// Nothing when the name is already held.
    static std::optional<NamedLock> Acquire(std::string_view name);
    /// Waits as long as `patience` for a holder that is ending: a process killed a moment ago holds its names until
    /// the system has taken the whole process down.
    static std::optional<NamedLock> Acquire(std::string_view name, std::chrono::milliseconds patience);
    /// Looks without taking it, so that it never stands in the way of Acquire().
    static bool IsHeld(std::string_view name);
    /// Whether the name is free, or comes free within `patience`.
    static bool IsFreeWithin(std::string_view name, std::chrono::milliseconds patience);

    NamedLock(NamedLock&& other) noexcept;
    NamedLock& operator=(NamedLock&& other) noexcept;
    ~NamedLock();

private:
    explicit NamedLock(std::string_view name);

    int m_descriptor;
};

}  // namespace tt
