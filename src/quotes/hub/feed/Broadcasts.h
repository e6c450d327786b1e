#pragma once

// The broadcast items of the day as this terminal's server sent them, kept so that a relay can pass them on.

#include "base/Bytes.h"

#include <mutex>
#include <optional>
#include <vector>

namespace tt::quotes {

/// Safe on any thread.
class ReceivedBroadcasts {
public:
    /// The item that the server numbers `next` (the one after it is to be asked for next) of the day `version`. An
    /// item of another day starts the list again; one that would leave a gap is not kept.
    void Add(int version, int next, ByteView item);
    /// The day of the items held; 0 for none.
    int Version() const;
    int Count() const;
    /// The item at that index of the day `version`; none when the day is another or the item has not come.
    std::optional<Bytes> ItemAt(int version, int index) const;

private:
    mutable std::mutex m_mutex;
    int m_version = 0;
    std::vector<Bytes> m_items;
};

/// Those of the process.
ReceivedBroadcasts& Broadcasts();

}  // namespace tt::quotes
