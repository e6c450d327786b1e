// The information service's kinds, index slots and the cached lists of a security, against a small service.

#include "info/infocenter/InfoSources.h"
#include "ServiceAnswers.h"
#include "base/FileTime.h"
#include "base/Files.h"
#include "info/infocenter/overlays/ChartInfo.h"

namespace tt::info {
namespace {

// Builds an index file as the module reads it: a 32-bit count, then the rows' raw bytes. The
// caller gives the count, which has to match the rows.
std::string Counted(ByteView records, std::int32_t count)
{
    // The strings are made from views with a length, so the zero bytes within the count and the
    // rows are kept.
    return std::string(TextOf(BytesOf(count))) + std::string(TextOf(records));
}

/// A branch "B01" whose service has one kind "K1" with the sub-kinds "K1100" and "K1999".
class SmallService : public ::testing::Test {
protected:
    SmallService()
    {
        const InfoSubKindRow subKinds[] = {{"归档", "K1100"}, {"全部", "K1999"}};
        // The path is put together from what the service answers in Send: the branch "B01", the
        // service's "R" and the kind's "K1".
        files["krv:B01\\R\\VQK1.IDX"] = Counted(BytesOfAll(subKinds), 2);
        SetIndexCount(5);
    }

    void SetIndexCount(int count)
    {
        // Replaces the whole index of kind "K1" and market "SZ" with a single row. An InfoSources
        // started afterwards reads the new count.
        InfoIndexRow row;
        row.code = "000001";
        row.indexCount = count;
        row.indexDate = 20260105;
        files["krv:B01\\R\\VQMineK1SZ.IDX"] = Counted(BytesOf(row), 1);
    }

    int Send(CClntRequest& request, std::string&)
    {
        sent.push_back(request.name);
        // Each request overwrites this, so a test reads it right after the query that it is about.
        lastStart = request.body.GetValue("InfoIndex/StartTime");
        // The answer is set before the node is taken, since the node is a reference into it.
        request.answer = CResponse{true};
        CKrvNode& node = request.answer->node;
        if (request.name == "Service!QueryList")
            node.AddNode("Services").AddNode("Service").SetValue("Name", "资讯").SetValue("SetInfoSortID", "R");
        else if (request.name == "QryChildInfoSort") {
            node.AddNode("InfoSorts").AddNode("InfoSort").SetValue("Name", "公告").SetValue("InfoSortID", "K1");
        } else if (request.name == "InfoIndex!QueryList") {
            CKrvNode& list = node.AddNode("InfoIndexs");
            // The two dates alternate, so the answer is not in date order: of five entries, 0, 2
            // and 4 are of 2 January and 1 and 3 of 5 January. Any sorted result was sorted by the
            // code under test.
            for (int n = 0; n < fetchedItems; ++n) {
                CKrvNode& entry =
                    test::AddIndexEntry(list, n, "K1", n % 2 ? "2026-01-05 10:00:00" : "2026-01-02 10:00:00");
                if (oddOffCharts && n % 2)
                    entry.SetValue("OnK", "F");
            }
        }
        return 1;
    }

    InfoSources Started()
    {
        // Both functions keep a pointer to the fixture. What a test changes later, such as the
        // files or `reachable`, therefore also counts for sources that have already started.
        InfoSources sources([this](CClntRequest& request, std::string& error) { return Send(request, error); },
                            [this](std::string_view path, std::string& content) {
                                const auto file = files.find(std::string(path));
                                // Being unreachable fails only the reading of files; requests
                                // through Send are still answered.
                                if (file == files.end() || !reachable)
                                    return false;
                                content = file->second;
                                return true;
                            });
        // The branch is part of every file path above, so it has to be chosen before the settings
        // are read.
        EXPECT_TRUE(sources.Client().UseBranch("B01"));
        return sources;
    }

