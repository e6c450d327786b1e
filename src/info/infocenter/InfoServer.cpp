/*
 * Asks the information service for kinds, index lists, texts and pictures, and keeps texts and
 * pictures in a folder for the branch in use. Requests go through Send, which adds the branch code
 * and turns a refusal into a Failure with its reason. Login or UseBranch must come first, since
 * the code names both the sender and the cache folder, and QueryServiceList must precede
 * QueryChildInfoSorts, which asks for the children of the kind it found. Problems with the cache
 * are mostly logged and the fetched data still returned, while a failed request reaches the
 * caller, except in GetHtmlGraph, which then leaves the page's text as it was.
 */
#include "info/infocenter/InfoServer.h"

#include "base/Calendar.h"
#include "base/FileTime.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::info {
namespace {

constexpr std::string_view kServiceType = "信息资讯";
// Must occur in the type of a picture answer, or GetOneDTFromKRV rejects it.
constexpr std::string_view kPictureType = "资讯图片";
constexpr std::string_view kPictureFolder = "TmpGrap";
constexpr std::string_view kNoService = "无法找到服务节点！";
constexpr std::string_view kNoKindNode = "无法获取信息分类代码节点！";
constexpr std::string_view kNoTitleNode = "无法获取信息标题节点！";
constexpr int kQueryTimeout = 20, kFileTimeout = 15;
constexpr int kMostCachedItems = 1499;

/// The service's names are cut to the fields that the module keeps them in.
constexpr std::size_t kNameField = 40, kPictureTitleField = 80;

/// A node that an answer must hold.
Result<std::string> Need(const CKrvNode& node, std::string_view name, std::string_view missing)
{
    // Tells a missing node from an empty one: an empty value is accepted, a missing node fails
    // with the message given.
    if (node.SelectNodes(name).empty())
        return Failure{std::string(missing)};
    return node.GetValue(name);
}

std::string FieldText(std::string_view text, std::size_t field)
{
    return std::string(CutText(text, field));
}

/// "yyyy-mm-dd hh:mm:ss" as yyyymmdd and hhmmss.
std::pair<int, int> DateAndTime(std::string_view text)
{
    const auto number = [text](std::size_t at, std::size_t length) {
        // The guard is needed because substr throws when it starts beyond the end; a text with
        // only a date thus gets the time 0.
        return at < text.size() ? ToInt(text.substr(at, length)) : 0;
    };
    return {number(0, 4) * 10000 + number(5, 2) * 100 + number(8, 2),
            number(11, 2) * 10000 + number(14, 2) * 100 + number(17, 2)};
}

// Writes neither a closing zero nor padding. The field must be zeroed beforehand, and a reader
// must stop at its size, as ExtraText does, because a text may fill it completely.
void PutText(std::uint8_t* field, std::size_t size, std::string_view text)
{
    const std::string_view fitting = CutText(text, size);
    std::copy(fitting.begin(), fitting.end(), field);
}

/// One entry of an index answer, as an item.
Result<InfoItem> IndexEntry(const CKrvNode& node)
{
    struct Field {
        std::string_view name;
        std::string_view missing;
    };
    // The fields are checked in this order, so the first one missing decides the message.
    static constexpr Field kFields[] = {
        {"ID", "无法获取信息索引id节点！"},
        {"InfoID", kNoKindNode},
        {"InfoSortID", kNoKindNode},
        {"SubType", "无法获取信息类型节点！"},
        {"OnK", "无法获取信息类型节点！"},
        {"Reserved", "无法获取索引门类节点！"},
        {"CodeType", "无法获取信息类型节点！"},
        {"Code", "无法获取信息代码节点！"},
        {"Title", kNoTitleNode},
        {"Offset", "无法获取信息偏移量节点！"},
        {"Length", "无法获取信息短语长度节点！"},
        {"Time", "无法获取信息时间节点！"},
    };
    // The keys are views of the string constants in the table above, which last as long as the
    // program.
    std::map<std::string_view, std::string> values;
    for (const auto& [name, missing] : kFields) {
        Result<std::string> value = Need(node, name, missing);
        if (!value)
            return Failure{value.Reason()};
        values[name] = std::move(*value);
    }
    InfoItem item;
    item.ref = ToInt(values["ID"]);
    PutText(item.extra, sizeof item.extra, values["InfoID"]);
    // For these items the path field carries the id of the kind, not a path, and the extra bytes
    // carry the id of the text.
    item.filePath = values["InfoSortID"];
    item.typeCode = static_cast<std::int16_t>(ToInt(values["SubType"]));
    // Only the first letter counts: a value starting with a capital T sets the flag, and other
    // values clear it.
    item.flag3 = values["OnK"].starts_with('T') ? 1 : 0;
    // The second text holds the market, the code and the source: bytes 0, 9 and 18.
    auto* subText = reinterpret_cast<std::uint8_t*>(item.subText.data());
    // Eight bytes are written into a slot of nine, which leaves the byte between the parts
    // untouched. A code "600000" takes bytes 9 to 14.
    PutText(subText, 8, values["CodeType"]);
    PutText(subText + 9, 8, values["Code"]);
    PutText(subText + InfoItem::kSecondTextAt, InfoItem::kSecondTextAt, values["Reserved"]);
    // One byte less than the capacity, which leaves room for a closing zero.
    item.title = FieldText(values["Title"], item.title.capacity() - 1);
    item.textOffset = ToInt(values["Offset"]);
    item.textLength = ToInt(values["Length"]);
    std::tie(item.date, item.time) = DateAndTime(values["Time"]);
    return item;
}

std::string_view ExtraText(const InfoItem& item)
{
    // The counterpart of PutText. The view points into the item, so the item must outlive it.
    return BoundedText(reinterpret_cast<const char*>(item.extra), sizeof item.extra);
}

KrvSend ThroughClient()
{
    return [](CClntRequest& request, std::string& error) { return krv::SendRequest(request, error); };
}

}  // namespace

