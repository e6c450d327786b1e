/*
 * Takes arbitrage positions on credit accounts from opening to closing and re-ordering. The open
 * pane sizes the current strategy's legs for an amount, the head list shows the book's positions
 * and makes the selected one current, and the close pane and RunRebuy work from the book's legs.
 * Their dialogs share one pattern: a LegOrderChoice is filled with legs in the order of the
 * engine's records, the dialog works out the orders, and records and orders are then paired by
 * index, so neither sequence may be rearranged. The windows follow the managers through observer
 * events, while timers repaint or ask again.
 */
#include "base/Calendar.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/HoldingText.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/TradeValues.h"
#include "trading/orderpricing/api/PriceModes.h"
#include "trading/strategy/desk/LegOrders.h"
#include "trading/strategy/desk/Windows.h"
#include "trading/strategy/engine/api/Helpers.h"
#include "trading/strategy/engine/api/StrategyAccounts.h"
#include "trading/strategy/engine/api/TradeSetMgr.h"
#include "trading/tickets/common/api/QueryList.h"
#include "trading/tickets/common/api/TicketAccount.h"

#include <algorithm>
#include <array>
#include <functional>
#include <type_traits>

namespace tt::strategy::desk {
namespace {

using trading::DeleteWhenConfirmed;
using trading::MayStartClosing;
using trading::OfferDeletion;

constexpr UINT kRefreshTimer = 1000, kFiguresTimer = 1001;
constexpr int kFiguresPeriod = 5000;
constexpr int kRefreshPeriod = 2000;
constexpr UINT IDC_OPEN = 40000, IDC_REFRESH = 40013;
constexpr COLORREF kRed = 0x0000FF, kBlue = 0xFF0000, kGreen = 0x008000, kOtherAccount = 0xB4B4B4;
constexpr COLORREF kLongTop = 0xEFEFFF, kLongBottom = 0xDFDFFF, kShortTop = 0xE1F8E7, kShortBottom = 0xDCEEDE;
// Counted in bytes, not characters: a Chinese character takes more than one, so such a name
// reaches the limit with few characters.
constexpr std::size_t kTabTitleBytes = 18;
constexpr int kBandHeight = 20, kActionColumn = 163, kLeastButtonHeight = 20;
/// A strategy in this state wants its text beside its positions; one in the warning state has the text in red.
constexpr std::int32_t kStrategyWarns = 1, kStrategyShowsText = 2;
constexpr std::string_view kLegsUnknown = "该头寸的明细无法读取，账户的委托和成交中也无其批号，各腿未知，不能平仓。"
                                          "请在其账户的持仓和融券负债中核对其证券，自行处理后删除该头寸。";

/// "2026/12/31 10:00:00"; nothing before the moment came.
std::string DateTimeText(int date, int time)
{
    if (date <= 0)
        return {};
    // The time is packed as hours, minutes and seconds: 93005 gives 93005 / 10000 = 9, 3005 / 100
    // = 30 and 5, shown as 09:30:05.
    return Format("%s %02d:%02d:%02d", DateText(date), time / 10000, time % 10000 / 100, time % 100);
}

// An amount of 12345678 shows as 1234.57. Zero and negative amounts show as a single space, so
// this suits values and sizes but not profits, which go through SignedOrBlank.
std::string InTenThousands(double value)
{
    return value > 0 ? Format("%0.2f", value / 10000) : std::string(" ");
}

// Only an exact zero is blank; a tiny result such as 0.001 still shows, as 0.00.
std::string SignedOrBlank(double value)
{
    return value != 0 ? Format("%0.2f", value) : std::string(" ");
}

// Gains are red and losses blue; zero gets colour 0, black.
COLORREF ProfitColor(double value)
{
    return value > 0 ? kRed : value < 0 ? kBlue : 0;
}

std::string AccountTypeText(int type)
{
    switch (static_cast<AcctType>(type)) {
    case ACCT_TYPE_STOCK: return "普通";
    case ACCT_TYPE_CREDIT: return "信用";
    case ACCT_TYPE_FUTURES: return "期货";
    // An option account has no text here and shows its number, as an unknown type does.
    case ACCT_TYPE_OPTION: break;
    }
    return std::to_string(type);
}

StrategyLegOrder OrderOf(const STRATEGYLEG& leg)
{
    return {.code = std::string(leg.code.view()),
            .name = std::string(leg.name.view()),
            .market = std::string(leg.market.view()),
            .weight = leg.proportion};
}

/// A copy of the engine's leg, with the order the dialog worked out for it.
template <class Leg>
Leg Ordered(Leg leg, const StrategyLegOrder& order, const SideOrders& side)
{
    // The leg came by value, so the caller's record stays as it was. Its side is replaced by the
    // one that the dialog's kind text stands for: a leg opened by a purchase leaves here as a sale
    // when the position is closed. A text that names no kind gives the default TradeKind.
    const TradeKind kind = GetTradeKindByText(side.kindText).value_or(TradeKind{});
    leg.side = kind.side;
    leg.creditKind = kind.creditKind;
    leg.orderQty = order.orderQty;
    leg.orderPrice = order.orderPrice;
    leg.limitState = order.limitState;
    // A strategy's leg also carries the quantity that the position is to reach.
    if constexpr (std::is_same_v<Leg, STRATEGYLEG>)
        leg.targetQty = order.quantity;
    return leg;
}

/// The request's settings of one side.
void Describe(const SideOrders& side, std::int32_t& mode, std::int32_t& offset, std::int32_t& function,
              FixedText<32>& kindText)
{
    // Writes one side into whichever four fields of the request the caller passes, so that the
    // long and the short side are translated alike. The mode goes out as a code and the offset in
    // steps, not as the dialog's table indexes.
    mode = side.PriceModeCode();
    offset = side.OffsetSteps();
    function = GetTradeKindByText(side.kindText).value_or(TradeKind{}).function;
    kindText = side.kindText;
}

/// The request takes what the dialog chose: whether legs at a limit may go, and how each side orders.
void TakeChoice(STRATEGYTLHEAD& request, const LegOrderChoice& chosen)
{
    request.upperLimitLegsAllowed = chosen.allowUpper;
    request.lowerLimitLegsAllowed = chosen.allowLower;
    Describe(chosen.longSide, request.longPriceMode, request.longPriceOffset, request.longFunction,
             request.longTradeKind);
    Describe(chosen.shortSide, request.shortPriceMode, request.shortPriceOffset, request.shortFunction,
             request.shortTradeKind);
}

/// The engine's records of a side's legs, each with the order that the dialog worked out for it.
template <class Legs, class RecordOf>
auto OrderedSide(const Legs& legs, const SideOrders& side, RecordOf recordOf)
{
    // The element type is worked out from recordOf without running it, so an empty side is fine
    // here. The reference is stripped because std::identity hands back a reference, and a vector
    // cannot hold those.
    std::vector<std::remove_cvref_t<decltype(recordOf(legs.front()))>> orders;
    // Leg and order are paired by index alone. side.legs must have at least as many entries as
    // legs, in the same order; the callers see to this by filling the choice from the same legs.
    for (std::size_t index = 0; index < legs.size(); ++index)
        orders.push_back(Ordered(recordOf(legs[index]), side.legs[index], side));
    return orders;
}

/// The open dialog's choices of the last opening, or the plain ones before the first.
LegOrderChoice OpeningChoice(const std::vector<STRATEGYLEG>& longLegs, const std::vector<STRATEGYLEG>& shortLegs,
                             StrategyTradeSets& settings)
{
    LegOrderChoice choice;
    // Legs at a limit are ordered unless the user unticks them; a halted one never is.
    choice.allowUpper = choice.allowLower = 1;
    choice.longSide = {.kindText = "直接买入", .kindChoices = {"直接买入", "融资买入"}};
    choice.shortSide = {.kindText = "融券卖出", .kindChoices = {"融券卖出"}};
    // The legs carry their code, name, market and weight but no quantity yet: an opening is sized
    // from the amount.
    std::ranges::transform(longLegs, std::back_inserter(choice.longSide.legs), OrderOf);
    std::ranges::transform(shortLegs, std::back_inserter(choice.shortSide.legs), OrderOf);
    const TRADESET_RECORD saved = settings.GetTradeSet();
    SavedChoice opening;
    std::ranges::copy(saved.open, opening.begin());
    // The saved choices go over the defaults set above, so those have to be in place first. They
    // are kept in the open part of the record; closing has its own.
    TakeSavedChoice(choice, opening);
    return choice;
}

/// The figures of a position that a close or a re-order dialog shows beside it; nothing once it is no longer the
/// current one.
std::optional<HeldFigures> HeldFiguresOf(StrategyPositionBook& positions, std::int64_t id)
{
    // The book's current position can change while a dialog is open. Comparing the id keeps the
    // figures of another position from appearing beside this one's legs.
    const auto current = positions.GetCurTLHead();
    if (!current || current->id != id)
        return std::nullopt;
    return HeldFigures{current->profit, current->longValue, current->shortValue};
}

/// Keeps the choices of a confirmed opening for the next one.
void SaveOpeningChoice(const LegOrderChoice& chosen, StrategyTradeSets& settings)
{
    // Reads the whole record, replaces its open part and writes it back, so that the saved closing
    // choices survive.
    TRADESET_RECORD record = settings.GetTradeSet();
    std::ranges::copy(SavedChoiceOf(chosen), std::begin(record.open));
    settings.SetTradeSet(record);
}

}  // namespace

// Builds the head of a new position from the strategy, the account and the confirmed choice. The
// strategy's date, time and state are copied in, so that the position can be shown with them
// without looking the strategy up.
STRATEGYTLHEAD OpenRequest(const STRATEGYHEAD& strategy, const trading::ACCTINFO& account, double amount,
                           const LegOrderChoice& chosen)
{
    STRATEGYTLHEAD request;
    request.openScale = amount;
    request.fundAccount = account.szAcctNo;
    request.accountType = ACCT_TYPE_CREDIT;
    request.strategyDate = strategy.updateDate;
    request.strategyTime = strategy.updateTime;
    request.strategyState = strategy.state;
    // The strategy's text becomes the position's prompt only in the state that asks for it;
    // otherwise the prompt keeps its default.
    if (strategy.state == kStrategyShowsText)
        request.prompt = strategy.text.view();
    TakeChoice(request, chosen);
    return request;
}

void StartRebuyFromHead(LegOrderChoice& choice, const STRATEGYTLHEAD& head)
{
    // The head stores codes and steps, while the dialog works with table indexes, so both are
    // looked up. An offset that the table does not have comes back negative and leaves the side's
    // own offset in place.
    const auto start = [](SideOrders& side, std::int32_t mode, std::int32_t offset) {
        side.mode = orderpricing::GetPriceModeIndex(orderpricing::PRICE_TABLE_PLAIN, mode);
        if (const int index = orderpricing::GetPriceOffsetIndex(orderpricing::OFFSET_TABLE_FLOAT, offset); index >= 0)
            side.offset = index;
    };
    start(choice.longSide, head.longPriceMode, head.longPriceOffset);
    start(choice.shortSide, head.shortPriceMode, head.shortPriceOffset);
}

void FollowLegs(LegOrderChoice& choice, std::span<const TLLeg> legs, std::span<const tagAns_Fun1025> working,
                bool opening)
{
    // One position per side in the choice, for the long and the short legs, since legs of both
    // sides come in one span.
    std::array<std::size_t, 2> next = {0, 0};
    for (const TLLeg& leg : legs) {
        const bool isLong = leg.row.list == LEG_LIST_LONG;
        std::vector<StrategyLegOrder>& side = isLong ? choice.longSide.legs : choice.shortSide.legs;
        std::size_t& index = next[isLong ? 0 : 1];
        // A side's index moves on only after a match. With A and B in the choice, the legs A, X, B
        // update both: X is compared with B, passed over, and B then matches. The legs must
        // therefore come in the order of the choice. An entry that finds no match keeps its last
        // quantity.
        if (index >= side.size() || side[index].code != leg.row.code.view())
            continue;
        // The head counts an opening and a closing apart, so the quantity left is read from the
        // field of the phase that the dialog was opened for.
        const int left = opening ? leg.row.toOpenQty : leg.row.toCloseQty;
        side[index++].quantity = RebuyQuantity(left, working, leg.row.code.view());
    }
}

std::string TabTitle(std::string_view name)
{
    // A name over 18 bytes is cut to at most 17 and gets no padding. Line ends left at the cut are
    // removed too, since the title is a single line.
    if (name.size() > kTabTitleBytes) {
        std::string_view cut = CutText(name, kTabTitleBytes - 1);
        while (!cut.empty() && (cut.back() == '\r' || cut.back() == '\n'))
            cut.remove_suffix(1);
        return std::string(cut);
    }
    // Shorter names are centred to a fixed 20 bytes. Five bytes give 6 before and 7 after, plus
    // one more space at each end; an empty name gives 20 spaces, which keeps an unnamed tab as
    // wide as a named one.
    const std::size_t before = (kTabTitleBytes - name.size()) / 2;
    const std::size_t after = kTabTitleBytes - name.size() - before;
    return std::string(before + 1, ' ') + std::string(name) + std::string(after + 1, ' ');
}

std::string PhaseText(const STRATEGYTLHEAD& head)
{
    // FormatTLProgress has no text for a position with nothing left to do, and such a position is
    // shown as closed.
    const std::string text = FormatTLProgress(head);
    return text.empty() ? std::string("平仓完成") : text;
}

// --- Legs of the current strategy ---

int StrategyOpenLegList::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    // The last price and the change are read at each paint, so that they follow the market between amounts.
    const trading::DeskQuotes& quotes = m_desk.quotes;
    // These functions live on in the columns after OnCreate returns. They refer to the desk's
    // quotes themselves, not to a local, so the quotes must outlive the list. Without a quote the
    // last close counts as 0.
    const auto lastClose = [&quotes](const STRATEGYLEG& leg) {
        const auto quote = quotes.Quote(leg.code.view(), leg.market.view());
        return quote ? quote->lastClose : 0.0;
    };
    const auto last = [&quotes](const STRATEGYLEG& leg) {
        return ReferencePrice(quotes, leg.code.view(), leg.market.view());
    };
    // Copies last and lastClose into itself, as do the colour function and the column below; a
    // reference to these locals would dangle once OnCreate returns.
    const auto change = [=](const STRATEGYLEG& leg) { return ChangePercent(last(leg), lastClose(leg)); };
    const auto byLastClose = [=](const STRATEGYLEG& leg, ListCell& cell) {
        // The cursor row keeps its own text colour, so that it stays readable on the cursor's
        // background.
        if (!cell.isCursor)
            cell.textColor = PriceColor(last(leg), lastClose(leg));
    };
    const std::vector<ListColumn<STRATEGYLEG>> columns = {
        {"代码", 56, [](const STRATEGYLEG& leg) { return leg.code.view(); }},
        {"名称", 72, [](const STRATEGYLEG& leg) { return leg.name.view(); }},
        {"权重", 56, [](const STRATEGYLEG& leg) { return Format("%0.1f%%", leg.proportion * 100); }},
        {"样本数量", 72, &STRATEGYLEG::targetQty},
        {"现价", 64, last, {.decimals = 3}, byLastClose},
        {"涨跌幅",
         64,
         [=](const STRATEGYLEG& leg) { return ChangeText(change(leg)); },
         {.align = ListAlign::Right},
         byLastClose},
    };
    EnableSort(false);
    SetHeadDef(columns);
    m_desk.strategies.RegObserver(GetSafeHwnd());
    SetTimer(kRefreshTimer, kRefreshPeriod);
    return 0;
}

