#pragma once

#include "formula/language/FormulaLoader.h"
#include "formula/language/engine/SystemData.h"

namespace tt::formula {

struct Call;

/// A copy of a computed line, over the bars of that source.
SharedSeries SeriesOfLine(const OutputSeries& line, int source);
/// The same, taking the line's values.
SharedSeries SeriesOfLine(OutputSeries&& line, int source);

/// One run of a formula over a block. It works series by series, not bar by bar: each statement runs
/// once, and each expression gives a number, a text or a value for all bars.
class Interpreter {
public:
    /// `depth` counts the formulas that are waiting for this one's lines.
    Interpreter(const CompiledFormula& formula, originalData& block, int maxReadItems, int depth = 0);

    /// Runs the statements, once, with the block's parameter values and fills its lines. `formats` names the
    /// parameters and says how far each line is shifted. False when the run had to stop early.
    bool Run(const FormulaFormats& formats);

private:
    void BindParameters(const FormulaFormats& formats);
    void DateLines();

    void RunExpUnit(const std::vector<Statement>& statements);
    void RunStatement(const Statement& statement);
    void RunIf(const Node& node);
    void RunExpUnitIF(bool selectsWhenTrue, const SeriesData& condition, const std::vector<Statement>& statements);
    void RunFor(const Node& node);

    Value RunExpUnit(const Node& node);
    Value Operand(const Node& node);
    Value Evaluate(const Node& node);
    static Value AsOperand(Value value);
    Value TakeRepeat(const Node& node);
    Value ReadVariable(int index);
    Value RunChain(const Node& node);
    void OntoOneBars(Value& left, Value& right);
    std::optional<Value> RunWithNumber(const Node& brackets, Operator op, const Value& number, bool numberFirst);

    // In Outputs.cpp
    std::optional<int> SlotOf(int variable) const;
    void Output(const Statement& statement, const Value& value);
    void ReOutputData(int variable);
    void WriteSlot(int slot, SharedSeries series, int shift = 0);
    void TakeLines();
    void TakeLine(int slot);
    void CopyIntoLine(int slot, const SeriesData& series, int shift);
    std::size_t LineRoom() const;
    SharedSeries SegmentsAsLine() const;

    /// A call whose arguments are worked out and whose result is prepared, before its function runs; or its value,
    /// where it needs no function.
    struct PreparedCall {
        std::vector<Value> arguments;
        SharedSeries result;
        bool overArgument = false;  // the result is its first argument's series
        std::optional<Value> value;
    };

    // In Smoothings.cpp
    std::optional<Value> RunSmoothingPair(const Node& chain);
    std::optional<double> FixedSmoothingFactor(const Node& call);
    bool Defers(const Statement& statement);
    const Node& Resolved(const Node& node) const;
    bool SameExpression(const Node& a, const Node& b) const;
    std::optional<std::pair<Value, Value>> RunSmoothingsSideBySide(const Node& chain);
    static std::optional<double> FixedFactorOver(const Node& node, const PreparedCall& call);

    // In BarFieldCalls.cpp
    std::optional<Value> RunWindowOfBarField(const Node& call);

    // In Calls.cpp
    Value RunExpFunction(const Node& node);
    PreparedCall PrepareCall(const Node& node);
    Value FinishCall(const Node& node, PreparedCall& prepared);
    Value Dispatch(Call& call, const SharedSeries& result);
    Value DispatchQuote(Call& call, const SharedSeries& result);
    Value DispatchControl(Call& call, const SharedSeries& result);

    // In References.cpp
    Value RunExpFunction_CalcExp(const Call& call);
    std::optional<std::vector<SharedSeries>> ComputeLines(const ReferencedFormula& formula, const Call& call);
    void AssignRequestedLines(const Node& call, const ReferencedFormula& formula,
                              const std::vector<SharedSeries>& lines);
    Value RunExpFunction_ReadKData(const Call& call);
    void OpenReading(const Call& call);
    void WriteUserDataFunction(const Call& call);
    void ReadUserDataFunction(const Call& call);

    const CompiledFormula& m_formula;
    originalData& m_block;
    SystemData m_data;
    int m_maxReadItems;
    int m_depth;
    std::vector<Value> m_variables;
    std::vector<const Node*> m_deferred;  // for each variable: the smoothing that it stands for, until it is read
    struct Repeat {
        int left = 0;  // the places that have still to take its value
        std::optional<Value> value;
    };
    std::vector<Repeat> m_repeats;  // for each repeated expression
    std::array<int, kMaxLines> m_shifts{};
    std::array<bool, kMaxLines> m_slotWritten{};
    std::array<SharedSeries, kMaxLines> m_lines;  // each unshifted line's series, until the run ends
};

}  // namespace tt::formula
