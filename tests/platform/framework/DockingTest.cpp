#include "SampleTerminal.h"
#include "base/Paths.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/framework/FocusObject.h"
#include "platform/framework/DockLayout.h"
#include "platform/ui/QtBridge.h"
#include "support/saves/SlowSyncs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QScreen>
#include <QTabBar>

#include <gmock/gmock.h>

namespace tt::test {
namespace {

using Docking = SampleTerminal;

TEST_F(Docking, WindowsDockedLaterAlongOneSideLeaveTheirNeighbourTwoFifths)
{
    ChartView& view = Chart();
    CVQWnd& main = *view.GetMainVQWnd();
    const CSize area = view.GetClientRect().Size();
    std::vector<OwnedWnd<Panel>> panels;
    for (const DockSide side : {DockSide::Left, DockSide::Left, DockSide::Right, DockSide::Bottom}) {
        auto& panel = panels.emplace_back(MakeWnd<Panel>());
        ASSERT_TRUE(panel->CreateDocked("旁", view, 300 + static_cast<int>(panels.size())));
        view.DockVQWnd(*panel, &main, side, 0.3f);
    }
    // One of a fixed width counts as that share of the main window's room.
    auto& fixed = panels.emplace_back(MakeWnd<Panel>());
    ASSERT_TRUE(fixed->CreateDocked("定宽", view, 399));
    fixed->SetDockSize(area.cx / 2, -1);
    view.DockVQWnd(*fixed, &main, DockSide::Left, 0.3f);
    Pump();
    // The board, docked first at the right, keeps its quarter; the four docked later share the rest alike.
    const double scale = (0.6 - 0.25) / (3 * 0.3 + 0.5);
    for (const auto& panel : panels | std::views::take(3))
        EXPECT_NEAR(panel->GetRectInParent().Width(), 0.3 * scale * area.cx, 1);
    EXPECT_NEAR(fixed->GetRectInParent().Width(), 0.5 * scale * area.cx, 1);
    EXPECT_NEAR(view.Window(kBoard)->GetRectInParent().Width(), 0.25 * area.cx, 1);
    EXPECT_GE(main.GetRectInParent().Width(), 0.4 * area.cx - 5 * 3);
    EXPECT_NEAR(panels[3]->GetRectInParent().Height(), 0.3 * area.cy, 1) << "a window below counts apart";
}

TEST_F(Docking, WindowsThatShareAPlaceAreTabsAndAClickedTabComesToTheFront)
{
    ChartView& view = Chart();
    CVQWnd& main = *view.GetMainVQWnd();
    const int width = view.GetClientRect().Width();
    std::vector<OwnedWnd<Panel>> panels;
    for (const char* caption : {"逐笔成交", "新单撤单"}) {
        auto& panel = panels.emplace_back(MakeWnd<Panel>());
        panel->least = {width * 2 / 5, 0};
        ASSERT_TRUE(panel->CreateDocked(caption, view, 300 + static_cast<int>(panels.size())));
        view.DockVQWnd(*panel, &main, DockSide::Left, 0.3f);
    }
    Pump();
    // The one opened last is in front, whole; the other waits behind its tab.
    Panel& first = *panels[0];
    Panel& last = *panels[1];
    EXPECT_TRUE(first.GetClientRect().IsRectEmpty());
    EXPECT_GE(last.GetClientRect().Width(), width * 2 / 5);
    const CRect front = last.GetRectInParent();
    EXPECT_EQ(front.top, platform::kDockTabsHeight);
    EXPECT_GE(main.GetClientRect().Width(), width / 3 - 10) << "the main window keeps its third";

    Click(view, {front.left + front.Width() / 4, front.top / 2});
    EXPECT_TRUE(last.GetClientRect().IsRectEmpty());
    EXPECT_EQ(first.GetRectInParent(), front);
    EXPECT_TRUE(first.HasVirtualFocus());
    // A window that the user works in stays in front when the place is laid out anew.
    last.SetFocus();
    view.Reflash();
    Pump();
    EXPECT_EQ(last.GetRectInParent(), front);
    view.Reflash();
    Pump();
    EXPECT_EQ(last.GetRectInParent(), front) << "and keeps it";
    // Hidden, the other has room of its own again and no tabs.
    first.Show(false);
    EXPECT_EQ(last.GetRectInParent().top, 0);
    EXPECT_GE(last.GetClientRect().Width(), width * 2 / 5);
}

TEST(DockLayout, AListSharingASideKeepsItsColumnsAndTheOthersGiveWay)
{
    using platform::DockRequest;
    constexpr int kBar = platform::kSplitterWidth;
    const DockRequest strip{.side = DockSide::Left, .ratio = 0.3f};
    DockRequest list = strip;
    list.least = {250, 0};
    const std::vector<DockRequest> requests{{}, strip, list, strip, strip};
    const auto widths = [&](int areaWidth) {
        std::vector<int> shown;
        for (const platform::DockPlacement& placed : platform::ArrangeDocks({0, 0, areaWidth, 600}, requests))
            shown.push_back(placed.rect.Width());
        return shown;
    };
    // Shares of 300 and 100 each; the list takes 250 and the others give up the room alike, so that the main window
    // keeps a third.
    EXPECT_EQ(widths(1000), (std::vector{1000 - 666 - 4 * kBar, 250, 250, 83, 83}));
    // With room to spare in the group, nobody gives way.
    DockRequest narrow = list;
    narrow.ratio = 0.1f;
    const std::vector<DockRequest> pair{{}, strip, narrow};
    const auto placed = platform::ArrangeDocks({0, 0, 1000, 600}, pair);
    EXPECT_EQ(placed[1].rect.Width(), 300);
    EXPECT_EQ(placed[2].rect.Width(), 250);
    // Too little room even for the list: the window docked last is tabbed behind the other, in front of it, and gets
    // the group's share.
    DockRequest wide = list;
    wide.least = {900, 0};
    const std::vector<DockRequest> crowded{{}, strip, wide};
    const auto squeezed = platform::ArrangeDocks({0, 0, 1000, 600}, crowded);
    EXPECT_EQ(squeezed[2].rect.Width(), 667);
    EXPECT_EQ(squeezed[2].tabs, CRect(0, 0, 667, platform::kDockTabsHeight));
    EXPECT_EQ(squeezed[2].rect.top, platform::kDockTabsHeight);
    EXPECT_EQ(squeezed[1].behind, 2u);
    EXPECT_TRUE(squeezed[1].rect.IsRectEmpty());
}

TEST(DockLayout, ARowTooNarrowForEveryWindowTabsTheOneOpenedLastAndCutsNone)
{
    using platform::DockRequest;
    // The Level-2 row beside an intraday chart, in the order the user opens it: the trade list, the order queue, the
    // market statistics, the new/cancel list and the money flow.
    const int least[] = {200, 90, 240, 280, 80};
    const auto row = [&](int count) {
        std::vector<DockRequest> requests{{}};
        for (int window = 0; window < count; ++window)
            requests.push_back({.side = DockSide::Left,
                                .ratio = 0.3f,
                                .least = {least[window], 0},
                                .opened = window,
                                .chosen = window});
        return requests;
    };
    const struct Case {
        int areaWidth;
        int count;
        std::vector<std::size_t> tabbed;  ///< the windows that share a place, by their requests
    } cases[] = {
        {1280, 2, {}},
        {1280, 3, {}},
        {1280, 4, {}},
        {1280, 5, {4, 5}},  // the money flow gives way
        {1440, 2, {}},
        {1440, 3, {}},
        {1440, 4, {}},
        {1440, 5, {}},
        {1920, 2, {}},
        {1920, 3, {}},
        {1920, 4, {}},
        {1920, 5, {}},
        // The chart and the board leave the row 1068 pixels: the new/cancel list joins the statistics.
        {1068, 4, {3, 4}},
        {1068, 5, {3, 4, 5}},
        // Far too narrow: the trade list and the order queue keep a place, the others are tabs of the trade list's.
        {600, 5, {1, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        const auto requests = row(c.count);
        const auto placed = platform::ArrangeDocks({0, 0, c.areaWidth, 600}, requests);
        const std::string where = Format("%d pixels, %d windows", c.areaWidth, c.count);
        std::vector<std::size_t> tabbed;
        int used = 0;
        for (std::size_t index = 1; index < placed.size(); ++index) {
            const platform::DockPlacement& place = placed[index];
            if (place.behind != platform::kNotTabbed || !place.tabs.IsRectEmpty())
                tabbed.push_back(index);
            if (place.behind != platform::kNotTabbed) {
                EXPECT_TRUE(place.rect.IsRectEmpty()) << where;
                EXPECT_FALSE(placed[place.behind].tabs.IsRectEmpty()) << where << ": tabbed behind a window in front";
                continue;
            }
            EXPECT_GE(place.rect.Width(), least[index - 1]) << where << ", window " << index;
            used += place.rect.Width();
        }
        EXPECT_EQ(tabbed, c.tabbed) << where;
        if (c.areaWidth > 1000) {
            EXPECT_GE(placed[0].rect.Width(), c.areaWidth / 3 - 15) << where << ": the chart keeps a third";
        }
        EXPECT_LE(used, c.areaWidth) << where;
    }
}

TEST(DockLayout, OfWindowsSharingAPlaceTheOneChosenLastIsInFront)
{
    using platform::DockRequest;
    std::vector<DockRequest> requests{
        {},
        {.side = DockSide::Left, .ratio = 0.3f, .least = {400, 0}, .opened = 1, .chosen = 1},
        {.side = DockSide::Left, .ratio = 0.3f, .least = {300, 0}, .opened = 2, .chosen = 2}};
    auto placed = platform::ArrangeDocks({0, 0, 800, 600}, requests);
    ASSERT_EQ(placed[1].behind, 2u) << "the one opened last is in front";
    EXPECT_GE(placed[2].rect.Width(), 400) << "in the place of the widest, wide enough for either";
    requests[1].chosen = 3;  // its tab was clicked
    placed = platform::ArrangeDocks({0, 0, 800, 600}, requests);
    EXPECT_EQ(placed[2].behind, 1u);
    EXPECT_GE(placed[1].rect.Width(), 400);
    EXPECT_FALSE(placed[1].tabs.IsRectEmpty());
    // A click on a tab changes only what is in front: a third window opened first keeps its own place.
    std::vector<DockRequest> three = requests;
    three.insert(three.begin() + 1, {.side = DockSide::Left, .ratio = 0.3f, .least = {100, 0}});
    for (int chosen : {0, 9}) {
        three[1].chosen = chosen;
        placed = platform::ArrangeDocks({0, 0, 1000, 600}, three);
        EXPECT_EQ(placed[1].behind, platform::kNotTabbed);
        EXPECT_TRUE(placed[1].tabs.IsRectEmpty());
        EXPECT_GE(placed[1].rect.Width(), 100);
    }
    // A locked width is not cut below the window's least, unless it was locked narrower.
    for (const auto& [locked, kept] : {std::pair{330, 300}, {200, 200}}) {
        std::vector<DockRequest> withLocked{{}};
        for (int window = 0; window < 4; ++window)
            withLocked.push_back({.side = DockSide::Left, .ratio = 0.3f, .least = {120, 0}});
        withLocked[3].fixedSize = {locked, -1};
        withLocked[3].least = {300, 0};
        EXPECT_EQ(platform::ArrangeDocks({0, 0, 1068, 600}, withLocked)[3].rect.Width(), kept) << locked;
    }
    // A window that another is docked to keeps a place of its own, and has no one to share with.
    requests.push_back({.nextTo = 2, .side = DockSide::Bottom, .ratio = 0.5f});
    placed = platform::ArrangeDocks({0, 0, 800, 600}, requests);
    for (const platform::DockPlacement& place : placed) {
        EXPECT_EQ(place.behind, platform::kNotTabbed);
        EXPECT_TRUE(place.tabs.IsRectEmpty());
    }
    EXPECT_GT(placed[3].rect.Height(), 0);
}

TEST(DockLayout, TheLeastAreaGivesEachWindowItsLeastBesideItsNeighbours)
{
    using platform::DockRequest;
    constexpr int kBar = platform::kSplitterWidth;
    const struct Case {
        std::vector<DockRequest> requests;
        std::vector<CSize> least;
        CSize area;
    } cases[] = {
        {{{}}, {{300, 200}}, {300, 200}},
        // A fixed width beside the main window; the taller of the two sets the height.
        {{{}, {.side = DockSide::Left, .fixedSize = {270, -1}}}, {{200, 100}, {270, 320}}, {200 + 270 + kBar, 320}},
        // A half below grows to its least height as far as the main window keeps a third; the main window keeps its
        // own least beside the half.
        {{{}, {.side = DockSide::Bottom, .ratio = 0.5f}}, {{100, 100}, {50, 300}}, {100, 450}},
        {{{}, {.side = DockSide::Bottom, .ratio = 0.5f}}, {{100, 300}, {50, 100}}, {100, 600}},
        // A window docked to a window below the main one counts with that one.
        {{{}, {.side = DockSide::Bottom, .ratio = 0.5f}, {.nextTo = 1, .side = DockSide::Left, .fixedSize = {270, -1}}},
         {{100, 50}, {200, 100}, {270, 320}},
         {200 + 270 + kBar, 480}},
        // A floating window needs no room of the area.
        {{{}, {.side = DockSide::Floating}}, {{100, 100}, {900, 900}}, {100, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::LeastDockArea(c.requests, c.least), c.area) << c.requests.size();
}

TEST_F(Docking, AFloatingViewIsKeptLargeEnoughForItsWindowsAndADockedOneIsNot)
{
    ActiveVQView(kTicketView);
    Pump();
    auto* view = dynamic_cast<TicketView*>(FindVQView(kTicketView));
    auto* dock = platform::WidgetOf(frame.get())->findChild<QDockWidget*>(QString::number(kTicketView));
    ASSERT_TRUE(view && dock && dock->widget());
    view->form.least = {520, 260};
    dock->setFloating(true);
    view->Reflash();
    Pump();
    EXPECT_GE(dock->widget()->minimumWidth(), 520);
    EXPECT_GE(dock->widget()->minimumHeight(), 260);
    dock->resize(100, 100);
    Pump();
    EXPECT_GE(view->GetClientRect().Width(), 520);
    EXPECT_GE(view->GetClientRect().Height(), 260);

    dock->setFloating(false);
    Pump();
    EXPECT_LT(dock->widget()->minimumWidth(), 520) << "the main window decides the size of a docked view";
}

TEST_F(Docking, DockingAViewThatAsksForAWholeScreenLeavesTheMainWindowOnTheScreen)
{
    ActiveVQView(kTicketView);
    Pump();
    auto* view = dynamic_cast<TicketView*>(FindVQView(kTicketView));
    auto* dock = platform::WidgetOf(frame.get())->findChild<QDockWidget*>(QString::number(kTicketView));
    ASSERT_TRUE(view && dock && dock->widget());
    QWidget& window = *dock->window();
    const QSize before = window.size();
    const QRect screen = window.screen()->availableGeometry();
    // Taller and wider than the screen: floating, it gets the room there is.
    view->form.least = {screen.width() * 2, screen.height() * 2};
    dock->setFloating(true);
    view->Reflash();
    Pump();
    ASSERT_GT(dock->widget()->minimumHeight(), before.height() / 2);

    dock->setFloating(false);
    Pump();
    EXPECT_EQ(window.size(), before) << "docked, the view takes what the main window gives it";
    EXPECT_LE(window.frameGeometry().height(), screen.height());
}

TEST_F(Docking, AFloatingDeskDockedBesideOthersLeavesThemRoomAndTheMainWindowOnTheScreen)
{
    QWidget& window = *platform::WidgetOf(frame.get());
    const QRect screen = window.screen()->availableGeometry();
    window.setGeometry(QRect(screen.topLeft(), QSize(1400, 800)));
    Pump();
    std::vector<QDockWidget*> docks;
    for (const int id : {1501, 1502, 1503}) {
        LoadDockView({id, "浮动台", RuntimeClassOf<TicketView>(), DockPlace::Floating, {1100, 360}});
        ActiveVQView(id);
        Pump();
        docks.push_back(window.findChild<QDockWidget*>(QString::number(id)));
        ASSERT_TRUE(docks.back() && docks.back()->isFloating());
        // Its windows need most of the main window's width while it floats.
        auto& view = dynamic_cast<TicketView&>(*FindVQView(id));
        view.form.least = {1300, 300};
        view.Reflash();
        Pump();
    }
    // On X11 a floating dock's window is native and stays, a child window, as the dock is docked: it is not destroyed
    // on the way, as it is here.
    struct KeptNative : QObject {
        bool eventFilter(QObject* target, QEvent* event) override
        {
            return qobject_cast<QDockWidget*>(target) && event->type() == QEvent::PlatformSurface;
        }
    } keptNative;
    qApp->installEventFilter(&keptNative);
    // The desk opened second is docked last, into the place between the others that it has had since it opened.
    for (QDockWidget* dock : {docks[0], docks[2], docks[1]}) {
        dock->setFloating(false);
        Pump();
    }
    qApp->removeEventFilter(&keptNative);
    for (const QDockWidget* dock : docks) {
        EXPECT_FALSE(dock->isFloating());
        EXPECT_GE(dock->width(), window.width() / 5) << "squeezed by a desk docked beside it";
    }
    EXPECT_LE(window.frameGeometry().right(), screen.right());

    // Torn out again, a desk is as large as its windows need.
    docks[1]->setFloating(true);
    Pump();
    EXPECT_GE(docks[1]->widget()->minimumWidth(), 1300);
}

TEST_F(Docking, ADeskDockedFromItsFloatingWindowLeavesTheTabsTheirShareOfTheMainWindow)
{
    auto& window = static_cast<QMainWindow&>(*platform::WidgetOf(frame.get()));
    const QRect screen = window.screen()->availableGeometry();
    window.setGeometry(QRect(screen.topLeft(), QSize(1440, 900)));
    Pump();
    const QWidget& tabs = *window.centralWidget();
    const int room = tabs.height();
    // As large as a desk asks to be, more than the main window has below its tabs.
    LoadDockView({1601, "组合台", RuntimeClassOf<TicketView>(), DockPlace::Floating, {1500, 700}});
    ActiveVQView(1601);
    Pump();
    auto* dock = window.findChild<QDockWidget*>("1601");
    ASSERT_TRUE(dock && dock->isFloating());
    for (int docking = 0; docking < 2; ++docking) {
        dock->setFloating(false);
        Pump();
        EXPECT_GE(tabs.height(), room / 3) << "the tabs squeezed by the desk, docking " << docking;
        EXPECT_GE(dock->height(), room / 3) << docking;
        EXPECT_LE(window.frameGeometry().bottom(), screen.bottom()) << docking;
        dock->setFloating(true);
        Pump();
    }
}

/// The float button of a dock's title, or of a tab that has one.
QAbstractButton& FloatButton(QWidget& bar)
{
    return *bar.findChildren<QAbstractButton*>().at(0);
}

TEST_F(Docking, ADeskDockedByItsButtonTakesATabWholeAndFloatsFromItAgainWhereItWas)
{
    // The frame of this start, or of the next.
    const auto window = [&] { return static_cast<QMainWindow*>(platform::WidgetOf(frame.get())); };
    window()->setGeometry(QRect(window()->screen()->availableGeometry().topLeft(), QSize(1440, 900)));
    const DockViewInfo desk{1602, "套利台", RuntimeClassOf<TicketView>(), DockPlace::Floating, {1500, 700}};
    const auto tabs = [&] { return window()->centralWidget()->findChild<QTabBar*>({}, Qt::FindDirectChildrenOnly); };
    const auto tabOfDesk = [&] {
        for (int index = 0; index < tabs()->count(); ++index)
            if (tabs()->tabData(index).toInt() == desk.id)
                return index;
        return -1;
    };
    const auto dock = [&] { return window()->findChild<QDockWidget*>(QString::number(desk.id)); };
    const auto viewWidget = [&] { return platform::WidgetOf(FindVQView(desk.id)); };
    const auto expectTabbed = [&](const char* when) {
        ASSERT_GE(tabOfDesk(), 0) << when;
        EXPECT_EQ(tabs()->currentIndex(), tabOfDesk()) << when;
        EXPECT_TRUE(!dock() || dock()->isHidden()) << when;
        // Where the tabs show their views, as large as they are.
        QWidget* view = viewWidget();
        ASSERT_TRUE(view && view->isVisible()) << when;
        EXPECT_EQ(view->parentWidget()->parentWidget(), window()->centralWidget()) << when;
        EXPECT_EQ(view->size(), view->parentWidget()->size()) << when;
    };
    LoadDockView(desk);
    ActiveVQView(desk.id);
    Pump();
    ASSERT_TRUE(dock() && dock()->isFloating() && dock()->isVisible());
    const int tabsBefore = tabs()->count();

    FloatButton(*dock()->titleBarWidget()).click();
    Pump();
    expectTabbed("docked");
    ASSERT_GE(tabOfDesk(), 0);
    EXPECT_EQ(tabs()->count(), tabsBefore + 1);
    const QRect floated = dock()->geometry();

    FloatButton(*tabs()->tabButton(tabOfDesk(), QTabBar::RightSide)).click();
    Pump();
    EXPECT_LT(tabOfDesk(), 0);
    ASSERT_TRUE(dock()->isFloating() && dock()->isVisible());
    EXPECT_EQ(dock()->geometry(), floated);
    EXPECT_TRUE(dock()->isAncestorOf(viewWidget()));

    FloatButton(*dock()->titleBarWidget()).click();
    Pump();
    expectTabbed("docked again");
    // Its tab comes back after a restart, and its float button floats it.
    frame.reset();
    frame = std::make_unique<CVQMainFrame>();
    ASSERT_TRUE(frame->InitilizeVQMainFrame("TradeTerm"));
    LoadDockView({kStudioViewId, "首页", RuntimeClassOf<CVQAppStudioView>(), DockPlace::Tab});
    LoadDockView(desk);
    StartResources();
    ASSERT_TRUE(frame->OpenUserDocument({"张三"}));
    frame->ShowWindow();
    Pump();
    expectTabbed("after a restart");
    ASSERT_GE(tabOfDesk(), 0);
    FloatButton(*tabs()->tabButton(tabOfDesk(), QTabBar::RightSide)).click();
    Pump();
    ASSERT_TRUE(dock() && dock()->isFloating() && dock()->isVisible());

    // Closed from its tab, a desk is put away as from its floating window, not destroyed, and comes back as a tab.
    FloatButton(*dock()->titleBarWidget()).click();
    Pump();
    ASSERT_GE(tabOfDesk(), 0);
    tabs()->tabButton(tabOfDesk(), QTabBar::RightSide)->findChildren<QAbstractButton*>().at(1)->click();
    Pump();
    EXPECT_LT(tabOfDesk(), 0);
    ASSERT_NE(FindVQView(desk.id), nullptr);
    ActiveVQView(desk.id);
    Pump();
    expectTabbed("opened again");
}

TEST_F(Docking, AModeCreatesItsWindowsMainFirstAndKeepsThoseItShares)
{
    ChartView& view = Chart();
    Panel* board = view.Window(kBoard);
    ASSERT_THAT(view.GetVQWnds(), testing::ElementsAre(view.Window(kList), board));
    EXPECT_TRUE(view.Window(kList)->wasMain);
    EXPECT_NEAR(board->GetClientRect().Width(), view.GetClientRect().Width() / 4, 1);
    EXPECT_EQ(board->GetRectInParent().right, view.GetClientRect().right);

    view.Window(kList)->position = 17;
    DoubleClick(*view.Window(kList), {20, 20});
    EXPECT_THAT(view.GetVQWnds(), testing::ElementsAre(view.Window(kChart), board));
    EXPECT_EQ(view.links, 2);
    EXPECT_EQ(CWnd::GetFocus(), view.Window(kChart));

    view.SetVQWndDockMode(kListMode);
    EXPECT_EQ(view.Window(kList)->position, 17);
    EXPECT_FALSE(view.SetVQWndDockMode(9));
}

TEST_F(Docking, ShownGroupsAndDraggedRatiosComeBackAfterARestart)
{
    Chart().SendCommand(kShowChart);
    Press('G', Modifier::Alt);
    ASSERT_NE(Chart().Window(kTicks), nullptr);
    EXPECT_EQ(Chart().links, 3);
    const CRect board = Chart().Window(kBoard)->GetRectInParent();
    Drag(Chart(), {board.left - 2, 50}, {board.left - 102, 50});
    EXPECT_EQ(Chart().Window(kBoard)->GetClientRect().Width(), board.Width() + 100);
    const double share = (board.Width() + 100.0) / Chart().GetClientRect().Width();

    Start();
    ASSERT_NE(Chart().Window(kTicks), nullptr);
    EXPECT_TRUE(Chart().Window(kTicks)->IsWindowVisible());
    EXPECT_NEAR(Chart().Window(kBoard)->GetClientRect().Width(), share * Chart().GetClientRect().Width(), 1);
}

TEST_F(Docking, AFixedOrHiddenWindowLeavesTheRestToItsNeighbourAndOnlyShownOnesRefresh)
{
    ChartView& view = Chart();
    Panel& board = *view.Window(kBoard);
    board.SetDockSize(180, -1);
    EXPECT_EQ(board.GetClientRect().Width(), 180);
    // However wide it asks to be, it leaves its neighbour two fifths.
    board.SetDockSize(100000, -1);
    EXPECT_NEAR(view.Window(kList)->GetClientRect().Width(), 0.4 * view.GetClientRect().Width(), 4);

    board.Show(false);
    EXPECT_EQ(view.Window(kList)->GetRectInParent(), view.GetClientRect());
    StepTimers(CVQWnd::kReflashPeriod);
    EXPECT_EQ(view.Window(kList)->refreshes, 1);
    EXPECT_EQ(board.refreshes, 0);
}

TEST_F(Docking, AViewPaintsOnlyWhatItsWindowsLeaveBareAndPaintsWhereOneLeaves)
{
    CVQView view;
    ASSERT_TRUE(view.CWnd::Create(frame.get(), {0, 0, 200, 100}, WS_CHILD, 0));
    view.ShowWindow();
    Panel cover;
    ASSERT_TRUE(cover.CWnd::Create(&view, {20, 20, 120, 80}, WS_CHILD, 0));
    cover.color = Color::White;
    cover.ShowWindow();
    Pump();
    const CDC dc(view);
    const COLORREF background = VQMINIDOCKFRAME_COLOR{}.background;
    EXPECT_EQ(dc.GetPixel({5, 5}), background);
    EXPECT_EQ(dc.GetPixel({150, 90}), background);
    EXPECT_EQ(dc.GetPixel({50, 50}), Color::Black) << "under the window, never seen";

    cover.MoveWindow({40, 20, 140, 80});
    Pump();
    EXPECT_EQ(dc.GetPixel({30, 50}), background);
    EXPECT_EQ(dc.GetPixel({50, 50}), Color::Black);
    cover.ShowWindow(false);
    Pump();
    EXPECT_EQ(dc.GetPixel({50, 50}), background);
}

TEST_F(Docking, AFloatingWindowStaysWhereItIsDragged)
{
    ChartView& view = Chart();
    Panel& board = *view.Window(kBoard);
    view.DockVQWnd(board, nullptr, DockSide::Floating, 0);
    EXPECT_EQ(view.Window(kList)->GetRectInParent(), view.GetClientRect());
    const CRect before = board.GetRectInParent();
    Drag(view, before.CenterPoint(), before.CenterPoint() + CPoint{300, 0});
    view.Reflash();
    EXPECT_GT(board.GetRectInParent().left, before.left + 100);
}

TEST_F(Docking, AFloatingWindowsTitleStripShowsItsCaptionMovesItAndOpensItsTitleMenu)
{
    ChartView& view = Chart();
    Panel& board = *view.Window(kBoard);
    view.DockVQWnd(board, nullptr, DockSide::Floating, 0);
    const CRect before = board.GetRectInParent();
    const CPoint onStrip{before.left + 40, before.top - 8};
    EXPECT_TRUE(std::ranges::any_of(Texts(view), [&](const ShownText& shown) {
        return shown.text == "报价板" && shown.rect.bottom <= before.top;
    }));

    RightClick(view, onStrip);
    ASSERT_EQ(board.titleMenus.size(), 1u);
    EXPECT_EQ(board.titleMenus[0], view.ClientToScreen(onStrip));

    Drag(view, onStrip, onStrip + CPoint{120, 60});
    EXPECT_EQ(board.GetRectInParent(), before.Moved(120, 60));
    // Docked again, it has no strip.
    view.DockVQWnd(board, view.Window(kList), DockSide::Right, 0.25f);
    const CRect docked = board.GetRectInParent();
    RightClick(view, {docked.left + 40, docked.top + 8});
    EXPECT_EQ(board.titleMenus.size(), 1u);
}

TEST_F(Docking, TheTitleMenuOfADockViewIsThatOfItsMainWindow)
{
    ActiveVQView(kTicketView);
    Pump();
    auto& ticket = dynamic_cast<TicketView&>(*FindVQView(kTicketView));
    const CPoint onTitle = ticket.MapPoint({40, -14}, *frame);
    RightClick(*frame, onTitle);
    ASSERT_EQ(ticket.form.titleMenus.size(), 1u);
    EXPECT_EQ(ticket.form.titleMenus[0], frame->ClientToScreen(onTitle));
}

TEST_F(Docking, ASchemeCarriesLooksButNotStateAlsoForWindowsOfOtherModes)
{
    ChartView& source = Chart();
    for (const int id : {kList, kBoard}) {
        source.Window(id)->color = Color::Blue;
        source.Window(id)->position = 5;
    }
    source.SendCommand(kShowChart);
    {
        // Both are written behind the window, however slow the disk's syncs are, and read at once.
        const SlowSyncs syncs;
        ASSERT_TRUE(source.SaveSchemeData(DataPath("blue.aim")));
        ASSERT_TRUE(source.GetVQDocument()->ExportVQDocument(DataPath("blue.ctb")));
        EXPECT_EQ(syncs.onWatchedThread, 0);
    }

    for (const char* file : {"blue.aim", "blue.ctb"}) {
        NewProjectVQDocument("分析图表", file);
        ChartView& target = Chart();
        ASSERT_NE(&target, &source);
        target.SendCommand(kShowChart);
        ASSERT_TRUE(target.ReadSchemeData(DataPath(file)));
        target.SetVQWndDockMode(kListMode);
        for (const int id : {kList, kBoard}) {
            EXPECT_EQ(target.Window(id)->color, Color::Blue) << file;
            EXPECT_EQ(target.Window(id)->position, 0) << file;
        }
    }
}

TEST_F(Docking, SplitViewsKeepTheirOwnStateAndTheClickedOneIsActive)
{
    ChartView& left = Chart();
    Choose("窗口", "左右分割");
    ChartView& right = Chart();
    right.SendCommand(kShowChart);
    EXPECT_TRUE(right.active && !left.active);
    Click(*left.Window(kBoard), {5, 5});
    EXPECT_TRUE(left.active && !right.active);
    EXPECT_TRUE(left.HasFocus());

    left.GetParentFrame()->MaxOrRestoreVQView(right);
    EXPECT_EQ(right.GetRectInParent(), right.GetParentFrame()->GetClientRect());

    Start();
    CVQSuperFrameWnd& split = *Chart().GetParentFrame();
    ASSERT_EQ(split.GetSplitViews().size(), 2u);
    Choose("窗口", "关闭分割");
    ASSERT_EQ(split.GetSplitViews().size(), 1u);
    EXPECT_EQ(Chart().mode, kChartMode);
}

TEST_F(Docking, APropertyPageShowsAssistGroupsAndClosesWithItsWindow)
{
    ChartView& view = Chart();
    view.SendCommand(kShowChart);
    view.Window(kChart)->ActivePropertyPage();
    Pump();
    ASSERT_NE(GetPropertyWindowGrid(), nullptr);
    ClickText(*GetPropertyWindowGrid(), "明细");
    EXPECT_NE(view.Window(kTicks), nullptr);
    EXPECT_TRUE(view.GetVQDocument()->IsModified());
    view.SetVQWndDockMode(kListMode);
    EXPECT_EQ(GetPropertyWindowGrid(), nullptr);
}

TEST_F(Docking, TheSettingsOfAWindowCloseWithItsView)
{
    auto& ticket = dynamic_cast<TicketView&>(*ActiveVQView(kTicketView));
    ticket.form.ActivePropertyPage();
    Pump();
    ASSERT_NE(GetPropertyWindowGrid(), nullptr);
    HideVQView(ticket);
    Pump();
    EXPECT_EQ(GetPropertyWindowGrid(), nullptr);
}

struct Mark : CVQFocusObject {
    Mark(CVQWnd& window, CRect where) : area(where) { SetFocusObjectWnd(&window); }
    bool OnFocusHitTest(UINT, CPoint point) override { return area.PtInRect(point); }
    bool FocusObjectProc(UINT message, WPARAM what, LPARAM) override
    {
        seen.emplace_back(message, what);
        return true;
    }

    CRect area;
    std::vector<std::pair<UINT, WPARAM>> seen;
};

TEST_F(Docking, TheDockedWindowWithTheFocusHasTheVirtualFocus)
{
    Panel& list = *Chart().Window(kList);
    Panel& board = *Chart().Window(kBoard);
    CEdit edit;
    edit.Create(&board);
    list.SetFocus();
    list.SetFocus();
    edit.SetFocus();
    EXPECT_TRUE(board.HasVirtualFocus());
    EXPECT_FALSE(list.HasVirtualFocus());
    list.SetFocus();
    EXPECT_EQ(list.focusLog.substr(list.focusLog.size() - 3), "+-+");
    EXPECT_EQ(board.focusLog.substr(board.focusLog.size() - 2), "+-") << "a control inside counts for its window";
}

TEST_F(Docking, TheClickedFocusObjectSeesKeysAndCommandsFirst)
{
    Panel& pane = *Chart().Window(kList);
    Mark below(pane, {0, 0, 50, 50});
    auto above = std::make_unique<Mark>(pane, CRect{30, 30, 80, 80});
    Click(pane, {40, 40});
    ASSERT_TRUE(above->IsFocus());
    Press(VK_DELETE);
    pane.SendCommand(kShowChart);
    EXPECT_THAT(above->seen,
                testing::ElementsAre(testing::Pair(WM_KEYDOWN, VK_DELETE), testing::Pair(WM_COMMAND, kShowChart)));
    EXPECT_EQ(Chart().mode, kListMode);

    above.reset();
    EXPECT_EQ(GetVQFocusObject(), nullptr);
    Click(pane, {10, 10});
    EXPECT_TRUE(below.IsFocus());
    Click(pane, {200, 200});
    EXPECT_FALSE(below.IsFocus());
}

}  // namespace
}  // namespace tt::test
