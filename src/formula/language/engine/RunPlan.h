#pragma once

#include "formula/language/SyntaxTree.h"

namespace tt::formula {

/// Marks what every run of the program may work out once or later than it stands: a variable stored once from a
/// smoothing (`Statement::deferrable`), and a pure expression written more than once (`Node::repeat`). Each program
/// that is compiled or read from byte code is planned once, before it runs.
void PlanRuns(Program& program);

/// EMA(X, N) and SMA(X, N, M) of arguments that only read the bars, variables, parameters and numbers: calls that
/// smooth by a fixed factor when their lengths are numbers.
bool IsSmoothingCall(const Node& node);

}  // namespace tt::formula
