#pragma once

#include "formula/api/LineValues.h"
#include "frameworkapi/quoteengine/Bars.h"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace tt::formula {

/// The bars of a calculation, oldest first, and the columns that indicators and formulas read of them: a field of
/// every bar as one array, kept until the bars change. Every change goes through a member that brings the columns up to
/// date or drops them, so a column is never older than the bars. A table belongs to one thread at a time.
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
        Forget();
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
    /// The same from the second time that it is asked for since the bars last changed, when the column has paid for
    /// itself; nothing at the first, when one pass reads the bars where they lie as fast as making the column would.
    std::optional<std::span<const double>> ColumnOnceAskedAgain(double analysisdata::*field) const
    {
        const bool kept = std::ranges::find(m_columns, field, &KeptColumn::field) != m_columns.end();
        if (!kept && std::ranges::find(m_asked, field) == m_asked.end()) {
            m_asked.push_back(field);
            return std::nullopt;
        }
        return Column(field);
    }
    /// `read(at)`, where `at(bar)` gives `field` of the bar: from its column once that pays, else where the bars hold
    /// it.
    template <class Read>
    decltype(auto) ReadField(double analysisdata::*field, Read read) const
    {
        if (const auto column = ColumnOnceAskedAgain(field))
            return read([values = column->data()](std::size_t bar) { return values[bar]; });
        return read([bars = m_bars.data(), field](std::size_t bar) { return bars[bar].*field; });
    }

    // Changing: the columns are dropped, or brought up to date with the bars.

    template <class Iterator>
    void assign(Iterator first, Iterator last)
    {
        Change([&](std::vector<analysisdata>& bars) { bars.assign(first, last); });
    }
    /// A new bar: the columns take its fields.
    void push_back(const analysisdata& bar)
    {
        m_bars.push_back(bar);
        try {
            for (KeptColumn& column : m_columns)
                column.values.push_back(bar.*column.field);
        } catch (...) {
            Forget();
            throw;
        }
    }
    void resize(std::size_t count)
    {
        Change([&](std::vector<analysisdata>& bars) { bars.resize(count); });
    }
    void clear() { *this = std::vector<analysisdata>(); }
    /// Gives the bars away, leaving none.
    std::vector<analysisdata> Release()
    {
        Forget();
        return std::exchange(m_bars, {});
    }
    /// The columns go with their bars.
    void swap(BarTable& other) noexcept
    {
        m_bars.swap(other.m_bars);
        m_columns.swap(other.m_columns);
        m_asked.swap(other.m_asked);
    }
    /// Lets `change` alter the bars in place.
    template <class Changer>
    void Change(Changer change)
    {
        Forget();
        change(m_bars);
        Forget();
    }

private:
    void Forget()
    {
        m_columns.clear();
        m_asked.clear();
    }

    struct KeptColumn {
        double analysisdata::*field;
        LineValues values;
    };

    std::vector<analysisdata> m_bars;
    // Moving one keeps its values where they are, so a column handed out stays valid while others are made.
    mutable std::vector<KeptColumn> m_columns;
    mutable std::vector<double analysisdata::*> m_asked;
};

}  // namespace tt::formula
