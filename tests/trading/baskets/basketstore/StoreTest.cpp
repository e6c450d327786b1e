/*
 * Drives the user and system basket stores through a BasketManager over folders under the test's
 * data root. Baskets get there either as files written before the manager starts or by a store's
 * Save, and the tests then look at the heads, the rows, the files on disk and the notices that
 * reach a hidden window. MakeManager returns with both stores loaded and the message queue pumped,
 * so a test begins from a settled state. Changes made to a store after that post their notices, so
 * a test that counts them pumps first.
 */
#include "base/Files.h"
#include "base/Format.h"
#include "quotes/hub/api/Requests.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"
#include "trading/baskets/basketstore/model/BasketManager.h"
#include "trading/baskets/basketstore/model/MemberUpload.h"
#include "trading/core/api/AcctInfo.h"

namespace tt::baskets {
namespace {

/// A basket's file as a former run left it.
Status WriteBasketFile(const Path& path, const Basket& basket)
{
    return BasketFile(basket).Save(path);
}

// The market is SH whatever the code, so 000001 here is a Shanghai member and a lookup by code
// alone is enough. Quantity baskets fill the quantity; weight baskets pass 0 for it and give the
// ratio.
VQCOMBDETAIL Member(std::string_view code, int quantity, double weightRatio = 0)
{
    VQCOMBDETAIL row;
    row.code = code;
    row.market = "SH";
    row.quantity = quantity;
    row.weightRatio = weightRatio;
    return row;
}

Basket MakeBasket(std::int64_t id, int kind, std::vector<VQCOMBDETAIL> rows, std::string_view name = "组合")
{
    Basket basket{.rows = std::move(rows)};
    basket.head.id = id;
    basket.head.kind = kind;
    basket.head.name = name;
    basket.head.code = Format("%d", static_cast<int>(id % 1000000));
    // Counted from the basket's own rows, since the parameter has been moved from by now. The code
    // above is the id's last six digits without leading zeros: 20260302100000 gives "100000" and 7
    // gives "7".
    basket.head.memberCount = static_cast<int>(basket.rows.size());
    return basket;
}

/// Records the notices it is sent, and can call back into a store while handling one.
class Watcher : public CWnd {
public:
    std::vector<std::pair<WPARAM, std::int32_t>> notices;
    std::vector<std::string> names;
    std::function<void()> onNotice;

protected:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != trading::WM_TRADE_NOTIFY)
            return CWnd::OnMessage(message, wParam, lParam);
        const CombNotice& notice = NoticeOf(lParam);
        notices.emplace_back(wParam, +notice.event);
        // A notice without a head still adds an empty name, so names[i] belongs to notices[i] as
        // long as a test clears both lists together.
        names.push_back(notice.head ? notice.head->name.str() : std::string());
        // Runs inside the message handler, after the notice is recorded, so a callback that reads
        // a store does so at the moment a real window would.
        if (onNotice)
            onNotice();
        return 1;
    }
};

// The watcher's window exists before the test body runs, so its handle can be registered at once.
// It is a member of the fixture and so outlives the managers, which are locals of the tests.
class BasketStoreTest : public test::UiTest {
protected:
    BasketStoreTest() { m_watcher.CreateMessageWindow(); }

    std::unique_ptr<BasketManager> MakeManager(MemberLookup lookup = {})
    {
        ManagerSetup setup{.userFolder = DataRoot() / "user", .systemFolder = DataRoot() / "system"};
        // A lookup answers with one entry per row, in the order of the rows. The default one keeps
        // that rule with empty entries, which stand for members without a quote.
        setup.lookup = lookup ? lookup : [](std::span<const VQCOMBDETAIL> rows) {
            return std::vector<std::optional<MemberQuote>>(rows.size());
        };
        // Far longer than a test runs, so no periodic refresh comes due between a test's own calls
        // of RefreshPass.
        setup.refreshInterval = std::chrono::hours(1);
        auto manager = std::make_unique<BasketManager>(std::move(setup));
        manager->Start();
        // Loading goes on after Start returns, so both stores are waited for before anything reads
        // them. The Pump that follows delivers what the loading posted, which would otherwise turn
        // up among the notices a test counts.
        manager->UserStore().WaitLoaded();
        manager->SystemStore().WaitLoaded();
        Pump();
        return manager;
    }

