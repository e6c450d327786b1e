/*
 * Exercises the download of price history, the conversion of today's quotes into history, and the
 * building and reading of past price lists, partly through their modal dialogs. Tests with a
 * dialog share one pattern: data is stored or traded first, a handler for the coming dialog is
 * handed to AnswerModal, and then the call that opens the dialog is made, which comes back once
 * the dialog has closed. Results are read from the engine's storage, the table passed in or the
 * recorded message boxes. CloseWatching adds a second thread, to see whether the window thread
 * still handles messages while a day is being written.
 */
#include "ServiceTest.h"
#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/quoteengine/History.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/HistoryJobs.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Upkeep.h"
#include "quotes/hub/feed/client/DataPaths.h"
#include "quotes/hub/service/history/HistoryService.h"
#include "quotes/hub/service/history/dialogs/DownloadAllDialog.h"
#include "quotes/hub/service/history/dialogs/PriceListDialogs.h"
#include "quotes/hub/service/history/dialogs/TranslateDialog.h"
#include "quotes/hub/service/history/views/DownloadDates.h"
#include "support/saves/HeldFile.h"

#include <atomic>
#include <sys/stat.h>
#include <thread>

namespace tt::quotes {
namespace {

using testing::ElementsAre;

TEST(DownloadDates, WeekdaysAndImpossibleDays)
{
    EXPECT_EQ(NextCalendarDay(20240228), 20240229);
    EXPECT_EQ(NextCalendarDay(20231231), 20240101);
    // A day that does not exist, such as 29 February 2023, and a year past the accepted range both
    // give 20030101; neither is carried over into the next month or year.
    EXPECT_EQ(NextCalendarDay(20230229), 20030101);
    EXPECT_EQ(NextCalendarDay(21000101), 20030101);
    // The 15th is a Friday, so the weekend is skipped and Monday the 18th follows.
    EXPECT_EQ(NextDownloadWeekday(20240315), 20240318);
    // The later day is the first argument and both ends count: Monday the 11th to Friday the 15th
    // makes 5. The same days the other way round make 0, not a negative count.
    EXPECT_EQ(CountWeekdays(20240315, 20240311), 5);
    EXPECT_EQ(CountWeekdays(20240311, 20240315), 0);
    // Two centuries hold more than 50000 weekdays, so the result here is the upper limit of the
    // count.
    EXPECT_EQ(CountWeekdays(20990101, 19000101), 20000);
}

TEST(DownloadDates, ServerPathsAndSendValues)
{
    // Day lists get lower-case paths, the other kinds mixed-case ones. The fourth argument chooses
    // the data folder, where 2 leads to Data2, and a Hong Kong path starts with its market and a
    // colon.
    EXPECT_EQ(RemoteDownloadPath(DownloadKind::Days, "SZ", Market::SZ, 1, 20240315),
              "..\\data\\viewdata\\sz\\sz2024\\sz240315.ddv");
    EXPECT_EQ(RemoteDownloadPath(DownloadKind::Ticks, "SH", Market::SH, 2, 20240315),
              "..\\Data2\\TeleData\\SH\\SH2024\\SH240315.tlf");
    EXPECT_EQ(RemoteDownloadPath(DownloadKind::Minute30, "SH", Market::SH, 1, 20240315),
              "..\\Data\\TeleData\\SH\\SH2024\\SH240315.tlm");
    EXPECT_EQ(RemoteDownloadPath(DownloadKind::Minutes, "HK", Market::HK, 1, 20240315),
              "HK:..\\Data\\TeleData\\HK\\HK2024\\HK240315.tl1");
    EXPECT_EQ(RemoteDownloadPath(DownloadKind::Days, "HK", Market::HK, 1, 20240315),
              "hk:..\\data\\viewdata\\hk\\hk2024\\hk240315.ddv");
    // A period's list is named by its last day, then its first.
    EXPECT_EQ(DayViewServerPath("SH", Market::SH, 2, 20231225, 20240105),
              "..\\data2\\viewdata\\sh\\sh2024\\sh240105-231225.ddv");
    // A period of a single day has its date in the name once, without a dash.
    EXPECT_EQ(DayViewFileName("SZ", 20240105, 20240105), "SZ240105.ddv");
    // The pairs sit on both edges of the span that gives 10: 09:14:59 is still outside and
    // 09:15:00 inside, 15:59:59 is inside and 16:00:00 outside again.
    const std::pair<int, int> sends[] = {{100000, 10}, {160000, 1}, {91459, 1}, {91500, 10}, {155959, 10}};
    for (const auto& [time, value] : sends)
        EXPECT_EQ(DownloadSendValue(time), value) << time;
}

TEST(DownloadDates, TheAutomaticStartComesAfterTheCloseAndAPause)
{
    // Times are written as HHMMSS. At 15:45:00 nothing is due, however old the last start is. At
    // 15:46:00 a start at 15:30:00 is old enough and one at 15:31:00 is not, while at 16:00:00 one
    // from 15:46:00 is. A last start later than now does not block the next.
    const std::tuple<int, int, bool> cases[] = {
        {154500, 100000, false}, {154600, 153000, true},  {154600, 153100, false},
        {154501, 154600, true},  {155959, 154600, false}, {160000, 154600, true},
    };
    for (const auto& [now, last, due] : cases)
        EXPECT_EQ(IsAutomaticStartDue(now, last), due) << now << " after " << last;
}

TEST_F(ServiceTest, TheDownloadPlanGoesOnAfterWhatWasDone)
{
    // The flags stand in the order of the kinds, so security 000001 has kind 0 behind it and kind
    // 1 still to come.
    std::vector<HistoryDoneEntry> done{{.code = "000001", .market = "SZ", .done = {1, 0, 0, 0}}};
    // Walks a fresh plan until Next returns null and notes each step as the kind followed by the
    // code: "1000002" is kind 1 of 000002. Kind() belongs to the entry that Next has just
    // returned.
    const auto walk = [&](bool resume) {
        HistoryDownloadPlan plan;
        plan.Prepare({Market::SZ}, {1, 1, 0, 0}, resume, done);
        std::vector<std::string> order;
        while (const HistoryDoneEntry* entry = plan.Next())
            order.push_back(Format("%d%s", plan.Kind(), entry->code));
        return order;
    };
    // The plan takes one kind through the whole market before the next kind. Resuming leaves out
    // 000001 for kind 0, which is done, but not for kind 1.
    EXPECT_THAT(walk(true), ElementsAre("0000002", "0000004", "1000001", "1000002", "1000004"));
    EXPECT_THAT(walk(false), ElementsAre("0000001", "0000002", "0000004", "1000001", "1000002", "1000004"));

    HistoryDownloadPlan plan;
    // With kind 1 alone, the first entry is 000001, which is in the table already: MarkDone has to
    // set its flag there and not append a second entry.
    plan.Prepare({Market::SZ}, {0, 1, 0, 0}, true, done);
    ASSERT_TRUE(plan.Next());
    plan.MarkDone(done);
    EXPECT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].done[1], 1);
    // Security 000002 is not in the table yet, so marking it adds an entry and the size goes to 2.
    ASSERT_TRUE(plan.Next());
    plan.MarkDone(done);
    EXPECT_EQ(done.size(), 2u);
}

