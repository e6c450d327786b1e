#pragma once

#include "net/linkframe/api/ServerProcessor.h"
#include "support/net/RawPeer.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>
#include <mutex>
#include <thread>

namespace tt::linkframe {

using test::Eventually;
using test::RawPeer;

inline constexpr const char* kLoopback = "127.0.0.1";

inline Bytes TextBytes(std::string_view text)
{
    return ToBytes(BytesOfAll(text));
}

/// A client processor that keeps what it is told.
class Recorder : public CVZClientNetFrameProcessor {
public:
    std::vector<bool> Connects() const
    {
        const std::lock_guard lock(m_lock);
        return m_connects;
    }
    std::vector<Bytes> Payloads() const
    {
        const std::lock_guard lock(m_lock);
        return m_payloads;
    }
    int Disconnects() const { return m_disconnects; }
    std::thread::id ConnectThread() const
    {
        const std::lock_guard lock(m_lock);
        return m_connectThread;
    }
    int SendText(std::string_view text, bool now = true, int delay = 0)
    {
        return Send(text.data(), static_cast<int>(text.size()), now, delay);
    }

protected:
    void OnConnected(bool ok) override
    {
        const std::lock_guard lock(m_lock);
        m_connects.push_back(ok);
        m_connectThread = std::this_thread::get_id();
    }
    void OnDisconnected() override { ++m_disconnects; }
    void OnReceivePacket(const void* data, int length) override
    {
        const std::lock_guard lock(m_lock);
        m_payloads.push_back(ToBytes({static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length)}));
    }

private:
    mutable std::mutex m_lock;
    std::vector<bool> m_connects;
    std::vector<Bytes> m_payloads;
    std::atomic<int> m_disconnects = 0;
    std::thread::id m_connectThread;
};

/// What the server processors of a test saw, in order.
struct ServerLog {
    struct Payload {
        short key1, key2;
        std::int64_t link;
        Bytes bytes;
    };
    std::mutex lock;
    std::vector<Payload> payloads;
    std::atomic<int> inits = 0, disconnects = 0;
    std::atomic<int> queuedWithoutTimer = 0;

    std::vector<Payload> Payloads()
    {
        const std::lock_guard guard(lock);
        return payloads;
    }
    static ServerLog& Instance()
    {
        static ServerLog log;
        return log;
    }
};

/// Keeps what it gets and sends it back.
class Echo : public CVZServerNetFrameProcessor {
protected:
    void OnInit() override { ++ServerLog::Instance().inits; }
    void OnReceivePacket(const void* data, int length) override
    {
        ServerLog& log = ServerLog::Instance();
        {
            const std::lock_guard lock(log.lock);
            log.payloads.push_back(
                {Key1(), Key2(), LinkId(), ToBytes({static_cast<const std::uint8_t*>(data), std::size_t(length)})});
        }
        log.queuedWithoutTimer = Send(data, length, 0);
        Send(data, length);
    }
    void OnDisconnect() override { ++ServerLog::Instance().disconnects; }
};

/// The transport's thread needs the application object that the terminal has.
class LinkFrameTest : public test::UiTest {
protected:
    LinkFrameTest()
    {
        CVZClientNetFrameProcessor::Init();
        CVZServerNetFrameProcessor::Init();
    }
    ~LinkFrameTest() override
    {
        for (CVZClientNetFrameProcessor* processor : m_made)
            CVZClientNetFrameProcessor::Destroy(processor);
        if (port)
            CVZServerNetFrameProcessor::StopListen(port);
        CVZClientNetFrameProcessor::UnInit();
        CVZServerNetFrameProcessor::UnInit();
        CVZClientNetFrameProcessor::SetGreetingTimeout(CVZClientNetFrameProcessor::kGreetingTimeout);
        const std::lock_guard lock(ServerLog::Instance().lock);
        ServerLog::Instance().payloads.clear();
        ServerLog::Instance().inits = ServerLog::Instance().disconnects = 0;
    }

    void Listen()
    {
        port = test::FreePort();
        ASSERT_TRUE(CVZServerNetFrameProcessor::Listen(port));
    }

    /// A client processor of a type that no other test uses, with an echoing server type of its first key.
    template <class Processor = Recorder>
    Processor* Make(short key2 = 1)
    {
        const short key1 = ++s_lastKey;
        CVZClientNetFrameProcessor::Register<Processor>(key1, key2, "test");
        CVZServerNetFrameProcessor::Register<Echo>(key1, key2, "echo");
        return MakeOf<Processor>(key1, key2);
    }
    template <class Processor = Recorder>
    Processor* MakeOf(short key1, short key2)
    {
        auto* processor = dynamic_cast<Processor*>(CVZClientNetFrameProcessor::Create(key1, key2));
        m_made.push_back(processor);
        return processor;
    }

    unsigned short port = 0;

private:
    static inline short s_lastKey = 1000;  // one for every kind of processor
    std::vector<CVZClientNetFrameProcessor*> m_made;
};

}  // namespace tt::linkframe
