// The markets that are worked out here: block indexes, own indexes and baskets.

#include "frameworkapi/framework/Environment.h"
#include "quotes/hub/api/Baskets.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/service/MarketFiles.h"
#include "quotes/hub/service/commands/Commands.h"

namespace tt::quotes {
namespace {

void UseUserIndexFolder()
{
    Engine().SetUserIndexDataPath(DataPath(GetVQKrvSystemInformation(SYSINFO_USER_DIR) + "\\data"));
}

/// Lists own indexes of which only the identities are known yet.
void SetUserVQIndexCodeTable(std::span<const VQTradeData_StockClassType> classes)
{
    const auto defined = GetIndexClasses(Market::MI);
    std::vector<VQTradeData_RecordTable> indexes;
    for (const VQTradeData_StockClassType& type : classes) {
        const auto known = std::ranges::find_if(defined, [&](const auto& index) {
            return index.classType.id == type.id && index.classType.position == type.position;
        });
        indexes.push_back(known != defined.end() ? *known : VQTradeData_RecordTable());
        indexes.back().classType = type;
    }
    UseUserIndexFolder();
    Engine().InsertVQIndexCodeToTable(Market::MI, indexes);
}

void OpenVQIndexData(int market, int mode)
{
    const bool wanted = market == Market::MI || (market == Market::HZ && Engine().MarketSet(market).inUse);
    if (!wanted || DataService().Setup().hongKongEdition)
        return;
    if (market == Market::MI && mode == 1)
        WriteMarket(market);
    const auto indexes = GetIndexClasses(market);
    // An empty list still replaces the old one: the user has deleted the last index.
    if (indexes.empty() && Engine().GetStockItems(market) == 0)
        return;
    UseUserIndexFolder();
    if (!Engine().GetDynDataHead(market))
        Engine().OpenMb1900RTFile(market);
    Engine().SetMarketInUse(market, true);
    Engine().InsertVQIndexCodeToTable(market, indexes);
    ++DataService().Counters().updates;
}

void StartCalculation(int interval, int flags)
{
    ServiceCounters& counters = DataService().Counters();
    static std::atomic<int> keptInterval = 0;
    if (interval >= 0)
        keptInterval = interval;
    counters.ownIndexState = flags;
    Engine().StartMyDynIndexThread(keptInterval, [&counters] { ++counters.updates; });
    // The members of the indexes must now be subscribed, and with them the alarms' lists anew.
    counters.alarmState = 0;
    RequestRefreshAll();
    OwnIndexesStarted();
}

auto Suspending(void (CVQTradeData::*suspend)())
{
    return [suspend] {
        DataService().Counters().ownIndexState = 0;
        (Engine().*suspend)();
        OwnIndexesPaused();
    };
}

void AddSample(VQStockCode_Packet& index, const Mb1900KDataPacket& stock, std::span<const SamplePeriod> periods)
{
    if (index.extension)
        CalcVQMyIndexData(stock, index.extension->table.calcSet, index.extension->days, periods);
}

void PrepareBasketMarket()
{
    UseUserIndexFolder();
    Engine().SetMarketInUse(Market::SL, true);
    Engine().SetDataLevel(Market::SL, 1);
    Engine().SetClearDataFlag(Market::SL, false);
}

void AddBasketCommands(CommandTable& commands)
{
    const auto baskets = std::make_shared<std::vector<VQStockCode_Packet>>();
    commands.insert({
        OpenUserMarket.Serve([] {
            PrepareBasketMarket();
            return Engine().OpenMb1900RTFile(Market::SL);
        }),
        SetUserMarketCodes.Serve([baskets](std::span<const VQStockCode_Packet> codes) {
            baskets->assign(codes.begin(), codes.end());
            for (VQStockCode_Packet& basket : *baskets)
                basket.extension = nullptr;
        }),
        CreateUserMarket.Serve([baskets] {
            PrepareBasketMarket();
            Engine().CreateHQDataFile(Market::SL, *baskets);
        }),
        UpdateUserCodes.Serve([] { return ReportFailure(Engine().UpdateCodeTable(Market::SL)); }),
        SaveUserMarket.Serve([] { return WriteMarket(Market::SL); }),
        WriteCombinedKData.Serve([](const VQStockCode_Packet& basket, std::span<const Mb1900_KDataIndex> days) {
            return ReportFailure(Engine().WriteSelfCombinedKData(basket, days));
        }),
        ProcessUserIndex.Serve([](const VQStockCode_Packet& basket) {
            Engine().ProcessVQIndexData(basket);
            ++DataService().Counters().updates;
        }),
    });
}

}  // namespace

void AddOwnIndexCommands(CommandTable& commands)
{
    commands.insert({
        SetUserIndexTable.Serve(SetUserVQIndexCodeTable),
        OpenCustomIndexData.Serve(OpenVQIndexData),
        CalcCustomIndex.Serve(AddSample),
        WriteCustomIndexKData.Serve(
            [](const VQStockCode_Packet& index) { ReportFailure(Engine().WriteVQMyIndexKData(index)); }),
        ClearCustomIndexDyn.Serve([] { Engine().ClearVQDynData(Market::MI); }),
        StartCustomIndex.Serve([](int interval, int, int flags) { StartCalculation(interval, flags); }),
        StopCustomIndex.Serve(Suspending(&CVQTradeData::StopMyDynIndexThread)),
        PauseCustomIndex.Serve(Suspending(&CVQTradeData::PasueMyDynIndexThread)),
        ContinueCustomIndex.Serve([] {
            Engine().ContinueMyDynIndexThread();
            OwnIndexesContinued();
        }),
    });
    AddBasketCommands(commands);
}

}  // namespace tt::quotes
