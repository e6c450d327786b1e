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
    /// Settings of its drop-down, also reachable as `WM_VQPROCESSOR` with the command in wParam.
    enum Command : UINT {
        /// Non-zero: the drop-down opens on every change, also of a pasted text, and offers today's securities only.
        OpenAlways = 3,
        /// Today's securities only, of the types in the bytes of the value, lowest first, up to a zero byte.
        IncludeTypes = 5,
        /// Today's securities only, without the classes (multiples of 16) in the bytes of the value, lowest first.
        ExcludeTypes = 6,
        /// A `const char*` such as "IF|IH|IC": only codes that begin with one of those texts. Null or empty for all.
        CodePrefixes = 12,
    };

    /// Shows a code without opening the drop-down. The market may be empty.
    virtual void SetCode(const SecurityKey& security) = 0;
    /// The security that was chosen, else the best match of the text; nothing when there is none.
    virtual std::optional<SecurityKey> GetCurrentStockCode() = 0;

    void SetOpenAlways(bool open) { OnVQProcessor(OpenAlways, open ? 1 : 0); }
    /// For instance 0x9091: the calls and puts on stocks.
    void SetIncludeTypes(std::uint32_t types) { OnVQProcessor(IncludeTypes, types); }
    /// For instance 0x7090: no futures and no options.
    void SetExcludeTypes(std::uint32_t typeClasses) { OnVQProcessor(ExcludeTypes, typeClasses); }
    void SetCodePrefixes(std::string_view prefixes)
    {
        const std::string text(prefixes);
        OnVQProcessor(CodePrefixes, text.c_str());
    }
};

}  // namespace tt::charts
