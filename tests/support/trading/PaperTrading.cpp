#include "support/trading/PaperTrading.h"

#include "base/Bytes.h"
#include "base/Clock.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "platform/tradechannel/TradeChannelResource.h"
#include "practice/broker/LiveBooks.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/core/api/AccountLogin.h"
#include "trading/core/api/QuoteHelpers.h"

#include <future>
#include <gtest/gtest.h>

namespace tt::test {
namespace {

// Lies 23 days after PaperTrading::kToday, so the options listed here are still running on the
// frozen day.
constexpr int kExpiry = 20260325;

// Rebuilds the last price and all ten levels around a price, in the integer book and in the
// quote's fields alike, so that readers of either see the same market. A future's tick is 2000 in
// the book's integer units: its asks lie 2000 to 10000 above the price and its bids as far below.
void PlaceBook(stock_hq& quote, double price)
{
    const int tick = ClassOf(quote.type) == SecurityClass::Future ? 2000 : PriceStep(quote.decimals);
    quote[Field::Last] = price;
    // Each call also counts as a trade of one lot, so the volume grows even when the price stays:
    // a stock with lots of 100 gains 100 in rawVolume and 1 in the Volume field.
    quote.rawVolume += quote.lotSize;
    quote[Field::Volume] += 1;
    for (int level = 0; level < 5; ++level) {
        quote.book.ask.prices[level] = ScaledPrice(price) + (level + 1) * tick;
        quote.book.bid.prices[level] = ScaledPrice(price) - (level + 1) * tick;
        quote.book.ask.volumes[level] = quote.book.bid.volumes[level] =
            IsContract(quote.type) ? TestQuotes::kLevelContracts : TestQuotes::kLevelShares;
        quote[Field::AskPrice1 + level] = PriceValue(quote.book.ask.prices[level]);
        quote[Field::BidPrice1 + level] = PriceValue(quote.book.bid.prices[level]);
        // The fields count lots where the book counts shares or contracts: 1000 shares in lots of
        // 100, or 10 contracts in lots of 1, both make 10. Keep this in step with kLevelShares,
        // kLevelContracts and the lot sizes that Add sets.
        quote[Field::AskVolume1 + level] = quote[Field::BidVolume1 + level] = 10;
    }
}

// Derives the record from the quote on each request, so it can't drift from what SetPrice or Edit
// changed. The book is already in integers and is taken over as it is; the other prices come from
// fields and are scaled first.
KrvDynamicData_Packet Level2RecordOf(const stock_hq& quote)
{
    return {.code = quote.code,
            .name = quote.name,
            .type = quote.type,
            .lotSize = quote.lotSize,
            .market = quote.market,
            .decimals = static_cast<std::int8_t>(quote.decimals),
            .previousClose = ScaledPrice(quote[Field::PreviousClose]),
            .last = ScaledPrice(quote[Field::Last]),
            .upperLimit = ScaledPrice(quote[Field::UpperLimit]),
            .lowerLimit = ScaledPrice(quote[Field::LowerLimit]),
            .book = quote.book};
}

// Ignores the market and knows one fund; other codes get a default list. The figures balance at
// the starting prices: 1000 shares at 10 and 700 at 20 make 24,000, and with 1000 in cash 25,000,
// which is 10,000 units at 2.5. Changing one of those prices in the TestQuotes constructor calls
// for new figures here.
quotes::VQETFCreationRedemptionList EtfListOf(std::string_view code, std::string_view)
{
    if (code != "510050")
        return {};
    return {
        .complete = true,
        .creationCode = "510050",
        .open = true,
        .tradingDay = PaperTrading::kToday,
        .unit = 10000,
        .estimateCashComponent = 1000,
        .components = {{"600000", "浦江银行", 1000}, {"000001", "平川科技", 700, quotes::EtfSubstitution::Allowed}}};
}

}  // namespace

ScriptedResource& ScriptedResource::Register(std::string_view name)
{
    auto& resource = dynamic_cast<ScriptedResource&>(
        *RegistVQExtResource({0, std::string(name), "", RuntimeClassOf<ScriptedResource>()}));
    // A name that is taken keeps its resource, which holds the answers of the test before.
    resource.handlers.clear();
    return resource;
}

// Reads the table anew for each command, so handlers that a test adds or replaces after
// registering take effect from the next command on.
CommandValue ScriptedResource::ResourceData(const ResourceCommand& command)
{
    return ServeCommand(handlers, command);
}

TestQuotes::TestQuotes() : service(ScriptedResource::Register(quotes::kDataService))
{
    // The order of these calls decides each security's position, since Add numbers them as they
    // come. A new one belongs at the end, or those after it move.
    Add("SH", "600000", "浦江银行", SecurityType::AShare, 10);
    Add("SZ", "000001", "平川科技", SecurityType::AShare, 20);
    Add("SH", "510050", "蓝筹ETF", SecurityType::Etf, 2.5);
    Add("CF", "IF2603", "股指2603", SecurityType::IndexFuture, 3500);
    Add("SH", "10000001", "蓝筹购3月2400", SecurityType::StockCall, 0.15);
    Add("SH", "10000002", "蓝筹沽3月2400", SecurityType::StockPut, 0.15);
    Serve();
}

TestQuotes::~TestQuotes()
{
    // Found again by name: the resources may have been released, and the stand-in with them. What stays knows no
    // security: a command without a handler would answer 0, which is a position, and a quote of nothing.
    if (auto* current = dynamic_cast<ScriptedResource*>(GetResourceClass(quotes::kDataService))) {
        // Replacing the whole table also drops the handlers that captured this object, which must
        // not run once it is gone.
        current->handlers = {
            quotes::FillQuoteByCode.Serve([](std::string_view, std::string_view, stock_hq*) { return kNoPosition; }),
            quotes::ReadQuoteFields.Serve(
                [](std::string_view, std::string_view, quotes::QuoteFieldRead) { return kNoPosition; }),
        };
    }
}

// The handlers look a security up when they are called, so later changes through Add, SetPrice or
// Edit show without another call of this.
void TestQuotes::Serve()
{
    const auto findCode = [this](std::string_view code, std::string_view market) {
        const auto quote = Find(code, market);
        return quote ? std::optional(quotes::CodeOfQuote(*quote)) : std::nullopt;
    };
    // The assignment discards what the table held. A test's own handlers therefore go into it
    // after the constructor has run.
    service.handlers = {
        quotes::FillQuoteByCode.Serve([this](std::string_view code, std::string_view market, stock_hq* target) {
            const auto quote = Find(code, market);
            // A null target asks for the position alone. For an unknown security the target is
            // left untouched and the answer is kNoPosition.
            if (quote && target)
                *target = *quote;
            return quote ? quote->position : kNoPosition;
        }),
        // What a leg reads of its quote: the fields alone, as the service reads them from the record.
        quotes::ReadQuoteFields.Serve(
            [this](std::string_view code, std::string_view market, quotes::QuoteFieldRead read) {
                const auto quote = Find(code, market);
                if (!quote)
                    return kNoPosition;
                // Writes one value for each requested field, in the order of the request, so
                // read.values needs at least as many places as read.fields. The row number is
                // answered as 0 instead of being read from the quote.
                std::ranges::transform(read.fields, read.values.begin(),
                                       [&](int field) { return field == Field::RowNumber ? 0 : quote->price(field); });
                return quote->position;
            }),
        quotes::GetLevel2Record.Serve([this](std::string_view code, std::string_view market) {
            const auto quote = Find(code, market);
            return quote ? std::optional(Level2RecordOf(*quote)) : std::nullopt;
        }),
        quotes::SearchCode.Serve(findCode),
        quotes::SearchHistoryCode.Serve(findCode),
        quotes::GetDynCodes.Serve([this](int market) {
            const std::scoped_lock lock(m_mutex);
            return std::span(m_codes[market]);
        }),
        quotes::ReadEtfList.Serve(EtfListOf),
        quotes::IsFeedOpen.Serve([] { return true; }),
    };
}

// Fills in a whole quote from a few facts, the rest following from the security's class. A code
// may be added twice: Find and Edit then take the first match.
void TestQuotes::Add(std::string_view market, std::string_view code, std::string_view name, std::uint32_t type,
                     double price)
{
    const std::scoped_lock lock(m_mutex);
    const SecurityClass kind = ClassOf(type);
    const bool option = kind == SecurityClass::Option;
    // A market name that isn't listed here counts as CF.
    const int number = market == "SZ"    ? Market::SZ
                       : market == "SH"  ? Market::SH
                       : market == "PT"  ? Market::PT
                       : market == "SHF" ? Market::SHF
                                         : Market::CF;
    // The index in the position runs over all markets together: the first security takes
    // kFirstStockIndex, the second the one after it, even in another market. No two securities
    // share an index this way.
    stock_hq quote{.time = TimeToSeconds(100000),
                   .position = MakePosition(number, kFirstStockIndex + static_cast<int>(m_quotes.size())),
                   .type = type,
                   .code = code,
                   .name = name,
                   .market = market,
                   .decimals = option                          ? 4
                               : kind == SecurityClass::Fund   ? 3
                               : kind == SecurityClass::Future ? 1
                                                               : 2,
                   .lotSize = IsContract(type) ? 1 : 100,
                   .date = PaperTrading::kToday};
    quote[Field::PreviousClose] = quote.lastClose = price;
    // The way through the integer form and back rounds the limit to a price that the book can
    // hold. A stock at 10 gets 11 here and 9 below, an option at 0.15 gets 0.225 and 0.075.
    quote[Field::UpperLimit] = PriceValue(ScaledPrice(price * (option ? 1.5 : 1.1)));
    quote[Field::LowerLimit] = PriceValue(ScaledPrice(price * (option ? 0.5 : 0.9)));
    // Every option gets the same underlying, strike and expiry, whatever its code or name says;
    // only the type tells call from put. A test that needs other terms sets them through Edit.
    if (option) {
        quote.contract = {.underlyingCode = "510050",
                          .exerciseStyle = 'E',
                          .callOrPut = type == SecurityType::StockCall ? 'C' : 'P',
                          .contractUnit = 10000,
                          .strike = 24000,
                          .firstExerciseDate = kExpiry,
                          .expiryDate = kExpiry,
                          .exerciseDate = kExpiry};
    }
    // Has to come before the quote is stored, because the list takes a copy.
    PlaceBook(quote, price);
    m_quotes.push_back(quote);
    m_codes[number].push_back(quotes::CodeOfQuote(quote));
}

void TestQuotes::SetPrice(std::string_view code, double price)
{
    Edit(code, [&](stock_hq& quote) { PlaceBook(quote, price); });
}

// Runs the change with the mutex held, so it must not call back into this object, which would lock
// the mutex a second time. An unknown code fails the test and returns before the change runs, but
// the caller carries on.
void TestQuotes::Edit(std::string_view code, const std::function<void(stock_hq&)>& change)
{
    const std::scoped_lock lock(m_mutex);
    const auto quote = std::ranges::find_if(m_quotes, [&](const stock_hq& each) { return each.code == code; });
    ASSERT_TRUE(quote != m_quotes.end()) << code;
    change(*quote);
}

// Hands out a copy, so that callers can go on reading it after the lock is released while another
// thread changes the original. An empty market matches any.
std::optional<stock_hq> TestQuotes::Find(std::string_view code, std::string_view market) const
{
    const std::scoped_lock lock(m_mutex);
    for (const stock_hq& quote : m_quotes) {
        if (quote.code == code && (market.empty() || quote.market == market))
            return quote;
    }
    return std::nullopt;
}

class PaperTrading::RecordingBroker : public practice::PaperBroker {
public:
    using PaperBroker::PaperBroker;

