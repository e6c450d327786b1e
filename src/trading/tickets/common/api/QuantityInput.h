#pragma once

// Quantities as the user types them: a share count, a number of contracts or a total is a whole number. What is not
// one ("19.90", "3.800") is told as it stands, and kept in its box to be mended: it never becomes another number.

#include "base/Export.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tt {
class CWnd;
class CVQCtrlGroup;
class VQCtrlGroup_Item;
}  // namespace tt

namespace tt::trading {

/// The whole number that a quantity's text gives, spaces around it aside; none for a fraction, a sign or a letter.
TT_API std::optional<std::int64_t> ParseQuantity(std::string_view text);

/// What the user is told of a quantity that is not a whole number, naming its field.
TT_API std::string NotAQuantityText(std::string_view field, std::string_view typed);

/// A number box of a quantity that holds no whole number: the user is told so, and the keys go back to the box, to be
/// mended. True when it holds one.
TT_API bool CheckQuantityBox(CWnd& owner, CVQCtrlGroup& group, VQCtrlGroup_Item& box, std::string_view field);

}  // namespace tt::trading
