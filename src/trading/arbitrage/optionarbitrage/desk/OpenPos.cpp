/*
 * Shows the strategy waiting to be opened and carries both ways of opening it, by hand and
 * automatically. The pane owns the legs list and pushes the set count into it, while the list
 * keeps its own copy of the strategy's legs, refreshed when the current strategy changes. Each
 * window also recalculates on its own two-second timer, so moving quotes reach the legs and the
 * estimate. Opening by hand goes through the odd-lot question, the room check and the
 * confirmation; a prepared position can skip the confirmation when the settings allow it and no
 * leg is odd or refused.
 */
#include "trading/arbitrage/optionarbitrage/desk/OpenPos.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/arbitrage/optionarbitrage/api/AutoOpen.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/arbitrage/optionarbitrage/desk/Estimates.h"
#include "trading/arbitrage/optionarbitrage/desk/OpenConfirm.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"
#include "trading/tickets/common/api/ButtonFaces.h"

namespace tt::trading::optionarbitrage {
namespace {

enum : UINT { ID_OPENPOS_OPEN = 40000, ID_OPENPOS_REFRESH = 40013 };
constexpr UINT kTimer = 1000;
// A COLORREF keeps red in its lowest byte and blue in the highest, so 0x0000FF is red and 0x008000
// green.
constexpr COLORREF kGrey = 0x7D7D7D, kRed = 0x0000FF, kGreen = 0x008000, kWhite = 0xFFFFFF;
constexpr int kTabOpen = 4000;

bool IsStockAccount(int type)
{
    return type == ACCT_TYPE_STOCK || type == ACCT_TYPE_CREDIT;
}

// Limited to stock and credit legs, so an option leg is never reported as odd whatever its
// quantity. A stock leg of 250 is odd, one of 300 is not.
bool IsOddLot(int accountType, int quantity)
{
    return IsStockAccount(accountType) && OddLotOf(quantity) > 0;
}

/// "平价套利：..." whatever the kind: the question that asks to round a leg up to whole lots.
bool ConfirmOddLot(CWnd* owner, std::string_view strategy, std::string_view code, double quantity)
{
    return VQMessageBox(owner,
                        Format("平价套利：%s\n\t%s：委托数量为%0.0f，非整手！\n\t是否将委托数量调整为整手？", strategy,
                               code, quantity),
                        "警告", MB_OKCANCEL | MB_ICONWARNING) == IDOK;
}

// Red above the reference and green below it, as is usual on the mainland Chinese market; an equal
// price gives 0, which is black.
COLORREF PriceColor(double price, double reference)
{
    return price > reference ? kRed : price < reference ? kGreen : 0;
}

}  // namespace

// Returns a copy, so the result stays usable after the caller's legs change or go. When several
// legs are odd, the first in list order is the one named.
std::optional<OPSTRATEGYLEG> FindOddLotLeg(std::span<const OPSTRATEGYLEG> legs)
{
    const auto odd =
        std::ranges::find_if(legs, [](const OPSTRATEGYLEG& leg) { return IsOddLot(leg.accountType, leg.quantity); });
    return odd == legs.end() ? std::nullopt : std::optional(*odd);
}

// The same search over order rows: the kind is read from securityType and the quantity from
// targetQty, which is already the amount to order and not an amount per set.
std::optional<OPENPOSPARAM> FindOddLotLeg(std::span<const OPENPOSPARAM> legs)
{
    const auto odd =
        std::ranges::find_if(legs, [](const OPENPOSPARAM& leg) { return IsOddLot(leg.securityType, leg.targetQty); });
    return odd == legs.end() ? std::nullopt : std::optional(*odd);
}

// The legs list

OptionOpenLegList::OptionOpenLegList(const DeskServices& desk) : m_desk(desk)
{
    EnableSort(false);
    SetListItemOrder(true);
    const DeskQuotes& quotes = desk.quotes;
    // Makes a column's text function for one quote field. The functions are kept by the list after
    // the constructor ends; they refer to the quote service itself, which must therefore outlive
    // the list.
    const auto quoteValue = [&quotes](int field) {
        return [&quotes, field](const OPSTRATEGYLEG& leg) {
            const auto quote = quotes.Quote(leg.code.view(), leg.market.view());
            const double value = quote ? (*quote)[field] : 0;
            // A missing quote and a zero value both give a blank cell, so a price that is not
            // there is not read as 0.
            if (value <= 0)
                return std::string(" ");
            // Volumes are printed as whole numbers, prices with the decimals that the quote
            // carries: 0.1234 with four decimals stays 0.1234.
            const bool volume = field == BidVolumeField(0) || field == AskVolumeField(0);
            return volume ? Format("%0.0f", value) : Format("%0.*f", quote->decimals, value);
        };
    };
    // OnGetRecordItemInfo finds the "最新价" and "涨幅" columns by these titles, so a renamed title
    // must be changed there too or its colouring stops.
    SetHeadDef<OPSTRATEGYLEG>({
        {"证券代码/证券名称", 184,
         [](const OPSTRATEGYLEG& leg) { return Format("%s/%s", leg.code.view(), leg.name.view()); }},
        {"买卖",
         56,
         [](const OPSTRATEGYLEG& leg) { return std::string(leg.side == SIDE_BUY ? "买入" : "卖出"); },
         {},
         [](const OPSTRATEGYLEG& leg, ListCell& cell) { cell.textColor = leg.side == SIDE_BUY ? kRed : kGreen; }},
        {"样本数量",
         72,
         [](const OPSTRATEGYLEG& leg) {
             // A negative count is shown as blank; zero is printed, as happens when a small leg is
             // cut down to nothing.
             return leg.quantityCopy < 0 ? std::string(" ") : std::to_string(leg.quantityCopy);
         },
         {.align = ListAlign::Right}},
        {"最新价", 72, quoteValue(Field::Last), {.align = ListAlign::Right}},
        {"保证金", 72, &OPSTRATEGYLEG::margin, {.decimals = 2}},
        {"买一量", 72, quoteValue(BidVolumeField(0)), {.align = ListAlign::Right}},
        {"买一价", 72, quoteValue(Field::BidPrice1), {.align = ListAlign::Right}},
        {"卖一价", 72, quoteValue(AskPriceField(0)), {.align = ListAlign::Right}},
        {"卖一量", 72, quoteValue(AskVolumeField(0)), {.align = ListAlign::Right}},
        {"涨幅",
         72,
         [&quotes](const OPSTRATEGYLEG& leg) {
             const auto quote = quotes.Quote(leg.code.view(), leg.market.view());
             const double last = quote ? (*quote)[Field::Last] : 0, close = quote ? (*quote)[Field::PreviousClose] : 0;
             // Both prices must be there, which also keeps the division from a zero close. A last
             // price of 2.55 on a close of 2.50 gives 0.05 / 2.50 * 100, shown as "+2.00%";
             // without either price the cell reads "0.00%".
             const double change = last != 0 && close != 0 ? (last - close) / close * 100 : 0;
             return change > 0 ? Format("+%0.2f%%", change) : Format("%0.2f%%", change);
         },
         {.align = ListAlign::Right}},
    });
}

int OptionOpenLegList::OnCreate()
{
    // The base goes first, and its failure is passed on as -1 before anything is registered or any
    // timer is started.
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    m_desk.strategies.RegObserver(GetSafeHwnd());
    SetTimer(kTimer, 2000);
    return 0;
}

void OptionOpenLegList::OnTimer(UINT id)
{
    // exchange sets the flag and returns its old value, so a tick that arrives while another is
    // still at work skips the recalculation. The base still gets every tick.
    if (id == kTimer && !std::exchange(m_busy, true)) {
        Recompute();
        m_busy = false;
    }
    CVQList_Base::OnTimer(id);
}

// The legs are copied when a strategy becomes current, and later ticks work from that copy. A
// changed list matters here only once it is empty.
void OptionOpenLegList::OnTradeNotify(WPARAM wParam, LPARAM)
{
    OptionStrategyMgr& strategies = m_desk.strategies;
    if (wParam == STRATEGY_EVENT_CUR_CHANGED) {
        m_legs = strategies.GetCurRows();
        Recompute();
    } else if (wParam == STRATEGY_EVENT_LIST_CHANGED && strategies.GetStrategyList().empty()) {
        // The copy has to go along with the rows: if it stayed, the next timer tick would fill the
        // list again from it.
        m_legs.clear();
        ClearListData();
    }
}

void OptionOpenLegList::SetSets(double sets)
{
    m_sets = sets;
    Recompute();
}

// Works on copies and leaves the input legs as they were. The quantity per set is kept and the
// total goes to quantityCopy, so calling it again with another count does not multiply twice.
std::vector<OPSTRATEGYLEG> OptionOpenLegList::LegsForSets(const DeskQuotes& quotes, std::span<const OPSTRATEGYLEG> legs,
                                                          double sets, const FEERATEALLDATA& fees)
{
    std::vector<OPSTRATEGYLEG> shown;
    for (OPSTRATEGYLEG leg : legs) {
        if (leg.code.view().starts_with(kCashCode))
            continue;
        // The cast drops the fraction: 10000 per set at 1.25 sets gives 12500, but 3 per set at
        // 1.5 sets gives 4.
        leg.quantityCopy = static_cast<std::int32_t>(leg.quantity * sets);
        // Only a sold option carries margin here. Any other leg is set to 0, which replaces
        // whatever margin the incoming leg held.
        leg.margin = leg.accountType == ACCT_TYPE_OPTION && leg.side == SIDE_SELL
                         ? ShortOptionMargin(quotes, leg.code.view(), leg.market.view(), static_cast<int>(sets), fees)
                         : 0;
        shown.push_back(leg);
    }
    return shown;
}

void OptionOpenLegList::Recompute()
{
    SetListData(LegsForSets(m_desk.quotes, m_legs, m_sets, m_desk.settings.GetFeeRateSetData()));
}

void OptionOpenLegList::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const OPSTRATEGYLEG* leg = GetRecordData<OPSTRATEGYLEG>(record);
    if (!leg || (head.title != "最新价" && head.title != "涨幅"))
        return;
    const auto quote = m_desk.quotes.Quote(leg->code.view(), leg->market.view());
    // Without a quote the cell keeps the colour it came with.
    if (quote)
        cell.textColor = PriceColor((*quote)[Field::Last], (*quote)[Field::PreviousClose]);
    // This comes last so that white wins over red or green on the cursor row.
    if (cell.isCursor)
        cell.textColor = kWhite;
}