    std::map<std::string, std::string> files;
    std::vector<std::string> sent;
    std::string lastStart;
    int fetchedItems = 3;
    bool oddOffCharts = false;  ///< the odd entries are not for the charts
    bool reachable = true;
};

TEST(InfoKinds, OnlyKindsWithSubKindsStayEachWithTheListedOnesHighestFirst)
{
    const std::vector<InfoKindRow> kinds = {
        {"甲", "1", {{"a", "1100"}, {"b", "1997"}, {"c", "1999"}}},
        {"乙", "2"},
        {"丙", "3", {{"d", "3100"}}},
    };
    // A kind is dropped for having no sub-kinds at all, which is judged before they are filtered.
    // "丙" therefore stays although its only one, 3100, is not listed, while "乙" goes.
    const std::vector<InfoKindRow> listed = InfoSources::BuildKindList(kinds);
    ASSERT_EQ(listed.size(), 2u);
    ASSERT_EQ(listed[0].subKinds.size(), 2u);
    EXPECT_EQ(listed[0].subKinds[0].id, "1999");
    EXPECT_EQ(listed[0].subKinds[1].id, "1997");
    EXPECT_EQ(listed[1].id, "3");
    EXPECT_TRUE(listed[1].subKinds.empty());
}

TEST(InfoKinds, ASlotIsTheKindPositionTimesTenAndTheMarketModuloTen)
{
    // 13 gives 3 and 12 gives 2, so the slot is 3 * 10 + 2 = 32. The largest slot is 99, which
    // makes a hundred in all, and positions ten apart share one.
    EXPECT_EQ(InfoSources::SlotOf(13, 12), 32u);
    EXPECT_EQ(InfoSources::SlotOf(0, 0), 0u);
    EXPECT_EQ(InfoSources::SlotOf(19, 9), 99u);
}

TEST_F(SmallService, AFailedIndexFetchLeavesTheSlotToBeAskedAgain)
{
    InfoSources sources = Started();
    // Without a deferrer the start-up steps run within this call, so the kinds are there when it
    // returns.
    ASSERT_TRUE(sources.InitInfoSettings());
    ASSERT_EQ(sources.Kinds().size(), 1u);
    EXPECT_EQ(sources.Kinds()[0].subKinds.size(), 1u);

    reachable = false;
    EXPECT_FALSE(sources.RequestInfoIndex(0, 0, "SZ", 10, 600));
    // A slot left as asked would never be fetched again, so a failure has to put it back to
    // NotAsked. The next request, in the same minute, then succeeds.
    EXPECT_EQ(sources.StateOf(0, 0), InfoIndexSlot::NotAsked);
    reachable = true;
    // The first fetch gives false even when it succeeds; true is given when a slot that was
    // present is read again.
    EXPECT_FALSE(sources.RequestInfoIndex(0, 0, "SZ", 10, 600));
    EXPECT_EQ(sources.StateOf(0, 0), InfoIndexSlot::Present);
    // Read again only once more than ten minutes have passed, also across midnight.
    EXPECT_FALSE(sources.RequestInfoIndex(0, 0, "SZ", 10, 610));
    EXPECT_TRUE(sources.RequestInfoIndex(0, 0, "SZ", 10, 611));
    EXPECT_TRUE(sources.RequestInfoIndex(0, 0, "SZ", 10, 1439));
    // Minutes count round the day: from 1439 to 5 is 6 minutes, too few to read again, and from
    // 1439 to 10 is 11, which is enough.
    EXPECT_FALSE(sources.RequestInfoIndex(0, 0, "SZ", 10, 5));
    EXPECT_TRUE(sources.RequestInfoIndex(0, 0, "SZ", 10, 10));
}

TEST_F(SmallService, PostedStepsRunTheStartUpLaterAndFetchEachSlotOnItsOwn)
{
    InfoSources sources = Started();
    std::vector<DeferredStep> steps;
    std::vector<std::pair<int, int>> fetches;
    int changes = 0;
    // These functions only note what they are given and accept it by returning true. The test then
    // plays the window and runs the steps itself.
    sources.SetDeferrer({.start =
                             [&](DeferredStep step) {
                                 steps.push_back(step);
                                 return true;
                             },
                         .fetch =
                             [&](int kind, int market) {
                                 fetches.emplace_back(kind, market);
                                 return true;
                             }},
                        [&] { ++changes; });
    // Nothing is asked before the window runs the steps.
    EXPECT_TRUE(sources.InitInfoSettings());
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(steps, std::vector{DeferredStep::Service});
    sources.RunStartStep(DeferredStep::Service);
    EXPECT_TRUE(sources.IsServerMode());
    // The first step posts the second one, so the kinds stay empty until that one has run too.
    ASSERT_EQ(steps.back(), DeferredStep::Kinds);
    EXPECT_TRUE(sources.Kinds().empty());
    sources.RunStartStep(DeferredStep::Kinds);
    EXPECT_EQ(sources.Kinds().size(), 1u);
    EXPECT_EQ(changes, 1);

    // Two slots asked one after the other are fetched each on its own, and a failed one is asked again.
    EXPECT_FALSE(sources.RequestInfoIndex(0, 0, "SZ", 10, 600));
    // 10 and 11 are reduced to 0 and 1, and it is the reduced numbers that reach the fetch
    // function.
    EXPECT_FALSE(sources.RequestInfoIndex(10, 11, "SH", 10, 600)) << "the kind's information position, market 11";
    EXPECT_EQ(fetches, (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}}));
    EXPECT_EQ(sources.StateOf(0, 0), InfoIndexSlot::Asked);
    // A slot that is already waiting is not posted a second time.
    EXPECT_FALSE(sources.RequestInfoIndex(0, 0, "SZ", 10, 600));
    EXPECT_EQ(fetches.size(), 2u);
    // The fetches run in the reverse order of the requests. There is no index file for "SH", so
    // this one fails and frees its slot, without touching the one for "SZ".
    sources.FetchIndex(0, 1, 600);
    sources.FetchIndex(0, 0, 600);
    EXPECT_EQ(sources.StateOf(0, 0), InfoIndexSlot::Present);
    EXPECT_EQ(sources.StateOf(0, 1), InfoIndexSlot::NotAsked);
}

