/*
 * Gives download pages their common button strip and Alt keys, and leaves the work itself to the
 * derived page through StartStop and IsBusy. CreateStrip has to run before PlaceStrip, which moves
 * the buttons it made.
 */
#include "quotes/hub/service/history/views/DataPageList.h"

#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/DC.h"

namespace tt::quotes {

void CVQDataPageList::Repaint()
{
    Invalidate();
    if (CVQView* view = GetParentView())
        view->Invalidate();
}

void CVQDataPageList::CreateStrip(int startId, int hideId)
{
    m_start.Create(this, {}, startId);
    m_hide.Create(this, {}, hideId);
    m_auto.Create(this);
    m_start.onChange = [this] { StartStop(); };
    m_hide.onChange = [this] { HideVQView(*this); };
    m_auto.onChange = [this] { autoDownload = m_auto.GetCheck(); };
    // The callback is already attached; pages with a saved choice set the box again later.
    m_auto.SetCheck(true);
    EnableCheck(true);
    EnableSort(false);
    SetListStyle(ListStyle::Head | ListStyle::FillWidth);
}

CRect CVQDataPageList::PlaceStrip(CDC& dc, CRect& rect)
{
    constexpr int kStripHeight = 26, kButtonWidth = 56, kGap = 6;
    // The strip is cut off `rect`, so the caller's list keeps what is left. Buttons are placed
    // from the right, and the box gets the rest: of 400 pixels, 138 go to gaps and buttons and 262
    // remain.
    CRect strip = rect.CutBottom(kStripHeight);
    dc.FillSolidRect(strip, COLOR_BTNFACE);
    strip = strip.Deflated(0, 2);
    strip.CutRight(kGap);
    m_hide.MoveWindow(strip.CutRight(kButtonWidth));
    strip.CutRight(kGap);
    m_start.MoveWindow(strip.CutRight(kButtonWidth));
    strip.CutRight(kGap + 2);
    strip.CutLeft(kGap);
    m_auto.MoveWindow(strip);
    return strip;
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
