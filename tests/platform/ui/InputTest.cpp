/*
 * Feeds made-up keys, text, mouse moves, wheel turns and drags to a small family of windows and
 * compares what the windows logged, painted or returned. Probe windows collect their events as
 * text, and Take hands over what came since the last Take, so the order of the steps is part of
 * what is checked. The Input tests run with the driver's script in place, which answers menus and
 * waiting loops for them. The RealLoops tests switch that script off, so calls such as
 * TrackPopupMenu, RunModal and TrackInput block in a real event loop. There the action that ends
 * the loop has to be queued before the blocking call.
 */
#include "Probe.h"
#include "frameworkapi/controls/Controls.h"
#include "platform/ui/QtBridge.h"
#include "platform/ui/UserScript.h"
#include "platform/ui/window/ScreenPlace.h"
#include "support/main/Scratch.h"

#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QInputMethodQueryEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <fstream>
#include <set>
#include <unistd.h>

namespace tt::test {
namespace {

using Input = FamilyTest;

TEST_F(Input, KeysPassPreTranslationThenAcceleratorsFromTheFocusUpwards)
{
    // The child has the focus, so the search for an accelerator starts with it and goes on to the
    // parent. Both claim Tab, and the child's 0xA wins; the parent's 0xB must not show up in
    // either log.
    child.SetFocus();
    child.onCommand = [](UINT) { return true; };
    child.RegisterAccelerator(VK_TAB, Modifier::None, 0xA);
    parent.RegisterAccelerator(VK_TAB, Modifier::None, 0xB);
    parent.RegisterAccelerator('1', Modifier::Alt, 0xC);
    parent.RegisterCharAccelerator('\'', 0xD);
    // The parent sees the key before the focused child does. Returning true for X swallows it
    // whole: neither a key nor a char for "x" reaches the child.
    parent.onPreTranslate = [](MSG& message) { return message.IsKeyDown('X'); };

    Press(VK_TAB);
    Press('1', Modifier::Alt);
    Press(VK_RIGHT);
    Press(VK_DIVIDE);
    Type("x'a");
    // Commands are logged in hexadecimal, keys and characters in decimal. Tab gives commanda,
    // Right is key 39, and the keypad's divide gives key 111 and then the character 47. The quote
    // arrives as key 222, but its character is taken by the parent's character accelerator, so no
    // char39 follows; "a" passes as 65 and 97.
    EXPECT_EQ(child.Take(), "commanda key39 key111 char47 key222 key65 char97");
    EXPECT_EQ(parent.Take(), "commandc commandd");
}

// The list starts at the window asked and goes on with its parent. F5 is registered without a text
// and is left out, though it still works as an accelerator.
TEST_F(Input, TheKeyListNamesTheDescribedKeysInTheOrderTheyAreMatched)
{
    child.RegisterAccelerator(VK_PRIOR, Modifier::Ctrl | Modifier::Shift, 1, "到顶");
    child.RegisterAccelerator(VK_F5, Modifier::None, 2);
    parent.RegisterCharAccelerator('[', 3, "左移");
    parent.RegisterAccelerator('Q', Modifier::Alt, 4, "除权");
    parent.RegisterAccelerator(VK_ESCAPE, Modifier::None, 5, "关闭");

    std::string list;
    for (const KeyDescription& key : child.GetKeyDescriptions())
        list += KeyName(key) + "=" + key.text + std::to_string(key.command) + " ";
    EXPECT_EQ(list, "Ctrl+Shift+PageUp=到顶1 [=左移3 Alt+Q=除权4 Esc=关闭5 ");
    EXPECT_EQ(parent.GetKeyDescriptions().size(), 3U);
    parent.UnregisterAccelerator(4);
    EXPECT_EQ(child.GetKeyDescriptions().size(), 3U);
    // Function and keypad key codes run in sequence, so F5 + 7 is F12 and keypad 0 + 7 is keypad
    // 7. Keypad keys get a "Num" of their own, which keeps them apart from the main row.
    EXPECT_EQ(KeyName({VK_F5 + 7, Modifier::Alt}), "Alt+F12");
    EXPECT_EQ(KeyName({VK_DIVIDE}), "Num/");
    EXPECT_EQ(KeyName({VK_NUMPAD0 + 7, Modifier::Ctrl}), "Ctrl+Num7");
}

TEST_F(Input, AControlGetsItsTypingUnlessItsHandlerSwallowsIt)
{
    struct : CWnd {
        void OnChar(UINT character) override
        {
            // Passing the character on to CWnd is what lets the control insert it; leaving the
            // call out swallows the "!".
            if (character != '!')
                CWnd::OnChar(character);
        }
    } edit;
    auto* widget = new QLineEdit;
    platform::AttachWidget(edit, widget, &parent, {0, 0, 90, 22});
    parent.RegisterAccelerator(VK_LEFT, Modifier::None, 1);
    parent.RegisterAccelerator(VK_F5, Modifier::None, 2);

    Click(parent, {5, 5});
    EXPECT_EQ(CWnd::GetFocus(), &edit);
    // The "!" is swallowed and the backspace removes the x, which leaves "6平安". Left then moves
    // the caret in the edit although the parent has an accelerator for it, so the "-" lands
    // between the two characters. F5 means nothing to the edit and becomes the parent's command 2.
    Type("6!平安x\b");
    Press(VK_LEFT);
    edit.SendMessage(WM_CHAR, '-');
    Press(VK_F5);
    EXPECT_TRUE(Shows(parent, "6平-安"));
    EXPECT_EQ(parent.Take(), "command2");

    // The Qt widget goes before its CWnd here. The window object must notice this, drop its handle
    // and pass the focus to its parent, or later calls would reach a deleted widget.
    delete widget;
    EXPECT_EQ(edit.GetSafeHwnd(), 0U);
    EXPECT_EQ(CWnd::GetFocus(), &parent);
}

TEST_F(Input, AKeyThatGivesAWindowTheFocusActivatesItAfterTheActiveWindowHasGone)
{
    // As after a login box: the desktop hands the keyboard on to one of ours, but Qt knows no active window.
    Probe wizard;
    wizard.Create(nullptr, {0, 0, 200, 100}, WS_CAPTION | WS_VISIBLE);
    // The focus moves to another top-level window from within a key handler, which is the moment
    // the test is about.
    child.onKey = [&](UINT) { wizard.SetFocus(); };
    child.SetFocus();
    {
        // The box becomes the active window and then goes at the end of the block. The assertion
        // below makes sure that this really left Qt without an active window, since otherwise the
        // test would prove nothing.
        Probe login;
        login.Create(nullptr, {0, 0, 200, 100}, WS_CAPTION | WS_VISIBLE);
        Pump();
    }
    Pump();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    Press(VK_F2);
    Pump();
    EXPECT_EQ(QApplication::activeWindow(), platform::WidgetOf(&wizard));
}

TEST_F(Input, AnInputMethodTypesIntoEveryKindOfEdit)
{
    CEdit edit;
    CTextBox box;
    CVQEdit framed;
    CComboBox combo;
    CNumberEdit number;
    // The number edit gets digits, the others Chinese text, so that what is typed is something the
    // control accepts.
    const std::pair<CWnd*, std::string_view> edits[] = {
        {&edit, "平安"}, {&box, "平安"}, {&framed, "平安"}, {&combo, "平安"}, {&number, "12"}};
    edit.Create(&parent);
    box.Create(&parent);
    framed.Create(&parent, {0, 0, 90, 22});
    combo.Create(&parent);
    combo.SetEditable(true);
    number.Create(&parent);
    for (const auto& [window, typed] : edits) {
        window->SetFocus();
        Pump();
        QObject* target = QGuiApplication::focusObject();
        ASSERT_NE(target, nullptr);
        // Qt asks the object with the focus this question to learn whether an input method may be
        // used on it. That object can be an inner widget of the control, so the query goes to Qt's
        // focus object and not to the window's own widget.
        QInputMethodQueryEvent query(Qt::ImEnabled);
        QCoreApplication::sendEvent(target, &query);
        EXPECT_TRUE(query.value(Qt::ImEnabled).toBool()) << window->GetWindowText();
        Type(typed);
        EXPECT_THAT(window->GetWindowText(), testing::HasSubstr(std::string(typed)));
    }
}

TEST_F(Input, AComboBoxListOpensUnderItsBoxWhereTheWindowManagerMisreportsItsWindow)
{
    // A window manager that takes a window restored at the start into its frame tells Qt that the window stands at the
    // screen's top left, while the window stays where it was put.
    const QPoint placed(300, 200);
    // These functions are shared by the whole process. They are swapped for ones that report the
    // true place, and the copy puts them back at the end, because the new ones refer to a local of
    // this test.
    platform::ScreenPlaces& places = platform::WindowSystemPlaces();
    const platform::ScreenPlaces x11 = places;
    places.read = [&](const QWidget&) { return std::optional(placed); };
    places.tell = [](const QWidget& window, QPoint place) { window.windowHandle()->setPosition(place); };
    Probe desk;
    desk.Create(nullptr, {placed.x(), placed.y(), placed.x() + 400, placed.y() + 200}, WS_CAPTION | WS_VISIBLE);
    CComboBox accounts;
    accounts.Create(&desk);
    accounts.MoveWindow({60, 10, 160, 32});
    accounts.SetItems({"88010001", "88040001"});
    accounts.ShowWindow();
    Pump();
    // Plays the false report: Qt now believes in 0,0 while the place that can be read stays
    // 300,200. A list placed by Qt's belief would open at x 60 instead of 360.
    platform::WidgetOf(&desk)->windowHandle()->setPosition({0, 0});
    Pump();
    auto* combo = qobject_cast<QComboBox*>(platform::WidgetOf(&accounts));
    ASSERT_NE(combo, nullptr);
    combo->showPopup();
    Pump();
    const QWidget* list = QApplication::activePopupWidget();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->geometry().left(), placed.x() + 60);
    EXPECT_EQ(desk.GetWindowRect().TopLeft(), CPoint(placed.x(), placed.y()));
    combo->hidePopup();
    places = x11;
}

TEST_F(Input, TheMouseReachesTheDeepestWindowOrTheCapture)
{
    // The child's corner lies at 100,50 in the parent, so 110,60 is 10,10 to the child. Under the
    // capture a click at 10,10 of the parent still goes to the child, as -90,-40. Hiding the child
    // ends that, and the same spot now belongs to the parent.
    DoubleClick(parent, {110, 60});
    EXPECT_EQ(child.Take(), "down10,10 up10,10 double up10,10");
    child.SetCapture();
    Click(parent, {10, 10});
    EXPECT_EQ(child.Take(), "down-90,-40 up-90,-40");
    child.ShowWindow(false);
    Click(parent, {110, 60});
    EXPECT_EQ(parent.Take(), "down110,60 up110,60");
}

TEST_F(Input, WheelAndContextMenuPassUpAndLeavingIsReported)
{
    struct : Probe {
        bool OnMouseWheel(UINT flags, int delta, CPoint point) override
        {
            Log(Format("wheel%d,%d,%d", flags, delta, point.x));
            return true;
        }
        void OnContextMenu(CPoint point) override { Log(Format("menu%d", ScreenToClient(point).x)); }
        void OnMouseOut() override { Log("out"); }
    } outer;
    outer.Create(&Host(), {400, 0, 800, 300});
    // The child keeps its place at x 100 under its new parent, so its point 5 is 105 in the outer
    // window. The context menu's point comes in screen coordinates and has to be converted; the
    // wheel's is already the receiver's own.
    child.SetParent(&outer);
    MoveMouse(outer, {1, 1});
    RightClick(child, {5, 5});
    Wheel(child, {5, 5}, -2, Modifier::Ctrl);
    // The move from the outer window into the child gives "out". Two notches down are -2 * 120 =
    // -240, and 8 is the flag for Ctrl.
    EXPECT_EQ(outer.Take(), "out menu105 wheel8,-240,105");
}

TEST_F(Input, AChoiceTriedOnAClickThatOpensNoMenuIsNotMadeInTheNextMenu)
{
    struct : Probe {
        bool offers = false;
        void OnContextMenu(CPoint point) override
        {
            if (!offers)
                return;
            CMenu menu;
            menu.Add(1, "删除");
            menu.Add(2, "刷新");
            menu.TrackPopupMenu(point, *this);
        }
    } window;
    window.onCommand = [](UINT) { return true; };
    window.Create(&Host(), {400, 0, 800, 300});
    // The choice is set for the next right click, and that click opens no menu. It must lapse
    // there: were it kept, the second click would send command 1 without anyone having chosen it.
    TryMenu(1);
    RightClick(window, {5, 5});
    window.offers = true;
    RightClick(window, {5, 5});
    EXPECT_EQ(window.Take(), "");
    TryMenu(2);
    RightClick(window, {5, 5});
    EXPECT_EQ(window.Take(), "command2");
}

TEST_F(Input, ADraggedWindowStaysInBoundsAndLetsGoOfTheMouse)
{
    child.onPress = [&] { child.TrackMoveWindow(parent.GetClientRect()); };
    // The drag moves the child 20 down, from 50 to 70. Sideways it would go far beyond the parent,
    // so it stops where its right edge meets the parent's at 400, which puts its left edge at 300.
    Drag(child, {10, 10}, {900, 30});
    EXPECT_EQ(child.GetRectInParent(), (CRect{300, 70, 400, 170}));
    // A press without a move starts the tracking again; it must end without shifting the window or
    // keeping the capture.
    MouseDown(child, {10, 10});
    EXPECT_EQ(child.GetRectInParent(), (CRect{300, 70, 400, 170}));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(Input, ATypedDragDropsOnlyWhereItIsAccepted)
{
    // The window layer only compares kinds: the test's own number stands for any of the product's.
    constexpr UINT kNumberDrag = 1;
    struct : Probe {
        void OnDrag(CPoint) override { DragDropEnter(kNumberDrag, "600000", 600000); }
        DropEffect OnDragDropOver(const DragData& data, CPoint point) override
        {
            // As gives null for another kind of drag, so the kind is tested before the place.
            // OnDragDrop reads the value without a test of its own and relies on this answer: the
            // drop at 70 is refused and never logged, the one at 20 arrives.
            return data.As<int>(kNumberDrag) && point.x < 50 ? DropEffect::Accept : DropEffect::None;
        }
        void OnDragDrop(const DragData& data, CPoint point) override
        {
            Log(Format("drop%d@%d", *data.As<int>(kNumberDrag), point.x));
        }
    } source, target;
    source.Create(&parent, {0, 200, 100, 300});
    target.Create(&parent, {300, 200, 400, 300});
    Drag(source, {5, 5}, target, {70, 5});
    Drag(source, {5, 5}, target, {20, 5});
    EXPECT_EQ(target.Take(), "drop600000@20");
}

TEST_F(Input, ToolTipsWaitAndGoWhenTheMouseLeavesTheirArea)
{
    MoveMouse(child, {5, 5});
    child.SetToolTipInfo({0, 0, 20, 20}, "#Title#前收盘#Title#10.50");
    // The tip is due after 300 milliseconds: one short of that shows nothing, the next one brings
    // it up. The "#Title#" marks steer the layout and must not appear as text.
    StepTimers(299);
    EXPECT_FALSE(ToolTip());
    StepTimers(1);
    ASSERT_TRUE(ToolTip());
    EXPECT_TRUE(Shows(*ToolTip(), "前收盘") && Shows(*ToolTip(), "10.50") && !Shows(*ToolTip(), "#"));
    MoveMouse(child, {30, 5});
    EXPECT_FALSE(ToolTip());

    struct : CWnd {
        TipHit OnHitTestToolTipInfo(CPoint) override { return TipHit::New; }
        bool OnDrawToolTipInfo(CDC& dc, CSize& size, std::string&) override
        {
            // A window that draws its own tip also reports the tip's size. TextOut returns the
            // width it drew, here 24 for two characters.
            size = {dc.TextOut(0, 0, "开盘"), 20};
            return true;
        }
    } pane;
    pane.Create(&parent, {0, 0, 50, 50});
    pane.EnableHitTestToolTipInfo();
    MoveMouse(pane, {5, 5});
    StepTimers(300);
    ASSERT_TRUE(ToolTip());
    EXPECT_EQ(ToolTip()->GetClientRect().Size(), (CSize{24, 20}));
    // The tip goes with its window, and another full waiting time must not bring it back for a
    // window that no longer exists.
    pane.DestroyWindow();
    StepTimers(300);
    EXPECT_FALSE(ToolTip());
}

/// Without the driver's script: Qt's own menus, boxes and waiting loops.
class RealLoops : public FamilyTest {
protected:
    RealLoops() { platform::SetUserScript(nullptr); }

    // A timer of zero fires on the next turn of an event loop, which is the one that the blocking
    // call after it starts. Actions that capture locals by reference are fine as long as that call
    // runs before the locals go.
    static void Soon(const std::function<void()>& action) { QTimer::singleShot(0, action); }
    static void Hit(QWidget* widget, Qt::Key key)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
    }
};

// The id needs more than 16 bits, so a cut on its way would show in the log. The command handler
// checks that no popup is left, as a command may open a window of its own.
TEST_F(RealLoops, AMenuSendsItsWholeIdAfterItHasClosed)
{
    child.onCommand = [](UINT) {
        EXPECT_FALSE(QApplication::activePopupWidget());
        return true;
    };
    constexpr UINT kDelete = 0x70003001;
    CMenu menu;
    menu.Add(1, "停用").Enable(false);
    MenuItem& last = menu.Add(kDelete, "删除(&D)").Image(StockIcon::Delete);
    Soon([] {
        // With nothing selected yet, Up goes to the last item, and Return chooses it.
        Hit(QApplication::activePopupWidget(), Qt::Key_Up);
        Hit(QApplication::activePopupWidget(), Qt::Key_Return);
    });
    menu.TrackPopupMenu({100, 100}, child);
    EXPECT_EQ(child.Take(), "command70003001");

    // The break puts the last item in a second column, so its button lies further right than the
    // first one's. Choose returns the id to the caller, where TrackPopupMenu sent it as a command.
    last.BreakColumn();
    Soon([] {
        const auto buttons = QApplication::activePopupWidget()->findChildren<QPushButton*>();
        EXPECT_GT(buttons[1]->x(), buttons[0]->x());
        buttons[1]->click();
    });
    EXPECT_EQ(menu.Choose({100, 100}, child), kDelete);
}

TEST_F(RealLoops, AMessageBoxAnswersItsButtonButNotForADeadWindow)
{
    const auto answer = [&](Qt::Key key, UINT flags, const std::vector<std::string>& buttons = {}) {
        Soon([key] { Hit(QApplication::activeModalWidget(), key); });
        return VQMessageBox(&child, "是否全部撤单？", "撤单确认", flags, buttons);
    };
    // Return takes the default button. Escape means No in a plain yes-no box, but with buttons of
    // the caller's own it gives IDCANCEL, whatever the flags say. Own buttons count from IDCUSTOM,
    // so the second one is IDCUSTOM + 1.
    EXPECT_EQ(answer(Qt::Key_Return, MB_YESNO), IDYES);
    EXPECT_EQ(answer(Qt::Key_Escape, MB_YESNO), IDNO);
    EXPECT_EQ(answer(Qt::Key_Return, MB_DEFBUTTON2, {"是", "保存"}), IDCUSTOM + 1);
    EXPECT_EQ(answer(Qt::Key_Escape, MB_YESNO, {"是", "保存"}), IDCANCEL);
    // The posted call runs inside the box's loop and destroys the windows under it. The question
    // must then come back as a no, so that nothing is done for a window that has gone.
    child.Post([&] { Host().DestroyWindow(); });
    EXPECT_FALSE(AskYesNo(&child, "是否全部撤单？"));
}

TEST_F(RealLoops, AMessageBoxDrawsItsOwnPictureWithoutTheDesktopsIconTheme)
{
    // A theme whose every picture is one colour, which no picture of the box may show.
    const QColor themed(255, 0, 255);
    const Path themes = ScratchFolder(std::filesystem::temp_directory_path(), getpid()) / "icon-themes";
    std::filesystem::create_directories(themes / "probe" / "48");
    // The stream is a temporary, closed at the end of the statement, so the index is on the disk
    // before Qt looks for the theme.
    std::ofstream(themes / "probe" / "index.theme")
        << "[Icon Theme]\nName=probe\nDirectories=48\n\n[48]\nSize=48\nType=Fixed\n";
    QImage picture(48, 48, QImage::Format_ARGB32);
    picture.fill(themed);
    for (const char* name : {"dialog-information", "dialog-warning", "dialog-error", "dialog-question"})
        ASSERT_TRUE(picture.save(platform::PathToQString(themes / "probe" / "48" / (std::string(name) + ".png"))));
    // The icon theme holds for the whole process, so its old path and name are kept and set again
    // after the loop.
    const QStringList searched = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    QIcon::setThemeSearchPaths({platform::PathToQString(themes)});
    QIcon::setThemeName("probe");

    std::set<QRgb> middles;
    for (const UINT icon : {MB_ICONINFORMATION, MB_ICONWARNING, MB_ICONERROR, MB_ICONQUESTION}) {
        QImage shown;
        Soon([&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box)
                shown = box->iconPixmap().toImage();
            Hit(QApplication::activeModalWidget(), Qt::Key_Return);
        });
        VQMessageBox(&child, "委托已发出", "提示", MB_OK | icon);
        ASSERT_FALSE(shown.isNull()) << icon;
        bool fromTheme = false;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                fromTheme |= shown.pixelColor(x, y).rgb() == themed.rgb();
        EXPECT_FALSE(fromTheme) << icon;
        // One pixel stands for each picture, taken at half the width and a third of the height.
        // Two of the four may agree there, hence the bound of three below.
        middles.insert(shown.pixel(shown.width() / 2, shown.height() / 3));
    }
    QIcon::setThemeSearchPaths(searched);
    QIcon::setThemeName(theme);
    // Four pictures, not one.
    EXPECT_GE(middles.size(), 3U);
}

