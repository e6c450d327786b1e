#pragma once

// The menus, trees and dialogs in which the user picks and edits classes. Window thread only.

#include "quotes/hub/api/ClassLists.h"

namespace tt {
class CMenu;
class CWnd;
}  // namespace tt

namespace tt::quotes {

/// The ids of the commands below, and of the fixed items of the class menus.
enum ClassMenuId : std::uint32_t {
    CLASS_NEW_FROM_MENU = 0x100001,
    CLASS_NEW_FROM_MENU_WITH_CODES = 0x100002,
    CLASS_NEW_COMBINATION = 0x100009,
    CLASS_NEW_INVESTMENT = 0x10000A,
    CLASS_ACTIVATE_MANAGER = 0x10000D,
    CLASS_MAIL_SELECTED_CLASS = 0x10000E,
    CLASS_OPEN_SELF_MANAGER = 0x100030,
    CLASS_EDIT_BLOCK_MARKS = 0x100031,
    CLASS_SELECT_STOCKS = 0x100050,
    CLASS_NEW_BLOCK_INDEX = 0x130000,
    CLASS_RECALC_BLOCK_INDEXES = 0x130001,
    CLASS_BLOCK_INDEX_SETTINGS = 0x130002,
    CLASS_BLOCK_INDEX_TO_HISTORY = 0x130003,
    CLASS_SELECT_OWN_INDEX = 0x131000,  ///< + the number of the user's block analysis document
    CLASS_BUILD_SELF_MENU = 0x60000008,
    CLASS_BUILD_CLASS_MENU = 0x60000009,
    CLASS_BUILD_CLASS_MENU_GROUP = 0x6000000A,
    CLASS_SELECT_ITEM = 0x6000000B,
    CLASS_SELECT_TYPE_DIALOG = 0x6000000C,
    CLASS_SHOW_CODE_BLOCKS = 0x6000000D,
    CLASS_SHOW_CODE_BLOCKS_IF_VISIBLE = 0x6000000E,
    CLASS_SHOW_CODES_BLOCKS = 0x6000000F,
    CLASS_GET_MENU_GENERATION = 0x60000012,
    CLASS_TREE_RCLICK = 0x6000001D,
    CLASS_BUILD_OWN_INDEX_MENU = 0x60000021,
    CLASS_AUTO_RECALC_BLOCK_INDEXES = 0x60000022,
    CLASS_REMOVE_TREE = 0x60000025,
    CLASS_DOC_COMMAND = 0x60000230,
    CLASS_DOC_NOTIFY = 0x60000232,
};

/// Whether a menu command is one for `RunClassMenuCommand`.
constexpr bool IsClassMenuCommand(std::uint32_t id)
{
    return id >= 0x100000 && id <= 0x1FFFFF;
}

/// What the items of a menu of self-selected lists do.
enum class SelfMenu : int { Show, AddTo, EditMembers };
/// Which documents a class menu offers.
enum class ClassMenuGroup : int { Basic, Delivered, Own, BlockIndexes };

/// Appends the self-selected lists and "新建自选".
inline constexpr ClassCommand<void(CMenu&, SelfMenu)> BuildSelfMenu{CLASS_BUILD_SELF_MENU};
/// Appends a submenu for each document of the group; `current`, which may be null, is marked.
inline constexpr ClassCommand<void(CMenu&, const VQTradeData_StockClassType* current, ClassMenuGroup)> BuildClassMenu{
    CLASS_BUILD_CLASS_MENU};
/// Serves the two functions below.
inline constexpr ClassCommand<int(CMenu&, int kind, const VQTradeData_StockClassType*, int group)> BuildMenuGroup{
    CLASS_BUILD_CLASS_MENU_GROUP};

/// Appends the classes beside `current`, which is marked.
inline void BuildClassMenuGroup(CMenu& menu, const VQTradeData_StockClassType& current)
{
    BuildMenuGroup(menu, 0, &current, 0);
}

/// Appends the lists of a `ClassKind`, or for `Basic` the classes of a built-in group; returns how many.
inline int BuildClassMenuGroup(CMenu& menu, int kind, int group = 0)
{
    return BuildMenuGroup(menu, kind, nullptr, group);
}

/// Appends the user's block analysis documents and their commands.
inline constexpr ClassCommand<void(CMenu&)> BuildOwnIndexMenu{CLASS_BUILD_OWN_INDEX_MENU};
/// Grows whenever the classes get new menu ids, so that a kept menu must be built again.
inline constexpr ClassCommand<int()> GetMenuGeneration{CLASS_GET_MENU_GENERATION};

/// Runs "自选品种管理器" on `list`, which then holds the list that the user ended on (true). With a quote, its
/// security is added to that list. Both may be null.
inline constexpr ClassCommand<bool(VQTradeData_StockClassType* list, const stock_hq*)> OpenSelfManager{
    CLASS_OPEN_SELF_MANAGER};

/// Opens the manager; mails its selected class; opens the dialog of the block marks.
inline constexpr ClassCommand<void()> ActivateClassManager{CLASS_ACTIVATE_MANAGER},
    MailSelectedClass{CLASS_MAIL_SELECTED_CLASS}, EditBlockMarks{CLASS_EDIT_BLOCK_MARKS};

/// What a class menu command came to.
struct ClassMenuResult {
    bool handled = false;
    std::optional<VQTradeData_StockClassType> chosen;  ///< a class to show: picked, or just created
};

/// Carries out any item of the menus above. `codes` are what an item that adds to a list adds.
inline ClassMenuResult RunClassMenuCommand(std::uint32_t id, StockCodes codes = {}, bool save = true)
{
    constexpr int kChosen = 2;
    VQTradeData_StockClassType type;
    if (id == CLASS_OPEN_SELF_MANAGER)
        return {true, OpenSelfManager(&type, nullptr) ? std::optional(type) : std::nullopt};
    // Its dialog answers nothing.
    if (id == CLASS_EDIT_BLOCK_MARKS) {
        EditBlockMarks();
        return {true};
    }
    const int answer = GetResourceData(kClassResource, id, codes.data(), codes.size(), &type, save).Int();
    return {answer != 0, answer == kChosen ? std::optional(type) : std::nullopt};
}

/// Selects a class in a tree that `FillClassTree` filled; null is the manager's tree.
inline constexpr ClassCommand<void(const VQTradeData_StockClassType&, CTreeCtrl*)> SelectClassItem{CLASS_SELECT_ITEM};
/// Shows the context menu of the tree's selected item at the pointer.
inline constexpr ClassCommand<void(CTreeCtrl*)> ShowClassTreeMenu{CLASS_TREE_RCLICK};
/// Stops keeping a tree up to date. One that is destroyed is forgotten by itself.
inline constexpr ClassCommand<void(CTreeCtrl&)> RemoveClassTree{CLASS_REMOVE_TREE};

/// Lets the user choose a class; `current` may be null. A `mode` other than 0 leaves the combinations out.
inline constexpr ClassCommand<std::optional<VQTradeData_StockClassType>(const VQTradeData_StockClassType* current,
                                                                        std::string_view title, int mode)>
    SelectClassTypeDialog{CLASS_SELECT_TYPE_DIALOG};
/// Lets the user choose securities, starting from `chosen`; nothing when cancelled.
inline constexpr ClassCommand<std::optional<std::vector<VQSTOCKCODETABLE_SAVE>>(
    std::span<const VQSTOCKCODETABLE_SAVE> chosen, CWnd* parent, int options)>
    SelectStocks{CLASS_SELECT_STOCKS};
/// Lets the user edit the members of a self-selected list or a combination.
inline constexpr ClassCommand<void(const VQTradeData_StockClassType&, bool save)> SetSelfSel{CLASS_SET_SELF_SEL};
/// The same under the number that the Hong Kong desk sends.
inline constexpr ClassCommand<void(const VQTradeData_StockClassType&, bool save)> SetSelfSel2{CLASS_SET_SELF_SEL_2};
/// Lets the user add a holding to an investment list.
inline constexpr ClassCommand<bool(const VQTradeData_StockClassType&)> AddInvestment{CLASS_DOC_COMMAND};
/// Lets the user change a holding.
inline constexpr ClassCommand<bool(const VQTradeData_StockClassType&, int row)> EditInvestment{CLASS_DOC_NOTIFY};
/// Shows a security in "所属板块"; the second only while that view is visible.
inline constexpr ClassCommand<void(std::string_view code, std::string_view market)> ShowCodeBlocks{
    CLASS_SHOW_CODE_BLOCKS},
    ShowCodeBlocksIfVisible{CLASS_SHOW_CODE_BLOCKS_IF_VISIBLE};
/// Shows several there.
inline constexpr ClassCommand<void(StockCodes)> ShowCodesBlocks{CLASS_SHOW_CODES_BLOCKS};
/// The markets were cleared for this date: the block indexes are recalculated, if the user wants that. Any thread.
inline constexpr ClassCommand<void(int date)> AutoRecalcBlockIndexes{CLASS_AUTO_RECALC_BLOCK_INDEXES};

}  // namespace tt::quotes
