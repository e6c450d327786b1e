/*
 * Runs an order ticket: account, code, price and quantity fields, a small bid/ask book, and the
 * orders sent from them. A new code goes through LoadSecurity, which fills m_quote and follows its
 * feed; the timer and feed notices then refresh that quote. The fields are bound to members such
 * as m_price, and ShowInput brings changed members back to the screen. Stock and option orders
 * pass CheckOrder, further refusal checks and, unless switched off, a question before they are
 * sent. OnTradeNotify receives the answers. CreateCtrl must run first, since the other methods use
 * its controls.
 */
#include "trading/tickets/common/api/OrderPanel.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeValues.h"
#include "trading/orderpricing/api/OrderPrice.h"
#include "trading/tickets/common/api/QuantityInput.h"

#include <cmath>

namespace tt::trading {
namespace {

constexpr UINT kQuoteTimer = 1001;
constexpr int kQuoteInterval = 1000;
constexpr double kLargestQuantity = 1e10;
constexpr CSize kBookSize{180, 202};
/// Behind the day's prices in the bid/ask box, a shade lighter than the ticket.
constexpr COLORREF kBookBand = 0xF8F5EC;

// Indexed by the value of PriceFollow, so the texts must keep the order of that enumeration.
constexpr std::string_view kPriceFollowNames[] = {"限价", "跟盘：对方价", "跟盘：本方价"};

constexpr std::string_view kNoConfirmWarning =
    "    如果您勾选了'委托不确认'选项，则当进行买入、卖出以及撤单(但不包括全\n部撤单)委托操作时，委托请求将直接发送出去，而不弹出委托确认框，这样可以\n"
    "加速下单的速度，请您小心使用。\n\n\n是否使用'委托不确认'选项？";

/// The shareholder account of the current account that trades the security; empty without one.
std::string HolderOf(const ACCTINFO& account, const stock_hq& security)
{
    const auto where = orderpricing::GetTradeMarketKind(security.code, security.market);
    const tagFun_Block_Ext* holder = where ? FindHolderEntry(account, where->kind, where->market) : nullptr;
    return holder ? holder->szHolderAcct.str() : std::string();
}

// The mark is 003 followed by the time of day as a number. Two calls within one tick of the clock
// give the same mark, so it is no unique key.
std::string MakeOrderGroupMark()
{
    return Format("003%d", Clock::TimeOfDay());
}

// The step is one unit of the last decimal: 0.01 for two decimals, 0.001 for three.
VQPROPERTY_FORMAT PriceFormat(int decimals)
{
    return {0, kLargestPrice, decimals, std::pow(10.0, -decimals)};
}

}  // namespace

// The step grows tenfold from `least` while it is at most a tenth of the quantity: with a least of
// 100, 300 steps by 100 and 2500 by 1000. Going down from exactly 1000 takes a step of 100, so the
// next quantity is 900 and not 0. `least` must be above zero, or the loop does not end for a
// positive quantity.
double GetQuantityStep(double quantity, bool up, double least)
{
    double step = least;
    while (quantity / step >= 10)
        step *= 10;
    return !up && std::abs(quantity - step) < 0.000001 ? std::max(step / 10, least) : step;
}

OrderPanel::OrderPanel(TicketAccount& account, std::string_view title, bool& noConfirm)
    : m_account(account), m_noConfirm(noConfirm)
{
    m_tabBar.AddTabItem({.text = std::string(title)});
}

void OrderPanel::CreateCtrl()
{
    m_book.Create("报价", this);
    m_book.SetPenColor(kBookBand, 0xFF9E5C, TradeColor::Background);
    m_book.SetShowMode(MiniBookMode::Stock);
    m_book.Show();

    // The order of the captions is the order of the rows: PlaceSharedControls puts each one on the
    // row of its index, and index 2 is taken below as the price caption.
    m_captions = {&m_group.AddLabel("账户"), &m_group.AddLabel("代码"), &m_group.AddLabel("价格"),
                  &m_group.AddLabel("数量")};
    m_priceCaption = m_captions[2];
    m_accountItem = &m_group.AddCombo({}, &m_accountIndex).OnChange([this] {
        m_account.Registry().SetCurAcctInfo(m_account.Type(), m_accountIndex);
    });
    m_codeItem = &m_group.AddWindow(m_code.Create(*this, CodeKinds()));
    m_nameItem = &m_group.AddLabel({});
    // Two decimals serve until LoadSecurity sets those of the security.
    m_priceItem = &m_group.AddNumber(&m_price, PriceFormat(2)).OnChange([this] { OnOrderInputChanged(); });
    m_quantityItem = &m_group.AddNumber(&m_quantity, {0, kLargestQuantity, 0, kLot});
    m_lockItem = &m_group.AddCheck(" ", &m_quantityLocked);
    m_noConfirmItem =
        &m_group.AddCheck(m_rules.noConfirmCaption, &m_noConfirm).OnChange([this] { OnNoConfirmClicked(); });

    auto& quantityBox = m_quantityItem->Control<CNumberEdit>();
    // The box has already changed m_quantity by its own fixed step. The old value is put back and
    // only the direction kept, so that StepQuantity can choose the size: from 2500, any upward
    // step of the box becomes one of 1000 and gives 3500.
    quantityBox.onStep = [this](double before) { StepQuantity(std::exchange(m_quantity, before) > before); };
    for (VQCtrlGroup_Item* item : {m_priceItem, m_quantityItem}) {
        auto& box = item->Control<CNumberEdit>();
        // The handler that the box already had is copied into the lambda and called first; without
        // that, this assignment would cut it off from focus changes.
        box.onFocus = [this, inGroup = box.onFocus](bool focused) {
            if (inGroup)
                inGroup(focused);
            if (focused)
                TakeOverCode();
            else
                QueryMaxQuantity();
        };
    }
    CreateOrderControls();
    // Observing starts after the controls are made, because OnTradeNotify writes to the account
    // box.
    m_account.Observe(*this, {tagAns_Fun1023_0::kQuery, tagAns_Fun1023_1::kQuery});
    SetTimer(kQuoteTimer, kQuoteInterval);
}

void OrderPanel::OnDestroy()
{
    // FollowSecurity has kept this id current, so it belongs to the last security that was
    // followed.
    quotes::ReleaseRequest(m_quoteRequest);
}

void OrderPanel::PlaceSharedControls(const Grid& grid)
{
    // Each row is the first one moved down: with a pitch of 26, row 2 reaches from 77 to 98.
    const auto row = [&grid](int index, int left, int right) {
        return CRect{left, 25, right, 46}.Moved(0, index * grid.rowPitch);
    };
    for (int index = 0; index < std::ssize(m_captions); ++index)
        m_captions[index]->Place(row(index, 5, 37));
    m_accountItem->Place(row(0, 39, 167));
    m_codeItem->Place(row(1, 39, grid.codeRight));
    m_nameItem->Place(row(1, grid.codeRight + 5, grid.bookLeft - 2));
    m_priceItem->Place(row(2, 39, grid.boxRight));
    m_quantityItem->Place(row(3, 39, grid.boxRight));
    m_lockItem->Place(row(3, grid.boxRight + 10, grid.boxRight + 30));
    m_noConfirmItem->Place({grid.bookLeft, 2, grid.bookLeft + 100, 20});
    m_book.ShowWindow(grid.showsBook);
    // An empty rectangle also tells OnDraw to leave out the name and the day's prices.
    m_quoteLine = grid.showsBook ? CRect{grid.bookLeft, 23, grid.bookLeft + kBookSize.cx, 45} : CRect{};
    m_book.MoveWindow(CRect::At({grid.bookLeft, 47}, kBookSize));
}

// The action is kept twice, as the click handler and in m_buttons, where PressFocusedButton finds
// it. The handler takes its copy first, because the move into the map leaves `pressed` without a
// usable value.
VQCtrlGroup_Item& OrderPanel::AddOrderButton(std::string_view caption, COLORREF color, std::function<void()> pressed)
{
    VQCtrlGroup_Item& item = m_group.AddButton(caption, 0).SetTextColor(color).OnChange(pressed);
    item.Control<CButton>().SetFaceColor(0xFBEEE4);
    m_buttons[&item] = std::move(pressed);
    return item;
}

// A click on the figure makes its number the order quantity. The caption is entered in the map
// before PlaceFigure is called, since that looks it up with `at`, which throws for an item that
// was not added here.
VQCtrlGroup_Item& OrderPanel::AddFigure(std::string_view caption, const CRect& place)
{
    VQCtrlGroup_Item& label = m_group.AddLabel(caption);
    VQCtrlGroup_Item& figure = m_group.AddLink("0", 0);
    m_figureCaptions[&figure] = &label;
    PlaceFigure(figure, place);
    return figure.OnChange([this, &figure] {
        m_quantity = ToDouble(figure.GetText());
        ShowInput();
    });
}

void OrderPanel::PlaceFigure(VQCtrlGroup_Item& figure, const CRect& place)
{
    VQCtrlGroup_Item& caption = *m_figureCaptions.at(&figure);
    CRect rest = place;
    // The caption takes the width of its text and two pixels more; the figure gets what is left of
    // the place.
    caption.Place(rest.CutLeft(CFont(13).TextWidth(caption.GetText()) + 2));
    figure.Place(rest);
}

// The result tells the caller whether a button took the key; with the focus elsewhere nothing is
// run.
bool OrderPanel::PressFocusedButton()
{
    const auto button = m_buttons.find(m_group.GetFocusItem());
    if (button == m_buttons.end())
        return false;
    button->second();
    return true;
}

void OrderPanel::OnDraw(CDC& dc)
{
    CVQWnd_Base::OnDraw(dc);
    if (m_quoteLine.IsRectEmpty())
        return;
    dc.SelectObject(CFont(13, FontStyle::Bold));
    CRect line = m_quoteLine.Deflated(5, 0);
    // An option's name is longer than its place: it ends in "…" rather than in half a character.
    dc.DrawText(m_quote.name, line.CutLeft(68), DT_CELL_LEFT | DT_END_ELLIPSIS, Color::Black);
    // Without a last price only the name is drawn.
    if (m_quote[Field::Last] <= 0)
        return;
    const double change = m_quote[Field::Last] - m_quote[Field::PreviousClose];
    // The tolerance keeps the remainder of a subtraction from counting as a rise; an unchanged
    // price is drawn in green like a fall.
    const bool rose = change > 1e-7;
    dc.SetTextColor(rose ? TradeColor::Red : TradeColor::Green);
    dc.DrawText(Format("%.*f", m_quote.decimals, m_quote[Field::Last]), line.CutLeft(line.Width() / 2), DT_CELL_RIGHT);
    // A fall brings its own minus sign, so only a rise needs one added: from 10.00 to 10.25 it
    // reads +0.25.
    dc.DrawText(Format(rose ? "+%.*f" : "%.*f", m_quote.decimals, change), line, DT_CELL_RIGHT);
}

// An incomplete code is shown in the box but loads nothing.
void OrderPanel::SetStockCode(const SecurityKey& security)
{
    m_code.SetSecurity(security);
    if (m_code.IsComplete())
        LoadSecurity();
}

void OrderPanel::LoadSecurity(bool askMaxQuantity)
{
    const SecurityKey security = m_code.Security();
    if (security.code.empty())
        return;
    // For an unknown code m_quote becomes a placeholder and m_price keeps its value, which is why
    // TakeOverCode sets the price to 0 before it calls this.
    if (FollowSecurity(GetSafeHwnd(), m_quoteRequest, security, m_quote))
        m_price = m_quote[Field::Last];
    // With no price yet, RefreshQuoteLine will fill in the first one that arrives.
    m_awaitingPrice = m_price <= 0;
    m_code.SetSecurity({m_quote.market, m_quote.code});
    m_nameItem->SetText(m_quote.name);
    // The decimals are set before ShowInput writes the price, so that it appears in the security's
    // own format.
    m_priceItem->Control<CNumberEdit>().SetFormat(PriceFormat(m_quote.decimals));
    m_book.SetStockCode(m_quote.code, m_quote.market, GetSafeHwnd(), WM_MINIQUOTE_PRICE);
    ShowInput();
    if (askMaxQuantity)
        QueryMaxQuantity();
}

/// A code that was typed without Enter counts too, and never inherits the last security's price.
void OrderPanel::TakeOverCode()
{
    if (IsLoaded() || !m_code.IsComplete())
        return;
    m_price = 0;
    LoadSecurity();
}

void OrderPanel::RefreshQuoteLine()
{
    // The result can be ignored, because a failed lookup leaves the last quote standing.
    ReadQuoteAgain(m_quote);
    if (m_awaitingPrice && m_quote[Field::Last] > 0) {
        // The wait ends with the first price, even if the user has typed one meanwhile; theirs
        // then stays.
        m_awaitingPrice = false;
        if (m_price <= 0) {
            m_price = m_quote[Field::Last];
            ShowInput();
            QueryMaxQuantity();
        }
    }
    OnOrderInputChanged();
    Invalidate();
}

void OrderPanel::OnTimer(UINT id)
{
    if (id == kQuoteTimer && IsWindowVisible()) {
        // While the code box has the focus the user may still be typing, so the timer does not
        // take the code over until the focus has left it.
        if (!m_code.Window().HasFocus())
            TakeOverCode();
        RefreshQuoteLine();
    }
}

bool OrderPanel::OnVQProcessor(UINT command, CommandValue argument)
{
    if (command == charts::CODE_EDIT_TAKEN)
        OnNavigationKey(VK_RETURN);
    else if (command == quotes::FEED_NOTICE_PARTIAL || command == quotes::FEED_NOTICE_DONE ||
             command == quotes::DATA_NOTIFY_RELOAD)
        RefreshQuoteLine();
    else
        return CVQWnd_Base::OnVQProcessor(command, argument);
    return true;
}

LRESULT OrderPanel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_MINIQUOTE_PRICE)
        return CVQWnd_Base::OnMessage(message, wParam, lParam);
    // wParam carries the address of a quote and lParam the number of the price in it. The price is
    // copied out here and the address is not kept.
    m_price = reinterpret_cast<const stock_hq*>(wParam)->price(static_cast<int>(lParam));
    // A price taken from the book is the order's price: a window that may follow the book stops following.
    if (m_followLabel)
        SetPriceFollow(PriceFollow::Limit);
    ShowInput();
    m_group.SetFocusItem(m_priceItem);
    // The focus stays in the price box, whose leaving would otherwise be the first to ask at the new price.
    QueryMaxQuantity();
    return 1;
}

