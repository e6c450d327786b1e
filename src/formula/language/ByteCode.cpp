#include "formula/language/ByteCode.h"

#include "base/Bytes.h"
#include "formula/language/engine/RunPlan.h"
#include "frameworkapi/framework/Checksum.h"

namespace tt::formula {
namespace {

constexpr std::array<std::uint32_t, 4> kIdentification = {0x4C465454, 0x9B3D61C7, 0x45D2A80E, 0x1F6C53B4};

// A level of nesting holds a chain of each precedence and a call.
constexpr int kMaxTreeDepth = kMaxNesting * 7;

#pragma pack(push, 1)
struct CodeHead {
    std::int32_t version = 1;
    std::array<std::uint32_t, 4> identification = kIdentification;
    std::uint32_t bodyOffset = sizeof(CodeHead);
    std::uint32_t checksum = 0;
    std::uint32_t bodyLength = 0;
    std::uint32_t statementCount = 0;
    std::uint32_t variableCount = 0;
    std::uint32_t variablesOffset = sizeof(CodeHead);
    std::uint32_t statementsOffset = 0;
    std::uint32_t definitionOffset = 0;
};

struct VariableEntry {
    VariableType declaredType = {};
    std::uint32_t trailingLength = 0;
    double number = 0;
    std::int32_t slotId = 0;
    std::uint32_t nameLength = 0;  // with the NUL
    std::uint32_t textLength = 0;  // with the NUL; 0 when there is no text
    std::int32_t reserved = 0;
};

struct StatementEntry {
    StatementKind kind = {};
    std::int32_t target = 0;
    std::int32_t reserved1 = 0;
    std::uint32_t nodeBytes = 0;
    std::int32_t reserved2 = 0;
    std::int32_t hasExpression = 0;
};

// Also the head of a block of statements, with the two counts in the halves of `childCount`.
struct NodeRecord {
    NodeKind kind = {};
    std::int32_t id = 0;
    std::uint32_t childCount = 0;
    std::int32_t reserved1 = 0;
    double number = 0;
    std::uint32_t trailingLength = 0;
    std::int32_t slotId = 0;
    std::int32_t reserved2[2] = {};

    std::uint32_t ThenCount() const { return childCount & 0xFFFF; }
    std::uint32_t ElseCount() const { return childCount >> 16; }
};

struct DefinitionHead {
    std::uint32_t headSize = sizeof(DefinitionHead);
    Placement placement = {};
    std::int8_t precision = 0;
    std::uint8_t instrumentMask = 0;
    std::uint8_t periodMask = 0;
    std::int32_t reserved = 0;
    std::uint32_t lineCount = 0;
    std::uint32_t parameterCount = 0;
};
#pragma pack(pop)
static_assert(sizeof(CodeHead) == 52 && offsetof(CodeHead, checksum) == 24 &&
              offsetof(CodeHead, variablesOffset) == 40);
static_assert(sizeof(VariableEntry) == 32 && offsetof(VariableEntry, nameLength) == 20);
static_assert(sizeof(StatementEntry) == 24 && offsetof(StatementEntry, nodeBytes) == 12);
static_assert(sizeof(NodeRecord) == 40 && offsetof(NodeRecord, trailingLength) == 24);
static_assert(sizeof(DefinitionHead) == 20 && offsetof(DefinitionHead, lineCount) == 12);

std::uint32_t Count(const auto& items)
{
    return static_cast<std::uint32_t>(items.size());
}

std::uint32_t StoredLength(const std::string& text)
{
    return text.empty() ? 0 : Count(text) + 1;
}

class Writer {
public:
    ByteCode Write(const Program& program, const analysis_LineProperty& definition)
    {
        CodeHead head{.statementCount = Count(program.statements), .variableCount = Count(program.variables)};
        m_code.Write(head);
        for (const VQExpressionsVariable& variable : program.variables)
            WriteVariable(variable);
        head.statementsOffset = Offset();
        WriteStatements(program.statements);
        head.definitionOffset = Offset();
        WriteDefinitionBlock(definition);

        m_code.Patch(0, head);
        ByteCode code = m_code.Take();
        SealByteCode(code);
        return code;
    }

private:
    std::uint32_t Offset() const { return static_cast<std::uint32_t>(m_code.Size()); }
    void PutText(const std::string& text) { m_code.WriteArray(std::span(text.c_str(), text.size() + 1)); }

    // Writes a record whose length field counts what `content` then writes.
    template <class Record>
    void PutWithLength(Record record, std::uint32_t Record::*length, auto content)
    {
        const std::uint32_t start = Offset();
        m_code.Write(record);
        content();
        record.*length = Offset() - start - sizeof record;
        m_code.Patch(start, record);
    }

