#pragma once

#include <cstdint>
#include <string_view>

namespace tt::practice {

/// A small seeded random source. The standard distributions differ between libraries, and a seed
/// must give the same market everywhere.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : m_state(seed) {}

    /// An independent source for one purpose; this one is left as it is.
    Dice For(std::uint64_t purpose) const { return Dice(Mix(m_state ^ Mix(purpose + Stride))); }
    Dice For(std::string_view purpose) const
    {
        std::uint64_t key = 0;
        for (const unsigned char c : purpose)
            key = Mix(key + c);
        return For(key);
    }

    /// 64 random bits.
    std::uint64_t Bits() { return Mix(m_state += Stride); }
    /// A whole number from 0 to limit - 1.
    int Below(int limit) { return static_cast<int>((Bits() >> 32) * static_cast<std::uint64_t>(limit) >> 32); }
    /// A number from 0 up to, but not including, 1.
    double Unit() { return static_cast<double>(static_cast<std::int64_t>(Bits() >> 11)) * 0x1p-53; }
    /// A number between the two bounds.
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    /// True with the given probability.
    bool Chance(double probability) { return Unit() < probability; }

    /// Bell-shaped with mean 0 and deviation 1: the sum of four 16-bit draws.
    double Bell()
    {
        const std::uint64_t bits = Bits();
        const auto sum =
            static_cast<int>((bits & 0xFFFF) + (bits >> 16 & 0xFFFF) + (bits >> 32 & 0xFFFF) + (bits >> 48));
        return (sum - 131070) * (1.0 / 37837);
    }

    /// Positive with mean 1: mostly small and now and then large, as trade sizes are.
    double Skewed()
    {
        const double unit = Unit();
        const double fourth = unit * unit * unit * unit;
        return 0.8 * unit + 2 * fourth + 3.4 * fourth * fourth * fourth * fourth;
    }

private:
    static constexpr std::uint64_t Stride = 0x9E3779B97F4A7C15;

    static std::uint64_t Mix(std::uint64_t x)
    {
        x = (x ^ x >> 30) * 0xBF58476D1CE4E5B9;
        x = (x ^ x >> 27) * 0x94D049BB133111EB;
        return x ^ x >> 31;
    }

    std::uint64_t m_state;
};

}  // namespace tt::practice
