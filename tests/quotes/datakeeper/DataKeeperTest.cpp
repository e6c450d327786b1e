// The data maintenance through the real plug-ins against the practice market: the sheet's tabs and lock, a
// download, an export, a delete and the import of the export, and an edited bar.

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartPane.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/Resource.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/History.h"
#include "practice/market/TradingTime.h"
#include "quotes/datakeeper/BarEditor.h"
#include "quotes/datakeeper/DataResource.h"
#include "quotes/datakeeper/DataSheet.h"
#include "quotes/datakeeper/DownloadPlan.h"
#include "quotes/datakeeper/JobPages.h"
#include "quotes/datakeeper/Pages.h"
#include "quotes/feedwire/api/TeleDataFiles.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Upkeep.h"
#include "support/terminal/LiveTerminal.h"

#include <gmock/gmock.h>

#include <set>

// Last: the words that Qt takes for its own would clash with the names of the headers above.
#include "platform/ui/QtBridge.h"

#include <QProgressBar>

namespace tt::datakeeper {
namespace {

using testing::ElementsAre;

// These two name the security that most of the tests work on. kMarket is also compared with
// MarketChoice::flag, so it has to be spelled exactly as a market row's flag, or the index
// searches below run off the end of the list.
constexpr std::string_view kCode = "000001", kMarket = "SZ";

// The fixture for the tests that need a running terminal. Each test gets a fresh one with the
// practice market behind it, and its body starts after the constructor has waited for a first
// quote of 000001.
class DataKeeperTest : public test::UiTest {
protected:
    DataKeeperTest()
    {
        // The member terminal is built before this body runs, so the quote plug-in is already
        // there to be asked. A timeout counts as a non-fatal failure: the test body still runs
        // after it, and later failures may then merely follow from the missing quote.
        EXPECT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode(kCode, kMarket).has_value(); }, 30000));
    }

    // Reads back what the history answers now, in date order with the oldest bar first. The last
    // bar can be today's, which is made from the live quote and is not stored, so tests that need
    // a stored bar take the one before the last.
    static std::vector<analysisdata> DayBars() { return quotes::ReadDayBars(kCode, kMarket, kMaxBars); }

    /// Ticks the market SZ alone.
    static void ChooseSz(std::vector<MarketChoice>& markets)
    {
        // Every choice is overwritten, so ticks set earlier are lost. In a list without an SZ row
        // nothing would stay ticked.
        for (MarketChoice& choice : markets)
            choice.checked = choice.flag == kMarket;
    }

    // Starts the page's job and waits for its end. True means that the page is idle again, not
    // that the job succeeded: a page that refuses to start is idle at once, so callers check
    // StatusText() afterwards. The page must be idle before the call, since a press on a running
    // job can interrupt it.
    [[nodiscard]] bool RunJob(JobPage& page)
    {
        page.PressStart();
        return WaitUntil([&] { return !page.IsRunning(); }, 30000);
    }

    /// Fetches the day bars of 000001 through the download page.
    [[nodiscard]] bool Download(CPropPage_AddData& page)
    {
        // The page's fields are set directly instead of through its controls, and StartDownload()
        // reads them. If it refuses to start, the && returns false at once and there is no wait.
        page.mode = CPropPage_AddData::BySecurity;
        page.entry = "sz000001";
        page.kinds = {1, 0, 1, 0};
        return page.StartDownload() && WaitForDownload(page);
    }

    /// Waits until the page has finished, for as long as its status moves on. The server makes a file of a whole
    /// market's minutes when it is asked for, and the history comes a day at a time: under load or the address
    /// checker either takes minutes. A download whose status stands still for a minute has stalled.
    [[nodiscard]] bool WaitForDownload(CPropPage_AddData& page)
    {
        // The status is copied before the wait, because comparing the page's field with itself
        // would not show a change. A change begins a new round with a full minute: a status that
        // moves after 50 seconds and again 50 seconds later passes, though 100 seconds have gone
        // by.
        while (page.IsRunning()) {
            const std::string shown = page.status;
            if (!WaitUntil([&] { return !page.IsRunning() || page.status != shown; }, 60000)) {
                // The failure is added here because only this place still knows the text at which
                // the status stood. The false then lets the caller's ASSERT_TRUE end the test
                // instead of going on with half a history.
                ADD_FAILURE() << "the download stood still at: " << shown;
                return false;
            }
        }
        return true;
    }

    // The other plug-ins are listed by name, while the module under test is handed over through
    // its entry function. As a data member with an initializer this is ready before the
    // constructor's body, which depends on it.
    test::LiveTerminal terminal{*this,
                                {.plugins = {"QuoteHub", "AnalysisCharts", "ChartKernel", "FormulaStore"},
                                 .ownPlugin = GetResourceClasses_DLL}};
};

// Covers how the constructor's two flags choose the tabs, and the lock: with both flags false the
// sheet has ten tabs, with both true six, without 清盘处理, 历史行情, 数据修复 and 历史数据.
TEST_F(DataKeeperTest, TheSheetHasItsTabsByModeAndStaysWhileAPageIsLocked)
{
    // ElementsAre compares order and exact text. The blank at the end of 当日走势 belongs to the
    // caption, so trimming it on either side breaks the match.
    EXPECT_THAT(CVQDataCtrl_PropSheet(false, false).Captions(),
                ElementsAre("代码维护", "清盘处理", "当日走势 ", "数据下载", "数据删除", "数据导入", "数据导出",
                            "历史行情", "数据修复", "历史数据"));
    EXPECT_THAT(CVQDataCtrl_PropSheet(true, true).Captions(),
                ElementsAre("代码维护", "当日走势 ", "数据下载", "数据删除", "数据导入", "数据导出"));

    CVQDataCtrl_PropSheet sheet(true, false);
    sheet.ShowModeless(&Host());
    ASSERT_TRUE(sheet.GetSafeHwnd());
    EXPECT_TRUE(Shows(sheet, "TradeTerm")) << "the label left of the buttons";
    // Both usual ways out are tried while the lock holds, the Escape key and the OK command, and
    // the window must survive both. The unlock has to come before the next command, which turns
    // the sheet to the import tab.
    sheet.SendCommand(ID_SHEET_LOCK);
    Press(VK_ESCAPE);
    sheet.SendCommand(IDOK);
    EXPECT_TRUE(sheet.GetSafeHwnd()) << "a locked sheet stays";
    sheet.SendCommand(ID_SHEET_UNLOCK);
    sheet.SendCommand(ID_SHEET_SHOW_RESTORE);
    EXPECT_EQ(sheet.Captions()[sheet.GetActiveIndex()], "数据导入");
}

// Commands reach the plug-in by resource name and number here, the way other modules send them.
// The third argument chooses the kind of sheet: 0 asks for the modal one, 1 for the one that stays
// open beside the terminal.
TEST_F(DataKeeperTest, TheResourceOpensOneSheetOfEachKindAndIgnoresOtherCommands)
{
    constexpr std::string_view kResource = "VQDataCtrl";
    // A command number that the resource does not handle answers 1, like a command carried out. An
    // answer of 0 is left for a known command that could not be done, as the test without the data
    // service shows.
    EXPECT_EQ(GetResourceData(kResource, 99).Int(), 1);

    // A modal request from another window while the modal sheet runs opens no second one over it.
    int modalSheets = 0;
    // Starts at a value that is neither answer, so the 1 expected below can come from the nested
    // call and from nowhere else.
    std::int64_t nestedAnswer = -1;
    AnswerModal([&](CWnd&) {
        ++modalSheets;
        nestedAnswer = GetResourceData(kResource, DATACTRL_OPEN_SHEET, 0).Int();
    });
    // This second handler waits for a window that must not come. If the nested request opened
    // another modal sheet, the handler would answer it and the count would be 2 instead of 1.
    AnswerModal([&](CWnd&) { ++modalSheets; });
    EXPECT_EQ(GetResourceData(kResource, DATACTRL_OPEN_SHEET, 0).Int(), 1);
    EXPECT_EQ(modalSheets, 1);
    EXPECT_EQ(nestedAnswer, 1);

    // Both calls answer 1, so the answers cannot tell opening from showing again. The count of
    // window titles does: a second sheet would put the same title in the list twice.
    EXPECT_EQ(GetResourceData(kResource, DATACTRL_OPEN_SHEET, 1).Int(), 1);
    EXPECT_EQ(GetResourceData(kResource, DATACTRL_OPEN_SHEET, 1).Int(), 1);
    const auto titles = ShownWindowTitles();
    EXPECT_EQ(std::ranges::count(titles, "分析数据管理"), 1) << "the second command shows the open sheet";
}