    void WriteVariable(const VQExpressionsVariable& variable)
    {
        const VariableEntry entry{.declaredType = variable.declaredType,
                                  .number = variable.number,
                                  .nameLength = Count(variable.name) + 1,
                                  .textLength = StoredLength(variable.text)};
        PutWithLength(entry, &VariableEntry::trailingLength, [&] {
            PutText(variable.name);
            if (!variable.text.empty())
                PutText(variable.text);
        });
    }

    void WriteStatements(const std::vector<Statement>& statements)
    {
        for (const Statement& statement : statements) {
            const StatementEntry entry{
                .kind = statement.kind, .target = statement.target, .hasExpression = statement.hasExpression};
            PutWithLength(entry, &StatementEntry::nodeBytes, [&] {
                if (statement.hasExpression)
                    WriteNode(statement.expression);
            });
        }
    }

    void WriteNode(const Node& node)
    {
        const NodeRecord record{
            .kind = node.kind, .id = node.id, .childCount = Count(node.children), .number = node.number};
        PutWithLength(record, &NodeRecord::trailingLength, [&] {
            if (!node.text.empty()) {
                PutText(node.text);
            } else if (!node.operators.empty()) {
                m_code.WriteZeros(1);
                m_code.WriteArray(node.operators);
            }
        });

        const NodeRecord block{.kind = node.kind, .childCount = Count(node.thenLines) | Count(node.elseLines) << 16};
        if (node.kind == NodeKind::For) {
            PutWithLength(block, &NodeRecord::trailingLength, [&] {
                WriteStatements(node.thenLines);
                WriteStatements(node.elseLines);
            });
        }
        for (const Node& child : node.children)
            WriteNode(child);
        if (node.kind == NodeKind::If) {
            PutWithLength(block, &NodeRecord::trailingLength, [&] { WriteStatements(node.thenLines); });
            PutWithLength(block, &NodeRecord::trailingLength, [&] { WriteStatements(node.elseLines); });
        }
    }

    void WriteDefinitionBlock(const analysis_LineProperty& definition)
    {
        const auto formats = FormulaFormats::Of(definition);
        m_code.Write(DefinitionHead{.placement = definition.placement,
                                    .precision = definition.precision,
                                    .instrumentMask = static_cast<std::uint8_t>(definition.instrumentMask),
                                    .periodMask = definition.periodMask,
                                    .lineCount = Count(formats.lines),
                                    .parameterCount = Count(formats.parameters)});
        m_code.WriteArray(formats.lines);
        m_code.WriteArray(formats.parameters);
    }

    ByteWriter m_code;
};

struct Rejected {};

void Require(bool condition)
{
    if (!condition)
        throw Rejected{};
}

// Nothing is reserved from a stored count: a wrong one soon runs into the end of the bytes.
class Loader {
public:
    explicit Loader(ByteView code) : m_reader(code) {}

    CompiledFormula Load()
    {
        const auto head = Get<CodeHead>();
        Require(head.identification == kIdentification && head.bodyOffset == sizeof head);
        Require(CalCRC(GetBytes(head.bodyLength)) == head.checksum);
        m_variableCount = head.variableCount;

        CompiledFormula formula;
        Require(head.variablesOffset == sizeof head);
        Seek(head.variablesOffset);
        for (std::uint32_t i = 0; i < head.variableCount; ++i)
            formula.program.variables.push_back(ReadVariable());
        Require(Offset() == head.statementsOffset);
        formula.program.statements = ReadStatementBlock(head.statementCount, 0);
        Require(Offset() == head.definitionOffset);
        formula.formats = ReadDefinitionBlock();
        Require(Offset() == sizeof head + head.bodyLength);
        PlanRuns(formula.program);
        return formula;
    }

private:
    std::size_t Offset() const { return m_reader.Position(); }

    void Seek(std::size_t offset)
    {
        m_reader.Seek(offset);
        Require(m_reader.Ok());
    }

    ByteView GetBytes(std::size_t length)
    {
        Require(length <= m_reader.Remaining());
        return m_reader.ReadBytes(length);
    }

    template <class Record>
    Record Get()
    {
        const auto record = m_reader.Read<Record>();
        Require(m_reader.Ok());
        return record;
    }

    static std::string TextOf(ByteView bytes) { return {bytes.begin(), std::ranges::find(bytes, 0)}; }
    bool IsVariable(double index) const { return index >= 0 && index < m_variableCount; }

    VQExpressionsVariable ReadVariable()
    {
        const auto entry = Get<VariableEntry>();
        Require(std::uint64_t{entry.nameLength} + entry.textLength == entry.trailingLength);
        std::string name = TextOf(GetBytes(entry.nameLength));
        return {entry.declaredType, std::move(name), entry.number, TextOf(GetBytes(entry.textLength))};
    }

