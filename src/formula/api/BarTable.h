#pragma once

#include "formula/api/LineValues.h"
#include "frameworkapi/quoteengine/Bars.h"

#include <algorithm>
#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

namespace tt::formula {

/// The bars of a calculation, oldest first, and the columns that indicators and formulas read of them: a field of
/// every bar as one array, made when it is first asked for and kept until the bars change. Every change goes through
/// a member that drops the columns, so a column is never older than the bars. A table belongs to one thread at a time.
class BarTable {
public:
    using value_type = analysisdata;
    using const_iterator = const analysisdata*;
    using iterator = const_iterator;

    BarTable() = default;
    BarTable(std::vector<analysisdata> bars) : m_bars(std::move(bars)) {}
    BarTable(std::initializer_list<analysisdata> bars) : m_bars(bars) {}
    template <class Iterator>
    BarTable(Iterator first, Iterator last) : m_bars(first, last)
    {
    }

    BarTable& operator=(std::vector<analysisdata> bars)
    {
        m_bars = std::move(bars);
        m_columns.clear();
        return *this;
    }
    BarTable& operator=(std::initializer_list<analysisdata> bars) { return *this = std::vector(bars); }

    // Reading.
    const std::vector<analysisdata>& All() const { return m_bars; }
    operator const std::vector<analysisdata>&() const& { return m_bars; }
    /// A table that is going away gives its bars up.
    operator std::vector<analysisdata>() && { return Release(); }
    const analysisdata* begin() const { return m_bars.data(); }
    const analysisdata* end() const { return m_bars.data() + m_bars.size(); }
    const analysisdata* data() const { return m_bars.data(); }
    std::size_t size() const { return m_bars.size(); }
    bool empty() const { return m_bars.empty(); }
    const analysisdata& operator[](std::size_t bar) const { return m_bars[bar]; }
    const analysisdata& front() const { return m_bars.front(); }
    const analysisdata& back() const { return m_bars.back(); }

    /// `field` of every bar.
    std::span<const double> Column(double analysisdata::*field) const
    {
        const auto kept = std::ranges::find(m_columns, field, &KeptColumn::field);
        if (kept != m_columns.end())
            return kept->values;
        LineValues& values = m_columns.emplace_back(field, LineValues(m_bars.size())).values;
        std::ranges::transform(m_bars, values.begin(), field);
        return values;
    }

    // Changing: each forgets the columns.
    template <class Iterator>
    void assign(Iterator first, Iterator last)
    {
        Change([&](std::vector<analysisdata>& bars) { bars.assign(first, last); });
    }
    void push_back(const analysisdata& bar)
    {
        Change([&](std::vector<analysisdata>& bars) { bars.push_back(bar); });
    }
    void resize(std::size_t count)
    {
        Change([&](std::vector<analysisdata>& bars) { bars.resize(count); });
    }
    void clear() { *this = std::vector<analysisdata>(); }
    /// Gives the bars away, leaving none.
    std::vector<analysisdata> Release()
    {
        m_columns.clear();
        return std::exchange(m_bars, {});
    }
    /// The columns go with their bars.
    void swap(BarTable& other) noexcept
    {
        m_bars.swap(other.m_bars);
        m_columns.swap(other.m_columns);
    }
    /// Lets `change` alter the bars in place.
    template <class Changer>
    void Change(Changer change)
    {
        m_columns.clear();
        change(m_bars);
        m_columns.clear();
    }

private:
    struct KeptColumn {
        double analysisdata::*field;
        LineValues values;
    };

    std::vector<analysisdata> m_bars;
    // Moving one keeps its values where they are, so a column handed out stays valid while others are made.
    mutable std::vector<KeptColumn> m_columns;
};

}  // namespace tt::formula
