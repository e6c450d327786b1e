#include "base/Files.h"
#include "base/Format.h"
#include "base/IniFile.h"
#include "base/Text.h"
#include "bridges/ctpbridge/Bridge.h"
#include "bridges/ctpbridge/Rows.h"
#include "frameworkapi/net/VZNetWork.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

#include <chrono>

namespace tt::ctpbridge {
namespace {

MidServerEntry Server(std::string_view address, std::uint32_t port = 0, std::string_view broker = {})
{
    MidServerEntry server;
    server.address = address;
    server.port = port;
    server.brokerId = broker;
    return server;
}

void WriteSettings(std::initializer_list<std::pair<const char*, std::string>> values)
{
    IniFile file;
    for (const auto& [key, value] : values)
        file.Set("后台处理方式", key, value);
    std::filesystem::create_directories(BridgeFolder());
    ASSERT_TRUE(file.Save(BridgeFolder() / "CtpBridge.INI"));
}

/// Each case starts from the built-in settings: the host's servers keep the backups that were there before them, as
/// the settings file's are.
class CtpSettings : public testing::Test {
protected:
    void SetUp() override
    {
        Change([](MidSettings& settings) { settings = {}; });
    }
};

TEST_F(CtpSettings, NumbersOutsideTheirRangesAreMended)
{
    WriteSettings({{"Api数量", "4"}, {"工作线程数", "60"}, {"最大在线会话数", "1"}, {"超时时间", "0"}});
    EXPECT_TRUE(LoadSettings());
    EXPECT_EQ(Current()->instanceCount, 10);
    EXPECT_EQ(Current()->workerThreads, 50);
    EXPECT_EQ(Current()->sessionLimit, 6);
    EXPECT_EQ(Current()->timeoutSeconds, 1);
}

// An editor may save the file in UTF-8: it is read so and written back so, as an order's counter is saved.
TEST_F(CtpSettings, AFileInUtf8OrGbkIsReadAndKeepsItsEncodingAndOneInNeitherIsRefusedSayingSo)
{
    const std::string gbk = "[后台处理方式]\r\n经纪人代码=PAPER\r\n营业部名称=模拟营业部\r\n";
    const Path file = BridgeFolder() / "CtpBridge.INI";
    std::filesystem::create_directories(BridgeFolder());
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8;
    };
    const Case cases[] = {
        {"GBK", gbk, false},
        {"UTF-8", ToUtf8(gbk), true},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + ToUtf8(gbk), true},
    };
    for (const Case& each : cases) {
        Change([](MidSettings& settings) { settings = {}; });
        ASSERT_TRUE(ReplaceFile(file, BytesOfAll(each.bytes)));
        EXPECT_TRUE(LoadSettings()) << each.name;
        EXPECT_EQ(Current()->brokerId, "PAPER") << each.name;
        EXPECT_EQ(Current()->branchName, "模拟营业部") << each.name;
        const int number = TakeOrderNumber(3);
        const std::string saved(TextOf(*ReadFile(file)));
        EXPECT_EQ(IsUtf8BeyondAscii(saved), each.utf8) << each.name;
        EXPECT_TRUE(LoadSettings()) << each.name;
        EXPECT_EQ(Current()->brokerId, "PAPER") << each.name;
        EXPECT_EQ(TakeOrderNumber(3), number + 1) << each.name;
    }
    ASSERT_TRUE(ReplaceFile(file, BytesOfAll(std::string("[\x01\x02]\r\n经纪人代码=PAPER\x00\r\n", 25))));
    const Status refused = LoadSettings();
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.Reason().find("既不是GBK也不是UTF-8文本"), std::string::npos) << refused.Reason();
    EXPECT_EQ(Current()->brokerId, "2030");
}

