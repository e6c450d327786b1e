/*
 * Has the guide document's window use CVQABCView for its split views.
 */
#include "charts/analysis/view/guide/GuideFrame.h"

#include "charts/analysis/view/guide/GuideView.h"

namespace tt::charts {

int CVQGuideChartFrame::OnCreate()
{
    SetSplitViewClass(RuntimeClassOf<CVQABCView>());
    return 0;
}

}  // namespace tt::charts
