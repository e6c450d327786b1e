// The calls that reach other formulas, other instruments and periods, and the user's stored series.

#include "base/Bytes.h"
#include "formula/api/DataFiles.h"
#include "formula/api/Indicators.h"
#include "formula/language/Parameters.h"
#include "formula/language/engine/Interpreter.h"
#include "formula/language/functions/Call.h"

namespace tt::formula {
namespace {

using namespace reference_argument;

// Formulas may refer to each other, but not without end.
constexpr int kMaxReferenceDepth = 16;
// Text arguments of a call are cut to this length before they become parameters of the referenced
// formula.
constexpr std::size_t kLongestTextParameter = 8;

// The start of a row of a user data file; a double for each series follows.
struct RowStamp {
    // Written to and read from the file as it lies in memory, 4 bytes each, so a changed or added
    // field makes stored files unreadable.
    std::int32_t date = 0;
    std::int32_t time = 0;
    // Orders by date, then time, which lets a stamp be the key of the map in
    // `ReadUserDataFunction`.
    auto operator<=>(const RowStamp&) const = default;
};

// The referenced formula's parameters, with the call's values in place of the defaults.
void PassParameters(const Call& call, const FormulaFormats& formats, CalculationRequest& request)
{
    // The request was copied from the calling block: its own parameters must go, also in places
    // the formula's defaults don't fill.
    request.parameters = {};
    std::ranges::copy(formats.parameters, request.parameters.begin());
    std::size_t next = 0;
    // The comparison adds 1 for a line reference, whose selector argument names the line; for
    // other calls the parameters start at the selector's place.
    for (std::size_t i = kSelector + (call.id == Fn::LineReference); i < call.arguments.size(); ++i) {
        // Line requests use up no parameter, and values beyond the formula's last parameter are
        // dropped. With too few values, the remaining defaults stand.
        if (call.node.children[i].IsLineRequest() || next == formats.parameters.size())
            continue;
        analysis_InputDef& parameter = request.parameters[next++];
        if (HoldsText(parameter))
            parameter.value.SysTableCellText(CutText(call[i].text, kLongestTextParameter));
        else
            SetNumber(parameter.value, parameter.kind, call[i].number);
    }
}

// Writing and reading both take the count from here, so that they agree on it. From `Day` up,
// `NMinutes` apart, the count plays no part and is 0.
int FileCycle(const originalData& block)
{
    return block.period < Period::Day || block.period == Period::NMinutes ? block.periodCount : 0;
}

}  // namespace

Value Interpreter::RunExpFunction_CalcExp(const Call& call)
{
    const Node& name = call.node.children[kName];
    const auto formula = LoadFormula(name);
    // `ComputeLines` runs each nested interpreter one level deeper, so a formula that refers to
    // itself ends here with a message instead of exhausting the stack.
    if (!formula || m_depth == kMaxReferenceDepth) {
        m_block.message = Format(formula ? "公式“%s”的引用层次太深!" : "没有发现引用的公式“%s”!", name.text);
        m_data.Stop();
        return {};
    }
    const auto lines = m_data.RequireBars() ? ComputeLines(*formula, call) : std::nullopt;
    if (!lines)
        return {};
    if (call.id == Fn::CalcExp) {
        AssignRequestedLines(call.node, *formula, *lines);
        return {};
    }
    // An unknown line name doesn't stop the run; it gives a series of the block's length.
    const auto line = formula->FindLine(call[kSelector].text);
    return Value::Of(line ? (*lines)[*line] : SizeSeries(m_block.barCount()));
}

// Runs the formula on a block of its own, so that nothing it draws or changes reaches this one.
std::optional<std::vector<SharedSeries>> Interpreter::ComputeLines(const ReferencedFormula& formula, const Call& call)
{
    const int period = call[kPeriod].Int();
    const int multiple = call[kMultiple].Int();
    // On a block with a count of 5, the same period with multiple 0, 1 or 5 stays on the block's
    // own bars, while 10 opens another context.
    const bool ownPeriod =
        period < 0 || (period == m_block.period && (multiple <= 1 || multiple == m_block.periodCount));
    const int source = ownPeriod ? kOwnBars : m_data.OpenContext(Instrument::Of(m_block), period, multiple);
    originalData& owner = ownPeriod ? m_block : m_data.Context(source);
    // One entry for each line even without bars, so that callers can index by line; the entries
    // share one series.
    if (owner.bars.empty())
        return std::vector(formula.formats.lines.size(), SizeSeries(0));

    // Copies only the request part of the block: results and drawings start out empty.
    originalData local{static_cast<const CalculationRequest&>(m_block)};
    local.key = formula.key;
    local.definition = nullptr;
    local.period = owner.period;
    local.periodCount = owner.periodCount;
    PassParameters(call, formula.formats, local);
    {
        const BorrowedBars borrowed(local, owner);
        // A formula with a key is computed by the line system, one without by a nested
        // interpreter. Only the latter can fail here, and its message and stop then pass to this
        // run.
        if (formula.key != 0) {
            EnsureGbBbRecords(local, true);
            local.lineShown.fill(1);
            local.PrepareLines(kMaxLines);
            calc_analysis_Line_System(local);
        } else if (!Interpreter(formula, local, m_maxReadItems, m_depth + 1).Run(formula.formats)) {
            m_block.message = local.message;
            m_data.Stop();
            return std::nullopt;
        }
    }

    // `local` ends with this call, so its values are moved out. `source` records whose bars they
    // are counted on.
    std::vector<SharedSeries> lines;
    for (std::size_t k = 0; k < formula.formats.lines.size(); ++k)
        lines.push_back(SeriesOfLine(std::move(local.series[k]), source));
    return lines;
}

// The variables take the lines in their order, whatever they are called; X:'K' shows the line named K.
void Interpreter::AssignRequestedLines(const Node& call, const ReferencedFormula& formula,
                                       const std::vector<SharedSeries>& lines)
{
    std::size_t next = 0;
    for (const Node& request : call.children | std::views::filter(&Node::IsLineRequest)) {
        // A request carries the index of its variable in `number`. Requests beyond the last line
        // leave their variables as they are.
        const int variable = Truncate(request.number);
        if (next < lines.size())
            m_variables[variable] = Value::Of(lines[next++]);
        // With lines K, D, J and the single request X:'D', the variable X holds K, the first line,
        // while the output line X shows D.
        const auto named = formula.FindLine(RequestedLine(request));
        if (const auto slot = SlotOf(variable); slot && named && request.kind == NodeKind::Output)
            WriteSlot(*slot, lines[*named]);
    }
}

Value Interpreter::RunExpFunction_ReadKData(const Call& call)
{
    const Instrument instrument = Instrument::Parse(call[kName].text);
    const bool ownPeriod = call[kPeriod].Int() < 0;
    const int period = ownPeriod ? m_block.period : call[kPeriod].Int();
    const int multiple = ownPeriod ? m_block.periodCount : call[kMultiple].Int();
    const int field = call[kSelector].Int();
    // The range is checked before the cast; a field outside it reads as `Zero`.
    const DataKind kind = field >= 0 && field < kDataKinds ? static_cast<DataKind>(field) : DataKind::Zero;
    if (instrument == Instrument::Of(m_block) && period == m_block.period && multiple == m_block.periodCount)
        return Value::Of(m_data.GetBlockSeries(kind));
    return Value::Of(m_data.GetContextSeries(m_data.OpenContext(instrument, period, multiple), kind));
}

// INDEXCODE(CODE), and DATAn.READ with (CODE), (CODE, PERIOD, N) or (PERIOD, N).
void Interpreter::OpenReading(const Call& call)
{
    const bool named = call[0].IsText();
    // (CODE, PERIOD, N) has its period at 1 and (PERIOD, N) at 0. (CODE) alone ends before its
    // period would come, so the block's own is used.
    const std::size_t periodAt = named ? 1 : 0;
    const bool ownPeriod = call.id == Fn::IndexCode || call.arguments.size() <= periodAt;
    const int source = m_data.OpenContext(named ? Instrument::Parse(call[0].text) : Instrument::Of(m_block),
                                          ownPeriod ? m_block.period : call[periodAt].Int(),
                                          ownPeriod ? m_block.periodCount : call[periodAt + 1].Int());
    // Gives no value, only sets the source. The index is the distance from `Data2Read`, so the ids
    // of these functions must stay consecutive.
    if (call.id == Fn::IndexCode)
        m_data.SetIndexSource(source);
    else
        m_data.SetDataSource(call.id - Fn::Data2Read, source);
}

void Interpreter::WriteUserDataFunction(const Call& call)
{
    // Without bars the record size below would divide by zero.
    if (m_block.bars.empty())
        return;
    ByteWriter rows;
    for (int bar = 0; bar < m_block.barCount(); ++bar) {
        rows.Write(RowStamp{m_block.bars[bar].date, m_block.bars[bar].time});
        for (std::size_t column = 1; column < call.arguments.size(); ++column)
            rows.Write(call[column][bar]);
    }
    // Braces evaluate from left to right, so the size is read before `Take` empties the writer.
    // 100 bars with two series make 2400 bytes, 24 a record.
    const RecordTable table{rows.Size() / m_block.bars.size(), rows.Take()};
    if (WriteUserDefineData({call[0].text, m_block.code, m_block.market}, m_block.period, FileCycle(m_block), table) ==
        0)
        m_block.message = Format("无法保存自定义数据“%s”!", call[0].text);
}

// A bar without a row, and a variable without a column, keep the values they have.
void Interpreter::ReadUserDataFunction(const Call& call)
{
    const auto table =
        ReadUserDefineData({call[0].text, m_block.code, m_block.market}, m_block.period, FileCycle(m_block));
    if (!table)
        return;
    // The views point into the records of `table`, which must outlive the map. Of rows with the
    // same stamp, the last one counts.
    std::map<RowStamp, ByteView> columnsAt;
    for (std::size_t i = 0; i < table->Count(); ++i) {
        ByteReader row(table->Record(i));
        const auto stamp = row.Read<RowStamp>();
        columnsAt[stamp] = row.Rest();
    }

    for (std::size_t column = 1; column < call.arguments.size(); ++column) {
        const Node& variable = call.node.children[column];
        // An argument that isn't a variable can't be stored into, but its column still counts for
        // those after it.
        if (variable.kind != NodeKind::Variable)
            continue;
        const SharedSeries series = SizeSeries(m_block.barCount());
        series->Fill([&](int bar) {
            const auto row = columnsAt.find({m_block.bars[bar].date, m_block.bars[bar].time});
            // A missing row becomes an empty view, so it fails the read just as a row that is too
            // short does. Column 3 skips 16 bytes.
            ByteReader columns(row == columnsAt.end() ? ByteView() : row->second);
            columns.Skip((column - 1) * sizeof(double));
            const auto stored = columns.Read<double>();
            return columns.Ok() ? stored : call[column][bar];
        });
        m_variables[variable.id] = Value::Of(series);
    }
}

}  // namespace tt::formula