// Call this after changing m_price, m_quantity or a flag in code: it carries the members to the
// controls, then lets what depends on the input follow.
void OrderPanel::ShowInput()
{
    m_group.UpdateData(false);
    OnOrderInputChanged();
    Invalidate();
}

void OrderPanel::ClearOrderInput()
{
    m_price = 0;
    // A locked quantity survives the clearing, so the next order starts with it.
    if (!m_quantityLocked)
        m_quantity = 0;
    ShowInput();
}

// With `withinLimits`, an empty price starts at the last price and a step stops at the day's
// limit: with an upper limit of 11.00, a step up from 10.99 gives 11.00 and the next one stays
// there. A limit of 0 counts as none.
void OrderPanel::StepPrice(bool up, bool withinLimits)
{
    const VQPROPERTY_FORMAT format = PriceFormat(m_quote.code.empty() ? 2 : m_quote.decimals);
    const double limit = m_quote[up ? Field::UpperLimit : Field::LowerLimit];
    if (withinLimits && m_price <= 0)
        m_price = m_quote[Field::Last];
    else if (withinLimits && limit > 0)
        m_price = up ? std::min(m_price + format.step, limit) : std::max(m_price - format.step, limit);
    else
        m_price += up ? format.step : -format.step;
    m_price = format.Limit(m_price);
    ShowInput();
}