TEST_F(CtpSettings, ABrokerIdThatLeavesTheFlowFolderIsRefused)
{
    for (const char* broker : {"../x", "a/b", "a\\b", "..", "c:"}) {
        WriteSettings({{"经纪人代码", broker}});
        EXPECT_TRUE(LoadSettings());
        EXPECT_EQ(Current()->brokerId, "2030") << broker;
        const MidServerEntry servers[] = {Server("tcp://127.0.0.1:1", 0, broker)};
        ApplyServers(servers);
        EXPECT_EQ(Current()->brokerId, "3030") << broker;
    }
    const MidServerEntry servers[] = {Server("tcp://127.0.0.1:1", 0, "9999")};
    ApplyServers(servers);
    EXPECT_EQ(Current()->brokerId, "9999");
}

TEST_F(CtpSettings, HostServersGiveTheFrontAndTheBackups)
{
    const MidServerEntry servers[] = {Server("tcp://10.0.0.1", 41205), Server("tcp://10.0.0.1:41205"),
                                      Server("tcp://10.0.0.2:5"), Server("udp://10.0.0.3:5")};
    ApplyServers(servers);
    EXPECT_EQ(Current()->frontAddress, "tcp://10.0.0.1:41205");
    EXPECT_EQ(Current()->backupAddresses, std::vector<std::string>{"tcp://10.0.0.2:5"});
}

TEST_F(CtpSettings, TheProxyIsWrittenAfterAnAddressOfAnyLength)
{
    const std::string longest = "tcp://" + std::string(243, 'h') + ":41205";  // 255 bytes, the file's most
    MidProxySet proxy;
    proxy.kind = 3;
    proxy.host = std::string(31, 'p');
    proxy.port = 1080;
    proxy.user = std::string(31, 'u');
    proxy.password = std::string(31, 'w');
    EXPECT_EQ(ThroughProxy(longest, proxy), longest + Format(" sock5://%s:%s@%s:1080", std::string(31, 'u'),
                                                             std::string(31, 'w'), std::string(31, 'p')));
    proxy.user = proxy.password = "";
    EXPECT_EQ(ThroughProxy("tcp://a:1", proxy), Format("tcp://a:1 sock5://:@%s:1080", std::string(31, 'p')));
    for (const std::uint32_t kind : {0u, 5u}) {
        proxy.kind = kind;
        EXPECT_EQ(ThroughProxy("tcp://a:1", proxy), "tcp://a:1") << kind;
    }
}

TEST_F(CtpSettings, TheProxyReachesTheApiOnlyOnceAndNeverTheSettings)
{
    WriteSettings({{"前置地址", "tcp://a:1"}, {"备用地址个数", "1"}, {"备用地址0", "tcp://b:2"}});
    EXPECT_TRUE(LoadSettings());
    MidProxySet proxy;
    proxy.kind = 4;
    proxy.host = "proxy";
    proxy.port = 8080;
    proxy.user = "trader";
    proxy.password = "secret";
    // The host's slot 0 starts twice, as after a quit: the addresses take the proxy once.
    UseProxy(proxy);
    UseProxy(proxy);
    const std::vector<std::string> expected = {"tcp://a:1 http://trader:secret@proxy:8080",
                                               "tcp://b:2 http://trader:secret@proxy:8080"};
    EXPECT_EQ(FrontsToRegister(), expected);
    // The settings dialog shows and saves the addresses alone; the proxy's password is never written.
    EXPECT_EQ(Current()->frontAddress, "tcp://a:1");
    ASSERT_TRUE(SaveSettings());
    const IniFile saved = IniFile::LoadOrEmpty(SettingsFile());
    EXPECT_EQ(saved.GetText("后台处理方式", "前置地址"), "tcp://a:1");
    EXPECT_EQ(saved.GetText("后台处理方式", "备用地址0"), "tcp://b:2");
    UseProxy({});
    EXPECT_EQ(FrontsToRegister(), (std::vector<std::string>{"tcp://a:1", "tcp://b:2"}));
}

TEST_F(CtpSettings, ASpoiltCountOfBackupAddressesReadsTheAddressesThatAreThere)
{
    WriteSettings({{"备用地址个数", "2000000000"}, {"备用地址0", "tcp://b:2"}, {"备用地址1", "tcp://c:3"}});
    EXPECT_TRUE(LoadSettings());
    EXPECT_EQ(Current()->backupAddresses, (std::vector<std::string>{"tcp://b:2", "tcp://c:3"}));
}

