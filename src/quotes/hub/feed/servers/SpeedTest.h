#pragma once

#include "quotes/hub/feed/servers/ServerEntry.h"

namespace tt::quotes {

/// Times sites, all at once, by how long each takes to accept a link. It writes its findings into their status texts.
class SpeedTest {
public:
    /// A site that answered.
    struct Timing {
        CVQHqServerEntry* entry;
        int milliseconds;
    };

    explicit SpeedTest(const std::vector<CVQHqServerEntry*>& entries);

    /// Looks at the links; true once every site has answered or failed.
    bool Step();
    /// The fastest site of each group so far, by group.
    const std::map<int, Timing>& Best() const { return m_best; }

private:
    /// True when the site is done with.
    bool Check(CVQHqServerEntry& entry, const CVQNetFrameProcessor& link);

    std::vector<std::pair<CVQHqServerEntry*, std::shared_ptr<CVQNetFrameProcessor>>> m_open;
    std::map<int, Timing> m_best;
    int m_steps = 0;
};

}  // namespace tt::quotes
