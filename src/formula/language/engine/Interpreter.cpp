/*
 * Executes one compiled formula over a block by walking its statements and expression trees, with
 * whole series as the unit of work. Run binds parameter values, runs the statement list, fills the
 * lines left unwritten and finally dates them. Statements hand results to one another through
 * m_variables, while m_repeats and m_deferred hold work that is shared or put off until it is
 * needed. Operand is the way to a sub-expression whose value may be shared; RunExpUnit evaluates a
 * node directly. A stop reported by m_data is checked between statements and before a result is
 * stored, so nested branches and loops wind down too.
 */
#include "formula/language/engine/Interpreter.h"

#include "base/Calendar.h"
#include "formula/language/Parameters.h"
#include "formula/language/engine/Operators.h"

#include <set>

namespace tt::formula {
namespace {

// As a line's shift this means that it has none; Run turns it into 0.
constexpr std::uint8_t kNoShift = 0xFF;

// The date of a value computed without bars, when there is no quote either.
constexpr int kUndated = 20010101;

// Every variable that the statements store into, in nested blocks too.
void CollectTargets(const std::vector<Statement>& statements, std::set<int>& targets)
{
    for (const Statement& statement : statements) {
        if (statement.target >= 0)
            targets.insert(statement.target);
        // An IF keeps its branches in these two lists and a FOR its start and body, so one
        // recursion covers both.
        CollectTargets(statement.expression.thenLines, targets);
        CollectTargets(statement.expression.elseLines, targets);
    }
}

}  // namespace

// The formula and the block are held by reference and must outlive the interpreter. The repeat
// counts set up here are used up by a run, so each run needs a new object.
Interpreter::Interpreter(const CompiledFormula& formula, originalData& block, int maxReadItems, int depth)
    : m_formula(formula), m_block(block), m_data(block, maxReadItems), m_maxReadItems(maxReadItems), m_depth(depth),
      m_deferred(formula.program.variables.size())
{
    for (const VQExpressionsVariable& variable : formula.program.variables) {
        Value& value = m_variables.emplace_back();
        // Parameters start with their declared default, which BindParameters may replace. An
        // ordinary variable stays without a value until something is stored in it or ReadVariable
        // fills it.
        if (variable.declaredType != VariableType::Ordinary)
            value = variable.declaredType == VariableType::TextParameter ? Value::Of(variable.text)
                                                                         : Value::Of(variable.number);
    }
    for (const int uses : formula.program.repeatUses)
        m_repeats.push_back({.left = uses});
}

bool Interpreter::Run(const FormulaFormats& formats)
{
    m_block.message.clear();
    BindParameters(formats);
    for (std::size_t slot = 0; slot < formats.lines.size(); ++slot)
        m_shifts[slot] = formats.lines[slot].shift == kNoShift ? 0 : formats.lines[slot].shift;

    RunExpUnit(m_formula.program.statements);

    // A slot that no statement wrote, for instance because the run stopped early, still gets a
    // line, one without values.
    for (int slot = 0; slot < std::ssize(m_formula.formats.lines); ++slot) {
        if (!m_slotWritten[slot])
            WriteSlot(slot, SizeSeries(0));
    }
    TakeLines();
    m_block.outputLineCount = static_cast<int>(formats.lines.size());
    // Comes after TakeLines because it looks at where the finished lines end.
    DateLines();
    return !m_data.Stopped();
}

void Interpreter::BindParameters(const FormulaFormats& formats)
{
    // Names are matched in upper case, and the position in `formats.parameters` is also the index
    // into the block's parameters. A name that the formula does not declare is skipped, but still
    // uses up its position.
    const auto& variables = m_formula.program.variables;
    for (std::size_t i = 0; i < formats.parameters.size(); ++i) {
        const auto variable =
            std::ranges::find(variables, ToUpper(formats.parameters[i].name), &VQExpressionsVariable::name);
        if (variable == variables.end())
            continue;
        const analysis_InputDef& given = m_block.parameters[i];
        m_variables[variable - variables.begin()] =
            HoldsText(given) ? Value::Of(std::string(given.value.Text())) : Value::Of(NumberOf(given));
    }
}

// A caller that is not a chart may not get the bars, so it is told when each value is from.
void Interpreter::DateLines()
{
    m_block.dates.clear();
    m_block.times.clear();
    if (m_block.ForChart())
        return;
    const bool withTimes =
        m_block.period < Period::Day || m_block.period == Period::NMinutes || m_block.period == Period::NSeconds;
    m_block.dates.resize(m_block.bars.size());
    std::ranges::transform(m_block.bars, m_block.dates.begin(), &analysisdata::date);
    if (withTimes)
        std::ranges::transform(m_block.bars, std::back_inserter(m_block.times), &analysisdata::time);

    const auto lines = std::span(m_block.series).first(m_formula.formats.lines.size());
    // Without bars, a line that ends at bar 0 holds a single value. It gets one date, from the
    // quote if that has one, otherwise the fixed date.
    if (m_block.bars.empty() && std::ranges::any_of(lines, [](const OutputSeries& line) { return line.end == 0; })) {
        const stock_hq& quote = m_data.QuoteRecord();
        m_block.dates = {quote.date != 0 ? quote.date : kUndated};
        if (withTimes)
            m_block.times = {SecondsToTime(quote.time) / 100};
    }
}

void Interpreter::RunExpUnit(const std::vector<Statement>& statements)
{
    for (const Statement& statement : statements) {
        if (m_data.Stopped())
            return;
        // Parameter statements are skipped because their variables already have values. Defers is
        // asked last, only for a statement that would otherwise run now; what it puts off is
        // computed by ReadVariable.
        if (statement.hasExpression && statement.expression.kind != NodeKind::Parameter && !Defers(statement))
            RunStatement(statement);
    }
}

void Interpreter::RunStatement(const Statement& statement)
{
    // Calls RunExpUnit rather than Evaluate, so that a result of no kind, as IF and FOR give, can
    // be told from an empty series and leaves the variable as it was.
    const Value value = RunExpUnit(statement.expression);
    if (m_data.Stopped() || statement.target < 0 || statement.kind == StatementKind::Evaluate)
        return;
    if (statement.kind == StatementKind::StoreLast)
        m_variables[statement.target] = Value::Of(value.Latest());
    else if (value.IsNumber() || value.IsText() || value.IsSeries())
        m_variables[statement.target] = value;
    if (statement.kind == StatementKind::Output)
        Output(statement, value);
}

void Interpreter::RunIf(const Node& node)
{
    // A single number picks one branch: 0 runs elseLines, anything else thenLines. A series may
    // differ from bar to bar, so both branches run and are merged, the second starting from what
    // the first left. With C at 5,5 and a condition of 1,0, storing series 1,1 and then 2,2 gives
    // 1,5 and finally 1,2.
    Value condition = Operand(node.children.front());
    if (!condition.IsSeries())
        return RunExpUnit(condition.number != 0 ? node.thenLines : node.elseLines);
    m_data.VQExpressions_Synch_KData(condition.series);
    RunExpUnitIF(true, *condition.series, node.thenLines);
    RunExpUnitIF(false, *condition.series, node.elseLines);
}

// The branch runs for all bars. Then, on the bars it does not select, each series it stored gets back the
// value it had before; a series that is new repeats the bar before.
void Interpreter::RunExpUnitIF(bool selectsWhenTrue, const SeriesData& condition,
                               const std::vector<Statement>& statements)
{
    std::set<int> targets;
    CollectTargets(statements, targets);
    // Taken before the branch runs. Holding the old series here also makes it shared, so an
    // operation in the branch that works in place only on unshared series leaves it intact.
    std::map<int, SharedSeries> saved;
    for (const int target : targets)
        saved[target] = m_variables[target].series;

    RunExpUnit(statements);

    for (auto& [target, before] : saved) {
        SharedSeries& stored = m_variables[target].series;
        if (!stored || stored->values.empty())
            continue;
        // The merge below compares by bar index, so the stored and the earlier series must both be
        // on the block's bars, as the condition already is.
        m_data.VQExpressions_Synch_KData(stored);
        if (before)
            m_data.VQExpressions_Synch_KData(before);
        SeriesData& series = Unshare(stored);
        series.Intersect(condition);
        // Must go upwards, since a repeated value is itself read by the next bar. A new series
        // 7,8,9 under a condition of 1,0,0 becomes 7,7,7.
        for (int bar = condition.begin; bar <= condition.end && bar < series.Size(); ++bar) {
            if ((condition[bar] != 0) != selectsWhenTrue)
                series[bar] = before && bar < before->Size() ? (*before)[bar] : series.Before(bar);
        }
        // Output statements in the branch ran before this merge, so the line has to be written
        // again from the merged series.
        ReOutputData(target);
    }
}

void Interpreter::RunFor(const Node& node)
{
    // thenLines holds the assignment that starts the counter, and its target is the counter
    // variable; elseLines is the body. The limit is worked out once, after that assignment.
    RunExpUnit(node.thenLines);
    const int variable = node.thenLines.front().target;
    const int limit = Operand(node.children.front()).Int();
    const int step = Truncate(node.number);
    if (std::abs(step) != 1)
        return;
    // Multiplying by the step lets one test serve both directions: from 1 to 3 by 1 runs 1, 2, 3,
    // and from 3 to 1 by -1 runs 3, 2, 1. The count is kept in a local, so a body that stores into
    // the variable does not change the number of passes.
    for (int counter = m_variables[variable].Int(); (limit - counter) * step >= 0 && !m_data.Stopped();
         counter += step) {
        m_variables[variable] = Value::Of(counter);
        RunExpUnit(node.elseLines);
    }
}

Value Interpreter::RunExpUnit(const Node& node)
{
    switch (node.kind) {
    case NodeKind::Chain: return RunChain(node);
    case NodeKind::Parameter:
    case NodeKind::TextParameter:
    case NodeKind::Variable: return ReadVariable(node.id);
    case NodeKind::Constant: return Value::Of(m_data.GetConstantValue(node.Function()));
    case NodeKind::SystemData: return Value::Of(m_data.GetSystemData(node.Function()));
    case NodeKind::Text: return Value::Of(node.text);
    case NodeKind::Call: return RunExpFunction(node);
    case NodeKind::If: RunIf(node); return {};
    case NodeKind::For: RunFor(node); return {};
    case NodeKind::LineStyle: return Value::Of(0.0);
    default: return Value::Of(node.number);
    }
}

Value Interpreter::Operand(const Node& node)
{
    return node.repeat >= 0 ? TakeRepeat(node) : Evaluate(node);
}

// An expression written more than once is worked out where it is first reached; the last place takes the value
// itself, so that an operation on it may work over it in place.
Value Interpreter::TakeRepeat(const Node& node)
{
    // With two uses, the first evaluates and leaves the count at 1, and the second takes the value
    // and empties the entry. Any later visit evaluates afresh and keeps nothing.
    Repeat& repeat = m_repeats[node.repeat];
    if (!repeat.value)
        repeat.value = Evaluate(node);
    if (--repeat.left > 0)
        return *repeat.value;
    return *std::exchange(repeat.value, std::nullopt);
}

Value Interpreter::Evaluate(const Node& node)
{
    return AsOperand(RunExpUnit(node));
}

// Always a number, a text or a series: what has no value counts as a series without values.
Value Interpreter::AsOperand(Value value)
{
    return value.IsNumber() || value.IsText() || value.IsSeries() ? std::move(value) : Value::Of(SizeSeries(0));
}

Value Interpreter::ReadVariable(int index)
{
    Value& variable = m_variables[index];
    // The entry is cleared before the smoothing runs, so it is computed once, and reading this
    // same variable inside it finds the earlier value instead of recursing.
    if (const Node* smoothing = std::exchange(m_deferred[index], nullptr)) {
        Value value = RunExpUnit(*smoothing);
        if (!m_data.Stopped() && (value.IsNumber() || value.IsText() || value.IsSeries()))
            variable = std::move(value);
    }
    // A variable without values becomes a series as long as the block and is stored that way, so
    // later reads share it.
    if (variable.kind == Value::Kind::Nothing || (variable.series && variable.series->values.empty()))
        variable = Value::Of(SizeSeries(m_block.barCount()));
    return variable;
}

// Two smoothings of one input that the chain starts with are computed together, two of other inputs side by side, and
// a number with an operation in brackets, or with the operation before it (A/B*100), in one pass.
Value Interpreter::RunChain(const Node& node)
{
    std::optional<Value> first = RunSmoothingPair(node);
    if (!first && !node.operators.empty() && node.children[1].kind == NodeKind::Number)
        first = RunWithNumber(node.children[0], node.operators[0], Value::Of(node.children[1].number), false);
    std::optional<Value> second;  // worked out beside the first
    if (!first) {
        if (auto both = RunSmoothingsSideBySide(node)) {
            first = std::move(both->first);
            second = std::move(both->second);
        }
    }
    // A first value on its own already includes operators[0], so the loop starts at 1: in
    // (A-B)*2+C it goes on with +C. When both smoothings came back, operators[0] has still to be
    // applied.
    const std::size_t joined = first && !second ? 1 : 0;
    Value running = first ? std::move(*first) : Operand(node.children.front());
    for (std::size_t i = joined; i < node.operators.size(); ++i) {
        const bool given = i == 0 && second;
        if (running.IsNumber() && !given) {
            if (std::optional<Value> result = RunWithNumber(node.children[i + 1], node.operators[i], running, true)) {
                running = std::move(*result);
                continue;
            }
        }
        Value operand = given ? std::move(*second) : Operand(node.children[i + 1]);
        OntoOneBars(running, operand);
        // Looks one operand ahead. For A/B*100, i is 0 and children[2] is 100, so both operators
        // are applied here and the extra increment skips the second.
        if (i + 1 < node.operators.size() && node.children[i + 2].kind == NodeKind::Number) {
            running = CombineWithNumber(Value::Of(node.children[i + 2].number), node.operators[i + 1],
                                        std::move(running), node.operators[i], std::move(operand), false);
            ++i;
            continue;
        }
        running = Combine(std::move(running), node.operators[i], std::move(operand));
    }
    return running;
}

// Two series of different bars are brought onto the block's.
void Interpreter::OntoOneBars(Value& left, Value& right)
{
    // Series of the same source are left on their own bars, since their indexes already agree.
    if (left.IsSeries() && right.IsSeries() && left.series->source != right.series->source) {
        m_data.VQExpressions_Synch_KData(left.series);
        m_data.VQExpressions_Synch_KData(right.series);
    }
}

// 2*(A-B) and (A-B)*2: the number joins the operation in brackets in its pass. Nothing when the brackets hold another
// chain.
std::optional<Value> Interpreter::RunWithNumber(const Node& brackets, Operator op, const Value& number,
                                                bool numberFirst)
{
    // Returns before any operand is evaluated, so the caller can take the ordinary way without
    // computing anything twice. Division is not accepted here on either side.
    if (brackets.kind != NodeKind::Chain || brackets.children.size() != 2 || !IsArithmetic(op) ||
        !IsArithmetic(brackets.operators.front()))
        return std::nullopt;
    // The order is kept because 10-(A-B) differs from (A-B)-10.
    if (std::optional<Value> smoothings = RunSmoothingPair(brackets))
        return numberFirst ? Combine(number, op, std::move(*smoothings)) : Combine(std::move(*smoothings), op, number);
    Value left = Operand(brackets.children[0]);
    Value right = Operand(brackets.children[1]);
    OntoOneBars(left, right);
    return CombineWithNumber(number, op, std::move(left), brackets.operators.front(), std::move(right), numberFirst);
}

}  // namespace tt::formula