// The pane

void OptionOpenPane::CreateCtrl()
{
    m_name = &m_group.AddLabel("").SetTextColor(kGrey);
    m_estimate = &m_group.AddLabel("").SetTextColor(kGrey).AlignRight();
    m_refresh = &m_group.AddButton("刷新", ID_OPENPOS_REFRESH).SetFont({12});
    // OnChange leads to OnSetsChanged, which is how a new count reaches the list.
    m_setsEdit = &m_group.AddNumber(&m_sets, {.minimum = 1, .maximum = 100, .decimals = 2, .step = 1}).OnChange([this] {
        OnSetsChanged();
    });
    m_unit = &m_group.AddLabel("份");
    m_open = &m_group.AddButton("开仓", ID_OPENPOS_OPEN);
    m_open->Control<CButton>().SetFaces(OrderButtonFaces("开仓", kRed), kOrderButtonFaceCount);
    m_legs.Create(this, {}, WS_CHILD | WS_VISIBLE, 0);
    m_legs.SetListStyle(ListStyle::Head | ListStyle::Title);
    m_legs.SetListTitle("组合一(买入)");
    m_legs.SetSets(m_sets);
    m_tabBar.AddTabItem({.text = "待开仓策略(期权平价)", .id = kTabOpen});

    CUserInfoMgr& accounts = m_desk.accounts;
    accounts.RegObserver(GetSafeHwnd());
    accounts.RegObj4Mgr(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS, GetSafeHwnd());
    accounts.RegObj4Mgr(FUN_FUNDS_AND_POSITIONS, SUB_POSITIONS, GetSafeHwnd());
    accounts.RegObj4Mgr(FUN_CREDIT_ASSET_DEBT, 0, GetSafeHwnd());
    m_desk.strategies.RegObserver(GetSafeHwnd());
    m_desk.autoOpen.RegObserver(GetSafeHwnd());
    SetTimer(kTimer, 2000);
}

