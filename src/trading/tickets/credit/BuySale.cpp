#include "trading/tickets/credit/BuySale.h"
#include "trading/tickets/credit/api/CreditTicket.h"

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/tickets/common/api/Amounts.h"
#include "trading/tickets/credit/DirectDialogs.h"

namespace tt::trading::credit {
namespace {

/// It holds for all order windows of the plug-in.
bool QUICKORDER_NOCONFIRM = false;

constexpr UINT kAssetsTimer = 1000;
constexpr int kBookLeft = 201;
/// A desk's account panel is this much wider left of the book: its figures have longer captions ("可买入:") and the
/// credit account's figures run to millions.
constexpr int kPanelFigureRoom = 20;
constexpr int kFiguresTop = 227, kFigurePitch = 19;
/// A desk gives its account panel less height than the ticket has: what is owed goes under the book, and the funds
/// line, which the desk shows above, is left out.
constexpr CRect kPanelDebtRow{kBookLeft + kPanelFigureRoom, 252, kBookLeft + kPanelFigureRoom + 86, 268};

std::string CashOwedText(double amount)
{
    return Format("需还款:%.2f", amount);
}

constexpr struct {
    std::string_view caption;
    char side;
    char creditKind = 0;
} kOrderKinds[] = {
    {"买入", SIDE_BUY},
    {"卖出", SIDE_SELL},
    {"融资买入", SIDE_BUY, CREDIT_FINANCING_BUY},
    {"融券卖出", SIDE_SELL, CREDIT_LENDING_SELL},
    {"买券还券", SIDE_BUY, CREDIT_BUY_TO_RETURN},
    {"卖券还款", SIDE_SELL, CREDIT_SELL_TO_REPAY},
};

/// `room` widens the two columns together.
CRect GridCell(int row, int column, int top, int pitch, int room)
{
    return CRect::At({5 + column * (97 + room / 2), top + row * pitch}, {94 + room / 2, pitch - 3});
}

}  // namespace

void ForgetOrderChoices()
{
    QUICKORDER_NOCONFIRM = false;
}

CreditOrderWindow::CreditOrderWindow(TicketAccount& account, CreditOrderWindowUse use)
    // Only the member's place is taken before it is made: the flag is read once the window is created.
    : OrderPanel(account, "融资融券交易",
                 use == CreditOrderWindowUse::AccountPanel ? m_ownNoConfirm : QUICKORDER_NOCONFIRM),
      m_use(use)
{
    m_rules.refusesUnknownCode = m_rules.namesHolder = ShowsDebts();
    if (ShowsDebts()) {
        m_rules.noConfirmCaption = "下单不确认";
        m_rules.warnsOfNoConfirm = false;
    }
}

void CreditOrderWindow::CreateOrderControls()
{
    const auto addButton = [this](std::string_view caption, std::function<void()> pressed) {
        const auto index = static_cast<int>(m_orderButtons.size());
        VQCtrlGroup_Item& button =
            AddOrderButton(caption, index % 2 ? TradeColor::Green : TradeColor::Red, std::move(pressed));
        m_orderButtons.push_back(&button.Place(GridCell(index / 2, index % 2, 125, 25, FigureRoom())));
    };
    for (const auto& kind : kOrderKinds)
        addButton(kind.caption, [this, kind] { SendOrder(kind.side, kind.creditKind); });
    addButton("直接还券", [this] { OpenDirectDialog(true); });
    addButton("直接还款", [this] { OpenDirectDialog(false); });

    const auto figure = [this](std::string_view caption, int row, int column) {
        return &AddFigure(caption, GridCell(row, column, kFiguresTop, kFigurePitch, FigureRoom()));
    };
    m_held = figure("持股:", 0, 0);
    m_available = figure("可用:", 0, 1);
    m_buyable = figure(ShowsDebts() ? "可买入:" : "可买:", 1, 0);
    m_sellable = figure("可卖:", 1, 1);
    m_financeable = figure("可融资:", 2, 0);
    m_lendable = figure("可融券:", 2, 1);
    if (ShowsDebts()) {
        m_sharesOwed = &AddFigure("需还券:", kPanelDebtRow);
        m_cashOwed = &m_group.AddLabel(CashOwedText(0));
        m_clearItem = &m_group.AddCheck("清空", &m_clearsInput);
        m_account.Observe(
            *this, {{FUN_CREDIT_DEBT_BY_SECURITY, kDebtOfOneSecurity}, tagAns_Fun1057::kQuery, tagAns_Fun1027::kQuery});
    }
    m_fundsLine = &m_group.AddLabel("可用资金:--.--万 总资产:--.--万 担保比:--%").SetFont({12});

    m_account.Observe(*this, {tagAns_Fun1056::kQuery});
    SetTimer(kAssetsTimer, 4000);
}

int CreditOrderWindow::PreferredWidth() const
{
    return 388 + FigureRoom();
}

int CreditOrderWindow::FigureRoom() const
{
    return ShowsDebts() ? kPanelFigureRoom : 0;
}

void CreditOrderWindow::ResetCtrlPos(const CRect& area)
{
    PlaceSharedControls({.rowPitch = 25, .boxRight = 135, .bookLeft = kBookLeft + FigureRoom()});
    if (ShowsDebts()) {
        m_cashOwed->Place({kPanelDebtRow.right + 2, kPanelDebtRow.top, area.right - 2, kPanelDebtRow.bottom});
        m_clearItem->Place({kPanelDebtRow.left + 104, 2, kPanelDebtRow.left + 154, 20});
        m_fundsLine->Show(false);
    } else {
        m_fundsLine->Place({5, 287, area.right - 2, 305});
    }
}

void CreditOrderWindow::OnTimer(UINT id)
{
    if (id == kAssetsTimer && IsWindowVisible())
        m_account.Ask(tagAns_Fun1056::kQuery);
    OrderPanel::OnTimer(id);
}

VQCtrlGroup_Item* CreditOrderWindow::Neighbour(const VQCtrlGroup_Item* item, UINT key) const
{
    const bool up = key == VK_UP;
    const auto index = std::ranges::find(m_orderButtons, item) - m_orderButtons.begin();
    if (item == m_codeItem)
        return up ? nullptr : m_priceItem;
    if (item == m_priceItem)
        return up ? m_codeItem : m_quantityItem;
    if (item == m_quantityItem)
        return up ? m_priceItem : m_orderButtons.front();
    if (index == std::ssize(m_orderButtons))
        return nullptr;
    if (key == VK_LEFT || key == VK_RIGHT)
        return m_orderButtons[index / 2 * 2 + (key == VK_RIGHT)];
    if (up)
        return index < 2 ? m_quantityItem : m_orderButtons[index - 2];
    return index + 2 < std::ssize(m_orderButtons) ? m_orderButtons[index + 2] : m_codeItem;
}

bool CreditOrderWindow::OnNavigationKey(UINT key)
{
    const VQCtrlGroup_Item* focus = m_group.GetFocusItem();
    const bool raises = key == VK_RIGHT || key == VK_ADD || key == VK_EQUALS;
    const bool steps = raises || key == VK_LEFT || key == VK_SUBTRACT || key == VK_MINUS;
    const bool moves = key == VK_TAB || key == VK_RETURN || key == VK_DOWN || key == VK_UP;
    if (steps && focus == m_priceItem) {
        StepPrice(raises, true);
    } else if (steps && focus == m_quantityItem) {
        StepQuantity(raises);
    } else if (steps) {
        if (auto* next = focus != m_codeItem && (key == VK_LEFT || key == VK_RIGHT) ? Neighbour(focus, key) : nullptr)
            m_group.SetFocusItem(next);
    } else if (moves && !(key == VK_RETURN && PressFocusedButton())) {
        if (focus == m_codeItem && key == VK_RETURN && !m_quantityLocked)
            m_quantity = 0;
        if (focus == m_codeItem && (m_code.IsComplete() || key == VK_RETURN))
            LoadSecurity();
        VQCtrlGroup_Item* next = Neighbour(focus, key);
        if (next)
            m_group.SetFocusItem(next);
        return next != nullptr;
    }
    return steps || moves;
}

void CreditOrderWindow::SendOrder(char side, char creditKind)
{
    if (PlaceOrder(side, m_price, creditKind) && m_clearsInput)
        ClearOrderInput();
}

void CreditOrderWindow::OpenDirectDialog(bool returnSecurities)
{
    if (!m_account.Current())
        return;
    // The return dialog asks the same query as "可融资", for another figure.
    m_dialogOpen = true;
    const int result = returnSecurities ? CVQDialog_ZJHQ(m_account, {m_quote.market, m_quote.code}).DoModal(this)
                                        : CVQDialog_ZJHK(m_account).DoModal(this);
    m_dialogOpen = false;
    if (result != IDOK)
        return;
    m_account.Ask(tagAns_Fun1056::kQuery);
    QueryMaxQuantity();
    // The shares handed back leave the holding, which the tabs turn to as after an order.
    if (returnSecurities)
        onOrderAnswered(FUN_CREDIT_DIRECT_RETURN);
}

void CreditOrderWindow::OnOrderAccepted(unsigned function)
{
    // A desk's account panel names a margin order as such and leaves its figures to their own refresh.
    if (function == FUN_CREDIT_ORDER && ShowsDebts()) {
        VQMessageBox(this, "信用买卖委托发送成功！", "成功");
        return;
    }
    VQMessageBox(this, "买卖委托发送成功！", "成功");
    // A margin order uses up credit, which "可融资" and "可融券" tell; a plain one the funds, which "可买" tells.
    if (function == FUN_CREDIT_ORDER) {
        QueryCreditFigures();
        return;
    }
    AskMaxQuantity(SIDE_BUY);
    AskMaxQuantity(SIDE_SELL);
}

void CreditOrderWindow::QueryMaxQuantity()
{
    OnFiguresChanged(tagAns_Fun1023_1::kQuery);
    if (m_quote.code.empty() || m_dialogOpen)
        return;
    AskMaxQuantity(SIDE_BUY);
    AskMaxQuantity(SIDE_SELL);
    QueryCreditFigures();
}

void CreditOrderWindow::QueryCreditFigures()
{
    if (m_quote.code.empty() || m_dialogOpen)
        return;
    AskDebts();
    for (const auto& [sub, kind] : {std::pair{SUB_BUY, CREDIT_FINANCING_BUY}, {SUB_SELL, CREDIT_LENDING_SELL}})
        m_account.Ask({FUN_CREDIT_MAX_QTY, sub},
                      CreditMaxQtyParam{m_quote.code, m_quote.market, PriceToInt(m_price), kind}, this);
}

void CreditOrderWindow::OnFiguresChanged(std::optional<QueryId> query)
{
    if (!query) {
        for (VQCtrlGroup_Item* figure : {m_buyable, m_sellable, m_financeable, m_lendable})
            figure->SetText("0");
        m_account.Ask(tagAns_Fun1056::kQuery);
    } else if (query->function == FUN_STOCK_MAX_QTY) {
        (query->sub == SUB_BUY ? m_buyable : m_sellable)->SetText(std::to_string(MaxQuantity(query->sub)));
    } else if (query->function == FUN_CREDIT_MAX_QTY && !m_dialogOpen) {
        const auto row = m_account.FirstRow<tagAns_Fun1051>(query->sub);
        (query->sub == SUB_BUY ? m_financeable : m_lendable)
            ->SetText(std::to_string(row ? std::int64_t{row->llMaxQty} : 0));
    }
    ShowDebts(query);
    ShowPosition(*m_held, *m_available);
    const auto funds = m_account.FirstRow<tagAns_Fun1023_0>().value_or(tagAns_Fun1023_0{});
    // A fill moves the funds and the debts together: the ratio of assets to debts is asked with the new funds
    // rather than left to its timer.
    if (query == tagAns_Fun1023_0::kQuery && std::exchange(m_fundsSeen, +funds.dBalance) != funds.dBalance)
        m_account.Ask(tagAns_Fun1056::kQuery);
    const auto assets = m_account.FirstRow<tagAns_Fun1056>().value_or(tagAns_Fun1056{});
    m_fundsLine->SetText(Format("可用资金:%s 总资产:%s 担保比:%s", TenThousandYuan(funds.dAvailable),
                                TenThousandYuan(funds.dTotalAssets), GuaranteeRatioText(assets.dMaintainRatio)));
}

std::int64_t CreditOrderWindow::CreditFilled() const
{
    std::int64_t filled = 0;
    for (const tagAns_Fun1027& deal : m_account.Rows<tagAns_Fun1027>())
        if (deal.szCode == m_quote.code && deal.cBsSubType >= CREDIT_FINANCING_BUY &&
            deal.cBsSubType <= CREDIT_SELL_TO_REPAY)
            filled += deal.nDealQty;
    return filled;
}

void CreditOrderWindow::AskDebts()
{
    if (!ShowsDebts())
        return;
    m_debtsAskedAt = CreditFilled();
    m_account.Ask({FUN_CREDIT_DEBT_BY_SECURITY, kDebtOfOneSecurity},
                  DebtBySecurityParam{.szCode = m_quote.code, .szMarket = m_quote.market}, this);
    m_account.Ask(tagAns_Fun1057::kQuery, RepayAmountParam{.szCode = m_quote.code, .szMarket = m_quote.market}, this);
}

void CreditOrderWindow::ShowDebts(std::optional<QueryId> query)
{
    if (!ShowsDebts())
        return;
    if (!query) {
        m_sharesOwed->SetText("0");
        m_cashOwed->SetText(CashOwedText(0));
        return;
    }
    // The direct settlements ask the same queries for their own security and holder while they are open.
    if (m_dialogOpen)
        return;
    // A margin order of the security that fills after it was sent changes its debts: they are asked again.
    if (*query == tagAns_Fun1027::kQuery) {
        if (!m_quote.code.empty() && CreditFilled() != m_debtsAskedAt)
            AskDebts();
        return;
    }
    if (*query == QueryId{FUN_CREDIT_DEBT_BY_SECURITY, kDebtOfOneSecurity}) {
        // One security may owe several debts, which add up; the answer may hold other securities too.
        std::int64_t owed = 0;
        for (const tagAns_Fun1066& debt : m_account.Rows<tagAns_Fun1066>(kDebtOfOneSecurity))
            owed += debt.szCode == m_quote.code ? std::int64_t{debt.llOwedQty} : 0;
        m_sharesOwed->SetText(std::to_string(std::max<std::int64_t>(owed, 0)));
    } else if (*query == tagAns_Fun1057::kQuery) {
        m_cashOwed->SetText(CashOwedText(m_account.FirstRow<tagAns_Fun1057>().value_or(tagAns_Fun1057{}).dAmountDue));
    }
}

}  // namespace tt::trading::credit
