#pragma once

// The getter of a record that a worker changes under a lock: the caller gets a copy, made while the lock is held, and
// reads it at leisure. Header only.

#include <mutex>

namespace tt::trading {

/// A copy of `value`, made while `mutex` is held.
template <class Mutex, class T>
T CopyUnder(Mutex& mutex, const T& value)
{
    const std::scoped_lock lock(mutex);
    return value;
}

}  // namespace tt::trading