TEST_F(ServiceTest, TheDownloadAllDialogKeepsItsChoicesInHistorySav)
{
    // The click switches the box, and the dialog is then left without a start.
    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "30分钟线");
        ClickText(dialog, "退出");
    });
    ShowDownloadAllDialog();
    AnswerModal([&](CWnd& dialog) {
        auto& form = dynamic_cast<CDialog_DownLoadAll&>(dialog);
        EXPECT_FALSE(form.IsRunning());
        // The cast gives null both for a control that is not found and for one that is not a
        // button, so one check covers both before the box is used.
        const auto* box = dynamic_cast<CButton*>(form.FindControl("30分钟线"));
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->GetCheck());  // unchanged: the settings are taken at the start
        ClickText(dialog, "退出");
    });
    ShowDownloadAllDialog();
    // The file is there although no download was started in either round.
    EXPECT_TRUE(FileExists(Engine().GetMDFPath_SaveData({}, 0, kTeleDataFolder) / "history.sav"));
}

TEST_F(ServiceTest, MinutePeriodsOutsideAnHourAreRefused)
{
    MinuteOptions options;
    options.minutes[3] = 61;
    // The copy is taken with the 61 already in it, so the comparison below shows that a refusal
    // leaves the caller's options as they were, wrong value included.
    const MinuteOptions before = options;
    AnswerModal([&](CWnd& dialog) { ClickText(dialog, "确定"); });
    EXPECT_NE(CDialog_SetDynMinute(options).DoModal(), IDOK);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, "分钟统计参数只能 1 至 60 分钟!");
    EXPECT_EQ(options.minutes, before.minutes);

    // 15 lies within 1 to 60, so the same click on the same field now ends in IDOK.
    options.minutes[3] = 15;
    AnswerModal([&](CWnd& dialog) { ClickText(dialog, "确定"); });
    EXPECT_EQ(CDialog_SetDynMinute(options).DoModal(), IDOK);
    EXPECT_EQ(options.minutes[3], 15);
}

