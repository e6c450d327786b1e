/*
 * Checks the search for a holder from the single match up to the walk over many securities. A
 * query is tested against names and dates, HoldingsIn applies it to one security and works out the
 * ratios from its reports, and SearchHolders repeats that for a list through callbacks that supply
 * the data. Narrow then filters results already found. The callbacks count or note their calls, so
 * the tests also fix when data is read and where a stop takes effect.
 */
#include "info/companyprofile/HolderSearch.h"
#include "info/companyprofile/HolderSearchView.h"
#include "info/companyprofile/HoldingLists.h"

#include <gtest/gtest.h>

namespace tt::profile {
namespace {

// The kind is the text of the share class, which decides whether a holding is set against the
// circulating shares as A or as H shares.
BaseData_10Holder Holder(int date, int rank, std::string_view name, double shares, std::string_view kind = "流通A股")
{
    BaseData_10Holder record{.date = date, .rank = static_cast<std::uint8_t>(rank)};
    record.name = name;
    record.shares = shares;
    record.shareKind = kind;
    return record;
}

BaseData_BB Report(int date, double totalShares, double circulatingShares)
{
    BaseData_BB report{date};
    report.items[ReportItem::TotalShares] = totalShares;
    report.items[ReportItem::CirculatingShares] = circulatingShares;
    return report;
}

TEST(HolderSearch, NamesAndDatesMatchAsAsked)
{
    // Without exact, the name may stand anywhere within the holder's name.
    const HolderQuery contains{.name = "基金", .start = 20250101, .end = 20261231};
    const HolderQuery exact{.name = "基金开元", .exact = true, .start = 20250101, .end = 20261231};
    const HolderQuery everybody{.start = 20250101, .end = 20261231};
    const struct {
        // Held by reference, so the queries must be variables that outlive this table.
        const HolderQuery& query;
        std::string_view holder;
        int date;
        bool matches;
    } cases[] = {
        {contains, "基金开元", 20260630, true},  {contains, " 全国社保基金 ", 20260630, true},
        {contains, "中国人寿", 20260630, false}, {contains, "基金开元", 20241231, false},
        {contains, "基金开元", 20270331, false}, {exact, "基金开元", 20260630, true},
        {exact, "基金开元 ", 20260630, true},    {exact, "基金开元A", 20260630, false},
        {everybody, "任何人", 20250101, true},   {contains, "", 20260630, false},
    };
    // Blanks around a holder's name are ignored even for an exact match. The first day of the
    // range belongs to it, and a holder without a name does not match a query that has one.
    for (const auto& each : cases)
        EXPECT_EQ(Matches(each.query, each.holder, each.date), each.matches) << each.holder << " " << each.date;
}

// With no name to narrow the search, the start moves up to two years before the end: 20261115
// becomes 20241115. A named search keeps its start.
TEST(HolderSearch, AnEmptyNameLooksTwoYearsBack)
{
    EXPECT_EQ(Bounded({.start = 20100101, .end = 20261115}).start, 20241115);
    EXPECT_EQ(Bounded({.name = " 王 ", .start = 20100101, .end = 20261115}).start, 20100101);
    EXPECT_EQ(Bounded({.name = " 王 "}).name, "王");
}

TEST(HolderSearch, RatiosComeFromTheReportInForceAtTheDate)
{
    // The totals have rank 0 and must not turn up as holdings.
    const std::vector<BaseData_10Holder> holders = {
        Holder(20260331, 1, "甲集团", 4000000, "限售A股"), Holder(20260331, 2, "乙基金", 500000),
        Holder(20260331, 0, "持股合计", 4500000),          Holder(20260630, 1, "甲集团", 4000000, "限售A股"),
        Holder(20260630, 2, "乙基金", 800000, "流通H股"),  Holder(20260630, 0, "持股合计", 4800000),
    };
    // Capital in ten thousand shares: 1000 at the first date, 2000 from the second.
    int reads = 0;
    // Reports are handed over as a function so that they are loaded only once a holding has
    // matched. They come with the newest first.
    const auto reports = [&] {
        ++reads;
        return std::vector<BaseData_BB>{Report(20260630, 2000, 1000), Report(20251231, 1000, 500)};
    };
    const SearchedSecurity security{"SZ", "000001", "平安银行"};
    // At 20260331 the report of 20251231 is in force: 500000 of 10,000,000 shares is 5%, and of
    // 5,000,000 circulating ones 10%. At 20260630 the report of that same day counts: 800000 of
    // 20,000,000 is 4%, and of 10,000,000 it is 8%.
    const auto found = HoldingsIn(security, holders, reports, {.name = "乙基金", .start = 20200101, .end = 20301231});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(found[0].date, 20260331);
    EXPECT_FLOAT_EQ(found[0].ratio, 5);
    EXPECT_FLOAT_EQ(found[0].circulatingA, 10);
    EXPECT_EQ(found[0].circulatingH, 0);
    // An H share holding counts against the circulating shares as H shares only.
    EXPECT_FLOAT_EQ(found[1].ratio, 4);
    EXPECT_FLOAT_EQ(found[1].circulatingH, 8);
    EXPECT_EQ(found[1].circulatingA, 0);
    EXPECT_EQ(found[1].code, "000001");
    EXPECT_EQ(found[1].rank, 2);

    // The totals are nobody's holding, and a search that finds nothing reads no reports.
    reads = 0;
    EXPECT_TRUE(HoldingsIn(security, holders, reports, {.name = "持股合计", .start = 0, .end = 20301231}).empty());
    EXPECT_EQ(reads, 0);
    // A holding older than every report has no ratios.
    const std::vector<BaseData_10Holder> old = {Holder(20240101, 3, "乙基金", 100)};
    // An empty name takes any holder. HoldingsIn does not bound the query itself: two years back
    // from the end of 2030 would leave this holding of 2024 out.
    const auto early = HoldingsIn(security, old, reports, {.end = 20301231});
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].ratio, 0);
}

