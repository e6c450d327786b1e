#include "practice/quotes/ClassFiles.h"

#include "base/Format.h"
#include "common/SaveDataFile.h"
#include "quotes/hub/api/ClassFile.h"

namespace tt::practice {
namespace {

using namespace quotes;

struct StockClass {
    std::int32_t position = 0;
    std::string code;
    std::string name;
    std::vector<VQINDEX_StockCode> stocks = {};
    std::vector<StoredIndexEntry> indexes = {};
    std::int32_t treeCode = 0;  ///< where it stands in the document's tree; 0 takes its position's place
};

struct ClassFile {
    std::string_view fileName;
    GUID id;
    std::int32_t kind = 0;
    std::string_view name;
    std::string_view column;  ///< under which quote lists offer a security's class; empty for none
    std::vector<StockClass> classes = {};
};

/// The indexes whose members are a class. The default block marks name the first and the sixth.
constexpr std::pair<Exchange, std::string_view> IndexCodes[] = {
    {Exchange::Shanghai, "000300"}, {Exchange::Shanghai, "999991"}, {Exchange::Shenzhen, "399001"},
    {Exchange::Shenzhen, "399004"}, {Exchange::Shanghai, "990905"}, {Exchange::Shanghai, "999987"},
    {Exchange::Shanghai, "999986"}};

/// The Hong Kong indexes whose members are a class.
constexpr std::string_view HongKongIndexCodes[] = {"299001", "299008", "299009"};

/// The groups of Hong Kong shares that the index companies follow, by the numbers that the Hong Kong windows name.
struct HongKongGroupRow {
    std::uint8_t group;
    std::int32_t position;
    std::string_view name;
};
constexpr HongKongGroupRow HongKongGroupRows[] = {{HongKongGroup::Conglomerate, 1, "综合企业"},
                                                  {HongKongGroup::RedChip, 10, "红筹"},
                                                  {HongKongGroup::HShare, 11, "H股"},
                                                  {HongKongGroup::BlueChip, 15, "蓝筹"}};
/// The id by which the Hong Kong windows know the document of those groups.
constexpr GUID HongKongGroupsId = DeliveredClassId({0x5DA1A77E, 0x7EBC, 0x4E83, {0, 0, 0, 0, 0, 0, 0, 0xC7}});
/// The system index-class group, under which the Hong Kong quote lists' class tabs find the same groups, and the
/// instruments related to the shares: their warrants and bull and bear contracts.
constexpr GUID HongKongIndexClassesId = DeliveredClassId({0x4EE5E89D, 0x4FED, 0x7C24, {0, 0, 0, 0, 0, 0, 0, 0xF2}});
constexpr std::int32_t RelatedInstruments = 0x3000000;
constexpr GUID HongKongIndexMembersId = DeliveredClassId({0x7E2A0003});

/// The groups of the block indexes, by the positions that the keyboard's block keys name.
enum BlockGroup : std::int32_t { IndustryGroup = 2, RegionGroup = 3, IndexGroup = 5 };

Bytes Encode(const ClassFile& file)
{
    SaveDataBlocks document;
    document.Put(SaveDataBlock::FromValue(DocumentItem::Kind, file.kind));
    document.Put(SaveDataBlock::FromValue(DocumentItem::Id, file.id));
    document.Put(SaveDataBlock::FromText(ClassItem::Name, file.name));
    document.Put(SaveDataBlock::FromText(DocumentItem::Code, file.fileName));
    document.Put(SaveDataBlock::FromValue(DocumentItem::FieldShown[0], !file.column.empty()));
    document.Put(SaveDataBlock::FromText(DocumentItem::FieldName[0], file.column));

    std::vector<SaveDataBlocks> classes;
    for (const StockClass& each : file.classes) {
        SaveDataBlocks& items = classes.emplace_back();
        items.Put(SaveDataBlock::FromText(SubClassItem::Code, each.code));
        items.Put(SaveDataBlock::FromText(ClassItem::Name, each.name));
        items.Put(SaveDataBlock::FromValue(SubClassItem::TreeCode,
                                           each.treeCode ? each.treeCode : SystemClassPosition(each.position)));
        items.Put(SaveDataBlock::FromValue(SubClassItem::Position, each.position));
        items.Put(SaveDataBlock::FromArray(ClassItem::Stocks, each.stocks));
        items.Put(SaveDataBlock::FromArray(ClassItem::Indexes, each.indexes));
    }
    SaveDataFile image{.title = "设置文件"};
    image.blocks.Put(SaveDataBlock::FromRecords(ClassBlock::Document, {document}));
    image.blocks.Put(SaveDataBlock::FromRecords(ClassBlock::Classes, std::move(classes)));
    return image.Encode();
}

VQINDEX_StockCode Member(TradingDay& day, const Security& stock)
{
    return {{stock.code, day.Engine().GetExchangeFileFlag(MarketNumber(stock))}};
}

/// One class for each of the names, holding the A shares whose trait is its place among them.
ClassFile ByTrait(TradingDay& day, ClassFile file, std::span<const std::string_view> names, int Security::*trait)
{
    for (int position = 1; const std::string_view name : names) {
        file.classes.push_back({position, Format("%02d", position), std::string(name)});
        ++position;
    }
    for (const Security& stock : day.Generator().Securities()) {
        if (stock.IsAShare() && stock.*trait >= 0)
            file.classes[stock.*trait].stocks.push_back(Member(day, stock));
    }
    return file;
}

ClassFile IndexMembers(TradingDay& day, ClassFile file, std::span<const std::pair<Exchange, std::string_view>> codes)
{
    const Market& market = day.Generator();
    for (int position = 0; const auto& [exchange, code] : codes) {
        ++position;
        const int id = market.Find(exchange, code);
        if (id < 0)
            continue;
        const Security& index = market.Securities()[id];
        StockClass members{position, Member(day, index).stock.market.str() + index.code, index.name};
        for (const int member : market.Members(id))
            members.stocks.push_back(Member(day, market.Securities()[member]));
        file.classes.push_back(std::move(members));
    }
    return file;
}

ClassFile HongKongGroups(TradingDay& day, ClassFile file)
{
    for (const HongKongGroupRow& row : HongKongGroupRows) {
        StockClass members{row.position, Format("%02d", row.position), std::string(row.name)};
        for (const Security& stock : day.Generator().Securities())
            if (stock.exchange == Exchange::HongKong && stock.IsStock() && stock.hongKongGroups & row.group)
                members.stocks.push_back(Member(day, stock));
        file.classes.push_back(std::move(members));
    }
    return file;
}

/// The groups again, with the warrants and contracts as the related instruments.
ClassFile HongKongIndexClasses(TradingDay& day)
{
    ClassFile file = HongKongGroups(day, {"Hkzsfl", HongKongIndexClassesId, ClassKind::Block, "港股指数分类", ""});
    // Its number lies beyond the tree's first level, so it takes the place after the groups there.
    StockClass related{
        RelatedInstruments, "30", "相关品种", {}, {}, SystemClassPosition(static_cast<int>(file.classes.size()) + 1)};
    for (const Security& each : day.Generator().Securities())
        if (each.writtenOn >= 0)
            related.stocks.push_back(Member(day, each));
    file.classes.push_back(std::move(related));
    return file;
}

/// An index for each class of a file, whose code is the class's after `prefix`.
StockClass IndexesOver(const ClassFile& source, BlockGroup group, std::string_view name, std::string_view prefix)
{
    StockClass indexes{group, "", std::string(name)};
    for (const StockClass& each : source.classes)
        indexes.indexes.push_back({each.name, std::string(prefix) + each.code, {source.id, each.position}, {}});
    return indexes;
}

}  // namespace

void OfferClassFiles(PracticeFolder& folder, TradingDay& day)
{
    const ClassFile industries =
        ByTrait(day, {"industry", DeliveredClassId({0x7E2A0001}), ClassKind::Industry, "行业板块", "行业"},
                Industries(), &Security::industry);
    const ClassFile regions =
        ByTrait(day, {"region", DeliveredClassId({0x7E2A0002}), ClassKind::Region, "地区板块", "地区"}, Regions(),
                &Security::region);
    const ClassFile members =
        IndexMembers(day, {"indexes", kIndexMembersId, ClassKind::Block, "指数成份", ""}, IndexCodes);
    std::vector<std::pair<Exchange, std::string_view>> hongKongIndexes;
    for (const std::string_view code : HongKongIndexCodes)
        hongKongIndexes.emplace_back(Exchange::HongKong, code);
    const ClassFile hongKongMembers =
        IndexMembers(day, {"Hkcfzs", HongKongIndexMembersId, ClassKind::Block, "港股成份指数", ""}, hongKongIndexes);
    const ClassFile blocks{"blocks",
                           kBlockIndexesId,
                           ClassKind::BlockIndex,
                           "板块指数",
                           "",
                           {IndexesOver(industries, IndustryGroup, "行业指数", "8801"),
                            IndexesOver(regions, RegionGroup, "地区指数", "8802"),
                            IndexesOver(members, IndexGroup, "成份指数", "")}};
    for (const ClassFile* file : {&industries, &regions, &members, &blocks})
        folder.Offer(Format("basedata\\%s.syc", file->fileName), [image = Encode(*file)] { return image; });
    // The Hong Kong connection asks for its own two by name.
    for (const ClassFile& file :
         {HongKongGroups(day, {"Hkflzs", HongKongGroupsId, ClassKind::Block, "港股分类指数", ""}),
          HongKongIndexClasses(day), hongKongMembers})
        folder.Offer(Format("basedata\\%s.syh", file.fileName), [image = Encode(file)] { return image; });
}

}  // namespace tt::practice
