#pragma once

#include "frameworkapi/controls/SelectList.h"

#include <functional>

namespace tt::quotes {

/// A page of the view "数据自动更新": a list that Escape hides, view and all, and Tab leaves for the next page.
class CVQDataTelePage : public CVQSelectList {
public:
    /// Tab was pressed: the view's cue to turn to its next page.
    std::function<void()> onNextPage;

protected:
    void OnKeyDown(UINT key) override;
};

}  // namespace tt::quotes
