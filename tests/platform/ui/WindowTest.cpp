#include "platform/ui/window/Window.h"
#include "Probe.h"
#include "base/Clock.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Guid.h"
#include "frameworkapi/ui/NextPaint.h"
#include "frameworkapi/ui/PaintAround.h"
#include "frameworkapi/ui/PaintingHeld.h"
#include "frameworkapi/ui/WinThread.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/draw/Surface.h"

#include <QBackingStore>

#include <filesystem>
#include <fstream>
#include <future>
#include <latch>
#include <map>
#include <sched.h>
#include <thread>

namespace tt::test {
namespace {

using Windows = FamilyTest;

/// The times that each thread of Qt's pools has been switched to or from, by thread: a piece of work handed to one
/// wakes it.
std::map<std::string, std::int64_t> PoolThreadSwitches()
{
    std::map<std::string, std::int64_t> switches;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task")) {
        std::string name;
        std::getline(std::ifstream(thread.path() / "comm"), name);
        if (name != "Thread (pooled)")
            continue;
        std::ifstream status(thread.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.find("ctxt_switches:") != std::string::npos)
                switches[thread.path().filename()] += std::stoll(line.substr(line.find(':') + 1));
        }
    }
    return switches;
}

/// Whether a thread of Qt's pools started or woke since `before`; one that ended since is no matter.
bool PoolThreadWoke(const std::map<std::string, std::int64_t>& before)
{
    return std::ranges::any_of(PoolThreadSwitches(), [&](const auto& thread) {
        const auto was = before.find(thread.first);
        return was == before.end() || was->second != thread.second;
    });
}

TEST_F(Windows, LifeMessagesArriveInsideTheCallAlsoWhenHidden)
{
    struct : Probe {
        int OnCreate() override
        {
            Log("create");
            return GetDlgCtrlID();
        }
        void OnSize(CSize size) override { Log(Format("size%d", size.cx)); }
        void OnShowWindow(bool shown) override { Log(shown ? "show" : "hide"); }
    } window;

    EXPECT_FALSE(window.Create(&parent, {}, WS_CHILD, -1));
    EXPECT_EQ(window.Take(), "create destroy");
    ASSERT_TRUE(window.Create(&parent, {0, 0, 10, 10}, WS_CHILD));
    window.MoveWindow({5, 5, 35, 20});
    EXPECT_EQ(window.Take(), "create size10 size30");
    window.ShowWindow();
    window.ShowWindow();
    Pump();
    parent.ShowWindow(false);
    EXPECT_FALSE(window.IsWindowVisible());
    parent.DestroyWindow();
    EXPECT_EQ(window.Take(), "show destroy");
}

TEST_F(Windows, MessagesToADeadWindowAreDroppedAndItsHandleIsNotReused)
{
    const HWND old = child.GetSafeHwnd();
    child.PostMessage(WM_USER, 1);
    child.Post([&] { child.Log("posted"); });
    child.SetTimer(1, 100);
    child.DestroyWindow();
    child.Create(&parent);
    EXPECT_EQ(SendMessage(old, WM_USER, 2, 7), 0);
    EXPECT_FALSE(PostMessage(old, WM_USER, 3));
    StepTimers(200);
    EXPECT_EQ(child.Take(), "destroy");
}

TEST_F(Windows, AWindowMayBeDroppedInsideItsOwnHandlerMenuOrLoop)
{
    const std::function<void(Probe&)> situations[] = {
        [](Probe& window) { window.SendCommand(1); },
        [&](Probe& window) {
            CMenu menu;
            menu.Add(1, "关闭");
            ChooseMenu(1);
            menu.TrackPopupMenu({}, window);
        },
        [](Probe& window) { EXPECT_FALSE(window.TrackInput([&](const MSG&) { return window.SendCommand(1); })); },
        [&](Probe& window) {
            AnswerModal([](CWnd& modal) { modal.SendCommand(1); });
            EXPECT_EQ(window.RunModal(), IDCANCEL);
        }};
    for (const auto& situation : situations) {
        auto owned = MakeWnd<Probe>();
        Probe& window = *owned;
        window.Create(&parent, {50, 50, 90, 90}, WS_POPUP | WS_VISIBLE);
        std::string log;
        window.onCommand = [&](UINT) {
            owned.reset();
            return true;
        };
        window.onPress = [&] {
            situation(window);
            log = window.Take();
        };
        Click(window, {1, 1});
        EXPECT_EQ(log, "down1,1 command1 destroy");
        EXPECT_EQ(CWnd::GetCapture(), nullptr);
    }
}

