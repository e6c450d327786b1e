/*
 * Keeps the list of open documents and finds the registered type that a file name calls for.
 * Opening, creating and reopening go through Add when a new object is needed: it picks the type by
 * extension, lists the object, then lets the caller's function fill it. A document that is closed
 * or could not be filled moves through Retire from the open list to m_closed, where it stays
 * allocated until CloseAll. Add and Close report a finished change through Changed.
 */
#include "platform/framework/DocumentSet.h"

#include "base/Paths.h"
#include "base/Text.h"
#include "platform/framework/SavedState.h"
#include "platform/framework/Workspace.h"

namespace tt::platform {
namespace {

// SaveAll walks this copy, so a save that adds or closes documents cannot invalidate its loop. The
// pointers hold even then, because a closed document is parked and not deleted.
std::vector<CVQDocument*> Pointers(const std::vector<std::unique_ptr<CVQDocument>>& documents)
{
    std::vector<CVQDocument*> pointers;
    for (const auto& document : documents)
        pointers.push_back(document.get());
    return pointers;
}

}  // namespace

DocumentSet& DocumentSet::Get()
{
    static DocumentSet& set = *new DocumentSet;  // emptied by the main frame, while the plug-ins still work
    return set;
}

// The object must belong to a registered group: there is no result for one that is not found.
DocumentSet::Group& DocumentSet::GroupOf(const CVQRegistVQFileType& object)
{
    return *std::ranges::find_if(groups, [&](const Group& group) { return group.object.get() == &object; });
}

std::vector<const VQFileType*> DocumentSet::TypesOf(std::string_view wanted) const
{
    // The pointers lead into std::list nodes, so registering further types does not move what they
    // point at.
    std::vector<const VQFileType*> found;
    for (const Group& group : groups) {
        for (const VQFileType& type : group.types) {
            if (group.name == wanted || type.name == wanted || EqualsNoCase(type.extension, wanted))
                found.push_back(&type);
        }
    }
    return found;
}

const VQFileType* DocumentSet::TypeOfFile(std::string_view fileName) const
{
    const std::size_t dot = fileName.rfind('.');
    // The dot stays in the text looked up: "a.b.xyz" asks for ".xyz". Where several types share an
    // extension, the first in group order wins.
    const auto types = dot == std::string_view::npos ? std::vector<const VQFileType*>() : TypesOf(fileName.substr(dot));
    return types.empty() ? nullptr : types.front();
}

void DocumentSet::AddImport(VQImportType import)
{
    // The menu text is the key: an import with a text already present replaces the old one and
    // moves to the end.
    std::erase_if(imports, [&](const VQImportType& old) { return old.menuText == import.menuText; });
    imports.push_back(std::move(import));
}

CVQDocument* DocumentSet::Find(std::string_view fileName) const
{
    const Path file = DataPath(fileName);
    // Both names pass through DataPath, so the comparison is between paths and not between the
    // texts as given.
    const auto found =
        std::ranges::find_if(documents, [&](const auto& open) { return DataPath(open->GetFullFileName()) == file; });
    return found == documents.end() ? nullptr : found->get();
}

CVQDocument* DocumentSet::Open(std::string_view fileName)
{
    if (CVQDocument* open = Find(fileName))
        return open;
    return Add(fileName, [&](CVQDocument& document) { return document.OpenVQDocument(fileName); });
}

CVQDocument* DocumentSet::Create(std::string_view fileName, CWnd* parent)
{
    CVQDocument* created =
        Add(fileName, [&](CVQDocument& document) { return document.NewVQDocument(fileName, parent); });
    // Its file is in place at once for every reader, and on the disk once the writer has been there.
    if (created)
        created->SaveVQDocumentBehind();
    return created;
}

CVQDocument* DocumentSet::Reopen(std::string_view fileName, const Bytes& unwritten)
{
    // One opened again meanwhile read what waited to be written, and holds it.
    CVQDocument* reopened = Find(fileName);
    if (!reopened) {
        reopened = Add(fileName, [&](CVQDocument& document) {
            // The bytes must be handed over before the open, which is when the document reads its
            // content.
            SavedState::Of(document).HoldUnwritten(unwritten);
            return document.OpenVQDocument(fileName);
        });
    }
    if (reopened)
        reopened->SetModifiedFlag(true);
    return reopened;
}

CVQDocument* DocumentSet::Add(std::string_view fileName, const std::function<bool(CVQDocument&)>& fill)
{
    const VQFileType* type = TypeOfFile(fileName);
    // An unknown extension or an unresolvable path leaves the object null, so past the check below
    // the type is known to be set.
    auto object = type && ResolvePath(fileName) ? type->documentClass.CreateObject() : nullptr;
    if (!object)
        return nullptr;
    // Takes the first free id from the type's start: with 100 and 101 in use and a start of 100,
    // the document gets 102. An id of 0 is exempt and may be shared.
    object->m_id = type->firstDocumentId;
    while (object->m_id != 0 &&
           std::ranges::any_of(documents, [&](const auto& open) { return open->m_id == object->m_id; }))
        ++object->m_id;

    // Listed before its hooks run: they rebuild menus and trees from the list.
    CVQDocument& document = *documents.emplace_back(std::move(object));
    if (!fill(document)) {
        // Parked and not destroyed, since the hooks that ran during the fill may have handed out
        // pointers to it. It gets no view, and Changed is not called.
        Retire(document);
        return nullptr;
    }
    if (Workspace* workspace = Workspace::Get(); workspace && type->viewClass)
        workspace->AddDocumentView(document, type->viewClass);
    Changed();
    return &document;
}

void DocumentSet::Retire(CVQDocument& document)
{
    const auto place = std::ranges::find(documents, &document, &std::unique_ptr<CVQDocument>::get);
    m_closed.push_back(std::move(*place));
    documents.erase(place);
}

bool DocumentSet::Close(CVQDocument& document)
{
    // Looks only at the address, so a second close of a parked document ends here with false.
    if (std::ranges::find(documents, &document, &std::unique_ptr<CVQDocument>::get) == documents.end())
        return false;
    // Goes first, so that the view's removal and the close hook already find the document gone
    // from the list, while the object itself is still alive.
    Retire(document);
    if (Workspace* workspace = Workspace::Get())
        workspace->RemoveDocumentView(document);
    document.OnCloseVQDocument();
    Changed();
    return true;
}

bool DocumentSet::SaveAll()
{
    bool saved = true;
    for (CVQDocument* document : Pointers(documents)) {
        // A view's state changes with every key, and nobody marks that.
        if (document->IsModified() || document->GetView())
            saved &= document->SaveVQDocumentRegistData();
    }
    return saved;
}

void DocumentSet::CloseAll()
{
    // Each pass takes the last document off the list, which is what ends the loop. The parked
    // objects are freed only after every close hook has run.
    while (!documents.empty())
        Close(*documents.back());
    m_closed.clear();
}

void DocumentSet::Changed() const
{
    if (onChange)
        onChange();
}

void DocumentSet::NotifyGroups(void (CVQRegistVQFileType::*callback)())
{
    for (Group& group : groups)
        (group.object.get()->*callback)();
}

}  // namespace tt::platform
