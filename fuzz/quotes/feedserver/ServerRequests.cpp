// What a client sends to the server's half of the feed, which the relay serves its terminals with: every request
// read and answered, and the open ones stepped as the market moves.

#include "driver/Fuzz.h"
#include "driver/ServedMarkets.h"
#include "quotes/feedwire/api/FileMessages.h"
#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/feedwire/api/ListMessages.h"
#include "quotes/feedwire/api/ServerSession.h"

namespace tt::fuzz {
namespace {

using namespace feed;

/// Shenzhen at data level 0, which is answered apart.
CVQTradeData& Engine()
{
    static CVQTradeData engine;
    static const bool opened = (OpenServedMarkets(engine, 0), true);
    static_cast<void>(opened);
    return engine;
}

/// Moves every security's quote on by a second.
void Trade(int second)
{
    for (const int market : {Market::SZ, Market::SH, Market::HK})
        for (const int index : {2, 3, 4})
            Engine().OnProcessorKrvDynamicData(
                MakePosition(market, index),
                {.time = 34200 + second, .previousClose = 9900, .last = 10000 + second, .volume = 100 * second});
}

/// Answers from the engine above; every file that is asked for is the same title file.
class Server final : public ServerSession {
public:
    explicit Server(PositionForm form) : ServerSession(Engine(), ~0u, 1, form) {}

    int changes = 0;

private:
    int Level(int market) const override { return m_engine.GetDataLevel(market); }
    bool HasStatistics() const override { return true; }
    int Changes() const override { return changes; }
    bool Knows(StockPosition position) const override { return CodeAt(position) != nullptr; }
    void Watch(StockPosition, StreamKind) override {}
    int Today() const override { return kServedDay; }
    int Seconds() const override { return 34200 + changes; }
    std::vector<SystemSettings::ClassFile> ClassFiles() override { return {{.name = "a.syc"}}; }
    std::shared_ptr<const ServedFile> FindFile(std::string_view) override
    {
        static const auto file = std::make_shared<const ServedFile>(ServedFile{
            {kServedDay, 90000, 48}, WriteTitleAnswer({.path = "t", .recordSize = 12, .records = Bytes(48, 1)})});
        return file;
    }
    bool DispatchOwn(const Packet&) override { return false; }
};

Bytes Ask(MessageType type, ByteView body = {}, std::int16_t id = 100)
{
    return MakePacket({.requestId = id, .type = type}, body);
}

}  // namespace

std::vector<Bytes> Seeds()
{
    TickRequest tick;
    tick.shortCode = "1";
    tick.market = "SH";
    PriceTableRequest page{.pageLength = 20};
    page.classType.markets = MarketBit(Market::SH);
    BarsRequest bars{.period = Period::Day};
    bars.shortCode = "1";
    bars.market = "SZ";
    std::vector<Bytes> seeds = {
        Ask(TELEPACKET_SYSTEM_SETTINGS),
        Ask(TELEPACKET_CODE_TABLE_L2, BytesOf(Level2TableRequest{.marketNumber = Market::SH})),
        Ask(TELEPACKET_MARKET_STATISTICS),
        Ask(TELEPACKET_PRICE_TABLE, BytesOf(page), 101),
        Ask(TELEPACKET_L2_STOCK_DATA, BytesOf(tick), 102),
        Ask(TELEPACKET_STOCK_DATA, BytesOf(tick), 103),
        Ask(TELEPACKET_MULTI_DAY_DATA, BytesOf(bars), 104),
        Ask(TELEPACKET_FILE_WHOLE, WriteFileRequest({.path = "..\\news\\a.hti"}), 105),
        Ask(TELEPACKET_TITLE_FILE, WriteTitleRequest({.path = "..\\news\\a.hti"}), 106),
        Ask(TELEPACKET_RELEASE_REQUESTS, {}, 101),
    };
    Bytes all;
    for (const Bytes& seed : seeds)
        all.insert(all.end(), seed.begin(), seed.end());
    seeds.push_back(all);
    return seeds;
}

void Run(ByteView input)
{
    for (const PositionForm form : {PositionForm::Plain, PositionForm::Compact}) {
        Server server(form);
        if (!server.Receive(input))
            continue;
        // The open requests take their steps while the market trades on.
        constexpr int kPolls = 4;
        for (int poll = 1; poll <= kPolls; ++poll) {
            Trade(poll);
            ++server.changes;
            static_cast<void>(server.Poll());
        }
    }
}

}  // namespace tt::fuzz
