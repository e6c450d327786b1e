/*
 * Parses a whole formula into a Program and fills in the parameter records of its definition. The
 * tokens are read twice: first for INPUT alone, so that parameters become the first variables,
 * then for the statements. SplitStatements and AddStatement call each other for blocks, branches
 * and loops, and ExpressionParser reads the expressions from the same TokenReader and adds to the
 * same variable list. The definition also supplies the default decimals; its lines are left alone
 * here.
 */
#include "formula/language/compiler/StatementParser.h"

#include "base/Format.h"
#include "base/Text.h"
#include "formula/language/Parameters.h"
#include "formula/language/compiler/Attributes.h"
#include "formula/language/compiler/ExpressionParser.h"
#include "formula/language/compiler/LineDefinitions.h"

namespace tt::formula {
namespace {

// Byte code counts the statements of a block in 16 bits.
constexpr std::size_t kMaxBlockStatements = 0xFFFF;

// The range of a parameter that states none.
constexpr double kDefaultMaximum = 1000;

// Without a name, a call of one of these is made for its effect and shows no line.
bool HasNoLine(const Node& node)
{
    // An expression that is no call has a line even without a name.
    if (node.kind != NodeKind::Call)
        return false;
    const Fn id = node.Function();
    const Group group = GroupOf(id);
    return group == Group::Drawing || group == Group::Explain || group == Group::UserData || id == Fn::CalcExp ||
           id == Fn::ReadDataEx || id == Fn::IndexCode || id == Fn::SetMinItems ||
           (id >= Fn::Data2Read && id <= Fn::Data5Read);
}

// N(default[, minimum, maximum, step]) or CODE('SH000001')
analysis_InputDef ReadParameter(TokenReader& tokens)
{
    analysis_InputDef parameter;
    // Cut to what a record holds, so that Input compares names of the same length.
    parameter.name = FitName(tokens.Take(Token::Kind::Word).text);
    parameter.caption = parameter.name.view();
    parameter.step = 1;
    tokens.Expect("(");
    // A quoted default makes the parameter a security, which has no range.
    if (tokens.Peek().kind == Token::Kind::Text) {
        parameter.kind = ValueKind::Security;
        parameter.value.SysTableCellText(tokens.Take().text);
        tokens.Expect(")");
        return parameter;
    }

    const double value = tokens.TakeNumber();
    // The default range is widened to hold the value: N(9) gives 0 to 1000, N(-5) starts at -5 and
    // N(2000) ends at 2000. Numbers that are given replace these from the left, so N(5,1) changes
    // only the minimum.
    std::array numbers{value, std::min(value, 0.0), std::max(value, kDefaultMaximum), 1.0};
    for (std::size_t i = 1; i < numbers.size() && tokens.Accept(","); ++i)
        numbers[i] = tokens.TakeNumber();
    tokens.Expect(")");

    // One fraction among the four is enough: N(5,1,100,0.5) makes the value and both limits
    // decimal too.
    if (std::ranges::any_of(numbers, [](double number) { return number != Truncate(number); })) {
        parameter.kind = ValueKind::Number;
        parameter.decimals = 2;
    }
    // The kind must be settled before this, because SetNumber is told how to store the value.
    SetNumber(parameter.value, parameter.kind, numbers[0]);
    SetNumber(parameter.minimum, parameter.kind, numbers[1]);
    SetNumber(parameter.maximum, parameter.kind, numbers[2]);
    parameter.step = numbers[3];
    return parameter;
}

class StatementParser {
public:
    StatementParser(std::string_view text, analysis_LineProperty& definition)
        : m_tokens(ScanFormulaText(text)), m_definition(definition)
    {
    }

    Program Run()
    {
        // Must come first: the statements are parsed against the variables it adds.
        DeclareParameters();
        m_program.statements = SplitStatements();
        // SplitStatements also stops at END, so an END without its BEGIN is caught here.
        if (!m_tokens.AtEnd())
            m_tokens.Fail(m_tokens.Peek());
        // A text with nothing but INPUT and semicolons ends here as well.
        if (m_program.statements.empty())
            throw CompileError{kNoStatements, "", {}};
        // The program is moved out, so a parser can run once.
        return std::move(m_program);
    }

private:
    using Statements = std::vector<Statement>;

