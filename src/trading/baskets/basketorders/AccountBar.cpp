/*
 * Lets a view pick its basket and its account, and keeps that account the current one of the hub
 * it shares with other views. The reload methods fill the combo boxes together with parallel
 * vectors, so a combo line is also an index into its vector. A user's choice travels from the
 * combo through UpdateData into the line member, is checked against the vector, and then goes to
 * the hub or the basket listener. Selections are remembered by account number or basket id, since
 * lines can shift at a reload.
 */
#include "trading/baskets/basketorders/AccountBar.h"

#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketorders/Log.h"
#include "trading/baskets/basketorders/api/BasketOrders.h"

namespace tt::trading::basketorders {

using namespace TradeColor;

void CVQWnd_AccountMgr::ReloadAccounts()
{
    BasketHub& hub = m_desk.hub;
    m_accountLines.clear();
    std::vector<std::string> numbers;
    const ACCTINFO* current = hub.CurrentAccount();
    // The account to look for: this view's own, else the hub's current one, else an empty key.
    const AccountKey wanted = m_chosen  ? *m_chosen
                              : current ? AccountKey{current->nAcctType, current->szAcctNo.str()}
                                        : AccountKey{};
    std::optional<AccountLine> found;
    m_accountLine = 0;
    for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT}) {
        int index = 0;
        for (const ACCTINFO& account : hub.accounts.GetAcctInfoByType(type)) {
            // The type is compared as well as the number, so an equal number under the other type
            // does not match. The size before the push is the line this account is about to get.
            if (type == wanted.type && account.szAcctNo == wanted.number) {
                m_accountLine = static_cast<int>(numbers.size());
                found = AccountLine{type, index};
            }
            numbers.push_back(account.szAcctNo.str());
            m_accountLines.push_back({type, index++});
        }
    }
    // Skipped when the hub already has this account current, so a plain reload does not switch
    // anything.
    if (m_chosen && found && (!current || current->nAcctType != found->type || current->szAcctNo != wanted.number))
        hub.ChooseAccount(found->type, found->index);
    // The bar's account has gone (it logged out): the first line takes its place, chosen as the user would choose
    // it, so that what trades is what the bar shows rather than the current account of the other type.
    if (!found && !m_accountLines.empty()) {
        // `m_accountLine` is still 0 here, so the combo shows this same line. With no accounts at
        // all this block is passed over and `m_chosen` is kept, so a later reload can find the
        // account again.
        const AccountLine first = m_accountLines.front();
        hub.ChooseAccount(first.type, first.index);
        found = first;
        m_chosen = AccountKey{first.type, numbers.front()};
    }
    // The account that the view shows first is its own from then on, as one that the user chose.
    if (!m_chosen && found)
        m_chosen = wanted;
    // The items go in before UpdateData(false) sets the line, which counts in the new list.
    // ShowAccountType reads the hub's current account, so it has to follow any ChooseAccount
    // above.
    m_accountItem->Control<CComboBox>().SetItems(numbers);
    m_group.UpdateData(false);
    ShowAccountType();
}

void CVQWnd_AccountMgr::TakeOwnAccount()
{
    if (!m_chosen)
        return;
    BasketHub& hub = m_desk.hub;
    const ACCTINFO* current = hub.CurrentAccount();
    if (current && current->nAcctType == m_chosen->type && current->szAcctNo == m_chosen->number)
        return;
    // The index is looked up afresh rather than taken from `m_accountLines`, which dates from the
    // last reload. If the account is gone, the hub is left as it is; replacing it is up to
    // ReloadAccounts.
    const auto accounts = hub.accounts.GetAcctInfoByType(m_chosen->type);
    const auto own =
        std::ranges::find_if(accounts, [&](const ACCTINFO& account) { return account.szAcctNo == m_chosen->number; });
    if (own != accounts.end())
        hub.ChooseAccount(m_chosen->type, static_cast<int>(own - accounts.begin()));
}

void CVQWnd_AccountMgr::ReloadBaskets()
{
    m_baskets = m_desk.baskets.GetVQCombHeadInfoByType(baskets::COMB_TYPE_USER | baskets::COMB_TYPE_SYSTEM);
    std::vector<std::string> names;
    for (const baskets::VQCOMBHEAD& head : m_baskets)
        names.push_back(head.name.str());
    m_basketItem->Control<CComboBox>().SetItems(names);
    // The shown basket may now stand on another line, so it is found again by its id.
    ShowBasket(m_shownBasket);
}

void CVQWnd_AccountMgr::ShowBasket(std::int64_t id)
{
    m_shownBasket = id;
    const auto line = std::ranges::find(m_baskets, id, &baskets::VQCOMBHEAD::id);
    // An id that is not listed gives line -1, no selection. `m_shownBasket` still keeps the id, so
    // the basket is selected once a reload lists it.
    m_basketLine = line == m_baskets.end() ? -1 : static_cast<int>(line - m_baskets.begin());
    m_group.UpdateData(false);
    Invalidate();
}

