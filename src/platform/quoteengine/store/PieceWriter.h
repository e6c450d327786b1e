// Content for a file that is written without the engine's lock, and without copying the bulk of it first.
#pragma once

#include "base/Bytes.h"

#include <memory>

namespace tt::engine {

/// Bytes that their owner keeps in place for as long as they are held, however it goes on. They are taken and
/// dropped under the lock under which the owner changes.
struct SharedBytes {
    std::shared_ptr<const void> owner;
    ByteView bytes;
};

/// Builds content front to back, as ByteWriter does, but takes shared bytes as they lie.
class PieceWriter {
public:
    template <PlainRecord T>
    void Write(const T& value)
    {
        m_own.Write(value);
    }
    /// A copy, for what is small.
    void WriteSized(ByteView bytes) { m_own.WriteSized(bytes); }
    /// A 32-bit length, then the bytes, which stay where they are.
    void WriteSized(SharedBytes bytes);

    void WriteZeros(std::size_t count) { m_own.WriteZeros(count); }

    /// How many bytes have been written, shared ones included.
    std::size_t Size() const;
    /// The content, in order. It lasts as long as the writer does.
    std::vector<ByteView> Pieces() const;

private:
    struct Shared {
        std::size_t at;  ///< where they follow the own bytes
        SharedBytes bytes;
    };

    ByteWriter m_own;
    std::vector<Shared> m_shared;
};

}  // namespace tt::engine
