/*
 * Keeps the diary's records in memory, loads and saves them as one index file, and rebuilds them
 * from the entry files when that file exists but cannot be read. The code table is derived from
 * the records, one row per related security, and BuildCodeRows makes it anew whenever records are
 * loaded, added, replaced or removed. Each of these raises the revision, so a reader can compare
 * numbers to see that its copy is stale. LoadOnce has to come before the records are used, as in
 * LoadDiaryItems, and Reset makes the next LoadOnce read again.
 */
#include "info/infocenter/diary/DiaryIndex.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "frameworkapi/framework/SortIndex.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/infocenter/InfoFiles.h"
#include "info/infocenter/diary/DiaryFiles.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <ranges>

namespace tt::info {

namespace {

constexpr std::size_t kFolderNameCharacters = 11;
constexpr int kIndexBlock = 1;

/// The last `count` characters of a text, cut on character boundaries.
std::string_view LastCharacters(std::string_view text, std::size_t count)
{
    // Holds the byte offset of each character, so the cut never splits a multi-byte one. With 13
    // characters and a count of 11 the text starts at starts[2], dropping the first two.
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); at += CharLength(text, at))
        starts.push_back(at);
    return starts.size() <= count ? text : text.substr(starts[starts.size() - count]);
}

/// The folder's own name: what follows its last separator.
std::string_view FolderName(std::string_view folder)
{
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/'))
        folder.remove_suffix(1);
    const std::size_t back = FindLastText(folder, "\\");
    const std::size_t slash = FindLastText(folder, "/");
    std::size_t cut = std::string_view::npos;
    if (back != std::string_view::npos)
        cut = back;
    // The later separator wins, so a path that mixes both kinds still works: "a\b/c" has them at 1
    // and 3 and gives "c".
    if (slash != std::string_view::npos && (cut == std::string_view::npos || slash > cut))
        cut = slash;
    return cut == std::string_view::npos ? folder : folder.substr(cut + 1);
}

void RegisterIndex(CVQDataChannelCtrl& channel, std::vector<DiaryIndexRecord>& records, std::size_t most)
{
    channel.RegisterSaveDataStruct(kIndexBlock, records, most, [](SaveItems& items, DiaryIndexRecord& record) {
        // Only a starting value, set before the fields are described; when writing it would
        // overwrite the record's real time.
        if (items.IsReading())
            record.time = kDefaultDiaryTime;
        DescribeDiaryIndex(items, record);
    });
}

bool SameFile(std::string_view a, std::string_view b)
{
    return EqualsNoCase(a, b);
}

/// Drops the oldest records by date and time until `most` are left; the rest keep their order. Of records of the same
/// moment, those found first stay.
void KeepNewest(std::vector<DiaryIndexRecord>& records, std::size_t most)
{
    // Positions are sorted instead of the records, so the original order is still there for the
    // final pass. Dates 5, 9, 7 with room for two sort as positions 1, 2, 0; positions 1 and 2 are
    // marked, and the result is 9, 7.
    std::vector<std::size_t> newestFirst(records.size());
    std::iota(newestFirst.begin(), newestFirst.end(), std::size_t{0});
    std::ranges::stable_sort(newestFirst, std::greater{}, [&](std::size_t at) {
        return std::pair{records[at].date, records[at].time};
    });
    std::vector<bool> kept(records.size());
    for (const std::size_t at : newestFirst | std::views::take(most))
        kept[at] = true;
    std::vector<DiaryIndexRecord> newest;
    newest.reserve(most);
    for (std::size_t at = 0; at < records.size(); ++at)
        if (kept[at])
            newest.push_back(std::move(records[at]));
    records = std::move(newest);
}

}  // namespace

std::string DiaryFolder()
{
    return GetUserDocumentPath();
}

std::string DiaryPath(std::string_view fileName)
{
    return Format("%s\\%s.hlg", DiaryFolder(), fileName);
}

std::string OldDiaryPath(std::string_view fileName)
{
    return Format("%s\\%s.Log", DiaryFolder(), fileName);
}

