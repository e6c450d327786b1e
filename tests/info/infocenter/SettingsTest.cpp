// The settings file and the throttle of file requests.

#include "info/infocenter/Settings.h"
#include "base/Format.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "info/infocenter/MineStatus.h"

#include <gtest/gtest.h>

namespace tt::info {
namespace {

// Values are written by one settings object and read into another, so a block that `Register`
// leaves out shows up as a default in `read`.
TEST(Settings, EveryBlockComesBackFromTheFile)
{
    InfoSettings written;
    written.myLinks.push_back({.name = "交易所", .address = "https://www.sse.com.cn"});
    written.searches.push_back({.text = "季度报告"});
    written.broadcastCategories.push_back({.id = 1, .caption = "公司公告"});
    written.broadcastCodes.push_back({"SZ", "000001"});
    written.chartMarks[IntradayDiary] = 0;
    written.newsContentMode = ContentMode::Text;
    written.textPane.marks[3] = 0x123456;
    written.monitor.width = 333;
    written.listFonts.digits.size = 17;
    written.intradayHover = 1;
    {
        // The saving channel ends with this scope; the one below has the same file name but no
        // link to `written`.
        CVQDataChannelCtrl channel("VQMine1.Set");
        written.Register(channel);
        ASSERT_TRUE(channel.SaveRegistSaveData());
    }
    InfoSettings read;
    CVQDataChannelCtrl channel("VQMine1.Set");
    // Registering comes before reading, because `ReadRegistSaveData` is given no target and fills
    // what was registered.
    read.Register(channel);
    ASSERT_TRUE(channel.ReadRegistSaveData());
    // Stops the test on a wrong size, as the next line indexes the first link.
    ASSERT_EQ(read.myLinks.size(), 1u);
    EXPECT_EQ(read.myLinks[0].address, "https://www.sse.com.cn");
    EXPECT_EQ(read.searches[0].text, "季度报告");
    EXPECT_EQ(read.broadcastCategories[0].caption, "公司公告");
    EXPECT_EQ(read.broadcastCodes[0].code, "000001");
    EXPECT_EQ(read.chartMarks[IntradayDiary], 0);
    // Never set in `written`, so this is the default, unharmed by the 0 stored for its neighbour.
    EXPECT_EQ(read.chartMarks[KLineNotices], 1);
    EXPECT_EQ(read.newsContentMode, ContentMode::Text);
    EXPECT_EQ(read.textPane.marks[3], 0x123456u);
    EXPECT_EQ(read.monitor.width, 333);
    EXPECT_EQ(read.listFonts.digits.size, 17);
    EXPECT_EQ(read.intradayHover, 1);
}

TEST(Throttle, APathIsAskedForAtMostOnceAMinuteAndTheOldestIsForgotten)
{
    RequestThrottle throttle;
    EXPECT_TRUE(throttle.IsDue("..\\news\\a.hti", 1000));
    // Paths match whatever their case, and exactly one period after the grant is still too early.
    EXPECT_FALSE(throttle.IsDue("..\\NEWS\\A.HTI", 1000 + RequestThrottle::kRequestPeriod));
    // One tick more is enough: the refusal just before did not restart the period.
    EXPECT_TRUE(throttle.IsDue("..\\news\\a.hti", 1001 + RequestThrottle::kRequestPeriod));

    throttle.Forget();
    // `<=` asks for one path more than is remembered, all at the same time, so the order of asking
    // decides which goes.
    for (std::size_t n = 0; n <= RequestThrottle::kRememberedPaths; ++n)
        EXPECT_TRUE(throttle.IsDue(Format("..\\news\\%d.hti", n), 100000));
    // The forty-first made it forget the first.
    EXPECT_TRUE(throttle.IsDue("..\\news\\0.hti", 100001));
    // The newest path is still remembered, and was granted only one tick earlier.
    EXPECT_FALSE(throttle.IsDue("..\\news\\40.hti", 100001));
}

}  // namespace
}  // namespace tt::info
