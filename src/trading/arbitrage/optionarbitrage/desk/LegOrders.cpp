/*
 * Confirms the closing of the current option position and the re-order of its unfinished legs,
 * each in a modal panel around a list of leg orders. A timer makes the list recompute its rows
 * from the position, the phase's settings and the quotes; ShowRows then stores them and sends
 * WM_ORDERLIST_CHANGED, on which the panel refreshes its head and limit counts. The ticks and the
 * limit-up and limit-down checks decide which rows carry a quantity. On confirmation the panel
 * sets the list to sending, which stops the timer's recomputation, copies the rows, checks the
 * accounts and hands the rows to the position or its book. Every way out of that step has to clear
 * the sending state again.
 */
#include "trading/arbitrage/optionarbitrage/desk/LegOrders.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/arbitrage/optionarbitrage/api/Module.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"
#include "trading/arbitrage/optionarbitrage/desk/Estimates.h"
#include "trading/arbitrage/optionarbitrage/desk/OpenConfirm.h"
#include "trading/arbitrage/optionarbitrage/desk/OrderSettings.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading::optionarbitrage {
namespace {

enum : UINT {
    ID_PANEL_CANCEL = 40003,
    ID_PANEL_CONFIRM = 40004,
    ID_PANEL_LIMITUP = 40010,
    ID_PANEL_LIMITDOWN = 40011,
    ID_PANEL_SUSPENDED = 40012,
    ID_PANEL_TRADESET = 40015,
};
// This is the timer's id, not its period: OnCreate takes the period from m_timerPeriod.
constexpr UINT kTimer = 1000;
constexpr int kFooterHeight = 30;
constexpr CSize kPanelSize{800, 360};
// A COLORREF holds its bytes as 0x00BBGGRR, so 0x0000FF is pure red and 0x241EAE has red AE, green
// 1E and blue 24.
constexpr COLORREF kRed = 0x0000FF, kGreen = 0x008000, kWhite = 0xFFFFFF, kConfirmText = 0x241EAE;
constexpr COLORREF kBandTop = 0xEFEFFF, kBandBottom = 0xDFDFFF, kBandFrame = 0xCFCFCF;
constexpr std::string_view kCloseHint = "提示：在点击确认平仓后，以上委托单将直接发送出去！";
constexpr std::string_view kLegsNotKnown =
    "该头寸的明细已无法读取，其各腿的持仓数量不详，不能在本窗口平仓或补单。请在其账户的持仓中核对其证券，"
    "自行处理后删除该头寸。";

// Either mark is enough, so a row with only its security type filled in still counts as an option.
bool IsOption(const OPENPOSPARAM& row)
{
    return row.legKind == LEG_KIND_OPTION || row.securityType == ACCT_TYPE_OPTION;
}

// The factor from price times quantity to money: 1 for a stock. An option whose quote or contract
// data has not arrived gives 0, so the leg adds nothing to the amount for now, though SideTotals
// still counts it.
int ContractUnit(const DeskQuotes& quotes, const OPENPOSPARAM& row)
{
    if (!IsOption(row))
        return 1;
    const auto quote = quotes.Quote(row.code.view(), row.market.view());
    return quote && quote->contract ? quote->contract->contractUnit : 0;
}

// The amount comes in yuan and is shown in units of 10000: 125000 becomes "12.50万".
std::string SideLine(std::string_view side, int count, double amount)
{
    return Format("%s品种：%d   委托金额：%0.2f万", side, count, amount / 10000);
}

/// What the account can sell today of a row that sells stock; a row that does not is not limited by it.
std::int64_t Sellable(const OPENPOSPARAM& row, std::span<const tagAns_Fun1023_1> holdings)
{
    // Returning the row's own quantity means "not limited", since the callers compare the two: an
    // option, a buy or a row without quantity can so never come out as short. For a stock sale of
    // 10000 with 6000 available the result is 6000, and 0 if the account has no holding of that
    // code.
    if (IsOption(row) || row.side != SIDE_SELL || row.orderQty < 1)
        return row.orderQty;
    const auto held = std::ranges::find_if(
        holdings, [&](const tagAns_Fun1023_1& position) { return position.szCode.view() == row.code.view(); });
    return held != holdings.end() ? held->nAvailQty : 0;
}

/// The stock legs of a close that sell more than the account can sell today: shares bought today are sold from the
/// next trading day on, while the options close at once.
std::vector<ShortClose> ShortSales(std::span<const OPENPOSPARAM> rows, std::span<const tagAns_Fun1023_1> holdings)
{
    std::vector<ShortClose> shorts;
    for (const OPENPOSPARAM& row : rows)
        if (const std::int64_t sellable = Sellable(row, holdings); row.orderQty > sellable)
            shorts.push_back({row.code.view(), row.name.view(), row.orderQty, sellable, PriceFromInt(row.orderPrice)});
    return shorts;
}

/// Cuts each stock sale of a close to what can be sold today: the rest stays open, as its question said.
void HoldToSellable(std::span<OPENPOSPARAM> rows, std::span<const tagAns_Fun1023_1> holdings)
{
    // A row that is not limited gets its own quantity as the limit, so the loop can run over
    // options and buys too.
    for (OPENPOSPARAM& row : rows)
        row.orderQty = static_cast<std::int32_t>(ClosableToday(row.orderQty, Sellable(row, holdings)));
}

/// The settings of a leg and the account kind that trades it, from a phase's settings and the position's accounts.
std::pair<const LEGKINDSET*, int> SettingsOf(const OPENPOSPARAM& row, const LEGTRADESET& set,
                                             const OPSTRATEGYTLHEAD& head)
{
    // The option leg takes its settings and account kind from the option account, the other leg
    // from the stock account. A stock account that is neither an ordinary nor a credit one yields
    // null settings, so callers must test the pointer before they use it.
    if (IsOption(row))
        return {&set.option, +head.optionAccount.nAcctType};
    const int type = head.stockAccount.nAcctType;
    return {type == ACCT_TYPE_STOCK || type == ACCT_TYPE_CREDIT ? &set.stock : nullptr, type};
}

}  // namespace

