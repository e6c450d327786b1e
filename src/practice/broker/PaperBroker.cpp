#include "practice/broker/PaperBroker.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "practice/broker/MatchNotices.h"
#include "practice/broker/desk/Desk.h"
#include "practice/broker/ledger/LedgerStore.h"
#include "practice/broker/ledger/LedgerWriter.h"
#include "practice/broker/ledger/Settlement.h"
#include "practice/broker/ledger/Terms.h"

#include <map>
#include <mutex>
#include <set>

namespace tt::practice {
namespace {

constexpr std::string_view kHolderName = "模拟投资者";

/// The name of a broker, as the user sees it.
std::string_view BrokerName(std::string_view broker)
{
    return broker == kSecondBroker ? "模拟券商乙" : "模拟券商";
}

char ClassOf(int accountType)
{
    switch (static_cast<AcctType>(accountType)) {
    case ACCT_TYPE_STOCK:
    case ACCT_TYPE_FUTURES: break;
    case ACCT_TYPE_CREDIT: return ACCT_CLASS_CREDIT;
    case ACCT_TYPE_OPTION: return ACCT_CLASS_OPTION;
    }
    return ACCT_CLASS_STOCK;
}

/// A logged-in account.
/// The account that carries a position over; the first broker's accounts start empty, as the other desks expect.
constexpr std::string_view kCarryingAccount = "66020001";
constexpr Quantity kCarriedContracts = 2;

/// The nearest month of a product, once its quotes are in.
std::optional<Book> NearestMonth(BookSource& books, std::string_view product)
{
    std::optional<SecurityId> nearest;
    for (const Instrument& future : books.List(InstrumentKind::Future))
        if (future.closesTodayApart && future.id.code.starts_with(product) &&
            (!nearest || future.id.code < nearest->code))
            nearest = future.id;
    return nearest ? books.Find(*nearest) : std::nullopt;
}

/// Only an account that has not been used gets it: any trade pays a fee, so it is given once.
void CarryYesterdaysPosition(Account& account, BookSource& books, std::string_view product)
{
    const bool unused = account.positions.empty() && account.orders.empty() && account.cash == kOpeningCash;
    if (product.empty() || account.number != kCarryingAccount || !unused)
        return;
    const auto contract = NearestMonth(books, product);
    if (!contract || contract->last <= 0)
        return;
    const Instrument& future = contract->instrument;
    // Held from yesterday: booked and margined at yesterday's settlement, as the day's end leaves what it holds over.
    const Money settled = contract->previousSettlement > 0 ? contract->previousSettlement : contract->last;
    Position& carried =
        AddTo(account, future, Leg::Long, kCarriedContracts, ValueOf(future, kCarriedContracts, settled), settled);
    carried.margin = FuturesMargin(future, kCarriedContracts, settled);
    account.changed = true;
}

struct Client {
    Account* account = nullptr;
    std::vector<Service> services;
    KeptLists kept;  ///< the lists that its desks keep up to date
    std::uint32_t session = 0;
    bool connected = true;
    /// The orders sent in this session: a broker reports to a terminal only the orders that it sent.
    std::set<std::int64_t> sent = {};
};

}  // namespace

Path PaperBrokerFile()
{
    const Path file = DataPath("practice\\PaperBroker.db");
    // Kept in "Practice" before; where both folders exist, the accounts must not start afresh.
    const Path earlier = DataRoot() / "Practice" / "PaperBroker.db";
    return !FileExists(file) && FileExists(earlier) ? earlier : file;
}

struct PaperBroker::State {
    explicit State(std::shared_ptr<BookSource> source) : books(std::move(source)), ledger(*books) {}

    Account* Find(std::string_view number)
    {
        const auto found = std::ranges::find(ledger.Accounts(), number, &Account::number);
        return found == ledger.Accounts().end() ? nullptr : &*found;
    }

    Client* ClientOf(std::string_view number)
    {
        const auto found = clients.find(number);
        return found == clients.end() ? nullptr : &found->second;
    }

