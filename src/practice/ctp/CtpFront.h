#pragma once

// The practice futures front: what the trader interface connects to over loopback. It trades in the paper broker's
// futures accounts against the practice market's index and commodity futures, and keeps a pretend bank for
// transfers.

#include "base/Paths.h"
#include "base/Result.h"
#include "practice/broker/PaperBroker.h"

#include <chrono>
#include <memory>
#include <string>

namespace tt::practice::ctp {

class TT_API CtpFront {
public:
    /// The port of the default front address, "tcp://127.0.0.1:41205".
    static constexpr unsigned short kDefaultPort = 41205;

    struct Options {
        unsigned short port = kDefaultPort;
        std::uint64_t seed = 1;  ///< of the practice market
        int stockCount = 20;
        Path brokerFile = PaperBrokerFile();
        /// The terminal's paper broker, whose accounts the front then trades, as the terminal steps it against its
        /// quotes. Without one the front keeps a broker of its own in `brokerFile`, stepped by the front's clock.
        std::shared_ptr<PaperBroker> broker = nullptr;
        /// How long every answer to a request takes, as a slow or distant front.
        std::chrono::milliseconds answerDelay{0};
        /// What every account takes at its login until its user sets another: the practice user's password.
        std::string password;
        /// A link that has not logged in by then is closed, so that links that only connect keep nobody out.
        std::chrono::milliseconds loginWait{5000};
    };

    explicit CtpFront(Options options);
    ~CtpFront();

    /// Listens on this machine's loopback address; fails when the port is taken.
    Status Start();
    /// The broker behind the front, for stepping it by hand.
    PaperBroker& Broker();
    /// Drops every link, as a front that goes down does; the interfaces connect again by themselves.
    void DropLinks();
    /// Answers requests this much later from now on; reports of orders and deals are not held back.
    void SetAnswerDelay(std::chrono::milliseconds delay);
    /// What is wrong with every answer to a request from now on, as a faulty front sends it; reports of orders and
    /// deals stay whole.
    enum class AnswerFault {
        None,
        Truncated,  ///< its record cut to half, the message framed to that length
        Oversized,  ///< 64 KB of garbage behind a head that names that size, beyond what the wire allows
        Reordered,  ///< each answer held back on its link until the next answer there has gone out
    };
    void SpoilAnswers(AnswerFault fault);
    /// The answers that the delay holds back and that are not sent yet.
    int HeldAnswers() const;
    /// The logins that the front has let in.
    int Logins() const;

    struct State;  ///< also seen by the links

private:
    std::unique_ptr<State> m_state;
};

}  // namespace tt::practice::ctp
