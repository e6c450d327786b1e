/*
 * Shows the head of the current position as a pane of labelled figures, with a button that ends
 * the position. The controls are created once and laid out for the pane's area; after that,
 * position events lead to Refresh, which reads the head again and rewrites each text and colour. A
 * row is known by its index alone: the table of Rows, the cases of SignedValue, the ranges in
 * ResetCtrlPos and the line above row 13 in OnDraw must agree. The layout also sets m_summaryTop,
 * by which ShowItems and OnDraw decide which step rows still have room.
 */
#include "base/Calendar.h"
#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/VQDraw.h"
#include "trading/arbitrage/fundarbitrage/Manager.h"
#include "trading/arbitrage/fundarbitrage/OperateTabs.h"

namespace tt::trading::fundarbitrage {
namespace {

using Head = STRATEGYTLHEAD;
constexpr int kRowHeight = 18, kSummaryGap = 6, kEndButtonHeight = 28;
// A COLORREF holds its bytes as 0x00BBGGRR, so 0xFF0000 is blue and 0x3232FF a light red.
constexpr COLORREF kBlue = 0xFF0000, kPremiumTitle = 0x0000C0, kDiscountTitle = 0xFA3232, kRed = 0x3232FF,
                   kGreen = 0x8000;
constexpr UINT kEndButton = 300001;
constexpr std::string_view kNoPosition = "请新建套利或者选择一条头寸记录";
/// The pane fades from the desk's background to this at its foot.
constexpr COLORREF kPaneBottom = 0xFDFAF2;

/// A row of the step window: its label for each direction, its value, and whether it is coloured.
struct StepRow {
    // The labels are views, so they must point at text that outlives the table, as string literals
    // do.
    std::string_view premiumLabel, discountLabel;
    std::function<std::string(const Head&)> value;
    enum Paint { Plain, Blue, Signed } paint = Plain;
};

// A figure within 0.000001 of zero reads as not known: a profit of exactly 0 shows dashes, while
// 0.001 under "%.2f" shows "0.00".
std::string Number(std::string_view format, double value)
{
    return std::abs(value) <= 0.000001 ? std::string("-.--") : Format(format, value);
}

/// The premium is the price over the quoted value: unknown while the quote gives none, as before the fund's first
/// trade.
std::string KnownPremium(const Head& head, std::string text)
{
    return head.quotedIopv > 0 ? std::move(text) : std::string("-.--");
}

/// A figure that the list's cash component or unit value go into where `ofList`.
std::string OfList(const Head& head, bool ofList, std::string text)
{
    return ofList ? ListFigureText(head, std::move(text)) : text;
}

// Zero stands for a moment that has not come yet, as startTime is before the first step is
// confirmed.
std::string Clock(int hhmmss)
{
    return hhmmss ? TimeText(hhmmss) : std::string("--:--:--");
}

/// The premium and discount figures, where they differ.
std::string ByDirection(const Head& head, const std::function<std::string()>& premium,
                        const std::function<std::string()>& discount)
{
    return head.IsPremium() ? premium() : discount();
}

// The table is built on the first call and kept. Its order is the order on screen: rows 0 to 2
// head the pane, 3 to 6, 7 to 8 and 9 to 12 belong to the three steps, 13 to 16 are the summary
// and 17 to 24 the quote figures. A row put in between shifts every index after it, here and in
// the functions that use row numbers.
const std::vector<StepRow>& Rows()
{
    static const std::vector<StepRow> rows{
        {"ETF 品种:", "ETF 品种:",
         [](const Head& h) { return h.IsPremium() ? h.title.str() : Format("%s %s", h.etfCode, h.etfName); }},
        {"交易单位:", "交易单位:", [](const Head& h) { return Format("%0.0f (申赎单位)", h.units); }},
        {"开始时间:", "开始时间:", [](const Head& h) { return Clock(h.startTime); }},
        {"预估买入价:", "预估买入价:",
         [](const Head& h) { return OfList(h, h.IsPremium(), Number("%.4f", h.buyPrice)); }, StepRow::Blue},
        {"买入股票:", "成交数量:",
         [](const Head& h) {
             // legCount includes the ETF's own leg, so a position with 51 legs and 20 completed
             // shows "20/50"; the lower bound keeps a head without legs at "/0" instead of "/-1".
             // The unary plus passes the array element as a value, not as a reference into the
             // byte-packed head.
             return ByDirection(
                 h, [&] { return Format("%d/%d", +h.completedLegs[0], std::max(0, h.legCount - 1)); },
                 [&] { return h.etfFilledQty ? std::to_string(h.etfFilledQty) : std::string("-"); });
         }},
        {"成交金额:", "成交金额:",
         [](const Head& h) { return Number("%.2f", h.IsPremium() ? h.stockFilledAmount : h.etfFilledAmount); }},
        {"篮子成交价:", "平均成交价:",
         [](const Head& h) {
             // The basket's cost depends on the list's figures, the ETF's own average price does
             // not. So the buying side is marked as a list figure for premium, and the selling
             // side further down for discount.
             return OfList(h, h.IsPremium(), Number("%.4f", h.IsPremium() ? h.costPerShare : h.etfAveragePrice));
         }},
        {"替代金额:", "赎回现金:",
         [](const Head& h) { return OfList(h, !h.IsPremium(), Number("%.2f", h.creationFunds)); }},
        {"替代比例:", "赎回股票:",
         [](const Head& h) {
             return h.IsPremium() ? Format("%s(%d)", SubstitutionRatioText(h), h.substitutedLegs)
                                  : Format("%d(%d)", h.tradableLegs, h.reservedLegs);
         }},
        {"预估卖出价:", "预估卖出价:",
         [](const Head& h) { return OfList(h, !h.IsPremium(), Number("%.4f", h.sellPrice)); }, StepRow::Blue},
        {"成交数量:", "卖出股票:",
         [](const Head& h) {
             return ByDirection(
                 h, [&] { return h.etfFilledQty ? std::to_string(h.etfFilledQty) : std::string("-"); },
                 [&] { return Format("%d/%d", +h.completedLegs[2], std::max(0, h.legCount - 1)); });
         }},
        {"成交金额:", "成交金额:",
         [](const Head& h) { return Number("%.2f", h.IsPremium() ? h.etfFilledAmount : h.stockFilledAmount); }},
        {"平均成交价:", "篮子成交价:",
         [](const Head& h) {
             return OfList(h, !h.IsPremium(), Number("%.4f", h.IsPremium() ? h.etfAveragePrice : h.costPerShare));
         }},
        {"估算套利费用:", "估算套利费用:", [](const Head& h) { return ListFigureText(h, Number("%.2f", h.fees)); }},
        {"估算套利收益:", "估算套利收益:", [](const Head& h) { return ListFigureText(h, Number("%.2f", h.profit)); },
         StepRow::Signed},
        {"替代股票市值:", "保留股票市值:",
         [](const Head& h) { return Number("%.2f", h.IsPremium() ? h.marketCost : h.reservedValue); }},
        {"替代浮动盈亏:", "保留浮动盈亏:",
         [](const Head& h) { return Number("%.2f", h.IsPremium() ? h.substitutionPremium : h.basketDifference); },
         StepRow::Signed},
        {"现价:", "现价:", [](const Head& h) { return Number("%.3f", h.etfLast); }},
        {"IOPV:", "IOPV:", [](const Head& h) { return Number("%.4f", h.quotedIopv); }},
        {"DOPV:", "DOPV:", [](const Head& h) { return ListFigureText(h, Number("%.4f", h.estimatedIopv)); },
         StepRow::Blue},
        {"净值:", "净值:", [](const Head& h) { return ListFigureText(h, Number("%.4f", h.listNav)); }},
        {"涨幅:", "涨幅:", [](const Head& h) { return Format("%.2f%%", h.changeRatio * 100); }, StepRow::Signed},
        {"溢价:", "溢价:", [](const Head& h) { return KnownPremium(h, Format("%.3f", h.premium)); }, StepRow::Signed},
        {"溢价率:", "溢价率:", [](const Head& h) { return KnownPremium(h, Format("%.3f%%", h.premiumRatio * 100)); },
         StepRow::Signed},
        {"金额:", "金额:",
         [](const Head& h) {
             // quotedAmount is in 100 million yuan, and the unit changes at 0.01 of that, one
             // million yuan: 0.25 shows "0.25亿", while 0.005 shows "50.00万".
             return h.quotedAmount * 100 >= 1 ? Format("%.2f亿", h.quotedAmount)
                                              : Format("%.2f万", h.quotedAmount * 10000);
         }},
    };
    return rows;
}

/// The signed figure behind a coloured row, for its colour.
double SignedValue(const Head& head, int row)
{
    // The cases are indexes into Rows and cover the rows painted Signed. Another such row needs
    // its own case, or it is coloured as if its figure were 0.
    switch (row) {
    case 14: return head.profit;
    case 16: return head.IsPremium() ? head.substitutionPremium : head.basketDifference;
    case 21: return head.changeRatio;
    case 22: return head.premium;
    case 23: return head.premiumRatio;
    default: return 0;
    }
}

constexpr std::string_view kPremiumSteps[] = {"第1步：买入篮子股票", "第2步：申购ETF", "第3步：卖出ETF"};
constexpr std::string_view kDiscountSteps[] = {"第1步：买入ETF", "第2步：赎回篮子股票", "第3步：卖出篮子股票"};

// The state of the whole position goes before that of the step: a new position shows each step as
// not started, and a stopped one shows each as carried over into holdings, even a step that had
// completed. A finished position falls through to its step statuses.
std::string_view StepSuffix(const Head& head, int step)
{
    if (head.state == STATE_NEW)
        return "(未开始)";
    if (head.state == STATE_STOPPED)
        return "(转入持仓)";
    switch (head.stepStatus[step]) {
    case STEP_SENT: return "(进行中)";
    case STEP_COMPLETE: return "(已结束)";
    default: return "(未开始)";
    }
}

}  // namespace

// The labels must exist before Refresh runs at the end, since it writes to them without checking
// the pointers.
void CVQWnd_ETFStepInfo::CreateCtrl()
{
    m_title = &m_group.AddLabel("").SetFont({14, 1});
    m_hint = &m_group.AddLabel(kNoPosition);
    for (int row = 0; row < kRows; ++row) {
        m_labels[row] = &m_group.AddLabel("");
        m_values[row] = &m_group.AddLabel("").AlignRight();
    }
    for (VQCtrlGroup_Item*& step : m_steps)
        step = &m_group.AddLabel("").SetFont({13, 1});
    m_end = &m_group.AddButton("结束套利", kEndButton).OnChange([this] { EndArbitrage(); });
    // Registers this window for the position events that arrive in OnTradeNotify.
    m_desk.positions.RegObserver(GetSafeHwnd());
    Refresh();
}

// Works down the pane with a running y, which both helpers advance by the height they use, so the
// order of the calls is the order on screen.
void CVQWnd_ETFStepInfo::ResetCtrlPos(const CRect& area)
{
    int y = area.top + 2;
    const auto place = [&](VQCtrlGroup_Item* item, int height = kRowHeight) {
        item->Place({area.left + 4, y, area.right - 4, y + height});
        y += height;
    };
    const auto row = [&](int index) {
        m_labels[index]->Place({area.left + 8, y, area.left + 100, y + kRowHeight});
        m_values[index]->Place({area.left + 100, y, area.right - 6, y + kRowHeight});
        y += kRowHeight;
    };
    // The hint takes the place of row 0, just under the title. That does no harm because ShowItems
    // shows either the hint or the figures.
    m_hint->Place({area.left + 4, y + 23, area.right - 4, y + 23 + kRowHeight});
    place(m_title, 23);
    for (int index = 0; index <= 2; ++index)
        row(index);
    place(m_steps[0]);
    for (int index = 3; index <= 6; ++index)
        row(index);
    place(m_steps[1]);
    for (int index = 7; index <= 8; ++index)
        row(index);
    place(m_steps[2]);
    for (int index = 9; index <= 12; ++index)
        row(index);

    // The summary, the button and the quote figures keep to the foot of a low pane, over the last rows of the steps,
    // which are then hidden; the quote figures take two columns when one would not fit.
    constexpr int kQuoteRows = kRows - 17;
    // 6 + 4 * 18 + 28 = 106 pixels, to which the quote rows are added.
    constexpr int kSummaryHeight = kSummaryGap + 4 * kRowHeight + kEndButtonHeight;
    // The steps end 313 pixels below the top of the area. With 25 rows the quote figures need 8 *
    // 18 = 144 more than the summary, so one column fits from 563 pixels of height on.
    const bool twoColumns = area.bottom - y < kSummaryHeight + kQuoteRows * kRowHeight;
    const int summaryHeight = kSummaryHeight + (twoColumns ? kQuoteRows / 2 : kQuoteRows) * kRowHeight;
    // With two columns the foot takes 106 + 72 = 178 pixels. In an area 400 high it therefore
    // starts at 222 instead of 313, over the later step rows; in one 500 high it starts at 313 and
    // covers nothing.
    m_summaryTop = std::min(y, area.bottom - summaryHeight);
    y = m_summaryTop + kSummaryGap;
    for (int index = 13; index <= 16; ++index)
        row(index);
    m_end->Place({area.left + 60, y + 2, area.right - 60, y + 24});
    y += kEndButtonHeight;
    // Of two columns the right one, whose labels and signed figures are the longer, is the wider.
    const int split = area.Width() * 9 / 20;
    // Both columns start at this height; y returns to it at row 21, the first of the right column.
    const int top = y;
    for (int index = 17; index < kRows; ++index) {
        const bool right = twoColumns && index >= 21;
        if (right && index == 21)
            y = top;
        const int left = right ? area.left + split : area.left;
        // One column has the full width. Of two, an area 200 wide gives the left one 90 and the
        // right one 110.
        const int width = !twoColumns ? area.Width() : right ? area.Width() - split : split;
        const int margin = twoColumns ? 4 : 8;
        m_labels[index]->Place({left + margin, y, left + 60, y + kRowHeight});
        m_values[index]->Place({left + 60, y, left + width - margin + 2, y + kRowHeight});
        y += kRowHeight;
    }
    // These two come last: FitValues starts from the rectangles just placed, and ShowItems
    // compares them with the new m_summaryTop.
    FitValues();
    ShowItems(m_desk.positions.GetCurTLHead().has_value());
}

// An item that ends exactly where the summary starts still counts as above it.
bool CVQWnd_ETFStepInfo::AboveSummary(const VQCtrlGroup_Item* item) const
{
    return item->GetRect().bottom <= m_summaryTop;
}

void CVQWnd_ETFStepInfo::ShowItems(bool shown)
{
    for (int row = 0; row < kRows; ++row) {
        // Rows from 13 on are laid out inside the foot itself, so they are not measured against
        // its top.
        const bool room = row >= 13 || AboveSummary(m_labels[row]);
        m_labels[row]->Show(shown && room);
        m_values[row]->Show(shown && room);
    }
    for (VQCtrlGroup_Item* step : m_steps)
        step->Show(shown && AboveSummary(step));
    m_end->Show(shown);
    m_title->Show(shown);
    m_hint->Show(!shown);
}

// Needs the label texts in place, as it measures them. The left edge of a value can only move
// further left here; ResetCtrlPos puts it back to the column.
void CVQWnd_ETFStepInfo::FitValues()
{
    // A figure may begin where its label's text ends, so that a long ETF name shows whole.
    for (int row = 0; row < kRows; ++row) {
        const CRect label = m_labels[row]->GetRect();
        CRect value = m_values[row]->GetRect();
        // A label without text would pull its value across the whole row, so such a row keeps its
        // column.
        if (!m_labels[row]->GetText().empty())
            value.left = std::min(value.left, label.left + m_labels[row]->TextWidth() + 4);
        m_values[row]->Place(value);
    }
}

void CVQWnd_ETFStepInfo::OnDraw(CDC& dc)
{
    // The steps and the summary keep their places, and a line over each, also while no position is chosen.
    const CRect client = GetClientRect();
    CVQDraw::draw_GradientFillNS(dc, client, TradeColor::Background, kPaneBottom);
    const CPen line{TradeColor::Frame};
    for (const VQCtrlGroup_Item* item : {m_steps[0], m_steps[1], m_steps[2], m_labels[13]}) {
        // The line of a step goes with its heading: where ShowItems hides the heading for want of
        // room, a line would cut through the summary.
        if (item != m_labels[13] && !AboveSummary(item))
            continue;
        const int y = item->GetRect().top - 2;
        dc.Line({client.left + 4, y}, {client.right - 4, y}, line);
    }
    dc.FrameRect(client, TradeColor::Frame);
    // Drawn after the gradient, which would otherwise paint over the controls.
    DrawCtrls(dc);
}

void CVQWnd_ETFStepInfo::OnTradeNotify(WPARAM wParam, LPARAM)
{
    // wParam carries the kind of event. These three can change which position is current or what
    // its head says; other events leave the pane as it is.
    if (wParam == TL_EVENT_REFRESHED || wParam == TL_EVENT_CUR_CHANGED || wParam == TL_EVENT_DELETED)
        Refresh();
}

void CVQWnd_ETFStepInfo::Refresh()
{
    const auto head = m_desk.positions.GetCurTLHead();
    // Without a position the old texts stay in their labels, hidden, until a later refresh writes
    // them anew.
    ShowItems(head.has_value());
    if (!head) {
        Invalidate();
        return;
    }
    const bool premium = head->IsPremium();
    m_title->SetText(Format(premium ? "%d 溢价套利 [%s]" : "%d 折价套利 [%s]", head->sequence, head->account.szAcctNo))
        .SetTextColor(premium ? kPremiumTitle : kDiscountTitle);
    const auto& rows = Rows();
    for (int row = 0; row < kRows; ++row) {
        const StepRow& line = rows[row];
        m_labels[row]->SetText(premium ? line.premiumLabel : line.discountLabel);
        m_values[row]->SetText(line.value(*head));
        COLORREF color = 0;
        if (line.paint == StepRow::Blue) {
            color = kBlue;
        } else if (line.paint == StepRow::Signed) {
            const double value = SignedValue(*head, row);
            // A zero counts differently by direction: green for premium, red for discount.
            color = (premium ? value > 0 : value >= 0) ? kRed : kGreen;
        }
        m_values[row]->SetTextColor(color);
    }
    for (int step = 0; step < 3; ++step)
        m_steps[step]->SetText(std::string((premium ? kPremiumSteps : kDiscountSteps)[step]) +
                               std::string(StepSuffix(*head, step)));
    // Runs again here because the labels, and with them their widths, change with the direction.
    FitValues();
    Invalidate();
}

// Refuses without a position, before the first step and once the position has finished or stopped;
// otherwise it asks and hands over to StopCurTL.
void CVQWnd_ETFStepInfo::EndArbitrage()
{
    EtfPositionBook& manager = m_desk.positions;
    const auto head = manager.GetCurTLHead();
    if (!head)
        return (void)VQMessageBox(this, std::string(kNoPosition) + "!", "结束失败", MB_ICONERROR);
    if (head->state == STATE_NEW)
        return (void)VQMessageBox(this, "套利未开始，不能终止!", "结束失败", MB_ICONERROR);
    // Covers both STATE_FINISHED (3) and STATE_STOPPED (4), which relies on the order of the state
    // values.
    if (head->state >= STATE_FINISHED)
        return (void)VQMessageBox(this, "套利已结束, 不能终止!", "结束失败", MB_ICONERROR);
    // The count serves the wording of the question; the orders themselves are not touched here.
    const auto working = manager.GetCurTL()->Cancellable().size();
    const std::string question =
        working == 0 ? std::string("确认要结束套利?") : Format("可撤单笔数：%d\n必须撤单后才能够结束套利！", working);
    if (VQMessageBox(this, question, "确认结束套利", MB_YESNO | MB_ICONQUESTION) != IDNO)
        manager.StopCurTL();
}

}  // namespace tt::trading::fundarbitrage
