#pragma once

// What kinds of class documents there are, and how classes are named.

#include "frameworkapi/quoteengine/Classes.h"

namespace tt::quotes {

/// The kind of a class document, as in `VQTradeData_RecordTable::documentKind`.
namespace ClassKind {
enum : std::int32_t {
    Basic = 0,
    Industry = 1,
    Region = 2,
    Block = 3,
    Investment = 0x10004,
    SelfSelected = 0x20005,
    Combination = 0x30006,
    ClassIndex = 0x30007,
    SampleIndex = 0x40007,
    DatedSamples = 0x50008,  ///< an older form of the sample index
    BlockIndex = 0x80009,
    Alarm = 0x90000,
    Filter = 0x90001,
    Visited = 0xA0000,
};
}

/// The document id of the first self-selected list; the others follow it.
inline constexpr int kFirstSelfSelectedId = 43300;
/// The file type group of the class documents. Its types are named like the roots of a class tree.
inline constexpr std::string_view kClassFileGroup = "证券品种分类";
/// The dock views "板块和指数管理器" and "所属板块".
inline constexpr int kIndexManagerViewId = 1100, kBlockInfoViewId = 1101;
/// A drag kind, whose payload is a `VQTradeData_StockClassType`; and the command that makes a view show the class
/// that its argument points to.
inline constexpr std::uint32_t kDragClass = 0x70002001, kShowClass = 0x70002001;
/// The drag of one security, whose payload is a `VQLPARAM_STOCKCODE`; of several, a `std::vector` of them.
inline constexpr std::uint32_t kDragStock = 0x70002000, kDragStocks = 0x7000200b;

/// The id that a delivered class file has once it is loaded.
constexpr GUID DeliveredClassId(GUID id)
{
    id.Data4 = {'*', 'S', 'y', 's', 't', 'e', 'm', id.Data4.back()};
    return id;
}

/// The delivered members of the well-known indexes, which the default block marks name.
inline constexpr GUID kIndexMembersId = DeliveredClassId({0xDB891464, 0x41A4, 0x4E55, {0, 0, 0, 0, 0, 0, 0, 0xD4}});
/// The delivered block indexes, which the keyboard's block keys name.
inline constexpr GUID kBlockIndexesId = DeliveredClassId({0x737647BC, 0x88C5, 0x4CA8, {0, 0, 0, 0, 0, 0, 0, 0xFC}});
/// The list of the securities that the user has looked at.
inline constexpr GUID kVisitedListId{0, 0, 0xFFFF, {'V', 'i', 's', 'i', 't', 'e', 'd', 0}};

/// Whether both name one class, whatever markets they choose.
constexpr bool IsSameClass(const VQTradeData_StockClassType& a, const VQTradeData_StockClassType& b)
{
    return a.id == b.id && a.position == b.position;
}

/// The data of a class tree's item is a class type. That of a root has no id, and its kind as position.
constexpr bool IsChoosableClass(const VQTradeData_StockClassType& type)
{
    return !type.id.IsNull() && type.position != 0;
}

/// Options of `FillClassTree`: most leave a root out.
namespace ClassTree {
enum : std::uint32_t {
    NoCombinations = 1 << 0,  ///< nor class indexes
    NoBasic = 1 << 1,
    NoBlockIndexes = 1 << 2,
    NoAlarms = 1 << 3,
    NoFilters = 1 << 4,
    NoInvestments = 1 << 5,
    NoIndustries = 1 << 6,
    NoRegions = 1 << 7,
    NoBlocks = 1 << 8,
    NoClassIndexes = 1 << 9,
    NoSampleIndexes = 1 << 10,
    NoDatedSamples = 1 << 11,
    NoSelfSelected = 1 << 12,
    NoBuiltIn = 1 << 14,
    WithVisited = 1u << 31,
};
}

}  // namespace tt::quotes
