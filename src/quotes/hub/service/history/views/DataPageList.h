#pragma once

#include "frameworkapi/controls/SelectList.h"

#include <functional>

namespace tt::quotes {

/// A page of the download view: a list that the user starts and stops with Alt+D and Alt+S, hides with Escape or
/// Alt+H, and leaves for the next page with Tab.
class CVQDataPageList : public CVQSelectList {
public:
    /// Starts the page's work, or stops what runs.
    virtual void StartStop() = 0;

    std::function<void()> onNextPage;

protected:
    /// Whether the page's work runs.
    virtual bool IsBusy() const = 0;
    /// The list and the view around it.
    void Repaint();

    void OnKeyDown(UINT key) override;
    void OnSysKeyDown(UINT key) override;
};

}  // namespace tt::quotes
