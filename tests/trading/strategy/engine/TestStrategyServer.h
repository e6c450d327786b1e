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
    /// Listens with these answers until the object goes, on a free port of this computer; another free one where
    /// a connection takes the port offered before the server has it.
    explicit TestStrategyServer(ServerAnswers answer);
    ~TestStrategyServer();
    bool Listening() const { return m_listening; }
    unsigned Port() const { return m_port; }

private:
    unsigned m_port = 0;
    bool m_listening = false;
};

}  // namespace tt::strategy