std::string DiaryIndexPath()
{
    return DiaryFolder() + "\\KrvLogIdx.riz";
}

std::string NewDiaryName(std::string_view folder, int counter, int listDate)
{
    // The folder's own name, not the whole path: a short name would otherwise bring a separator into the file name.
    return Format("日志%s_%06d%d", LastCharacters(FolderName(folder), kFolderNameCharacters), listDate, counter);
}

int NextDiaryCounter(int counter)
{
    // A counter outside the range, such as 0 or a negative one, also starts again at 1; 9998 still
    // gives 9999.
    return counter >= kMostDiaryCounter || counter < 1 ? 1 : counter + 1;
}

DiaryIndex& DiaryIndex::Shared()
{
    static DiaryIndex index;
    return index;
}

void DiaryIndex::LoadOnce()
{
    if (!m_loaded)
        Load();
}

bool DiaryIndex::Load()
{
    // Set before the outcome is known, so a failed read counts as loaded and LoadOnce does not try
    // again.
    m_loaded = true;
    CVQDataChannelCtrl file;
    // Reading goes into a local list, so m_records stays as it was when the read fails.
    std::vector<DiaryIndexRecord> records;
    RegisterIndex(file, records, m_most);
    file.SetSaveDataFileName(DiaryIndexPath(), "设置文件");
    // Tells an index that was never written from one that cannot be read: only the latter is
    // rebuilt, the former just returns false.
    const bool present = FileExists(DataPath(DiaryIndexPath()));
    if (!file.ReadRegistSaveData())
        return present && RebuildFromEntries();
    // Names must be complete before BuildCodeRows copies them into the code table. Number 42
    // becomes "00000042".
    for (DiaryIndexRecord& record : records)
        if (record.fileName.empty())
            record.fileName = Format("%08ld", record.fileNumber);
    m_records = std::move(records);
    BuildCodeRows();
    return true;
}

bool DiaryIndex::RebuildFromEntries()
{
    // The entries are whole on disk: without this the diary would say it has none.
    std::vector<DiaryIndexRecord> found = ScanDiaryFiles();
    // Taken before the move empties the list. It counts all entries found, including those that
    // Replace then leaves out.
    const std::size_t count = found.size();
    const std::size_t leftOut = Replace(std::move(found));
    std::string text = Format("日志索引无法读取，已从%d篇日志重建。", count);
    if (leftOut > 0)
        text += Format("索引最多容纳%d个日志，较早的%d个未列入索引。", m_most, leftOut);
    ShowSystemMessageInfo(text, "股海日志");
    return true;
}

bool DiaryIndex::Save() const
{
    CVQDataChannelCtrl file;
    // A copy, because RegisterIndex needs a list it may change and this method is const.
    auto records = m_records;
    RegisterIndex(file, records, m_most);
    file.SetSaveDataFileName(DiaryIndexPath(), "设置文件");
    return SaveRegistSaveDataBehind(file);
}

const DiaryIndexRecord* DiaryIndex::Find(std::string_view fileName) const
{
    // The pointer leads into m_records, so it must not be kept across a call that adds, removes,
    // sorts or replaces records.
    const auto found = std::ranges::find(m_records, fileName, &DiaryIndexRecord::fileName);
    return found == m_records.end() ? nullptr : &*found;
}

std::vector<DiaryCodeRow> DiaryIndex::RowsOf(std::string_view market, std::string_view code) const
{
    std::vector<DiaryCodeRow> rows;
    // The rows are copied out, so the result outlives the next rebuild of the table. An empty
    // market with kNoRelatedSecurity as code finds the entries without securities.
    for (const DiaryCodeRow& row : m_codeRows)
        if (EqualsNoCase(row.market, market) && EqualsNoCase(row.code, code))
            rows.push_back(row);
    return rows;
}

