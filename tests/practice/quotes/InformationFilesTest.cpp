#include "practice/quotes/InformationFiles.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "base/Text.h"

#include <gtest/gtest.h>

#include <set>

namespace tt::practice {
namespace {

constexpr int MarketNewsTime = 153500;

/// Each day's closing note says how many companies had published by then, which the lists show; and it names the
/// day's reports, which come after it.
TEST(PracticeInformation, TheClosingNoteCountsTheCompaniesThatPublishedByItsTime)
{
    // The window of closing notes holds days with distribution notices and the day of the second quarter's reports.
    const Market market({3, 60}, 20260731);
    const std::vector<InfoText> texts = MakeInformation(market);
    int notes = 0, daysWithNotices = 0;
    bool reportsNamed = false;
    for (const InfoText& note : texts) {
        if (!note.title.starts_with("市场快讯："))
            continue;
        ++notes;
        std::set<int> out;
        int due = 0;
        for (const InfoText& info : texts) {
            if (info.security < 0 || info.date != note.date)
                continue;
            if (std::pair(info.date, info.time) <= std::pair(note.date, MarketNewsTime))
                out.insert(info.security);
            else
                due += info.report ? 1 : 0;
        }
        daysWithNotices += out.empty() ? 0 : 1;
        const std::string said = out.empty() ? std::string("当日没有公司发布公告或报告")
                                             : Format("当日共有%d家公司发布公告或报告", out.size());
        EXPECT_NE(note.text.find(said), std::string::npos) << ToUtf8(note.text);
        EXPECT_EQ(note.text.find("共有0家"), std::string::npos) << ToUtf8(note.text);
        if (due > 0) {
            EXPECT_NE(note.text.find(Format("等%d家公司将于收盘后披露季度报告", due)), std::string::npos)
                << ToUtf8(note.text);
            reportsNamed = true;
        }
    }
    EXPECT_EQ(notes, 45);
    EXPECT_GT(daysWithNotices, 5);
    EXPECT_TRUE(reportsNamed);
}

/// Each quick news of the session says where the index stood at its time, as its minutes show it.
TEST(PracticeInformation, TheSessionNewsTellWhereTheIndexStoodAtTheirTimes)
{
    const Market market({3, 60}, 20260731);
    const std::vector<SessionNews> news = MakeSessionNews(market);
    ASSERT_EQ(news.size(), 6u);
    const int index = market.Find(Exchange::Shanghai, kSessionIndex);
    ASSERT_GE(index, 0);
    const DayPlan today = market.Plans(index).back();
    const std::vector<Bar> minutes = market.MinuteBars(index, today, 1);
    std::set<std::string> said;
    for (const SessionNews& each : news) {
        const int seconds = each.time / 10000 * 3600 + each.time / 100 % 100 * 60;
        const auto bar = std::ranges::find(minutes, seconds, &Bar::time);
        ASSERT_NE(bar, minutes.end()) << each.time;
        const std::string level = Format("报%.2f点", static_cast<double>(bar->close) / Yuan);
        EXPECT_NE(each.text.find(level), std::string::npos) << ToUtf8(each.text);
        // What follows the time is the news itself.
        said.insert(each.text.substr(each.text.find("，")));
    }
    EXPECT_GT(said.size(), 1u) << "not one text for every time";
}

}  // namespace
}  // namespace tt::practice
