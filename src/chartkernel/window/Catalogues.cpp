// What other modules ask the chart class about the indicators on offer.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartResource.h"
#include "formula/api/Catalogue.h"

namespace tt::chartkernel {

// A span owns nothing, and its elements are not const here, so a caller can write through it to
// entries it does not own.
std::span<VQEZPROGRAM_LIST> CVQWndPLXBaseChart::GetMyLine()
{
    return CVQPLXBaseChart::Instance().GetMyLineList();
}

LineClassList CVQWndPLXBaseChart::GetChartLineClass(int lineClass)
{
    return CVQPLXBaseChart::Instance().GetLineClassList(lineClass);
}

void CVQWndPLXBaseChart::CreateChartLineClassTree(CTreeCtrl& tree, bool withLeaves, int classMask)
{
    // The tree is filled before the selection is made, because the fill returns the item to
    // select; a null item would clear the selection.
    tree.SelectItem(CVQPLXBaseChart::Instance().FillLineClassTree(tree, withLeaves, classMask));
}

// The arguments go on by reference, so what the callee writes to line and name reaches the caller
// directly.
int CVQWndPLXBaseChart::SelectChartLineDlg(int classMask, VQPRICE_KCHARTLINEID& line, std::string& name)
{
    return SelectKChartLine(classMask, line, name);
}

formula::analysis_LineProperty* CVQWndPLXBaseChart::GetChartLineSysPropertyDefine()
{
    return formula::get_KChartLineSysPropertyDefine();
}

std::span<const VQKeyTipMatchStruct> CVQWndPLXBaseChart::GetKeyCommandFunctionList_SystemKChartLine()
{
    return CVQPLXBaseChart::Instance().GetSystemKeyTable();
}

std::span<const VQKeyTipMatchStruct> CVQWndPLXBaseChart::GetKeyCommandFunctionList_ExtendKChartLine()
{
    return CVQPLXBaseChart::Instance().GetExtendKeyTable();
}

// Analysis modes are answered from the template key table, as a read-only view.
std::span<const VQKeyTipMatchStruct> CVQWndPLXBaseChart::GetKeyCommandFunctionList_AnalysisMode()
{
    return CVQPLXBaseChart::Instance().GetTemplateKeyTable();
}

}  // namespace tt::chartkernel
