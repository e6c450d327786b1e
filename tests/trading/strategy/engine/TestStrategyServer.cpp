/*
 * Serves the strategy tests with answers that each test supplies. The constructor stores them in
 * one process-wide slot and starts listening, and a session passes each packet to them and sends
 * back the replies. Only one server may live at a time, because a second would replace the answers
 * of the first.
 */
#include "TestStrategyServer.h"

#include "support/net/RawPeer.h"

namespace tt::strategy {
namespace {

std::mutex g_lock;
ServerAnswers g_answer;

class Session : public linkframe::CVZServerNetFrameProcessor {
protected:
    void OnReceivePacket(const void* data, int length) override
    {
        const ByteView message(static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length));
        const auto id = strategyfetch::MessageIdOf(message);
        ServerAnswers answer;
        {
            // Copied under the lock and called outside it, so a slow answer does not hold up
            // others.
            const std::scoped_lock lock(g_lock);
            answer = g_answer;
        }
        if (!id || !answer)
            return;
        for (const Bytes& reply : answer(*id, message))
            Send(reply.data(), static_cast<int>(reply.size()), 1, 0, linkframe::kCompressed);
    }
};

}  // namespace

TestStrategyServer::TestStrategyServer(ServerAnswers answer)
{
    {
        const std::scoped_lock lock(g_lock);
        g_answer = std::move(answer);
    }
    // Being static, the registration runs once per process, however many servers are made.
    static const bool registered = linkframe::CVZServerNetFrameProcessor::Register<Session>(
        strategyfetch::kFetcherKey1, strategyfetch::kFetcherKey2, "test strategies");
    linkframe::CVZServerNetFrameProcessor::Init();
    constexpr int kTries = 5;
    for (int n = 0; registered && !m_listening && n < kTries; ++n) {
        m_port = test::FreePort();
        m_listening = linkframe::CVZServerNetFrameProcessor::Listen(m_port);
    }
}

TestStrategyServer::~TestStrategyServer()
{
    linkframe::CVZServerNetFrameProcessor::StopListen(m_port);
    linkframe::CVZServerNetFrameProcessor::UnInit();
    const std::scoped_lock lock(g_lock);
    g_answer = nullptr;
}

}  // namespace tt::strategy
