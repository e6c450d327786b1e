// Deleting a position blocks the desk only until the position manager answers, and never for good.

#include "support/ui/UiTest.h"
#include "trading/arbitrage/optionarbitrage/api/Events.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/desk/ClosePos.h"

namespace tt::trading::optionarbitrage {
namespace {

class Deletion : public test::UiTest {
protected:
    OptionPositionBook positions{{}, DataRoot() / "deleted-positions"};
};

TEST_F(Deletion, TheAnswerOfTheManagerEndsTheWait)
{
    // The answer comes from inside the start function, before that has even returned, so
    // DeleteAndWait must be observing the book before it calls it. Otherwise the answer would be
    // missed and the result would be false after the 15 seconds.
    const bool deleted = DeleteAndWait(
        positions,
        [&] {
            positions.NotifyObservers(TL_EVENT_TL_DELETED, TL_DELETE_DONE);
            return true;
        },
        std::chrono::seconds(15));
    EXPECT_TRUE(deleted);
}

TEST_F(Deletion, AFailureIsNoDeletion)
{
    EXPECT_FALSE(DeleteAndWait(
        positions,
        [&] {
            positions.NotifyObservers(TL_EVENT_TL_DELETED, TL_DELETE_FAILED);
            return true;
        },
        std::chrono::seconds(15)));
    EXPECT_FALSE(DeleteAndWait(
        positions, [] { return false; }, std::chrono::seconds(15)))
        << "a refused start waits for nothing";
}

TEST_F(Deletion, WithoutAnAnswerTheWaitEndsAfterItsTime)
{
    // The first step reaches 1000 ms, short of the 1500 ms allowed, so the waiting window must
    // still be visible. The second reaches 2000 ms, past the limit, and the wait ends as a
    // failure.
    bool waiting = false;
    AnswerModal([&](CWnd& waiter) {
        StepTimers(1000);
        waiting = waiter.IsWindowVisible();
        StepTimers(1000);
    });
    EXPECT_FALSE(DeleteAndWait(
        positions, [] { return true; }, std::chrono::milliseconds(1500)));
    EXPECT_TRUE(waiting) << "before its time the desk waits";
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
