/*
 * Lists the option positions that may be exercised and sends an exercise order for the selected
 * one. Shows picks the rows by the contract's quote and MayExercise, and Reload brings the bar
 * under the list in step with the new rows. The labels of that bar follow the selection, while the
 * typed quantity reaches m_quantity when Exercise reads the controls. Exercise checks, asks and
 * sends; the answer comes back to OnTradeNotify, which shows it and asks for the positions again.
 */
#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/tickets/option/ListParts.h"
#include "trading/tickets/option/Rules.h"
#include "trading/tickets/option/api/OptionPages.h"

namespace tt::trading::option {
namespace {

/// Strikes are set to the tenth of a fen, as an adjusted contract's 2.642 shows: the trader confirms it whole.
constexpr int kStrikeDecimals = 3;

using Position = tagAns_Fun1335_1;

/// The ratio of a row, from the live prices of its contract's underlying; nothing without a contract.
std::optional<double> RatioOf(const Position& position)
{
    const auto quote = QuoteOf(position);
    if (!quote || !quote->contract)
        return std::nullopt;
    const auto underlying = quotes::GetQuoteByCode(quote->contract->underlyingCode, quote->market);
    // An underlying without a quote goes in with price 0; the empty result above is for a row
    // whose own quote or contract is missing.
    return InTheMoneyRatio(*quote->contract, underlying ? underlying->currentPrice() : 0);
}

// The type column passes 认沽 as its fallback, so a kind other than 'C' reads as a put here.
const CVQList_ExerRight::Columns kColumns = {
    {"合约代码", 66, &Position::szCode},
    {"合约名称", 195, &Position::szName},
    {"类型", 66, [](const Position& row) { return CallPutText(row.cCallPut, "认沽"); }, {.align = ListAlign::Center}},
    {"持仓类别",
     66,
     [](const Position& row) { return PositionKindText(row.cPositionKind); },
     {.align = ListAlign::Center}},
    {"持仓", 66, &Position::nHoldQty},
    {"可用", 66, &Position::nAvailQty},
    {"价内比",
     66,
     [](const Position& row) { return RatioOf(row).value_or(0); },
     {.decimals = 2},
     [](const Position& row, ListCell& cell) {
         // A missing ratio counts as 0 and keeps the default colour; 0.05 turns red and -0.05
         // green.
         const double ratio = RatioOf(row).value_or(0);
         if (ratio != 0)
             cell.textColor = ratio > 0 ? TradeColor::Red : TradeColor::Green;
     }},
};

}  // namespace

CVQList_ExerRight::CVQList_ExerRight(TicketAccount& account) : QueryList(account, kColumns, "行权查询")
{
    onSelect = [this](int) { ShowSelected(); };
    PickOnDoubleClick<Position>(*this, account);
}

// Reload and ShowSelected use these pointers without a null check, so the controls must exist
// before either runs.
int CVQList_ExerRight::OnCreate()
{
    m_contract = &m_group.AddLabel("合约代码 合约名称");
    m_available = &m_group.AddLabel("可用数量：");
    m_strike = &m_group.AddLabel("行权价：");
    m_quantityCaption = &m_group.AddLabel("行权数量");
    m_quantityItem = &m_group.AddNumber(&m_quantity, {0, 1e10, 0, 1});
    m_unit = &m_group.AddLabel("手");
    m_exercise = &AddBarButton(m_group, "行权", TradeColor::Red, [this] { Exercise(); });
    return QueryList::OnCreate();
}

void CVQList_ExerRight::Request()
{
    // The position rows come with the query of tagAns_Fun1335_0, the same one that
    // OptionPositionList uses.
    m_account.Ask(tagAns_Fun1335_0::kQuery);
    ShowSelected();
}

void CVQList_ExerRight::Reload()
{
    QueryList::Reload();
    // Rows are enough to enable the button, a selection is not needed; Exercise therefore tests
    // for one itself.
    m_exercise->Enable(GetRecordCount() > 0);
    ShowSelected();
}

bool CVQList_ExerRight::Shows(const Position& position) const
{
    const auto quote = QuoteOf(position);
    // The day to judge by is the quote's own date; the local clock stands in when that is 0.
    return quote && quote->contract &&
           MayExercise(position, *quote->contract, quote->date ? quote->date : Clock::Today());
}

void CVQList_ExerRight::LayOutBands(CDC& dc, CRect& area)
{
    QueryList::LayOutBands(dc, area);
    CRect bar = BottomBar(dc, area);
    m_exercise->Place(bar.CutRight(60));
    bar.CutRight(10);
    // The contract's name gives way on a narrow ticket, so that the quantity and its unit stay clear of the button.
    constexpr int kGap = 8, kMostForContract = 260;
    // The fixed items take 310 pixels and five gaps of 8, 350 together. A bar of 500 leaves 150,
    // so the contract gets 142 after its own gap; from 618 on it stays at 260, and at 358 or less
    // it has no width.
    const std::pair<VQCtrlGroup_Item*, int> fixed[] = {
        {m_available, 100}, {m_strike, 80}, {m_quantityCaption, 50}, {m_quantityItem, 60}, {m_unit, 20}};
    int spare = bar.Width();
    for (const auto& [item, width] : fixed)
        spare -= width + kGap;
    m_contract->Place(bar.CutLeft(std::clamp(spare - kGap, 0, kMostForContract)));
    bar.CutLeft(kGap);
    for (const auto& [item, width] : fixed) {
        item->Place(bar.CutLeft(width));
        bar.CutLeft(kGap);
    }
}

void CVQList_ExerRight::ShowSelected()
{
    const Position* position = GetSelectedData<Position>();
    if (!position) {
        m_contract->SetText("合约代码 合约名称");
        m_available->SetText("可用数量：");
        m_strike->SetText("行权价：");
        return;
    }
    m_contract->SetText(Format("%s %s", position->szCode, position->szName));
    m_available->SetText(Format("可用数量：%d", position->nAvailQty));
    const auto quote = QuoteOf(*position);
    // The strike is an integer in ten-thousandths: 26420 reads 2.642. Without a contract the bare
    // caption stays.
    m_strike->SetText(quote && quote->contract
                          ? Format("行权价：%.*f", kStrikeDecimals, PriceFromInt(quote->contract->strike))
                          : "行权价：");
    Invalidate();
}

void CVQList_ExerRight::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    // The answer is shown whatever the page: a refusal that comes after the user has moved on must not be lost.
    if (wParam == FUN_OPT_ORDER) {
        const TRADEANSINFO answer = OrderAnswer(lParam);
        if (Succeeded(answer.head))
            VQMessageBox(this, "行权委托发送成功！", "成功", MB_ICONINFORMATION);
        else
            VQMessageBox(this, answer.head.szMessage, "失败", MB_ICONERROR);
        // The message box runs its own message loop, so this window may be gone when it returns.
        if (GetSafeHwnd())
            Request();
        return;
    }
    QueryList::OnTradeNotify(wParam, lParam);
}