/// Without the quote data service, which every page works through.
class DataKeeperAloneTest : public test::UiTest {};

// This fixture starts no terminal, so no plug-in has registered anything. The commands go to a
// resource object built here, because there is no registered one to find by name.
TEST_F(DataKeeperAloneTest, WithoutTheQuoteDataServiceTheResourceOpensNothingAndSaysSo)
{
    // The premise of the whole test. If the service were present, the refusals below would mean
    // nothing, so the test ends here in that case.
    ASSERT_EQ(GetResourceClass(quotes::kDataService), nullptr);
    CVQResource_DataCtrl resource;
    const VQStockCode_Packet security{};
    // The moment goes to the command as a plain pointer to two integers, the date first. The array
    // has to live until the call returns.
    const std::array<std::int32_t, 2> moment{20261231, 0};
    EXPECT_EQ(resource.ResourceData({.id = DATACTRL_OPEN_SHEET, .wParam = 1}).Int(), 0);
    EXPECT_EQ(resource.ResourceData({.id = DATACTRL_OPEN_SHEET, .wParam = 0}).Int(), 0);
    EXPECT_EQ(
        resource.ResourceData({.id = DATACTRL_EDIT_DAY_DATA, .wParam = &security, .lParam = 6, .buffer = moment.data()})
            .Int(),
        0);
    // One notice for each of the three refused commands, whichever it was. The unknown command
    // follows after the count: it needs no service and answers 1 as usual.
    EXPECT_EQ(std::ranges::count(Notices(), std::string(kNoDataService)), 3);
    EXPECT_EQ(resource.ResourceData({.id = 7}).Int(), 1);
}

// One long round trip in which each step needs the one before it: download, export to a file,
// delete from the history, import the file, compare. The bars read after the download are the
// measure for the end.
TEST_F(DataKeeperTest, ADownloadedHistoryIsExportedDeletedAndImportedBackWhole)
{
    CVQDataCtrl_PropSheet sheet(false, false);
    sheet.ShowModeless(&Host());
    // FindPage gives a page that belongs to the sheet, so these references are good for as long as
    // the sheet lives. The sheet is modeless because a modal one would keep control until it is
    // closed.
    auto& download = *sheet.FindPage<CPropPage_AddData>();
    ASSERT_TRUE(Download(download));
    EXPECT_EQ(download.status, "下载完成！");
    const std::vector<analysisdata> before = DayBars();
    // A floor that keeps the round trip meaningful: with next to no bars, the later comparisons
    // would pass without showing much.
    ASSERT_GT(before.size(), 20u);

    auto& backup = *sheet.FindPage<CPropPage_DataBackup>();
    ClickText(sheet, "数据导出");
    for (const std::string_view kind : {"日线", "30分钟线", "1分钟线", "Tick"})
        EXPECT_TRUE(Shows(sheet, kind)) << "the kinds of bars, as a backup names them: " << kind;
    EXPECT_FALSE(Shows(sheet, "30分钟数据"));
    backup.kind = 0;
    // The page keeps the market as an index into its own list, not as a market number, hence the
    // search by flag. For a flag that is not listed the result would be the list's size, one past
    // its end.
    backup.market =
        static_cast<int>(std::ranges::find(backup.markets, kMarket, &MarketChoice::flag) - backup.markets.begin());
    backup.from = 19900102;
    backup.to = Clock::Today();
    // The page adds folder and extension itself: the base name SZ900102 with kind 0 becomes
    // SZ900102.bdy, in the data box folder until another folder is chosen.
    backup.baseName = "SZ900102";
    EXPECT_EQ(backup.TargetFile(), DataBoxFolder() / "SZ900102.bdy");
    // A folder of the user's choice, named in a roundabout way; a missing one is refused.
    const Path box = std::filesystem::canonical(DataRoot()) / "mybox";
    ASSERT_TRUE(CreateFolder(box));
    // Answers are queued before the call that raises the box, since the box is modal and the call
    // does not return until it is answered. The refusal of the missing folder needs this one.
    AnswerBox(IDOK);
    EXPECT_FALSE(backup.UseFolder(box / "missing"));
    // The folder is given as mybox/../mybox, yet the target file below must be equal to the short
    // path. The page therefore resolves the name before keeping it, which is also why box was
    // built from the canonical root.
    ASSERT_TRUE(backup.UseFolder(box / ".." / "mybox"));
    const Path file = backup.TargetFile();
    EXPECT_EQ(file, box / "SZ900102.bdy");
    // RunJob is not used here because the lock has to be looked at between start and end. Right
    // after the press the job is still under way, and the sheet must already be locked.
    backup.PressStart();
    EXPECT_TRUE(sheet.IsLocked()) << "the sheet waits for the job";
    ASSERT_TRUE(WaitUntil([&] { return !backup.IsRunning(); }, 30000));
    EXPECT_FALSE(sheet.IsLocked());
    EXPECT_EQ(backup.StatusText(), "导出完毕！");
    ASSERT_TRUE(FileExists(file));

    auto& remove = *sheet.FindPage<CPropPage_DeleData>();
    remove.days = 1;
    remove.from = 19900102;
    remove.to = Clock::Today();
    ChooseSz(remove.markets);
    // Yes to the confirmation that the deletion raises. Its text is checked afterwards through
    // Boxes(), where the last box shown stands at the back.
    AnswerBox(IDYES);
    ASSERT_TRUE(RunJob(remove));
    EXPECT_EQ(remove.StatusText(), "删除完毕！");
    EXPECT_EQ(Boxes().back().text, "数据删除为不可恢复的，确定要删除吗？");
    // Fewer bars, not none, is what can be expected: today's bar comes from the live quote and can
    // be there again although the stored history is gone.
    EXPECT_LT(DayBars().size(), before.size());

    // A link in the folder is not followed: only the folder's own files are listed, and deleted after import.
    std::filesystem::create_symlink(file, box / "SZ900103.bdy");
    auto& restore = *sheet.FindPage<CPropPage_DataRestore>();
    ASSERT_TRUE(restore.UseFolder(box));
    // One row, although the folder holds two names: the link SZ900103.bdy is left out. The list
    // shows names in lower case, so SZ900102.bdy on disk appears as sz900102.bdy.
    ASSERT_EQ(restore.Rows().size(), 1u);
    EXPECT_EQ(restore.Rows()[0].name, "sz900102.bdy");
    EXPECT_EQ(restore.Rows()[0].type, "日线(备份)");
    EXPECT_THAT(restore.Rows()[0].size, testing::EndsWith("K"));
    // With removeAfter set, a file that was imported in full is deleted. The list is read again
    // after the job, so both the file and its row must be gone.
    restore.removeAfter = 1;
    restore.OnSelectAll(true);
    ASSERT_TRUE(RunJob(restore));
    EXPECT_EQ(restore.StatusText(), "导入完毕！");
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(restore.Rows().empty());
    const std::vector<analysisdata> after = DayBars();
    // This has to end the test on a difference, because the loop below indexes both lists with the
    // same n.
    ASSERT_EQ(after.size(), before.size());
    // Today's bar follows the market, which may have moved meanwhile.
    for (std::size_t n = 0; n < before.size(); ++n) {
        if (before[n].date == Clock::Today())
            continue;
        EXPECT_EQ(after[n].close, before[n].close) << after[n].date;
    }
}

