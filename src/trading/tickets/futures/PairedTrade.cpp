/*
 * Runs a two-legged futures ticket in which leg 0 buys one contract and leg 1 sells another, each
 * sent alone or both in one request. LoadLeg and RefreshQuotes fill a leg's quote, Reprice turns
 * it and the price mode into the price to send, and ShowPrices draws the result. A send passes
 * through TakeInput, Validate, OrderOf and PassesLegChecks before the question and the request.
 * Answers on availability return through OnFuturesAnswer, while TrackPairResults polls the reports
 * of a sent pair. An empty market in a leg's quote marks a leg without a known contract.
 */
#include "trading/tickets/futures/PairedTrade.h"

#include "base/Format.h"
#include "charts/analysis/api/StockCodeEdit.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/futures/Lists.h"
#include "trading/tickets/futures/Settings.h"

namespace tt::trading::futures {
namespace {

// OnTimer tells the pair's timer from the base class's by id alone, so the two values must differ.
// The interval below is in milliseconds.
constexpr UINT kFollowTimer = 1032, kPairTimer = 1105;
constexpr int kPairInterval = 1000;
/// Where the fields of each leg begin, and how wide they are.
constexpr int kLegLefts[] = {52, 214};
constexpr int kLegWidth = 110;
constexpr int kQuoteLineTop = 130, kDigitWidth = 8, kSlashWidth = 12;

// The result serves twice: as the sub-number that tells the two legs' availability requests apart,
// and as the index into kLegLefts. Both uses need the two sides to give different values, and the
// second needs them within the array.
int SubOf(char side)
{
    return side == SIDE_BUY ? SUB_BUY : SUB_SELL;
}

}  // namespace

CVQWnd_PairedTrade::CVQWnd_PairedTrade(TicketAccount& account, bool& noConfirm)
    : FuturesOrderWindow(account, noConfirm, kFollowTimer)
{
}

CVQWnd_PairedTrade::~CVQWnd_PairedTrade()
{
    // The code boxes die before the group and lose the focus as they go.
    m_group.SetObserver(nullptr);
}

// The handlers capture legs by reference. That holds because m_legs is an array inside the window,
// so its elements never move while the window exists.
void CVQWnd_PairedTrade::CreateCtrl()
{
    using namespace TradeColor;
    m_group.SetObserver(this);
    Leg& buy = m_legs[0];
    Leg& sell = m_legs[1];
    AddAccountBox([this] { AskAvailable(); });
    m_hedgeItem =
        &m_group.AddCombo(kHedges, &m_hedgeIndex).Place({214, 10, 324, 30}).OnChange([this] { AskAvailable(); });
    m_group.AddLabel("方式").Place({10, 35, 42, 55});
    for (Leg& leg : m_legs) {
        const int left = kLegLefts[SubOf(leg.side)];
        // The order of the entries is fixed by Leg::OpenClose, which reads index 0 as opening and
        // any other as closing.
        leg.directionItem =
            &m_group.AddCombo({ActionText(leg.side, OFFSET_OPEN), ActionText(leg.side, OFFSET_CLOSE)}, &leg.direction)
                 .Place({left, 35, left + kLegWidth, 55})
                 .OnChange([this, &leg] {
                     ShowPrices();
                     AskAvailableAnew(leg);
                 });
    }
    m_group.AddLabel("代码").Place({10, 60, 42, 80});
    for (Leg& leg : m_legs) {
        const int left = kLegLefts[SubOf(leg.side)];
        leg.codeItem = &m_group.AddEditWindow(leg.code.Create(*this, CodeBox::Kinds::IndexFutures))
                            .Place({left, 60, left + 94, 80});
        leg.menuItem =
            &m_group.AddButton("▼", 0).Place({left + 95, 60, left + kLegWidth, 80}).OnChange(Command([this, &leg] {
                ChooseContract(leg);
            }));
        if (leg.side == SIDE_BUY)
            m_group.AddButton("<==>", 0).Place({172, 60, 204, 80}).OnChange(Command([this] { Swap(); }));
    }
    for (Leg& leg : m_legs) {
        const int left = kLegLefts[SubOf(leg.side)];
        leg.availableItem = &m_group.AddLabel("可开：").SetTextColor(Blue).Place({left, 85, left + kLegWidth, 104});
    }
    m_group.AddLabel("数量").Place({10, 105, 42, 125});
    for (Leg& leg : m_legs) {
        const int left = kLegLefts[SubOf(leg.side)];
        leg.quantityItem =
            &m_group.AddNumber(&leg.quantity, {0, kLargestQuantity, 0, 1}).Place({left, 105, left + kLegWidth, 125});
    }
    m_lockItem = &m_group.AddCheck(" ", &m_quantityLocked).Place({176, 106, 196, 126}).OnChange(Command([this] {
        OnLockChanged();
    }));
    for (Leg& leg : m_legs) {
        // The handler reads the quote when the link is clicked, not when it is built, so a click
        // takes the price that the leg holds at that moment.
        const auto pick = [this, &leg](int field) {
            return Command([this, &leg, field] { PickPrice(leg, leg.quote[field]); });
        };
        leg.bidItem = &m_group.AddLink("0.0", 0).OnChange(pick(Field::BidPrice1));
        leg.slashItem = &m_group.AddLabel("/");
        leg.askItem = &m_group.AddLink("0.0", 0).OnChange(pick(Field::AskPrice1));
    }
    m_priceButton = &m_group.AddButton("价格", 0).SetTextColor(Blue).Place({10, 145, 42, 175}).OnChange(Command([this] {
        ChooseModeFromMenu(*this, m_priceButton->GetRect(), m_mode,
                           [this](FuturesPriceMode mode) { ChooseMode(mode); });
    }));
    // The price field and the mode label share one rectangle. ShowLegFields keeps exactly one of
    // them visible, depending on whether the leg is fixed.
    for (Leg& leg : m_legs) {
        const int left = kLegLefts[SubOf(leg.side)];
        const CRect place{left, 150, left + kLegWidth, 170};
        leg.priceItem = &m_group.AddNumber(&leg.price, {0, kLargestPrice, 1, 0.2}).Place(place);
        leg.modeLabel = &m_group.AddLabel({}).Place(place).Show(false);
    }
    const auto orderButton = [this](std::string_view caption, COLORREF color, int left, std::function<void()> press) {
        return &m_group.AddButton(caption, 0)
                    .SetFont(kTwoLineFont)
                    .SetTextColor(color)
                    .Place({left, 183, left + 77, 220})
                    .OnChange(Command(std::move(press)));
    };
    buy.button = orderButton("买入开仓\n0.0", Red, 50, [this] { SendLeg(m_legs[0]); });
    m_bothButton = orderButton("同时下单\n0.0", Blue, 157, [this] { SendPair(); });
    sell.button = orderButton("卖出开仓\n0.0", Green, 264, [this] { SendLeg(m_legs[1]); });
    buy.nameItem = &m_group.AddLabel({}).Place({50, 222, 127, 242});
    m_spreadItem = &m_group.AddLabel("0").SetTextColor(Blue).Place({157, 222, 234, 242});
    sell.nameItem = &m_group.AddLabel({}).Place({264, 222, 341, 242});
    // Comes after all the items are made, since it writes to the buttons, the quote links and the
    // spread label through their pointers.
    ShowPrices();
    m_account.Observe(*this, {});
}

// The action may open a box or a menu, and the window can be destroyed before it returns. The
// handle is therefore tested again before both legs ask for availability.
std::function<void()> CVQWnd_PairedTrade::Command(std::function<void()> action)
{
    return [this, action = std::move(action)] {
        action();
        if (GetSafeHwnd())
            AskAvailable();
    };
}

void CVQWnd_PairedTrade::ResetCtrlPos(const CRect&)
{
    for (Leg& leg : m_legs)
        PlaceQuoteLine(leg);
}

void CVQWnd_PairedTrade::OnDestroy()
{
    for (Leg& leg : m_legs)
        quotes::ReleaseRequest(leg.quoteRequest);
}

// Works on the active leg, which OnSetFocusItem keeps. A code shorter than a full one is put in
// the box but loads nothing; TakeInput loads it before a send if it still differs from the quote's
// code.
void CVQWnd_PairedTrade::SetStockCode(const SecurityKey& security)
{
    m_activeLeg->code.SetSecurity(security);
    if (security.code.size() >= CodeBox::kCodeLength)
        LoadLeg(*m_activeLeg);
}

// Takes the contract from the code box and replaces the quote and the price, so a price typed for
// the previous contract never carries over. A known contract starts at its last price; an empty or
// unknown code leaves the price at 0 and the market empty, which stops later refreshes and
// availability requests for the leg.
void CVQWnd_PairedTrade::LoadLeg(Leg& leg)
{
    const SecurityKey security = leg.code.Security();
    leg.price = 0;
    if (security.code.empty()) {
        leg.quote = {};
    } else if (const auto quote = quotes::GetQuoteByCode(security.code, security.market)) {
        leg.quote = *quote;
        // The previous request id goes in and the new one is kept, so the leg holds a single id
        // for OnDestroy to release.
        leg.quoteRequest = FollowQuote(GetSafeHwnd(), leg.quoteRequest, leg.quote);
        leg.price = leg.quote[Field::Last];
    } else {
        // Kept as typed, for the question whether to order an unknown code at all.
        leg.quote = {.code = security.code, .decimals = 3};
    }
    leg.nameItem->SetText(leg.quote.name);
    // Decimals and step belong to the contract, so the field's format is set before UpdateData
    // writes the new price into it.
    leg.priceItem->Control<CNumberEdit>().SetFormat({0, kLargestPrice, leg.quote.decimals, Tick(leg.quote)});
    m_group.UpdateData(false);
    Reprice();
    AskAvailableAnew(leg);
}

// Reads both quotes again and reprices, on each push of quotes, on a change of mode and before a
// send. Legs without a known contract are skipped here but still pass through Reprice.
void CVQWnd_PairedTrade::RefreshQuotes()
{
    for (Leg& leg : m_legs) {
        if (leg.quote.market.empty())
            continue;
        ReadQuoteAgain(leg.quote);
        // A contract loaded before its first trade has no last price to start from. The first one
        // that arrives fills the field; a price that is already there is left alone. The small
        // threshold treats a rounding remainder as zero.
        if (leg.price <= 0.000005 && leg.quote[Field::Last] > 0) {
            leg.price = leg.quote[Field::Last];
            m_group.UpdateData(false);
            AskAvailable(leg);
        }
    }
    Reprice();
}

// Applies one mode to both legs and so ends any mix that PickPrice made. In the fixed mode both
// legs use their own fields; in the others neither does. Only the market mode changes the order
// type from limit.
void CVQWnd_PairedTrade::ChooseMode(FuturesPriceMode mode)
{
    m_mode = mode;
    m_priceType = mode == PRICE_MARKET ? PRICE_TYPE_MARKET : PRICE_TYPE_LIMIT;
    for (Leg& leg : m_legs)
        leg.fixed = mode == PRICE_FIXED;
    ShowLegFields();
    RefreshQuotes();
}

// Derives the price to send for each leg. A fixed leg sends its own field; another takes the buy
// or the sell price of the mode, according to its side. Run it after any change to mode, quote or
// typed price, or the buttons and orders keep the old figure.
void CVQWnd_PairedTrade::Reprice()
{
    for (Leg& leg : m_legs) {
        const SidePrices followed = PricesOfMode(m_mode, leg.quote, leg.price);
        leg.sendPrice = leg.fixed ? leg.price : leg.side == SIDE_BUY ? followed.buy : followed.sell;
    }
    ShowPrices();
}

void CVQWnd_PairedTrade::ShowLegFields()
{
    for (Leg& leg : m_legs) {
        leg.priceItem->Show(leg.fixed).Enable(leg.fixed);
        leg.modeLabel->SetText(ModeText(m_mode)).Show(!leg.fixed);
    }
}

// Redraws what depends on prices, without changing any. It relies on sendPrice being current, so
// callers set it first, through Reprice or directly.
void CVQWnd_PairedTrade::ShowPrices()
{
    const Leg& buy = m_legs[0];
    const Leg& sell = m_legs[1];
    for (Leg& leg : m_legs) {
        const bool atMarket = m_mode == PRICE_MARKET && !leg.fixed;
        leg.button->SetText(OrderCaption(leg.Action(), leg.sendPrice, leg.quote.decimals, atMarket));
        leg.bidItem->SetText(Format("%0.*f", leg.quote.decimals, leg.quote[Field::BidPrice1]));
        leg.askItem->SetText(Format("%0.*f", leg.quote.decimals, leg.quote[Field::AskPrice1]));
        PlaceQuoteLine(leg);
    }
    // The difference is shown with the finer precision of the two contracts and at least one
    // decimal: legs with 1 and 3 decimals give 3.
    const int decimals = std::max({int{buy.quote.decimals}, int{sell.quote.decimals}, 1});
    // The button shows the sell price minus the buy price as they would be sent: selling at 4010.0
    // and buying at 4000.4 shows 9.6. The spread label below uses the book instead, whatever the
    // mode.
    m_bothButton->SetText(Format("  同时下单  \n%0.*f", decimals, sell.sendPrice - buy.sendPrice));
    // What selling the second and buying the first at the book would give; the other side where one is empty.
    const auto best = [](const stock_hq& quote, int first, int second) {
        return quote[first] != 0 ? quote[first] : quote[second];
    };
    // With a bid of 3990.2 on the second contract and an ask of 4000.4 on the first, this gives
    // -10.2. If that ask is 0, the first contract's bid stands in for it.
    const double spread =
        best(sell.quote, Field::BidPrice1, Field::AskPrice1) - best(buy.quote, Field::AskPrice1, Field::BidPrice1);
    m_spreadItem->SetText(Format("%0.*f", decimals, spread));
    Invalidate();
}

// The bid's width follows its text, so the slash and the ask move with it. In the left leg
// "4000.2" has 6 characters: the bid spans 52 to 100, the slash 100 to 112, and the ask 112 to
// 178.
void CVQWnd_PairedTrade::PlaceQuoteLine(Leg& leg)
{
    const int left = kLegLefts[SubOf(leg.side)];
    const int bidRight = left + kDigitWidth * static_cast<int>(leg.bidItem->GetText().size());
    leg.bidItem->Place({left, kQuoteLineTop, bidRight, kQuoteLineTop + 20});
    leg.slashItem->Place({bidRight, kQuoteLineTop - 2, bidRight + kSlashWidth, kQuoteLineTop + 18});
    leg.askItem->Place({bidRight + kSlashWidth, kQuoteLineTop, left + kLegWidth + 16, kQuoteLineTop + 20});
}

// Fixes one leg at a price clicked in its quote line, while the other may go on following the
// mode. A price of 0, as an empty side of the book gives, is ignored.
void CVQWnd_PairedTrade::PickPrice(Leg& leg, double price)
{
    if (price <= 0)
        return;
    leg.fixed = true;
    leg.price = price;
    // Once both legs are fixed, no leg follows the mode any more. The panel then changes to the
    // fixed mode and to limit orders, so a former market mode does not stay behind.
    if (m_legs[0].fixed && m_legs[1].fixed) {
        m_mode = PRICE_FIXED;
        m_priceType = PRICE_TYPE_LIMIT;
    }
    ShowLegFields();
    m_group.UpdateData(false);
    Reprice();
    MoveFocus(leg.priceItem);
}

// Exchanges the contracts only: quantities and directions stay with their side, and prices restart
// from the newly loaded quotes. The fields are read first because LoadLeg writes the members back
// to the controls.
void CVQWnd_PairedTrade::Swap()
{
    m_group.UpdateData(true);
    const SecurityKey first = m_legs[0].code.Security();
    m_legs[0].code.SetSecurity(m_legs[1].code.Security());
    m_legs[1].code.SetSecurity(first);
    for (Leg& leg : m_legs)
        LoadLeg(leg);
}

void CVQWnd_PairedTrade::ChooseContract(Leg& leg)
{
    MoveFocus(leg.codeItem);
    leg.code.Window().GetEdit().SelectAll();
    ChooseContractFromMenu(*this, leg.codeItem->GetRect(), leg.code.Text(), [this, &leg](const std::string& code) {
        leg.code.SetSecurity({"CF", code});
        LoadLeg(leg);
        AskAvailable();
    });
}

// Steps to the neighbouring contract in the list. With no neighbour to go to, the leg, its price
// and its quote stay as they are.
void CVQWnd_PairedTrade::CycleContract(Leg& leg, bool forward)
{
    const std::string next = NextContract(IndexFuturesContracts(), leg.code.Text(), forward);
    if (next.empty())
        return;
    leg.code.SetSecurity({"CF", next});
    LoadLeg(leg);
    MoveFocus(leg.codeItem);
}

// Reading the controls comes first, as the check box's new state arrives in m_quantityLocked that
// way. On locking, a quantity of 0 becomes 1, since it can no longer be typed: 0 and 3 become 1
// and 3. Unlocking leaves both as they are.
void CVQWnd_PairedTrade::OnLockChanged()
{
    m_group.UpdateData(true);
    for (Leg& leg : m_legs) {
        leg.quantityItem->Enable(!m_quantityLocked);
        if (!m_quantityLocked)
            continue;
        // The focus must not stay in a field that has just been disabled, as the arrow and plus or
        // minus keys would still change its quantity.
        if (m_group.GetFocusItem() == leg.quantityItem)
            MoveFocus(FirstUsable({leg.priceItem, leg.button}));
        if (leg.quantity <= 0)
            leg.quantity = 1;
    }
    m_group.UpdateData(false);
}

void CVQWnd_PairedTrade::AskAvailable()
{
    for (Leg& leg : m_legs)
        AskAvailable(leg);
}

// Without a known contract nothing is asked and the figure is 0 at once. Otherwise the sub-number
// of the side goes along, by which OnFuturesAnswer finds the leg again.
void CVQWnd_PairedTrade::AskAvailable(Leg& leg)
{
    if (leg.quote.market.empty()) {
        leg.available = 0;
        ShowAvailable(leg);
        return;
    }
    m_account.Ask({FUN_FUT_MAX_QTY, SubOf(leg.side)},
                  FuturesMaxQtyParam{.cDirection = leg.side,
                                     .cOpenClose = leg.OpenClose(),
                                     .cHedge = HedgeFlag(m_hedgeIndex),
                                     .szCode = leg.quote.code.view(),
                                     .nPrice = FutPriceToTicks(leg.price),
                                     .cPriceType = m_priceType},
                  this);
}

void CVQWnd_PairedTrade::AskAvailableAnew(Leg& leg)
{
    // The figure of another contract, or of opening where the leg now closes, is no guide: blank until the answer.
    leg.available.reset();
    ShowAvailable(leg);
    AskAvailable(leg);
}

// No value and 0 mean different things: the first shows a blank while the answer is awaited, the
// second shows that nothing can be traded.
void CVQWnd_PairedTrade::ShowAvailable(Leg& leg)
{
    const std::string figure = leg.available ? std::to_string(*leg.available) : std::string();
    leg.availableItem->SetText(Format(leg.direction == 0 ? "可开：%s" : "可平：%s", figure));
}

/// The orders go at prices on the tick: the fields show the ones that go, not ones that are moved unseen.
void CVQWnd_PairedTrade::ShowPricesOnTick()
{
    bool moved = false;
    for (Leg& leg : m_legs) {
        // Legs that follow a mode are passed over: their price field is hidden and does not set
        // the price that goes.
        if (leg.fixed && PriceOnTick(leg.price) != leg.price) {
            leg.price = PriceOnTick(leg.price);
            moved = true;
        }
    }
    if (!moved)
        return;
    Reprice();
    m_group.UpdateData(false);
}

// The price type is the leg's own, not the panel's: a fixed leg is checked as a limit order even
// while the other goes at market.
bool CVQWnd_PairedTrade::Validate(Leg& leg)
{
    return ValidateOrder(*this, leg.quote,
                         IsSendablePrice(leg.PriceType(m_priceType), leg.sendPrice, leg.price, leg.quote),
                         leg.quantity);
}

// Builds the order from the leg as it stands now, so TakeInput must have run before. A market
// order carries a price of 0, through SentTicks.
FuturesOrderParam CVQWnd_PairedTrade::OrderOf(const Leg& leg, std::string_view group) const
{
    return FuturesOrderParam{.szCode = leg.quote.code.view(),
                             .szMarket = "CF",
                             .szOrderGroup = group,
                             .nQty = static_cast<int>(leg.quantity),
                             .nPrice = leg.SentTicks(m_priceType),
                             .cDirection = leg.side,
                             .cOpenClose = leg.OpenClose(),
                             .cHedge = HedgeFlag(m_hedgeIndex),
                             .cPriceType = leg.PriceType(m_priceType)};
}

// The order of steps matters: fields are read, changed codes loaded, quotes refreshed, and only
// then are typed prices put on the tick. A later load would bring in a price that skipped that
// step.
bool CVQWnd_PairedTrade::TakeInput(std::span<Leg> legs)
{
    if (!m_account.Current())
        return false;
    m_group.UpdateData(true);
    for (Leg& leg : legs) {
        // Catches a code that was typed but never loaded. Loading also replaces the typed price
        // with the contract's last one.
        if (leg.code.Text() != leg.quote.code.view())
            LoadLeg(leg);
    }
    RefreshQuotes();
    ShowPricesOnTick();
    return true;
}

// Sends one leg alone; the other is neither loaded from its code box nor validated.
void CVQWnd_PairedTrade::SendLeg(Leg& leg)
{
    if (!TakeInput(std::span(&leg, 1)))
        return;
    // Taken before any question, as it is logged in now: quotes and logins go on while a box is open.
    const ACCTINFO* sender = m_account.LoggedIn();
    const int link = sender->nLinkId;
    const std::string account = sender->szAcctNo.str();
    // A copy, because pushed quotes go on changing the leg's own quote while a question is open.
    const stock_hq contract = leg.quote;
    if (!Validate(leg))
        return;
    // The order is fixed before the questions, so what the user confirms is what is sent, even if
    // the leg's price moves in the meantime.
    const FuturesOrderParam order = OrderOf(leg, OrderGroupNow("004"));
    if (!PassesLegChecks(*this, std::span(&order, 1), std::span(&contract, 1), m_account.Rows<tagAns_Fun1115_1>(),
                         sender))
        return;
    const std::string action = leg.Action();
    if (!AcceptsBigOrder(*this, order.nQty))
        return;
    if (!m_noConfirm && VQMessageBox(this, OrderQuestion(action, contract, order.nQty, order.nPrice, account),
                                     "下单确认", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    if (m_account.Send(link, FUN_FUT_ORDER, order, *this))
        LogFuturesEvent(Format("%s(代码：%s, 价格：%.4f, 数量：%0.0f)请求已发送！", action, contract.code,
                               PriceFromInt(order.nPrice), double(order.nQty)),
                        order.szOrderGroup.view());
}

// Sends both legs as two records of one request. Each must validate and the contracts must differ
// before any question is asked; afterwards the pair is followed by timer until its reports are
// settled.
void CVQWnd_PairedTrade::SendPair()
{
    if (!TakeInput(m_legs))
        return;
    const ACCTINFO* sender = m_account.LoggedIn();
    const int link = sender->nLinkId;
    const std::string account = sender->szAcctNo.str();
    const Leg& buy = m_legs[0];
    const Leg& sell = m_legs[1];
    if (!Validate(m_legs[0]) || !Validate(m_legs[1]))
        return;
    // Both orders carry one order group, and their reports are told apart by the contract alone.
    if (buy.quote.code == sell.quote.code) {
        VQMessageBox(this, "配对交易的两个合约不能相同！", "下单失败", MB_ICONINFORMATION);
        return;
    }
    const std::string group = OrderGroupNow("004");
    const FuturesOrderParam orders[] = {OrderOf(buy, group), OrderOf(sell, group)};
    const stock_hq contracts[] = {buy.quote, sell.quote};
    // A leg that would be refused holds the other back: sent alone it would leave the pair half open.
    if (!PassesLegChecks(*this, orders, contracts, m_account.Rows<tagAns_Fun1115_1>(), sender))
        return;
    // Only a warning inside the question; it does not stop the order. With 2 available and 3
    // ordered it appears, while an availability not yet answered adds nothing.
    const auto shortOf = [](const Leg& leg, const FuturesOrderParam& order) {
        return leg.available && *leg.available < order.nQty ? "(可用数不足！)" : "";
    };
    const std::string question =
        Format("账号：%s\n%s：%s\n买入数量：%0.0f %s\n买入价格：%0.*f\n\n\n%s：%s\n卖出数量：%0.0f %s\n卖出价格：%0.*f",
               account, buy.Action(), CodeAndName(contracts[0].code.view(), contracts[0].name.view()),
               double(orders[0].nQty), shortOf(buy, orders[0]), contracts[0].decimals, PriceFromInt(orders[0].nPrice),
               sell.Action(), CodeAndName(contracts[1].code.view(), contracts[1].name.view()), double(orders[1].nQty),
               shortOf(sell, orders[1]), contracts[1].decimals, PriceFromInt(orders[1].nPrice));
    // Composed before the question opens, since it reads the legs' directions, which can change by
    // the time the answer is given.
    const std::string sent =
        Format("配对交易(%s：%s 买入数量：%0.0f 买入价格：%0.*f)(%s：%s 卖出数量：%0.0f 卖出价格：%0.*f)请求已发送！",
               buy.Action(), contracts[0].code, double(orders[0].nQty), contracts[0].decimals,
               PriceFromInt(orders[0].nPrice), sell.Action(), contracts[1].code, double(orders[1].nQty),
               contracts[1].decimals, PriceFromInt(orders[1].nPrice));
    if (!m_noConfirm && VQMessageBox(this, question, "下单确认", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    const TRADEPARAM records[] = {orders[0], orders[1]};
    if (!m_account.Send(link, FUN_FUT_ORDER, records, *this))
        return;
    LogFuturesEvent(sent, group);
    // Tracking begins before the timer, so that the first tick already finds the group and both
    // codes.
    m_pair.Track(group, {contracts[0].code.str(), contracts[1].code.str()});
    SetTimer(kPairTimer, kPairInterval);
    if (Settings().SwitchToCancellableAfterOrder)
        onOrderAnswered();
}

// Logs each outcome that the tracker settles on this tick and gathers the refusals into one
// message, so two refused legs open one box, not two.
void CVQWnd_PairedTrade::TrackPairResults()
{
    std::string refusals;
    for (const auto& outcome : m_pair.Settle(m_account.Rows<struExchangeOrderInfo>())) {
        const std::string order = Format("配对交易(代码：%s 合同号：%s)", outcome.code, outcome.contractNo);
        LogFuturesEvent(outcome.accepted ? order + "委托成功！" : order + "委托失败！" + outcome.text, m_pair.Group(),
                        !outcome.accepted);
        if (!outcome.accepted)
            refusals += Format("%s\r\n", outcome.text);
    }
    // Stopped before the box below, during which timer messages may still arrive. If one leg is
    // still unsettled the timer keeps running.
    if (!m_pair.IsTracking())
        KillTimer(kPairTimer);
    AskAvailable();
    if (!refusals.empty())
        VQMessageBox(this, refusals, "失败", MB_ICONINFORMATION);
}

void CVQWnd_PairedTrade::OnTimer(UINT id)
{
    if (id == kPairTimer)
        TrackPairResults();
    else
        FuturesOrderWindow::OnTimer(id);
}

// Other answers are ignored. The sub-number picks the leg, so the two answers may arrive in either
// order.
void CVQWnd_PairedTrade::OnFuturesAnswer(WPARAM wParam, LPARAM lParam)
{
    if (wParam == FUN_FUT_MAX_QTY && (lParam == SUB_BUY || lParam == SUB_SELL)) {
        Leg& leg = m_legs[lParam == SUB_BUY ? 0 : 1];
        const auto row = m_account.FirstRow<tagAns_Fun1104>(static_cast<int>(lParam));
        // An answer without a row counts as 0, and so does one that arrives after the leg has lost
        // its contract.
        leg.available = row && !leg.quote.market.empty() ? row->nMaxQty : 0;
        ShowAvailable(leg);
    }
}

// Focus on a control that LegOf does not know, such as the middle button, leaves the active leg
// unchanged.
void CVQWnd_PairedTrade::OnSetFocusItem(VQCtrlGroup_Item& item)
{
    if (Leg* leg = LegOf(&item))
        m_activeLeg = leg;
}

// A price typed by hand becomes the price to send at once, without waiting for the next Reprice.
// The field is only usable on a fixed leg, where Reprice would give the same result.
void CVQWnd_PairedTrade::OnItemValueChanged(VQCtrlGroup_Item& item)
{
    for (Leg& leg : m_legs) {
        if (&item == leg.priceItem) {
            leg.sendPrice = leg.price;
            ShowPrices();
        }
    }
}

// Finds the leg that owns a control among its code, quantity, price and button. The test for null
// keeps a missing focus from matching items that are not created yet.
CVQWnd_PairedTrade::Leg* CVQWnd_PairedTrade::LegOf(const VQCtrlGroup_Item* item)
{
    for (Leg& leg : m_legs) {
        for (const VQCtrlGroup_Item* own : {leg.codeItem, leg.quantityItem, leg.priceItem, leg.button}) {
            if (item && item == own)
                return &leg;
        }
    }
    return nullptr;
}

// Returns true when the key is used up. Forward keys lead through code, quantity, price and button
// of a leg; FirstUsable passes over a locked quantity or the price field of a leg that follows a
// mode.
bool CVQWnd_PairedTrade::OnKey(UINT key)
{
    Leg& buy = m_legs[0];
    Leg& sell = m_legs[1];
    VQCtrlGroup_Item* focus = m_group.GetFocusItem();
    Leg* leg = LegOf(focus);
    const bool onButton = focus == buy.button || focus == sell.button || (focus && focus == m_bothButton);
    const bool forward = (key == VK_TAB || key == VK_RETURN || key == VK_DOWN) && !IsCtrlDown();
    if (forward && leg && focus == leg->codeItem) {
        // Return starts a new entry with an empty quantity, while Tab and Down keep the old one.
        // LoadLeg then writes the 0 into the field.
        if (key == VK_RETURN && !m_quantityLocked)
            leg->quantity = 0;
        MoveFocus(FirstUsable({leg->quantityItem, leg->priceItem, leg->button}));
        LoadLeg(*leg);
        return true;
    }
    if (forward && leg && focus == leg->quantityItem)
        return MoveFocus(FirstUsable({leg->priceItem, leg->button})), true;
    if (forward && leg && focus == leg->priceItem)
        return MoveFocus(leg->button), true;
    if (key == VK_RETURN && onButton) {
        focus->Control<CButton>().Click();
        // The click may have run a whole send with its boxes, so the window is tested before the
        // focus goes back to the button.
        if (GetSafeHwnd())
            MoveFocus(focus);
        return true;
    }
    if ((key == VK_TAB || key == VK_DOWN) && onButton)
        return MoveFocus(focus == sell.button ? buy.codeItem : sell.codeItem), true;
    if (key == VK_UP) {
        // The way back, where alternatives are listed nearest first. From a code box Up goes to
        // the other leg's button, so the path closes into a ring.
        const std::map<VQCtrlGroup_Item*, VQCtrlGroup_Item*> back = {
            {buy.codeItem, sell.button},
            {buy.quantityItem, buy.codeItem},
            {buy.priceItem, FirstUsable({buy.quantityItem, buy.codeItem})},
            {buy.button, FirstUsable({buy.priceItem, buy.quantityItem, buy.codeItem})},
            {m_bothButton, buy.codeItem},
            {sell.codeItem, buy.button},
            {sell.quantityItem, sell.codeItem},
            {sell.priceItem, FirstUsable({sell.quantityItem, sell.codeItem})},
            {sell.button, FirstUsable({sell.priceItem, sell.quantityItem, sell.codeItem})}};
        const auto to = back.find(focus);
        if (to == back.end())
            return false;
        return MoveFocus(to->second), true;
    }
    if (key == VK_LEFT || key == VK_RIGHT) {
        const bool right = key == VK_RIGHT;
        if (onButton) {
            // The three buttons form a ring in both directions. The lookup cannot fail, because
            // onButton admits just these three.
            const std::map<VQCtrlGroup_Item*, VQCtrlGroup_Item*> rightwards = {
                {buy.button, m_bothButton}, {m_bothButton, sell.button}, {sell.button, buy.button}};
            const std::map<VQCtrlGroup_Item*, VQCtrlGroup_Item*> leftwards = {
                {buy.button, sell.button}, {sell.button, m_bothButton}, {m_bothButton, buy.button}};
            return MoveFocus((right ? rightwards : leftwards).at(focus)), true;
        }
        if (!leg)
            return false;
        m_group.UpdateData(true);
        if (focus == leg->codeItem) {
            MoveFocus((leg == &buy ? sell : buy).codeItem);
        } else if (focus == leg->priceItem) {
            leg->price = leg->sendPrice = StepPrice(leg->price, leg->quote, right);
        } else if (focus == leg->quantityItem) {
            // The arrows step by the contract's lot, at least 1, and stop at the limits: with a
            // lot of 1, Right turns 5 into 6 and Left leaves 0 at 0.
            const double unit = std::max(leg->quote.lotSize, 1);
            leg->quantity = std::clamp(leg->quantity + (right ? unit : -unit), 0.0, kLargestQuantity);
        }
        m_group.UpdateData(false);
        ShowPrices();
        return true;
    }
    // Plus and minus change the contract, the quantity or the price under the focus. On a leg's
    // button they are passed on unused.
    if ((IsPlus(key) || IsMinus(key)) && leg) {
        const bool up = IsPlus(key);
        m_group.UpdateData(true);
        if (focus == leg->codeItem)
            return CycleContract(*leg, up), true;
        if (focus == leg->quantityItem)
            leg->quantity = StepQuantity(leg->quantity, up);
        else if (focus == leg->priceItem)
            leg->price = leg->sendPrice = StepPrice(leg->price, leg->quote, up);
        else
            return false;
        m_group.UpdateData(false);
        ShowPrices();
        return true;
    }
    return false;
}

}  // namespace tt::trading::futures
