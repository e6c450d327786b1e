/*
 * Runs the pane where a basket is sized, shown as buy and sell legs, and sent as a combination
 * order. Choose sets the basket; Recalc then rebuilds m_buys and m_sells from the members, the
 * size, the account's positions and the settings, applies a saved replacement when that is
 * automatic, and ends in ShowLegs. A new account, size or setting and a timer lead back to Recalc.
 * Send and SellHeld give the order window a makeLegs callback, through which it gets legs for the
 * size it asks for. The controls are null until CreateCtrl has run.
 */
#include "trading/baskets/basketorders/TradePane.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Codes.h"
#include "trading/baskets/basketorders/Hub.h"
#include "trading/baskets/basketorders/LegCells.h"
#include "trading/baskets/basketorders/LegOrders.h"
#include "trading/baskets/basketorders/OrderWindow.h"
#include "trading/baskets/basketorders/ReplaceDialog.h"
#include "trading/baskets/basketorders/Sending.h"
#include "trading/baskets/basketorders/SettingsDialogs.h"

namespace tt::trading::basketorders {
namespace {

using namespace TradeColor;

constexpr UINT kBuyButton = 0x1101, kSellButton = 0x1102, kSettingsButton = 0x1106, kReplaceButton = 0x1107,
               kRecalcButton = 0x1610;
constexpr UINT kRecalcTimer = 0x1002;

constexpr int kBarHeight = 32;
constexpr int kTotalsHeight = 26;

}  // namespace

void CVQWnd_CombTradeMgr::Choose(const baskets::VQCOMBHEAD& head)
{
    // The head is set first because ShowSizeUnit and Recalc read it. The bar is told as well,
    // since the choice can come from outside it.
    m_head = head;
    m_members = m_desk.baskets.GetVQCombDetailInfo(head);
    m_name->SetText(head.name.view());
    ShowSizeUnit();
    m_bar.ShowBasket(head.id);
    Recalc();
}

void CVQWnd_CombTradeMgr::CreateCtrl()
{
    m_name = &m_group.AddLabel("请选择组合").SetTextColor(Blue);
    m_sizeLabel = &m_group.AddLabel("委托数量");
    // The item is bound to m_size: UpdateData(true) reads the typed number into it and
    // UpdateData(false) shows it.
    m_sizeItem = &m_group.AddNumber(&m_size, {0, kMostAmount + 1, 2, 1}).OnChange([this] { OnSizeChanged(); });
    m_unitLabel = &m_group.AddLabel("份");
    m_buy = &m_group.AddButton("买入组合", kBuyButton).SetTextColor(Red);
    m_sell = &m_group.AddButton("卖出组合", kSellButton).SetTextColor(Green);
    m_settings = &m_group.AddButton("设置", kSettingsButton).SetTextColor(Blue);
    m_replace = &m_group.AddButton("替代停牌", kReplaceButton).SetTextColor(Blue);
    m_recalc = &m_group.AddButton("重新计算样本数量", kRecalcButton).SetTextColor(Blue);
    m_bar.Create({}, this, 1);
    m_bar.Show();
    // The outside callback runs last, when the buttons and legs already fit the new account.
    m_bar.onAccountChosen = [this] {
        UpdateSideButtons();
        Recalc();
        if (onAccountChosen)
            onAccountChosen();
    };
    m_bar.onBasketChosen = [this](const baskets::VQCOMBHEAD& head) {
        Choose(head);
        if (onBasketChosen)
            onBasketChosen(head);
    };
    m_list.Create({}, this, 0);
    m_list.Show();
    m_list.onExport = [this] { ExportMembers(); };
    m_buyTotals = &m_group.AddLabel("委买：--只， --.--万").SetTextColor(Red);
    m_sellTotals = &m_group.AddLabel("委卖：--只， --.--万").SetTextColor(Green);
    m_funds = &m_group.AddLabel("可用资金: --.--万");
    m_sellable = &m_group.AddLabel("组合可卖: --.--");
    // ShowFunds writes to m_funds, so it can run only after the labels are made.
    ShowFunds();
    m_desk.hub.FollowFunds(*this);
}

void CVQWnd_CombTradeMgr::ResetCtrlPos(const CRect& area)
{
    // The totals under the members.
    int left = area.left + 10;
    const int totalsTop = area.bottom - kTotalsHeight + 4;
    // The four labels are 220 wide and start every 230 pixels: at 10, 240, 470 and 700 from the
    // left edge.
    for (VQCtrlGroup_Item* label : {m_buyTotals, m_sellTotals, m_funds, m_sellable}) {
        label->Place({left, totalsTop, left + 220, totalsTop + 18});
        left += 230;
    }
    m_bar.MoveWindow({area.left, area.top, area.right, area.top + CVQWnd_AccountMgr::kHeight});
    const int top = area.top + CVQWnd_AccountMgr::kHeight;
    PlaceRow(area.left + 5, top,
             {{m_name, 160, 165, 8, 26},
              {m_sizeLabel, 56, 60, 8, 26},
              {m_sizeItem, 80, 85, 5, 27},
              {m_unitLabel, 32, 36, 8, 26},
              {m_buy, 76, 84, 4, 28},
              {m_sell, 76, 84, 4, 28},
              {m_settings, 60, 68, 4, 28},
              {m_replace, 80, 88, 4, 28},
              {m_recalc, 120, 0, 4, 28}});
    // The list fills what the account bar, the button row and the totals leave. In an area from 0
    // to 600 it ends at 574, and the totals stand from 578 to 596.
    m_list.MoveWindow({area.left, top + kBarHeight, area.right, area.bottom - kTotalsHeight});
}

void CVQWnd_CombTradeMgr::OnCtrlGroupCommand(UINT id)
{
    if (id == kBuyButton || id == kSellButton)
        Send(id == kBuyButton ? SIDE_BUY : SIDE_SELL);
    else if (id == kSettingsButton && EditTradeSettings(this, m_desk.hub.settings, AccountType())) {
        UpdateSideButtons();
        Recalc();
    } else if (id == kReplaceButton)
        Replace();
    else if (id == kRecalcButton)
        Recalc();
}

void CVQWnd_CombTradeMgr::ReportSent(std::int64_t orderId)
{
    if (orderId > 0 && onOrderSent)
        onOrderSent(orderId);
}

void CVQWnd_CombTradeMgr::SellHeld(const baskets::VQCOMBHEAD& basket)
{
    BasketHub& hub = m_desk.hub;
    const ACCTINFO* account = hub.CurrentAccount();
    // Both managers are required: besides the one for trading, the legs need the position rows of
    // the data manager.
    if (!account || !hub.accounts.GetTradeMgr(account->nAcctType, account->nLinkId) ||
        !hub.accounts.GetDataMgr(account->nAcctType, account->nLinkId)) {
        VQMessageBox(this, kNoAccount, "提示", MB_ICONINFORMATION);
        return;
    }
    if (RefusesNewOrder(*account))
        return;
    // The account and the members are copied because makeLegs runs later, from the order window,
    // when the current account may be another one. Unlike Send, this path leaves the pane's own
    // size and legs alone.
    const ACCTINFO held = *account;
    const std::vector<baskets::VQCOMBDETAIL> members = m_desk.baskets.GetVQCombDetailInfo(basket);
    OrderWindowSubject subject{.kind = OrderWindowKind::CloseHeld, .basket = basket};
    subject.makeLegs = [&hub = m_desk.hub, &quotes = m_desk.quotes, held, members](double part) {
        // Looked up at each call rather than captured, so a manager that has gone gives an empty
        // list of legs.
        const auto queries = hub.accounts.GetDataMgr(held.nAcctType, held.nLinkId);
        if (!queries)
            return std::vector<COMBLEG>();
        return HeldBasketLegs(members, queries->Rows<tagAns_Fun1023_1>(), hub.settings.Of(held.nAcctType), part,
                              MemberMarketsOf(quotes));
    };
    ReportSent(OpenOrderWindow(this, m_desk, std::move(subject)));
}

bool CVQWnd_CombTradeMgr::RefusesNewOrder(const ACCTINFO& account)
{
    // With the limit of 32, an account with 31 orders may open one more and an account with 32 is
    // refused.
    if (m_desk.hub.orders.CountAccountOrders(account.szAcctNo.view()) < kMostOrdersPerAccount)
        return false;
    VQMessageBox(this, kTooManyOrders, "提示", MB_ICONINFORMATION);
    return true;
}

COMBTRADESET CVQWnd_CombTradeMgr::Settings() const
{
    return m_desk.hub.settings.Of(AccountType());
}

void CVQWnd_CombTradeMgr::Recalc()
{
    // The typed size must reach m_size before the legs are made from it.
    m_group.UpdateData(true);
    if (m_members.empty())
        return;
    BasketHub& hub = m_desk.hub;
    // Stays empty without an account or its data manager; the legs are still made, so a basket can
    // be looked at without either.
    std::vector<tagAns_Fun1023_1> positions;
    if (const ACCTINFO* account = hub.CurrentAccount())
        if (const auto queries = hub.accounts.GetDataMgr(account->nAcctType, account->nLinkId))
            positions = queries->Rows<tagAns_Fun1023_1>();
    const COMBTRADESET settings = Settings();
    // Both sides are made from scratch, so an earlier replacement is gone from them and the saved
    // one has to be applied again below.
    m_buys = MakeBasketLegs(m_head, m_members, m_size, SIDE_BUY, settings, positions, m_desk.quotes);
    m_sells = MakeBasketLegs(m_head, m_members, m_size, SIDE_SELL, settings, positions, m_desk.quotes);
    if (hub.replacements.AutoReplace())
        if (const auto saved = hub.replacements.FindSaved(m_head.id))
            Apply(ReplacementFor(saved->first, saved->second, m_buys, LegQuotesOf(m_desk.quotes)));
    ShowLegs();
}

void CVQWnd_CombTradeMgr::Apply(const Replacement& replacement)
{
    if (replacement.members.empty())
        return;
    // A quantity basket's targets are per unit and a weight basket's are already whole. A target
    // of 200 at size 3 means 600 shares in the first; in the second it stays 200.
    const double units = IsWeightBasket(m_head) ? 1 : m_size;
    for (std::vector<COMBLEG>* legs : {&m_buys, &m_sells}) {
        *legs = ApplyReplacement(std::move(*legs), replacement);
        // ApplyReplacement changes only the targets of existing legs, so the quantities that
        // depend on them have to be worked out again.
        ResizeLegs(*legs, units, Settings().open, MemberMarketsOf(m_desk.quotes));
    }
}

void CVQWnd_CombTradeMgr::ShowLegs()
{
    // Both sides come from the same members in the same order, and a replacement changes both alike.
    std::vector<MemberLine> lines;
    // The shorter side sets the count, so neither list is read past its end.
    for (std::size_t i = 0; i < std::min(m_buys.size(), m_sells.size()); ++i) {
        // A security that the code table does not know is shown with 2 decimals.
        const auto code = quotes::SearchCode(m_buys[i].code.view(), m_buys[i].market.view());
        lines.push_back({m_buys[i], m_sells[i], code ? code->decimals : 2});
    }
    m_list.ShowLines(std::move(lines), Settings().open, AccountType() == ACCT_TYPE_CREDIT,
                     ValueLegs(m_buys, IsWeightBasket(m_head) ? 1 : m_size));
    const BasketTotals totals = SumLegs(m_buys, m_sells);
    // The amounts are shown in units of 10000: 125000 appears as 12.50万.
    m_buyTotals->SetText(Format("委买：%d只，%0.2f万", totals.buyCount, totals.buyAmount / 10000));
    m_sellTotals->SetText(Format("委卖：%d只，%0.2f万", totals.sellCount, totals.sellAmount / 10000));
    m_sellable->SetText(Format("组合可卖: %0.2f万", totals.sellableValue / 10000));
    ShowFunds();
}

bool CVQWnd_CombTradeMgr::BuysOnMargin() const
{
    return AccountType() == ACCT_TYPE_CREDIT && CreditKindOf(Settings().open, SIDE_BUY) == CREDIT_FINANCING_BUY;
}

void CVQWnd_CombTradeMgr::ShowFunds()
{
    // Financing buys are paid from the margin, which then limits them: that is the figure shown.
    BasketHub& hub = m_desk.hub;
    const BasketHub::BuyingFunds funds = hub.FundsForBuys(hub.CurrentAccount(), BuysOnMargin());
    // With no figure known, the label keeps the name of the funds and shows dashes, so a missing
    // figure is not taken for zero.
    m_funds->SetText(funds.available ? Format("%s: %0.2f万", funds.name, *funds.available / 10000)
                                     : Format("%s: --.--万", funds.name));
    Invalidate();
}

void CVQWnd_CombTradeMgr::OnTradeNotify(WPARAM function, LPARAM sub)
{
    if (function == FUN_FUNDS_AND_POSITIONS && sub == SUB_FUNDS) {
        // The margin moves with the funds: it is asked for again, and shown when its own answer comes.
        if (BuysOnMargin())
            m_desk.hub.AskCreditAssets(m_desk.hub.CurrentAccount());
        else
            ShowFunds();
    } else if (function == FUN_CREDIT_ASSET_DEBT && BuysOnMargin()) {
        ShowFunds();
    }
}

void CVQWnd_CombTradeMgr::ShowSizeUnit()
{
    const bool weight = IsWeightBasket(m_head);
    m_sizeLabel->SetText(weight ? "委托金额" : "委托数量");
    m_unitLabel->SetText(weight ? "万元" : "份");
    Invalidate();
}

void CVQWnd_CombTradeMgr::OnSizeChanged()
{
    m_group.UpdateData(true);
    if (const SizeCheck checked = CheckWindowSize(m_size, IsWeightBasket(m_head)); !checked.refusal.empty()) {
        // The corrected size goes into the item before the warning and before Recalc, which begins
        // by reading the item and would otherwise bring the refused number back.
        m_size = checked.size;
        m_group.UpdateData(false);
        VQMessageBox(this, checked.refusal, "风险警告！！", MB_ICONWARNING);
    }
    Recalc();
}

void CVQWnd_CombTradeMgr::UpdateSideButtons()
{
    const bool credit = AccountType() == ACCT_TYPE_CREDIT;
    const COMBTRADERULE& rules = Settings().open;
    m_buy->SetText(SideButtonText(true, rules.buyDirection, credit));
    m_sell->SetText(SideButtonText(false, rules.sellDirection, credit));
    // The buy direction also decides which funds pay for the buys, so the funds label has to
    // follow the buttons.
    ShowFunds();
}

void CVQWnd_CombTradeMgr::ExportMembers()
{
    std::string text;
    const double units = IsWeightBasket(m_head) ? 1 : m_size;
    // The cast drops a fraction: 100 shares at size 1.255 make 125. The separators here must match
    // the two passed to the sheet export below.
    for (const COMBLEG& leg : m_buys)
        text += Format("%s|%s|%d\n", leg.code.view(), leg.name.view(), static_cast<int>(leg.target * units));
    if (!text.empty())
        m_desk.baskets.SaveCurCombToExcelFile(text, m_head.name.view(), '|', '\n');
}

void CVQWnd_CombTradeMgr::Replace()
{
    if (m_buys.empty()) {
        VQMessageBox(this, "请先选择组合", "替代停牌", MB_ICONINFORMATION);
        return;
    }
    if (const auto replacement = EditReplacement(this, m_desk.quotes, m_desk.hub.replacements, m_head.id, m_buys)) {
        // Followed by ShowLegs and not Recalc, which would make the legs anew and lose a
        // replacement that is not both saved and automatic.
        Apply(*replacement);
        ShowLegs();
    }
}

void CVQWnd_CombTradeMgr::OnShowWindow(bool shown)
{
    CVQWnd_Base::OnShowWindow(shown);
    // Setting a timer under the same id replaces its period, so one timer serves both states.
    SetTimer(kRecalcTimer, shown ? 1500 : 6000);
}

void CVQWnd_CombTradeMgr::OnTimer(UINT id)
{
    // Recalc reads the size item, so it waits while the user is in it; a half-typed number would
    // otherwise be taken as the size.
    if (id == kRecalcTimer && m_group.GetFocusItem() != m_sizeItem)
        Recalc();
}

void CVQWnd_CombTradeMgr::Send(char side)
{
    if (m_members.empty()) {
        VQMessageBox(this, "请先选择组合", "提示", MB_ICONINFORMATION);
        return;
    }
    BasketHub& hub = m_desk.hub;
    const ACCTINFO* account = hub.CurrentAccount();
    if (!account || !hub.accounts.GetTradeMgr(account->nAcctType, account->nLinkId)) {
        VQMessageBox(this, kNoAccount, "提示", MB_ICONINFORMATION);
        return;
    }
    if (RefusesNewOrder(*account))
        return;
    // Reads the size as it stands in the item now, so that the check and the order window get the
    // number the user sees.
    m_group.UpdateData(true);
    // A refused size is left as typed and no window opens, whereas OnSizeChanged sets it back.
    if (const auto refused = CheckOrderSize(m_head, m_size)) {
        VQMessageBox(this, *refused, "风险警告！！", MB_ICONWARNING);
        return;
    }
    OrderWindowSubject subject{
        .kind = side == SIDE_BUY ? OrderWindowKind::Buy : OrderWindowKind::Sell, .basket = m_head, .size = m_size};
    subject.makeLegs = [this, side](double size) {
        // The window's size becomes the pane's size. It must be shown before Recalc, which reads
        // it back from the item; a copy of the wanted side is returned.
        m_size = size;
        m_group.UpdateData(false);
        Recalc();
        return side == SIDE_BUY ? m_buys : m_sells;
    };
    ReportSent(OpenOrderWindow(this, m_desk, std::move(subject)));
    // Runs whether or not an order was sent, as the window may have changed the size.
    Recalc();
}

}  // namespace tt::trading::basketorders
