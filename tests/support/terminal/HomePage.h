#pragma once

#include "frameworkapi/framework/View.h"
#include "support/ui/UiTest.h"

#include <string_view>

namespace tt::test {

/// 登录 or 注销 of an account on the home page, as the user clicks them.
inline void ClickOnHomePage(UiDriver& driver, std::string_view account, std::string_view button)
{
    CVQView& home = *ActiveVQView(kStudioViewId);
    driver.Pump();
    driver.ClickText(home, account);
    driver.ClickText(home, button);
    driver.Pump();
}

}  // namespace tt::test