TEST_F(Windows, AnUnhandledCommandVisitsEachAncestorOnce)
{
    parent.onCommand = [&](UINT id) { return id == 2 && child.SendCommand(id); };
    EXPECT_FALSE(child.SendCommand(1));
    EXPECT_FALSE(parent.SendCommand(2));
    EXPECT_EQ(child.Take(), "command1 command2");
    EXPECT_EQ(parent.Take(), "command1 command2");
}

TEST_F(Windows, PaintingIsAskedForClippedAndNeverReentered)
{
    Pump();
    parent.onPaint = [&](CDC&) { parent.Log("paint"); };
    child.onPaint = [&](CDC& dc) {
        child.Log("paint");
        dc.FillSolidRect(child.GetClientRect(), Color::Red);
        EXPECT_EQ(CClientDC(child).GetPixel({0, 0}), Color::Red);
        child.UpdateWindow();
    };
    child.ShowWindow(false);
    child.InvalidateRect({0, 0, 5, 5});
    child.InvalidateRect({5, 5, 10, 10});
    Pump();
    EXPECT_EQ(child.Take(), "");
    child.ShowWindow();
    EXPECT_EQ(CountPixels(parent, Color::Red), 100);
    EXPECT_EQ(child.Take(), "paint");
    // The parent painted once what the hidden child left uncovered on the screen.
    EXPECT_EQ(parent.Take(), "paint");
}

TEST_F(Windows, WhilePaintingIsHeldEachWindowPaintsOnceAfterwardsWhateverItAskedFor)
{
    Pump();
    parent.onPaint = [&](CDC&) { parent.Log("paint"); };
    child.onPaint = [&](CDC& dc) {
        child.Log("paint");
        dc.FillSolidRect(child.GetClientRect(), Color::Red);
    };
    {
        const PaintingHeld held;
        {
            const PaintingHeld inner;
            child.RedrawWindow();
        }
        child.RedrawWindow();
        child.UpdateWindow();
        parent.RedrawWindow();
        EXPECT_EQ(child.Take(), "");
        EXPECT_EQ(parent.Take(), "");
    }
    EXPECT_EQ(child.Take(), "") << "painted on the next turn, as after Invalidate";
    Pump();
    EXPECT_EQ(child.Take(), "paint");
    EXPECT_EQ(parent.Take(), "paint");
    EXPECT_EQ(CountPixels(parent, Color::Red), 10000);
}

TEST_F(Windows, ALoopRunWhilePaintingIsHeldStillPaints)
{
    Pump();
    child.onPaint = [&](CDC& dc) {
        child.Log("paint");
        // What a window paints at once from its own painting is not held back either.
        parent.RedrawWindow();
        dc.FillSolidRect(child.GetClientRect(), Color::Green);
    };
    parent.onPaint = [&](CDC&) { parent.Log("paint"); };
    const PaintingHeld held;
    child.RedrawWindow();
    Pump();  // as a message box or a drag would run inside the change
    EXPECT_EQ(child.Take(), "paint");
    EXPECT_EQ(parent.Take(), "paint");
    EXPECT_EQ(CountPixels(child, Color::Green), 10000);
}

TEST_F(Windows, AWindowDestroyedWhilePaintingIsHeldIsForgotten)
{
    Pump();
    auto doomed = MakeWnd<Probe>();
    doomed->Create(&parent, {0, 0, 50, 50});
    doomed->onPaint = [](CDC&) { ADD_FAILURE() << "a destroyed window painted"; };
    child.onPaint = [&](CDC&) { child.Log("paint"); };
    {
        const PaintingHeld held;
        doomed->RedrawWindow();
        child.RedrawWindow();
        doomed.reset();
    }
    Pump();
    EXPECT_EQ(child.Take(), "paint");
}

