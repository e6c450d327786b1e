#pragma once

// Links to a port of this computer that are opened and then say nothing, as a peer that only means to fill a server
// opens them.

#include <chrono>
#include <vector>

namespace tt::test {

class IdleLinks {
public:
    /// Opens `count` links to the port, in turn from 127.0.0.2 and as many further addresses of this computer as
    /// `addresses` says; fewer where the process may not open so many files beside those it has.
    IdleLinks(unsigned short port, int count, int addresses);
    ~IdleLinks();
    IdleLinks(const IdleLinks&) = delete;
    IdleLinks& operator=(const IdleLinks&) = delete;

    int Count() const { return static_cast<int>(m_links.size()); }
    /// Whether the other end has ended every one of them within that time.
    bool AllEnded(std::chrono::milliseconds within);

private:
    std::vector<int> m_links;
};

}  // namespace tt::test