    Order Take(Account& account, Ticket ticket)
    {
        if (nextRejection)
            return ledger.Reject(account, std::move(ticket), *std::exchange(nextRejection, std::nullopt));
        Order order = ledger.Place(account, std::move(ticket));
        if (matching)
            ledger.MatchNew(account, order.number);
        return order;
    }

    /// Saves the accounts that have changed, behind the caller, and then gives the answer, if any, and tells of the
    /// changes: a client never sees what the broker would not find after a restart.
    /// `prices`: a client is also told of an account whose holdings' prices alone moved.
    void Commit(std::function<void()> answer = {}, bool prices = false)
    {
        std::vector<Account> changes;
        std::vector<std::string> changed;
        for (Account& account : ledger.Accounts()) {
            const bool ledgerChanged = std::exchange(account.changed, false);
            account.unsaved |= ledgerChanged;
            if ((prices && account.revalued) || ledgerChanged) {
                account.revalued = false;
                if (const Client* client = ClientOf(account.number); client && client->connected)
                    changed.push_back(account.number);
            }
            if (account.unsaved)
                changes.push_back(LedgerWriter::TakeUnsaved(account));
        }
        std::optional<Bytes> deals = NewDeals();
        if (changes.empty() && changed.empty() && !deals && !answer)
            return;
        std::vector<AccountReports> reports;
        for (const Account& change : changes)
            reports.push_back(ReportsOf(change));
        writer.Hand(std::move(changes), [this, answer = std::move(answer), changed = std::move(changed),
                                         deals = std::move(deals), reports = std::move(reports)]() mutable {
            RememberSaved(std::move(reports));
            if (answer)
                answer();
            Tell(changed);
            if (deals)
                notices.Deliver(std::move(*deals));
        });
    }

    /// The reports of an account's orders, by order number.
    struct AccountReports {
        std::string number;
        std::map<std::int64_t, struExchangeOrderInfo> orders;
    };

    /// Those of the orders that a change of the account holds.
    static AccountReports ReportsOf(const Account& account)
    {
        AccountReports reports{account.number, {}};
        for (const auto& [number, order] : account.orders)
            reports.orders.emplace(number, ReportOf(order));
        return reports;
    }

    /// On the writer, once the changes that these reports are of are saved.
    void RememberSaved(std::vector<AccountReports> reports)
    {
        const std::scoped_lock lock(savedMutex);
        for (AccountReports& account : reports) {
            auto& kept = savedReports[account.number];
            // A change holds today's orders from the first on: those before it are of a day that has ended.
            kept.erase(kept.begin(),
                       account.orders.empty() ? kept.end() : kept.lower_bound(account.orders.begin()->first));
            for (auto& [number, report] : account.orders)
                kept.insert_or_assign(number, report);
        }
    }

    /// The day's deals go out as the market's match notices whenever there are more, and afresh on a new day.
    std::optional<Bytes> NewDeals()
    {
        std::pair<int, std::size_t> today{ledger.Accounts().front().tradingDate, 0};
        for (const Account& account : ledger.Accounts())
            today.second += account.DealsToday().size();
        if (std::exchange(announced, today) == today)
            return std::nullopt;
        return MatchNotices::Compose(ledger.Accounts());
    }

    /// On the writer, once the changes are saved.
    void Tell(const std::vector<std::string>& accounts)
    {
        const std::scoped_lock lock(listenerMutex);
        for (const std::string& number : accounts) {
            if (listener)
                listener->OnAccountChanged(number);
            for (IBrokerListener* other : otherListeners)
                other->OnAccountChanged(number);
        }
    }

