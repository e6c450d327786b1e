#pragma once

// What class documents and delivered class files store. docs/classes.md describes the files.

#include "quotes/hub/api/ClassKinds.h"

namespace tt::quotes {

/// The blocks of a class file.
namespace ClassBlock {
enum : int { Document = 1, Classes = 2, Remarks = 5 };
}

/// The items that the document's record and a class's record have in common.
namespace ClassItem {
enum : int {
    Name = 2,
    Description = 3,
    SampleChanges = 46,
    Stocks = 50,
    Investments = 51,
    DatedStocks = 52,
    OldCombinations = 53,
    Samples = 54,
    Indexes = 55,
    Combination = 56,
};
}

/// The further items of the document's record.
namespace DocumentItem {
enum : int {
    Kind = 1,
    Flags = 8,
    Id = 10,
    CalcSet = 20,
    Code = 21,
    Created = 22,
    Changed = 23,
    FirstWord = 24,
    SavedWord = 25,
    SecondWord = 26,
};
/// By level: whether it is offered as a list column, and that column's caption.
inline constexpr int FieldShown[] = {30, 31, 34, 35}, FieldName[] = {32, 33, 36, 37};
}  // namespace DocumentItem

/// The further items of a class's record.
namespace SubClassItem {
enum : int {
    Code = 1,
    Level = 5,
    TreeCode = 6,
    Flags = 7,
    Position = 8,
    CalcSet = 12,
    Created = 20,
    Changed = 21,
    FirstWord = 22
};
}

/// A security as class files and the selection dialog name it.
struct VQSTOCKCODETABLE_SAVE {
    FixedText<16> code;
    FixedText<4> market;

    bool operator==(const VQSTOCKCODETABLE_SAVE&) const = default;
};
static_assert(sizeof(VQSTOCKCODETABLE_SAVE) == 20);

/// A member of an industry, region or block.
struct VQINDEX_StockCode {
    VQSTOCKCODETABLE_SAVE stock;
    std::int32_t remarkKey = 0;  ///< 0: no remark
};
static_assert(sizeof(VQINDEX_StockCode) == 24);

/// A member of a self-selected list, a filter list or the visited list.
struct VQINDEX_StockCode_Self {
    VQSTOCKCODETABLE_SAVE stock;
    std::int32_t date = 0;  ///< when it was added
    std::int32_t remarkKey = 0;
};
static_assert(sizeof(VQINDEX_StockCode_Self) == 28);

/// A holding of an investment list.
struct VQMYINVEST_SAVE {
    VQSTOCKCODETABLE_SAVE stock;
    float buyPrice = 0;
    std::int32_t holding = 0;  ///< shares
    float feeRate = 0;         ///< per mille
    float takeProfit = 0;
    float stopLoss = 0;
    std::int32_t remarkKey = 0;
};
static_assert(sizeof(VQMYINVEST_SAVE) == 44);

/// A sample stock of a sample index.
struct SampleEntry {
    VQSTOCKCODETABLE_SAVE stock;
    std::uint8_t reserved[20] = {};
};
static_assert(sizeof(SampleEntry) == 40);

/// From its date on, the index's samples are this run of the class's sample entries.
struct SampleChange {
    std::int32_t date = 0;
    std::int32_t first = 0;
    std::int16_t count = 0;
    std::int16_t newCount = 0;  ///< of those, the ones that the change before lacked
};
static_assert(sizeof(SampleChange) == 12);

/// How the members of a combination follow from those of other classes.
struct VQINDEX_CombinationSet {
    enum Operation : std::int32_t { Union, InAll, InOnlyOne, BaseWithout };
    static constexpr int kMostSources = 32;

    std::int32_t sourceCount = 0;
    std::int32_t operation = Union;
    std::array<VQTradeData_StockClassType, kMostSources> sources{};
    VQTradeData_StockClassType baseClass{SystemClassId(1), SystemClassPosition(2), 7, 7, 16};  ///< of `BaseWithout`
};
static_assert(sizeof(VQINDEX_CombinationSet) == 1064);

/// One index of a block analysis document. A code such as "SH000300" names a listed index.
struct StoredIndexEntry {
    FixedText<18> name;
    FixedText<14> code;
    VQTradeData_StockClassType source;  ///< the class whose members are the samples
    VQINDEX_CalcSet calcSet;
    std::uint8_t reserved[444] = {};
};
static_assert(sizeof(StoredIndexEntry) == 528 && offsetof(StoredIndexEntry, calcSet) == 64);

}  // namespace tt::quotes
