/*
 * Serves the requests of a futures account. The table at the end ties each function number to its
 * record size and handler; orders go from record to ticket to the desk's PlaceEach, while queries
 * read the account and build rows. Order and deal rows share DescribeKind, and deals then correct
 * what it took from the business rule. The settlement statement is not stored anywhere: it is
 * worked out backwards from the present cash and the account's deals.
 */
#include "base/Format.h"
#include "frameworkapi/tradechannel/FuturesRecords.h"
#include "practice/broker/desk/Desk.h"

#include <climits>

namespace tt::practice {
namespace {

/// From an order, or from the question how large one may be.
std::optional<Ticket> TicketOf(const auto& record)
{
    // The last argument says whether the contract is covered, which a future is not. A direction
    // and offset that yield no business give no ticket: an order is then refused, and a quantity
    // question gets 0.
    const auto business = ContractBusiness(record.cDirection, record.cOpenClose, false);
    if (!business)
        return std::nullopt;
    const bool atMarket = record.cPriceType == PRICE_TYPE_MARKET;
    // What a market order cannot fill at once is cancelled, while a limit order stays for the day.
    // Quantity and group are left out because the quantity question has none to give; Sized adds
    // them for orders.
    return Ticket{.business = *business,
                  .instrument = {.id = {record.cMarket, record.szCode.str()}},
                  .price = record.nPrice,
                  .atMarket = atMarket,
                  .validity = atMarket ? Validity::CancelRest : Validity::Day,
                  .hedge = HedgeOf(record.cHedge)};
}

void Trade(Desk& desk)
{
    desk.PlaceEach<tagReq_Fun1100, tagAns_Fun1100>([](const auto& record) { return Sized(TicketOf(record), record); });
}

void MaxQuantity(Desk& desk)
{
    const auto ticket = TicketOf(desk.Question<tagReq_Fun1104>());
    // A question that makes no sense is answered with 0 and reports no failure.
    desk.Answer<tagAns_Fun1104>({{.nMaxQty = ticket ? Narrow(desk.ledger.MaxQuantity(desk.account, *ticket)) : 0}});
}

tagAns_Fun1115_1 PositionRow(const Account& account, const Position& position)
{
    tagAns_Fun1115_1 row;
    DescribePosition(row, account, position);
    // A position row has no leg of its own, so every leg but the long one shows as a sale.
    row.cDirection = position.leg == Leg::Long ? SIDE_BUY : SIDE_SELL;
    row.nTodayQty = Narrow(position.openedToday);
    row.nTodayAvailQty = Narrow(account.ClosableToday(position));
    row.cHedge = position.hedge;
    // The cost is that of the last mark; the open price stays what the opens paid.
    row.llOpenPrice = AveragePrice(position.instrument, position.quantity, position.OpenCost());
    row.dProfitRatio = ProfitPercent(position);
    return row;
}

void FundsAndPositions(Desk& desk)
{
    const Account& account = desk.account;
    // Must run before the answer is put together: account is a reference, so the figures and
    // position rows below are read after the revaluation.
    const Funds funds = desk.CurrentFunds();
    desk.AnswerFunds(tagAns_Fun1115_0{.cCurrency = CURRENCY_RMB,
                                      .dBalance = ToYuan(account.cash),
                                      .dAvailable = ToYuan(funds.available),
                                      .dWithdrawable = ToYuan(funds.withdrawable),
                                      .dPositionProfit = ToYuan(funds.profit),
                                      .dPreviousEquity = ToYuan(account.previousEquity),
                                      .dEquity2 = ToYuan(funds.assets),
                                      .dEquity = ToYuan(funds.assets),
                                      .dCloseProfit = ToYuan(account.closeProfit),
                                      .dFrozenMargin = ToYuan(account.frozenCash),
                                      .dMargin = ToYuan(funds.margin),
                                      .dFees = ToYuan(account.fees)},
                     PositionRow);
}

void DescribeKind(auto& row, const Ticket& order)
{
    // Taking a Ticket lets one function serve both an order and the order inside a deal.
    row.cDirection = RuleOf(order.business).side;
    row.cOpenClose = RuleOf(order.business).openClose;
    row.cHedge = order.hedge;
    row.cCovered = COVERED_NO;
}

template <class Row>
Row OrderRow(const Account& account, const Order& order)
{
    Row row;
    DescribeOrder(row, account, order);
    DescribeKind(row, order);
    row.szStatus = StatusText(order);
    return row;
}

tagAns_Fun1121 DealRow(const Account& account, const Deal& deal)
{
    tagAns_Fun1121 row;
    DescribeDeal(row, account, deal);
    DescribeKind(row, deal.order);
    // Overwrites the side that DescribeKind took from the rule, so it has to come after it. For a
    // delivery, the side depends on the position that was held.
    row.cDirection = SideOf(deal);
    row.nOrderPrice = Narrow(deal.order.price);
    row.szOrderGroup = deal.order.group;
    row.szStatus = StatusText(deal);
    row.dFee = ToYuan(deal.fee);
    row.llDealQty = deal.quantity;
    return row;
}

/// The day's marks are no fills: the statement shows them, the list of fills does not.
bool IsFill(const Deal& deal)
{
    // AnswerTodayDeals counts a deal left out here as seen all the same, so it is not looked at
    // again that day.
    return deal.order.business != Business::MarkToMarket;
}

/// Two columns wide, as the heading leaves room for.
const char* OffsetText(const Deal& deal)
{
    const BusinessRule& rule = RuleOf(deal.order.business);
    switch (deal.order.business) {
    case Business::MarkToMarket: return "盯市";
    case Business::Delivery: return "交割";
    // Closing today's position is tested first, since it would otherwise show as a plain close.
    // The one-character words are padded with two spaces to keep the columns aligned.
    default: return rule.openClose == OFFSET_CLOSE_TODAY ? "平今" : rule.reduces ? "平  " : "开  ";
    }
}

std::string StatementText(const Account& account, int firstDate, int lastDate)
{
    std::string lines;
    // The balance starts at the present cash and is rolled back to the end of lastDate; the other
    // three sums cover the period only.
    Money balance = account.cash, change = 0, fees = 0, marks = 0;
    // Reads on past lastDate because later deals have to be undone to find the closing balance.
    for (const Deal& deal : account.DealsBetween(firstDate, INT_MAX)) {
        if (deal.when.date > lastDate) {
            // With 1000 in cash now and one later deal that brought in 50, the period closed at
            // 950.
            balance -= deal.cashChange;
        } else if (deal.quantity > 0) {
            // A deal without a quantity gets no line and enters no sum.
            change += deal.cashChange;
            fees += deal.fee;
            // Marks are summed a second time on their own, so that the heading can take them out
            // of the closing profit.
            if (deal.order.business == Business::MarkToMarket)
                marks += deal.cashChange;
            // The cash change is net of the fee, so adding the fee back gives the result before
            // it: a change of 97 with a fee of 3 prints 100.
            lines += Format("%-10d%-10s%s%s%10.2f%6d%10.2f%14.2f\r\n", deal.when.date, deal.order.instrument.id.code,
                            SideOf(deal) == SIDE_BUY ? "买" : "卖", OffsetText(deal), ToYuan(deal.price), deal.quantity,
                            ToYuan(deal.fee), ToYuan(deal.cashChange + deal.fee));
        }
    }
    // The heading adds up: opening balance plus closing profit plus marks less fees is the closing
    // balance. With a closing balance of 950, a change of 30, fees of 3 and marks of 10, it opens
    // at 920 with a closing profit of 23, and 920 + 23 + 10 - 3 is 950 again.
    return Format("交易结算单（模拟）\r\n资金账号：%s    日期：%d-%d\r\n\r\n"
                  "期初结存：%.2f\r\n平仓盈亏：%.2f\r\n盯市盈亏：%.2f\r\n手 续 费：%.2f\r\n期末结存：%.2f\r\n\r\n"
                  "成交日期  合约      方向      成交价  手数    手续费      平仓盈亏\r\n",
                  account.number, firstDate, lastDate, ToYuan(balance - change), ToYuan(change + fees - marks),
                  ToYuan(marks), ToYuan(fees), ToYuan(balance)) +
           lines;
}

void Statement(Desk& desk)
{
    const auto range = desk.Question<tagReq_Fun1116>();
    desk.Answer<tagAns_Fun1116>({{.szStatement = StatementText(desk.account, range.nBeginDate, range.nEndDate)}});
}

// Each size must be that of the record type its handler reads. The final true marks what places or
// cancels orders; queries leave it at false. AnswerNothing leaves a successful answer without
// rows.
constexpr Service kServices[] = {
    {FUN_FUT_ORDER, sizeof(tagReq_Fun1100), Trade, true},
    {FUN_FUT_CANCEL, sizeof(tagReq_Fun1101), [](Desk& desk) { desk.CancelEach<tagReq_Fun1101, tagAns_Fun1101>(); },
     true},
    {FUN_FUT_ACCT_COMMAND, sizeof(tagReq_Fun1102), AnswerNothing},
    {FUN_FUT_MAX_QTY, sizeof(tagReq_Fun1104), MaxQuantity},
    {FUN_FUT_FUNDS_EX, sizeof(tagReq_Fun1110), AnswerNothing},
    {FUN_FUT_TODAY_ORDERS, sizeof(tagReq_Fun1113), [](Desk& desk) { desk.AnswerOrders(OrderRow<tagAns_Fun1113>); }},
    {FUN_FUT_ORDERS_EX, sizeof(tagReq_Fun1114), AnswerNothing},
    {FUN_FUT_FUNDS_AND_POSITIONS, sizeof(tagReq_Fun1115), FundsAndPositions},
    {FUN_FUT_SETTLEMENT, sizeof(tagReq_Fun1116), Statement},
    {FUN_FUT_CANCELLABLE_ORDERS, sizeof(tagReq_Fun1120),
     [](Desk& desk) { desk.AnswerWorkingOrders(OrderRow<tagAns_Fun1120>); }},
    {FUN_FUT_TODAY_DEALS, sizeof(tagReq_Fun1121), [](Desk& desk) { desk.AnswerTodayDeals(DealRow, IsFill); }},
};

}  // namespace

std::span<const Service> FuturesServices()
{
    // The span points into a table with static lifetime, so callers may keep it.
    return kServices;
}

}  // namespace tt::practice