    Watcher m_watcher;
};

TEST_F(BasketStoreTest, BasketFilesKeepHeadAndRowsAndACashMemberBeyondTwoThousand)
{
    std::vector<VQCOMBDETAIL> rows;
    for (int i = 0; i < 2000; ++i)
        rows.push_back(Member(Format("%06d", i), 100 + i));
    // The cash row is the 2,001st, at index 2000. The last share row therefore stays at index 1999
    // with a quantity of 100 + 1999 = 2099.
    rows.push_back(Member(kCashCode, 0));
    Basket basket = MakeBasket(20260302100000, COMB_KIND_QUANTITY, rows, "大篮子");
    basket.head.hasCash = 1;
    const Path path = BasketFilePath(DataRoot(), basket.head.id);
    EXPECT_EQ(PathText(path.filename()), "ssi_20260302100000.ssi");
    ASSERT_TRUE(WriteBasketFile(path, basket));

    const auto read = ReadBasketFile(path);
    ASSERT_TRUE(read) << read.Reason();
    EXPECT_EQ(+read->head.memberCount, 2001);
    ASSERT_EQ(read->rows.size(), 2001u);
    EXPECT_EQ(read->rows.back().code, kCashCode);
    EXPECT_EQ(+read->rows[1999].quantity, 2099);
    EXPECT_EQ(read->head.name, "大篮子");
}

TEST_F(BasketStoreTest, SavedBasketsAreFoundAgainByTheNextStartAndTheRetiredOneIsRemoved)
{
    {
        // This manager is gone at the end of the block, so whatever the second one lists must have
        // come from the files.
        auto manager = MakeManager();
        for (int i = 1; i <= 3; ++i)
            manager->UserStore().Save(MakeBasket(i, COMB_KIND_QUANTITY, {Member("600000", i * 100)}, Format("b%d", i)));
        manager->UserStore().Delete(2);
        EXPECT_FALSE(FileExists(BasketFilePath(DataRoot() / "user", 2)));
    }
    ASSERT_TRUE(WriteBasketFile(BasketFilePath(DataRoot() / "user", 900003),
                                MakeBasket(900003, COMB_KIND_QUANTITY, {Member("600000", 1)})));
    // The system's CSI 500 basket has that id now, and stays for a start whose lists do not come.
    ASSERT_TRUE(WriteBasketFile(BasketFilePath(DataRoot() / "system", kCsi500BasketId),
                                MakeBasket(kCsi500BasketId, COMB_KIND_SYSTEM_WEIGHT, {Member("600000", 0, 1)})));
    auto manager = MakeManager();
    const auto heads = manager->Heads(COMB_TYPE_USER);
    // Three baskets were saved and one file was laid beside them; without the deleted 2 and the
    // retired 900003, ids 1 and 3 are left.
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0].name, "b1");
    EXPECT_EQ(heads[1].name, "b3");
    EXPECT_FALSE(FileExists(BasketFilePath(DataRoot() / "user", 900003)));
    EXPECT_TRUE(manager->SystemStore().Find(kCsi500BasketId));
    EXPECT_TRUE(FileExists(BasketFilePath(DataRoot() / "system", kCsi500BasketId)));
}