TEST_F(Windows, AHiddenWindowGivesBackItsPixelsAndPaintsTheSameWhenShown)
{
    const auto holdsPixels = [](const CWnd& window) {
        return platform::FindWindow(window.GetSafeHwnd())->surface->HasImage();
    };
    // What the screen shows of the family, without letting the painting that is scheduled run first.
    const auto shown = [&] { return platform::WidgetOf(&parent)->grab().toImage(); };
    std::string painted;
    parent.onPaint = [&](CDC& dc) {
        painted += "parent ";
        dc.FillSolidRect(parent.GetClientRect(), Color::Blue);
    };
    child.onPaint = [&](CDC& dc) {
        painted += "child ";
        child.Log("paint");
        dc.FillSolidRect(child.GetClientRect(), Color::Green);
        dc.FillSolidRect({10, 10, 30, 40}, Color::Red);
    };
    // The family lies in a widget that is not a window, as a view lies in its dock.
    QWidget& own = *platform::WidgetOf(&parent);
    QWidget holder(platform::WidgetOf(&Host()));
    holder.setGeometry(own.geometry());
    holder.show();
    own.setParent(&holder);
    own.show();
    EXPECT_EQ(CountPixels(child, Color::Red), 600);
    const QImage before = shown();
    child.Take();

    // Each way of hiding the child, and the windows that paint again as it is shown, in their order.
    const std::pair<std::function<void(bool)>, std::string> hidings[] = {
        {[&](bool show) { parent.ShowWindow(show); }, "parent child "},
        {[&](bool show) { child.ShowWindow(show); }, "child "},
        {[&](bool show) { holder.setVisible(show); }, "parent child "},
    };
    for (const auto& [hide, repainted] : hidings) {
        hide(false);
        EXPECT_FALSE(holdsPixels(child));
        // Drawn on straight and asked to paint while hidden, it still holds nothing once the painting has run.
        CClientDC(child).FillSolidRect(child.GetClientRect(), Color::Yellow);
        child.Invalidate();
        Pump();
        EXPECT_FALSE(holdsPixels(child));
        EXPECT_EQ(child.Take(), "");

        painted.clear();
        hide(true);
        EXPECT_EQ(painted, repainted);
        EXPECT_EQ(shown(), before);
        Pump();
        EXPECT_EQ(child.Take(), "paint");
        // Shown, their pixels are the backing store's alone.
        EXPECT_FALSE(holdsPixels(child));
        EXPECT_FALSE(holdsPixels(parent));
    }
    own.setParent(platform::WidgetOf(&Host()));
}

