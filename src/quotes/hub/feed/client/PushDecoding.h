#pragma once

#include "frameworkapi/ui/WinThread.h"
#include "quotes/feedwire/api/Level2Decoder.h"
#include "quotes/feedwire/api/Packet.h"

#include <atomic>
#include <deque>
#include <functional>

namespace tt::quotes {

/// The pushed quote records of one connection, decoded into the engine on a worker of their own so that the window
/// thread never waits for them, nor for the engine's lock while a whole push is written. Every other message keeps its
/// place behind the pushes that came before it: it is held, and all that follows it with it, until they are in the
/// engine. Use it on the window thread.
class PushDecoding {
public:
    /// `deliver` deals with a message on the window thread. `wake` has DeliverHeld() called there soon, from any
    /// thread, once the pushes that a held message waits for are in.
    PushDecoding(std::function<void(const feed::Packet&)> deliver, std::function<void()> wake);
    ~PushDecoding();

    /// Whether messages of this type are pushes, which go to Decode() as they are delivered.
    static bool IsPush(feed::MessageType type);

    /// Delivers the message now, unless it has to wait for pushes being decoded or for messages held before it.
    void Take(const feed::Packet& packet);
    /// Runs `action` as a message is delivered: once the pushes before it are in.
    void InTurn(std::function<void()> action);
    /// Runs `decode` on the worker, after the pushes given before it. It takes the engine's lock once, and asks for a
    /// turn first and every few records, so that the window thread never waits for a whole push: it stops when the
    /// turn says so.
    void Decode(std::function<void(const feed::CVQLevel2Decoder::Turn& turn)> decode);
    /// Runs `tell` on the window thread once what was given to Decode() so far is done, before the messages that came
    /// after the one in hand; called outside a message, after those held so far.
    void TellAfter(std::function<void()> tell);
    /// Delivers what was held, as far as the pushes that are still being decoded allow.
    void DeliverHeld();
    /// Drops what is held and the pushes not yet decoded: nothing more reaches the engine or is delivered.
    void Stop();

    /// Whether pushes are waiting or being decoded.
    bool Decoding() const { return m_decoding > 0; }

private:
    struct Held {
        std::function<void()> deliver;
        bool afterPushes;
    };

    void Hold(Held held);
    void Deliver(const std::function<void()>& deliver);

    std::function<void(const feed::Packet&)> m_deliver;
    std::function<void()> m_wake;
    std::deque<Held> m_held;
    int m_delivering = 0;
    /// What TellAfter() has held so far for the message in hand, which goes before those that came after it.
    std::size_t m_toldInHand = 0;
    std::atomic<int> m_decoding = 0;
    /// Set while something is held: the worker then wakes the window thread when it has decoded all it was given.
    std::atomic<bool> m_waiting = false;
    std::atomic<bool> m_stopped = false;
    CVQWinThread m_worker;
};

}  // namespace tt::quotes