TEST_F(BasketStoreTest, ABasketFileThatCannotBeReadIsKeptAsideAndTheUserIsTold)
{
    const Path system = BasketFilePath(DataRoot() / "system", 900001);
    const Path user = BasketFilePath(DataRoot() / "user", 7);
    ASSERT_TRUE(WriteBasketFile(system, MakeBasket(900001, COMB_KIND_SYSTEM_WEIGHT, {Member("600000", 0, 1)})));
    ASSERT_TRUE(WriteBasketFile(user, MakeBasket(7, COMB_KIND_QUANTITY, {Member("600000", 100)})));
    for (const Path& path : {system, user}) {
        const Bytes whole = *ReadFile(path);
        // Half of the bytes stay, so the file is there and opens but ends in the middle of its
        // contents, as after a broken write.
        ASSERT_TRUE(ReplaceFile(path, Bytes(whole.begin(), whole.begin() + std::ssize(whole) / 2)));
    }
    auto manager = MakeManager();
    Pump();
    // The two stores load on their own, so the order of the messages is left open. The texts
    // differ because a system basket is generated again, while a user's basket has no other source
    // and goes unlisted.
    EXPECT_THAT(Notices(), testing::UnorderedElementsAre(
                               testing::AllOf(testing::HasSubstr("ssi_900001.ssi"), testing::HasSubstr("重新生成")),
                               testing::AllOf(testing::HasSubstr("ssi_7.ssi"), testing::HasSubstr("未列出"))));
    for (const Path& path : {system, user}) {
        EXPECT_FALSE(FileExists(path));
        EXPECT_TRUE(FileExists(path.native() + ".damaged"));
    }
}

TEST_F(BasketStoreTest, ADocumentOfAnotherDataRootHasItsOwnUserBasketsAndTheSameSystemOnes)
{
    auto manager = MakeManager();
    manager->RegObserver(m_watcher.GetSafeHwnd());
    manager->UserStore().Save(MakeBasket(1, COMB_KIND_QUANTITY, {Member("600000", 100)}, "first"));
    manager->SystemStore().Save(
        MakeBasket(kCsi300BasketId, COMB_KIND_SYSTEM_WEIGHT, {Member("600000", 0, 1)}, "沪深300组合"));
    // Made current so that the switch of folders has something to drop: the current basket belongs
    // to the store that goes away.
    manager->SetCurrent(*manager->UserStore().Find(1));
    const auto names = [&] {
        std::vector<std::string> found;
        for (const VQCOMBHEAD& head : manager->Heads(COMB_TYPE_USER | COMB_TYPE_SYSTEM))
            found.push_back(head.name.str());
        return found;
    };
    const auto open = [&](const Path& folder) {
        // Cleared before the switch, so that a COMB_LOADED found afterwards comes from this switch
        // and not from the registration above.
        m_watcher.notices.clear();
        manager->UseUserFolder(folder);
        // UserStore() is asked for again after the switch, so the wait is for the store of the new
        // folder.
        manager->UserStore().WaitLoaded();
        Pump();
    };

    const Path second = DataRoot() / "second" / "user";
    open(second);
    EXPECT_EQ(names(), std::vector<std::string>{"沪深300组合"});
    EXPECT_FALSE(manager->Current());
    // The windows that listed the first user's baskets hear that the store is another now.
    EXPECT_THAT(m_watcher.notices, testing::Contains(std::pair<WPARAM, std::int32_t>(COMB_NOTIFY, COMB_LOADED)));
    manager->UserStore().Save(MakeBasket(2, COMB_KIND_QUANTITY, {Member("600001", 100)}, "second"));
    EXPECT_TRUE(FileExists(BasketFilePath(second, 2)));
    EXPECT_FALSE(FileExists(BasketFilePath(DataRoot() / "user", 2)));

    open(DataRoot() / "user");
    // The first user's basket is read from its folder again, and the second's is not carried
    // along; the system basket stays through both switches.
    EXPECT_EQ(names(), (std::vector<std::string>{"沪深300组合", "first"}));
}

/// The quote service's stand-in hears the member subscriptions. Each replaces the list's one before: the codes of the
/// last are those whose quotes come.
class MemberSubscriptionTest : public BasketStoreTest {
protected:
    MemberSubscriptionTest()
    {
        quotes.service.handlers.insert(
            quotes::SubscribeQuotes.Serve([this](std::span<const SecurityKey> keys, const GUID&, std::uint32_t) {
                subscribed.clear();
                for (const SecurityKey& key : keys)
                    subscribed.push_back(key.code.str());
                return std::uint32_t{1};
            }));
    }
    // The handler writes to subscribed, which is declared last and so destroyed first. Clearing
    // the handlers in the destructor's body drops it while both members still exist.
    ~MemberSubscriptionTest() override { quotes.service.handlers.clear(); }

    test::TestQuotes quotes;
    std::vector<std::string> subscribed;
};

