#include "quotes/hub/feed/client/PushDecoding.h"

#include "quotes/hub/service/DataService.h"

namespace tt::quotes {

using namespace feed;

PushDecoding::PushDecoding(std::function<void(const Packet&)> deliver, std::function<void()> wake)
    : m_deliver(std::move(deliver)), m_wake(std::move(wake))
{
}

PushDecoding::~PushDecoding()
{
    m_stopped = true;
    m_worker.CloseThread();
}

bool PushDecoding::IsPush(MessageType type)
{
    switch (type) {
    case TELEPACKET_MARKET_REFRESH:
    case TELEPACKET_MARKET_RECORDS:
    case TELEPACKET_MARKET_UPDATE:
    case TELEPACKET_MARKET_STATISTICS: return true;
    default: return false;
    }
}

void PushDecoding::Take(const Packet& packet)
{
    const bool afterPushes = !IsPush(packet.head.type);
    if (m_held.empty() && !(afterPushes && Decoding()))
        return Deliver([&] { m_deliver(packet); });
    // The splitter's bytes are gone by the time it is delivered.
    Hold({[this, head = packet.head, body = Bytes(packet.body.begin(), packet.body.end())] {
              m_deliver({head, body});
          },
          afterPushes});
}

void PushDecoding::InTurn(std::function<void()> action)
{
    // A message being delivered has its turn, and what it does has it too.
    if (m_delivering > 0 || (m_held.empty() && !Decoding()))
        return action();
    Hold({std::move(action), true});
}

void PushDecoding::Hold(Held held)
{
    if (m_stopped)
        return;
    m_held.push_back(std::move(held));
    // Set before the test: a worker that finished before it cannot have seen the flag, and then it is delivered here.
    m_waiting = true;
    if (!Decoding())
        DeliverHeld();
}

void PushDecoding::Decode(std::function<void(const CVQLevel2Decoder::Turn&)> decode)
{
    if (m_stopped)
        return;
    ++m_decoding;
    m_worker.CreateThread();
    m_worker.Post([this, decode = std::move(decode)] {
        // Stop() may come from clearing a market, which then waits for the lock: a push decoded after it would write
        // into the fresh one.
        decode([this](std::unique_lock<std::recursive_mutex>& lock) {
            Engine().LetLockWaitersIn(lock);
            return !m_stopped;
        });
        if (--m_decoding == 0 && m_waiting.exchange(false))
            m_wake();
    });
}

void PushDecoding::TellAfter(std::function<void()> tell)
{
    if (m_stopped)
        return;
    const auto at = m_delivering > 0 ? m_held.begin() + static_cast<std::ptrdiff_t>(m_toldInHand++) : m_held.end();
    m_held.insert(at, {std::move(tell), true});
    m_waiting = true;
    // A worker that finished before the flag was set wakes no one. Inside a message, what is held is delivered after
    // it, never within it.
    if (!Decoding())
        m_wake();
}

void PushDecoding::DeliverHeld()
{
    while (!m_held.empty() && !m_stopped) {
        if (m_held.front().afterPushes && Decoding()) {
            m_waiting = true;
            if (Decoding())
                return;
        }
        const Held held = std::move(m_held.front());
        m_held.pop_front();
        Deliver(held.deliver);
    }
}

void PushDecoding::Deliver(const std::function<void()>& deliver)
{
    ++m_delivering;
    const std::size_t told = std::exchange(m_toldInHand, 0);
    deliver();
    m_toldInHand = told;
    --m_delivering;
}

void PushDecoding::Stop()
{
    m_stopped = true;
    m_held.clear();
}

}  // namespace tt::quotes
