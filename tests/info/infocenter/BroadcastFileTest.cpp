/*
 * Checks that broadcasts arriving during the read of the day's file are neither lost nor hold up
 * the window thread. A WaitingFile takes the file's place and blocks its reader until Release, so
 * a test can act while the read is out. One fixture drives BroadcastFile directly, the other goes
 * through CVQInfoCenterResource in a running terminal. Both follow the same order: see that the
 * file is made, push broadcasts, see that a reader waits, release it and wait for the results.
 */
#include "BroadcastPackets.h"
#include "base/Clock.h"
#include "base/WriteBehind.h"
#include "info/infocenter/Broadcasts.h"
#include "info/infocenter/InfoCenter.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/MiniInfo.h"
#include "support/saves/WaitingFile.h"
#include "support/terminal/LiveTerminal.h"
#include "support/ui/UiTest.h"
#include <gmock/gmock.h>

namespace tt::info {
namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

constexpr int kToday = 20240105;

Bytes Packet(std::string_view title, std::string_view path)
{
    return BroadcastPacket(title, path, kToday, 100000);
}

// A missing day gives an empty list, just like a day without items. The conditional yields a
// temporary copy of the items, which the loop keeps alive until it ends.
std::vector<std::string> Titles(const std::optional<BroadcastDay>& day)
{
    std::vector<std::string> titles;
    for (const InfoItem& item : day ? day->items : std::vector<InfoItem>())
        titles.push_back(item.title.str());
    return titles;
}

/// The day's file, whose read waits until it is let go, and then finds it empty.
class BroadcastsBehind : public test::UiTest {
protected:
    // The waiting file is in place before a test body can create its BroadcastFile, so the first
    // read is sure to meet it.
    BroadcastsBehind()
    {
        waiting.emplace(path);
        EXPECT_TRUE(waiting->Made());
    }

    const Path path = ResolveNewsPath(kBroadcastFile).value_or(Path());
    std::optional<test::WaitingFile> waiting;
};

TEST_F(BroadcastsBehind, WhatComesWhileTheFileIsReadIsDoneInTurnOnceItHasCome)
{
    BroadcastFile broadcasts;
    std::vector<std::string> stored;
    const auto store = [&](std::string_view title, std::string_view text) {
        // The callback may run long after store has returned. It can keep title as a view because
        // the callers pass string literals.
        broadcasts.Append(path, kToday, Packet(title, text), kToday, [&stored, title] { stored.emplace_back(title); });
    };
    const auto asked = std::chrono::steady_clock::now();
    store("一", "..\\news\\a.txt");
    store("二", "..\\news\\b.txt");
    // The path makes this a repeat of the first broadcast, although the title differs.
    store("重复", "..\\news\\a.txt");
    std::optional<BroadcastDay> seen;
    // Day has nothing to return yet and keeps the callback for later. The request takes its place
    // in the queue after two appends and before the third, so the second call to Day, made in the
    // callback, sees 一 and 二 but not 三.
    EXPECT_FALSE(broadcasts.Day(path, [&] { seen = broadcasts.Day(path); }));
    store("三", "..\\news\\c.txt");
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s) << "the window thread waited for the file";
    EXPECT_TRUE(stored.empty());

    ASSERT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 5000));
    waiting->Release();
    // This condition already holds with the first title, so the check after it relies on the whole
    // queue being worked off in one turn.
    ASSERT_TRUE(WaitUntil([&] { return !stored.empty(); }, 5000));
    EXPECT_THAT(stored, ElementsAre("一", "二", "三")) << "a repeat is not stored";
    EXPECT_THAT(Titles(seen), ElementsAre("一", "二")) << "the day as it stood when it was asked";

    // Kept since: the next is stored at once, and the file gets what is kept.
    store("四", "..\\news\\d.txt");
    EXPECT_EQ(stored.size(), 4u);
    // The file is written behind the window thread, so reading it back before this wait could find
    // an older state.
    WriteBehind::Shared().WaitFor(path);
    EXPECT_THAT(Titles(ReadBroadcastFile(path)), ElementsAre("一", "二", "三", "四"));
}

/// A terminal whose broadcast file's first read waits until it is let go, and then finds it empty.
class BroadcastsInTheTerminal : public test::UiTest {
protected:
    // Members are built in the order of their declaration: the file must stand before the
    // terminal, whose first read would otherwise miss it.
    test::WaitingFile waiting{ResolveNewsPath(kBroadcastFile).value_or(Path()), 20s};
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(BroadcastsInTheTerminal, ABroadcastIsStoredAndShownOnceTheFileHasComeAndTheWindowNeverWaitsForIt)
{
    ASSERT_TRUE(waiting.Made());
    ASSERT_TRUE(WaitUntil(test::WaitingFile::SomeoneWaits, 10000)) << "the monitor's first read is out";
    CVQInfoCenterResource& resource = CVQInfoCenterResource::Instance();
    const int before = resource.PacketCount();
    const auto asked = std::chrono::steady_clock::now();
    resource.PushMemInfo(Clock::Today(), BroadcastPacket("一", "..\\news\\a.txt", Clock::Today(), Clock::TimeOfDay()));
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s) << "the window thread waited for the file";
    EXPECT_EQ(resource.PacketCount(), before);

    waiting.Release();
    ASSERT_TRUE(WaitUntil([&] { return resource.PacketCount() > before; }, 10000));
    EXPECT_THAT(Titles(resource.TodaysBroadcasts()), testing::Contains("一"));
    // The monitor strip had found no file of the day: it reads the day again at its next round.
    ASSERT_TRUE(resource.Monitor());
    // The monitor's items are fetched anew on each try, because the strip replaces them only when
    // its next round reads the day.
    EXPECT_TRUE(WaitUntil(
        [&] {
            return std::ranges::any_of(resource.Monitor()->Items(),
                                       [](const InfoItem& item) { return item.title == "一"; });
        },
        10000));
}

}  // namespace
}  // namespace tt::info
