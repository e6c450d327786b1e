/*
 * Expands a printf-style format against a list of typed arguments. FormatList() copies plain text
 * and, at each '%', has TakeConversion() read the flags, sizes and letter, then Convert() turn the
 * next argument into text. The Take helpers shorten the caller's view of the format or of the
 * arguments, so both advance together and the order of calls decides which argument goes where.
 * Only numbers reach fmt, through a format rebuilt in Printed().
 */
#include "base/Format.h"

#include "base/Text.h"

#include <algorithm>
#include <cmath>
#include <fmt/printf.h>
#include <optional>

namespace tt {
namespace {

using Kind = FormatArgument::Kind;
using Arguments = std::span<const FormatArgument>;

/// Keeps "%999999999d" from a damaged file from asking for a gigabyte.
constexpr int LargestWidth = 1024;

// A precision below 0 means none, whether it was not written or came negative through '*'.
struct Conversion {
    std::string flags;
    int width = 0;
    int precision = -1;
    char letter = 0;
};

bool Take(std::string_view& text, std::string_view start)
{
    if (!text.starts_with(start))
        return false;
    text.remove_prefix(start.size());
    return true;
}

std::string_view TakeAnyOf(std::string_view& text, std::string_view characters)
{
    const std::string_view taken = text.substr(0, text.find_first_not_of(characters));
    text.remove_prefix(taken.size());
    return taken;
}

const FormatArgument* TakeArgument(Arguments& arguments)
{
    if (arguments.empty())
        return nullptr;
    const FormatArgument* first = arguments.data();
    arguments = arguments.subspan(1);
    return first;
}

// A '*' uses up an argument, ahead of the value to convert: "%*d" with 5 and 42 prints 42 in a
// width of 5. With no argument left the size is 0.
int TakeSize(std::string_view& format, Arguments& arguments)
{
    if (!Take(format, "*"))
        return std::min(ToInt(TakeAnyOf(format, "0123456789")), LargestWidth);
    const FormatArgument* argument = TakeArgument(arguments);
    return argument ? static_cast<int>(std::clamp<std::int64_t>(argument->integer, -LargestWidth, LargestWidth)) : 0;
}

/// Reads what follows a '%'. The letter is 0 when no known conversion stands there.
Conversion TakeConversion(std::string_view& format, Arguments& arguments)
{
    Conversion conversion;
    conversion.flags = TakeAnyOf(format, "-+ #0");
    conversion.width = TakeSize(format, arguments);
    // A negative width from '*' means left-aligned, as in printf: -6 becomes the flag '-' and
    // width 6.
    if (conversion.width < 0) {
        conversion.flags += '-';
        conversion.width = -conversion.width;
    }
    if (Take(format, "."))
        conversion.precision = TakeSize(format, arguments);
    if (!Take(format, "I64"))
        TakeAnyOf(format, "hlLz");
    if (!format.empty() && std::string_view("diuxXocfFeEgGs").find(format.front()) != std::string_view::npos) {
        conversion.letter = format.front();
        format.remove_prefix(1);
    }
    return conversion;
}

std::string Padded(const Conversion& conversion, std::string_view text)
{
    // The difference is taken as int and held at 0, as a text longer than the width would
    // otherwise ask for a huge padding.
    const std::string padding(std::max(conversion.width - static_cast<int>(text.size()), 0), ' ');
    return conversion.flags.find('-') != std::string::npos ? std::string(text) + padding : padding + std::string(text);
}

template <class Number>
std::string Printed(const Conversion& conversion, Number number)
{
    std::string format = '%' + conversion.flags;
    if (conversion.width > 0)
        format += std::to_string(conversion.width);
    if (conversion.precision >= 0)
        format += '.' + std::to_string(conversion.precision);
    // Integers arrive here as 64 bits, so the size is written anew: "%5d" becomes "%5lld".
    if constexpr (std::is_integral_v<Number>)
        format += "ll";
    return fmt::sprintf(format + conversion.letter, number);
}

/// A real that rounds to nought at its precision prints without a sign: "-0.00" would tell of a loss, a fall or a
/// short position where there is none.
std::string PrintedReal(const Conversion& conversion, double number)
{
    std::string printed = Printed(conversion, number);
    // With "%.2f", -0.004 prints as "-0.00", which has no digit from 1 to 9, so 0.0 is printed
    // instead. Infinity has no such digit either and is kept out by isfinite().
    if (std::isfinite(number) && std::signbit(number) && printed.find_first_of("123456789") == std::string::npos)
        printed = Printed(conversion, 0.0);
    return printed;
}

std::int64_t AsInteger(const FormatArgument& argument)
{
    // Just below 2^63, so that the cast of a clamped real stays in range; clamping does not help a
    // NaN, which becomes 0.
    constexpr double Largest = 9.2e18;
    if (argument.kind != Kind::Real)
        return argument.integer;
    return std::isnan(argument.real) ? 0 : static_cast<std::int64_t>(std::clamp(argument.real, -Largest, Largest));
}

std::optional<std::string> Convert(const Conversion& conversion, const FormatArgument* argument)
{
    if (!argument || (conversion.letter == 's') != (argument->kind == Kind::Text))
        return std::nullopt;
    switch (conversion.letter) {
    case 's':
        return Padded(conversion,
                      conversion.precision < 0 ? argument->text : CutText(argument->text, conversion.precision));
    case 'c': return Padded(conversion, std::string(1, static_cast<char>(AsInteger(*argument))));
    case 'd':
    case 'i': return Printed(conversion, AsInteger(*argument));
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        const auto bits = static_cast<std::uint64_t>(AsInteger(*argument));
        // A narrow -1 is held sign-extended, so its upper half is masked off: "%x" gives ffffffff.
        return Printed(conversion, argument->wide || argument->kind == Kind::Real ? bits : bits & 0xFFFFFFFF);
    }
    default:
        return PrintedReal(conversion,
                           argument->kind == Kind::Real ? argument->real : static_cast<double>(argument->integer));
    }
}

}  // namespace

std::string FormatList(std::string_view format, Arguments arguments)
{
    std::string result;
    // '%' is never the second byte of a character, so a plain search is right.
    for (std::size_t percent; (percent = format.find('%')) != std::string_view::npos;) {
        result += format.substr(0, percent);
        const std::string_view written = format.substr(percent);
        format.remove_prefix(percent + 1);
        if (Take(format, "%")) {
            result += '%';
            continue;
        }
        const Conversion conversion = TakeConversion(format, arguments);
        const auto converted = conversion.letter ? Convert(conversion, TakeArgument(arguments)) : std::nullopt;
        // What was consumed is the difference of the two lengths: of "%5q", "q" is left, so "%5"
        // is copied and "q" follows as plain text.
        result += converted ? *converted : written.substr(0, written.size() - format.size());
    }
    return result += format;
}

}  // namespace tt
