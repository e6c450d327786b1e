#pragma once

#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/quoteengine/Classes.h"

#include <span>
#include <vector>

namespace tt::quotes {

/// The command of the class resource behind `GetBelongingClasses`.
inline constexpr std::uint32_t CLASS_GET_BELONGING_CLASSES = 0x60000082;

/// A class that holds one of the securities asked about.
struct BelongingClass {
    VQTradeData_StockClassType type;
    std::string name;
    std::string code = {};  ///< empty for a whole document
    std::string documentName = {};
    std::int32_t documentKind = 0;  ///< a `ClassKind`
    bool system = false;
    std::uint32_t treeCode = 0;  ///< its place in the document: a byte for each level, the top level highest
    int memberCount = 0;
    int hits = 0;  ///< how many of the securities it holds
};

/// The classes and blocks that hold any of the securities.
inline constexpr TypedCommand<std::vector<BelongingClass>(std::span<const SecurityKey>)> GetBelongingClasses{
    "VQPLXIndex", CLASS_GET_BELONGING_CLASSES};

/// The command behind `GetBlockMarkTip`.
inline constexpr std::uint32_t CLASS_GET_BLOCK_MARK_TIP = 0x100033;

/// The names of the blocks that a security belongs to, as the body of a tool tip; empty when there are none.
inline constexpr TypedCommand<std::string(StockPosition, bool pastDay)> GetBlockMarkTip{"VQPLXIndex",
                                                                                        CLASS_GET_BLOCK_MARK_TIP};

}  // namespace tt::quotes
