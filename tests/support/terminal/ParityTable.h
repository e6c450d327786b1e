#pragma once

// The parity table of the stock option arbitrage desk as a user reads it: its strikes down the left, a column of
// arbitrage figures for each month to their right.

#include "support/ui/UiTest.h"

#include <optional>
#include <string>
#include <vector>

namespace tt::test {

/// The strikes that the table shows, top down, such as "2.900": the texts under the head "行权价". None until the desk
/// has valued the chain.
inline std::vector<std::string> Strikes(UiDriver& driver, const CWnd& desk)
{
    std::vector<std::string> strikes;
    const auto head = driver.FindText(desk, "行权价");
    if (!head)
        return strikes;
    for (const ShownText& shown : driver.Texts(desk))
        if (shown.rect.top > head->rect.bottom && shown.rect.right <= head->rect.right + 4 &&
            shown.rect.left >= head->rect.left - 40 && shown.text.find('.') != std::string::npos)
            strikes.push_back(shown.text);
    return strikes;
}

/// The first of them; empty until the desk has valued the chain.
inline std::string FirstStrike(UiDriver& driver, const CWnd& desk)
{
    const std::vector<std::string> strikes = Strikes(driver, desk);
    return strikes.empty() ? std::string() : strikes.front();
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