void StrategyOpenLegList::OnTradeNotify(WPARAM event, LPARAM)
{
    const StrategyMgr& strategies = m_desk.strategies;
    if (event == STRATEGY_EVENT_LIST_READY) {
        // Keeps a copy of the side's legs, so that a later change of the amount can be worked out
        // without asking the strategies again.
        m_legs = m_side == LEG_LIST_LONG ? strategies.GetLongLegs() : strategies.GetShortLegs();
        Recalc();
    } else if (event == STRATEGY_EVENT_LIST_CHANGED && strategies.GetStrategyList().heads.empty()) {
        // A changed list clears the legs only when no strategy is left in it. In other cases the
        // legs stay until the next LIST_READY brings new content.
        m_legs.clear();
        Recalc();
    }
}

void StrategyOpenLegList::SetAmount(double amount)
{
    m_amount = amount;
    Recalc();
}

void StrategyOpenLegList::Recalc()
{
    // The list shows copies: the sample quantity is the list's own, not the engine's.
    std::vector<STRATEGYLEG> shown = m_legs;
    // Each quantity comes from the amount, the leg's weight and the reference price at this
    // moment. It is not worked out again at each paint, so it stands still while the price columns
    // beside it move.
    for (STRATEGYLEG& leg : shown)
        leg.targetQty =
            SampleQuantity(m_amount, leg.proportion, ReferencePrice(m_desk.quotes, leg.code.view(), leg.market.view()));
    SetListData(std::move(shown));
    Invalidate();
}

