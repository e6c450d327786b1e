#pragma once

// A news index (".hni"): a head and one record for each news text of a news column.

#include "base/FixedText.h"
#include "frameworkapi/quoteengine/History.h"

namespace tt::feed {

struct NewsIndexHead {
    static constexpr std::string_view Banner = "澄岚新闻索引文件，澄岚信息技术有限公司版权所有.";
    static constexpr int kMostRecords = 3000;

    FixedText<48> banner = Banner;
    FixedText<16> empty;  ///< must stay empty
    std::array<std::uint32_t, 4> identity = kFileIdentity;
    std::int16_t count = 0;
    std::uint8_t reserved[14] = {};
};
static_assert(sizeof(NewsIndexHead) == 96 && offsetof(NewsIndexHead, count) == 80);

/// One news text.
struct VQNEWSINDEX_RECORD {
    std::int32_t date = 0;  ///< yyyymmdd; with the time, the check values of the text file
    std::int32_t time = 0;  ///< hhmmss
    std::int32_t size = 0;  ///< of the text file
    FixedText<32> file;     ///< relative to the news folder
    FixedText<12> codes;    ///< the securities it concerns
    FixedText<68> title;
};
static_assert(sizeof(VQNEWSINDEX_RECORD) == 124 && offsetof(VQNEWSINDEX_RECORD, title) == 56);

}  // namespace tt::feed
