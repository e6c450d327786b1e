/*
 * Turns the outputs of a parsed program into the fixed line records of an indicator definition.
 * LineDefiner walks the statement tree in source order and sends a CALCEXP to the import of
 * another formula's lines and an output to Define. Both get their record from NewLine, which
 * refuses a repeated name and a full table. The order of first appearance therefore decides a
 * line's place and its default colour. Parsing must be complete beforehand, because line requests
 * refer to variables by index.
 */
#include "formula/language/compiler/LineDefinitions.h"

#include "base/Format.h"
#include "base/Text.h"
#include "formula/language/FormulaLoader.h"
#include "formula/language/Parameters.h"
#include "formula/language/compiler/ExpressionParser.h"

namespace tt::formula {
namespace {

// Counted in bytes. It limits a stored name, and a label together with its number format.
constexpr std::size_t kFieldRoom = 30;

// What BuildLinePropertyFormats adds to the name of a line with a linked parameter, at most.
constexpr std::size_t kLinkedFormatsLength = sizeof("(%4.2f)=%4.2f") - 1;

// Picked by the line's place in the definition, so adding or removing an earlier output changes
// the colour of later lines that state none.
constexpr std::array<std::int32_t, kMaxLines> kDefaultColors = {0x0000FF, 0x007700, 0xFF00FF, 0xFFFF00, 0xFF0000,
                                                                0x555555, 0x00FFFF, 0x007777, 0x770077, 0x777700};

// Labels are printf formats: a user's text goes in with "%" doubled, cut so that the rest still fits.
std::string Literal(std::string_view text, std::size_t room)
{
    // A doubled "%" goes in as one unit, so the cut cannot leave half of it. With room for 5
    // bytes, "AB%CD" becomes "AB%%C", because the D would be the sixth.
    std::string literal;
    for (std::size_t at = 0; at < text.size(); at += CharLength(text, at)) {
        const std::string_view character = text[at] == '%' ? "%%" : text.substr(at, CharLength(text, at));
        if (literal.size() + character.size() > room)
            break;
        literal += character;
    }
    return literal;
}

std::string Label(std::string_view text, std::string_view format)
{
    // The text gives way to the format: "=%4.3f" takes 6 bytes and leaves 24 for the name. A
    // format longer than kFieldRoom would wrap the unsigned subtraction.
    return Literal(text, kFieldRoom - format.size()).append(format);
}

class LineDefiner {
public:
    LineDefiner(const Program& program, analysis_LineProperty& definition)
        : m_program(program), m_definition(definition)
    {
    }

    std::optional<CompileError> Run()
    {
        // The records are reset as well as the count, because a label written by LinkParameter
        // brings no terminator of its own.
        m_definition.lineCount = 0;
        m_definition.lines = {};
        Visit(m_program.statements);
        return m_missingFormula;
    }

private:
    void Visit(const std::vector<Statement>& statements)
    {
        for (const Statement& statement : statements) {
            // Tested before the kind, so a CALCEXP adds the lines it requests with ":" and no line
            // of its own, even when its statement is an output.
            if (statement.expression.IsCallOf(Fn::CalcExp))
                ImportCalcExpLineDefinitions(statement);
            else if (statement.kind == StatementKind::Output)
                Define(statement);
            // A FOR keeps its body in elseLines, so these two calls reach loops as well as
            // branches.
            Visit(statement.expression.thenLines);
            Visit(statement.expression.elseLines);
        }
    }

    // Null when the definition is full or has this line already.
    analysis_OutputLine* NewLine(std::string_view name)
    {
        const auto lines = std::span(m_definition.lines).first(m_definition.lineCount);
        // Stored names are already cut, so the new one is cut before comparing. Names that differ
        // only past the limit count as one line, and the first definition stays.
        const auto same = [&](const analysis_OutputLine& line) { return line.name.view() == FitName(name); };
        if (lines.size() == kMaxLines || std::ranges::any_of(lines, same))
            return nullptr;
        analysis_OutputLine& line = m_definition.lines[m_definition.lineCount++];
        line.name = FitName(name);
        return &line;
    }

