/*
 * Shows a margin account's contracts, the securities eligible for margin trading and a summary of
 * assets and debts. The pages send their queries through the ticket's account and learn of answers
 * by notices. The contract list asks again when deals or funds change, while the eligible list and
 * the summary poll on a timer as long as they are visible. Column tables built here decide what
 * the two lists show; the summary keeps no figures of its own and lays out the account's latest
 * answers at each paint.
 */
#include "trading/tickets/credit/api/CreditPages.h"

#include "base/Format.h"
#include "frameworkapi/ui/DC.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading::credit {
namespace {

// Two window classes use this id, each for a timer of its own with its own period.
constexpr UINT kPollTimer = 1000;

using Contract = tagAns_Fun1067;

// Serves both kinds of contract. Financing is owed in money, so its owed and repaid columns show
// amounts; lending is owed in shares and shows quantities. The interest column is what is still
// unpaid: 120.00 charged with 45.50 paid gives 74.50.
ContractList::Columns ContractColumns(bool financing)
{
    using Column = ListColumn<Contract>;
    // Captures by value, because the columns keep this function and call it after ContractColumns
    // has returned.
    const auto colored = [financing](const Contract&, ListCell& cell) {
        cell.textColor = financing ? TradeColor::Red : TradeColor::Blue;
    };
    return {
        {"证券代码", 60, &Contract::szCode, {}, colored},
        {"证券名称", 72, &Contract::szName, {}, colored},
        {financing ? "融资买入数量" : "融券卖出数量",
         88,
         financing ? &Contract::llFinancingQty : &Contract::llLendingQty,
         {},
         colored},
        PriceColumn<Contract>("成交价格", 60, &Contract::nDealPrice, 1, 2),
        financing ? AmountColumn<Contract>("当前负债金额", 88, &Contract::dOwedAmount)
                  : Column("当前负债数量", 88, &Contract::llOwedQty),
        AmountColumn<Contract>("当前利息费用", 88,
                               [](const Contract& contract) { return contract.dInterest - contract.dInterestPaid; }),
        financing ? AmountColumn<Contract>("已还金额", 72, &Contract::dRepaidAmount)
                  : Column("已还数量", 72, &Contract::llReturnedQty),
        {"委托编号", 72, &Contract::szContractNo},
        {"发生日期", 80, &Contract::nDate, kDateCol},
        {"合约到期日", 80, &Contract::nExpiryDate, kDateCol},
        {"备注", 88, &Contract::szRemark},
    };
}

using Eligible = tagAns_Fun1060;

// Tests one bit of the flags, so a security can say "是" in several columns at once.
auto YesIf(std::uint8_t flag)
{
    return [flag](const Eligible& security) { return security.cEligibleFlags & flag ? "是" : "否"; };
}

const CVQList_ObjectCoupon::Columns kEligibleColumns = {
    {"证券代码", 72, &Eligible::szCode},
    {"证券名称", 72, &Eligible::szName},
    {"股票折算率", 88, &Eligible::dCollateralRate, {.decimals = 2}},
    {"是否融资标的", 104, YesIf(ELIGIBLE_FINANCING)},
    {"是否融券标的", 104, YesIf(ELIGIBLE_LENDING)},
    {"最大可融券", 88, &Eligible::szMaxLendable, {.align = ListAlign::Right}},
    {"是否担保品标的", 120, YesIf(ELIGIBLE_COLLATERAL)},
    {"交易市场", 72, [](const Eligible& security) { return GetMarketText(security.cMarket); }},
};

struct Figure {
    std::string_view caption = {};
    std::string value = {};
};
using FigureRow = std::array<Figure, 3>;

// The two answers arrive separately, so a figure stays blank until its own answer is there; that
// keeps "not known yet" apart from a real 0.00. Total assets of 150000 and debts of 50000 give net
// assets of "100000.00".
std::array<FigureRow, 6> SummaryOf(const std::optional<tagAns_Fun1056>& assetsAnswer,
                                   const std::optional<tagAns_Fun1055>& quotasAnswer)
{
    // Empty rows let the table below read every field without a check. Their zeros never show,
    // since the helpers and the ratio's cell test the optional itself.
    const tagAns_Fun1056 assets = assetsAnswer.value_or(tagAns_Fun1056{});
    const tagAns_Fun1055 quotas = quotasAnswer.value_or(tagAns_Fun1055{});
    const auto asset = [&](double amount) { return assetsAnswer ? Format("%0.2f", amount) : ""; };
    const auto quota = [&](double amount) { return quotasAnswer ? Format("%0.2f", amount) : ""; };
    // The fifth row starts with an empty figure, which holds the place so that the other two stay
    // in their columns.
    return {{
        {{{"总资产", asset(assets.dTotalAssets)},
          {"总负债", asset(assets.dTotalDebt)},
          {"净资产", asset(assets.dTotalAssets - assets.dTotalDebt)}}},
        {{{"可用资金", asset(assets.dAvailable)},
          {"融资金额", asset(assets.dFinancingAmount)},
          {"可取资产", asset(assets.dWithdrawable)}}},
        {{{"证券市值", asset(assets.dMarketValue)},
          {"融资利息费用", quota(quotas.dFinancingInterest)},
          {"可用保证金", asset(assets.dAvailMargin)}}},
        {{{"融券卖出金额", asset(assets.dLendingSaleAmount)},
          {"融券市值", asset(assets.dLendingValue)},
          {"授信额度", asset(assets.dCreditLine)}}},
        {{{}, {"融券利息费用", quota(quotas.dLendingInterest)}, {"融资可用额度", quota(quotas.dFinancingQuota)}}},
        {{{"维持担保比例", assetsAnswer ? GuaranteeRatioText(assets.dMaintainRatio) : ""},
          {"*其他", asset(assets.dOtherDebt)},
          {"融券可用额度", quota(quotas.dLendingQuota)}}},
    }};
}

}  // namespace

