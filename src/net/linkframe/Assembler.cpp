#include "net/linkframe/Assembler.h"

namespace tt::linkframe {

std::optional<std::size_t> CCCEPacket::FrameLength(ByteView head)
{
    if (head.size() < sizeof(tagMSG_HEAD))
        return std::nullopt;
    ByteReader reader(head);
    return sizeof(tagMSG_HEAD) + std::size_t{reader.Read<tagMSG_HEAD>().length};
}

bool CCCEPacket::OnReceiveData(ByteView bytes)
{
    while (!bytes.empty()) {
        if (m_held.empty()) {
            // Whole frames are handed on where they lie, which is what a busy link mostly brings.
            const std::optional<std::size_t> length = FrameLength(bytes);
            if (length && *length > kMostFrameBytes)
                return false;
            if (length && *length <= bytes.size()) {
                OnPacket(bytes.first(*length));
                bytes = bytes.subspan(*length);
                continue;
            }
        }
        // The head first, then the rest of the frame that it announces.
        const std::size_t headMissing = sizeof(tagMSG_HEAD) - std::min(m_held.size(), sizeof(tagMSG_HEAD));
        std::size_t wanted = headMissing;
        if (headMissing == 0) {
            // Room for the whole frame at once, so that a large one arriving in pieces is copied only once.
            m_held.reserve(*FrameLength(m_held));
            wanted = *FrameLength(m_held) - m_held.size();
        }
        const std::size_t taken = std::min(wanted, bytes.size());
        m_held.insert(m_held.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(taken));
        bytes = bytes.subspan(taken);
        const std::optional<std::size_t> length = FrameLength(m_held);
        if (length && *length > kMostFrameBytes)
            return false;
        if (length && m_held.size() == *length) {
            OnPacket(m_held);
            m_held.clear();
        }
    }
    return true;
}

bool Greeting::Take(ByteView& bytes)
{
    const std::size_t taken = std::min(kGreetingBytes - m_count, bytes.size());
    std::copy_n(bytes.begin(), taken, m_bytes + m_count);
    m_count += taken;
    bytes = bytes.subspan(taken);
    return Complete();
}

}  // namespace tt::linkframe
