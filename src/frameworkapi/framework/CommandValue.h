#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace tt {

/// An argument or the answer of a command between plug-ins: a number or an address, whichever the command says.
class CommandValue {
public:
    constexpr CommandValue() = default;
    constexpr CommandValue(std::nullptr_t) {}

    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
    constexpr CommandValue(T number) : m_bits(static_cast<std::intptr_t>(number)) {}

    template <class T>
    CommandValue(T* address) : m_bits(reinterpret_cast<std::intptr_t>(address))
    {
    }

    /// The value as a number, an enumerator or a pointer: `As<std::uint32_t>()`, `As<const stock_hq*>()`.
    template <class T>
    T As() const
    {
        if constexpr (std::is_pointer_v<T>)
            return reinterpret_cast<T>(m_bits);
        else
            return static_cast<T>(m_bits);
    }

    /// The value as an `int`.
    constexpr int Int() const { return static_cast<int>(m_bits); }

    constexpr explicit operator bool() const { return m_bits != 0; }
    constexpr bool operator==(const CommandValue&) const = default;

private:
    std::intptr_t m_bits = 0;
};

}  // namespace tt
