/*
 * Stores diary entries as files: it reads, writes, converts, removes and creates them. An open
 * document and the bare channel in ReadDiaryFile register their record through the same helper, so
 * both use one layout. ReadDiary looks for the current format first and converts an old file when
 * that fails. The record's fileNumber tells a document that was merely created from an entry that
 * the user saved, and the pre-save hook acts on it.
 */
#include "info/infocenter/diary/DiaryFiles.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/infocenter/diary/DiaryEditor.h"
#include "info/infocenter/diary/DiaryIndex.h"

#include <algorithm>

namespace tt::info {

namespace {

// Files already written hold the record under this block number, so it has to stay the same for
// reading and writing.
constexpr int kDiaryBlock = 1;

// The channel works on the caller's record itself, so the record must stay in place as long as the
// channel reads or writes.
void RegisterDiary(CVQDataChannelCtrl& channel, DiaryRecord& record)
{
    channel.RegisterSaveDataStruct(kDiaryBlock, record,
                                   [](SaveItems& items, DiaryRecord& diary) { DescribeDiary(items, diary); });
}

// Ignores case, as Windows file names do.
bool IsOpenDiary(std::string_view path)
{
    const auto open = GetVQDocuments(kDiaryExtension);
    return std::ranges::any_of(
        open, [&](const CVQDocument* document) { return EqualsNoCase(document->GetFullFileName(), path); });
}

}  // namespace

void CPim_HisLogEdit::OnInitVQDocument()
{
    RegisterDiary(*this, m_record);
}

void CPim_HisLogEdit::OnBeforeSaveRegistSaveData()
{
    // Whatever closes the document writes what the editor shows, without asking for a title.
    if (auto* editor = dynamic_cast<CVQView_HisLogEdit*>(GetView()))
        editor->CollectDiaryFields(false);
    // The framework also writes a document as soon as it makes it: that is no saved entry yet.
    if (m_record.header.fileNumber == kNeverSaved)
        return;
    // Zero marks an entry as saved. The name is refreshed along with it, so the record names the
    // file it is written to.
    m_record.header.fileNumber = 0;
    m_record.header.fileName = GetFileName();
}

// The number must be 0 before the write starts; OnBeforeSaveRegistSaveData would otherwise take
// the entry for one never saved and leave its number and name alone.
bool CPim_HisLogEdit::SaveEntry(std::function<void()> saved)
{
    m_record.header.fileNumber = 0;
    SetModifiedFlag();
    return SaveVQDocumentBehind({}, std::move(saved));
}

void CZel_HisLogEdit::OnRegistFileType()
{
    RegistFileType({.documentClass = RuntimeClassOf<CPim_HisLogEdit>(),
                    .extension = std::string(kDiaryExtension),
                    .name = std::string(kDiaryTypeName),
                    .description = "个人日志",
                    .kind = kDiaryFileKind,
                    .viewClass = RuntimeClassOf<CVQView_HisLogEdit>()});
}

bool ReadDiaryFile(std::string_view storedPath, DiaryRecord& record)
{
    if (!FileExists(DataPath(storedPath)))
        return false;
    CVQDataChannelCtrl file;
    DiaryRecord read = NewReadDiary();
    RegisterDiary(file, read);
    file.SetSaveDataFileName(storedPath, "设置文件");
    if (!file.ReadRegistSaveData())
        return false;
    // The caller's record is replaced only here, after a full read, so it keeps its value when
    // this returns false.
    record = std::move(read);
    return true;
}

bool ConvertOldDiary(std::string_view fileName)
{
    DiaryRecord record = NewReadDiary();
    if (!LoadOldDiary(fileName, record))
        return false;
    record.header.fileName = std::string(fileName);
    CPim_HisLogEdit document;
    if (!document.NewVQDocument(DiaryPath(fileName)))
        return false;
    // NewVQDocument already writes the document once, without the entry. The converted record goes
    // in afterwards and is marked as modified for a second write.
    document.Record() = std::move(record);
    document.SetModifiedFlag();
    if (!document.SaveVQDocumentBehind())
        return false;
    // The new file opens first from now on, so an old one that stays does no harm. The writer removes it after it has
    // written the new one.
    WriteBehind::Shared().Remove(DataPath(OldDiaryPath(fileName)), [](const Failure& failure) {
        WriteLog(LogLevel::Warning, Format("旧日志文件未能删除: %s", failure.reason));
    });
    return true;
}

// After a conversion the new file is read back, so success means that the new format can be read.
// Nothing is returned when neither file yields an entry.
std::optional<DiaryRecord> ReadDiary(std::string_view fileName)
{
    DiaryRecord record;
    if (ReadDiaryFile(DiaryPath(fileName), record))
        return record;
    if (ConvertOldDiary(fileName) && ReadDiaryFile(DiaryPath(fileName), record))
        return record;
    return std::nullopt;
}

// The old file goes first. If only the new one were removed, ReadDiary would convert the remaining
// old file and bring the entry back. When neither file exists this still reports success.
Status RemoveDiaryFiles(std::string_view fileName)
{
    if (const Path old = DataPath(OldDiaryPath(fileName)); FileExists(old))
        if (Status removed = RemoveFile(old); !removed)
            return removed;
    const Path file = DataPath(DiaryPath(fileName));
    return FileExists(file) ? RemoveFile(file) : Status{};
}

// On success `counter` belongs to the name just used, so the caller has to step it on before the
// next entry.
CPim_HisLogEdit* CreateNewDiary(int& counter, int listDate, CWnd* parent)
{
    for (;;) {
        const std::string name = NewDiaryName(DiaryFolder(), counter, listDate);
        const std::string path = DiaryPath(name);
        // A file of that name is an older entry: opening it as new would write over it.
        if (IsOpenDiary(path) || FileExists(DataPath(path))) {
            counter = NextDiaryCounter(counter);
            continue;
        }
        if (auto* document = dynamic_cast<CPim_HisLogEdit*>(CreateProjectVQDocument(kDiaryExtension, name))) {
            // Marks the document as the diary's own, which keeps the editor from offering to
            // import it.
            document->SetModuleOpened();
            return document;
        }
        if (!AskYesNo(parent, Format("%s\r\n%s", path, "创建日志文档失败,是否重试？"), "提示"))
            return nullptr;
        // Trying again uses the next name, not the one that just failed.
        counter = NextDiaryCounter(counter);
    }
}

}  // namespace tt::info
