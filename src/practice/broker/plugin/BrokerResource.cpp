#include "base/IniFile.h"
#include "base/Log.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/login/PracticeSettings.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "practice/broker/LiveBooks.h"
#include "practice/broker/PaperBroker.h"
#include "practice/ctp/CtpFront.h"
#include "practice/market/Market.h"
#include "quotes/hub/api/Requests.h"

#include <future>

namespace tt::practice {
namespace {

constexpr int kResourceId = 4701;
constexpr int kStepMilliseconds = 250;
/// Copper, unless the settings name another product of Shanghai's futures exchange, or none.
constexpr std::string_view kCarriedFutures = "cu";

std::shared_ptr<PaperBroker> OpenBroker()
{
    auto broker = std::make_shared<PaperBroker>(std::make_shared<LiveBooks>(), PaperBrokerFile());
    broker->CarryFuturesOver(GetSettingsFile().GetText("Practice", "CarriedFutures", kCarriedFutures));
    return broker;
}

/// The broker whose ledger is read as the library is opened, for the resource that is made once all are.
std::future<std::shared_ptr<PaperBroker>>& OpenedEarly()
{
    static std::future<std::shared_ptr<PaperBroker>> broker;
    return broker;
}

/// Puts the paper broker behind the trade channel, and keeps it in step with the live quotes.
class CVQResource_PaperBroker : public CVQResource {
public:
    bool OnCreate() override
    {
        m_broker = OpenedEarly().valid() ? OpenedEarly().get() : OpenBroker();
        if (!m_broker->Unreadable().empty())
            ShowSystemMessageInfo(m_broker->Unreadable(), "文件错误", kFileErrorNoticeMilliseconds);
        return true;
    }

    void OnInitResource() override
    {
        m_timer.Start(kStepMilliseconds, [this] {
            m_broker->Step();
            Subscribe(m_broker->Watched());
        });
        StartFuturesFront();
    }

    void OnReleaseResource() override
    {
        m_front.reset();
        m_timer.Stop();
    }

    CommandValue ResourceData(const ResourceCommand& command) override
    {
        if (command.id != TRADEBROKER_GET_BROKER || !command.buffer)
            return 0;
        *command.buffer.As<std::shared_ptr<IBroker>*>() = m_broker;
        return 1;
    }

private:
    /// A trading program outside the terminal trades the paper futures accounts through the futures interface, whose
    /// default front this is, as the market's own futures counter would serve it, with the practice user's password.
    /// A second terminal on the machine leaves the port to the first.
    void StartFuturesFront()
    {
        const PracticeSettings practice = PracticeSettings::Read();
        const MarketSettings market = MarketSettingsOf(practice.marketOptions);
        const int port = GetSettingsFile().GetInt("Practice", "FuturesFrontPort", ctp::CtpFront::kDefaultPort);
        m_front = std::make_unique<ctp::CtpFront>(ctp::CtpFront::Options{.port = static_cast<unsigned short>(port),
                                                                         .seed = market.seed,
                                                                         .stockCount = market.stockCount,
                                                                         .broker = m_broker,
                                                                         .password = practice.password});
        if (const Status started = m_front->Start(); !started) {
            LogInfo("模拟期货前置未能启动：%s", started.Reason());
            m_front.reset();
        }
    }

    /// An order must go on filling when no window shows its security.
    void Subscribe(std::vector<SecurityId> watched)
    {
        if (watched == m_watched && (m_servedMarkets != 0 || watched.empty()))
            return;
        std::vector<SecurityKey> keys;
        std::ranges::transform(watched, std::back_inserter(keys), LiveBooks::KeyOf);
        m_servedMarkets = quotes::SubscribeQuotes(keys, m_subscriber, 0);
        m_watched = std::move(watched);
    }

    std::shared_ptr<PaperBroker> m_broker;
    std::unique_ptr<ctp::CtpFront> m_front;
    const GUID m_subscriber = UuidCreate();
    std::vector<SecurityId> m_watched;
    std::uint32_t m_servedMarkets = 0;
    Timer m_timer;
};

}  // namespace
}  // namespace tt::practice

TT_EXTENSION_PLUGIN({tt::practice::kResourceId, std::string(tt::kTradeBrokerResource), "模拟券商",
                     tt::RuntimeClassOf<tt::practice::CVQResource_PaperBroker>()})

/// Reading the ledger, most of making the broker, goes on beside the loading of the other plug-ins.
extern "C" TT_API void PrepareResource_DLL()
{
    tt::practice::OpenedEarly() = std::async(std::launch::async, tt::practice::OpenBroker);
}