// Empty when no position is current, which is different from a position whose rows are empty; the
// two recomputations treat these cases separately. They also rewrite the rows in place and finally
// move them into the list.
std::optional<PositionLegs> CurrentLegs(const OptionPositionBook& positions)
{
    const auto position = positions.GetCurTL();
    if (!position)
        return std::nullopt;
    return PositionLegs{position->Head(), position->GetLegList()};
}

LimitCounts CountLimits(std::span<const OPENPOSPARAM> rows)
{
    LimitCounts counts;
    for (const OPENPOSPARAM& row : rows) {
        // Each comparison adds 0 or 1. A row has one limit state, so it raises one of the three
        // counts at most.
        counts.up += row.limitState == LIMIT_STATE_UP;
        counts.down += row.limitState == LIMIT_STATE_DOWN;
        counts.halted += row.limitState == LIMIT_STATE_HALTED;
    }
    return counts;
}

// Says whether a leg in this limit state may be ordered at all. With the limit-up check off, a leg
// at its upper limit gives false and its row gets quantity 0; with it on, the full quantity. A
// halted leg or an unknown state falls to the default and is held back whatever the checks say.
bool OrdersAtLimit(int limitState, bool includeUp, bool includeDown)
{
    switch (limitState) {
    case LIMIT_STATE_NONE: return true;
    case LIMIT_STATE_UP: return includeUp;
    case LIMIT_STATE_DOWN: return includeDown;
    default: return false;
    }
}

void SideTotals::Add(const OPENPOSPARAM& row, double contractUnit)
{
    // Five contracts at a price of 0.045 with a unit of 10000 add 5 × 0.045 × 10000 = 2250. The
    // count goes up even when the quantity is 0, so an unticked leg still counts as one of its
    // side's securities. A side other than SIDE_BUY is counted as a sale.
    const double amount = row.orderQty * PriceFromInt(row.orderPrice) * contractUnit;
    if (row.side == SIDE_BUY) {
        ++buys;
        buyAmount += amount;
    } else {
        ++sells;
        sellAmount += amount;
    }
}

// Turns the indexes chosen in the settings into the codes an order carries, then looks up the
// trade type by its text, account kind and side. The mode table must be the one the index was
// chosen from, or the index picks another mode. On false the price mode, offset, text and account
// kind are already overwritten, while side, kind and cover flag keep their old values.
bool ApplyLegSettings(OPENPOSPARAM& row, const LEGKINDSET& settings, int accountKind, int modeTable)
{
    // Taken once at the start, because row.side is replaced by the trade type's side further down,
    // while both the settings and the lookup go by the side the caller set.
    const bool buy = row.side == SIDE_BUY;
    const LegSideIndexes& indexes = buy ? settings.buy : settings.sell;
    row.priceMode = GetPriceModeText(indexes.priceMode, modeTable).nCode;
    row.priceOffset = GetPriceOffsetText(indexes.priceOffset, OFFSET_TABLE_FLOAT).nCode;
    row.tradeTypeText = (buy ? settings.buyText : settings.sellText).view();
    row.tradeAccountType = accountKind;
    const OPTRADETYPE* type =
        OptionTradeTypes::GetTradeType(row.tradeTypeText.view(), accountKind, buy ? SIDE_BUY : SIDE_SELL);
    if (!type)
        return false;
    row.side = type->side;
    row.tradeKind = type->kind;
    row.covered = type->covered;
    return true;
}