void OptionOpenPane::InitCtrlData()
{
    m_group.UpdateData(false);
}

void OptionOpenPane::ResetCtrlPos(const CRect& area)
{
    // The right-hand column is laid out from the right edge. With area.right at 1000 the unit
    // label starts at 960 and the edit runs from 845 to 958, leaving 2 between them; the list runs
    // from 2 to 837, 8 short of the refresh button at 845.
    const int nameLeft = area.left + 160;
    // The width follows the text, so a new name needs a new layout, which OnCurrentStrategy asks
    // for.
    m_name->Place({nameLeft, 2, nameLeft + m_name->TextWidth() + 200, 18});
    // Wide enough for a rush of profit: "预估收益;12345.67元  年化R:1234.5%".
    m_estimate->Place({area.right - 330, 2, area.right - 10, 18});
    m_refresh->Place(CRect::At({area.right - 155, 25}, {30, 18}));
    m_unit->Place(CRect::At({area.right - 40, 48}, {25, 20}));
    const CRect sets = CRect::At({area.right - 40 - 2 - 113, 48}, {113, 20});
    m_setsEdit->Place(sets);
    m_open->Place(OrderButtonPlace(area, sets.bottom));
    m_legs.MoveWindow(CRect::At({2, 25}, {area.right - 165, area.Height() - 30}));
}

