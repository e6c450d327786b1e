#pragma once

#include <algorithm>
#include <functional>
#include <ranges>

namespace tt {

enum class SortDirection { Ascending, Descending };

/// Sorts and searches records on a key, which is a member pointer or a function of the record.
struct CVQSortIndex {
    /// Records with equal keys keep their order.
    template <std::ranges::random_access_range Records, class Key>
    static void Sort(Records&& records, Key key, SortDirection direction = SortDirection::Ascending)
    {
        std::ranges::stable_sort(records, [&](const auto& a, const auto& b) {
            return direction == SortDirection::Ascending ? std::invoke(key, a) < std::invoke(key, b)
                                                         : std::invoke(key, b) < std::invoke(key, a);
        });
    }

    /// The first of the ascending records whose key equals `value`, or null.
    template <std::ranges::random_access_range Records, class Key, class Value>
    static auto* Find(Records& records, Key key, const Value& value)
    {
        const auto found =
            std::ranges::partition_point(records, [&](const auto& record) { return std::invoke(key, record) < value; });
        return found != std::ranges::end(records) && std::invoke(key, *found) == value ? &*found : nullptr;
    }
};

}  // namespace tt
