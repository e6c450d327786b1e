#pragma once

// The shareholder search: every holding of one holder among the largest holders of all securities.

#include "frameworkapi/quoteengine/BaseData.h"

#include <functional>
#include <span>
#include <stop_token>
#include <string>
#include <vector>

namespace tt::profile {

/// What the user looks for.
struct HolderQuery {
    std::string name;        ///< empty: every holder
    bool exact = false;      ///< the whole name, else any name that holds it
    int start = 0, end = 0;  ///< the report dates, yyyymmdd, both included
};

/// A security to look through.
struct SearchedSecurity {
    std::string market, code, name;
};

/// One holding that the search found.
struct Shareholding {
    int date = 0;
    int rank = 0;
    int holderKind = 0;  ///< 0 of all shares, 1 of the circulating ones
    std::string holder;
    float ratio = 0;  ///< of the total capital, per cent
    std::int64_t shares = 0, frozenShares = 0;
    std::string remark;  ///< the kind of the shares, such as "流通A股"
    std::string market, code, name;
    /// Of the circulating A, B or H shares, per cent; the one that the remark names, the others 0.
    float circulatingA = 0, circulatingB = 0, circulatingH = 0;
};

/// Whether a holder's record at `date` is one that the query asks for.
bool Matches(const HolderQuery& query, std::string_view holder, int date);

/// The holdings among a security's holders that the query asks for, with their ratios from the report in force at
/// each date; `reports` (oldest first) is asked for only when something is found.
std::vector<Shareholding> HoldingsIn(const SearchedSecurity& security, std::span<const BaseData_10Holder> holders,
                                     const std::function<std::vector<BaseData_BB>()>& reports,
                                     const HolderQuery& query);

/// Where the search reads a security's figures.
struct HolderSource {
    std::function<std::vector<BaseData_10Holder>(const SearchedSecurity&)> holders;
    std::function<std::vector<BaseData_BB>(const SearchedSecurity&)> reports;
};
/// Told after each security: how many are done, the one just read and what it added.
using SearchProgress =
    std::function<void(std::size_t done, const SearchedSecurity& security, std::span<const Shareholding> found)>;

/// Looks through the securities in order until all are read or a stop is asked for.
std::vector<Shareholding> SearchHolders(std::span<const SearchedSecurity> securities, const HolderQuery& query,
                                        const HolderSource& source, std::stop_token stop,
                                        const SearchProgress& progress = {});

/// The holdings of an earlier result that the query asks for.
std::vector<Shareholding> Narrow(std::span<const Shareholding> results, const HolderQuery& query);

/// With no name the search is kept to the last two years before the end date.
HolderQuery Bounded(HolderQuery query);

}  // namespace tt::profile
