/*
 * Runs the pair desk's window: it lays out an account bar, a stock and a futures ticket around a
 * pair panel, and the full trading tickets below, and sends both legs with one key. Quotes reach
 * the tickets by a timer, and ShowPair turns what they hold into the panel's amounts, basis,
 * exposure and net through FiguresOf. The stock side is either a stock or a credit account;
 * SelectStockAccount decides which, and m_creditMode then steers the funds, the captions and the
 * main ticket shown. A pair order passes CheckOrder on both tickets, LegsMayGo, the question,
 * LegsMayGo again and then SendPairOrder.
 */
#include "trading/pairs/pairdesk/PairWnd.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading::pairs {
namespace {

constexpr UINT kRefreshTimer = 5122, kFundsTimer = 5123;
// Ten refreshes of the quotes go to one request for the funds (3000 / 300).
constexpr int kRefreshPeriod = 300, kFundsPeriod = 3000;
constexpr int kBarHeight = 25, kTicketsTop = 28, kTicketsBottom = 323, kMainTop = 325;
// Half of the window must hold 102 + 380 = 482 pixels for a ticket beside the panel, so both
// tickets show whole from a width of 964.
constexpr int kPanelHalfWidth = 100, kTicketWidth = 380;
// A COLORREF has blue in its high byte and red in its low one: 0x0000FF is red, not blue.
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00C000, kThinLine = 0xC8C8C8;
constexpr double kTenThousand = 10000;
constexpr std::string_view kNotKnownRisk = "-.--%";
constexpr std::string_view kTemplateButtons[] = {"①", "②", "③", "④"};

/// The funds of the bar, by their place in CVQWnd_PairDesk::m_funds.
enum FundIndex { STOCK_AVAILABLE, STOCK_ASSETS, STOCK_VALUE, PAIR_TOTAL, FUTURES_AVAILABLE, FUTURES_EQUITY, RISK };

/// An amount in 10,000 yuan, or "-.--万" while its account has not answered.
std::string TenThousands(std::optional<double> yuan)
{
    // 123456 yuan gives "12.35万"; a known zero gives "0.00万", which stays distinct from an amount
    // not known yet.
    return yuan ? Format("%.2f万", *yuan / kTenThousand) : std::string("-.--万");
}

}  // namespace

// Yuan for one index point. An empty code gives 300 as well, so the figures can be worked out
// before a contract is loaded.
int FuturesMultiplier(std::string_view contract)
{
    return contract.starts_with("IC") ? 200 : 300;
}

// Works the figures out from what the tickets hold now, without asking for anything. Example:
// buying 300000 at 3.912 is 1,173,600; selling one contract at 3900 with multiplier 300 is
// 1,170,000. The net is then -3,600, and with the index at 3910 the exposure is 1,173,600 -
// 1,173,000 = 600.
PairFigures FiguresOf(const PairStockTicket& stock, const PairFuturesTicket& futures)
{
    const int multiplier = FuturesMultiplier(futures.Quote().code.view());
    const double index = futures.IndexPrice();
    PairFigures figures;
    figures.stockAmount = stock.Quantity() * stock.OrderPrice();
    figures.futuresAmount = futures.Quantity() * futures.OrderPrice() * multiplier;
    // The basis stays empty for a security that is not a fund, and is 0 for a fund whose IOPV is
    // still missing, which also keeps the division from a zero. The fund's premium is turned into
    // index points and taken off: futures 3900, index 3910, fund 3.912 and IOPV 3.900 give -10 -
    // 3910 * 0.012 / 3.9 = -22.03.
    if (IsFund(stock.Quote())) {
        const double iopv = stock.Iopv();
        figures.basis = iopv > 0.00005 ? futures.OrderPrice() - index - index * (stock.OrderPrice() - iopv) / iopv : 0;
    }
    // Long stock against short futures is hedged; long both is twice as exposed.
    const auto signOf = [](const PairTicket& leg) { return leg.Buys() ? 1.0 : -1.0; };
    // The futures leg counts at the index's price here, but at its order price in futuresAmount,
    // so exposure and net differ even for a plain hedge.
    figures.exposure = signOf(stock) * figures.stockAmount + signOf(futures) * index * futures.Quantity() * multiplier;
    // The directions play no part in the net: it is the futures amount less the stock amount
    // whichever way the legs go.
    figures.net = figures.futuresAmount - figures.stockAmount;
    return figures;
}

