// The keyboard of a chart.

#include "chartkernel/api/BaseChart.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/Periods.h"
#include "frameworkapi/ui/KeyTable.h"

#include <array>
#include <span>
#include <vector>

namespace tt::chartkernel {
namespace {

using namespace ChartCmd;
using Modifier::Alt, Modifier::Ctrl, Modifier::Shift;

// Builds the list of keys and named commands of a chart window and registers or unregisters it
// with the framework. RowsOf picks the tables for the requested group and copies them, through the
// Append helpers, into one vector whose order is the order of registration. That order matters,
// because the first row wins where two share a key. Rows with key 0 have no shortcut and only give
// a command its text. Unregistering builds the rows again and goes by their commands, so a table
// added to RowsOf is covered in both directions.
constexpr UINT None = Modifier::None;

/// The cursor and the view. Where two rows share a key, the first is matched.
constexpr KeyRow kMovementKeys[] = {
    {VK_ESCAPE, None, Escape, "关闭光标线"},
    {VK_UP, None, CursorUp, "光标线向上移动"},
    {VK_UP, Ctrl, CursorUpFast, "光标线快速向上移动"},
    {VK_UP, Alt, ShiftScaleDown, "指标图形向下移动"},
    {VK_UP, Alt, ScrollUp, "图形向上移动"},
    {VK_UP, Shift, StatUp, "区域统计(纵向)向上移动"},
    {VK_UP, Shift | Ctrl, StatUpFast, "区域统计(纵向)向上快速移动"},
    {VK_DOWN, None, CursorDown, "光标线向下移动"},
    {VK_DOWN, Ctrl, CursorDownFast, "光标线快速向下移动"},
    {VK_DOWN, Alt, ShiftScaleUp, "指标图形向上移动"},
    {VK_DOWN, Alt, ScrollDown, "图形向下移动"},
    {VK_DOWN, Shift, StatDown, "区域统计(纵向)向下移动"},
    {VK_DOWN, Shift | Ctrl, StatDownFast, "区域统计(纵向)向下快速移动"},
    {VK_PRIOR, None, PreviousStock, "上一个品种"},
    {VK_PRIOR, Ctrl, CursorToHigh, "将光标线定位到最高值"},
    {VK_NEXT, None, NextStock, "下一个品种"},
    {VK_NEXT, Ctrl, CursorToLow, "将光标线定位到最低值"},
    {VK_HOME, None, DataBegin, "到数据头"},
    {VK_HOME, Ctrl, ViewBegin, "将光标线定位到图形头"},
    {VK_HOME, Shift, StatToDataBegin, "区域统计(横向)到数据头"},
    {VK_HOME, Shift | Ctrl, StatToViewBegin, "区域统计(横向)定位到图形头"},
    {VK_HOME, Alt, ResetScale, "指标图形坐标还原"},
    {VK_END, None, DataEnd, "到数据尾"},
    {VK_END, Ctrl, ViewEnd, "将光标线定位到图形尾"},
    {VK_END, Shift, StatToDataEnd, "区域统计(横向)到数据尾"},
    {VK_END, Shift | Ctrl, StatToViewEnd, "区域统计(横向)定位到图形尾"},
    {VK_INSERT, None, MoreBars, "增加数据量"},
    {VK_INSERT, Alt, ShrinkScale, "指标图形纵向压缩"},
    {VK_DELETE, None, FewerBars, "减少数据量"},
    {VK_DELETE, Alt, StretchScale, "指标图形纵向放大"},
    {VK_LEFT, None, CursorLeft, "光标线向左移动"},
    {VK_LEFT, Ctrl, CursorLeftFast, "光标线向左快速移动"},
    {VK_LEFT, Alt, ScrollLeftFast, "图形向左快速移动"},
    {VK_LEFT, Shift, StatLeft, "区域统计(横向)向左移动"},
    {VK_LEFT, Shift | Ctrl, StatLeftFast, "区域统计(横向)向左快速移动"},
    {VK_RIGHT, None, CursorRight, "光标线向右移动"},
    {VK_RIGHT, Ctrl, CursorRightFast, "光标线向右快速移动"},
    {VK_RIGHT, Alt, ScrollRightFast, "图形向右快速移动"},
    {VK_RIGHT, Shift, StatRight, "区域统计(横向)向右移动"},
    {VK_RIGHT, Shift | Ctrl, StatRightFast, "区域统计(横向)向右快速移动"},
    {'{', None, ScrollLeftFast, "图形向左快速移动", true},
    {'}', None, ScrollRightFast, "图形向右快速移动", true},
    {VK_BACKQUOTE, None, NextPane, "下一个分析指标视窗"},
    {VK_BACKQUOTE, Shift, PreviousPane, "上一个分析指标视窗"},
    {'C', Ctrl, CopyRange, "复制区域统计内的K线数据"},
    {'V', Ctrl, PasteRange, "粘贴K线数据为模拟数据"},
    {'F', Ctrl, ShowLocator, "K线定位"},
    {'0', Ctrl, TemplateKey0, ""},
};

/// Played back, the brackets step through the day instead.
constexpr KeyRow kScrollKeys[] = {
    {'[', None, ScrollLeft, "图形向左移动", true},
    {']', None, ScrollRight, "图形向右移动", true},
};

/// Prices, the value axis and periods.
constexpr KeyRow kPriceKeys[] = {
    {'Q', Alt, ToggleExRights, "除权数据"},
    {'Q', Ctrl, ToggleFixedPointRights, "定点含权数据"},
    {'A', Alt, ToggleManualRights, "手工除权"},
};
// Kept apart from the price keys because the PricesAndPeriods group takes prices and periods but
// leaves the scale out.
constexpr KeyRow kScaleKeys[] = {
    {'L', Alt, ToggleLogScale, "标准坐标/对数坐标"},
    {'L', Ctrl, NextAxisKind, "转换坐标划分模式"},
};
// Ctrl+Alt with the up and down keys is free in the movement table, which uses those keys plain
// and with Ctrl, Alt, Shift and Shift+Ctrl, so both tables can be registered together.
constexpr KeyRow kPeriodKeys[] = {
    {';', None, PreviousPeriod, "前一个分析周期", true},
    {'\'', None, NextPeriod, "后一个分析周期", true},
    {VK_UP, Ctrl | Alt, MultipleUp, "加一个分析周期"},
    {VK_DOWN, Ctrl | Alt, MultipleDown, "减一个分析周期"},
};

/// The overlays and the related securities.
constexpr KeyRow kOverlayKeys[] = {
    {'M', Alt, OverlayMA, "移动平均线"},      {'S', Alt, OverlaySAR, "SAR指标"},
    {'D', Alt, ShowExtremes, "最高最低价"},   {'I', Alt, OverlayBBI, "多空指标"},
    {'B', Alt, OverlayBollinger, "布林格带"}, {'C', Alt, OverlayChannel, "价格通道"},
    {'U', Alt, OverlayPAV, "成交堆积"},       {'P', Alt, OverlayComparison, "对比走势"},
    {'X', Alt, OverlayCost, "平均成本线"},    {'Z', Alt, ShowGrid, "坐标网格线"},
    {'Y', Ctrl, ShowDerived, "衍生品种"},     {'T', Ctrl, ShowUnderlying, "标的品种"},
    {'U', Ctrl, ShowRelated, "关联品种"},     {'R', Ctrl, OverlayFundValue, "基金净值线"},
};

/// Commands that the key list names without a key, in the order of their menus.
struct KeylessRow {
    UINT command;
    const char* text;
};

// Goes wherever kPriceKeys goes: RowsOf adds the two together for settings and for prices and
// periods.
constexpr KeylessRow kPriceRows[] = {
    {ExRightsNone, "原始数据"},
    {ExRightsBackward, "全程含权数据"},
    {FullPrice, "债券全价数据"},
    {CleanPrice, "债券净价数据"},
};

constexpr KeylessRow kScaleRows[] = {
    {ScaleDefault, "系统缺省方式定坐标"},
    {ScaleByView, "以视窗数据的高低值定坐标"},
    {ScaleByAll, "以全部数据的高低值定坐标"},
    {ReverseScale, "坐标高低值反转"},
    {LeftScale, "左边坐标"},
    {RightScale, "右边坐标"},
};

// Holds a period rather than a command; AppendPeriodRows translates it through CommandOfPeriod, so
// the rows need no command numbers of their own.
struct PeriodRow {
    int period;
    const char* text;
};

constexpr PeriodRow kPeriodRows[] = {
    {Period::Tick, "Tick"},        {Period::Minute2, "2分钟"},   {Period::Minute5, "5分钟"},
    {Period::Minute15, "15分钟"},  {Period::Minute30, "30分钟"}, {Period::Minute60, "60分钟"},
    {Period::NMinutes, "120分钟"}, {Period::Day, "日线"},        {Period::Week, "周线"},
    {Period::Month, "月线"},       {Period::Quarter, "季线"},    {Period::HalfYear, "半年线"},
    {Period::Year, "年线"},        {Period::NDays, "X日线"},     {Period::NWeeks, "X周线"},
    {Period::NMonths, "X月线"},
};

// Entry n is the text for n + 1 panes. The size also bounds the loop in AppendSettingKeys, whose
// key formula covers ten entries: an eleventh would get '1' + 10, which is the character ';'.
constexpr std::array<const char*, 10> kPaneCountTexts = {"一个指标", "两个指标", "三个指标", "四个指标", "五个指标",
                                                         "六个指标", "七个指标", "八个指标", "九个指标", "十个指标"};

void Append(std::vector<KeyRow>& rows, std::span<const KeyRow> keys)
{
    rows.insert(rows.end(), keys.begin(), keys.end());
}

void AppendKeyless(std::vector<KeyRow>& rows, std::span<const KeylessRow> keyless)
{
    // Key 0 with no modifier marks a row that is listed without a shortcut.
    for (const KeylessRow& row : keyless)
        rows.push_back({0, None, row.command, row.text});
}

// The fixed rows come first, so they win over the rows added below should a key ever be used
// twice.
void AppendMovementKeys(std::vector<KeyRow>& rows, bool historyMode)
{
    Append(rows, kMovementKeys);
    // In history mode the two bracket rows are left out, which keeps '[' and ']' free for stepping
    // through the day.
    if (!historyMode)
        Append(rows, kScrollKeys);
    // Covers Ctrl+1 to Ctrl+9; Ctrl+0 has its own row in kMovementKeys. Commands lie
    // kTemplateKeyStep apart, so digit 2 gives key '3' and the command TemplateKey1 + 2 *
    // kTemplateKeyStep.
    for (UINT digit = 0; digit < 9; ++digit)
        rows.push_back({'1' + digit, Ctrl, TemplateKey1 + kTemplateKeyStep * digit, ""});
}

void AppendPeriodRows(std::vector<KeyRow>& rows)
{
    for (const PeriodRow& row : kPeriodRows)
        rows.push_back({0, None, CommandOfPeriod(row.period), row.text});
}

// Rows with keys go in before the keyless ones; the pane counts close the list.
void AppendSettingKeys(std::vector<KeyRow>& rows)
{
    Append(rows, kPriceKeys);
    Append(rows, kScaleKeys);
    Append(rows, kPeriodKeys);
    Append(rows, kOverlayKeys);
    AppendKeyless(rows, kPriceRows);
    AppendKeyless(rows, kScaleRows);
    AppendPeriodRows(rows);
    // Shift+1 to Shift+9 choose one to nine panes and Shift+0 chooses ten, since '1' + 9 would be
    // ':' and not a digit. The commands must be consecutive from OnePane: pane 3 gives key '4' and
    // OnePane + 3. The template keys use the same digits with Ctrl, so the modifier alone tells
    // them apart.
    for (UINT pane = 0; pane < kPaneCountTexts.size(); ++pane)
        rows.push_back({pane == 9 ? '0' : '1' + pane, Shift, OnePane + pane, kPaneCountTexts[pane]});
}

/// The rows of the keys chosen, in the order in which they are registered.
std::vector<KeyRow> RowsOf(CVQWndPLXBaseChart::Keys keys, bool historyMode)
{
    using Keys = CVQWndPLXBaseChart::Keys;
    std::vector<KeyRow> rows;
    // The groups are tested one by one, not as flags. All passes this test and the next, so
    // movement rows come before setting rows.
    if (keys == Keys::Movement || keys == Keys::All)
        AppendMovementKeys(rows, historyMode);
    if (keys == Keys::Settings || keys == Keys::All)
        AppendSettingKeys(rows);
    // A subset of the settings without scale, overlays and pane counts. All does not need it,
    // because AppendSettingKeys already adds these rows.
    if (keys == Keys::PricesAndPeriods) {
        Append(rows, kPriceKeys);
        Append(rows, kPeriodKeys);
        AppendKeyless(rows, kPriceRows);
        AppendPeriodRows(rows);
    }
    return rows;
}

}  // namespace

// The history mode changes only the movement rows, so it has no effect for Settings or
// PricesAndPeriods.
void CVQWndPLXBaseChart::RegistKChartAccelerator(CWnd& window, Keys keys, bool historyMode)
{
    RegisterKeyTable(window, RowsOf(keys, historyMode));
}

void CVQWndPLXBaseChart::UnregistKChartAccelerator(CWnd& window, Keys keys)
{
    // The mode used at registration is not known here. Passing false yields the larger set, which
    // holds every row of history mode plus the two bracket rows, so no registered command is
    // missed.
    for (const KeyRow& row : RowsOf(keys, false))
        window.UnregisterAccelerator(row.command);
}

}  // namespace tt::chartkernel
