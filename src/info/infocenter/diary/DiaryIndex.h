#pragma once

// The diary's files and its one index. Every diary window and the chart marks share the index, which is read from
// "KrvLogIdx.riz" once per run and written after each change.

#include "info/infocenter/api/InfoRecords.h"
#include "info/infocenter/diary/DiaryRecords.h"

#include <optional>

namespace tt::info {

/// The code text of a code-table row for an entry without related securities.
inline constexpr std::string_view kNoRelatedSecurity = "未设置相关品种";
/// The most index records that are read back: the index never holds more, or the newest would be lost on the next run.
inline constexpr std::size_t kMostDiaryIndexRecords = 1'000'000;
/// New file names count from 1 to this and start again.
inline constexpr int kMostDiaryCounter = 9999;

/// One related security of one entry; the code table is sorted by market, then code.
struct DiaryCodeRow {
    std::string market;  ///< empty for `kNoRelatedSecurity`
    std::string code;
    std::int32_t date = 0;
    std::int32_t time = 0;
    std::string fileName;
};

// The diary folder is the user's document folder; every diary path is built from it here, and only here.

/// The stored path of the diary folder.
std::string DiaryFolder();
/// "<folder>\<name>.hlg", and the older "<folder>\<name>.Log".
std::string DiaryPath(std::string_view fileName);
std::string OldDiaryPath(std::string_view fileName);
std::string DiaryIndexPath();
/// The file name of a new entry: "日志<the folder name's last 11 characters>_<yymmdd><counter>".
std::string NewDiaryName(std::string_view folder, int counter, int listDate);
/// The counter after `counter`: 1 follows 9999.
int NextDiaryCounter(int counter);

/// The index of every entry, and the code table built from it.
class DiaryIndex {
public:
    explicit DiaryIndex(std::size_t most = kMostDiaryIndexRecords) : m_most(most) {}

    /// The module's one index.
    static DiaryIndex& Shared();

    /// Reads the index file the first time only.
    void LoadOnce();
    /// Reads the index file; records without a file name are named by their number, "%08ld". An index file that
    /// cannot be read is rebuilt from the entries, and the user is told.
    bool Load();
    bool Save() const;

    const std::vector<DiaryIndexRecord>& Records() const { return m_records; }
    const std::vector<DiaryCodeRow>& CodeRows() const { return m_codeRows; }
    /// The record of that file, compared as written, or null.
    const DiaryIndexRecord* Find(std::string_view fileName) const;
    /// Counts the changes, so that the chart marks know when to read the index again.
    int Revision() const { return m_revision; }
    /// The code-table rows of one security.
    std::vector<DiaryCodeRow> RowsOf(std::string_view market, std::string_view code) const;

    /// Takes in the header of a document the editor has saved, keeps the index by date and saves it. The position of
    /// the entry afterwards; none, and nothing changes, when a new entry finds the index full.
    std::optional<std::size_t> Update(const DiaryRecord& record);
    /// Drops the record of that file; false when there is none. The index is saved later, with the frame's settings.
    bool Remove(std::string_view fileName);
    /// Moves the entries of one category to another; the files keep the old name. The count of entries moved.
    std::size_t RenameCategory(std::string_view oldName, std::string_view newName);
    /// Replaces every record, as a rebuild from the files found them, and saves. Of more than the index holds, the
    /// newest by date and time are kept in the order found; the count of the older ones left out.
    std::size_t Replace(std::vector<DiaryIndexRecord> records);
    /// The most records the index holds.
    std::size_t Most() const { return m_most; }
    /// Empties the index in memory, for another user's folder.
    void Reset();

private:
    void BuildCodeRows();
    bool RebuildFromEntries();

    std::size_t m_most;
    std::vector<DiaryIndexRecord> m_records;
    std::vector<DiaryCodeRow> m_codeRows;
    bool m_loaded = false;
    int m_revision = 0;
};

/// The type of the information items that stand for diary entries.
inline constexpr std::int16_t kDiaryItemType = 8889;

/// One security's entries as information items, in the index's order. With `days` above 0 only those of the `days`
/// days before `date` on that are marked on intraday charts; with `days` below 0 only those marked on K-line charts.
/// An entry's title is its sub-title for the security, when it has one.
std::vector<InfoItem> LoadDiaryItems(DiaryIndex& index, std::string_view market, int marketIndex, std::string_view code,
                                     int date, int days);

/// The headers of the diary files in the folder, ".hlg" first and then the old ".Log" ones, each named by its file
/// title. Files that do not open, and those with a negative date, number or time, are left out.
std::vector<DiaryIndexRecord> ScanDiaryFiles();

/// Reads an old ".Log" diary of the folder into `record`, keeping its chart links; false when nothing was read.
/// A number that differs from the file's name is set to the name's.
bool LoadOldDiary(std::string_view fileName, DiaryRecord& record);

}  // namespace tt::info