TEST_F(SmallService, TheCacheServesWhileTheIndexShowsNoChange)
{
    fetchedItems = 5;
    InfoSources sources = Started();
    ASSERT_TRUE(sources.InitInfoSettings());
    SecurityInfoList holder{.code = "000001", .market = "SZ"};
    InfoRequestNote note;
    // Position 10 is the first of the service's kinds. Nothing is cached yet, so the list is
    // queried, and the note is marked valid because a request was made.
    EXPECT_EQ(sources.LoadHmiInfoItems(10, holder, &note), 5);
    EXPECT_TRUE(note.valid);
    EXPECT_EQ(std::ranges::count(sent, "InfoIndex!QueryList"), 1);
    EXPECT_LE(holder.items.front().date, holder.items.back().date);
    EXPECT_EQ(holder.items.front().kind, kServerItem);
    const Path cache = *sources.CacheFile(ServerList::Undated, sources.Kinds()[0], "SZ", "000001");
    // The cache file is given the index row's date. Together with the number of items this later
    // tells whether the cache is still current.
    EXPECT_EQ(GetFileTime(cache)->date, 20260105);

    // Same count, same date: the cache, without asking.
    InfoSources later = Started();
    ASSERT_TRUE(later.InitInfoSettings());
    EXPECT_EQ(later.LoadHmiInfoItems(10, holder, &note), 5);
    EXPECT_FALSE(note.valid);
    EXPECT_EQ(std::ranges::count(sent, "InfoIndex!QueryList"), 1);

    // A new count: asked for again.
    SetIndexCount(6);
    fetchedItems = 6;
    InfoSources changed = Started();
    ASSERT_TRUE(changed.InitInfoSettings());
    EXPECT_EQ(changed.LoadHmiInfoItems(10, holder), 6);
    EXPECT_EQ(std::ranges::count(sent, "InfoIndex!QueryList"), 2);
}

