#pragma once

// libFuzzer expects clang's counters, but only GCC compiles our GBK literals. GCC calls a hook in each basic block;
// this library turns those calls into counters.

#include "base/Export.h"

#include <array>
#include <cstdint>

namespace tt::fuzz {

TT_API extern std::array<std::uint8_t, 1 << 16> blockCounters;

}  // namespace tt::fuzz
