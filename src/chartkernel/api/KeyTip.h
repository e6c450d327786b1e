#pragma once

#include "chartkernel/api/IndicatorEntry.h"
#include "frameworkapi/ui/Bitmap.h"

#include <optional>

namespace tt::chartkernel {

/// The command of a keyboard-wizard row that applies the template `guid`.
inline constexpr UINT kChooseTemplateCommand = 0x7000201A;

/// One row of the keyboard wizard: what is typed, what is shown, and the command that choosing it sends.
struct VQKeyTipMatchStruct {
    UINT command = 0;
    int parameter = 0;            ///< of a period: the command that selects it
    std::uint8_t actionKind = 0;  ///< 0 chooses an indicator, 1 is any other list or chart command
    std::uint8_t table = 0;       ///< 4 indicators and periods, 2 templates
    std::string key = {};
    std::string name = {};
    CBitmap icon = {};
    GUID guid = {};
    std::optional<VQEZPROGRAM_LIST> entry = {};  ///< of an indicator
};

}  // namespace tt::chartkernel
