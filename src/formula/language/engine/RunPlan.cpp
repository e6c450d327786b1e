// What a formula's runs can do once for all its bars: the plan is made when the program is made, and each run reads it.

#include "formula/language/engine/RunPlan.h"

#include "formula/language/Series.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

namespace tt::formula {
namespace {

// An expression that only reads the bars, variables, parameters and numbers: evaluated once, it gives what it would
// give each time.
bool OnlyReads(const Node& node)
{
    switch (node.kind) {
    case NodeKind::Chain: return std::ranges::all_of(node.children, OnlyReads);
    case NodeKind::Parameter:
    case NodeKind::Constant:
    case NodeKind::SystemData:
    case NodeKind::Number:
    case NodeKind::Variable: return true;
    default: return false;
    }
}

// How often each variable is stored into: by a statement, nested ones too, by a line request X:='K' or by READ.
void CountStores(const std::vector<Statement>& statements, std::vector<int>& stores);

void CountStores(const Node& node, std::vector<int>& stores)
{
    const auto store = [&](int variable) {
        if (variable >= 0 && variable < std::ssize(stores))
            ++stores[variable];
    };
    if (node.IsLineRequest())
        store(Truncate(node.number));
    for (const Node& child : node.children) {
        if (node.IsCallOf(Fn::Read) && child.kind == NodeKind::Variable)
            store(child.id);
        CountStores(child, stores);
    }
    CountStores(node.thenLines, stores);
    CountStores(node.elseLines, stores);
}

void CountStores(const std::vector<Statement>& statements, std::vector<int>& stores)
{
    for (const Statement& statement : statements) {
        if (statement.target >= 0)
            ++stores[statement.target];
        CountStores(statement.expression, stores);
    }
}

// Which variables hold, as the top-level statements run one after the other, what they will hold from then on: a
// parameter that nothing stores into from the start, any other once the one statement that stores it has run.
class Settled {
public:
    explicit Settled(const Program& program) : m_stores(program.variables.size()), m_settled(m_stores.size())
    {
        CountStores(program.statements, m_stores);
        for (std::size_t i = 0; i < m_settled.size(); ++i)
            m_settled[i] = m_stores[i] == 0 && program.variables[i].declaredType != VariableType::Ordinary;
    }

