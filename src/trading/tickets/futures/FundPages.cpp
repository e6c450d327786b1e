/*
 * Draws two pages of a futures account: a grid of its funds and the broker's settlement statement
 * for one day. Both register for a query's answers when their controls are created and repaint
 * after an answer. The funds page keeps no copy and reads the latest row on each paint, while the
 * statement page splits the answer into lines that painting and the wheel share. A statement is
 * asked for on the first show and on the query button.
 */
#include "trading/tickets/futures/FundPages.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/FuturesOrders.h"

namespace tt::trading::futures {
namespace {

using Funds = tagAns_Fun1115_0;

/// One caption and the value beside it; the value is empty without an answer.
struct FundCell {
    std::string_view caption;
    std::function<std::string(const Funds&)> value;
};

std::function<std::string(const Funds&)> Amount(double Funds::*field)
{
    return [field](const Funds& funds) { return Format("%0.2f", ReadMember(funds, field)); };
}

std::string RiskText(const Funds& funds)
{
    // Without a risk degree the cell stays blank, so that it cannot be read as a risk of zero.
    const auto risk = FuturesRiskDegree(funds);
    return risk ? Format("%.2f%%", *risk) : "";
}

/// Two blocks of caption and value side by side, row by row.
const std::vector<std::array<FundCell, 2>> kFundRows = {
    {{{"币种", [](const Funds&) { return std::string("人民币"); }}, {"", {}}}},
    {{{"当前权益", Amount(&Funds::dEquity)}, {"风险度", RiskText}}},
    {{{"上日权益", Amount(&Funds::dPreviousEquity)}, {"保证金", Amount(&Funds::dMargin)}}},
    {{{"可用资金", Amount(&Funds::dAvailable)}, {"冻结保证金", Amount(&Funds::dFrozenMargin)}}},
    {{{"可取资金", Amount(&Funds::dWithdrawable)}, {"手续费", Amount(&Funds::dFees)}}},
    {{{"平仓盈亏", Amount(&Funds::dCloseProfit)}, {"入金", Amount(&Funds::dDeposits)}}},
    {{{"持仓盈亏", Amount(&Funds::dPositionProfit)}, {"出金", Amount(&Funds::dWithdrawals)}}},
    {{{"", {}}, {"", {}}}},
};

constexpr int kCaptionWidth = 100, kValueWidth = 120, kRowHeight = 20;
constexpr COLORREF kCellFrame = 0x8D8B83;
constexpr UINT kMessageAtWheelStep = 3;

}  // namespace

void FuturesFundsPage::CreateCtrl()
{
    m_title = &m_group.AddLabel("资金状况");
    m_account.Observe(*this, {Funds::kQuery});
}

void FuturesFundsPage::ResetCtrlPos(const CRect& area)
{
    m_title->Place({area.left + 10, area.top + 5, area.left + 90, area.top + 25});
}

void FuturesFundsPage::OnDraw(CDC& dc)
{
    CVQWnd_Base::OnDraw(dc);
    const auto funds = m_account.FirstRow<Funds>();
    dc.SelectObject(CFont(13));
    const auto drawCell = [&dc](const CRect& place, std::string_view text, COLORREF fill) {
        dc.FillSolidRect(place, fill);
        dc.Draw3dRect(place, kCellFrame, kCellFrame);
        dc.DrawText(text, place.Deflated(3, 3, 3, 0), DT_CELL_LEFT, Color::Black);
    };
    int top = 40;
    for (const auto& row : kFundRows) {
        int left = 10;
        for (const FundCell& cell : row) {
            drawCell({left, top, left + kCaptionWidth, top + kRowHeight}, cell.caption, TradeColor::Background);
            // One pixel less than the width, so that neighbouring cells share a frame line: the
            // cells of a row start at 10, 109, 228 and 327. Rows overlap the same way, at 40, 59,
            // 78 and so on.
            left += kCaptionWidth - 1;
            // The blank cells of the table hold an empty function, and calling one would throw;
            // they are drawn as empty white boxes, as are all values before an answer.
            drawCell({left, top, left + kValueWidth, top + kRowHeight}, funds && cell.value ? cell.value(*funds) : "",
                     Color::White);
            left += kValueWidth - 1;
        }
        top += kRowHeight - 1;
    }
}

CVQWnd_Settle::CVQWnd_Settle(TicketAccount& account) : m_account(account), m_date(Clock::Today())
{
    // Stands in the text area until a statement arrives.
    m_lines = {"该日无结算单！！！"};
}

void CVQWnd_Settle::CreateCtrl()
{
    m_title = &m_group.AddLabel("结算单");
    m_dateLabel = &m_group.AddLabel("查询日期");
    m_dateItem = &m_group.AddDate(&m_date).OnChange([this] { OnDateChosen(); });
    m_query = &m_group.AddButton("查 询", 0).OnChange([this] { Query(); });
    m_query->Control<CButton>().SetFaceColor(0xF2F2F2);
    m_account.Observe(*this, {tagAns_Fun1116::kQuery});
}

void CVQWnd_Settle::ResetCtrlPos(const CRect& area)
{
    // The query controls are placed from the right edge: at right = 500 the button spans 413 to
    // 490, the date 288 to 408 and its label 218 to 278.
    const int right = area.right;
    m_title->Place({area.left + 10, area.top + 5, area.left + 60, area.top + 25});
    m_query->Place({right - 87, area.top + 5, right - 10, area.top + 25});
    m_dateItem->Place({right - 87 - 125, area.top + 5, right - 87 - 5, area.top + 25});
    m_dateLabel->Place({right - 87 - 125 - 70, area.top + 5, right - 87 - 125 - 10, area.top + 25});
    m_textArea = area.Deflated(5, 30, 5, 5);
}

void CVQWnd_Settle::OnShowWindow(bool shown)
{
    // The order of the two tests matters: a hide returns before the flag is touched, so the first
    // real show still asks for the statement.
    if (!shown || std::exchange(m_shownOnce, true))
        return;
    // The broker's trading day, which differs from the calendar's at night.
    if (const ACCTINFO* account = m_account.Current()) {
        const auto rows = CUserInfoMgr::GetFun1002Data(account->nLinkId);
        if (!rows.empty() && rows.front().nTradingDate > 0)
            m_date = rows.front().nTradingDate;
        // Puts the new date into the control first, since Query() reads the control back into
        // m_date and would otherwise restore the old day.
        m_group.UpdateData(false);
    }
    Query();
}

void CVQWnd_Settle::Query()
{
    m_group.UpdateData(true);
    // The same day as begin and end asks for a single day's statement.
    m_account.Ask(tagAns_Fun1116::kQuery, SettlementParam{.nBeginDate = m_date, .nEndDate = m_date});
}

void CVQWnd_Settle::OnDateChosen()
{
    // The statement of the new day comes with "查 询", not with each step of the date.
    if (m_account.Registry().GetCurDataMgrByUserType(ACCT_TYPE_FUTURES))
        VQMessageBox(this, "Date Query!!!", kApplicationName, MB_OK);
}

void CVQWnd_Settle::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    if (wParam != FUN_FUT_SETTLEMENT)
        return;
    const auto statement = m_account.FirstRow<tagAns_Fun1116>(static_cast<int>(lParam));
    // Without a row the lines already on show stay.
    if (!statement)
        return;
    // The text may fill its field without an end; view() stops at the field's end.
    m_lines.clear();
    for (const std::string_view line : Split(statement->szStatement.view(), "\n"))
        m_lines.emplace_back(line);
    // Back to the top: a shorter statement could otherwise start beyond its last line.
    m_firstLine = 0;
    Invalidate();
}

