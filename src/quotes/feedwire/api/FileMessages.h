#pragma once

// The bodies of file transfers and title files. A path in an answer comes from the peer: compare it with the pending
// request's, and never open it.

#include "base/FixedText.h"
#include "quotes/feedwire/api/Packet.h"

#include <array>

namespace tt::feed {

constexpr std::size_t LongestFilePath = 256;

/// What tells one copy of a file from another; all zero for none.
struct FileVersion {
    std::int32_t date = 0;  ///< yyyymmdd and hhmmss of the last write
    std::int32_t time = 0;
    std::int32_t size = 0;

    bool operator==(const FileVersion&) const = default;
};

/// The request of the types 61 to 66 and TELEPACKET_COMPANY_FILE.
struct FileRequest {
    FileVersion held;
    std::int32_t blockSize = 4096;  ///< TELEPACKET_MARKET_FILE: where to stop, -1 at the end
    std::int32_t headWanted = 1;    ///< answer even when there is nothing to send
    std::int32_t offset = 0;
    std::string path;
};

TT_API Bytes WriteFileRequest(const FileRequest& request);
TT_API std::optional<FileRequest> ReadFileRequest(ByteView body);

/// An answer to it. Without data there is nothing to send: the copy is current, or the file is empty or missing.
struct FileBlock {
    FileVersion file;
    std::int32_t offset = 0;
    std::string path;
    ByteView data;
};

TT_API Bytes WriteFileBlock(const FileBlock& block);
/// Nothing for a malformed answer, and for a block that does not lie within the file.
TT_API std::optional<FileBlock> ReadFileBlock(ByteView body);

/// The part of a requested path that the server opens: of ";remote;local" the first.
TT_API std::string_view RemotePath(std::string_view requested);
/// The part that the client writes.
TT_API std::string_view LocalPath(std::string_view requested);

/// What every title record starts with.
struct TitleStamp {
    std::int32_t date = 0, time = 0, id = 0;

    auto operator<=>(const TitleStamp&) const = default;
};

/// The head of a file request on the wire. The path follows, here and in the other heads.
struct FileRequestHead {
    std::uint32_t headLength = 32;
    FileVersion held;
    std::int32_t blockSize = 0;
    std::int32_t headWanted = 0;
    std::uint32_t pathLength = 0;
    std::int32_t offset = 0;
};
static_assert(sizeof(FileRequestHead) == 32);

/// The head of a title request on the wire; the path and the held kinds follow.
struct TitleRequestHead {
    std::uint32_t headLength = 32;
    TitleStamp newest;
    std::int32_t recordSize = 0;
    std::int32_t headWanted = 1;
    std::uint32_t pathLength = 0;
    std::uint32_t kindCount = 0;
};
static_assert(sizeof(TitleRequestHead) == 32);

/// The head of a file block or a title answer on the wire.
template <class Stamp>
struct AnswerHead {
    std::uint32_t headLength = 28;
    Stamp stamp;
    std::int32_t offset = 0;  ///< titles: the number of kinds
    std::int32_t length = 0;  ///< titles: the number of records, negative without a file
    std::uint32_t pathLength = 0;
};
static_assert(sizeof(AnswerHead<TitleStamp>) == 28 && offsetof(AnswerHead<TitleStamp>, length) == 20);

/// TELEPACKET_TITLE_FILE, the request.
struct TitleRequest {
    static constexpr std::size_t MostKinds = 64;

    TitleStamp newest;
    std::int32_t recordSize = 0;
    std::string path;
    std::vector<std::uint32_t> heldKinds;
};

TT_API Bytes WriteTitleRequest(const TitleRequest& request);
TT_API std::optional<TitleRequest> ReadTitleRequest(ByteView body);

/// An answer to it: new kinds, or new records, or neither.
struct TitleAnswer {
    struct Kind {
        std::uint32_t id = 0;
        std::string name;
    };

    bool missing = false;  ///< the server has no such file
    TitleStamp newest;     ///< these two repeat the request
    std::int32_t heldKinds = 0;
    std::string path;
    std::uint32_t recordSize = 0;
    std::vector<Kind> kinds;
    ByteView records;  ///< whole records
};

TT_API Bytes WriteTitleAnswer(const TitleAnswer& answer);
TT_API std::optional<TitleAnswer> ReadTitleAnswer(ByteView body);

/// TELEPACKET_TITLE_LIST, the request.
struct TitleListRequest {
    std::uint32_t headLength = 32;
    std::int32_t version = 0;
    std::uint32_t reserved[5] = {};
    std::int32_t nextItem = 0;
};
static_assert(sizeof(TitleListRequest) == 32);

/// The answer to it; one item follows.
struct TitleListAnswer {
    std::uint32_t headLength = 16;
    std::int32_t version = 0;
    std::int32_t item = 0;
    std::uint32_t length = 0;
};

/// A record file: a head that counts the records, then the records of `RecordSize` bytes, the oldest first.
struct RecordFileHead {
    static constexpr std::size_t RecordSize = 256;

    std::uint8_t reserved[10] = {};
    std::uint16_t count = 0;
    std::uint8_t reserved2[4] = {};
};
static_assert(sizeof(RecordFileHead) == 16);

/// TELEPACKET_LAST_RECORDS: the request, and the fixed part of its answer, which the records follow newest first.
struct LastRecordsForm {
    static constexpr std::int32_t MostWanted = 60;

    std::uint32_t recordsAt = 280;  ///< where the records start in the answer
    std::int32_t fileCount = 0;     ///< the answer's: how many the file holds
    std::int32_t held = 0;          ///< the newest ones that the client has already
    std::int32_t wanted = 0;        ///< 0 to MostWanted
    std::int32_t recordSize = RecordFileHead::RecordSize;
    std::int32_t pathLength = 0;
    FixedText<256> path;
};
static_assert(sizeof(LastRecordsForm) == 280);

struct LastRecords {
    LastRecordsForm form;
    std::vector<ByteView> records;  ///< the newest first, into the body read
};

TT_API Bytes WriteLastRecordsRequest(std::string_view path, int held, int wanted);
/// Nothing when the records do not fit the body.
TT_API std::optional<LastRecords> ReadLastRecords(ByteView body);

}  // namespace tt::feed
