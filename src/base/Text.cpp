/*
 * Compares, searches, splits and parses GBK text. Loops that look for letters, separators or
 * matches step by CharLength(), so the second byte of a Chinese character is not mistaken for
 * ASCII. The case-blind tests come down to CompareNoCase(), the other searches to FindText(). The
 * Parse functions refuse a text with anything left over, while the To functions take its leading
 * number.
 */
#include "base/Text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tt {
namespace {

constexpr auto npos = std::string_view::npos;

constexpr char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr char AsciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string MapAscii(std::string_view text, char (*map)(char))
{
    std::string mapped(text);
    // Only the first byte of a character is mapped: a lead byte passes unchanged, and a trail byte
    // that looks like a letter is skipped.
    for (std::size_t i = 0; i < text.size(); i += CharLength(text, i))
        mapped[i] = map(text[i]);
    return mapped;
}

/// from_chars takes neither leading blanks nor a plus sign.
std::string_view NumberText(std::string_view text)
{
    text = Trim(text);
    // "+-5" keeps its plus, so that from_chars refuses it and does not read -5.
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    return text;
}

template <class Number>
std::optional<Number> ParseWhole(std::string_view text)
{
    text = NumberText(text);
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

std::vector<std::string_view> Characters(std::string_view text)
{
    std::vector<std::string_view> characters;
    for (std::size_t i = 0; i < text.size(); i += characters.back().size())
        characters.push_back(text.substr(i, CharLength(text, i)));
    return characters;
}

std::string ToUpper(std::string_view text)
{
    return MapAscii(text, AsciiUpper);
}

std::string ToLower(std::string_view text)
{
    return MapAscii(text, AsciiLower);
}

int CompareNoCase(std::string_view left, std::string_view right)
{
    std::size_t nextCharacter = 0;
    // Character starts are taken from the left text alone. They hold for the right one too, since
    // the loop goes on only while the bytes so far agree but for case. Trail bytes are compared
    // unfolded: there 'A' and 'a' make different characters.
    for (std::size_t i = 0; i < std::min(left.size(), right.size()); ++i) {
        const bool startsCharacter = i == nextCharacter;
        if (startsCharacter)
            nextCharacter += CharLength(left, i);
        const auto a = static_cast<unsigned char>(startsCharacter ? AsciiLower(left[i]) : left[i]);
        const auto b = static_cast<unsigned char>(startsCharacter ? AsciiLower(right[i]) : right[i]);
        if (a != b)
            return a - b;
    }
    return (left.size() > right.size()) - (left.size() < right.size());
}

bool EqualsNoCase(std::string_view left, std::string_view right)
{
    return left.size() == right.size() && CompareNoCase(left, right) == 0;
}

bool StartsWithNoCase(std::string_view text, std::string_view start)
{
    return EqualsNoCase(CutText(text, start.size()), start);
}

bool EndsWithNoCase(std::string_view text, std::string_view end)
{
    // Where the ending would begin inside a character, the cut falls short of it, so the rest is
    // longer than `end` and does not match.
    return text.size() >= end.size() && EqualsNoCase(text.substr(CutText(text, text.size() - end.size()).size()), end);
}

std::size_t FindText(std::string_view text, std::string_view wanted, std::size_t from)
{
    std::size_t character = from;
    for (std::size_t hit = text.find(wanted, from); hit != npos; hit = text.find(wanted, character)) {
        // A hit that this walk steps over lies inside a character, and the search resumes behind
        // it. With '\' wanted in the bytes 81 5C 5C, the hit at 1 is passed and the one at 2
        // returned.
        while (character < hit)
            character += CharLength(text, character);
        if (character == hit)
            return hit;
    }
    return npos;
}

std::size_t FindLastText(std::string_view text, std::string_view wanted)
{
    std::size_t last = npos;
    // Steps one character past each hit, so overlapping matches count: "aa" in "aaa" is found at
    // 1.
    for (std::size_t hit = FindText(text, wanted); hit != npos;
         hit = FindText(text, wanted, hit + CharLength(text, hit)))
        last = hit;
    return last;
}

bool ContainsText(std::string_view text, std::string_view wanted)
{
    return FindText(text, wanted) != npos;
}

std::string ReplaceAll(std::string_view text, std::string_view wanted, std::string_view replacement)
{
    std::string replaced;
    // An empty `wanted` would match at 0 forever. Replacements are not searched again, so turning
    // "a" into "aa" ends.
    for (std::size_t hit; !wanted.empty() && (hit = FindText(text, wanted)) != npos;) {
        replaced.append(text.substr(0, hit)).append(replacement);
        text.remove_prefix(hit + wanted.size());
    }
    return replaced.append(text);
}

std::vector<std::string_view> Split(std::string_view text, std::string_view separators, EmptyPieces empty)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    // The end of the text closes the last piece as a separator would: "a,,b" gives "a" and "b",
    // with an empty piece between them under Keep. An empty text gives one empty piece under Keep,
    // else none.
    for (std::size_t i = 0; i <= text.size(); i += CharLength(text, i)) {
        if (i < text.size() && separators.find(text[i]) == npos)
            continue;
        if (i > start || empty == EmptyPieces::Keep)
            pieces.push_back(text.substr(start, i - start));
        start = i + 1;
    }
    return pieces;
}

std::string_view Trim(std::string_view text)
{
    constexpr std::string_view Blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(Blanks);
    return first == npos ? text.substr(0, 0) : text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

bool IsDigits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == npos;
}

std::optional<std::int64_t> ParseInt(std::string_view text)
{
    return ParseWhole<std::int64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text)
{
    const auto value = ParseWhole<double>(text);
    // from_chars also reads "inf" and "nan", which are refused here.
    return value && std::isfinite(*value) ? value : std::nullopt;
}

int ToInt(std::string_view text)
{
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(ToInt64(text), Limits::min(), Limits::max()));
}

std::int64_t ToInt64(std::string_view text)
{
    using Limits = std::numeric_limits<std::int64_t>;
    text = NumberText(text);
    std::int64_t value = 0;
    // Out of range, from_chars leaves `value` at 0, so the sign picks the limit.
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        return text.starts_with('-') ? Limits::min() : Limits::max();
    return value;
}

double ToDouble(std::string_view text)
{
    text = NumberText(text);
    double value = 0;
    // A failed read leaves the 0 in place: "1e999" gives 0 and is not clamped.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return std::isfinite(value) ? value : 0;
}

}  // namespace tt
