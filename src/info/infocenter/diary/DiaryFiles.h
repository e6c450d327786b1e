#pragma once

// The diary document type ".hlg" and the operations on diary files.

#include "base/Result.h"
#include "frameworkapi/framework/Document.h"
#include "info/infocenter/diary/DiaryRecords.h"

namespace tt {
class CWnd;
}

namespace tt::info {

inline constexpr std::string_view kDiaryExtension = ".hlg";
inline constexpr std::string_view kDiaryTypeName = "股海日志";
/// The file type group of the diary, as the file menu's "打开" lists it.
inline constexpr std::string_view kDiaryGroupName = "日志编辑";
inline constexpr int kDiaryFileKind = 11;

/// One diary entry, as a document of the user's.
class CPim_HisLogEdit : public CVQDocument {
public:
    DiaryRecord& Record() { return m_record; }
    const DiaryRecord& Record() const { return m_record; }

    /// Set when the diary list created or opened it: its saves then go into the index.
    bool IsModuleOpened() const { return m_moduleOpened; }
    void SetModuleOpened() { m_moduleOpened = true; }

    /// Writes the entry as saved by the user, behind the window: from now on it has a number and a name. `saved` runs
    /// on the window thread once it is on the disk.
    bool SaveEntry(std::function<void()> saved = {});

    void OnInitVQDocument() override;
    void OnBeforeSaveRegistSaveData() override;

private:
    DiaryRecord m_record;
    bool m_moduleOpened = false;
};

/// The file type of the diary documents.
class CZel_HisLogEdit : public CVQRegistVQFileType {
public:
    void OnRegistFileType() override;
};

/// Reads a ".hlg" file at a stored path; false when it holds no diary.
bool ReadDiaryFile(std::string_view storedPath, DiaryRecord& record);

/// Reads an old ".Log" entry and writes it as ".hlg" of the same name, then removes the old file.
bool ConvertOldDiary(std::string_view fileName);

/// The entry of that file name: the ".hlg", else the converted ".Log".
std::optional<DiaryRecord> ReadDiary(std::string_view fileName);

/// Removes the ".hlg" of an entry and its old ".Log", when there is one.
Status RemoveDiaryFiles(std::string_view fileName);

/// Creates the document of a new entry under the first name that neither an open document nor a file holds, counting
/// `counter` on.
/// Asks whether to try again when one cannot be made. Null when the user gives up.
CPim_HisLogEdit* CreateNewDiary(int& counter, int listDate, CWnd* parent);

}  // namespace tt::info
