#include "platform/quoteengine/store/PieceWriter.h"

namespace tt::engine {

void PieceWriter::WriteSized(SharedBytes bytes)
{
    m_own.Write(static_cast<std::uint32_t>(bytes.bytes.size()));
    if (!bytes.bytes.empty())
        m_shared.push_back({m_own.Size(), std::move(bytes)});
}

std::size_t PieceWriter::Size() const
{
    std::size_t size = m_own.Size();
    for (const Shared& shared : m_shared)
        size += shared.bytes.bytes.size();
    return size;
}

std::vector<ByteView> PieceWriter::Pieces() const
{
    std::vector<ByteView> pieces;
    const ByteView own = m_own.View();
    std::size_t from = 0;
    for (const Shared& shared : m_shared) {
        if (shared.at > from)
            pieces.push_back(own.subspan(from, shared.at - from));
        pieces.push_back(shared.bytes.bytes);
        from = shared.at;
    }
    if (own.size() > from)
        pieces.push_back(own.subspan(from));
    return pieces;
}

}  // namespace tt::engine
