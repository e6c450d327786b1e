#include "harness/Bench.h"
#include "net/linkframe/api/ServerProcessor.h"
#include "support/net/RawPeer.h"

#include <QCoreApplication>
#include <condition_variable>
#include <mutex>

namespace tt::linkframe {
namespace {

constexpr int kMessages = 100000;
constexpr std::size_t kPayload = 200;
constexpr short kBenchKey = 77;

/// Counts the echoes that come back.
class Counter : public CVZClientNetFrameProcessor {
public:
    void WaitFor(int count)
    {
        std::unique_lock lock(m_lock);
        m_arrived.wait(lock, [&] { return m_count >= count; });
        m_count = 0;
    }

protected:
    void OnReceivePacket(const void*, int) override
    {
        const std::lock_guard lock(m_lock);
        if (++m_count == kMessages)
            m_arrived.notify_all();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_arrived;
    int m_count = 0;
};

class Echo : public CVZServerNetFrameProcessor {
protected:
    void OnReceivePacket(const void* data, int length) override { Send(data, length); }
};

/// The same frames, cut and echoed by hand over plain sockets.
double PlainRound(const Bytes& frame)
{
    test::RawPeer listener;
    const unsigned short port = listener.Listen();
    std::jthread server([&] {
        test::RawPeer link = *listener.Accept();
        Bytes held;
        std::vector<std::uint8_t> buffer(1 << 16);
        for (int echoed = 0; echoed < kMessages;) {
            const std::size_t read = link.ReadSome(buffer.data(), buffer.size());
            if (read == 0)
                return;
            held.insert(held.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read));
            std::size_t at = 0;
            while (held.size() - at >= 12) {
                std::uint32_t length = 0;
                std::memcpy(&length, held.data() + at + 8, sizeof length);
                if (held.size() - at < 12 + length)
                    break;
                at += 12 + length;
                ++echoed;
            }
            link.Write(ByteView(held).first(at));
            held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(at));
        }
    });
    test::RawPeer client;
    client.Connect(port);
    return bench::Once([&] {
        std::jthread writer([&] {
            // Framed by hand into a buffer, and written as the socket takes it.
            Bytes stream;
            stream.reserve(frame.size() * kMessages);
            for (int sent = 0; sent < kMessages; ++sent)
                stream.insert(stream.end(), frame.begin(), frame.end());
            client.Write(stream);
        });
        client.Skip(frame.size() * kMessages);
    });
}

const bench::Benchmark linkFrame("link-frame", [] {
    int noArguments = 0;
    QCoreApplication application(noArguments, nullptr);
    CVZClientNetFrameProcessor::Register<Counter>(kBenchKey, 1, "bench");
    CVZServerNetFrameProcessor::Register<Echo>(kBenchKey, 1, "bench");
    CVZClientNetFrameProcessor::Init();
    const unsigned short port = test::FreePort();
    CVZServerNetFrameProcessor::Listen(port);
    auto* counter = static_cast<Counter*>(CVZClientNetFrameProcessor::Create(kBenchKey, 1));
    counter->Connect("127.0.0.1", port);
    while (!counter->IsConnected())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const Bytes payload(kPayload, 'p');
    const Bytes frame = BuildFrame(counter->Id(), payload);
    const bench::Measurement result = bench::BestOf(3, [&] {
        const double ours = bench::Once([&] {
            for (int sent = 0; sent < kMessages; ++sent)
                counter->Send(payload.data(), static_cast<int>(payload.size()));
            counter->WaitFor(kMessages);
        });
        return bench::Measurement{ours / 1000, PlainRound(frame) / 1000, "ms"};
    });
    CVZClientNetFrameProcessor::Destroy(counter);
    CVZServerNetFrameProcessor::StopListen(port);
    CVZClientNetFrameProcessor::UnInit();
    return result;
});

}  // namespace
}  // namespace tt::linkframe