// Ids from the server become names of files and folders here, so they are checked before a path is
// built. Two dots in a row are refused anywhere, even inside "a..b".
bool IsServerFileName(std::string_view id)
{
    return IsSafeFileName(id) && id.find("..") == std::string_view::npos;
}

std::vector<InfoItem> ParseItemCache(ByteView bytes)
{
    return ParseCountedRecords<InfoItem>(bytes, kMostCachedItems);
}

// Writes a 32-bit count followed by the raw records, the form that ParseItemCache takes. The
// layout of InfoItem is therefore also that of the cached lists, and changing it makes existing
// files unreadable or misread.
Bytes ItemCacheBytes(std::span<const InfoItem> items)
{
    const auto count = static_cast<std::int32_t>(items.size());
    Bytes bytes = ToBytes(BytesOf(count));
    const ByteView records = BytesOfAll(items);
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

// An empty function selects the real client; passing one lets a caller supply the answers itself.
InfoServerClient::InfoServerClient(KrvSend send) : m_send(send ? std::move(send) : ThroughClient()) {}

// The single way out for requests. It returns the answer's node, and its raw data too when the
// caller passes a place for them.
Result<CKrvNode> InfoServerClient::Send(std::string_view name, CKrvNode body, int timeout, std::string* data) const
{
    CClntRequest request{std::string(name)};
    request.body = std::move(body);
    request.user = m_branchCode;
    request.timeout = timeout;
    std::string error;
    // Two levels can fail: the sending, shown by a negative result, and the service, shown by an
    // absent or unsuccessful answer. Both need checking before the answer is touched.
    if (m_send(request, error) < 0)
        return Failure{error.empty() ? Format("%s 没有回答", name) : error};
    if (!request.answer || !request.answer->succeeded)
        return Failure{request.answer ? request.answer->error : Format("%s 没有回答", name)};
    if (data)
        *data = std::move(request.answer->data);
    // The request is local to this call, so its answer can be moved out instead of copied.
    return std::move(request.answer->node);
}

Status InfoServerClient::Login()
{
    std::vector<KrvBranch> branches;
    const int current = krv::GetBranches(branches);
    // The result doubles as index and error code. The sign is tested first, because a negative
    // number cast to size_t would turn into a huge one.
    if (current < 0 || static_cast<std::size_t>(current) >= branches.size())
        return Failure{"不能得到网上营业部列表"};
    return UseBranch(branches[static_cast<std::size_t>(current)].code);
}

Status InfoServerClient::UseBranch(std::string_view code)
{
    // The code will name a folder, so it is checked before it is stored; after a failure the
    // previous branch stays in use.
    if (!IsServerFileName(code))
        return Failure{Format("营业部代码“%s”不能用作文件夹名", code)};
    m_branchCode = code;
    return {};
}

Status InfoServerClient::QueryServiceList()
{
    CKrvNode body("Business");
    body.AddNode("Service").SetValue("Type", kServiceType).SetValue("AppID", GetPrivateProfileString_UserDef("AppID"));
    const Result<CKrvNode> answer = Send("Service!QueryList", std::move(body), kQueryTimeout);
    if (!answer)
        return Failure{Format("出错:\n%s", answer.Reason())};
    const std::vector<const CKrvNode*> services = answer->SelectNodes("Services/Service");
    // When several services are offered, the first is taken. The stored service changes only after
    // a good answer, so a failed query leaves the earlier one.
    if (services.empty())
        return Failure{std::string(kNoService)};
    m_service = {FieldText(services.front()->GetValue("Name"), kNameField),
                 FieldText(services.front()->GetValue("SetInfoSortID"), kNameField)};
    return {};
}

Result<std::vector<InfoKindRow>> InfoServerClient::QueryChildInfoSorts()
{
    CKrvNode body("Business");
    // Sends the root kind that QueryServiceList stored.
    body.SetValue("InfoSort/InfoSortID", m_service.rootKindId);
    const Result<CKrvNode> answer = Send("QryChildInfoSort", std::move(body), kQueryTimeout);
    if (!answer)
        return Failure{answer.Reason()};
    std::vector<InfoKindRow> kinds;
    for (const CKrvNode* kind : answer->SelectNodes("InfoSorts/InfoSort"))
        kinds.push_back(
            {FieldText(kind->GetValue("Name"), kNameField), FieldText(kind->GetValue("InfoSortID"), kNameField)});
    return kinds;
}

Result<std::vector<InfoItem>> InfoServerClient::QueryInfoIndexList(const InfoIndexQuery& query)
{
    CKrvNode body("Business");
    CKrvNode& index = body.AddNode("InfoIndex");
    index.AddNode("InfoSortID", query.kindId);
    // Empty criteria are left out of the request instead of being sent as empty nodes.
    const std::pair<std::string_view, const std::string*> optional[] = {
        {"InfoID", &query.infoId}, {"CodeType", &query.market}, {"Code", &query.code}};
    for (const auto& [name, value] : optional)
        if (!value->empty())
            index.AddNode(name, *value);
    // The start time, unlike the end time, is sent even when the query leaves it empty; the first
    // day then stands in for it.
    index.AddNode("StartTime", query.startTime.empty() ? InfoIndexQuery::kFirstDay : query.startTime);
    const std::pair<std::string_view, const std::string*> limits[] = {
        {"EndTime", &query.endTime}, {"Type", &query.type}, {"OnK", &query.onChart}};
    for (const auto& [name, value] : limits)
        if (!value->empty())
            index.AddNode(name, *value);
    body.AddNode("Top", std::to_string(InfoIndexQuery::kMostItems));

    const Result<CKrvNode> answer = Send("InfoIndex!QueryList", std::move(body), kQueryTimeout);
    if (!answer)
        return Failure{answer.Reason()};
    std::vector<InfoItem> items;
    for (const CKrvNode* node : answer->SelectNodes("InfoIndexs/Idx")) {
        // One entry that lacks a node fails the whole query, so a caller does not get a list with
        // silent gaps.
        Result<InfoItem> item = IndexEntry(*node);
        if (!item)
            return Failure{item.Reason()};
        items.push_back(*item);
    }
    return items;
}

Result<std::string> InfoServerClient::QueryInfoContent(std::string_view kindId, std::string_view infoId)
{
    CKrvNode body("Business");
    body.SetValue("InfoSort/InfoSortID", kindId).SetValue("Info/InfoID", infoId);
    const Result<CKrvNode> answer = Send("QryInfo", std::move(body), kQueryTimeout);
    if (!answer)
        return Failure{answer.Reason()};
    // An answer can succeed and yet hold no text node; that is reported as a failure, not as an
    // empty text.
    if (answer->SelectNodes("Info").empty())
        return Failure{std::string(kNoService)};
    return answer->GetValue("Info/ShortContent");
}

// Gives the folder of a name below the branch's own, creating it when needed. Both parts are
// checked, since both come from outside. Without a result the callers do without the cache or give
// up.
std::optional<Path> InfoServerClient::BranchFolder(std::string_view name) const
{
    if (!IsServerFileName(m_branchCode) || !IsServerFileName(name))
        return std::nullopt;
    const Path folder =
        DataPath(GetVQKrvSystemInformation(SYSINFO_DOC_DIR)) / PathFromText(m_branchCode) / PathFromText(name);
    if (const Status made = CreateFolder(folder); !made) {
        LogError("%s", made.Reason());
        return std::nullopt;
    }
    return folder;
}

std::optional<Path> InfoServerClient::PictureFolder() const
{
    return BranchFolder(kPictureFolder);
}

// Uses the time of the cached file as its version: a copy counts only while its file time equals
// the stamp passed in.
Result<std::string> InfoServerClient::CachedInfoContent(std::string_view kindId, std::string_view infoId,
                                                        DateTime stamp)
{
    const std::optional<Path> folder = BranchFolder(kindId);
    // Ids that cannot name a file are still answered, by asking the service each time.
    if (!folder || !IsServerFileName(infoId))
        return QueryInfoContent(kindId, infoId);
    const Path file = *folder / PathFromText(infoId);
    // Date and time must both match. A copy that matches but cannot be read falls through to the
    // query below.
    if (const std::optional<DateTime> kept = GetFileTime(file);
        kept && kept->date == stamp.date && kept->time == stamp.time)
        if (Result<Bytes> bytes = ReadFile(file))
            return std::string(TextOf(*bytes));
    Result<std::string> text = QueryInfoContent(kindId, infoId);
    if (!text)
        return text;
    // Fetched again whenever it is lost: a power cut may take it.
    Status saved = ReplaceFile(file, BytesOfAll(*text), Durability::Unsynced);
    // Must follow the writing, which gives the file a new time. With an invalid stamp the time of
    // writing stays, so the copy will normally not match and the text is fetched again.
    if (saved && IsValidDate(stamp.date))
        saved = SetFileTime(file, stamp);
    // A failed save costs only the cached copy; the text has arrived and is returned.
    if (!saved)
        LogError("%s", saved.Reason());
    return text;
}

// Fetches one picture and saves it under its id, but only after type and content have been
// checked.
Status InfoServerClient::GetOneDTFromKRV(std::string_view pictureId)
{
    const std::optional<Path> folder = PictureFolder();
    if (!folder || !IsServerFileName(pictureId))
        return Failure{Format("图片“%s”不能保存", pictureId)};
    CKrvNode body("Business");
    body.SetValue("InfoDt/InfoDtID", pictureId);
    std::string data;
    const Result<CKrvNode> answer = Send("QryInfoDt", std::move(body), kFileTimeout, &data);
    if (!answer)
        return Failure{answer.Reason()};
    if (answer->SelectNodes("InfoDt").empty())
        return Failure{std::string(kNoService)};
    if (answer->GetValue("InfoDt/Type").find(kPictureType) == std::string::npos)
        return Failure{"不是指定类型的图片"};
    // An empty file must not be saved: GetHtmlGraph only tests whether the file exists, and would
    // go on using it without fetching the picture again.
    if (data.empty())
        return Failure{Format("图片“%s”没有内容", pictureId)};
    return ReplaceFile(*folder / PathFromText(pictureId), BytesOfAll(data), Durability::Unsynced);
}

// A missing or unreadable file gives an empty list, which GetHtmlGraph takes as the sign to fetch
// it.
std::vector<InfoItem> InfoServerClient::ReadPictureList(const Path& file) const
{
    const Result<Bytes> bytes = ReadFile(file);
    std::vector<InfoItem> pictures = bytes ? ParseItemCache(*bytes) : std::vector<InfoItem>();
    if (pictures.size() > kMostPicturesUsed)
        pictures.resize(kMostPicturesUsed);
    return pictures;
}

Result<std::vector<InfoItem>> InfoServerClient::FetchPictureList(std::string_view infoId, const Path& file) const
{
    CKrvNode body("Business");
    body.SetValue("Info/InfoID", infoId);
    const Result<CKrvNode> answer = Send("QryInfoDtList", std::move(body), kFileTimeout);
    if (!answer)
        return Failure{answer.Reason()};
    std::vector<InfoItem> pictures;
    for (const CKrvNode* node : answer->SelectNodes("InfoDts/InfoDt")) {
        const Result<std::string> id = Need(*node, "InfoDtID", kNoKindNode);
        const Result<std::string> title = Need(*node, "Title", kNoTitleNode);
        // As with index entries, one picture without id or title fails the whole list, and nothing
        // is saved.
        if (!id || !title)
            return Failure{id ? title.Reason() : id.Reason()};
        InfoItem& picture = pictures.emplace_back();
        // The id goes into the extra bytes and the title into the path field, which is where
        // GetHtmlGraph looks for them.
        PutText(picture.extra, sizeof picture.extra, *id);
        picture.filePath = FieldText(*title, kPictureTitleField - 1);
    }
    // An empty list is not saved, so the next page view asks again. The file gets the full list;
    // the cut to kMostPicturesUsed comes after saving here, and after parsing in ReadPictureList.
    if (!pictures.empty())
        if (const Status saved = ReplaceFile(file, ItemCacheBytes(pictures), Durability::Unsynced); !saved)
            LogError("%s", saved.Reason());
    if (pictures.size() > kMostPicturesUsed)
        pictures.resize(kMostPicturesUsed);
    return pictures;
}

// Replaces the picture titles in a page with the paths of local files, fetching what is not here
// yet. If a picture has the id "77" and the title "p1.gif", then "p1.gif" in the page becomes the
// path of the local file "77".
std::string InfoServerClient::GetHtmlGraph(std::string_view page, std::string_view infoId)
{
    // Works on a copy, so the page comes back unchanged when there is no folder or the id cannot
    // name a file.
    std::string shown(page);
    const std::optional<Path> folder = PictureFolder();
    if (!folder || !IsServerFileName(infoId))
        return shown;
    const Path listFile = *folder / PathFromText(infoId);
    std::vector<InfoItem> pictures = ReadPictureList(listFile);
    if (pictures.empty()) {
        Result<std::vector<InfoItem>> fetched = FetchPictureList(infoId, listFile);
        if (!fetched)
            LogError("%s", fetched.Reason());
        else
            pictures = std::move(*fetched);
    }
    for (const InfoItem& picture : pictures) {
        const std::string_view id = ExtraText(picture);
        const std::string_view title = picture.filePath;
        // An empty title gives nothing to search for in the page, and an id that cannot name a
        // file has no local path.
        if (title.empty() || !IsServerFileName(id))
            continue;
        const Path file = *folder / PathFromText(id);
        // A picture already here is used as it is, without asking whether the server has a newer
        // one.
        if (!FileExists(file))
            if (const Status fetched = GetOneDTFromKRV(id); !fetched) {
                LogError("%s", fetched.Reason());
                // One picture that fails keeps its title in the page, and the others are still
                // replaced.
                continue;
            }
        shown = ReplaceAll(shown, title, PathText(file));
    }
    return shown;
}

// Asks the service to delete a text; a copy cached by CachedInfoContent stays on disk.
Status InfoServerClient::DeleteInfo(std::string_view kindId, std::string_view infoId)
{
    CKrvNode body("Business");
    body.SetValue("Info/InfoID", infoId).SetValue("InfoSort/InfoSortID", kindId);
    if (const Result<CKrvNode> answer = Send("DelInfo", std::move(body), kFileTimeout); !answer) {
        // A tone of 1000 Hz for 200 milliseconds, played before the failure is returned, so this
        // call returns that much later.
        Beep(1000, 200);
        return Failure{answer.Reason()};
    }
    return {};
}

Status InfoServerClient::DeleteInfoIndex(IndexKey key, int indexId, std::string_view infoId, std::string_view kindId)
{
    // Indexed by the number of the key, so the names must stand in the order of the values of
    // IndexKey.
    static constexpr std::string_view kKeyNames[] = {"ID", "InfoID", "InfoSortID"};
    const std::string_view keyName = kKeyNames[static_cast<int>(key)];
    // Only the argument that belongs to the key is used. For IndexKey::InfoId the request holds
    // "By" with "InfoID", and the id under InfoIndex in a node of that same name.
    const std::string value = key == IndexKey::Id       ? std::to_string(indexId)
                              : key == IndexKey::InfoId ? std::string(infoId)
                                                        : std::string(kindId);
    CKrvNode body("Business");
    body.AddNode("By", keyName);
    body.AddNode("InfoIndex").AddNode(keyName, value);
    if (const Result<CKrvNode> answer = Send("InfoIndex!Delete", std::move(body), kFileTimeout); !answer) {
        Beep(1000, 200);
        return Failure{answer.Reason()};
    }
    return {};
}

}  // namespace tt::info