TEST_F(MemberSubscriptionTest, AnotherUsersBasketsAreSubscribedAndNumberedAsAStartWithTheirFolderWould)
{
    const auto userBasket = [](std::int64_t id, std::string_view code, std::string_view member) {
        Basket basket = MakeBasket(id, COMB_KIND_QUANTITY, {Member(member, 100)});
        basket.head.code = code;
        return basket;
    };
    const auto keep = [&](const Path& folder, const Basket& basket) {
        ASSERT_TRUE(CreateFolder(folder));
        ASSERT_TRUE(WriteBasketFile(BasketFilePath(folder, basket.head.id), basket));
    };
    const Path first = DataRoot() / "user", second = DataRoot() / "second" / "user";
    // The first user's code is the higher one on purpose: a counter that only ever rose would
    // answer 100021 after the switch to the second folder, where 100004 is expected.
    keep(first, userBasket(1, "100020", "600000"));
    keep(second, userBasket(3, "100003", "000002"));
    auto manager = MakeManager();
    manager->SystemStore().Save(MakeBasket(kCsi300BasketId, COMB_KIND_SYSTEM_WEIGHT, {Member("510300", 0, 1)}));
    const auto open = [&](const Path& folder) {
        manager->UseUserFolder(folder);
        manager->UserStore().WaitLoaded();
        Pump();
    };

    open(second);
    EXPECT_EQ(subscribed, (std::vector<std::string>{"510300", "000002"}));
    EXPECT_EQ(Counter().Next(), 100004) << "past the second user's basket, whatever the first user's reached";
    // Asking for a number does not use it up. This call gets 100004 as the one above did, and only
    // the save of a basket that bears it moves the answer on to 100005.
    manager->UserStore().Save(userBasket(4, Format("%d", Counter().Next()), "600001"));
    // There is no Pump between the save and this check, so the new subscription has to go out
    // within Save itself.
    EXPECT_EQ(subscribed, (std::vector<std::string>{"510300", "000002", "600001"}));
    EXPECT_EQ(Counter().Next(), 100005);

    open(first);
    EXPECT_EQ(subscribed, (std::vector<std::string>{"510300", "600000"}));
    EXPECT_EQ(Counter().Next(), 100021);
    // The system basket's 510300 and the first user's 600000; the second user's two members are no
    // longer counted.
    EXPECT_EQ(MemberUpload::GetInstance().Count(), 2u);
}

TEST_F(BasketStoreTest, HeadsComeSystemFirstAsEachCallersOwnCopy)
{
    auto manager = MakeManager();
    manager->UserStore().Save(MakeBasket(1, COMB_KIND_QUANTITY, {Member("600000", 100)}, "user"));
    manager->SystemStore().Save(
        MakeBasket(kCsi300BasketId, COMB_KIND_SYSTEM_WEIGHT, {Member("600000", 0, 1)}, "沪深300组合"));
    const auto heads = manager->Heads(COMB_TYPE_USER | COMB_TYPE_SYSTEM);
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[0].name, "沪深300组合");
    EXPECT_EQ(heads[1].name, "user");
    // A later change of the stores leaves what a caller holds as it was.
    manager->SystemStore().Delete(kCsi300BasketId);
    // Saved under the same id, so the store's head changes its name while the copies taken above
    // keep theirs.
    manager->UserStore().Save(MakeBasket(1, COMB_KIND_QUANTITY, {Member("600000", 100)}, "renamed"));
    EXPECT_EQ(heads[0].name, "沪深300组合");
    EXPECT_EQ(heads[1].name, "user");
    EXPECT_EQ(manager->Heads(COMB_TYPE_USER).front().name, "renamed");
    EXPECT_EQ(manager->Heads(COMB_TYPE_SYSTEM).size(), 0u);
}

TEST_F(BasketStoreTest, MembersAreCopiedAsStoredWhateverTheCallersHeadCounts)
{
    auto manager = MakeManager();
    manager->UserStore().Save(MakeBasket(1, COMB_KIND_QUANTITY, {Member("600000", 1), Member("000001", 2)}));
    VQCOMBHEAD stale = manager->Heads(COMB_TYPE_USER).front();
    stale.memberCount = 50;
    EXPECT_EQ(manager->Rows(stale).size(), 2u);
    // The id still names a stored basket of two rows; the changed kind alone is enough to get
    // nothing.
    stale.kind = COMB_KIND_TYPE4;
    EXPECT_TRUE(manager->Rows(stale).empty());
}

