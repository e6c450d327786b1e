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

#pragma pack(push, 1)
/// An entry of the directory table: the folder that the records of a kind name their files in.
struct TitleDirEntry {
    std::uint32_t id = 0;
    FixedText<80> folder;  ///< ends in a backslash
};
static_assert(sizeof(TitleDirEntry) == 84);

/// One title. Records are sorted by their stamp, the place in the server's stream of titles.
struct TitleRecord {
    std::int32_t stampDate = 0, stampTime = 0, serial = 0;
    std::uint32_t checksum = 0;  ///< CRC-32 of all that follows
    std::int32_t date = 0, time = 0;
    FixedText<64> title;
    FixedText<12> file;  ///< in the folder of the directory entry `folder`
    std::int32_t values[4] = {};
    std::int16_t value5 = 0;
    FixedText<16> text1;
    FixedText<18> text2;
    std::int32_t ref = 0;
    std::int32_t textOffset = 0, textLength = 0;
    std::uint8_t flag1 = 0, flag2 = 0, kind = 0, flag3 = 0;
    std::int16_t typeCode = 0;
    std::uint8_t reserved[2] = {};
    std::uint32_t folder = 0;  ///< the id of a directory entry
};
#pragma pack(pop)
static_assert(sizeof(TitleRecord) == 176 && offsetof(TitleRecord, file) == 88 && offsetof(TitleRecord, text1) == 118 &&
              offsetof(TitleRecord, textOffset) == 156 && offsetof(TitleRecord, folder) == 172);

}  // namespace tt::feed
