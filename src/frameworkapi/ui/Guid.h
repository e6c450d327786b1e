#pragma once

#include "base/Export.h"

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tt {

#pragma pack(push, 1)
/// A 16-byte unique id, as documents and packets store it.
struct GUID {
    std::uint32_t Data1 = 0;
    std::uint16_t Data2 = 0;
    std::uint16_t Data3 = 0;
    std::array<std::uint8_t, 8> Data4 = {};

    auto operator<=>(const GUID&) const = default;
    /// Whether every byte is zero.
    constexpr bool IsNull() const { return *this == GUID{}; }
};
#pragma pack(pop)
static_assert(sizeof(GUID) == 16);

/// A new random id.
TT_API GUID UuidCreate();
/// The id as "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx", in lower case.
TT_API std::string UuidToString(const GUID& id);
/// Reads that form, with or without braces.
TT_API std::optional<GUID> UuidFromString(std::string_view text);

}  // namespace tt
