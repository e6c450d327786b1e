#include "charts/analysis/shell/documents/AnalysisDocument.h"

#include "charts/analysis/shell/documents/ChartFrame.h"
#include "charts/analysis/view/guide/GuideFrame.h"

namespace tt::charts {

bool CPimAnalysisChart::OnOpenVQDocument()
{
    // A damaged file has been moved aside by now, so the template overwrites nothing.
    if (ReadRegistSaveData())
        return true;
    if (!CopyTemplateFileToUserDocument("ctb", GetFullFileName()))
        return false;
    // Without stored blocks the views start from their defaults.
    ReadRegistSaveData();
    return true;
}

void CZelAnalysisChart::OnRegistFileType()
{
    constexpr RuntimeClassOf<CPimAnalysisChart> document;
    constexpr RuntimeClassOf<CVQKrvChartFrame> frame;
    RegistFileType(
        {document, ".ctbEx", "澄岚“启衡”模式(黑底)", "澄岚“启衡”模式的分析图表界面和操作方式(黑色背景)", 1, frame});
    RegistFileType(
        {document, ".ctwEx", "澄岚“启衡”模式(白底)", "澄岚“启衡”模式的分析图表界面和操作方式(白色背景)", 2, frame});
    RegistFileType(
        {document, ".ctyEx", "翊岭模式", "翊岭模式的分析图表界面和操作方式", 3, RuntimeClassOf<CVQGuideChartFrame>()});
    RegistKrvLQDFileType(".ctb", "导入分析图表");
}

}  // namespace tt::charts
