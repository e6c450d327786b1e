/*
 * Runs one wave of orders that opens, tops up or closes a futures position against a stock basket.
 * The base window holds the layout, the figures and the commands, while the derived windows supply
 * PrepareLegs and ConfirmOrders. PrepareLegs hands the legs to the desk's build object and to the
 * list, and a timer then refreshes legs, figures and status from that build. Confirming passes the
 * list's legs with their checks on to be sent, and Started turns the window from preparing to
 * running. OnBack stops the timer and releases the build, so it ends the window's work.
 */
#include "trading/arbitrage/indexarbitrage/desk/TradeWindows.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/arbitrage/indexarbitrage/api/CombMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/desk/Dialogs.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"
#include "trading/tickets/common/api/ButtonFaces.h"

namespace tt::trading::indexarbitrage {
namespace {

using namespace TradeColor;

// CMD_LEG_FILTER has no case in OnCtrlGroupCommand, because its two boxes act through their
// OnChange handlers.
enum TradeCommand : UINT {
    CMD_TRADE_SET = 31802,
    CMD_LEG_FILTER = 31803,
    CMD_CHECK_FUTURES = 31806,
    CMD_CHECK_STOCKS = 31807,
    CMD_CONFIRM = 31808,
    CMD_CHASE = 31809,
    CMD_CANCEL = 31810,
    CMD_BACK = 31811,
    CMD_REPLACE = 31812,
};
// Milliseconds between two refreshes of the figures.
constexpr int kRefreshPeriod = 500;
constexpr COLORREF kFuturesGreen = 0xC000, kPanelFrame = 0xA48080;

/// The timer of each window, by its wave.
UINT TimerOf(int mode)
{
    // OnTimer recognises its own ticks by this id. A mode that is neither open nor re-order counts
    // as a close, here and in ConfirmTextOf.
    return mode == WAVE_OPEN ? 323 : mode == WAVE_REORDER ? 408 : 410;
}

std::string_view ConfirmTextOf(int mode)
{
    return mode == WAVE_OPEN ? "确认开仓" : mode == WAVE_REORDER ? "确认补单" : "确认平仓";
}

std::string AccountsText(std::string_view futures, std::string_view stock)
{
    return Format("%s / %s", futures, stock);
}

/// The index's price for the figures: its last price, or its previous close before the open.
double IndexPriceOf(const DeskQuotes& quotes, const FUTROW& index)
{
    const auto quote = quotes.Facts(index.code, index.marketText);
    // Without a quote the price is 0, the same value that FigureInputs starts with.
    if (!quote)
        return 0;
    // Anything below 5e-6 counts as no trade yet: a last price of 0 with a previous close of
    // 3950.2 gives 3950.2.
    return quote->lastPrice < 5e-6 ? quote->lastClose : quote->lastPrice;
}

/// The selected position with its order and rows; nothing when any is missing.
struct SelectedPosition : CurrentPosition {
    std::vector<ARBDETAIL> details;
};
// The rows are copied out of the snapshot, so they hold still while legs are made from them. They
// are never empty in a returned value, so callers may take front() unchecked.
std::optional<SelectedPosition> Selected(const CArbSystemMgr& positions)
{
    const auto position = positions.GetCurPosition();
    if (!position)
        return std::nullopt;
    std::vector<ARBDETAIL> details = position->order->Snapshot().details;
    if (details.empty())
        return std::nullopt;
    return SelectedPosition{*position, std::move(details)};
}

// The ids 1, 2 and 405 are what OnGetRecordItemInfo tests to colour cells, so they must change
// together. The quantity column shows targetQty in every window; only its title differs.
std::vector<ListColumn<ARBLEG>> LegColumns(std::string_view quantityTitle)
{
    using L = ARBLEG;
    // A price of zero shows as an empty cell instead of 0.000; 4.1 with three decimals shows as
    // 4.100.
    const auto price = [](double value, int decimals) {
        return value > 1e-6 ? Format("%0.*f", decimals, value) : std::string();
    };
    return {
        {"代码", 76, &L::code, {.id = 1}},
        {"名称", 60, &L::name},
        {quantityTitle, 60, &L::targetQty, {.id = 405}},
        {"状态", 60, &L::stateText},
        {"涨幅",
         60,
         &L::changeText,
         {.align = ListAlign::Right},
         [](const L& leg, ListCell& cell) {
             // A suspended stock is blue whatever its change. Otherwise only a real rise is red,
             // and an unchanged price is green like a fall.
             cell.textColor = leg.changeText.view() == "停牌"         ? Blue
                              : ReadMember(leg, &L::changePct) > 5e-6 ? Red
                                                                      : kFuturesGreen;
         }},
        {"现价",
         60,
         [price](const L& leg) { return price(ReadMember(leg, &L::last), 3); },
         {.align = ListAlign::Right}},
        {"委托方式", 60, &L::tradeType, {.id = 2}},
        {"取价", 60, &L::priceText},
        {"委托价格",
         60,
         [price](const L& leg) { return price(PriceFromInt(ReadMember(leg, &L::orderPrice)), 3); },
         {.align = ListAlign::Right}},
        {"委托数量", 60, &L::orderQty},
        {"成交数量", 60, &L::filledQty},
        {"成交均价",
         60,
         [price](const L& leg) { return price(ReadMember(leg, &L::avgFillPrice), 3); },
         {.align = ListAlign::Right}},
        {"持仓数量", 60, &L::holdQty},
        {"可用数量", 60, &L::availQty},
        {"  备注", 200, &L::remark, {}, [](const L&, ListCell& cell) { cell.textColor = Red; }},
    };
}

}  // namespace

// The legs' list.

CVQList_TradeBase::CVQList_TradeBase(std::string_view quantityTitle)
{
    SetListItemOrder(true, 24);
    SetHeadDef<ARBLEG>(LegColumns(quantityTitle));
    EnableCheck(true);
    EnableSort(true);
}

// New data replaces the rows, so the unchecked ones are remembered by code and cleared again
// afterwards. If 600000 was unchecked it stays so wherever it lands, while a code that wasn't in
// the list comes in checked. Rows with the same code share one state, and a code that leaves the
// list is forgotten. With checkAll the earlier state is ignored.
void CVQList_TradeBase::ShowLegs(std::vector<ARBLEG> legs, bool checkAll)
{
    // Must be gathered before SetListData, which replaces the rows it is read from.
    std::vector<std::string> unchecked;
    for (int record = 0; record < GetRecordCount(); ++record)
        if (!GetCheck(record))
            unchecked.push_back(GetRecordData<ARBLEG>(record)->code.str());
    SetListData(std::move(legs));
    for (int record = 0; record < GetRecordCount(); ++record)
        SetCheck(record, checkAll || std::ranges::find(unchecked, GetRecordData<ARBLEG>(record)->code.str()) ==
                                         unchecked.end());
    Invalidate();
}

// In record order, one entry for each row, so it pairs with Rows only while the list isn't changed
// in between.
std::vector<bool> CVQList_TradeBase::Checks() const
{
    std::vector<bool> checks;
    for (int record = 0; record < GetRecordCount(); ++record)
        checks.push_back(GetCheck(record));
    return checks;
}

void CVQList_TradeBase::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    const ARBLEG* leg = GetRecordData<ARBLEG>(record);
    if (!leg)
        return;
    const bool futures = leg->accountType == LEG_FUTURES;
    // The test differs by account: a futures leg is green only for SIDE_SELL, while a stock or
    // credit leg is green for any side other than SIDE_BUY.
    if (futures && (head.id == 1 || head.id == 405))
        cell.textColor = Blue;
    else if (head.id == 2)
        cell.textColor = (futures ? leg->side == SIDE_SELL : leg->side != SIDE_BUY) ? kFuturesGreen : Red;
    // A sent order whose report has not come, and one that was refused, are marked before the code.
    if (head.id == 1 && leg->orderStep == STEP_SENT)
        cell.icon = &UnansweredOrderIcon();
    else if (head.id == 1 && leg->orderStep == STEP_REFUSED)
        cell.icon = &RefusedOrderIcon();
}

