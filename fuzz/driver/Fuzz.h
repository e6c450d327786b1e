#pragma once

// A fuzz target is one source file that defines these two functions. It runs on an empty data root.

#include "base/Bytes.h"

namespace tt::fuzz {

/// Well-formed inputs from which the mutations start.
std::vector<Bytes> Seeds();
/// Feeds one input to the code under test, which must neither crash nor hang.
void Run(ByteView input);

}  // namespace tt::fuzz