void CVQList_ExerRight::Exercise()
{
    // Brings the typed quantity into m_quantity; without it the checks below would judge an older
    // value.
    m_group.UpdateData(true);
    const Position* selected = GetSelectedData<Position>();
    if (!selected) {
        VQMessageBox(this, "没有选中项！！！", "行权", MB_ICONINFORMATION);
        return;
    }
    if (m_quantity <= 0) {
        VQMessageBox(this, "行权数量不合法！！！", "行权", MB_ICONERROR);
        return;
    }
    // Copied because the question below lets messages through, and a Reload meanwhile could
    // replace the rows that the pointer looks into.
    const Position position = *selected;
    // An exercise takes no more than the position has available: refused here, not by the broker after the question.
    if (m_quantity > position.nAvailQty) {
        VQMessageBox(this, Format("可用数量不足，最多可委托%d", int{position.nAvailQty}), "行权", MB_ICONERROR);
        return;
    }
    const auto quote = QuoteOf(position);
    if (!m_account.Current() || !quote || !quote->contract)
        return;
    // Taken before the question, so that the order goes to the account it was asked for even if
    // the user switches while the box is open.
    const int link = m_account.Link();
    const OPTION_CONTRACT_INFO& contract = *quote->contract;
    const std::string question = Format("行权品种：%s %s\n行权数量：%d\n行权价格：%.*f", position.szCode,
                                        position.szName, m_quantity, kStrikeDecimals, PriceFromInt(contract.strike));
    if (VQMessageBox(this, question, "行权确认", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    // An exercise travels as an ordinary option order, told apart by its offset and price type, so
    // its answer arrives under FUN_OPT_ORDER. The strike is passed on as the contract's integer,
    // without a conversion.
    m_account.Send(link, FUN_OPT_ORDER,
                   OptionOrderParam{.kind = {.cDirection = SIDE_SELL,
                                             .cOpenClose = OFFSET_EXERCISE,
                                             .cHedge = '0',
                                             .cCovered = COVERED_NO,
                                             .cCallPut = contract.callOrPut,
                                             .cPriceType = OPTION_PRICE_EXERCISE},
                                    .szCode = position.szCode,
                                    .szMarket = GetQuoteMarketCode(position.cMarket),
                                    .szOrderGroup = ExerciseReference(Clock::TimeOfDay()),
                                    .nPrice = contract.strike,
                                    .nQty = m_quantity},
                   *this);
}

}  // namespace tt::trading::option
