#pragma once

// The records of the information module that other modules and its files share.

#include "base/FixedText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tt::info {

/// What kind of entry an item is, and so how a list or a tree opens it.
enum InfoKind : std::uint8_t {
    kTextDocument = 2,
    kMenuFile = 3,
    kCategoryIndex = 4,
    kTopicIndex = 5,
    kSecurityInfo = 6,
    kTransferIndex = 7,
    kIndexEntry = 8,
    kServerItem = 9,
    kRecordIndex = 20,
    kNewsEntry = 22,
    kIndexMenuFile = 30,
    kNewsSet = 88,
};

#pragma pack(push, 1)
/// A record of the index files of 256-byte records, such as a company's text index ".F10": a title and the part
/// of a file that holds its text.
struct InfoIndexRecord {
    std::int8_t typeCode = 0;
    std::uint8_t reserved = 0;
    std::uint8_t flag2 = 0;
    std::int32_t date = 0, time = 0;
    FixedText<64> title;
    FixedText<80> filePath;
    std::int32_t textOffset = 0, textLength = 0;
    struct SubPart {
        std::int32_t first = 0, second = 0;
        std::uint8_t flag = 0;
    } subParts[4];
    std::uint8_t extra[32] = {};
    std::uint8_t unused[24] = {};
    std::uint8_t flag3 = 0;
};
#pragma pack(pop)
static_assert(sizeof(InfoIndexRecord) == 256 && offsetof(InfoIndexRecord, textOffset) == 155 &&
              offsetof(InfoIndexRecord, extra) == 199 && offsetof(InfoIndexRecord, flag3) == 255);

#pragma pack(push, 1)
/// One piece of information, as every list, tree, view and chart mark holds it, and as the cache files, the picture
/// lists and the search keep it whole.
struct InfoItem {
    std::int32_t stampDate = 0;  ///< the title record's stamp; for other sources the date
    std::int32_t stampTime = 0;
    std::int32_t date = 0;  ///< yyyymmdd
    std::int32_t time = 0;  ///< hhmmss
    FixedText<64> title;
    FixedText<80> filePath;  ///< a stored path ("..\news\...") or a path inside the data root
    std::uint8_t extra[32] = {};
    FixedText<36> subText;        ///< a second text: the codes of a news item, or "show" and category of a broadcast
    std::int32_t textOffset = 0;  ///< -1: the whole file
    std::int32_t textLength = 0;  ///< with offset 0 and length 0 the whole file too
    std::int32_t ref = 0;
    std::int16_t group = 0;
    std::int16_t typeCode = 0;
    std::uint8_t kind = 0;   ///< an `InfoKind`
    std::uint8_t flag1 = 0;  ///< drawn in the second colour
    std::uint8_t flag2 = 0;
    std::uint8_t flag3 = 0;  ///< chosen by a filter; new, in the monitor strip

    /// The halves of `subText` that broadcasts fill: the show text, and the category from byte 18.
    static constexpr std::size_t kSecondTextAt = 18;
    std::string_view Show() const { return BoundedText(subText.data(), kSecondTextAt); }
    std::string_view Category() const { return BoundedText(subText.data() + kSecondTextAt, kSecondTextAt); }
    /// The id of an item of the information service, which `extra` holds.
    std::string_view InfoId() const { return BoundedText(reinterpret_cast<const char*>(extra), sizeof extra); }
    /// Whether the whole file is the text.
    bool WholeFile() const { return textOffset < 0 || (textOffset == 0 && textLength == 0); }
};
#pragma pack(pop)
static_assert(sizeof(InfoItem) == 248 && offsetof(InfoItem, filePath) == 80 && offsetof(InfoItem, subText) == 192 &&
              offsetof(InfoItem, textOffset) == 228 && offsetof(InfoItem, group) == 240 &&
              offsetof(InfoItem, kind) == 244);

#pragma pack(push, 1)
/// A web link of "VQIELink.Set" and of the user's own list.
struct LinkRecord {
    FixedText<40> name;
    FixedText<100> address;
    std::uint8_t reserved[40] = {};
};
static_assert(sizeof(LinkRecord) == 180);

/// Where an information source keeps its files in one market: a market-level file, and a folder of files named by
/// the security's code; each twice (A for every list, B for the marked items of the charts).
struct InfoSourceMarket {
    struct FixedFile {
        FixedText<64> name;
        FixedText<4> extension;
    };
    struct Folder {
        FixedText<64> folder;
        FixedText<4> extension;
    };
    FixedFile fileA, fileB;
    Folder folderA, folderB;
    std::uint8_t reserved[136] = {};
};
static_assert(sizeof(InfoSourceMarket) == 408 && offsetof(InfoSourceMarket, folderA) == 136);

