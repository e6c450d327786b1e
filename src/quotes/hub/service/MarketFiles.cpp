#include "quotes/hub/service/MarketFiles.h"

#include "base/Files.h"
#include "base/Log.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/MainFrame.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/landingpage/api/StartPage.h"
#include "quotes/hub/service/MarketLevels.h"

namespace tt::quotes {
namespace {

constexpr std::uint32_t kHongKongMarkets = MarketBit(Market::HK) | MarketBit(Market::KF);
constexpr std::uint32_t kMarketsWithoutLan = kHongKongMarkets | MarketBit(Market::FE);
/// The application value that tells other plug-ins that the data folders are shared.
constexpr int kSharedDataValue = 81;
constexpr int kSharedArchitecture = 2;
/// The markets of a terminal whose settings name none.
constexpr std::string_view kDefaultMarkets = "SZ1;SH1;HZ1;";

std::string MarketLine(std::string_view format, int market)
{
    return Format(GetVFCLanguageString(TextGroup::Service, format), Engine().GetExchangeName(market));
}

/// A switch that is on unless it is set to 0.
bool ReadSwitch(std::string_view key)
{
    return GetPrivateProfileInt_UserDef(key, 1) != 0;
}

/// The markets of a role that has no choice; 0 for one that follows the list.
std::uint32_t FixedMarkets(const ServiceSetup& setup)
{
    if (setup.hongKongEdition || setup.mode == DataMode::HongKongServer)
        return kHongKongMarkets;
    return setup.mode == DataMode::ForexServer ? MarketBit(Market::FE) : 0;
}

void EnableMarkets(CVQTradeData& engine, ServiceSetup& setup)
{
    const std::uint32_t fixed = FixedMarkets(setup);
    const std::string level1List = GetPrivateProfileString_UserDef("LSMarkets");
    for (int market = 0; market < kMarketCount; ++market) {
        const std::uint32_t bit = MarketBit(market);
        const VQKrvSystemSet_SSE& settings = engine.MarketSet(market);
        const int level = GetMarketLevelFromList(settings.flag, setup.marketList);
        const bool inUse = (fixed ? fixed & bit : level >= 0) && !(setup.lanReceive && kMarketsWithoutLan & bit);
        engine.SetMarketInUse(market, inUse);
        if (!inUse)
            continue;
        engine.SetDataLevel(market, std::max(level, 0));
        setup.markets |= bit;
        if (level1List.empty() ? level < 2 : GetMarketLevelFromList(settings.flag, level1List) >= 0)
            setup.level1Markets |= bit;
    }
}

void ChooseMarkets(CVQTradeData& engine, ServiceSetup& setup)
{
    EnableMarkets(engine, setup);
    if (setup.markets != 0 || FixedMarkets(setup) != 0)
        return;
    // A list that names no market would stop every start; the user is told where it is, and it stays for them to mend.
    LogWarning("%s [UserDef] Markets=%s 没有可用的市场，改用 %s", GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI),
               setup.marketList, kDefaultMarkets);
    setup.marketList = kDefaultMarkets;
    EnableMarkets(engine, setup);
}

/// A market whose saved day could not be read starts an empty one.
Status CompleteMarket(int market, bool dayRead)
{
    if (!dayRead) {
        // On a local network the files are another program's to make.
        const ServiceSetup& setup = DataService().Setup();
        if (setup.lanReceive && setup.mode != DataMode::MemoryService)
            return Failure{MarketLine("不能打开“%s”行情数据!", market)};
        SetSystemMessage(MarketLine("正在创建“%s”行情数据...", market));
        if (!CreateFolder(Engine().GetMDFPath_Code(Engine().GetExchangeFileFlag(market))))
            return Failure{MarketLine("不能创建“%s”行情数据!", market)};
        Engine().CreateMb1900RTFileFromCodeTable(market);
    }
    if (market == Market::HK)
        Engine().LoadBrokerTable();
    return {};
}

}  // namespace