bool CVQWnd_Settle::OnMouseWheel(UINT, int delta, CPoint)
{
    const int step = delta > 0 ? -static_cast<int>(kMessageAtWheelStep) : static_cast<int>(kMessageAtWheelStep);
    // The last line may scroll up to the top but no further: with 10 lines, a step down from 8
    // gives 11, held at 9. The inner max keeps the upper bound at 0 for an empty text, as clamp
    // needs bounds in order.
    m_firstLine = std::clamp(m_firstLine + step, 0, std::max(0, static_cast<int>(m_lines.size()) - 1));
    Invalidate();
    return true;
}

void CVQWnd_Settle::OnDraw(CDC& dc)
{
    CVQWnd_Base::OnDraw(dc);
    dc.FillSolidRect(m_textArea, Color::White);
    dc.FrameRect(m_textArea, TradeColor::ListFrame);
    dc.SelectObject(CFont(12));
    CRect line = m_textArea.Deflated(4, 2);
    // Measured after the font is selected, since the height depends on it.
    const int height = dc.TextHeight() + 2;
    // Stops when less than a full line's height is left, so no line is cut at the bottom edge.
    for (std::size_t index = m_firstLine; index < m_lines.size() && line.Height() >= height; ++index) {
        std::string text = m_lines[index];
        // Splitting at "\n" leaves the "\r" of a "\r\n" ending on the line.
        std::erase(text, '\r');
        dc.DrawText(text, line.CutTop(height), DT_CELL_LEFT, Color::Black);
    }
}

}  // namespace tt::trading::futures