// Six files go into one folder, and the page must list three of them by looking into the files and
// not just at their extensions. Then one listed file is imported and another is refused.
TEST_F(DataKeeperTest, TheImportListsEachKindByItsHeadAndStoresADayViewFile)
{
    const Path box = DataRoot() / "import";
    ASSERT_TRUE(CreateFolder(box));
    constexpr int kDay = 19950103;
    // The day stands in the head as first and last date and again in the record. The date column
    // of the list and the stored bar are both checked against it.
    DayView view{.market = kMarket, .firstDate = kDay, .lastDate = kDay};
    view.records.push_back({.shortCode = kCode,
                            .date = kDay,
                            .open = 10000,
                            .high = 11000,
                            .low = 9000,
                            .close = 10500,
                            .volumeLow = 1000,
                            .amountLow = 100000});
    feed::TeleFileHead transfer{.market = kMarket, .date = 20090504};
    // A bare head filled up to 1536 bytes, which the list must show as 1.50K, as 1536 / 1024 =
    // 1.5. The date expected in the list comes from the head, so the content after it does not
    // matter here.
    Bytes transferBytes = ToBytes(BytesOf(transfer));
    transferBytes.resize(1536);
    DayView empty = view;
    empty.records.clear();
    // Listed are the day view with a record, the older tick file and the trades. Left out are the
    // day view that counts no record, the file cut to 60 bytes and the one whose head does not fit
    // its extension. The names mix upper and lower case on purpose: the list shows them lowered.
    const std::pair<std::string, Bytes> files[] = {
        {"SZ950103.DDV", PackDayView(view)},
        {"empty.ddv", PackDayView(empty)},  // counts no record
        {"older.tlk", transferBytes},
        {"short.tlk", Bytes(transferBytes.begin(), transferBytes.begin() + 60)},  // no room for its date
        {"noise.bdy", transferBytes},                                             // no backup head
        {"trades.tls", Bytes{1, 2, 3}},                                           // listed whatever it holds
    };
    for (const auto& [name, bytes] : files)
        ASSERT_TRUE(ReplaceFile(box / name, bytes)) << name;

    CVQDataCtrl_PropSheet sheet(false, false);
    sheet.ShowModeless(&Host());
    auto& restore = *sheet.FindPage<CPropPage_DataRestore>();
    ASSERT_TRUE(restore.UseFolder(box));
    // Each row becomes one text with bars between its columns, so a mismatch shows the whole row
    // at once. It is a function because the rows belong to the page and change whenever the folder
    // is read again.
    const auto shown = [&] {
        std::vector<std::string> rows;
        for (const auto& row : restore.Rows())
            rows.push_back(Format("%s|%s|%s|%s|%s", row.name, row.type, row.dates, row.size, row.flag));
        return rows;
    };
    // The size is worked out from the packed bytes instead of being written down, so the check
    // holds when the layout of the record changes.
    const std::string ddvSize = Format("%4.2fK", static_cast<double>(PackDayView(view).size()) / 1024);
    // The rows come in order of name, and the row numbers used below rely on that: 0 is older.tlk,
    // 1 is sz950103.ddv, 2 is trades.tls. The trades have no date to show, and their three bytes
    // round to 0.00K.
    EXPECT_THAT(shown(), ElementsAre("older.tlk|Tick(启衡传送)|2009.05.04|1.50K|9",
                                     "sz950103.ddv|日线(新备份)|1995.01.03|" + ddvSize + "|10",
                                     "trades.tls|逐笔成交||0.00K|11"));
    EXPECT_TRUE(restore.List().GetCheckedRecords().empty()) << "nothing is ticked until the user ticks it";

    // The day-view file alone, kept: its day is stored, and the ticks are given back after the list is read again.
    restore.removeAfter = 0;
    restore.List().SetCheck(1, true);
    ASSERT_TRUE(RunJob(restore));
    EXPECT_EQ(restore.StatusText(), "导入完毕！");
    const std::vector<analysisdata> stored = DayBars();
    EXPECT_NE(std::ranges::find(stored, kDay, &analysisdata::date), stored.end());
    // The file was kept, so reading the folder again gives the same three rows. The tick must be
    // on row 1 once more, although the list was filled anew.
    ASSERT_EQ(restore.Rows().size(), 3u);
    EXPECT_THAT(restore.List().GetCheckedRecords(), ElementsAre(1));

    // A file of the older tick layout cannot be read: the page says so and keeps it.
    restore.OnSelectAll(false);
    // The tick that came back on row 1 has just been cleared. Otherwise the day-view file would be
    // imported a second time and, with removeAfter now 1, deleted.
    restore.List().SetCheck(0, true);
    restore.removeAfter = 1;
    ASSERT_TRUE(RunJob(restore));
    // Deletion depends on a complete import, not on removeAfter alone. The option is on here, and
    // the file must still be there because its ticks could not be read.
    EXPECT_EQ(restore.StatusText(), "older.tlk未能完整导入，文件已保留！");
    EXPECT_TRUE(FileExists(box / "older.tlk"));
}

// The period mode asks for whole market files, one for each day and market, and turns them into
// history. The period ends on a trading day before the market's current date and begins three
// calendar days earlier, so it can take in days without a file.
TEST_F(DataKeeperTest, APeriodsFilesOfTwoMarketsAreFetchedDayByDayAndTranslatedIntoTheHistory)
{
    // The market's last day before its current one, and the calendar days before it.
    const int last = practice::LatestTradingDate(AddDays(quotes::GetMarketDate(kMarket), -1),
                                                 practice::Calendar::Mainland),
              first = AddDays(last, -3);
    CVQDataCtrl_PropSheet sheet(false, false);
    sheet.ShowModeless(&Host());
    auto& page = *sheet.FindPage<CPropPage_AddData>();
    page.mode = CPropPage_AddData::ByPeriod;
    page.from = first;
    page.to = last;
    page.kinds = {1, 0, 1, 0};
    // Every box is set, not just the two wanted ones, because a market ticked by default would add
    // its own files and upset the count below.
    for (MarketChoice& choice : page.markets)
        choice.checked = choice.flag == "SZ" || choice.flag == "SH";
    ASSERT_TRUE(page.StartDownload());
    EXPECT_TRUE(sheet.IsLocked());
    // From three days back up to the last day makes four dates, both ends included. Two markets
    // then give 2 * 4 = 8 items in the plan, days without trading among them.
    const std::vector<int> days = PeriodDates(first, last);
    ASSERT_EQ(page.Plan().Size(), 2 * days.size()) << "a file a calendar day and market";
    EXPECT_EQ(page.Plan().Items().front().date, last) << "from the last day back";
    ASSERT_TRUE(WaitForDownload(page));
    EXPECT_EQ(page.status, "下载并转换完成！");
    EXPECT_FALSE(sheet.IsLocked());

    // Days without trading had no file, and the others went in whole.
    const auto dayBars = DayBars();
    EXPECT_NE(std::ranges::find(dayBars, last, &analysisdata::date), dayBars.end());
    // Gives the days on which minutes are stored, from the first day of the period on. The check
    // that the last day is among them also keeps the loop below from passing on an empty list.
    const std::vector<std::int32_t> minuteDays = quotes::ReadSaveIndex120(kCode, kMarket, first);
    EXPECT_THAT(minuteDays, testing::Contains(last));
    // Checked in one direction: a day with minutes must have a day bar. The reverse is not asked,
    // since the day bars may reach further back than the minutes.
    for (const int date : minuteDays)
        EXPECT_NE(std::ranges::find(dayBars, date, &analysisdata::date), dayBars.end()) << date;
    EXPECT_THAT(quotes::ReadSaveIndex120("600000", "SH", first), testing::Contains(last)) << "both markets";
}

// The plan and its helpers need no terminal, so these tests run without the fixture. An item is
// finished per kind and counts by its security, not by its place in the plan.
TEST(DownloadPlan, CountsAnItemOnceAndListsTheFinishedOfAKindAndMarket)
{
    DownloadPlan plan;
    plan.Add({.code = "000001", .market = "SZ"});
    plan.Add({.code = "600000", .market = "SH"});
    plan.Add({.code = "000001", .market = "SZ"});    // listed twice
    plan.Add({.code = "00000101", .market = "SZ"});  // alike in its first six characters
    // Item 2 is the same security as item 0, so marking it finishes both for Days. Item 3 differs
    // from them in its last two characters and gets Minutes alone: codes are compared whole, not
    // by their first six characters.
    plan.MarkDone(2, Days);
    plan.MarkDone(1, Days);
    plan.MarkDone(3, Minutes);
    EXPECT_TRUE(plan.IsDone(0, Days)) << "the same security";
    EXPECT_FALSE(plan.IsDone(3, Days));
    EXPECT_FALSE(plan.IsDone(0, Minutes));
    // Of the four items, 0 and 2 are one security and count once, 1 belongs to SH, and 3 has
    // finished Minutes but not Days. That leaves one entry.
    const auto finished = plan.FinishedOf(Days, "SZ");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].item->code, "000001");

    // The dates run from the last back to the first with both ends included, as the period
    // download wants them. The cases cross a leap day and a year's end, and a period whose end
    // lies before its start gives no dates.
    EXPECT_THAT(PeriodDates(20240228, 20240301), ElementsAre(20240301, 20240229, 20240228));
    EXPECT_THAT(PeriodDates(20231231, 20240101), ElementsAre(20240101, 20231231));
    EXPECT_TRUE(PeriodDates(20240102, 20240101).empty());
    // The path is put together from market, year and a six-digit date: SZ and 20261225 become
    // SZ2026 and SZ261225. With 0 as the last argument one path is asked for; with 2 there are
    // two, the one under data2 first, each led by a semicolon.
    EXPECT_EQ(PastDayFileRequest(Minutes, "SZ", 20261225, 0), "..\\data\\teledata\\SZ\\SZ2026\\SZ261225.tl1");
    EXPECT_EQ(PastDayFileRequest(Days, "SH", 20260105, 2),
              ";..\\data2\\viewdata\\SH\\SH2026\\SH260105.ddv;..\\data\\viewdata\\SH\\SH2026\\SH260105.ddv");
}

