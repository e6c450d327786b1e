#pragma once

// The box for a security's code, as plug-ins see it that make it from its window template and do not link this library.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/quoteengine/Security.h"

namespace tt::charts {

inline constexpr std::string_view kStockCodeEditTemplate = "CVQEditStockCode";

/// What the box sends to its parent's `OnVQProcessor`, with itself as the argument.
inline constexpr UINT CODE_EDIT_TAKEN = static_cast<UINT>(-16), CODE_EDIT_CANCELLED = static_cast<UINT>(-15);

/// While its drop-down is open, the box keeps Enter, Escape and the keys that move through the list to itself.
class TT_API StockCodeEdit : public CVQEdit {
public:
    /// Shows a code without opening the drop-down. The market may be empty.
    virtual void SetCode(const SecurityKey& security) = 0;
    /// The security that was chosen, else the best match of the text; nothing when there is none.
    virtual std::optional<SecurityKey> GetCurrentStockCode() = 0;
    /// Offers today's securities only, and leaves out the classes in the bytes of `typeClasses`.
    virtual void SetExcludeTypes(std::uint32_t typeClasses) = 0;
    /// Offers today's securities only, and only of the types in the bytes of `types`.
    virtual void SetIncludeTypes(std::uint32_t types) = 0;
};

}  // namespace tt::charts
