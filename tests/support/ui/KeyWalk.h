#pragma once

// A walk through a dialog's boxes by the keys that its table gives: each key pressed, and where the focus then is.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/Form.h"
#include "support/ui/UiTest.h"

#include <gtest/gtest.h>

#include <span>
#include <string_view>

namespace tt::test {

/// A key, and the control that has the focus after it, by its text. No text stands for the drop-down list beside
/// the first box, which has none to find it by.
struct KeyStep {
    UINT key;
    std::string_view focused;
};

/// Presses each key of `walk` in `dialog`, whose focus starts on the box captioned `first`, and checks where the
/// focus goes and that the dialog stays open; then that Down on "取消" goes back to `first`, and ends with Enter on
/// "确定".
inline void WalkKeysAndConfirm(UiDriver& user, const FormWnd& dialog, std::string_view first,
                               std::span<const KeyStep> walk)
{
    for (const auto& [key, focused] : walk) {
        user.Press(key);
        EXPECT_TRUE(dialog.IsWindowVisible()) << focused;
        const CWnd* focus = CWnd::GetFocus();
        if (focused.empty())
            EXPECT_TRUE(dynamic_cast<const CComboBox*>(focus) && focus != dialog.FindControl(first)) << "beside";
        else
            EXPECT_EQ(focus, dialog.FindControl(focused)) << focused;
    }
    dialog.FindControl("取消")->SetFocus();
    user.Press(VK_DOWN);
    EXPECT_EQ(CWnd::GetFocus(), dialog.FindControl(first)) << "Down on 取消";
    dialog.FindControl("确定")->SetFocus();
    user.Press(VK_RETURN);
}

}  // namespace tt::test
