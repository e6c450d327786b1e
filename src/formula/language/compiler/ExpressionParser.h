#pragma once

#include "formula/api/FunctionTable.h"
#include "formula/language/compiler/Scanner.h"

#include <optional>

namespace tt::formula {

/// The index of the variable with this upper-case name.
std::optional<int> FindVariable(std::string_view name, const std::vector<VQExpressionsVariable>& variables);

/// A period code and its multiple; the code is -1 for the period of the formula's own bars.
struct PeriodChoice {
    int code = -1;
    int multiple = 0;
};

/// The period after the "#" of an upper-case name such as KDJ#MIN5; nothing when it is unknown.
std::optional<PeriodChoice> ParsePeriodSuffix(std::string_view text);

/// Builds expression trees. A chain is folded from left to right when it runs, so each chain holds
/// the operators of one precedence only.
class ExpressionParser {
public:
    ExpressionParser(TokenReader& tokens, std::vector<VQExpressionsVariable>& variables)
        : m_tokens(tokens), m_variables(variables)
    {
    }

    Node Expression();

    /// The index of the variable that a statement stores into, declared now if it is new.
    int Declare(const Token& name);

private:
    Node Chain(int precedence);
    Node Operand();
    Node Word(const Token& word);
    Node Call(const Token& word, const VQExpressionsKey& key);
    Node Argument(Fn function, std::size_t position);
    Node MarkupPriceArgument();

    // In ReferenceParser.cpp: the calls that name another formula or instrument.
    Node CalcExp();
    Node LineRequest();
    Node QuotedReference(const Token& reference);
    void AddNameAndPeriod(Node& call, const Token& at, std::string_view name);
    void CheckFormulaReference(const Node& call, const Token& at) const;

    TokenReader& m_tokens;
    std::vector<VQExpressionsVariable>& m_variables;
};

}  // namespace tt::formula
