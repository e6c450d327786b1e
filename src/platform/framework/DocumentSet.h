#pragma once

#include "base/Bytes.h"
#include "frameworkapi/framework/Document.h"

#include <list>

namespace tt::platform {

/// The registered file types and the user's open documents.
class DocumentSet {
public:
    struct Group {
        std::string name;
        std::unique_ptr<CVQRegistVQFileType> object;
        std::list<VQFileType> types;
    };

    static DocumentSet& Get();

    Group& GroupOf(const CVQRegistVQFileType& object);
    /// The types that a group's name, a type's name or an extension stands for.
    std::vector<const VQFileType*> TypesOf(std::string_view type) const;
    const VQFileType* TypeOfFile(std::string_view fileName) const;
    void AddImport(VQImportType import);

    /// The open document at a stored path, or null.
    CVQDocument* Find(std::string_view fileName) const;
    CVQDocument* Open(std::string_view fileName);
    CVQDocument* Create(std::string_view fileName, CWnd* parent);
    /// Opens a closed document again with what its file was to hold, as it was before its close: for a close whose
    /// save could not be written.
    CVQDocument* Reopen(std::string_view fileName, const Bytes& unwritten);
    /// Closes without saving; false when the document is not one of the set's.
    bool Close(CVQDocument& document);
    bool SaveAll();
    /// Closes and deletes all documents, without saving.
    void CloseAll();
    void NotifyGroups(void (CVQRegistVQFileType::*callback)());
    /// Calls `onChange`, if it is set.
    void Changed() const;

    /// Runs after a document was added, closed, saved or renamed, so that the list of open documents survives a crash.
    std::function<void()> onChange;

    std::list<Group> groups;
    std::vector<VQImportType> imports;
    std::vector<std::unique_ptr<CVQDocument>> documents;  ///< in the user's order

private:
    CVQDocument* Add(std::string_view fileName, const std::function<bool(CVQDocument&)>& fill);
    void Retire(CVQDocument& document);

    /// Closed documents wait here: one may close itself, and trees and dying views may still point at it.
    std::vector<std::unique_ptr<CVQDocument>> m_closed;
};

}  // namespace tt::platform