TEST_F(ServiceTest, StartingTheConversionTurnsTodayIntoHistory)
{
    // The clock is frozen before the trade and the dialog, so that both see 16:00 and the text
    // about the time can be compared exactly.
    Clock::Freeze({kToday, 160000});
    Trade("600000", 10.5, "SH");
    // The message box comes up while the dialog is running, so its answer has to be set
    // beforehand.
    AnswerBox(IDYES);
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "注意：现在时间是16:00。"));
        const auto& form = dynamic_cast<CDialog_TranslateData&>(dialog);
        ASSERT_EQ(form.Rows().size(), 1u);  // the Level-1 market
        ClickText(dialog, "开始转换");
        // The dialog closes itself at the end.
        ASSERT_TRUE(WaitUntil([&] { return !form.IsRunning(); }));
    });
    EXPECT_EQ(CDialog_TranslateData(false, -1).DoModal(), IDOK);
    // Today's bar must be the last one of the daily series, and the market's head must carry the
    // mark that the next run goes by.
    const auto bars = Engine().ReadVQKData_Day("600000", "SH");
    ASSERT_FALSE(bars.empty());
    EXPECT_EQ(bars.back().date(), kToday);
    EXPECT_EQ(Engine().GetDynDataHead(Market::SH)->converted, 1);

    // Automatically, a market that is converted already is left alone and the dialog closes by itself.
    EXPECT_EQ(CDialog_TranslateData(true, Market::SH).DoModal(), IDOK);
}

/// What the window thread saw while the document closed in the terminal, from a message posted every millisecond:
/// those are handled only while it is not held.
struct SeenAtTheEnd {
    int whileTheDayWaited = 0;  ///< while the Shenzhen day was being written, held by the disk
    // Whether a window titled "请稍候..." was up during one of the handled messages.
    bool saveDialog = false;
};