ContractList::ContractList(TicketAccount& account, char kind)
    : QueryList(account, ContractColumns(kind == CREDIT_FINANCING_BUY)), m_kind(kind)
{
}

int ContractList::OnCreate()
{
    m_account.Observe(*this, {tagAns_Fun1027::kQuery, tagAns_Fun1023_0::kQuery});
    return QueryList::OnCreate();
}

void ContractList::OnTradeNotify(WPARAM wParam, LPARAM lParam)
{
    QueryList::OnTradeNotify(wParam, lParam);
    // A fill opens a contract, a repayment or a return settles some of one; the broker pushes the deals and the funds
    // and positions that they change, but not the contracts, which an open page asks for again.
    const bool settles = wParam == tagAns_Fun1027::kQuery.function || wParam == tagAns_Fun1023_0::kQuery.function;
    // Only the function number is compared, so a notice for any sub-query of these two functions
    // counts.
    if (settles && IsWindowVisible())
        Request();
}

// The filter tests the kind just as the constructor does for the columns. The two must agree, or
// one kind's contracts would appear under the other's captions.
void ContractList::Request()
{
    m_account.Ask(Contract::kQuery,
                  CreditContractsParam{.cContractFilter = m_kind == CREDIT_FINANCING_BUY ? '1' : '0'});
}

CVQList_ObjectCoupon::CVQList_ObjectCoupon(TicketAccount& account) : QueryList(account, kEligibleColumns) {}

int CVQList_ObjectCoupon::OnCreate()
{
    m_group.AddLabel("代码搜索:").Place({5, 3, 65, 24});
    m_group.AddEdit(&m_search).Place({68, 3, 158, 24}).OnChange([this] { Reload(); });
    SetTimer(kPollTimer, 1500);
    return QueryList::OnCreate();
}

void CVQList_ObjectCoupon::OnTimer(UINT id)
{
    if (id == kPollTimer && IsWindowVisible())
        Request();
}

// Keeps the lines clear of the search row, whose controls end 24 below the top. The height cut
// here has to follow their positions in OnCreate.
void CVQList_ObjectCoupon::LayOutBands(CDC&, CRect& area)
{
    area.CutTop(25);
}

int CVQWnd_FundInfo::OnCreate()
{
    m_account.Observe(*this, {tagAns_Fun1056::kQuery, tagAns_Fun1055::kQuery});
    SetTimer(kPollTimer, 3000);
    return 0;
}

void CVQWnd_FundInfo::Request() const
{
    m_account.Ask(tagAns_Fun1056::kQuery);
    m_account.Ask(tagAns_Fun1055::kQuery);
}

// Asks at once, as the timer alone could leave old or blank figures standing for up to three
// seconds.
void CVQWnd_FundInfo::OnShowWindow(bool shown)
{
    if (shown)
        Request();
}

void CVQWnd_FundInfo::OnTimer(UINT id)
{
    if (id == kPollTimer && IsWindowVisible())
        Request();
}

// Any trade notice repaints the page, whichever query it belongs to; OnDraw then fetches the
// current answers.
LRESULT CVQWnd_FundInfo::OnMessage(UINT message, WPARAM, LPARAM)
{
    if (message == WM_TRADE_NOTIFY)
        Invalidate();
    return 0;
}

// The title and six rows take 7 * 22 = 154 pixels from the top, and the note wraps in whatever
// height is left.
void CVQWnd_FundInfo::OnDraw(CDC& dc)
{
    constexpr int kRowHeight = 22, kCaptionWidth = 88;
    CRect rest = GetClientRect();
    dc.FillSolidRect(rest, RGB(230, 230, 230));
    dc.SelectObject(CFont(12));
    dc.SetTextColor(Color::Black);
    dc.DrawText("资产负债信息摘要", rest.CutTop(kRowHeight), DT_CELL_CENTER);

    for (const FigureRow& row : SummaryOf(m_account.FirstRow<tagAns_Fun1056>(), m_account.FirstRow<tagAns_Fun1055>())) {
        CRect line = rest.CutTop(kRowHeight).Deflated(4, 1);
        // In a window 908 wide the line is 900 and each cell 300: 88 for the caption and 212 for
        // the value.
        const int width = line.Width() / static_cast<int>(row.size());
        for (const Figure& figure : row) {
            CRect cell = line.CutLeft(width);
            // CutLeft also shrinks the cell, so the caption must be drawn first: the fill and the
            // value below use only what remains.
            dc.DrawText(figure.caption, cell.CutLeft(kCaptionWidth).Deflated(6, 0, 0, 0));
            dc.FillSolidRect(cell, RGB(250, 250, 250));
            dc.DrawText(figure.value, cell.Deflated(4, 0), DT_CELL_RIGHT);
        }
    }
    dc.DrawText(" 其他：包括逾期利息、罚息、管理费、其他费用等，详情可通过券商通用版网上交易系统查询。",
                rest.Deflated(4, 8), DT_WORDBREAK);
}

}  // namespace tt::trading::credit
