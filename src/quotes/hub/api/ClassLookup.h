#pragma once

// Questions about the classes, for any thread. `row` is a `ListKind`: it says which code table positions count in.

#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/api/ClassServices.h"

namespace tt {
class CMenu;
}

namespace tt::quotes {

/// The ids of the commands below.
enum ClassLookupId : std::uint32_t {
    CLASS_FIND_CLASS_NAME = 0x60000001,
    CLASS_GET_CLASS_INFO = 0x60000002,
    CLASS_GET_CLASS_TABLE = 0x60000003,
    CLASS_FIND_CLASS_BY_MENU = 0x60000006,
    CLASS_FIND_TYPE_OF_INDEX = 0x60000010,
    CLASS_IS_MEMBER = 0x60000013,
    CLASS_BUILD_FIELD_MENU = 0x60000014,
    CLASS_GET_FIELD_DEFINE = 0x60000015,
    CLASS_GET_FIELD_DEFINE_DEF = 0x60000017,
    CLASS_GET_FIELD_DATA = 0x60000018,
    CLASS_LOCK = 0x6000001B,
    CLASS_BUILD_REMARK_MENU = 0x60000026,
    CLASS_GET_REMARK_DEFINE = 0x60000027,
    CLASS_GET_REMARK_DEFINE_DEF = 0x60000029,
    CLASS_GET_REMARK_DATA = 0x6000002A,
    CLASS_GET_CLASS_KEYS = 0x60000031,
    CLASS_GET_KEY_TIP_TABLE = 0x60000083,
    CLASS_GET_INDEX_QUOTE = 0x60000084,
    CLASS_GET_TEXT = 0x60000100,
    CLASS_GET_CLASS_TABLE_ABC = 0x60000105,
    CLASS_GET_SELF_TABLE_ABC = 0x60000106,
};

/// A class or a whole class document.
struct NamedClass {
    VQTradeData_StockClassType type;
    std::string name;
    std::uint32_t menuId = 0;  ///< 0 when no menu offers it
};

/// The class's name; nothing when its document is not open.
inline constexpr ClassCommand<std::optional<std::string>(const VQTradeData_StockClassType&)> FindClassName{
    CLASS_FIND_CLASS_NAME};
/// The class document with this number (from 0) in the trees' order.
inline constexpr ClassCommand<std::optional<NamedClass>(int document)> GetClassInfo{CLASS_GET_CLASS_INFO};
/// A class (from 0) of that document.
inline constexpr ClassCommand<std::optional<NamedClass>(int document, int number)> GetClassTable{CLASS_GET_CLASS_TABLE};
/// A class (from 0) of the first document of a `ClassKind`. One that the user has taken out of the menus has position
/// 0.
inline constexpr ClassCommand<std::optional<NamedClass>(int kind, int number)> GetClassTable_ABC{
    CLASS_GET_CLASS_TABLE_ABC};
/// A self-selected list, from 0.
inline constexpr ClassCommand<std::optional<NamedClass>(int number)> GetSelfTable_ABC{CLASS_GET_SELF_TABLE_ABC};
/// A top-level class (from 0) among those that the menu of the class's document offers.
inline constexpr ClassCommand<std::optional<NamedClass>(const VQTradeData_StockClassType&, int number)> FindClassByMenu{
    CLASS_FIND_CLASS_BY_MENU};

/// Whether the class holds the security.
inline constexpr ClassCommand<bool(std::string_view code, std::string_view market, const VQTradeData_StockClassType&,
                                   int row)>
    IsClassTypeMember{CLASS_IS_MEMBER};
/// Today's positions of the class's members.
inline constexpr ClassCommand<std::vector<StockPosition>(const VQTradeData_StockClassType&)> GetClassKeys{
    CLASS_GET_CLASS_KEYS};
/// The samples of an index, whose class is the table's `classType`. A delivered index goes by its code, one of the
/// user's by the id and position that its quote carries.
inline constexpr ClassCommand<std::optional<VQTradeData_RecordTable>(std::string_view code,
                                                                     const VQTradeData_StockClassType&)>
    FindTypeOfIndex{CLASS_FIND_TYPE_OF_INDEX};
/// Names the quote of an own index, given by its code or by `OwnIndexCode`. False when there is no such index.
inline constexpr ClassCommand<bool(std::string_view code, std::string_view market, stock_hq&)> GetIndexQuote{
    CLASS_GET_INDEX_QUOTE};
/// Between true and false no class changes, so that several answers fit together. Every other thread waits meanwhile.
inline constexpr ClassCommand<void(bool lock)> LockClasses{CLASS_LOCK};

/// The code by which market "MI" finds the own index over a class.
inline std::string OwnIndexCode(const VQTradeData_StockClassType& type)
{
    return UuidToString(type.id) + "-" + std::to_string(static_cast<std::uint32_t>(type.position));
}

/// The keyboard wizard's row for the index over one of the user's classes. Choosing it shows `OwnIndexCode(type)`.
struct ClassKeyTip {
    std::string key;
    std::string text;
    VQTradeData_StockClassType type;
};
/// All such rows.
inline constexpr ClassCommand<std::vector<ClassKeyTip>()> GetKeyTipTable{CLASS_GET_KEY_TIP_TABLE};

/// A delivered class file that is loaded.
struct SystemClassFileRecord {
    GUID id;
    std::string fileName;  ///< in lower case
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::int32_t size = 0;
};
/// All of them.
inline constexpr ClassCommand<std::vector<SystemClassFileRecord>()> GetClassFiles{CLASS_GET_TEXT};

/// The field ids of the list columns that show a security's class of level 0 to 3, and of those that show its remark.
inline constexpr int kClassFieldBase = 800, kRemarkFieldBase = 960, kRemarkFieldEnd = 1000;

/// Such a column. Lists keep `field` and `id`, since column numbers change with the documents.
struct ClassFieldDefine {
    int field = 0;
    GUID id;
    std::string name;
};

/// Refills a menu with the class columns (id: `base` + 800 + column) or the remark columns (`base` + 960 + column).
inline constexpr ClassCommand<void(CMenu&, int base)> BuildClassFieldMenu{CLASS_BUILD_FIELD_MENU},
    BuildRemarkFieldMenu{CLASS_BUILD_REMARK_MENU};
/// The class column or remark column of that number. Class columns have gaps: each document takes four numbers.
inline constexpr ClassCommand<std::optional<ClassFieldDefine>(int column)> GetClassFieldDefine{CLASS_GET_FIELD_DEFINE},
    GetRemarkFieldDefine{CLASS_GET_REMARK_DEFINE};
/// The present caption of a kept class column.
inline constexpr ClassCommand<std::optional<std::string>(const GUID&, int field)> GetClassFieldCaption{
    CLASS_GET_FIELD_DEFINE_DEF};
/// The present caption of a kept remark column.
inline constexpr ClassCommand<std::optional<std::string>(const GUID&)> GetRemarkFieldCaption{
    CLASS_GET_REMARK_DEFINE_DEF};

/// What a class column shows.
struct ClassFieldValue {
    std::string name;
    std::string code;
};
/// The security's class at the column's level, if it is in one.
inline constexpr ClassCommand<std::optional<ClassFieldValue>(StockPosition, const GUID&, int field, int row)>
    GetClassFieldData{CLASS_GET_FIELD_DATA};
/// The security's remark, which may be empty; nothing when the document does not hold the security.
inline constexpr ClassCommand<std::optional<std::string>(StockPosition, const GUID&, int row)> GetRemarkFieldData{
    CLASS_GET_REMARK_DATA};

}  // namespace tt::quotes
