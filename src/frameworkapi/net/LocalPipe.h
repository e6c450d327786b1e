#pragma once

// A named local endpoint on which other programs of this computer talk to the terminal: on this system a Unix socket
// in the data root, which only the user who runs the terminal may open.

#include "base/Bytes.h"
#include "base/Export.h"

#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace tt {

/// One client's connection, as its worker sees it.
class TT_API LocalPipeConnection {
public:
    virtual ~LocalPipeConnection() = default;
    /// Fills `into` whole; false when the client has gone or the pipe is stopping.
    virtual bool ReadExactly(std::span<std::uint8_t> into) = 0;
    /// False when the client has gone.
    virtual bool Write(ByteView bytes) = 0;
};

/// A listening pipe. Each client gets a worker of its own, which runs `serve` until it returns; the connection then
/// ends. Destroying the pipe stops listening, ends every connection and joins every worker.
class TT_API CVQLocalPipe {
public:
    using Serve = std::function<void(LocalPipeConnection&)>;

    /// Listens under that stored name of the data root; null when the endpoint cannot be made.
    static std::unique_ptr<CVQLocalPipe> Listen(std::string_view name, Serve serve);
    virtual ~CVQLocalPipe() = default;
};

}  // namespace tt