// Must follow ApplyLegSettings, which fills in the mode, offset, side and kind that the price
// depends on. The quantity is passed separately as depth, so that an unticked row, whose orderQty
// is 0, is still priced for its full size.
void PriceRow(const DeskQuotes& quotes, OPENPOSPARAM& row, int depth)
{
    row.orderPrice = quotes.ModePrice(row.code.view(), row.market.view(),
                                      {.side = row.side,
                                       .mode = row.priceMode,
                                       .offsetSteps = row.priceOffset,
                                       .quantity = depth,
                                       .creditFlag = row.tradeKind});
}

// The lists

CVQList_LegOrders::CVQList_LegOrders(const DeskServices& desk) : m_desk(desk)
{
    // Ticks and legs are matched by record number alone, so the records must stay in the order of
    // the position's legs. Sorting would attach a tick to another leg at the next recomputation.
    EnableSort(false);
    SetListItemOrder(true, 24);
    const DeskQuotes& quotes = desk.quotes;
    // The column functions keep a reference to the quotes and are called for as long as the list
    // shows rows, so the quotes must outlive the list. Without a quote the price falls back to
    // three decimals: 2.5 shows as "2.500".
    const auto priceText = [&quotes](const OPENPOSPARAM& row, double price) {
        const auto quote = quotes.Quote(row.code.view(), row.market.view());
        return Format("%0.*f", quote ? quote->decimals : 3, price);
    };
    SetHeadDef<OPENPOSPARAM>({
        {"证券代码/证券名称", 176,
         [](const OPENPOSPARAM& row) { return Format("%s/%s", row.code.view(), row.name.view()); }},
        {"委托数量",
         64,
         [](const OPENPOSPARAM& row) { return row.orderQty < 0 ? std::string(" ") : std::to_string(row.orderQty); },
         {.align = ListAlign::Right}},
        {"委托方式",
         64,
         &OPENPOSPARAM::tradeTypeText,
         {},
         [](const OPENPOSPARAM& row, ListCell& cell) {
             cell.textColor = row.side == SIDE_BUY ? kRed : row.side == SIDE_SELL ? kGreen : 0;
         }},
        {"取价方式", 64,
         [](const OPENPOSPARAM& row) {
             return std::string(
                 GetPriceModeTextByCode(IsOption(row) ? PRICE_TABLE_WITH_MARKET : PRICE_TABLE_PLAIN, row.priceMode));
         }},
        {"委托价格",
         64,
         [priceText](const OPENPOSPARAM& row) {
             // A negative price means there is none to show, and the cell stays blank; the
             // quantity column treats negative values the same way.
             return row.orderPrice < 0 ? std::string(" ") : priceText(row, PriceFromInt(row.orderPrice));
         },
         {.align = ListAlign::Right}},
        {"现价",
         64,
         [&quotes](const OPENPOSPARAM& row) {
             const auto quote = quotes.Quote(row.code.view(), row.market.view());
             return quote ? Format("%0.*f", quote->decimals, (*quote)[Field::Last]) : std::string(" ");
         },
         {.align = ListAlign::Right}},
        {"持仓",
         64,
         [](const OPENPOSPARAM& row) {
             // An option shows both its long and its short holding, for example "10/5"; a stock
             // shows one number.
             return IsOption(row) ? Format("%d/%d", row.positionQty, row.shortQty) : std::to_string(row.positionQty);
         },
         {.align = ListAlign::Right}},
        {"交易所", 48, [](const OPENPOSPARAM& row) { return std::string(GetMarketName(row.market.view())); }},
        {"资金账号", 104, &OPENPOSPARAM::fundAccount},
    });
}

int CVQList_LegOrders::OnCreate()
{
    if (CVQList_Base::OnCreate() < 0)
        return -1;
    EnableCheck(m_checkable);
    m_buyLine = &m_group.AddLabel(SideLine("买入", 0, 0));
    m_sellLine = &m_group.AddLabel(SideLine("卖出", 0, 0));
    // The dashes stand until the first ShowRows brings real totals. The two labels have to exist
    // before any recomputation, because ShowRows uses them without a test; the margin label is
    // made only on request and is therefore tested wherever it is used.
    m_buyLine->SetText("买入品种：--   委托金额：--.--万");
    m_sellLine->SetText("卖出品种：--   委托金额：--.--万");
    if (m_withMargin)
        m_marginLine = &m_group.AddLabel("保证金：--万");
    SetTimer(kTimer, m_timerPeriod);
    return 0;
}

void CVQList_LegOrders::OnTimer(UINT id)
{
    // While an order is being confirmed, the message boxes still let timer messages through.
    // Skipping the recomputation keeps the list on screen as it was when its rows were copied for
    // sending.
    if (id == kTimer && !m_sending)
        Recompute();
    CVQList_Base::OnTimer(id);
}

