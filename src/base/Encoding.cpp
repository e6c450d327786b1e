/*
 * Converts text between GB18030 and UTF-8, UTF-16 or Big5, and tells by their bytes whether a text
 * can be UTF-8 or GBK. Each conversion goes through a `Converter` that its thread opens on the
 * first call and keeps for later ones. Input that cannot be converted gives '?' instead of an
 * error, so callers get a text in either case. The two tests convert nothing: they walk the bytes
 * sequence by sequence and stop at the first that does not fit.
 */
#include "base/Text.h"

#include <algorithm>
#include <iconv.h>
#include <utility>

namespace tt {
namespace {

/// One direction of iconv. A descriptor has state, so each thread keeps its own.
template <class From, class To>
class Converter {
public:
    // `iconv_open` takes the target first, the reverse of the order here.
    Converter(const char* from, const char* to) : m_descriptor(iconv_open(to, from)) {}
    Converter(const Converter&) = delete;
    ~Converter() { iconv_close(m_descriptor); }

    std::basic_string<To> operator()(std::basic_string_view<From> text) const
    {
        // The cast matters where char is signed: 0xD6 would be negative there and pass as ASCII.
        // Empty text also returns here.
        if (std::ranges::all_of(text, [](From unit) { return static_cast<std::make_unsigned_t<From>>(unit) < 0x80; }))
            return {text.begin(), text.end()};

        // Enough for the widest case, a UTF-16 unit that becomes four bytes of GB18030, so the
        // loop below never runs out of room. Two bytes of GBK get room for 8 bytes of UTF-8; if
        // they make 3, `outLeft` ends at 5 and the text is cut to 8 - 5 = 3.
        constexpr std::size_t MostUnitsPerUnit = 4;
        std::basic_string<To> converted(text.size() * MostUnitsPerUnit, To());
        auto* in = const_cast<char*>(reinterpret_cast<const char*>(text.data()));
        auto* out = reinterpret_cast<char*>(converted.data());
        std::size_t inLeft = text.size() * sizeof(From);
        std::size_t outLeft = converted.size() * sizeof(To);
        // iconv stops at input that is invalid, incomplete or missing from the target. One '?'
        // then stands for one input unit, and conversion resumes after it: 'A' and a lone lead
        // byte at the end give "A?". Pointers and counts must move together.
        while (iconv(m_descriptor, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1) && inLeft > 0) {
            converted[converted.size() - outLeft / sizeof(To)] = '?';
            out += sizeof(To);
            outLeft -= sizeof(To);
            in += sizeof(From);
            inLeft -= sizeof(From);
        }
        converted.resize(converted.size() - outLeft / sizeof(To));
        return converted;
    }

private:
    iconv_t m_descriptor;
};

constexpr const char* Gbk = "GB18030";

}  // namespace

std::string ToUtf8(std::string_view gbk)
{
    thread_local const Converter<char, char> convert(Gbk, "UTF-8");
    return convert(gbk);
}

std::string FromUtf8(std::string_view utf8)
{
    thread_local const Converter<char, char> convert("UTF-8", Gbk);
    return convert(utf8);
}

// False for plain ASCII and for empty text, which do not tell UTF-8 from GBK.
bool IsUtf8BeyondAscii(std::string_view bytes)
{
    bool beyond = false;
    for (std::size_t at = 0; at < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        // The lead byte gives the length and the least value that the sequence may stand for (no overlong forms).
        const auto [length, least] = lead < 0x80   ? std::pair(1, 0u)
                                     : lead < 0xC2 ? std::pair(0, 0u)
                                     : lead < 0xE0 ? std::pair(2, 0x80u)
                                     : lead < 0xF0 ? std::pair(3, 0x800u)
                                     : lead < 0xF5 ? std::pair(4, 0x10000u)
                                                   : std::pair(0, 0u);
        if (length == 0 || at + length > bytes.size())
            return false;
        // Keeps the lead byte's payload bits. E4 B8 AD has length 3, so the mask is 0x0F and the
        // value grows from 0x4 over 0x138 to 0x4E2D.
        unsigned value = length == 1 ? lead : lead & (0xFFu >> (length + 1));
        for (int n = 1; n < length; ++n) {
            const auto next = static_cast<unsigned char>(bytes[at + n]);
            if ((next & 0xC0) != 0x80)
                return false;
            value = value << 6 | (next & 0x3F);
        }
        // Surrogates and values past the end of Unicode can have well-formed bytes, so only the
        // finished value shows them.
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        beyond = beyond || length > 1;
        at += length;
    }
    return beyond;
}

bool IsGbkText(std::string_view bytes)
{
    // Steps by whole characters, so a trail byte is not tested as if it were a character of its
    // own.
    for (std::size_t at = 0; at < bytes.size(); at += CharLength(bytes, at)) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        if ((byte < 0x20 && byte != '\t' && byte != '\r' && byte != '\n') || byte == 0x7F || byte == 0x80 ||
            byte == 0xFF)
            return false;
        if (IsLeadByte(bytes[at]) && CharLength(bytes, at) == 1)
            return false;  // a lead byte without its trail
    }
    return true;
}

std::u16string ToUtf16(std::string_view gbk)
{
    thread_local const Converter<char, char16_t> convert(Gbk, "UTF-16LE");
    return convert(gbk);
}

std::string FromUtf16(std::u16string_view utf16)
{
    thread_local const Converter<char16_t, char> convert("UTF-16LE", Gbk);
    return convert(utf16);
}

std::string ToBig5(std::string_view gbk)
{
    // Character by character, so that one that Big5 lacks does not put the rest out of step.
    thread_local const Converter<char16_t, char> convert("UTF-16LE", "BIG5");
    return convert(ToUtf16(gbk));
}

std::string FromBig5(std::string_view big5)
{
    thread_local const Converter<char, char> convert("BIG5", Gbk);
    return convert(big5);
}

}  // namespace tt