// The base window.

CVQWnd_TradeBase::CVQWnd_TradeBase(const DeskServices& desk, int mode, std::string_view quantityTitle)
    : m_desk(desk), m_list(quantityTitle), m_mode(mode), m_timer(TimerOf(mode))
{
    // The build object belongs to the desk, so it learns the mode here, before PrepareLegs gives
    // it any legs.
    m_desk.Build().SetBuildMode(mode);
}

CVQWnd_TradeBase::~CVQWnd_TradeBase() = default;

// The base creation comes first because PrepareLegs writes to labels and the list. Returning -1
// makes the creation of the window fail, which happens when a re-order or close finds no selected
// position with rows.
int CVQWnd_TradeBase::OnCreate()
{
    if (CVQWnd_Base::OnCreate() < 0 || !PrepareLegs())
        return -1;
    // There is nothing to chase or cancel before a wave runs; Started enables both.
    m_chase->Enable(false);
    m_cancel->Enable(false);
    return 0;
}

// Runs for all three modes, so items that a mode doesn't need are created hidden and their
// pointers stay usable.
void CVQWnd_TradeBase::CreateCtrl()
{
    // The texts stand in the order of the Label enumeration; a new label needs the same place in
    // both.
    constexpr std::string_view kLabels[LABEL_COUNT] = {
        "新建：", " ",      "指数基差：", "委托方式：", " ",          "卖出：",     "买入：",
        "金额：", "金额：", "成交：",     "成交：",     "期现敞口：", "盘口基差：", "点击确认将直接发送以上委托单！"};
    for (int index = 0; index < LABEL_COUNT; ++index)
        m_labels[index] = &m_group.AddLabel(kLabels[index]);
    m_labels[LABEL_FUT_SIDE]->SetTextColor(Green);
    m_labels[LABEL_STOCK_SIDE]->SetTextColor(Red);
    m_labels[LABEL_STATUS]->SetTextColor(Red);
    // Their figures are drawn only while running, so Started shows the captions.
    for (const Label filled : {LABEL_FUT_FILLED, LABEL_STOCK_FILLED})
        m_labels[filled]->SetTextColor(Red).Show(false);
    // Only a close can trade a fraction of its targets; in the other modes the box stays hidden.
    m_ratio = &m_group.AddCombo({"全部", "1/2", "1/3", "1/4", "1/5", "1/10"}, &m_ratioIndex)
                   .OnChange([this] { OnRatioChanged(); })
                   .Show(m_mode == WAVE_CLOSE);
    m_settings = &m_group.AddLink("设置...", CMD_TRADE_SET);
    // The two boxes act as one choice.
    m_unfinished = &m_group.AddCheck("未完成品种", &m_showUnfinished, CMD_LEG_FILTER).OnChange([this] {
        OnLegFilter(m_showUnfinished != 0);
    });
    // Passes the reverse of its own state, so clearing one box selects the other and exactly one
    // of them is checked afterwards.
    m_all = &m_group.AddCheck("全部品种", &m_showAll, CMD_LEG_FILTER).OnChange([this] { OnLegFilter(m_showAll == 0); });
    m_futCheckItem = &m_group.AddCheck("期货", &m_futCheck, CMD_CHECK_FUTURES).SetTextColor(kFuturesGreen);
    m_stockCheckItem = &m_group.AddCheck("现货", &m_stockCheck, CMD_CHECK_STOCKS);
    m_confirm = &m_group.AddButton(ConfirmTextOf(m_mode), CMD_CONFIRM);
    m_chase = &m_group.AddButton("追单补单", CMD_CHASE);
    m_cancel = &m_group.AddButton("撤单", CMD_CANCEL);
    m_back = &m_group.AddButton("返回", CMD_BACK);
    m_replace = &m_group.AddLink("替代停牌", CMD_REPLACE).Show(m_mode != WAVE_CLOSE);
    m_list.Create("", this, 31805);
    m_list.ShowWindow(true);
    // In a close the basis caption names the ratio box that stands beside it, and OnDraw writes no
    // basis there.
    if (m_mode == WAVE_CLOSE) {
        m_labels[LABEL_BASIS]->SetText("平仓数量");
        m_labels[LABEL_EXPOSURE]->SetText("预估盈亏：");
    }
}

