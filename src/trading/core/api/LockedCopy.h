#pragma once

// The getter of a member that other threads set: a copy taken under the mutex that guards it, so that the caller
// reads it after the lock is gone. Header only.

#include <mutex>

namespace tt::trading {

template <class Value, class Mutex>
Value LockedCopy(Mutex& mutex, const Value& member)
{
    const std::scoped_lock lock(mutex);
    return member;
}

}  // namespace tt::trading
