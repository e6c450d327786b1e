#pragma once

// The sending of a desk whose writer and poster a test may give in place of the program's.

#include "trading/core/api/FiledSending.h"

namespace tt::trading {

/// Through `write` and `post` when both are given; through the program's writer behind the window thread, and back to
/// the window thread, when either is empty.
inline FiledSending FilingThrough(const FiledSending::Writer& write, const FiledSending::Poster& post)
{
    if (write && post)
        return FiledSending(write, post);
    return FiledSending();
}

}  // namespace tt::trading
