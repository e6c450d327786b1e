// The commands that go to the connections. Any thread may send them.

#include "base/Log.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/api/ClassServices.h"
#include "quotes/hub/api/FeedCommands.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Rankings.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

using namespace feed;

namespace {

constexpr std::uint32_t kHongKong = MarketBit(Market::HK);
/// The architecture of an installation whose history is kept by another program.
constexpr int kSharedHistory = 2;
constexpr int kSecondsPerIntervalStep = 10;

std::uint32_t MaskOf(int market)
{
    return IsMarket(market) ? MarketBit(market) : 0;
}

std::uint32_t MaskOf(std::string_view market)
{
    return MaskOf(Engine().FindMarket(market));
}

template <class Record>
SecurityKey KeyOf(const Record& record)
{
    return {record.market, record.code};
}

/// What the first connection that `takes` the request answers.
template <class Takes, class Request, class Result = std::invoke_result_t<Request, HQClient&>>
Result AskFirst(Takes takes, Request request, Result none)
{
    const auto lock = LockFeed();
    for (HQClient* client : Feed().ReadyClients()) {
        if (takes(*client))
            return request(*client);
    }
    return none;
}

/// What the connection that serves one of these markets answers.
template <class Request, class Result = std::invoke_result_t<Request, HQClient&>>
Result Ask(std::uint32_t markets, Request request, Result none = kNoRequest)
{
    return AskFirst([&](HQClient& client) { return client.ServesMarketMask(markets); }, request, none);
}

template <class Request>
RequestId AskForFile(std::string_view path, Request request)
{
    return AskFirst([&](HQClient& client) { return client.Files().Serves(path); },
                    [&](HQClient& client) { return request(client.Files()); }, kNoRequest);
}

bool KeepsHistory()
{
    return Engine().SystemSet().architecture != kSharedHistory;
}

template <class Request>
RequestId AskForHistory(const SecurityKey& stock, Request request)
{
    return KeepsHistory() ? Ask(MaskOf(stock.market), [&](HQClient& client) { return request(client.Stocks()); })
                          : kNoRequest;
}

void TellAll(const std::function<void(HQClient&)>& request)
{
    const auto lock = LockFeed();
    for (HQClient* client : Feed().ReadyClients())
        request(*client);
}

/// The markets that any connection has subscribed.
std::uint32_t SubscribeAll(const std::function<std::uint32_t(HQClient&)>& subscribe)
{
    std::uint32_t markets = 0;
    TellAll([&](HQClient& client) { markets |= subscribe(client); });
    return markets;
}

auto TodayStream(StreamKind kind, bool once = false)
{
    return [=](HWND window, RequestId previous, const VQStockCode_Packet& stock, bool whole) {
        return Ask(MaskOf(stock.market), [&](HQClient& client) {
            return client.Stocks().RequestStockDynData({window, previous}, KeyOf(stock), kind, whole, once);
        });
    };
}

auto PlainTicks(MessageType type)
{
    return [=](HWND window, RequestId previous, const VQStockCode_Packet& stock, bool) {
        return Ask(MaskOf(stock.market), [&](HQClient& client) {
            return client.Stocks().RequestStockTicks({window, previous}, KeyOf(stock), type);
        });
    };
}

auto PastDay(SaveKind kind, bool force = false)
{
    return [=](HWND window, RequestId previous, const VQStockCode_Packet& stock, int date) {
        const int days = date < -1 ? -std::max(date, -MostListedDates) : MostListedDates;
        return AskForHistory(KeyOf(stock), [&](StockRequests& stocks) {
            return stocks.RequestHistoryData({window, previous}, KeyOf(stock), kind, std::max(date, -1), days, force);
        });
    };
}

auto DaysOfMap(SaveKind kind)
{
    return [=](HWND window, RequestId previous, const VQONEMINUTEMAP_DATA& map, int) {
        return PastDay(kind)(window, previous, CodeOfQuote(map.quote), -std::max(map.earlierDays + 1, 2));
    };
}

auto WholeFile(MessageType type, bool headWanted = true)
{
    return [=](HWND window, RequestId previous, std::string_view path) {
        return AskForFile(path, [&](FileTransfers& files) {
            return files.RequestFile(type, {window, previous}, path, headWanted);
        });
    };
}

auto BrokerIndex(bool flag)
{
    return [=](HWND window, RequestId previous, int market) {
        return Ask(MaskOf(market), [&](HQClient& client) {
            return client.Extras().RequestHKBrokerIndex({window, previous}, market, flag);
        });
    };
}

auto Alarms(bool hongKong)
{
    return [=](const AlarmSubscription& alarms) {
        return SubscribeAll([&](HQClient& client) {
            return client.ServesMarketMask(kHongKong) == hongKong ? client.Lists().SubscribeNamedList(alarms) : 0;
        });
    };
}

KDataAnswer UpdateKData(HWND window, RequestId previous, const Mb1900KDataPacket& packet, KDataRequestMode)
{
    if (!packet.quote)
        return {};
    const SecurityKey stock = KeyOf(*packet.quote);
    if (IsHistoryReceived(stock, HistoryFlagOf(packet.period)))
        return {previous, true};
    return {AskForHistory(stock, [&](StockRequests& stocks) {
        return stocks.RequestChartHistory({window, previous}, stock, packet.period, false);
    })};
}

void DeleteHistory(const SecurityKey& stock, std::uint32_t flag)
{
    Status deleted;
    if (flag == CodeFlag::DaysReceived)
        deleted = Engine().DeleteVQKData_Day(stock.code, stock.market);
    else if (flag == CodeFlag::Minute30Received)
        deleted = Engine().DeleteVQKData_Minute30(stock.code, stock.market);
    else
        Engine().DeleteVQSaveData(stock.code, stock.market,
                                  flag == CodeFlag::MinutesReceived ? SaveKind::Minutes : SaveKind::Ticks);
    if (!deleted)
        LogError("%s", deleted.Reason());
    SetHqDataTranslateFlag(stock, flag, false);
}

/// Nothing is deleted unless a server is there to send it again.
RequestId ReloadKData(HWND window, RequestId previous, Mb1900KDataPacket& packet)
{
    if (!packet.quote)
        return kNoRequest;
    const SecurityKey stock = KeyOf(*packet.quote);
    return AskForHistory(stock, [&](StockRequests& stocks) {
        DeleteHistory(stock, HistoryFlagOf(packet.period));
        packet.count = 0;
        return stocks.RequestChartHistory({window, previous}, stock, packet.period, true);
    });
}

RequestId ListKData(HWND window, RequestId previous, const VQStockCode_Packet& record, int period)
{
    const SecurityKey stock = KeyOf(record);
    const std::uint32_t flag = HistoryFlagOf({period});
    if (IsHistoryReceived(stock, flag)) {
        PostNotice(FEED_NOTICE_DONE, {.text = stock.code.str(),
                                      .code = stock.code,
                                      .market = stock.market,
                                      .period = period,
                                      .window = window,
                                      .request = previous,
                                      .complete = true});
        return previous == kNoRequest ? kNothingToRequest : previous;
    }
    const int stored = flag == CodeFlag::Minute30Received ? Period::Minute30 : Period::Day;
    return AskForHistory(stock, [&](StockRequests& stocks) {
        return stocks.RequestMultiDayData({window, previous}, stock, stored);
    });
}

RequestId CompanyFileNamed(HWND window, RequestId previous, std::string_view name)
{
    return KeepsHistory() ? AskForFile(name,
                                       [&](FileTransfers& files) {
                                           return files.RequestCompanyFile({window, previous}, name);
                                       })
                          : kNoRequest;
}

/// `text` is as in "01:SZ000001".
RequestId CompanyFileOfStock(HWND window, RequestId previous, std::string_view text)
{
    constexpr std::size_t kNumberLength = 3, kMarketLength = 2;
    const std::string_view prefix = StartsWithNoCase(text, "HK:") ? "HK:" : "";
    text.remove_prefix(prefix.size());
    if (text.size() <= kNumberLength + kMarketLength)
        return kNoRequest;
    const std::string company =
        Engine().GetCompanyCode(text.substr(kNumberLength + kMarketLength), text.substr(kNumberLength, kMarketLength));
    return CompanyFileNamed(window, previous, Format("%s%02d:%s", prefix, ToInt(text), company));
}

std::uint32_t SubscribeMembers(const VQTradeData_StockClassType& type, RequestId id,
                               const VQTradeData_RecordTable* members)
{
    VQTradeData_RecordTable own;
    if (!members && GetClassCodes(type, own) == 0)
        return 0;
    return SubscribeAll(
        [&](HQClient& client) { return client.Lists().SubscribeStockLists(type, id, members ? *members : own); });
}

std::uint32_t SubscribeMembersOfAll(std::span<const VQTradeData_StockClassType> classes, const GUID& subscriber)
{
    std::set<StockPosition> members;
    for (const VQTradeData_StockClassType& type : classes) {
        winInformation list{.classType = type};
        for (const sort_Table& row : GetPriceTable(list))
            members.insert(row.position);
    }
    const std::vector positions(members.begin(), members.end());
    return SubscribeAll([&](HQClient& client) { return client.Lists().SubscribeMarketLists(positions, subscriber); });
}

void PushOwnIndexMembers()
{
    const std::vector<StockPosition> positions = GetCustomIndexStocks();
    const int seconds = (GetOwnIndexSettings().interval + 1) * kSecondsPerIntervalStep;
    TellAll([&](HQClient& client) { client.Lists().SetPushStockList(positions, seconds); });
}

void AddStockCommands(CommandTable& commands)
{
    commands.insert({
        QueueRelease.Serve(
            [](HWND, RequestId id) { TellAll([id](HQClient& client) { client.Slots().QueueStock(id); }); }),
        RequestDynData.Serve([](HWND window, RequestId previous, const VQStockCode_Packet& stock, bool whole) {
            return Ask(MaskOf(stock.market), [&](HQClient& client) {
                return client.Stocks().RequestLevel2DynData({window, previous}, KeyOf(stock), whole);
            });
        }),
        RequestTodayTicks.Serve(TodayStream(StreamKind::Ticks)),
        RequestTodayTicksReset.Serve([](HWND window, RequestId previous, const VQStockCode_Packet& stock, bool) {
            return Ask(MaskOf(stock.market), [&](HQClient& client) {
                Engine().DeleteVQDynTickData(StreamKind::Ticks, Engine().SearchStockCode(stock.code, stock.market));
                return client.Stocks().RequestStockDynData({window, previous}, KeyOf(stock), StreamKind::Ticks, true);
            });
        }),
        RequestTodayMatches.Serve(TodayStream(StreamKind::Matches)),
        RequestTodaySteps.Serve(TodayStream(StreamKind::Steps)),
        RequestTodayQueues.Serve(TodayStream(StreamKind::Queues)),
        RequestTodayOrders.Serve(TodayStream(StreamKind::Orders)),
        DownloadTodayTicks.Serve(TodayStream(StreamKind::Ticks, true)),
        DownloadTodayMatches.Serve(TodayStream(StreamKind::Matches, true)),
        RequestTickUpdate.Serve(PlainTicks(TELEPACKET_STOCK_DATA)),
        RequestTickReload.Serve(PlainTicks(TELEPACKET_STOCK_DATA_RELOAD)),

        RequestHistoryMinutes.Serve(PastDay(SaveKind::Minutes)),
        RequestHistoryTicks.Serve(PastDay(SaveKind::Ticks)),
        RequestHistoryTicksAgain.Serve(PastDay(SaveKind::Ticks, true)),
        RequestHistorySteps.Serve(PastDay(SaveKind::Steps)),
        RequestHistoryStepsAgain.Serve(PastDay(SaveKind::Steps, true)),
        RequestHistoryQueues.Serve(PastDay(SaveKind::Queues)),
        RequestHistoryQueuesAgain.Serve(PastDay(SaveKind::Queues, true)),
        RequestHistoryOrders.Serve(PastDay(SaveKind::Orders)),
        RequestHistoryOrdersAgain.Serve(PastDay(SaveKind::Orders, true)),
        RequestHistoryDays.Serve(DaysOfMap(SaveKind::Minutes)),
        RequestHistoryTickDays.Serve(DaysOfMap(SaveKind::Ticks)),
        DeleteSavedDays.Serve([](Code code, MarketText market, int from, int to) {
            if (KeepsHistory() && Feed().IsConnected())
                Engine().DeleteVQSaveData(code, market, SaveKind::Minutes, from, to);
        }),
        RequestKDataUpdate.Serve(UpdateKData),
        RequestKDataReload.Serve(ReloadKData),
        RequestKDataList.Serve(ListKData),
    });
    // These differ only in how urgent they are, and all requests go out at once.
    for (const auto& [id, sameAs] : {std::pair{DATA_REQ_HISTORY_DAY_1, DATA_REQ_HISTORY_DAY},
                                     {DATA_REQ_HISTORY_TICKS_DATES_1, DATA_REQ_HISTORY_TICKS_DATES},
                                     {DATA_REQ_HISTORY_TICKS_2, DATA_REQ_HISTORY_TICKS},
                                     {DATA_REQ_KDATA_UPDATE_1, DATA_REQ_KDATA_UPDATE}})
        commands.emplace(id, commands.at(sameAs));
}

void AddFileCommands(CommandTable& commands)
{
    commands.insert({
        RequestFileWhole.Serve(WholeFile(TELEPACKET_FILE_WHOLE)),
        FileCommand(DATA_REQ_FILE_FULL).Serve(WholeFile(TELEPACKET_FILE_WHOLE, false)),
        RequestFileIfNewer.Serve(WholeFile(TELEPACKET_FILE_IF_NEWER)),
        FileCommand(DATA_REQ_FILE_IF_NEWER).Serve(WholeFile(TELEPACKET_FILE_IF_NEWER, false)),
        FileCommand(DATA_REQ_T65_1).Serve(WholeFile(TELEPACKET_FILE_IF_SAME)),
        RequestFile.Serve(WholeFile(TELEPACKET_FILE_IF_SAME, false)),
        RequestFileAppend.Serve(WholeFile(TELEPACKET_FILE_APPEND)),
        RequestServerFile.Serve([](HWND window, RequestId previous, std::string_view path, int) {
            return WholeFile(TELEPACKET_SERVER_FILE)(window, previous, path);
        }),
        RequestMarketFile.Serve([](HWND window, RequestId previous, const FileRange& range) {
            return AskForFile(range.path, [&](FileTransfers& files) {
                return files.RequestMarketFile({window, previous}, range.path, range.offset, range.end);
            });
        }),
        RequestTitleFile.Serve([](HWND window, RequestId previous, std::string_view path) {
            return AskForFile(path, [&](FileTransfers& files) {
                return files.RequestTitleFile({window, previous}, path);
            });
        }),
        RequestCompanyFileNamed.Serve(CompanyFileNamed),
        RequestCompanyFile.Serve(CompanyFileOfStock),
        RequestDayInfo.Serve([] { TellAll([](HQClient& client) { client.Extras().RequestTitleList(); }); }),
    });
}

void AddListCommands(CommandTable& commands)
{
    commands.insert({
        RequestPriceTable.Serve([](HWND window, RequestId previous, const winInformation& list, int page) {
            return Ask(list.classType.markets, [&](HQClient& client) {
                return client.Lists().RequestPriceTable({window, previous}, list, page == -1);
            });
        }),
        GetPriceTableRows.Serve([](const winInformation& list, RequestId id) {
            return Ask(list.classType.markets,
                       [&](HQClient& client) { return client.Lists().GetPriceTableRows(list, id); }, {});
        }),
        SubscribeClass.Serve(SubscribeMembers),
        SubscribeClasses.Serve(SubscribeMembersOfAll),
        SubscribeQuotes.Serve([](std::span<const SecurityKey> stocks, const GUID& subscriber, std::uint32_t served) {
            return SubscribeAll([&](HQClient& client) {
                return client.ServesMarketMask(served) ? served : client.Lists().SubscribeQuoteRows(stocks, subscriber);
            });
        }),
        SubscribeCodeList.Serve([](std::span<const SecurityKey> stocks) {
            return SubscribeAll([&](HQClient& client) { return client.Lists().SubscribeCodeList(stocks); });
        }),
        SubscribeAlarms.Serve(Alarms(false)),
        SubscribeHongKongAlarms.Serve(Alarms(true)),
        RequestRefreshAll.Serve(PushOwnIndexMembers),
    });
}

void AddSideCommands(CommandTable& commands)
{
    const auto brokerDetail = [](HWND window, RequestId previous,
                                 std::span<const VQHQHKBrokerDebug_Index> brokers = {}) {
        return Ask(kHongKong, [&](HQClient& client) {
            return client.Extras().RequestHKBrokerDetail({window, previous}, brokers);
        });
    };
    commands.insert({
        RequestHKBrokerIndex.Serve(BrokerIndex(true)),
        RequestHKBrokerIndex2.Serve(BrokerIndex(false)),
        RequestHKBrokerDetail.Serve(brokerDetail),
        RequestAllHKBrokerDetails.Serve(brokerDetail),
        RequestHKPageTextIndex.Serve([](HWND window, RequestId previous) {
            return Ask(kHongKong, [&](HQClient& client) {
                return client.Extras().RequestHKPageTextIndex({window, previous});
            });
        }),
        RequestHKPageText.Serve([](HWND window, RequestId previous, int page) {
            return Ask(kHongKong, [&](HQClient& client) {
                return client.Extras().RequestHKPageText({window, previous}, page);
            });
        }),
        RequestHKOptions.Serve([](HWND window, RequestId previous, std::string_view series) {
            return Ask(kHongKong, [&](HQClient& client) {
                return client.Extras().RequestHKOptions({window, previous}, series);
            });
        }),
        GetHKMarketTable.Serve(
            [] { return Ask(kHongKong, [](HQClient& client) { return client.Extras().GetHKMarketTable(); }, {}); }),
        FindServerEntry.Serve([](std::string_view name, MarketText market) {
            return Ask(MaskOf(market), [&](HQClient& client) { return client.FindServerTableEntry(name); }, {});
        }),
        RequestLevel2Ranking.Serve([](HWND window, RequestId previous, const KrvLevel2DynStatData_Head& ranking) {
            return Ask(MaskOf(ranking.market), [&](HQClient& client) {
                return client.Extras().RequestLevel2Ranking({window, previous}, ranking);
            });
        }),
        RequestIndexComponents.Serve([](HWND window, RequestId previous, const SecurityKey& index) {
            return Ask(MarketBit(Market::SZ), [&](HQClient& client) {
                return client.Extras().RequestIndexComponents({window, previous}, index);
            });
        }),
        RequestMarketValue.Serve([](HWND window, int market, int value) {
            return Ask(MaskOf(market),
                       [&](HQClient& client) { return client.Extras().RequestMarketValue(window, market, value); });
        }),
    });
}

void AddMarketCommands(CommandTable& commands)
{
    commands.insert({
        RequestMarketRefresh.Serve([](int market) {
            TellAll([market](HQClient& client) {
                if (client.ServesMarketMask(MaskOf(market)))
                    client.Markets().RequestMarketRefresh(market);
            });
        }),
        ReloadMarkets.Serve([](std::uint32_t markets) {
            PostToUiThread([markets] {
                if (GetResourceClass(kDataService))
                    TellAll([markets](HQClient& client) { client.Markets().ReloadMarkets(markets); });
            });
        }),
        RequestLevel2Resync.Serve([] { TellAll(&HQClient::RequestLevel2Resync); }),
    });
}

}  // namespace

void AddRequestCommands(CommandTable& commands)
{
    for (const auto add : {AddStockCommands, AddFileCommands, AddListCommands, AddSideCommands, AddMarketCommands})
        add(commands);
}

}  // namespace tt::quotes
