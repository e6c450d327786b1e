#include "Coverage.h"

namespace tt::fuzz {

alignas(4096) std::array<std::uint8_t, 1 << 16> blockCounters;

extern "C" TT_API void __wrap___sanitizer_cov_trace_pc()
{
    const auto block = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    ++blockCounters[(block >> 2 ^ block >> 18) % blockCounters.size()];
}

}  // namespace tt::fuzz