    bool StoredOnce(int variable) const { return m_stores[variable] == 1; }
    bool operator[](int variable) const { return m_settled[variable]; }
    void After(const Statement& statement)
    {
        if (statement.target >= 0)
            m_settled[statement.target] = StoredOnce(statement.target);
    }

private:
    std::vector<int> m_stores;
    std::vector<bool> m_settled;
};

bool ReadsSettled(const Node& node, const Settled& settled)
{
    const bool variable = node.kind == NodeKind::Variable || node.kind == NodeKind::Parameter;
    return (!variable || settled[node.id]) &&
           std::ranges::all_of(node.children, [&](const Node& child) { return ReadsSettled(child, settled); });
}

// Functions whose value depends on their arguments and the bars alone.
bool IsPureFunction(Fn id)
{
    constexpr Fn kPure[] = {Fn::Ma,  Fn::Sma, Fn::Ema, Fn::Sum, Fn::Ref,  Fn::Hhv, Fn::Llv,
                            Fn::Max, Fn::Min, Fn::Abs, Fn::Std, Fn::StdP, Fn::Var, Fn::VarP};
    return std::ranges::find(kPure, id) != std::end(kPure);
}

// Gives the same value wherever it stands among the statements from here on: what is settled, and pure functions and
// operators of it.
bool IsPure(const Node& node, const Settled& settled)
{
    switch (node.kind) {
    case NodeKind::Call:
        if (!IsPureFunction(node.Function()))
            return false;
        [[fallthrough]];
    case NodeKind::Chain:
    case NodeKind::Number:
    case NodeKind::Constant:
    case NodeKind::SystemData:
    case NodeKind::Variable:
    case NodeKind::Parameter: return ReadsSettled(node, settled);
    default: return false;
    }
}

bool SameTree(const Node& a, const Node& b)
{
    return a.kind == b.kind && a.id == b.id && a.number == b.number && a.text == b.text && a.operators == b.operators &&
           std::ranges::equal(a.children, b.children, SameTree);
}

int SizeOf(const Node& node)
{
    int size = 1;
    for (const Node& child : node.children)
        size += SizeOf(child);
    return size;
}

void CollectTree(const Node& node, std::unordered_set<const Node*>& nodes)
{
    nodes.insert(&node);
    for (const Node& child : node.children)
        CollectTree(child, nodes);
}

struct Occurrence {
    Node* node;
    int size;
    int order;  // in which the run works them out: the statements' operands from left to right
};

// The pure calls and chains below a statement's expression, which the run works out as operands.
void CollectOperands(Node& node, const Settled& settled, std::vector<Occurrence>& found)
{
    for (Node& child : node.children) {
        if ((child.kind == NodeKind::Call || child.kind == NodeKind::Chain) && IsPure(child, settled))
            found.push_back({&child, SizeOf(child), static_cast<int>(found.size())});
        CollectOperands(child, settled, found);
    }
}

// A variable stored once from a smoothing of what is settled can wait until it is read, so that a chain that joins it
// with another smoothing of the same input needs neither apart.
void MarkDeferrableSmoothings(Program& program)
{
    Settled settled(program);
    for (Statement& statement : program.statements) {
        statement.deferrable = statement.kind == StatementKind::Assign && statement.target >= 0 &&
                               settled.StoredOnce(statement.target) && IsSmoothingCall(statement.expression) &&
                               ReadsSettled(statement.expression, settled);
        settled.After(statement);
    }
}

// STD(CLOSE,20) in both bands of BOLL, CLOSE-LC twice in RSI: the largest first, since nothing within a later
// occurrence of one is worked out at all.
void MarkRepeatedExpressions(Program& program)
{
    Settled settled(program);
    std::vector<Occurrence> found;
    for (Statement& statement : program.statements) {
        if (statement.hasExpression && statement.expression.kind != NodeKind::If &&
            statement.expression.kind != NodeKind::For)
            CollectOperands(statement.expression, settled, found);
        settled.After(statement);
    }
    std::ranges::stable_sort(found, std::greater(), &Occurrence::size);

    std::unordered_set<const Node*> unreached;  // within a later occurrence of a repeated expression
    const auto reached = [&](const Node& node) { return !unreached.contains(&node); };
    std::vector<bool> grouped(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (grouped[i] || !reached(*found[i].node))
            continue;
        std::vector<Occurrence*> same = {&found[i]};
        for (std::size_t k = i + 1; k < found.size() && found[k].size == found[i].size; ++k) {
            if (!grouped[k] && SameTree(*found[k].node, *found[i].node) && reached(*found[k].node)) {
                grouped[k] = true;
                same.push_back(&found[k]);
            }
        }
        if (same.size() < 2)
            continue;
        const Occurrence* first = *std::ranges::min_element(same, {}, &Occurrence::order);
        for (Occurrence* occurrence : same) {
            occurrence->node->repeat = static_cast<int>(program.repeatUses.size());
            if (occurrence != first)
                CollectTree(*occurrence->node, unreached);
        }
        program.repeatUses.push_back(static_cast<int>(same.size()));
    }
}

}  // namespace

bool IsSmoothingCall(const Node& node)
{
    return (node.IsCallOf(Fn::Ema) || node.IsCallOf(Fn::Sma)) && node.children.size() >= 2 &&
           std::ranges::all_of(node.children, OnlyReads);
}

void PlanRuns(Program& program)
{
    MarkDeferrableSmoothings(program);
    MarkRepeatedExpressions(program);
}

}  // namespace tt::formula
