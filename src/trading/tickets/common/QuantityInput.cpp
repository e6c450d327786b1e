/*
 * Reads a typed quantity as a whole number and stops a ticket from using a box that holds no
 * number. CheckQuantityBox names the field to the user, then focuses and selects its text for
 * retyping.
 */
#include "trading/tickets/common/api/QuantityInput.h"

#include "base/Format.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/CtrlGroup.h"
#include "frameworkapi/ui/Desktop.h"

#include <charconv>

namespace tt::trading {

std::optional<std::int64_t> ParseQuantity(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    std::int64_t quantity = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), quantity);
    // from_chars stops at the first non-digit without an error, so "12a" yields 12 and only the
    // end check refuses it. Digits beyond 64 bits do give an error.
    if (text.empty() || text.front() == '-' || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return quantity;
}

std::string NotAQuantityText(std::string_view field, std::string_view typed)
{
    return Format("%s只能是整数，“%s”不是，请修改后再试。", field, typed);
}

bool CheckQuantityBox(CWnd& owner, CVQCtrlGroup& group, VQCtrlGroup_Item& box, std::string_view field)
{
    auto& number = box.Control<CNumberEdit>();
    if (number.HoldsNumber())
        return true;
    VQMessageBox(&owner, NotAQuantityText(field, number.GetText()), "提示", MB_OK | MB_ICONINFORMATION);
    group.SetFocusItem(&box);
    number.SelectAll();
    return false;
}

}  // namespace tt::trading
