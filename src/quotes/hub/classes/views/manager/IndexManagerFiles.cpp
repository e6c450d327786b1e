// The manager's class file buttons.

#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/ClassKinds.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/views/manager/IndexManager.h"

namespace tt::quotes {
namespace {

// The extension has to bring its own dot, since just a star is put before it: name "A" with ".abc"
// gives "A(*.abc)|*.abc", the caption before the bar and the pattern after it.
std::string FilterOf(std::string_view name, std::string_view extension)
{
    return Format("%s(*%s)|*%s", name, extension, extension);
}

}  // namespace

// Reads a chosen file into the user's class file group and then selects the new class in the tree.
// The kind of the current document decides which extension the chooser offers, so without a
// document, or for a kind without an extension, nothing happens.
void CVQKrvIndexManager::ImportClassFile()
{
    const CPimStockClass* document = m_list.Document();
    const ClassKindRow* row = document ? FindClassKind(document->info.kind) : nullptr;
    CVQRegistVQFileType* group = GetZel(kClassFileGroup);
    // The test of row has to come first: row is null whenever document is, and that keeps
    // IsBuiltIn() from being called on a null document.
    if (!row || row->extension.empty() || document->IsBuiltIn() || !group)
        return;
    const auto file = ChooseFileToOpen(this, FilterOf(ClassText(row->name), row->extension));
    // The import reports a file that is no class document itself.
    auto* imported = file ? dynamic_cast<CPimStockClass*>(group->ImportUserDocument(*file)) : nullptr;
    if (!imported)
        return;
    ActiveVQView(*this);
    Classes().Trees().SetSelectItem(&Tree(), imported->info.own.type);
}

void CVQKrvIndexManager::ExportClassFile()
{
    const CPimStockClass* document = m_list.Document();
    if (!document)
        return;
    // Type and name are copied out now because the document is not used again after the chooser
    // has opened; the type then finds it anew.
    const ClassType type = document->info.own.type;
    const std::string name = document->info.Name();
    // A built-in document is written by WriteClassFile under its own extension, any other by
    // ExportVQDocument under the extension of its kind.
    const bool asClassFile = document->IsBuiltIn();
    if (asClassFile && !document->CanSaveAsClassFile()) {
        VQMessageBox(this, Format(ClassText("“%s”不能导出。"), name), ClassText("信息"), MB_OK | MB_ICONWARNING);
        return;
    }
    const ClassKindRow* row = FindClassKind(document->info.kind);
    const std::string extension = asClassFile ? "." + document->ClassFileExtension() : std::string(row->extension);
    const std::string typeName = asClassFile ? ClassText("设置文件") : ClassText(row->name);
    const auto file =
        ChooseFileToSave(this, FilterOf(typeName, extension), PathFromText(CleanFileName(name) + extension));
    // The document may have gone while the chooser was open.
    CPimStockClass* chosen = file ? Classes().FindClassDocument(type) : nullptr;
    if (!chosen)
        return;
    // Copying a document's file reports its own failure.
    const auto tell = Refusal(Format(ClassText("“%s”导出失败!"), name));
    if (asClassFile && !chosen->WriteClassFile(*file, {.failed = tell}))
        tell();
    else if (!asClassFile)
        chosen->ExportVQDocument(*file);
}

}  // namespace tt::quotes
