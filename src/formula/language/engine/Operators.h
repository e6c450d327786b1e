#pragma once

#include "formula/language/Series.h"
#include "formula/language/SyntaxTree.h"

#include <functional>

namespace tt::formula {

/// `left op right`, of numbers, texts or series over the same bars. Comparisons give 1 or 0. Dividing by
/// the number 0 changes nothing; dividing by a bar that is 0 repeats the bar before. Texts are joined.
Value Combine(Value left, Operator op, Value right);

/// What `Combine(number, op, Combine(left, inner, right))` gives, or with `numberFirst` false
/// `Combine(Combine(left, inner, right), op, number)`: `2*(DIF-DEA)`, `(H-L)*0.5`, `A/B*100`. Two series over the same
/// bars and two arithmetic operations, or a division and then an arithmetic one, go in one pass.
Value CombineWithNumber(Value number, Operator op, Value left, Operator inner, Value right, bool numberFirst);

/// +, - and *.
bool IsArithmetic(Operator op);

/// Hands an arithmetic operator to `use` as a function object that also takes vectors.
void WithArithmetic(Operator op, auto use)
{
    switch (op) {
    case Operator::Add: return use(std::plus());
    case Operator::Subtract: return use(std::minus());
    default: return use(std::multiplies());
    }
}

}  // namespace tt::formula