std::optional<std::size_t> DiaryIndex::Update(const DiaryRecord& record)
{
    const DiaryHeader& header = record.header;
    // Case is ignored here because names are stored in upper case; an exact comparison would add a
    // second record for a name saved in lower case.
    auto found = std::ranges::find_if(m_records, [&](const auto& r) { return SameFile(r.fileName, header.fileName); });
    if (found == m_records.end()) {
        // Checked only for a new entry and before anything is added: a full index still accepts
        // changes to the entries it has.
        if (m_records.size() >= m_most)
            return std::nullopt;
        m_records.emplace_back();
        found = std::prev(m_records.end());
    }
    DiaryIndexRecord& entry = *found;
    entry = header;
    // A single blank is what the editor leaves of an emptied text.
    if (record.content == " ")
        entry.contentLength = 0;
    entry.fileName = ToUpper(header.fileName);
    // Copied because sorting moves the records, after which `entry` may refer to a different one.
    // The copy finds the entry's new position.
    const std::string name = entry.fileName;

    CVQSortIndex::Sort(m_records, &DiaryIndexRecord::date);
    BuildCodeRows();
    Save();
    const auto at = std::ranges::find(m_records, name, &DiaryIndexRecord::fileName);
    return static_cast<std::size_t>(at - m_records.begin());
}

bool DiaryIndex::Remove(std::string_view fileName)
{
    const auto found = std::ranges::find(m_records, fileName, &DiaryIndexRecord::fileName);
    if (found == m_records.end())
        return false;
    // Erasing keeps the others in order, so no new sort is needed, but the code table still holds
    // rows of the removed entry until it is rebuilt.
    m_records.erase(found);
    BuildCodeRows();
    return true;
}

std::size_t DiaryIndex::RenameCategory(std::string_view oldName, std::string_view newName)
{
    std::size_t moved = 0;
    for (DiaryIndexRecord& record : m_records)
        if (record.category == oldName) {
            record.category = newName;
            ++moved;
        }
    // Code rows carry no category, so the table can stay; only the revision has to tell readers of
    // the change. Without a match it stays the same.
    if (moved > 0)
        ++m_revision;
    return moved;
}

std::size_t DiaryIndex::Replace(std::vector<DiaryIndexRecord> records)
{
    // The comparison guards the unsigned subtraction: 10 records with room for 8 leave out 2,
    // while 5 records would wrap to a huge count.
    const std::size_t leftOut = records.size() > m_most ? records.size() - m_most : 0;
    if (leftOut > 0)
        KeepNewest(records, m_most);
    m_records = std::move(records);
    // Keeps a later LoadOnce from reading the file over the records just set.
    m_loaded = true;
    BuildCodeRows();
    Save();
    return leftOut;
}

void DiaryIndex::Reset()
{
    m_records.clear();
    m_codeRows.clear();
    m_loaded = false;
}

void DiaryIndex::BuildCodeRows()
{
    ++m_revision;
    m_codeRows.clear();
    for (DiaryIndexRecord& record : m_records) {
        const auto row = [&](std::string market, std::string code) {
            m_codeRows.push_back({.market = std::move(market),
                                  .code = std::move(code),
                                  .date = record.date,
                                  .time = record.time,
                                  .fileName = record.fileName});
        };
        // An entry without securities still gets one row, with an empty market, so that the code
        // table covers it too.
        if (record.relatedSecurities.empty()) {
            row({}, std::string(kNoRelatedSecurity));
            continue;
        }
        // The upper-case text is written back into the record itself. Update and Replace call this
        // method before Save, so the file receives that form as well.
        record.relatedSecurities = ToUpper(record.relatedSecurities);
        for (const RelatedSecurity& security : ParseRelatedSecurities(record.relatedSecurities))
            row(security.market, security.code);
    }
    // The separator keeps market and code apart in the joined key: "A" with "BC" and "AB" with "C"
    // would otherwise be equal.
    CVQSortIndex::Sort(m_codeRows, [](const DiaryCodeRow& row) { return row.market + "\x01" + row.code; });
}

