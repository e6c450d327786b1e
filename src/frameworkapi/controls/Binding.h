#pragma once

#include "base/Export.h"
#include "base/FixedText.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace tt {

/// The address of a variable that a control edits: any number, flag, colour or enumeration.
/// The pointer's type decides how many bytes are written. Fields of packed records are fine.
class NumberRef {
public:
    NumberRef() = default;

    template <class T>
    requires std::is_arithmetic_v<T> || std::is_enum_v<T> NumberRef(T* field) : m_field(field)
    {
        if constexpr (std::is_enum_v<T>)
            UseType<std::underlying_type_t<T>>();
        else
            UseType<T>();
    }

    /// False while nothing is bound.
    explicit operator bool() const { return m_field != nullptr; }
    /// The variable's value; 0 when nothing is bound.
    double Get() const { return m_field ? m_read(m_field) : 0; }
    /// Stores the nearest value that the variable can hold.
    void Set(double value) const
    {
        if (m_field && !std::isnan(value))
            m_write(m_field, value);
    }
    /// Whether any bit of `mask` is set.
    bool HasBits(std::uint32_t mask) const { return (static_cast<std::int64_t>(Get()) & mask) != 0; }
    /// Sets or clears the bits of `mask`, the sign bit included.
    void SetBits(std::uint32_t mask, bool on) const
    {
        const auto bits = static_cast<std::int64_t>(Get());
        if (m_field)
            m_writeBits(m_field, on ? bits | mask : bits & ~std::int64_t{mask});
    }

private:
    template <class T>
    void UseType()
    {
        m_read = [](const void* field) {
            T value;
            std::memcpy(&value, field, sizeof value);
            return static_cast<double>(value);
        };
        m_write = [](void* field, double value) {
            constexpr T low = std::numeric_limits<T>::lowest();
            constexpr T high = std::numeric_limits<T>::max();
            if constexpr (std::is_integral_v<T>)
                value = std::round(value);
            const T stored = value <= static_cast<double>(low)    ? low
                             : value >= static_cast<double>(high) ? high
                                                                  : static_cast<T>(value);
            std::memcpy(field, &stored, sizeof stored);
        };
        m_writeBits = [](void* field, std::int64_t bits) {
            const T stored = static_cast<T>(bits);
            std::memcpy(field, &stored, sizeof stored);
        };
    }

    void* m_field = nullptr;
    double (*m_read)(const void*) = nullptr;
    void (*m_write)(void*, double) = nullptr;
    void (*m_writeBits)(void*, std::int64_t) = nullptr;
};

/// The address of a text that a control edits: a `std::string` or a `FixedText`.
class TextRef {
public:
    TextRef() = default;

    template <class T>
    requires std::is_class_v<T> && std::is_assignable_v<T&, std::string_view> &&(!std::is_const_v<T>)TextRef(T* field)
        : m_field(field),
          m_read([](const void* text) { return std::string(std::string_view(*static_cast<const T*>(text))); }),
          m_write([](void* text, std::string_view value) { *static_cast<T*>(text) = value; })
    {
    }

    /// False while nothing is bound.
    explicit operator bool() const { return m_field != nullptr; }
    /// The variable's text; empty when nothing is bound.
    std::string Get() const { return m_field ? m_read(m_field) : std::string(); }
    /// Stores the text; a `FixedText` keeps as many whole characters as fit.
    void Set(std::string_view value) const
    {
        if (m_field)
            m_write(m_field, value);
    }

private:
    void* m_field = nullptr;
    std::string (*m_read)(const void*) = nullptr;
    void (*m_write)(void*, std::string_view) = nullptr;
};

/// The value that an option button stands for: an integer or an enumerator.
struct OptionValue {
    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T> OptionValue(T option) : value(static_cast<double>(option)) {}

    double value;
};

/// The range and look of a number field.
struct TT_API VQPROPERTY_FORMAT {
    double minimum = 0;
    double maximum = 9999;
    int decimals = 0;
    double step = 1;

    /// The value as the field shows it.
    std::string Text(double value) const;
    /// The value rounded to `decimals` and brought into the range.
    double Limit(double value) const;
};

}  // namespace tt