void CVQList_LegOrders::SetFilters(bool includeUp, bool includeDown)
{
    // std::exchange stores the new value and returns the old one, so the rows are recomputed only
    // when a check really changed. A caller that needs fresh rows in either case must call
    // Recompute itself.
    if (std::exchange(m_includeUp, includeUp) != includeUp)
        Recompute();
    if (std::exchange(m_includeDown, includeDown) != includeDown)
        Recompute();
    Invalidate();
}

// An unticked row is not removed but gets quantity 0, so the result is as long as the list and
// empty only when the list is. A list without check boxes sends its rows as they are.
std::vector<OPENPOSPARAM> CVQList_LegOrders::RowsToSend() const
{
    std::vector<OPENPOSPARAM> rows = Rows<OPENPOSPARAM>();
    for (int record = 0; m_checkable && record < static_cast<int>(rows.size()); ++record)
        if (!GetCheck(record))
            rows[record].orderQty = 0;
    return rows;
}

void CVQList_LegOrders::TickAll()
{
    for (int record = 0; record < GetRecordCount(); ++record)
        SetCheck(record, true);
}

void CVQList_LegOrders::ShowRows(std::vector<OPENPOSPARAM> rows, const SideTotals& totals, std::string marginText)
{
    // The ticks follow the records, which keep their order from one recomputation to the next.
    std::vector<bool> ticked;
    // The ticks have to be read before SetListData replaces the records. At the first filling
    // there are none to carry over, which is why the recomputations call TickAll afterwards.
    for (int record = 0; record < GetRecordCount(); ++record)
        ticked.push_back(GetCheck(record));
    SetListData(std::move(rows));
    for (int record = 0; record < static_cast<int>(ticked.size()) && record < GetRecordCount(); ++record)
        SetCheck(record, ticked[record]);
    m_buyLine->SetText(SideLine("买入", totals.buys, totals.buyAmount));
    m_sellLine->SetText(SideLine("卖出", totals.sells, totals.sellAmount));
    if (m_marginLine)
        m_marginLine->SetText(marginText);
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_ORDERLIST_CHANGED);
    Invalidate();
}

void CVQList_LegOrders::LayOutBands(CDC& dc, CRect& area)
{
    // Takes the lowest 30 pixels for the totals and then shortens the caller's area by as much, so
    // that the records do not run under the strip.
    const CRect strip{area.left, area.bottom - kFooterHeight, area.right, area.bottom};
    CVQDraw::draw_GradientFillNS(dc, strip, kBandTop, kBandBottom);
    m_buyLine->Place(CRect::At({strip.left + 10, strip.top + 5}, {300, 18}));
    m_sellLine->Place(CRect::At({strip.left + 350, strip.top + 5}, {300, 18}));
    if (m_marginLine)
        m_marginLine->Place(CRect::At({strip.left + 600, strip.top + 5}, {200, 18}));
    area.bottom -= kFooterHeight;
}

void CVQList_LegOrders::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const OPENPOSPARAM* row = GetRecordData<OPENPOSPARAM>(record);
    // The column is recognised by its caption, so the same text must stand in the constructor's
    // column definition; with a changed caption there the price would lose its colour. The price
    // is compared with the previous close, and the cursor row shows it in white whichever way it
    // moved.
    if (!row || head.title != "现价")
        return;
    const auto quote = m_desk.quotes.Quote(row->code.view(), row->market.view());
    if (!quote)
        return;
    const double last = (*quote)[Field::Last], reference = (*quote)[Field::PreviousClose];
    cell.textColor = cell.isCursor ? kWhite : last > reference ? kRed : last < reference ? kGreen : 0;
}

// Builds the closing orders afresh from the legs' held quantities, so fills that arrive while the
// panel is open show at the next tick. Without a position or legs it leaves the list as it stands.
void CVQList_ClosePosPanel::Recompute()
{
    auto current = CurrentLegs(m_desk.positions);
    if (!current || current->rows.empty())
        return;
    const OPSTRATEGYTLHEAD& head = current->head;
    std::vector<OPENPOSPARAM>& rows = current->rows;
    // An empty list means the first filling: there are no ticks to read yet, so each leg counts as
    // ticked, and TickAll makes the boxes agree once the rows are in.
    const bool first = GetRecordCount() == 0;
    // Read again at each recomputation, so changed closing settings take effect without reopening
    // the panel.
    const LEGTRADESET& closing = m_desk.tradeSets.GetTradeSet().close;
    SideTotals totals;
    for (int record = 0; record < static_cast<int>(rows.size()); ++record) {
        OPENPOSPARAM& row = rows[record];
        // Closing trades against the leg's own direction: a bought leg is sold, any other bought
        // back. This has to come before ApplyLegSettings, which chooses the buy or sell settings
        // by this side.
        row.side = row.strategySide == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
        const bool ticked = first || GetCheck(record);
        row.orderQty = OrdersAtLimit(row.limitState, m_includeUp, m_includeDown) && ticked ? row.heldQty : 0;
        row.limitState = m_desk.quotes.LimitState(row.code.view(), row.market.view());
        const auto [settings, kind] = SettingsOf(row, closing, head);
        // A leg without settings for its account kind stays in the list but has no new price and
        // is left out of the totals.
        if (!settings)
            continue;
        const bool typed =
            ApplyLegSettings(row, *settings, kind, IsOption(row) ? PRICE_TABLE_WITH_MARKET : PRICE_TABLE_PLAIN);
        if (typed)
            PriceRow(m_desk.quotes, row, row.heldQty);
        totals.Add(row, ContractUnit(m_desk.quotes, row));
    }
    ShowRows(std::move(rows), totals);
    if (first)
        TickAll();
}

