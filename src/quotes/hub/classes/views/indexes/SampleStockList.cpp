/*
 * Fills lists of sample securities, with a title that counts them. InitSampleStockList has to come
 * first, because it defines the columns for the SampleRow type that SetSampleRows later hands
 * over. FillSampleChangeLists compares two sets of samples and shows each side of the difference
 * through SetSampleRows.
 */
#include "quotes/hub/classes/views/indexes/SampleStockList.h"

#include "base/Format.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/classes/model/SampleChanges.h"

namespace tt::quotes {
namespace {

struct SampleRow {
    std::string code;
    std::string name;
    std::string market;
};

}  // namespace

void InitSampleStockList(CVQSelectList& list, std::optional<COLORREF> colour)
{
    // The colour is captured by value because the columns keep this function after the call has
    // ended.
    const auto paint = [colour](const SampleRow&, ListCell& cell) {
        if (colour)
            cell.textColor = *colour;
    };
    list.SetListStyle(ListStyle::Head | ListStyle::Title);
    list.SetListItemOrder(true, 34);
    list.EnableSort(true);
    list.SetHeadDef<SampleRow>({{ClassText("证券代码"), 56, &SampleRow::code, {}, paint},
                                {ClassText("证券名称"), 56, &SampleRow::name, {}, paint},
                                {ClassText("市场"), 30, &SampleRow::market, {}, paint}});
}

void SetSampleRows(CVQSelectList& list, std::span<const VQSTOCKCODETABLE_SAVE> samples, std::string_view title)
{
    std::vector<SampleRow> rows;
    for (const VQSTOCKCODETABLE_SAVE& stock : samples) {
        // A security that the search doesn't find still gets its row, with an empty name, so the
        // rows agree with the number in the title.
        const auto found = SearchHistoryCode(stock.code.view(), stock.market.view());
        rows.push_back({stock.code.str(), found ? found->name.str() : std::string(), stock.market.str()});
    }
    list.SetListData(std::move(rows));
    // The count comes from the samples, as the rows have been moved away by now. The translated
    // title is the format string, so a translation must keep the %d too.
    list.SetListTitle(Format(ClassText(title), samples.size()));
}

void FillSampleChangeLists(CVQSelectList& added, CVQSelectList& removed, const VQINDEX_ClassTable& table,
                           std::optional<std::size_t> previous, std::span<const VQSTOCKCODETABLE_SAVE> samples)
{
    const SampleDifference difference = CompareSamples(table, previous, samples);
    SetSampleRows(added, difference.added, "(＋)新增样本股(%d个)");
    SetSampleRows(removed, difference.removed, "(－)剔除样本股(%d个)");
}

}  // namespace tt::quotes