/// The disk holds the write of the Shenzhen day, as a busy one does, until the window thread has handled a message
/// while the day was being written: from the moment its code table, written just before it on the same thread, was
/// replaced. Written on the window thread, the day would hold it there; it is let go after ten seconds.
SeenAtTheEnd CloseWatching(ServiceTest& test)
{
    const Path day = DataPath("data\\sz\\today.dyn"), codes = DataPath("data\\sz\\SZCode.code");
    // Replacing a file gives it another inode number even when the content is the same, which
    // makes the replacement visible where a comparison of contents would not. A missing file
    // counts as 0.
    const auto fileNumber = [](const Path& file) {
        struct stat status {};
        return stat(file.c_str(), &status) == 0 ? status.st_ino : 0;
    };
    // The number is captured here, before the closing begins. Both conditions are needed: until
    // the day has landed its path is no regular file, so the second alone would also count
    // messages handled before the write began.
    const auto writingTheDay = [&, codesBefore = fileNumber(codes)] {
        return fileNumber(codes) != codesBefore && !std::filesystem::is_regular_file(day);
    };
    // The window thread writes these two and the poster thread reads the first in its loop, hence
    // the atomics.
    std::atomic<int> whileTheDayWaited = 0;
    std::atomic<bool> saveDialog = false;
    // Declared before the poster, which uses it; the hold has to be in place before the document
    // closes.
    test::HeldFile disk(day);
    const CWnd& host = test.Host();
    std::jthread poster([&](const std::stop_token& stop) {
        // The time limit turns a failure into a result: with the day written on the window thread
        // no message would be handled, the count would stay 0, and nothing else would end the
        // wait.
        const auto letGo = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!stop.stop_requested()) {
            // The posted function runs on the window thread and refers to locals of this function,
            // so it must have run before they go.
            host.Post([&] {
                whileTheDayWaited += writingTheDay();
                if (std::ranges::count(test.ShownWindowTitles(), std::string("请稍候...")) > 0)
                    saveDialog = true;
            });
            // Once the condition holds it is met in the following rounds too, so Release is called
            // repeatedly until the stop.
            if (whileTheDayWaited > 0 || std::chrono::steady_clock::now() > letGo)
                disk.Release();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    DataService().OnCloseUserDocument();
    // The order matters: after the join nothing more is posted, and Pump then handles what is
    // still queued while the variables it refers to exist. Pumping first could leave a late
    // message behind.
    poster.request_stop();
    poster.join();
    test.Pump();
    EXPECT_TRUE(std::filesystem::is_regular_file(day)) << "the end returned before the day had landed";
    return {whileTheDayWaited, saveDialog};
}

TEST_F(ServiceTest, AtTheEndADayIsWrittenOnTheWorkerAndOnlyAChangedOneShowsTheDialog)
{
    // At Level 2 each security's record is large: a day of some 17 megabytes.
    std::vector<std::pair<std::string, std::string>> securities;
    for (int n = 1; n <= 5000; ++n)
        securities.emplace_back(Format("%06d", n), Format("股票%d", n));
    // The unchanged round comes first: everything has been written, so the buffer holds nothing
    // new. In the second round a trade after the write makes it differ.
    for (const bool changed : {false, true}) {
        SCOPED_TRACE(changed ? "changed" : "unchanged");
        List(Market::SZ, securities);
        Trade("000001", 10.5);
        ASSERT_TRUE(WriteAllMarkets());
        if (changed)
            Trade("000002", 11.5);
        ASSERT_EQ(Engine().HasDynDataInTerminalBuffer(Market::SZ), changed);
        {
            // The frame lives in a block of its own so that it is gone before the service starts
            // again below.
            CVQMainFrame frame;
            ASSERT_TRUE(frame.InitilizeVQMainFrame("TradeTerm"));
            BumpUpdateCount();
            const SeenAtTheEnd seen = CloseWatching(*this);
            // The day is written in both rounds and the window thread handles messages meanwhile;
            // what differs is the dialog.
            EXPECT_GT(seen.whileTheDayWaited, 0);
            EXPECT_EQ(seen.saveDialog, changed);
        }

        // The next start takes the whole day in.
        ASSERT_TRUE(Start());
        EXPECT_DOUBLE_EQ(GetQuoteByCode("000001", "SZ").value()[Field::Last], 10.5);
        // The second trade came after WriteAllMarkets, so 11.5 can only have reached the file
        // through the closing. In the unchanged round the security had no trade and shows 0.
        EXPECT_DOUBLE_EQ(GetQuoteByCode("000002", "SZ").value()[Field::Last], changed ? 11.5 : 0);
        EXPECT_EQ(GetQuoteByCode("005000", "SZ").value().name, "股票5000");
        EXPECT_FALSE(FileExists(DataPath("data\\sz\\today.dyn.damaged")));
    }
}

TEST_F(ServiceTest, ABeforeTheCloseConversionAsksFirst)
{
    // At 14:50 the market is still open, so the start button leads to a question, for which this
    // test sets no answer.
    Clock::Freeze({kToday, 145000});
    Trade("600000", 10.5, "SH");
    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "开始转换");
        ClickText(dialog, "退出");
    });
    CDialog_TranslateData(false, -1).DoModal();
    ASSERT_FALSE(Boxes().empty());
    EXPECT_THAT(Boxes().back().text, testing::HasSubstr("还未收市"));
    // The check for an empty series comes first because back() must not be called on one. Older
    // bars are allowed, a bar of today is not.
    EXPECT_TRUE(Engine().ReadVQKData_Day("600000", "SH").empty() ||
                Engine().ReadVQKData_Day("600000", "SH").back().date() != kToday);
}