CVQList_RebuyPanel::CVQList_RebuyPanel(const DeskServices& desk, bool opening)
    : CVQList_LegOrders(desk), m_opening(opening)
{
    // The re-order starts from the settings the position itself keeps for this phase, not from the
    // desk's current ones. With no current position m_set stays as it was initialised.
    if (const auto head = m_desk.positions.GetCurTLHead())
        m_set = opening ? head->openSet : head->closeSet;
}

void CVQList_RebuyPanel::Recompute()
{
    auto current = CurrentLegs(m_desk.positions);
    if (!current)
        return;
    const OPSTRATEGYTLHEAD& head = current->head;
    std::vector<OPENPOSPARAM>& rows = current->rows;
    // Unlike the closing list, this one empties itself when the position has no legs. The next
    // filling then counts as the first again and ticks every row.
    if (rows.empty()) {
        ClearListData();
        return;
    }
    const bool first = GetRecordCount() == 0;
    SideTotals totals;
    for (int record = 0; record < static_cast<int>(rows.size()); ++record) {
        OPENPOSPARAM& row = rows[record];
        // The side stays as the position ordered it in this phase.
        const bool ticked = first || GetCheck(record);
        // With toOpenQty 4 and heldQty 6, a re-order of the opening asks for 4 and one of the
        // closing for 6. The same number is the depth for the price, also when the leg is
        // unticked.
        const int missing = m_opening ? row.toOpenQty : row.heldQty;
        row.orderQty = OrdersAtLimit(row.limitState, m_includeUp, m_includeDown) && ticked ? missing : 0;
        row.limitState = m_desk.quotes.LimitState(row.code.view(), row.market.view());
        const auto [settings, kind] = SettingsOf(row, m_set, head);
        if (settings && ApplyLegSettings(row, *settings, kind, PRICE_TABLE_PLAIN))
            PriceRow(m_desk.quotes, row, missing);
        totals.Add(row, ContractUnit(m_desk.quotes, row));
    }
    ShowRows(std::move(rows), totals);
    if (first)
        TickAll();
}

std::string ScaleText(const OPSTRATEGYTLHEAD& head)
{
    return head.ScaleKnown() ? Format("%0.2f", head.scale) : std::string("-.--");
}

// The panel

void CVQWnd_OrderPanel::ShowScaleOf(const OPSTRATEGYTLHEAD& head)
{
    // The edit field and the "-.--" label share one place, so just one of them may be visible. The
    // number reaches the field only with the UpdateData(false) that InitCtrlData calls afterwards.
    m_scale = head.ScaleKnown() ? head.scale : 0;
    m_scaleEdit->Show(head.ScaleKnown());
    m_scaleNotKnown->Show(!head.ScaleKnown());
}

void CVQWnd_OrderPanel::CreateCtrl()
{
    const FontSetting bold{13, 1};
    m_title = &m_group.AddLabel("").SetFont(bold);
    m_scaleCaption = &m_group.AddLabel("开仓规模");
    m_scaleEdit = &m_group.AddNumber(&m_scale, {.minimum = 0, .maximum = 99999999999, .decimals = 2});
    m_scaleNotKnown = &m_group.AddLabel("-.--").AlignRight().Show(false);
    m_unit = &m_group.AddLabel("份");
    // Caption and figure are left blank here for the derived panels to fill in, which is why those
    // must call this method before they touch any of these controls.
    m_figureCaption = &m_group.AddLabel("");
    m_figure = &m_group.AddLabel("").SetTextColor(kRed);
    m_hint = &m_group.AddLabel(m_hintText).SetTextColor(kRed);
    m_confirm = &m_group.AddButton(m_confirmText, ID_PANEL_CONFIRM).SetFont(bold).SetTextColor(kConfirmText);
    m_cancel = &m_group.AddButton("取消", ID_PANEL_CANCEL);
    m_up = &m_group.AddCheck("涨停(0)", &m_includeUp, ID_PANEL_LIMITUP);
    m_down = &m_group.AddCheck("跌停(0)", &m_includeDown, ID_PANEL_LIMITDOWN);
    m_halted = &m_group.AddLabel("停牌(0)");
    m_settings = &m_group.AddButton("设置委托方式", ID_PANEL_TRADESET);
}