// A size change can come before the controls exist, and m_back is null until then.
void CVQWnd_TradeBase::ResetCtrlPos(const CRect&)
{
    if (!m_back)
        return;
    const CRect client = GetClientRect();
    const int width = client.Width() - 1, height = client.Height() - 1;
    const auto place = [](VQCtrlGroup_Item* item, int left, int top, int right, int bottom) {
        item->Place({left, top, right, bottom});
    };
    place(m_labels[LABEL_TITLE], 5, 2, 65, 22);
    place(m_labels[LABEL_PAIR], 65, 2, 365, 22);
    // The captions take the width of their five characters in the group's font.
    place(m_labels[LABEL_BASIS], 365, 2, 440, 22);
    // Shares its place with the index basis figure, which works because a close shows the box and
    // the other modes the figure.
    place(m_ratio, 442, 1, 515, 23);
    place(m_labels[LABEL_MODE], 522, 2, 597, 22);
    place(m_settings, 597, 2, 657, 22);
    place(m_replace, 667, 2, 727, 22);
    // A close hides the replacement link, so its accounts start at 697 instead of 767.
    const int accountsLeft = (m_mode != WAVE_CLOSE ? 727 : 657) + 40;
    place(m_labels[LABEL_ACCOUNTS], accountsLeft, 2, accountsLeft + 300, 22);
    place(m_unfinished, 5, 30, 90, 50);
    place(m_all, 100, 30, 185, 50);
    // Kept as a member because OnDraw frames the list from it. The bottom comes to height - 65,
    // which leaves 15 pixels above the first side row.
    m_listRect = {3, 52, 3 + width - 2, 52 + height - 117};
    m_list.MoveWindow(m_listRect);

    const int bottom = height - 50;
    // Places the captions only. OnDraw writes each figure from its caption's right edge, so the
    // gaps of 40, 60 and 120 pixels are the room for the line count, the amount, and the filled
    // amount with its percentage.
    const auto sideRow = [&](Label side, Label amount, Label filled, Label figure, int top) {
        place(m_labels[side], 15, top, 55, top + 20);
        const int amountLeft = 55 + 40;
        place(m_labels[amount], amountLeft, top, amountLeft + 40, top + 20);
        const int filledLeft = amountLeft + 40 + 60;
        place(m_labels[filled], filledLeft, top, filledLeft + 40, top + 20);
        const int figureLeft = filledLeft + 40 + 120;
        place(m_labels[figure], figureLeft, top, figureLeft + 75, top + 20);
    };
    sideRow(LABEL_FUT_SIDE, LABEL_FUT_AMOUNT, LABEL_FUT_FILLED, LABEL_EXPOSURE, bottom);
    sideRow(LABEL_STOCK_SIDE, LABEL_STOCK_AMOUNT, LABEL_STOCK_FILLED, LABEL_BOOK_BASIS, bottom + 20);
    // The status holds "正在开仓(100.0%) 未完成：300 可撤：300 已完成：300" whole, over the buttons and left of
    // them; the side checks stand before it.
    constexpr int kStatusWidth = 330;
    // With width 999 the buttons start at 701, but the status needs 330 pixels and starts at 664,
    // so the side checks span 594 to 644.
    const int statusLeft = width - 318 + 20, textLeft = std::min(statusLeft, width - 5 - kStatusWidth);
    place(m_futCheckItem, textLeft - 70, bottom, textLeft - 20, bottom + 20);
    place(m_stockCheckItem, textLeft - 70, bottom + 20, textLeft - 20, bottom + 40);
    place(m_labels[LABEL_STATUS], textLeft, bottom, width - 5, bottom + 20);
    int left = statusLeft;
    // Each button moves the next by its own width and 10 pixels: from 701 the confirm button ends
    // at 778 and the chase button starts at 788.
    for (const auto& [item, pixels] : {std::pair{m_confirm, 77}, {m_chase, 77}, {m_cancel, 40}, {m_back, 40}}) {
        place(item, left, bottom + 20, left + pixels, bottom + 45);
        left += pixels + 10;
    }
}

