#pragma once

#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/RuntimeClass.h"

#include <optional>

namespace tt {

class CVQRegistVQFileType;
class CVQView;
class CWnd;
namespace platform {
class DocumentSet;
}

/// One kind of user document, known by its extension.
struct VQFileType {
    CRuntimeClass<CVQDocument> documentClass;
    std::string extension;  ///< with its dot
    std::string name;
    std::string description = {};
    int kind = 0;                           ///< the plug-in's own number for the type
    CRuntimeClass<CVQView> viewClass = {};  ///< shown in a tab while a document is open; often none
    int firstDocumentId = 0;                ///< open documents get the lowest free id from here on
};

/// A file of the user whose content is its registered save data and that of its views.
///
/// The framework owns the documents it opens through a file type, saves them, and opens them again at the next login.
/// A plug-in may also construct one itself; that one is its own to open, save and delete.
class TT_API CVQDocument : public CVQDataChannelCtrl {
public:
    /// The stored path of its file; its name without folder and extension; its extension without the dot.
    const std::string& GetFullFileName() const { return GetSaveDataFileName(); }
    std::string GetFileName() const;
    std::string GetFileExt() const;
    /// Its type; null for an extension that is not registered.
    const VQFileType* GetFileType() const;
    int GetVQDocumentID() const { return m_id; }
    /// Its view, or its split frame; null when it has none.
    CVQView* GetView() const;

    bool IsModified() const { return m_modified; }
    /// Calls `OnSetModifiedFlag`.
    void SetModifiedFlag(bool modified = true);

    /// For a document that its plug-in owns: names the file and runs `OnInitVQDocument`, then the open or new hook.
    bool OpenVQDocument(std::string_view fileName);
    bool NewVQDocument(std::string_view fileName, CWnd* parent = nullptr);
    /// Writes the file and clears the modified flag.
    bool SaveVQDocumentRegistData();
    /// The same, but the file is written behind, so that the window thread does not wait for the disk: for saves timed
    /// after a change, and for the user's own saves. A failure is reported later, leaves the document modified, and
    /// then runs `failed` on the window thread, unless the document is gone by then. `saved` runs there once the file
    /// holds what was saved.
    bool SaveVQDocumentBehind(std::function<void()> failed = {}, std::function<void()> saved = {});
    /// Saves, then copies the file to a place that the user chose; both are written behind, and a failure is told
    /// then.
    bool ExportVQDocument(const std::filesystem::path& destination);
    /// Renames the file inside its folder, which the writer behind moves with what the document holds; false for a
    /// name that is unusable or taken. A file that cannot be moved is told then, and the document goes back to its
    /// old name, modified.
    bool RenameVQDocument(std::string_view name);
    /// Saves and closes a document of the framework's. The object lives on until the user's document closes. Its
    /// file is written behind: one that cannot be written is told, and the document opens again with what it was to
    /// hold.
    bool CloseVQDocument();
    /// Closes it without writing it: the file keeps what was last read or saved.
    void CloseVQDocumentUnsaved();
    /// Closes it likewise and removes its file, behind: a file that cannot be removed is told then.
    void DeleteVQDocumentFile();

    /// Registers the save data; called once, before the document is opened or created.
    virtual void OnInitVQDocument() {}
    /// Fills a new document, perhaps by asking the user; false abandons it.
    virtual bool OnNewVQDocument(CWnd* /*parent*/) { return true; }
    /// False refuses the file. By default reads the save data.
    virtual bool OnOpenVQDocument() { return ReadRegistSaveData(); }
    virtual void OnCloseVQDocument() {}
    /// The user chose the document in a list. By default activates its view.
    virtual void OnActiveVQDocument();
    /// The file has its new name.
    virtual void OnRenameVQDocument() {}
    virtual void OnSetModifiedFlag(bool /*modified*/) {}
    /// Shows the document's settings; false when it has none.
    virtual bool OnProperty() { return false; }
    /// Queries and orders from plug-ins that do not know the document's class.
    virtual CommandValue GetVQDocumentData(int /*kind*/, CommandValue = {}, CommandValue = {}) { return 0; }
    virtual CommandValue SetVQDocumentData(int /*kind*/, CommandValue = {}, CommandValue = {}) { return 0; }

private:
    friend class platform::DocumentSet;
    void Initialise(std::string_view fileName);
    /// Shows the document under its file's new name.
    void Renamed(std::string_view name);

