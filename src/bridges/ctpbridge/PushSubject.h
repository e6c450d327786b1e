#pragma once

// Pushed order and deal reports wait here, by investor, until the delivery thread hands them to the host's
// observers, every 10 ms, so that no connection thread ever calls into the host.

#include "bridges/ctpbridge/api/HostRecords.h"

#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tt::ctpbridge {

class CPushSubject {
public:
    static CPushSubject& Get();

    void Subscribe(std::string key, MidPushCallback deliver, void* context, std::uint32_t tag);
    /// Removes the key's observers and drops what waits for them.
    void Unsubscribe(const std::string& key);
    /// Keeps a copy of a row for the observers of an investor.
    void Add(const std::string& key, std::uint32_t function, const void* row, std::size_t rowSize);

    /// One round of delivery; what waits for nobody is dropped.
    void Deliver();
    /// The delivery thread, from slot 0's start to the last slot's end.
    void Start();
    void Stop();

private:
    struct Observer {
        MidPushCallback deliver;
        void* context;
        std::uint32_t tag;
    };
    struct Pending {
        MidPushHead head;
        std::vector<std::uint8_t> row;
    };

    std::mutex m_observerMutex;
    std::multimap<std::string, Observer> m_observers;
    std::mutex m_pendingMutex;
    std::map<std::string, std::vector<Pending>> m_pending;
    std::jthread m_thread;
};

}  // namespace tt::ctpbridge
