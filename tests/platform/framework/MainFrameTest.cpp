#include "SampleTerminal.h"
#include "base/Files.h"
#include "base/WriteBehind.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/ui/NextPaint.h"
#include "platform/framework/DesktopBand.h"
#include "platform/framework/ScreenFit.h"
#include "platform/ui/QtBridge.h"
#include "support/saves/HeldFile.h"
#include "support/saves/PlacedFiles.h"
#include "support/saves/SlowSyncs.h"
#include "support/ui/ServedSyncs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <thread>

#include <gmock/gmock.h>

namespace tt::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using MainFrame = SampleTerminal;

Watchlist& NewWatchlist(const char* name, std::vector<int> codes = {})
{
    auto& list = dynamic_cast<Watchlist&>(*NewProjectVQDocument("自选品种", name));
    list.codes = std::move(codes);
    list.SetModifiedFlag();
    return list;
}

std::vector<std::string> WatchlistNames()
{
    std::vector<std::string> names;
    std::ranges::transform(GetVQDocuments(".scs"), std::back_inserter(names), &CVQDocument::GetFileName);
    return names;
}

/// Ends the run as the program's dying would: the user's document stays what the disk holds now, where a clean exit
/// would write it anew.
void EndAsAtACrash(std::unique_ptr<CVQMainFrame>& frame)
{
    const Path userFile = DataPath("users\\张三\\张三.xpim");
    const auto atCrash = ReadFile(userFile);
    ASSERT_TRUE(atCrash);
    frame.reset();
    ASSERT_TRUE(ReplaceFile(userFile, *atCrash));
}

TEST_F(MainFrame, AWorkerThatSavesItsOwnFileWhileTheQuitSavesTheWindowsLandsItsLastSave)
{
    // A desk's worker saves its positions whenever they change, also while the quit hands the windows' files over,
    // and faster than a busy disk takes them: the quit ends all the same.
    NewWatchlist("甲", {1});
    Chart();
    const SlowSyncs busyDisk(std::chrono::milliseconds(50));
    std::jthread watchdog([](std::stop_token stop) {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any().wait_for(lock, stop, std::chrono::seconds(30), [] { return false; });
        if (!stop.stop_requested()) {
            std::fputs("the quit still waits for the worker's saves after 30 s\n", stderr);
            std::abort();
        }
    });
    std::atomic<int> lastSaved = -1;
    std::jthread worker([&](std::stop_token stop) {
        for (int round = 0; !stop.stop_requested(); ++round) {
            CVQDataChannelCtrl file("worker.set");
            int value = round;
            file.RegisterSaveData(1, value);
            ASSERT_TRUE(file.SaveRegistSaveData());
            lastSaved = round;
        }
    });
    while (lastSaved < 0)
        std::this_thread::yield();
    frame->SendMessage(WM_CLOSE);
    frame.reset();
    watchdog.request_stop();
    worker.request_stop();
    worker.join();

    CVQDataChannelCtrl file("worker.set");
    int value = -1;
    file.RegisterSaveData(1, value);
    ASSERT_TRUE(file.ReadRegistSaveData());
    EXPECT_EQ(value, lastSaved);
}

TEST_F(MainFrame, DocumentsAreSavedAtExitAndReopenedInTheUsersOrder)
{
    Watchlist& first = NewWatchlist("甲", {1});
    NewWatchlist("乙", {2}).CloseVQDocument();
    Watchlist& last = NewWatchlist("丙", {3});
    EXPECT_EQ(last.GetVQDocumentID(), 43301);
    MoveVQDocument(last, &first);
    EXPECT_FALSE(last.RenameVQDocument("乙"));
    EXPECT_TRUE(last.RenameVQDocument("丁"));
    last.codes.push_back(4);
    last.SetModifiedFlag();

    Start(false);  // a run without their plug-in must not forget them
    Start();
    EXPECT_THAT(WatchlistNames(), ElementsAre("丁", "甲"));
    EXPECT_THAT(dynamic_cast<Watchlist&>(*FindVQDocument("自选品种", 43300)).codes, ElementsAre(3, 4));
    EXPECT_THAT(dynamic_cast<Watchlist&>(*OpenProjectVQDocument("自选品种", "乙")).codes, ElementsAre(2));

    {
        // The last user's files go behind the window as another comes in.
        const SlowSyncs syncs;
        ASSERT_TRUE(frame->OpenUserDocument({"李四"}));
        EXPECT_EQ(syncs.onWatchedThread, 0);
    }
    EXPECT_TRUE(WatchlistNames().empty());
    EXPECT_FALSE(frame->OpenUserDocument({"..\\王五"}));
}

TEST_F(MainFrame, SavedPhrasesApplyFromTheNextStartAndUnsavedOnesEndWithTheRun)
{
    constexpr int kGroup = 2710;
    RegisterVFCLanguageKeyID(kGroup, "框架", "词汇");
    CVQLanguageString& phrases = GetLanguageManager();
    (void)GetVFCLanguageString(kGroup, "自选股");
    (void)GetVFCLanguageString(kGroup, "板块");
    ASSERT_TRUE(phrases.SetLanguageItem(kGroup, "自选股", 1, "我的股票"));
    phrases.SaveLanguageFile();
    // Edits after the save, which the next start must not see.
    ASSERT_TRUE(phrases.SetLanguageItem(kGroup, "自选股", 1, ""));
    ASSERT_TRUE(phrases.SetLanguageItem(kGroup, "板块", 2, "板塊"));
    EXPECT_EQ(GetVFCLanguageString(kGroup, "板块"), "板塊") << "an edit serves at once";

    Start();
    EXPECT_EQ(GetVFCLanguageString(kGroup, "自选股"), "我的股票");
    EXPECT_EQ(GetVFCLanguageString(kGroup, "板块"), "板块");
}

TEST_F(MainFrame, TheFramesOwnMenusCanBeTranslatedInTheLanguageEditor)
{
    constexpr int kFrameMenus = 1007;
    const auto groups = GetLanguageManager().GetGroups();
    const auto menus = std::ranges::find(groups, kFrameMenus, &VQFCLanguageGroup::key);
    ASSERT_NE(menus, groups.end());
    EXPECT_EQ(menus->className, "分析图表");
    EXPECT_EQ(menus->groupName, "功能菜单");
    const auto file = std::ranges::find(menus->items, "文件", &VQFCLanguageStringItem::key);
    ASSERT_NE(file, menus->items.end());

    ASSERT_TRUE(GetLanguageManager().SetLanguageItem(kFrameMenus, "文件", file->order, "檔案"));
    frame->ApplyLanguageTexts();
    const QWidget& window = *platform::WidgetOf(frame.get());
    EXPECT_EQ(window.findChild<QMenuBar*>()->actions()[0]->menu()->title(), platform::ToQString("檔案"));
}

TEST_F(MainFrame, TheWindowComesBackWhereItStoodAndWhollyOntoTheScreen)
{
    struct Case {
        CRect stood;
        CRect back;  // empty: where it stood
    };
    // The test's screen is 3840 by 2160, and frames a window with 2 pixels all round; Qt's own restoring would make
    // room for a title bar besides.
    QWidget& window = *platform::WidgetOf(frame.get());
    const QRect screen = window.screen()->availableGeometry();
    for (const auto& [stood, back] : {Case{{0, 0, 1200, 800}, {}}, Case{{50, 1900, 1250, 2700}, {50, 1358, 1250, 2158}},
                                      Case{{3000, 10, 4000, 710}, {2838, 10, 3838, 710}},
                                      // Kept on a larger screen, as one of 5120 by 2880 was: shrunk to this one.
                                      Case{{100, 100, 5100, 2900}, {2, 2, 3838, 2158}}}) {
        frame->MoveWindow(stood);
        Pump();
        const CRect expected = back.IsRectEmpty() ? frame->GetWindowRect() : back;
        for (int start = 0; start < 2; ++start) {
            Start();
            QWidget& restored = *platform::WidgetOf(frame.get());
            EXPECT_EQ(frame->GetWindowRect(), expected) << stood.left << "," << stood.top << ", start " << start;
            EXPECT_TRUE(screen.contains(restored.frameGeometry())) << stood.left << "," << stood.top;
        }
    }
}

TEST_F(MainFrame, LoggingInAgainLeavesAMaximisedWindowAsItStands)
{
    QWidget& window = *platform::WidgetOf(frame.get());
    for (const char* user : {"张三", "李四", "张三"}) {
        window.setWindowState(Qt::WindowMaximized);
        Pump();
        const QRect maximised = window.geometry();
        ASSERT_TRUE(frame->OpenUserDocument({user}));
        Pump();
        EXPECT_TRUE(window.isMaximized()) << user;
        EXPECT_EQ(window.geometry(), maximised) << user;
    }
}

