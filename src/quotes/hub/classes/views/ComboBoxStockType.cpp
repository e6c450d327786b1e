/*
 * Three commands open the same popup tree below a rectangle of the calling window, each with its
 * own filling: classes, markets or base dates. The functions behind them share `Open`, which
 * closes the previous popup before it creates and places the new one. Whichever filling is shown,
 * a click ends in `Choose`, which hides the tree and sends the choice to the owner as a
 * `WM_COMMAND`. The commands therefore return before anything is chosen, and only report whether
 * the popup opened.
 */
#include "quotes/hub/classes/views/ComboBoxStockType.h"

#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/OwnIndexes.h"

namespace tt::quotes {
namespace {

constexpr CSize kSmallSize{160, 120}, kLargeSize{200, 240};
constexpr int kIndent = 8;
/// Items with no more than this as their data only hold others.
constexpr std::intptr_t kLastHeading = 100;

}  // namespace

void CVQComboBox_StockType::AddCommands(CommandTable& commands)
{
    commands.insert({
        ShowTypeClassTree.Serve(std::bind_front(&CVQComboBox_StockType::ShowClassTree, this)),
        ShowTypeSmallTree.Serve(
            [this](HWND owner, std::intptr_t, const CRect& anchor) { return ShowSmallTree(owner, anchor); }),
        ShowTypeLargeTree.Serve(
            [this](HWND owner, std::intptr_t, const CRect& anchor) { return ShowLargeTree(owner, anchor); }),
        HideTypeDropDown.Serve([this] { HideAll(); }),
    });
}

bool CVQComboBox_StockType::ShowClassTree(HWND owner, std::intptr_t selected, const CRect& anchor)
{
    if (!Open(owner, anchor, kLargeSize))
        return false;
    FillClassTree(CommandValue(selected).As<const VQTradeData_StockClassType*>(), m_tree, 0);
    return true;
}

bool CVQComboBox_StockType::ShowSmallTree(HWND owner, const CRect& anchor)
{
    if (!Open(owner, anchor, kSmallSize))
        return false;
    FillMarketTree(m_tree, 0);
    return true;
}

bool CVQComboBox_StockType::ShowLargeTree(HWND owner, const CRect& anchor)
{
    if (!Open(owner, anchor, kLargeSize))
        return false;
    FillBaseDateTree(m_tree, 0);
    return true;
}

void CVQComboBox_StockType::HideAll()
{
    m_tree.DestroyWindow();
}

bool CVQComboBox_StockType::Open(HWND owner, const CRect& anchor, CSize size)
{
    // There is one tree for all callers, so an open popup is destroyed first, even when another
    // window owns it.
    HideAll();
    CWnd* parent = CWnd::FromHandle(owner);
    if (!parent || !m_tree.Create(parent))
        return false;
    m_owner = owner;
    m_tree.onClick = m_tree.onActivate = [this](HTREEITEM item) { Choose(item); };
    // The anchor is in the owner's client coordinates: an anchor with its left edge at 100 puts
    // the corner at 108 before the conversion to the screen.
    const CPoint corner = parent->ClientToScreen(CPoint{anchor.left + kIndent, anchor.top});
    m_tree.DropDown(CRect::At(corner, {0, anchor.Height()}), size);
    return true;
}

void CVQComboBox_StockType::Choose(HTREEITEM item)
{
    const auto send = [this](CommandValue data) {
        m_tree.ShowWindow(false);
        SendMessage(m_owner, WM_COMMAND, kTypeChosen, data.As<LPARAM>());
    };
    if (const auto* type = m_tree.GetItemData<VQTradeData_StockClassType>(item); type && IsChoosableClass(*type)) {
        // `SendMessage` runs the owner's handler before it returns, and that handler may close or
        // refill the tree. The copy outlives the item, but only until the call ends, so a receiver
        // must not keep the pointer.
        const VQTradeData_StockClassType chosen = *type;
        send(&chosen);
    } else if (const auto* number = m_tree.GetItemData<std::intptr_t>(item); number && *number > kLastHeading) {
        send(*number);
    }
}

}  // namespace tt::quotes
