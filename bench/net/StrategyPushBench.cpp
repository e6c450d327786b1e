#include "RawLink.h"
#include "harness/Bench.h"
#include "net/strategyfetch/api/StrategyFetcher.h"

#include <QCoreApplication>
#include <condition_variable>
#include <cstring>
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

/// The best plain unpacking of a compressed block: a control word's bits tell a literal byte from a copy of 3 to 18
/// earlier bytes, written into a buffer of the length that the head gives, a copy that does not overlap itself with
/// `memcpy`.
Bytes PlainUnpack(ByteView block)
{
    std::uint32_t head[4];
    std::memcpy(head, block.data(), sizeof head);
    const std::uint32_t headLength = head[0], plainLength = head[2];
    Bytes plain(plainLength);
    std::uint8_t* out = plain.data();
    for (std::size_t in = headLength; in < block.size();) {
        const unsigned control = block[in] | block[in + 1] << 8;
        in += 2;
        for (int item = 0; item < 16 && in < block.size(); ++item) {
            if (!(control >> item & 1)) {
                *out++ = block[in++];
                continue;
            }
            const std::size_t distance = std::size_t(block[in] >> 4) << 8 | block[in + 1];
            const std::size_t length = (block[in] & 0xFu) + 3;
            in += 2;
            if (distance >= length)
                std::memcpy(out, out - distance, length);
            else
                for (std::size_t i = 0; i < length; ++i)
                    out[i] = out[i - distance];
            out += length;
        }
    }
    return plain;
}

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
    if (PlainUnpack(block) != message)
        throw std::runtime_error("the plain unpacking does not give the pushed message");
    const auto result = bench::Compare(
        [&] {
            server.Write(frame);
            follower->WaitForPush();
        },
        [&] { bench::Keep(PlainUnpack(block)); });

    CStrategyFetcher::End();
    CVZClientNetFrameProcessor::Destroy(follower);
    CVZClientNetFrameProcessor::UnInit();
    return result;
});

}  // namespace
}  // namespace tt::strategyfetch