CVQWnd_PairDesk::CVQWnd_PairDesk(const DeskServices& desk) : m_desk(desk)
{
    for (TicketWindow* main : std::initializer_list<TicketWindow*>{&m_stockMain, &m_creditMain, &m_futuresMain}) {
        main->SetModeShow(true);
        main->KeepViewWithoutAccounts(true);
    }
}

CVQWnd_PairDesk::~CVQWnd_PairDesk() = default;

// Builds the controls only; the accounts are loaded when the window is first shown.
// CreateAccountBar must run before CreatePanel, since both append to m_panelItems and ResetCtrlPos
// finds the items there by number.
void CVQWnd_PairDesk::CreateCtrl()
{
    CUserInfoMgr& accounts = m_desk.accounts;
    accounts.Init(this, ACCT_TYPE_STOCK | ACCT_TYPE_FUTURES | ACCT_TYPE_CREDIT);
    // One registration covers the fund answers of all three account kinds: stock, credit and
    // futures.
    m_stock.Observe(*this, {tagAns_Fun1023_0::kQuery, tagAns_Fun1056::kQuery, tagAns_Fun1115_0::kQuery});
    CreateAccountBar();
    CreatePanel();
    for (PairTicket* ticket : std::initializer_list<PairTicket*>{&m_stockTicket, &m_futuresTicket}) {
        ticket->Create({}, this);
        ticket->Show();
        // The panel's figures need both legs, so a change in either ticket shows the whole pair
        // anew.
        ticket->onChanged = [this] { ShowPair(); };
    }
    // StockSideMain is asked when the order has gone out, not here, because the user may have
    // switched between stock and credit since.
    m_stockTicket.onOrderSent = [this] { StockSideMain().ChangePage2KCD(); };
    m_futuresTicket.onOrderSent = [this] { m_futuresMain.ChangePage2KCD(); };
    m_stockMain.Create({}, this);
    m_creditMain.Create({}, this);
    m_futuresMain.Create({}, this);
    m_stockMain.Show();
    // Shares its rectangle with the stock ticket, so only one of them may be visible;
    // SelectStockAccount swaps them.
    m_creditMain.Show(false);
    m_futuresMain.Show();
    SetTimer(kRefreshTimer, kRefreshPeriod);
    SetTimer(kFundsTimer, kFundsPeriod);
}

void CVQWnd_PairDesk::CreateAccountBar()
{
    m_stockKind = &m_group.AddLabel("证券账户");
    m_stockBox = &m_group.AddCombo({}, &m_stockIndex).OnChange([this] {
        // Brings the box's choice into m_stockIndex first; otherwise SelectStockAccount would work
        // with the previous index.
        m_group.UpdateData(true);
        SelectStockAccount();
    });
    m_futuresBox = &m_group.AddCombo({}, &m_futuresIndex).OnChange([this] {
        m_group.UpdateData(true);
        SelectFuturesAccount();
    });
    constexpr std::string_view kCaptions[] = {"可用：", "资产：", "市值：", "期现合计：", "可用：", "权益：", "风险："};
    for (int fund = 0; fund < std::ssize(m_funds); ++fund) {
        m_funds[fund].label = &m_group.AddLabel(kCaptions[fund]);
        m_funds[fund].value = &m_group.AddLabel(TenThousands(std::nullopt)).SetTextColor(kRed);
    }
    // The loop gave every fund the unknown amount in 万, but the risk is a percentage.
    m_funds[RISK].value->SetText(kNotKnownRisk);
    // Becomes m_panelItems[0], the one entry that is placed in the bar and not in the panel.
    m_panelItems.push_back(&m_group.AddLabel("期货账户").SetTextColor(kGreen));
}