int CVQWnd_AccountMgr::AccountType() const
{
    // Asks the hub, not `m_chosen`: after another view has switched accounts, this gives that
    // account's type until TakeOwnAccount runs.
    const ACCTINFO* account = m_desk.hub.CurrentAccount();
    return account ? account->nAcctType : ACCT_TYPE_STOCK;
}

// The combos are bound to the addresses of the line members, which UpdateData reads and writes.
// The reload and layout methods use the item pointers set here, so this must run before them.
void CVQWnd_AccountMgr::CreateCtrl()
{
    m_caption = &m_group.AddLabel("新建组合单");
    m_basketItem = &m_group.AddCombo({}, &m_basketLine).OnChange([this] { ChooseBasket(); });
    // Kept, as the bar has always carried it, but shown to no one: nothing handles it.
    m_analysis = &m_group.AddButton("组合分析", kAnalysisButton).Show(false).Enable(false);
    m_newView = &m_group.AddButton("  +  ", kNewViewButton);
    m_accountCaption = &m_group.AddLabel("证券账号");
    m_accountItem = &m_group.AddCombo({}, &m_accountLine).OnChange([this] { ChooseAccount(); });
}

void CVQWnd_AccountMgr::ResetCtrlPos(const CRect& client)
{
    const CRect area(client.left + 1, client.top + 1, client.right - 1, client.bottom - 1);
    m_caption->Place({area.left + 10, area.top + 5, area.left + 80, area.top + 25});
    // The basket controls line up from the left edge, each from the one before; the others hang
    // from the right edge. In a client 800 wide, the basket combo spans 91 to 241 and the account
    // combo 688 to 778.
    const int basketLeft = m_caption->GetRect().right + 10;
    m_basketItem->Place({basketLeft, area.top + 2, basketLeft + 150, area.top + 23});
    const int analysisLeft = m_basketItem->GetRect().right + 16;
    m_analysis->Place({analysisLeft, area.top + 2, analysisLeft + 80, area.top + 23});
    m_newView->Place({area.right - 260, area.top + 2, area.right - 200, area.top + 23});
    m_accountCaption->Place({area.right - 174, area.top + 5, area.right - 119, area.top + 25});
    const int accountLeft = m_accountCaption->GetRect().right + 8;
    m_accountItem->Place({accountLeft, area.top + 2, accountLeft + 90, area.top + 23});
}

void CVQWnd_AccountMgr::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    CVQDraw::draw_GradientFillNS(dc, client, 0xFF9E5C, Background);
    // Covers the gradient except for a thin border, which remains as the frame. The controls are
    // drawn afterwards, or this fill would hide them.
    dc.FillSolidRect({client.left + 1, client.top + 1, client.right - 1, client.bottom - 2}, Background);
    DrawCtrls(dc);
}

void CVQWnd_AccountMgr::OnCtrlGroupCommand(UINT id)
{
    // The id is tested first, so the question appears for this button alone.
    if (id == kNewViewButton &&
        VQMessageBox(this, "是否新开一个组合交易窗口！", "新开窗口", MB_OKCANCEL | MB_ICONQUESTION) == IDOK)
        GetResourceData("BasketOrders", RESCMD_BASKET_OPEN);
}

void CVQWnd_AccountMgr::ChooseAccount()
{
    m_group.UpdateData(true);
    if (m_accountLine < 0 || m_accountLine >= static_cast<int>(m_accountLines.size()))
        return;
    const AccountLine line = m_accountLines[static_cast<std::size_t>(m_accountLine)];
    LogUsage(kUsageSwitchAccount);
    BasketHub& hub = m_desk.hub;
    hub.ChooseAccount(line.type, line.index);
    // Read back from the hub instead of from the line, so `m_chosen` names the account the hub
    // really made current.
    if (const ACCTINFO* chosen = hub.CurrentAccount())
        m_chosen = AccountKey{chosen->nAcctType, chosen->szAcctNo.str()};
    ShowAccountType();
    // Called last, so the listener finds the hub, `m_chosen` and the caption already changed.
    if (onAccountChosen)
        onAccountChosen();
}

void CVQWnd_AccountMgr::ChooseBasket()
{
    m_group.UpdateData(true);
    if (m_basketLine < 0 || m_basketLine >= static_cast<int>(m_baskets.size()))
        return;
    m_shownBasket = m_baskets[static_cast<std::size_t>(m_basketLine)].id;
    if (onBasketChosen)
        onBasketChosen(m_baskets[static_cast<std::size_t>(m_basketLine)]);
}

void CVQWnd_AccountMgr::ShowAccountType()
{
    const bool credit = AccountType() == ACCT_TYPE_CREDIT;
    m_accountCaption->SetText(credit ? "信用账户" : "证券账号").SetTextColor(credit ? Red : Color::Black);
    Invalidate();
}

}  // namespace tt::trading::basketorders
