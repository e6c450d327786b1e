#pragma once

// The real trade channel and paper broker, with stand-ins for the quote data service and the home page.

#include "frameworkapi/framework/TypedCommand.h"
#include "frameworkapi/quoteengine/Quote.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "practice/broker/PaperBroker.h"
#include "quotes/hub/api/EtfList.h"
#include "trading/core/api/AcctInfo.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>

namespace tt::test {

/// A resource that answers from a table, which a test fills with `handlers.insert(Command.Serve(...))`.
struct ScriptedResource : CVQResource {
    /// Registers one under a name, or empties the one registered there: each test answers with a table of its own.
    static ScriptedResource& Register(std::string_view name);

    CommandValue ResourceData(const ResourceCommand& command) override;

    std::map<std::uint32_t, CommandHandler> handlers;
};

/// The quotes of a test. Each security has five levels a side, one tick apart from the last price on, and limits
/// 10 % from it (options 50 %).
///
///     SH 600000 浦江银行 10.00      SZ 000001 平川科技 20.00      SH 510050 蓝筹ETF 2.500
///     CF IF2603 股指2603 3500.0     SH 10000001 call and 10000002 put on 510050 at 2.400, both 0.1500
///
/// 510050 is created in units of 10,000 from 1,000 of 600000, 700 of 000001 (cash allowed) and 1,000 yuan.
class TestQuotes {
public:
    /// On each level: of a security so many shares, of a future or option so many contracts.
    static constexpr int kLevelShares = 1000, kLevelContracts = 10;

    /// Registers the quote data service's stand-in.
    TestQuotes();
    /// The stand-in stays registered for the tests after this one, which find no quotes in it.
    ~TestQuotes();

    /// Lists a security, with its book and limits around a price.
    void Add(std::string_view market, std::string_view code, std::string_view name, std::uint32_t type, double price);
    /// Moves the last price and the book; the limits stay.
    void SetPrice(std::string_view code, double price);
    /// Changes a quote in any other way.
    void Edit(std::string_view code, const std::function<void(stock_hq&)>& change);

    /// For the further commands that a test needs answered.
    ScriptedResource& service;

private:
    std::optional<stock_hq> Find(std::string_view code, std::string_view market) const;
    void Serve();

    mutable std::mutex m_mutex;
    std::vector<stock_hq> m_quotes;
    std::map<int, std::vector<VQStockCode_Packet>> m_codes;  ///< by market
};

/// Sets the clock to Monday 2026-03-02 10:00:00, starts the resources and logs the first paper account of each type
/// in; the home page lists the others logged out. Each has 10,000,000 yuan and no positions. Orders rest until
/// `broker->Fill()`, unless `broker->SetMatching(true)`.
class PaperTrading {
public:
    static constexpr int kToday = 20260302;

    PaperTrading();
    /// The same with the broker's ledger in a folder of the test's choice, as a kill test keeps it.
    explicit PaperTrading(const Path& ledgerFolder);
    ~PaperTrading();

    /// The home page's record of the first account of a type.
    trading::ACCTINFO& Account(int type);
    /// The home page's records of all the accounts of a type.
    std::vector<trading::ACCTINFO*> AccountsOf(int type);
    /// The home page's record of an account by its number: "88010003" trades in Shanghai only.
    trading::ACCTINFO& AccountNamed(std::string_view number);
    /// Its link, as WM_TRADE_LINK_EVENT carries it.
    trading::ACCTLINKINFO Link(int type);
    /// Gives an account shares that it can sell today.
    void GiveShares(int type, std::string_view code, practice::Quantity quantity);
    /// The contract number of the account's latest order; empty before the first.
    std::string LastOrder(int type);
    /// Drops the link of an account, or restores it.
    void SetConnected(int type, bool connected);

    /// A request as it reached the broker.
    struct Request {
        unsigned function = 0;
        Bytes records;
    };
    /// The requests that windows and workers have sent since the last call.
    std::vector<Request> TakeRequests();

    TestQuotes quotes;
    std::shared_ptr<practice::PaperBroker> broker;
    ScriptedResource& startPage;

private:
    class RecordingBroker;
    std::vector<trading::ACCTINFO> m_accounts;
};

/// One of today's orders that the paper broker's ledger holds, with the account that placed it.
struct LedgerOrder {
    std::string account;
    tagAns_Fun1024 row;
};

/// Today's orders that the paper broker's ledger in `folder` holds over its accounts of a type, read by a broker of its
/// own that matches nothing, as a kill test reads what its killed child left. Sets the clock to the day of
/// PaperTrading.
std::vector<LedgerOrder> OrdersInLedger(const Path& folder, int accountType);
/// How many of them are of a stock.
int StockOrdersInLedger(const Path& folder, std::string_view code, int accountType = ACCT_TYPE_STOCK);

/// A kill test's reading back of waves of orders, one order each, as a desk's files say it sent them, against the
/// orders that the paper broker's ledger holds after each kill: every order at the broker is named, and each kill may
/// keep one more wave from going out once it was written, at most. An order at the broker that no file names is lost
/// to the desk, and a restart would send it again.
class SentAgainstLedger {
public:
    /// `named`: the waves that the files name, nothing when they cannot be read; `atBroker`: the ledger's orders;
    /// `mostPerKill`: the waves that go out one after another without a write between them, all of which one kill can
    /// keep from going out once they were written; `filed`, when given: the waves that were ever written to the files,
    /// as a mark that each wave's write leaves in them says, also those that a restart found never went out and so no
    /// longer names. Without it the files are taken to name every wave ever written.
    SentAgainstLedger(std::function<std::optional<int>()> named, std::function<int()> atBroker, int mostPerKill = 1,
                      std::function<std::optional<int>()> filed = {});

    /// The waves written, or nothing when the files or the ledger are wrong.
    std::optional<int> operator()();

private:
    std::function<std::optional<int>()> m_named;
    std::function<int()> m_atBroker;
    int m_mostPerKill;
    std::function<std::optional<int>()> m_filed;
    int m_unsent = 0;  ///< waves written that kills kept from going out
};

}  // namespace tt::test