void StrategyOpenLegList::OnTimer(UINT id)
{
    if (id == kRefreshTimer)
        Invalidate();
}

void StrategyOpenLegList::LayOutBands(CDC& dc, CRect& area)
{
    const CRect band = area.CutTop(kBandHeight);
    const bool isLong = m_side == LEG_LIST_LONG;
    CVQDraw::draw_GradientFillNS(dc, band, isLong ? kLongTop : kShortTop, isLong ? kLongBottom : kShortBottom);
    // The count is that of the records in the list, so it follows SetListData and reads 0 after
    // the legs are cleared.
    dc.DrawText(Format(isLong ? "多头品种(%d)" : "空头品种(%d)", GetRecordCount()), band, DT_CELL_CENTER, 0);
}

// --- The open pane ---

StrategyOpenPane::StrategyOpenPane(const DeskServices& desk) : m_desk(desk) {}

void StrategyOpenPane::CreateCtrl()
{
    // The title starts as blanks of full width and gets its name when the first content arrives.
    m_tabBar.AddTabItem({.text = TabTitle({}), .id = 0});
    // The desk trades credit accounts only; the label says so beside their numbers.
    m_accountLabel = &m_group.AddLabel("信用交易").SetTextColor(kRed);
    // The order matters: the choice is held so that a refill can restore it, the current account
    // is set next, and the positions are marked against that new account. The figures are asked
    // for and the owner told last, when both can see the change.
    m_accounts = &m_group.AddCombo(m_accountChoices, &m_account).OnChange([this] {
        m_heldAccount.Hold(m_desk.accounts.GetAccounts(), m_account);
        m_desk.accounts.SetCurAcct(m_account);
        m_desk.positions.MarkCurAcctTLHeads();
        AskFigures(true);
        onAccountChanged();
    });
    m_refresh = &m_group.AddButton("刷新", IDC_REFRESH);
    m_amount = &m_group.AddEdit(&m_amountText).OnChange([this] { OnAmountChanged(); });
    m_unit = &m_group.AddLabel("万元");
    // Opening is off until a strategy's content has come.
    m_open = &m_group.AddButton("开仓", IDC_OPEN).SetFont({14, 1}).Enable(false);
    for (StrategyOpenLegList* list : {&m_long, &m_short}) {
        list->Create({}, this);
        list->Show();
    }
    m_desk.accounts.RegObserver(GetSafeHwnd());
    m_desk.strategies.RegObserver(GetSafeHwnd());
    // The figures' answers come through the account registry, not through the two observers above,
    // so the window registers for both functions there. Without this OnTradeNotify would not hear
    // of either answer.
    trading::CUserInfoMgr& registry = m_desk.accounts.Registry();
    registry.RegObj4Mgr(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS, GetSafeHwnd());
    registry.RegObj4Mgr(FUN_CREDIT_ASSET_DEBT, 0, GetSafeHwnd());
    SetTimer(kFiguresTimer, kFiguresPeriod);
    // These run last because they use the controls and the lists made above. FillAccounts also
    // calls onAccountChanged, so the owner must have set that before the pane is created.
    FillAccounts();
    OnAmountChanged();
}

std::string AccountFiguresText(const AccountFigures& figures)
{
    const auto amount = [](double yuan) {
        // 125000 shows as 12.50万. A figure that is zero, or so small that it is zero in effect,
        // shows dashes instead, as before the first answer; a negative one keeps its sign, since
        // its magnitude is tested. The margin is not treated this way and shows 0.00万.
        return std::abs(yuan) >= 0.00005 ? Format("%0.2f万", yuan / 10000) : std::string("-.--万");
    };
    return Format("资金余额:%s 可用:%s 市值:%s 总资产:%s 保证金:%0.2f万 担保比例:%s ", amount(figures.balance),
                  amount(figures.available), amount(figures.marketValue), amount(figures.totalAssets),
                  figures.margin / 10000, trading::GuaranteeRatioText(figures.guaranteeRatio));
}

void StrategyOpenPane::AskFigures(bool funds) const
{
    const StrategyAccounts& accounts = m_desk.accounts;
    // The timer leaves the funds out and asks for the debts alone; a change of account or account
    // list asks for both.
    if (funds)
        accounts.Ask(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS);
    accounts.Ask(FUN_CREDIT_ASSET_DEBT);
}

void StrategyOpenPane::OnTimer(UINT id)
{
    // A hidden pane asks for nothing, which spares the server a request every five seconds.
    if (id == kFiguresTimer && IsWindowVisible())
        AskFigures(false);
}

