#pragma once

// The option ticket's rules, apart from its windows.

#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/tradechannel/OptionRecords.h"

#include <string>

namespace tt::trading::option {

/// Whether a position can be exercised on `date`: never an obligation; an American contract on any day, a European
/// one on its exercise date or within its exercise window.
bool MayExercise(const tagAns_Fun1335_1& position, const OPTION_CONTRACT_INFO& contract, int date);

/// How far an option is in the money, in percent of its strike; for a strike of 0 the strike itself.
double InTheMoneyRatio(const OPTION_CONTRACT_INFO& contract, double underlyingPrice);

/// The reference of a single order: "003" and the time of day as a plain number, "00390507".
std::string SingleOrderReference(int timeOfDay);
/// The reference of an exercise or a lock: "003" and the time of day in two-digit fields, "003090507".
std::string ExerciseReference(int timeOfDay);

}  // namespace tt::trading::option