// The order matters: background and frames first, then the figures, and the group's controls last,
// so that no fill covers them.
void CVQWnd_TradeBase::OnDraw(CDC& dc)
{
    const CRect client = GetClientRect();
    dc.FillSolidRect(client, Background);
    // Starts 25 pixels above the list to take in the row of the two filter boxes.
    const CRect around{m_listRect.left - 2, m_listRect.top - 25, m_listRect.right + 1, m_listRect.bottom};
    dc.FillSolidRect(around, 0xFFFFFF);
    dc.FrameRect(around, kPanelFrame);
    // The frame runs from the first side caption to 80 pixels beyond the book basis caption, which
    // leaves room for that figure.
    const CRect fut = m_labels[LABEL_FUT_SIDE]->GetRect(), book = m_labels[LABEL_BOOK_BASIS]->GetRect();
    dc.FrameRect({fut.left - 5, fut.top - 5, book.right + 80, book.bottom + 5}, kPanelFrame);

    // Reads the caption's current place, so moving a caption in ResetCtrlPos moves its figure too.
    const auto figure = [&](Label label, const std::string& text, COLORREF color) {
        const CRect rect = m_labels[label]->GetRect();
        dc.SetTextColor(color);
        dc.TextOut(rect.right, rect.top + 2, text);
    };
    // Zero counts as not positive and is green.
    const auto signColor = [](double value) { return value > 5e-6 ? Red : Green; };
    const WaveFigures& f = m_figures;
    figure(LABEL_FUT_SIDE, Format("%d只", f.futLines), 0);
    figure(LABEL_STOCK_SIDE, Format("%d只", f.stockLines), 0);
    // Amounts are in yuan and shown in 万: 1234567 becomes 123.46万.
    figure(LABEL_FUT_AMOUNT, Format("%.2f万", f.futAmount / 10000), 0);
    figure(LABEL_STOCK_AMOUNT, Format("%.2f万", f.stockAmount / 10000), 0);
    if (m_running) {
        figure(LABEL_FUT_FILLED, Format("%.2f万 (%.0f%%)", f.futFilledAmount / 10000, ShownPercent(f.futProgress, 0)),
               0);
        figure(LABEL_STOCK_FILLED,
               Format("%.2f万 (%.0f%%)", f.stockFilledAmount / 10000, ShownPercent(f.stockProgress, 0)), 0);
    }
    if (m_mode != WAVE_CLOSE)
        figure(LABEL_BASIS, Format("%.2f点", f.indexBasis), signColor(f.indexBasis));
    // The exposure arrives in 万 already, so unlike the amounts it isn't divided.
    figure(LABEL_EXPOSURE, Format("%.2f万", f.exposure), signColor(f.exposure));
    // While there is no basis the caption stands alone, which avoids showing a misleading 0.00.
    if (f.bookBasis)
        figure(LABEL_BOOK_BASIS, Format("%.2f点", *f.bookBasis), signColor(*f.bookBasis));
    m_group.OnDraw(dc);
}

// The stocks trade opposite to the futures, so one flag sets both captions; buying is red and
// selling green.
void CVQWnd_TradeBase::ShowSides(bool futuresBuys)
{
    m_labels[LABEL_FUT_SIDE]->SetText(futuresBuys ? "买入：" : "卖出：").SetTextColor(futuresBuys ? Red : Green);
    m_labels[LABEL_STOCK_SIDE]->SetText(futuresBuys ? "卖出：" : "买入：").SetTextColor(futuresBuys ? Green : Red);
}

// Expects the legs in both the build and the list, since the first refresh reads them. Refreshing
// once before the timer starts spares the window half a second without figures.
void CVQWnd_TradeBase::StartRefresh()
{
    m_futCheck = m_stockCheck = 1;
    m_group.UpdateData(false);
    RefreshFigures();
    SetTimer(m_timer, kRefreshPeriod);
}

