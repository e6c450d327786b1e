/*
 * Catches Escape and Tab before the list does; without an onNextPage handler Tab goes to the list.
 */
#include "quotes/hub/service/history/views/DataTelePage.h"

#include "frameworkapi/framework/View.h"

namespace tt::quotes {

void CVQDataTelePage::OnKeyDown(UINT key)
{
    if (key == VK_ESCAPE)
        HideVQView(*this);
    else if (key == VK_TAB && onNextPage)
        onNextPage();
    else
        CVQSelectList::OnKeyDown(key);
}

}  // namespace tt::quotes
