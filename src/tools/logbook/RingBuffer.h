#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tt::logbook {

/// The newest rows up to a fixed number, in their order; one more row overwrites the oldest in place. Its storage
/// grows as rows come, up to that number, so that a log that is hardly written to costs hardly any memory.
template <class Row>
class RingBuffer {
public:
    explicit RingBuffer(std::size_t capacity) : m_capacity(capacity) {}

    std::size_t size() const { return m_count; }
    bool empty() const { return m_count == 0; }
    std::size_t capacity() const { return m_capacity; }

    /// The row at `index`, 0 being the oldest.
    const Row& operator[](std::size_t index) const { return m_rows[(m_first + index) % m_rows.size()]; }

    void push_back(const Row& row)
    {
        // Until the storage is full the rows lie in order from the first, and nothing comes round behind them.
        if (m_rows.size() < m_capacity) {
            if (const std::size_t next = m_first + m_count; next == m_rows.size())
                m_rows.push_back(row);
            else
                m_rows[next] = row;
            ++m_count;
            return;
        }
        m_rows[(m_first + m_count) % m_rows.size()] = row;
        if (m_count < m_rows.size())
            ++m_count;
        else
            m_first = (m_first + 1) % m_rows.size();
    }
    void pop_front(std::size_t count)
    {
        count = std::min(count, m_count);
        if (count == 0)
            return;
        m_first = (m_first + count) % m_rows.size();
        m_count -= count;
    }
    void clear() { m_first = m_count = 0; }

    /// Appends the rows in their order to `out`.
    void AppendTo(std::vector<Row>& out) const
    {
        for (std::size_t index = 0; index < m_count; ++index)
            out.push_back((*this)[index]);
    }

private:
    std::size_t m_capacity;
    std::vector<Row> m_rows;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
};

}  // namespace tt::logbook
