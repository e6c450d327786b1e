// The paper broker's accounts, saved behind each order while the broker is killed: a fill that a client was told of
// is found after the restart. A report of the orders tells what was saved, without waiting for a save.

#include "base/Calendar.h"
#include "base/Clock.h"
#include "frameworkapi/tradechannel/FuturesRecords.h"
#include "frameworkapi/tradechannel/StockRecords.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "practice/broker/PaperBroker.h"
#include "support/saves/KilledSaves.h"

#include <condition_variable>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace tt::practice {
namespace {

constexpr Quantity kEach = 100;

/// One stock, whose offers never run out.
class EndlessBook : public BookSource {
public:
    static constexpr Money kPrice = 10 * kYuan;

    std::optional<Book> Find(const SecurityId& id) override
    {
        if (id != kStock)
            return std::nullopt;
        Book book{.instrument = {.id = kStock, .name = "浦江银行"}, .last = kPrice};
        book.asks[0] = {kPrice, 1'000'000'000};
        book.bids[0] = {kPrice - kFen, 1'000'000'000};
        return book;
    }
    std::vector<Instrument> List(InstrumentKind) override { return {}; }
    std::optional<EtfBasket> Basket(const SecurityId&) override { return std::nullopt; }

    inline static const SecurityId kStock{TRADE_MARKET_SH, "600000"};
};

/// Counts what the broker tells of the accounts.
class Told : public IBrokerListener {
public:
    void OnAccountChanged(std::string_view) override
    {
        const std::scoped_lock lock(m_mutex);
        ++m_count;
        m_changed.notify_all();
    }
    void OnConnection(std::string_view, bool) override {}

    void WaitForMore(int seen)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_count > seen; });
    }
    int Count()
    {
        const std::scoped_lock lock(m_mutex);
        return m_count;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

/// A broker over the file with its first account of a type logged in.
struct Session {
    explicit Session(std::shared_ptr<BookSource> books = std::make_shared<EndlessBook>(), int type = ACCT_TYPE_STOCK)
        : broker(std::move(books), DataPath("PaperBroker.db"))
    {
        for (const BrokerAccount& each : broker.Accounts()) {
            if (each.type == type && account.empty())
                account = each.number;
        }
        EXPECT_TRUE(broker.Login(account));
        broker.SetListener(&told);
    }

    BrokerAnswer Ask(unsigned function, ByteView record, std::size_t size)
    {
        std::promise<BrokerAnswer> answer;
        EXPECT_TRUE(broker.Submit({account, function, size, record},
                                  [&](BrokerAnswer given) { answer.set_value(std::move(given)); }));
        return answer.get_future().get();
    }

    inline static const tagReq_Fun1010 kOneLot{.cMarket = TRADE_MARKET_SH,
                                               .szCode = EndlessBook::kStock.code,
                                               .nQty = static_cast<std::int32_t>(kEach),
                                               .nPrice = static_cast<std::int32_t>(EndlessBook::kPrice),
                                               .cDirection = SIDE_BUY};

    /// Buys one lot, which fills at once, and returns once the account's client has been told.
    void Buy()
    {
        const int seen = told.Count();
        Ask(FUN_STOCK_ORDER, BytesOf(kOneLot), sizeof kOneLot);
        told.WaitForMore(seen);
    }

    /// The same, without waiting for the answer.
    void SendBuy()
    {
        EXPECT_TRUE(broker.Submit({account, FUN_STOCK_ORDER, sizeof kOneLot, BytesOf(kOneLot)}, [](BrokerAnswer) {}));
    }

    /// The shares held, or nothing without a position.
    std::optional<std::int64_t> Held()
    {
        const tagReq_Fun1023 query;
        const BrokerAnswer answer = Ask(FUN_FUNDS_AND_POSITIONS, BytesOf(query), sizeof query);
        std::vector<tagAns_Fun1023_1> rows(answer.positions.Count());
        answer.positions.CopyTo(reinterpret_cast<std::uint8_t*>(rows.data()), sizeof(tagAns_Fun1023_1), rows.size());
        for (const tagAns_Fun1023_1& row : rows) {
            if (row.szCode.view() == EndlessBook::kStock.code)
                return +row.llHoldQty;
        }
        return std::nullopt;
    }

    Told told;
    PaperBroker broker;
    std::string account;
};

TEST(LedgerKills, AFillThatWasToldIsFoundAfterAKill)
{
    Clock::Freeze({20260302, 100000});
    // Version n is n fills of one lot, each told before the next order.
    const auto save = [](int) {
        static Session& session = *new Session;  // one for each child, which is killed
        session.Buy();
    };
    const auto readBack = []() -> std::optional<int> {
        Session session;
        const auto held = session.Held();
        return held && *held > 0 && *held % kEach == 0 ? std::optional(static_cast<int>(*held / kEach)) : std::nullopt;
    };
    test::KillWhileSaving({.save = save, .readBack = readBack}, 100);
}

TEST(LedgerKills, AnOrderThatAReportToldOfIsFoundAfterAKill)
{
    Clock::Freeze({20260302, 100000});
    // Version n is n fills of one lot. Each order is sent without waiting for its answer, and counts as saved once
    // the report of the orders, which tells them as the ledger last saved them, holds it.
    const auto save = [](int) {
        static Session& session = *new Session;  // one for each child, which is killed
        static std::size_t sent = 0;
        session.SendBuy();
        ++sent;
        while (session.broker.Reports(session.account).size() < sent)
            std::this_thread::yield();
    };
    const auto readBack = []() -> std::optional<int> {
        Session session;
        const auto held = session.Held();
        return held && *held > 0 && *held % kEach == 0 ? std::optional(static_cast<int>(*held / kEach)) : std::nullopt;
    };
    test::KillWhileSaving({.save = save, .readBack = readBack}, 100);
}

/// One index future at a steady price, settled at it each day, whose offers never run out.
class SteadyFuture : public BookSource {
public:
    static constexpr Money kPrice = 3500 * kYuan;

    std::optional<Book> Find(const SecurityId& id) override
    {
        if (id != kFuture)
            return std::nullopt;
        Book book{.instrument = {.id = kFuture,
                                 .name = "股指2603",
                                 .kind = InstrumentKind::Future,
                                 .lot = 1,
                                 .tick = kYuan / 5,
                                 .multiplier = 300},
                  .last = kPrice,
                  .settlement = kPrice};
        book.asks[0] = book.bids[0] = {kPrice, 1'000'000};
        return book;
    }
    std::vector<Instrument> List(InstrumentKind) override { return {}; }
    std::optional<EtfBasket> Basket(const SecurityId&) override { return std::nullopt; }

    inline static const SecurityId kFuture{TRADE_MARKET_FUTURES, "IF2603"};
};

/// A broker over the file with its first futures account logged in, which fills at once.
struct FuturesSession : Session {
    FuturesSession() : Session(std::make_shared<SteadyFuture>(), ACCT_TYPE_FUTURES) { broker.SetMatching(true); }

    /// The marks in the statement of a day, or nothing without a statement.
    std::optional<int> MarksOn(int date)
    {
        const tagReq_Fun1116 range{.nBeginDate = date, .nEndDate = date};
        const BrokerAnswer answer = Ask(FUN_FUT_SETTLEMENT, BytesOf(range), sizeof range);
        std::vector<tagAns_Fun1116> statement(answer.rows.Count());
        answer.rows.CopyTo(reinterpret_cast<std::uint8_t*>(statement.data()), sizeof(tagAns_Fun1116), statement.size());
        if (statement.empty())
            return std::nullopt;
        const std::string text = statement[0].szStatement.str();
        int marks = 0;
        for (auto at = text.find("买盯市"); at != std::string::npos; at = text.find("买盯市", at + 1))
            ++marks;
        return marks;
    }
};

TEST(LedgerKills, ADaysEndThatWasToldIsFoundWholeAfterAKill)
{
    // Version n is a futures position opened on the first day and marked at the ends of n - 1 days.
    constexpr int kFirstDay = 20260302;
    const auto dayOf = [](int version) { return AddDays(kFirstDay, version - 1); };
    const auto save = [&](int version) {
        static FuturesSession* session = nullptr;  // one for each child, which is killed
        if (!session) {
            Clock::Freeze({dayOf(std::max(1, version - 1)), 100000});
            session = new FuturesSession;
        }
        Clock::Freeze({dayOf(version), 100000});
        const int seen = session->told.Count();
        if (version == 1) {
            const tagReq_Fun1100 open{.cMarket = TRADE_MARKET_FUTURES,
                                      .cDirection = SIDE_BUY,
                                      .cOpenClose = OFFSET_OPEN,
                                      .cHedge = HEDGE_SPECULATION,
                                      .szCode = SteadyFuture::kFuture.code,
                                      .nQty = 2,
                                      .nPrice = static_cast<std::int32_t>(SteadyFuture::kPrice)};
            session->Ask(FUN_FUT_ORDER, BytesOf(open), sizeof open);
        } else {
            session->broker.Step();
        }
        session->told.WaitForMore(seen);
    };
    const auto readBack = [&]() -> std::optional<int> {
        // Before the first day, so that logging in starts no day of its own.
        Clock::Freeze({kFirstDay - 1, 100000});
        FuturesSession session;
        const int tradingDate = session.broker.Session(session.account).account.nTradingDate;
        // The day and the mark of the day before it are saved together: each day after the first has one, in the
        // statement of the day that it settled.
        const int version = DateToDays(tradingDate) - DateToDays(kFirstDay) + 1;
        const auto marks = session.MarksOn(AddDays(tradingDate, -1));
        return marks && *marks == (version > 1 ? 1 : 0) ? std::optional(version) : std::nullopt;
    };
    test::KillWhileSaving({.save = save, .readBack = readBack}, 100);
}

/// Holds the broker's writer as it tells of the first change after it is made, as a disk that takes its time would
/// hold it in a save, until it is let go.
class HeldTelling : public IBrokerListener {
public:
    void OnAccountChanged(std::string_view) override
    {
        std::unique_lock lock(m_mutex);
        m_held = true;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_letGo; });
    }
    void OnConnection(std::string_view, bool) override {}

    void WaitUntilHeld()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_held; });
    }
    void LetGo()
    {
        const std::scoped_lock lock(m_mutex);
        m_letGo = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_held = false;
    bool m_letGo = false;
};

TEST(LedgerReads, AReportOfTheOrdersTellsWhatWasSavedWithoutWaitingForTheSavesBehind)
{
    Clock::Freeze({20260302, 100000});
    Session session;
    session.Buy();
    HeldTelling held;
    session.broker.SetListener(&held);
    session.SendBuy();
    held.WaitUntilHeld();
    // Saved, and held in its telling: the third order waits behind it for its save.
    session.SendBuy();
    auto reports = std::async(std::launch::async, [&] { return session.broker.Reports(session.account); });
    const bool atOnce = reports.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    held.LetGo();
    ASSERT_TRUE(atOnce) << "the report waited for the save";
    EXPECT_EQ(reports.get().size(), 2u) << "the saved orders, not the one that waits";

    session.broker.WaitForSaves();
    EXPECT_EQ(session.broker.Reports(session.account).size(), 3u);
    session.broker.SetListener(&session.told);
}

}  // namespace
}  // namespace tt::practice