// AnswerBringsData decides from the server's last word whether anything was there to fetch. The
// same command can mean either, so the kind of download and the fields of the notice decide
// together.
TEST(DownloadPlan, AnAnswerOfNothingIsNoData)
{
    using quotes::AnswerNotice;
    // Fields that a case leaves out are zero, empty or false. For bars the total decides, even
    // when nothing new arrived. For minutes and ticks of a security the date decides: a total of
    // 100 without a date is the closing notice and brings no data.
    const struct {
        std::uint32_t command;
        AnswerNotice notice;
        DownloadKind kind;
        bool marketFiles;
        bool data;
    } cases[] = {
        // Bars: what the server holds, though all of it may be here already; a relay without history holds none.
        {quotes::FEED_NOTICE_DONE, {.total = 240, .first = 0, .complete = true}, Days, false, true},
        {quotes::FEED_NOTICE_DONE, {.total = 0, .first = 0, .complete = true}, Days, false, false},
        {quotes::FEED_NOTICE_DONE, {.total = 0, .first = 0, .complete = true}, Minute30, false, false},
        {quotes::FEED_NOTICE_PARTIAL, {.total = 240, .first = 100}, Days, false, true},
        {quotes::FEED_NOTICE_NOT_FOUND, {.complete = true}, Days, false, false},
        // Minutes and ticks: a stored day, and the last word that no day is left.
        {quotes::FEED_NOTICE_DONE, {.date = 20261230, .total = 100, .first = 100}, Minutes, false, true},
        {quotes::FEED_NOTICE_DONE, {.total = 100, .first = 100, .complete = true}, Ticks, false, false},
        // A market's file, fetched or missing.
        {quotes::FEED_NOTICE_DONE, {.text = "..\\data\\teledata\\sz\\sz2026\\sz261230.tl1"}, Minutes, true, true},
        {quotes::FEED_NOTICE_NOT_FOUND, {}, Minutes, true, false},
    };
    for (const auto& [command, notice, kind, marketFiles, data] : cases)
        EXPECT_EQ(AnswerBringsData(command, notice, kind, marketFiles), data)
            << command << " kind " << kind << " total " << notice.total << " complete " << notice.complete;
}

// Joins two outcomes of StartDownload(): a run that is finished leaves a full bar, and an entry
// that cannot be a security is refused with a box before the page starts to run.
TEST_F(DataKeeperTest, ADownloadThatFinishesFillsTheBarAndAWrongCodeIsSaidBeforeAnythingIsAsked)
{
    CVQDataCtrl_PropSheet sheet(false, false);
    sheet.ShowModeless(&Host());
    auto& page = *sheet.FindPage<CPropPage_AddData>();
    // The page's one bar, as the user sees it: how far the run got, of how much.
    const auto bar = [&] {
        // Pending messages are handled first, so the widget shows the page's latest state. Without
        // a bar the pair is -1 and -1, which fails the comparison plainly instead of following a
        // null pointer.
        Pump();
        const auto* shown = platform::WidgetOf(&page)->findChild<QProgressBar*>();
        return shown ? std::pair{shown->value(), shown->maximum()} : std::pair{-1, -1};
    };
    ASSERT_TRUE(Download(page));
    EXPECT_EQ(page.status, "下载完成！");
    // Two kinds of data were ticked, yet the bar counts to 1: it measures securities, and one was
    // asked for.
    EXPECT_EQ(bar(), std::pair(1, 1));

    // A code that no market knows, and one that is no code at all, are said to be wrong before anything is asked.
    page.kinds = {1, 0, 0, 0};
    // One entry has the prefix of a real market with a code unknown there, the other fits no
    // market. The box quotes the entry in capitals, so sz999998 is expected as SZ999998.
    for (const std::string_view entry : {"sz999998", "XX123"}) {
        page.entry = entry;
        AnswerBox(IDOK);
        EXPECT_FALSE(page.StartDownload()) << entry;
        EXPECT_FALSE(page.IsRunning());
        // Ends the test when no box came up, because back() on an empty list is undefined.
        ASSERT_FALSE(Boxes().empty());
        EXPECT_THAT(Boxes().back().text, testing::StartsWith("证券代码" + ToUpper(entry) + "错误")) << entry;
    }
}

// An empty result is reported as such and not as a success, and no file with a head and nothing
// behind it stays in the folder.
TEST_F(DataKeeperTest, AnExportThatFindsNothingSaysSoAndLeavesNoFile)
{
    CVQDataCtrl_PropSheet sheet(false, false);
    sheet.ShowModeless(&Host());
    auto& backup = *sheet.FindPage<CPropPage_DataBackup>();
    backup.kind = 3;  // no ticks are stored of past days
    backup.from = backup.to = 19950103;
    ASSERT_TRUE(RunJob(backup));
    EXPECT_EQ(backup.StatusText(), "没有可导出的数据，未生成文件！");
    EXPECT_FALSE(FileExists(backup.TargetFile()));
}

// The folder may change between its choice and the start of the export. The job has to cope when
// it runs: a missing folder is made again, while one that cannot be made ends in a message and an
// unlocked sheet.
TEST_F(DataKeeperTest, AnExportIntoAFolderThatVanishedMakesItAgainAndOneThatCannotBeWrittenSaysSo)
{
    CVQDataCtrl_PropSheet sheet(false, false);
    sheet.ShowModeless(&Host());
    ASSERT_TRUE(Download(*sheet.FindPage<CPropPage_AddData>()));
    auto& backup = *sheet.FindPage<CPropPage_DataBackup>();
    backup.market =
        static_cast<int>(std::ranges::find(backup.markets, kMarket, &MarketChoice::flag) - backup.markets.begin());
    backup.from = 19900102;
    backup.to = Clock::Today();
    const Path box = std::filesystem::canonical(DataRoot()) / "gone";
    ASSERT_TRUE(CreateFolder(box));
    ASSERT_TRUE(backup.UseFolder(box));
    // This removes a folder only if it is empty, which holds here since nothing has been exported
    // into it yet. The page still keeps the chosen name.
    std::filesystem::remove(box);
    ASSERT_TRUE(RunJob(backup));
    EXPECT_EQ(backup.StatusText(), "导出完毕！");
    EXPECT_TRUE(FileExists(backup.TargetFile())) << "in the folder shown";

    // In place of the folder, a file: nothing can be written below it.
    std::filesystem::remove_all(box);
    // A plain file now has the folder's name, so neither the folder nor anything below it can be
    // created. Its four bytes are the measure for whether the export touched it.
    ASSERT_TRUE(ReplaceFile(box, Bytes(4, 0)));
    ASSERT_TRUE(RunJob(backup));
    EXPECT_THAT(backup.StatusText(), testing::StartsWith("无法写入备份文件")) << backup.StatusText();
    EXPECT_FALSE(sheet.IsLocked());
    EXPECT_EQ(ReadFile(box)->size(), 4u) << "what was in the way is left alone";
    EXPECT_GT(DayBars().size(), 20u) << "the history stays";
}