TEST_F(BasketStoreTest, NoticesArriveOnTheWindowThreadAfterTheLockIsReleased)
{
    auto manager = MakeManager();
    manager->RegObserver(m_watcher.GetSafeHwnd());
    m_watcher.notices.clear();
    m_watcher.names.clear();
    // A handler that reads the store: with the notice sent under the store's lock, this would hang.
    std::size_t seen = 0;
    m_watcher.onNotice = [&] { seen = manager->Heads(COMB_TYPE_USER).size(); };
    std::jthread worker(
        [&] { manager->UserStore().Save(MakeBasket(1, COMB_KIND_QUANTITY, {Member("600000", 1)}, "from a worker")); });
    // Joined first, so the save is complete when the next line finds no notice. The notice waits
    // in the queue of the window's thread until Pump, which also keeps the watcher's lists to a
    // single thread.
    worker.join();
    EXPECT_TRUE(m_watcher.notices.empty());
    Pump();
    ASSERT_EQ(m_watcher.notices.size(), 1u);
    EXPECT_EQ(m_watcher.notices[0].first, COMB_NOTIFY);
    EXPECT_EQ(m_watcher.notices[0].second, COMB_ADDED);
    EXPECT_EQ(m_watcher.names[0], "from a worker");
    // The handler already finds the basket in the store, so the notice follows the change and does
    // not announce it ahead.
    EXPECT_EQ(seen, 1u);
}

TEST_F(BasketStoreTest, RegisteringTwiceAnswersLoadedTwiceAndListsTheWindowOnce)
{
    auto manager = MakeManager();
    manager->RegObserver(m_watcher.GetSafeHwnd());
    manager->RegObserver(m_watcher.GetSafeHwnd());
    // Each registration is answered before it returns, without a Pump, and a repeated one is
    // answered as well.
    EXPECT_EQ(m_watcher.notices.size(), 2u);
    m_watcher.notices.clear();
    // Nothing has id 7 yet, so this deletion sends no notice. The save and the second deletion
    // send one each, which makes two; a window listed twice would get four.
    manager->UserStore().Delete(7);
    manager->UserStore().Save(MakeBasket(7, COMB_KIND_QUANTITY, {Member("600000", 1)}));
    manager->UserStore().Delete(7);
    Pump();
    ASSERT_EQ(m_watcher.notices.size(), 2u);
    EXPECT_EQ(m_watcher.notices[1].second, COMB_DELETED);
}