TEST_F(MainFrame, TheTabRowIsThereAtTheNextStartWhicheverTabWasInFront)
{
    platform::WidgetOf(frame.get())->setWindowState(Qt::WindowMaximized);
    Pump();
    for (const bool chartInFront : {true, false}) {
        if (chartInFront)
            Chart();
        else
            ActiveVQView(*GetAppStudioView());
        for (const bool shownFirst : {true, false}) {
            Start(true, shownFirst);
            const auto& tabs = *platform::WidgetOf(frame.get())->findChild<QTabBar*>();
            EXPECT_EQ(tabs.currentIndex(), chartInFront ? 1 : 0);
            EXPECT_EQ(tabs.height(), tabs.sizeHint().height())
                << (chartInFront ? "chart" : "home") << " in front, window shown " << (shownFirst ? "first" : "last");
        }
    }
}

TEST_F(MainFrame, TheTabsComeBackInTheirOrderAndTheHomePageFirstAfterARunWithoutIt)
{
    const auto tabTexts = [&] {
        const auto& tabs = *platform::WidgetOf(frame.get())->findChild<QTabBar*>();
        std::vector<std::string> texts;
        for (int n = 0; n < tabs.count(); ++n)
            texts.push_back(platform::FromQString(tabs.tabText(n)));
        return texts;
    };
    Chart();
    const std::vector<std::string> shown = tabTexts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown.front(), "首页");

    Start();
    EXPECT_EQ(tabTexts(), shown);
    Start(true, true, false);
    EXPECT_EQ(tabTexts(), std::vector<std::string>(shown.begin() + 1, shown.end()));
    Start();
    EXPECT_EQ(tabTexts(), shown);
}

TEST_F(MainFrame, AModuleChoosesTheFramesLookWhichLastsToTheNextStart)
{
    const FrameColors blue = GetFrameColor();
    const auto tabsSheet = [&] { return platform::WidgetOf(frame.get())->findChild<QTabBar*>()->styleSheet(); };
    const QString blueTabs = tabsSheet();
    EXPECT_TRUE(frame->SendCommand(MainFrameCmd::SilverScheme));
    EXPECT_EQ(GetFrameScheme(), FrameScheme::Silver);
    EXPECT_NE(GetFrameColor().face, blue.face);
    EXPECT_NE(tabsSheet(), blueTabs) << "the parts already made are dressed again";

    Start();
    EXPECT_EQ(GetFrameScheme(), FrameScheme::Silver);
    EXPECT_TRUE(frame->SendCommand(MainFrameCmd::BlueScheme));
    EXPECT_EQ(GetFrameColor().face, blue.face);
    EXPECT_EQ(tabsSheet(), blueTabs);
}

TEST_F(MainFrame, ADocksTitleBarIsDrawnInTheFramesLookAndTakesTheNextOne)
{
    ActiveVQView(kTicketView);
    Pump();
    const auto* dock = platform::WidgetOf(frame.get())->findChild<QDockWidget*>(QString::number(kTicketView));
    ASSERT_TRUE(dock && dock->titleBarWidget());
    const auto drawn = [&] { return dock->titleBarWidget()->grab().toImage(); };
    const auto* title = dock->titleBarWidget()->findChild<QLabel*>();
    ASSERT_TRUE(title);
    for (const UINT scheme : {MainFrameCmd::SilverScheme, MainFrameCmd::BlueScheme}) {
        const QImage bar = drawn();
        ASSERT_FALSE(bar.isNull());
        EXPECT_EQ(bar.pixelColor(1, 1), platform::ToQColor(GetFrameColor().face));
        EXPECT_NE(bar.pixelColor(1, bar.height() - 1), bar.pixelColor(1, 1)) << "the line below it";
        const QColor text = title->palette().color(QPalette::WindowText);
        EXPECT_TRUE(frame->SendCommand(scheme));
        Pump();
        EXPECT_NE(drawn().pixelColor(1, 1), bar.pixelColor(1, 1)) << "drawn again in the other look";
        EXPECT_NE(title->palette().color(QPalette::WindowText), text) << "its title too";
    }
}

TEST(ScreenFit, TheFramedWindowFitsTheFreeRoomOfItsScreen)
{
    const QMargins titleBar(1, 22, 1, 1);
    const QRect screen(0, 0, 1600, 900), belowAPanel(0, 30, 1600, 870);
    for (const auto& [room, inside, fitted] : {
             std::tuple{screen, QRect(0, 0, 1440, 900), QRect(1, 22, 1440, 877)},  // the first window
             std::tuple{screen, QRect(100, 50, 1200, 700), QRect(100, 50, 1200, 700)},
             std::tuple{screen, QRect(300, 400, 1200, 700), QRect(300, 199, 1200, 700)},
             std::tuple{belowAPanel, QRect(0, 0, 1600, 800), QRect(1, 52, 1598, 800)},
         }) {
        EXPECT_EQ(platform::FitInside(inside, titleBar, room), fitted) << inside.x() << "," << inside.y();
    }
}

TEST_F(MainFrame, ADockViewKeepsTheNameItIsOfferedUnderWhateverCaptionItShows)
{
    ActiveVQView(kTicketView);
    Pump();
    CVQView* ticket = GetVQView(kTicketView);
    ASSERT_TRUE(ticket);
    ticket->SetVQViewTitle("证券交易 - 88010001");
    const auto offered = GetDockViews();
    const auto found = std::ranges::find(offered, kTicketView, &DockViewInfo::id);
    ASSERT_NE(found, offered.end());
    EXPECT_EQ(found->title, "证券交易");
    EXPECT_EQ(ticket->GetWindowText(), "证券交易 - 88010001");
}

TEST_F(MainFrame, DocumentsOpenAtACrashAreReopened)
{
    NewWatchlist("甲", {1});
    NewWatchlist("乙", {2});
    NewWatchlist("丙", {3}).CloseVQDocument();
    ASSERT_TRUE(FindVQDocument("自选品种", 43301)->RenameVQDocument("丁"));
    EndAsAtACrash(frame);

    Start();
    EXPECT_THAT(WatchlistNames(), ElementsAre("甲", "丁"));
}

TEST_F(MainFrame, NewAndImportedDocumentsNeverOverwriteOrLeaveTheUsersFolder)
{
    ASSERT_TRUE(NewWatchlist("甲", {1}).ExportVQDocument(DataPath("甲.scs")));
    ASSERT_TRUE(ReplaceFile(DataPath("坏.scs"), Bytes(200, 1)));
    EXPECT_EQ(NewProjectVQDocument("自选品种", "甲"), nullptr);
    EXPECT_EQ(NewProjectVQDocument("自选品种", "..\\甲"), nullptr);
    EXPECT_EQ(GetZel("自选品种")->ImportUserDocument(DataPath("坏.scs")), nullptr);
    EXPECT_EQ(Boxes().size(), 3u);

    CVQDocument* imported = GetZel("自选品种")->ImportUserDocument(DataPath("甲.scs"));
    EXPECT_THAT(WatchlistNames(), ElementsAre("甲", "甲(2)"));
    imported->DeleteVQDocumentFile();
    EXPECT_FALSE(FileExists(DataPath("users\\张三\\甲(2).scs")));

    AnswerModal([this](CWnd&) { Press(VK_RETURN); });
    NewProjectVQDocument("自选品种");
    EXPECT_THAT(WatchlistNames(), ElementsAre("甲", "自选品种"));
}

TEST_F(MainFrame, WhatCannotBeSavedComesBackOpenAndTheUserIsAskedBeforeLeaving)
{
    Watchlist& list = NewWatchlist("甲", {1, 2});
    const Path file = DataPath(list.GetFullFileName());
    ASSERT_TRUE(RemoveFile(file) && CreateFolder(file));
    // It closes at once, and opens again with what it holds once the writer has said why it could not be written.
    EXPECT_TRUE(list.CloseVQDocument());
    WriteBehind::Shared().Flush();
    ASSERT_TRUE(WaitUntil([] { return !WatchlistNames().empty(); }));
    EXPECT_THAT(WatchlistNames(), ElementsAre("甲"));
    auto& again = dynamic_cast<Watchlist&>(*GetVQDocuments(".scs").front());
    EXPECT_THAT(again.codes, ElementsAre(1, 2));
    EXPECT_TRUE(again.IsModified());
    frame->SendMessage(WM_CLOSE);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_THAT(Boxes()[0].text, HasSubstr("未能保存"));
}