// The items pushed here take the places 1 to 15 of m_panelItems: 1 the template caption, 2 to 5
// its buttons, 6 the settings, 7 to 11 the headings and amount captions, 12 the order button, 13
// to 15 the captions of the figures. An item added in between shifts the numbers that ResetCtrlPos
// uses.
void CVQWnd_PairDesk::CreatePanel()
{
    m_panelItems.push_back(&m_group.AddLabel("模板："));
    // The number is captured by value and counts from 0: "①" applies template 0.
    for (int number = 0; number < std::ssize(kTemplateButtons); ++number)
        m_panelItems.push_back(
            &m_group.AddButton(kTemplateButtons[number], 0).OnChange([this, number] { ApplyTemplate(number); }));
    m_panelItems.push_back(&m_group.AddButton("设置", 0).OnChange([this] { onSettings(); }));
    m_panelItems.push_back(&m_group.AddLabel("配对交易"));
    m_panelItems.push_back(&m_group.AddLabel("现货").SetTextColor(kRed));
    m_stockAction = &m_group.AddLabel("买入：");
    m_stockCode = &m_group.AddLabel("");
    m_panelItems.push_back(&m_group.AddLabel("委托金额："));
    m_stockAmount = &m_group.AddLabel("0.00万");
    m_panelItems.push_back(&m_group.AddLabel("期货").SetTextColor(kGreen));
    m_futuresAction = &m_group.AddLabel("买入开仓：");
    m_futuresCode = &m_group.AddLabel("");
    m_panelItems.push_back(&m_group.AddLabel("委托金额："));
    m_futuresAmount = &m_group.AddLabel("0.00万");
    m_panelItems.push_back(&m_group.AddButton("一键下单", 0).SetTextColor(kRed).OnChange([this] { OnOneKeyOrder(); }));
    m_panelItems.push_back(&m_group.AddLabel("盘口基差："));
    m_basis = &m_group.AddLabel("");
    m_panelItems.push_back(&m_group.AddLabel("期现敝口："));
    m_exposure = &m_group.AddLabel("");
    m_panelItems.push_back(&m_group.AddLabel("交易净额："));
    m_net = &m_group.AddLabel("");
}