TEST_F(RealLoops, AMessageBoxOfAShortTextIsWideEnoughForItsCaption)
{
    const std::string caption = "TradeTerm 模拟交易终端";
    int width = 0, captionWidth = 0;
    // The box exists only while VQMessageBox blocks, so it is measured from within its loop. The
    // text is much shorter than the caption, which means that the width has to come from the
    // caption.
    Soon([&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box) {
            width = box->width();
            captionWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
        }
        Hit(box, Qt::Key_Return);
    });
    VQMessageBox(&child, "Date Query!!!", caption, MB_OK);
    // The title bar's buttons take their room beside it.
    EXPECT_GT(width, captionWidth + 60);
}

TEST_F(RealLoops, LoopsEndWithTheCaptureOrTheResult)
{
    // Another window taking the capture ends the child's loop although its callback keeps
    // returning true, and the result is false. The parent still holds the capture afterwards and
    // has to release it before the next part.
    Soon([&] { parent.SetCapture(); });
    EXPECT_FALSE(child.TrackInput([](const MSG&) { return true; }));
    CWnd::ReleaseCapture();

    CWnd dialog;
    dialog.Create(&parent, {0, 0, 200, 100}, WS_CAPTION);
    Soon([&] { dialog.EndModal(IDOK); });
    EXPECT_EQ(dialog.RunModal(), IDOK);
    // Closing the window by its title bar counts as a cancel. The same dialog can be run again
    // after EndModal.
    Soon([&] { platform::WidgetOf(&dialog)->windowHandle()->close(); });
    EXPECT_EQ(dialog.RunModal(), IDCANCEL);
}