TEST_F(ServiceTest, APeriodFromAnotherTabIsNamedByItsOwnLabel)
{
    // A find result of 0 means that the caption starts with the label, whatever follows it.
    VQPriceListDateTable entry{.kind = 102};
    NameHistoryPriceList(entry);
    ASSERT_EQ(entry.caption.find("日行情"), 0u);
    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "月");
        ClickText(dialog, "确定");
    });
    // Confirming writes both the new kind and the caption that goes with it into the caller's
    // entry.
    ASSERT_EQ(CDialog_SetHistoryHQ(entry).DoModal(), IDOK);
    EXPECT_EQ(entry.kind, 301);
    EXPECT_EQ(entry.caption.find("月行情"), 0u) << entry.caption;
}

TEST_F(ServiceTest, PriceListsThatAreThereAreNotReadAgain)
{
    VQPriceListDateTable day{.kind = DateKind::Day, .date = 20240314, .endDate = 20240314};
    // A single record is enough for the market to count as there. The result is a mask of the
    // markets newly read, so 0 means that none was.
    day.records[Market::SZ].push_back({});
    EXPECT_EQ(ReadHistoryPriceList(MarketBit(Market::SZ), 0, day), 0);
}

TEST_F(ServiceTest, PriceListsAreBuiltForADayOfStoredBars)
{
    // The closes go to the weekdays from Monday 20240304 on, so the ninth, 16, belongs to Thursday
    // the 14th.
    StoreDays("000002", {8, 9, 10, 11, 12, 13, 14, 15, 16});
    VQPriceListDateTable day{.kind = DateKind::Day, .date = 20240314, .endDate = 20240314};
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(WaitUntil([&] { return dynamic_cast<CDialog_ReadHistoryHQ&>(dialog).IsDone(); }));
    });
    EXPECT_EQ(ReadHistoryPriceList(MarketBit(Market::SZ), 0, day), 1);
    const auto& records = day.records[Market::SZ];
    const auto found = std::ranges::find(records, FixedText<7>("000002"), &VQHQHistory_Packet::shortCode);
    // The iterator is checked before it is used, as the security might be absent from the list.
    ASSERT_NE(found, records.end());
    EXPECT_EQ(found->close, ScaledPrice(16));
}

