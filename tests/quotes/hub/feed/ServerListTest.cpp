#include "FeedTesting.h"
#include "base/Clock.h"
#include "base/IniFile.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/KrvNode.h"
#include "quotes/hub/feed/relay/ReceiveService.h"
#include "quotes/hub/feed/servers/WndHQServerList.h"

namespace tt::quotes {
namespace {

using testing::Contains;
using testing::ElementsAre;

/// Nothing listens there.
constexpr int kDeadPort = 1;

class Sites : public FeedTest {
protected:
    /// Lists a dead site above the practice server, and shows the list.
    Sites()
    {
        Start({});
        EXPECT_TRUE(WaitForSteady());
        m_servers = {{"dead", "远方站点", "127.0.0.1", kDeadPort, 0, 3},
                     {"live", "本地站点", "127.0.0.1", Site().site.port, 0, 3}};
        Feed().GetServerList()->LoadServerList(m_servers);
        m_list->Create("", &Host(), 1, {0, 0, 460, 200});
        m_list->Show();
    }

    void ChooseOn(std::string_view site, std::string item)
    {
        StepTimers(100);
        ChooseMenu(std::move(item));
        RightClick(*m_list, FindText(*m_list, site)->rect.CenterPoint());
    }

    std::vector<VQTELEPACKET_HQSERVER> m_servers;
    OwnedWnd<CVQWndHQServerList> m_list = MakeWnd<CVQWndHQServerList>();
};

TEST_F(Sites, TheFastestIsFoundAtFirstAndWhenAskedFor)
{
    ASSERT_TRUE(WaitForSteady(1));
    StepTimers(100);
    EXPECT_EQ(Site(0).StatusText(), "连接失败!");
    EXPECT_EQ(FindText(*m_list, "本地站点")->color, Color::Red);
    EXPECT_TRUE(Shows(*m_list, "深沪行情服务器") && Shows(*m_list, "已连接"));
    EXPECT_THAT(Feed().GetStatusWindow()->TipText(), testing::StartsWith("本地站点\n\n连接时间: "));

    AnswerBox(IDYES);
    AnswerBox(IDNO);
    ClickText(*m_list, "最优站点");
    ASSERT_TRUE(WaitUntil([&] { return Boxes().size() == 2; }));
    EXPECT_THAT(Boxes().back().text, testing::HasSubstr("本地站点"));
    EXPECT_THAT(Site(1).StatusText(), testing::StartsWith("***最快***"));
    EXPECT_FALSE(Feed().IsConnected());
}

TEST_F(Sites, ADeadOneIsRetriedTwiceAndThenTheNextTakesOver)
{
    ASSERT_TRUE(WaitForSteady(1));
    ChooseOn("本地站点", "停止");
    EXPECT_EQ(Site(1).StatusText(), "已经停止!");
    ChooseOn("远方站点", "启动");
    std::vector<std::string> shown;
    ASSERT_TRUE(WaitUntil([&] {
        if (shown.empty() || shown.back() != Site(0).StatusText())
            shown.push_back(Site(0).StatusText());
        return Feed().IsConnected();
    }));
    EXPECT_THAT(shown, ElementsAre("正在连接...", "重新连接(1/2)...", "重新连接(2/2)...", "连接失败!"));
}

TEST_F(Sites, TheUsersChoicesAreKept)
{
    ASSERT_TRUE(WaitForSteady(1));
    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "连接中断时提示");

        ClickText(dialog, "确定");
    });
    ChooseOn("远方站点", "修改设置");
    ChooseOn("远方站点", "禁止");

    ServerList again(GetUserDocumentPath() + "\\HqServer.set");
    again.LoadServerList(m_servers);
    EXPECT_EQ(again.Entries()[0]->site.loginMode, LoginMode::Disabled);
    EXPECT_TRUE(again.Entries()[0]->site.reportsBreaks);
    EXPECT_EQ(again.ActiveOf(0), again.Entries()[1].get());
}

TEST_F(FeedTest, ServersComeFromTheLoginAnswerOrTheSettings)
{
    IniFile settings("[UserDef]\nUseLocalHQ=1\n[HQSVR_ADDR]\nhqsvr0=a:79\nhqsvr1=b\nhqsvr7=127.0.0.1:81\n");
    ASSERT_TRUE(settings.Save(DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI))));
    Start({.quoteServer = "unused:99"});
    ASSERT_EQ(Feed().GetServerList()->Entries().size(), 1u);
    EXPECT_EQ(Site().site.name, "行情服务器8");

    CKrvNode answer;
    CKrvNode& list = answer.AddNode("MarketServers");
    for (const auto& [id, type, level] : {std::tuple{"high", "HqServer", "2"},
                                          {"news", "News", "0"},
                                          {"low", "行情服务", "1"},
                                          {"VQ_HqServer_L2a", "HqServer", "1"}})
        list.AddNode("MarketServer")
            .SetValue("MarketServerID", id)
            .SetValue("Type", type)
            .SetValue("Level", level)
            .SetValue("Reserved", "sz;hk");
    const auto id = [](std::string_view text) { return testing::Field(&VQTELEPACKET_HQSERVER::id, text); };
    EXPECT_THAT(ReadServerList(answer), ElementsAre(id("VQ_HqServer_L2a"), id("low"), id("high")));
    EXPECT_EQ(ReadServerList(answer).front().markets, 0x41u);
}

TEST_F(FeedTest, AReceiveConnectionKeepsItsHoursAndItsFailureLimit)
{
    Start({.quoteServer = "none"});
    CVQHqReceiveService upstream({.server = {"127.0.0.1", kDeadPort}, .failureLimit = 1});
    Clock::Set({20240612, 80000});
    upstream.OnTimerCheck();
    EXPECT_EQ(upstream.Client(), nullptr);

    Clock::Set({20240612, 90000});
    std::vector<std::string> shown;
    ASSERT_TRUE(WaitUntil([&] {
        shown.push_back(upstream.StatusText());
        return upstream.OnTimerCheck();
    }));
    EXPECT_THAT(shown, Contains("重新连接(1)..."));
}

}  // namespace
}  // namespace tt::quotes
