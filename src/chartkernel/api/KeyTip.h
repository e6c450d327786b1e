#pragma once

#include "chartkernel/api/IndicatorEntry.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "frameworkapi/ui/Bitmap.h"

#include <optional>

namespace tt::chartkernel {

/// The command of a keyboard-wizard row that applies the template `guid`.
inline constexpr UINT kChooseTemplateCommand = 0x7000201A;

/// How a row's key is compared with what is typed.
enum class KeyMatch : std::uint8_t {
    Start,
    AfterPrefix,  ///< its first character need not be typed
    Anywhere,
};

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
    KeyMatch match = KeyMatch::AfterPrefix;
    SecurityKey security = {};                                 ///< of a security's or an index's row
    std::optional<VQTradeData_StockClassType> classType = {};  ///< the class to list; none keeps the list's
    ListOrder order = {};                                      ///< of a ranking
    int detail = 0;                                            ///< which list of trades, or which of the user's lists
};

}  // namespace tt::chartkernel
