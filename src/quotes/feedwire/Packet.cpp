/*
 * Wraps bodies in a packet head and cuts a byte stream back into packets. Bytes go in through
 * Append, and Next is called until it returns nothing.
 */
#include "quotes/feedwire/api/Packet.h"

namespace tt::feed {

std::optional<Packet> ReadPacket(ByteView message)
{
    const auto head = ReadRecord<VQTELEPACKET_HEAD>(message);
    // The head may be longer than the known struct; the body starts where headLength says.
    if (head.headLength < sizeof head || head.headLength > message.size() || head.totalLength != message.size())
        return std::nullopt;
    return Packet{head, message.subspan(head.headLength)};
}

Bytes MakePacket(VQTELEPACKET_HEAD head, ByteView body)
{
    head.headLength = sizeof head;
    head.totalLength = static_cast<std::uint32_t>(sizeof head + body.size());
    return MakeBody(head, body);
}

void PacketSplitter::Append(ByteView bytes)
{
    if (m_broken)
        return;
    // Used bytes are dropped here and not in Next, so the buffer stays put while packets are taken
    // from it.
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_start));
    m_start = 0;
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
}

std::optional<Packet> PacketSplitter::Next()
{
    const ByteView waiting = ByteView(m_bytes).subspan(m_start);
    if (m_broken || waiting.size() < sizeof(VQTELEPACKET_HEAD))
        return std::nullopt;
    const std::size_t length = ReadRecord<VQTELEPACKET_HEAD>(waiting).totalLength;
    // An excessive length breaks the stream for good, instead of having it wait and collect bytes.
    m_broken = length > LongestMessage;
    if (m_broken || waiting.size() < length)
        return std::nullopt;
    m_start += length;
    const auto packet = ReadPacket(waiting.first(length));
    // A length too small for a head, even 0, fails in ReadPacket and ends the stream too.
    m_broken = !packet;
    return packet;
}

}  // namespace tt::feed
