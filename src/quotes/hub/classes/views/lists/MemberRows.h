#pragma once

// The rows of the member lists, built from a class as plain values.

#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// A member of a class as the index lists show it. `entry` is its place in its class's own list of securities, or -1
/// for a member that the service computes.
struct IndexListRow {
    std::string code;
    std::string name;
    std::string market;
    std::int32_t date = 0;  ///< when it was added to a self-selected list
    std::string className;
    double weight = 0;        ///< of a sample
    double price = 0;         ///< an investment's buying price, a sample's closing price
    std::int64_t shares = 0;  ///< an investment's holding, a sample's tradable shares
    double feeRate = 0;       ///< per mille
    double takeProfit = 0;
    double stopLoss = 0;
    double marketValue = 0;  ///< of a sample
    int entry = -1;
    ClassType type;
    std::string remark;
    std::int32_t remarkKey = 0;

    VQSTOCKCODETABLE_SAVE Stock() const { return {code, market}; }
};

/// A class below the one shown, with the number of its securities.
struct SubClassRow {
    std::string code;
    std::string name;
    ClassType type;
    std::uint32_t treeCode = 0;
    int count = 0;
};

/// One line of a class's properties.
struct PropertyRow {
    std::string item;
    std::string content;
};

/// The columns of a kind's member rows: the upper half of the kind.
int KindGroup(std::int32_t kind);

/// The members of a class; with `withSubClasses` those of the classes below it follow, each under its own name.
std::vector<IndexListRow> MemberRows(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table,
                                     bool withSubClasses);
/// The samples of one change of a sample index.
std::vector<IndexListRow> ChangeRows(const VQINDEX_ClassTable& table, std::size_t change);
/// The classes below `table` of one level (1 to 4), or of all for 0.
std::vector<SubClassRow> SubClassRows(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table, int level);
/// The classes of another document, of one level (1 to 4) or of all (0), each with how many of the samples in force
/// of `samples` it holds.
std::vector<SubClassRow> BrowseRows(const VQINDEX_ClassInfo& by, int level, const VQINDEX_ClassTable& samples);
/// The properties of a class: code, name and dates, and the base of an index.
std::vector<PropertyRow> PropertyRows(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table);

/// What a holding has gained at `price`, net of the fee both ways, and that as a percentage of its cost.
struct Profit {
    double amount = 0;
    double rate = 0;
};
Profit ProfitOf(const IndexListRow& holding, double price);

}  // namespace tt::quotes
