#pragma once

// The markets' base-data tables ("basedata\stk_SH.hzb"), in the form in which a server passes them on.

#include "base/Bytes.h"
#include "base/Paths.h"
#include "frameworkapi/quoteengine/Security.h"

#include <map>
#include <mutex>

namespace tt::quotes {

/// Keeps each security's row ready to send. Safe on any thread.
class BaseTables {
public:
    /// Reads the tables of the open markets, as far as their files have changed.
    void ReadHDBDataToMemory();
    /// Reads one market's table from a file. A missing or empty one changes nothing.
    void ReadHDBData(const Path& file, int market);

    /// The block of a security's row, marked with its number in the list; empty when it has no row.
    Bytes CompressHBDListData(int market, int listNumber, std::string_view code) const;

private:
    struct Table {
        std::array<std::uint32_t, 2> stamps{};
        std::map<std::string, Bytes, std::less<>> rows;  ///< encoded fields, by code
    };

    mutable std::mutex m_mutex;
    std::array<Table, kMarketCount> m_tables;
};

}  // namespace tt::quotes
