// Evaluates a call's arguments, prepares its result and hands it to the family of its function.

#include "formula/language/engine/Interpreter.h"
#include "formula/language/functions/Call.h"

#include <functional>
#include <set>

namespace tt::formula {
namespace {

// A call cannot go on without the block's bars, and stops the run when there are none.
bool NeedsBars(Fn id)
{
    switch (GroupOf(id)) {
    case Group::Quote: return id != Fn::DynData;
    case Group::Reference: return id == Fn::Markup || id == Fn::IsStop;
    case Group::Time:
    case Group::Logic:
    case Group::Indicator:
    case Group::Covariance:
    case Group::Drawing: return true;
    default: return false;
    }
}

// The call sets its arguments or its result against the block's own bars.
bool WorksOnOwnBars(Fn id)
{
    const Group group = GroupOf(id);
    return id == Fn::Winner || id == Fn::OpenMinutes || group == Group::Drawing || group == Group::UserData ||
           group == Group::Quote || group == Group::FinTab;
}

// The call takes a series without values as one of zeros, or does not read it.
bool ToleratesNoValues(Fn id)
{
    const Group group = GroupOf(id);
    return group == Group::Drawing || group == Group::UserData || group == Group::Control || id == Fn::CalcExp;
}

auto SeriesAmong(std::vector<Value>& arguments)
{
    return arguments | std::views::filter(&Value::IsSeries) | std::views::transform(&Value::series);
}

// Brings the series arguments onto the same bars, and returns their source.
int AlignArguments(std::vector<Value>& arguments, bool toOwnBars, SystemData& data)
{
    std::set<int> sources;
    for (const SharedSeries& series : SeriesAmong(arguments))
        sources.insert(series->source);
    if (sources.size() == 1 && !toOwnBars)
        return *sources.begin();
    for (SharedSeries& series : SeriesAmong(arguments))
        data.VQExpressions_Synch_KData(series);
    return kOwnBars;
}

// The arithmetic functions compute each bar from the same bar of their arguments alone.
bool WorksBarByBar(Fn id)
{
    return GroupOf(id) == Group::Math && id != Fn::Rand;
}

// SMA and EMA of a fixed length read each bar of their series before they write it.
bool SmoothsByFixedFactor(Fn id, const std::vector<Value>& arguments)
{
    const std::size_t lengths = id == Fn::Sma ? 2 : id == Fn::Ema ? 1 : 0;
    return lengths > 0 && arguments.size() > lengths &&
           std::all_of(arguments.begin() + 1, arguments.begin() + 1 + lengths, std::mem_fn(&Value::IsNumber));
}

// MA and REF of a fixed length write every bar of their result, the zeros outside its range too.
bool WritesEveryBar(Fn id, const std::vector<Value>& arguments)
{
    return (id == Fn::Ma || id == Fn::Ref) && arguments.size() > 1 && arguments[0].IsSeries() &&
           arguments[1].IsNumber();
}

// MAX, MIN and ABS of a series write each bar of their result's range, and the bars outside it are made zeros after.
bool FillsItsRange(Fn id, const std::vector<Value>& arguments)
{
    return (id == Fn::Max || id == Fn::Min || id == Fn::Abs) && std::ranges::any_of(arguments, &Value::IsSeries);
}

// A series of zeros for the result. A function that works bar by bar, or smooths, writes over its first series
// argument instead, when nobody else holds it: that saves a series and a pass over it. Its range stays, which is what
// a function of each bar narrows the result's to; a smoothing, and a function that writes every bar, gives the bars
// outside its own range the zeros of a new result itself, and so it gets a new result whose values are not cleared
// first.
std::pair<SharedSeries, bool> PrepareResult(Fn id, std::vector<Value>& arguments, int length, int source)
{
    auto series = SeriesAmong(arguments);
    const bool smooths = SmoothsByFixedFactor(id, arguments) && arguments.front().IsSeries();
    if ((WorksBarByBar(id) || smooths) && !std::ranges::empty(series)) {
        SharedSeries& first = *series.begin();
        if (first.use_count() == 1 && first->Size() == length) {
            first->source = source;
            return {first, true};
        }
    }
    const bool writesEveryBar = smooths || WritesEveryBar(id, arguments) || FillsItsRange(id, arguments);
    return {writesEveryBar ? UnsetSeries(length, source) : SizeSeries(length, source), false};
}

Value NumberOr(std::optional<double> number, const SharedSeries& result)
{
    return number ? Value::Of(*number) : Value::Of(result);
}

}  // namespace

Value Interpreter::RunExpFunction(const Node& node)
{
    if (std::optional<Value> window = RunWindowOfBarField(node))
        return std::move(*window);
    PreparedCall call = PrepareCall(node);
    return call.value ? std::move(*call.value) : FinishCall(node, call);
}

Interpreter::PreparedCall Interpreter::PrepareCall(const Node& node)
{
    const Fn id = node.Function();
    PreparedCall prepared;
    std::vector<Value>& arguments = prepared.arguments;
    for (const Node& argument : node.children)
        arguments.push_back(Operand(argument));
    if (m_data.Stopped() || (NeedsBars(id) && !m_data.RequireBars())) {
        prepared.value = Value();
        return prepared;
    }
    if (GroupOf(id) == Group::FinTab || GroupOf(id) == Group::UserData)
        m_data.LoadBars();

    const int source = AlignArguments(arguments, WorksOnOwnBars(id), m_data);
    int length = m_block.barCount();
    bool allHaveValues = true;
    for (const SharedSeries& series : SeriesAmong(arguments)) {
        length = std::max(length, series->end + 1);
        allHaveValues &= !series->values.empty();
    }
    if ((!allHaveValues && !ToleratesNoValues(id)) || (length == 0 && !std::ranges::empty(SeriesAmong(arguments)))) {
        prepared.value = Value::Of(SizeSeries(length, source));
        return prepared;
    }
    for (SharedSeries& series : SeriesAmong(arguments))
        EnsureSeriesStorage(series, length);
    std::tie(prepared.result, prepared.overArgument) = PrepareResult(id, arguments, length, source);
    return prepared;
}

Value Interpreter::FinishCall(const Node& node, PreparedCall& prepared)
{
    const Fn id = node.Function();
    Call call{id, node, prepared.arguments, *prepared.result, m_block, m_data};
    Value value = Dispatch(call, prepared.result);
    prepared.result->ClampRange();
    if ((prepared.overArgument && WorksBarByBar(id)) || FillsItsRange(id, prepared.arguments))
        prepared.result->ZeroOutside();
    return value;
}

Value Interpreter::Dispatch(Call& call, const SharedSeries& result)
{
    switch (GroupOf(call.id)) {
    case Group::Quote: return DispatchQuote(call, result);
    case Group::DynaInfo: return Value::Of(RunExpFunction_DynaInfo(call));
    case Group::Finance: return Value::Of(RunExpFunction_Finance(call));
    case Group::FinTab: RunExpFunction_FinTab(call); break;
    case Group::Time: RunExpFunction_Time(call); break;
    case Group::Reference:
        if (call.id == Fn::CalcExp)
            return RunExpFunction_CalcExp(call);
        if (call.id == Fn::ReadDataEx)  // it only declares its variables
            return {};
        RunExpFunction_Reference(call);
        break;
    case Group::Logic: return NumberOr(RunExpFunction_Logic(call), result);
    case Group::Math: return NumberOr(RunExpFunction_Math(call), result);
    case Group::Statistics: RunExpFunction_Statistics(call); break;
    case Group::Indicator: RunExpFunction_Indicator(call); break;
    case Group::String: return RunExpFunction_String(call).value_or(Value::Of(result));
    case Group::Covariance: RunExpFunction_Covariance(call); break;
    case Group::Drawing: return m_block.ForChart() ? RunDrawFunction(call) : Value::Of(result);
    case Group::Other: return NumberOr(RunExpFunction_Other(call), result);
    case Group::SysParam: return Value::Of(RunExpFunction_SysParam(call));
    case Group::Control: return DispatchControl(call, result);
    case Group::UserData:
        if (call.id == Fn::Write)
            WriteUserDataFunction(call);
        else if (call.id == Fn::Read)
            ReadUserDataFunction(call);
        return {};
    case Group::Level2Orders: RunExpFunction_Level2Orders(call); break;
    case Group::Level2Trades: RunExpFunction_Level2Trades(call); break;
    default: break;
    }
    return Value::Of(result);
}

Value Interpreter::DispatchQuote(Call& call, const SharedSeries& result)
{
    if (call.id == Fn::DynData)
        return Value::Of(RunExpFunction_DynData(call));
    if (call.id == Fn::IndexCode || (call.id >= Fn::Data2Read && call.id <= Fn::Data5Read)) {
        OpenReading(call);
        return {};
    }
    if (call.id >= Fn::Split && call.id <= Fn::Dividend)
        RunExpFunction_Split(call);
    else
        RunExpFunction_Quote(call);
    return Value::Of(result);
}

Value Interpreter::DispatchControl(Call& call, const SharedSeries& result)
{
    switch (call.id) {
    case Fn::LineReference: return RunExpFunction_CalcExp(call);
    case Fn::InstrumentReference: return RunExpFunction_ReadKData(call);
    case Fn::SetMinItems: return Value::Of(call[0].number >= 1 ? call[0].number : 0);
    default: return Value::Of(result);
    }
}

}  // namespace tt::formula