// The estimate is worked out afresh from the current strategy at each tick. A changed set count
// updates the legs at once, but the estimate follows at the next tick, up to about two seconds
// later.
void OptionOpenPane::OnTimer(UINT id)
{
    if (id == kTimer && !std::exchange(m_busy, true)) {
        const OPSTRATEGYHEAD& strategy = m_desk.strategies.GetCurStrategy();
        std::vector<EstimatedLeg> legs;
        for (const OPSTRATEGYLEG& leg : m_desk.strategies.GetCurRows())
            legs.push_back(EstimatedLegOf(leg));
        m_estimate->SetText(EstimateText(EstimateStrategy(m_desk.quotes, strategy.kind, strategy.name.view(), legs,
                                                          m_desk.stockLeg.Type(), m_desk.settings.GetFeeRateSetData()),
                                         m_sets));
        Invalidate();
        m_busy = false;
    }
    CVQWnd_Base::OnTimer(id);
}

void OptionOpenPane::OnSetsChanged()
{
    // True reads the edit into m_sets, false writes m_sets back to the edit.
    m_group.UpdateData(true);
    if (m_sets <= 1) {
        m_sets = 1;
        m_group.UpdateData(false);
        Invalidate();
    }
    // Rebuilds the list only for a count that differs from the one shown. With 1 shown, typing 0.5
    // is raised to 1 and changes nothing in the list.
    if (m_sets != m_shownSets) {
        m_shownSets = m_sets;
        m_legs.SetSets(m_sets);
    }
}

void OptionOpenPane::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam == STRATEGY_EVENT_CUR_CHANGED)
        OnCurrentStrategy(lParam);
    else if (wParam == AUTOOPEN_EVENT_PREPARED)
        OpenPrepared();
}

void OptionOpenPane::OnCurrentStrategy(LPARAM lParam)
{
    const OPSTRATEGYHEAD& strategy = m_desk.strategies.GetCurStrategy();
    m_name->SetText(strategy.name.view());
    if (TabItem* tab = m_tabBar.GetTabItem(0))
        tab->text = Format("待开仓策略(%s)", FormatStrategyKindText(strategy.kind));
    // A successful opening disables the button, so a new current strategy has to enable it again.
    // This must stay before OpenByHand below, or it would undo the disabling done by that opening.
    m_open->Enable(true);
    RelayoutCtrls();
    // The event may come without data. A nonzero extra means that the strategy is to be opened at
    // once, as if the button had been pressed.
    const auto* event = reinterpret_cast<const StrategyEventPair*>(lParam);
    if (event && event->extra != 0)
        OpenByHand();
}

void OptionOpenPane::OnCtrlGroupCommand(UINT id)
{
    if (id == ID_OPENPOS_OPEN)
        OpenByHand();
    else if (id == ID_OPENPOS_REFRESH)
        Refresh();
}

