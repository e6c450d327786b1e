/*
 * Checks that what the information server lists and gives follows the market's clock, by freezing
 * Clock at chosen moments and sending the server requests. ListAll gathers the items of three
 * kinds, IsGiven asks for a single item by its id, and the tests compare the answers of different
 * moments. The frozen time outlives a test, so each one ends by resetting the clock.
 */
#include "practice/login/InformationServer.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Text.h"

#include <gtest/gtest.h>

namespace tt::practice {
namespace {

constexpr int Today = 20261216;

struct Listed {
    std::string infoId, title;
    std::int64_t stamp;  ///< yyyymmddhhmmss
};

/// Every item of the service's kinds that it lists now.
std::vector<Listed> ListAll(InformationServer& server)
{
    std::vector<Listed> listed;
    for (const std::string_view kind : {"100001", "100002", "100003"}) {
        CClntRequest request{.name = "InfoIndex!QueryList", .body = CKrvNode("Business")};
        request.body.AddNode("InfoIndex").AddNode("InfoSortID", std::string(kind));
        std::string error;
        EXPECT_EQ(server.Serve(request, error), 1) << error;
        for (const CKrvNode* item : request.answer->node.SelectNodes("InfoIndexs/Idx")) {
            const std::string time = item->GetValue("Time");
            // Without its separators the time is one number that compares as time does: 2026-12-16
            // 10:00:00 becomes 20261216100000.
            const std::string digits = ReplaceAll(ReplaceAll(ReplaceAll(time, "-", ""), ":", ""), " ", "");
            listed.push_back({item->GetValue("InfoID"), item->GetValue("Title"), std::stoll(digits)});
        }
    }
    return listed;
}

bool IsGiven(InformationServer& server, const std::string& infoId)
{
    CClntRequest request{.name = "QryInfo", .body = CKrvNode("Business")};
    request.body.AddNode("Info").AddNode("InfoID", infoId);
    std::string error;
    EXPECT_EQ(server.Serve(request, error), 1) << error;
    // Serve is expected to return 1 even for an item that is held back, so only the answer tells
    // whether it was given.
    return request.answer->succeeded;
}

TEST(PracticeInformationServer, ListsAndGivesOnlyWhatTheMarketsClockHasReached)
{
    InformationServer server(MarketSettings{3, 60});
    const std::string closing = Format("市场快讯：%s收盘", DateText(Today, '-'));
    std::map<int, std::vector<Listed>> seen;
    for (const int time : {100000, 153600}) {
        Clock::Freeze({Today, time});
        seen[time] = ListAll(server);
        for (const Listed& item : seen[time])
            EXPECT_LE(item.stamp, std::int64_t{Today} * 1000000 + time) << item.title;
        // The closing item must be missing at 10:00 and be there exactly once at 15:36.
        EXPECT_EQ(std::ranges::count(seen[time], closing, &Listed::title), time > 153500 ? 1 : 0) << time;
    }
    EXPECT_LT(seen[100000].size(), seen[153600].size());

    // Asked for by its id, an item is given only once it is out.
    Clock::Freeze({Today, 100000});
    EXPECT_TRUE(IsGiven(server, seen[100000].back().infoId));
    for (const Listed& later : seen[153600]) {
        // Of the later list, only what was already listed at 10:00 may be given while the clock
        // stands at 10:00.
        const bool early = std::ranges::count(seen[100000], later.infoId, &Listed::infoId) > 0;
        EXPECT_EQ(IsGiven(server, later.infoId), early) << later.title;
    }
    Clock::Reset();
}

TEST(PracticeInformationServer, ANewDayAddsItsItemsAndKeepsEveryIdGiven)
{
    constexpr int NextDay = 20261217;
    InformationServer server(MarketSettings{3, 60});
    Clock::Freeze({Today, 153600});
    const std::vector<Listed> before = ListAll(server);
    ASSERT_FALSE(before.empty());

    Clock::Freeze({NextDay, 153600});
    const std::vector<Listed> after = ListAll(server);
    const std::string closing = Format("市场快讯：%s收盘", DateText(NextDay, '-'));
    EXPECT_EQ(std::ranges::count(after, closing, &Listed::title), 1);
    for (const Listed& item : before) {
        // Looked up by id and then compared by title and stamp: an id that went to another item on
        // the new day would show here.
        const auto same = std::ranges::find(after, item.infoId, &Listed::infoId);
        ASSERT_NE(same, after.end()) << item.title;
        EXPECT_EQ(same->title, item.title);
        EXPECT_EQ(same->stamp, item.stamp) << item.title;
    }
    Clock::Reset();
}

}  // namespace
}  // namespace tt::practice
