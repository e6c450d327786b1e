#pragma once

#include <bit>
#include <cstddef>
#include <functional>
#include <ranges>
#include <span>
#include <string_view>
#include <vector>

namespace tt::trading {

/// Answer rows grouped by one of their texts, each group in the rows' own order: every row is hashed once, and a
/// lookup costs one hash however many rows there are. The index points into the rows, which must outlive it.
///
/// A desk's pass builds several of these over every row its account reports, so the index is two flat arrays (the
/// groups' first rows in an open-addressed table, and each row's next in its group) and costs two allocations however
/// many rows there are.
template <class Row>
class RowsByText {
public:
    RowsByText() = default;

    template <class TextOf>
    RowsByText(std::span<const Row> rows, TextOf textOf) : m_rows(rows), m_next(rows.size(), kEnd)
    {
        if (rows.empty())
            return;
        // At most half full, so that a probe ends soon.
        m_groups.resize(std::bit_ceil(rows.size() * 2));
        // Linked from the last row back, so that each group is visited in order.
        for (std::size_t at = rows.size(); at-- > 0;) {
            const std::string_view text = textOf(rows[at]);
            Group& group = m_groups[SlotOf(text)];
            if (group.first != kEnd)
                m_next[at] = group.first;
            else
                group.text = text;
            group.first = at;
        }
    }

    bool empty() const { return m_rows.empty(); }

    /// Calls `visit` with each row whose text is `text`.
    template <class Visit>
    void ForEach(std::string_view text, Visit&& visit) const
    {
        for (std::size_t at = FirstOf(text); at != kEnd; at = m_next[at])
            visit(m_rows[at]);
    }

    /// The first row whose text is `text`; null when there is none.
    const Row* First(std::string_view text) const
    {
        const std::size_t at = FirstOf(text);
        return at == kEnd ? nullptr : &m_rows[at];
    }

    /// The first row whose text is `text` and that `accept` takes; null when there is none.
    template <class Accept>
    const Row* First(std::string_view text, Accept&& accept) const
    {
        for (std::size_t at = FirstOf(text); at != kEnd; at = m_next[at])
            if (accept(m_rows[at]))
                return &m_rows[at];
        return nullptr;
    }

private:
    static constexpr std::size_t kEnd = static_cast<std::size_t>(-1);

    struct Group {
        std::string_view text;
        std::size_t first = kEnd;
    };

    /// The slot of the group of `text`: its own, or the empty one where it would go.
    std::size_t SlotOf(std::string_view text) const
    {
        const std::size_t mask = m_groups.size() - 1;
        std::size_t slot = std::hash<std::string_view>{}(text)&mask;
        while (m_groups[slot].first != kEnd && m_groups[slot].text != text)
            slot = (slot + 1) & mask;
        return slot;
    }

    std::size_t FirstOf(std::string_view text) const { return m_groups.empty() ? kEnd : m_groups[SlotOf(text)].first; }

    std::span<const Row> m_rows;
    std::vector<Group> m_groups;
    std::vector<std::size_t> m_next;
};

/// The rows of orders, deals or working orders by their contract number.
template <std::ranges::contiguous_range Rows>
auto ByContract(const Rows& rows)
{
    using Row = std::ranges::range_value_t<Rows>;
    return RowsByText<Row>(std::span<const Row>(rows), [](const Row& row) { return row.szContractNo.view(); });
}

}  // namespace tt::trading