// Runs on a change of size and also after each ShowFunds, since the place of every item in the bar
// depends on the texts before it.
void CVQWnd_PairDesk::ResetCtrlPos(const CRect& area)
{
    const int width = area.right, height = area.bottom, middle = width / 2;
    m_bar = {0, 0, width, kBarHeight};
    m_panel = {middle - kPanelHalfWidth, kTicketsTop, middle + kPanelHalfWidth, kTicketsBottom};

    // The account bar: the stock side from the left, the futures side from the middle, each item as wide as its
    // text (a Chinese character as wide as the font is high, a digit half that). What a narrow window has no room
    // for is left out rather than cut: the main tickets below show the same funds.
    const auto textWidth = [](std::string_view text) { return static_cast<int>(text.size()) * 7 + 2; };
    int x = 5;
    // Moves x on even when the item is hidden, so that once one does not fit, none after it
    // appears in the row either.
    const auto next = [&](VQCtrlGroup_Item* item, int itemWidth) {
        item->Place({x, 2, x + itemWidth, 22}).Show(x + itemWidth <= width);
        x += itemWidth;
    };
    // A caption goes with its figure.
    const auto fund = [&](FundIndex index) {
        const int label = textWidth(m_funds[index].label->GetText());
        const int value = textWidth(m_funds[index].value->GetText()) + 4;
        // Worked out before the two calls of next, which move x. They show each item by its own
        // width; the lines after them overrule that, so a caption never stands without its figure.
        const bool fits = x + label + value <= width;
        next(m_funds[index].label, label);
        next(m_funds[index].value, value);
        m_funds[index].label->Show(fits);
        m_funds[index].value->Show(fits);
    };
    next(m_stockKind, 60);
    next(m_stockBox, 100);
    x += 10;
    for (const FundIndex index : {STOCK_AVAILABLE, STOCK_ASSETS, STOCK_VALUE, PAIR_TOTAL})
        fund(index);
    // The futures side starts 100 right of the middle, or 10 after the stock side when that
    // reaches further: in a width of 1200 it starts at 700 until the stock funds end beyond 690.
    x = std::max(x + 10, middle + 100);
    next(m_panelItems[0], 60);
    next(m_futuresBox, 100);
    x += 10;
    for (const FundIndex index : {FUTURES_AVAILABLE, FUTURES_EQUITY, RISK})
        fund(index);

    // The pair panel, in its rows.
    const int a = m_panel.left, b = m_panel.top;
    // Takes coordinates relative to the panel's top left corner.
    const auto at = [a, b](VQCtrlGroup_Item* item, int left, int top, int right, int bottom) {
        item->Place({a + left, b + top, a + right, b + bottom});
    };
    at(m_panelItems[1], 5, 3, 45, 23);
    for (int button = 0; button < 4; ++button)
        at(m_panelItems[2 + button], 50 + 25 * button, 3, 70 + 25 * button, 23);
    at(m_panelItems[6], 150, 3, 186, 23);
    at(m_panelItems[7], 70, 28, 130, 48);
    // A row of the panel; a heading has no value and passes nullptr.
    const auto line = [&](VQCtrlGroup_Item* caption, VQCtrlGroup_Item* value, int top) {
        at(caption, 15, top, 92, top + 20);
        if (value)
            at(value, 92, top, 195, top + 20);
    };
    line(m_panelItems[8], nullptr, 53);
    line(m_stockAction, m_stockCode, 73);
    line(m_panelItems[9], m_stockAmount, 93);
    line(m_panelItems[10], nullptr, 118);
    line(m_futuresAction, m_futuresCode, 138);
    line(m_panelItems[11], m_futuresAmount, 158);
    at(m_panelItems[12], 60, 188, 160, 218);
    line(m_panelItems[13], m_basis, 223);
    line(m_panelItems[14], m_exposure, 243);
    line(m_panelItems[15], m_net, 263);

    // The tickets stand just outside the panel, whose edges are at middle - 100 and middle + 100.
    m_stockTicket.MoveWindow({middle - 101 - kTicketWidth, kTicketsTop, middle - 101, kTicketsBottom});
    m_futuresTicket.MoveWindow({middle + 102, kTicketsTop, middle + 102 + kTicketWidth, kTicketsBottom});
    m_stockMain.MoveWindow({0, kMainTop, middle, height});
    m_creditMain.MoveWindow({0, kMainTop, middle, height});
    m_futuresMain.MoveWindow({middle, kMainTop, width, height});
}

// The background goes first and the group last, since each step paints over the one before.
void CVQWnd_PairDesk::OnDraw(CDC& dc)
{
    dc.FillSolidRect(GetClientRect(), TradeColor::Background);
    dc.FillSolidRect({m_panel.left, m_panel.top + 23, m_panel.right, m_panel.top + 24}, kThinLine);
    dc.FrameRect({m_panel.left + 10, m_panel.top + 48, m_panel.right - 10, m_panel.top + 178}, kThinLine);
    dc.FillSolidRect({m_bar.left, m_bar.bottom - 1, m_bar.right, m_bar.bottom}, TradeColor::Frame);
    dc.FrameRect(m_panel, TradeColor::Frame);
    m_group.OnDraw(dc);
}

void CVQWnd_PairDesk::OnShowWindow(bool shown)
{
    // The order of the two tests matters: being hidden must not mark the accounts as loaded. The
    // exchange then lets only the first showing through.
    if (!shown || std::exchange(m_accountsLoaded, true))
        return;
    m_desk.accounts.InitUserInfo();
    // Fills the list before the selection, which reads the index that is clamped to it.
    FillStockAccounts();
    SelectStockAccount();
    // A notice made by hand takes the same path as a real one: it fills the futures box and asks
    // for the funds.
    OnAccountNotice({.nAcctType = ACCT_TYPE_FUTURES, .nCode = ACCTNOTIFY_CURRENT});
    // The desk opens on its first box, so that a code typed at once is the stock leg's.
    m_stockTicket.FocusCode();
}

