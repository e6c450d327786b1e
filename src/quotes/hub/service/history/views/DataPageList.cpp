#include "quotes/hub/service/history/views/DataPageList.h"

#include "frameworkapi/framework/View.h"

namespace tt::quotes {

void CVQDataPageList::Repaint()
{
    Invalidate();
    if (CVQView* view = GetParentView())
        view->Invalidate();
}

void CVQDataPageList::OnKeyDown(UINT key)
{
    if (key == VK_ESCAPE)
        HideVQView(*this);
    else if (key == VK_TAB && onNextPage)
        onNextPage();
    else
        CVQSelectList::OnKeyDown(key);
}

void CVQDataPageList::OnSysKeyDown(UINT key)
{
    if ((key == 'D' && !IsBusy()) || (key == 'S' && IsBusy()))
        StartStop();
    else if (key == 'H')
        HideVQView(*this);
    else
        CVQSelectList::OnSysKeyDown(key);
}

}  // namespace tt::quotes