void OptionOpenPane::Refresh()
{
    OptionStrategyMgr& strategies = m_desk.strategies;
    // Held by value, so the id passed on does not depend on the manager's current record while the
    // state is being set.
    const OPSTRATEGYHEAD strategy = strategies.GetCurStrategy();
    strategies.SetStrategyState(strategy.idText.view(), CURRENT_OWN);
    m_open->Enable(true);
}

void OptionOpenPane::OpenByHand()
{
    // Takes up the count as it stands in the edit before it is tested and used.
    m_group.UpdateData(true);
    if (!m_desk.accounts.IsExistAcct() || m_sets <= 0) {
        VQMessageBox(this, "您还未登录账号!", "开仓失败", MB_OK);
        return;
    }
    OptionStrategyMgr& strategies = m_desk.strategies;
    const OPSTRATEGYHEAD strategy = strategies.GetCurStrategy();
    const std::vector<OPSTRATEGYLEG> legs = strategies.GetCurRows();
    if (legs.empty())
        return;
    // Cancelling the odd-lot question ends the opening before the position limit or the
    // confirmation is reached.
    if (const auto odd = FindOddLotLeg(legs))
        if (!ConfirmOddLot(this, strategy.name.view(), odd->code.view(), odd->quantity * m_sets))
            return;
    OpenPosition(false);
}

bool OptionOpenPane::HasRoomForPosition()
{
    // Tested before one more is added, so a book that already holds kMostPositions is refused.
    if (static_cast<int>(m_desk.positions.GetTLHeadList().size()) < OptionPositionBook::kMostPositions)
        return true;
    VQMessageBox(this, "套利头寸已经超出最大限制，请删除套利后再进行开仓！", "开仓失败", MB_OK | MB_ICONWARNING);
    return false;
}

// Both callers have settled the odd-lot question by now. The room is checked before the
// confirmation, so the user is not asked about a position that could not be kept.
void OptionOpenPane::OpenPosition(bool automatic)
{
    if (!HasRoomForPosition())
        return;
    LogUsagePoint(LOG_FROM_OPTION_ARBITRAGE, "开仓", "922600650003");
    m_group.UpdateData(true);
    // A confirmation that did not open the position leaves the button enabled for another try.
    if (RunOpenConfirm(this, m_desk, automatic, m_sets))
        m_open->Enable(false);
}

// Sends the position directly only if the setting allows it, no leg is odd and no leg is refused;
// otherwise it takes the path that asks. The refusal check comes last in the condition, so it runs
// only when the first two hold.
void OptionOpenPane::OpenPrepared()
{
    CAutoOpenPosSetMgr& autoOpen = m_desk.autoOpen;
    const bool direct = autoOpen.GetMonitorSet().openWithoutConfirm != 0;
    OPSTRATEGYTLHEAD head = autoOpen.GetOpenHead();
    // Copied out of the manager, so the checks, the question and the sending all use the same
    // legs.
    const std::vector<OPENPOSPARAM> legs(autoOpen.GetOpenLegs().begin(), autoOpen.GetOpenLegs().end());
    const auto odd = FindOddLotLeg(legs);
    // A leg that the exchange would refuse is named by the confirmation, as when the trader opens by hand: its pricing
    // keeps within the day's limits, but the quote may have moved since.
    if (direct && !odd && RefusedLegs(legs, RenewedAccounts(m_desk, head.stockAccount, head.optionAccount)).empty()) {
        // Sent without a question, but never beyond the positions that the manager can hold.
        if (HasRoomForPosition() && !m_desk.positions.OpenTL(head, legs))
            VQMessageBox(this, Format("开仓失败：%s", head.name.view()), "开仓失败", MB_OK | MB_ICONERROR);
    } else {
        if (odd && !ConfirmOddLot(this, head.name.view(), odd->code.view(), odd->targetQty))
            return;
        // Reached also when direct opening is set but a leg is odd or refused, so such a position
        // still gets its confirmation.
        OpenPosition(true);
    }
    // Counts attempts rather than successes: it is reached after a failed or unconfirmed opening
    // too, but not after a declined odd-lot question.
    LogUsagePoint(LOG_FROM_OPTION_ARBITRAGE, "自动开仓", "922600650002");
}

}  // namespace tt::trading::optionarbitrage
