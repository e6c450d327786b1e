#pragma once

// The records of the delivered class files that are written out for other systems; docs/classes.md describes the
// files.

#include "base/FixedText.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "quotes/hub/classes/model/ClassInfo.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tt::quotes {

/// The head of each ".dos" table.
struct BlockFileHead {
    std::int32_t reserved[2] = {};
    FixedText<4> market;
    std::int32_t count = 0;
    std::int32_t recordSize = 0;
    std::int32_t dividendSize = 0;
    std::int32_t headSize = 32;
    std::int32_t dividendOffset = 0;
};
static_assert(sizeof(BlockFileHead) == 32);

/// A block, in "vqclass.dos".
struct BlockRecord {
    std::uint16_t id = 0;
    std::uint16_t level = 0;
    FixedText<36> name;
    std::int32_t reserved = 0;
    FixedText<8> code;
    std::int32_t reserved2 = 0;
    GUID document;
    std::int32_t position = 0;
    std::int32_t reserved3 = 0;
};
static_assert(sizeof(BlockRecord) == 80 && offsetof(BlockRecord, document) == 56);

/// A block index, in "hzclass.dos".
struct BlockIndexRecord {
    std::int32_t blockId = -1;
    std::uint8_t level = 0;
    std::uint8_t isGroup = 0;
    FixedText<37> name;
    std::uint8_t reserved = 0;
    FixedText<12> code;
    GUID document;
    std::int32_t position = 0;
    std::uint32_t markets = 0;
};
static_assert(sizeof(BlockIndexRecord) == 80 && offsetof(BlockIndexRecord, code) == 44);

/// A security's dividend records and blocks, in "fpfa_<market>.dos".
struct VQINDEX_fpfaIndex_DOS {
    FixedText<6> code;
    std::uint8_t reserved[2] = {};
    std::int32_t firstDividend = 0;
    std::int32_t dividendCount = 0;
    std::array<std::uint16_t, 24> blockIds{};
};
static_assert(sizeof(VQINDEX_fpfaIndex_DOS) == 64);

/// The head of "vqclass.linuxsyc"; the deflated body follows.
struct LinuxFileHead {
    FixedText<32> magic = "澄岚证券分类文件(Linux)";
    GUID format{0x54544C43, 1};
    std::int32_t headSize = 84;
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::int32_t documentCount = 0;
    std::uint32_t bodySize = 0;
    std::uint32_t packedSize = 0;
    std::uint32_t bodyChecksum = 0;
    std::uint32_t packedChecksum = 0;
    std::int32_t reserved = 0;
};
static_assert(sizeof(LinuxFileHead) == 84 && offsetof(LinuxFileHead, headSize) == 48);

/// A document of the body.
struct LinuxDocument {
    FixedText<64> name;
    FixedText<64> fileName;
    GUID id;
    std::int32_t reserved[4] = {};
    std::int32_t classCount = 0;
    std::int32_t classesOffset = 0;
};
static_assert(sizeof(LinuxDocument) == 168);

/// A class of a document.
struct LinuxClass {
    FixedText<16> code;
    FixedText<64> name;
    std::int32_t kind = 0;
    std::int32_t level = 0;
    ClassType type;
    std::int32_t reserved = 0;
    std::int32_t codeCount = 0;
    std::int32_t reserved2 = 0;
    std::int32_t indexCount = 0;
    std::int32_t reserved3 = 0;
};
static_assert(sizeof(LinuxClass) == 140 && offsetof(LinuxClass, codeCount) == 124);

/// A member security of a class.
struct LinuxCode {
    FixedText<4> market;
    FixedText<8> code;
};

/// An index of a class.
struct LinuxIndex {
    FixedText<18> name;
    FixedText<14> code;
    ClassType source;
};
static_assert(sizeof(LinuxCode) == 12 && sizeof(LinuxIndex) == 64);

}  // namespace tt::quotes
