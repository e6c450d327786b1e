/*
 * Checks when steps queued with AfterFirstScreen run: after the main window's first paint, or
 * sooner if a key or the document's closing comes first, or after a time limit if no paint comes.
 * Each test reopens the user's document to begin a fresh wait, queues steps that record their run
 * in a local, then drives the window by hand.
 */
#include "frameworkapi/framework/FirstScreen.h"
#include "SampleTerminal.h"
#include "platform/ui/QtBridge.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QWidget>

#include <gmock/gmock.h>

namespace tt::test {
namespace {

using testing::ElementsAre;
using FirstScreen = SampleTerminal;

/// The user's documents opened again, their first screen not yet drawn.
void Reopen(CVQMainFrame& frame)
{
    frame.CloseUserDocument();
    // A failure here returns from this helper only; the calling test carries on.
    ASSERT_TRUE(frame.OpenUserDocument({"张三"}));
}

void Paint(QWidget& widget)
{
    // sendEvent delivers the paint before it returns, so the caller can look at the state between
    // the paint and the next Pump.
    QPaintEvent paint(QRect(0, 0, 1, 1));
    QCoreApplication::sendEvent(&widget, &paint);
}

TEST_F(FirstScreen, StepsWaitForTheMainWindowsFirstPaintThenRunInTheirOrderAfterIt)
{
    Reopen(*frame);
    std::vector<int> ran;
    AfterFirstScreen([&] { ran.push_back(1); });
    AfterFirstScreen([&] { ran.push_back(2); });
    QWidget& window = *platform::WidgetOf(frame.get());
    Paint(window);
    EXPECT_TRUE(ran.empty()) << "not inside the paint";
    Pump();
    EXPECT_THAT(ran, ElementsAre(1, 2));
    // Once it is drawn, a later step only waits for the next turn.
    AfterFirstScreen([&] { ran.push_back(3); });
    Pump();
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

TEST_F(FirstScreen, TheUsersFirstKeyAndTheDocumentsClosingFindEveryStepDone)
{
    Reopen(*frame);
    std::vector<int> ran;
    AfterFirstScreen([&] { ran.push_back(1); });
    AfterFirstScreen([&] { ran.push_back(2); });
    QKeyEvent key(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    QCoreApplication::sendEvent(platform::WidgetOf(frame.get()), &key);
    // No Pump comes before this check, so the steps must have run while the key was being
    // delivered.
    EXPECT_THAT(ran, ElementsAre(1, 2));

    Reopen(*frame);
    AfterFirstScreen([&] { ran.push_back(3); });
    frame->CloseUserDocument();
    EXPECT_THAT(ran, ElementsAre(1, 2, 3));
}

TEST_F(FirstScreen, AWindowThatIsNeverDrawnLetsItsStepsGoAfterAWhile)
{
    // Hidden before the reopening, so that no paint can release the step ahead of the timer.
    frame->ShowWindow(false);
    Reopen(*frame);
    bool ran = false;
    AfterFirstScreen([&] { ran = true; });
    // Brackets the limit: still waiting at 499, run at 499 + 1 = 500.
    StepTimers(499);
    EXPECT_FALSE(ran);
    StepTimers(1);
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace tt::test