// Clearing takes away the running day of the ticked markets. Three things are kept apart: SZ's
// ticks go and come back from the feed, SH's ticks stay, and the past day bars are not touched.
TEST_F(DataKeeperTest, AClearingEmptiesTodayOfTheChosenMarketAloneWhichComesAgain)
{
    // Answers how many ticks of today are held. A security that has no position in the table
    // counts as 0, and the list is new on each call, so earlier ticks do not add up.
    const auto ticksOf = [](std::string_view code, std::string_view market) {
        const StockPosition position = quotes::FillQuoteByCode(code, market, nullptr);
        std::vector<VQTickData_Packet> ticks;
        if (position != kNoPosition)
            quotes::GetTodayTicks(position, ticks);
        return ticks.size();
    };
    // Both markets must have ticks before the clearing. With none in SH, the later check that its
    // count has not shrunk would hold whatever the clearing did.
    ASSERT_TRUE(WaitUntil([&] { return ticksOf(kCode, kMarket) > 0 && ticksOf("600000", "SH") > 0; }, 30000));
    const std::size_t shanghai = ticksOf("600000", "SH");
    CVQDataCtrl_PropSheet sheet(false, false);
    sheet.ShowModeless(&Host());
    ASSERT_TRUE(Download(*sheet.FindPage<CPropPage_AddData>()));
    // Today's bar is made from today's quote, which the clearing takes away.
    const auto pastBars = [] {
        return std::ranges::count_if(DayBars(), [](const analysisdata& bar) { return bar.date < Clock::Today(); });
    };
    const auto history = pastBars();
    ASSERT_GT(history, 20);

    // The page stands by itself under the host window instead of in a sheet. It is given a size
    // and the messages are handled before its text is looked for.
    CPropPage_ClearData page;
    ASSERT_TRUE(page.Create("clear", &Host()));
    page.MoveWindow({0, 0, 640, 400});
    Pump();
    ASSERT_EQ(page.dates.size(), page.markets.size());
    EXPECT_TRUE(std::ranges::all_of(page.dates, [](int date) { return date > 0; })) << "each market has its day";
    EXPECT_TRUE(Shows(page, DateText(page.dates.front(), '.')));
    // Switching everything on and off again shows that both directions reach every row. It also
    // leaves a known state from which SZ alone is ticked.
    page.ChooseAll(true);
    EXPECT_TRUE(std::ranges::all_of(page.markets, [](const MarketChoice& choice) { return choice.checked != 0; }));
    page.ChooseAll(false);
    ChooseSz(page.markets);
    // Both answers are queued ahead, first the Yes, then the OK. ClearChosen() returns when the
    // clearing is over, so the status can be read in the next line without waiting.
    AnswerBox(IDYES);
    AnswerBox(IDOK);
    page.ClearChosen();
    EXPECT_EQ(page.status, "清盘处理完毕");
    // At least as many, not equally many: the practice market goes on and may add ticks to SH
    // meanwhile.
    EXPECT_GE(ticksOf("600000", "SH"), shanghai) << "another market keeps its day";
    EXPECT_EQ(pastBars(), history) << "the history is no day's data";
    EXPECT_TRUE(WaitUntil([&] { return ticksOf(kCode, kMarket) > 0; }, 30000)) << "the market's day comes again";
}

// Follows the bar editor through its three ways to change the history: one bar changed through the
// plug-in's command, rows merged in, and bars removed or moved to another day. After each save the
// history is read again and compared as a whole.
TEST_F(DataKeeperTest, AnEditedBarIsStoredAndTheRestOfTheHistoryStays)
{
    {
        // The sheet lives in its own block, so it is gone before the editor opens. What remains is
        // the downloaded history.
        CVQDataCtrl_PropSheet sheet(false, false);
        sheet.ShowModeless(&Host());
        ASSERT_TRUE(Download(*sheet.FindPage<CPropPage_AddData>()));
    }
    const std::vector<analysisdata> before = DayBars();
    ASSERT_GT(before.size(), 2u);
    // The bar before the last, because the last one is today's and not stored. The copy keeps the
    // old values for the comparison after saving.
    const analysisdata edited = before[before.size() - 2];
    const auto security = quotes::SearchHistoryCode(kCode, kMarket);
    ASSERT_TRUE(security);

    // The handler runs while the command below is still waiting in the editor. The cast to a
    // reference throws if some other window came up, so the wrong dialog cannot be edited by
    // mistake.
    AnswerModal([&](CWnd& window) {
        auto& editor = dynamic_cast<CVQDialog_KDataEdit&>(window);
        EXPECT_EQ(editor.Bars()[editor.Cursor()].date, edited.date) << "the cursor starts on the chart's bar";
        analysisdata changed = editor.Bars()[editor.Cursor()];
        // The low is a price already within the bar's range, so the changed bar stays consistent
        // in itself.
        changed.close = changed.low;
        editor.Change(editor.Cursor(), changed);
        // Accept() asks whether to save because a bar was changed, and the answer has to be
        // waiting by then.
        AnswerBox(IDYES);
        editor.Accept();
    });
    const std::array<std::int32_t, 2> moment{edited.date, 0};
    // The command hands on the editor's own result. Security and moment go as pointers, which is
    // fine because the call is over before either goes out of scope.
    EXPECT_EQ(GetResourceData("VQDataCtrl", 2, &*security, Period::Day, moment.data()).Int(), IDOK);
    EXPECT_EQ(Boxes().back().text, "数据有修改，是否保存?");

    const std::vector<analysisdata> after = DayBars();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[after.size() - 2].close, edited.low);
    EXPECT_EQ(after[after.size() - 2].volume, edited.volume) << "the quantities go back as they came";
    EXPECT_EQ(after[after.size() - 2].amount, edited.amount);
    EXPECT_EQ(after.front().close, before.front().close);

    // Rows from the clipboard: one replaces a listed day, one is a day that was missing.
    CVQDialog_KDataEdit editor(*security, Period::Day, 0, 0);
    // The chart's last bar is today's, from the live quotes: the editor holds the stored ones only.
    ASSERT_EQ(editor.Bars().size(), before.size() - 1);
    // Both are copies of the oldest stored bar. The first keeps its date and so replaces that bar;
    // the second gets a day that is older still and so must be added at the front.
    analysisdata replaced = editor.Bars().front(), added = editor.Bars().front();
    replaced.close = replaced.high;
    added.date = 19950104;
    editor.Merge({replaced, added});
    EXPECT_EQ(editor.Bars().front().date, 19950104) << "kept in date order";
    ASSERT_TRUE(editor.Save());
    const std::vector<analysisdata> merged = DayBars();
    // Two rows were merged but one replaced a bar, so the history grows by one. The added day
    // takes place 0 and pushes the replaced bar to place 1, where its new close is looked up.
    ASSERT_EQ(merged.size(), before.size() + 1);
    EXPECT_EQ(merged[1].close, replaced.high);
    EXPECT_EQ(merged.back().close, after.back().close);

    // Two bars deleted, one moved to another day: only those leave the history.
    const int moved = editor.Bars()[3].date, movedTo = 19950105;
    // A bar given another date counts as moved: saving must take the old day out of the history as
    // well as write the new one, or the bar would be there twice.
    analysisdata shifted = editor.Bars()[3];
    shifted.date = movedTo;
    editor.Change(3, shifted);
    // Both dates are noted after the move and before the removal, as places in the list may shift
    // with each. The places 0 and 5 given to Remove() mean the list as it stands now.
    const int firstGone = editor.Bars()[0].date, secondGone = editor.Bars()[5].date;
    editor.Remove({0, 5});
    ASSERT_TRUE(editor.Save());
    const std::vector<analysisdata> left = DayBars();
    // Two removed bars make the difference. The moved one leaves one day and takes another, so it
    // does not change the count.
    ASSERT_EQ(left.size(), merged.size() - 2);
    for (const int gone : {firstGone, secondGone, moved})
        EXPECT_EQ(std::ranges::find(left, gone, &analysisdata::date), left.end()) << gone;
    EXPECT_NE(std::ranges::find(left, movedTo, &analysisdata::date), left.end());
    EXPECT_EQ(left.back().close, after.back().close);
}

// The same editor, reached from the chart: the list of a chart's bars opens it on the line under
// the cursor, and after saving the chart must show the new value without being opened again.
TEST_F(DataKeeperTest, ABarEditedFromTheChartsDataListShowsOnTheChart)
{
    {
        CVQDataCtrl_PropSheet sheet(false, false);
        sheet.ShowModeless(&Host());
        ASSERT_TRUE(Download(*sheet.FindPage<CPropPage_AddData>()));
    }
    charts::ShowInChart(kCode, kMarket);
    Pump();
    // Turning to the candle chart takes effect through messages, hence the pumping before and
    // after. Without it the main window asked for below could still be the earlier one.
    GetActiveVQView()->OnVQProcessor(charts::Screen::KLine, {});
    Pump();
    auto* chart = dynamic_cast<chartkernel::CVQWndPLXBaseChart*>(GetActiveVQView()->GetMainVQWnd());
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return chart->GetLoadedBars().size() > 2; }, 10000));
    chart->Pane(0)->ShowKDataView(true);
    Pump();
    // The data list comes to the front, as its own view.
    auto* list = dynamic_cast<CVQSelectList*>(GetActiveVQView()->GetMainVQWnd());
    ASSERT_NE(list, nullptr);

    // A line of the list is the bar of the same index. The last but one is taken because today's
    // bar is not stored, and the wait for more than two bars keeps the index in range.
    const int item = static_cast<int>(chart->GetLoadedBars().size()) - 2;
    const int date = chart->GetLoadedBars()[item].date;
    double edited = 0;
    AnswerModal([&](CWnd& window) {
        // The pointer cast comes first so that a wrong window is reported with its title; the
        // reference cast alone would throw. An ASSERT in this function leaves the function, not
        // the test.
        ASSERT_NE(dynamic_cast<CVQDialog_KDataEdit*>(&window), nullptr) << window.GetWindowText();
        auto& editor = dynamic_cast<CVQDialog_KDataEdit&>(window);
        analysisdata changed = editor.Bars()[editor.Cursor()];
        EXPECT_EQ(changed.date, date) << "the editor opens on the list's bar";
        changed.close = edited = changed.low;
        editor.Change(editor.Cursor(), changed);
        AnswerBox(IDYES);
        editor.Accept();
    });
    // The edited value is looked for among day bars, so the chart has to be on the day period
    // before the editor is opened from it.
    ASSERT_EQ(chart->GetKChartParamSet().period, Period::Day);
    list->SetCursorLine(item);
    ClickText(*list, "编辑(&E)");
    Pump();
    // The bar is searched again by date, because the chart has loaded its bars anew and an earlier
    // place need not be right any more.
    const auto bar = std::ranges::find(chart->GetLoadedBars(), date, &analysisdata::date);
    ASSERT_NE(bar, chart->GetLoadedBars().end());
    EXPECT_EQ(bar->close, edited) << "the chart shows the stored bar";
}

