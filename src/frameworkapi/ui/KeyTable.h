#pragma once

#include "frameworkapi/ui/Wnd.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace tt {

/// One row of a window's table of keys: the command that a key sends, with the text of the key list. A `character`
/// row matches what is typed, whichever key makes it; its modifiers do not count.
struct KeyRow {
    UINT key = 0;  ///< a key code, or the typed character
    UINT modifiers = Modifier::None;
    UINT command = 0;
    std::string_view text;  ///< empty leaves the key out of the key list
    bool character = false;

    /// Whether the key of `registered` is pressed as this row's is.
    bool SameKeyAs(const KeyDescription& registered) const
    {
        return registered.isCharacter == character && registered.key == key &&
               (character || registered.modifiers == modifiers);
    }
};

/// Registers the rows with `window` in their order, their texts as `translate` gives them, or as they stand.
inline void RegisterKeyTable(CWnd& window, std::span<const KeyRow> rows,
                             const std::function<std::string(std::string_view)>& translate = {})
{
    for (const KeyRow& row : rows) {
        const std::string text = translate ? translate(row.text) : std::string(row.text);
        if (row.character)
            window.RegisterCharAccelerator(static_cast<char>(row.key), row.command, text);
        else
            window.RegisterAccelerator(row.key, row.modifiers, row.command, text);
    }
}

}  // namespace tt
