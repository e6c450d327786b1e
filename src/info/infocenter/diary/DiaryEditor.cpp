/*
 * Moves one diary entry between its document's record and the fields and HTML editor that the user
 * sees. On creation the record fills m_fields, and the form and the editor show them;
 * CollectDiaryFields carries them back for a save, an import and the document's own pre-save hook.
 * SaveEntry and CancelEntry both end in Finish, which drops a new entry, closes an unchanged one,
 * or starts a write whose callback calls Close. Close then enters the file into the diary's index,
 * after the view itself has gone. ImportEntry instead writes a copy through a second document and
 * leaves this one open.
 */
#include "info/infocenter/diary/DiaryEditor.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/infocenter/LinkDialog.h"
#include "info/infocenter/diary/DiaryBook.h"
#include "info/infocenter/diary/DiaryFiles.h"
#include "info/infocenter/diary/DiaryFrame.h"
#include "quotes/hub/api/Codes.h"
#include "tools/cliprecords/api/ClipRecords.h"

#include <algorithm>

namespace tt::info {

namespace {

// How much of the end of the user's document path becomes the author id in CollectDiaryFields.
constexpr std::size_t kAuthorCharacters = 12;

// Counts whole characters as Characters splits them, not bytes, so the cut falls between two of
// them. With a count of 12, a text of 15 characters loses its first 3, and one of 8 comes back
// whole.
std::string LastCharacters(std::string_view text, std::size_t count)
{
    const auto characters = Characters(text);
    // The sizes are compared before subtracting because the type is unsigned: 8 minus 12 would
    // wrap to a huge number.
    const std::size_t skip = characters.size() > count ? characters.size() - count : 0;
    std::string kept;
    for (std::size_t n = skip; n < characters.size(); ++n)
        kept += characters[n];
    return kept;
}

/// The related text of the securities that a diary text names; indexes and the like are left out.
std::string SecuritiesNamedIn(std::string_view content)
{
    std::string related;
    for (const VQStockCode_Packet& found : quotes::SearchByText(content, quotes::TextSearch::NoInitials)) {
        const std::string_view market = found.market.view();
        if (market == "HZ" || market == "MI")
            continue;
        // Market and code together identify the security. The same text is searched for in what
        // has been gathered so far, so a security named twice is listed once.
        const std::string key = std::string(market) + std::string(found.code.view());
        if (ContainsText(related, key))
            continue;
        // Each piece is market, code and name run together and closed by a bar: market SH, code
        // 600000 and name X give "SH600000X|".
        related += key + std::string(found.name.view()) + "|";
    }
    return related;
}

}  // namespace

CPim_HisLogEdit* CVQView_HisLogEdit::Document()
{
    return dynamic_cast<CPim_HisLogEdit*>(GetVQDocument());
}

// The order matters: the category names are loaded before the fields, since SetCategory looks them
// up, and the fields are filled before the form is made to show them. A result of -1 reports
// failure, 0 success.
int CVQView_HisLogEdit::OnCreate()
{
    if (CVQView::OnCreate() != 0)
        return -1;
    RegisterAccelerator(VK_ESCAPE, 0, Escape, "退出");
    RegisterAccelerator('S', Modifier::Ctrl, SaveKey, "保存日志");
    m_categories = DiarySettings::Shared().CategoryNames();
    FillFromDocument();
    if (!m_form.CreateDocked("编辑日志", *this, 1))
        return -1;
    // The editor gets its text only now because the form's last row is what places it in the
    // window.
    ShowContent();
    // Filling the fields is no edit by the user. Close decides by this flag whether a document
    // still has something to write.
    if (CPim_HisLogEdit* document = Document())
        document->SetModifiedFlag(false);
    return 0;
}

// Runs as m_form's callback and ties the controls to m_fields by address. The category is held as
// an index into m_categories, so the order of that list must stay put while the form shows it.
void CVQView_HisLogEdit::Describe(Form& form)
{
    form.Row("日期:")
        .Date(&m_fields.date)
        .Tip("设置日志日期")
        .Label("时间:")
        .Time(&m_fields.time)
        .Tip("设置日志时间")
        .Label("分类:")
        .Combo(m_categories, &m_fields.category)
        .Tip("日志分类")
        .Stretch();
    form.Row("标题:").Edit(&m_fields.title).Tip("日志标题").Focus();
    // Only shown: the button beside it sets the securities, each with its sub-title. A field that looked open to typing
    // would drop what was typed into it.
    form.Row("相关品种:")
        .Edit(&m_fields.related)
        .ReadOnly()
        .EnabledIf([] { return false; })
        .Tip("日志的相关品种")
        .Button("设置相关品种", [this] { ChooseRelated(); })
        .Tip("搜索相关品种并设置子标题");
    // Both boxes work on the one chartLinks value, each on its own bit, so ticking one leaves the
    // other as it was. The import button shows only for a document that IsForeign reports.
    form.Row()
        .Bit("Ｋ线图", &m_fields.chartLinks, kDiaryOnKLine)
        .Bit("走势图", &m_fields.chartLinks, kDiaryOnIntraday)
        .Stretch()
        .Button("  确   认   ", [this] { SaveEntry(); })
        .Tip("保存日志")
        .Button("  取   消   ", [this] { CancelEntry(); })
        .Tip("取消返回")
        .Button("导入日志", [this] { ImportEntry(); })
        .Tip("将日志导入系统")
        .VisibleIf([this] { return IsForeign(); });
    form.Row()
        .Button("粗体", [this] { m_editor.ToggleStyle(CHtmlEdit::Style::Bold); })
        .Button("斜体", [this] { m_editor.ToggleStyle(CHtmlEdit::Style::Italic); })
        .Button("下划线", [this] { m_editor.ToggleStyle(CHtmlEdit::Style::Underline); })
        .Button("颜色...",
                [this] {
                    if (const auto color = ChooseColor(this, 0x000000))
                        m_editor.SetSelectionColor(*color);
                })
        .Tip("所选文字的颜色")
        .Stretch();
    form.Row().Window(m_editor, {640, 360});
}

// A never saved entry starts with the present date and time, empty text and the record's category.
// Any other is copied from the record. Without a document the fields keep their defaults.
void CVQView_HisLogEdit::FillFromDocument()
{
    const CPim_HisLogEdit* document = Document();
    if (!document)
        return;
    const DiaryRecord& record = document->Record();
    if (record.header.fileNumber == kNeverSaved) {
        m_fields.date = Clock::Today();
        m_fields.time = Clock::TimeOfDay();
        m_fields.content = {};
        SetCategory(record.header.category);
        return;
    }
    const DiaryHeader& header = record.header;
    // This assignment replaces the whole struct and names no category, which puts the index back
    // to 0. SetCategory therefore has to come after it.
    m_fields = {.date = header.date,
                .time = header.time,
                .title = header.title,
                .related = header.relatedSecurities,
                .content = record.content,
                .chartLinks = header.chartLinks};
    SetCategory(header.category);
}

void CVQView_HisLogEdit::ShowContent()
{
    if (IsDiaryPage(m_fields.content))
        m_editor.SetPage(m_fields.content);
    else
        m_editor.SetPlainText(m_fields.content);
}

// Text that the user did not touch stays exactly as stored. Reading the page back regardless could
// return different markup for the same text, and CancelEntry would take that for a change. The
// window check covers calls made before the editor exists.
void CVQView_HisLogEdit::TakeEditedContent()
{
    if (m_editor.GetSafeHwnd() && m_editor.IsModified())
        m_fields.content = m_editor.GetPage();
}

// A name that is missing from m_categories is appended and chosen, so an entry keeps a category
// that the settings do not list: after three known names a new one gets index 3. Only an empty
// name selects index 0.
void CVQView_HisLogEdit::SetCategory(std::string_view category)
{
    const auto found = std::ranges::find(m_categories, category);
    if (found == m_categories.end() && !category.empty())
        m_categories.emplace_back(category);
    m_fields.category =
        category.empty() ? 0 : static_cast<int>(std::ranges::find(m_categories, category) - m_categories.begin());
    // FillFromDocument calls this before the form has a window; the fields are then shown when the
    // form is created.
    if (m_form.GetSafeHwnd())
        m_form.UpdateData();
}

// The range check also covers an empty list, where index 0 names nothing and the default category
// is returned.
std::string CVQView_HisLogEdit::ShownCategory() const
{
    return m_fields.category >= 0 && m_fields.category < static_cast<int>(m_categories.size())
               ? m_categories[m_fields.category]
               : std::string(kDefaultCategory);
}

// Returns false with the record untouched when there is no document or a checked title is blank.
// The pre-save hook in CPim_HisLogEdit passes false, so closing a document never stops to ask for
// a title.
bool CVQView_HisLogEdit::CollectDiaryFields(bool check)
{
    CPim_HisLogEdit* document = Document();
    if (!document)
        return false;
    TakeEditedContent();
    // The title is trimmed for this test only; the record gets it as typed, spaces included.
    if (check && Trim(m_fields.title).empty()) {
        VQMessageBox(this, "请填写标题...", "提示", MB_OK | MB_ICONWARNING);
        return false;
    }
    DiaryRecord& record = document->Record();
    DiaryHeader& header = record.header;
    header.title = m_fields.title;
    header.date = m_fields.date;
    header.time = m_fields.time;
    header.relatedSecurities = m_fields.related;
    header.category = ShownCategory();
    record.content = ReplaceAll(m_fields.content, "app:hfile[", "app:lfile(UserId:000000000000)[");
    // Counts the bytes of the rewritten text, so it has to follow the replacement above, which
    // alters the length.
    header.contentLength = static_cast<std::int32_t>(record.content.size());
    header.chartLinks = m_fields.chartLinks;
    // Set once: an entry that already names an author keeps that id through later saves.
    if (header.authorId.empty())
        header.authorId = LastCharacters(GetUserDocumentPath(), kAuthorCharacters);
    return true;
}

void CVQView_HisLogEdit::SaveEntry()
{
    if (!CollectDiaryFields(true))
        return;
    Finish(true);
}

// Compares the fields with the record, which still holds the state of the last collection. A
// changed entry that was saved before goes through SaveEntry, so if its title was emptied the
// notice appears and the editor stays open.
void CVQView_HisLogEdit::CancelEntry()
{
    CPim_HisLogEdit* document = Document();
    if (!document)
        return;
    TakeEditedContent();
    const DiaryRecord& record = document->Record();
    const bool changed = m_fields.content != record.content || m_fields.title != record.header.title ||
                         ShownCategory() != record.header.category ||
                         m_fields.related != record.header.relatedSecurities;
    // A saved entry keeps what was typed, as a save would; a new one is dropped.
    if (record.header.fileNumber != kNeverSaved && changed) {
        SaveEntry();
        return;
    }
    Finish(false);
}

void CVQView_HisLogEdit::Finish(bool write)
{
    CPim_HisLogEdit* document = Document();
    if (!document)
        return;
    // An entry in the diary's folder is the diary's, also when the file menu made or opened it; one from elsewhere
    // comes in through its import.
    const bool enter = !IsForeign();
    // Name and origin are taken now, while document and view surely exist; Close needs both after
    // they are gone.
    const std::string fileName = document->GetFileName();
    if (!write && document->Record().header.fileNumber == kNeverSaved) {
        // A new entry left without saving is dropped with its file.
        document->DeleteVQDocumentFile();
        return;
    }
    if (!write) {
        // Left unchanged: the file stays as it was.
        document->SetModifiedFlag(false);
        document->CloseVQDocumentUnsaved();
        return;
    }
    // The callback holds the window handle, not the view, because the user may close the view
    // while the write is under way. If the handle no longer leads to a diary editor, the cast
    // gives null and nothing happens.
    document->SaveEntry([view = GetSafeHwnd(), fileName, enter] {
        if (auto* editor = dynamic_cast<CVQView_HisLogEdit*>(CWnd::FromHandle(view)))
            editor->Close(fileName, enter);
    });
}

// Both arguments are used after the view has been destroyed, so fileName must not refer to a
// member of the view or its document. When CloseVQDocument refuses, the editor stays open and the
// index is not touched.
void CVQView_HisLogEdit::Close(const std::string& fileName, bool enter)
{
    CPim_HisLogEdit* document = Document();
    if (!document)
        return;
    // What changed while the entry was written is written as it closes.
    if (!document->IsModified())
        document->CloseVQDocumentUnsaved();
    else if (!document->CloseVQDocument())
        return;
    // The view is gone from here on.
    if (enter)
        EnterSavedDiary(fileName);
}

// An entry that the diary list created or opened is never foreign. Otherwise the document's full
// path is compared, ignoring case, with the path the diary would give that name, so a file opened
// by hand from the diary's folder counts as the diary's own.
bool CVQView_HisLogEdit::IsForeign()
{
    CPim_HisLogEdit* document = Document();
    return document && !document->IsModuleOpened() &&
           !EqualsNoCase(document->GetFullFileName(), DiaryPath(document->GetFileName()));
}

// Returns nothing when the title is blank, the user cancels or the copy cannot be made or saved.
std::optional<std::string> CVQView_HisLogEdit::ImportEntry()
{
    CPim_HisLogEdit* document = Document();
    if (!document || !CollectDiaryFields(true))
        return std::nullopt;
    std::string name = document->GetFileName();
    // A name that the diary holds already is overwritten when the user says so, or another is asked for.
    while (FileExists(DataPath(DiaryPath(name)))) {
        const std::string question = Format("%s:%s.hlg %s", "日志", name, "文件已存在, 是否覆盖原文件?");
        // Yes keeps the name and leaves the loop, No asks for another name and tests that one too,
        // and any other answer gives up the import.
        const int answer = VQMessageBox(this, question, "提示", MB_YESNOCANCEL | MB_ICONWARNING);
        if (answer == IDYES)
            break;
        if (answer != IDNO)
            return std::nullopt;
        CIELinkSetDlg other(CIELinkSetDlg::Mode::DiaryImport, "日志文件导入名");
        other.m_name = other.m_address = name;
        if (!other.DoModal(this) || Trim(other.m_address).empty())
            return std::nullopt;
        name = std::string(Trim(other.m_address));
    }
    CPim_HisLogEdit imported;
    // After the loop an existing file is one the user agreed to overwrite, so it is opened; a free
    // name gets a new document.
    const bool made = FileExists(DataPath(DiaryPath(name))) ? imported.OpenVQDocument(DiaryPath(name))
                                                            : imported.NewVQDocument(DiaryPath(name));
    if (!made) {
        VQMessageBox(this, "导入失败", "提示");
        return std::nullopt;
    }
    // The whole record is copied, including the source's file name, which is why the name is set
    // again right after.
    imported.Record() = document->Record();
    imported.Record().header.fileName = name;
    if (!imported.SaveEntry()) {
        VQMessageBox(this, "导入失败", "提示");
        return std::nullopt;
    }
    // EnterSavedDiary reads the entry back from the diary's folder, so the copy is saved and
    // closed first.
    imported.CloseVQDocument();
    EnterSavedDiary(name);
    VQMessageBox(
        this,
        Format("%s:%s      \r\n%s:%s\r\n %s", "日志", name, "标题", document->Record().header.title, "   导入成功!!!"),
        "提示");
    // The entry now lives in the diary, so the source document is no longer marked as having
    // changes to write.
    document->SetModifiedFlag(false);
    return name;
}

void CVQView_HisLogEdit::ChooseRelated()
{
    const std::string before = m_fields.related;
    CPim_HisLogEdit* document = Document();
    cliprecords::ClipRequest request{.mode = cliprecords::ClipMode::Related,
                                     .relatedText = m_fields.related,
                                     .fileNumber = document ? document->Record().header.fileNumber : kNeverSaved,
                                     .chosenText = before,
                                     .linkFlags = m_fields.chartLinks};
    // With no securities set yet, those found in the text are offered. They go into relatedText
    // only; chosenText stays empty, so the request still tells a suggestion from an earlier
    // choice.
    if (request.relatedText.empty())
        request.relatedText = SecuritiesNamedIn(m_editor.GetPlainText());
    // Without a result the fields stay as they were. With one, the form must be updated, since it
    // does not follow changes made directly in m_fields.
    if (const auto result = cliprecords::RunClipRecordsDialog(request, this)) {
        m_fields.related = result->relatedText;
        m_fields.chartLinks = result->linkFlags;
        m_form.UpdateData();
    }
}

bool CVQView_HisLogEdit::OnVQProcessor(UINT command, CommandValue argument)
{
    switch (command) {
    case Save:
    case SaveKey: SaveEntry(); return true;
    case Cancel: CancelEntry(); return true;
    case Import: ImportEntry(); return true;
    case SetRelated: ChooseRelated(); return true;
    case Escape:
        // Two presses in a row leave the entry.
        if (m_escapePressed) {
            // Cleared before CancelEntry, which may close this view; no member may be touched
            // after that call.
            m_escapePressed = false;
            CancelEntry();
        } else {
            m_escapePressed = true;
        }
        return true;
    default: return CVQView::OnVQProcessor(command, argument);
    }
}

bool CVQView_HisLogEdit::PreTranslateMessage(MSG& message)
{
    // Only a key going down breaks the pair. The release of the first Escape arrives between two
    // presses and must not reset the flag.
    if (message.message == WM_KEYDOWN && message.wParam != VK_ESCAPE)
        m_escapePressed = false;
    return CVQView::PreTranslateMessage(message);
}

}  // namespace tt::info