void CVQWnd_OrderPanel::ResetCtrlPos(const CRect& area)
{
    const int top = area.top, bottom = area.bottom, right = area.right;
    m_cancel->Place({right - 90, bottom - 29, right - 20, bottom - 6});
    m_confirm->Place({right - 210, bottom - 29, right - 110, bottom - 6});
    m_title->Place({10, top + 10, 320, top + 28});
    m_scaleCaption->Place(CRect::At({325, top + 10}, {52, 18}));
    m_scaleEdit->Place(CRect::At({377, top + 9}, {60, 18}));
    m_scaleNotKnown->Place(CRect::At({377, top + 10}, {60, 18}));
    m_unit->Place(CRect::At({437, top + 10}, {30, 18}));
    // The figure starts right after the measured width of its caption, so the caption's text must
    // be set before the layout runs.
    m_figureCaption->Place(CRect::At({517, top + 10}, {m_figureCaption->TextWidth() + 2, 18}));
    m_figure->Place({519 + m_figureCaption->TextWidth(), top + 10, right - 10, top + 28});
    const int band = 40;
    m_down->Place({right - 160, band + 5, right - 90, band + 23});
    m_up->Place({right - 240, band + 5, right - 170, band + 23});
    m_halted->Place({right - 350, band + 5, right - 290, band + 23});
    m_settings->Place({right - 570, band + 4, right - 470, band + 24});
    m_hint->Place(CRect::At({area.left + 10, bottom - 25}, {m_hint->TextWidth() + 4, 18}));
    // In an area from 0 to 360 the list starts at 65 and is 360 - 65 - 40 = 255 high; the 40
    // pixels below it hold the hint and the buttons.
    List().MoveWindow(CRect::At({4, top + 65}, {area.Width() - 6, bottom - (top + 65) - 40}));
}

void CVQWnd_OrderPanel::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, TradeColor::Background);
    const CRect band{client.left + 4, client.top + 40, client.right - 4, client.top + 68};
    DrawBackground(dc, band, {}, kBandTop, kBandBottom);
    dc.FrameRect(band, kBandFrame);
    // The controls are drawn last, or the background and the band would cover them.
    DrawCtrls(dc);
}

void CVQWnd_OrderPanel::ShowHead()
{
    const auto head = m_desk.positions.GetCurTLHead();
    m_title->SetText(head ? head->name.str() : "--");
    // A position made again from its head does not know what its legs' fills cost, and so neither its profit.
    const bool known = head && !head->amountsUnknown;
    m_figure->SetText(known ? Format("%0.2f", head->floatProfit) : "-.--");
}

LRESULT CVQWnd_OrderPanel::OnMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_ORDERLIST_CHANGED)
        return CVQWnd_DeskPanel::OnMessage(message, wParam, lParam);
    ShowHead();
    const LimitCounts counts = CountLimits(List().Rows<OPENPOSPARAM>());
    m_down->SetText(Format("跌停(%d)", counts.down));
    m_up->SetText(Format("涨停(%d)", counts.up));
    m_halted->SetText(Format("停牌(%d)", counts.halted));
    Invalidate();
    return 1;
}

void CVQWnd_OrderPanel::OnCtrlGroupCommand(UINT id)
{
    switch (id) {
    case ID_PANEL_CANCEL: EndHost(IDCANCEL); break;
    case ID_PANEL_LIMITUP:
    case ID_PANEL_LIMITDOWN:
        // Brings the check boxes' state into m_includeUp and m_includeDown; without it SetFilters
        // would get the old values and see no change.
        m_group.UpdateData(true);
        List().SetFilters(m_includeUp != 0, m_includeDown != 0);
        break;
    case ID_PANEL_TRADESET: EditSettings(); break;
    case ID_PANEL_CONFIRM: Confirm(); break;
    default: break;
    }
}

namespace {

/// "平仓确认".
class CVQWnd_ClosePosPanel : public CVQWnd_OrderPanel {
public:
    // The head given here serves the scale, the settings dialog and the accounts' fallback.
    // Confirm asks for the current head again, because the position can change while the panel is
    // open.
    CVQWnd_ClosePosPanel(const DeskServices& desk, const OPSTRATEGYTLHEAD& head)
        : CVQWnd_OrderPanel(desk, "确认平仓", std::string(kCloseHint)), m_head(head), m_list(desk)
    {
    }

private:
    CVQList_LegOrders& List() override { return m_list; }