    // Parameters are the first variables wherever their INPUT stands, so they are read ahead.
    void DeclareParameters()
    {
        while (!m_tokens.AtEnd()) {
            // Set at each token, so a fault inside an INPUT is reported at that INPUT.
            m_tokens.SetStatement(m_tokens.Peek().position);
            if (m_tokens.Take().Is("INPUT"))
                Input();
        }
        m_tokens.Rewind();

        // Covers all named records, including those that were in the definition before the text
        // was read. Their order gives the variables their indexes.
        for (const analysis_InputDef& parameter : m_definition.parameters) {
            const std::string name = ToUpper(Trim(parameter.name.view()));
            if (name.empty())
                continue;
            if (HoldsText(parameter))
                m_program.variables.push_back(
                    {VariableType::TextParameter, name, 0, std::string(parameter.value.Text())});
            else
                m_program.variables.push_back({VariableType::NumberParameter, name, NumberOf(parameter), ""});
        }
    }

    void Input()
    {
        auto& records = m_definition.parameters;
        const auto named = [&](std::string_view name) {
            return std::ranges::find_if(records,
                                        [&](auto& record) { return ToUpper(Trim(record.name.view())) == name; });
        };
        m_tokens.Expect(":");
        do {
            const Token& name = m_tokens.Peek();
            const analysis_InputDef parameter = ReadParameter(m_tokens);
            auto record = named(parameter.name.view());
            // A known name overwrites its record, which also makes the second reading of the same
            // INPUT harmless. A new name takes the first unnamed record, and without one the
            // parameter's name is reported.
            if (record == std::end(records))
                record = named("");
            if (record == std::end(records))
                m_tokens.Fail(name);
            *record = parameter;
        } while (m_tokens.Accept(","));
    }

    Statements SplitStatements()
    {
        Statements statements;
        // END is left in place for the BEGIN that is waiting for it.
        while (!m_tokens.AtEnd() && !m_tokens.Peek().Is("END")) {
            if (m_tokens.Accept(";"))
                continue;
            const bool closedByEnd = AddStatement(statements);
            // The last statement before END or the end of the text needs no semicolon.
            if (!closedByEnd && !m_tokens.AtEnd() && !m_tokens.Peek().Is("END"))
                m_tokens.Expect(";");
            // Checked here because the statements of an inner BEGIN block join the list around it
            // and count towards its limit.
            if (statements.size() > kMaxBlockStatements)
                m_tokens.Fail(m_tokens.Peek());
        }
        return statements;
    }

    // Returns whether the statement ended with END, which makes the ";" after it optional.
    bool AddStatement(Statements& statements)
    {
        const SourcePosition position = m_tokens.Peek().position;
        m_tokens.SetStatement(position);
        // Lives until the statement is finished, so nested branches, loops and blocks add up.
        const TokenReader::Nesting nesting(m_tokens);
        if (m_tokens.Accept("INPUT")) {
            Input();
            return false;
        }
        if (m_tokens.Accept("BEGIN")) {
            // A block has no node of its own: its statements go straight into the enclosing list.
            std::ranges::move(SplitStatements(), std::back_inserter(statements));
            // The inner statements have moved the error position; this puts it back, so that a
            // missing END is reported at its BEGIN.
            m_tokens.SetStatement(position);
            m_tokens.Expect("END");
            return true;
        }

        // The reference stays valid while the statement is parsed, because nested statements go
        // into lists of their own. Adding to this list in the meantime could leave it dangling.
        Statement& statement = statements.emplace_back();
        statement.position = position;
        statement.hasExpression = true;
        if (StartsIfStatement())
            return If(statement);
        if (m_tokens.Accept("FOR"))
            return For(statement);
        if (m_tokens.Accept("WHILE"))
            return While(statement);
        if (m_tokens.Peek().Is("BREAK") || m_tokens.Peek().Is("EXIT")) {
            statement.kind = m_tokens.Take().Is("BREAK") ? StatementKind::Break : StatementKind::Exit;
            statement.hasExpression = false;
        } else {
            Simple(statement);
        }
        return false;
    }

    // IF(X,A,B) is the function: only it has a comma directly inside the bracket after IF.
    bool StartsIfStatement() const
    {
        // For "IF(X,A,B)" the comma comes at depth 1, so it is the function. In "IF (MAX(A,B)>C)
        // THEN" the comma is at depth 2 and the depth then falls to 0, which makes it a statement.
        // "IF A>B THEN" stops at once, at depth 0.
        if (!m_tokens.Peek().Is("IF"))
            return false;
        int depth = 0;
        for (std::size_t ahead = 1; m_tokens.Peek(ahead).kind != Token::Kind::End; ++ahead) {
            const Token& token = m_tokens.Peek(ahead);
            depth += token.Is("(") - token.Is(")");
            if (depth <= 0)
                break;
            if (depth == 1 && token.Is(","))
                return false;
        }
        return true;
    }