void StrategyOpenPane::OnDraw(CDC& dc)
{
    CVQWnd_Base::OnDraw(dc);
    // The line of figures ends where the account label begins, so the controls must have been
    // placed before it is drawn.
    const CRect line{168, 4, m_accountLabel->GetRect().left, 23};
    const std::string text = AccountFiguresText(m_figures);
    // A narrow pane takes the line whole in a smaller font before it cuts it.
    dc.SelectObject(CFont(12));
    // The text is measured in the font selected just above. If it still does not fit in the
    // smaller one, the drawing ends it with an ellipsis.
    if (dc.GetTextExtent(text).cx > line.Width())
        dc.SelectObject(CFont(11));
    dc.DrawText(text, line, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, 0);
}

void StrategyOpenPane::ResetCtrlPos(const CRect& r)
{
    m_accounts->Place({r.right - 105, r.top + 2, r.right - 5, r.top + 18});
    m_accountLabel->Place({r.right - 170, r.top + 2, r.right - 108, r.top + 20});
    m_refresh->Place({r.right - 155, r.top + 25, r.right - 110, r.top + 43});
    m_amount->Place({r.right - 155, r.top + 48, r.right - 42, r.top + 68});
    m_unit->Place({r.right - 40, r.top + 48, r.right - 5, r.top + 68});
    // A low pane shortens the button rather than covering the amount that it opens with.
    const int openTop = std::max(r.bottom - 71, r.top + 72);
    // With r.top at 0 and r.bottom at 200 the button runs from 129 to 195. At 100 it starts at 72,
    // below the amount, and ends at 95. At 90 it would be only 13 high, so its least height of 20
    // takes its bottom to 92, past the pane's edge.
    m_open->Place({r.right - 153, openTop, r.right - 10, std::max(r.bottom - 5, openTop + kLeastButtonHeight)});
    // The action column is taken off the width and the two lists share the rest. A pane 663 wide
    // gives each list a half of 250 and leaves 163 at the right for the controls.
    const int half = (r.Width() - kActionColumn) / 2;
    m_long.MoveWindow({r.left + 1, r.top + 24, r.left + half - 1, r.bottom - 4});
    m_short.MoveWindow({r.left + half + 1, r.top + 24, r.left + 2 * half - 1, r.bottom - 4});
}

void StrategyOpenPane::FillAccounts()
{
    m_accountChoices.clear();
    const std::vector<trading::ACCTINFO> accounts = m_desk.accounts.GetAccounts();
    for (const trading::ACCTINFO& account : accounts)
        m_accountChoices.emplace_back(account.szAcctNo.view());
    // The items go in before the choice is shown: UpdateData(false) below puts m_account into the
    // combo, and that index means something only in the new list.
    m_accounts->Control<CComboBox>().SetItems(m_accountChoices);
    // The account chosen stays while it is listed, wherever a login or a logout moved it; else the first.
    m_account = m_heldAccount.Restore(accounts, 0);
    // With no account listed the current account is left as it is. The positions are still marked
    // and the owner told, as both must follow a logout too.
    if (!m_accountChoices.empty())
        m_desk.accounts.SetCurAcct(m_account);
    m_group.UpdateData(false);
    m_desk.positions.MarkCurAcctTLHeads();
    AskFigures(true);
    onAccountChanged();
}

void StrategyOpenPane::OnAmountChanged()
{
    const double amount = ToDouble(m_amountText);
    // Compares numbers, not texts, so typing a trailing zero or a decimal point does not work out
    // both lists again.
    if (amount == m_lastAmount)
        return;
    m_lastAmount = amount;
    m_long.SetAmount(amount);
    m_short.SetAmount(amount);
}

void StrategyOpenPane::OnTradeNotify(WPARAM event, LPARAM)
{
    const StrategyAccounts& accounts = m_desk.accounts;
    if (event == FUN_FUNDS_AND_POSITIONS) {
        // A missing answer leaves the last figures.
        if (const auto funds = accounts.Rows<tagAns_Fun1023_0>(); !funds.empty()) {
            // A fill moves the funds and the debts together: the guarantee ratio is asked with the new funds rather
            // than left to its timer.
            if (funds.front().dBalance != m_figures.balance)
                AskFigures(false);
            // The old balance is compared above before it is overwritten here; the other way
            // round, a fill would never be noticed.
            m_figures.balance = funds.front().dBalance;
            m_figures.available = funds.front().dAvailable;
            m_figures.marketValue = funds.front().dMarketValue;
            m_figures.totalAssets = funds.front().dTotalAssets;
        }
        Invalidate();
    } else if (event == FUN_CREDIT_ASSET_DEBT) {
        // Unlike the funds, an empty answer here sets the margin and the ratio to 0 rather than
        // leaving the last ones.
        const auto assets = accounts.Rows<tagAns_Fun1056>();
        m_figures.margin = assets.empty() ? 0 : assets.front().dAvailMargin;
        m_figures.guaranteeRatio = assets.empty() ? 0 : assets.front().dMaintainRatio;
        Invalidate();
    } else if (event == trading::ACCTNOTIFY_WPARAM) {
        // A login or a logout changes the indexes in the account list, so the choices are rebuilt
        // and the held account is looked up again.
        FillAccounts();
    } else if (event == STRATEGY_EVENT_LIST_READY) {
        const STRATEGYHEAD strategy = m_desk.strategies.GetSelfStrategyInfo();
        // The event can come with no strategy of one's own chosen. The title and the button then
        // stay as they are.
        if (strategy.id.empty())
            return;
        m_tabBar.GetTabItem(0)->text = TabTitle(strategy.name.view());
        m_open->Enable(true);
        Invalidate();
    }
}

void StrategyOpenPane::OnCtrlGroupCommand(UINT id)
{
    if (id == IDC_OPEN) {
        Open();
    } else if (id == IDC_REFRESH) {
        const STRATEGYHEAD strategy = m_desk.strategies.GetSelfStrategyInfo();
        if (strategy.id.empty())
            return;
        // Loads the content of the strategy already shown; both ids and whether it is published
        // are needed to find it. The button comes back on below, as an earlier opening has turned
        // it off.
        m_desk.strategies.LoadStrategyContent({strategy.id, strategy.secondId}, strategy.published != 0);
        m_open->Enable(true);
    }
}

