#pragma once

#include "base/Text.h"

#include <algorithm>
#include <compare>
#include <concepts>
#include <iosfwd>

namespace tt {

/// A text field of a record: exactly N bytes, zero-padded, trivially copyable.
/// A text of N bytes or more fills the field and has no terminator; it is cut between characters.
template <std::size_t N>
class FixedText {
public:
    constexpr FixedText() = default;
    constexpr FixedText(std::string_view text) { Assign(text); }
    constexpr FixedText(const char* text) { Assign(text ? text : ""); }
    FixedText(const std::string& text) { Assign(text); }
    template <std::size_t M>
    constexpr FixedText(const FixedText<M>& other)
    {
        Assign(other.view());
    }

    constexpr std::string_view view() const
    {
        // A short field, such as a market's, is measured in place: finding its end by a call cost more than its bytes.
        if constexpr (N <= 8) {
            std::size_t size = 0;
            while (size < N && m_bytes[size] != '\0')
                ++size;
            return {m_bytes, size};
        }
        return BoundedText(m_bytes, N);
    }
    constexpr operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }

    constexpr bool empty() const { return m_bytes[0] == '\0'; }
    constexpr std::size_t size() const { return view().size(); }
    static constexpr std::size_t capacity() { return N; }
    constexpr void clear() { Assign({}); }
    /// The raw bytes, which need not be terminated.
    constexpr char* data() { return m_bytes; }
    constexpr const char* data() const { return m_bytes; }
    constexpr char operator[](std::size_t index) const { return m_bytes[index]; }

    template <std::convertible_to<std::string_view> Text>
    constexpr bool operator==(const Text& other) const
    {
        return view() == std::string_view(other);
    }
    template <std::convertible_to<std::string_view> Text>
    constexpr std::strong_ordering operator<=>(const Text& other) const
    {
        return view() <=> std::string_view(other);
    }
    constexpr bool operator==(const FixedText& other) const { return view() == other.view(); }

    template <class Traits>
    friend std::basic_ostream<char, Traits>& operator<<(std::basic_ostream<char, Traits>& out, const FixedText& text)
    {
        return out << text.view();
    }

private:
    /// Cleared whole, which takes a few stores of the field's known size, and the text copied over: byte by byte,
    /// choosing between the text and the padding at each, it cost each field of each quote as much as the rest of its
    /// naming.
    constexpr void Assign(std::string_view text)
    {
        std::ranges::fill(m_bytes, '\0');
        std::ranges::copy(CutText(text, N), m_bytes);
    }

    char m_bytes[N] = {};
};

}  // namespace tt