void CVQWnd_PairDesk::FocusOrderEntry()
{
    // Leaves the focus alone when the desk has it already, so that the user is not pulled out of a
    // field.
    if (!HasFocus())
        m_stockTicket.FocusCode();
}

void CVQWnd_PairDesk::OnTimer(UINT id)
{
    // A hidden desk asks for no funds and reads no quotes; the timers run on and take effect again
    // once it is visible.
    if (!IsWindowVisible())
        return;
    if (id == kFundsTimer) {
        AskFunds();
    } else if (id == kRefreshTimer) {
        m_futuresTicket.RefreshQuotes();
        m_stockTicket.RefreshQuotes();
        // Follows both refreshes, so the figures never mix a new price of one leg with an old one
        // of the other.
        ShowPair();
    }
}

// The holder of the answers and the query must be chosen by the same flag: ShowFunds looks for the
// credit answer in m_credit and for the stock answer in m_stock.
void CVQWnd_PairDesk::AskFunds()
{
    // The bar's funds come from the desk's own accounts, which no ticket asks for: assets, equity and risk would
    // otherwise stand where the last order left them while the market moves.
    m_futures.Ask(tagAns_Fun1115_0::kQuery);
    (m_creditMode ? m_credit : m_stock).Ask(m_creditMode ? tagAns_Fun1056::kQuery : tagAns_Fun1023_0::kQuery);
}

void CVQWnd_PairDesk::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    // Account notices are taken even while the desk is hidden, as its boxes must follow the
    // accounts; other answers only matter to what is on the screen.
    if (wParam == ACCTNOTIFY_WPARAM)
        OnAccountNotice(AccountNotice(lParam));
    else if (IsWindowVisible())
        ShowFunds();
}

void CVQWnd_PairDesk::OnAccountNotice(const ACCTNOTIFYINFO& notice)
{
    if (notice.nAcctType == ACCT_TYPE_FUTURES) {
        const int index = m_desk.accounts.SetAcctInfo(ACCT_TYPE_FUTURES, m_futuresBox);
        // A negative index leaves the former choice in place.
        if (index >= 0) {
            m_futuresIndex = index;
            m_group.UpdateData(false);
        }
        if (notice.nCode == ACCTNOTIFY_CURRENT)
            m_futures.Ask(tagAns_Fun1115_0::kQuery);
    } else if (notice.nAcctType == ACCT_TYPE_STOCK || notice.nAcctType == ACCT_TYPE_CREDIT) {
        FillStockAccounts();
        // The box shows the account it held wherever the list moved it, and the desk trades from that one.
        if (notice.nCode == ACCTNOTIFY_ADD || notice.nCode == ACCTNOTIFY_DEL)
            SelectStockAccount();
        // A change of the current account asks for funds but does not select again:
        // SelectStockAccount itself causes this notice, and would be called from within its own
        // work.
        if (notice.nCode == ACCTNOTIFY_CURRENT)
            (m_creditMode ? m_credit : m_stock).Ask(m_creditMode ? tagAns_Fun1056::kQuery : tagAns_Fun1023_0::kQuery);
    }
    ShowFunds();
}

// The box lists the stock accounts first and the credit accounts after them, and m_stockIndex
// counts through both.
void CVQWnd_PairDesk::FillStockAccounts()
{
    CUserInfoMgr& accounts = m_desk.accounts;
    const bool stocks = !accounts.GetAcctInfoByType(ACCT_TYPE_STOCK).empty();
    if (stocks)
        accounts.SetAcctInfo(ACCT_TYPE_STOCK, m_stockBox);
    // The last argument says whether stock accounts are in the box already.
    accounts.SetAcctInfo(ACCT_TYPE_CREDIT, m_stockBox, stocks);
    const auto listed = accounts.GetCSCombinAcctInfo();
    // The inner max keeps the upper bound at 0 for an empty list; std::clamp is undefined when its
    // upper bound lies below the lower.
    m_stockIndex =
        m_heldStock.Restore(listed, std::clamp(m_stockIndex, 0, std::max(0, static_cast<int>(listed.size()) - 1)));
    m_group.UpdateData(false);
}

