#include "practice/broker/ledger/Ledger.h"

#include "base/Calendar.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "practice/broker/ledger/Settlement.h"
#include "practice/broker/ledger/Terms.h"

#include <algorithm>

namespace tt::practice {
namespace {

struct Opening {
    int type;
    const char* number;
    const char* broker;
    std::int64_t orderNumbers;  // each account has a range of its own
    bool shanghaiOnly = false;
};

// The first four are those of earlier versions, which had no others: their files key them by type.
constexpr Opening kOpenings[] = {
    {ACCT_TYPE_STOCK, "88010001", kFirstBroker, 10'000'000},
    {ACCT_TYPE_CREDIT, "88040001", kFirstBroker, 40'000'000},
    {ACCT_TYPE_FUTURES, "88020001", kFirstBroker, 20'000'000},
    {ACCT_TYPE_OPTION, "88080001", kFirstBroker, 80'000'000},
    {ACCT_TYPE_STOCK, "88010002", kFirstBroker, 110'000'000},
    {ACCT_TYPE_STOCK, "66010001", kSecondBroker, 210'000'000},
    {ACCT_TYPE_CREDIT, "66040001", kSecondBroker, 140'000'000},
    {ACCT_TYPE_FUTURES, "66020001", kSecondBroker, 120'000'000},
    {ACCT_TYPE_OPTION, "66080001", kSecondBroker, 180'000'000},
    // Opened in Shanghai only: what a basket with a Shenzhen member meets in an account without that market.
    {ACCT_TYPE_STOCK, "88010003", kFirstBroker, 310'000'000, true},
};

bool Buys(const Ticket& ticket)
{
    return RuleOf(ticket.business).side == SIDE_BUY;
}

bool Reaches(const Ticket& ticket, const BookLevel& level)
{
    return level.price > 0 && (Buys(ticket) ? level.price <= ticket.price : level.price >= ticket.price);
}

Quantity OfferedFor(const Ticket& ticket, const Book& book)
{
    Quantity offered = 0;
    for (const BookLevel& level : Buys(ticket) ? book.asks : book.bids)
        offered += Reaches(ticket, level) ? level.quantity : 0;
    return offered;
}

/// A market order is frozen for, and fills up to, the worst price that it could get.
Money WorstPrice(const Ticket& ticket, const Book& book)
{
    Money worst = book.last;
    for (const BookLevel& level : Buys(ticket) ? book.asks : book.bids) {
        if (level.price > 0)
            worst = level.price;
    }
    return worst;
}

void ChangeFrozen(Account& account, const Order& order, Money amount, Quantity quantity)
{
    (Borrows(order.business) ? account.frozenCredit : account.frozenCash) += amount;
    if (RuleOf(order.business).reduces && quantity != 0)
        account.PositionOf(order)->frozen += quantity;
}

/// Sets aside what the rest of an order needs.
void Freeze(Account& account, Order& order)
{
    order.held = HoldFor(account, order, order.Left());
    ChangeFrozen(account, order, order.held, order.Left());
}

void Release(Account& account, Order& order)
{
    ChangeFrozen(account, order, -std::exchange(order.held, 0), -order.Left());
}

Order* WorkingOrder(Account& account, std::int64_t number)
{
    return account.working.contains(number) ? &account.orders.at(number) : nullptr;
}

/// The fee of a further fill. A futures close pays for what it takes from the same day's opens at their own rate.
Money FeeOfFill(const Account& account, const Order& order, Quantity quantity, Money price, Money amount)
{
    const Position* closed = order.instrument.kind == InstrumentKind::Future && RuleOf(order.business).reduces
                                 ? account.PositionOf(order)
                                 : nullptr;
    if (!closed)
        return FeeOf(order, order.filled + quantity, order.amount + amount) - order.fee;
    const Quantity fromToday = ClosedFromToday(*closed, order.business, quantity);
    return FuturesFeeOf(order.instrument, amount, ValueOf(order.instrument, fromToday, price));
}

/// A written option, held from an earlier day or sold today, takes the margin that today's rule asks of a new sale,
/// once the day's quote gives it. It is taken again at each pass of the day: the quote of a new day can come before
/// the figures that the rule takes from it (the previous settlement, a moment later), which then hold for the day.
void MarginForToday(Account& account, Position& written, const Book& book)
{
    const Money perUnit = book.instrument.shortMargin;
    if (book.date != account.tradingDate || perUnit <= 0)
        return;
    const Money margin = ValueOf(book.instrument, written.quantity, perUnit);
    if (margin == written.margin && written.settledOn == account.tradingDate)
        return;
    written.margin = margin;
    written.settledOn = account.tradingDate;
    account.changed = true;
}

}  // namespace

Ledger::Ledger(BookSource& books) : m_books(books), m_accounts(std::size(kOpenings))
{
    for (std::size_t i = 0; i < m_accounts.size(); ++i) {
        Account& account = m_accounts[i];
        account.type = kOpenings[i].type;
        account.number = kOpenings[i].number;
        account.broker = kOpenings[i].broker;
        account.earlierKey = i < kEarlierAccounts ? account.type : 0;
        account.lastOrderNumber = kOpenings[i].orderNumbers;
        account.shanghaiOnly = kOpenings[i].shanghaiOnly;
        account.cash = kOpeningCash;
    }
}

Account& Ledger::StockAccountOf(const Account& account)
{
    const auto stocks = std::ranges::find_if(
        m_accounts, [&](const Account& each) { return each.type == ACCT_TYPE_STOCK && each.broker == account.broker; });
    return stocks != m_accounts.end() ? *stocks : m_accounts.front();
}

void Ledger::Advance(DateTime now)
{
    m_now = now;
    // Exercises are settled across accounts, before any of them starts the new day.
    SettleExercises();
    for (Account& account : m_accounts) {
        if (now.date > account.tradingDate)
            StartDay(account);
        // The books never go back a day, even when the clock does.
        m_now.date = std::max(m_now.date, account.tradingDate);
    }
}

void Ledger::StartDay(Account& account)
{
    while (!account.working.empty()) {
        Order& order = account.orders.at(*account.working.begin());
        Release(account, order);
        SetState(account, order, OrderState::Cancelled);
    }
    account.orders.clear();
    account.unsavedOrders.clear();
    account.orderChanges.clear();
    for (auto& [key, position] : account.positions) {
        position.boughtToday = position.openedToday = 0;
        position.todayCost = 0;
    }
    // Settled before the new day begins: yesterday's equity is what the marks left of it.
    CloseTheDay(account);
    for (Debt& debt : account.debts)
        debt.interest += InterestOf(debt, DateToDays(m_now.date) - DateToDays(account.tradingDate));

    const Funds funds = FundsOf(account);
    account.previousEquity = funds.assets - funds.TotalDebt();
    account.closeProfit = account.fees = account.clearedTonight = 0;
    account.tradingDate = m_now.date;
    account.changed = true;
}

Order Ledger::Place(Account& account, Ticket ticket)
{
    const auto book = m_books.Find(ticket.instrument.id);
    if (book) {
        ticket.instrument = book->instrument;
        if (ticket.atMarket)
            ticket.price = WorstPrice(ticket, *book);
    }
    Order& order = Enter(account, std::move(ticket));
    if (!MeetsBook(order.business))
        order.refusal = Transfer(account, order).Reason();
    else
        order.refusal = book ? Check(account, order, *book).Reason() : "证券代码不存在";

    if (!order.refusal.empty()) {
        SetState(account, order, OrderState::Rejected);
    } else if (MeetsBook(order.business)) {
        SetState(account, order, OrderState::Working);
        Freeze(account, order);
    } else {
        order.filled = order.quantity;
        SetState(account, order, OrderState::Filled);
    }
    return order;
}

Order Ledger::Reject(Account& account, Ticket ticket, std::string reason)
{
    if (const auto book = m_books.Find(ticket.instrument.id))
        ticket.instrument = book->instrument;
    Order& order = Enter(account, std::move(ticket));
    order.refusal = std::move(reason);
    SetState(account, order, OrderState::Rejected);
    return order;
}

Order& Ledger::Enter(Account& account, Ticket ticket)
{
    ticket.number = ++account.lastOrderNumber;
    ticket.placed = m_now;
    return account.orders[account.lastOrderNumber] = Order{std::move(ticket)};
}

void Ledger::SetState(Account& account, Order& order, OrderState state)
{
    order.state = state;
    if (state == OrderState::Working)
        account.working.insert(order.number);
    else
        account.working.erase(order.number);
    account.unsavedOrders.insert(order.number);
    account.orderChanges.push_back(order.number);
    account.changed = true;
}

void Ledger::Record(Account& account, Deal deal, const std::function<void(const Deal&)>& settle)
{
    deal.number = std::ssize(account.deals) + 1;
    if (deal.when == DateTime{})
        deal.when = m_now;
    const Money cashBefore = account.cash;
    if (settle)
        settle(deal);
    deal.cashChange = account.cash - cashBefore;
    account.clearedTonight += ClearedTonight(deal);
    account.deals.push_back(std::move(deal));
}

Status Ledger::Cancel(Account& account, std::int64_t number)
{
    Order* order = WorkingOrder(account, number);
    if (!order)
        return Failure{account.orders.contains(number) ? "该委托已成交、已撤单或为废单，不能撤单" : "委托不存在"};
    CancelRest(account, *order);
    return {};
}

void Ledger::CancelRest(Account& account, Order& order)
{
    Release(account, order);
    order.cancelled = order.Left();
    SetState(account, order, OrderState::Cancelled);
    Record(account, {.order = order, .cancelled = order.cancelled}, nullptr);
}

Quantity Ledger::Fill(Account& account, std::int64_t number, Quantity quantity, Money price)
{
    Order* order = WorkingOrder(account, number);
    if (!order || quantity <= 0)
        return 0;
    quantity = std::min(quantity, order->Left());
    const Money amount = ValueOf(order->instrument, quantity, price);
    const Money fee = FeeOfFill(account, *order, quantity, price, amount);

    Release(account, *order);
    Record(account, {.order = *order, .quantity = quantity, .price = price, .amount = amount, .fee = fee},
           [&](const Deal& deal) { Settle(account, deal); });
    order->filled += quantity;
    order->amount += amount;
    order->fee += fee;
    SetState(account, *order, order->Left() > 0 ? OrderState::Working : OrderState::Filled);
    Freeze(account, *order);
    return quantity;
}

Book* Ledger::Liquidity(const SecurityId& id)
{
    const auto book = m_books.Find(id);
    // In a pause the exchange queues what it is sent and matches it once trading resumes; after the close what still
    // works waits for the day's end to be cancelled.
    if (!book || book->paused || book->closed)
        return nullptr;
    // Our fills do not reach the market, so the same offer must not be taken twice.
    Depth& depth = m_depths[id];
    if (book->traded != depth.quoted.traded || book->bids != depth.quoted.bids || book->asks != depth.quoted.asks)
        depth = {*book, *book};
    return &depth.left;
}

void Ledger::Match(Account& account, Order& order, Book& book, bool resting)
{
    for (BookLevel& level : Buys(order) ? book.asks : book.bids) {
        if (order.Left() == 0 || !Reaches(order, level))
            break;
        level.quantity -= Fill(account, order.number, level.quantity, resting ? order.price : level.price);
    }
}

void Ledger::MatchNew(Account& account, std::int64_t number)
{
    Order* order = WorkingOrder(account, number);
    if (!order)
        return;
    Book* book = Liquidity(order->instrument.id);
    if (book && (order->validity != Validity::AllOrNone || OfferedFor(*order, *book) >= order->quantity))
        Match(account, *order, *book, false);
    if (order->validity != Validity::Day && order->Left() > 0)
        CancelRest(account, *order);
    else if (!book)
        order->awaitsSession = true;
}

void Ledger::MatchResting(Account& account)
{
    std::map<SecurityId, Book*> books;
    for (const auto number : std::vector(account.working.begin(), account.working.end())) {
        Order& order = account.orders.at(number);
        const auto [book, isNew] = books.try_emplace(order.instrument.id);
        if (isNew)
            book->second = Liquidity(order.instrument.id);
        if (!book->second)
            continue;
        // An order that lay in the book fills at its own price; one that waited for the session takes the book's.
        // It lies in the book once it has met the other side of it: a side with no prices yet, as while the session's
        // first quotes come in, leaves it waiting.
        const auto& otherSide = Buys(order) ? book->second->asks : book->second->bids;
        const bool metTheBook = std::ranges::any_of(otherSide, [](const BookLevel& level) { return level.price > 0; });
        Match(account, order, *book->second, !order.awaitsSession);
        if (order.awaitsSession && metTheBook) {
            order.awaitsSession = false;
            account.unsavedOrders.insert(order.number);
            account.changed = true;
        }
    }
}

void Ledger::Revalue(Account& account)
{
    const auto update = [&](const SecurityId& id, Money& last) {
        const auto book = m_books.Find(id);
        if (book && book->last > 0 && book->last != last) {
            last = book->last;
            account.revalued = true;
        }
        return book;
    };
    for (auto& [key, position] : account.positions) {
        const auto book = update(position.instrument.id, position.last);
        // A book of the next day, seen before the day ends here, has nothing of this day's settlement.
        if (!book || book->date > account.tradingDate)
            continue;
        const Money settlement = position.settlement, underlying = position.underlyingLast;
        if (book->settlement > 0)
            position.settlement = book->settlement;
        if (position.instrument.kind == InstrumentKind::Option)
            update({position.instrument.id.market, position.instrument.underlying}, position.underlyingLast);
        account.repriced |= position.settlement != settlement || position.underlyingLast != underlying;
        if (position.instrument.kind == InstrumentKind::Future)
            MarkMissedDay(account, key, *book);
        else if (position.instrument.kind == InstrumentKind::Option && key.leg == Leg::Short)
            MarginForToday(account, position, *book);
    }
    for (Debt& debt : account.debts)
        update(debt.order.instrument.id, debt.last);
    KeepPrices(account);
}

void Ledger::KeepPrices(Account& account, bool now)
{
    // What the day's end settles at must outlive a stop of the terminal, though not each tick of it is worth a write.
    constexpr int kSecondsBetweenWrites = 60;
    const DateTime& written = account.pricesWritten;
    const bool due = now || m_now.date != written.date ||
                     TimeToSeconds(m_now.time) - TimeToSeconds(written.time) >= kSecondsBetweenWrites;
    if (account.repriced && due) {
        account.unsaved = true;
        account.repriced = false;
        account.pricesWritten = m_now;
    }
}

}  // namespace tt::practice