bool LoadOldDiary(std::string_view fileName, DiaryRecord& record)
{
    std::vector<DiaryRecord> read;
    CVQDataChannelCtrl file;
    file.RegisterSaveDataStruct(1, read, 1, [](SaveItems& items, DiaryRecord& one) {
        if (items.IsReading())
            one = NewReadDiary();
        DescribeOldDiary(items, one);
    });
    file.SetSaveDataFileName(OldDiaryPath(fileName), "设置文件");
    // Returns before `record` is touched, so the caller's values survive a failed read.
    if (!file.ReadRegistSaveData() || read.empty())
        return false;
    // These three belong to the caller's record and are saved before the whole record is
    // overwritten, then put back.
    const std::int32_t chartLinks = record.header.chartLinks;
    const std::string ownName = record.header.fileName, author = record.header.authorId;
    record = std::move(read.front());
    record.header.chartLinks = chartLinks;
    record.header.fileName = ownName;
    record.header.authorId = author;
    // The name is the number: an old file whose number was changed by hand is known by its name.
    if (const auto number = ParseInt(fileName); number && *number != record.header.fileNumber) {
        // A file named "123" that holds number 99 gets 123; a name that is not a number leaves the
        // stored one alone.
        record.header.fileNumber = static_cast<std::int32_t>(*number);
        Beep(1000, 20);
    }
    return true;
}

std::vector<DiaryIndexRecord> ScanDiaryFiles()
{
    std::vector<DiaryIndexRecord> found;
    const auto usable = [](const DiaryHeader& header) {
        return header.date >= 0 && header.fileNumber >= 0 && header.time >= 0;
    };
    const Path folder = DataPath(DiaryFolder());
    for (const Path& file : ListFiles(folder, ".hlg")) {
        const std::string title = PathText(file.stem());
        // A fresh record for each file, so nothing of the previous entry carries over.
        DiaryRecord record;
        if (!ReadDiaryFile(DiaryPath(title), record) || !usable(record.header))
            continue;
        record.header.fileName = title;
        found.push_back(std::move(record.header));
    }
    for (const Path& file : ListFiles(folder, ".log")) {
        const std::string title = PathText(file.stem());
        DiaryRecord record;
        // The check sees the number after LoadOldDiary has corrected it: a file named "12" that
        // holds -5 passes as 12.
        if (!LoadOldDiary(title, record) || !usable(record.header))
            continue;
        // Needed because LoadOldDiary puts back the caller's file name, which is empty for this
        // fresh record.
        record.header.fileName = title;
        found.push_back(std::move(record.header));
    }
    return found;
}

std::vector<InfoItem> LoadDiaryItems(DiaryIndex& index, std::string_view market, int marketIndex, std::string_view code,
                                     int date, int days)
{
    index.LoadOnce();
    const std::string tag = Format("%s%s", market, code);
    const int earliest = SubtractDays(date, days);
    std::vector<InfoItem> items;
    for (const DiaryIndexRecord& record : index.Records()) {
        // With `days` at 0 neither this test nor the next applies, so entries of any date and
        // chart mark pass.
        if (days > 0 && (record.date < earliest || !(record.chartLinks & kDiaryOnIntraday)))
            continue;
        if (days < 0 && !(record.chartLinks & kDiaryOnKLine))
            continue;
        // No value means the entry does not name this security and is skipped; an empty value
        // means it does, but without a sub-title, so the entry's own title is used.
        const std::optional<std::string> subTitle = GetTaggedValue(record.relatedSecurities, tag);
        if (!subTitle)
            continue;
        InfoItem& item = items.emplace_back(
            InfoItem{.stampDate = record.date,
                     .stampTime = record.time,
                     .date = record.date,
                     .time = record.time,
                     .title = CutText(subTitle->empty() ? record.title : *subTitle, sizeof(InfoItem::title) - 1),
                     .filePath = CutText(record.fileName, sizeof(InfoItem::filePath) - 1),
                     .subText = CutText(code, 8),
                     .textOffset = -1,
                     .ref = record.fileNumber,
                     .typeCode = kDiaryItemType,
                     .kind = kTextDocument,
                     .flag2 = static_cast<std::uint8_t>(marketIndex)});
        // Copies at most one byte less than the field holds, leaving its last byte untouched
        // however long the market text is.
        std::memcpy(item.extra, market.data(), std::min(market.size(), sizeof item.extra - 1));
    }
    return items;
}

}  // namespace tt::info
