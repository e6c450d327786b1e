#pragma once

// The book's texts in the interface language: the dialogs' in one group, the menus', tool bar's and windows' in the
// other.

#include "frameworkapi/framework/Language.h"

#include <string>
#include <string_view>

namespace tt::portfolio {

namespace TextGroup {
enum : int {
    Dialogs = 4004,  ///< captions, labels and messages of the dialogs
    Windows = 4005,  ///< the menu, the tool bar and the windows' titles
};
}

/// Names the two groups in the language files, under "投资管理".
void RegisterBookTexts();

inline std::string DialogText(std::string_view text)
{
    return GetVFCLanguageString(TextGroup::Dialogs, text);
}

inline std::string WindowText(std::string_view text)
{
    return GetVFCLanguageString(TextGroup::Windows, text);
}

}  // namespace tt::portfolio
