#pragma once

#include "frameworkapi/net/LocalPipe.h"
#include "quotes/hub/service/ServicePart.h"

#include <mutex>

namespace tt::quotes {

/// "VQDataPipe": the local pipe on which programs of this computer ask the bridge's questions. A request is a bridge
/// packet and its body; the answer is the packet, its result fields filled, and the result's bytes. Each client has a
/// worker of its own; only the user who runs the terminal may connect.
class DataPipe final : public ServicePart {
public:
    static constexpr std::string_view kName = "VQDataPipe";

    void AddCommands(CommandTable& commands) override;
    void OnCloseUserDocument() override { StopDataPipeThread(); }

    /// Listens, unless it does already; false when the pipe cannot be made.
    bool StartDataPipeThread();
    /// Stops listening and ends every session.
    void StopDataPipeThread();

private:
    std::mutex m_mutex;
    std::unique_ptr<CVQLocalPipe> m_pipe;
};

}  // namespace tt::quotes
