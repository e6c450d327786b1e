/*
 * Takes documents through their life, from registering file types to creating, opening, importing,
 * saving, renaming, closing and deleting, and finds them by type. `DocumentSet` holds the
 * documents and groups, `Workspace` knows their views, and file changes mostly go through a
 * write-behind queue. A step that queues its write returns before the file is on disk: the
 * modified flag is cleared at once, and a later callback restores the state or reports the
 * failure. Callbacks that touch a document first check that it still exists.
 */
#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "platform/framework/DocumentSet.h"
#include "platform/framework/SavedState.h"
#include "platform/framework/Workspace.h"

namespace tt {
namespace {

using platform::DocumentSet;
using platform::Workspace;

constexpr int kLongestName = 60;

/// A stored path as its folder (with the closing separator), name, and extension (with the dot).
struct FileNameParts {
    // `docs\a.b.ext` gives `docs\`, `a.b` and `.ext`. Without a dot, `rfind` finds nothing, the
    // name is the whole file and the extension stays empty.
    explicit FileNameParts(std::string_view path)
    {
        const auto steps = Split(path, "\\/");
        const std::string_view file = steps.empty() ? path : steps.back();
        // The subtraction needs `file` to point into `path` itself; a copied string would make it
        // meaningless.
        folder = path.substr(0, file.data() - path.data());
        name = file.substr(0, file.rfind('.'));
        extension = file.substr(name.size());
    }

