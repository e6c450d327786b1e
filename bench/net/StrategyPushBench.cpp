#include "RawLink.h"
#include "common/Lzrw.h"
#include "harness/Bench.h"
#include "net/strategyfetch/api/StrategyFetcher.h"

#include <QCoreApplication>
#include <condition_variable>
#include <mutex>

namespace tt::strategyfetch {
namespace {

using linkframe::CVZClientNetFrameProcessor;

constexpr int kRecords = 500;

class Follower : public CStrategyFetcher {
public:
    void WaitForPush()
    {
        std::unique_lock lock(m_lock);
        m_pushed.wait(lock, [&] { return m_pushes > 0; });
        m_pushes = 0;
    }

protected:
    void OnUpdateStraInfo(std::string_view) override
    {
        const std::lock_guard lock(m_lock);
        ++m_pushes;
        m_pushed.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_pushed;
    int m_pushes = 0;
};

Push FullPush()
{
    Push push;
    for (int index = 0; index < kRecords; ++index) {
        const std::string id = "S" + std::to_string(10000 + index);
        push.records.push_back({.key = id,
                                .info = {.id = id,
                                         .secondId = "1",
                                         .label = "practice",
                                         .kind = index % 5 == 0 ? kMessageKind : kStrategyKind,
                                         .name = "strategy " + id,
                                         .text = "long the leaders, short the laggards: " + id,
                                         .sortNumber = static_cast<std::uint32_t>(index),
                                         .state = 1,
                                         .updated = {103000, 20261225}}});
    }
    return push;
}

const bench::Benchmark strategyPush("strategy-push", [] {
    int noArguments = 0;
    QCoreApplication application(noArguments, nullptr);
    CVZClientNetFrameProcessor::Register<Follower>(kFetcherKey1, kFetcherKey2, kFetcherName);
    CVZClientNetFrameProcessor::Init();

    // A server written by hand, so that only the receiving side is timed.
    bench::RawSocket listener;
    const unsigned short port = listener.Listen();
    auto* follower = static_cast<Follower*>(CVZClientNetFrameProcessor::Create(kFetcherKey1, kFetcherKey2));
    follower->Connect("127.0.0.1", port);
    bench::RawSocket server = listener.Accept();
    server.ReadExactly(linkframe::kGreetingBytes);
    server.Write(linkframe::ServerGreeting("bench"));
    while (!follower->IsConnected())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const Bytes message = WritePush(FullPush());
    const Bytes frame = linkframe::BuildFrame(kFetcherId, message, linkframe::kCompressed);
    const ByteView block = ByteView(frame).subspan(sizeof(linkframe::FrameHeads));
    const auto result = bench::Compare(
        [&] {
            server.Write(frame);
            follower->WaitForPush();
        },
        [&] { bench::Keep(CVZCompressLZRW::Decompress(block)); });

    CStrategyFetcher::End();
    CVZClientNetFrameProcessor::Destroy(follower);
    CVZClientNetFrameProcessor::UnInit();
    return result;
});

}  // namespace
}  // namespace tt::strategyfetch