TEST_F(MainFrame, AskedToTerminateItSavesWithoutAQuestion)
{
    Watchlist& list = NewWatchlist("甲", {1});
    ASSERT_TRUE(list.IsModified());
    std::raise(SIGTERM);
    Pump();
    EXPECT_FALSE(list.IsModified());
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(MainFrame, AQuitWritesEachFileOnceAndBehindTheWindow)
{
    const auto nameOf = [](std::string_view stored) { return DataPath(stored).filename().native(); };
    const Path userFolder = DataPath("users\\张三");
    NewWatchlist("甲", {1});
    Chart();
    // The new documents' files, written behind, land before the quit is watched.
    WriteBehind::Shared().Flush();
    {
        // Asked to end, as at log-out, and the user's document closed as the frame goes: a window thread that wrote a
        // file itself would get past the held writer.
        PlacedFiles placed(userFolder);
        HeldFile held(DataPath("held"));
        std::raise(SIGTERM);
        Pump();
        frame->CloseUserDocument();
        EXPECT_THAT(placed.Take(), testing::IsEmpty()) << "written on the window thread";
        held.Release();
        EXPECT_THAT(placed.Take(), testing::Contains(nameOf("users\\张三\\张三.xpim")));
        frame.reset();
    }

    // Closed by the user, whose quit saves the document and its windows, and again as they close.
    Start();
    NewWatchlist("乙", {2});
    Chart();
    WriteBehind::Shared().Flush();
    PlacedFiles placed(userFolder);
    frame->SendMessage(WM_CLOSE);
    frame.reset();
    std::vector<std::string> names = placed.Take();
    EXPECT_THAT(names, testing::IsSupersetOf({nameOf("users\\张三\\张三.xpim"), nameOf("users\\张三\\乙.scs"),
                                              nameOf("users\\张三\\分析图表.ctb")}));
    std::ranges::sort(names);
    EXPECT_EQ(std::ranges::adjacent_find(names), names.end()) << testing::PrintToString(names);
}

/// A plug-in that saves its settings behind the window as the user's document closes, as the terminal's do.
struct SavesAsItCloses : CVQResource {
    void OnCloseUserDocument() override { WriteBehind::Shared().Write(DataPath("users\\张三\\设置.set"), {1, 2, 3}); }
};

TEST_F(MainFrame, WithSlowSyncsTheQuitServesTheWindowUntilEveryFileIsOnDisk)
{
    const auto nameOf = [](std::string_view stored) { return DataPath(stored).filename().native(); };
    RegistVQExtResource({51, "设置", "", RuntimeClassOf<SavesAsItCloses>()});
    NewWatchlist("乙", {2});
    Chart();
    WriteBehind::Shared().Flush();
    PlacedFiles placed(DataPath("users\\张三"));
    {
        // A window thread that waited for the writer would neither serve the syncs nor paint.
        const ServedSyncs syncs;
        frame->SendMessage(WM_CLOSE);
        frame.reset();
        EXPECT_GT(syncs.behind, 0);
        EXPECT_EQ(syncs.onWindowThread, 0);
        EXPECT_EQ(syncs.unserved, 0) << "syncs waited for while the window was not served";
    }
    std::vector<std::string> names = placed.Take();
    EXPECT_THAT(names, testing::IsSupersetOf({nameOf("users\\张三\\张三.xpim"), nameOf("users\\张三\\乙.scs"),
                                              nameOf("users\\张三\\分析图表.ctb"), nameOf("users\\张三\\设置.set")}));
    std::ranges::sort(names);
    EXPECT_EQ(std::ranges::adjacent_find(names), names.end()) << testing::PrintToString(names);
}

TEST_F(MainFrame, SavingEverythingByHandSyncsNothingOnTheWindowThreadAndSaysSoOnceItIsOnDisk)
{
    NewWatchlist("乙", {2});
    Chart();
    WriteBehind::Shared().Flush();
    PlacedFiles placed(DataPath("users\\张三"));
    const QStatusBar& status = *platform::WidgetOf(frame.get())->findChild<QStatusBar*>();
    {
        const test::SlowSyncs syncs;
        Choose("文件", "全部保存");
        EXPECT_EQ(syncs.onWatchedThread, 0);
        EXPECT_TRUE(status.currentMessage().isEmpty()) << "said before the files are on disk";
        EXPECT_TRUE(WaitUntil([&] { return platform::FromQString(status.currentMessage()) == "已保存"; }));
    }
    EXPECT_THAT(placed.Take(), testing::IsSupersetOf({DataPath("users\\张三\\张三.xpim").filename().native(),
                                                      DataPath("users\\张三\\乙.scs").filename().native()}));
}

/// The bar of "请稍候..." as it is shown now; none while it is not.
std::optional<std::pair<int, int>> ShownWriterProgress()
{
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || platform::FromQString(window->windowTitle()) != "请稍候...")
            continue;
        if (const auto* bar = window->findChild<QProgressBar*>())
            return std::pair{bar->value(), bar->maximum()};
    }
    return std::nullopt;
}

TEST_F(MainFrame, WhileTheLastFilesOfTheQuitLandTheEmptiedFrameShowsTheirProgressMove)
{
    RegistVQExtResource({51, "设置", "", RuntimeClassOf<SavesAsItCloses>()});
    Chart();
    WriteBehind::Shared().Flush();
    SetBeforeSync([] { std::this_thread::sleep_for(std::chrono::milliseconds(200)); });
    // What the window shows, as the frame is emptied and its files land: looked at in real time, which the test's
    // timers do not keep.
    std::vector<std::pair<int, int>> seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        if (const auto shown = ShownWriterProgress()) {
            if (seen.empty() || seen.back() != *shown)
                seen.push_back(*shown);
        }
    });
    look.start(10);
    frame->SendMessage(WM_CLOSE);
    frame.reset();
    look.stop();
    SetBeforeSync({});

    ASSERT_GE(seen.size(), 2u) << "the bar stood still";
    EXPECT_LT(seen.front().first, seen.back().first) << testing::PrintToString(seen);
    EXPECT_LT(seen.back().first, seen.back().second) << "the bar is full only once the files are on disk";
    EXPECT_FALSE(ShownWriterProgress()) << "it goes with the last file";
    EXPECT_TRUE(FileExists(DataPath("users\\张三\\设置.set")));
}

TEST_F(MainFrame, ADamagedUserDocumentIsKeptAsideAndTheDefaultsServe)
{
    Chart();
    frame.reset();
    ASSERT_TRUE(ReplaceFile(DataPath("users\\张三\\张三.xpim"), Bytes(200, 1)));
    Start();
    EXPECT_THAT(Notices(), ElementsAre(HasSubstr("xpim.damaged")));
    EXPECT_EQ(GetActiveVQView(), GetAppStudioView());
    EXPECT_EQ(GetActiveVQDocumentView("分析图表", false), nullptr);
}

TEST_F(MainFrame, ADockViewIsMadeOnDemandKeepsItsStateAndHandsActivationBack)
{
    ChartView& chart = Chart();
    EXPECT_EQ(FindVQView(kTicketView), nullptr);
    EXPECT_FALSE(GetVQView(kTicketView)->IsWindowVisible());
    Choose("查看", "证券交易");
    auto& ticket = dynamic_cast<TicketView&>(*GetActiveVQView());
    EXPECT_TRUE(ticket.form.IsWindowVisible() && ticket.form.HasFocus());
    EXPECT_NEAR(ticket.GetClientRect().Height(), 200, 2);
    EXPECT_EQ(GetLastOnActiveVQView(), &chart);

    ticket.form.position = 3;
    DestoryVQView(ticket.form);
    EXPECT_EQ(FindVQView(kTicketView), nullptr);
    EXPECT_TRUE(chart.active && chart.HasFocus());
    EXPECT_EQ(dynamic_cast<TicketView&>(*ActiveVQView(kTicketView)).form.position, 3);
    dynamic_cast<TicketView&>(*FindVQView(kTicketView)).form.position = 4;

    Start();
    ASSERT_TRUE(frame->OpenUserDocument({"张三"}));
    ASSERT_NE(FindVQView(kTicketView), nullptr);
    EXPECT_TRUE(FindVQView(kTicketView)->GetStyle() & WS_VISIBLE);  // shown, but waiting
    EXPECT_EQ(dynamic_cast<TicketView&>(*FindVQView(kTicketView)).form.position, 4);
    EXPECT_TRUE(GetActiveVQDocumentView("分析图表", false)->IsWindowVisible());
    Choose("查看", "证券交易");
    EXPECT_FALSE(FindVQView(kTicketView)->IsWindowVisible());

    Choose("窗口", "关闭当前页");
    EXPECT_TRUE(GetVQDocuments("分析图表").empty());
    EXPECT_TRUE(GetAppStudioView()->IsWindowVisible());
}

TEST_F(MainFrame, ADocumentsViewPutAwayLeavesItOpenAndTheWindowMenuBringsItBack)
{
    ChartView& chart = Chart();
    const auto tabTexts = [&] {
        const auto& tabs = *platform::WidgetOf(frame.get())->findChild<QTabBar*>();
        std::vector<std::string> texts;
        for (int index = 0; index < tabs.count(); ++index)
            texts.push_back(platform::FromQString(tabs.tabText(index)));
        return texts;
    };
    const auto windowItems = [&] {
        std::vector<std::string> texts;
        for (const MenuItem& item : frame->GetMenu("窗口").items)
            texts.push_back(item.text);
        return texts;
    };
    const std::string title = chart.GetVQDocument()->GetFileName();
    ASSERT_THAT(tabTexts(), testing::Contains(title));

    HideVQView(chart);
    Pump();
    EXPECT_THAT(tabTexts(), testing::Not(testing::Contains(title)));
    EXPECT_FALSE(GetVQDocuments("分析图表").empty()) << "still open";
    EXPECT_THAT(windowItems(), testing::Contains(title));

    Choose("窗口", title);
    EXPECT_THAT(tabTexts(), testing::Contains(title));
    EXPECT_TRUE(chart.IsWindowVisible());
    EXPECT_EQ(std::ranges::count(windowItems(), title), 1) << "once, for its tab";
}