// Looks at the code list on its own: the keys it moves by, the names it gives to them, and its
// menu, which must open the editor for the line under the cursor.
TEST_F(DataKeeperTest, TheCodeListsMenuOpensTheBarEditorAndItsKeysAreNamed)
{
    CPropPage_Code page;
    ASSERT_TRUE(page.Create("code", &Host()));
    page.MoveWindow({0, 0, 640, 400});
    // Setting the index alone changes nothing on the list; LoadTable() reads the chosen market's
    // codes into it.
    page.market =
        static_cast<int>(std::ranges::find(page.markets, kMarket, &MarketChoice::flag) - page.markets.begin());
    page.LoadTable();
    CVQList_Code& list = page.List();
    ASSERT_GT(list.GetRecordCount(), 1);
    list.SetFocus();
    Press(VK_END);
    EXPECT_EQ(list.GetCursorLine(), list.GetRecordCount() - 1);
    Press(VK_HOME);
    EXPECT_EQ(list.GetCursorLine(), 0);
    const auto keys = list.GetKeyDescriptions();
    // Finds the text for a command among the list's key descriptions. A command that is not
    // described gives an empty text, so the comparison fails readably.
    const auto named = [&](UINT command) {
        const auto key = std::ranges::find(keys, command, &KeyDescription::command);
        return key == keys.end() ? std::string() : key->text;
    };
    EXPECT_EQ(named(ListCommand::End), "到行情表末");
    EXPECT_EQ(named(ListCommand::PageLeft), "向左滚动一页");

    // Taken before the menu opens, as the caption of the editor is compared with the code that was
    // under the cursor at this time.
    const std::string code = page.Codes()[page.CursorCode()].code.str();
    std::string caption;
    AnswerModal([&](CWnd& window) { caption = window.GetWindowText(); });
    // The menu holds control while it is open, so the choice is queued before the right click,
    // just as the handler for the dialog is.
    ChooseMenu("30分钟数据维护");
    const CRect body = list.GetClientRect();
    RightClick(list, {body.Width() / 2, body.bottom - 10});
    EXPECT_TRUE(caption.starts_with(code) && caption.ends_with("30分钟数据编辑")) << caption;

    // Without a security the editor opens empty and writes nothing.
    AnswerModal([&](CWnd& window) {
        auto& editor = dynamic_cast<CVQDialog_KDataEdit&>(window);
        EXPECT_EQ(editor.GetWindowText(), "品种数据");
        EXPECT_TRUE(editor.Bars().empty());
        // The bar gets into the editor, but there is no security to store it for. Save() still
        // answers true: nothing to write is not a failure.
        editor.Merge({analysisdata{.date = 20240102, .open = 1, .high = 1, .low = 1, .close = 1}});
        EXPECT_TRUE(editor.Save());
    });
    // Neither a security nor a moment is given, and the command has to accept both as null. The
    // handler does not accept the dialog, so the result is that of a cancelled one.
    EXPECT_EQ(GetResourceData("VQDataCtrl", 2, nullptr, Period::Day, nullptr).Int(), IDCANCEL);
}

// Adds a code, leaves the page with No and later with Yes. The added code is looked up in the
// engine both times, which tells a change kept on the page from one that was stored.
TEST_F(DataKeeperTest, LeavingTheCodePageOffersToSaveAndTurningToItGivesTheListTheKeys)
{
    CVQDataCtrl_PropSheet sheet(false, false);
    sheet.ShowModeless(&Host());
    Pump();
    auto& page = *sheet.FindPage<CPropPage_Code>();
    // The focus is looked at after the timers have run on, here and after the page is turned to
    // again, since it need not be there in the moment the page appears.
    StepTimers(60);
    EXPECT_TRUE(page.List().HasFocus());

    AnswerModal([&](CWnd& window) {
        auto& dialog = dynamic_cast<CVQDialog_EditCode&>(window);
        dialog.code = "009998";
        dialog.name = "新品种";
        dialog.securityClass = 0;
        dialog.Accept();
    });
    // This changes the page's own table. The engine knows nothing of 009998 until the table is
    // saved, as the searches further down show.
    ASSERT_TRUE(page.AddCode());
    // No is an answer to the saving, not to the leaving: the page turns all the same, the code
    // stays unsaved on it, and the question comes again the next time.
    AnswerBox(IDNO);
    ClickText(sheet, "数据下载");
    EXPECT_EQ(Boxes().back().text, "代码有变动，是否保存修改?");
    EXPECT_EQ(sheet.Captions()[sheet.GetActiveIndex()], "数据下载") << "the page is left whatever the answer";
    EXPECT_TRUE(page.IsModified()) << "a No keeps the changes for a later question";
    EXPECT_FALSE(quotes::SearchHistoryCode("009998", kMarket));

    ClickText(sheet, "代码维护");
    StepTimers(60);
    EXPECT_TRUE(page.List().HasFocus());
    // The second time the answer is Yes. Now the change is written, the page counts as unmodified,
    // and the search finds the code.
    AnswerBox(IDYES);
    ClickText(sheet, "数据导入");
    EXPECT_FALSE(page.IsModified());
    EXPECT_TRUE(quotes::SearchHistoryCode("009998", kMarket));
}

// Lines are marked with the mouse the way a user does it, and the result is followed up to the
// engine: marked codes gone, their neighbours kept, and a name changed before the deletion saved
// along with it.
TEST_F(DataKeeperTest, TheCodeTableDeletesTheLinesMarkedWithCtrlAndShiftAndKeepsAChangedRow)
{
    CVQDataCtrl_PropSheet sheet(false, false);
    sheet.ShowModeless(&Host());
    Pump();
    auto& page = *sheet.FindPage<CPropPage_Code>();
    page.market =
        static_cast<int>(std::ranges::find(page.markets, kMarket, &MarketChoice::flag) - page.markets.begin());
    page.LoadTable();
    CVQList_Code& list = page.List();
    ASSERT_GE(list.GetRecordCount(), 6);
    // A line on the screen is not taken to be the same place in the table: the list translates it
    // to its record first.
    const auto codeAt = [&](int line) { return page.Codes()[list.GetDataBufferRecord(line)].code.str(); };
    const auto clickLine = [&](int line, UINT modifiers) {
        Click(list, list.GetItemRect(line).CenterPoint(), modifiers);
        Pump();
    };

    // A change of a row's name, kept once saved.
    clickLine(0, Modifier::None);
    const std::string changed = codeAt(0);
    AnswerModal([](CWnd& window) {
        auto& dialog = dynamic_cast<CVQDialog_EditCode&>(window);
        EXPECT_EQ(dialog.GetWindowText(), "修改代码");
        dialog.name = "改名品种";
        dialog.Accept();
    });
    ASSERT_TRUE(page.ModifyCode());

    // With Shift the lines from the one clicked before, with Ctrl one more; a second Ctrl+click takes a line out.
    clickLine(1, Modifier::None);
    // The marks go from {1} with Shift to {1, 2, 3}, with Ctrl on 5 to {1, 2, 3, 5}, and with Ctrl
    // on 2 to {1, 3, 5}. The last click shows that Ctrl takes a marked line out again.
    clickLine(3, Modifier::Shift);
    clickLine(5, Modifier::Ctrl);
    clickLine(2, Modifier::Ctrl);
    // The codes are read before the deletion, because afterwards the lines move up and the same
    // numbers mean other codes.
    const std::vector<std::string> gone{codeAt(1), codeAt(3), codeAt(5)}, kept{codeAt(2), codeAt(4)};
    const int before = list.GetRecordCount();
    AnswerBox(IDYES);
    page.RemoveCode();
    EXPECT_EQ(Boxes().back().text, "你选择了3条记录，请确认是否删除?");
    EXPECT_EQ(list.GetRecordCount(), before - 3);
    AnswerBox(IDOK);
    // The removal has changed the page's table so far. The searches in the engine make sense after
    // this save.
    ASSERT_TRUE(page.SaveTable());
    for (const std::string& code : gone)
        EXPECT_FALSE(quotes::SearchHistoryCode(code, kMarket)) << code;
    for (const std::string& code : kept)
        EXPECT_TRUE(quotes::SearchHistoryCode(code, kMarket)) << code;
    const auto renamed = quotes::SearchHistoryCode(changed, kMarket);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->name.str(), "改名品种");

    // A single marked line is the cursor's: the question names it.
    clickLine(0, Modifier::None);
    AnswerBox(IDNO);
    page.RemoveCode();
    EXPECT_EQ(Boxes().back().text, Format("是否删除[%s %s]?", changed, "改名品种"));
    EXPECT_EQ(list.GetRecordCount(), before - 3);
}