void StrategyOpenPane::Open()
{
    // Opens a position in four steps: the account and the number of positions are checked, the
    // dialog runs, its confirm function hands the orders to the book, and the choices are saved.
    // Leaving at a check or cancelling the dialog changes nothing.
    const auto account = m_desk.accounts.GetCurAcctInfo();
    if (!account) {
        VQMessageBox(this, "您还未登录账号!", "开仓失败", 0);
        return;
    }
    StrategyPositionBook& positions = m_desk.positions;
    // Checked before the dialog appears, so that the user does not fill it in for nothing. At
    // exactly kMostPositions the opening is already refused.
    if (positions.GetTLHeadList().size() >= kMostPositions) {
        VQMessageBox(this, "套利头寸已经超出最大限制，请删除套利后再进行开仓！", "开仓失败", MB_ICONWARNING);
        return;
    }
    const STRATEGYHEAD strategy = m_desk.strategies.GetSelfStrategyInfo();
    // Legs are copied before the dialog runs, since the lists may take up new content while it is
    // open. The choice and the engine's records must come from the same legs, or the pairing by
    // index would mix them up.
    const std::vector<STRATEGYLEG> longLegs = m_long.Legs(), shortLegs = m_short.Legs();
    LegOrderChoice choice = OpeningChoice(longLegs, shortLegs, m_desk.settings);

    LegOrderDialog dialog{.caption = Format("开仓 （信用账号：%s）", account->szAcctNo.view()),
                          .account = account->szAcctNo.str(),
                          .title = std::string(strategy.name.view()),
                          .confirmText = "确认开仓",
                          .hintAction = "确认开仓",
                          .amount = ToDouble(m_amountText),
                          .opening = true};
    // An empty string tells the dialog that the opening went through; any other is the refusal it
    // got. OpenTL gives 0 for a refusal and fills in the reason. Capturing the locals by reference
    // works because Run returns before this method does.
    dialog.confirm = [&](const LegOrderChoice& chosen, double amount) -> std::string {
        const STRATEGYTLHEAD request = OpenRequest(strategy, *account, amount, chosen);
        const auto longOrders = OrderedSide(longLegs, chosen.longSide, std::identity{});
        const auto shortOrders = OrderedSide(shortLegs, chosen.shortSide, std::identity{});
        std::string refusal;
        if (positions.OpenTL(request, longOrders, shortOrders, &refusal) == 0)
            return "开仓失败：" + refusal;
        return {};
    };
    if (!dialog.Run(m_desk, choice))
        return;
    // Reached only after a confirmed opening, so a cancelled dialog does not alter what the next
    // one starts with.
    SaveOpeningChoice(choice, m_desk.settings);
    // The use of a strategy is reported only for published ones.
    if (strategy.published) {
        const strategyfetch::Rqt_sps_used_info record = UsageRecord({strategy.id, strategy.secondId}, m_desk.accounts);
        m_desk.strategies.UploadUsedInfo(std::span(&record, 1));
    }
    // The new position has to be marked as the current account's before the lists can offer its
    // buttons.
    positions.MarkCurAcctTLHeads();
    // One content load opens at most one position.
    m_open->Enable(false);
}

// --- The positions ---

int StrategyHeadList::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    // The building block of the columns' colours: the functions below call it first and then add
    // their text colour. On a row of another account both background colours are replaced by grey.
    const auto greyOthers = [](const STRATEGYTLHEAD& head, ListCell& cell) {
        if (!head.ofCurrentAccount)
            cell.back1 = cell.back2 = kOtherAccount;
    };
    // Takes the function that reads the figure and returns the one that colours its cell, so that
    // the profit and its ratio share one rule. On the cursor row the text colour is left alone.
    const auto profit = [greyOthers](auto field) {
        return [greyOthers, field](const STRATEGYTLHEAD& head, ListCell& cell) {
            greyOthers(head, cell);
            if (!cell.isCursor)
                cell.textColor = ProfitColor(field(head));
        };
    };
    // A profit of 250 on 10000 opened gives 2.50. An opened amount of zero or less would make the
    // division meaningless, so it gives 0, which SignedOrBlank shows as blank.
    const auto ratio = [](const STRATEGYTLHEAD& head) {
        return head.openAmount > 0 ? head.profit / head.openAmount * 100 : 0.0;
    };
    using Column = ListColumn<STRATEGYTLHEAD>;
    // Most columns show a field of the position as a text, grey on another account's row.
    const auto figure = [greyOthers](std::string_view caption, double STRATEGYTLHEAD::*value,
                                     std::string (*text)(double)) -> Column {
        return {caption, 88, [value, text](const STRATEGYTLHEAD& head) { return text(head.*value); }, {}, greyOthers};
    };
    // A figure that the position's orders give: blank while a position read back has not taken them up, or its
    // account cannot tell them.
    const auto fromOrders = [](Column column) {
        return BlankWhileUnknown(std::move(column), [](const STRATEGYTLHEAD& head) { return !OrdersKnown(head); });
    };
    // Makes a date column from two fields of the head, passed as pointers to members, so that the
    // three moments below differ only in their captions and fields.
    const auto moment = [greyOthers](std::string_view caption, std::int32_t STRATEGYTLHEAD::*date,
                                     std::int32_t STRATEGYTLHEAD::*time) -> Column {
        return {caption,
                144,
                [date, time](const STRATEGYTLHEAD& head) { return DateTimeText(head.*date, head.*time); },
                {},
                greyOthers};
    };
    const std::vector<Column> columns = {
        // Marks the positions whose strategy has its text shown beside them, as the strategy list marks its own.
        {"平",
         32,
         [](const STRATEGYTLHEAD& head) { return std::string(head.strategyState == kStrategyShowsText ? "◆" : ""); },
         {},
         greyOthers},
        {"批号", 40, &STRATEGYTLHEAD::sequence, {}, greyOthers},
        {"策略名称", 152, [](const STRATEGYTLHEAD& head) { return head.strategyName.view(); }, {}, greyOthers},
        {"开仓规模(万)",
         88,
         [](const STRATEGYTLHEAD& head) {
             // An unknown size gets dashes, which tells it apart from a size of zero, shown blank.
             return head.scaleUnknown ? std::string("-.--") : InTenThousands(head.openScale);
         },
         {},
         greyOthers},
        {"交易状态",
         120,
         PhaseText,
         {},
         [greyOthers](const STRATEGYTLHEAD& head, ListCell& cell) {
             greyOthers(head, cell);
             if (!cell.isCursor)
                 cell.textColor = head.phase == TL_OPENING ? kRed : head.phase == TL_CLOSING ? kBlue : 0;
         }},
        fromOrders(figure("多头市值(万)", &STRATEGYTLHEAD::longValue, InTenThousands)),
        fromOrders(figure("空头市值(万)", &STRATEGYTLHEAD::shortValue, InTenThousands)),
        {"操作提示",
         88,
         [](const STRATEGYTLHEAD& head) { return head.prompt.view(); },
         {},
         [greyOthers](const STRATEGYTLHEAD& head, ListCell& cell) {
             greyOthers(head, cell);
             if (!cell.isCursor && head.strategyState == kStrategyWarns)
                 cell.textColor = kRed;
         }},
        fromOrders({"浮动盈亏",
                    88,
                    [](const STRATEGYTLHEAD& head) { return SignedOrBlank(head.profit); },
                    {},
                    profit([](const STRATEGYTLHEAD& head) { return head.profit; })}),
        fromOrders({"盈亏比(%)",
                    64,
                    [ratio](const STRATEGYTLHEAD& head) { return SignedOrBlank(ratio(head)); },
                    {},
                    profit(ratio)}),
        fromOrders(figure("多头盈亏", &STRATEGYTLHEAD::longProfit, SignedOrBlank)),
        fromOrders(figure("空头盈亏", &STRATEGYTLHEAD::shortProfit, SignedOrBlank)),
        fromOrders(figure("开仓金额(万)", &STRATEGYTLHEAD::openAmount, InTenThousands)),
        moment("开仓时间", &STRATEGYTLHEAD::openDate, &STRATEGYTLHEAD::openTime),
        fromOrders(figure("平仓金额(万)", &STRATEGYTLHEAD::closeAmount, InTenThousands)),
        moment("平仓时间", &STRATEGYTLHEAD::closeDate, &STRATEGYTLHEAD::closeTime),
        {"策略ID", 136, [](const STRATEGYTLHEAD& head) { return std::to_string(head.id); }, {}, greyOthers},
        moment("策略更新时间", &STRATEGYTLHEAD::strategyDate, &STRATEGYTLHEAD::strategyTime),
        {"交易账号", 104, [](const STRATEGYTLHEAD& head) { return head.fundAccount.view(); }, {}, greyOthers},
        {"账号类型", 72, [](const STRATEGYTLHEAD& head) { return AccountTypeText(head.accountType); }, {}, greyOthers},
    };
    EnableSort(false);
    SetHeadDef(columns);
    m_desk.positions.RegObserver(GetSafeHwnd());
    m_desk.strategies.RegObserver(GetSafeHwnd());
    SetTimer(kRefreshTimer, kRefreshPeriod);
    // Fills the list at once, for positions that were in the book before this window registered
    // would otherwise wait for the next event.
    Refill();
    return 0;
}