TEST_F(MainFrame, FloatingAndTransientViewsTakeTheKeyboardAndGiveItBack)
{
    ChartView& chart = Chart();
    LoadDockView({1004, "计算器", RuntimeClassOf<TicketView>()});
    LoadDockView({.id = 1000, .title = "键盘", .viewClass = RuntimeClassOf<TicketView>(), .transient = true});
    for (const int id : {1004, 1000}) {
        CVQView& view = *ActiveVQView(id);
        Pump();
        EXPECT_TRUE(view.IsWindowVisible() && view.HasFocus()) << id;
        EXPECT_NEAR(view.GetClientRect().Width(), 400, 10) << id;
        HideVQView(view);
        Pump();
        EXPECT_TRUE(chart.active && chart.HasFocus()) << id;
    }
}

/// A key typed as the desktop gives it: to the widget that has the keys in the window that it takes to be active.
void TypeAt(QWidget& receiver, char character)
{
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_A + (character - 'a'), Qt::NoModifier, QString(QChar(character)));
        QApplication::sendEvent(&receiver, &key);
    }
}

class FloatingViewKeys : public SampleTerminal {
protected:
    /// The chart's panel that has the keys in the main window, made the active one, as the user leaves it after
    /// typing in the chart.
    QWidget& KeysOfTheChart()
    {
        Chart();
        QWidget& mainWindow = *platform::WidgetOf(frame.get());
        mainWindow.activateWindow();
        Pump();
        EXPECT_EQ(QApplication::activeWindow(), &mainWindow);
        QWidget* keys = mainWindow.focusWidget();
        EXPECT_TRUE(keys && dynamic_cast<Panel*>(platform::WindowOf(keys)));
        return keys ? *keys : mainWindow;
    }
};

// The desktop activates a window a moment after it is asked to, longer on a busy machine, and gives what is typed
// meanwhile to the window that was active: the keys reach the floating view that the user opened all the same.
TEST_F(FloatingViewKeys, TypedBeforeTheDesktopActivatesTheViewTheyReachIt)
{
    LoadDockView({1004, "计算器", RuntimeClassOf<TicketView>(), DockPlace::Floating, {400, 300}});
    QWidget& chartKeys = KeysOfTheChart();
    const Panel* chartPanel = dynamic_cast<Panel*>(platform::WindowOf(&chartKeys));
    ASSERT_TRUE(chartPanel);

    auto& ticket = dynamic_cast<TicketView&>(*ActiveVQView(1004));
    TypeAt(chartKeys, 'a');
    EXPECT_EQ(ticket.form.typed, "a");
    EXPECT_EQ(chartPanel->typed, "");
    // A desktop without a window manager never activates it: however late, the keys are still the view's.
    std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    TypeAt(chartKeys, 'c');
    EXPECT_EQ(ticket.form.typed, "ac");

    // Once the user clicks the chart, or the desktop hands the keyboard to the view, the chart's keys are its own.
    QWidget* dock = platform::WidgetOf(&ticket)->window();
    QEvent activated(QEvent::WindowActivate);
    QApplication::sendEvent(dock, &activated);
    TypeAt(chartKeys, 'b');
    EXPECT_EQ(ticket.form.typed, "ac");
    EXPECT_EQ(chartPanel->typed, "b");
}

/// Gives the keyboard to its form as it is made, as an order ticket gives it to the entry of its code.
struct EntryFirstView : TicketView {
    int OnCreate() override
    {
        if (TicketView::OnCreate() != 0)
            return -1;
        form.SetFocus();
        return 0;
    }
};

// A view is made the first time it is opened, and moves into its dock's window only then: the widget that it gave the
// keyboard as it was made keeps it there, for the keys typed before the desktop activates the view and after.
TEST_F(FloatingViewKeys, AViewOpenedTheFirstTimeHasThemWhereItPutThemAsItWasMade)
{
    LoadDockView({1005, "股指期货交易", RuntimeClassOf<EntryFirstView>(), DockPlace::Floating, {400, 300}});
    QWidget& chartKeys = KeysOfTheChart();

    auto& ticket = dynamic_cast<EntryFirstView&>(*ActiveVQView(1005));
    TypeAt(chartKeys, 'i');
    TypeAt(chartKeys, 'f');
    EXPECT_EQ(ticket.form.typed, "if");
    EXPECT_EQ(platform::WidgetOf(&ticket)->window()->focusWidget(), platform::WidgetOf(&ticket.form));
    EXPECT_TRUE(ticket.form.HasFocus());
}

// The desktop can activate the window behind a moment after the view was asked for, as it finishes with the click
// that opened it, and Qt then gives the keyboard back to the widget that had it there: the keys still go to the view,
// and so does the keyboard that the view's own keys follow (Enter walks on from the entry that has it), until the
// desktop activates the view or the user clicks elsewhere.
TEST_F(FloatingViewKeys, TheWindowBehindActivatedMeanwhileLeavesThemWithTheView)
{
    LoadDockView({1005, "股指期货交易", RuntimeClassOf<EntryFirstView>(), DockPlace::Floating, {400, 300}});
    QWidget& chartKeys = KeysOfTheChart();

    auto& ticket = dynamic_cast<EntryFirstView&>(*ActiveVQView(1005));
    chartKeys.clearFocus();
    chartKeys.setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), &chartKeys);
    TypeAt(chartKeys, 'i');
    EXPECT_EQ(ticket.form.typed, "i");
    EXPECT_TRUE(ticket.form.HasFocus());
    EXPECT_EQ(GetActiveVQView(), &ticket);

    // A click in the chart makes its keys its own again.
    Click(*platform::WindowOf(&chartKeys), {20, 20});
    TypeAt(chartKeys, 'f');
    EXPECT_EQ(ticket.form.typed, "i");
    EXPECT_TRUE(platform::WindowOf(&chartKeys)->HasFocus());
}

// Docked back into the main window, a view keeps the keyboard where it had it, for Qt and for the windows alike; torn
// out again, the same.
TEST_F(FloatingViewKeys, AViewDockedBackOrTornOutAgainKeepsThemWhereItHadThem)
{
    LoadDockView({1005, "股指期货交易", RuntimeClassOf<EntryFirstView>(), DockPlace::Floating, {400, 300}});
    auto& ticket = dynamic_cast<EntryFirstView&>(*ActiveVQView(1005));
    Pump();
    auto* dock = qobject_cast<QDockWidget*>(platform::WidgetOf(&ticket)->window());
    ASSERT_NE(dock, nullptr);
    // The user works in it, and drags it by its title.
    dock->activateWindow();
    Pump();
    ASSERT_EQ(GetActiveVQView(), &ticket);
    auto& window = static_cast<QMainWindow&>(*platform::WidgetOf(frame.get()));
    for (const bool floating : {false, true}) {
        if (!floating)
            window.addDockWidget(Qt::BottomDockWidgetArea, dock);
        dock->setFloating(floating);
        Pump();
        ASSERT_EQ(dock->isFloating(), floating);
        EXPECT_EQ(dock->window()->focusWidget(), platform::WidgetOf(&ticket.form)) << floating;
        EXPECT_TRUE(ticket.form.HasFocus()) << floating;
    }
}

