#pragma once

// How often the browser asks the server for one file.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace tt::profile {

/// Asks for each file at most once in five minutes: a server without the file is not asked again and again.
class RequestThrottle {
public:
    static constexpr std::int64_t kPeriod = 5 * 60 * 1000;
    static constexpr std::size_t kRemembered = 12;
    bool IsDue(std::string_view name, std::int64_t now);
    /// A request that could not go out, for want of a connection, is due again at once.
    void Forget(std::string_view name)
    {
        std::erase_if(m_asked, [&](const Asked& each) { return each.name == name; });
    }
    /// Every file is due again: the user asks for the newest of all.
    void ForgetAll() { m_asked.clear(); }

private:
    struct Asked {
        std::string name;
        std::int64_t at = 0;
    };
    std::deque<Asked> m_asked;
};

}  // namespace tt::profile
