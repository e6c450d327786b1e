#pragma once

#include "base/Export.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace tt {

/// One argument of Format(), which knows its own type.
struct FormatArgument {
    enum class Kind : std::uint8_t { Signed, Unsigned, Real, Text };

    template <std::integral T>
    FormatArgument(T value)
        : kind(std::is_signed_v<T> ? Kind::Signed : Kind::Unsigned), wide(sizeof(T) > 4),
          integer(static_cast<std::int64_t>(value))
    {
    }
    template <class T, std::enable_if_t<std::is_enum_v<T>, int> = 0>
    FormatArgument(T value) : FormatArgument(static_cast<std::underlying_type_t<T>>(value))
    {
    }
    FormatArgument(double value) : kind(Kind::Real), real(value) {}
    FormatArgument(const char* value) : kind(Kind::Text), text(value ? value : "") {}
    template <class T, std::enable_if_t<std::is_class_v<T> && std::is_convertible_v<T, std::string_view>, int> = 0>
    FormatArgument(const T& value) : kind(Kind::Text), text(value)
    {
    }

    Kind kind;
    bool wide = false;  ///< an integer of 64 bits
    std::int64_t integer = 0;
    double real = 0;
    std::string_view text;
};

/// Format() with arguments gathered at run time.
TT_API std::string FormatList(std::string_view format, std::span<const FormatArgument> arguments);

/// printf for GBK texts that is safe with any format, also one that came from a file or a formula.
///
/// The argument's type decides its size, so "l", "ll" and "I64" are accepted and ignored, and a number suits every
/// number conversion. Widths count bytes; a precision never cuts a character in half. A conversion that is unknown
/// (%n), has no argument or has one of the wrong sort is left in the result as it was written.
template <class... Arguments>
std::string Format(std::string_view format, const Arguments&... arguments)
{
    const std::initializer_list<FormatArgument> list = {FormatArgument(arguments)...};
    return FormatList(format, {list.begin(), list.size()});
}

}  // namespace tt