TEST_F(Windows, AShownWindowsPixelsLiveInTheBackingStoreAloneUntilItDrawsOutsideItsPainting)
{
    const auto holdsPixels = [](const CWnd& window) {
        return platform::FindWindow(window.GetSafeHwnd())->surface->HasImage();
    };
    // The pixel of the top-level window's backing store at a point of a window.
    QWidget& top = *platform::WidgetOf(&parent)->window();
    const auto onScreen = [&](const CWnd& window, CPoint point) {
        const auto* store = dynamic_cast<const QImage*>(top.backingStore()->paintDevice());
        const QPoint at = platform::WidgetOf(&window)->mapTo(&top, platform::ToQPoint(point));
        return store ? platform::FromQColor(store->pixelColor(at)) : Color::Black;
    };
    COLORREF fill = Color::Blue;
    parent.onPaint = [&](CDC& dc) {
        parent.Log("paint");
        dc.FillSolidRect(parent.GetClientRect(), fill);
        dc.FillSolidRect({300, 200, 320, 220}, Color::Red);
    };
    child.onPaint = [&](CDC& dc) { dc.FillSolidRect(child.GetClientRect(), Color::Green); };
    parent.Invalidate();
    child.Invalidate();
    Pump();
    EXPECT_EQ(onScreen(parent, {10, 10}), Color::Blue);
    EXPECT_EQ(onScreen(parent, {310, 210}), Color::Red);
    EXPECT_EQ(onScreen(child, {50, 50}), Color::Green);
    EXPECT_FALSE(holdsPixels(parent));
    EXPECT_FALSE(holdsPixels(child));

    // Painted in part, at once, it puts that part on the screen and leaves the rest, its children's too.
    parent.Take();
    fill = Color::Yellow;
    parent.InvalidateRect({0, 0, 150, 100});
    parent.UpdateWindow();
    EXPECT_EQ(parent.Take(), "paint");
    // Qt puts them on the screen as the thread's turn ends.
    Pump();
    EXPECT_EQ(onScreen(parent, {10, 10}), Color::Yellow);
    EXPECT_EQ(onScreen(parent, {160, 10}), Color::Blue);
    EXPECT_EQ(onScreen(parent, {310, 210}), Color::Red);
    EXPECT_EQ(onScreen(child, {10, 10}), Color::Green);
    EXPECT_FALSE(holdsPixels(parent));
    // Qt painting it again of its own accord, as for a picture of it, shows what the screen does.
    const QImage picture = platform::WidgetOf(&parent)->grab().toImage();
    EXPECT_EQ(platform::FromQColor(picture.pixelColor(10, 10)), Color::Yellow);
    EXPECT_EQ(platform::FromQColor(picture.pixelColor(160, 10)), Color::Blue);
    EXPECT_EQ(parent.Take(), "");

    // Drawn on outside its painting, it keeps its pixels from then on, and drawing twice with XOR restores them.
    CClientDC flipping(child);
    flipping.SetROP2(R2_XORPEN);
    flipping.FillRect({0, 0, 20, 20}, {Color::White});
    EXPECT_TRUE(holdsPixels(child));
    // Qt puts what was drawn on the screen at its next update.
    EXPECT_TRUE(WaitUntil([&] { return onScreen(child, {10, 10}) == (Color::Green ^ Color::White); }));
    flipping.FillRect({0, 0, 20, 20}, {Color::White});
    EXPECT_TRUE(WaitUntil([&] { return onScreen(child, {10, 10}) == Color::Green; }));
    EXPECT_EQ(onScreen(child, {50, 50}), Color::Green);
    // Hidden, it gives them back, and once shown again it holds them no longer.
    child.ShowWindow(false);
    child.ShowWindow();
    Pump();
    EXPECT_FALSE(holdsPixels(child));
    EXPECT_EQ(onScreen(child, {10, 10}), Color::Green);
}

TEST_F(Windows, AWindowMostlyCoveredByItsChildrenKeepsOnlyWhatIsSeen)
{
    auto& surface = *platform::FindWindow(parent.GetSafeHwnd())->surface;
    // Two children that cover the parent but for a strip between them, as the windows of a view do.
    const CRect strip{180, 0, 220, 300};
    Probe right;
    right.Create(&parent, {220, 0, 400, 300});
    child.MoveWindow({0, 0, 180, 300});
    // Each way of drawing, on the strip and beyond it.
    parent.onPaint = [&](CDC& dc) {
        platform::FindWindow(parent.GetSafeHwnd())->paintsAroundChildren = true;
        dc.FillSolidRect(parent.GetClientRect(), Color::Blue);
        dc.FillSolidRect({170, 10, 200, 20}, Color::Red);
        dc.TextOut(184, 30, "成交12", Color::Yellow);
        dc.Ellipse({185, 60, 230, 90});
        dc.Line({150, 100}, {218, 140}, CPen(PS_SOLID, 2, Color::White));
        dc.DrawBitmap({190, 200, 250, 230}, dc.Snapshot({184, 30, 214, 45}));
    };
    child.onPaint = [&](CDC& dc) { dc.FillSolidRect(child.GetClientRect(), Color::Green); };
    right.onPaint = [&](CDC& dc) { dc.FillSolidRect(right.GetClientRect(), Color::Green); };
    const auto stripShown = [&] {
        Pump();
        return platform::WidgetOf(&parent)->grab().toImage().copy(platform::ToQRect(strip));
    };
    parent.Invalidate();
    const QImage whole = stripShown();
    // Read outside its painting, it keeps its pixels while it is shown.
    CClientDC(parent).GetPixel({0, 0});
    EXPECT_EQ(surface.Bounds(), parent.GetClientRect());
    // Painted again once it knows how it paints, it keeps the strip alone, and shows the same.
    parent.Invalidate();
    EXPECT_EQ(stripShown(), whole);
    EXPECT_EQ(surface.Bounds(), strip);
    EXPECT_EQ(surface.Image().size(), QSize(40, 300));
    EXPECT_EQ(CountPixels(parent, Color::Green), 360 * 300);
    EXPECT_EQ(CClientDC(parent).GetPixel({182, 15}), Color::Red);
    EXPECT_EQ(CClientDC(parent).GetPixel({182, 25}), Color::Blue);
    // Drawn on straight, outside the strip nothing changes, inside it does.
    CClientDC(parent).FillSolidRect({170, 250, 190, 260}, Color::Yellow);
    EXPECT_EQ(CountPixels(parent, Color::Yellow, {170, 250, 190, 260}), 100);
    // Uncovered, it keeps all of itself again and paints it.
    right.ShowWindow(false);
    EXPECT_EQ(stripShown(), whole);
    EXPECT_EQ(surface.Bounds(), parent.GetClientRect());
    EXPECT_EQ(CountPixels(parent, Color::Green), 180 * 300);
}

