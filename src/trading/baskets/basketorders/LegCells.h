#pragma once

// How the basket lists show a leg: its change or limit state, its direction and how it takes its price.

#include "frameworkapi/controls/ListCtrl.h"
#include "trading/baskets/basketorders/api/CombRecords.h"

#include <string>

namespace tt::trading::basketorders {

/// A price in yuan with `decimals` places, cut rather than rounded as the quotes show it; one blank for none.
std::string PriceCellText(double price, int decimals);

/// The mark of a leg whose order was refused.
const CBitmap& LegErrorIcon();

/// Whether a leg still waits for what it sent: chased within six hours, or working and not yet among the
/// cancellable orders, short of its quantity.
bool LegAwaitsAnswer(const COMBLEG& leg, std::int32_t now);

/// The change in per cent after the list's number, in red or green; a limit or a halt in its place, in its colour.
void LegChangeCell(const COMBLEG& leg, ListCell& cell);

/// How a side takes its price: the mode's name and the offset in price steps ("卖一+2").
std::string PriceChoiceText(int modeIndex, int offsetIndex);
/// The same for a leg, which keeps the mode's code and the offset's steps that it was priced by.
std::string PriceChoiceText(const COMBLEG& leg);

/// "买入" or "卖出", or the credit direction's own name on a credit account.
std::string DirectionText(char side, char creditDirection, bool credit);

/// The direction that the rules give a side on the account's type.
std::string SideDirectionText(bool buys, int direction, bool credit);

/// The caption of the trade window's button of a side: "买入组合" or "卖出组合", or on a credit account the credit
/// direction that the open rules give it ("融资买入").
std::string SideButtonText(bool buys, int direction, bool credit);

}  // namespace tt::trading::basketorders
