#include "practice/ctp/Wire.h"

namespace tt::practice::ctp {

bool MessageReader::CheckSize(std::uint32_t size)
{
    if (size >= sizeof(MessageHead) && size <= kLargestMessage)
        return true;
    m_broken = true;
    m_brokenSize = size;
    return false;
}

bool MessageReader::Add(const void* data, int length)
{
    if (m_broken)
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(m_start));
    m_start = 0;
    m_pending.insert(m_pending.end(), bytes, bytes + length);
    // Every size that came is looked at, not the first alone: a bad one behind whole messages would otherwise
    // leave the stream waiting for bytes that no message ends with.
    for (std::size_t at = 0; at + sizeof(std::uint32_t) <= m_pending.size();) {
        std::uint32_t size = 0;
        std::memcpy(&size, m_pending.data() + at, sizeof size);
        if (!CheckSize(size))
            return false;
        at += size;
    }
    return true;
}

std::optional<Message> MessageReader::Next()
{
    // The whole messages before a bad size are still read.
    const ByteView rest = ByteView(m_pending).subspan(m_start);
    if (rest.size() < sizeof(MessageHead))
        return std::nullopt;
    Message message;
    std::memcpy(&message.head, rest.data(), sizeof message.head);
    if (message.head.size < sizeof(MessageHead) || message.head.size > kLargestMessage ||
        rest.size() < message.head.size)
        return std::nullopt;
    message.record = rest.subspan(sizeof(MessageHead), message.head.size - sizeof(MessageHead));
    m_start += message.head.size;
    return message;
}

}  // namespace tt::practice::ctp