TEST_F(ServiceTest, ABuiltPastDayShowsTheFundsAndBondsListedAfterTheStocks)
{
    // As a server lists them: the shares first, then the funds and bonds, whose codes are lower than the last share's.
    const std::pair<std::string, double> listed[] = {
        {"000001", 11},  {"002001", 12},   {"300001", 13},  {"184601", 1.1},
        {"160101", 1.2}, {"101501", 99.5}, {"112001", 101}, {"128001", 120},
    };
    std::vector<std::pair<std::string, std::string>> codes;
    for (const auto& [code, close] : listed)
        codes.emplace_back(code, "");
    List(Market::SZ, codes);
    // Two closes fall on the 4th and 5th of March. The day asked for is the second, so a list
    // built from the wrong day would be off by 0.5.
    for (const auto& [code, close] : listed)
        StoreDays(code, {close - 0.5, close});
    VQPriceListDateTable day{.kind = DateKind::Day, .date = 20240305, .endDate = 20240305};
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(WaitUntil([&] { return dynamic_cast<CDialog_ReadHistoryHQ&>(dialog).IsDone(); }));
    });
    ASSERT_EQ(ReadHistoryPriceList(MarketBit(Market::SZ), 0, day), static_cast<int>(MarketBit(Market::SZ)));
    for (const auto& [code, close] : listed) {
        // The position found by code is what the quote is filled by, so a shift between the code
        // list and the built records would show as another security's price.
        const auto security = SearchHistoryCode(code, "SZ");
        ASSERT_TRUE(security) << code;
        stock_hq quote;
        ASSERT_NE(FillHistoryStockQuote(day, quote, security->position), kNoPosition) << code;
        EXPECT_DOUBLE_EQ(quote[Field::Last], close) << code;
    }
}

TEST_F(ServiceTest, PastListsShowThePricesOfTheirOwnDays)
{
    // 10送10 on Wednesday halves the prices before it.
    StoreDays("000002", {20, 20, 10, 11, 12, 13});
    const BaseData_FP bonus[] = {{.date = 20240306, .plan = "10送10"}};
    ASSERT_TRUE(Engine().WriteBaseData("000002", "SZ", bonus));
    const JobControl control;
    CreateHistoryHQ({.markets = MarketBit(Market::SZ), .periods = {true, true}, .from = 20240304, .to = 20240308},
                    control);
    // The lists are made on the worker, so they can be read back once it is idle.
    ASSERT_TRUE(WaitUntil([] { return !History().Worker().IsBusy(); }));
    // Reads a stored list back, its file name being set in the table first. A missing security
    // gives an empty packet, whose prices fail the comparisons.
    const auto listed = [](int kind, int date) {
        VQPriceListDateTable table{.kind = kind, .date = date};
        Engine().GetVQHistoryHQFileName(table, kToday);
        EXPECT_EQ(Engine().ReadHistoryHQ(MarketBit(Market::SZ), table), MarketBit(Market::SZ));
        const auto& records = table.records[Market::SZ];
        const auto found = std::ranges::find(records, FixedText<7>("000002"), &VQHQHistory_Packet::shortCode);
        return found != records.end() ? *found : VQHQHistory_Packet{};
    };
    // Tuesday's list was made before the bonus and keeps its prices.
    EXPECT_EQ(listed(DateKind::Day, 20240305).close, ScaledPrice(20));
    // Thursday's previous close is Wednesday's 10, which is already a price after the bonus.
    EXPECT_EQ(listed(DateKind::Day, 20240307).previousClose, ScaledPrice(10));
    // The week's opens, highs and lows before the bonus are halved: 20 -> 10, 21 -> 10.5, 19 -> 9.5.
    const VQHQHistory_Packet week = listed(DateKind::Week, 20240308);
    EXPECT_EQ(week.open, ScaledPrice(10));
    // Friday's high, 12 + 1, is above the halved 10.5 of Monday. The low is Wednesday's 10 - 1,
    // below Monday's halved 9.5.
    EXPECT_EQ(week.high, ScaledPrice(13));
    EXPECT_EQ(week.low, ScaledPrice(9));
    EXPECT_EQ(week.close, ScaledPrice(12));
    // The highest and lowest closes come from the adjusted series 10, 10, 10, 11, 12.
    EXPECT_EQ(week.highestClose, ScaledPrice(12));
    EXPECT_EQ(week.lowestClose, ScaledPrice(10));
}