    void CreateCtrl() override
    {
        CVQWnd_OrderPanel::CreateCtrl();
        ShowScaleOf(m_head);
        m_scaleEdit->Enable(false);
        m_figureCaption->SetText("盈亏：");
        if (m_desk.accounts.GetCurAcctInfoByType(m_desk.stockLeg.Type()))
            m_desk.tradeSets.SetLegKindText(m_head.stockAccount, HALF_CLOSE);
        // What can be sold today, asked afresh for the question before the orders.
        if (const auto queries = StockQueries())
            queries->SendRequest(tagAns_Fun1023_1::kQuery.function, tagAns_Fun1023_1::kQuery.sub);
        m_list.Create(this, {}, WS_CHILD | WS_VISIBLE, 0);
    }

    void InitCtrlData() override
    {
        // The list's window must exist by now, since its labels are made in OnCreate. CreateCtrl
        // sees to that.
        m_list.Recompute();
        ShowHead();
        m_group.UpdateData(false);
    }

    void EditSettings() override { RunClosingTradeSet(this, m_desk, m_head); }

    void Confirm() override
    {
        OptionPositionBook& positions = m_desk.positions;
        const auto current = positions.GetCurTLHead();
        if (!current) {
            VQMessageBox(this, "是否已经选择平仓记录？", "平仓失败", MB_OK | MB_ICONERROR);
            EndHost(IDCANCEL);
            return;
        }
        // The panel stays open here, so the user can confirm again once the orders have been read.
        if (current->ordersUnread) {
            VQMessageBox(this, kFillsUnknown, "平仓失败", MB_OK | MB_ICONWARNING);
            return;
        }
        // Set before the rows are copied, so that no timer tick changes the list between the copy
        // and the orders.
        m_list.SetSending(true);
        std::vector<OPENPOSPARAM> rows = m_list.RowsToSend();
        if (rows.empty()) {
            m_list.SetSending(false);
            VQMessageBox(this, "是否已经选择平仓的代码？", "平仓失败", MB_OK | MB_ICONERROR);
            EndHost(IDCANCEL);
            return;
        }
        // Each leg goes from the position's own accounts, as they are logged in now; one that cannot go holds all,
        // also once it has logged out while the question of a one-sided close was open.
        const auto accountsAgreed = [&] {
            return LegAccountsAgreed(this, m_desk, rows, current->stockAccount, current->optionAccount);
        };
        // The lambda sees the rows by reference, so the second account check covers them after
        // ShortSalesAgreed has cut their quantities. The order matters: the question is asked only
        // if the accounts agree, and nothing is sent unless all three steps succeed.
        if (!accountsAgreed() || !ShortSalesAgreed(rows) || !accountsAgreed()) {
            m_list.SetSending(false);
            return;
        }
        OPSTRATEGYTLHEAD request;
        request.id = current->id;
        request.state = TL_STATE_CLOSING;
        request.scale = m_scale;
        request.legsOrdered = static_cast<std::int32_t>(rows.size());
        request.closeSet = m_desk.tradeSets.GetTradeSet().close;
        request.orderLimitUp = m_includeUp;
        request.orderLimitDown = m_includeDown;
        // CloseTL returns 0 when it started nothing; the panel then reports this and stays open
        // instead of ending with IDOK.
        const bool started = positions.CloseTL(request, rows) != 0;
        m_list.SetSending(false);
        if (!started) {
            VQMessageBox(this, "是否已经选择平仓记录？", "平仓失败", MB_OK | MB_ICONERROR);
            return;
        }
        EndHost(IDOK);
    }

