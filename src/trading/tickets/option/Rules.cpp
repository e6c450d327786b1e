/*
 * Stateless helpers that work only from their arguments: two judge a contract by its record and a
 * given date or price, and two build order references from the time of day.
 */
#include "trading/tickets/option/Rules.h"

#include "base/Format.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading::option {

bool MayExercise(const tagAns_Fun1335_1& position, const OPTION_CONTRACT_INFO& contract, int date)
{
    if (position.cPositionKind == OPTION_POSITION_OBLIGATION)
        return false;
    if (contract.exerciseStyle == 'A')
        return true;
    // Both ends of the window count, and the exercise date qualifies even outside it; a style
    // other than 'A' or 'E' yields false.
    return contract.exerciseStyle == 'E' &&
           (date == contract.exerciseDate || (contract.firstExerciseDate <= date && date <= contract.expiryDate));
}

double InTheMoneyRatio(const OPTION_CONTRACT_INFO& contract, double underlyingPrice)
{
    const double strike = PriceFromInt(contract.strike);
    // Leaves before the division below, with a tolerance because the strike is a floating-point
    // value.
    if (strike <= 0.00005)
        return strike;
    // Anything but 'P' counts as a call: strike 2.5 with the underlying at 2.75 gives 10 for a
    // call, -10 for a put.
    const double gain = contract.callOrPut == 'P' ? strike - underlyingPrice : underlyingPrice - strike;
    return gain * 100 / strike;
}

std::string SingleOrderReference(int timeOfDay)
{
    return Format("003%d", timeOfDay);
}

std::string ExerciseReference(int timeOfDay)
{
    // Padding keeps times before ten o'clock at nine characters, like later ones.
    return Format("003%06d", timeOfDay);
}

}  // namespace tt::trading::option