TEST(CtpRows, ErrorTextsAreCutBetweenCharactersToTheMessageField)
{
    ctp::RspInfo info{.errorId = 3};
    std::string message;
    for (int n = 0; n < 40; ++n)
        message += "错";  // two bytes each
    info.errorMsg = message;
    const std::string text = ErrorText(info);
    EXPECT_LE(text.size(), 63u);
    EXPECT_TRUE(text.starts_with("Err3:"));
    EXPECT_EQ((text.size() - 5) % 2, 0u);  // whole characters only
}

TEST(CtpRows, PreviousTradingDays)
{
    EXPECT_EQ(PreviousTradingDay(20260302), 20260227);  // Monday: Friday
    EXPECT_EQ(PreviousTradingDay(20260301), 20260227);  // Sunday: Friday
    EXPECT_EQ(PreviousTradingDay(20240301), 20240229);  // a leap year
}

TEST(CtpRows, TransferMessagesArePiecedBetweenCharacters)
{
    std::string message = "a";
    for (int n = 0; n < 40; ++n)
        message += "转";
    const auto pieces = MessagePieces(message, 3);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].size(), 47u);  // 'a' and 23 characters: the boundary at or after 46
    EXPECT_EQ(pieces[0] + pieces[1], message);
}

TEST(CtpRows, PricesAndModes)
{
    EXPECT_EQ(Scaled(3521.2), 35212000);
    EXPECT_EQ(HostPriceMode(ctp::kPriceAny, ctp::kConditionTouch), '3');
    EXPECT_EQ(HostPriceMode(ctp::kPriceLimit, ctp::kConditionTouchProfit), '6');
    EXPECT_EQ(HostPriceMode(ctp::kPriceBest, ctp::kConditionImmediately), '2');
}

TEST(CtpCancels, ACancelIsSettledOnlyByTheReportOfItsOwnOrder)
{
    using namespace std::chrono_literals;
    const test::UiDriver driver;        // the connection's transport runs in the window system's event loop
    Change([](MidSettings& settings) {  // a connection that never connects
        settings.frontAddress.clear();
        settings.backupAddresses.clear();
    });
    auto& entry = SlotEntry(0);
    if (!entry)
        entry = std::make_unique<SlotContext>();
    SlotContext& context = *entry;
    auto instance = std::make_unique<Instance>(0, 0);
    MidRequest request{.bodyOffset = sizeof(MidRequest)};
    request.function = 1101;
    const MidAccountBody body{};
    MidAnswerHead head{};
    const Job job{context, *instance, instance->Api(), request, reinterpret_cast<const std::uint8_t*>(&body), head, {}};
    instance->Bind(job, 1101);
    instance->WaitForCancel(7, "200007", "CFFEX");
    context.event.Reset();

    struct Case {
        const char* orderSysId;
        const char* exchange;
        char status;
        bool settles;
    };
    const Case reports[] = {
        {"100007", "CFFEX", ctp::kCanceled, false},  // an older order of the same number, replayed after a restart
        {"200007", "SHFE", ctp::kCanceled, false},   // the same exchange order id on another exchange
        {"200007", "CFFEX", ctp::kNoTradeQueueing, false},
        {"200007", "CFFEX", ctp::kCanceled, true},
    };
    for (const Case& report : reports) {
        ctp::Order order;
        order.instrumentId = "IF2603";
        order.requestId = 7;
        order.orderSysId = report.orderSysId;
        order.exchangeId = report.exchange;
        order.orderStatus = report.status;
        instance->OnRtnOrder(&order);
        EXPECT_EQ(context.event.Wait(0ms), report.settles) << report.orderSysId << ' ' << report.exchange;
    }
    EXPECT_TRUE(instance->Result());
    instance->Unbind();
    instance.reset();
    CVZNetWorkClient::UnInit();  // before the window system ends
}

}  // namespace
}  // namespace tt::ctpbridge