ServiceSetup ReadServiceSetup(bool askHomePage)
{
    ServiceSetup setup;
    int edition = 0;
    FixedText<64> markets;
    if (const std::uint32_t mode = askHomePage ? startpage::GetMode(&edition, &markets, nullptr) : 0)
        setup.mode = static_cast<DataMode>(mode);
    setup.marketList = markets.str();
    if (setup.marketList.empty()) {
        setup.marketList = GetPrivateProfileString_UserDef("Markets");
        if (setup.marketList.empty())
            setup.marketList = "SZ1;SH1;HZ1;";
        else if (setup.mode == DataMode::Terminal && GetPrivateProfileInt_UserDef("CheckMemory") == 1)
            setup.mode = DataMode::MemoryService;
    }
    setup.hongKongEdition = edition != 0;
    setup.defaultMarkets = edition ? MarketBit(Market::HK) : MarketBit(Market::SZ) | MarketBit(Market::SH);
    setup.lanReceive = FileExists(DataPath("vqconfig\\ipxflag.reg"));
    setup.miniLevel = std::max(GetPrivateProfileInt_UserDef("HQResourceMiniDataFlag"), 0);
    setup.notifyOn = ReadSwitch("NotifyOn");
    setup.splitReceiveThread = ReadSwitch("SplitRecvThread");
    return setup;
}

OpenedDays TakeInSavedDays(CVQTradeData& engine, const ServiceSetup& setup, const std::function<void()>& workersStarted)
{
    // Held throughout, so that nothing sees the markets half chosen.
    const auto lock = engine.Lock();
    OpenedDays days{.asked = setup, .chosen = setup};
    days.settingsRead = engine.ReadSystemSet();
    if (!days.settingsRead)
        return days;
    ChooseMarkets(engine, days.chosen);
    for (int market = 0; market < kMarketCount; ++market) {
        const VQKrvSystemSet_SSE& settings = engine.MarketSet(market);
        // The block indexes are opened once the class resource has listed them.
        if (settings.inUse && !settings.local && market != Market::HZ)
            days.markets.push_back(market);
    }
    // Their days are taken in side by side.
    days.withoutDay = engine.OpenMb1900RTFiles(days.markets, workersStarted);
    return days;
}

Status OpenVQKRVDataClass(ServiceSetup& setup, OpenedDays days)
{
    if (!days.settingsRead)
        return Failure{Format("不能打开系统设置文件:\n\t\t%s\\vqconfig\\VQKrvSet.set!\n\n%s", PathText(DataRoot()),
                              days.settingsRead.Reason())};
    setup = days.chosen;
    SetApplicationInt(kSharedDataValue, setup.lanReceive || Engine().SystemSet().architecture == kSharedArchitecture);
    for (const int market : days.markets)
        SetSystemMessage(MarketLine("正在读取“%s”行情数据...", market));
    Failure failure{"系统配置错误!"};
    bool anyOpen = false;
    for (const int market : days.markets) {
        if (const Status opened = CompleteMarket(market, std::ranges::count(days.withoutDay, market) == 0))
            anyOpen = true;
        else
            LogWarning("%s", failure.reason = opened.Reason());
    }
    SetSystemMessage({});
    return anyOpen ? Status() : failure;
}

Status OpenMarket(int market)
{
    SetSystemMessage(MarketLine("正在读取“%s”行情数据...", market));
    return CompleteMarket(market, Engine().OpenMb1900RTFile(market));
}

bool WriteMarket(int market)
{
    return ReportFailure(Engine().WriteHQDataToFile(market));
}

bool ReportFailure(const Status& status)
{
    if (!status) {
        LogError("%s", status.Reason());
        ShowSystemMessageInfo(status.Reason(), "行情数据");
    }
    return static_cast<bool>(status);
}

bool IsServerMode(DataMode mode)
{
    return mode == DataMode::DataServer || mode == DataMode::HongKongServer || mode == DataMode::ForexServer ||
           mode == DataMode::Relay;
}

}  // namespace tt::quotes
