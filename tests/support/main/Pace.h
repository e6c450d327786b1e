#pragma once

// How long a test waits for work on other threads or in other processes. The sanitized builds check every memory
// access of that work and run it several times as slowly; a wait long enough for the development build is scaled by
// the build's own slowdown, so that it still fails fast there when what it waits for never comes.

#include <chrono>

namespace tt::test {

#if defined(__SANITIZE_THREAD__)
inline constexpr int kSlowdown = 10;
#elif defined(__SANITIZE_ADDRESS__)
inline constexpr int kSlowdown = 3;
#else
inline constexpr int kSlowdown = 1;
#endif

/// A wait of the development build, in this build.
constexpr int Paced(int milliseconds)
{
    return milliseconds * kSlowdown;
}
constexpr std::chrono::milliseconds Paced(std::chrono::milliseconds wait)
{
    return wait * kSlowdown;
}

}  // namespace tt::test