// Each name is followed by a comma, the last one too, and the order is that of the bits, not that
// in which they were combined. A bit without a named market, such as 9, adds nothing.
TEST(MarketSetText, NamesTheMarketsOfACategoryInBitOrder)
{
    const std::pair<std::uint32_t, std::string_view> cases[] = {
        {0, ""},
        {MarketBit(Market::SZ) | MarketBit(Market::SH), "深圳,上海,"},
        {MarketBit(Market::HK), "港股,"},
        {MarketBit(9), ""},
        {MarketBit(Market::SL) | MarketBit(Market::MI) | MarketBit(Market::CF), "自定义市场,自定义板块,指数期货,"},
    };
    for (const auto& [set, text] : cases)
        EXPECT_EQ(MarketSetText(set), text) << set;
}

// Covers the page for today's ticks: categories are added and given markets, the run asks for
// their securities one after the other, and a second press on the same button stops it.
TEST_F(DataKeeperTest, TodaysTicksComeOncePerSecurityOfTheTickedCategories)
{
    CVQDataCtrl_PropSheet sheet(false, false);
    sheet.ShowModeless(&Host());
    auto& page = *sheet.FindPage<CPropPage_DynData>();
    // Tabs count from 0, so 2 is 当日走势, the third caption of the full sheet.
    sheet.SetActivePage(2);
    // The class dialog opens on the A shares.
    const auto addAShares = [&] {
        AnswerModal([&](CWnd& dialog) { ClickText(dialog, "确定"); });
        return page.OnAddCategory();
    };
    ASSERT_TRUE(addAShares());
    ASSERT_EQ(page.Categories().size(), 1u);
    const auto box = [&](std::string_view flag) {
        return static_cast<int>(std::ranges::find(page.markets, flag, &MarketChoice::flag) - page.markets.begin());
    };
    // The box and the handler belong together: changing the field alone would not reach the
    // category, whose market text is set when the click is handled.
    const auto tick = [&](std::string_view flag, bool on) {
        page.markets[box(flag)].checked = on;
        page.OnMarketBoxClicked(box(flag));
    };
    tick("SH", false);
    tick("SZ", true);
    EXPECT_EQ(page.Categories()[0].markets, "深圳,");

    // Nothing of the category in its markets: nothing is asked for.
    tick("SZ", false);
    // SZ has just been taken out again, so the ticked category has no market left. The page says
    // so in its status and does not start to run.
    page.OnStartDownload();
    EXPECT_FALSE(page.IsDownloading());
    EXPECT_EQ(page.status, "很抱歉，您所选分类包含的市场没有“当日走势”可下载！");

    // The same class twice: each security once.
    tick("SZ", true);
    ASSERT_TRUE(addAShares());
    ASSERT_EQ(page.Categories().size(), 2u);
    EXPECT_EQ(page.List().GetCheckedRecords().size(), 2u) << "every category is ticked after an add";
    tick("SZ", true);
    page.OnStartDownload();
    ASSERT_TRUE(page.IsDownloading());
    EXPECT_TRUE(sheet.IsLocked());
    const auto& stocks = page.Run().Stocks();
    ASSERT_GT(stocks.size(), 3u);
    // A set drops duplicates, so equal sizes mean that no security is in the run twice, although
    // both categories describe the same ones.
    EXPECT_EQ(std::set(stocks.begin(), stocks.end()).size(), stocks.size());
    EXPECT_THAT(page.status, testing::StartsWith("正在下载：" + page.Run().Current().code.str()));
    // Three requests show that the run moves on by itself: a further security is asked for when
    // the one before it has been answered.
    EXPECT_TRUE(WaitUntil([&] { return page.Run().Asked() >= 3; }, 30000)) << "the next once the last was answered";
    // The same call as for the start. While a run is going it means stop, and it must also release
    // the sheet.
    page.OnStartDownload();
    EXPECT_EQ(page.status, "已停止下载！");
    EXPECT_FALSE(sheet.IsLocked());

    AnswerBox(IDYES);
    page.OnDeleteCategory();
    EXPECT_EQ(Boxes().back().text, Format("确定要删除分类\"%s\"吗？", page.Categories()[0].name));
    EXPECT_EQ(page.Categories().size(), 1u);
    page.List().SetCheck(0, false);
    page.OnStartDownload();
    EXPECT_EQ(Boxes().back().text, "请至少选上一个分类后再试！");
    EXPECT_FALSE(page.IsDownloading());

    // Once the last category is gone the start button is off.
    AnswerBox(IDYES);
    page.OnDeleteCategory();
    ASSERT_TRUE(page.Categories().empty());
    // A button that is off shows itself by what does not happen. If the click got through with no
    // category ticked, a box would appear and the count would grow.
    const std::size_t boxes = Boxes().size();
    ClickText(sheet, "开始下载");
    EXPECT_EQ(Boxes().size(), boxes);
}

// The dialog for a single bar is used here without being shown. Its fields hold what was typed,
// Bar() works out the finished bar from them, and Check() refuses prices that contradict each
// other.
TEST_F(DataKeeperTest, OneBarTakesTheFieldsOfItsClassAndRefusesPricesThatDisagree)
{
    VQStockCode_Packet index;
    index.type = SecurityType::Index;
    CVQDialog_OneDayData dialog(index, Period::Day, {.date = 20261225, .open = 10, .high = 12, .low = 9, .close = 11});
    // The member count is not entered but summed up by Bar(): 3 + 4 + 1 = 8.
    dialog.bar.advancers = 3;
    dialog.bar.decliners = 4;
    dialog.bar.unchanged = 1;
    EXPECT_EQ(dialog.Bar().memberCount, 8) << "an index's member count is its three counts";
    EXPECT_TRUE(dialog.Check());
    dialog.bar.high = 10.5;  // below the close
    AnswerBox(IDOK);
    EXPECT_FALSE(dialog.Check());
    EXPECT_THAT(Boxes().back().text, testing::StartsWith("最高价不能低于"));
    dialog.time = 143000;
    // The field holds the time as digits, 143000 for half past two, while the bar holds seconds
    // since midnight: 14 * 3600 + 30 * 60 = 52200.
    EXPECT_EQ(dialog.Bar().time, 14 * 3600 + 30 * 60) << "a day bar keeps the time typed for it";
    // With the clock standing still, date and time of the new bar can be checked exactly. 101500
    // becomes 10 * 3600 + 15 * 60 = 36900 seconds.
    Clock::Freeze({20261228, 101500});
    CVQDialog_OneDayData fresh(index, Period::Day, {});
    EXPECT_EQ(fresh.bar.date, Clock::Today()) << "a new bar starts on today";
    EXPECT_EQ(fresh.Bar().time, 10 * 3600 + 15 * 60) << "and at the time of day";
    // The clock is shared by the whole program, so it has to run again before the next test that
    // waits or asks for today.
    Clock::Reset();
}

