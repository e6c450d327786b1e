#pragma once

// A side's market value as the close panes of the desks show it beside their positions.

#include "base/Format.h"
#include "frameworkapi/controls/CtrlGroup.h"

#include <optional>
#include <string>
#include <string_view>

namespace tt::trading {

/// "持多 12.34万元": a side's market value in yuan, shown in ten thousands.
inline std::string HoldingText(std::string_view side, double value)
{
    return Format("%s %0.2f万元", side, value / 10000);
}

/// Shows the chosen position's long and short market values in a close pane's two labels; zero while none is chosen.
template <class Head>
void ShowHoldings(VQCtrlGroup_Item& longLabel, VQCtrlGroup_Item& shortLabel, const std::optional<Head>& head)
{
    longLabel.SetText(HoldingText("持多", head ? head->longValue : 0));
    shortLabel.SetText(HoldingText("持空", head ? head->shortValue : 0));
}

}  // namespace tt::trading