void OrderPanel::StepQuantity(bool up)
{
    const double step = GetQuantityStep(m_quantity, up);
    m_quantity = std::clamp(m_quantity + (up ? step : -step), 0.0, kLargestQuantity);
    ShowInput();
}

bool OrderPanel::PreTranslateMessage(MSG& message)
{
    if (message.message != WM_KEYDOWN)
        return false;
    // The group sees only those keys that OnNavigationKey has not used.
    return OnNavigationKey(static_cast<UINT>(message.wParam)) || m_group.PreTranslateMessage(message);
}

// The match is by code alone. A security that is not held gives an empty record, so
// ExchangeRefusal compares the code again before it uses the quantity.
tagAns_Fun1023_1 OrderPanel::Position() const
{
    const auto positions = m_account.Rows<tagAns_Fun1023_1>();
    const auto found =
        std::ranges::find_if(positions, [this](const auto& position) { return position.szCode == m_quote.code; });
    return found == positions.end() ? tagAns_Fun1023_1{} : *found;
}

void OrderPanel::AskMaxQuantity(char side)
{
    if (m_quote.code.empty())
        return;
    const QueryId query{FUN_STOCK_MAX_QTY, side == SIDE_BUY ? SUB_BUY : SUB_SELL};
    const int price = PriceToInt(m_price);
    m_account.Ask(query, StockMaxQtyParam{m_quote.code, m_quote.market, side, price}, this);
    // A buy at no price is not asked about, so no answer comes to take the figure of the price before away.
    if (side == SIDE_BUY && price <= 0)
        OnFiguresChanged(query);
}