// A notice that comes up by itself, as the important news does, while the user types elsewhere: the desktop is asked
// not to give it the keyboard, and if it does all the same, the keyboard goes back, also after a click in the notice.
TEST_F(MainFrame, ANoticeThatComesUpByItselfLeavesTheKeyboardWhereTheUserTypes)
{
    Chart();
    LoadDockView({1005, "角落视图", RuntimeClassOf<TicketView>(), DockPlace::ScreenCorner, {330, 180}});
    Pump();
    QWidget& mainWindow = *platform::WidgetOf(frame.get());
    mainWindow.activateWindow();
    Pump();
    ASSERT_EQ(QApplication::activeWindow(), &mainWindow);

    CVQView& notice = *GetVQView(1005);
    ShowVQView(notice);
    Pump();
    auto* dock = mainWindow.findChild<QDockWidget*>(QString::number(1005));
    ASSERT_TRUE(dock && dock->isFloating() && dock->isVisible());
    ASSERT_TRUE(dock->windowHandle());
    EXPECT_TRUE(dock->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(QApplication::activeWindow(), &mainWindow);

    // The user clicks in it, and the desktop hands it the keyboard a moment later.
    const QPoint inside = dock->rect().center();
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent click(type, inside, dock->mapToGlobal(inside), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(dock, &click);
    }
    dock->activateWindow();
    Pump();
    EXPECT_EQ(QApplication::activeWindow(), &mainWindow);

    // Asked for, it takes the keyboard.
    ActiveVQView(1005);
    Pump();
    EXPECT_FALSE(dock->windowHandle()->flags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(notice.HasFocus());
}

TEST_F(MainFrame, ADocumentOpenedFromAFloatingViewStandsInFrontOfItInAWindowOfItsOwnThatClosesIt)
{
    LoadDockView({1004, "日志", RuntimeClassOf<TicketView>(), DockPlace::Floating, {600, 400}});
    ActiveVQView(1004);
    Pump();
    const QWidget& window = *platform::WidgetOf(frame.get());
    const auto* owner = window.findChild<QDockWidget*>(QString::number(1004));
    ASSERT_TRUE(owner && owner->isFloating() && owner->isVisible());
    const auto windowOf = [](CVQDocument& document) { return platform::WidgetOf(document.GetView())->window(); };

    // A tab would lie beneath the floating view.
    CVQDocument& entry = *NewProjectVQDocument("分析图表", "甲");
    Pump();
    QWidget* own = windowOf(entry);
    ASSERT_NE(own, &window);
    EXPECT_TRUE(own->isVisible() && entry.GetView()->IsWindowVisible());
    EXPECT_EQ(own->windowHandle()->transientParent(), owner->windowHandle());
    EXPECT_TRUE(owner->geometry().contains(own->geometry().center()));
    EXPECT_EQ(window.findChild<QTabBar*>()->count(), 1) << "the home page's tab only";

    // Its close box closes the document, as a tab's would; the floating view stays.
    own->close();
    Pump();
    EXPECT_TRUE(GetVQDocuments("分析图表").empty());
    EXPECT_TRUE(owner->isVisible());

    // From a view in the main window a document opens as a tab.
    ActiveVQView(kTicketView);
    CVQDocument& chart = *NewProjectVQDocument("分析图表", "乙");
    Pump();
    EXPECT_EQ(windowOf(chart), &window);
    EXPECT_EQ(window.findChild<QTabBar*>()->count(), 2);
}

// As the analysis that a button of a floating desk opens: a view asked for from a floating view would come as a tab
// beneath it; it comes in front of it. A view that has its tab already comes forward there, where the user left it.
TEST_F(MainFrame, AViewAskedForFromAFloatingViewStandsInFrontOfItUnlessItHasItsTab)
{
    const QWidget& window = *platform::WidgetOf(frame.get());
    LoadDockView({1006, "已开的分析", RuntimeClassOf<TicketView>(), DockPlace::Tab});
    LoadDockView({1007, "新的分析", RuntimeClassOf<TicketView>(), DockPlace::Tab});
    ActiveVQView(1006);
    Pump();
    LoadDockView({1004, "套利", RuntimeClassOf<TicketView>(), DockPlace::Floating, {600, 400}});
    const auto askFromTheFloatingView = [&](int id) -> CVQView& {
        ActiveVQView(1004);
        Pump();
        CVQView& view = *ActiveVQView(id);
        Pump();
        EXPECT_EQ(GetActiveVQView(), &view) << id;
        EXPECT_TRUE(view.IsWindowVisible()) << id;
        return view;
    };

    QWidget* own = platform::WidgetOf(&askFromTheFloatingView(1007))->window();
    const auto* owner = window.findChild<QDockWidget*>(QString::number(1004));
    ASSERT_NE(own, &window) << "the new view lies beneath the floating view";
    ASSERT_TRUE(owner && owner->isVisible());
    EXPECT_EQ(own->windowHandle()->transientParent(), owner->windowHandle());
    EXPECT_TRUE(owner->geometry().contains(own->geometry().center()));

    const auto* tabs = window.findChild<QTabBar*>();
    const int tabCount = tabs->count();
    EXPECT_EQ(platform::WidgetOf(&askFromTheFloatingView(1006))->window(), &window);
    EXPECT_EQ(tabs->count(), tabCount);
    EXPECT_EQ(platform::FromQString(tabs->tabText(tabs->currentIndex())), "已开的分析");
}

TEST_F(MainFrame, ADocumentDockedByTheUserLeavesNoPlaceToAnotherDocumentAfterARestart)
{
    const auto openFromFloatingView = [this](const char* name) {
        LoadDockView({1004, "日志", RuntimeClassOf<TicketView>(), DockPlace::Floating, {600, 400}});
        ActiveVQView(1004);
        Pump();
        CVQDocument& document = *NewProjectVQDocument("分析图表", name);
        Pump();
        return platform::WidgetOf(document.GetView())->window();
    };
    auto& window = static_cast<QMainWindow&>(*platform::WidgetOf(frame.get()));
    // A tab first, closed later: the next start numbers the documents that it reopens from one again.
    CVQDocument& first = *NewProjectVQDocument("分析图表", "丙");
    QWidget* own = openFromFloatingView("甲");
    ASSERT_NE(own, &window);
    // Dragged into the main window's side, and left there at the end of the day.
    QPointer dock = qobject_cast<QDockWidget*>(own);
    ASSERT_NE(dock, nullptr);
    window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    dock->setFloating(false);
    Pump();
    ASSERT_TRUE(dock) << "docking closed the document";
    ASSERT_EQ(dock->window(), &window);

    first.CloseVQDocument();
    Pump();

    // The next day a new document from a floating view gets the number that the docked one had: it is another
    // document, and opens in a window of its own.
    Start();
    EXPECT_NE(openFromFloatingView("乙"), platform::WidgetOf(frame.get()));
}

TEST_F(MainFrame, AFloatingViewWiderThanTheScreenStaysOnIt)
{
    LoadDockView({1005, "宽视图", RuntimeClassOf<TicketView>(), DockPlace::Floating, {8000, 300}});
    ActiveVQView(1005);
    Pump();
    const auto* dock = platform::WidgetOf(frame.get())->findChild<QDockWidget*>(QString::number(1005));
    ASSERT_TRUE(dock && dock->isFloating());
    const QRect room = dock->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(dock->geometry().topLeft()) && room.contains(dock->geometry().topRight()))
        << "its title bar and close box are on the screen";
}

TEST_F(MainFrame, AFloatingViewWhoseWindowsNeedMoreThanTheScreenIsMadeAsWideAsItsRoomWithItsFrame)
{
    LoadDockView({1005, "宽视图", RuntimeClassOf<TicketView>(), DockPlace::Floating, {400, 300}});
    ActiveVQView(1005);
    Pump();
    auto& view = dynamic_cast<TicketView&>(*FindVQView(1005));
    const auto* dock = platform::WidgetOf(frame.get())->findChild<QDockWidget*>(QString::number(1005));
    ASSERT_TRUE(dock && dock->isFloating());
    const QRect room = dock->screen()->availableGeometry();
    view.form.least = {room.width() + 100, 260};
    view.Reflash();
    Pump();
    HideVQView(view);
    ActiveVQView(1005);
    Pump();
    EXPECT_EQ(dock->geometry().left(), room.left());
    EXPECT_EQ(dock->geometry().right(), room.right()) << "the dock's frame lies on the screen too";
}

// On a screen of 1280 x 720 a file chooser reaches into the screen's corner: the important news that comes meanwhile
// would stand over it. It comes once the chooser has gone.
TEST_F(MainFrame, ANoticeThatComesWhileAQuestionIsOpenWaitsForItsAnswer)
{
    LoadDockView({1005, "角落视图", RuntimeClassOf<TicketView>(), DockPlace::ScreenCorner, {330, 180}});
    Pump();
    const QWidget& window = *platform::WidgetOf(frame.get());
    CVQView& notice = *GetVQView(1005);
    std::optional<bool> shownMeanwhile;
    AnswerModal([&](CWnd&) {
        ShowVQView(notice);
        Pump();
        const auto* dock = window.findChild<QDockWidget*>(QString::number(1005));
        shownMeanwhile = dock && dock->isVisible();
        Press(VK_ESCAPE);
    });
    EXPECT_FALSE(ChooseFileToOpen(nullptr, "所有文件(*.*)|*.*", DataRoot()));
    EXPECT_EQ(shownMeanwhile, false);
    Pump();
    const auto* dock = window.findChild<QDockWidget*>(QString::number(1005));
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->isVisible() && notice.IsWindowVisible());
}

