// What the markets are called, when they trade and how they stand.

#include "base/Format.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/quoteengine/Sessions.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Upkeep.h"
#include "quotes/hub/service/MarketFiles.h"
#include "quotes/hub/service/commands/Commands.h"

namespace tt::quotes {
namespace {

/// The opening's own slot, and ten for the auctions.
constexpr int kExtraMinuteSlots = 11;

std::optional<VQHQDynamic_Head> HeadOf(int market)
{
    const auto lock = Engine().Lock();
    const VQHQDynamic_Head* head = Engine().GetDynDataHead(market);
    return head ? std::optional(*head) : std::nullopt;
}

bool IsInUse(int market)
{
    return IsMarket(market) && Engine().MarketSet(market).inUse;
}

std::string NameOf(int market, MarketNameKind kind)
{
    if (!IsInUse(market))
        return {};
    const VQKrvSystemSet_SSE& settings = Engine().MarketSet(market);
    switch (kind) {
    case MarketNameKind::Short: return settings.shortName.str();
    case MarketNameKind::Internal: return settings.internalName.str();
    default: return settings.fullName.str();
    }
}

int TradingDate(MarketText flag, int number)
{
    if (!flag.empty())
        return Engine().GetDataDate(flag == "??" ? number : Engine().FindMarket(flag));
    for (int market = 0; market < kMarketCount; ++market) {
        if (const int date = Engine().GetDataDate(market))
            return date;
    }
    return 0;
}

int FillSessions(int market, const stock_hq& quote, exchange_time& sessions)
{
    sessions = Engine().GetExchTime(market, &quote);
    return TradingMinutes(sessions) + kExtraMinuteSlots;
}

exchange_time SessionsOf(Code code, MarketText market)
{
    if (const auto quote = GetQuoteByCode(code, market))
        return Engine().GetExchTime(MarketOf(quote->position), &*quote);
    const StockPosition unlisted = Engine().SearchStockCodeLS(code, market);
    return unlisted != kNoPosition ? Engine().GetExchTime(MarketOf(unlisted)) : exchange_time();
}

std::optional<DayPeriods> StatisticPeriods()
{
    const auto head = HeadOf(Market::SZ);
    return head ? std::optional(head->dayPeriods) : std::nullopt;
}

std::string LevelList()
{
    std::string list;
    for (int market = 0; market < kMarketCount; ++market) {
        if (HeadOf(market))
            list += Format("%s%d;", Engine().GetExchangeFileFlag(market), Engine().GetDataLevel(market));
    }
    return list;
}

void AddMarketQuestions(CommandTable& commands)
{
    const auto tradingDates = [](int market) { return Engine().GetExchangeDateTable(market); };
    commands.insert({
        GetMarketName.Serve(NameOf),
        GetMarketFlag.Serve([](int market) { return std::string(Engine().GetExchangeFileFlag(market)); }),
        GetMarketByFlag.Serve([](MarketText flag) { return Engine().FindMarket(flag); }),
        GetMarketStatus.Serve([](int market) { return HeadOf(market) ? Engine().MarketSet(market).inUse : 0; }),
        GetMarketKind.Serve([](int market) { return IsMarket(market) ? Engine().MarketSet(market).kind : 0; }),
        GetMarketDefine.Serve(
            [](int market) { return IsMarket(market) ? std::optional(Engine().MarketSet(market)) : std::nullopt; }),
        GetDataLevel.Serve([](MarketText flag) { return Engine().GetDataLevel(Engine().FindMarket(flag)); }),
        GetDataLevelByMarket.Serve([](int market) { return Engine().GetDataLevel(market); }),
        GetLevelList.Serve(LevelList),
        GetDynHead.Serve([](int market) { return Engine().GetDynDataHead(market); }),
        CopyDynHead.Serve(HeadOf),
        GetStatisticRecords.Serve([](int market) { return Engine().GetStaDataPacket(market); }),
        GetMarketSum.Serve([](int market) { return Engine().GetSum(market); }),
        IsClearing.Serve(
            [](int market) { return market == -1 ? Engine().IsClearingData() : Engine().GetClearDataFlag(market); }),
        FindMarketDate.Serve(TradingDate),
        GetLastUpdateTime.Serve([](int market) { return Engine().GetDynLastUpdateTime(market); }),
        GetTradeDates.Serve(tradingDates),
        GetTradeDateData.Serve(tradingDates),
        GetDayPeriods.Serve(StatisticPeriods),
        GetExchangeTime.Serve(FillSessions),
        GetExchangeTimeByCode.Serve(SessionsOf),
        GetVolumeRatioTime.Serve([](int market, const stock_hq& quote) {
            return static_cast<int>(Engine().GetVolRateTime(market, &quote) * 10000);
        }),
        GetServingCount.Serve(
            [](int market) { return HeadOf(market).value_or(VQHQDynamic_Head()).connectionCounts[0]; }),
        GetOtherConnectionCount.Serve([](int market) {
            const auto head = HeadOf(market);
            return head ? head->connectionCounts[2] - 1 : 0;
        }),
    });
}

void AddServiceQuestions(CommandTable& commands)
{
    ServiceCounters& counters = DataService().Counters();
    commands.insert({
        GetEngine.Serve([] { return &Engine(); }),
        GetEngine2.Serve([] { return &Engine(); }),
        SetFeedCallback.Serve([](const auto& listener) { Engine().SetDataFeedCallbackFuncPtr(listener); }),
        GetNetworkId.Serve([] { return Engine().GetNetworkId(); }),
        GetDataRoot.Serve([] { return GetVQKrvSystemInformation(SYSINFO_ROOT_DIR); }),
        GetTsdbPath.Serve([](MarketText market) { return StoredPath(Engine().GetMDFPath_TSDB(market)).value_or(""); }),
        GetResourceArea.Serve([area = std::make_shared<std::array<std::uint8_t, 256>>()] { return area.get(); }),
        GetSystemSet.Serve([] { return Engine().SystemSet(); }),
        GetSystemSetPointer.Serve([] { return &Engine().SystemSet(); }),
        SaveSystemSet.Serve([] { return ReportFailure(Engine()._SaveSystemSet()); }),
        GetNewsSetTitle.Serve([](int set) { return std::string(Trim(Engine().GetNewFileSet(set))); }),
        GetMatchName.Serve([](int set) { return Engine().GetMatchName(set); }),
        IsLanReceive.Serve([] { return DataService().Setup().lanReceive; }),
        GetRelayUpkeepFlag.Serve([&counters] { return counters.relayUpkeep.load(); }),
        GetSaveCount.Serve([&counters] { return counters.saveRequests.load(); }),
        BumpSaveCount.Serve([&counters] { ++counters.saveRequests; }),
        GetMarketStreamCount.Serve(
            [&counters](int market) { return IsMarket(market) ? counters.streamMessages[market].load() : 0; }),
    });
}

}  // namespace

void AddMarketCommands(CommandTable& commands)
{
    AddMarketQuestions(commands);
    AddServiceQuestions(commands);
}

}  // namespace tt::quotes
