#pragma once

// Book files of the older investment program (".inv"): read only, and merged into the open book.

#include "base/Bytes.h"
#include "base/Result.h"
#include "info/portfolio/Book.h"

namespace tt::portfolio {

/// What the older program wrote after its own name in the file's banner; the importer's setting.
inline constexpr std::string_view kOlderBookMaker = "澄岚信息技术有限公司";
inline constexpr std::string_view kNotAnOlderBook = "非\"启衡\"用户投资管理系统数据文件格式        \r\n\r\n打开失败...";

#pragma pack(push, 1)
struct OlderAccount {
    FixedText<36> name;
    std::int32_t id = 0;
};
#pragma pack(pop)
/// The older program kept its shareholder codes as older books do, and its entries with half the room for a name.
using OlderHolderCode = LegacyHolderCode;
using OlderEntry = SlotDetail<8>;
static_assert(sizeof(OlderAccount) == 40 && sizeof(OlderEntry) == 112);

/// The content of an older book file.
struct OlderBook {
    std::string password;  ///< the file's operation password, which the user must give
    std::vector<OlderAccount> accounts;
    std::vector<OlderHolderCode> holderCodes;
    std::vector<OlderEntry> journal;
    std::vector<std::pair<std::int32_t, std::int32_t>> periods;  ///< the custom periods in use
};

/// Refused with `kNotAnOlderBook` unless the banner, the signature and the version are the older program's. Records
/// that the file announces but does not hold are left out.
Result<OlderBook> ReadOlderBook(ByteView file, std::string_view maker = kOlderBookMaker);

/// What a merge added.
struct OlderBookMerge {
    int accounts = 0, holderCodes = 0, entries = 0, periods = 0;
    /// Entries past the book's most, left out.
    int refused = 0;
    /// The file held at least one account, so that the book changed.
    bool merged = false;
};

/// Adds the file's accounts (an account of the same name takes the file's entries), its shareholder codes, its
/// journal and its custom periods into free places of the book. Entries are not checked against those the book has.
OlderBookMerge MergeOlderBook(BookData& book, const OlderBook& older, const MarketSlots& markets);

}  // namespace tt::portfolio
