#pragma once

// The keys that a view hands to the keyboard wizard, apart from ChartModule.h, which most of the terminal includes.

#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/VQWnd.h"
#include "frameworkapi/ui/Desktop.h"

#include <cctype>

namespace tt::charts {

/// Whether a typed character begins a code, a short name or a command in the keyboard wizard.
inline bool StartsKeyboardWizard(char character)
{
    return character == '.' || character == '\\' ||
           (character > 0 && std::isalnum(static_cast<unsigned char>(character)));
}

/// Opens the keyboard wizard with a key typed into a view, when it is one of the wizard's characters typed with no
/// Ctrl, Shift or Alt held; true when the wizard took it, so the view goes no further with the key.
inline bool PassKeyToWizard(const MSG& message)
{
    if (message.message != WM_KEYDOWN || IsCtrlDown() || IsShiftDown() || IsAltDown())
        return false;
    const char character = GetCharFromKeyDownMessage(message);
    if (!StartsKeyboardWizard(character))
        return false;
    KeyChar(static_cast<unsigned char>(character));
    return true;
}

}  // namespace tt::charts