// Makes the account at m_stockIndex current and turns the stock side to its kind. With two stock
// accounts and one credit account, index 1 is the second stock account, and index 2 is credit
// account 2 - 2 = 0.
void CVQWnd_PairDesk::SelectStockAccount()
{
    CUserInfoMgr& accounts = m_desk.accounts;
    const int stocks = static_cast<int>(accounts.GetAcctInfoByType(ACCT_TYPE_STOCK).size());
    // Without the second test, an empty list (0 >= 0) would put the desk in credit mode with no
    // credit account.
    m_creditMode = m_stockIndex >= stocks && !accounts.GetAcctInfoByType(ACCT_TYPE_CREDIT).empty();
    const int type = m_creditMode ? ACCT_TYPE_CREDIT : ACCT_TYPE_STOCK;
    const int index = m_creditMode ? m_stockIndex - stocks : m_stockIndex;
    m_stockKind->SetText(m_creditMode ? "信用账户" : "证券账户").SetTextColor(m_creditMode ? kRed : Color::Black);
    // The same two places show other figures in credit mode, net assets and total assets;
    // ShowFunds fills them to match these captions.
    m_funds[STOCK_ASSETS].label->SetText(m_creditMode ? "净资产" : "资产：");
    m_funds[STOCK_VALUE].label->SetText(m_creditMode ? "资产：" : "市值：");
    m_stockMain.Show(!m_creditMode);
    m_creditMain.Show(m_creditMode);
    // Held first: the notice of the new current account fills the box again.
    m_heldStock.Hold(accounts.GetCSCombinAcctInfo(), m_stockIndex);
    accounts.SetCurAcctInfo(type, index);
    // No account at that index leaves the main ticket on the one it had.
    if (const ACCTINFO* account = accounts.GetAcctInfo(type, index))
        StockSideMain().SelectAccount(account->nLinkId, account->szAcctNo.view());
    m_stockTicket.SetAccountKind(m_creditMode);
    (m_creditMode ? m_credit : m_stock).Ask(m_creditMode ? tagAns_Fun1056::kQuery : tagAns_Fun1023_0::kQuery);
    ShowFunds();
}

// Does not ask for funds itself: the notice of the new current account does, and the funds timer
// after it.
void CVQWnd_PairDesk::SelectFuturesAccount()
{
    m_desk.accounts.SetCurAcctInfo(ACCT_TYPE_FUTURES, m_futuresIndex);
    if (const ACCTINFO* account = m_desk.accounts.GetAcctInfo(ACCT_TYPE_FUTURES, m_futuresIndex))
        m_futuresMain.SelectAccount(account->nLinkId, account->szAcctNo.view());
    Invalidate();
}