TEST_F(Windows, AWindowAroundItsChildrenIsShownWithoutQtsThreads)
{
    // Tall enough that Qt would split the copy of the parent's rows across its pool, under a clip with a hole.
    parent.onPaint = [&](CDC& dc) {
        dc.FillSolidRect(parent.GetClientRect(), Color::Blue);
        dc.FillSolidRect({0, 200, 400, 300}, Color::Red);
    };
    child.onPaint = [&](CDC& dc) { dc.FillSolidRect(child.GetClientRect(), Color::Green); };
    parent.Invalidate();
    Pump();
    const auto before = PoolThreadSwitches();
    const QImage shown = platform::WidgetOf(&parent)->grab().toImage();
    EXPECT_FALSE(PoolThreadWoke(before));
    const auto at = [&](int x, int y) { return platform::FromQColor(shown.pixelColor(x, y)); };
    EXPECT_EQ(at(50, 100), Color::Blue);
    EXPECT_EQ(at(150, 100), Color::Green);
    EXPECT_EQ(at(250, 149), Color::Blue);
    EXPECT_EQ(at(150, 250), Color::Red);
    EXPECT_EQ(at(399, 299), Color::Red);
}

TEST_F(Windows, AWindowWhoseChildrenLeaveOnlyItsFrameLinesKeepsEachLineApart)
{
    // Two panes inside a frame of 2 pixels, with a line of 4 between them, as in a panel of tickets and lists.
    Probe right;
    right.Create(&parent, {202, 2, 398, 298});
    child.MoveWindow({2, 2, 198, 298});
    PaintAroundChildren(parent.GetSafeHwnd());
    parent.onPaint = [&](CDC& dc) {
        dc.FillSolidRect(parent.GetClientRect(), Color::Blue);
        dc.FrameRect(parent.GetClientRect(), Color::Red);
    };
    child.onPaint = [&](CDC& dc) { dc.FillSolidRect(child.GetClientRect(), Color::Green); };
    right.onPaint = [&](CDC& dc) { dc.FillSolidRect(right.GetClientRect(), Color::Green); };
    CClientDC(parent).GetPixel({0, 0});
    parent.Invalidate();
    Pump();
    auto& surface = *platform::FindWindow(parent.GetSafeHwnd())->surface;
    const std::int64_t panes = 2 * 196 * 296, frameLine = 2 * 400 + 2 * 298;
    std::int64_t kept = 0;
    for (const CRect& part : surface.Parts())
        kept += static_cast<std::int64_t>(part.Width()) * part.Height();
    EXPECT_GT(surface.PartCount(), 1);
    EXPECT_EQ(kept, 400 * 300 - panes);
    // It shows what it painted on every line, and reads back each line's pixels.
    EXPECT_EQ(CountPixels(parent, Color::Red), frameLine);
    EXPECT_EQ(CountPixels(parent, Color::Blue), kept - frameLine);
    EXPECT_EQ(CountPixels(parent, Color::Green), panes);
    EXPECT_EQ(CClientDC(parent).GetPixel({0, 299}), Color::Red);
    EXPECT_EQ(CClientDC(parent).GetPixel({200, 150}), Color::Blue);
    EXPECT_EQ(CClientDC(parent).GetPixel({399, 1}), Color::Red);
    // With a pane gone, what is uncovered is most of it: it keeps the whole again and paints it.
    right.ShowWindow(false);
    Pump();
    EXPECT_EQ(surface.Parts(), std::vector{parent.GetClientRect()});
    EXPECT_EQ(CountPixels(parent, Color::Green), panes / 2);
    EXPECT_EQ(CountPixels(parent, Color::Blue), 400 * 300 - panes / 2 - frameLine);
}