TEST_F(ServiceTest, APastDayWithoutStoredBarsIsLeftToTheServersList)
{
    VQPriceListDateTable day{.kind = DateKind::Day, .date = 20240314, .endDate = 20240314};
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(WaitUntil([&] { return dynamic_cast<CDialog_ReadHistoryHQ&>(dialog).IsDone(); }));
    });
    // Nothing was built, so no market may count as read: each is asked of the server.
    EXPECT_EQ(ReadHistoryPriceList(MarketBit(Market::SZ) | MarketBit(Market::SH), 0, day), 0);

    // The server's list, fetched under the name that the table gives it, is what the next read finds.
    const auto fetched = MapRemoteDataPath(day.marketFiles[Market::SZ]);
    ASSERT_TRUE(fetched) << day.marketFiles[Market::SZ];
    const DayView list{.market = "SZ", .firstDate = 20240314, .lastDate = 20240314, .records = {{.code = "000002"}}};
    // The folder has to exist before the file can be put into it.
    ASSERT_TRUE(CreateFolder(fetched->parent_path()));
    ASSERT_TRUE(ReplaceFile(*fetched, PackDayView(list)));
    EXPECT_EQ(ReadHistoryPriceList(MarketBit(Market::SZ), 2, day), static_cast<int>(MarketBit(Market::SZ)));
    EXPECT_EQ(day.records[Market::SZ].size(), 1u);
}

TEST_F(ServiceTest, AListThatComesWhileListsAreBuiltIsKept)
{
    VQPriceListDateTable day{.kind = DateKind::Day, .date = 20240314, .endDate = 20240314};
    AnswerModal([&](CWnd& dialog) {
        // The server's list arrives, and a window reads it, while the dialog is open.
        day.records[Market::SZ].push_back({.shortCode = "000002"});
        EXPECT_TRUE(WaitUntil([&] { return dynamic_cast<CDialog_ReadHistoryHQ&>(dialog).IsDone(); }));
    });
    ReadHistoryPriceList(MarketBit(Market::SZ), 0, day);
    // One record means that the building neither replaced the list that arrived nor added to it.
    ASSERT_EQ(day.records[Market::SZ].size(), 1u);
    EXPECT_EQ(day.records[Market::SZ][0].shortCode, FixedText<7>("000002"));
}

TEST_F(ServiceTest, PriceListsWithFurtherTablesAreAdjusted)
{
    StoreDays("000002", {20, 20, 10, 11, 12, 13});
    const BaseData_FP bonus[] = {{.date = 20240306, .plan = "10送10"}};
    ASSERT_TRUE(Engine().WriteBaseData("000002", "SZ", bonus));
    // A list that is stored is read back, so each asks for a day of its own.
    const auto close = [&](int date, int further) {
        VQPriceListDateTable day{.kind = DateKind::Day, .date = date, .endDate = date};
        AnswerModal([&](CWnd& dialog) {
            EXPECT_TRUE(WaitUntil([&] { return dynamic_cast<CDialog_ReadHistoryHQ&>(dialog).IsDone(); }));
        });
        EXPECT_EQ(ReadHistoryPriceLists(MarketBit(Market::SZ), 0, day, further), 1);
        const auto& records = day.records[Market::SZ];
        const auto found = std::ranges::find(records, FixedText<7>("000002"), &VQHQHistory_Packet::shortCode);
        return found != records.end() ? found->close : 0;
    };
    EXPECT_EQ(close(20240305, 0), ScaledPrice(20));
    EXPECT_EQ(close(20240304, 1), ScaledPrice(10));
}

}  // namespace
}  // namespace tt::quotes