    bool If(Statement& statement)
    {
        m_tokens.Take();
        statement.kind = StatementKind::If;
        Node& node = statement.expression;
        node.kind = NodeKind::If;
        node.children.push_back(m_expressions.Expression());
        m_tokens.Expect("THEN");

        const int unnamedBefore = m_unnamedOutputs;
        const bool closedByEnd = AddStatement(node.thenLines);
        // A semicolon before ELSE is allowed, but it is taken only when ELSE really follows.
        // Otherwise it stays as the separator that SplitStatements expects.
        if (m_tokens.Peek().Is(";") && m_tokens.Peek(1).Is("ELSE"))
            m_tokens.Take();
        if (!m_tokens.Accept("ELSE"))
            return closedByEnd;

        // The branches are alternatives, so their unnamed outputs pair up into the same lines.
        const int unnamedInThen = std::exchange(m_unnamedOutputs, unnamedBefore);
        const bool elseClosedByEnd = AddStatement(node.elseLines);
        // With one unnamed output before the IF, two in THEN and one in ELSE, THEN counts to 3 and
        // ELSE restarts from 1 and reaches 2. The larger count, 3, is kept, so the next unnamed
        // output is number 4.
        m_unnamedOutputs = std::max(m_unnamedOutputs, unnamedInThen);
        return elseClosedByEnd;
    }

    bool For(Statement& statement)
    {
        statement.kind = StatementKind::For;
        Node& node = statement.expression;
        node.kind = NodeKind::For;

        const Token& counter = m_tokens.Take(Token::Kind::Word);
        if (!m_tokens.Accept(":="))
            m_tokens.Expect("=");
        Node start = Value();
        // The loop is spread over the node: thenLines holds the starting assignment, elseLines the
        // body, the child the limit, and number the step of 1 or -1.
        node.thenLines.push_back({.kind = StatementKind::Assign,
                                  .target = m_expressions.Declare(counter),
                                  .hasExpression = true,
                                  .expression = std::move(start)});
        node.number = m_tokens.Accept("DOWNTO") ? -1 : 1;
        // DOWNTO stands in place of TO, so TO is demanded only when counting up.
        if (node.number > 0)
            m_tokens.Expect("TO");
        node.children.push_back(m_expressions.Expression());
        m_tokens.Expect("DO");
        return AddStatement(node.elseLines);
    }

    // The interpreter has no such loop: the body is checked and dropped.
    bool While(Statement& statement)
    {
        statement.kind = StatementKind::While;
        statement.expression = Value();
        m_tokens.Expect("DO");
        // Names in the body are still declared as variables and its unnamed outputs still counted,
        // but its statements reach neither the tree nor the lines.
        Statements body;
        return AddStatement(body);
    }

    // X:=e, X:e or e, and the words after it.
    void Simple(Statement& statement)
    {
        Token name;
        statement.kind = StatementKind::Output;
        // Looks one token ahead, so a plain expression is not mistaken for a name. Whatever stands
        // before the sign must be a word, and "5:=3" fails.
        if (m_tokens.Peek(1).Is(":=") || m_tokens.Peek(1).Is(":")) {
            name = m_tokens.Take(Token::Kind::Word);
            if (m_tokens.Take().Is(":="))
                statement.kind = StatementKind::Assign;
        }
        statement.expression = Value();
        // Set before the attribute words are read, so that anything they write to the look comes
        // after this default.
        statement.look.decimals = m_definition.precision;
        CompileDrawAttributeWords(m_tokens, statement);

        // A name in front keeps the statement an output or assignment, even for these calls.
        if (name.text.empty() && HasNoLine(statement.expression)) {
            statement.kind = StatementKind::Evaluate;
            return;
        }
        if (name.text.empty())
            name.text = Format("输出#%d", ++m_unnamedOutputs);  // no formula can write this name
        statement.look.name = name.text;
        // Declared after the expression has been read, so the name is not added to the variables
        // before its own right-hand side is parsed.
        statement.target = m_expressions.Declare(name);
    }

    // In byte code a statement that is a bare parameter declares it, and is not run.
    Node Value()
    {
        Node node = m_expressions.Expression();
        // The parameter becomes the only child of a plain node, so the expression is no longer a
        // bare parameter.
        if (node.kind == NodeKind::Parameter)
            return {.children = {std::move(node)}};
        return node;
    }

    TokenReader m_tokens;
    analysis_LineProperty& m_definition;
    Program m_program;
    // Must stay below m_tokens and m_program: members are built in the order they are declared,
    // and this one is given both.
    ExpressionParser m_expressions{m_tokens, m_program.variables};
    int m_unnamedOutputs = 0;
};

}  // namespace

// The definition is read as well as written: precision and any parameters already in it must be
// set before the call.
Program CompileExpressions(std::string_view text, analysis_LineProperty& definition)
{
    return StatementParser(text, definition).Run();
}

}  // namespace tt::formula