    std::string folder;
    std::string name;
    std::string extension;
};

// The extension is expected with its dot, or empty when the name already carries it.
std::string UserFile(std::string_view name, std::string_view extension)
{
    return Format("%s\\%s%s", GetUserDocumentPath(), name, extension);
}

/// `name`, or the first of "name(2)", "name(3)" ... that no file of the user has.
std::string FreeName(const std::string& name, std::string_view extension)
{
    std::string free = name;
    for (int number = 2; FileExists(DataPath(UserFile(free, extension))); ++number)
        free = Format("%s(%d)", name, number);
    return free;
}

// Returns null, so that a caller can show the reason and fail in one statement.
std::nullptr_t Refuse(const CWnd* parent, const std::string& reason)
{
    VQMessageBox(parent, reason, "信息", MB_OK | MB_ICONWARNING);
    return nullptr;
}

/// Tells on the window thread why a file of the writer behind is not on disk.
WriteBehind::OnFailure RefuseLater(std::string prefix)
{
    // The prefix is held by value because the failure arrives after the caller has returned. It is
    // logged right away; only the message box waits for the window thread.
    return [prefix = std::move(prefix)](const Failure& failure) {
        LogError("%s%s", prefix, failure.reason);
        PostToUiThread([text = prefix + failure.reason] { Refuse(nullptr, text); });
    };
}

/// The user's file of that name among the types, else the file that it would be for the first of them.
std::string FileOfTypes(const std::vector<const VQFileType*>& types, std::string_view name)
{
    // `types` must not be empty, since its first entry is the fallback. With types `.a` and `.b`
    // and only `x.b` on disk, the name `x` gives `x.b`; with neither there it gives `x.a`.
    const auto existing = std::ranges::find_if(
        types, [&](const VQFileType* type) { return FileExists(DataPath(UserFile(name, type->extension))); });
    return UserFile(name, (existing == types.end() ? types.front() : *existing)->extension);
}

// Lets null through, so it can wrap an open that may fail; a document without a view comes back
// unactivated.
CVQDocument* Activated(CVQDocument* document)
{
    if (document && document->GetView())
        ActiveVQView(*document->GetView());
    return document;
}

CVQDocument* ChooseAndOpen(std::string_view typeName, const std::vector<const VQFileType*>& types)
{
    std::vector<std::string> patterns;
    for (const VQFileType* type : types)
        patterns.push_back("*" + type->extension);
    const Path folder = DataPath(GetUserDocumentPath());
    const auto file = ChooseFileToOpen(nullptr, Format("%s|%s", typeName, Join(patterns, ";")), folder);
    if (!file)
        return nullptr;
    // Only a file directly in the user's folder is opened in place. One from elsewhere, a
    // subfolder included, goes through the import, which makes a copy.
    if (file->parent_path() != folder)
        return GetZel(typeName)->ImportUserDocument(*file);
    CVQDocument* document = OpenVQRegistFile(UserFile(PathText(file->filename()), ""));
    return document ? document : Refuse(nullptr, Format("无法打开“%s”。", PathText(file->filename())));
}

}  // namespace

std::string CVQDocument::GetFileName() const
{
    return FileNameParts(GetFullFileName()).name;
}

std::string CVQDocument::GetFileExt() const
{
    const std::string extension = FileNameParts(GetFullFileName()).extension;
    // Drops the dot that `FileNameParts` keeps; the test comes first because `substr(1)` of an
    // empty string throws.
    return extension.empty() ? extension : extension.substr(1);
}

const VQFileType* CVQDocument::GetFileType() const
{
    return DocumentSet::Get().TypeOfFile(GetFullFileName());
}

CVQView* CVQDocument::GetView() const
{
    return Workspace::Get() ? Workspace::Get()->ViewOf(*this) : nullptr;
}

void CVQDocument::SetModifiedFlag(bool modified)
{
    // Set before the hook, which then sees the new state. The save, rename and close paths below
    // write `m_modified` directly and do not call the hook.
    m_modified = modified;
    OnSetModifiedFlag(modified);
}

// The name is replaced at every call, but the hook runs once per object. The flag is raised before
// the hook, so a nested call does not run it again.
void CVQDocument::Initialise(std::string_view fileName)
{
    SetSaveDataFileName(fileName);
    if (!std::exchange(m_initialised, true))
        OnInitVQDocument();
}

bool CVQDocument::OpenVQDocument(std::string_view fileName)
{
    Initialise(fileName);
    return OnOpenVQDocument();
}

bool CVQDocument::NewVQDocument(std::string_view fileName, CWnd* parent)
{
    Initialise(fileName);
    // Marked before the hook runs, so that a hook which saves the document leaves it unmodified.
    m_modified = true;
    return OnNewVQDocument(parent);
}

bool CVQDocument::SaveVQDocumentRegistData()
{
    if (!SaveRegistSaveData())
        return false;
    m_modified = false;
    DocumentSet::Get().Changed();
    return true;
}

bool CVQDocument::SaveVQDocumentBehind(std::function<void()> failed, std::function<void()> saved)
{
    platform::SavedState& state = platform::SavedState::Of(*this);
    // Without a file the save is direct and neither callback is called; the return value is then
    // all that the caller learns.
    if (!state.HasFile())
        return SaveVQDocumentRegistData();
    OnBeforeSaveRegistSaveData();
    // `life` can no longer be locked once the document is gone; `this` must not be touched then,
    // and the caller's callback is skipped too.
    const auto refused = [this, life = state.Life(), failed = std::move(failed)] {
        if (!life.lock())
            return;
        m_modified = true;
        if (failed)
            failed();
    };
    const auto landed = [life = state.Life(), saved = std::move(saved)] {
        if (life.lock() && saved)
            saved();
    };
    if (!state.WriteFileBehind(refused, landed))
        return false;
    // Cleared when the write is queued, not when it lands. An edit made in between sets the flag
    // again, and so does `refused`.
    m_modified = false;
    DocumentSet::Get().Changed();
    return true;
}

bool CVQDocument::ExportVQDocument(const Path& destination)
{
    if (!SaveVQDocumentBehind())
        return false;
    // Read with what waits to be written: the copy holds what was just saved.
    const auto content = ReadFile(DataPath(GetFullFileName()));
    if (!content) {
        Refuse(nullptr, "保存失败。" + content.Reason());
        return false;
    }
    // True means that the copy is queued; a failure to write it is told later in a message box.
    WriteBehind::Shared().Write(destination, *content, Durability::Synced, RefuseLater("保存失败。"));
    return true;
}

bool CVQDocument::RenameVQDocument(std::string_view name)
{
    const std::string from = GetFullFileName();
    const FileNameParts parts(from);
    // Only the name changes: folder and extension are kept, and with the extension the file type.
    const std::string renamed = parts.folder + std::string(name) + parts.extension;
    if (!IsSafeFileName(name) || FileExists(DataPath(renamed)))
        return false;
    platform::SavedState& state = platform::SavedState::Of(*this);
    OnBeforeSaveRegistSaveData();
    // A file that cannot be moved stays where it was, and the document goes back to it with what it holds unsaved.
    const auto goBack = [this, life = state.Life(), from, renamed, oldName = parts.name] {
        // The name is compared as well, because the document may have been renamed again: if a
        // becomes b and then c, a failed move to b finds c here and leaves it alone.
        if (!life.lock() || GetFullFileName() != renamed)
            return;
        // The file name goes back first, so that the hook called by `Renamed` already finds the
        // old one.
        platform::SavedState::Of(*this).FileRenamed(from);
        Renamed(oldName);
        m_modified = true;
    };
    if (!state.MoveFileBehind(renamed, goBack))
        return false;
    m_modified = false;
    Renamed(name);
    return true;
}

// Serves a rename and its undoing alike; `name` comes without folder and extension.
void CVQDocument::Renamed(std::string_view name)
{
    if (CVQView* view = GetView())
        view->SetVQViewTitle(name);
    OnRenameVQDocument();
    DocumentSet::Get().Changed();
}

bool CVQDocument::CloseVQDocument()
{
    platform::SavedState& state = platform::SavedState::Of(*this);
    // Only a document that is both unmodified and without a view skips the write; one with a view
    // is written even when unmodified.
    if (!IsModified() && !GetView())
        return DocumentSet::Get().Close(*this);
    if (!state.HasFile())
        return SaveVQDocumentRegistData() && DocumentSet::Get().Close(*this);
    // Closed at once: a file that cannot be written opens again with what it was to hold.
    OnBeforeSaveRegistSaveData();
    // Holds the file name instead of `this`, since the document is closed by the time a write can
    // be reported as failed.
    const auto reopen = [fileName = GetFullFileName()](const Bytes& unwritten) {
        DocumentSet::Get().Reopen(fileName, unwritten);
    };
    // The two empty callbacks would have no document left to tell. When nothing could be queued,
    // the document stays open.
    if (!state.WriteFileBehind({}, {}, reopen))
        return false;
    m_modified = false;
    // Comes last: the set owns the document, so no member may be used after this call.
    return DocumentSet::Get().Close(*this);
}

void CVQDocument::CloseVQDocumentUnsaved()
{
    DocumentSet::Get().Close(*this);
}

void CVQDocument::DeleteVQDocumentFile()
{
    // Removed in its place after what waits to be written for it; one that stays is there again at the next start.
    WriteBehind::Shared().Remove(DataPath(GetFullFileName()), RefuseLater(Format("无法删除“%s”: ", GetFileName())));
    DocumentSet::Get().Close(*this);
}

void CVQDocument::OnActiveVQDocument()
{
    Activated(this);
}

CVQRegistVQFileType::~CVQRegistVQFileType() = default;

void CVQRegistVQFileType::RegistFileType(VQFileType type)
{
    auto& types = DocumentSet::Get().GroupOf(*this).types;
    // An extension registered again replaces its type in place and keeps its position. Position
    // matters, because the first type of a group is the default for imported files.
    const auto old = std::ranges::find(types, type.extension, &VQFileType::extension);
    (old == types.end() ? types.emplace_back() : *old) = std::move(type);
}

void CVQRegistVQFileType::RegistKrvLQDFileType(std::string_view extension, std::string_view menuText)
{
    // The entry captures `this`, so the object has to live for as long as the entry can be chosen.
    DocumentSet::Get().AddImport(
        {std::string(extension), std::string(menuText), [this](const Path& path) { OnOpenVQKrvLQDRegistFile(path); }});
}

CVQDocument* CVQRegistVQFileType::ImportUserDocument(const Path& path)
{
    const auto& types = DocumentSet::Get().GroupOf(*this).types;
    const FileNameParts parts(PathText(path.filename()));
    const auto content = SaveDataFile::Load(path);
    if (types.empty() || !content)
        return Refuse(nullptr, "导入失败。" + content.Reason());

    // Case is ignored, but the copy gets the extension as registered: `X.EXT` is stored with
    // `.ext`. A foreign extension gets that of the group's first type.
    const auto own =
        std::ranges::find_if(types, [&](const auto& type) { return EqualsNoCase(type.extension, parts.extension); });
    const std::string& extension = (own == types.end() ? types.front() : *own).extension;
    const std::string copy = UserFile(FreeName(CleanFileName(parts.name), extension), extension);
    // The document reads its copy with what waits to be written; one that cannot be written is told then, and the
    // imported file stays where it was.
    WriteBehind::Shared().Write(DataPath(copy), content->Encode(), Durability::Synced, RefuseLater("导入失败。"));
    // Opening the copy is the test of its content; if no document accepts it, the copy is removed
    // again.
    if (CVQDocument* document = OpenVQRegistFile(copy))
        return Activated(document);
    WriteBehind::Shared().Remove(DataPath(copy));  // a copy that stays behind does no harm
    return Refuse(nullptr, Format("无法导入“%s”: 文件内容与类型不符", parts.name));
}

CVQRegistVQFileType* RegistVQFileType(std::string_view group, CRuntimeClass<CVQRegistVQFileType> groupClass)
{
    auto& groups = DocumentSet::Get().groups;
    // A name already taken returns the object registered first, and the new class is not
    // instantiated.
    if (const auto taken = std::ranges::find(groups, group, &DocumentSet::Group::name); taken != groups.end())
        return taken->object.get();
    auto object = groupClass.CreateObject();
    CVQRegistVQFileType* registered = object.get();
    if (!registered)
        return nullptr;
    // Must precede the hook: `RegistFileType` looks up the group of this object in the set.
    groups.push_back({std::string(group), std::move(object), {}});
    registered->OnRegistFileType();
    // A group registered after the workspace has opened its documents opens its own now.
    if (Workspace::Get() && Workspace::Get()->documentsOpen)
        registered->OnOpenUserDocument();
    return registered;
}

void RegistNonstandardKrvLQDFileType(VQImportType type)
{
    DocumentSet::Get().AddImport(std::move(type));
}

CVQRegistVQFileType* GetZel(std::string_view type)
{
    const auto types = DocumentSet::Get().TypesOf(type);
    for (const DocumentSet::Group& group : DocumentSet::Get().groups) {
        // Compared by address, so `TypesOf` has to return pointers to the groups' own entries. A
        // name can thus be that of a group or of one of its types.
        const auto isWanted = [&](const VQFileType& own) { return !types.empty() && &own == types.front(); };
        if (group.name == type || std::ranges::any_of(group.types, isWanted))
            return group.object.get();
    }
    return nullptr;
}

std::vector<CVQDocument*> GetVQDocuments(std::string_view type)
{
    const auto types = DocumentSet::Get().TypesOf(type);
    std::vector<CVQDocument*> found;
    for (const auto& document : DocumentSet::Get().documents) {
        if (std::ranges::find(types, document->GetFileType()) != types.end())
            found.push_back(document.get());
    }
    return found;
}

CVQDocument* FindVQDocument(std::string_view type, int id)
{
    const auto documents = GetVQDocuments(type);
    const auto found = std::ranges::find(documents, id, &CVQDocument::GetVQDocumentID);
    return found == documents.end() ? nullptr : *found;
}

void MoveVQDocument(CVQDocument& document, const CVQDocument* before)
{
    auto& documents = DocumentSet::Get().documents;
    const auto from = std::ranges::find(documents, &document, &std::unique_ptr<CVQDocument>::get);
    // A null or unknown `before` gives the end, so the document moves to the last place. Of A B C
    // D, moving A before D gives B C A D, and moving D before B gives A D B C.
    const auto to = std::ranges::find(documents, before, &std::unique_ptr<CVQDocument>::get);
    if (from != documents.end() && from < to)
        std::rotate(from, from + 1, to);
    else if (from != documents.end())
        std::rotate(to, from, from + 1);
}

CVQDocument* NewProjectVQDocument(std::string_view typeName, std::string_view name, CWnd* parent)
{
    const auto types = DocumentSet::Get().TypesOf(typeName);
    if (types.empty())
        return nullptr;
    const VQFileType& type = *types.front();
    // Only an empty name asks the user, with a free name proposed; cancelling ends without a
    // message.
    const auto chosen =
        name.empty() ? VQDialogSetName(parent, "新建" + type.name, FreeName(CleanFileName(type.name), type.extension))
                     : std::string(name);
    if (!chosen)
        return nullptr;
    if (!IsSafeFileName(*chosen))
        return Refuse(parent, Format("“%s”不能用作名称。", *chosen));
    const std::string file = UserFile(*chosen, type.extension);
    // The set is asked too, because a document that is open may have no file on disk yet.
    if (FileExists(DataPath(file)) || DocumentSet::Get().Find(file))
        return Refuse(parent, Format("“%s”已经存在。", *chosen));
    return Activated(DocumentSet::Get().Create(file, parent));
}

CVQDocument* CreateProjectVQDocument(std::string_view type, std::string_view name)
{
    const auto types = DocumentSet::Get().TypesOf(type);
    if (types.empty() || !IsSafeFileName(name))
        return nullptr;
    const std::string file = FileOfTypes(types, name);
    // A file on disk is opened; without one, a document already open under that name is taken. A
    // new one is created below only if no file is there, so a file that was refused is not
    // replaced.
    CVQDocument* document = FileExists(DataPath(file)) ? OpenVQRegistFile(file) : DocumentSet::Get().Find(file);
    // A damaged file has been moved aside by now; one that its document refused stays.
    return document || FileExists(DataPath(file)) ? document : DocumentSet::Get().Create(file, nullptr);
}

CVQDocument* OpenProjectVQDocument(std::string_view type, std::string_view name)
{
    const auto types = DocumentSet::Get().TypesOf(type);
    if (types.empty())
        return nullptr;
    if (name.empty())
        return Activated(ChooseAndOpen(type, types));
    return IsSafeFileName(name) ? Activated(OpenVQRegistFile(FileOfTypes(types, name))) : nullptr;
}

CVQDocument* OpenVQRegistFile(std::string_view fileName)
{
    return DocumentSet::Get().Open(fileName);
}

bool CopyTemplateFileToUserDocument(std::string_view extension, std::string_view fileName)
{
    if (FileExists(DataPath(fileName)))
        return false;
    // The extension has no dot here, unlike that of a file type. If the template cannot be loaded,
    // a file without content is written instead.
    const auto model = SaveDataFile::Load(
        DataPath(Format("%s\\default.%s", GetVQKrvSystemInformation(SYSINFO_TEMPLATE_DIR), extension)));
    WriteBehind::Shared().Write(DataPath(fileName), (model ? *model : SaveDataFile{"设置文件", {}}).Encode(),
                                Durability::Synced, [](const Failure& failure) { LogError("%s", failure.reason); });
    return true;
}

CVQView* GetActiveVQDocumentView(std::string_view type, bool create)
{
    Workspace* workspace = Workspace::Get();
    if (!workspace)
        return nullptr;
    // Waits until the stored documents are open; before that, an existing one would look absent.
    // The new document takes the type as its name.
    if (create && workspace->documentsOpen && GetVQDocuments(type).empty())
        CreateProjectVQDocument(type, type);
    return workspace->LastViewOf(GetVQDocuments(type));
}

void SendMessageToAllVQDocumentView(std::string_view type, std::uint32_t command, CommandValue argument)
{
    const auto documents = GetVQDocuments(type);
    // Handles are collected before anything is sent, because a receiver may open or close views
    // and so change the list being walked. Sending to a handle whose window is gone merely fails,
    // where a view pointer would dangle.
    std::vector<HWND> receivers;
    for (CVQView* view : GetVQViewRegistList()) {
        if (std::ranges::find(documents, view->GetVQDocument()) != documents.end())
            receivers.push_back(view->GetSafeHwnd());
    }
    for (const HWND view : receivers)
        SendMessage(view, WM_VQPROCESSOR, command, argument.As<LPARAM>());
}

std::optional<std::string> VQDialogSetName(CWnd* parent, std::string_view title, std::string_view proposal)
{
    // Declared before the dialog, whose edit field writes to it. Blanks alone are not accepted,
    // but whether the name suits a file is left to the caller.
    std::string name(proposal);
    CVQDialog dialog(std::string(title),
                     [&](Form& form) { form.Row("名称:").Edit(&name, kLongestName).Width(240).Focus(); });
    dialog.onValidate = [&] { return !Trim(name).empty(); };
    return dialog.DoModal(parent) == IDOK ? std::optional<std::string>(Trim(name)) : std::nullopt;
}

// Sends nothing and returns false in every case; the message shows the full path, or the name as
// given if no path results.
bool SendVQKrvMail(std::string_view fileName)
{
    const Path file = DataPath(fileName);
    VQMessageBox(nullptr, Format("本终端没有邮件服务，文件未发送。\n您可以自行发送这个文件:\n%s",
                                 file.empty() ? std::string(fileName) : PathText(file)));
    return false;
}

}  // namespace tt
