#include "LinkFixture.h"
#include "net/linkframe/ClientRealConnection.h"

#include <future>

namespace tt::linkframe {
namespace {

using testing::ElementsAre;

/// Marks each pass of its worker on the link with the pass's number. The first pass waits until the test lets it
/// go, so that the test can queue frames of another processor between two passes.
class PassCounter : public Recorder {
public:
    std::promise<void> waiting, go;

protected:
    int OnSendData(void** data) override
    {
        if (m_passes++ == 0) {
            waiting.set_value();
            go.get_future().wait();
        }
        m_text = "pass " + std::to_string(m_passes - 1);
        *data = m_text.data();
        return m_passes > 1 ? static_cast<int>(m_text.size()) : 0;
    }

private:
    int m_passes = 0;
    std::string m_text;
};

std::vector<std::string> TextsOf(const std::vector<ServerLog::Payload>& payloads)
{
    std::vector<std::string> texts;
    for (const auto& payload : payloads)
        texts.emplace_back(TextOf(payload.bytes));
    return texts;
}

TEST_F(LinkFrameTest, AHeldFrameGoesOnTheFifthPassAndOneBehindItOnTheSecond)
{
    Listen();
    Recorder* sender = Make();
    auto* counter = Make<PassCounter>();
    for (Recorder* processor : {sender, static_cast<Recorder*>(counter)}) {
        ASSERT_TRUE(processor->Connect(kLoopback, port));
        ASSERT_TRUE(Eventually([&] { return processor->IsConnected(); }));
    }
    // The sender comes first in the worker's list, so each pass sends its frame before the counter's mark.
    sender->TimerSend(true);
    counter->TimerSend(true);
    counter->waiting.get_future().wait();
    EXPECT_EQ(sender->SendText("A", false, 3), 1);
    EXPECT_EQ(sender->SendText("B", false, 0), 1);
    counter->go.set_value();

    ASSERT_TRUE(Eventually([] { return ServerLog::Instance().Payloads().size() >= 7; }));
    const auto texts = TextsOf(ServerLog::Instance().Payloads());
    EXPECT_THAT(std::vector(texts.begin(), texts.begin() + 7),
                ElementsAre("pass 1", "B", "pass 2", "pass 3", "pass 4", "A", "pass 5"));
    sender->TimerSend(false);
    counter->TimerSend(false);
}

/// At its first payload takes a worker and queues "A" for two passes and "B" for none; once both wait it offers
/// "offered" of its own, once.
class TimedAnswer : public CVZServerNetFrameProcessor {
protected:
    void OnReceivePacket(const void* /*data*/, int /*length*/) override
    {
        TimerSend(true);
        sent[0] = Send("A", 1, 0, 2);
        sent[1] = Send("B", 1, 0, 0);
        m_queued = true;
    }
    int OnSendData(void** data) override
    {
        if (!m_queued || m_offered)
            return 0;
        m_offered = true;
        *data = m_offer.data();
        return static_cast<int>(m_offer.size());
    }
    void DeleteOnSendData(const void* data) override { freed = data == m_offer.data(); }

public:
    static inline std::atomic<int> sent[2] = {0, 0};
    static inline std::atomic<bool> freed = false;

private:
    std::atomic<bool> m_queued = false, m_offered = false;
    std::string m_offer = "offered";
};

TEST_F(LinkFrameTest, AServerProcessorsWorkerSendsItsHeldFrameLastAndThenWhatItOffers)
{
    Listen();
    constexpr short kTimedKey = 900;
    static const bool registered = CVZServerNetFrameProcessor::Register<TimedAnswer>(kTimedKey, 1, "timed");
    ASSERT_TRUE(registered);
    CVZClientNetFrameProcessor::Register<Recorder>(kTimedKey, 1, "test");
    Recorder* client = MakeOf(kTimedKey, 1);
    ASSERT_TRUE(client->Connect(kLoopback, port));
    ASSERT_TRUE(Eventually([&] { return client->IsConnected(); }));
    client->SendText("go");

    ASSERT_TRUE(Eventually([&] { return client->Payloads().size() == 3; }));
    EXPECT_THAT(client->Payloads(), ElementsAre(TextBytes("B"), TextBytes("A"), TextBytes("offered")));
    EXPECT_EQ(TimedAnswer::sent[0], 1);
    EXPECT_EQ(TimedAnswer::sent[1], 1);
    // The worker lets the offered frame go after it is sent, which the client may hear of first.
    EXPECT_TRUE(Eventually([] { return TimedAnswer::freed.load(); }));
}

TEST_F(LinkFrameTest, TimerSendOffDropsWhatWaitsAndDisconnectKeepsIt)
{
    Listen();
    Recorder* sender = Make();
    ASSERT_TRUE(sender->Connect(kLoopback, port));
    ASSERT_TRUE(Eventually([&] { return sender->IsConnected(); }));
    sender->TimerSend(true);
    EXPECT_EQ(sender->SendText("dropped", false, 1000), 7);
    sender->TimerSend(false);
    sender->TimerSend(true);
    EXPECT_EQ(sender->SendText("sent", false, 1), 4);
    ASSERT_TRUE(Eventually([&] { return sender->Payloads().size() == 1; }));
    EXPECT_THAT(sender->Payloads(), ElementsAre(TextBytes("sent")));
}

TEST_F(LinkFrameTest, TheSixtyFifthTimedProcessorStartsASecondWorker)
{
    std::vector<Recorder*> processors;
    for (int count = 0; count < 65; ++count)
        processors.push_back(Make());
    for (int index = 0; index < 64; ++index)
        processors[index]->TimerSend(true);
    EXPECT_EQ(ClientSlowSendThreadMgr().WorkerCount(), 1u);
    processors[64]->TimerSend(true);
    EXPECT_EQ(ClientSlowSendThreadMgr().WorkerCount(), 2u);
    processors[64]->TimerSend(false);
    EXPECT_EQ(ClientSlowSendThreadMgr().WorkerCount(), 1u);
    for (int index = 0; index < 64; ++index)
        processors[index]->TimerSend(false);
    EXPECT_EQ(ClientSlowSendThreadMgr().WorkerCount(), 0u);
}

}  // namespace
}  // namespace tt::linkframe