/// A provider of information of the user's installation, as "HInfoCenter.Krv" holds it.
struct InfoSourceRecord {
    static constexpr int kMarkets = 24;

    char kind = 'H';  ///< the layout of its files, as `LoadInfoItems` reads them
    std::uint8_t reserved1[3] = {};
    FixedText<18> name;
    std::uint8_t reserved2[98] = {};
    InfoSourceMarket markets[kMarkets];
};
static_assert(sizeof(InfoSourceRecord) == 9912 && offsetof(InfoSourceRecord, markets) == 120);

/// A category, topic or sub-category of "InfoDef.rep".
struct InfoDefRecord {
    static constexpr std::string_view kCategory = "门类", kTopic = "专题", kSubCategory = "分类";

    std::int32_t parentId = 0;
    FixedText<12> kindClass;
    std::int32_t id = 0;
    FixedText<32> caption;
    std::uint8_t flags = 0;  ///< bit 0: in use
    std::uint8_t order = 0;
    std::uint8_t reserved[22] = {};

    bool InUse() const { return flags & 1; }
};
static_assert(sizeof(InfoDefRecord) == 76 && offsetof(InfoDefRecord, caption) == 20 &&
              offsetof(InfoDefRecord, order) == 53);

/// A transfer list of a broker's information, as its index names it: the title file "TP<code>.hti" beside it.
struct TransferItem {
    FixedText<40> title;
    FixedText<40> code;
};
static_assert(sizeof(TransferItem) == 80);

/// A search the user keeps.
struct SavedSearch {
    FixedText<40> text;
    std::uint8_t reserved[28] = {};
};
static_assert(sizeof(SavedSearch) == 68);

/// A security the user's broadcasts follow.
struct BroadcastCode {
    FixedText<4> market;
    FixedText<8> code;
};
static_assert(sizeof(BroadcastCode) == 12);

/// A sub-kind of an information service's kind, as the kind's list file holds it.
struct InfoSubKindRow {
    FixedText<40> name;
    FixedText<40> id;
};
static_assert(sizeof(InfoSubKindRow) == 80);

/// What an information service's index file says of one security's items of a kind: how many there are, and since
/// when, for the undated list (".HMI") and the dated one (".RMI").
struct InfoIndexRow {
    std::int32_t key = 0;
    FixedText<24> code;
    std::int32_t dayCount = 0;  ///< negative: none
    std::int32_t dayTime = 0;
    std::int32_t dayDate = 0;
    std::int32_t indexCount = 0;  ///< negative: none
    std::int32_t indexDate = 0;
    std::int32_t value3 = 0;
    std::int32_t value3Time = 0;
    std::uint8_t dayDone = 0;  ///< the dated list has been brought up to date in this run
    std::uint8_t indexDone = 0;
    std::uint8_t value3Done = 0;
    std::uint8_t reserved = 0;
};
static_assert(sizeof(InfoIndexRow) == 60 && offsetof(InfoIndexRow, dayDone) == 56);

/// The head of a pushed broadcast; its texts and code entries follow in this order.
struct stru_MemInfoIdxHead {
    std::int32_t kind = 0;  ///< 1 today's information; 2 and 3 pass every filter
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::int32_t textOffset = 0;
    std::int32_t textLength = 0;
    std::int16_t titleLength = 0;
    std::int16_t pathLength = 0;
    std::int16_t categoryLength = 0;
    std::int16_t showLength = 0;
    std::int16_t codeCount = 0;
    std::int16_t codeSize = 0;  ///< 12 when there are code entries
};
static_assert(sizeof(stru_MemInfoIdxHead) == 32);
#pragma pack(pop)

/// A kind of an information service, with its sub-kinds once their list has been read.
struct InfoKindRow {
    std::string name;
    std::string id;
    std::vector<InfoSubKindRow> subKinds = {};
};

/// What the module holds of a kind's index of one market: whether it has come, and its rows.
struct InfoIndexSlot {
    enum State : std::uint8_t { NotAsked = 0, Present = 1, Asked = 2 };
    State state = NotAsked;
    std::vector<InfoIndexRow> rows = {};
};

}  // namespace tt::info