// Goes from the build's legs to the figures, then to the rows of the chosen filter and the status.
// When RefreshLegs fails it returns false and leaves what is on screen. Besides the timer, the
// checks, the filter, the ratio and a chase call it, so that their effect shows at once.
bool CVQWnd_TradeBase::RefreshFigures()
{
    CArbBuildInfo& build = m_desk.Build();
    if (!build.RefreshLegs(m_confirming))
        return false;
    if (m_running)
        build.Refresh();
    // A copy, so the figures and the list work on one state of the legs even if the build changes
    // meanwhile.
    std::vector<ARBLEG> legs = build.Snapshot().legs;

    FigureInputs inputs{.mode = m_mode, .running = m_running};
    const auto head = m_desk.positions.GetCurHead();
    // A new position is measured on the index the desk has chosen now, an existing one on the
    // index row stored with it. If there is none, the price stays 0 and the multiplier 300.
    const std::optional<FUTROW> index = m_mode == WAVE_OPEN ? m_desk.futures.GetArbIndex()
                                        : head              ? std::optional(head->indexRow)
                                                            : std::nullopt;
    if (index) {
        inputs.indexPrice = IndexPriceOf(m_desk.quotes, *index);
        // A row without a multiplier keeps the default of 300.
        if (index->multiplier > 0)
            inputs.multiplier = index->multiplier;
    }
    // The pointer may lead into the local head, so inputs mustn't be kept beyond this call.
    inputs.head = FiguresHead(m_mode, m_running, head);
    // The list shows all legs while the filter is "全部品种", so its checks follow the legs' order.
    std::vector<bool> checks = m_list.Checks();
    // The list can hold fewer rows than there are legs. With 51 legs and 50 checks the last leg
    // counts as unchecked.
    checks.resize(legs.size(), false);
    m_figures = ComputeFigures(legs, checks, inputs);
    // Takes over just the order price, leg by leg by position, and stops at the shorter of the two
    // lists.
    for (std::size_t leg = 0; leg < legs.size() && leg < m_legs.size(); ++leg)
        m_legs[leg].orderPrice = legs[leg].orderPrice;

    std::vector<ARBLEG> shown;
    // 1 shows all legs, 0 the unfinished ones.
    if (m_legFilter == 1) {
        shown = legs;
    } else {
        // Picked afresh from the legs as they stand: legs handed to it would be added to those picked before.
        build.PickReorderLegs({});
        // Held until the picked legs are copied into shown, so that they can't change during the
        // copy.
        const auto lock = build.Lock();
        const auto picked = build.GetReorderLegs();
        shown.assign(picked.begin(), picked.end());
    }
    if (shown.empty()) {
        m_chase->Enable(false);
        m_cancel->Enable(false);
        m_list.ClearListData();
    } else {
        // Passing false keeps the user's unchecked rows unchecked through the refresh.
        m_list.ShowLegs(std::move(shown), false);
    }
    // Until the wave runs, this label keeps the warning that confirming sends the orders directly.
    if (m_running)
        m_labels[LABEL_STATUS]->SetText(WaveStatusText(m_figures, m_mode, inputs.head, build.OrdersUnderWay(),
                                                       static_cast<int>(build.Snapshot().working.size())));
    Invalidate();
    return true;
}

// Returns all rows of the list, not just the checked ones; sendFlag 1 or 0 carries the check. With
// the unfinished filter on, the finished legs are absent altogether.
std::vector<ARBLEG> CVQWnd_TradeBase::CheckedLegs() const
{
    std::vector<ARBLEG> legs = m_list.Rows<ARBLEG>();
    const std::vector<bool> checks = m_list.Checks();
    for (std::size_t index = 0; index < legs.size(); ++index) {
        legs[index].sendFlag = checks[index] ? 1 : 0;
        // The remarks of the window's own legs go with the wave.
        const auto own = std::ranges::find(m_legs, legs[index].code, &ARBLEG::code);
        // Fills only an empty remark, so one that the row already has wins over the window's own.
        if (own != m_legs.end() && legs[index].remark.view().empty())
            legs[index].remark = own->remark.view();
    }
    return legs;
}

// A snapshot of the moment: the amounts and exposures are those of the last RefreshFigures. The
// ask callback holds this window's address, so it mustn't be called once the window is gone. The
// const_cast is needed because the owner is not const while this method is.
WaveWindow CVQWnd_TradeBase::Window() const
{
    return WaveWindow{.owner = const_cast<CVQWnd_TradeBase*>(this),
                      .title = m_title,
                      .futuresAmount = m_figures.futAmount,
                      .stockAmount = m_figures.stockAmount,
                      .plannedExposure = m_figures.plannedExposure,
                      .filledExposure = m_figures.filledExposure,
                      .ask = [this](std::string_view text, std::string_view caption,
                                    UINT flags) { return VQMessageBox(this, text, caption, flags); },
                      .futuresAccount = m_accounts.futures,
                      .stockAccount = m_accounts.stock,
                      .stockAccountType = m_accounts.stockType};
}

