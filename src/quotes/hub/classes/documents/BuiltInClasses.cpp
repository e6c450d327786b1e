// The class documents that the program makes itself. The class resource owns them, not the framework.

#include "base/FileTime.h"
#include "base/Files.h"
#include "base/Log.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/Language.h"
#include "quotes/hub/classes/documents/StockClass.h"
#include "quotes/hub/classes/model/ClassStorage.h"
#include "quotes/hub/service/DataService.h"

namespace tt::quotes {
namespace {

constexpr std::size_t kMostSystemClasses = 80;
/// From this rule code on, a built-in class depends on the day's quotes.
constexpr int kFirstLiveRule = 100;

VQINDEX_ClassTable SystemTable(const VQTradeData_SystemClassTable& record, std::int32_t position)
{
    return {.name = GetVFCLanguageString(ClassTextGroup::SystemClasses, record.name),
            .description = GetVFCLanguageString(ClassTextGroup::SystemClasses, record.description),
            .type = {record.id, position, record.markets, record.markets, static_cast<std::int32_t>(record.kind)},
            .treeCode = static_cast<std::uint32_t>(position),
            .flags = ClassFlag::InMenu | (record.code >= kFirstLiveRule ? +ClassFlag::ChangesDuringDay : 0)};
}

void MakeDelivered(VQINDEX_ClassInfo& info)
{
    info.own.type.id = DeliveredClassId(info.Id());
    info.system = true;
    info.flags |= ClassFlag::InMenu;
    for (VQINDEX_ClassTable& table : info.classes)
        table.calcSet = {.baseValue = 2000, .baseDate = 20010308, .startDate = table.calcSet.startDate};
    if (GetVFCLanguageCode() == kTraditionalChinese) {
        for (VQINDEX_ClassTable* table : info.AllTables())
            table->name = ChnCode_GBtoBIG5(table->name);
    }
}

}  // namespace

std::unique_ptr<CPimStockClass> CPimStockClass::LoadSystemClass(int group)
{
    const std::optional<VQTradeData_SystemClassTable> whole = Engine().GetSystemClassGroup(group);
    if (!whole)
        return nullptr;
    auto document = std::make_unique<CPimStockClass>();
    VQINDEX_ClassInfo& info = document->info;
    info.system = true;
    info.own = SystemTable(*whole, whole->code);
    // The group listed once: asked for class by class, the engine would list the whole group for each.
    for (const VQTradeData_SystemClassTable& record : Engine().GetStockSystemClassTable(group)) {
        if (info.classes.size() == kMostSystemClasses)
            break;
        // Without a number a class has no position to be found by.
        if (record.number > 0)
            info.classes.push_back(SystemTable(record, SystemClassPosition(record.number)));
    }
    return document;
}

std::optional<CPimStockClass::ClassDefinitionFile> CPimStockClass::ReadClassDefinitionFile(const Path& file)
{
    std::string name = ToLower(PathText(file.filename()));
    if (!name.ends_with(".syc") && !name.ends_with(".syh"))
        return std::nullopt;
    const Result<Bytes> image = ReadFile(file);
    auto content = image ? CVQIndexClassSave::ReadClassFile(*image) : std::nullopt;
    if (!content) {
        LogWarning("无法读取板块文件“%s”：%s", name, image ? "文件格式不正确" : image.Reason());
        return std::nullopt;
    }
    return ClassDefinitionFile{std::move(*content), std::move(name), GetFileTime(file).value_or(DateTime()),
                               static_cast<std::int32_t>(image->size())};
}

std::unique_ptr<CPimStockClass> CPimStockClass::LoadClassDefinitionFile(ClassDefinitionFile file)
{
    auto document = std::make_unique<CPimStockClass>();
    document->info = std::move(file.info);
    MakeDelivered(document->info);
    document->m_file = {document->info.Id(), file.name, file.written.date, file.written.time, file.size};
    return document;
}

std::unique_ptr<CPimStockClass> CPimStockClass::OpenVisitedList()
{
    auto document = std::make_unique<CPimStockClass>();
    document->SetSaveDataFileName(GetUserDocumentPath() + "\\回访品种.scz");
    document->OnInitVQDocument();
    const bool existed = document->ReadRegistSaveData();

    VQINDEX_ClassInfo& info = document->info;
    info.kind = ClassKind::Visited;
    info.system = true;
    info.own.type = {kVisitedListId};
    info.own.name = ClassText("回访");
    info.classes.clear();
    // With its file in place, no block analysis document can be given that name.
    if (!existed)
        document->SaveVQDocumentBehind();
    return document;
}

std::unique_ptr<CPimStockClass> CPimStockClass::InitAlarmClass(std::string_view name, const ClassType& type)
{
    auto document = std::make_unique<CPimStockClass>();
    document->info.kind = ClassKind::Alarm;
    document->info.own.name = name;
    document->info.own.type = type;
    return document;
}

}  // namespace tt::quotes