// The counts are typed on the page but belong to the engine. They are read back from the engine's
// settings, not from the page, to show that they arrived.
TEST_F(DataKeeperTest, TheKeepCountsGoIntoTheEnginesSettings)
{
    CPropPage_DataHisSave page;
    ASSERT_TRUE(page.Create("build", &Host()));
    page.counts.minute5BarsBuilt = 240;
    page.counts.tickDaysKept = 12;
    ASSERT_TRUE(page.SaveCounts());
    EXPECT_EQ(quotes::GetSystemSet().minute5BarsBuilt, 240);
    EXPECT_EQ(quotes::GetSystemSet().tickDaysKept, 12);
}

// The list offers the markets that can be converted, starts with none ticked, and the job refuses
// to run until there is one.
TEST_F(DataKeeperTest, ThePriceListPageListsTheConvertibleMarketsUnchecked)
{
    CPropPage_HistoryHQ page;
    ASSERT_TRUE(page.Create("history", &Host()));
    std::vector<std::string> shown;
    for (const MarketChoice& choice : page.List().Rows<MarketChoice>())
        shown.push_back(choice.name);
    EXPECT_THAT(shown, ElementsAre("深圳市场(SZ)", "上海市场(SH)", "特转市场(PT)", "板块指数(HZ)", "港股市场(HK)",
                                   "国内期货市场(SP)", "外汇市场(FE)"));
    EXPECT_EQ(page.List().CheckedMask(), 0u);
    // A period is chosen first, so that the missing market is what the page has to complain about.
    page.periods[0] = 1;
    AnswerBox(IDOK);
    page.PressStart();
    EXPECT_FALSE(page.IsRunning());
    EXPECT_EQ(Boxes().back().text, "请至少选择一个市场！");
    page.List().SetCheck(1, true);
    page.List().SetCheck(4, true);
    // The mask goes by market number, not by row. HK stands in row 4 of this list but is market 6,
    // so a mask built from row numbers would name the wrong market.
    EXPECT_EQ(page.List().CheckedMask(), MarketBit(Market::SH) | MarketBit(Market::HK));
}

// Runs the conversion once to its end and once into an interruption. The button's text follows the
// state: 开始转换 when idle, 中断 while the job runs.
TEST_F(DataKeeperTest, TheRepairListsTheConvertibleMarketsAndConvertsWithoutAQuestion)
{
    CPropPage_DataRepair page;
    ASSERT_TRUE(page.Create("repair", &Host()));
    page.MoveWindow({0, 0, 640, 400});
    Pump();
    std::vector<std::string> shown;
    // The market number is shown beside each row because it does not follow from the row: the list
    // goes from 3 to 6.
    for (const MarketChoice& choice : page.List().Rows<MarketChoice>())
        shown.push_back(Format("%s %s %d", choice.name, choice.flag, choice.market));
    EXPECT_THAT(shown, ElementsAre("深圳市场(SZ) SZ 0", "上海市场(SH) SH 1", "特转市场(PT) PT 2", "板块指数(HZ) HZ 3",
                                   "港股市场(HK) HK 6", "国内期货市场(SP) SP 7", "外汇市场(FE) FE 8"));
    EXPECT_TRUE(Shows(page, "开始转换"));

    AnswerBox(IDOK);
    page.PressStart();
    EXPECT_FALSE(page.IsRunning());
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes().back().text, "请至少选择一个市场！");

    page.List().SetCheck(0, true);
    page.PressStart();
    EXPECT_TRUE(page.IsRunning());
    Pump();
    EXPECT_TRUE(Shows(page, "中断"));
    ASSERT_TRUE(WaitUntil([&] { return !page.IsRunning(); }, 30000));
    // The count is still that of the refusal above. A confirmation before the start would have
    // made it two.
    EXPECT_EQ(Boxes().size(), 1u) << "the repair starts without a question";
    EXPECT_EQ(page.StatusText(), "转换完毕!");
    Pump();
    EXPECT_TRUE(Shows(page, "开始转换"));

    // Nothing is pumped between the two presses, so the second one meets a job that is still
    // running and interrupts it. The job then ends by itself, and its status names the
    // interruption.
    page.PressStart();
    page.PressStart();
    ASSERT_TRUE(WaitUntil([&] { return !page.IsRunning(); }, 30000));
    EXPECT_EQ(page.StatusText(), "  - !!!转换中断!!!");
}

// The job builds bars by the counts in the engine's settings, so pressing start has to store the
// page's values first. A count of 0 must be stored too and not be taken for a field left empty.
TEST_F(DataKeeperTest, BuildingFromMinutesSavesTheCountsOnScreenFirst)
{
    CPropPage_DataHisSave page;
    ASSERT_TRUE(page.Create("build", &Host()));
    page.counts.minute15BarsBuilt = 0;
    page.counts.minute2BarsBuilt = 480;
    ASSERT_TRUE(RunJob(page));
    EXPECT_EQ(quotes::GetSystemSet().minute2BarsBuilt, 480);
    EXPECT_EQ(quotes::GetSystemSet().minute15BarsBuilt, 0);
    EXPECT_EQ(page.StatusText(), "生成完毕！");
}

// Tries the two ways in which a new code can fail, refused by the dialog as already known and
// refused by the engine when the table is written, and then a code that goes through with its
// class and unit.
TEST_F(DataKeeperTest, TheCodeTableRefusesATwinAndReportsARefusedWrite)
{
    CPropPage_Code page;
    ASSERT_TRUE(page.Create("code", &Host()));
    // Fills "编辑代码" and presses 确定; a refused code leaves it open, and it is cancelled.
    const auto add = [&](std::string code, std::string unit) {
        // The handler keeps its own copies of code and unit, so it does not depend on the
        // arguments of the function that queued it.
        AnswerModal([=, this](CWnd& window) {
            auto& dialog = dynamic_cast<CVQDialog_EditCode&>(window);
            EXPECT_EQ(dialog.GetWindowText(), "增加代码");
            dialog.code = code;
            dialog.name = "新品种";
            dialog.securityClass =
                static_cast<int>(std::ranges::find(kSecurityClasses, std::string_view("ETF"), &SecurityClass::name) -
                                 std::begin(kSecurityClasses));
            // The unit is typed into the control with this label and not set as a field, so the
            // way from text to number is covered as well.
            dialog.FindControl("成交量单位:")->SetWindowText(unit);
            // An answer is queued in case the code is refused. A growing count of boxes tells that
            // this happened: the dialog is then still open and has to be cancelled, or AddCode()
            // would not return.
            AnswerBox(IDOK);
            const std::size_t boxes = Boxes().size();
            dialog.Accept();
            if (Boxes().size() > boxes)
                dialog.Reject();
        });
        return page.AddCode();
    };
    const auto hz = std::ranges::find(page.markets, "HZ", &MarketChoice::flag);
    // This part needs a market whose table cannot be written. Without an HZ row it is left out,
    // and the test goes on with SZ.
    if (hz != page.markets.end()) {
        page.market = static_cast<int>(hz - page.markets.begin());
        page.LoadTable();
        ASSERT_TRUE(add("ZZ0001", "1"));
        AnswerBox(IDOK);
        EXPECT_FALSE(page.SaveTable());
        EXPECT_TRUE(page.IsModified()) << "the changes stay to be saved";
    }
    page.market =
        static_cast<int>(std::ranges::find(page.markets, kMarket, &MarketChoice::flag) - page.markets.begin());
    page.LoadTable();
    EXPECT_FALSE(add(std::string(kCode), "1"));
    EXPECT_EQ(Boxes().back().text, "已有此品种代码！请重新输入");
    ASSERT_TRUE(add("009999", "10000"));
    AnswerBox(IDOK);
    ASSERT_TRUE(page.SaveTable());
    EXPECT_FALSE(page.IsModified());
    // The new code is put in its place by code, not left at the end of the table.
    EXPECT_TRUE(std::ranges::is_sorted(page.Codes(), {}, [](const auto& record) { return record.code.str(); }));
    const auto added = quotes::SearchHistoryCode("009999", kMarket);
    ASSERT_TRUE(added);
    // The low byte of the type is compared with the class, so other bits that the record may have
    // set do not matter.
    EXPECT_EQ(added->type & 0xFF, SecurityType::Etf);
    EXPECT_EQ(added->lotSize, 10000);

    // Index futures are market 10 by their own name; no page offers the placeholder row.
    const auto cf = std::ranges::find(page.markets, "CF", &MarketChoice::flag);
    ASSERT_NE(cf, page.markets.end());
    EXPECT_EQ(cf->market, Market::CF);
    EXPECT_EQ(cf->name, "指数期货(CF)");
    EXPECT_EQ(std::ranges::find(page.markets, "XX", &MarketChoice::name), page.markets.end());
}

}  // namespace
}  // namespace tt::datakeeper