void CVQWnd_PairDesk::ShowFunds()
{
    // The answers' rows are packed: their fields are copied one by one, never bound to a reference.
    std::optional<double> available, assets, value;
    // Without an answer the three amounts stay empty and show as "-.--万".
    if (!m_creditMode) {
        if (const auto funds = m_stock.FirstRow<tagAns_Fun1023_0>()) {
            available = funds->dAvailable;
            assets = funds->dTotalAssets;
            value = funds->dMarketValue;
        }
    } else if (const auto sums = m_credit.FirstRow<tagAns_Fun1056>()) {
        available = sums->dAvailable;
        // Net assets: 500000 in total with 120000 of debt show as "38.00万".
        assets = sums->dTotalAssets - sums->dTotalDebt;
        value = sums->dTotalAssets;
    }
    const auto futures = m_futures.FirstRow<tagAns_Fun1115_0>();
    const std::optional<double> equity = futures ? std::optional(futures->dEquity) : std::nullopt;
    m_funds[STOCK_AVAILABLE].value->SetText(TenThousands(available));
    m_funds[STOCK_ASSETS].value->SetText(TenThousands(assets));
    m_funds[STOCK_VALUE].value->SetText(TenThousands(value));
    // The total appears only when both sides are known; one side alone would pass for the whole.
    m_funds[PAIR_TOTAL].value->SetText(
        TenThousands(assets && equity ? std::optional(*assets + *equity) : std::nullopt));
    m_funds[FUTURES_AVAILABLE].value->SetText(
        TenThousands(futures ? std::optional(futures->dAvailable) : std::nullopt));
    m_funds[FUTURES_EQUITY].value->SetText(TenThousands(equity));
    // An answer whose risk degree cannot be worked out shows "0.00%"; only a missing answer shows
    // the dashes.
    m_funds[RISK].value->SetText(futures ? Format("%.2f%%", FuturesRiskDegree(*futures).value_or(0))
                                         : std::string(kNotKnownRisk));
    // The bar's items are as wide as their texts.
    ResetCtrlPos(GetClientRect());
    Invalidate();
}

void CVQWnd_PairDesk::ShowPair()
{
    const PairFigures figures = FiguresOf(m_stockTicket, m_futuresTicket);
    // Red is for values above zero; zero itself is green like the negative ones.
    const auto sign = [](VQCtrlGroup_Item* item, std::string text, double value) {
        item->SetText(text).SetTextColor(value > 0 ? kRed : kGreen);
    };
    m_stockAction->SetText(Format("%s：", m_stockTicket.Action()));
    m_stockCode->SetText(m_stockTicket.CodeText());
    m_stockAmount->SetText(TenThousands(figures.stockAmount));
    m_futuresAction->SetText(Format("%s：", m_futuresTicket.Action()));
    m_futuresCode->SetText(m_futuresTicket.CodeText());
    m_futuresAmount->SetText(TenThousands(figures.futuresAmount));
    // Tests whether there is a basis, not its value: a basis of 0 is shown as 0.00, and the text
    // is cleared only for a security that is not a fund.
    if (figures.basis)
        sign(m_basis, Format("%10.2f点", *figures.basis), *figures.basis);
    else
        m_basis->SetText("");
    sign(m_exposure, Format("%10.2f万", figures.exposure / kTenThousand), figures.exposure);
    sign(m_net, Format("%10.2f万", figures.net / kTenThousand), figures.net);
    Invalidate();
}

void CVQWnd_PairDesk::OnLinkStatus(WPARAM event, const ACCTLINKINFO& link)
{
    for (TicketWindow* main : std::initializer_list<TicketWindow*>{&m_stockMain, &m_creditMain, &m_futuresMain})
        main->SetLinkStatus(event, link);
    m_desk.accounts.OnLinkEvent(event, reinterpret_cast<LPARAM>(&link));
    // A login does not close the desk, even when no account is listed at that moment. The call
    // below must stay the last step, as the window may be gone after it.
    if (event != LINK_EVENT_LOGIN && !m_desk.accounts.IsExistAcct())
        DestoryVQView(*this);
}

// Without such a template the tickets decide what to do with the pointer they get; their answers
// are not used, and the panel shows whatever they then hold.
void CVQWnd_PairDesk::ApplyTemplate(int number)
{
    const PAIRTEMPLATE* pair = m_desk.settings.Template(number);
    m_stockTicket.ApplyTemplate(pair);
    m_futuresTicket.ApplyTemplate(pair);
    ShowPair();
}

