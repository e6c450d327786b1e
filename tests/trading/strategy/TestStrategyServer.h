#pragma once

// A strategy server whose answers each test writes. The server half knows one type per key, for the whole process,
// so every test of this module serves through this one.

#include "net/linkframe/api/ServerProcessor.h"
#include "net/strategyfetch/api/StrategyMessages.h"

#include <functional>
#include <mutex>

namespace tt::strategy {

/// The answers of a message, or none.
using ServerAnswers = std::function<std::vector<Bytes>(strategyfetch::MessageId, ByteView message)>;

class TestStrategyServer {
public:
    /// Listens on the port with these answers until the object goes.
    TestStrategyServer(unsigned port, ServerAnswers answer);
    ~TestStrategyServer();
    bool Listening() const { return m_listening; }

private:
    unsigned m_port;
    bool m_listening = false;
};

}  // namespace tt::strategy
