#pragma once

#include "formula/api/KData.h"

#include <list>
#include <mutex>
#include <optional>

namespace tt::formula {

/// The most recently read series. Formulas over a whole market ask for the same few indexes again and again.
/// Its lock is never held across a request, since the service's own threads call `Drop`.
class KDataCache {
public:
    /// What a series was read for; `count` of the request is the capacity of the read.
    struct Key {
        KDataRequest request;
        int tickCount = 0;  ///< of the instrument, when it was read
    };

    /// A copy of the series if it is still current and holds all that is asked for.
    std::optional<KData> Find(const Key& key);
    /// Changes with every drop. Take it before a read, and hand it to `Store`.
    std::uint64_t Generation();
    /// Keeps a series, unless stored history has changed since `generation`.
    void Store(const Key& key, const KData& data, std::uint64_t generation);
    void Drop(std::string_view code, std::string_view market);
    void Clear();

private:
    struct Slot {
        Key key;
        KData data;
    };

    std::mutex m_mutex;
    std::list<Slot> m_slots;  // the most recently used first
    std::uint64_t m_generation = 0;
};

}  // namespace tt::formula
