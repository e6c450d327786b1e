#pragma once

#include "frameworkapi/controls/Controls.h"

#include <string_view>

namespace tt::test {

/// The drop-down below `window` that shows this choice, such as an account list showing a fund account number.
inline CComboBox* ListShowing(const CWnd& window, std::string_view choice)
{
    for (CWnd* child : window.GetChildren()) {
        if (auto* list = dynamic_cast<CComboBox*>(child);
            list && list->GetCurSel() >= 0 && list->GetLBText(list->GetCurSel()) == choice)
            return list;
        if (auto* found = ListShowing(*child, choice))
            return found;
    }
    return nullptr;
}

}  // namespace tt::test
