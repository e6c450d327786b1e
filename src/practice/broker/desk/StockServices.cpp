/*
 * Serves a stock account's requests: handlers turn request records into ledger terms, hand them to
 * the Desk and shape what comes back into answer rows. An order goes from its record through
 * BusinessOf and TicketOf into PlaceEach, while a query reads the desk's account and ledger and
 * replies through the Desk's Answer methods. The handlers keep no state of their own and meet only
 * in the table at the end, which ties a function number to a request size and a handler.
 */
#include "frameworkapi/tradechannel/StockRecords.h"
#include "practice/broker/desk/Desk.h"

#include <algorithm>

namespace tt::practice {
namespace {

std::optional<Business> BusinessOf(char side, char inward, Business in, char outward, Business out)
{
    // A side that is neither of the two gives no business instead of falling through to `out`;
    // TicketOf passes that on as no ticket.
    if (side != inward && side != outward)
        return std::nullopt;
    return side == inward ? in : out;
}

std::optional<Ticket> TicketOf(const tagReq_Fun1010& record, std::optional<Business> business)
{
    if (!business)
        return std::nullopt;
    // The number, the time and the function stay at their defaults here, and so do the validity
    // (Day) and the hedge flag (speculation). Of the instrument only the id is filled in, which is
    // all that a Ticket asks for.
    return Ticket{.business = *business,
                  .instrument = {.id = {record.cMarket, record.szCode.str()}},
                  .quantity = record.nQty,
                  .price = record.nPrice,
                  .group = record.szOrderGroup.str()};
}

void Trade(Desk& desk)
{
    desk.PlaceEach<tagReq_Fun1010, tagAns_Fun1010>([](const auto& record) {
        return TicketOf(record, BusinessOf(record.cDirection, SIDE_BUY, Business::Buy, SIDE_SELL, Business::Sell));
    });
}

void CreateOrRedeem(Desk& desk)
{
    desk.PlaceEach<tagReq_Fun1013, tagAns_Fun1013>([](const auto& record) {
        return TicketOf(record, BusinessOf(record.cDirection, SIDE_ETF_CREATE, Business::Create, SIDE_ETF_REDEEM,
                                           Business::Redeem));
    });
}

void MaxQuantity(Desk& desk)
{
    const auto question = desk.Question<tagReq_Fun1014>();
    // A question has no refusal path as an order has: any direction but SIDE_SELL is asked as a
    // buy.
    const Quantity most = desk.ledger.MaxQuantity(
        desk.account, {.business = question.cDirection == SIDE_SELL ? Business::Sell : Business::Buy,
                       .instrument = {.id = {question.cMarket, question.szCode.str()}},
                       .price = question.nPrice});
    // The same figure goes out twice in two widths; the `ll` fields carry it without Narrow.
    desk.Answer<tagAns_Fun1014>(
        {{.nMaxQty = Narrow(most), .llMaxQty = most, .nMaxQty2 = Narrow(most), .llMaxQty2 = most}});
}

tagAns_Fun1023_1 PositionRow(const Account& account, const Position& position)
{
    tagAns_Fun1023_1 row;
    DescribePosition(row, account, position);
    row.llHoldQty = position.quantity;
    row.llShareBalance = position.quantity;
    // Sellable leaves out today's purchases, while the creatable quantity below keeps them. Of
    // 1000 held with 200 frozen, 100 locked and 300 bought today, 700 are creatable, 400 available
    // and 300 shown as frozen.
    row.llAvailQty = position.Sellable();
    row.llFrozenQty = position.frozen + position.locked;
    row.nFrozenQty = Narrow(row.llFrozenQty);
    row.llCreatableQty = position.Free();
    row.nCreatableQty = Narrow(position.Free());
    row.dMarketValue = ToYuan(ValueOf(position.instrument, position.quantity, position.last));
    row.dProfitRatio = ProfitPercent(position);
    return row;
}

void FundsAndPositions(Desk& desk)
{
    const Funds funds = desk.CurrentFunds();
    // The balance and the frozen cash come straight from the account, the other amounts from the
    // one Funds value taken above, so that they belong to the same moment. PositionRow is handed
    // over to make the rows of the holdings.
    desk.AnswerFunds(tagAns_Fun1023_0{.cCurrency = CURRENCY_RMB,
                                      .dAvailable = ToYuan(funds.available),
                                      .dBalance = ToYuan(desk.account.cash),
                                      .dMarketValue = ToYuan(funds.marketValue),
                                      .dTotalAssets = ToYuan(funds.assets),
                                      .dProfit = ToYuan(funds.profit),
                                      .dFrozen = ToYuan(desk.account.frozenCash),
                                      .dWithdrawable = ToYuan(funds.withdrawable)},
                     PositionRow);
}

// A template because today's orders and the cancellable ones are answered in different structs
// that share these field names.
template <class Row>
Row OrderRow(const Account& account, const Order& order)
{
    Row row;
    DescribeOrder(row, account, order);
    // Copies what DescribeOrder has put into the row, so it must come after that call.
    row.szPositionStr = row.szContractNo;
    row.cBsType = RuleOf(order.business).side;
    row.cBsSubType = RuleOf(order.business).creditKind;
    row.szRemark = StatusText(order);
    return row;
}

StockDealRow DealRow(const Account& account, const Deal& deal)
{
    StockDealRow row;
    DescribeDeal(row, account, deal);
    row.szPositionStr = row.szDealNo;
    // For the delivery after an exercise, the rule's side is the row kind 'E' or 'F' from the rule
    // table, not a buy or a sell.
    row.cBsType = RuleOf(deal.order.business).side;
    row.cBsSubType = RuleOf(deal.order.business).creditKind;
    // Read from the ticket that the deal carries, not from the account's orders: those are only
    // today's, and this row also serves deals of earlier days.
    row.nOrderDate = deal.order.placed.date;
    row.nOrderTime = deal.order.placed.time;
    row.nOrderPrice = Narrow(deal.order.price);
    row.szOrderGroup = deal.order.group;
    row.szExplain = StatusText(deal);
    row.dDealAmount = ToYuan(deal.amount);
    row.dFee = ToYuan(deal.fee);
    row.llDealQty = deal.quantity;
    return row;
}

void HistoryDeals(Desk& desk)
{
    const auto range = desk.Question<tagReq_Fun1031>();
    // Both dates are included. A range that ends before it begins gives an empty span, and the row
    // maker is the same as for today's deals.
    desk.AnswerDeals(DealRow, desk.account.DealsBetween(range.nBeginDate, range.nEndDate));
}

void EtfList(Desk& desk)
{
    // Every ETF that the exchange lists, whether or not this terminal has fetched its basket yet, in the markets in
    // which the account has a shareholder account: it can trade no other.
    const std::vector<std::uint8_t> markets = MarketsOf(desk.account);
    std::vector<tagAns_Fun1262> rows;
    for (const Instrument& fund : desk.ledger.Books().List(InstrumentKind::Fund)) {
        // The list is asked for by the kind Fund, so the `etf` flag has to sort out the funds that
        // are not ETFs.
        if (fund.etf && std::ranges::find(markets, fund.id.market) != markets.end())
            rows.push_back({.cMarket = fund.id.market, .szCode = fund.id.code});
    }
    desk.Answer(rows);
}

// Where a handler names a request struct, it is the one whose size stands in its row; change the
// two together. The entries that place or cancel orders set the last field to true, and the
// queries leave it out.
constexpr Service kServices[] = {
    {FUN_STOCK_ORDER, sizeof(tagReq_Fun1010), Trade, true},
    {FUN_CANCEL_ORDER, sizeof(tagReq_Fun1011), [](Desk& desk) { desk.CancelEach<tagReq_Fun1011, tagAns_Fun1011>(); },
     true},
    {FUN_ETF_CREATE_REDEEM, sizeof(tagReq_Fun1013), CreateOrRedeem, true},
    {FUN_STOCK_MAX_QTY, sizeof(tagReq_Fun1014), MaxQuantity},
    {FUN_STOCK_CODE_QUERY, sizeof(tagReq_Fun1015), AnswerNothing},
    {FUN_FUNDS_AND_POSITIONS, sizeof(tagReq_Fun1023), FundsAndPositions},
    {FUN_TODAY_ORDERS, sizeof(tagReq_Fun1024), [](Desk& desk) { desk.AnswerOrders(OrderRow<tagAns_Fun1024>); }},
    {FUN_CANCELLABLE_ORDERS, sizeof(tagReq_Fun1025),
     [](Desk& desk) { desk.AnswerWorkingOrders(OrderRow<tagAns_Fun1025>); }},
    {FUN_TODAY_DEALS, sizeof(tagReq_Fun1027), [](Desk& desk) { desk.AnswerTodayDeals(DealRow); }},
    {FUN_HISTORY_DEALS, sizeof(tagReq_Fun1031), HistoryDeals},
    {FUN_ACCOUNT_ETF_LIST, sizeof(tagReq_Fun1262), EtfList},
};

}  // namespace

std::span<const Service> StockServices()
{
    // The span points into a constant array of static duration, so callers may keep it.
    return kServices;
}

}  // namespace tt::practice
