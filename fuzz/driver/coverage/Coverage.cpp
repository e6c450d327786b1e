#include "Coverage.h"

namespace tt::fuzz {

alignas(4096) std::array<std::uint8_t, 1 << 16> blockCounters;

extern "C" TT_API void __wrap___sanitizer_cov_trace_pc()
{
    const auto block = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    ++blockCounters[(block >> 2 ^ block >> 18) % blockCounters.size()];
}

// GCC also reports floating-point comparisons, for which libFuzzer has no use.
extern "C" TT_API void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" TT_API void __sanitizer_cov_trace_cmpd(double, double) {}

}  // namespace tt::fuzz
