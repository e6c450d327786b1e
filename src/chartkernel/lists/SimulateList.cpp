/*
 * Shows a chart's simulated bars as rows and turns the buttons, keys and context menu into changes
 * of them. The commands meet in OnVQProcessor, which holds back the editing ones unless a chart is
 * set and may be changed. The handlers work on the list's own copy of the rows or on the chart,
 * then tell the chart and call FillList, which also sets the title, columns and button states
 * afresh. Records count in data order and lines in display order, so the code converts between
 * them.
 */
#include "chartkernel/lists/SimulateList.h"

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartParamete.h"
#include "chartkernel/api/Periods.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/lists/SimulateDialog.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/View.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"

namespace tt::chartkernel {
namespace {

using Bar = VQKCHART_SIMULATEDATA;

// kAdd to kDelete must stay consecutive, because OnVQProcessor tests them as a range.
enum : UINT { kAdd = 3000, kModify = 3001, kDelete = 3002, kSettings = 3003, kClose = 3005 };

std::string Text(std::string_view original)
{
    return GetVFCLanguageString(TextGroup::KLineSimulation, original);
}

}  // namespace

int CVQWndKDataSimulate::OnCreate()
{
    CreateButton(m_add, Text("增加(&A)"), 'A', kAdd);
    CreateButton(m_modify, Text("修改(&M)"), 'M', kModify);
    CreateButton(m_delete, Text("删除(&D)"), 'D', kDelete);
    CreateButton(m_settings, Text("设置(&S)"), 'S', kSettings);
    CreateButton(m_close, Text("关闭(&C)"), 'C', kClose);
    RegisterAccelerator(VK_ESCAPE, Modifier::None, kClose, Text("关闭"));
    RegisterAccelerator(VK_INSERT, Modifier::None, kAdd, Text("增加"));
    RegisterAccelerator(VK_DELETE, Modifier::None, kDelete, Text("删除"));
    SetListStyle(ListStyle::Head | ListStyle::Title);
    SetListItemOrder(true, 32);
    SetLockCols(3);
    EnableMultiSelect(true);
    FillList();
    return 0;
}

void CVQWndKDataSimulate::SetChart(CVQWndPLXBaseChart* chart, bool readOnly)
{
    m_chart = chart;
    m_readOnly = readOnly;
    FillList();
}

void CVQWndKDataSimulate::TimerReflash()
{
    // The chart has gone.
    if (!m_chart && m_settings.IsWindowEnabled())
        FillList();
}

void CVQWndKDataSimulate::SetColumns()
{
    const ListColumnOptions price{.decimals = m_chart ? m_chart->m_pStockHQ->decimals : 2};
    // `time` counts seconds here: 34200 / 3600 gives 9 and 34200 / 60 % 60 gives 30, shown as "
    // 9:30".
    SetHeadDef<Bar>({
        {Text("日期"), 76, &Bar::date, {.format = ListFormat::Date}},
        {Text("时间"), 44, [](const Bar& bar) { return Format("%2d:%02d", bar.time / 3600, bar.time / 60 % 60); }},
        {Text("开盘"), 56, &Bar::open, price},
        {Text("最高"), 56, &Bar::high, price},
        {Text("最低"), 56, &Bar::low, price},
        {Text("收盘"), 56, &Bar::close, price},
        {Text("总量"), 64, &Bar::volume},
        {Text("总额"), 64, &Bar::amount},
        {Text("总笔数"), 56, &Bar::tradeCount},
        {Text("买比"), 56, &Bar::buyShare, {.decimals = 4}},
        {Text("持仓量"), 56, &Bar::openInterest},
    });
}

void CVQWndKDataSimulate::FillList()
{
    std::string title = ChartTitle();
    std::span<const Bar> bars;
    if (m_chart) {
        int period = m_chart->m_KChartParamSet.period;
        // A composed period has its rows read from its base period, and the title names that
        // period.
        if (m_chart->IsComposedPeriod(period)) {
            period = m_chart->m_ComposedBase[period];
            title += Format(Text(" (从%s线影射)"), GetPeriodName(period));
        }
        if (const auto* scheme = CPimChartSimulate::Find(m_chart->m_SchemeGuid[Scheme::Simulate]))
            bars = scheme->GetKChartSimulateData(m_chart->m_pStockHQ->code, m_chart->m_pStockHQ->market, period);
    }
    // The columns are set on each fill because the decimals of the prices depend on the chart's
    // security.
    SetColumns();
    SetListTitle(title);
    SetListData(std::vector(bars.begin(), bars.end()));
    m_add.EnableWindow(CanEdit());
    m_modify.EnableWindow(CanEdit() && !bars.empty());
    m_delete.EnableWindow(CanEdit() && !bars.empty());
    m_settings.EnableWindow(m_chart != nullptr);
}

void CVQWndKDataSimulate::OnDataModified(std::vector<Bar> bars)
{
    // The scheme is looked up anew for each change; if the chart or the scheme is missing, the
    // change is dropped.
    auto* scheme = m_chart ? CPimChartSimulate::Find(m_chart->m_SchemeGuid[Scheme::Simulate]) : nullptr;
    if (!scheme)
        return;
    scheme->SetKChartSimulateData(m_chart->m_pStockHQ->code, m_chart->m_pStockHQ->market,
                                  m_chart->m_KChartParamSet.period, std::move(bars));
    m_chart->OnKDataSimulateModified(false);
    FillList();
}

void CVQWndKDataSimulate::AddBar()
{
    const auto& ctrl = m_chart->m_KChartCtrl;
    if (ctrl.count < 1)
        return;
    // The new bar starts as a copy of the one under the cursor, or of the last one if the cursor
    // stands on none.
    const int item = ctrl.HasBar(ctrl.status->cursorItem) ? ctrl.status->cursorItem : ctrl.LastItem();
    const analysisdata pattern = ctrl.Bar(item);
    m_chart->AppendSimulateData({&pattern, 1});
    // Without this switch the bar just added could stay hidden on the chart.
    m_chart->m_pParamete->m_switches.showSimulated = 1;
    m_chart->OnKDataSimulateModified(false);
    FillList();
    // The bar is already stored when its dialog opens on the last line, so closing the dialog
    // without a change keeps the copy.
    SetCursorLine(GetLineCount() - 1);
    ModifySelected();
}

void CVQWndKDataSimulate::ModifySelected()
{
    const int record = GetDataBufferRecord(GetCursorLine());
    if (record < 0)
        return;
    CDialog_KDataSimulate dialog(Rows<Bar>(), record, m_chart->m_pStockHQ->decimals,
                                 !IsDayBased(m_chart->m_KChartParamSet.period));
    // Each change in the dialog is stored at once. A new date can move the bar to another index,
    // so the cursor follows `edited`, converted from record to line.
    dialog.onModified = [this](const std::vector<Bar>& bars, int edited) {
        OnDataModified(bars);
        SetCursorLine(GetListRecord(edited));
    };
    dialog.DoModal(this);
}

void CVQWndKDataSimulate::DeleteSelected()
{
    const std::vector<int> selected = GetSelectedRecords();
    std::vector<Bar> kept;
    // Builds the full set that remains, in its old order: with records 0 to 4 and 1 and 3
    // selected, 0, 2 and 4 are kept.
    for (int record = 0; record < GetRecordCount(); ++record) {
        if (std::ranges::find(selected, record) == selected.end())
            kept.push_back(*GetRecordData<Bar>(record));
    }
    if (!selected.empty() &&
        AskYesNo(this, Format(Text("确信删除这%d项模拟数据吗(Y/N)?"), selected.size()), Text("信息")))
        OnDataModified(std::move(kept));
}

bool CVQWndKDataSimulate::OnVQProcessor(UINT command, CommandValue argument)
{
    // A held-back command still counts as handled, so it does not go on to the base class.
    if (command >= kAdd && command <= kDelete && !CanEdit())
        return true;
    switch (command) {
    case kAdd: AddBar(); break;
    case kModify: ModifySelected(); break;
    case kDelete: DeleteSelected(); break;
    case kSettings:
        if (m_chart)
            m_chart->OnVQProcessor(ChartCmd::SimulateProperties, {});
        break;
    case kClose: HideVQView(*this); break;
    default: return CVQSelectList::OnVQProcessor(command, argument);
    }
    return true;
}

void CVQWndKDataSimulate::OnLButtonDblClkOnListRecord(int line)
{
    if (const auto* bar = GetItemData<Bar>(line); bar && m_chart)
        m_chart->SetKChartCursor(bar->date, bar->time);
}

void CVQWndKDataSimulate::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(kModify, "修改(&M)").Enable(CanEdit());
    menu.Add(kDelete, "删除(&D)").Image(StockIcon::Delete).Enable(CanEdit());
    menu.Add(kAdd, "增加(&A)").Enable(CanEdit());
    menu.AddSeparator();
    menu.Add(kSettings, "属性(&R)").Image(StockIcon::Properties);
    menu.Add(kClose, "关闭窗口(&C)");
    // The texts are added untranslated and mapped together here, from another text group than the
    // buttons use.
    menu.MapTexts([](std::string_view text) { return GetVFCLanguageString(TextGroup::FunctionMenu, text); });
    menu.TrackPopupMenu(screenPoint, *this);
}

void CVQWndKDataSimulate::OnGetListRectPos(CDC& dc, CRect& rect)
{
    CRect foot = CutFoot(dc, rect);
    for (CButton* button : {&m_add, &m_modify, &m_delete, &m_settings})
        Place(*button, foot.CutLeft(kButtonWidth));
    // If the four buttons leave too little room, the foot is widened so that the close button
    // keeps its full width to the right of them.
    foot.right = std::max(foot.right, foot.left + kButtonWidth);
    Place(m_close, foot.CutRight(kButtonWidth));
}

}  // namespace tt::chartkernel