TEST_F(Windows, AWindowShownAgainPaintsBeforeItIsSeenAlsoWhenItsPaintingRunsALoop)
{
    // Painting that waits in a loop of its own, as a handler may, or that opens a box.
    AnswerModal([](CWnd& modal) { modal.EndModal(IDOK); });
    const std::function<void()> loops[] = {[&] { Pump(); },
                                           [&] {
                                               Probe box;
                                               box.Create(nullptr, {0, 0, 50, 50}, WS_CAPTION);
                                               box.RunModal();
                                           }};
    for (const auto& loop : loops) {
        bool looping = false;
        child.onPaint = [&](CDC& dc) {
            // A loop run inside Qt's painting of the widget would paint it again inside itself, which Qt refuses.
            child.Log(platform::WidgetOf(&child)->testAttribute(Qt::WA_WState_InPaintEvent) ? "paint-inside-qt"
                                                                                            : "paint");
            dc.FillSolidRect(child.GetClientRect(), Color::Green);
            if (looping)
                loop();
        };
        child.Invalidate();
        Pump();
        child.ShowWindow(false);
        looping = true;
        child.ShowWindow();
        looping = false;
        EXPECT_EQ(child.Take(), "paint paint");
        // What the screen shows of the family, before any painting that is scheduled runs.
        const QImage shown =
            platform::WidgetOf(&parent)->grab().toImage().copy(platform::ToQRect(child.GetRectInParent()));
        EXPECT_EQ(shown.pixel(50, 50), platform::ToQColor(Color::Green).rgb());
        EXPECT_EQ(shown.pixel(0, 0), platform::ToQColor(Color::Green).rgb());
        Pump();
        EXPECT_EQ(child.Take(), "");
    }
}

TEST_F(Windows, AfterItsNextPaintAWindowCallsBackOnceAheadOfWorkQueuedBeforeThePaint)
{
    child.Invalidate();
    Pump();
    AfterNextPaint(child.GetSafeHwnd(), [&] { child.Log("painted"); });
    PostToUiThread([&] { child.Log("queued"); });
    // Qt's own paint of the widget, which puts its pixels where they are seen.
    platform::WidgetOf(&child)->grab();
    platform::WidgetOf(&child)->grab();
    Pump();
    EXPECT_EQ(child.Take(), "painted queued");

    // Painted, but gone before the call would run.
    Probe doomed;
    doomed.Create(&parent, {0, 0, 20, 20}, WS_CHILD | WS_VISIBLE);
    AfterNextPaint(doomed.GetSafeHwnd(), [] { ADD_FAILURE() << "a destroyed window called back"; });
    platform::WidgetOf(&doomed)->grab();
    doomed.DestroyWindow();
    Pump();
}

TEST_F(Windows, AWindowCentredOverAnOwnerAtAnEdgeOfTheScreenLiesOnIt)
{
    const CRect work = GetWorkArea();
    // A strip at each corner, as a floating monitor is left; the window is larger than it.
    for (const CPoint corner : {CPoint{work.right - 240, work.top}, CPoint{work.left, work.bottom - 30}}) {
        Probe owner, window;
        ASSERT_TRUE(owner.Create(nullptr, CRect::At(corner, {240, 30}), WS_CAPTION));
        owner.ShowWindow();
        ASSERT_TRUE(window.Create(&owner, {0, 0, 400, 300}, WS_CAPTION | WS_THICKFRAME));
        window.CenterWindow();
        window.ShowWindow();
        Pump();
        const CRect placed = window.GetWindowRect();
        EXPECT_EQ(placed.Size(), CSize(400, 300));
        EXPECT_TRUE(placed.left >= work.left && placed.top >= work.top && placed.right <= work.right &&
                    placed.bottom <= work.bottom)
            << placed.left << "," << placed.top << " in " << work.right << "x" << work.bottom;
    }
}