    void Define(const Statement& statement)
    {
        const OutputLook& look = statement.look;
        analysis_OutputLine* line = NewLine(look.name);
        if (!line)
            return;
        line->shown = 1;
        line->drawStyle = static_cast<DrawStyle>(look.drawStyle);
        line->thickness = look.thickness;
        line->styleFlags = look.styleFlags;
        line->shift = look.shift;
        // NewLine has already raised the count, so the new line's own place is one less. The third
        // line without a colour gets the third default.
        line->color = look.color == -1 ? kDefaultColors[m_definition.lineCount - 1] : look.color;

        if (!look.linkedParameterName.empty()) {
            LinkParameter(statement, *line);
        } else if (look.label.empty()) {
            line->label = Label(look.name, "=" + ValueFormat(look.decimals));
        } else {
            // A label ending in "=" asks for the value after it. The "=" is taken off the text and
            // put back with the format, so that a long label is cut before it and not through it.
            const bool withValue = look.label.ends_with('=') && m_definition.precision != kPriceDecimals;
            const std::string_view text = std::string_view(look.label).substr(0, look.label.size() - withValue);
            line->label = Label(text, withValue ? "=" + ValueFormat(look.decimals) : "");
            line->styleFlags |= line_flag::ExplicitLabel;
        }
    }

    void LinkParameter(const Statement& statement, analysis_OutputLine& line) const
    {
        const OutputLook& look = statement.look;
        const std::string& name = look.linkedParameterName;
        // Text parameters and ordinary variables are refused too: the link needs a number
        // parameter.
        const auto index = FindVariable(name, m_program.variables);
        if (!index || m_program.variables[*index].declaredType != VariableType::NumberParameter)
            throw CompileError{Format("未定义关联参数: %s!", name), name, statement.position};
        line.hasLinkedParameter = 1;
        line.linkedParameter = FitName(name);
        if (!look.label.empty()) {
            line.label = Label(look.label, "");
            return;
        }
        // An empty text, then the decimals and the name: a request for BuildLinePropertyFormats.
        const std::string request =
            std::string{'\0', static_cast<char>(look.decimals)} + Literal(look.name, kFieldRoom - kLinkedFormatsLength);
        // Copied byte by byte because the request begins with a zero. It is at most 2 + 17 = 19
        // bytes, since the finished formats need 13 of the 30.
        std::ranges::copy(request, line.label.data());
    }

    void ImportCalcExpLineDefinitions(const Statement& statement)
    {
        const Node& name = statement.expression.children[reference_argument::kName];
        const auto formula = LoadFormula(name);
        if (!formula) {
            // The walk goes on after this, and a later missing formula replaces an earlier one in
            // the result.
            m_missingFormula = {Format("没有发现公式“%s”!", name.text), name.text, statement.position};
            return;
        }
        for (const Node& request : statement.expression.children) {
            // Requests written with ":=" are assignments and give no line. A requested line that
            // the formula lacks is passed over.
            const auto index =
                request.kind == NodeKind::Output ? formula->FindLine(RequestedLine(request)) : std::nullopt;
            if (index)
                Import(m_program.variables[static_cast<std::size_t>(request.number)].name,
                       formula->formats.lines[*index]);
        }
    }

    void Import(std::string_view name, const analysis_OutputLine& from)
    {
        analysis_OutputLine* line = NewLine(name);
        if (!line)
            return;
        // The label takes the local variable's name with three decimals, while the look is copied
        // from the source line.
        line->label = Label(name, "=%4.3f");
        line->shown = from.shown;
        line->drawStyle = from.drawStyle;
        line->thickness = from.thickness;
        line->styleFlags = from.styleFlags;
        line->color = from.color;
        line->shift = from.shift;
    }

    const Program& m_program;
    analysis_LineProperty& m_definition;
    std::optional<CompileError> m_missingFormula;
};

}  // namespace

std::string_view FitName(std::string_view name)
{
    return CutText(name, kFieldRoom);
}

std::optional<CompileError> DefineOutputLines(const Program& program, analysis_LineProperty& definition)
{
    return LineDefiner(program, definition).Run();
}

}  // namespace tt::formula
