#pragma once

#include "quotes/hub/service/ServicePart.h"

#include <list>
#include <mutex>
#include <thread>

namespace tt::quotes {

/// "VQDataPipe": a local socket in the data root, on which programs of this computer ask the bridge's questions. Each
/// client has a worker of its own; a request is a bridge packet and its body, and the answer the packet, its result
/// fields filled, and the result's bytes. Only the user who runs the terminal may connect.
class DataPipe final : public ServicePart {
public:
    /// The socket's stored path.
    static constexpr std::string_view kName = "VQDataPipe";

    ~DataPipe() override { StopDataPipeThread(); }

    void AddCommands(CommandTable& commands) override;
    void OnCloseUserDocument() override { StopDataPipeThread(); }

    /// Listens, unless it does already; false when the socket cannot be made.
    bool StartDataPipeThread();
    /// Stops listening and ends every session.
    void StopDataPipeThread();

private:
    struct Session {
        std::atomic<bool> ended{false};
        std::jthread worker;
    };

    void Listen(std::stop_token stop, int listener);

    std::mutex m_mutex;
    std::optional<std::jthread> m_listener;
    std::list<Session> m_sessions;
};

}  // namespace tt::quotes