    std::vector<Statement> ReadStatementBlock(std::uint32_t count, int depth)
    {
        std::vector<Statement> statements;
        while (statements.size() < count) {
            const auto entry = Get<StatementEntry>();
            Require(entry.target == -1 || IsVariable(entry.target));
            const std::size_t end = Offset() + entry.nodeBytes;
            statements.push_back(
                {.kind = entry.kind, .target = entry.target, .hasExpression = entry.hasExpression > 0});
            if (entry.hasExpression > 0)
                statements.back().expression = ReadExpressionNode(depth + 1);
            Require(Offset() == end);
        }
        return statements;
    }

    // Reads a block head and the THEN statements, the ELSE statements or both.
    void ReadBlocks(Node& node, bool withThen, bool withElse, int depth)
    {
        const auto head = Get<NodeRecord>();
        const std::size_t end = Offset() + head.trailingLength;
        if (withThen)
            node.thenLines = ReadStatementBlock(head.ThenCount(), depth);
        if (withElse)
            node.elseLines = ReadStatementBlock(head.ElseCount(), depth);
        Require(head.kind == node.kind && Offset() == end);
    }

    Node ReadExpressionNode(int depth)
    {
        Require(depth <= kMaxTreeDepth);
        const auto record = Get<NodeRecord>();
        Node node{.kind = record.kind, .id = record.id, .number = record.number};
        const auto trailing = GetBytes(record.trailingLength);
        node.text = TextOf(trailing);
        for (std::size_t i = 1; node.text.empty() && i < trailing.size(); ++i)
            node.operators.push_back(static_cast<Operator>(trailing[i]));

        if (node.kind == NodeKind::For)
            ReadBlocks(node, true, true, depth);
        while (node.children.size() < record.childCount)
            node.children.push_back(ReadExpressionNode(depth + 1));
        if (node.kind == NodeKind::If) {
            ReadBlocks(node, true, false, depth);
            ReadBlocks(node, false, true, depth);
        }
        Require(IsWellFormed(node));
        return node;
    }

    // What the interpreter takes for granted.
    bool IsWellFormed(const Node& node) const
    {
        switch (node.kind) {
        case NodeKind::Chain:
            return node.children.size() == node.operators.size() + 1 &&
                   std::ranges::all_of(node.operators,
                                       [](auto code) { return code >= Operator::Add && code <= Operator::Or; });
        case NodeKind::Parameter:
        case NodeKind::TextParameter:
        case NodeKind::Variable: return IsVariable(node.id);
        case NodeKind::Assignment:
        case NodeKind::Output: return IsVariable(node.number);
        case NodeKind::If: return node.children.size() == 1;
        case NodeKind::For:
            return node.children.size() == 1 && !node.thenLines.empty() && node.thenLines.front().target >= 0;
        case NodeKind::Call:
            if (node.IsCallOf(Fn::LineReference))
                return node.children.size() > reference_argument::kSelector;
            return !node.IsCallOf(Fn::CalcExp) || node.children.size() > reference_argument::kMultiple;
        case NodeKind::Constant:
        case NodeKind::SystemData:
        case NodeKind::Number:
        case NodeKind::Text: return true;
        default: return IsAttribute(node.kind);
        }
    }

    FormulaFormats ReadDefinitionBlock()
    {
        const std::size_t start = Offset();
        const auto head = Get<DefinitionHead>();
        Require(head.headSize >= sizeof head && head.lineCount <= kMaxLines && head.parameterCount <= kMaxParameters);
        Seek(start + head.headSize);
        FormulaFormats formats;
        while (formats.lines.size() < head.lineCount)
            formats.lines.push_back(Get<analysis_OutputLine>());
        while (formats.parameters.size() < head.parameterCount)
            formats.parameters.push_back(Get<analysis_InputDef>());
        return formats;
    }

    ByteReader m_reader;
    std::uint32_t m_variableCount = 0;
};

}  // namespace

FormulaFormats FormulaFormats::Of(const analysis_LineProperty& definition)
{
    const auto lines = definition.lines.begin();
    const auto parameters = definition.parameters.begin();
    return {{lines, lines + std::clamp(definition.lineCount, 0, kMaxLines)},
            {parameters, parameters + std::clamp(definition.parameterCount, 0, kMaxParameters)}};
}

ByteCode WriteByteCode(const Program& program, const analysis_LineProperty& definition)
{
    return Writer().Write(program, definition);
}

std::optional<CompiledFormula> ReadByteCode(ByteView code)
{
    try {
        return Loader(code).Load();
    } catch (const Rejected&) {
        return std::nullopt;
    }
}

void SealByteCode(ByteCode& code)
{
    ByteReader reader(code);
    auto head = reader.Read<CodeHead>();
    if (!reader.Ok())
        return;
    const ByteView body = reader.Rest();
    head.bodyLength = Count(body);
    head.checksum = CalCRC(body);
    std::ranges::copy(BytesOf(head), code.begin());
}

}  // namespace tt::formula
