#pragma once

#include "base/Bytes.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tt::engine {

/// The bytes of one day stream, which only grow until the day is cleared.
///
/// A short stream lies in a slot of the page file (StreamSlots), which it changes for the next larger as it fills
/// it, or, where there is none, on the heap, where it grows by an eighth. A long one has pages of its own: they grow
/// where they lie, or are moved by the system without a copy, and go back to it when the stream is freed. Its room
/// beyond the bytes is never touched, so it takes no memory, and a long stream that grows leaves no holes behind on the
/// heap.
///
/// A long stream's pages are a stretch of a nameless file beside the data, mapped in privately (PageFile): it writes
/// into memory of its own, and as it fills a page hands those before to the file, on a worker, which then lie in the
/// system's file cache, are written out when memory is short, and are read back when touched. So a day's streams take
/// about a page each of the program's own memory, and readers see no difference. A page handed to the file is never
/// written again: a change before it moves the stream's bytes. Where no such file can be made, the pages are plain
/// memory; where the disk has no room, they stay the stream's own.
///
/// A stream read from the saved day may instead be lent the bytes where the file lies in memory, until it first
/// changes: most of a day's streams are read at the start, and many never change again.
class StreamBytes {
public:
    StreamBytes() = default;
    explicit StreamBytes(ByteView bytes);
    /// Lends `bytes`, which `lender` keeps where they are and unchanged.
    StreamBytes(ByteView bytes, std::shared_ptr<const void> lender);
    StreamBytes(const StreamBytes&) = delete;
    StreamBytes& operator=(const StreamBytes&) = delete;
    ~StreamBytes();

    ByteView View() const { return {m_data, m_size}; }
    std::size_t Size() const { return m_size; }
    /// How many bytes fit without a move.
    std::size_t Room() const { return m_room; }
    /// What the bytes take in the program's own memory, with the room that they were given (in the file, the page made
    /// writable ahead of them).
    std::size_t Held() const;
    /// Whether reading the bytes may wait for the disk: the full pages of a stream in the page file are given to the
    /// file cache, which writes them out when memory is short, and lent bytes lie in a file.
    bool MayWaitForDisk() const { return m_filing > 0 || m_lender; }
    /// How many bytes from the start may have to be read back from the disk: those handed to the file, or all that are
    /// lent.
    std::size_t OnDisk() const { return m_lender ? m_size : std::min(m_filing, m_size); }
    /// Whether cutting the bytes to `size` moves those before it into room of their own, which reads them all.
    bool MovesWhenCutTo(std::size_t size) const { return m_lender || size < m_filing; }
    /// The page of the page file that the next byte goes to; null outside it.
    std::uint8_t* NextPage() const;
    /// Adds the pages of the page file that the bytes from `from` to `to` would be written to in place.
    void PagesBetween(std::size_t from, std::size_t to, std::vector<std::uint8_t*>& pages) const;

    /// Makes room for at least `size` bytes in all.
    void Reserve(std::size_t size);
    /// Cuts the bytes, or adds zeros. Cut into the pages handed to the file, the rest moves.
    void Resize(std::size_t size);
    void Append(ByteView bytes);
    /// Adds `size` bytes for the caller to fill, and gives them. A caller that keeps fewer of them (Resize) then has
    /// the next page readied for an append as long as what it kept.
    std::span<std::uint8_t> Extend(std::size_t size);
    /// Has the page after the last one read into the file cache at once, and made writable, ahead of the stream, once
    /// another append of `appended` bytes, as long as the last, may reach it: a page made ready sooner would be memory
    /// that no byte uses, for many of a day's streams at once.
    void ReadyNextPage(std::size_t appended);

private:
    /// Copies lent bytes into room of its own, of at least `size` bytes.
    void TakeOver(std::size_t size);
    void ReserveOnHeap(std::size_t size);
    /// False when there is no slot for `size` bytes.
    bool ReserveInSlot(std::size_t size);
    /// Gives back the slot or the block of the heap that a short stream's bytes lay in.
    void LetGoOfShortBytes();
    /// False when the system has no more mappings to give.
    bool ReserveInPages(std::size_t size);
    /// False when the stream is too long for a stretch of the file, or there is no file.
    bool ReserveInFile(std::size_t size);
    /// Hands the whole pages before the last one to the file.
    void FileFullPages();
    /// Moves the first `size` bytes into room of their own, and lets go of the rest.
    void MoveOut(std::size_t size);
    void Swap(StreamBytes& other) noexcept;
    void FreePages();

    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_room = 0;
    bool m_paged = false;
    /// Whether the bytes of a short stream lie in a slot of the page file rather than on the heap.
    bool m_slotted = false;
    /// Where the pages lie in the file, or -1 when they are plain memory.
    std::int64_t m_fileOffset = -1;
    /// The pages before this are handed to the file, and never written again.
    std::size_t m_filing = 0;
    /// The pages before this were written, or made writable ahead of the stream.
    std::size_t m_readied = 0;
    /// The pages before this were written, or read into the file cache ahead of the stream.
    std::size_t m_cached = 0;
    /// Set while the bytes are lent; they must not be written then.
    std::shared_ptr<const void> m_lender;
};

}  // namespace tt::engine
