/*
 * Serves the requests of an option account: orders, cover locks, quantity questions, funds with
 * positions, and lists of orders and deals. The table at the end leads from a function number to a
 * handler, which either makes tickets for the desk to place or builds rows from the account. Rows
 * are filled in layers, first the fields common to all accounts, then those of the business, then
 * those of one row type, and later layers overwrite earlier ones, so their order matters. Cover is
 * the one subject that reaches beyond the account, into the investor's stock account.
 */
#include "base/Format.h"
#include "frameworkapi/tradechannel/OptionRecords.h"
#include "practice/broker/desk/Desk.h"

namespace tt::practice {
namespace {

/// From an order, or from the question how large one may be.
std::optional<Ticket> TicketOf(const auto& record)
{
    const OptionOrderKind& kind = record.kind;
    // The covered flag takes part in choosing the business, so the same direction and offset can
    // lead to a different one for a covered contract.
    const auto business = ContractBusiness(kind.cDirection, kind.cOpenClose, kind.cCovered == COVERED_YES);
    if (!business)
        return std::nullopt;
    Ticket ticket{
        .business = *business, .instrument = {.id = {record.cMarket, record.szCode.str()}}, .price = record.nPrice};
    const char type = kind.cPriceType;
    // These three types set only the market flag; how long the order lasts is chosen separately
    // below.
    ticket.atMarket =
        type == OPTION_PRICE_MARKET_IOC || type == OPTION_PRICE_MARKET_FOK || type == OPTION_PRICE_MARKET_GTC;
    // Fill-or-kill applies to limit and market orders alike. A type that neither branch names
    // keeps the ticket's default validity, as a market order of the GTC type does.
    if (type == OPTION_PRICE_LIMIT_FOK || type == OPTION_PRICE_MARKET_FOK)
        ticket.validity = Validity::AllOrNone;
    else if (type == OPTION_PRICE_MARKET_IOC)
        ticket.validity = Validity::CancelRest;
    return ticket;
}

void Trade(Desk& desk)
{
    desk.PlaceEach<tagReq_Fun1330, tagAns_Fun1330>([](const auto& record) { return Sized(TicketOf(record), record); });
}

void Lock(Desk& desk)
{
    desk.PlaceEach<tagReq_Fun1345, tagAns_Fun1345>([](const auto& record) {
        // Any lock kind other than COVER_LOCK is taken as an unlock, so this always gives a
        // ticket. The quantity is set directly, since Sized would also ask the record for an order
        // group.
        return Ticket{.business = record.cLockKind == COVER_LOCK ? Business::Lock : Business::Unlock,
                      .instrument = {.id = {record.cMarket, record.szCode.str()}},
                      .quantity = record.nQty};
    });
}

void MaxQuantity(Desk& desk)
{
    const auto ticket = TicketOf(desk.Question<tagReq_Fun1332>());
    desk.Answer<tagAns_Fun1332>({{.nMaxQty = ticket ? Narrow(desk.ledger.MaxQuantity(desk.account, *ticket)) : 0}});
}

char CoveredFlag(Leg leg)
{
    // Reads the flag from a leg, so it serves positions, business rules and deals alike.
    return leg == Leg::Covered ? COVERED_YES : COVERED_NO;
}

char PositionKind(Leg leg)
{
    switch (leg) {
    case Leg::Long: return OPTION_POSITION_RIGHT;
    case Leg::Short: return OPTION_POSITION_OBLIGATION;
    case Leg::Covered: return OPTION_POSITION_COVERED;
    }
    // Reached only by a value outside the three legs. The switch has no default, which lets a
    // compiler warn when a leg is added to the enum and not here.
    return OPTION_POSITION_RIGHT;
}

std::string InTheMoney(BookSource& books, const Instrument& option)
{
    // The underlying is looked up on the option's own market. If it is not found, or the strike is
    // not positive, the text stays empty and nothing is divided by zero.
    const auto underlying = books.Find({option.id.market, option.underlying});
    if (!underlying || option.strike <= 0)
        return {};
    const double percent = 100 * ToYuan(underlying->last - option.strike) / ToYuan(option.strike);
    // With a strike of 2.50 and the underlying at 2.75, a call shows 10.00% and a put -10.00%.
    return Format("%.2f%%", option.call ? percent : -percent);
}

void FundsAndPositions(Desk& desk)
{
    // Captures the desk because the in-the-money text needs the ledger's books, which the account
    // and position passed to a row function do not give.
    const auto positionRow = [&](const Account& account, const Position& position) {
        tagAns_Fun1335_1 row;
        DescribePosition(row, account, position);
        // A covered leg shows as a sale, like a short one; cPositionKind and cCovered keep them
        // apart.
        row.cDirection = position.leg == Leg::Long ? SIDE_BUY : SIDE_SELL;
        row.cPositionKind = PositionKind(position.leg);
        row.cCallPut = position.instrument.call ? 'C' : 'P';
        row.cCovered = CoveredFlag(position.leg);
        row.szQuoteCode = position.instrument.id.code;
        row.nFrozenQty = Narrow(position.frozen);
        row.szInTheMoney = InTheMoney(desk.ledger.Books(), position.instrument);
        return row;
    };
    // Comes before AnswerFunds, which is where positionRow runs, so the rows show the revalued
    // positions.
    const Funds funds = desk.CurrentFunds();
    desk.AnswerFunds(tagAns_Fun1335_0{.dAvailable = ToYuan(funds.available),
                                      .dMargin = ToYuan(funds.margin),
                                      .dTotalAssets = ToYuan(funds.assets),
                                      .dEquity = ToYuan(desk.account.cash),
                                      .dProfit = ToYuan(funds.profit)},
                     positionRow);
}

void DescribeKind(auto& row, const Ticket& order)
{
    const BusinessRule& rule = RuleOf(order.business);
    row.szCode2 = order.instrument.underlying;
    row.cDirection = rule.side;
    row.cOpenClose = rule.openClose;
    // For an order, the leg comes from the business rule, as no position is at hand.
    row.cCovered = CoveredFlag(rule.leg);
}

template <class Row>
Row OrderRow(const Account& account, const Order& order)
{
    Row row;
    DescribeOrder(row, account, order);
    DescribeKind(row, order);
    // Copies the contract number, so DescribeOrder must have set it already.
    row.szPositionStr = row.szContractNo;
    row.szStatus = StatusText(order);
    return row;
}

tagAns_Fun1336 TodayRow(const Account& account, const Order& order)
{
    auto row = OrderRow<tagAns_Fun1336>(account, order);
    // Locks and unlocks are listed among the orders and told apart by this kind; other orders keep
    // the row's default.
    if (order.business == Business::Lock || order.business == Business::Unlock)
        row.cOrderKind = OPTION_ORDER_KIND_LOCK;
    return row;
}

tagAns_Fun1340 CancellableRow(const Account& account, const Order& order)
{
    auto row = OrderRow<tagAns_Fun1340>(account, order);
    // Replaces the underlying's code, which OrderRow put here, with the contract's own.
    row.szCode2 = row.szCode;
    row.cHedge = order.hedge;
    row.cState = row.cOrderCategory;
    return row;
}

OptionDealRow DealRow(const Account& account, const Deal& deal)
{
    OptionDealRow row;
    DescribeDeal(row, account, deal);
    DescribeKind(row, deal.order);
    // Has to follow DescribeKind, whose side is the rule's and not that of the position a day's
    // end step touched.
    row.cDirection = SideOf(deal);
    // For a step of the day's end, the leg recorded in the deal decides whether it was covered. An
    // ordinary deal keeps the flag of its rule.
    if (SettlesDay(deal.order.business))
        row.cCovered = CoveredFlag(deal.leg);
    // A deal row carries the deal number here, where an order row has the contract number.
    row.szPositionStr = row.szDealNo;
    row.szOrderGroup = deal.order.group;
    row.szState = StatusText(deal);
    row.szStatus = StatusText(deal);
    return row;
}

void HistoryDeals(Desk& desk)
{
    const auto range = desk.Question<tagReq_Fun1339>();
    // Built afresh for each question, because the range of dates may differ from one to the next
    // and a kept list has room for one day only.
    desk.AnswerDeals(DealRow, desk.account.DealsBetween(range.nBeginDate, range.nEndDate));
}

/// The underlying securities lie in the investor's stock account at the same broker.
void Lockable(Desk& desk)
{
    const Account& stocks = desk.ledger.StockAccountOf(desk.account);
    std::vector<tagAns_Fun1343> rows;
    // Goes through the stock account's positions, so a security without an entry there gets no
    // row, whatever cover it has.
    for (const auto& [key, position] : stocks.positions) {
        const Instrument& security = position.instrument;
        if (!MayBackCalls(security))
            continue;
        // Asked for the option account, while the lockable quantity below is the free part of the
        // position in the stock account.
        const Quantity unused = desk.ledger.UnusedCover(desk.account, security.id);
        // The account number and holder code are those of the stock account, where the shares lie.
        rows.push_back({.szFundAcct = stocks.number,
                        .szHolderAcct = HolderCode(stocks, security.id.market),
                        .szCode = security.id.code,
                        .szName = security.name,
                        .llUnlockableQty = unused,
                        .llLockableQty = position.Free(),
                        .llCoverAvailQty = unused});
    }
    desk.Answer(rows);
}

// Lock is marked as a change, like orders and cancels, because it places orders too. Today's deals
// are given no filter, so the steps of the day's end are listed as well.
constexpr Service kServices[] = {
    {FUN_OPT_ORDER, sizeof(tagReq_Fun1330), Trade, true},
    {FUN_OPT_CANCEL, sizeof(tagReq_Fun1331), [](Desk& desk) { desk.CancelEach<tagReq_Fun1331, tagAns_Fun1331>(); },
     true},
    {FUN_OPT_COVER_LOCK, sizeof(tagReq_Fun1345), Lock, true},
    {FUN_OPT_MAX_QTY, sizeof(tagReq_Fun1332), MaxQuantity},
    {FUN_OPT_FUNDS_AND_POSITIONS, sizeof(tagReq_Fun1335), FundsAndPositions},
    {FUN_OPT_TODAY_ORDERS, sizeof(tagReq_Fun1336), [](Desk& desk) { desk.AnswerOrders(TodayRow); }},
    {FUN_OPT_HISTORY_DEALS, sizeof(tagReq_Fun1339), HistoryDeals},
    {FUN_OPT_CANCELLABLE_ORDERS, sizeof(tagReq_Fun1340), [](Desk& desk) { desk.AnswerWorkingOrders(CancellableRow); }},
    {FUN_OPT_TODAY_DEALS, sizeof(tagReq_Fun1342), [](Desk& desk) { desk.AnswerTodayDeals(DealRow); }},
    {FUN_OPT_COVER_LOCK_QTY, sizeof(tagReq_Fun1343), Lockable},
    {FUN_OPT_QUERY_1344, sizeof(tagReq_Fun1344), AnswerNothing},
};

}  // namespace

std::span<const Service> OptionServices()
{
    return kServices;
}

}  // namespace tt::practice
