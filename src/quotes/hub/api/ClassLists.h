#pragma once

// Editing the user's lists, on the window thread unless a command says otherwise. With `save` a list is written at
// once, else a moment later. A name becomes a file name, so one with a separator is refused.

#include "quotes/hub/api/ClassFile.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/Codes.h"

namespace tt::quotes {

/// The ids of the commands below.
enum ClassListId : std::uint32_t {
    CLASS_ADD_TO_SELF_SEL = 0x100003,
    CLASS_DELETE_FROM_SELF_SEL = 0x100004,
    CLASS_MOVE_IN_SELF_SEL = 0x100005,
    CLASS_MOVE_IN_SELF_SEL_HISTORY = 0x100006,
    CLASS_DELETE_SELF_SEL = 0x100007,
    CLASS_SET_SELF_SEL = 0x100008,
    CLASS_BUILD_SYSTEM_FILES = 0x100010,
    CLASS_SET_FILTER_STOCKS = 0x100011,
    CLASS_ADD_TO_SELF_SEL_SILENT = 0x100012,
    CLASS_ADD_INDEX_STOCKS = 0x100013,
    CLASS_SAVE_AS_SYSTEM_CLASS = 0x100014,
    CLASS_OPEN_CLASS_FILE = 0x100015,
    CLASS_GET_FIRST_SELF_STOCKS = 0x100020,
    CLASS_SET_SELF_SEL_2 = 0x100021,
    CLASS_GET_FIRST_INVEST = 0x100022,
    CLASS_DOC_PUT_CODES = 0x100040,
    CLASS_DOC_REMOVE_CODES = 0x100041,
    CLASS_DOC_MOVE_CODES = 0x100042,
    CLASS_DOC_MOVE_CODES_HISTORY = 0x100043,
    CLASS_CREATE_SELF_SEL_FROM_TABLE = 0x6000001E,
    CLASS_CREATE_INVEST_FROM_TABLE = 0x6000001F,
    CLASS_AFTER_OPEN_DOCUMENTS = 0x60000085,
    CLASS_LOAD_CLASS_FILE = 0x60000102,
    CLASS_ADD_ALARM_CLASS = 0x60000200,
    CLASS_DELETE_ALARM_CLASS = 0x60000201,
    CLASS_SET_ALARM_MEMBERS = 0x60000202,
    CLASS_DELETE_FILTER_CLASS = 0x60000221,
    CLASS_DOC_SET = 0x60000231,
};

/// The securities that a command is about; only their codes and markets are read.
using StockCodes = std::span<const VQLPARAM_STOCKCODE>;

/// The places in `VQTradeData_RecordTable::listCommands`. A list that cannot do one has 0 there.
namespace ListEdit {
enum : int { Remove, Move, MoveInHistory, EditMembers, Add };
}

/// Adds, removes or moves members, and tells whether the list changed. `option` is the save flag, or for a move the
/// line before which they go. A quote list makes one from its class table:
///
///     ListEditCommand(table.listCommands[ListEdit::Remove])(selection, table.classType, true);
using ListEditCommand = ClassCommand<bool(StockCodes, const VQTradeData_StockClassType& list, int option)>;

/// Those of a self-selected list. Adding may be asked on any thread; it is then done later, and answers true.
inline constexpr ListEditCommand AddToSelfSel{CLASS_ADD_TO_SELF_SEL}, AddToSelfSelSilent{CLASS_ADD_TO_SELF_SEL_SILENT},
    DeleteFromSelfSel{CLASS_DELETE_FROM_SELF_SEL}, MoveInSelfSel{CLASS_MOVE_IN_SELF_SEL},
    MoveInSelfSelHistory{CLASS_MOVE_IN_SELF_SEL_HISTORY};
/// Those of the visited list, which ignore `list`.
inline constexpr ListEditCommand AddToVisited{CLASS_DOC_PUT_CODES}, RemoveFromVisited{CLASS_DOC_REMOVE_CODES},
    MoveInVisited{CLASS_DOC_MOVE_CODES}, MoveInVisitedHistory{CLASS_DOC_MOVE_CODES_HISTORY};

/// `SetVQDocumentData(kAddStocksToDocument, const VQLPARAM_STOCKCODE*, count)` adds to a self-selected list's document.
inline constexpr int kAddStocksToDocument = 4;
/// `GetVQDocumentData(kGetDocumentClass, VQTradeData_StockClassType*)` gives what dragging a list's document carries.
inline constexpr int kGetDocumentClass = 5;

/// Closes a list; its file stays.
inline constexpr ClassCommand<bool(const VQTradeData_StockClassType&)> DelSelfSel{CLASS_DELETE_SELF_SEL};
/// Removes a holding of an investment list.
inline constexpr ClassCommand<bool(const VQTradeData_StockClassType&, int row)> RemoveInvestment{CLASS_DOC_SET};

/// The first self-selected list; with a name, that list or, if `byNumber`, list `number`. A missing one is created.
inline constexpr ClassCommand<std::optional<VQTradeData_StockClassType>(std::string_view name, int number,
                                                                        bool byNumber)>
    GetMyFirstStocks{CLASS_GET_FIRST_SELF_STOCKS};
/// The investment list of that name or number (-1: the first). A missing one is created.
inline constexpr ClassCommand<std::optional<VQTradeData_StockClassType>(std::string_view name, int number)>
    GetMyFirstInvest{CLASS_GET_FIRST_INVEST};

/// Makes a self-selected list of another program's table; the user is asked about one that exists.
inline constexpr ClassCommand<bool(std::string_view name, std::span<const VQINDEX_StockCode_Self>)> CreateSelfSel_TS{
    CLASS_CREATE_SELF_SEL_FROM_TABLE};
/// The same for an investment list.
inline constexpr ClassCommand<bool(std::string_view name, std::span<const VQMYINVEST_SAVE>)> CreateInvest_TS{
    CLASS_CREATE_INVEST_FROM_TABLE};
/// Adds to the filter list of that name, which is created if need be. No securities close an open one.
inline constexpr ClassCommand<bool(std::string_view name, StockCodes)> SetFilterStocks{CLASS_SET_FILTER_STOCKS};
/// Makes these the samples, from today, of the class that "document;class" names in a sample index.
inline constexpr ClassCommand<bool(std::string_view names, StockCodes)> AddVQIndexStock{CLASS_ADD_INDEX_STOCKS};

/// Lists the class of an alarm document, or renames it.
inline constexpr ClassCommand<void(const VQTradeData_StockClassType&, std::string_view name)> AddAlarmClass{
    CLASS_ADD_ALARM_CLASS};
/// Replaces the securities of such a class. Any thread may call.
inline constexpr ClassCommand<void(const VQTradeData_StockClassType&, StockCodes)> SetAlarmClassMembers{
    CLASS_SET_ALARM_MEMBERS};
/// Takes an alarm's class or a filter list out of the classes.
inline constexpr ClassCommand<void(const VQTradeData_StockClassType&)> DeleteAlarmClass{CLASS_DELETE_ALARM_CLASS},
    DeleteFilterClass{CLASS_DELETE_FILTER_CLASS};

/// Opens the class document, or loads the delivered class file, at a stored path.
inline constexpr ClassCommand<bool(std::string_view path)> OpenClassFile{CLASS_OPEN_CLASS_FILE},
    LoadClassFile{CLASS_LOAD_CLASS_FILE};
/// Writes a document as a class file for delivery (at a stored path; if empty, in the user's folder) and closes it.
inline constexpr ClassCommand<bool(std::string_view document, std::string_view path)> SaveAsSystemClass{
    CLASS_SAVE_AS_SYSTEM_CLASS};
/// Writes the block tables and the class file that other systems read. A failure is shown.
inline constexpr ClassCommand<bool()> BuildSystemFiles{CLASS_BUILD_SYSTEM_FILES};
/// Builds all classes anew, after many documents were opened.
inline constexpr ClassCommand<void()> AfterOpenDocuments{CLASS_AFTER_OPEN_DOCUMENTS};

}  // namespace tt::quotes