bool CVQWnd_TradeBase::StartOrders()
{
    // A running wave, or one whose confirmation is still open, refuses a second start; otherwise a
    // second click could send the orders twice.
    if (m_running || m_sending)
        return false;
    std::vector<ARBLEG> legs = CheckedLegs();
    // The answer can come after the window has closed, so the callback holds a WndRef and tests it
    // instead of relying on the raw pointer.
    m_sending =
        ConfirmOrders(legs, Window(), [self = WndRef<CVQWnd_TradeBase>(this)](bool sent, std::vector<ARBLEG> shown) {
            if (self)
                self->Started(sent, std::move(shown));
        });
    return m_sending;
}

// Ends a start that StartOrders began. If nothing was sent, only the sending mark is cleared, and
// the user can change the legs and confirm again.
void CVQWnd_TradeBase::Started(bool sent, std::vector<ARBLEG> legs)
{
    m_sending = false;
    if (!sent)
        return;
    // The legs as the confirmation returned them replace the prepared ones, so CheckedLegs takes
    // later remarks from them.
    m_legs = std::move(legs);
    m_running = true;
    m_legFilter = 0;
    m_showUnfinished = 1;
    m_showAll = 0;
    // These would change targets, settings or legs of a wave that has already gone out.
    for (VQCtrlGroup_Item* item : {m_ratio, m_settings, m_confirm, m_replace})
        item->Enable(false);
    m_chase->Enable(true);
    m_cancel->Enable(true);
    m_labels[LABEL_FUT_FILLED]->Show(true);
    m_labels[LABEL_STOCK_FILLED]->Show(true);
    if (m_mode != WAVE_CLOSE) {
        m_labels[LABEL_EXPOSURE]->SetText("开仓敞口：");
        m_labels[LABEL_BOOK_BASIS]->SetText(m_mode == WAVE_OPEN ? "开仓基差：" : "开仓价差：");
    }
    // Carries the new filter values to the two boxes, which otherwise would still show the old
    // choice.
    m_group.UpdateData(false);
    RefreshFigures();
}

// Kills the timer before the build is released, since a later tick would refresh from it.
// Positions are saved only if a wave ran, and the timer is left alone if the window has no handle.
void CVQWnd_TradeBase::OnBack()
{
    if (GetSafeHwnd())
        KillTimer(m_timer);
    if (m_running)
        m_desk.positions.SaveAllBehind();
    m_desk.builds.Release();
}

// A confirmed dialog changes the stored settings, so they are read again and given to the build;
// after a cancel the build keeps its units. The mode 0 opens the dialog on the opening page.
void CVQWnd_TradeBase::ShowTradeSet()
{
    const int direction = m_desk.settings.GetCurDirection();
    if (ShowTradeSetDlg(this, m_desk, 0, direction) == IDOK)
        if (const auto block = m_desk.settings.GetTradeSet(direction))
            m_desk.Build().SetTradeUnits(*block);
}

// Both boxes are derived from the one filter value: showing unfinished legs gives 0, 1, 0 for
// filter, unfinished and all, and showing all legs gives 1, 0, 1.
void CVQWnd_TradeBase::OnLegFilter(bool unfinished)
{
    m_legFilter = unfinished ? 0 : 1;
    m_showUnfinished = unfinished ? 1 : 0;
    m_showAll = m_legFilter;
    m_group.UpdateData(false);
    RefreshFigures();
}

// Sets the rows of one side to that side's box and leaves the other side alone. Stock rows count
// only if their account type is the one the desk uses now. The refresh follows because the figures
// depend on the checks.
void CVQWnd_TradeBase::ApplyCheck(bool futures)
{
    const std::vector<ARBLEG> legs = m_list.Rows<ARBLEG>();
    for (std::size_t record = 0; record < legs.size(); ++record) {
        const bool isFutures = legs[record].accountType == LEG_FUTURES;
        if (futures && isFutures)
            m_list.SetCheck(static_cast<int>(record), m_futCheck != 0);
        else if (!futures && legs[record].accountType == m_desk.accounts.StockAccountType())
            m_list.SetCheck(static_cast<int>(record), m_stockCheck != 0);
    }
    m_list.Invalidate();
    RefreshFigures();
}

void CVQWnd_TradeBase::ChaseOrders()
{
    LogUsagePoint(LOG_FROM_INDEX_ARBITRAGE, "期指套利追单补单", "922600640007");
    std::vector<ARBLEG> legs = CheckedLegs();
    // The namespace is spelled out because the member of the same name hides the free function;
    // CancelOrders does so for the same reason.
    indexarbitrage::ChaseOrders(m_desk, legs, m_mode, Window(),
                                [this](const ChaseChoice& shown, int stockLines, int futLines) {
                                    return AskChase(this, shown, stockLines, futLines);
                                });
    RefreshFigures();
}

void CVQWnd_TradeBase::CancelOrders()
{
    indexarbitrage::CancelOrders(m_desk, CheckedLegs(), Window());
}

