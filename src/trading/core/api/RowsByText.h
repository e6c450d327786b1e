#pragma once

#include <cstddef>
#include <ranges>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tt::trading {

/// Answer rows grouped by one of their texts, each group in the rows' own order: every row is hashed once, and a
/// lookup costs one hash however many rows there are. The index points into the rows, which must outlive it.
template <class Row>
class RowsByText {
public:
    RowsByText() = default;

    template <class TextOf>
    RowsByText(std::span<const Row> rows, TextOf textOf) : m_rows(rows), m_next(rows.size(), kEnd)
    {
        m_first.reserve(rows.size());
        // Linked from the last row back, so that each group is visited in order.
        for (std::size_t at = rows.size(); at-- > 0;)
            if (const auto [group, added] = m_first.try_emplace(textOf(rows[at]), at); !added) {
                m_next[at] = group->second;
                group->second = at;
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

    std::size_t FirstOf(std::string_view text) const
    {
        const auto group = m_first.find(text);
        return group == m_first.end() ? kEnd : group->second;
    }

    std::span<const Row> m_rows;
    std::unordered_map<std::string_view, std::size_t> m_first;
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
