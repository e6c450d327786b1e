/*
 * Checks the way into a basket from text lines and spreadsheets, the weight ratios worked out from
 * the members, and the system baskets that are built from ETF lists. Imports turn each line into a
 * code, market, amount and direction, ask a lookup about the code, merge repeats and collect what
 * they could not take. System baskets are weighed from component quantities and previous closes,
 * then stored by a builder that retries on a thread of its own until its lists arrive. The builder
 * tests replace the quote sources and set the intervals, so that only the wait under test can end
 * in time.
 */
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "support/trading/Workbooks.h"
#include "trading/baskets/basketstore/imports/CombImport.h"
#include "trading/baskets/basketstore/model/SystemBaskets.h"

#include <gtest/gtest.h>
#include <thread>

namespace tt::baskets {
namespace {

/// Knows 600000, 510050 and the index 999999 in SH and 000001 in SZ.
std::optional<KnownSecurity> Lookup(std::string_view code, std::string_view market)
{
    // The false flag marks the index as something that cannot be bought; the other entries leave
    // it at its default.
    static const std::map<std::string, KnownSecurity> known{{"600000", {"浦江银行", "SH", 1}},
                                                            {"510050", {"蓝筹ETF", "SH", 1}},
                                                            {"999999", {"上证指数", "SH", -1, false}},
                                                            {"000001", {"平川科技", "SZ", 1}}};
    const auto found = known.find(std::string(code));
    // Without a market the code alone decides, and the result names the market where it was found.
    if (found == known.end() || (!market.empty() && market != found->second.market))
        return std::nullopt;
    return found->second;
}

TEST(BasketImport, LinesByFormat)
{
    // One text and what it must become; the rows are tuples so that a case stays readable in the
    // table.
    struct Case {
        std::string_view text;
        LineFormat format;
        int kind;
        std::vector<std::tuple<std::string, int, double, char>> rows;  // code, quantity, weight, direction
    };
    // Repeats merge only within one direction: 100 and 50 bought make 150, while the 10 sold stay
    // a row of their own. Weights are told from quantities by a percent sign or a fraction. In the
    // last case the direction x is not valid, so reading ends there and the good line after it is
    // not imported.
    const Case cases[] = {
        {"600000.sh,1000,s\r\n", LineFormat::Csv, COMB_KIND_QUANTITY, {{"600000", 1000, 0, 'S'}}},
        // The TAB after the last field keeps "5%" from reading as a weight.
        {"600000,5%\r\n", LineFormat::Csv, COMB_KIND_QUANTITY, {{"600000", 5, 0, 'B'}}},
        {"600000,5%,b\r\n", LineFormat::Csv, COMB_KIND_WEIGHT, {{"600000", 0, 0.05, 'B'}}},
        {"// a comment\r\n600000|100|b\r\n600000|50|b\r\n600000|10|s\r\n",
         LineFormat::Text,
         COMB_KIND_QUANTITY,
         {{"600000", 150, 0, 'B'}, {"600000", 10, 0, 'S'}}},
        {"000001\t0.5\tb\r\nxcash\t0.1\tb\r\n",
         LineFormat::Text,
         COMB_KIND_WEIGHT,
         {{"000001", 0, 0.5, 'B'}, {"XCASH", 0, 0.1, 'B'}}},
        // Lines that end in LF alone, as written here.
        {"600000.sh,1000,b\n000001.sz,200,s\n",
         LineFormat::Text,
         COMB_KIND_QUANTITY,
         {{"600000", 1000, 0, 'B'}, {"000001", 200, 0, 'S'}}},
        {"600000,100,b\r\n600000,100,x\r\n000001,1,b\r\n",
         LineFormat::Csv,
         COMB_KIND_QUANTITY,
         {{"600000", 100, 0, 'B'}}},
    };
    for (const Case& c : cases) {
        const ImportResult result = ImportLines(c.text, c.format, Lookup);
        EXPECT_EQ(result.kind, c.kind) << c.text;
        // Fatal, because the loop below indexes both lists by the same position.
        ASSERT_EQ(result.rows.size(), c.rows.size()) << c.text;
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            const auto& [code, quantity, weight, direction] = c.rows[i];
            EXPECT_EQ(result.rows[i].code, code) << c.text;
            EXPECT_EQ(+result.rows[i].quantity, quantity) << c.text;
            EXPECT_DOUBLE_EQ(result.rows[i].weight, weight) << c.text;
            EXPECT_EQ(result.rows[i].direction, direction) << c.text;
        }
    }
}

TEST(BasketImport, ProblemsAreReportedAndWhatWasReadIsKept)
{
    // 999999 exists in SH, but the line names SZ, and a market that is given is not swapped for
    // another.
    const ImportResult unknown = ImportLines("600000.sh,100,b\r\n999999.sz,100,b\r\n", LineFormat::Csv, Lookup);
    EXPECT_EQ(unknown.rows.size(), 1u);
    EXPECT_EQ(unknown.rows[0].name, "浦江银行");
    EXPECT_EQ(unknown.failures, std::string(kFailureListStart) + "999999  SZ\n");

    // An index is known to the quotes but cannot be bought: it is listed as a code that was not imported.
    const ImportResult index = ImportLines("600000.sh,100,b\r\n999999.sh,100,b\r\n", LineFormat::Csv, Lookup);
    ASSERT_EQ(index.rows.size(), 1u);
    EXPECT_EQ(index.rows[0].code, "600000");
    EXPECT_EQ(index.failures, std::string(kFailureListStart) + "999999  SH\n");

    const ImportResult truncated = ImportLines("600000,100,b\r\n600000,100,q\r\n", LineFormat::Csv, Lookup);
    // The message quotes the offending line in full, so the user can find it in the file.
    EXPECT_EQ(truncated.message, "遇到非法格式[600000,100,q]，导入截断！");

    const ImportResult noSeparator = ImportLines("600000\r\n", LineFormat::Text, Lookup);
    // Without a separator no amount can be read, so the kind stays undecided instead of falling
    // back to quantities.
    EXPECT_EQ(noSeparator.message, kBadSeparatorText);
    EXPECT_EQ(noSeparator.kind, COMB_KIND_UNDECIDED);
}

TEST(BasketImport, AFullFileKeepsTwoThousandMembersAndItsCashMember)
{
    // Cash stands first in both texts, which shows that it is moved to the end and not merely left
    // there.
    std::string text = "xcash,1000,b\r\n";
    for (int i = 0; i < 2100; ++i)
        text += "600000,1,b\r\n510050,1,s\r\n000001,1,b\r\n";
    int looked = 0;
    // Accepts whatever it is asked, so only the member limit can stop the import, and counts how
    // often it is asked.
    const auto counting = [&](std::string_view code, std::string_view) {
        ++looked;
        return std::optional(KnownSecurity{std::string(code), "SH", 1});
    };
    std::string many = "xcash,1000,b\r\n";
    for (int i = 0; i < 2100; ++i)
        many += Format("%06d,1,b\r\n", i + 100);
    // 2,100 different codes: the first 2,000 are taken, and the cash member comes on top of them,
    // 2,001 in all.
    const ImportResult result = ImportLines(many, LineFormat::Csv, counting);
    ASSERT_EQ(result.rows.size(), 2001u);
    EXPECT_TRUE(result.hasCash);
    EXPECT_EQ(result.rows.back().code, "XCASH");
    // Neither the codes beyond the limit nor the cash member cost a lookup.
    EXPECT_EQ(looked, 2000);
    // Repeated codes are merged without another lookup.
    looked = 0;
    const ImportResult merged = ImportLines(text, LineFormat::Csv, counting);
    // Three securities and cash, out of 6,300 security lines; each code was looked up once.
    EXPECT_EQ(merged.rows.size(), 4u);
    EXPECT_EQ(+merged.rows[0].quantity, 2100);
    EXPECT_EQ(looked, 3);
}

TEST(BasketImport, SpreadsheetRowsGiveCodesMarketsAndKinds)
{
    // Short codes are filled up to six digits, so 1 is 000001. The same column gives weights and
    // quantities: 0.3 is taken as a weight, 500 as a quantity.
    const Path path = test::WriteWorkbook(DataRoot() / "basket.xlsx", {
                                                                          {"1", "平川", "0.3"},
                                                                          {"600000.sh", "浦江", "0.2", "10.5"},
                                                                          {"510050", "", "500"},
                                                                          {"xcash", "现金", "1000"},
                                                                          {"123", "无", "1"},
                                                                          {"999999", "上证指数", "100"},
                                                                      });
    const auto result = ImportFile(path, Lookup);
    ASSERT_TRUE(result) << result.Reason();
    EXPECT_EQ(result->kind, COMB_KIND_QUANTITY_PRICE);
    ASSERT_EQ(result->rows.size(), 4u);
    EXPECT_EQ(result->rows[0].code, "000001");
    EXPECT_EQ(result->rows[0].market, "SZ") << "tried in SZ when SH does not know it";
    EXPECT_DOUBLE_EQ(result->rows[0].weight, 0.3);
    EXPECT_DOUBLE_EQ(result->rows[1].weight, 0.2);
    EXPECT_DOUBLE_EQ(result->rows[1].price, 10.5);
    EXPECT_EQ(+result->rows[2].quantity, 500);
    EXPECT_EQ(result->rows[3].code, "XCASH");
    // Both codes are listed under SZ, the market tried last. 999999 is an index in SH, which
    // cannot be bought, so the search went on and failed in SZ too.
    EXPECT_EQ(result->failures, std::string(kFailureListStart) + "000123  SZ\n999999  SZ\n");
}

TEST(BasketImport, ExportedSheetsReadBackCellForCell)
{
    // The code 000001 is the delicate cell: if it were stored as a number, its zeros would be gone
    // when it is read back.
    const SheetCells cells = SplitCells("600000|浦江银行|1000|B\n000001|平川科技|200|S\n", '|', '\n');
    const Path path = DataRoot() / "out.xlsx";
    ASSERT_TRUE(WriteSheetFile(path, cells));
    const auto read = ReadSheetFile(path);
    ASSERT_TRUE(read) << read.Reason();
    EXPECT_EQ(*read, cells);
    // A name that ends in .xlsx already is kept whole; otherwise everything from the first dot on
    // is replaced, so abc.2026.12.txt gives abc.xlsx.
    for (const auto& [chosen, written] : {std::pair{"abc.txt", "abc.xlsx"},
                                          {"abc", "abc.xlsx"},
                                          {"abc.2026.12.txt", "abc.xlsx"},
                                          {"abc.xls", "abc.xlsx"},
                                          {"abc.2026.xlsx", "abc.2026.xlsx"}})
        EXPECT_EQ(PathText(SpreadsheetPath(DataRoot() / chosen).filename()), written) << chosen;
}

TEST(BasketImport, WeightRatiosAndTheirEvenSplitWithoutATotal)
{
    VQCOMBHEAD head;
    std::vector<VQCOMBDETAIL> rows(3);
    rows[0].weight = 3;
    rows[1].weight = 1;
    // A negative weight is left out of the total, 3 + 1 = 4, and gets a ratio of 0, so the ratios
    // still add up to 1.
    rows[2].weight = -1;
    CalcWeightRatio(head, rows);
    EXPECT_DOUBLE_EQ(head.weightTotal, 4);
    EXPECT_DOUBLE_EQ(rows[0].weightRatio, 0.75);
    EXPECT_DOUBLE_EQ(rows[2].weightRatio, 0);
    for (auto& row : rows)
        row.weight = 0;
    // With a total of 0 there is nothing to divide by, so the three rows share evenly.
    CalcWeightRatio(head, rows);
    EXPECT_DOUBLE_EQ(rows[1].weightRatio, 1.0 / 3);
}

// Quote sources that answer the same for any code. The lambdas hold copies of the list and the
// price, so they stay valid on the builder's thread after this function has returned.
SystemBasketSources Sources(std::vector<quotes::VQETFComponent> components, double previousClose)
{
    return {
        .etfList =
            [components](std::string_view, std::string_view) {
                quotes::VQETFCreationRedemptionList list;
                list.components = components;
                return std::optional(list);
            },
        .previousClose =
            [previousClose](std::string_view) { return std::optional(std::pair(std::string("SH"), previousClose)); },
    };
}

TEST(SystemBaskets, AmountsBecomeWeightRatios)
{
    // 30 shares at 10 yuan are 300 and the substitution amount is 700, so the ratios are 300 and
    // 700 of 1,000.
    const auto basket = BuildSystemBasket(
        kSystemBaskets[0],
        Sources({{.code = "600000", .quantity = 30}, {.code = "159901", .quantity = 0, .substitutionAmount = 700}}, 10),
        20260302, 100000);
    ASSERT_TRUE(basket);
    EXPECT_EQ(+basket->head.id, kCsi300BasketId);
    EXPECT_EQ(+basket->head.kind, COMB_KIND_SYSTEM_WEIGHT);
    EXPECT_EQ(basket->head.name, "沪深300组合");
    ASSERT_EQ(basket->rows.size(), 2u);
    EXPECT_DOUBLE_EQ(basket->rows[0].weightRatio, 0.3);
    EXPECT_DOUBLE_EQ(basket->rows[1].weightRatio, 0.7);
    // A member that the list names twice is one row with both amounts.
    const auto twice = BuildSystemBasket(kSystemBaskets[1],
                                         Sources({{.code = "600000", .quantity = 20},
                                                  {.code = "600016", .quantity = 50},
                                                  {.code = "600000", .quantity = 10}},
                                                 10),
                                         20260302, 100000);
    ASSERT_TRUE(twice);
    ASSERT_EQ(twice->rows.size(), 2u);
    // 20 + 10 shares at 10 yuan are 300, beside 500 for 600016: 300 / 800 = 0.375.
    EXPECT_DOUBLE_EQ(twice->rows[0].weight, 300);
    EXPECT_EQ(+twice->rows[0].quantity, 30);
    EXPECT_DOUBLE_EQ(twice->rows[0].weightRatio, 0.375);
    EXPECT_EQ(+twice->head.memberCount, 2);
    // Without prices the list cannot be weighed; nothing is built rather than ratios that are not numbers.
    EXPECT_FALSE(BuildSystemBasket(kSystemBaskets[0], Sources({{.code = "600000", .quantity = 30}}, 0), 0, 0));
    // Here the price is there but the amounts are 0, which leaves the same total of 0.
    EXPECT_FALSE(BuildSystemBasket(kSystemBaskets[0], Sources({{.code = "1", .substitutionAmount = 0}}, 1), 0, 0));
}

/// Sources that have no ETF list: the builder keeps retrying, an hour apart.
const SystemBasketSources kNoLists{
    .etfList = [](std::string_view, std::string_view) { return std::optional<quotes::VQETFCreationRedemptionList>(); }};
// An hour is far longer than a test runs, so no second attempt can happen by itself.
constexpr BuildRetry kHourly{.interval = std::chrono::hours(1), .quickInterval = std::chrono::hours(1)};

TEST(SystemBaskets, TheRetryStopsAtOnceWhenAsked)
{
    CombStore store(COMB_TYPE_SYSTEM, DataRoot() / "system", {});
    SystemBasketBuilder builder(store, kNoLists, kHourly);
    builder.Start();
    // The first attempt has failed already, and the builder is waiting for the next one.
    EXPECT_TRUE(builder.Retrying());
    const auto start = std::chrono::steady_clock::now();
    builder.Stop();
    // The wait lasts an hour, so Stop can only be this quick if it wakes the waiting thread.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_FALSE(builder.Retrying());
}

// The system store's loader starts the builder, while the window thread may be stopping it as the terminal ends.
TEST(SystemBaskets, AStartOnAnotherThreadAsTheBuilderStopsLeavesNoRetryRunning)
{
    CombStore store(COMB_TYPE_SYSTEM, DataRoot() / "system", {});
    SystemBasketBuilder builder(store, kNoLists, kHourly);
    // Start and Stop may run in either order here, and both orders must end without a retry. The
    // thread is joined before the builder it refers to is destroyed.
    std::thread loader([&builder] { builder.Start(); });
    builder.Stop();
    loader.join();
    EXPECT_FALSE(builder.Retrying());
    builder.Start();
    EXPECT_FALSE(builder.Retrying()) << "a start after the stop begins nothing";
}

TEST(SystemBaskets, AreBuiltAsSoonAsTheQuotesAreConnectedNotOnlyAtTheNextRetry)
{
    CombStore store(COMB_TYPE_SYSTEM, DataRoot() / "system", {});
    // Declared before the builder, whose thread reads it through the lambda, so it outlives that
    // thread.
    std::atomic<bool> connected = false;
    SystemBasketSources sources = Sources({{.code = "600000", .quantity = 30}}, 10);
    sources.quotesReady = [&connected] { return connected.load(); };
    // Both retry intervals are an hour; the 10 ms poll for the connection is all that can build
    // the baskets within this test.
    SystemBasketBuilder builder(store, sources,
                                {.interval = std::chrono::hours(1),
                                 .quickInterval = std::chrono::hours(1),
                                 .readyPoll = std::chrono::milliseconds(10)});
    builder.Start();
    EXPECT_TRUE(builder.Retrying());
    // The lists and prices would be available, but they are not used until the quotes are ready.
    EXPECT_FALSE(store.Find(kCsi300BasketId));
    connected = true;
    // Waits for at most 1,000 x 10 ms, about 10 seconds, and ends early once the builder is done;
    // a failure then shows below instead of hanging the test.
    for (int wait = 0; wait < 1000 && builder.Retrying(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(store.Find(kCsi300BasketId));
    EXPECT_TRUE(store.Find(kSse50BasketId));
    EXPECT_FALSE(builder.Retrying());
}

TEST(SystemBaskets, AListMissingJustAfterConnectingIsAskedForAgainSoon)
{
    CombStore store(COMB_TYPE_SYSTEM, DataRoot() / "system", {});
    SystemBasketSources sources = Sources({{.code = "600000", .quantity = 30}}, 10);
    // The first list is refused, as while another list is being fetched.
    std::atomic<int> asked = 0;
    // The old function is captured before the assignment replaces it, so later calls still get the
    // real list. The counter is atomic because the builder may ask from its own thread.
    sources.etfList = [&asked, list = sources.etfList](std::string_view code, std::string_view market) {
        return ++asked == 1 ? std::nullopt : list(code, market);
    };
    // Only the quick interval is short, so a builder that waited for the ordinary one would not
    // finish in time.
    SystemBasketBuilder builder(store, sources,
                                {.interval = std::chrono::hours(1), .quickInterval = std::chrono::milliseconds(10)});
    builder.Start();
    for (int wait = 0; wait < 1000 && builder.Retrying(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(store.Find(kCsi300BasketId));
    EXPECT_FALSE(builder.Retrying());
}

}  // namespace
}  // namespace tt::baskets
