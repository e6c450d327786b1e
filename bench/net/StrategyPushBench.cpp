#include "harness/Bench.h"
#include "net/strategyfetch/api/StrategyFetcher.h"
#include "support/net/RawPeer.h"

#include <QCoreApplication>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <sys/socket.h>
#include <thread>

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
/// `memcpy`. The buffer's room serves the next block.
void PlainUnpack(ByteView block, Bytes& plain)
{
    std::uint32_t head[4];
    std::memcpy(head, block.data(), sizeof head);
    const std::uint32_t headLength = head[0], plainLength = head[2];
    plain.resize(plainLength);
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
}

/// The same job done the plainest fast way: a thread reads each frame from its own loopback socket into one buffer,
/// unpacks it, copies the records of a full push into a vector (in the server's order, which is the order of their
/// ids), notes their kinds, and wakes the thread that waits for the push.
class PlainFollower {
public:
    explicit PlainFollower(unsigned short port)
    {
        m_socket.Connect(port);
        m_receiver = std::jthread([this] { Receive(); });
    }
    ~PlainFollower() { ::shutdown(m_socket.Handle(), SHUT_RDWR); }

    void WaitForPush()
    {
        std::unique_lock lock(m_lock);
        m_pushed.wait(lock, [&] { return m_pushes > 0; });
        m_pushes = 0;
    }
    std::size_t Held()
    {
        const std::lock_guard lock(m_lock);
        return m_records.size();
    }

private:
    bool ReadExactly(std::uint8_t* into, std::size_t count)
    {
        for (std::size_t read = 0; read < count;) {
            const std::size_t got = m_socket.ReadSome(into + read, count - read);
            if (got == 0)
                return false;
            read += got;
        }
        return true;
    }

    void Receive()
    {
        Bytes frame, plain;
        std::vector<Rqt_sps_stra_baseinfo> records;
        constexpr std::size_t kRecordBytes = sizeof(PushOperation) + sizeof(FixedText<32>);
        while (true) {
            linkframe::tagMSG_HEAD head;
            if (!ReadExactly(reinterpret_cast<std::uint8_t*>(&head), sizeof head))
                return;
            frame.resize(head.length);
            if (!ReadExactly(frame.data(), frame.size()))
                return;
            PlainUnpack(ByteView(frame).subspan(sizeof(linkframe::FrameHeads) - sizeof head), plain);

            std::uint32_t count = 0;
            std::size_t at = sizeof(tagSTRA_MSG_HEAD) + sizeof(PushMode);
            std::memcpy(&count, &plain[at], sizeof count);
            at += sizeof count;
            records.resize(count);
            std::vector<std::string_view> kinds;
            for (Rqt_sps_stra_baseinfo& record : records) {
                std::memcpy(&record, &plain[at + kRecordBytes], sizeof record);
                at += kRecordBytes + sizeof record;
                if (std::ranges::find(kinds, record.kind.view()) == kinds.end())
                    kinds.push_back(record.kind.view());
            }
            std::string joined;
            for (const std::string_view kind : kinds)
                joined.append(joined.empty() ? "" : "|").append(kind);
            bench::Keep(joined);
            {
                const std::lock_guard lock(m_lock);
                m_records.swap(records);
                ++m_pushes;
            }
            m_pushed.notify_all();
        }
    }

    test::RawPeer m_socket;
    std::mutex m_lock;
    std::condition_variable m_pushed;
    std::vector<Rqt_sps_stra_baseinfo> m_records;
    int m_pushes = 0;
    std::jthread m_receiver;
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
    test::RawPeer listener;
    const unsigned short port = listener.Listen();
    auto* follower = static_cast<Follower*>(CVZClientNetFrameProcessor::Create(kFetcherKey1, kFetcherKey2));
    follower->Connect("127.0.0.1", port);
    test::RawPeer server = *listener.Accept();
    server.Skip(linkframe::kGreetingBytes);
    server.Write(linkframe::ServerGreeting("bench"));
    while (!follower->IsConnected())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const Bytes message = WritePush(FullPush());
    const Bytes frame = linkframe::BuildFrame(kFetcherId, message, linkframe::kCompressed);
    Bytes plain;
    PlainUnpack(ByteView(frame).subspan(sizeof(linkframe::FrameHeads)), plain);
    if (plain != message)
        throw std::runtime_error("the plain unpacking does not give the pushed message");

    // The floor's own link on the same listener, written to alike.
    std::optional<PlainFollower> plainFollower(std::in_place, port);
    test::RawPeer plainServer = *listener.Accept();
    plainServer.Write(frame);
    plainFollower->WaitForPush();
    if (plainFollower->Held() != kRecords)
        throw std::runtime_error("the plain follower does not hold the pushed records");

    const auto result = bench::Compare(
        [&] {
            server.Write(frame);
            follower->WaitForPush();
        },
        [&] {
            plainServer.Write(frame);
            plainFollower->WaitForPush();
        });
    if (follower->GetBaseInfoList(".*").size() != kRecords)
        throw std::runtime_error("the fetcher does not hold the pushed records");
    plainFollower.reset();

    CStrategyFetcher::End();
    CVZClientNetFrameProcessor::Destroy(follower);
    CVZClientNetFrameProcessor::UnInit();
    return result;
});

}  // namespace
}  // namespace tt::strategyfetch