std::optional<STRATEGYTLHEAD> StrategyHeadList::SelectedHead() const
{
    // Returns a copy, because Refill replaces the list's data and a pointer into it would not
    // outlast that. Callers use the head after dialogs and refills.
    const STRATEGYTLHEAD* head = GetSelectedData<STRATEGYTLHEAD>();
    return head ? std::optional(*head) : std::nullopt;
}

void StrategyHeadList::Refill()
{
    StrategyPositionBook& positions = m_desk.positions;
    std::vector<STRATEGYTLHEAD> heads = positions.GetTLHeadList();
    // Looked up before the heads are moved into the list, as the vector is not to be read after
    // that.
    const bool hasCurrent = std::ranges::find(heads, positions.GetCurTLId(), &STRATEGYTLHEAD::id) != heads.end();
    SetListData(std::move(heads));
    // The positions restored at the start have none current yet: the first one is.
    if (!hasCurrent && GetRecordCount() > 0) {
        // The cursor has to move first, since SelectedHead reads the row under it. A position that
        // is already current keeps the cursor where the list has it.
        SetCursorLine(0);
        if (const auto head = SelectedHead())
            positions.SetCurTL(head->id);
    }
}

void StrategyHeadList::OnTradeNotify(WPARAM event, LPARAM)
{
    StrategyPositionBook& positions = m_desk.positions;
    if (event == STRATEGY_EVENT_TL_OPENED) {
        Refill();
        // The book lists the newest position last, so the last row is the one just opened, and it
        // becomes the current one.
        if (const int count = GetRecordCount(); count > 0) {
            SetCursorLine(count - 1);
            if (const auto head = SelectedHead())
                positions.SetCurTL(head->id);
        }
    } else if (event == STRATEGY_EVENT_LIST_CHANGED) {
        // Passes the strategies' new state on to the positions opened from them. The rows
        // themselves change with the next totals event.
        positions.UpdateTLHeads(m_desk.strategies.GetStrategyList().heads);
    } else if (event == STRATEGY_EVENT_TL_TOTALS || event == STRATEGY_EVENT_TL_DELETED) {
        Refill();
    }
}

void StrategyHeadList::OnChangedSelectItem(int line)
{
    // Refills and cursor moves report the same position again and again; only another id makes it
    // current. The id is stored before SetCurTL, so that an event which that call sets off does
    // not come back here for the same position.
    if (const STRATEGYTLHEAD* head = GetItemData<STRATEGYTLHEAD>(line); head && head->id != m_lastSelected) {
        m_lastSelected = head->id;
        m_desk.positions.SetCurTL(head->id);
    }
    CVQList_Base::OnChangedSelectItem(line);
}

void StrategyHeadList::OnTimer(UINT id)
{
    if (id == kRefreshTimer)
        Invalidate();
}

void StrategyHeadList::OnRButtonUp(UINT flags, CPoint point)
{
    CVQList_Base::OnRButtonUp(flags, point);
    const auto head = SelectedHead();
    // Deletion is offered only for a position of the current account and not while an earlier
    // deletion is still being asked about.
    OfferDeletion(*this, point, head && head->ofCurrentAccount && !m_deleting, [this] { Delete(); });
}

void StrategyHeadList::Delete()
{
    const auto head = SelectedHead();
    // The flag is tested and set in one go, after the check for a head, so a call without a
    // selection leaves it clear. The confirmation lets window messages through, and without the
    // flag a second right click could start another deletion under the first.
    if (!head || std::exchange(m_deleting, true))
        return;
    const int line = GetCursorLine();
    StrategyPositionBook& positions = m_desk.positions;
    if (DeleteWhenConfirmed(this, head->strategyName.view(), [&] { return positions.DeleteTL(head->id); })) {
        Refill();
        // The cursor goes to the row above the deleted one: from row 3 to 2, and from row 0 to the
        // new row 0. The line was read before the refill, as the refill may move the cursor.
        const int next = std::max(line - 1, 0);
        if (GetRecordCount() > 0) {
            SetCursorLine(next);
            if (const auto selected = SelectedHead())
                positions.SetCurTL(selected->id);
        }
    }
    // Cleared after a refusal as well as after a deletion; otherwise nothing more could be deleted
    // from this list.
    m_deleting = false;
}

// --- The close pane ---

CWnd& StrategyClosePane::CreatePositions()
{
    m_heads.Create({}, this);
    m_heads.Show();
    m_desk.positions.RegObserver(GetSafeHwnd());
    return m_heads;
}

std::optional<trading::ClosePaneChoice> StrategyClosePane::Chosen() const
{
    // Answers for the row under the cursor, not for the book's current id. Figures that are not
    // yet known are passed on as nullopt, which keeps them apart from a true 0.
    const auto head = m_heads.SelectedHead();
    if (!head)
        return std::nullopt;
    // Read back after a restart, its figures are not known until its orders of the day are taken up.
    const auto known = [&head](double value) { return OrdersKnown(*head) ? std::optional(value) : std::nullopt; };
    return trading::ClosePaneChoice{.name = head->strategyName.str(),
                                    .longValue = known(head->longValue),
                                    .shortValue = known(head->shortValue),
                                    .closable = CanClose(*head)};
}

void StrategyClosePane::OnTradeNotify(WPARAM event, LPARAM change)
{
    // Changes within the same position do not concern the pane's choice, so only a switch shows it
    // anew. A deletion matters when it took the last position; otherwise the head list selects
    // another, and that comes as a switch.
    if (event == STRATEGY_EVENT_CUR_TL_CHANGED && change == CUR_TL_SWITCHED)
        ShowChosen();
    else if (event == STRATEGY_EVENT_TL_DELETED && m_desk.positions.GetTLHeadList().empty())
        ShowNoPosition();
}