TEST_F(BasketStoreTest, RefreshFiguresByKind)
{
    const std::map<std::string, MemberQuote> quotes{
        {"600000", {.last = 11, .previousClose = 10, .limit = trading::LIMIT_STATE_UP}},
        {"000001", {.last = 0, .previousClose = 20}},
        {"600036", {.last = 8, .previousClose = 8, .limit = trading::LIMIT_STATE_HALTED}},
    };
    int lookups = 0;
    // The lambda holds quotes and lookups by reference. Both are declared before the manager,
    // which is therefore destroyed first and cannot outlast them.
    auto manager = MakeManager([&](std::span<const VQCOMBDETAIL> rows) {
        ++lookups;
        std::vector<std::optional<MemberQuote>> found;
        for (const VQCOMBDETAIL& row : rows) {
            const auto quote = quotes.find(row.code.str());
            found.push_back(quote == quotes.end() ? std::nullopt : std::optional(quote->second));
        }
        return found;
    });
    manager->UserStore().Save(MakeBasket(1, COMB_KIND_QUANTITY, {Member("600000", 100), Member("000001", 50)}));
    manager->UserStore().Save(MakeBasket(2, COMB_KIND_QUANTITY, {Member("000001", 10)}));
    manager->UserStore().Save(MakeBasket(3, COMB_KIND_WEIGHT, {Member("600036", 0, 1)}));
    manager->UserStore().Save(MakeBasket(4, COMB_KIND_WEIGHT, {Member("600000", 0, 0.5), Member("600036", 0, 0.5)}));
    manager->RefreshPass();
    // The four baskets have six rows but three distinct members, and these go to the lookup in a
    // single call.
    EXPECT_EQ(manager->LastLookups(), 3u) << "each member once a pass";
    EXPECT_EQ(lookups, 1) << "all of them together";
    const auto heads = manager->Heads(COMB_TYPE_USER);
    // 000001 has no last price and counts at its previous close: 11 * 100 + 20 * 50 = 2100. The
    // base is 10 * 100 + 20 * 50 = 2000, so the change is 100, or 5%.
    EXPECT_DOUBLE_EQ(heads[0].marketValue, 1100 + 1000);
    EXPECT_DOUBLE_EQ(heads[0].changeAmount, 100);
    EXPECT_DOUBLE_EQ(heads[0].changeRatio, 100.0 / 2000);
    EXPECT_EQ(+heads[0].atUpperLimit, 1);
    // No trade yet: the value is the base value.
    EXPECT_DOUBLE_EQ(heads[1].marketValue, 200);
    EXPECT_DOUBLE_EQ(heads[1].changeRatio, 0);
    // A weight basket has no quantities, so its market value stays 0 and only the ratio is worked
    // out, here 0 as 8 equals the previous close.
    EXPECT_DOUBLE_EQ(heads[2].changeRatio, 0);
    EXPECT_DOUBLE_EQ(heads[2].marketValue, 0);
    EXPECT_EQ(+heads[2].halted, 1);
    // Half of the weight rises by 10% and the other half stands still: 0.5 * 0.1 + 0.5 * 0 = 0.05.
    // The sum of rounded products is compared with a tolerance.
    EXPECT_NEAR(heads[3].changeRatio, 0.05, 1e-12);
}

TEST_F(BasketStoreTest, TheLiveIndexsCountsLeaveTheRefreshsFiguresStanding)
{
    auto manager = MakeManager([](std::span<const VQCOMBDETAIL> rows) {
        return std::vector(rows.size(), std::optional(MemberQuote{.last = 12, .previousClose = 10}));
    });
    manager->UserStore().Save(MakeBasket(1, COMB_KIND_QUANTITY, {Member("600000", 100)}));
    manager->RefreshPass();
    VQCOMBHEAD counts = manager->Heads(COMB_TYPE_USER).front();
    counts.marketValue = 1;  // a stale copy of the figures
    counts.changeRatio = 0;
    counts.atLowerLimit = 3;
    // Takes a whole head but stores just its counts. The refresh's figures, 12 * 100 = 1200 and 12
    // / 10 - 1 = 0.2, must survive the 1 and 0 passed in with them.
    manager->UserStore().SetLimitCounts(counts);
    const VQCOMBHEAD stored = manager->Heads(COMB_TYPE_USER).front();
    EXPECT_DOUBLE_EQ(stored.marketValue, 1200);
    EXPECT_DOUBLE_EQ(stored.changeRatio, 0.2);
    EXPECT_EQ(+stored.atLowerLimit, 3);
}

TEST_F(BasketStoreTest, KindsGiveTypeAndClassification)
{
    // A type of -1 marks a number that is no kind, as with 7. A known kind can still lack a
    // classification: 2 and 40 have a type and -1 beside it. The tens do not give the type either,
    // as 30 and 31 belong to type 1 like 0 and 1.
    struct Case {
        int kind, type, classify;
    };
    for (const Case c : {Case{0, 1, 0},
                         {1, 1, 1},
                         {2, 1, -1},
                         {20, 2, 0},
                         {21, 2, 1},
                         {30, 1, 0},
                         {31, 1, 1},
                         {40, 4, -1},
                         {-1, -1, -1},
                         {7, -1, -1}}) {
        VQCOMBHEAD head;
        head.kind = c.kind;
        EXPECT_EQ(CVQBasketStore::GetCombType(head), c.type) << c.kind;
        EXPECT_EQ(CVQBasketStore::GetCombClassify(head), c.classify) << c.kind;
    }
}

}  // namespace
}  // namespace tt::baskets
