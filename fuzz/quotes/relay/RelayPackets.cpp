// What a terminal sends to the relay after its login, over a real link: the relay's own answers and the feed's
// server half behind them. Each input is one connection, which ends when the relay has let it go.

#include "driver/Fuzz.h"
#include "driver/ServedMarkets.h"
#include "frameworkapi/net/VZNetWork.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/feedwire/api/HongKongMessages.h"
#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/feedwire/api/ListMessages.h"
#include "quotes/feedwire/api/Positions.h"
#include "quotes/feedwire/api/StockMessages.h"
#include "quotes/feedwire/api/SystemAlarms.h"
#include "quotes/hub/service/relay/RelaySession.h"
#include "support/net/RawPeer.h"
#include "support/net/TerminalLogin.h"

#include <thread>

namespace tt::fuzz {
namespace {

using namespace feed;
using namespace std::chrono_literals;

/// Every market of the relay at data level 2.
const CVQTradeData& Engine()
{
    static CVQTradeData engine;
    static const bool opened = (OpenServedMarkets(engine, 2), true);
    static_cast<void>(opened);
    return engine;
}

/// The relay's port, listening for as long as the process runs; every user is let in.
int RelayPort()
{
    static const int port = [] {
        // The links run on the toolkit's sockets. The application is never destroyed: when the fuzzer's exit
        // handlers run, the toolkit's own statics are already gone.
        static int argc = 1;
        static char name[] = "fuzz", *argv[] = {name, nullptr};
        static CWinApp* application = new CWinApp(argc, argv);
        application->FinishReadying();
        static std::atomic<std::uint32_t> updates = 0;
        auto shared = std::make_shared<quotes::RelayShared>();
        shared->updates = &updates;
        shared->SetUserCheck([](const quotes::UserCheckRequest&) {
            return quotes::UserCheckVerdict{.accepted = true, .entries = {{.name = "HKDELAY", .value = 1}}};
        });
        const int free = test::FreePort();
        // Made before the port's end is registered, so that the sessions go before the engine does at exit.
        Engine();
        const auto makeSession = [shared] {
            return std::make_unique<quotes::CVQNetFrameProcessor_HQServer>(Engine(), ~0u, shared);
        };
        // Polled often, so that a session steps its open requests and goes soon after its link does.
        if (!CVZNetWorkClient::Init() || !CVZNetWorkServer::CreateServer(static_cast<unsigned short>(free), "fuzz",
                                                                         makeSession, {.pollMilliseconds = 1}))
            std::abort();
        std::atexit([] { CVZNetWorkServer::DestroyServer(static_cast<unsigned short>(RelayPort())); });
        return free;
    }();
    return port;
}

bool WaitFor(const std::function<bool()>& done)
{
    constexpr auto kStep = 100us;
    for (std::chrono::microseconds waited{}; waited < 10s; waited += kStep) {
        if (done())
            return true;
        std::this_thread::sleep_for(kStep);
    }
    return false;
}

bool RelayHoldsLinks(int port)
{
    return std::ranges::any_of(CVZNetWorkServer::Links(), [port](const VZLinkInfo& link) { return link.port == port; });
}

/// Ends its callbacks before it goes.
class Terminal : public CVZNetWorkClient {
public:
    ~Terminal() override { EndCallbacks(); }
};

Bytes Ask(MessageType type, ByteView body = {}, std::int16_t id = 100)
{
    return MakePacket({.requestId = id, .type = type}, body);
}

}  // namespace

std::vector<Bytes> Seeds()
{
    // Started before the first input, which would otherwise be charged with what the toolkit keeps for good.
    RelayPort();
    TickRequest tick;
    tick.shortCode = "1";
    tick.market = "SH";
    BarsRequest bars{.period = Period::Day};
    bars.shortCode = "1";
    bars.market = "SZ";
    // Lists of what the terminal shows: the same three stocks, as compact positions.
    const std::array shown{MakePosition(Market::SZ, 2), MakePosition(Market::SZ, 5), MakePosition(Market::SH, 3)};
    ByteWriter watched;
    watched.Write(SubscriptionHead{.count = static_cast<std::uint32_t>(shown.size()), .option = 10});
    EncodePositions(watched, shown, PositionForm::Compact);
    ByteWriter alarms;
    alarms.Write(NamedListHead{.hasSecondName = 1, .securityTypes = 1, .count = 1});
    alarms.Write(SysAlarmParameter{.active = 1, .threshold = 1});
    alarms.Write(ListKey{});
    return {Ask(TELEPACKET_SYSTEM_SETTINGS),
            Ask(TELEPACKET_MULTI_DAY_DATA, BytesOf(bars), 101),
            Ask(TELEPACKET_HISTORY_DATA, BytesOf(HistoryRequest{}), 102),
            Ask(TELEPACKET_L2_STOCK_DATA, BytesOf(tick), 103),
            Ask(TELEPACKET_HK_PAGE_TEXT_INDEX, BytesOf(PageIndexRequest{}), 104),
            Ask(TELEPACKET_HK_PAGE_TEXT, BytesOf(PageTextRequest{.page = 1}), 105),
            Ask(TELEPACKET_HK_BROKER_INDEX, BytesOf(BrokerIndexRequest{}), 106),
            Ask(TELEPACKET_HK_BROKER_DATA, BytesOf(BrokerDetailRequest{}), 107),
            Ask(TELEPACKET_HK_OPTIONS, BytesOf(OptionsRequest{}), 108),
            Ask(TELEPACKET_INDEX_COMPONENTS, BytesOf(IndexComponentsRequest{}), 109),
            Ask(TELEPACKET_STATUS_REPORT, Bytes(64, 1), 110),
            Ask(TELEPACKET_QUOTE_ROWS, watched.View(), 111),
            Ask(TELEPACKET_SUBSCRIBE_LISTS, watched.View(), 112),
            Ask(TELEPACKET_NAMED_LIST, alarms.View(), 113),
            Ask(TELEPACKET_PUSH_STOCK_LIST, watched.View(), 114),
            Ask(TELEPACKET_SUBSCRIBE_ITEMS, MakeBody(ItemListHead{.count = 1}, Bytes(52, '6')), 115),
            Ask(TELEPACKET_CODE_LIST, MakeBody(std::uint32_t{1}, BytesOf(CodeListItem{.code = "000001"})), 116),
            Ask(TELEPACKET_PRICE_TABLE, WritePriceTableRequest(PriceTableRequest{.pageLength = 10}, {}), 117)};
}

void Run(ByteView input)
{
    const int port = RelayPort();
    const Bytes logIn = test::TerminalLoginPacket("fuzz", {}, 1);
    Terminal terminal;
    // The terminal's end is up before the relay has taken the link, which is then not yet in its list.
    if (!terminal.Connect("127.0.0.1", static_cast<unsigned>(port)) ||
        !WaitFor([&] { return terminal.IsConnected() && RelayHoldsLinks(port); }))
        std::abort();
    terminal.Send(logIn.data(), static_cast<int>(logIn.size()));
    terminal.Send(input.data(), static_cast<int>(input.size()));
    // Written out before the link closes; the relay's session goes once it has read all of it.
    terminal.Disconnect();
    if (!WaitFor([&] { return !RelayHoldsLinks(port); }))
        std::abort();
}

}  // namespace tt::fuzz