// Ids without a case are ignored, which covers the filter boxes and leaves room for controls that
// act through OnChange.
void CVQWnd_TradeBase::OnCtrlGroupCommand(UINT id)
{
    switch (id) {
    case CMD_TRADE_SET: ShowTradeSet(); break;
    case CMD_CHECK_FUTURES: CheckFutures(); break;
    case CMD_CHECK_STOCKS: CheckStocks(); break;
    case CMD_CONFIRM:
        // Set before StartOrders, so that any refresh from here on passes it to RefreshLegs.
        m_confirming = true;
        StartOrders();
        break;
    case CMD_CHASE: ChaseOrders(); break;
    case CMD_CANCEL: CancelOrders(); break;
    case CMD_BACK:
        if (onBack)
            onBack();
        break;
    case CMD_REPLACE:
        LogUsagePoint(LOG_FROM_INDEX_ARBITRAGE, "期指套利替代停牌", "922600640008");
        CVQDlg_Replace(m_desk).DoModal(this);
        break;
    default: break;
    }
}

// Takes the build's legs as the new truth. Legs that came in are checked, and those the user had
// unchecked stay unchecked.
void CVQWnd_TradeBase::ReloadLegs()
{
    m_legs = m_desk.Build().Snapshot().legs;
    m_list.ShowLegs(m_legs, false);
    RefreshFigures();
}

// Reacts to the begin and end of a replacement of suspended stocks, and reloads only if
// OnReplaceNotice reports that it is needed.
void CVQWnd_TradeBase::OnTradeNotify(WPARAM wParam, LPARAM)
{
    if (wParam != NOTICE_REP_BEGIN && wParam != NOTICE_REP_END)
        return;
    if (!OnReplaceNotice(m_desk, wParam, m_mode))
        return;
    // The legs change under the timer: it waits until they are shown again.
    m_guard = false;
    KillTimer(m_timer);
    ReloadLegs();
    // Must be true again before ticks arrive, because OnTimer drops every tick while it is false.
    m_guard = true;
    SetTimer(m_timer, kRefreshPeriod);
}

void CVQWnd_TradeBase::OnTimer(UINT id)
{
    if (id != m_timer) {
        CVQWnd_Base::OnTimer(id);
        return;
    }
    // Taking the mark and clearing it in one step means that a tick arriving during a refresh is
    // dropped, not nested or queued; the next period catches up.
    if (!std::exchange(m_guard, false))
        return;
    RefreshFigures();
    m_guard = true;
}

// Shared by re-ordering and closing, which differ in the leg maker and in the sides. It returns
// false only if no position with rows is selected. A position without legs to trade still opens
// its window, but with no timer.
bool CVQWnd_TradeBase::TradeOnSelected(LegMaker makeLegs, bool closing)
{
    const auto position = Selected(m_desk.positions);
    if (!position)
        return false;
    const ARBHEAD& head = position->head;
    // Read from the first row, which Selected guarantees to exist.
    const int direction = position->details.front().direction;
    const std::string_view batch = head.batchNo.view();
    // Leaves out the first three characters: "ABC0012" shows as "0012：". The min keeps substr
    // within a shorter text, so "AB" shows just the colon instead of throwing.
    m_labels[LABEL_TITLE]->SetText(Format("%s：", batch.substr(std::min<std::size_t>(3, batch.size()))));
    m_title = Format("%s VS %s", head.futuresCode, head.basketName);
    m_labels[LABEL_PAIR]->SetText(m_title);
    m_labels[LABEL_ACCOUNTS]->SetText(AccountsText(head.futuresAccount.szAcctNo, head.stockAccount.szAcctNo));
    if (const auto block = m_desk.settings.GetTradeSet(direction))
        m_desk.Build().SetTradeUnits(*block);
    // Closing trades each side the other way.
    ShowSides(direction == (closing ? ARB_FORWARD : ARB_REVERSE));
    m_legs = makeLegs(position->details, head.indexRow);
    if (m_legs.empty())
        return true;
    // The managers and the account type come from the position's own order, so the wave trades on
    // the accounts that hold it, whichever ones the desk shows.
    const IArbInfo& order = *position->order;
    CArbBuildInfo& build = m_desk.Build();
    build.SetStockAccountType(order.StockAccountType());
    build.SetDataMgrs(order.GetFutDataMgr(), order.GetStockDataMgr());
    build.SetTradeMgrs(order.GetFutTradeMgr(), order.GetStockTradeMgr());
    // The legs go in after units, account type and managers, then to the list, and the refresh
    // comes last because it needs both.
    build.SetLegs(m_legs);
    m_list.ShowLegs(m_legs, true);
    StartRefresh();
    return true;
}

// Opening.

CVQWnd_TradeBuild::CVQWnd_TradeBuild(const DeskServices& desk) : CVQWnd_TradeBase(desk, WAVE_OPEN, "样本数量") {}

