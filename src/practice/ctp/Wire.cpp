#include "practice/ctp/Wire.h"

namespace tt::practice::ctp {

bool MessageReader::Add(const void* data, int length)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(m_start));
    m_start = 0;
    m_pending.insert(m_pending.end(), bytes, bytes + length);
    if (m_pending.size() < sizeof(std::uint32_t))
        return true;
    std::uint32_t size = 0;
    std::memcpy(&size, m_pending.data(), sizeof size);
    return size >= sizeof(MessageHead) && size <= kLargestMessage;
}

std::optional<Message> MessageReader::Next()
{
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
