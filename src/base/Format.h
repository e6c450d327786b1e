#pragma once

#include "base/Export.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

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

namespace format_detail {

template <std::size_t, class T>
using Each = T;

/// Overloads for as many arguments as the index sequence counts, and for every smaller count, which turn each
/// argument into a FormatArgument at the call and hand the format and the list to `Finish`.
template <class Finish, class Indices = std::make_index_sequence<16>>
struct Gather;

template <class Finish>
struct Gather<Finish, std::index_sequence<>> {
    auto operator()(std::string_view format) const { return Finish{}(format, {}); }
};

template <class Finish, std::size_t... Index>
struct Gather<Finish, std::index_sequence<Index...>> : Gather<Finish, std::make_index_sequence<sizeof...(Index) - 1>> {
    using Gather<Finish, std::make_index_sequence<sizeof...(Index) - 1>>::operator();

    auto operator()(std::string_view format, Each<Index, FormatArgument>... arguments) const
    {
        const FormatArgument list[] = {arguments...};
        return Finish{}(format, list);
    }
};

struct FormatText {
    std::string operator()(std::string_view format, std::span<const FormatArgument> arguments) const
    {
        return FormatList(format, arguments);
    }
};

}  // namespace format_detail

/// A function that takes its arguments as Format() does and hands them to `Finish`, with the format.
template <class Finish>
using FormatCall = format_detail::Gather<Finish>;

/// printf for GBK texts that is safe with any format, also one that came from a file or a formula.
///
/// The argument's type decides its size, so "l", "ll" and "I64" are accepted and ignored, and a number suits every
/// number conversion. Widths count bytes; a precision never cuts a character in half. A conversion that is unknown
/// (%n), has no argument or has one of the wrong sort is left in the result as it was written.
///
/// Each argument becomes a FormatArgument at the call: a number is copied there, so a field of a packed record is
/// never bound to a misaligned reference, while a text is seen where it lies. It takes up to 16 arguments.
inline constexpr FormatCall<format_detail::FormatText> Format;

}  // namespace tt