// Any step that fails ends the order before a leg has gone, except the sending itself, whose half
// success SendPairOrder handles.
void CVQWnd_PairDesk::OnOneKeyOrder()
{
    if (!m_stockTicket.CheckOrder() || !m_futuresTicket.CheckOrder())
        return;
    // Kept by their numbers, as the question names them: an account may log out while it is open, and another be
    // current by then. Both legs are checked again on them before either goes.
    const std::string stockAccount = m_stockTicket.AccountNumber(), futuresAccount = m_futuresTicket.AccountNumber();
    // Checked before the question too, so that the user is not asked about a pair that cannot go.
    auto accounts = LegsMayGo(stockAccount, futuresAccount);
    if (!accounts)
        return;
    // The question is left out only when both tickets are set to go without it; one that wants it
    // is enough to ask for the pair.
    if (!m_stockTicket.NoConfirm() || !m_futuresTicket.NoConfirm()) {
        const std::string question = Format("%s\n\n\n%s", m_stockTicket.OrderQuestion(stockAccount),
                                            m_futuresTicket.OrderQuestion(futuresAccount));
        if (VQMessageBox(this, question, "配对交易 下单确认", MB_YESNO | MB_ICONINFORMATION) != IDYES)
            return;
        // Replaces the accounts found earlier, so the order uses them as they are logged in after
        // the answer.
        accounts = LegsMayGo(stockAccount, futuresAccount);
        if (!accounts)
            return;
    }
    LogUsagePoint(LOG_FROM_PAIR_DESK, "一键下单", "922600660002");
    if (const auto sent = SendPairOrder(*accounts)) {
        ShowCancellable();
        LogPairEvent(sent->text, sent->reference);
    }
}

// Finds both accounts anew by number and returns copies of them, or shows why not and returns
// nothing.
std::optional<CVQWnd_PairDesk::PairAccounts> CVQWnd_PairDesk::LegsMayGo(std::string_view stockAccount,
                                                                        std::string_view futuresAccount)
{
    // Both legs are checked before either goes: one that the broker refuses would leave the other unhedged.
    const auto stock = m_stockTicket.AccountToSend(stockAccount);
    const auto futures = m_futuresTicket.AccountToSend(futuresAccount);
    if (stock && futures)
        return PairAccounts{*stock, *futures};
    std::string refusals;
    const auto refused = [&refusals](const PairTicket& ticket, const Result<ACCTINFO>& checked) {
        // A line for each leg refused, such as "买入 510300：账号88020001未登录", so that the user sees
        // both reasons at once.
        if (!checked)
            refusals += Format("%s %s：%s\n", ticket.Action(), ticket.Quote().code, checked.Reason());
    };
    refused(m_stockTicket, stock);
    refused(m_futuresTicket, futures);
    VQMessageBox(this, refusals + "\n配对交易的两笔委托都未发送！", "配对交易 下单失败", MB_ICONINFORMATION);
    return std::nullopt;
}

// Sends the stock leg first and the futures leg only after it went out, so a failure of the first
// leaves nothing behind. Returns the text and order group for the log only when both went.
std::optional<SentLeg> CVQWnd_PairDesk::SendPairOrder(const PairAccounts& accounts)
{
    const auto stockLeg = m_stockTicket.SendOrder(accounts.stock);
    if (!stockLeg)
        return std::nullopt;
    const auto futuresLeg = m_futuresTicket.SendOrder(accounts.futures);
    if (!futuresLeg) {
        // The user holds one leg unhedged: that must not pass unnoticed.
        const std::string text = Format("配对交易：现货委托已发送，期货委托未发送！\n%s", stockLeg->text);
        LogPairEvent(text, stockLeg->reference);
        VQMessageBox(this, text, "配对交易", MB_ICONWARNING);
        ShowCancellable();
        // The caller logs and turns the tickets only for a full pair, which is why both were done
        // here.
        return std::nullopt;
    }
    // Takes the closing words off the stock leg's text, so that they stand once, at the end of the
    // futures leg's. The joint line is logged under the stock order's group.
    return SentLeg{"配对交易：" + ReplaceAll(stockLeg->text, "请求已发送！", " ") + futuresLeg->text,
                   stockLeg->reference};
}

// Turns both sides to their cancellable orders, also when only the stock leg went out, so that the
// user can withdraw it at once.
void CVQWnd_PairDesk::ShowCancellable()
{
    StockSideMain().ChangePage2KCD();
    m_futuresMain.ChangePage2KCD();
}

}  // namespace tt::trading::pairs
