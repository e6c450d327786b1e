#pragma once

// Every char text in the program is GBK. The second byte of a Chinese character can be a letter, '\', '{', '|' or
// '}', so texts are searched, cut and case-folded with these functions, never byte by byte.

#include "base/Export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tt {

/// Conversions at the program's edge. What cannot be converted becomes '?'.
TT_API std::string ToUtf8(std::string_view gbk);
TT_API std::string FromUtf8(std::string_view utf8);
TT_API std::u16string ToUtf16(std::string_view gbk);
TT_API std::string FromUtf16(std::u16string_view utf16);
TT_API std::string ToBig5(std::string_view gbk);
TT_API std::string FromBig5(std::string_view big5);
/// Whether the bytes are UTF-8 and hold a character beyond ASCII, as a file that an editor saved in UTF-8. GBK's
/// Chinese is seldom valid UTF-8, while UTF-8's Chinese often passes for GBK: this is the test that tells them apart.
TT_API bool IsUtf8BeyondAscii(std::string_view bytes);
/// Whether the bytes are text in GBK (or GB18030): no control character but tab and line ends, every lead byte with
/// its trail.
TT_API bool IsGbkText(std::string_view bytes);

constexpr bool IsLeadByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0x81 && value <= 0xFE;
}

/// The bytes of the character that starts at `position`: 1, 2, or 4 for the rare ones beyond GBK.
constexpr std::size_t CharLength(std::string_view text, std::size_t position = 0)
{
    if (position + 1 >= text.size() || !IsLeadByte(text[position]))
        return 1;
    const char second = text[position + 1];
    if (second >= '0' && second <= '9' && position + 3 < text.size() && IsLeadByte(text[position + 2]))
        return 4;
    return static_cast<unsigned char>(second) >= 0x40 ? 2 : 1;
}

/// The longest start of `text` that has whole characters and at most `maxBytes` bytes.
constexpr std::string_view CutText(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    std::size_t end = 0;
    while (end + CharLength(text, end) <= maxBytes)
        end += CharLength(text, end);
    return text.substr(0, end);
}

/// The text in a field of `size` bytes, which has no terminator when it is full.
constexpr std::string_view BoundedText(const char* field, std::size_t size)
{
    const std::string_view whole(field, size);
    return whole.substr(0, whole.find('\0'));
}

/// One view per character.
TT_API std::vector<std::string_view> Characters(std::string_view text);

TT_API std::string ToUpper(std::string_view text);
TT_API std::string ToLower(std::string_view text);
/// Negative, zero or positive, like strcmp.
TT_API int CompareNoCase(std::string_view left, std::string_view right);
TT_API bool EqualsNoCase(std::string_view left, std::string_view right);
TT_API bool StartsWithNoCase(std::string_view text, std::string_view start);
TT_API bool EndsWithNoCase(std::string_view text, std::string_view end);

/// The position of a match that starts on a character, or npos. `from` must be the start of a character.
TT_API std::size_t FindText(std::string_view text, std::string_view wanted, std::size_t from = 0);
TT_API std::size_t FindLastText(std::string_view text, std::string_view wanted);
TT_API bool ContainsText(std::string_view text, std::string_view wanted);
TT_API std::string ReplaceAll(std::string_view text, std::string_view wanted, std::string_view replacement);

enum class EmptyPieces { Keep, Skip };
/// Splits at each of the ASCII characters in `separators`.
TT_API std::vector<std::string_view> Split(std::string_view text, std::string_view separators,
                                           EmptyPieces empty = EmptyPieces::Skip);

template <class Texts>
std::string Join(const Texts& texts, std::string_view separator)
{
    std::string joined;
    std::string_view gap;
    for (const auto& text : texts) {
        joined.append(gap).append(std::string_view(text));
        gap = separator;
    }
    return joined;
}

/// Without blanks, tabs and line ends at either end.
TT_API std::string_view Trim(std::string_view text);
/// True for one or more ASCII digits and nothing else.
TT_API bool IsDigits(std::string_view text);

/// The number that the whole text is, blanks around it aside.
TT_API std::optional<std::int64_t> ParseInt(std::string_view text);
TT_API std::optional<double> ParseDouble(std::string_view text);
/// The number that the text starts with, else 0. An integer out of range is clamped.
TT_API int ToInt(std::string_view text);
TT_API std::int64_t ToInt64(std::string_view text);
TT_API double ToDouble(std::string_view text);

}  // namespace tt
