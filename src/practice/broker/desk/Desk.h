#pragma once

// The broker's counter: it turns request records into calls of the ledger, and the ledger into answer rows.

#include "frameworkapi/tradechannel/Broker.h"
#include "practice/broker/desk/KeptRows.h"
#include "practice/broker/ledger/Ledger.h"
#include "practice/broker/ledger/Terms.h"

namespace tt::practice {

/// One request, while it is being answered.
class Desk {
public:
    /// Takes a new order and gives what became of it.
    using OrderTaker = std::function<Order(Ticket)>;

    /// `kept` holds the lists that the desks of the account keep up to date.
    Desk(Ledger& books, Account& client, KeptLists& kept, const BrokerRequest& request, OrderTaker take);

    /// The request's records; for a request without any, one with the default values.
    template <class Record>
    std::vector<Record> Records() const
    {
        if (m_request.records.empty())
            return {Record{}};
        return ByteReader(m_request.records).ReadArray<Record>(m_request.records.size() / sizeof(Record));
    }

    /// The record of a query.
    template <class Record>
    Record Question() const
    {
        return Records<Record>().front();
    }

    /// Places one order per record. `describe` gives its ticket, or nothing when the record makes no sense.
    template <class Record, class Row, class Describe>
    void PlaceEach(Describe describe)
    {
        std::vector<Row> rows;
        for (const Record& record : Records<Record>()) {
            const std::optional<Order> order = Place(describe(record));
            Row& row = rows.emplace_back();
            row.szContractNo = order ? std::to_string(order->number) : "";
            if constexpr (requires { row.szOrderGroup; })
                row.szOrderGroup = order ? order->group : "";
        }
        Answer(rows);
    }

    /// Cancels one order per record, by its contract number alone.
    template <class Record, class Row>
    void CancelEach()
    {
        std::vector<Row> rows;
        for (const Record& record : Records<Record>()) {
            Report(ledger.Cancel(account, ToInt64(record.szContractNo)));
            rows.emplace_back().szContractNo = record.szContractNo;
        }
        Answer(rows);
    }

    template <class Row>
    void Answer(const std::vector<Row>& rows)
    {
        answer.rows = RowTable::Of(rows);
    }

    /// Answers with one row for each of today's orders.
    template <class Row>
    void AnswerOrders(Row (*rowOf)(const Account&, const Order&))
    {
        AnswerKeptOrders(rowOf, &IsListed);
    }

    /// Answers with one row for each order that can be cancelled.
    template <class Row>
    void AnswerWorkingOrders(Row (*rowOf)(const Account&, const Order&))
    {
        AnswerKeptOrders(rowOf, [](const Order& order) { return order.state == OrderState::Working; });
    }

    /// Answers with one row for each of today's deals, or for those that a list takes.
    template <class Row>
    void AnswerTodayDeals(Row (*rowOf)(const Account&, const Deal&), bool (*listed)(const Deal&) = nullptr)
    {
        KeptList& list = KeptListOf(sizeof(Row));
        const std::span<const Deal> today = account.DealsToday();
        // Deals only ever come at the end, and never change.
        const std::size_t firstNew = std::exchange(list.filled, true) ? list.seen : account.deals.size() - today.size();
        for (const Deal& deal : std::span(account.deals).subspan(std::min(firstNew, account.deals.size()))) {
            if (!listed || listed(deal))
                list.rows.Set(deal.number, BytesOf(rowOf(account, deal)));
        }
        list.seen = account.deals.size();
        answer.rows = list.rows.Table();
    }

    /// Answers with one row for each deal.
    template <class Row>
    void AnswerDeals(Row (*rowOf)(const Account&, const Deal&), std::span<const Deal> deals)
    {
        std::vector<Row> rows;
        rows.reserve(deals.size());
        for (const Deal& deal : deals)
            rows.push_back(rowOf(account, deal));
        Answer(rows);
    }

    /// Answers with the funds, and a second table with one row for each position.
    template <class FundsRow, class RowOf>
    void AnswerFunds(const FundsRow& funds, RowOf rowOf)
    {
        std::vector<std::invoke_result_t<RowOf, Account, Position>> rows;
        for (const auto& [key, position] : account.positions)
            rows.push_back(rowOf(account, position));
        Answer(std::vector{funds});
        answer.positions = RowTable::Of(rows);
        // The answer holds the latest prices: the client that asked needs no push for them.
        account.revalued = false;
    }

    /// The funds at the latest prices.
    Funds CurrentFunds();

    /// The first failure of a request becomes its answer.
    void Report(const Status& status);

    /// A refused repayment is no order that anyone could place again.
    static bool IsListed(const Order& order);

    Ledger& ledger;
    Account& account;
    BrokerAnswer answer;

private:
    std::optional<Order> Place(std::optional<Ticket> ticket);

    /// The function's list, emptied when the account has started a new day since.
    KeptList& KeptListOf(std::size_t rowSize);
    /// The orders that have changed since the list last followed them: at first, all.
    std::vector<std::int64_t> ChangedOrders(KeptList& list) const;

    /// Brings the rows of the orders that have changed up to date, and answers with them.
    template <class Row, class Lists>
    void AnswerKeptOrders(Row (*rowOf)(const Account&, const Order&), Lists lists)
    {
        KeptList& list = KeptListOf(sizeof(Row));
        for (const std::int64_t number : ChangedOrders(list)) {
            const auto order = account.orders.find(number);
            if (order != account.orders.end() && lists(order->second))
                list.rows.Set(number, BytesOf(rowOf(account, order->second)));
            else
                list.rows.Erase(number);
        }
        answer.rows = list.rows.Table();
    }