std::int64_t OrderPanel::MaxQuantity(int sub) const
{
    const auto row = m_account.FirstRow<tagAns_Fun1014>(sub);
    // The wide field is preferred where it is above zero, else the narrow one counts: 0 and 500
    // give 500. Without an answer the result is 0.
    return !row ? 0 : row->llMaxQty > 0 ? std::int64_t{row->llMaxQty} : row->nMaxQty;
}

void OrderPanel::ShowPosition(VQCtrlGroup_Item& held, VQCtrlGroup_Item& available) const
{
    const tagAns_Fun1023_1 position = Position();
    held.SetText(std::to_string(position.nHoldQty));
    available.SetText(std::to_string(position.nAvailQty));
}

bool OrderPanel::ValidateOrder(double price)
{
    const auto refuse = [this](std::string_view reason) {
        VQMessageBox(this, reason, "下单失败");
        return false;
    };
    // m_price is what the box holds and `price` is what would be sent. They can differ when the
    // price follows the book, and both must be there.
    if (m_price <= kNothing || price <= kNothing)
        return refuse("委托价格错误！");
    if (!CheckQuantityBox(*this, m_group, *m_quantityItem, "委托数量"))
        return false;
    // The upper bound keeps the later casts of the quantity to int within range.
    if (m_quantity < 1 || m_quantity > std::numeric_limits<std::int32_t>::max())
        return refuse("委托数量错误！");
    if (quotes::GetQuoteByCode(m_quote.code, m_quote.market))
        return true;
    if (m_rules.refusesUnknownCode) {
        VQMessageBox(this, "证券代码非法，禁止委托", "下单失败", MB_ICONERROR);
        return false;
    }
    return VQMessageBox(this, "证券代码非法，是否继续委托？", "下单提示", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}

/// The requests of one plain order: the whole quantity, or, where the window caps a request, full ones and the rest.
std::vector<int> OrderPanel::RequestQuantities(int shares) const
{
    // A cap of 0 or less means no cap. With a cap of 1000, an order of 2500 becomes 1000, 1000 and
    // 500.
    const int most = m_rules.sharesPerRequest;
    if (most <= 0 || shares <= most)
        return {shares};
    return OrderPieces(shares, most);
}

std::optional<OrderPanel::CheckedOrder> OrderPanel::CheckOrder(const TicketAccount& sender, double price)
{
    // The account as it is logged in now: one logged out and in again while the ticket heard nothing is on a new link.
    if (!sender.LoggedIn() || !m_account.Current())
        return std::nullopt;
    if (!IsLoaded()) {
        // The price on the screen belongs to another security than the code does.
        m_price = 0;
        LoadSecurity();
        VQMessageBox(this, "证券代码已改变，请核对价格后再下单。", "下单失败");
        return std::nullopt;
    }
    // Taken before any question: quotes, keys and logins go on while a box is open.
    CheckedOrder order{sender.Link(), m_quote, m_quantity};
    if (!ValidateOrder(price))
        return std::nullopt;
    return order;
}

// True means that the requests went out, not that the broker accepted them; that comes later
// through OnOrderAnswer. A creditKind of 0 makes a plain stock order, the only kind that is split
// into pieces.
bool OrderPanel::PlaceOrder(char side, double price, char creditKind)
{
    const auto checked = CheckOrder(m_account, price);
    if (!checked)
        return false;
    const auto& [link, security, quantity] = *checked;
    if (const auto refusal = ExchangeRefusal(side, price, creditKind, *checked)) {
        VQMessageBox(this, *refusal, "下单失败");
        return false;
    }
    std::string question = Format(side == SIDE_BUY ? "买入品种：%s %s\n买入数量：%0.0f\n买入价格：%0.3f"
                                                   : "卖出品种：%s %s\n卖出数量：%0.0f\n卖出价格：%0.3f",
                                  security.code, security.name, quantity, price);
    if (m_rules.namesHolder)
        question = Format("股东代码：%s\n", HolderOf(*m_account.Current(), security)) + question;
    // Named first, as in every ticket's question: with several accounts logged in, the one that the order goes from.
    question = Format("账号：%s\n", m_account.Current()->szAcctNo) + question;
    if (!m_noConfirm && VQMessageBox(this, question, "下单确认", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return false;

    const auto shares = static_cast<int>(quantity);
    if (creditKind) {
        if (!m_account.Send(link, FUN_CREDIT_ORDER,
                            CreditOrderParam{security.code, security.market, MakeOrderGroupMark(), shares,
                                             PriceToInt(price), side, creditKind},
                            *this))
            return false;
        m_lastSent = SentInput{security.code.str(), m_price, m_quantity};
        return true;
    }
    std::vector<TRADEPARAM> requests;
    // Each piece is a request of its own, but all of them go out in one Send, over the link that
    // CheckOrder took before the question.
    for (const int each : RequestQuantities(shares))
        requests.emplace_back(
            StockOrderParam{security.code, security.market, MakeOrderGroupMark(), each, PriceToInt(price), side});
    if (!m_account.Send(link, FUN_STOCK_ORDER, requests, *this))
        return false;
    m_lastSent = SentInput{security.code.str(), m_price, m_quantity};
    // An empty text switches the log line off. A text that is set must take the code, the quantity
    // and the price, in this order.
    if (const std::string_view sent = side == SIDE_BUY ? m_rules.buySentLog : m_rules.sellSentLog; !sent.empty())
        LogTicketEvent(TicketLog::Success, Format(sent, security.code, quantity, price));
    return true;
}

std::optional<std::string> OrderPanel::ExchangeRefusal(char side, double price, char creditKind,
                                                       const CheckedOrder& order) const
{
    // A lending sale sells borrowed shares, so it is not measured against the holding.
    const bool lendingSale = creditKind == CREDIT_LENDING_SELL;
    const bool reduces = side == SIDE_SELL && !lendingSale;
    // The odd shares of a holding may go out only all together, which the available quantity tells.
    std::optional<std::int64_t> available;
    // Without a matching position the quantity stays unset, which is not the same as 0 available.
    if (const tagAns_Fun1023_1 position = Position(); reduces && position.szCode == order.security.code)
        available = +position.nAvailQty;
    // A plain buy is paid from the cash in yuan; a B share's currency, and credit, are the broker's to weigh.
    std::optional<double> funds;
    // The low byte of the type is compared, whatever the higher bytes hold. Of several rows in
    // yuan the first one counts.
    if (side == SIDE_BUY && !creditKind && (order.security.type & 0xFF) != SecurityType::BShare)
        for (const tagAns_Fun1023_0& row : m_account.Rows<tagAns_Fun1023_0>())
            if (row.cCurrency == CURRENCY_RMB && !funds)
                funds = +row.dAvailable;
    return LegRefusal({.quote = order.security,
                       .account = m_account.Current(),
                       .price = price,
                       .quantity = order.quantity,
                       .reduces = reduces,
                       .lendingSale = lendingSale,
                       .most = available,
                       .funds = funds,
                       .inPieces = !creditKind && RequestQuantities(static_cast<int>(order.quantity)).size() > 1});
}

bool OrderPanel::PlaceOptionOrder(const TicketAccount& options, std::string_view action, char side, char openClose,
                                  bool covered, double price)
{
    const auto checked = CheckOrder(options, price);
    if (!checked)
        return false;
    const auto& [link, option, quantity] = *checked;
    if (const auto refusal =
            LegRefusal({.quote = option, .account = options.Current(), .price = price, .quantity = quantity})) {
        VQMessageBox(this, *refusal, "下单失败");
        return false;
    }
    // The question names the option account that the order goes from, and the side where the action does not: a
    // covered open sells, a covered close buys.
    const bool namesSide = action.starts_with("买入") || action.starts_with("卖出");
    const std::string named =
        namesSide ? std::string(action) : Format("%s(%s)", action, side == SIDE_BUY ? "买入" : "卖出");
    // The decimals come from the quote and are held between 0 and 4 for the text; the price that
    // is sent does not depend on them.
    const std::string question =
        Format("账号：%s\n%s：代码%s %s\n数量：%0.0f\n价格：%0.*f", options.Current()->szAcctNo, named, option.code,
               option.name, quantity, std::clamp(int{option.decimals}, 0, 4), price);
    if (!m_noConfirm && VQMessageBox(this, question, "下单确认", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return false;
    // An option without contract data still goes on, with the default values for the underlying
    // and for call or put.
    const auto terms = option.contract.value_or(OPTION_CONTRACT_INFO{});
    const OptionOrderParam order{.kind = {.cDirection = side,
                                          .cOpenClose = openClose,
                                          .cHedge = HEDGE_SPECULATION,
                                          .cCovered = covered ? COVERED_YES : COVERED_NO,
                                          .cCallPut = terms.callOrPut,
                                          .cPriceType = PRICE_TYPE_LIMIT},
                                 .szCode = option.code.view(),
                                 .szMarket = option.market.view(),
                                 .szUnderlying = terms.underlyingCode.view(),
                                 .szOrderGroup = MakeOrderGroupMark(),
                                 .nPrice = PriceToInt(price),
                                 .nQty = static_cast<int>(quantity)};
    return options.Send(link, FUN_OPT_ORDER, order, *this);
}

void OrderPanel::OnNoConfirmClicked()
{
    // The box has already set the flag. It is taken back before the warning opens, so
    // confirmations stay on meanwhile, and only OK sets it again. Unticking finds the flag false
    // and asks nothing.
    if (m_rules.warnsOfNoConfirm && std::exchange(m_noConfirm, false))
        m_noConfirm = VQMessageBox(this, kNoConfirmWarning, "委托不确认", MB_OKCANCEL) == IDOK;
    ShowInput();
}

void OrderPanel::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    // What lParam holds depends on the function: for the order functions it leads to the answer,
    // for queries it is the sub-number. The account notices are therefore sorted out first.
    const auto function = static_cast<unsigned>(wParam);
    if (TicketAccount::ChangesAccount(wParam)) {
        m_accountIndex = m_account.ShowAccounts(*m_accountItem);
        OnFiguresChanged(std::nullopt);
        QueryMaxQuantity();
    } else if (function == FUN_STOCK_ORDER || function == FUN_CREDIT_ORDER || function == FUN_ETF_CREATE_REDEEM ||
               function == FUN_OPT_ORDER) {
        OnOrderAnswer(function, OrderAnswer(lParam));
    } else {
        OnFiguresChanged(QueryId{function, static_cast<int>(lParam)});
    }
    Invalidate();
}

void OrderPanel::OnOrderAnswer(unsigned function, const TRADEANSINFO& answer)
{
    if (Succeeded(answer.head)) {
        m_lastSent.reset();
        OnOrderAccepted(function);
    } else {
        // After the line that the request was sent, the log and the status bar tell that the broker refused it.
        LogTicketEvent(TicketLog::Failure, "委托失败！" + answer.head.szMessage.str());
        VQMessageBox(this, answer.head.szMessage, "失败");
        RestoreRefusedInput();
    }
    // The window can be destroyed while the message box is open; nothing of it may be touched
    // after that.
    if (!GetSafeHwnd())
        return;
    onOrderAnswered(function);
    m_group.SetFocusItem(m_quantityItem);
}

/// The panel was cleared when the order went out; a refused order gives back what the user typed, to be corrected
/// rather than typed again, unless the user has gone on to another order meanwhile.
void OrderPanel::RestoreRefusedInput()
{
    // The remembered input is used up even when it is not put back, so a later refusal cannot
    // bring back an older order.
    const auto sent = std::exchange(m_lastSent, std::nullopt);
    if (!sent || !GetSafeHwnd() || m_code.Text() != sent->code || m_price > kNothing)
        return;
    m_price = sent->price;
    m_quantity = sent->quantity;
    ShowInput();
}

double OrderPanel::FollowedPrice(char side) const
{
    if (m_follow == PriceFollow::Limit)
        return m_price;
    // A buy at the opposite price takes the ask, and at its own side the bid; for a sale it is the
    // other way round.
    const bool takesAsk = (side == SIDE_BUY) == (m_follow == PriceFollow::Opposite);
    return m_quote[takesAsk ? Field::AskPrice1 : Field::BidPrice1];
}

void OrderPanel::ChoosePriceFollow(CPoint at)
{
    CMenu menu;
    for (const PriceFollow follow : {PriceFollow::Limit, PriceFollow::Opposite, PriceFollow::Own})
        menu.Add(kPriceFollowNames[static_cast<int>(follow)], [this, follow] { SetPriceFollow(follow); })
            .Radio(follow == m_follow);
    menu.TrackPopupMenu(ClientToScreen(at), *this);
}

void OrderPanel::SetPriceFollow(PriceFollow follow)
{
    m_follow = follow;
    // The price box and the label that names the followed price take turns, so a price that would
    // not be used cannot be typed.
    m_priceItem->Show(follow == PriceFollow::Limit);
    if (m_followLabel)
        m_followLabel->SetText(kPriceFollowNames[static_cast<int>(follow)]).Show(follow != PriceFollow::Limit);
    ShowInput();
}

// The checks run from the panel's own state to the fund's definition, and the first failure ends
// the order. Most failures are logged and passed to `report`; a bad quantity or price and a
// refusal by the account open a box instead.
bool OrderPanel::PlaceEtfOrder(char kind, const std::function<void(std::string_view)>& report)
{
    const auto stop = [&](TicketLog level, std::string_view reason) {
        LogTicketEvent(level, "单笔委托：" + std::string(reason));
        report(reason);
        return false;
    };
    if (!m_account.Current())
        return stop(TicketLog::Failure, "获取底层数据失败！");
    if (!m_code.IsComplete() || m_quote.code != m_code.Text())
        return stop(TicketLog::Remark, "获取证券代码不正确！");
    if (!GetResourceClass(kFundBaskets))
        return stop(TicketLog::Failure, "获取ETF品种失败！");
    if (TypeOf(m_quote.type) != SecurityType::Etf)
        return stop(TicketLog::Failure, "查找ETF失败，无法执行申购赎回操作！");
    const auto definition = GetEtfDefinition(m_quote.code, m_quote.market, false);
    if (!definition)
        return stop(TicketLog::Failure, "获取清单详细失败！");
    if (m_quantity < 1 || m_quantity > std::numeric_limits<std::int32_t>::max() || m_price <= 0) {
        LogTicketEvent(TicketLog::Failure, "单笔委托：申购赎回数量或者价格小于等于0！操作失败！");
        VQMessageBox(this, "申购赎回数量或者价格不能小于等于0！", "确认", MB_ICONWARNING);
        return false;
    }

    if (const auto refusal = AccountRefusal(*m_account.LoggedIn(), m_quote.code.view(), m_quote.market.view())) {
        VQMessageBox(this, *refusal, "下单失败");
        return false;
    }
    const bool creates = kind == SIDE_ETF_CREATE;
    // Link and order are fixed before the question opens, so quotes and keys that arrive while it
    // is open do not change what is sent.
    const int link = m_account.Link();
    const EtfOrderParam order{"003",
                              definition->creationCode,
                              m_quote.market,
                              static_cast<int>(m_quantity),
                              PriceToInt(m_price),
                              kind,
                              GetEtfOrderKind(GetEtfCodeKind(m_quote.code))};
    const std::string question =
        Format(creates ? "申购代码: %s\n申购品种: %s\n买入数量: %.f\n买入价格: %.3f\n申购委托不能撤单"
                       : "赎回代码: %s\n赎回品种: %s\n赎回数量: %.f\n赎回价格: %.3f\n赎回委托不能撤单",
               order.szCode, m_quote.name, m_quantity, m_price);
    // The checkbox alone does not silence this question: the window's rules must extend it to ETF
    // orders as well.
    const bool asks = !m_noConfirm || !m_rules.noConfirmCoversEtfOrders;
    if ((asks && VQMessageBox(this, question, "确认", MB_YESNO | MB_ICONINFORMATION) != IDYES) ||
        !m_account.Send(link, FUN_ETF_CREATE_REDEEM, order, *this))
        return false;
    LogTicketEvent(TicketLog::Success, Format(creates ? "单笔委托申购ETF(代码: %s，数量: %d)请求已发送！"
                                                      : "单笔委托赎回ETF(代码: %s，数量: %d)请求已发送！",
                                              order.szCode, order.nQty));
    return true;
}

void LogTicketEvent(TicketLog level, std::string_view text)
{
    constexpr std::uint32_t kTradingEntry = 3;
    // The values are matched to the fields by position, so a change in the order of LOGENTRY has
    // to be followed here.
    const logbook::LOGENTRY entry{
        Clock::Today(), Clock::TimeOfDay(), logbook::LOG_SHOW, static_cast<std::uint32_t>(level), kTradingEntry, text,
        "003"};
    logbook::WriteLogEntries(&entry, 1);
}

}  // namespace tt::trading