// Returns true even without a basket or legs, so the window opens with an empty list and no timer.
// The replacement manager gets the window's handle first, so its notices can reach OnTradeNotify.
bool CVQWnd_TradeBuild::PrepareLegs()
{
    CArbBuildInfo& build = m_desk.Build();
    CTradeSetMgr& settings = m_desk.settings;
    CReplaceStopStockMgr& replacement = m_desk.replacement;
    replacement.AddObserver(GetSafeHwnd());
    replacement.SetOrigin(CReplaceStopStockMgr::ORIGIN_NEW_ORDER);
    const std::vector<COMBSTOCK> rows = m_desk.baskets.GetCombStocks();
    const int direction = settings.GetCurDirection();
    // The stored units of the direction go in before the build reads its own units and before
    // SetLegs.
    if (const auto block = settings.GetTradeSet(direction))
        build.SetTradeUnits(*block);
    build.ReadBuildUnits();
    // Without a chosen index an empty row stands in, so the legs can still be made.
    m_legs = MakeOpenLegs(rows, direction, m_desk.futures.GetArbIndex().value_or(FUTROW{}));
    const auto basket = m_desk.baskets.GetCurComb();
    if (!basket || m_legs.empty()) {
        m_list.ClearListData();
        return true;
    }
    // MakeOpenLegs puts the futures leg first, so the title reads as futures code against basket
    // name.
    m_title = Format("%s VS %s", m_legs.front().code, basket->name);
    m_labels[LABEL_PAIR]->SetText(m_title);
    const int stockType = m_desk.accounts.StockAccountType();
    const ACCTINFO* futures = m_desk.accounts.GetCurAcctInfoByType(LEG_FUTURES);
    const ACCTINFO* stock = m_desk.accounts.GetCurAcctInfoByType(stockType);
    // Needs both accounts; if one is missing, the label and m_accounts stay as they were.
    if (futures && stock) {
        m_labels[LABEL_ACCOUNTS]->SetText(AccountsText(futures->szAcctNo, stock->szAcctNo));
        // The position is made on these, whichever the desk shows when the wave is confirmed.
        m_accounts = {futures->szAcctNo.str(), stock->szAcctNo.str(), stockType};
    }
    // A reverse position sells the stocks and so opens by buying the futures.
    ShowSides(m_legs.front().direction == ARB_REVERSE);
    build.SetStockAccountType(m_desk.accounts.StockAccountType());
    build.SetDataMgrs(m_desk.accounts.GetCurDataMgrByUserType(LEG_FUTURES),
                      m_desk.accounts.GetCurDataMgrByUserType(m_desk.accounts.StockAccountType()));
    build.SetLegs(m_legs);
    m_list.ShowLegs(m_legs, true);
    StartRefresh();
    return true;
}

bool CVQWnd_TradeBuild::ConfirmOrders(std::vector<ARBLEG>& legs, const WaveWindow& window, WaveSent sent)
{
    return ConfirmOpen(m_desk, legs, window, std::move(sent));
}

// Ordering again.

CVQWnd_TradeResend::CVQWnd_TradeResend(const DeskServices& desk) : CVQWnd_TradeBase(desk, WAVE_REORDER, "补单数量") {}

// The base method comes first: without a position the window fails to open and isn't registered
// with the replacement manager. Clearing the replacement state last keeps an earlier window's
// replacements out of this wave.
bool CVQWnd_TradeResend::PrepareLegs()
{
    if (!TradeOnSelected(MakeReorderLegs, false))
        return false;
    CReplaceStopStockMgr& replacement = m_desk.replacement;
    replacement.AddObserver(GetSafeHwnd());
    replacement.SetOrigin(CReplaceStopStockMgr::ORIGIN_REORDER);
    replacement.ClearReplaceState();
    return true;
}

bool CVQWnd_TradeResend::ConfirmOrders(std::vector<ARBLEG>& legs, const WaveWindow& window, WaveSent sent)
{
    return ConfirmReorder(m_desk, legs, window, std::move(sent));
}

// Closing.

CVQWnd_TradeClose::CVQWnd_TradeClose(const DeskServices& desk) : CVQWnd_TradeBase(desk, WAVE_CLOSE, "平仓数量") {}

// Doesn't register for replacements, as a close only trades what the position holds and hides the
// link.
bool CVQWnd_TradeClose::PrepareLegs()
{
    return TradeOnSelected(MakeCloseLegs, true);
}

bool CVQWnd_TradeClose::ConfirmOrders(std::vector<ARBLEG>& legs, const WaveWindow& window, WaveSent sent)
{
    return ConfirmClose(m_desk, legs, window, std::move(sent));
}

// Unlike the base version it takes the direction from the position's rows, since the desk's
// current direction may differ. The mode 2 opens the dialog on the closing page.
void CVQWnd_TradeClose::ShowTradeSet()
{
    const auto position = Selected(m_desk.positions);
    if (!position)
        return;
    const int direction = position->details.front().direction;
    if (ShowTradeSetDlg(this, m_desk, 2, direction) == IDOK)
        if (const auto block = m_desk.settings.GetTradeSet(direction))
            m_desk.Build().SetTradeUnits(*block);
}

// The index is the entry in the ratio box: entry 3, "1/4", divides by 4, and entry 5, "1/10", by
// 10. Started disables the box, so the targets can't be rescaled from here once the wave runs.
void CVQWnd_TradeClose::OnRatioChanged()
{
    m_desk.Build().ScaleTargets(CloseRatioDivisor(m_ratioIndex));
    RefreshFigures();
}

}  // namespace tt::trading::indexarbitrage
