#pragma once

// The module's modal dialogs. Each changes the caller's record only when the user confirms, and then returns true.

#include "chartkernel/api/IndicatorEntry.h"
#include "charts/analysis/api/FieldSet.h"

namespace tt {
class CWnd;
}

namespace tt::charts {

struct BigTradeDefinition;

/// "显示栏目": a quote field, a server field or a formula's column.
std::optional<chartkernel::VQEZPROGRAM_LIST> ChoosePriceField(CWnd* parent);

/// "修改表头定义", or without `editing` "新建表头定义", for the definition's own header type and list kind.
bool EditPriceFieldDef(CWnd* parent, VQPRICELIST_FIELDDEF& definition, bool editing);
/// Write and read a header's file. One for another header type or list kind than `like`'s is not read.
bool ExportPriceFieldDef(const std::filesystem::path& file, VQPRICELIST_FIELDDEF definition);
std::optional<VQPRICELIST_FIELDDEF> ImportPriceFieldDef(const std::filesystem::path& file,
                                                        const VQPRICELIST_FIELDDEF& like);

/// A named row of class labels, as it is saved.
struct LabelGroup {
    static constexpr std::size_t kMostGroups = 8, kMostClasses = 63;

    FixedText<32> name;
    std::array<VQTradeData_StockClassType, kMostClasses + 1> classes{};  ///< up to the first with position 0

    std::span<const VQTradeData_StockClassType> Classes() const
    {
        const auto all = std::span(classes).first(kMostClasses);
        return {all.begin(), std::ranges::find(all, 0, &VQTradeData_StockClassType::position)};
    }
};
static_assert(sizeof(LabelGroup) == 2080);
/// "分类标签管理". `current` stays the index of a group.
bool EditLabelGroups(CWnd* parent, std::vector<LabelGroup>& groups, int& current);

/// A super ranking: eight ranked lists.
struct MULTIRANK_DEFINE {
    static constexpr int kLists = 8;
    enum Kind : std::int32_t { MultiItem, MultiDay };

    FixedText<32> name;
    std::int32_t kind = MultiItem;
    std::array<std::int32_t, kLists> rowLimits{200, 200, 200, 200, 200, 200, 200, 200};
    std::array<std::int32_t, kLists> fields{};
    std::array<GUID, kLists> sources{};
    std::array<std::int32_t, kLists> orders{};  ///< 1 descending, -1 ascending
    std::array<GUID, kLists> reserved{};
    std::int32_t listKind = 0;
};
static_assert(sizeof(MULTIRANK_DEFINE) == 392);
/// The definition that is proposed after `index` others.
MULTIRANK_DEFINE NewMultiRank(bool multiDay, int index);
/// "设置超级排行".
bool EditMultiRank(CWnd* parent, MULTIRANK_DEFINE& definition, bool editing);

/// "设置市场组合". It keeps nothing.
void ShowMarketCombo(CWnd* parent);
/// "大单定义". Unusable thresholds are replaced even when it is cancelled.
bool EditBigTradeDefinition(CWnd* parent, BigTradeDefinition& definition);

}  // namespace tt::charts
