#include "formula/api/FormulaEngine.h"

#include "base/Text.h"
#include "formula/api/Catalogue.h"
#include "formula/language/compiler/FunctionTable.h"
#include "formula/language/compiler/LineDefinitions.h"
#include "formula/language/compiler/StatementParser.h"
#include "formula/language/engine/Interpreter.h"
#include "formula/language/engine/RunPlan.h"

#include <deque>

namespace tt::formula {
namespace {

// Columns count characters, as an editor shows them: a Chinese character is one.
int ColumnOf(std::string_view text, int offset)
{
    int column = 0;
    for (std::size_t at = 0; at < text.size() && std::cmp_less(at, offset); at += CharLength(text, at))
        column = text[at] == '\n' ? 0 : column + 1;
    return column;
}

FormulaError Report(const CompileError& error, std::string_view text)
{
    const SourcePosition at = error.at.line >= 0 ? error.at : error.position;
    return {.errorText = error.text,
            .errorWord = error.word,
            .errorLine = error.position.line,
            .errorOffset = error.position.offset,
            .faultLine = at.line,
            .faultColumn = ColumnOf(text, at.offset)};
}

// Reading byte code checks every count, length and index in it. Charts and lists run the same few formulas again and
// again, so each thread keeps the last ones that it read, by their bytes. Shared, so that a formula stays while it
// runs even if one that it calls pushes it out.
std::shared_ptr<const CompiledFormula> ReadOnce(std::span<const std::uint8_t> code)
{
    constexpr std::size_t kKept = 8;
    thread_local std::deque<std::pair<ByteCode, std::shared_ptr<const CompiledFormula>>> read;
    const auto known =
        std::ranges::find_if(read, [&](const auto& entry) { return std::ranges::equal(entry.first, code); });
    if (known != read.end())
        return known->second;
    auto formula = ReadByteCode(code);
    if (!formula)
        return nullptr;
    if (read.size() == kKept)
        read.pop_front();
    return read.emplace_back(ByteCode(code.begin(), code.end()), std::make_shared<CompiledFormula>(std::move(*formula)))
        .second;
}

}  // namespace

CVQExpressionsEngine::CVQExpressionsEngine() = default;
CVQExpressionsEngine::~CVQExpressionsEngine() = default;

bool CVQExpressionsEngine::Compiler(std::string_view text, analysis_LineProperty& definition)
{
    m_compiled.reset();
    m_code.clear();
    m_error = {};
    try {
        Program program = CompileExpressions(text, definition);
        if (const auto missingFormula = DefineOutputLines(program, definition))
            m_error = Report(*missingFormula, text);
        BuildLinePropertyFormats(definition);
        m_code = WriteByteCode(program, definition);
        PlanRuns(program);
        m_compiled = std::make_unique<CompiledFormula>(std::move(program), FormulaFormats::Of(definition));
        return true;
    } catch (const CompileError& error) {
        m_error = Report(error, text);
        return false;
    }
}

bool CVQExpressionsEngine::Run(originalData& block, std::span<const std::uint8_t> code, bool keep)
{
    block.markFlags = 0;
    const auto loaded = m_compiled ? nullptr : ReadOnce(code);
    if (!m_compiled && !loaded)
        return false;
    const CompiledFormula& formula = loaded ? *loaded : *m_compiled;

    const bool hadBars = !block.bars.empty();
    const bool hadCapital = !block.barsGb.empty();
    const bool hadReports = !block.barsBb.empty();
    // Byte code read on its own runs with the lines and parameters of the block's definition, where it has one.
    const auto definitionFormats =
        loaded && block.definition ? std::optional(FormulaFormats::Of(*block.definition)) : std::nullopt;
    Interpreter(formula, block, m_maxReadItems).Run(definitionFormats ? *definitionFormats : formula.formats);
    if (!keep && !hadBars)
        block.bars.clear();
    if (!keep && !hadCapital)
        block.barsGb.clear();
    if (!keep && !hadReports)
        block.barsBb.clear();
    return true;
}

std::span<const VQExpressionsKey> CVQExpressionsEngine::GetVQExpressionKeyTable()
{
    return BuildExpressionKeyTable();
}

std::optional<ByteCode> CompilerExpression(std::string_view text, analysis_LineProperty& definition,
                                           FormulaError& error)
{
    CVQExpressionsEngine engine;
    const bool compiled = engine.Compiler(text, definition);
    error = engine.Error();
    return compiled ? std::optional(engine.Code()) : std::nullopt;
}

bool RunExpression(originalData& block, std::span<const std::uint8_t> code)
{
    return CVQExpressionsEngine().Run(block, code);
}

}  // namespace tt::formula