bool StrategyClosePane::Close()
{
    StrategyPositionBook& positions = m_desk.positions;
    // Open orders come first: what they may still fill would change the quantities to close. The
    // user is taken to the orders pane to cancel them there.
    if (!positions.GetCurTLOrders().empty()) {
        VQMessageBox(this, "当前策略的委托单未撤销，请先撤单后才能平仓!", "平仓失败", 0);
        showOrders();
        return false;
    }
    const auto head = m_heads.SelectedHead();
    // Passes on whether the position may still be closed and whether it is still being opened, the
    // case with a question of its own. Both are false without a selection; such a call has to end
    // here, because head is dereferenced from the next step on.
    if (!MayStartClosing(this, head && head->phase < TL_CLOSING, head && head->phase == TL_OPENING))
        return false;
    // Copies of the legs: the engine matches its own records against the sides they were opened with.
    const std::vector<TLLeg> longLegs = positions.GetTLLegData(head->id, LEG_LIST_LONG);
    const std::vector<TLLeg> shortLegs = positions.GetTLLegData(head->id, LEG_LIST_SHORT);
    if (head->ordersUnread) {
        // One whose detail was lost with nothing at the account to make its legs of stays so.
        const bool legsUnknown = longLegs.empty() && shortLegs.empty();
        // Two different cases: with no legs at all there is nothing to close and the user has to
        // settle the securities by hand; with legs, only their fills are unknown.
        VQMessageBox(this, legsUnknown ? kLegsUnknown : trading::kFillsUnknown, "平仓失败", 0);
        return false;
    }
    const auto account = m_desk.accounts.GetCurAcctInfo();
    StrategyTradeSets& settings = m_desk.settings;
    // The id is copied into the function, so it goes on asking about the position that this close
    // was begun for.
    const auto held = [&positions, id = head->id] { return HeldFiguresOf(positions, id); };
    const auto close = [&](const STRATEGYTLHEAD& request, const std::vector<STRATEGYTLLEG>& longOrders,
                           const std::vector<STRATEGYTLLEG>& shortOrders, const LegOrderChoice& chosen) {
        if (!positions.CloseTL(request, longOrders, shortOrders))
            return false;
        // The choices of a close that went out are the next close's first ones.
        TRADESET_RECORD saved = settings.GetTradeSet();
        // Runs only after CloseTL accepted the orders. The settings are read again here rather
        // than taken from before the dialog, so that only their close part is replaced.
        KeepClosingChoice(chosen, saved);
        settings.SetTradeSet(saved);
        return true;
    };
    // What can be sold today, asked afresh: shares bought today are sold from the next trading day on.
    const StrategyAccounts& accounts = m_desk.accounts;
    accounts.Ask(FUN_FUNDS_AND_POSITIONS, SUB_POSITIONS);
    // Looks through the rows at each call, so an answer that arrives while the dialog is open
    // counts at once. A code without a row gives 0: nothing of it can be sold.
    const auto sellable = [&accounts](std::string_view code) -> std::int64_t {
        for (const tagAns_Fun1023_1& row : accounts.Rows<tagAns_Fun1023_1>())
            if (row.szCode.view() == code)
                return row.nAvailQty;
        return 0;
    };
    return RunCloseDialog(m_desk, {.head = *head,
                                   .longLegs = longLegs,
                                   .shortLegs = shortLegs,
                                   .account = account ? account->szAcctNo.str() : std::string(),
                                   .saved = settings.GetTradeSet(),
                                   .held = held,
                                   .sellable = sellable,
                                   .close = close});
}

}  // namespace tt::strategy::desk