TEST_F(MainFrame, AViewPlacedInTheScreensCornerOpensThereAboveOnlyTheBarsBelowIt)
{
    QWidget& window = *platform::WidgetOf(frame.get());
    const QRect screen = window.screen()->geometry(), room = window.screen()->availableGeometry();
    LoadDockView({1005, "角落视图", RuntimeClassOf<TicketView>(), DockPlace::ScreenCorner, {330, 180}});
    const auto* status = window.findChild<QStatusBar*>({}, Qt::FindDirectChildrenOnly);
    ASSERT_TRUE(status);
    // Beside a main window in the upper left quarter, and over one that fills the screen.
    for (const QRect& main : {QRect(room.topLeft(), room.size() / 2), room}) {
        window.setGeometry(main);
        Pump();
        ActiveVQView(1005);
        Pump();
        const auto* dock = window.findChild<QDockWidget*>(QString::number(1005));
        ASSERT_TRUE(dock && dock->isFloating() && dock->isVisible());
        const QRect placed = dock->geometry();
        EXPECT_EQ(placed.right(), screen.right() - 30);
        EXPECT_GT(placed.top(), screen.center().y());
        if (main == room)
            EXPECT_LT(placed.bottom(), status->mapToGlobal(QPoint()).y());
        else
            EXPECT_EQ(placed.bottom(), screen.bottom() - 60);
        HideVQView(*FindVQView(1005));
    }
    // Left elsewhere, as the place kept from a smaller screen is after a restart, it opens in the corner again.
    auto* dock = window.findChild<QDockWidget*>(QString::number(1005));
    ASSERT_TRUE(dock);
    dock->move(room.topLeft() + QPoint(100, 100));
    ActiveVQView(1005);
    Pump();
    EXPECT_EQ(dock->geometry().right(), screen.right() - 30);
    EXPECT_GT(dock->geometry().top(), screen.center().y());
}

TEST_F(MainFrame, AFloatingViewLeavesTheBandsAlongTheBottomOfTheWindowUncovered)
{
    QWidget& window = *platform::WidgetOf(frame.get());
    window.setGeometry(window.screen()->availableGeometry());
    const QWidget* band = platform::WidgetOf(LoadToolReBarToFrame(200, "报警监视", RuntimeClassOf<Panel>(), 40));
    ASSERT_TRUE(band);
    // Higher than the screen, as a large view is on a small one; and again where it was left, as it opens next time.
    LoadDockView({1005, "高视图", RuntimeClassOf<TicketView>(), DockPlace::Floating, {400, 8000}});
    for (int opening = 0; opening < 2; ++opening) {
        ActiveVQView(1005);
        Pump();
        auto* dock = window.findChild<QDockWidget*>(QString::number(1005));
        ASSERT_TRUE(dock && dock->isFloating() && dock->isVisible());
        EXPECT_LT(dock->geometry().bottom(), band->mapToGlobal(QPoint()).y()) << opening;
        EXPECT_GE(dock->geometry().top(), window.screen()->availableGeometry().top()) << opening;
        HideVQView(*FindVQView(1005));
        dock->setGeometry(dock->geometry().translated(0, 300));
    }
}

/// The frame's window with a band of 40 pixels along its bottom, its menu bar, its tab strip and the screen's room:
/// what a floating view is fitted between.
struct FloatingRoom {
    QWidget& window;
    QRect room;
    const QWidget* band;
    const QMenuBar* menus;
    const QTabBar* tabs;

    int TopBarsBottom() const { return tabs->mapToGlobal(QPoint()).y() + tabs->height() - 1; }
};

FloatingRoom WithBottomBand(CVQMainFrame& frame)
{
    auto& window = static_cast<QMainWindow&>(*platform::WidgetOf(&frame));
    return {window, window.screen()->availableGeometry(),
            platform::WidgetOf(LoadToolReBarToFrame(200, "报警监视", RuntimeClassOf<Panel>(), 40)),
            window.findChild<QMenuBar*>({}, Qt::FindDirectChildrenOnly),
            window.centralWidget()->findChild<QTabBar*>({}, Qt::FindDirectChildrenOnly)};
}

/// As the user drags a floating dock by its title bar: the dock moves while the button is held.
void DragByTitle(QDockWidget& dock, QPoint to)
{
    QWidget& title = dock.titleBarWidget() ? *dock.titleBarWidget() : dock;
    const QPoint grip(10, 5), from = title.mapToGlobal(grip);
    QMouseEvent press(QEvent::MouseButtonPress, grip, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&title, &press);
    dock.move(to);
    QMouseEvent release(QEvent::MouseButtonRelease, grip, to + grip, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&title, &release);
}

TEST_F(MainFrame, FloatingViewsStandClearOfTheFramesBarsAndComeBackOntoTheScreen)
{
    const FloatingRoom frameRoom = WithBottomBand(*frame);
    const auto& [window, room, band, menus, tabs] = frameRoom;
    ASSERT_TRUE(band && menus && tabs);
    const auto frameOf = [&](QSize size) { return QRect(room.topLeft(), size); };
    // More than a frame of 1280 by 720 at the screen's top leaves between its menu bar and its ticker.
    const int overMenus = 720 - band->height() - 40;
    const auto roomBelowTabs = [&] { return band->mapToGlobal(QPoint()).y() - frameRoom.TopBarsBottom() - 1; };
    struct Case {
        const char* what;
        QSize frame, frameAfter;  ///< the main window, at the screen's top left, before and after
        int height, least;        ///< that the view asks for, and that its windows need
        std::optional<QPoint> draggedTo;
        bool clearOfMenus, keptWhereDragged;
    };
    const Case cases[] = {
        {"a tall view on a low frame", {1280, 720}, {1280, 720}, 8000, 0, {}, true, false},
        {"a view that would fit only over the menu bar", {1280, 720}, {1280, 720}, 8000, overMenus, {}, true, false},
        {"the frame shrinks under a shown view", {1920, 1080}, {1280, 720}, 600, 0, {}, true, false},
        {"the frame grows under a shown view", {1280, 720}, {1920, 1080}, 600, 0, {}, true, false},
        {"the frame shrinks under a view whose windows need its room",
         {1920, 1080},
         {1280, 720},
         8000,
         900,
         {},
         true,
         false},
        {"the user drags a view over the menu bar", {1280, 720}, {1200, 700}, 300, 0, QPoint(100, 0), false, true},
        {"the user drags a view half off the screen", {1280, 720}, {1200, 700}, 300, 0, QPoint(-200, 100), true, false},
    };
    int id = 1100;
    for (const Case& c : cases) {
        window.setGeometry(frameOf(c.frame));
        Pump();
        LoadDockView({++id, "浮动视图", RuntimeClassOf<TicketView>(), DockPlace::Floating, {400, c.height}});
        ActiveVQView(id);
        Pump();
        auto& view = dynamic_cast<TicketView&>(*FindVQView(id));
        auto* dock = window.findChild<QDockWidget*>(QString::number(id));
        ASSERT_TRUE(dock && dock->isFloating()) << c.what;
        if (c.least) {
            // Its windows ask for more room once it is shown, as they fill.
            view.form.least = {300, c.least};
            view.Reflash();
            Pump();
        }
        if (c.draggedTo) {
            DragByTitle(*dock, room.topLeft() + *c.draggedTo);
            Pump();
        }
        const QRect dragged = dock->geometry();
        window.setGeometry(frameOf(c.frameAfter));
        Pump();

        const QRect placed = dock->geometry();
        const QRect menuBar(menus->mapToGlobal(QPoint()), menus->size());
        const QRect tabStrip(tabs->mapToGlobal(QPoint()), tabs->size());
        EXPECT_TRUE(room.contains(placed)) << c.what;
        EXPECT_GE(placed.height(), std::min(c.least, roomBelowTabs())) << c.what;
        EXPECT_EQ(placed.intersects(menuBar), !c.clearOfMenus) << c.what;
        EXPECT_EQ(placed.intersects(tabStrip), !c.clearOfMenus) << c.what << ": the tabs stay in reach";
        if (c.keptWhereDragged) {
            EXPECT_EQ(placed, dragged) << c.what;
        } else {
            EXPECT_LT(placed.bottom(), band->mapToGlobal(QPoint()).y()) << c.what;
        }
        if (c.draggedTo && !c.keptWhereDragged) {
            EXPECT_EQ(placed.top(), dragged.top()) << c.what << ": brought onto the screen, not moved further";
        }
        HideVQView(view);
    }
}

TEST_F(MainFrame, AFloatingViewDraggedPartlyOffTheScreenComesBackOntoItAsItIsLetGo)
{
    const auto [window, room, band, menus, tabs] = WithBottomBand(*frame);
    window.setGeometry(QRect(room.topLeft(), QSize(1280, 720)));
    Pump();
    LoadDockView({1150, "拖动视图", RuntimeClassOf<TicketView>(), DockPlace::Floating, {400, 300}});
    ActiveVQView(1150);
    Pump();
    auto* dock = window.findChild<QDockWidget*>("1150");
    ASSERT_TRUE(dock && dock->isFloating());
    const QSize size = dock->size();
    // Past each edge of the screen; the main window stays where it is.
    for (const QPoint to : {QPoint(-200, 100), QPoint(room.width() - 100, 200), QPoint(300, room.height() - 50)}) {
        DragByTitle(*dock, room.topLeft() + to);
        Pump();
        const QRect placed = dock->geometry();
        EXPECT_TRUE(room.contains(placed)) << to.x() << "," << to.y();
        EXPECT_EQ(placed.size(), size);
        EXPECT_TRUE(placed.left() == room.left() + to.x() || placed.top() == room.top() + to.y())
            << "moved only as far as it takes";
    }
}