    /// The options would close and leave the underlying unhedged: the user says first whether to go on, and the
    /// stock then sells only what the question said goes, as the holdings read after it allow.
    bool ShortSalesAgreed(std::span<OPENPOSPARAM> rows)
    {
        const auto queries = StockQueries();
        if (!queries)
            return true;
        // This list serves only the question. The holdings are read once more after it, because
        // they can change while the message box is open.
        const std::vector<ShortClose> shorts = ShortSales(rows, queries->Rows<tagAns_Fun1023_1>());
        if (!shorts.empty() &&
            VQMessageBox(this, OneSidedCloseQuestion(shorts), "平仓确认", MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return false;
        HoldToSellable(rows, queries->Rows<tagAns_Fun1023_1>());
        return true;
    }

    /// The holdings that the ETF sells from are its position's account's, whichever account the desk shows.
    std::shared_ptr<IDataMgr> StockQueries() const
    {
        const auto head = m_desk.positions.GetCurTLHead();
        const ACCTINFO& account = head ? head->stockAccount : m_head.stockAccount;
        return m_desk.accounts.GetDataMgr(account.nAcctType, account.nLinkId);
    }

    OPSTRATEGYTLHEAD m_head;
    CVQList_ClosePosPanel m_list;
};

/// "开仓补单" and "平仓补单".
class CVQWnd_ReBuyPanel : public CVQWnd_OrderPanel {
public:
    CVQWnd_ReBuyPanel(const DeskServices& desk, bool opening)
        : CVQWnd_OrderPanel(desk, opening ? "开仓补单" : "平仓补单", std::string(kCloseHint)), m_opening(opening),
          m_list(desk, opening)
    {
    }

private:
    CVQList_LegOrders& List() override { return m_list; }

    void CreateCtrl() override
    {
        m_list.Create(this, {}, WS_CHILD | WS_VISIBLE, 0);
        CVQWnd_OrderPanel::CreateCtrl();
        m_unit->Show(m_opening);
        // Closing shows the position's profit, under its name as "平仓确认" has it.
        m_figureCaption->SetText("盈亏：");
        m_figureCaption->Show(!m_opening);
        m_figure->Show(!m_opening);
    }

    void InitCtrlData() override
    {
        if (const auto head = m_desk.positions.GetCurTLHead())
            ShowScaleOf(*head);
        // SetFilters recomputes only when a check differs from what the list already has, so the
        // explicit Recompute after it is what makes sure of a first filling.
        m_list.SetFilters(m_includeUp != 0, m_includeDown != 0);
        m_list.Recompute();
        ShowHead();
        m_group.UpdateData(false);
    }

    void EditSettings() override
    {
        // An empty result leaves everything unchanged. Otherwise both the list, which prices from
        // its own settings, and the position, whose head supplies them when a panel is opened, are
        // given the new set.
        const auto set = RunReorderTradeSet(this, m_desk, m_opening);
        if (!set)
            return;
        m_list.SetTradeSet(*set);
        m_desk.positions.SetCurTLTradeSet(*set, m_opening ? HALF_OPEN : HALF_CLOSE);
    }

    void Confirm() override
    {
        // Checked at the moment of confirming, since a cancellable order can appear while the
        // panel is open, and re-ordering beside it could trade the same quantity twice.
        const auto position = PositionWithoutWorkingOrders(
            this, m_desk.positions, "有新的可撤单产生无法进行补单，请先撤单！", "无法补单", MB_OK | MB_ICONERROR);
        if (!position)
            return;
        m_list.SetSending(true);
        std::vector<OPENPOSPARAM> rows;
        const std::vector<OPENPOSPARAM> shown = m_list.Rows<OPENPOSPARAM>();
        // Here the unticked rows are dropped, whereas the close keeps them with quantity 0. If
        // none is ticked, no re-order is made and the panel still ends with IDOK.
        for (int record = 0; record < static_cast<int>(shown.size()); ++record)
            if (m_list.GetCheck(record))
                rows.push_back(shown[record]);
        const OPSTRATEGYTLHEAD head = position->Head();
        if (!LegAccountsAgreed(this, m_desk, rows, head.stockAccount, head.optionAccount)) {
            m_list.SetSending(false);
            return;
        }
        if (!rows.empty())
            position->Reorder(rows);
        m_list.SetSending(false);
        EndHost(IDOK);
    }

    bool m_opening;
    CVQList_RebuyPanel m_list;
};

}  // namespace

// Runs the panel modally, so the panel can live on the stack. True means that CloseTL accepted the
// close, as Confirm ends with IDOK only after that.
bool RunCloseConfirm(CWnd* owner, const DeskServices& desk, const OPSTRATEGYTLHEAD& head)
{
    CVQWnd_ClosePosPanel panel(desk, head);
    return RunPanelDialog(owner, "平仓确认", panel, kPanelSize) == IDOK;
}

// Null has three causes: no current position, which passes without a message, orders still
// working, and legs whose holdings are not known. The caller's text and flags serve only the
// second; the third has its own text under the caller's caption.
std::shared_ptr<OptionPosition> PositionWithoutWorkingOrders(CWnd* owner, const OptionPositionBook& positions,
                                                             std::string_view text, std::string_view caption,
                                                             UINT flags)
{
    auto position = positions.GetCurTL();
    if (position && !position->GetOrderList().empty()) {
        VQMessageBox(owner, text, caption, flags);
        return nullptr;
    }
    // A close or a re-order of legs whose holdings are not known would send some of them, or none, alone.
    if (position && !position->LegsKnown()) {
        VQMessageBox(owner, kLegsNotKnown, caption, MB_OK | MB_ICONERROR);
        return nullptr;
    }
    return position;
}

// True means the panel was confirmed, not that orders went out, because confirming with no row
// ticked also ends with IDOK.
bool RunReorder(CWnd* owner, const DeskServices& desk, bool opening)
{
    CVQWnd_ReBuyPanel panel(desk, opening);
    return RunPanelDialog(owner, opening ? "开仓补单" : "平仓补单", panel, kPanelSize) == IDOK;
}

}  // namespace tt::trading::optionarbitrage
