#pragma once

#include "base/FixedText.h"
#include "frameworkapi/quoteengine/History.h"

namespace tt::feed {

/// The head of a title file; a directory table and the records follow.
struct TitleFileHead {
    static constexpr std::string_view Banner = "澄岚KRV标题文件";

    FixedText<32> banner = Banner;
    std::array<std::uint32_t, 4> identity = kFileIdentity;
    std::uint32_t directoryOffset = 108;
    std::uint32_t headLength = 108;
    std::uint32_t recordSize = 0;
    std::uint32_t recordCount = 0;
    std::array<std::int32_t, 4> firstStamp{}, lastStamp{};
    std::uint32_t directoryCount = 0;
    std::uint32_t directoryCapacity = 0;
    std::uint32_t directoryEntrySize = 84;
};
static_assert(sizeof(TitleFileHead) == 108);

}  // namespace tt::feed
