// The property page that lists the drawings of one entry of the drawing tree.

#include "base/Calendar.h"
#include "base/Format.h"
#include "chartkernel/schemes/SchemeTrees.h"
#include "chartkernel/schemes/ToolLineScheme.h"
#include "chartkernel/tools/ToolKinds.h"
#include "frameworkapi/ui/Desktop.h"

namespace tt::chartkernel {
namespace {

// The number of entries also sets how many anchor cells a row gets. It has to agree with the five
// columns of the list: name, three anchors and the last cell.
constexpr std::array<COLORREF, 3> kAnchorColumns{0xFFFFD2, prop::kCellBack, 0xFFFFD2};

// A mark goes by its own text if it has one. A kind missing from the table gives an empty name.
std::string NameOf(const VQKChartToolLine_Set& record)
{
    if (record.cClass == DrawingClass::FreePen)
        return "连续线段";
    if (record.cClass == DrawingClass::Mark)
        return record.strText.empty() ? "标记" : record.strText;
    const ToolKind* kind = FindToolKind(record.nToolKind);
    return kind ? std::string(kind->name) : "";
}

// Each class keeps its dates elsewhere: a free pen in its points, a mark in one date, other
// drawings in their anchor array. Anchors the drawing does not use give kNotPlaced, which
// AnchorDateText turns into an empty cell. An unknown kind is taken to have two anchors.
int AnchorDate(const VQKChartToolLine_Set& record, int anchor)
{
    if (record.cClass == DrawingClass::FreePen)
        return anchor < std::ssize(record.points) ? record.points[anchor].date : kNotPlaced;
    if (record.cClass == DrawingClass::Mark)
        return anchor == 0 ? record.mark.date : kNotPlaced;
    const ToolKind* kind = FindToolKind(record.nToolKind);
    return anchor < (kind ? kind->anchors : 2) ? record.anchors.nAnchorDate[anchor] : kNotPlaced;
}

std::string AnchorDateText(int date)
{
    return date == kNotPlaced ? "" : ShortDateText(date);
}

}  // namespace

bool CVQChartToolLineTree::OnSetPropertyInfo(PropertyPages& pages)
{
    auto* scheme = static_cast<CPimChartToolLine*>(SelectedScheme());
    const SchemeNode* node = SelectedEntry();
    if (!scheme || !node)
        return false;

    PropertyGroup& list = pages.AddPage("划线列表").AddGroup();
    list.Row({node->text}, Color::White);
    // The shares add up to 1, one for each of the five cells built below.
    list.Split({0.36, 0.16, 0.16, 0.16, 0.16}).Heading({"划线工具名称", "定位点①", "定位点②", "定位点③", ""});
    for (const DrawingRecord& record : scheme->DrawingsOf(*node)) {
        // The handlers share the record, which keeps the bound flags alive as long as the row.
        const auto toggled = [scheme, record] {
            // The checkbox is bound to the record's flag word, so only the follow-up is left:
            // marking the scheme as modified and letting the charts show the change.
            scheme->SetModifiedFlag();
            ReloadSchemesInCharts();
        };
        const auto remove = [this, scheme, record] {
            if (!AskYesNo(this, Format("确信删除“%s”吗?(Y/N)", NameOf(*record))))
                return;
            // The scheme drops the drawing before the charts reload, or they would read it back.
            // The page is rebuilt last, because its row is out of date.
            scheme->DeleteToolLine(*record);
            ReloadSchemesInCharts();
            UpdatePropertyInfo();
        };
        std::vector<PropertyCell> cells{
            prop::Bit(NameOf(*record), &record->dwFlags, DrawingFlag::Shown).OnChange(toggled)};
        for (int anchor = 0; anchor < std::ssize(kAnchorColumns); ++anchor)
            cells.push_back(prop::Text(AnchorDateText(AnchorDate(*record, anchor))).Back(kAnchorColumns[anchor]));
        // A locked drawing gets plain text in place of the button, so it cannot be deleted from
        // this list.
        cells.push_back(record->dwFlags & DrawingFlag::Locked ? prop::Text("已锁定") : prop::Button("删除", remove));
        list.Row(std::move(cells));
    }
    return true;
}

}  // namespace tt::chartkernel
