// The property page of the super ranking: its title band and the frame between its lists.

#include "charts/analysis/Language.h"
#include "charts/analysis/list/MultiList.h"
#include "frameworkapi/controls/PropertyPages.h"

namespace tt::charts {

bool CVQWndMultiList::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = Tr("超级排行");
    PropertyGroup& group = pages.AddPage(Tr("超级排行")).AddGroup(Tr("综合排行"));
    group.Split({0.2, 0.25, 0.15, 0.15, 0.15});
    group.FontHeading();
    group.FontRow("标题", &m_title.font);
    group.Split({0.25, 0.25, 0.25, 0.25});
    group.Row({"标题", prop::Color("前景", &m_title.text), prop::Color("背景①", &m_title.back1),
               prop::Color("背景②", &m_title.back2)});
    group.Row({"列表边框", prop::Color("边框", &m_title.border)});
    return true;
}

void CVQWndMultiList::OnChangePropertyItemInfo(const PropertyChange&)
{
    SetDocumentModify();
    Invalidate();
}

}  // namespace tt::charts
