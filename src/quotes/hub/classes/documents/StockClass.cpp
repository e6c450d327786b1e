// The life of a class document of the user's.

#include "quotes/hub/classes/documents/StockClass.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/model/ClassStorage.h"
#include "quotes/hub/classes/model/CodeTables.h"
#include "quotes/hub/classes/views/combination/DialogSetCombination.h"
#include "quotes/hub/classes/views/selection/SelectStocks.h"

namespace tt::quotes {
namespace {

constexpr int kSaveDelay = 2000;

/// For the document that the framework is creating, whose constructor and hooks take no arguments of ours.
CPimStockClass::Preset pendingPreset;

/// A new combination is nothing without its sources, so the user defines them first; false when cancelled.
bool DefineNewCombination(VQINDEX_ClassInfo& info, CWnd* parent)
{
    CDialog_SetCombination dialog;
    dialog.SetDefinition(ClassKind::Combination, info.own, true);
    if (dialog.DoModal(parent) != IDOK)
        return false;
    info.own.code = dialog.code;
    info.own.description = dialog.description;
    info.own.flags = info.flags = dialog.flags;
    info.own.calcSet = dialog.calcSet;
    info.own.combination = dialog.combination;
    return true;
}

/// A list made from the menu starts with the securities the user picks, each dated today; false when cancelled.
bool ChooseNewMembers(VQINDEX_ClassInfo& info, CWnd* parent)
{
    CDialog_SelectStocks dialog({});
    if (dialog.DoModal(parent) != IDOK)
        return false;
    for (const VQSTOCKCODETABLE_SAVE& stock : dialog.Chosen())
        info.own.datedStocks.push_back({.stock = stock, .date = Clock::Today()});
    return true;
}

}  // namespace

CPimStockClass::CPimStockClass()
{
    info.own.type.id = UuidCreate();
}

CPimStockClass::~CPimStockClass()
{
    if (CVQPLXIndex* classes = CVQPLXIndex::Instance())
        classes->RemoveClassDocument(*this);
}

CPimStockClass* CPimStockClass::Create(std::int32_t kind, std::string_view name, CWnd* parent, Preset preset)
{
    // The name is asked for first: other documents may be created while that dialog is open.
    const ClassKindRow& type = *FindClassKind(kind);
    std::optional<std::string> chosen(name);
    if (name.empty()) {
        std::string proposal = ClassText(type.name);
        for (int number = 2; FileExists(DataPath(UserFile(proposal, kind))); ++number)
            proposal = Format("%s(%d)", ClassText(type.name), number);
        chosen = VQDialogSetName(parent, ClassText("新建") + ClassText(type.name), proposal);
    }
    if (!chosen)
        return nullptr;
    pendingPreset = std::move(preset);
    CVQDocument* created = NewProjectVQDocument(type.extension, *chosen, parent);
    pendingPreset = nullptr;
    return dynamic_cast<CPimStockClass*>(created);
}

CPimStockClass* CPimStockClass::OpenOrCreateUserList(std::string_view name, std::int32_t kind)
{
    if (!IsSafeFileName(name))
        return nullptr;
    const std::string file = UserFile(name, kind);
    if (FileExists(DataPath(file))) {
        if (CVQDocument* opened = OpenVQRegistFile(file))
            return dynamic_cast<CPimStockClass*>(opened);
    }
    // The framework has moved a damaged file away by now. One that is whole but was refused is still there.
    if (FileExists(DataPath(file))) {
        const Result<Path> aside = KeepAside(DataPath(file));
        if (!aside)
            return nullptr;
        ShowSystemMessageInfo(
            Format(ClassText("无法打开“%s”。原文件已保留为“%s”。"), name, PathText(aside->filename())));
    }
    return Create(kind, name, nullptr, [](VQINDEX_ClassInfo&) {});
}

std::string CPimStockClass::UserFile(std::string_view name, std::int32_t kind)
{
    return Format("%s\\%s%s", GetUserDocumentPath(), name, FindClassKind(kind)->extension);
}

void CPimStockClass::Commit(bool save)
{
    SetModifiedFlag();
    if (save && !GetFullFileName().empty())
        SaveVQDocumentBehind();
}

void CPimStockClass::BuildClassTables()
{
    info.RemoveMarkedTables();
    quotes::BuildClassTables(info);
    TakePublishedCopy();
}

void CPimStockClass::NameClasses()
{
    info.RemoveMarkedTables();
    quotes::NameClasses(info);
    TakePublishedCopy();
}

void CPimStockClass::TakePublishedCopy()
{
    m_published = {std::make_shared<const VQINDEX_ClassInfo>(info), MenuGroup()};
}

ClassMenuGroup CPimStockClass::MenuGroup() const
{
    if (info.kind == ClassKind::BlockIndex)
        return ClassMenuGroup::BlockIndexes;
    return m_file ? ClassMenuGroup::Delivered : info.system ? ClassMenuGroup::Basic : ClassMenuGroup::Own;
}

void CPimStockClass::SaveSoon()
{
    // Not left for the program's end, where a crash would take the whole day's work with it.
    if (!GetFullFileName().empty() && !m_saveTimer.IsActive())
        m_saveTimer.StartOnce(kSaveDelay, [this] {
            if (IsModified())
                SaveVQDocumentBehind();
        });
}

bool CPimStockClass::CanSaveAsClassFile() const
{
    return info.kind != ClassKind::Basic && !info.classes.empty() && !info.own.code.empty();
}

std::string CPimStockClass::ClassFileExtension() const
{
    return info.Name().starts_with("港股") ? "syh" : "syc";
}

bool CPimStockClass::WriteClassFile(const std::filesystem::path& file, SaveTold told) const
{
    return CanSaveAsClassFile() && CVQIndexClassSave::SaveClassFile(file, info, std::move(told));
}

bool CPimStockClass::SaveAsClassFile(std::string_view path, SaveTold told) const
{
    if (!CanSaveAsClassFile())
        return false;
    const std::string name = Format("%s.%s", CleanFileName(info.own.code), ClassFileExtension());
    const auto file = ResolvePath(path.empty() ? Format("%s\\%s", GetUserDocumentPath(), name) : std::string(path));
    if (!file)
        return false;
    if (path.empty()) {
        told.saved = [done = Format(ClassText("%s保存完毕！"), info.Name()) + "\n" + PathText(*file),
                      then = std::move(told.saved)] {
            VQMessageBox(nullptr, done);
            if (then)
                then();
        };
    }
    return WriteClassFile(*file, std::move(told));
}

void CPimStockClass::OnInitVQDocument()
{
    RegisterDocumentData(*this, info);
}

bool CPimStockClass::OnNewVQDocument(CWnd* parent)
{
    info.kind = GetFileType()->kind;
    info.own.name = GetFileName();
    if (info.kind == ClassKind::Combination)
        info.own.combination = DefaultCombination();
    if (const Preset preset = std::exchange(pendingPreset, nullptr))
        preset(info);
    else if (info.kind == ClassKind::Combination && !DefineNewCombination(info, parent))
        return false;
    else if ((info.kind == ClassKind::SelfSelected || info.kind == ClassKind::Filter) &&
             !ChooseNewMembers(info, parent))
        return false;
    if (!Classes().AddClassDocument(*this))
        return false;
    Classes().Trees().SetSelectItem(nullptr, info.own.type);
    return true;
}

bool CPimStockClass::OnOpenVQDocument()
{
    // The visited list has the extension of a block analysis document, but is not the framework's to open.
    if (!ReadRegistSaveData() || !FindClassKind(info.kind) || FindClassKind(info.kind)->extension.empty())
        return false;
    info.own.name = GetFileName();
    info.ClearStaleRemarkKeys();
    return Classes().AddClassDocument(*this);
}

void CPimStockClass::OnCloseVQDocument()
{
    m_saveTimer.Stop();
    Classes().RemoveClassDocument(*this);
}

void CPimStockClass::OnActiveVQDocument()
{
    if (IsChoosableClass(info.own.type))
        ShowClassInAnalysisView(info.own.type);
}

void CPimStockClass::OnRenameVQDocument()
{
    info.own.name = GetFileName();
    Commit();
    RefreshChartDocumentTree();
}

void CPimStockClass::OnSetModifiedFlag(bool modified)
{
    if (modified && Classes().UpdateClassDocument(*this))
        SaveSoon();
}

CommandValue CPimStockClass::GetVQDocumentData(int kind, CommandValue type, CommandValue)
{
    if (kind != kGetDocumentClass || !type || !IsListKind(info.kind))
        return false;
    *type.As<ClassType*>() = info.own.type;
    return true;
}

CommandValue CPimStockClass::SetVQDocumentData(int kind, CommandValue codes, CommandValue count)
{
    if (kind != kAddStocksToDocument || !codes || info.kind != ClassKind::SelfSelected)
        return false;
    return AddSelfStocks(StocksOf(StockCodes(codes.As<const VQLPARAM_STOCKCODE*>(), std::max(count.Int(), 1))), false);
}

void CZelStockClass::OnRegistFileType()
{
    for (const ClassKindRow& row : ClassKindTable()) {
        if (row.extension.empty())
            continue;
        RegistFileType({.documentClass = RuntimeClassOf<CPimStockClass>(),
                        .extension = std::string(row.extension),
                        .name = std::string(row.name),
                        .description = std::string(row.name),
                        .kind = row.kind,
                        .firstDocumentId = row.kind == ClassKind::SelfSelected ? kFirstSelfSelectedId : 0});
        if (row.kind != ClassKind::BlockIndex)
            RegistKrvLQDFileType(row.extension, Format("导入%s", row.name));
    }
}

void CZelStockClass::OnOpenVQKrvLQDRegistFile(const std::filesystem::path& path)
{
    auto* imported = dynamic_cast<CPimStockClass*>(ImportUserDocument(path));
    ActiveVQView(kIndexManagerViewId);
    // The manager opens on the class that came in, not on the one it showed before.
    if (imported)
        Classes().Trees().SetSelectItem(nullptr, imported->info.own.type);
}

}  // namespace tt::quotes
