#pragma once

// The module's requests to the information service. It never talks to the network itself: each request is a node
// tree handed to the resource "VQKrvClient", and what the module keeps of an answer are its own records.

#include "base/Bytes.h"
#include "base/Clock.h"
#include "base/Paths.h"
#include "base/Result.h"
#include "frameworkapi/login/KrvClient.h"
#include "info/infocenter/api/InfoRecords.h"

#include <functional>
#include <vector>

namespace tt::info {

/// The information service that the branch offers, and the kind under which all its kinds lie.
struct InfoServiceId {
    std::string name;
    std::string rootKindId;
};

/// What an index query asks for; an empty field is not sent.
struct InfoIndexQuery {
    static constexpr std::string_view kFirstDay = "1991-01-01 10:00:00";
    static constexpr int kMostItems = 1500;

    std::string kindId;
    std::string infoId = {};
    std::string market = {};  ///< with `code`: one security's items
    std::string code = {};
    std::string startTime = {};  ///< "yyyy-mm-dd hh:mm:ss"; `kFirstDay` when empty
    std::string endTime = {};
    std::string type = {};
    std::string onChart = {};
};

/// Which entries of an index a deletion names.
enum class IndexKey { Id, InfoId, KindId };

/// Sends one request and, on success, leaves the answer in it; a negative result is a failure told in `error`.
using KrvSend = std::function<int(CClntRequest& request, std::string& error)>;

/// The picture lists and pictures of a branch's items lie here; a list holds a count and that many `InfoItem`s.
inline constexpr std::size_t kMostPicturesUsed = 10;

class InfoServerClient {
public:
    /// By default through the resource "VQKrvClient".
    explicit InfoServerClient(KrvSend send = {});

    /// Takes the service's current branch, whose code goes with every request.
    Status Login();
    /// Takes a branch by its code, which also names its folder: refused when it cannot.
    Status UseBranch(std::string_view code);
    /// Finds the information service of the branch.
    Status QueryServiceList();
    /// The kinds below the service's root kind, without their sub-kinds.
    Result<std::vector<InfoKindRow>> QueryChildInfoSorts();
    /// The index entries that a query names, each as an item: none when one entry lacks a field.
    Result<std::vector<InfoItem>> QueryInfoIndexList(const InfoIndexQuery& query);
    /// The text of an item.
    Result<std::string> QueryInfoContent(std::string_view kindId, std::string_view infoId);
    /// The same kept in the branch's folder of the kind, stamped with the item's date and time: asked for again only
    /// when the item has changed since.
    Result<std::string> CachedInfoContent(std::string_view kindId, std::string_view infoId, DateTime stamp);
    /// Stores one picture in the branch's picture folder.
    Status GetOneDTFromKRV(std::string_view pictureId);
    /// The page with each picture title that the service names for the item replaced by the picture's local path;
    /// a picture that cannot be had keeps its title.
    std::string GetHtmlGraph(std::string_view page, std::string_view infoId);
    Status DeleteInfo(std::string_view kindId, std::string_view infoId);
    Status DeleteInfoIndex(IndexKey key, int indexId, std::string_view infoId, std::string_view kindId);

    const std::string& BranchCode() const { return m_branchCode; }
    const InfoServiceId& Service() const { return m_service; }
    /// Where the branch's picture lists and pictures lie; nothing before a login or for a branch code that cannot
    /// name a folder.
    std::optional<Path> PictureFolder() const;
    /// A folder of the branch under the information root, made when missing; nothing for a name that cannot be one.
    std::optional<Path> BranchFolder(std::string_view name) const;

private:
    Result<CKrvNode> Send(std::string_view name, CKrvNode body, int timeout, std::string* data = nullptr) const;
    std::vector<InfoItem> ReadPictureList(const Path& file) const;
    Result<std::vector<InfoItem>> FetchPictureList(std::string_view infoId, const Path& file) const;

    KrvSend m_send;
    std::string m_branchCode;
    InfoServiceId m_service;
};

/// Whether a name that the service gives can name a file of the picture folder.
bool IsServerFileName(std::string_view id);

/// A file of the service's records: a 32-bit count of 1 to `most` and that many records, all inside the file.
template <PlainRecord Record>
std::vector<Record> ParseCountedRecords(ByteView bytes, int most)
{
    ByteReader reader(bytes);
    const auto count = reader.Read<std::int32_t>();
    if (!reader.Ok() || count < 1 || count > most ||
        static_cast<std::size_t>(count) * sizeof(Record) > reader.Remaining())
        return {};
    std::vector<Record> records(static_cast<std::size_t>(count));
    for (Record& record : records)
        reader.ReadInto(record);
    return records;
}

/// A cache file's items: a 32-bit count of 1 to 1499 and that many records, all inside the file; none otherwise.
std::vector<InfoItem> ParseItemCache(ByteView bytes);
Bytes ItemCacheBytes(std::span<const InfoItem> items);

}  // namespace tt::info