TEST_F(Windows, TimersFireInOrderAndMoveTheClock)
{
    Clock::Freeze({20260105, 93000});
    child.SetTimer(1, 400);
    child.SetTimer(2, 1000);
    StepTimers(1000);
    EXPECT_EQ(child.Take(), "timer1 timer1 timer2");
    EXPECT_EQ(Clock::TimeOfDay(), 93001);
    child.KillTimer(1);
    child.SetTimer(2, 10);
    EXPECT_TRUE(WaitUntil([&] { return child.Take() == "timer2"; }));
}

TEST_F(Windows, AWorkerSendsAndIsJoinedWithoutDeadlock)
{
    struct Worker : CVQWinThread {
        ~Worker() override { CloseThread(); }
        void OnThreadMessage(UINT message, WPARAM wParam, LPARAM) override
        {
            answer = SendMessage(target, message, wParam, 42);
        }
        HWND target = 0;
        std::atomic<LRESULT> answer = -1;
    } worker;
    worker.target = child.GetSafeHwnd();
    worker.PostThreadMessage(WM_USER, 1);
    worker.CreateThread();
    ASSERT_TRUE(WaitUntil([&] { return worker.answer == 42; }));

    std::latch sending(1);
    worker.Post([&] {
        sending.count_down();
        worker.OnThreadMessage(WM_USER, 2, 0);
    });
    sending.wait();
    worker.CloseThread();
    Pump();
    EXPECT_EQ(worker.answer, 0);
    EXPECT_EQ(child.Take(), "user1");
}

// The window thread posts to a worker many times a second: the worker, woken, does not take its processor.
TEST_F(Windows, AWorkerRunsBehindTheWindowThread)
{
    CVQWinThread worker;
    std::promise<int> policy;
    worker.CreateThread();
    worker.Post([&] { policy.set_value(sched_getscheduler(0)); });
    auto told = policy.get_future();
    ASSERT_EQ(told.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(told.get(), SCHED_BATCH);
    worker.CloseThread();
}

TEST_F(Windows, WhatAnotherThreadPostsArrivesInOrderWithWhatItBuiltBefore)
{
    std::string expected;
    std::jthread worker([&] {
        for (int step = 1; step <= 40; ++step) {
            const std::string text = Format("posted%d", step);
            if (step % 3)
                PostToUiThread([&, text] { child.Log(text); });
            else
                child.PostMessage(WM_USER, step);
            expected += (expected.empty() ? "" : " ") + (step % 3 ? text : Format("user%d", step));
        }
    });
    worker.join();
    Pump();
    EXPECT_EQ(child.Take(), expected);
}

TEST_F(Windows, ClipboardKeepsTextAndOwnFormatsApart)
{
    const std::vector<std::uint8_t> bytes{1, 0, 255};
    CopyDataToClipboard("K线数据", bytes, "平安银行");
    EXPECT_EQ(GetDataFromClipboard("K线数据"), bytes);
    EXPECT_EQ(GetTextFromSysClipboard(), "平安银行");
    CopyTextToSysClipboard("600000");
    EXPECT_TRUE(GetDataFromClipboard("K线数据").empty());
}

TEST_F(Windows, OnlyWebAndMailAddressesAreOpened)
{
    EXPECT_TRUE(RunIE("www.example.com/news"));
    for (const char* address : {"/bin/sh", "file:///etc/passwd", "ssh://example.com", ""})
        EXPECT_FALSE(RunIE(address)) << address;
}

TEST(Guid, ReadsBackWhatItWrites)
{
    const GUID id{0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};
    EXPECT_EQ(UuidToString(id), "01234567-89ab-cdef-0102-030405060708");
    for (const GUID& each : {id, GUID{}, UuidCreate()})
        EXPECT_EQ(UuidFromString("{" + UuidToString(each) + "}"), each);
    EXPECT_FALSE(UuidFromString("0123"));
}

}  // namespace
}  // namespace tt::test
