// Positions whose first step goes out on the paper broker while the program is killed at random: after each kill the
// broker holds no order that the position files do not name.

#include "base/Files.h"
#include "support/saves/KilledSaves.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"
#include "trading/arbitrage/fundarbitrage/Position.h"
#include "trading/arbitrage/fundarbitrage/PositionFiles.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/UserInfoMgr.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tt::trading::fundarbitrage {
namespace {

constexpr std::string_view kStock = "600000";
/// Each wave is one order of 1,000 shares of the stock.
constexpr int kWave = 1000;

/// What a saving child needs to trade on the paper broker, whose file only one process may hold: the test's own
/// process holds none of it.
struct SavingDesk : test::UiDriver, test::PaperTrading {
    SavingDesk() : PaperTrading(test::KilledFolder())
    {
        registry.Init(&Host(), ACCT_TYPE_STOCK);
        registry.InitUserInfo();
        Pump();
        // The basket step asks for the account's funds first.
        const ACCTINFO& account = Account(ACCT_TYPE_STOCK);
        const auto queries = registry.GetDataMgr(account.nAcctType, account.nLinkId);
        if (!queries || !queries->SendRequest(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS) ||
            !WaitUntil([&] { return queries->FirstRow<tagAns_Fun1023_0>().has_value(); }))
            std::abort();
    }

    static Path Root() { return test::KilledFolder() / "FundArbitrage"; }

    /// Position `number`, a premium one of the stock and the ETF, whose first step buys 1,000 shares of the stock.
    void BuyBasket(int number)
    {
        TLLEG member;
        member.code = kStock;
        member.market = "SH";
        member.unitQuantity = member.target = kWave;
        member.units = 1;
        member.side = SIDE_BUY;
        member.kind = LEG_KIND_STOCK;
        member.priceMode = PRICE_MODE_AUTO;
        TLLEG etf;
        etf.code = "510050";
        etf.market = "SH";
        etf.unitQuantity = 10000;
        etf.units = 1;
        etf.kind = LEG_KIND_ETF;
        etf.side = SIDE_SELL;
        const std::vector<TLLEG> legs{member, etf};
        ETFTLHEAD head;
        head.id = number;
        head.direction = DIRECTION_PREMIUM;
        head.units = 1;
        head.unitSize = 10000;
        head.legCount = static_cast<int>(legs.size());
        head.active = 1;
        head.account = Account(ACCT_TYPE_STOCK);
        const Path folder = Root() / std::to_string(number);
        if (!CreateFolder(folder))
            std::abort();
        auto& position =
            positions.emplace_back(MakePosition(head.direction, LiveSources(registry, LiveQuotes(), fees), folder));
        if (!position->Init(head, legs))
            std::abort();
        member.orderPrice = PriceToInt(10);
        position->DoStep1(nullptr, std::span(&member, 1), true);
        // The orders go once the files are on disk, on the window thread.
        if (!WaitUntil([&] { return !position->IsSending(); }))
            std::abort();
    }

    CUserInfoMgr registry;
    CSetMgr fees;
    std::vector<std::unique_ptr<EtfPosition>> positions;
};

TEST(PositionSendKills, AStepKilledAsItGoesOutIsAtTheBrokerNoMoreOftenThanItsFilesSay)
{
    // Version n is n positions, each of whose first step bought 1,000 shares of the stock.
    const auto save = [](int version) {
        static SavingDesk& desk = *new SavingDesk;  // one for each child, which is killed
        desk.BuyBasket(version);
    };
    // The shares that the files say went out, read as a start reads them: a position is kept on the day of its first
    // step, and a leg whose order went out waits for it.
    const auto named = []() -> std::optional<int> {
        int shares = 0;
        for (const auto& entry : std::filesystem::directory_iterator(SavingDesk::Root())) {
            const Path& folder = entry.path();
            const std::optional<ETFTLHEAD> head = ReadHeadFile(folder);
            const std::optional<Detail> detail = ReadDetailFile(folder);
            if ((!head && std::filesystem::exists(folder / kHeadFileName)) ||
                (!detail && std::filesystem::exists(folder / kDetailFileName)))
                return std::nullopt;
            if (!head || !detail || head->startDate != test::PaperTrading::kToday || head->stepStatus[0] != STEP_SENT)
                continue;
            for (const Leg& leg : detail->legs)
                if (leg.record.code.view() == kStock && leg.record.status == LEG_ORDERING && leg.record.sendDate > 0)
                    shares += leg.record.target;
        }
        return shares % kWave == 0 ? std::optional(shares / kWave) : std::nullopt;
    };
    test::SentAgainstLedger readBack(named, [] { return test::StockOrdersInLedger(test::KilledFolder(), kStock); });
    ASSERT_TRUE(CreateFolder(SavingDesk::Root()));
    test::KillWhileSaving({.save = save, .readBack = std::ref(readBack), .startsThreads = true}, 15);
}

}  // namespace
}  // namespace tt::trading::fundarbitrage
