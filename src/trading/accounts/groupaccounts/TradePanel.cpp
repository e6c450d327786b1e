#include "trading/accounts/groupaccounts/TradePanel.h"

#include "trading/accounts/groupaccounts/Desk.h"
#include "trading/accounts/groupaccounts/GroupDialog.h"

namespace tt::trading::groupaccounts {
namespace {

enum PanelTab : int { TAB_BUY = 4000, TAB_SELL = 4001 };
enum PanelCommand : UINT { IDC_SETTINGS = 2127 };
constexpr int kEntryWidth = 216, kEntryHeight = 254, kBookWidth = 180, kTop = 34, kTitleHeight = 32;
constexpr COLORREF kTitleColor = 0x1677CE;

}  // namespace

CVQWnd_TradePannel::CVQWnd_TradePannel()
    : m_buy(MakeWnd<CVQWnd_InputOrder>('B', m_buyAllocation, &m_book)),
      m_sell(MakeWnd<CVQWnd_InputOrder>('S', m_sellAllocation, &m_book))
{
}

CVQWnd_TradePannel::~CVQWnd_TradePannel() = default;

void CVQWnd_TradePannel::CreateCtrl()
{
    m_tabBar.AddTabItem({.text = "买入（F1）", .id = TAB_BUY});
    m_tabBar.AddTabItem({.text = "卖出（F2）", .id = TAB_SELL});
    m_settings = &m_group.AddButton("设置账户组", IDC_SETTINGS).OnChange([this] { EditGroups(); });
    m_title = &m_group.AddLabel("").SetTextColor(kTitleColor).SetFont({18, 1});
    for (CVQWnd_InputOrder* entry : {m_buy.get(), m_sell.get()})
        entry->onSecurityName = [this](std::string_view name) {
            m_title->SetText(name);
            Invalidate();
        };
    m_book.Create({}, this, 1);
    m_buyAllocation.Create({}, this, 2);
    m_sellAllocation.Create({}, this, 3);
    m_buy->Create({}, this, 4);
    m_sell->Create({}, this, 5);
    m_book.Show();
    ShowSide('B');
}

void CVQWnd_TradePannel::ResetCtrlPos(const CRect& area)
{
    m_tabBar.SetTabPos({area.left + 6, 2, area.right - 110, 30});
    m_settings->Place({area.right - 101, area.top + 4, area.right - 11, area.top + 24});
    const CRect entry{11, kTop, 11 + kEntryWidth, kTop + kEntryHeight};
    m_buy->MoveWindow(entry);
    m_sell->MoveWindow(entry);
    const int bookLeft = entry.right + 22;
    m_title->Place({bookLeft, kTop, bookLeft + kBookWidth, kTop + kTitleHeight});
    m_book.MoveWindow({bookLeft, kTop + kTitleHeight, bookLeft + kBookWidth, kTop + kEntryHeight});
    const CRect allocation{area.left + 5, entry.bottom + 6, area.right - 1, area.bottom - 1};
    m_buyAllocation.MoveWindow(allocation);
    m_sellAllocation.MoveWindow(allocation);
}

void CVQWnd_TradePannel::ShowSide(char side)
{
    m_side = side;
    const bool buy = side == 'B';
    m_buy->Show(buy);
    m_buyAllocation.Show(buy);
    m_sell->Show(!buy);
    m_sellAllocation.Show(!buy);
    m_tabBar.SetCurSelTo(buy ? TAB_BUY : TAB_SELL);
    Invalidate();
}

void CVQWnd_TradePannel::ShowPage(int page)
{
    ShowSide(page == TAB_SELL ? 'S' : 'B');
}

void CVQWnd_TradePannel::RefreshGroupChoosers()
{
    m_buy->ReloadAccounts();
    m_sell->ReloadAccounts();
}

void CVQWnd_TradePannel::EditGroups()
{
    CGroupAccountsDesk& desk = CGroupAccountsDesk::Instance();
    desk.BindAccounts();
    CVQDialog_AccountGroupSet dialog(desk.Groups(), desk.All());
    dialog.DoModal(this);
    RefreshGroupChoosers();
    if (onGroupsChanged)
        onGroupsChanged();
}

bool CVQWnd_TradePannel::PreTranslateMessage(MSG& message)
{
    if (message.IsKeyDown(VK_F1))
        ShowSide('B');
    else if (message.IsKeyDown(VK_F2))
        ShowSide('S');
    return CVQWnd_Base::PreTranslateMessage(message);
}

}  // namespace tt::trading::groupaccounts