    int m_id = 0;
    bool m_initialised = false;
    bool m_modified = false;
};

/// A command of the frame's import menu.
struct VQImportType {
    std::string extension;  ///< with its dot
    std::string menuText;
    /// Takes the chosen file.
    std::function<void(const std::filesystem::path& path)> import = {};
};

/// A group of file types that one plug-in serves ("分析图表", "证券品种分类").
class TT_API CVQRegistVQFileType {
public:
    virtual ~CVQRegistVQFileType();

    /// Adds a type to the group, or replaces the one with its extension.
    void RegistFileType(VQFileType type);
    /// Adds an import command.
    void RegistKrvLQDFileType(std::string_view extension, std::string_view menuText);
    /// Copies a file into the user's documents, under a free name, and opens it. A file of none of the
    /// group's extensions becomes one of its first type. Null, reported, when it is not a usable document.
    CVQDocument* ImportUserDocument(const std::filesystem::path& path);

    /// Called once, when the group is registered.
    virtual void OnRegistFileType() {}
    /// Called before the user's documents are opened, and after they are closed.
    virtual void OnOpenUserDocument() {}
    virtual void OnCloseUserDocument() {}
    virtual void OnChangeLanguage() {}
    /// The user chose a file through one of the import commands.
    virtual void OnOpenVQKrvLQDRegistFile(const std::filesystem::path& path) { ImportUserDocument(path); }
};

/// Registers a group of file types and returns its object, which lives as long as the main frame.
TT_API CVQRegistVQFileType* RegistVQFileType(std::string_view group, CRuntimeClass<CVQRegistVQFileType> groupClass);
/// Adds an import command for files that are not documents.
TT_API void RegistNonstandardKrvLQDFileType(VQImportType type);

// In the following, `type` is the name of a group, the name of a file type, or an extension with its dot.

/// The object of the group that has the type, or null.
TT_API CVQRegistVQFileType* GetZel(std::string_view type);
/// The open documents of the type, in the user's order.
TT_API std::vector<CVQDocument*> GetVQDocuments(std::string_view type);
/// The open document of the type with that id, or null.
TT_API CVQDocument* FindVQDocument(std::string_view type, int id);
/// Moves a document before another in the user's order; to the end when that is null.
TT_API void MoveVQDocument(CVQDocument& document, const CVQDocument* before);

/// Creates a document in the user's folder, asking for the name when none is given. Null when the user cancels or the
/// name is refused, which is reported.
TT_API CVQDocument* NewProjectVQDocument(std::string_view type, std::string_view name = {}, CWnd* parent = nullptr);
/// Opens the user's document of that name, or creates it when there is none.
TT_API CVQDocument* CreateProjectVQDocument(std::string_view type, std::string_view name);
/// Opens and activates the user's document of that name, letting the user choose when none is given.
TT_API CVQDocument* OpenProjectVQDocument(std::string_view type, std::string_view name = {});
/// Opens the document at a stored path; one that is open is returned as it is.
TT_API CVQDocument* OpenVQRegistFile(std::string_view fileName);
/// Makes a missing file a copy of "template\default.<extension>", or an empty document when there is no such template:
/// there at once for every reader, and on the disk once the program's writer has written it. False when it was there.
TT_API bool CopyTemplateFileToUserDocument(std::string_view extension, std::string_view fileName);

/// The view of the type that was active last (in a split frame its current view). With `create`, a document named after
/// the type is opened when none is. Null when there is none.
TT_API CVQView* GetActiveVQDocumentView(std::string_view type, bool create = true);
/// Gives a command to `OnVQProcessor` of every view of the type's documents.
TT_API void SendMessageToAllVQDocumentView(std::string_view type, std::uint32_t command, CommandValue argument = {});

/// Asks the user for a name; nothing when cancelled.
TT_API std::optional<std::string> VQDialogSetName(CWnd* parent, std::string_view title, std::string_view proposal);
/// Tells the user that this terminal has no mail service and where the file lies. Always false: nothing is sent.
TT_API bool SendVQKrvMail(std::string_view fileName);

}  // namespace tt