    KeptLists& m_kept;
    const BrokerRequest& m_request;
    OrderTaker m_take;
};

/// How one function is answered.
struct Service {
    unsigned function;
    std::size_t recordSize;
    void (*serve)(Desk&);
    bool changes = false;  ///< an order or a cancel
};

/// For the functions that the broker has nothing to say to.
inline void AnswerNothing(Desk&) {}

std::span<const Service> StockServices();
/// What a credit account has besides the stock services.
std::span<const Service> CreditServices();
std::span<const Service> FuturesServices();
std::span<const Service> OptionServices();
/// All that an account of a type may ask.
std::vector<Service> ServicesOf(int accountType);

/// The markets in which an account has a shareholder account.
std::vector<std::uint8_t> MarketsOf(const Account& account);
/// The shareholder account of an account on a market.
std::string HolderCode(const Account& account, std::uint8_t market);
/// The order category of the records.
char CategoryOf(const Order& order);
char CategoryOf(const Deal& deal);
/// The state in words; of a rejected order, the reason.
std::string StatusText(const Order& order);
/// A deal's business, as the trading windows name it: a fill, a cancel, or a step of what the day's end settles.
std::string_view StatusText(const Deal& deal);
/// The side of a deal. Of a step of the day's end: that of the position that a mark values, the closing side of what
/// a delivery or a lapse takes away, a writer's of an assignment, or that of the way the shares went.
char SideOf(const Deal& deal);
/// The profit of a position in percent of its cost.
double ProfitPercent(const Position& position);
/// A quantity or a price in a 32-bit field, which stops at its greatest value.
std::int32_t Narrow(std::int64_t value);
/// The report of an order.
struExchangeOrderInfo ReportOf(const Order& order);

/// The ticket with the quantity and the group of an order record.
std::optional<Ticket> Sized(std::optional<Ticket> ticket, const auto& record)
{
    if (ticket) {
        ticket->quantity = record.nQty;
        ticket->group = record.szOrderGroup.str();
    }
    return ticket;
}

/// The exchange of a futures row. The practice market lists no commodities but those of Shanghai.
constexpr char FuturesExchangeKind(const Instrument& instrument)
{
    return instrument.id.market == TRADE_MARKET_COMMODITY ? EXCHANGE_KIND_SHANGHAI : EXCHANGE_KIND_INDEX_FUTURES;
}

/// Fills the fields that name the account and the security, which every position, order and deal row has.
void Identify(auto& row, const Account& account, const Instrument& instrument)
{
    row.szFundAcct = account.number;
    row.cMarket = instrument.id.market;
    row.szCode = instrument.id.code;
    row.szName = instrument.name;
    if constexpr (requires { row.cExchangeKind; })
        row.cExchangeKind = FuturesExchangeKind(instrument);
    if constexpr (requires { row.szHolderAcct; })
        row.szHolderAcct = HolderCode(account, instrument.id.market);
}

/// Fills the fields that every order row has.
void DescribeOrder(auto& row, const Account& account, const Order& order)
{
    Identify(row, account, order.instrument);
    row.cOrderCategory = CategoryOf(order);
    row.nOrderDate = order.placed.date;
    row.nOrderTime = order.placed.time;
    row.nOrderQty = Narrow(order.quantity);
    row.nOrderPrice = Narrow(order.price);
    row.nDealQty = Narrow(order.filled);
    row.nDealAvgPrice = Narrow(AveragePrice(order.instrument, order.filled, order.amount));
    row.nCancelQty = Narrow(order.cancelled);
    row.szContractNo = std::to_string(order.number);
    row.szOrderExt12 = row.szContractNo;
    row.szOrderGroup = order.group;
    if constexpr (requires { row.llOrderQty; }) {
        row.llOrderQty = order.quantity;
        row.llDealQty = order.filled;
    }
    if constexpr (requires { row.dDealAmount; })
        row.dDealAmount = ToYuan(order.amount);
}

/// Fills the fields that every deal row has.
void DescribeDeal(auto& row, const Account& account, const Deal& deal)
{
    Identify(row, account, deal.order.instrument);
    row.cOrderCategory = CategoryOf(deal);
    row.nOrderQty = Narrow(deal.order.quantity);
    row.nDealQty = Narrow(deal.quantity);
    row.nDealPrice = Narrow(deal.price);
    row.nCancelQty = Narrow(deal.cancelled);
    row.nDealDate = deal.when.date;
    row.nDealTime = deal.when.time;
    // What the day's end books answers no order.
    row.szContractNo = deal.order.number > 0 ? std::to_string(deal.order.number) : "";
    row.szRemark = row.szContractNo;
    row.szDealNo = std::to_string(deal.number);
}

/// Fills the quantities, prices and profit that every position row has.
void DescribePosition(auto& row, const Account& account, const Position& position)
{
    Identify(row, account, position.instrument);
    row.nHoldQty = Narrow(position.quantity);
    row.nAvailQty = Narrow(position.Sellable());
    row.nCostPrice = Narrow(AveragePrice(position.instrument, position.quantity, position.cost));
    row.nLastPrice = Narrow(position.last);
    row.dProfit = ToYuan(ProfitOf(position));
}

}  // namespace tt::practice