TEST_F(RealLoops, ANestedLoopTakesTheCaptureAndTheOuterLoopEndsWithIt)
{
    // The move goes straight to the window's widget, so it arrives there whoever holds the
    // capture.
    const auto move = [](CWnd& window) {
        Soon([&window] {
            QMouseEvent event(QEvent::MouseMove, QPointF(5, 5), QPointF(5, 5), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
            QApplication::sendEvent(platform::WidgetOf(&window), &event);
        });
    };
    std::string log;
    move(child);
    const bool outer = child.TrackInput([&](const MSG& message) {
        if (message.message != WM_MOUSEMOVE)
            return true;
        log += "outer ";
        // Queued before the inner loop starts, this takes the capture from the parent while that
        // loop runs: the inner one returns false. The outer callback then asks to go on, but the
        // child lost the capture to the parent earlier, so the outer loop returns false too.
        Soon([] { CWnd::ReleaseCapture(); });
        const bool inner = parent.TrackInput([&](const MSG&) { return true; });
        log += inner ? "inner-done " : "inner-lost ";
        return true;
    });
    EXPECT_FALSE(outer);
    EXPECT_EQ(log, "outer inner-lost ");
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    // A finished inner loop leaves the capture with nobody, which also ends the outer one.
    log.clear();
    move(child);
    EXPECT_FALSE(child.TrackInput([&](const MSG& message) {
        if (message.message == WM_MOUSEMOVE) {
            move(parent);
            // A callback that returns false ends its loop as finished, and TrackInput returns
            // true: "done" and not "lost".
            log += parent.TrackInput([](const MSG& inner) { return inner.message != WM_MOUSEMOVE; }) ? "done" : "lost";
        }
        return true;
    }));
    EXPECT_EQ(log, "done");
}

TEST_F(RealLoops, NoticesStackWithoutRepeatsAndPass)
{
    SetMainWnd(&Host());
    const auto notices = [&] {
        Pump();
        // One child of the host is the test's own parent window; the rest are notices. The pump
        // comes first so that notices just asked for are there and expired ones are gone.
        return Host().GetChildren().size() - 1;
    };
    for (const char* text : {"连接中断", "连接中断", "委托已成交"})
        ShowSystemMessageInfo(text);
    ASSERT_EQ(notices(), 2U);
    EXPECT_TRUE(Shows(*Host().GetChildren().back(), "委托已成交"));
    StepTimers(5000);
    EXPECT_EQ(notices(), 0U);

    // A full corner makes room with the notice that would go first: a file's error outlasts the passing ones.
    ShowSystemMessageInfo("文件无法读取", "文件错误", kFileErrorNoticeMilliseconds);
    for (const char* text : {"行情已连接", "港股行情已连接", "期货行情已连接", "无法登录券商"})
        ShowSystemMessageInfo(text);
    // Five notices were asked for and four fit. The oldest passing one gives way, not the file
    // error, which came first but stays longer. After 5000 milliseconds the error is the one left.
    ASSERT_EQ(notices(), 4U);
    EXPECT_TRUE(std::ranges::any_of(Host().GetChildren(), [&](CWnd* each) { return Shows(*each, "文件无法读取"); }));
    StepTimers(5000);
    EXPECT_EQ(notices(), 1U);
}

TEST_F(RealLoops, ANoticeFitsItsWholeText)
{
    SetMainWnd(&Host());
    // A run of 120 letters without a space offers no place to break a line, which is the hard case
    // for wrapping.
    const std::string folder(120, 'x');
    const std::string texts[] = {
        "设置文件“/tmp/home/" + folder +
            "/TradeTerm.ini”在一行中间结束，原文件已保留为“TradeTerm.ini.damaged”，其余设置照常读取。",
        "设置文件“/tmp/home/a-data-folder-with-a-rather-long-name/" + folder + "/" + folder +
            "/TradeTerm.ini”不是文本。",
        "组合文件“" + folder + folder + ".cmb”无法读取（长度不对），原文件已保留为“" + folder +
            ".cmb.damaged”，该组合未列出。",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        ShowSystemMessageInfo(text, "文件错误", kFileErrorNoticeMilliseconds);
        Pump();
        CWnd& notice = *Host().GetChildren().back();
        // Painted again, as when a newer notice moves it up.
        notice.RedrawWindow();
        Pump();
        const CRect area = notice.GetClientRect();
        const auto shown = Texts(notice);
        ASSERT_FALSE(shown.empty());
        std::string whole;
        // The painted pieces are joined in order and must begin with the whole text, so a line
        // that was cut or dropped shows up. Each piece also has to lie inside the notice.
        for (const ShownText& piece : shown) {
            EXPECT_TRUE(area.Contains(piece.rect)) << piece.text;
            whole += piece.text;
        }
        EXPECT_TRUE(whole.starts_with(text)) << whole;
        EXPECT_TRUE(GetWorkArea().Contains(notice.GetWindowRect()));
        // Removing the notice makes the last child in the next round that round's own notice, with
        // the corner to itself.
        notice.DestroyWindow();
        Pump();
    }
}

TEST_F(RealLoops, ANoticeStaysOnTheScreenWhereTheMainWindowReachesBeyondIt)
{
    SetMainWnd(&Host());
    const CRect screen = GetWorkArea();
    const CRect before = Host().GetWindowRect();
    for (const CPoint corner : {screen.BottomRight() + CPoint{0, 300}, screen.BottomRight() + CPoint{200, 0}}) {
        // The corner is where the window's bottom right ends up, so its size is taken off to get
        // the top left. The first round pushes the window 300 pixels below the screen, the second
        // 200 beyond its right edge; the notice must stay in the work area both times.
        Host().MoveWindow(CRect::At(corner - CPoint{before.Width(), before.Height()}, before.Size()));
        Pump();
        ShowSystemMessageInfo("“/tmp/home/" + std::string(80, 'x') + "/TradeTerm.ini”无法读取", "文件错误");
        Pump();
        const CWnd& notice = *Host().GetChildren().back();
        EXPECT_TRUE(screen.Contains(notice.GetWindowRect()));
        const_cast<CWnd&>(notice).DestroyWindow();
    }
    Host().MoveWindow(before);
}

}  // namespace
}  // namespace tt::test
