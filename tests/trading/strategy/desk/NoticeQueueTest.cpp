// The order in which the desk asks for the published notices, and which of their contents it shows.

#include "trading/strategy/desk/NoticeQueue.h"

#include <gtest/gtest.h>

namespace tt::strategy::desk {
namespace {

// Drives the queue by tick counts passed in as numbers, so each wait is exact and no test sleeps.
// Take brings in a pushed list, Next or Resume yields at most one id to ask for, and Arrived tells
// whether a content that came is to be shown. The tests interleave these calls with a link that
// drops, a desk that is hidden and answers that come late or twice.
STRATEGYHEAD Notice(std::string_view id, bool unread = true)
{
    STRATEGYHEAD head;
    head.id = id;
    head.secondId = "1";
    head.unread = unread ? 1 : 0;
    return head;
}

// Carries the same secondId as Notice gives, so that IdOf("A") names the notice that Notice("A")
// pushes.
NoticeQueue::Id IdOf(std::string_view id)
{
    return {.id = id, .secondId = "1"};
}

// Turns "nothing to ask for" into an empty string, so one comparison covers both outcomes. This is
// unambiguous only while no test pushes a notice with an empty id.
std::string Asked(const std::optional<NoticeQueue::Id>& id)
{
    return id ? id->id.str() : "";
}

// The first tick at which a request made at tick 0 is given up: at exactly kWaitMilliseconds it is
// still awaited.
constexpr std::int64_t kGiveUp = NoticeQueue::kWaitMilliseconds + 1;

TEST(NoticeQueue, UnreadNoticesAreAskedForOnceEachAndOneAtATime)
{
    NoticeQueue queue;
    const STRATEGYHEAD pushed[] = {Notice("A"), Notice("read", false), Notice("B")};
    queue.Take(pushed);
    // The same list a second time, before anything is asked for: a notice queued twice would turn
    // up in the last Next, which expects nothing.
    queue.Take(pushed);
    EXPECT_EQ(Asked(queue.Next(0, true)), "A");
    EXPECT_EQ(Asked(queue.Next(1000, true)), "") << "while A's content is awaited";
    queue.Take(pushed);
    EXPECT_TRUE(queue.Arrived(IdOf("A")));
    EXPECT_EQ(Asked(queue.Next(2000, true)), "B") << "A, once asked for, is not queued again";
    EXPECT_TRUE(queue.Arrived(IdOf("B")));
    EXPECT_EQ(Asked(queue.Next(3000, true)), "");
}

TEST(NoticeQueue, AContentThatDoesNotComeHoldsTheQueueUntilItIsGivenUp)
{
    const std::tuple<std::string_view, std::int64_t, std::string_view> cases[] = {
        {"still awaited", NoticeQueue::kWaitMilliseconds, ""},
        {"waited too long", kGiveUp, "B"},
    };
    // A new queue for each case, because Next changes its state. A is asked for at tick 0, so
    // ticks is also the time it has waited.
    for (const auto& [why, ticks, next] : cases) {
        NoticeQueue queue;
        const STRATEGYHEAD pushed[] = {Notice("A"), Notice("B")};
        queue.Take(pushed);
        ASSERT_EQ(Asked(queue.Next(0, true)), "A");
        EXPECT_EQ(Asked(queue.Next(ticks, true)), next) << why;
    }
}

TEST(NoticeQueue, NothingIsAskedForWhileTheLinkIsDownAndWhatWasAwaitedIsAskedForAgainFirst)
{
    // Asked for over a link that is down, a notice would count as read and its content would never come.
    NoticeQueue queue;
    const STRATEGYHEAD pushed[] = {Notice("A"), Notice("B")};
    queue.Take(pushed);
    EXPECT_EQ(Asked(queue.Next(0, false)), "") << "down before anything was asked for";
    ASSERT_EQ(Asked(queue.Next(1000, true)), "A");
    EXPECT_EQ(Asked(queue.Next(2000, false)), "") << "A's request went down with the link";
    EXPECT_EQ(Asked(queue.Next(kGiveUp, false)), "") << "still down";
    EXPECT_FALSE(queue.Arrived(IdOf("A"))) << "an answer to the request that went down: A is asked for again";
    // The server's list still names A while A waits to be asked for again. It must not be queued a
    // second time, which the empty answer at the end proves.
    queue.Take(pushed);
    EXPECT_EQ(Asked(queue.Next(kGiveUp + 1000, true)), "A") << "up again";
    EXPECT_TRUE(queue.Arrived(IdOf("A")));
    // Only 1000 ticks after A was asked for again, far from giving up: it is A's arrival that lets
    // B go.
    EXPECT_EQ(Asked(queue.Next(kGiveUp + 2000, true)), "B");
    EXPECT_TRUE(queue.Arrived(IdOf("B")));
    EXPECT_EQ(Asked(queue.Next(kGiveUp + 3000, true)), "");
}

TEST(NoticeQueue, WhileTheDeskIsHiddenOnlyWhatWentDownWithTheLinkIsAskedForAgain)
{
    // The server marked A read when it was asked for: given up, A would never come again.
    struct Step {
        bool shown;
        std::int64_t ticks;
        bool linkUp;
        std::string_view asked, why;
    };
    // A is asked for at 1000, lost with the link at 2000 and asked for again at 3000. Its wait
    // counts from 3000, so kGiveUp + 3000 is the first tick at which it is given up. B could go
    // then, but it was never asked for and the desk is hidden, so it waits for the next step.
    const Step steps[] = {
        {false, 0, true, "", "a new notice waits for the desk to be shown"},
        {true, 1000, true, "A", "shown"},
        {false, 2000, false, "", "hidden, and the link went down"},
        {false, 3000, true, "A", "up again, still hidden"},
        {false, kGiveUp + 3000, true, "", "A given up; B is new"},
        {true, kGiveUp + 4000, true, "B", "shown again"},
    };
    NoticeQueue queue;
    const STRATEGYHEAD pushed[] = {Notice("A"), Notice("B")};
    queue.Take(pushed);
    for (const Step& step : steps) {
        // Resume is the call for a hidden desk: it hands back a request that went down with the
        // link but starts no new notice.
        const auto asked = step.shown ? queue.Next(step.ticks, step.linkUp) : queue.Resume(step.ticks, step.linkUp);
        EXPECT_EQ(Asked(asked), step.asked) << step.why;
    }
}

TEST(NoticeQueue, AContentThatComesAfterItWasGivenUpIsStillShownOnce)
{
    // The notice counts as read once it is asked for: dropping its late content would hide it from the user for good.
    NoticeQueue queue;
    const STRATEGYHEAD pushed[] = {Notice("A"), Notice("B")};
    queue.Take(pushed);
    ASSERT_EQ(Asked(queue.Next(0, true)), "A");
    // Asking for B gives A up, yet the queue has to remember A. Otherwise the late content below
    // could not be told from one never asked for, such as C.
    ASSERT_EQ(Asked(queue.Next(kGiveUp, true)), "B");
    EXPECT_TRUE(queue.Arrived(IdOf("A"))) << "late";
    EXPECT_FALSE(queue.Arrived(IdOf("A"))) << "the same content again";
    EXPECT_TRUE(queue.Arrived(IdOf("B")));
    EXPECT_FALSE(queue.Arrived(IdOf("C"))) << "never asked for";
}

}  // namespace
}  // namespace tt::strategy::desk