TEST(HolderSearch, WalksTheSecuritiesUntilStopped)
{
    const std::vector<SearchedSecurity> securities = {
        {"SZ", "000001", "甲"}, {"SZ", "000002", "乙"}, {"SH", "600000", "丙"}};
    // One source serves both runs. The unstopped run has to come first, because a stop that was
    // requested cannot be taken back.
    std::stop_source stop;
    std::vector<std::string> read;
    const HolderSource source{
        .holders =
            [&](const SearchedSecurity& security) {
                read.push_back(security.code);
                return std::vector<BaseData_10Holder>{Holder(20260630, 1, "基金开元", 100)};
            },
        .reports = [](const SearchedSecurity&) { return std::vector<BaseData_BB>{}; },
    };
    std::vector<std::size_t> progress;
    const HolderQuery query{.name = "基金", .end = 20301231};
    // Progress is reported after each security, with the number done so far and the holdings found
    // in that one alone.
    const auto all = SearchHolders(securities, query, source, stop.get_token(),
                                   [&](std::size_t done, const SearchedSecurity&, std::span<const Shareholding> found) {
                                       progress.push_back(done);
                                       EXPECT_EQ(found.size(), 1u);
                                   });
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(progress, (std::vector<std::size_t>{1, 2, 3}));

    read.clear();
    // The stop is asked for while the second security is reported. What was found up to then is
    // kept, and the third is not read.
    const auto stopped = SearchHolders(securities, query, source, stop.get_token(),
                                       [&](std::size_t done, const SearchedSecurity&, std::span<const Shareholding>) {
                                           if (done == 2)
                                               stop.request_stop();
                                       });
    EXPECT_EQ(stopped.size(), 2u);
    EXPECT_EQ(read, (std::vector<std::string>{"000001", "000002"}));

    // Searching within the results keeps those that the narrower query asks for.
    std::vector<Shareholding> results = all;
    // This date lies before the narrower range, so the second result drops out although its name
    // still fits.
    results[1].date = 20250630;
    const auto narrowed = Narrow(results, {.name = "开元", .exact = false, .start = 20260101, .end = 20261231});
    ASSERT_EQ(narrowed.size(), 2u);
    EXPECT_EQ(narrowed[1].code, "600000");
}

// A repeated name and an empty one are not added. The 100 names that follow push out the oldest,
// which leaves the last 80, from 20 to 99.
TEST(HolderSearch, TheHistoryKeepsEightyNamesOnce)
{
    SearchHistory history;
    history.AddSearchHistory("基金开元");
    history.AddSearchHistory("基金开元");
    history.AddSearchHistory("");
    EXPECT_EQ(history.Names().size(), 1u);
    for (int n = 0; n < 100; ++n)
        history.AddSearchHistory("股东" + std::to_string(n));
    ASSERT_EQ(history.Names().size(), SearchHistory::kMostNames);
    EXPECT_EQ(history.Names().front(), "股东20");
    EXPECT_EQ(history.Names().back(), "股东99");
}

TEST(HolderSearch, CirculatingRatiosOfOtherClassesStayBlank)
{
    const auto columns = ShareholdingColumns();
    const auto column = [&](std::string_view title) {
        return *std::ranges::find(columns, title, &VQLISTCTRL_HEAD::title);
    };
    // The ratio of B shares is not quite zero, but so small that it must read as blank like the
    // unset H share ratio. 0.0001 still counts as a holding and shows as 0.000%.
    Shareholding holding{.ratio = 12.5f, .circulatingA = 0.0001f, .circulatingB = 5e-8f};
    // The number is padded to six characters before the percent sign, hence the blank before 0.000
    // and none before 12.500.
    const std::pair<std::string_view, std::string_view> cells[] = {
        {"比例", "12.500%"}, {"占流通A股比例", " 0.000%"}, {"占流通B股比例", " "}, {"占流通H股比例", " "}};
    for (const auto& [title, text] : cells) {
        ListCell cell;
        column(title).decorate(&holding, cell);
        EXPECT_EQ(cell.text, text) << title;
    }
}

}  // namespace
}  // namespace tt::profile
