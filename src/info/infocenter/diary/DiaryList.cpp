#include "info/infocenter/diary/DiaryList.h"

#include "frameworkapi/ui/DC.h"

namespace tt::info {
namespace {

constexpr int kReasonMargin = 12;

}  // namespace

void DiaryList::SetEmptyReason(std::string reason)
{
    if (reason == m_emptyReason)
        return;
    m_emptyReason = std::move(reason);
    Invalidate();
}

void DiaryList::OnUpdateNoListRect(CDC& dc)
{
    if (GetRecordCount() > 0 || m_emptyReason.empty())
        return;
    // Where the first rows would be, in the list's own font and colour: a new user otherwise sees an empty grid.
    CRect area = GetListRect().Deflated(kReasonMargin, kReasonMargin);
    if (area.IsRectEmpty())
        return;
    const CFont previous = dc.SelectObject(m_listFont.text.Font());
    dc.DrawText(m_emptyReason, area, DT_CENTER | DT_WORDBREAK, m_listColor.row.text);
    dc.SelectObject(previous);
}

}  // namespace tt::info