TEST_F(MainFrame, AViewLargerThanTheRoomLeftIsPlacedAndSizedBetweenTheTabStripAndTheBottomBands)
{
    const FloatingRoom frameRoom = WithBottomBand(*frame);
    const auto& [window, room, band, menus, tabs] = frameRoom;
    ASSERT_TRUE(band && menus && tabs);
    int id = 1200;
    for (const QSize frameSize : {QSize(1280, 720), QSize(1920, 1080)}) {
        window.setGeometry(QRect(room.topLeft(), frameSize));
        Pump();
        // Asked for larger than the frame, with windows that need more than it too, as the desks on a small screen.
        LoadDockView({++id,
                      "大视图",
                      RuntimeClassOf<TicketView>(),
                      DockPlace::Floating,
                      {frameSize.width(), frameSize.height() + 200}});
        ActiveVQView(id);
        Pump();
        auto& view = dynamic_cast<TicketView&>(*FindVQView(id));
        view.form.least = {800, frameSize.height() + 100};
        view.Reflash();
        Pump();
        const auto* dock = window.findChild<QDockWidget*>(QString::number(id));
        ASSERT_TRUE(dock && dock->isFloating() && dock->isVisible());
        // Again where it was left, as it opens the next time.
        for (int opening = 0; opening < 2; ++opening) {
            const QRect placed = dock->geometry();
            EXPECT_EQ(placed.top(), frameRoom.TopBarsBottom() + 1) << frameSize.width() << " opening " << opening;
            EXPECT_EQ(placed.bottom(), band->mapToGlobal(QPoint()).y() - 1)
                << frameSize.width() << " opening " << opening;
            HideVQView(view);
            ActiveVQView(id);
            Pump();
        }
        HideVQView(view);
    }
}

TEST_F(MainFrame, AViewWiderThanASmallerMainWindowOpensWithinIt)
{
    QWidget& window = *platform::WidgetOf(frame.get());
    const QRect room = window.screen()->availableGeometry();
    ASSERT_GE(room.width(), 1600);
    // The main window's first size on a large screen, and a desk that asks for more than that.
    window.setGeometry(QRect(room.topLeft(), QSize(1440, 900)));
    Pump();
    LoadDockView({1300, "宽视图", RuntimeClassOf<TicketView>(), DockPlace::Floating, {1500, 800}});
    ActiveVQView(1300);
    Pump();
    const auto* dock = window.findChild<QDockWidget*>("1300");
    ASSERT_TRUE(dock && dock->isFloating() && dock->isVisible());
    EXPECT_TRUE(window.geometry().contains(dock->geometry())) << dock->geometry().x() << "+" << dock->width();
    HideVQView(*FindVQView(1300));
}

// A view that floats is a window of its own, which the frame's first pixels do not wait for: it is made, and its dock
// shown, once the main window's first frame is on the screen; a key before that frame finds it made all the same.
TEST_F(MainFrame, AFloatingViewComesAfterItsWindowsFirstFrameAsItsToolWindowAndBeforeTheFirstKey)
{
    ActiveVQView(kTicketView);
    const auto dockOf = [&] {
        return platform::WidgetOf(frame.get())->findChild<QDockWidget*>(QString::number(kTicketView));
    };
    ASSERT_TRUE(dockOf());
    dockOf()->setFloating(true);
    Pump();

    // The loader shows the window only once the user is in. A desktop keeps a tool window above its window only when
    // it knows that window as the tool window comes.
    const auto restart = [&] {
        frame.reset();
        frame = std::make_unique<CVQMainFrame>();
        ASSERT_TRUE(frame->InitilizeVQMainFrame("TradeTerm"));
        LoadDockView({kTicketView, "证券交易", RuntimeClassOf<TicketView>(), DockPlace::Bottom, {900, 200}});
        StartResources();
        ASSERT_TRUE(frame->OpenUserDocument({"张三"}));
        Pump();
        ASSERT_TRUE(dockOf() && dockOf()->isFloating());
        EXPECT_FALSE(dockOf()->isVisible());
        EXPECT_FALSE(FindVQView(kTicketView)) << "made before the first screen";
    };
    restart();
    frame->ShowWindow();
    std::optional<bool> shownAtTheFirstFrame;
    AfterNextPaint(frame->GetSafeHwnd(), [&] { shownAtTheFirstFrame = dockOf()->isVisible(); });
    Pump();
    EXPECT_EQ(shownAtTheFirstFrame, false);
    ASSERT_TRUE(FindVQView(kTicketView) && (FindVQView(kTicketView)->GetStyle() & WS_VISIBLE));
    ASSERT_TRUE(dockOf()->isVisible() && dockOf()->windowHandle());
    EXPECT_EQ(dockOf()->windowHandle()->transientParent(), platform::WidgetOf(frame.get())->windowHandle());
    EXPECT_FALSE(dockOf()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    restart();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QCoreApplication::sendEvent(platform::WidgetOf(frame.get()), &key);
    ASSERT_TRUE(FindVQView(kTicketView));
    EXPECT_TRUE(FindVQView(kTicketView)->GetStyle() & WS_VISIBLE);
    frame->ShowWindow();
    Pump();
    EXPECT_TRUE(dockOf()->isVisible());

    // Saved in the moment before, as when the session ends, and the program gone before a clean exit writes anew: it
    // is kept as shown.
    restart();
    ASSERT_TRUE(frame->SaveUserDocument());
    EndAsAtACrash(frame);
    restart();
    frame->ShowWindow();
    Pump();
    EXPECT_TRUE(FindVQView(kTicketView) && dockOf()->isVisible());
}

TEST_F(MainFrame, TheRealMenuBarAndCloseButtonsWork)
{
    const QWidget& window = *platform::WidgetOf(frame.get());
    Chart();
    QMenu& viewMenu = *window.findChild<QMenuBar*>()->actions()[1]->menu();
    for (int opening = 0; opening < 2; ++opening)
        emit viewMenu.aboutToShow();
    ASSERT_EQ(viewMenu.actions().size(), 4);  // three views and a separator
    viewMenu.actions()[2]->trigger();
    Pump();
    CVQView* ticket = FindVQView(kTicketView);
    ASSERT_TRUE(ticket && ticket->IsWindowVisible());

    Click(*frame, ticket->MapPoint({ticket->GetClientRect().right - 12, -14}, *frame));
    EXPECT_FALSE(ticket->IsWindowVisible());
    EXPECT_NE(GetActiveVQView(), ticket);

    ClickText(*frame, "首页");
    EXPECT_EQ(GetActiveVQView(), GetAppStudioView());
    static_cast<QAbstractButton*>(window.findChild<QTabBar*>()->tabButton(1, QTabBar::RightSide))->click();
    Pump();
    EXPECT_TRUE(GetVQDocuments("分析图表").empty());
}

std::string journal;

struct Module : CVQResource {
    void OnOpenUserDocument() override { journal += Format("open%d ", GetVQDocuments(".scs").size()); }
    void OnAfterOpenUserDocument() override { journal += Format("after%d ", GetVQDocuments(".scs").size()); }
    void OnBeforeCloseUserDocument() override { journal += Format("before%d ", GetVQDocuments(".scs").size()); }
    void OnCloseUserDocument() override { journal += Format("close%d ", GetVQDocuments(".scs").size()); }
    void GetResourceAppStudioMenu(std::string_view name, CMenu& menu) override { menu.Add(7, name); }
    void DoResourceAppStudioMenu(std::uint32_t command) override { journal += Format("do%d ", command); }
};

TEST_F(MainFrame, ResourcesServeTheirMenusAndFollowTheUser)
{
    RegistVQExtResource({1, "Module", "", RuntimeClassOf<Module>()});
    AddResourceAppStudioMenu("Module", "报价");
    EXPECT_THAT(frame->GetMenuCaptions(), ElementsAre("文件", "查看", "报价", "窗口"));
    NewWatchlist("甲");
    journal.clear();
    Choose("报价", "报价");
    frame->OpenUserDocument({"张三"});
    EXPECT_EQ(journal, "do7 before1 close0 open0 after1 ");
}

struct ItemsAsTheDocumentOpens : CVQResource {
    void OnOpenUserDocument() override
    {
        SetMainFramePopupMenu("文件", "打开时", [] {});
    }
};

struct ItemsAsItStarts : CVQResource {
    void OnInitResource() override
    {
        SetMainFramePopupMenu("文件", "启动时", [] {});
    }
};

TEST_F(MainFrame, AMenusItemsStandInTheSameOrderWhicheverPlugInOpensLate)
{
    // The plug-in that adds its item as it starts opens after the other one, as one that waits for the first screen:
    // its item still comes first, as when the two open together.
    RegistVQExtResource({41, "打开时", "", RuntimeClassOf<ItemsAsTheDocumentOpens>()});
    RegistVQExtResource({42, "启动时", "", RuntimeClassOf<ItemsAsItStarts>()});
    std::vector<std::string> items;
    for (const MenuItem& item : frame->GetMenu("文件").items) {
        if (item.text == "启动时" || item.text == "打开时")
            items.push_back(item.text);
    }
    EXPECT_THAT(items, ElementsAre("启动时", "打开时"));
}

TEST_F(MainFrame, BarsAndToolBoxesShowAndCommandTheDocumentView)
{
    ChartView& chart = Chart();
    ActiveVQView(kTicketView);
    CVQArchivesView& archives = *GetArchivesView();
    CVQWnd* tree = archives.AddArchivesWnd({1, "分类", "品种分类", RuntimeClassOf<Panel>()});
    constexpr std::string_view kLongName = "上升江恩角度线(一)与下降江恩角度线(二)";
    archives.AddToolsBox_Buttons("工具", {{"指针", 1}, {"走势", kShowChart}, {std::string(kLongName), 3}});
    archives.ShowArchivesWnd(1);
    Pump();
    EXPECT_TRUE(tree->IsWindowVisible());
    ClickText(archives, "工具");
    ClickText(archives, "走势");
    EXPECT_EQ(chart.mode, kChartMode);
    // A name that its box cuts short is shown whole beside the pointer; one that fits needs no tip.
    for (const std::string_view name : {"指针", "上升江恩"}) {
        const auto shown = FindText(archives, name);
        ASSERT_TRUE(shown);
        MoveMouse(archives, shown->rect.CenterPoint());
        StepTimers(300);
        const bool cut = name != "指针";
        EXPECT_EQ(ToolTip() != nullptr, cut) << name;
        if (cut && ToolTip()) {
            EXPECT_TRUE(Shows(*ToolTip(), kLongName));
        }
    }

    CVQToolBar& tools = *LoadToolBarToFrame(101, "划线工具栏");
    tools.AddButtons({{kShowChart, StockIcon::Refresh, "分时"}, {2, StockIcon::Edit}, {}, {3, StockIcon::Search}});
    // A tool bar waits to be asked for, by its own window or by the frame's menu, and is then on the screen.
    const auto onScreen = [&] { return platform::WidgetOf(&tools)->isVisible(); };
    EXPECT_FALSE(tools.IsWindowVisible());
    tools.ShowWindow(true);
    EXPECT_TRUE(onScreen());
    tools.ShowWindow(false);
    EXPECT_FALSE(onScreen());
    Choose("查看", "划线工具栏");
    EXPECT_TRUE(onScreen());
    EXPECT_TRUE(tools.IsWindowVisible());
    chart.SetVQWndDockMode(chart.mode = kListMode);
    Click(tools, tools.GetButtonRect(kShowChart).CenterPoint());
    EXPECT_EQ(chart.mode, kChartMode);

    const WndRef<CVQWnd> band = LoadToolReBarToFrame(200, "行情监视", RuntimeClassOf<Panel>(), 24);
    CVQWnd* status = AddTeleMonitorWnd(RuntimeClassOf<Panel>(), 80);
    SetSystemMessage("就绪");
    Pump();
    EXPECT_EQ(CreateFrameToolBarID(200), 201);
    EXPECT_EQ(band->GetClientRect().Height(), 24);
    EXPECT_NEAR(band->GetClientRect().Width(), frame->GetClientRect().Width(), 8);
    EXPECT_TRUE(status->IsWindowVisible());
    DestroyFrameBar(200);
    EXPECT_FALSE(band);
}

platform::BandGrip* GripOf(const QWidget& band)
{
    for (QWidget* widget : band.window()->findChildren<QWidget*>())
        if (auto* grip = dynamic_cast<platform::BandGrip*>(widget))
            return grip;
    return nullptr;
}

/// Drags a band by its grip, with the real button, to a point of the screen.
void DragGrip(QWidget& band, QPoint to)
{
    platform::BandGrip* grip = GripOf(band);
    ASSERT_TRUE(grip);
    const QPoint from = grip->mapToGlobal(grip->rect().center());
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButtons held) {
        static quint64 time = 1'000'000'000;
        QMouseEvent event(type, grip->mapFromGlobal(at), at, Qt::LeftButton, held, Qt::NoModifier);
        event.setTimestamp(++time);
        QApplication::sendEvent(grip, &event);
    };
    send(QEvent::MouseButtonPress, from, Qt::LeftButton);
    send(QEvent::MouseMove, (from + to) / 2, Qt::LeftButton);
    send(QEvent::MouseMove, to, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::NoButton);
    QApplication::processEvents();
}

