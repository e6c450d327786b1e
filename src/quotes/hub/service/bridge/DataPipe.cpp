#include "quotes/hub/service/bridge/DataPipe.h"

#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/service/bridge/Bridge.h"

namespace tt::quotes {

namespace {

/// The most that a request, packet and body, may hold.
constexpr std::size_t kLongestRequest = 32768;

/// Answers one client until it says goodbye, breaks its request or goes.
void Serve(LocalPipeConnection& client)
{
    for (;;) {
        VQRESOURCEBRIDGE_PACKET packet;
        if (!client.ReadExactly(WritableBytesOf(packet)) || packet.command == BRIDGE_END_SESSION)
            return;
        // The body lies where the packet's size says; a request that does not fit is no request.
        const std::size_t start = packet.bodyOffset, length = static_cast<std::size_t>(std::max(packet.bodyLength, 0));
        if (start < sizeof packet || start + length > kLongestRequest)
            return;
        Bytes body(start - sizeof packet + length);
        if (!client.ReadExactly(body))
            return;
        packet.resultSize = 0;
        const std::optional<Bytes> result = ExtResourceData(packet, ByteView(body).subspan(start - sizeof packet));
        // The two slots are the server's own business.
        packet.bodyOffset = sizeof packet;
        packet.bodySlot = packet.resultSlot = 0;
        packet.resultSize = result ? static_cast<std::int32_t>(result->size()) : 0;
        Bytes answer = ToBytes(BytesOf(packet));
        if (result)
            answer.insert(answer.end(), result->begin(), result->end());
        if (!client.Write(answer))
            return;
    }
}

}  // namespace

void DataPipe::AddCommands(CommandTable& commands)
{
    commands[DATA_START_PIPE] = [this](const ResourceCommand&) {
        StartDataPipeThread();
        return CommandValue();
    };
}

bool DataPipe::StartDataPipeThread()
{
    const std::scoped_lock lock(m_mutex);
    if (!m_pipe)
        m_pipe = CVQLocalPipe::Listen(kName, Serve);
    return m_pipe != nullptr;
}

void DataPipe::StopDataPipeThread()
{
    std::unique_ptr<CVQLocalPipe> pipe;
    {
        const std::scoped_lock lock(m_mutex);
        pipe = std::move(m_pipe);
    }
}

}  // namespace tt::quotes
