/*
 * Maps a class document to the numbered blocks and items of a file. The same describing functions
 * serve both directions, and the steps guarded by `IsReading()` convert older records and repair
 * what came from the file. The full document and the delivered class file share
 * `RegisterClassData`; they differ in the number of columns and in the remarks, which only the
 * full document registers. Registering merely attaches handlers, so `info` must outlive the
 * channel's reading.
 */
#include "quotes/hub/classes/model/ClassStorage.h"
#include "frameworkapi/framework/SaveBehind.h"

namespace tt::quotes {
namespace {

constexpr std::size_t kFieldsInClassFile = 2, kLongestName = 127;

/// A combination as older files hold it, with the chosen markets as texts.
struct OldCombinationSet {
    using MarketTexts = std::array<FixedText<4>, 10>;

    std::int32_t sourceCount = 0;
    std::int32_t operation = 0;
    std::array<ClassType, VQINDEX_CombinationSet::kMostSources> sources{};
    std::array<MarketTexts, VQINDEX_CombinationSet::kMostSources> sourceMarkets{};
    ClassType baseClass;
    MarketTexts baseMarkets{};
};
// The record mirrors the layout in old files, so a member type that alters its size has to stop
// the build.
static_assert(sizeof(OldCombinationSet) == 2384);

ClassType WithMarkets(ClassType type, const OldCombinationSet::MarketTexts& texts)
{
    std::uint32_t chosen = 0;
    // The last of the ten texts is not evaluated.
    for (const FixedText<4>& market : std::span(texts).first(texts.size() - 1))
        chosen |= GetMarketKindFromCode(market);
    // Markets that the class lacks drop out: with markets 6 and chosen bits 3, 2 remains.
    type.selectedMarkets = type.markets & chosen;
    return type;
}

VQINDEX_CombinationSet ConvertCombinationRecord(const OldCombinationSet& old)
{
    VQINDEX_CombinationSet set{.sourceCount = old.sourceCount,
                               .operation = old.operation,
                               .baseClass = WithMarkets(old.baseClass, old.baseMarkets)};
    // The count is copied as the file holds it, so the loop limits itself to the array; a negative
    // count converts no source.
    for (int n = 0; n < std::min(old.sourceCount, VQINDEX_CombinationSet::kMostSources); ++n)
        set.sources[n] = WithMarkets(old.sources[n], old.sourceMarkets[n]);
    return set;
}

// The optional record travels as a list of at most one. The old item is looked for on reading
// alone, so saving writes only the current form.
void DescribeCombination(SaveItems& items, OptionalApart<VQINDEX_CombinationSet>& combination)
{
    std::vector<VQINDEX_CombinationSet> stored;
    if (combination)
        stored.push_back(*combination);
    items.Item(ClassItem::Combination, stored, 1);
    if (!items.IsReading())
        return;
    std::vector<OldCombinationSet> old;
    items.Item(ClassItem::OldCombinations, old, 1);
    // An old record replaces a current one when a file holds both.
    if (!old.empty())
        stored = {ConvertCombinationRecord(old.front())};
    if (!stored.empty()) {
        combination = stored.front();
        // The count comes from the file and indexes `sources`, so it is forced into the array's
        // range: -1 becomes 0.
        combination->sourceCount = std::clamp(combination->sourceCount, 0, VQINDEX_CombinationSet::kMostSources);
    }
}

// Entries are stored without their `samples`; after reading, these are unset until
// `LinkIndexEntries` supplies them.
void DescribeIndexes(SaveItems& items, std::vector<IndexEntry>& indexes)
{
    std::vector<StoredIndexEntry> stored;
    for (const IndexEntry& entry : indexes)
        stored.push_back({entry.name, entry.code, entry.source, entry.calcSet});
    items.Item(ClassItem::Indexes, stored);
    if (!items.IsReading())
        return;
    indexes.clear();
    for (const StoredIndexEntry& entry : stored)
        indexes.push_back({entry.name.str(), entry.code.str(), entry.source, entry.calcSet});
}

void Mend(VQINDEX_ClassTable& table)
{
    for (std::string* text : {&table.code, &table.name})
        text->resize(CutText(BoundedText(text->data(), text->size()), kLongestName).size());
    for (SampleChange& change : table.sampleChanges) {
        // The span is taken before either field changes, then its place and length are written
        // back: three entries from `samples[5]` give first 5 and count 3.
        const auto held = table.SamplesOf(change);
        change.first = static_cast<std::int32_t>(held.data() - table.samples.data());
        change.count = static_cast<std::int16_t>(held.size());
    }
}

/// What the own class and the others store under the same ids. It comes last, since it checks what was read.
void DescribeContent(SaveItems& items, VQINDEX_ClassTable& table)
{
    items.Item(ClassItem::Name, table.name);
    items.Item(ClassItem::Description, table.description);
    items.Item(ClassItem::SampleChanges, table.sampleChanges);
    items.Item(ClassItem::Stocks, table.stocks);
    items.Item(ClassItem::Investments, table.investments);
    items.Item(ClassItem::DatedStocks, table.datedStocks);
    items.Item(ClassItem::Samples, table.samples);
    DescribeCombination(items, table.combination);
    DescribeIndexes(items, table.indexes);
    if (items.IsReading())
        Mend(table);
}

void DescribeClass(SaveItems& items, VQINDEX_ClassTable& table)
{
    items.Item(SubClassItem::Code, table.code);
    items.Item(SubClassItem::Level, table.level);
    items.Item(SubClassItem::TreeCode, table.treeCode);
    items.Item(SubClassItem::Flags, table.flags);
    items.Item(SubClassItem::Position, table.type.position);
    items.Item(SubClassItem::CalcSet, table.calcSet);
    items.Item(SubClassItem::Created, table.created);
    items.Item(SubClassItem::Changed, table.changed);
    items.Item(SubClassItem::FirstWord, table.keptWords[0]);
    DescribeContent(items, table);
    // All classes of a document share its id, so the position must tell them apart. A record that
    // yields 0 takes its tree code instead: tree code 7 gives position 7.
    if (items.IsReading() && table.type.position == 0)
        table.type.position = static_cast<std::int32_t>(table.treeCode);
}

// The own class has no position or tree code in the file; `NameClasses` supplies them afterwards.
// Columns from `fieldCount` on are left untouched.
void DescribeDocument(SaveItems& items, VQINDEX_ClassInfo& info, std::size_t fieldCount)
{
    items.Item(DocumentItem::Kind, info.kind);
    items.Item(DocumentItem::Flags, info.flags);
    items.Item(DocumentItem::Id, info.own.type.id);
    items.Item(DocumentItem::CalcSet, info.own.calcSet);
    items.Item(DocumentItem::Code, info.own.code);
    items.Item(DocumentItem::Created, info.own.created);
    items.Item(DocumentItem::Changed, info.own.changed);
    items.Item(DocumentItem::FirstWord, info.own.keptWords[0]);
    items.Item(DocumentItem::SecondWord, info.own.keptWords[1]);
    items.Item(DocumentItem::SavedWord, info.keptWord);
    for (std::size_t level = 0; level < fieldCount; ++level) {
        // A file may hold any byte there, which a bool must not.
        std::uint8_t shown = info.fields[level].shown;
        items.Item(DocumentItem::FieldShown[level], shown);
        info.fields[level].shown = shown != 0;
        items.Item(DocumentItem::FieldName[level], info.fields[level].name);
    }
    DescribeContent(items, info.own);
}

void RegisterClassData(CVQDataChannelCtrl& channel, VQINDEX_ClassInfo& info, std::size_t fieldCount)
{
    // `fieldCount` is captured by copy because the handler runs after this function has returned.
    channel.RegisterSaveDataStruct(
        ClassBlock::Document, info,
        [fieldCount](SaveItems& items, VQINDEX_ClassInfo& document) { DescribeDocument(items, document, fieldCount); });
    channel.RegisterSaveDataStruct(ClassBlock::Classes, info.classes, kMostClasses, DescribeClass);
}

/// Delivered files may write a security as "600000SH".
void SplitMarketFromCode(VQSTOCKCODETABLE_SAVE& stock)
{
    constexpr std::size_t kShortestJoined = 8;
    const std::string joined = stock.code.str();
    for (const std::string_view market : {"SZ", "SH", "CF", "HK", "PT", "HZ"}) {
        // Codes under eight characters stay as they are: "600000SH" becomes "600000" and "SH",
        // while "00700HK" with its seven remains joined.
        if (joined.size() >= kShortestJoined && joined.ends_with(market))
            stock = {joined.substr(0, joined.size() - market.size()), market};
    }
}

}  // namespace

void RegisterDocumentData(CVQDataChannelCtrl& channel, VQINDEX_ClassInfo& info)
{
    RegisterClassData(channel, info, kClassLevels);
    channel.RegisterSaveDataStruct(ClassBlock::Remarks, info.remarks, kMostRemarks,
                                   [](SaveItems& items, StockRemark& remark) {
                                       items.Item(1, remark.key);
                                       items.Item(2, remark.text);
                                   });
}

std::optional<VQINDEX_ClassInfo> CVQIndexClassSave::ReadClassFile(std::span<const std::uint8_t> image)
{
    VQINDEX_ClassInfo info;
    CVQDataChannelCtrl channel;
    RegisterClassData(channel, info, kFieldsInClassFile);
    // Readable bytes are not enough: the built-in kind, an unknown kind and a document without
    // classes are refused too.
    if (!channel.RestoreSaveData(image) || info.kind == ClassKind::Basic || !FindClassKind(info.kind) ||
        info.classes.empty())
        return std::nullopt;
    const auto split = [](auto& entries) {
        for (auto& entry : entries)
            SplitMarketFromCode(entry.stock);
    };
    for (VQINDEX_ClassTable& table : info.classes) {
        split(table.stocks);
        split(table.datedStocks);
        split(table.samples);
    }
    // This file form carries no remarks, so the keys in the entries would refer to nothing.
    info.ClearStaleRemarkKeys();
    return info;
}

bool CVQIndexClassSave::SaveClassFile(const std::filesystem::path& file, VQINDEX_ClassInfo info, SaveTold told)
{
    // `info` is the function's own copy, so the caller's document keeps its marked tables.
    info.RemoveMarkedTables();
    CVQDataChannelCtrl channel;
    RegisterClassData(channel, info, kFieldsInClassFile);
    channel.SetChosenSaveDataFile(file);
    return SaveRegistSaveDataBehind(channel, std::move(told));
}

}  // namespace tt::quotes