TEST_F(SmallService, TheDatedListAsksFromTheDaysBeforeItsDateAndKeepsItsOwnCache)
{
    InfoSources sources = Started();
    ASSERT_TRUE(sources.InitInfoSettings());
    SecurityInfoList holder{.code = "000001", .market = "SZ"};
    EXPECT_EQ(sources.LoadRmiInfoItems(10, holder, 20260301, 3), 3);
    // Three days before 1 March 2026 is 26 February, and the query starts at the first second of
    // that day.
    EXPECT_EQ(lastStart, "2026-02-26 00:00:01");
    const auto cache = sources.CacheFile(ServerList::Dated, sources.Kinds()[0], "SZ", "000001");
    EXPECT_EQ(cache->extension(), ".RMI");
    EXPECT_TRUE(FileExists(*cache));
    // Brought up to date in this run: the cache serves from now on.
    EXPECT_EQ(sources.LoadRmiInfoItems(10, holder, 20260301, -1), 3);
    EXPECT_EQ(std::ranges::count(sent, "InfoIndex!QueryList"), 1);
}

TEST_F(SmallService, AnIndexRowWithoutItemsAndNoCacheGivesNoneAndAsksNothing)
{
    // The security has a row, but its count announces no items. With no cache either, the load
    // ends before any query.
    SetIndexCount(-1);
    InfoSources sources = Started();
    ASSERT_TRUE(sources.InitInfoSettings());
    SecurityInfoList holder{.code = "000001", .market = "SZ"};
    EXPECT_EQ(sources.LoadHmiInfoItems(10, holder), 0);
    EXPECT_EQ(std::ranges::count(sent, "InfoIndex!QueryList"), 0);
    // Outside the service's positions nothing is loaded either.
    EXPECT_EQ(sources.LoadHmiInfoItems(9, holder), 0);
}

TEST_F(SmallService, ChartsMarkTheItemsThatTheServiceMarksForThemFromTheWholeOrTheDatedList)
{
    fetchedItems = 5;
    oddOffCharts = true;
    InfoSources sources = Started();
    ASSERT_TRUE(sources.InitInfoSettings());
    const SecurityInfoList security{.code = "000001", .market = "SZ"};

    const auto kLine = LoadServiceChartItems(sources, security, {.position = 10});
    // Entries 1 and 3 carry "F" and are left out. Entries 0, 2 and 4 remain, all of 2 January,
    // hence the date checked below.
    ASSERT_EQ(kLine.size(), 3u);
    for (const ChartInfoItem& item : kLine) {
        EXPECT_EQ(item.kind, MarkKind::Notice);
        EXPECT_EQ(item.info.kind, kServerItem) << "opened through the service";
        EXPECT_EQ(item.title, item.info.title.view());
    }
    EXPECT_TRUE(std::ranges::is_sorted(kLine, {}, &ChartInfoItem::date));
    EXPECT_EQ(kLine.front().date, 20260102);

    // An intraday chart takes the dated list of the three weeks before its day, cached on its own.
    const auto intraday =
        LoadServiceChartItems(sources, security, {.position = 10, .intraday = true, .date = 20260301});
    // 21 days before 1 March 2026 is 8 February.
    EXPECT_EQ(lastStart, "2026-02-08 00:00:01");
    EXPECT_EQ(intraday.size(), 3u);
    EXPECT_TRUE(FileExists(*sources.CacheFile(ServerList::Dated, sources.Kinds()[0], "SZ", "000001")));
    // One query for the whole list and one for the dated one: neither cache serves the other's
    // request.
    EXPECT_EQ(std::ranges::count(sent, "InfoIndex!QueryList"), 2);

    // The second load of each comes from its cache.
    EXPECT_EQ(LoadServiceChartItems(sources, security, {.position = 10}).size(), 3u);
    EXPECT_EQ(std::ranges::count(sent, "InfoIndex!QueryList"), 2);
}

}  // namespace
}  // namespace tt::info
