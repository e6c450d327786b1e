#pragma once

// Bytes from a file or a peer are read through ByteReader. All stored and sent numbers are little-endian.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <ranges>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tt {

static_assert(std::endian::native == std::endian::little, "records are copied to and from files as they are");

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

template <class T>
concept PlainRecord = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> && !std::ranges::view<T>;

/// The bytes of one record.
template <PlainRecord T>
ByteView BytesOf(const T& record)
{
    return {reinterpret_cast<const std::uint8_t*>(&record), sizeof record};
}

template <PlainRecord T>
std::span<std::uint8_t> WritableBytesOf(T& record)
{
    return {reinterpret_cast<std::uint8_t*>(&record), sizeof record};
}

/// A number field of a record. Records are packed, so the field may lie unaligned, where reading it through the
/// member pointer would not be allowed.
template <class Record, class Owner, PlainRecord Field>
requires std::is_base_of_v<Owner, Record> Field ReadMember(const Record& record, Field Owner::*member)
{
    Field value;
    std::memcpy(static_cast<void*>(&value), &(record.*member), sizeof value);
    return value;
}

/// The bytes of all records of a vector or span, or of a string's characters.
template <std::ranges::contiguous_range Records>
ByteView BytesOfAll(const Records& records)
{
    using Record = std::ranges::range_value_t<Records>;
    static_assert(PlainRecord<Record>);
    return {reinterpret_cast<const std::uint8_t*>(std::ranges::data(records)),
            std::ranges::size(records) * sizeof(Record)};
}

inline std::string_view TextOf(ByteView bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

inline Bytes ToBytes(ByteView bytes)
{
    return {bytes.begin(), bytes.end()};
}

/// Reads front to back. A read past the end gives zeros or nothing and marks the reader as failed for good, so a
/// decoder reads all its fields and asks Ok() once.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : m_bytes(bytes) {}

    bool Ok() const { return !m_failed; }
    /// For a decoder that finds a value impossible.
    void Fail()
    {
        m_failed = true;
        m_position = m_bytes.size();
    }

    std::size_t Position() const { return m_position; }
    std::size_t Remaining() const { return m_bytes.size() - m_position; }
    bool AtEnd() const { return Remaining() == 0; }
    /// What has not been read yet.
    ByteView Rest() const { return m_bytes.subspan(m_position); }

    void Skip(std::size_t count) { ReadBytes(count); }
    void Seek(std::size_t position)
    {
        if (m_failed || position > m_bytes.size())
            Fail();
        else
            m_position = position;
    }

    ByteView ReadBytes(std::size_t count)
    {
        if (count > Remaining()) {
            Fail();
            return {};
        }
        m_position += count;
        return m_bytes.subspan(m_position - count, count);
    }

    template <PlainRecord T>
    T Read()
    {
        T value{};
        if (const ByteView bytes = ReadBytes(sizeof value); !bytes.empty())
            std::memcpy(static_cast<void*>(&value), bytes.data(), sizeof value);
        return value;
    }

    /// Reads over a record that is already there, such as one in a container; it is left as it was on a failure.
    template <PlainRecord T>
    void ReadInto(T& value)
    {
        if (const ByteView bytes = ReadBytes(sizeof value); !bytes.empty())
            std::memcpy(static_cast<void*>(&value), bytes.data(), sizeof value);
    }

    /// Checks `count` against what is there before anything is allocated.
    template <PlainRecord T>
    std::vector<T> ReadArray(std::size_t count)
    {
        if (count > Remaining() / sizeof(T)) {
            Fail();
            return {};
        }
        std::vector<T> values(count);
        if (count > 0)
            std::memcpy(static_cast<void*>(values.data()), ReadBytes(count * sizeof(T)).data(), count * sizeof(T));
        return values;
    }

    /// A zero-padded text field of `size` bytes.
    std::string_view ReadText(std::size_t size)
    {
        const std::string_view field = TextOf(ReadBytes(size));
        return field.substr(0, field.find('\0'));
    }

    /// What ByteWriter::WriteSized() wrote.
    ByteView ReadSized() { return ReadBytes(Read<std::uint32_t>()); }

private:
    ByteView m_bytes;
    std::size_t m_position = 0;
    bool m_failed = false;
};

/// Builds a packet or a file front to back.
class ByteWriter {
public:
    std::size_t Size() const { return m_bytes.size(); }
    ByteView View() const { return m_bytes; }
    Bytes Take() { return std::move(m_bytes); }

    void WriteBytes(ByteView bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void WriteZeros(std::size_t count) { m_bytes.resize(m_bytes.size() + count); }

    template <PlainRecord T>
    void Write(const T& value)
    {
        WriteBytes(BytesOf(value));
    }

    template <std::ranges::contiguous_range Records>
    void WriteArray(const Records& records)
    {
        WriteBytes(BytesOfAll(records));
    }

    /// A 32-bit length, then the bytes.
    void WriteSized(ByteView bytes)
    {
        Write(static_cast<std::uint32_t>(bytes.size()));
        WriteBytes(bytes);
    }

    /// Overwrites a value written earlier, such as a head whose length is known only at the end.
    template <PlainRecord T>
    void Patch(std::size_t position, const T& value)
    {
        std::ranges::copy(BytesOf(value), std::span(m_bytes).subspan(position, sizeof value).begin());
    }

private:
    Bytes m_bytes;
};

}  // namespace tt
