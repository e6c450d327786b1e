/*
 * Lays out the trading panel and switches it between single buy, single sell, basket buy, basket
 * sell and presets. All child windows are created once in CreateCtrl and stay alive; ShowSide then
 * shows those of one side and hides the others, which share the same places. The tabs, F1 and F2
 * and the page ids of callers all stand for such a side. Both single entries use one order book,
 * and changes to the account groups are passed on to all four entry windows.
 */
#include "trading/accounts/groupaccounts/TradePanel.h"
#include "trading/core/api/TradeTexts.h"

#include "frameworkapi/ui/Desktop.h"
#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/GroupDialog.h"

namespace tt::trading::groupaccounts {
namespace {

// These ids serve twice: the tab bar carries them, and ShowPage accepts them as page numbers. A
// new tab needs an id here and a row in kPanelTabs.
enum PanelTab : int {
    TAB_BUY = 4000,
    TAB_SELL = 4001,
    TAB_BASKET_BUY = 4002,
    TAB_BASKET_SELL = 4003,
    TAB_PRESETS = 4004
};
/// The tabs with the side each shows.
constexpr struct {
    // Looked up in both directions, by side in ShowSide and by id in ShowPage, so each side and
    // each id may stand here just once.
    std::string_view text;
    int id;
    PanelSide side;
} kPanelTabs[] = {{"买入（F1）", TAB_BUY, PANEL_BUY},
                  {"卖出（F2）", TAB_SELL, PANEL_SELL},
                  {"组合买入", TAB_BASKET_BUY, PANEL_BASKET_BUY},
                  {"组合卖出", TAB_BASKET_SELL, PANEL_BASKET_SELL},
                  {"批单组合", TAB_PRESETS, PANEL_PRESETS}};
enum PanelCommand : UINT { IDC_SETTINGS = 2127 };
constexpr int kEntryWidth = 216, kEntryHeight = 254, kBookWidth = 180, kTop = 34, kTitleHeight = 32;
/// The basket entry is wider: its price row holds the price source and the offset ("减20单位") side by side.
constexpr int kBasketEntryWidth = 240;
constexpr COLORREF kTitleColor = 0x1677CE;

}  // namespace

// The basket entries take references to the basket allocations, reached through their pointers.
// Members are initialized in the order of their declaration in the class, so the allocations must
// stay declared ahead of the entries there, whatever the order of this list.
CVQWnd_TradePannel::CVQWnd_TradePannel(const DeskServices& desk)
    : m_desk(desk), m_buy(MakeWnd<CVQWnd_InputOrder>(desk, SIDE_BUY, m_buyAllocation, &m_book)),
      m_sell(MakeWnd<CVQWnd_InputOrder>(desk, SIDE_SELL, m_sellAllocation, &m_book)),
      m_basketBuyAllocation(MakeWnd<CVQWnd_AllocCombination>(m_buyMembers)),
      m_basketSellAllocation(MakeWnd<CVQWnd_AllocCombination>(m_sellMembers)),
      m_basketBuy(MakeWnd<CVQWnd_InputCombinationOrder>(desk, SIDE_BUY, m_buyMembers, *m_basketBuyAllocation)),
      m_basketSell(MakeWnd<CVQWnd_InputCombinationOrder>(desk, SIDE_SELL, m_sellMembers, *m_basketSellAllocation)),
      m_presets(MakeWnd<CVQWnd_PreInstallTask>(desk, m_presetOrders))
{
}

CVQWnd_TradePannel::~CVQWnd_TradePannel() = default;

void CVQWnd_TradePannel::CreateCtrl()
{
    for (const auto& tab : kPanelTabs)
        m_tabBar.AddTabItem({.text = std::string(tab.text), .id = tab.id});
    m_settings = &m_group.AddButton("设置账户组", IDC_SETTINGS).OnChange([this] { EditGroups(); });
    // Starts empty and is filled by whichever single entry reports a security's name; the
    // callbacks below hold `this`, so the panel has to outlive their use.
    m_title = &m_group.AddLabel("").SetTextColor(kTitleColor).SetFont({18, 1});
    for (CVQWnd_InputOrder* entry : {m_buy.get(), m_sell.get()})
        entry->onSecurityName = [this](std::string_view name) {
            m_title->SetText(name);
            Invalidate();
        };
    // The numbers are the child ids and differ for each window of the panel.
    m_book.Create({}, this, 1);
    m_buyAllocation.Create({}, this, 2);
    m_sellAllocation.Create({}, this, 3);
    m_buy->Create({}, this, 4);
    m_sell->Create({}, this, 5);
    m_buyMembers.Create({}, this, 6);
    m_sellMembers.Create({}, this, 7);
    m_basketBuyAllocation->Create({}, this, 8);
    m_basketSellAllocation->Create({}, this, 9);
    m_basketBuy->Create({}, this, 10);
    m_basketSell->Create({}, this, 11);
    m_presetOrders.Create({}, this, 12);
    m_presets->Create({}, this, 13);
    m_book.Show();
    // Comes last, as it shows, hides and fills windows that must exist by then.
    ShowSide(PANEL_BUY);
}

void CVQWnd_TradePannel::ResetCtrlPos(const CRect& area)
{
    m_tabBar.SetTabPos({area.left + 6, 2, area.right - 110, 30});
    m_settings->Place({area.right - 101, area.top + 4, area.right - 11, area.top + 24});
    // Windows that take turns get the same rectangle. The entry runs from 11 to 227 across and 34
    // to 288 down, the book begins at 249, and the allocation below starts at 294.
    const CRect entry{11, kTop, 11 + kEntryWidth, kTop + kEntryHeight};
    m_buy->MoveWindow(entry);
    m_sell->MoveWindow(entry);
    const int bookLeft = entry.right + 22;
    m_title->Place({bookLeft, kTop, bookLeft + kBookWidth, kTop + kTitleHeight});
    // The title takes the top 32 of the column, which leaves the book 222 high, so both end level
    // with the entry.
    m_book.MoveWindow({bookLeft, kTop + kTitleHeight, bookLeft + kBookWidth, kTop + kEntryHeight});
    const CRect allocation{area.left + 5, entry.bottom + 6, area.right - 1, area.bottom - 1};
    m_buyAllocation.MoveWindow(allocation);
    m_sellAllocation.MoveWindow(allocation);
    // The wider basket entry runs from 11 to 251, and the member list starts 10 further right and
    // takes the remaining width.
    const CRect basketEntry{entry.left, kTop, entry.left + kBasketEntryWidth, kTop + kEntryHeight};
    const CRect members{basketEntry.right + 10, kTop, area.right - 1, kTop + kEntryHeight};
    for (CWnd* window : std::initializer_list<CWnd*>{m_basketBuy.get(), m_basketSell.get()})
        window->MoveWindow(basketEntry);
    for (CWnd* window : std::initializer_list<CWnd*>{&m_buyMembers, &m_sellMembers})
        window->MoveWindow(members);
    for (CWnd* window :
         std::initializer_list<CWnd*>{m_basketBuyAllocation.get(), m_basketSellAllocation.get(), &m_presetOrders})
        window->MoveWindow(allocation);
    m_presets->MoveWindow({area.left + 6, kTop, area.right - 1, kTop + kEntryHeight});
}

void CVQWnd_TradePannel::FocusOrderEntry()
{
    // A basket or the presets shown have no code to type first.
    if (m_side == PANEL_BUY || m_side == PANEL_SELL)
        Current().FocusCode();
}

void CVQWnd_TradePannel::ShowSide(PanelSide side)
{
    // Turning from one order window to the other carries the accounts and the security over.
    if ((side == PANEL_BUY && m_side == PANEL_SELL) || (side == PANEL_SELL && m_side == PANEL_BUY))
        (side == PANEL_BUY ? *m_buy : *m_sell).CopyOrderInput(side == PANEL_BUY ? *m_sell : *m_buy);
    // Set only after the copy above, which needs the side shown until now to know where the input
    // comes from. Coming from a basket or the presets nothing is copied.
    m_side = side;
    const bool single = side == PANEL_BUY || side == PANEL_SELL;
    // Remembers the last single side, and keeps it while a basket or the presets are shown.
    if (single)
        m_entrySide = side;
    m_buy->Show(side == PANEL_BUY);
    m_buyAllocation.Show(side == PANEL_BUY);
    m_sell->Show(side == PANEL_SELL);
    m_sellAllocation.Show(side == PANEL_SELL);
    m_book.Show(single);
    m_title->Show(single);
    m_basketBuy->Show(side == PANEL_BASKET_BUY);
    m_buyMembers.Show(side == PANEL_BASKET_BUY);
    m_basketBuyAllocation->Show(side == PANEL_BASKET_BUY);
    m_basketSell->Show(side == PANEL_BASKET_SELL);
    m_sellMembers.Show(side == PANEL_BASKET_SELL);
    m_basketSellAllocation->Show(side == PANEL_BASKET_SELL);
    m_presets->Show(side == PANEL_PRESETS);
    m_presetOrders.Show(side == PANEL_PRESETS);
    if (side == PANEL_BASKET_BUY || side == PANEL_BASKET_SELL) {
        // Accounts first, then the figures, so that the calculation works on the reloaded list.
        // The single entries are not reloaded here.
        Basket(side).ReloadAccounts();
        Basket(side).Recalculate();
    }
    // Moves the tab along when the side was changed by key or by ShowPage; a side without a tab
    // marks the buy tab.
    const auto tab = std::ranges::find(kPanelTabs, side, [](const auto& entry) { return entry.side; });
    m_tabBar.SetCurSelTo(tab != std::end(kPanelTabs) ? tab->id : TAB_BUY);
    Invalidate();
}

void CVQWnd_TradePannel::ShowPage(int page)
{
    // Page 4003, for example, leads to the basket sell side; an unknown number opens the buy side.
    const auto tab = std::ranges::find(kPanelTabs, page, [](const auto& entry) { return entry.id; });
    ShowSide(tab != std::end(kPanelTabs) ? tab->side : PANEL_BUY);
}

void CVQWnd_TradePannel::RefreshGroupChoosers()
{
    // Hidden entries are reloaded too, since turning to a single side does not do it.
    m_buy->ReloadAccounts();
    m_sell->ReloadAccounts();
    m_basketBuy->ReloadAccounts();
    m_basketSell->ReloadAccounts();
}

void CVQWnd_TradePannel::EditGroups()
{
    LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "多账户账户组设置", "922600620007");
    CGroupAccountsDesk& desk = m_desk.desk;
    if (!desk.StoresReady()) {
        VQMessageBox(this, kStoresOpening, "提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // Has to run before the dialog, which is built from the desk's groups and accounts as they
    // stand then.
    desk.BindAccounts();
    CVQDialog_AccountGroupSet dialog(desk.Groups(), desk.All());
    dialog.DoModal(this);
    // Runs whatever way the dialog was closed, and so does the callback after it, if one is set.
    RefreshGroupChoosers();
    if (onGroupsChanged)
        onGroupsChanged();
}

bool CVQWnd_TradePannel::PreTranslateMessage(MSG& message)
{
    // The key is not used up: after the switch the message still goes to the base class.
    if (message.IsKeyDown(VK_F1))
        ShowSide(PANEL_BUY);
    else if (message.IsKeyDown(VK_F2))
        ShowSide(PANEL_SELL);
    return CVQWnd_Base::PreTranslateMessage(message);
}

}  // namespace tt::trading::groupaccounts
