// What a chart tells, and is told by, windows that do not know its class.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartLine.h"
#include "chartkernel/api/ChartPane.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/axes/DateAxis.h"
#include "chartkernel/window/BarSearch.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/quoteengine/Classes.h"
#include "quotes/hub/api/Quotes.h"

namespace tt::chartkernel {
namespace {

using Chart = CVQWndPLXBaseChart;

// Published by name to the other windows, which can then call OnVQProcessorEx with the number.
// Each number here has its case in that switch; a new entry without one would be answered with 0.
constexpr std::pair<const char*, UINT> kOfferedFunctions[] = {
    {"通过数据项获取X坐标", ChartCmd::XOfItem}, {"通过X坐标获取数据项", ChartCmd::ItemAtPoint},
    {"通过数据获取Y坐标", ChartCmd::YOfValue},  {"设置光标数据项", ChartCmd::SetCursorItem},
    {"设置光标日期", ChartCmd::SetCursorDate},
};

// Returns early when the cursor is already shown on the item. Drawing publishes the cursor to
// other windows, and one that answers with the same item is stopped here instead of starting
// another round.
void PutCursorOn(Chart& chart, int wanted)
{
    VQPRICE_KCHARTSTATUS& status = chart.m_KChartStatus;
    const int item = chart.m_KChartCtrl.ClampItem(wanted);
    if (chart.m_KChartCtrl.count == 0 || (status.IsCursorShown() && status.cursorItem == item))
        return;
    status.cursorItem = item;
    status.cursorShown = CursorState::Shown;
    chart.m_KChartCtrl.repositioned = true;
    // In view, drawing the cursor is enough; otherwise the view has to move and the whole chart is
    // refreshed.
    if (item >= status.firstItem && item < status.endItem) {
        chart.DrawCursor(status.cursorPane);
        return;
    }
    // Scrolls no further than needed. An item left of the view becomes its first; on the right,
    // item 250 with showItems 100 gives firstItem 151, which makes the item the last in view.
    status.firstItem = item < status.firstItem ? item : std::max(item - status.showItems + 1, 0);
    chart.Reflash();
}

void ShowOwnIndex(Chart& chart, const VQTradeData_RecordTable& index)
{
    stock_hq& quote = chart.m_StockHQ;
    // Replaces the whole quote, so fields not named here return to their defaults and nothing of
    // the previous security remains. The class fields must therefore be filled in afterwards.
    quote = {.position = MakePosition(Market::MI, kFirstStockIndex),
             .type = SecurityType::OwnIndex,
             .code = index.indexCode,
             .name = index.indexName,
             .market = "MI",
             .decimals = 2,
             .lotSize = 100};
    quote.classId = index.classType.id;
    quote.classPosition = index.classType.position;
    chart.SetStockHQ(&quote);

    chart.m_KDataFont.label.size = chart.m_KDataFont.value.size = 14;
    chart.m_KDataFont.value.bold = false;
    chart.m_KDataSet.vertical = true;
    chart.m_KDataSet.show[2] = false;
    chart.m_KChartParamSet.dataRectInside = false;
    // Set before SetWndKChartLinePos below, which lays out the panes.
    chart.m_KChartParamSet.chartLineCount = 2;
    chart.Reread();
    chart.m_KChartStatus.cursorShown = CursorState::Shown;
    chart.SetWndKChartLinePos(true);
    // A chart made empty for its host shows the index as its table has it.
    for (CVQWndChartLine* pane : chart.Panes())
        if (pane->GetLineList().empty())
            pane->SetMainIndicator();
}

// The mark has to be set before the redraw, so that the repaint finds the line due for
// calculation.
void ShowChanged(CVQChartLine& line)
{
    line.MarkForRecalculation();
    line.Chart().UpdatePropertyInfo();
    line.RedrawPane();
}

// Chooses the extra line of an intraday volume pane; a negative choice switches it off.
void SetSubSeries(CVQChartLine& line, int choice)
{
    // The extra line is the last output. With three lines, output is 2 and its parameter is 1, or
    // 2 for a comparison. A definition with a single line has no extra one and is left alone.
    const int output = line.Definition().lineCount - 1;
    if (output < 1)
        return;
    // A comparison has its instrument as one more parameter.
    const int parameter = line.Kind() == formula::IndicatorKey::VolumeComparison ? output : output - 1;
    line.m_cLineShown[output] = choice >= 0;
    // Switching off leaves the parameter as it was.
    if (choice >= 0)
        line.m_Param[parameter].SysTableCellInt(choice);
    ShowChanged(line);
}

// Returns the first line of the pane with the same kind and guid. The pointer leads to the chart's
// own line, not to a copy: the caller can edit it in place and ask again with `changed` set to
// have it redrawn. It must not be kept after the line is removed.
analysis_Paramete* LineParameters(Chart& chart, const ChartLineQuery& query, bool changed)
{
    if (!chart.Pane(query.pane))
        return nullptr;
    for (const auto& line : chart.Pane(query.pane)->GetLineList()) {
        if (line->m_id.kind != query.line.kind || line->m_id.guid != query.line.guid)
            continue;
        if (changed)
            ShowChanged(*line);
        return line.get();
    }
    return nullptr;
}

}  // namespace

// Returns 0 for an unknown name, or for a missing first argument where one is required. A
// recognised name gives 1 even if there was nothing to change, except that GetChartLineParam gives
// the parameters, or null when no line matches. Pointers in the arguments are cast without a check
// of their type, so name and argument must agree.
CommandValue CVQWndPLXBaseChart::SetVQData(std::string_view name, CommandValue first, CommandValue second)
{
    // Evaluated only in the branches that call it, because second is a pane number for some names
    // and a key for others.
    const auto mainLine = [&] { return Pane(second.Int()) ? Pane(second.Int())->GetMainLine() : nullptr; };
    if (name == "设置指数代码" && first) {
        ShowOwnIndex(*this, *first.As<const VQTradeData_RecordTable*>());
    } else if (name == "注册操作热键" && first) {
        RegistKChartAccelerator(*first.As<CWnd*>(), second.As<Keys>());
    } else if (name == "SetZBCode_Ext" && first && second.As<UINT>() < kFirstExtraPane) {
        if (CVQChartLine* line = mainLine()) {
            line->SetLineName(first.As<const char*>());
            line->LoadParameters();
        }
    } else if (name == "RChartVolumeZBSet") {
        if (!m_bKLineMode && mainLine())
            SetSubSeries(*mainLine(), first.Int());
    } else if (name == "ReCalcChartLine") {
        if (mainLine() && mainLine()->Kind() == first.Int())
            ShowChanged(*mainLine());
    } else if (name == "GetChartLineParam" && first) {
        return LineParameters(*this, *first.As<const ChartLineQuery*>(), second.Int() == 1);
    } else {
        return 0;
    }
    return 1;
}

// Without the first date axis every function, even one that only moves the cursor, answers 0.
CommandValue CVQWndPLXBaseChart::OnVQProcessorEx(UINT function, CommandValue argument)
{
    if (!m_pWndDTCoord[0])
        return 0;
    switch (function) {
    case ChartCmd::XOfItem: return m_pWndDTCoord[0]->GetItemText(argument.Int());
    case ChartCmd::ItemAtPoint: return m_pWndDTCoord[0]->GetItemFromX(UnpackPoint(argument.As<LPARAM>()).x);
    case ChartCmd::YOfValue:
        // The argument points to a float. Without a main line or a value the answer is 1, not a
        // coordinate.
        return m_pMainKLine && argument ? m_pMainKLine->GetYFromValue(*argument.As<const float*>()) : 1;
    case ChartCmd::SetCursorItem: PutCursorOn(*this, argument.Int()); return 1;
    case ChartCmd::SetCursorDate:
        // Compares dates first, since several intraday bars share one. A cursor already on that
        // day stays on its bar instead of jumping to the day's first.
        if (!m_KChartStatus.IsCursorShown() || m_KChartCtrl.Bar(m_KChartStatus.cursorItem).date != argument.Int())
            PutCursorOn(*this, BarSearch(m_KChartCtrl).FirstNotBefore(argument.Int()));
        return 1;
    default: return 0;
    }
}

// Reaches the visible windows of the same view but not this one, and ignores their answers.
// Without an import name or a parent view nothing is sent.
void CVQWndPLXBaseChart::SynchroExternImportVQWnd(std::string_view name, CommandValue first, CommandValue second)
{
    if (m_strImportName.empty() || !GetParentView())
        return;
    for (CVQWnd* window : GetParentView()->GetVQWnds())
        if (window != this && window->IsWindowVisible())
            window->SetVQData(name, first, second);
}

void CVQWndPLXBaseChart::SynchroExternImportVQWnd()
{
    if (m_strImportName.empty())
        return;
    // Refreshes m_pMainKLine and m_nMainKLinePane, which are both read below.
    GetKChartLine_K();
    const auto publish = [this](std::string_view name, CommandValue first, CommandValue second = {}) {
        SynchroExternImportVQWnd(name, first, second);
    };
    const VQPRICE_KCHARTCTRL& ctrl = m_KChartCtrl;
    const VQPRICE_KCHARTSTATUS& status = m_KChartStatus;
    const VQPRICE_KCHARTPARAMSET& set = m_KChartParamSet;
    const CVQChartLine* line = m_pMainKLine;

    for (const auto& [name, function] : kOfferedFunctions)
        publish("功能调用", name, function);
    publish("证券代码", m_pStockHQ->code.str().c_str(), m_pStockHQ->market.str().c_str());
    publish("图表起止数据项", status.firstItem, status.endItem);
    publish("K线数据周期", set.period, set.nMinutes);
    // The bars, like the capital and events, go out as pointers into the chart's own storage. They
    // hold only until that storage changes.
    publish("K线数据", ctrl.bars.data(), ctrl.count);
    publish("股本资料", ctrl.capital.data(), ctrl.count);
    publish("光标位置数据项", status.cursorItem, status.IsCursorShown());
    publish("分红配股", ctrl.events.data(), ctrl.events.size());
    // A null pointer says that the cursor is not in the main pane, so its value is no price there.
    publish("光标位置价格", status.cursorPane == m_nMainKLinePane ? &status.cursorValue : nullptr);
    // Sends 2 for percent, 1 for a logarithmic scale, and 0 for neither or when there is no line.
    // Percent is tested first.
    publish("K线坐标类型", !line ? 0 : line->IsPercentScale() ? 2 : line->IsLogScale(), line && line->IsReversed());
    const CRect onScreen = line ? line->DrawRect().Moved(line->Pane()->ClientToScreen({})) : CRect{};
    // Points to a local, so the receiver has to copy the rectangle during the call.
    publish("K线图屏幕坐标", line ? &onScreen : nullptr);
    const auto [first, last] = std::minmax(set.statBeginItem, set.statEndItem);
    // Begin and end are put in order first. A range of a single bar does not count as marked and
    // goes out as -1, -1.
    const bool marked = set.statActive != StatMode::None && first < last;
    publish("区域统计起止数据项", marked ? first : -1, marked ? last : -1);
}

void CVQWndPLXBaseChart::BindFixedLine(const FixedLineRequest& request)
{
    m_bNoLineParamSave = true;
    m_fixedLine = request.line;
    m_pParamete->m_colors.cursorBack = Color::Yellow;
    m_pParamete->m_colors.cursorBack2 = 0x006480;
    // The security changes only if both parts are given and the search finds it; otherwise the
    // chart keeps the one it has.
    if (!request.code.empty() && !request.market.empty()) {
        if (const auto found = quotes::FindQuoteOrListing(request.code, request.market))
            *m_pStockHQ = found->quote;
    }
    ShowFixedLine();
}

void CVQWndPLXBaseChart::ShowFixedLine()
{
    ReadKData();
    // Before the pane exists, the line is stored as the setting of pane 0 instead.
    if (Pane(0))
        Pane(0)->SetLineParameters(m_fixedLine);
    else
        m_KChartParamSet.paneLines[0] = m_fixedLine;
    // Posted, not sent, so the layout runs from the message loop after the present call has
    // returned.
    PostMessage(WM_VQPROCESSOR, ChartCmd::LayOutFixedLine);
}

}  // namespace tt::chartkernel