TEST_F(MainFrame, ABandDocksOnTheScreenFloatsStaysOnTopAndIsPutBackWhereTheUserLeftIt)
{
    constexpr int kBar = 200, kHeight = 24;
    const auto bandWindow = [] {
        return platform::WidgetOf(LoadToolReBarToFrame(kBar, "行情监视", RuntimeClassOf<Panel>(), kHeight));
    };
    QWidget* band = bandWindow();
    const auto mainWindow = [this] { return platform::WidgetOf(frame.get())->window(); };
    const QRect room = mainWindow()->screen()->availableGeometry();
    const auto flags = [&] { return band->window()->windowFlags(); };
    Pump();
    EXPECT_EQ(band->window(), mainWindow());
    EXPECT_EQ(GetFrameBarDock(kBar), BandDock::Frame);
    SetFrameBarTopMost(kBar, true);
    EXPECT_EQ(band->window(), mainWindow()) << "a band in the window is never above other programs";

    // On the screen's edge: as wide as the screen, outside the main window, on top as asked.
    DockOnScreen(kBar, BandDock::Screen);
    Pump();
    EXPECT_NE(band->window(), mainWindow());
    EXPECT_TRUE(band->window()->isVisible());
    EXPECT_EQ(band->window()->geometry(), QRect(room.left(), room.top(), room.width(), kHeight));
    EXPECT_TRUE(flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags().testFlag(Qt::FramelessWindowHint));

    // Dragged away from the edge it floats where it was dropped, half as wide as the screen.
    const QPoint offset = GripOf(*band)->geometry().center();
    DragGrip(*band, room.center());
    EXPECT_EQ(GetFrameBarDock(kBar), BandDock::Floating);
    EXPECT_EQ(band->window()->geometry(), QRect(room.center() - offset, QSize(room.width() / 2, kHeight)));
    EXPECT_TRUE(flags().testFlag(Qt::WindowStaysOnTopHint));
    SetFrameBarTopMost(kBar, false);
    EXPECT_FALSE(IsFrameBarTopMost(kBar));
    EXPECT_FALSE(flags().testFlag(Qt::WindowStaysOnTopHint));
    DragGrip(*band, room.center() + QPoint(-100, 50));
    const QRect floated = band->window()->geometry();
    EXPECT_EQ(floated.topLeft(), room.center() + QPoint(-100, 50) - offset);

    // The place is the user's, kept for the next start.
    Start();
    band = bandWindow();
    Pump();
    EXPECT_EQ(GetFrameBarDock(kBar), BandDock::Floating);
    EXPECT_EQ(band->window()->geometry(), floated);
    EXPECT_TRUE(band->window()->isVisible());

    // Dropped on the top edge it docks there; from the menu it goes back into the window.
    DragGrip(*band, room.topLeft() + QPoint(300, 2));
    EXPECT_EQ(GetFrameBarDock(kBar), BandDock::Screen);
    EXPECT_EQ(band->window()->geometry().topLeft(), room.topLeft());
    DockOnScreen(kBar, BandDock::Frame);
    Pump();
    EXPECT_EQ(band->window(), mainWindow());
    EXPECT_TRUE(band->isVisible());
    ShowFrameBar(kBar, false);
    EXPECT_FALSE(band->isVisible());
}

TEST_F(MainFrame, BandsComeBackInTheirOrderWhicheverModuleMakesItsBandFirst)
{
    constexpr int kAlarms = 200, kQuotes = 201;
    const auto band = [](int id, const char* title) {
        return platform::WidgetOf(LoadToolReBarToFrame(id, title, RuntimeClassOf<Panel>(), 24));
    };
    const auto alarmsAbove = [](const QWidget* alarms, const QWidget* quotes) {
        return alarms->mapToGlobal(QPoint()).y() < quotes->mapToGlobal(QPoint()).y();
    };
    const QWidget* alarms = band(kAlarms, "报警监视");
    const QWidget* quotes = band(kQuotes, "行情监视");
    Pump();
    const bool above = alarmsAbove(alarms, quotes);

    Start();
    quotes = band(kQuotes, "行情监视");
    alarms = band(kAlarms, "报警监视");
    Pump();
    EXPECT_EQ(alarmsAbove(alarms, quotes), above);
}

}  // namespace
}  // namespace tt::test
