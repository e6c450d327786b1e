#pragma once

#include "frameworkapi/controls/Controls.h"
#include "quotes/hub/service/history/views/DataTelePage.h"

namespace tt::quotes {

/// A page of the download view whose work the user starts and stops with Alt+D and Alt+S; Alt+H hides it too. A
/// strip under it holds the start and hide buttons and the box that lets the work start by itself.
class CVQDataPageList : public CVQDataTelePage {
public:
    /// Starts the page's work, or stops what runs.
    virtual void StartStop() = 0;

    /// Whether the work starts by itself: the box of the strip.
    std::uint8_t autoDownload = 1;

protected:
    /// Whether the page's work runs.
    virtual bool IsBusy() const = 0;
    /// The list and the view around it.
    void Repaint();
    /// Makes the strip, with the box checked, and the list one of checked rows under a head, in the given order.
    void CreateStrip(int startId = 0, int hideId = 0);
    /// Lays the strip out at the bottom of `rect`, and gives the room that the box has.
    CRect PlaceStrip(CDC& dc, CRect& rect);

    void OnSysKeyDown(UINT key) override;

    CButton m_start;
    CButton m_hide;
    CButton m_auto{CButton::Kind::Check};
};

}  // namespace tt::quotes