    std::mutex mutex;
    std::shared_ptr<BookSource> books;
    std::string carriedProduct;
    Ledger ledger;
    LedgerStore store;
    bool open = false;
    std::string unreadable;
    /// The trading day and the number of deals last announced.
    std::optional<std::pair<int, std::size_t>> announced;
    MatchNotices notices;
    /// Set under both locks, read under either: the writer tells without the ledger's.
    std::mutex listenerMutex;
    IBrokerListener* listener = nullptr;
    std::vector<IBrokerListener*> otherListeners;
    std::map<std::string, Client, std::less<>> clients;
    std::uint32_t lastSession = 0;
    bool matching = true;
    int stepsSincePrices = 0;  ///< since a client was last told of prices alone
    std::optional<std::string> nextRejection;
    /// The reports of each account's orders as they were last saved: what Reports() gives, without waiting for the
    /// writer. Taken after `mutex` where both are held; the writer takes it alone.
    std::mutex savedMutex;
    std::map<std::string, std::map<std::int64_t, struExchangeOrderInfo>, std::less<>> savedReports;
    /// Last, so that what it was handed is saved and told before the rest goes.
    LedgerWriter writer{store};
};

PaperBroker::PaperBroker(std::shared_ptr<BookSource> books, const Path& file)
    : m_state(std::make_unique<State>(std::move(books)))
{
    const Status opened = m_state->store.Open(file, m_state->ledger.Accounts());
    m_state->open = static_cast<bool>(opened);
    for (const Account& account : m_state->ledger.Accounts())
        m_state->savedReports.emplace(account.number, State::ReportsOf(account).orders);
    if (!opened) {
        m_state->unreadable =
            Format("模拟账户文件“%s”无法读取（%s），已原样保留，模拟账户不能登录。", PathText(file), opened.Reason());
        LogError("%s", m_state->unreadable);
    }
}

PaperBroker::~PaperBroker()
{
    const std::scoped_lock lock(m_state->mutex);
    if (!m_state->open)
        return;
    {
        // Whoever listened may be gone already: this last save tells nobody.
        const std::scoped_lock listening(m_state->listenerMutex);
        m_state->listener = nullptr;
        m_state->otherListeners.clear();
    }
    for (Account& account : m_state->ledger.Accounts())
        m_state->ledger.KeepPrices(account, true);
    m_state->Commit();
}

const std::string& PaperBroker::Unreadable() const
{
    return m_state->unreadable;
}

void PaperBroker::SetListener(IBrokerListener* listener)
{
    // The answers to what the old listener's side asked are given first.
    m_state->writer.Flush();
    const std::scoped_lock lock(m_state->mutex, m_state->listenerMutex);
    m_state->listener = listener;
}

void PaperBroker::AddListener(IBrokerListener* listener)
{
    const std::scoped_lock lock(m_state->mutex, m_state->listenerMutex);
    m_state->otherListeners.push_back(listener);
}

void PaperBroker::RemoveListener(IBrokerListener* listener)
{
    m_state->writer.Flush();
    const std::scoped_lock lock(m_state->mutex, m_state->listenerMutex);
    std::erase(m_state->otherListeners, listener);
}

std::vector<BrokerAccount> PaperBroker::Accounts() const
{
    const std::scoped_lock lock(m_state->mutex);
    std::vector<BrokerAccount> accounts;
    for (const Account& account : m_state->ledger.Accounts())
        accounts.push_back(
            {account.type, account.number, std::string(kHolderName), std::string(BrokerName(account.broker))});
    return accounts;
}

bool PaperBroker::Login(std::string_view number)
{
    const std::scoped_lock lock(m_state->mutex);
    Account* account = m_state->Find(number);
    if (!account || !m_state->open)
        return false;
    m_state->ledger.Advance(Clock::Now());
    CarryYesterdaysPosition(*account, *m_state->books, m_state->carriedProduct);
    m_state->Commit();
    m_state->clients[account->number] = {account, ServicesOf(account->type), {}, ++m_state->lastSession};
    return true;
}

bool PaperBroker::Join(std::string_view number)
{
    {
        const std::scoped_lock lock(m_state->mutex);
        if (const Client* client = m_state->ClientOf(number); client && client->connected)
            return true;
    }
    return Login(number);
}

void PaperBroker::Logout(std::string_view number)
{
    const std::scoped_lock lock(m_state->mutex);
    m_state->clients.erase(std::string(number));
}

BrokerSession PaperBroker::Session(std::string_view number) const
{
    const std::scoped_lock lock(m_state->mutex);
    const Client* client = m_state->ClientOf(number);
    if (!client)
        return {};
    const Account& account = *client->account;
    BrokerSession session{.account = {.szAcctCode = account.broker,
                                      .szAcctText2 = number,
                                      .szAcctNo = number,
                                      .cAcctKind = ClassOf(account.type),
                                      .szHolderName = kHolderName,
                                      .nTradingDate = account.tradingDate}};
    std::ranges::copy(BytesOf(client->session), session.account.session.begin());
    for (const std::uint8_t market : MarketsOf(account)) {
        session.holders.push_back(
            {.acct = {.cKind = TRADE_KIND_RMB, .szFundAcct = number, .session = session.account.session},
             .cAcctClass = ClassOf(account.type),
             .cHolderFlag = HOLDER_USABLE,
             .cMarket = market,
             .szAcctCode = account.broker,
             .szHolderAcct = HolderCode(account, market)});
    }
    for (const Service& service : client->services)
        session.functions.push_back(static_cast<std::int32_t>(service.function));
    return session;
}

bool PaperBroker::Submit(const BrokerRequest& request, const AnswerHandler& handler)
{
    const std::scoped_lock lock(m_state->mutex);
    Client* client = m_state->ClientOf(request.account);
    if (!client || !client->connected)
        return false;
    m_state->ledger.Advance(Clock::Now());

    Account& account = *client->account;
    Desk desk(m_state->ledger, account, client->kept, request, [&](Ticket ticket) {
        Order order = m_state->Take(account, std::move(ticket));
        client->sent.insert(order.number);
        return order;
    });
    const auto service = std::ranges::find(client->services, request.function, &Service::function);
    if (service == client->services.end())
        desk.Report(Failure{"该账户不支持此功能"});
    else if (request.records.empty()
                 ? service->changes
                 : request.recordSize != service->recordSize || request.records.size() % service->recordSize != 0)
        desk.Report(Failure{"请求格式错误"});
    else
        service->serve(desk);
    m_state->Commit([handler, answer = std::move(desk.answer)]() mutable { handler(std::move(answer)); });
    return true;
}

std::vector<struExchangeOrderInfo> PaperBroker::Reports(std::string_view number) const
{
    // As the orders were last saved, so that a report tells of no fill that a restart would not find, and a list that
    // asks does not wait for the saves behind it.
    const std::scoped_lock lock(m_state->mutex, m_state->savedMutex);
    std::vector<struExchangeOrderInfo> reports;
    const Client* client = m_state->ClientOf(number);
    const auto saved = m_state->savedReports.find(number);
    if (!client || saved == m_state->savedReports.end())
        return reports;
    for (const auto& [contractNo, report] : saved->second) {
        if (client->sent.contains(contractNo))
            reports.push_back(report);
    }
    return reports;
}

std::string PaperBroker::LastOrder(std::string_view number) const
{
    const std::scoped_lock lock(m_state->mutex);
    const Account* account = m_state->Find(number);
    return account && !account->orders.empty() ? ReportOf(account->orders.rbegin()->second).szContractNo.str() : "";
}

void PaperBroker::Step()
{
    const std::scoped_lock lock(m_state->mutex);
    // Until somebody logs in, the clock may not yet be the market's.
    if (m_state->clients.empty())
        return;
    // Holdings are valued, and contracts margined and expired, at their last prices, which a client hears of as
    // they move: a real broker's figures follow the market, and the terminal shows them beside its quotes.
    for (Account& account : m_state->ledger.Accounts())
        m_state->ledger.Revalue(account);
    m_state->ledger.Advance(Clock::Now());
    // The terminal logs in before the quotes of the carried contract have come.
    for (auto& [number, client] : m_state->clients)
        CarryYesterdaysPosition(*client.account, *m_state->books, m_state->carriedProduct);
    if (m_state->matching) {
        for (Account& account : m_state->ledger.Accounts())
            m_state->ledger.MatchResting(account);
    }
    // A client told of an account asks for all its lists again: of prices alone it hears every few seconds.
    constexpr int kStepsBetweenPriceTellings = 20;
    const bool prices = ++m_state->stepsSincePrices >= kStepsBetweenPriceTellings;
    if (prices)
        m_state->stepsSincePrices = 0;
    m_state->Commit({}, prices);
}

std::vector<SecurityId> PaperBroker::Watched() const
{
    const std::scoped_lock lock(m_state->mutex);
    std::set<SecurityId> watched;
    for (const Account& account : m_state->ledger.Accounts()) {
        for (const auto& [key, position] : account.positions)
            watched.insert(position.instrument.id);
        for (const Debt& debt : account.debts)
            watched.insert(debt.order.instrument.id);
        for (const auto number : account.working)
            watched.insert(account.orders.at(number).instrument.id);
    }
    return {watched.begin(), watched.end()};
}

void PaperBroker::SetMatching(bool matching)
{
    const std::scoped_lock lock(m_state->mutex);
    m_state->matching = matching;
}

void PaperBroker::CarryFuturesOver(std::string product)
{
    const std::scoped_lock lock(m_state->mutex);
    m_state->carriedProduct = std::move(product);
}

Quantity PaperBroker::Fill(std::string_view contractNo, Quantity quantity)
{
    Quantity filled = 0;
    {
        const std::scoped_lock lock(m_state->mutex);
        m_state->ledger.Advance(Clock::Now());
        for (Account& account : m_state->ledger.Accounts()) {
            if (const auto order = account.orders.find(ToInt64(contractNo)); order != account.orders.end())
                filled += m_state->ledger.Fill(account, order->first, quantity, order->second.price);
        }
        m_state->Commit();
    }
    m_state->writer.Flush();
    return filled;
}

void PaperBroker::WaitForSaves()
{
    m_state->writer.Flush();
}

void PaperBroker::RejectNext(std::string reason)
{
    const std::scoped_lock lock(m_state->mutex);
    m_state->nextRejection = std::move(reason);
}

void PaperBroker::SetConnected(std::string_view number, bool connected)
{
    const std::scoped_lock lock(m_state->mutex);
    Client* client = m_state->ClientOf(number);
    if (!client || client->connected == connected)
        return;
    client->connected = connected;
    if (connected)
        client->session = ++m_state->lastSession;
    const std::scoped_lock listening(m_state->listenerMutex);
    if (m_state->listener)
        m_state->listener->OnConnection(number, connected);
    for (IBrokerListener* other : m_state->otherListeners)
        other->OnConnection(number, connected);
}

bool PaperBroker::TransferIn(std::string_view number, const SecurityId& id, Quantity quantity, bool shortPosition)
{
    {
        const std::scoped_lock lock(m_state->mutex);
        Account* account = m_state->Find(number);
        const auto book = m_state->books->Find(id);
        if (!account || !book || quantity <= 0 || (shortPosition && book->instrument.kind != InstrumentKind::Future))
            return false;
        AddTo(*account, book->instrument, shortPosition ? Leg::Short : Leg::Long, quantity,
              ValueOf(book->instrument, quantity, book->last), book->last);
        account->changed = true;
        m_state->Commit();
    }
    m_state->writer.Flush();
    return true;
}

Status PaperBroker::MoveCash(std::string_view number, Money amount)
{
    {
        const std::scoped_lock lock(m_state->mutex);
        Account* account = m_state->Find(number);
        if (!account)
            return Failure{"没有这个资金账号"};
        if (amount < 0 && -amount > FundsOf(*account).withdrawable)
            return Failure{"可取资金不足"};
        account->cash += amount;
        account->changed = true;
        m_state->Commit();
    }
    m_state->writer.Flush();
    return {};
}

}  // namespace tt::practice