    bool Submit(const BrokerRequest& request, const AnswerHandler& handler) override
    {
        // What has no records is the channel's own, for a push.
        if (!request.records.empty()) {
            // Recorded before the broker sees it, so a request that it refuses is in the list too.
            // The lock ends with this block and isn't held while the broker works or calls the
            // handler.
            const std::scoped_lock lock(mutex);
            requests.push_back({request.function, ToBytes(request.records)});
        }
        // The answer and the pushes that follow come as soon as the broker has saved: a test pumps for them at once.
        const bool sent = PaperBroker::Submit(request, handler);
        WaitForSaves();
        return sent;
    }

    std::mutex mutex;
    std::vector<Request> requests;
};

PaperTrading::PaperTrading() : PaperTrading(DataRoot()) {}

PaperTrading::PaperTrading(const Path& ledgerFolder) : startPage(ScriptedResource::Register(trading::kStartPage))
{
    Clock::Freeze({kToday, 100000});
    broker =
        std::make_shared<RecordingBroker>(std::make_shared<practice::LiveBooks>(), ledgerFolder / "PaperBroker.db");
    // Comes before the logins below, since a login would match orders that rest in a kept ledger.
    broker->SetMatching(false);
    // The caller's buffer must point to a shared_ptr<IBroker>, which then shares ownership of the
    // broker. It is registered ahead of StartResources, so that it can already be asked for during
    // the start.
    ScriptedResource::Register(kTradeBrokerResource).handlers[TRADEBROKER_GET_BROKER] =
        [this](const ResourceCommand& command) {
            *command.buffer.As<std::shared_ptr<IBroker>*>() = broker;
            return 1;
        };
    RegistVQExtResource(platform::TradeChannelResource());
    StartResources();

    // Filled once and not resized afterwards: Account, AccountsOf and the handlers below give out
    // addresses inside this vector.
    m_accounts = trading::ListBrokerAccounts();
    // A refused login is reported but doesn't stop the setup.
    for (const int type : {ACCT_TYPE_STOCK, ACCT_TYPE_CREDIT, ACCT_TYPE_FUTURES, ACCT_TYPE_OPTION})
        EXPECT_TRUE(trading::LogIn(Account(type)));
    startPage.handlers[trading::RESCMD_STARTPAGE_5006] = [this](const ResourceCommand&) { return m_accounts.data(); };
    startPage.handlers[trading::RESCMD_STARTPAGE_5007] = [this](const ResourceCommand&) { return m_accounts.size(); };
}

// Runs while the broker, the accounts and the quotes still exist, as members are destroyed after
// this body. Handlers called during the release thus still find them.
PaperTrading::~PaperTrading()
{
    ReleaseResources();
}

// Returns the record itself, so a change made through it shows in what the home page answers. The
// type must be one that the broker lists an account for.
trading::ACCTINFO& PaperTrading::Account(int type)
{
    return *std::ranges::find_if(m_accounts,
                                 [&](const trading::ACCTINFO& account) { return account.nAcctType == type; });
}

std::vector<trading::ACCTINFO*> PaperTrading::AccountsOf(int type)
{
    std::vector<trading::ACCTINFO*> accounts;
    for (trading::ACCTINFO& account : m_accounts) {
        if (account.nAcctType == type)
            accounts.push_back(&account);
    }
    return accounts;
}

// An unknown number fails the test and yields the first account, so that the reference is still
// valid for the steps that follow.
trading::ACCTINFO& PaperTrading::AccountNamed(std::string_view number)
{
    const auto found =
        std::ranges::find(m_accounts, number, [](const trading::ACCTINFO& account) { return account.szAcctNo.view(); });
    EXPECT_NE(found, m_accounts.end()) << number;
    return found == m_accounts.end() ? m_accounts.front() : *found;
}

trading::ACCTLINKINFO PaperTrading::Link(int type)
{
    return {Account(type).nLinkId, type};
}

void PaperTrading::GiveShares(int type, std::string_view code, practice::Quantity quantity)
{
    const auto market = static_cast<std::uint8_t>(trading::GetTradeMarketKind(code).value().market);
    EXPECT_TRUE(broker->TransferIn(Account(type).szAcctNo, {market, std::string(code)}, quantity));
}

std::string PaperTrading::LastOrder(int type)
{
    return broker->LastOrder(Account(type).szAcctNo);
}

void PaperTrading::SetConnected(int type, bool connected)
{
    broker->SetConnected(Account(type).szAcctNo, connected);
}

std::vector<PaperTrading::Request> PaperTrading::TakeRequests()
{
    // The cast relies on the constructor having made a RecordingBroker; a test must not put
    // another kind into the public broker member.
    auto& recorder = static_cast<RecordingBroker&>(*broker);
    const std::scoped_lock lock(recorder.mutex);
    // Takes and empties the list under one lock, so that a request sent meanwhile lands either in
    // this result or in the next.
    return std::exchange(recorder.requests, {});
}

std::vector<LedgerOrder> OrdersInLedger(const Path& folder, int accountType)
{
    // Set before the broker opens the ledger, because the request below asks for the orders of
    // today.
    Clock::Freeze({PaperTrading::kToday, 100000});
    practice::PaperBroker broker(std::make_shared<practice::LiveBooks>(), folder / "PaperBroker.db");
    // A login matches resting orders against the books: what is read is what the child left.
    broker.SetMatching(false);
    std::vector<LedgerOrder> orders;
    for (const BrokerAccount& account : broker.Accounts()) {
        // The type is tested first, so accounts of other types aren't logged in. An account whose
        // login is refused adds no orders.
        if (account.type != accountType || !broker.Login(account.number))
            continue;
        // Carries the rows from the answer handler to this thread. The handler refers to this
        // local, which stays alive because get() below waits for the answer.
        std::promise<std::vector<tagAns_Fun1024>> answered;
        broker.Submit({account.number, FUN_TODAY_ORDERS}, [&](const BrokerAnswer& answer) {
            answered.set_value(ByteReader(answer.rows.Joined()).ReadArray<tagAns_Fun1024>(answer.rows.Count()));
        });
        for (const tagAns_Fun1024& row : answered.get_future().get())
            orders.push_back({account.number, row});
        broker.Logout(account.number);
    }
    return orders;
}

// Counts orders, not shares: an order of 1000 shares adds 1.
int StockOrdersInLedger(const Path& folder, std::string_view code, int accountType)
{
    return static_cast<int>(std::ranges::count(OrdersInLedger(folder, accountType), code,
                                               [](const LedgerOrder& order) { return order.row.szCode.view(); }));
}

SentAgainstLedger::SentAgainstLedger(std::function<std::optional<int>()> named, std::function<int()> atBroker,
                                     int mostPerKill, std::function<std::optional<int>()> filed)
    : m_named(std::move(named)), m_atBroker(std::move(atBroker)), m_mostPerKill(mostPerKill), m_filed(std::move(filed))
{
}

// Example with one wave per kill: 5 named, 5 written and 4 at the broker leave 1 unsent. If the
// restart drops that wave and 3 more go out, 7 are named, 8 written and 7 at the broker, which
// still leaves 1 and passes. Without m_filed the written count would be 7, leaving 0, and the
// check would fail.
std::optional<int> SentAgainstLedger::operator()()
{
    // Each is asked once: reading the files back may restart the desk.
    const std::optional<int> named = m_named();
    const std::optional<int> filed = m_filed ? m_filed() : named;
    // Unreadable files give nothing without failing the test here, and m_unsent keeps its value
    // for the next call.
    if (!named || !filed)
        return std::nullopt;
    const int atBroker = m_atBroker();
    // Every order at the broker is named, and the files name no more waves than the broker has and kills kept.
    if (atBroker > *named || *named - atBroker > m_unsent + m_mostPerKill) {
        ADD_FAILURE() << "the broker has " << atBroker << " orders where the files name " << *named << ", " << m_unsent
                      << " of them kept from going out before, and a kill keeps " << m_mostPerKill << " at most";
        return std::nullopt;
    }
    // A wave kept from going out stays kept: the desk never sends it by itself. A restart that finds it never went
    // may stop naming it, but its write is counted still.
    if (*filed - atBroker < m_unsent || *filed - atBroker > m_unsent + m_mostPerKill) {
        ADD_FAILURE() << "the broker has " << atBroker << " orders where " << *filed << " were written, " << m_unsent
                      << " of them kept from going out before, and a kill keeps " << m_mostPerKill << " at most";
        return std::nullopt;
    }
    // Reached only when both checks have passed, so a failed round doesn't shift the base for the
    // next one.
    m_unsent = *filed - atBroker;
    return filed;
}

}  // namespace tt::test
