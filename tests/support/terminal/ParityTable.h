#pragma once

// The parity table of the stock option arbitrage desk as a user reads it: its strikes down the left, a column of
// arbitrage figures for each month to their right.

#include "support/ui/UiTest.h"

#include <optional>
#include <string>

namespace tt::test {

/// The first strike that the table shows, such as "2.900": the first text under the head "行权价". Empty until the
/// desk has valued the chain.
inline std::string FirstStrike(UiDriver& driver, const CWnd& desk)
{
    const auto head = driver.FindText(desk, "行权价");
    if (!head)
        return {};
    for (const ShownText& shown : driver.Texts(desk))
        if (shown.rect.top > head->rect.bottom && shown.rect.right <= head->rect.right + 4 &&
            shown.rect.left >= head->rect.left - 40 && shown.text.find('.') != std::string::npos)
            return shown.text;
    return {};
}

/// The point of a month's cell, right of the strike `strike`.
inline std::optional<CPoint> ParityCell(UiDriver& driver, const CWnd& desk, std::string_view strike, int month)
{
    const auto cell = driver.FindText(desk, strike);
    const auto head = driver.FindText(desk, "行权价");
    if (!cell || !head)
        return std::nullopt;
    return CPoint{head->rect.right + 28 + 57 * month, cell->rect.CenterPoint().y};
}

}  // namespace tt::test