namespace tt::strategy::desk {

int RebuyQuantity(int left, std::span<const tagAns_Fun1025> working, std::string_view code)
{
    int pending = 0;
    for (const tagAns_Fun1025& order : working)
        if (order.szCode.view() == code)
            pending += std::max(order.nOrderQty - std::abs(order.nDealQty), 0);
    // With 1000 left and a working order for 600 of which 200 are filled, 400 are still pending
    // and 600 are to be ordered. With only 300 left the result is 0, never negative. Fills are
    // taken by magnitude, since nDealQty can carry a sign, and an order filled beyond its quantity
    // takes nothing away.
    return std::max(left - pending, 0);
}

bool CanRebuy(const std::optional<STRATEGYTLHEAD>& current, std::string_view account)
{
    // A position can be re-ordered only while it is being opened or closed, and only under the
    // account that holds it. An empty account name is refused outright, so it cannot match a head
    // without an account.
    return current && !account.empty() && current->fundAccount.view() == account &&
           (current->phase == TL_OPENING || current->phase == TL_CLOSING);
}

bool CanClose(const STRATEGYTLHEAD& head)
{
    // The phases are ordered, so this admits a position that is still being opened as well as one
    // fully opened, but not one whose close has begun.
    return head.phase < TL_CLOSING && head.ofCurrentAccount != 0;
}

LegOrderChoice ClosingChoice(const TRADESET_RECORD& saved)
{
    // Each side has one way to close; legs at a limit wait until the user lets them go.
    LegOrderChoice choice;
    choice.longSide = {.kindText = "直接卖出", .kindChoices = {"直接卖出"}};
    choice.shortSide = {.kindText = "买券还券", .kindChoices = {"买券还券"}};
    SavedChoice closing;
    std::ranges::copy(saved.close, closing.begin());
    // The saved closing choices go over the two kinds set above. Each side has a single kind to
    // offer, unlike an opening's long side.
    TakeSavedChoice(choice, closing);
    return choice;
}

void KeepClosingChoice(const LegOrderChoice& chosen, TRADESET_RECORD& saved)
{
    // Writes into the caller's record and stores nothing itself; the opening choices in it are
    // untouched.
    std::ranges::copy(SavedChoiceOf(chosen), std::begin(saved.close));
}

// Runs the close dialog on copies of the position and its legs. What is to be sent goes out
// through request.close, and the figures come through request.held and request.sellable, so the
// function needs no position book. True means that the close was confirmed and accepted.
bool RunCloseDialog(const DeskServices& desk, const CloseRequest& request)
{
    const auto toClose = [](const TLLeg& leg) {
        // The quantity is what was opened less what is already closed: 1000 opened and 300 closed
        // leave 700. It does not drop below 0. There is no weight, as a close is not sized from an
        // amount.
        return StrategyLegOrder{.code = std::string(leg.row.code.view()),
                                .name = std::string(leg.row.name.view()),
                                .market = std::string(leg.row.market.view()),
                                .quantity = std::max(leg.row.openedQty - leg.row.closedQty, 0)};
    };
    LegOrderChoice choice = ClosingChoice(request.saved);
    // The legs go in unfiltered and in order, since confirm pairs them with the request's legs by
    // index.
    std::ranges::transform(request.longLegs, std::back_inserter(choice.longSide.legs), toClose);
    std::ranges::transform(request.shortLegs, std::back_inserter(choice.shortSide.legs), toClose);
    // Each leg has its tick: one left unticked is handed over too, with nothing to order.
    LegOrderDialog dialog{.caption = Format("平仓 （信用账号：%s）", request.account),
                          .account = request.account,
                          .title = std::string(request.head.strategyName.view()),
                          .confirmText = "确认平仓",
                          .hintAction = "确认平仓",
                          .ticks = true,
                          .held = request.held};
    // The short side buys back whatever the day; the long side sells only what was held before it. A close that
    // would buy back the shorts and leave longs unsold says so first.
    if (request.sellable)
        dialog.mayConfirm = [&](CWnd& owner) {
            std::vector<trading::ShortClose> shorts;
            for (const StrategyLegOrder& leg : choice.longSide.legs) {
                const std::int64_t sellable = request.sellable(leg.code);
                // A ticked order for 1000 with 600 that can be sold is listed in the question. The
                // price shown is the order's own, or the leg's last price where none was worked
                // out. The legs are read from choice, the object that the dialog works on, so they
                // are its latest ones.
                if (leg.ticked && leg.orderQty > sellable)
                    shorts.push_back({leg.code, leg.name, leg.orderQty, sellable,
                                      leg.orderPrice > 0 ? trading::PriceFromInt(leg.orderPrice) : leg.last});
            }
            // With nothing short the question is skipped and the close goes on; otherwise only OK
            // lets it.
            return shorts.empty() || VQMessageBox(&owner, trading::OneSidedCloseQuestion(shorts), "平仓确认",
                                                  MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
        };
    dialog.confirm = [&](const LegOrderChoice& chosen, double) -> std::string {
        // The phase is set on a copy of the head, so a refused close leaves the caller's position
        // as it was.
        STRATEGYTLHEAD closing = request.head;
        closing.phase = TL_CLOSING;
        TakeChoice(closing, chosen);
        const auto recordOf = [](const TLLeg& leg) { return leg.row; };
        auto longOrders = OrderedSide(request.longLegs, chosen.longSide, recordOf);
        const auto shortOrders = OrderedSide(request.shortLegs, chosen.shortSide, recordOf);
        // The long side sells only what the question said goes, as what can be sold reads now.
        if (request.sellable)
            for (STRATEGYTLLEG& order : longOrders)
                order.orderQty =
                    static_cast<int>(trading::ClosableToday(order.orderQty, request.sellable(order.code.view())));
        // An empty close is refused before request.close is called. Legs left unticked are still
        // in the vectors, so this stops a position without legs, not one with no tick set.
        if ((longOrders.empty() && shortOrders.empty()) || !request.close(closing, longOrders, shortOrders, chosen))
            return "是否已经选择平仓记录？";
        return {};
    };
    return dialog.Run(desk, choice);
}

// Orders again what the current position still lacks, whether it is being opened or closed. It
// checks that no order is working and no report is outstanding, builds the choice from the legs,
// and lets the dialog follow the book until the orders are sent. False also covers the refusals
// and a cancelled dialog.
bool RunRebuy(CWnd* owner, const DeskServices& desk, const std::function<void()>& showOrders)
{
    StrategyPositionBook& positions = desk.positions;
    const auto head = positions.GetCurTLHead();
    if (!head)
        return false;
    // A working order may still fill, and ordering its quantity again could then exceed the
    // target, so it has to be cancelled first.
    if (!positions.GetCurTLOrders().empty()) {
        VQMessageBox(owner, "有可撤单时无法进行补单，请先撤单！", "无法补单", 0);
        showOrders();
        return false;
    }
    const std::vector<TLLeg> legs = positions.GetCurTLLegs();
    // A single leg whose report has not come back stops the whole re-order, as the quantity it
    // still needs is not known.
    if (std::ranges::any_of(
            legs, [&](const TLLeg& leg) { return positions.IsLegReportPending(head->id, leg.row.code.view()); })) {
        VQMessageBox(owner, "部分委托信息未返回，请稍后再试！", "警告", MB_ICONWARNING);
        return false;
    }
    // A position in the opened phase or before it goes on opening; any later phase means that the
    // quantities to close are meant.
    const bool opening = head->phase <= TL_OPENED;
    const std::vector<tagAns_Fun1025> working = positions.GetCurTLOrders();
    LegOrderChoice choice;
    choice.allowUpper = choice.allowLower = 1;
    // The price settings start from those the position was last ordered with, not from the saved
    // choices of the user's other dialogs.
    StartRebuyFromHead(choice, *head);
    // The engine's rows, long ones at 0 and short ones at 1. Each is added together with its entry
    // in the choice, so the same index finds both when the orders are made.
    std::array<std::vector<STRATEGYTLLEG>, 2> rows;
    for (const TLLeg& leg : legs) {
        const bool isLong = leg.row.list == LEG_LIST_LONG;
        SideOrders& side = isLong ? choice.longSide : choice.shortSide;
        // The kind comes from the legs themselves and is the only one offered, so a re-order
        // cannot turn a financed purchase into a plain one. The legs of a side share it: each sets
        // it anew, and the last one stands.
        side.kindText = GetTradeKindText(leg.row.side, leg.row.creditKind);
        side.kindChoices = {side.kindText};
        const int left = opening ? leg.row.toOpenQty : leg.row.toCloseQty;
        side.legs.push_back({.code = std::string(leg.row.code.view()),
                             .name = std::string(leg.row.name.view()),
                             .market = std::string(leg.row.market.view()),
                             .quantity = RebuyQuantity(left, working, leg.row.code.view())});
        rows[isLong ? 0 : 1].push_back(leg.row);
    }
    const auto account = desk.accounts.GetCurAcctInfo();
    LegOrderDialog dialog{.caption = Format(opening ? "开仓补单 （信用账号：%s）" : "平仓补单 （信用账号：%s）",
                                            account ? account->szAcctNo.view() : std::string_view()),
                          .account = account ? account->szAcctNo.str() : std::string(),
                          .title = std::string(head->strategyName.view()),
                          .confirmText = opening ? "确认开仓补单" : "确认平仓补单",
                          .hintAction = "确认补单",
                          .ticks = true,
                          .opening = opening,
                          .openingName = "开仓补单"};
    // The legs are read again at every pricing: what was filled or cancelled meanwhile is not ordered twice.
    const std::int64_t id = head->id;
    // Copies the id and the phase it began with, so a change of phase meanwhile does not switch
    // the quantities to the other field. Long legs come before short ones, though FollowLegs needs
    // only the order within a side.
    dialog.requantify = [&positions, id, opening](LegOrderChoice& chosen) {
        std::vector<TLLeg> now = positions.GetTLLegData(id, LEG_LIST_LONG);
        std::ranges::move(positions.GetTLLegData(id, LEG_LIST_SHORT), std::back_inserter(now));
        FollowLegs(chosen, now, positions.GetCurTLOrders(), opening);
    };
    dialog.held = [&positions, id] { return HeldFiguresOf(positions, id); };
    // Checked once more at confirming, because the position may have got new working orders since
    // the dialog was opened.
    dialog.mayConfirm = [&positions](CWnd& shown) {
        if (positions.GetCurTLOrders().empty())
            return true;
        VQMessageBox(&shown, "有新的可撤单产生无法进行补单，请先撤单！", "无法补单", MB_ICONERROR);
        return false;
    };
    dialog.confirm = [&](const LegOrderChoice& chosen, double) -> std::string {
        std::vector<STRATEGYTLLEG> orders;
        // Long orders go in before short ones, and both sides leave in one call. The rows keep the
        // engine's identity of each leg; the dialog adds side, quantity and price.
        for (std::size_t index = 0; index < rows[0].size(); ++index)
            orders.push_back(Ordered(rows[0][index], chosen.longSide.legs[index], chosen.longSide));
        for (std::size_t index = 0; index < rows[1].size(); ++index)
            orders.push_back(Ordered(rows[1][index], chosen.shortSide.legs[index], chosen.shortSide));
        // SendLegOrders fails when the position is gone, as after a deletion while the dialog was
        // open. The text then goes to the dialog as the refusal.
        return positions.SendLegOrders(head->id, orders) ? std::string() : "补单失败：头寸已不存在";
    };
    return dialog.Run(desk, choice);
}

}  // namespace tt::strategy::desk
