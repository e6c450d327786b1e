/*
 * Lets the user edit two kinds of alarm record, a condition alarm on markets and classes and an
 * alarm on one security, helped by a period dialog and a list of checked rows. Each alarm dialog
 * works on its own m_record: SetRecord comes before the dialog opens, OnInitDialog fills the
 * controls from the record, and OnOK checks the input and writes back what is not bound directly.
 * In the condition dialog the row number links the lists to m_record.ranges, m_conditions and
 * m_conditionFaults, so these must grow and shrink together.
 */
#include "quotes/hub/alarms/AlarmDialogs.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "formula/api/FormulaStore.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/alarms/AlarmEngine.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/DataService.h"

#include <algorithm>
#include <cstdlib>

namespace tt::quotes::alarms {
namespace {

/// The words of the periods in the condition list, by period code. Code 3 is the 15-minute window that the engine
/// reads for it.
constexpr std::array<const char*, 16> kPeriodWords{"",     "2分钟", "5分钟", "15分钟", "30分钟", "60分钟",
                                                   "日线", "周线",  "月线",  "分钟",   "季线",   "半年线",
                                                   "年线", "日线",  "周线",  "月线"};

// The periods that carry a count of their own. The comparison relies on the codes from NDays
// upwards being multiples only; a fixed period added behind them would be shown with a count.
constexpr bool IsMultiple(int period)
{
    return period == Period::NMinutes || period >= Period::NDays;
}

/// The windows of the N-minute stock conditions that the drop lists offer.
constexpr std::array<int, 6> kStockWindows{2, 5, 15, 20, 30, 60};

// The texts follow the order of kStockWindows, because the drop list hands back an index into that
// array.
std::vector<std::string> WindowChoices()
{
    std::vector<std::string> choices;
    for (const int minutes : kStockWindows)
        choices.push_back(Format("%d", minutes));
    return choices;
}

// The way back from minutes to a drop list index: 15 gives 2. A number that the list does not
// offer, such as 10, selects the first entry.
int WindowIndex(int minutes)
{
    const auto found = std::ranges::find(kStockWindows, minutes);
    return found == kStockWindows.end() ? 0 : static_cast<int>(found - kStockWindows.begin());
}

/// The first ticked standard condition whose threshold is not above zero: a break above 0 or a single trade of
/// 0 lots is passed by every trade, a break below 0 by none.
std::optional<std::string_view> ThresholdNotAboveZero(const StockAlarmSettings& set)
{
    using Standard = StockAlarmSettings::Standard;
    // The order of the rows decides which name is reported when several thresholds fail. All are
    // widened to double so that one comparison serves prices, counts and percentages.
    const struct {
        std::uint8_t bit;
        double threshold;
        std::string_view name;
    } kThresholds[] = {
        {Standard::Above, static_cast<double>(set.upPrice), "向上突破价"},
        {Standard::Below, static_cast<double>(set.downPrice), "向下突破价"},
        {Standard::Volume, static_cast<double>(set.volume), "单笔成交量"},
        {Standard::Amount, static_cast<double>(set.amount), "单笔成交额"},
        {Standard::Rise, set.risePct, "分钟涨幅"},
        {Standard::Fall, set.fallPct, "分钟跌幅"},
    };
    // With the whole family switched off, its thresholds may hold anything.
    if (!(set.families & StockAlarmSettings::StandardOn))
        return std::nullopt;
    for (const auto& [bit, threshold, name] : kThresholds) {
        // A zero is accepted as long as its condition is not ticked.
        if ((set.standard & bit) && threshold <= 0)
            return name;
    }
    return std::nullopt;
}

/// The control group that both dialogs share: when an alarm of formulas stops and where its securities go.
void DescribeControl(Form& form, AlarmControlBlock& control, std::string& targetName, std::string_view rearmText,
                     std::function<void()> chooseTarget)
{
    // The lambdas and the bound fields refer to control and targetName after this function has
    // returned, so both must outlive the form. The dialogs pass their own members.
    const auto stops = [&control] { return control.stopAfter != 0; };
    const auto adds = [&control] { return control.autoAdd != 0; };
    // Ticking the box with a count of 0 raises it to 1, the least that the number field accepts; a
    // count of 3 stays 3.
    form.Row()
        .Check("在报警产生", &control.stopAfter)
        .OnChange([&control] { control.stopCount = std::max<std::uint8_t>(control.stopCount, 1); })
        .Number(&control.stopCount, {1, 255})
        .Width(48)
        .EnabledIf(stops)
        .Label("次后停止报警");
    form.Row().Check(rearmText, &control.rearm).EnabledIf(stops);
    form.Row().Check("将产生报警的品种自动加入到指定自选", &control.autoAdd);
    form.Row("自选名称:")
        .Edit(&targetName)
        .ReadOnly()
        .EnabledIf(adds)
        .Button("选择", std::move(chooseTarget))
        .EnabledIf(adds);
}

/// Lets the user choose a class; nothing when cancelled or when the class has no name.
std::optional<std::pair<VQTradeData_StockClassType, std::string>> ChooseClass(const VQTradeData_StockClassType* current,
                                                                              int mode)
{
    const auto chosen = SelectClassTypeDialog(current, "选择类型", mode);
    if (!chosen)
        return std::nullopt;
    // A class without a name is treated like a cancelled dialog, so callers get both the class and
    // its name or neither, and never show a row without text.
    auto name = FindClassName(*chosen);
    if (!name)
        return std::nullopt;
    return std::pair(*chosen, std::move(*name));
}

}  // namespace

// For display only: a class that can no longer be found gives an empty text, not an error.
std::string ClassName(const VQTradeData_StockClassType& type)
{
    return type.id == GUID{} ? std::string() : FindClassName(type).value_or(std::string());
}

std::string PeriodText(int period, int count)
{
    // A code outside the table is shown as a day period, which also keeps the index below within
    // bounds.
    if (period < 0 || period >= static_cast<int>(kPeriodWords.size()))
        period = Period::Day;
    // Tested before the multiples, which would otherwise print the -1 as a number.
    // SetConditionPeriod refuses to edit a period with this count.
    if (count == -1)
        return std::string("*") + kPeriodWords[period];
    // NDays with a count of 3 gives "3日线", while a fixed period ignores its count.
    if (IsMultiple(period))
        return Format("%d%s", count, kPeriodWords[period]);
    return kPeriodWords[period];
}

// Prices are whole numbers of 1/10000. The small addition makes up for a binary fraction just
// under the typed value, which the cast would cut to one unit less: "12.34" becomes 123400.05 and
// then 123400. Empty text or text that is not a number gives 0.
std::int32_t PriceFromText(std::string_view text)
{
    const double value = std::atof(std::string(text).c_str());
    return static_cast<std::int32_t>((value + 0.000005) * 10000);
}

// Scale 4 fits the 1/10000 units that PriceFromText produces.
std::string PriceToText(std::int32_t price)
{
    return TruncatedPriceText(price, 4);
}

FormulaParamBlock ParamBlockOf(const formula::analysis_LineProperty& definition)
{
    FormulaParamBlock block;
    // The count comes from the formula, so it is held between 0 and the number of slots in the
    // block. A formula with more parameters loses the surplus ones, and unused slots keep their
    // initial contents.
    const int count = std::clamp(definition.parameterCount, 0, static_cast<int>(block.parameters.size()));
    // Copies raw bytes, as many as a slot of the block holds, without looking at the type of the
    // value.
    for (int slot = 0; slot < count; ++slot)
        std::memcpy(block.parameters[slot].data(), definition.parameters[slot].value.bytes.data(),
                    block.parameters[slot].size());
    return block;
}

// The period dialog

CDialog_SetAlaramParam::CDialog_SetAlaramParam() : CVQDialog("选择周期") {}

void CDialog_SetAlaramParam::SetPeriod(int period, int count)
{
    m_period = period;
    m_count = count;
    // Only a period with its own count has a text to fill; for a fixed one the count is just kept
    // in m_count.
    if (std::string* edit = CountOf(period))
        *edit = Format("%d", count);
}

// The one place that links a period to its count text. SetPeriod, the form and OnOK all go through
// it, so a further multiple period needs a case here as well as a row in kOwn.
std::string* CDialog_SetAlaramParam::CountOf(int period)
{
    switch (period) {
    case Period::NMinutes: return &m_minutes;
    case Period::NDays: return &m_days;
    case Period::NWeeks: return &m_weeks;
    case Period::NMonths: return &m_months;
    default: return nullptr;
    }
}

void CDialog_SetAlaramParam::OnInitDialog(Form& form)
{
    RegisterLanguageKeyID(TextGroup::Alarms);
    struct Choice {
        int period;
        const char* text;
    };
    constexpr Choice kMinutes[] = {{Period::Minute2, "&2分钟"},
                                   {Period::Minute5, "&5分钟"},
                                   {Period::Minute15, "&15分钟"},
                                   {Period::Minute30, "&30分钟"},
                                   {Period::Minute60, "&60分钟"}};
    constexpr Choice kDays[] = {{Period::Day, "日线(&D)"}, {Period::Week, "周线(&W)"},   {Period::Month, "月线(&M)"},
                                {Period::Quarter, "季线"}, {Period::HalfYear, "半年线"}, {Period::Year, "年线"}};
    constexpr Choice kOwn[] = {{Period::NMinutes, "多分钟"},
                               {Period::NDays, "多日线"},
                               {Period::NWeeks, "多周线"},
                               {Period::NMonths, "多月线"}};

    Form& minutes = form.Column("按分钟");
    for (const Choice& choice : kMinutes)
        minutes.Row().Radio(choice.text, &m_period, choice.period);
    Form& days = form.Column("按日");
    for (const Choice& choice : kDays)
        days.Row().Radio(choice.text, &m_period, choice.period);
    Form& own = form.Column("自定义");
    // CountOf has to know each period in kOwn, because its result goes to the edit unchecked. The
    // period is copied into the lambda since choice refers to a local array that is gone when the
    // condition is evaluated later.
    for (const Choice& choice : kOwn) {
        own.Row()
            .Radio(choice.text, &m_period, choice.period)
            .Edit(CountOf(choice.period), 5)
            .Width(48)
            .EnabledIf([this, period = choice.period] { return m_period == period; });
    }
}

bool CDialog_SetAlaramParam::OnOK()
{
    // For a fixed period there is no text, and m_count keeps the value that SetPeriod gave it.
    if (const std::string* count = CountOf(m_period))
        m_count = std::atoi(count->c_str());
    return true;
}

// A list of checked rows

CheckedRowList::CheckedRowList(std::string caption, int width, std::string detailCaption, int detailWidth)
{
    // The detail column is there even at width 0, only hidden. Rows can so carry a text that the
    // user does not see, as the market list does with its flags.
    m_columns.push_back({caption, width, [](const CheckedRow& row) { return row.text; }});
    m_columns.push_back(
        {detailCaption, detailWidth, [](const CheckedRow& row) { return row.detail; }, {.hidden = detailWidth == 0}});
}

int CheckedRowList::OnCreate()
{
    SetHeadDef(m_columns);
    SetListStyle(ListStyle::Head | ListStyle::FillWidth);
    EnableCheck(true);
    // Shows rows that were put in before the window existed.
    Refresh();
    return 0;
}

// Has to be called after a change to rows, which callers edit directly. The cursor is read before
// the new data goes in and then brought into range: after deleting the last of 4 rows, cursor 3
// becomes 2. An empty list skips this, since clamp needs an upper bound that is not below the
// lower one.
void CheckedRowList::Refresh()
{
    const int cursor = GetCursorLine();
    SetListData(rows);
    for (std::size_t record = 0; record < rows.size(); ++record)
        SetCheck(static_cast<int>(record), rows[record].checked);
    if (!rows.empty())
        SetCursorLine(std::clamp(cursor, 0, static_cast<int>(rows.size()) - 1), false);
}

// Turns the cursor line into an index into rows, or -1 when there is none. Callers use it directly
// as an index, so the upper bound is tested as well.
int CheckedRowList::Selected() const
{
    const int record = GetDataBufferRecord(GetCursorLine());
    return record >= 0 && std::cmp_less(record, rows.size()) ? record : -1;
}

// Copies the tick into rows at once, because OnOK reads the ticks from there and Refresh sets them
// from there.
void CheckedRowList::OnCheckChanged(int record)
{
    if (record >= 0 && std::cmp_less(record, rows.size()))
        rows[record].checked = GetCheck(record);
}

// The condition alarm dialog

CDialog_SetProgramAlarm::CDialog_SetProgramAlarm() : CVQDialog("设置条件报警")
{
    const DateTime now = Clock::Now();
    // Takes apart decimal date and time numbers: a time of 93005 gives 9, 30 and 5, written as
    // 09:30:05. The seconds help to tell apart the suggested names of alarms made one after
    // another.
    m_record.name = Format("条件报警%d.%02d.%02d %02d:%02d:%02d", now.date / 10000, now.date / 100 % 100,
                           now.date % 100, now.time / 10000, now.time / 100 % 100, now.time % 100);
}

CDialog_SetProgramAlarm::~CDialog_SetProgramAlarm() = default;

void CDialog_SetProgramAlarm::SetRecord(const AlarmConditionRecord& record)
{
    m_record = record;
    // Makes FillLists take ranges, conditions and ticks from the record. Without it only the
    // market rows are made, unticked.
    m_editing = true;
}

void CDialog_SetProgramAlarm::FillLists()
{
    for (int market = 0; market < 3; ++market) {
        const std::string name = GetMarketName(market, MarketNameKind::Full);
        // A market without a name gets no row, so the row keeps the market's flag in its hidden
        // detail for OnOK to store.
        if (name.empty())
            continue;
        const std::string flag = GetMarketFlag(market);
        // Only the first three kept markets are matched, as many as there are rows.
        const bool chosen = m_editing && std::ranges::any_of(std::span(m_record.marketTexts).first(3), [&](auto& text) {
                                return !text.empty() && text.view() == flag;
                            });
        m_markets->rows.push_back({name, flag, chosen});
    }
    if (m_editing) {
        // Ranges whose class is gone are only marked here and erased after the loop, because n
        // also indexes rangeActive, which is in the old order. With A, B, C and B gone, C still
        // reads tick 2, and after the erase it is range 1 beside row 1. A range without a stored
        // tick shows unticked.
        for (std::size_t n = 0; n < m_record.ranges.size(); ++n) {
            if (const auto name = FindClassName(m_record.ranges[n]))
                m_ranges->rows.push_back({*name, {}, n < m_record.rangeActive.size() && m_record.rangeActive[n]});
            else
                m_record.ranges[n].id = GUID{};  // dropped on OK
        }
        std::erase_if(m_record.ranges, [](const auto& range) { return range.id == GUID{}; });
        for (const ConditionFormulaEntry& entry : m_record.conditions) {
            // A formula that fails keeps its row, and says where, so that the user can mend it or change it.
            std::optional<std::string> name;
            std::string fault;
            if (const auto condition = formula::store::GetCondition(entry.formula)) {
                name = condition->name;
            } else if (const auto failing = formula::store::GetFormulaFault(entry.formula)) {
                name = failing->name;
                fault = DebugText(DebugInfoOf(*failing));
            }
            // A condition that the store knows neither as working nor as failing gets no row. As
            // OnOK replaces the record's conditions with m_conditions, it disappears from the
            // alarm when the user confirms.
            if (!name)
                continue;
            // One entry goes into each of the three lists before ShowCondition, which looks up
            // both the condition and its row by number.
            m_conditions.push_back(entry);
            m_conditionFaults.push_back(fault);
            m_formulas->rows.push_back({*name, {}, entry.enabled != 0});
            ShowCondition(m_conditions.size() - 1);
        }
    }
    m_targetName = ClassName(m_record.control.target);
}

void CDialog_SetProgramAlarm::OnInitDialog(Form& form)
{
    RegisterLanguageKeyID(TextGroup::Alarms);
    m_markets = MakeWnd<CheckedRowList>("市场", 108);
    m_ranges = MakeWnd<CheckedRowList>("报警范围", 152);
    m_formulas = MakeWnd<CheckedRowList>("报警条件", 228, "周期", 56);
    m_formulas->onActivate = [this](int) { SetConditionPeriod(); };
    // Choosing another row can change the fault text, so the label under the list has to be
    // evaluated again.
    m_formulas->onSelect = [this](int) { UpdateData(); };
    // Brings an unset count up to the minimum of its number field before the field is bound to it.
    if (m_record.control.stopCount < 1)
        m_record.control.stopCount = 1;

    form.Row("报警名称:").Edit(&m_record.name, 63);
    Form& where = form.Group("报警范围");
    where.Row().Window(*m_markets, {120, 80}).Window(*m_ranges, {170, 80});
    where.Row()
        .Stretch()
        .Button("增加", [this] { AddRange(); })
        .Button("删除", [this] { DeleteRange(); })
        .Button("更改", [this] { ChangeRange(); });
    Form& what = form.Group("报警条件");
    what.Row().Window(*m_formulas, {300, 110});
    // Both the text and the visibility come from ConditionFault, so the line takes part only while
    // some condition has a fault.
    what.Row().Label([this] { return ConditionFault(); }).VisibleIf([this] { return !ConditionFault().empty(); });
    what.Row()
        .Button("参数", [this] { SetConditionPeriod(); })
        .Stretch()
        .Button("增加", [this] { AddCondition(); })
        .Button("删除", [this] { DeleteCondition(); })
        .Button("更改", [this] { ChangeCondition(); });
    DescribeControl(form.Group("报警控制"), m_record.control, m_targetName, "当不满足条件后，再次启动预警",
                    [this] { ChooseTarget(); });
    // Runs after the three lists are created, since it writes straight into their rows; the
    // Refresh calls then bring these to the screen.
    FillLists();
    m_markets->Refresh();
    m_ranges->Refresh();
    m_formulas->Refresh();
}

std::string CDialog_SetProgramAlarm::ConditionFault() const
{
    // The chosen condition's, else the first there is.
    const int row = m_formulas ? m_formulas->Selected() : -1;
    if (row >= 0 && std::cmp_less(row, m_conditionFaults.size()) && !m_conditionFaults[row].empty())
        return m_conditionFaults[row];
    const auto failing = std::ranges::find_if(m_conditionFaults, [](const auto& fault) { return !fault.empty(); });
    return failing == m_conditionFaults.end() ? std::string() : *failing;
}

// Call it after a change to a condition's period and before Refresh; the row must already exist in
// both m_conditions and m_formulas.
void CDialog_SetProgramAlarm::ShowCondition(std::size_t row)
{
    const FormulaParamBlock& block = m_conditions[row].block;
    m_formulas->rows[row].detail = PeriodText(block.period, block.periodCount);
}

void CDialog_SetProgramAlarm::AddRange()
{
    const auto chosen = ChooseClass(nullptr, 0);
    if (!chosen)
        return;
    // Appended to both at the same index, so that a row number also finds its range.
    m_record.ranges.push_back(chosen->first);
    m_ranges->rows.push_back({chosen->second});
    m_ranges->Refresh();
}

void CDialog_SetProgramAlarm::DeleteRange()
{
    const int row = m_ranges->Selected();
    if (row < 0)
        return;
    // rangeActive is left alone here, because OnOK builds it anew from the rows.
    m_record.ranges.erase(m_record.ranges.begin() + row);
    m_ranges->rows.erase(m_ranges->rows.begin() + row);
    m_ranges->Refresh();
}

void CDialog_SetProgramAlarm::ChangeRange()
{
    const int row = m_ranges->Selected();
    if (row < 0)
        return;
    const auto chosen = ChooseClass(&m_record.ranges[row], 0);
    if (!chosen)
        return;
    // Only the class and its text are replaced; the row keeps its tick and its place.
    m_record.ranges[row] = chosen->first;
    m_ranges->rows[row].text = chosen->second;
    m_ranges->Refresh();
}

void CDialog_SetProgramAlarm::AddCondition()
{
    const auto choice = formula::store::SelectFormula(GUID{}, this);
    if (!choice)
        return;
    // Starts from the parameter values in the chosen formula's definition, with the block's own
    // initial period.
    ConditionFormulaEntry entry{.enabled = 1, .formula = choice->id, .block = ParamBlockOf(choice->definition)};
    // A formula that the store can test as a condition reads adjusted bars.
    if (formula::store::GetCondition(choice->id))
        entry.block.adjust = 1;
    m_conditions.push_back(entry);
    // An empty fault keeps this list as long as m_conditions, which the row numbers depend on.
    m_conditionFaults.emplace_back();
    m_formulas->rows.push_back({choice->name});
    ShowCondition(m_conditions.size() - 1);
    m_formulas->Refresh();
}

void CDialog_SetProgramAlarm::DeleteCondition()
{
    const int row = m_formulas->Selected();
    if (row < 0)
        return;
    // The same index goes from all three lists. The deleted row may have supplied the fault being
    // shown, hence the UpdateData at the end.
    m_conditions.erase(m_conditions.begin() + row);
    m_conditionFaults.erase(m_conditionFaults.begin() + row);
    m_formulas->rows.erase(m_formulas->rows.begin() + row);
    m_formulas->Refresh();
    UpdateData();
}

void CDialog_SetProgramAlarm::ChangeCondition()
{
    const int row = m_formulas->Selected();
    if (row < 0)
        return;
    // Another formula in the same place: its parameters and period stay.
    const auto choice = formula::store::SelectFormula(GUID{}, this);
    if (!choice)
        return;
    m_conditions[row].formula = choice->id;
    // The stored fault described the formula that was just replaced.
    m_conditionFaults[row].clear();
    m_formulas->rows[row].text = choice->name;
    m_formulas->Refresh();
    UpdateData();
}

void CDialog_SetProgramAlarm::SetConditionPeriod()
{
    const int row = m_formulas->Selected();
    // A count of -1 stands for a period that is not to be edited here, the one shown with "*".
    if (row < 0 || m_conditions[row].block.periodCount == -1)
        return;
    FormulaParamBlock& block = m_conditions[row].block;
    CDialog_SetAlaramParam dialog;
    dialog.SetPeriod(block.period, block.periodCount);
    // The block is written only after OK, so cancelling leaves period and count as they were.
    if (dialog.DoModal(this) != IDOK)
        return;
    block.period = dialog.Period();
    block.periodCount = dialog.PeriodCount();
    ShowCondition(row);
    m_formulas->Refresh();
}

void CDialog_SetProgramAlarm::ChooseTarget()
{
    // Class and shown name change together, and cancelling keeps both.
    if (const auto chosen = ChooseClass(&m_record.control.target, 2)) {
        m_record.control.target = chosen->first;
        m_targetName = chosen->second;
    }
}

bool CDialog_SetProgramAlarm::OnOK()
{
    // An alarm without a formula, or without a security to watch, would never fire.
    const auto checked = [](const CheckedRow& row) { return row.checked; };
    // Both checks come before the lists are written back, so a refused OK leaves markets, ranges
    // and conditions of the record untouched and the dialog open.
    if (m_conditions.empty()) {
        VQMessageBox(this, "请增加报警条件!", "条件报警", MB_OK | MB_ICONERROR);
        return false;
    }
    if (std::ranges::none_of(m_markets->rows, checked) && std::ranges::none_of(m_ranges->rows, checked)) {
        VQMessageBox(this, "请选择报警的市场或范围!", "条件报警", MB_OK | MB_ICONERROR);
        return false;
    }
    // Cleared first, since the loop writes only ticked markets and an earlier choice would
    // otherwise remain.
    m_record.marketTexts = {};
    m_record.marketSelected = {};
    std::size_t kept = 0;
    for (std::size_t row = 0; row < m_markets->rows.size(); ++row) {
        if (!m_markets->rows[row].checked)
            continue;
        // Flags are packed from the front while the marks stay at their rows: ticks on rows 0 and
        // 2 fill texts 0 and 1, and marks 0 and 2. FillLists finds a market by its flag, not by
        // its position.
        m_record.marketTexts[kept++] = m_markets->rows[row].detail;
        m_record.marketSelected[row] = 1;
    }
    // One entry per row in row order, which is also the order of m_record.ranges.
    m_record.rangeActive.clear();
    for (const CheckedRow& row : m_ranges->rows)
        m_record.rangeActive.push_back(row.checked ? 1 : 0);
    m_record.conditions = m_conditions;
    // The ticks live in the rows while the dialog is open and are put into the conditions only
    // here.
    for (std::size_t row = 0; row < m_conditions.size(); ++row)
        m_record.conditions[row].enabled = m_formulas->rows[row].checked ? 1 : 0;
    // Comes last, when the market texts and marks are final.
    m_record.SelectMarkets();
    return true;
}

// The stock alarm dialog

CDialog_SetSpeAlarm::CDialog_SetSpeAlarm() : CVQDialog("个股报警设置")
{
    // Enter goes to the next control instead of confirming, which is why OnVQProcessor moves the
    // focus itself after the code box has used the key.
    SetEnterKey(EnterKey::MovesOn);
}

CDialog_SetSpeAlarm::~CDialog_SetSpeAlarm() = default;

void CDialog_SetSpeAlarm::SetRecord(const StockAlarmRecord& record)
{
    m_record = record.Copy();
    m_isNew = false;
}

void CDialog_SetSpeAlarm::CreateCodeEdit()
{
    // The box is created by template name, so this file needs no link to its class's constructor.
    // m_code owns the window and m_suggesting is a second pointer to it, null when the box is not
    // of the suggesting kind.
    m_code = CreateCVQWndObject(GetVQWndRuntimeClassFromTemplate(charts::kStockCodeEditTemplate), *this);
    m_suggesting = dynamic_cast<charts::StockCodeEdit*>(m_code.get());
    if (m_suggesting) {
        m_suggesting->SetCode({m_record.settings.market.view(), m_record.settings.code.view()});
    } else {
        // Without the chart module the security stays the one that the alarm has.
        auto plain = MakeWnd<CVQEdit>();
        plain->Create({}, this);
        plain->SetWindowText(m_record.settings.code.view());
        plain->GetEdit().EnableWindow(false);
        m_code = std::move(plain);
    }
    m_code->ShowWindow();
}

void CDialog_SetSpeAlarm::ShowSecurity()
{
    const StockAlarmSettings& set = m_record.settings;
    const auto found = SearchHistoryCode(set.code.view(), set.market.view());
    // An unknown security leaves the text shown before in place.
    if (!found)
        return;
    // The price is added only when a quote is at hand; otherwise the name stands alone.
    const auto quote = GetQuoteByCode(set.code.view(), set.market.view());
    m_security =
        quote ? Format("%s  %s:%5.3f", found->name.str(), "最新价格", (*quote)[Field::Last]) : found->name.str();
}

void CDialog_SetSpeAlarm::TakeCode()
{
    if (!m_suggesting)
        return;
    // Without a recognised security in the box the record keeps its code and market. These two are
    // set together, since a code means little without its market.
    if (const auto chosen = m_suggesting->GetCurrentStockCode()) {
        m_record.settings.code = chosen->code.view();
        m_record.settings.market = chosen->market.view();
        ShowSecurity();
        UpdateData();
    }
}

void CDialog_SetSpeAlarm::OnInitDialog(Form& form)
{
    RegisterLanguageKeyID(TextGroup::Alarms);
    StockAlarmSettings& set = m_record.settings;
    // Prices and windows are edited through these texts and indexes, which OnOK converts back. The
    // other standard fields are bound straight to the record.
    m_upPrice = PriceToText(set.upPrice);
    m_downPrice = PriceToText(set.downPrice);
    m_riseWindow = WindowIndex(set.riseMinutes);
    m_fallWindow = WindowIndex(set.fallMinutes);
    if (m_record.formula != GUID{}) {
        if (const auto condition = formula::store::GetCondition(m_record.formula))
            m_formulaName = condition->name;
    }
    m_targetName = ClassName(m_record.control.target);
    if (m_record.control.stopCount < 1)
        m_record.control.stopCount = 1;
    // Has to come before the first row of the form, which places the window m_code points to.
    CreateCodeEdit();
    ShowSecurity();

    form.Row("报警品种:").Window(*m_code, {90, 0}).Focus().Label([this] { return m_security; });
    // set refers to a member of the dialog, so the lambdas can go on using it after this method
    // has returned.
    const auto standardOn = [&set] { return (set.families & StockAlarmSettings::StandardOn) != 0; };
    const auto formulaOn = [&set] { return (set.families & StockAlarmSettings::FormulaOn) != 0; };
    const std::vector<std::string> windows = WindowChoices();

    // GoesBackToCode finds this check and the one for the upper price by their captions, so a
    // changed caption must be changed there too.
    form.Row().Bit("标准报警条件", &set.families, StockAlarmSettings::StandardOn);
    Form& standard = form.Table();
    standard.EnabledIf(standardOn);
    using Standard = StockAlarmSettings::Standard;
    standard.Row().Bit("1) 向上突破价:", &set.standard, Standard::Above).Edit(&m_upPrice, 12);
    standard.Row().Bit("2) 向下突破价:", &set.standard, Standard::Below).Edit(&m_downPrice, 12);
    standard.Row().Bit("3) 单笔成交量:", &set.standard, Standard::Volume).Number(&set.volume, {0, 99999999});
    standard.Row().Bit("4) 单笔成交额:", &set.standard, Standard::Amount).Number(&set.amount, {0, 99999999});
    standard.Row()
        .Bit("条件(5)", &set.standard, Standard::Rise)
        .Combo(windows, &m_riseWindow)
        .Label("分钟涨幅上破")
        .Number(&set.risePct, {0, 100, 2});
    standard.Row()
        .Bit("条件(6)", &set.standard, Standard::Fall)
        .Combo(windows, &m_fallWindow)
        .Label("分钟涨幅下破")
        .Number(&set.fallPct, {0, 100, 2});

    form.Row().Bit("自定义报警条件", &set.families, StockAlarmSettings::FormulaOn);
    Form& custom = form.Section();
    custom.EnabledIf(formulaOn);
    custom.Row("条件:").Edit(&m_formulaName).ReadOnly().Button("更改(&C)", [this] { ChooseFormula(); });
    DescribeControl(custom, m_record.control, m_targetName, "当不满足条件后，再次启动报警", [this] { ChooseTarget(); });
}

bool CDialog_SetSpeAlarm::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    if (command != charts::CODE_EDIT_TAKEN || !m_suggesting)
        return CVQDialog::OnVQProcessor(command, argument);
    // The box keeps the Enter that took the security, whether its list was open or not; then on as everywhere but on
    // "确定". A security dropped on the box leaves the focus where it is.
    TakeCode();
    if (m_code->HasFocus())
        FocusNextControl();
    return true;
}

// Tells whether a key should lead to the code box: Tab from "取消", Shift+Tab from the first
// condition, or Up from the check of the standard family.
bool CDialog_SetSpeAlarm::GoesBackToCode(const MSG& message) const
{
    const CWnd* focus = CWnd::GetFocus();
    // Without a focused window the comparisons below could match if FindControl also gave null.
    if (!focus)
        return false;
    if (message.IsKeyDown(VK_TAB))
        return focus == FindControl(IsShiftDown() ? "1) 向上突破价:" : "取消");
    return message.IsKeyDown(VK_UP) && focus == FindControl("标准报警条件");
}

bool CDialog_SetSpeAlarm::PreTranslateMessage(MSG& message)
{
    auto* code = dynamic_cast<CVQEdit*>(m_code.get());
    // The plain box used without the chart module is disabled and cannot take the focus, so the
    // keys then go their usual way.
    if (!code || !code->GetEdit().IsWindowEnabled() || !GoesBackToCode(message))
        return CVQDialog::PreTranslateMessage(message);
    // Selects the whole code, so that typing replaces it. Returning true ends the handling of the
    // key, which would otherwise move the focus a second time.
    code->GetEdit().SetFocus();
    code->GetEdit().SelectAll();
    return true;
}

void CDialog_SetSpeAlarm::ChooseFormula()
{
    // The key and its parameters change together, and only once the user has chosen.
    const auto choice = formula::store::SelectFormula(m_record.formula, this);
    if (!choice)
        return;
    m_record.formula = choice->id;
    // Replaces the whole list with one block, because the old parameter values belong to the old
    // formula.
    m_record.blocks = {ParamBlockOf(choice->definition)};
    m_record.conditionText = choice->name;
    m_formulaName = choice->name;
}

void CDialog_SetSpeAlarm::ChooseTarget()
{
    if (const auto chosen = ChooseClass(&m_record.control.target, 2)) {
        m_record.control.target = chosen->first;
        m_targetName = chosen->second;
    }
}

bool CDialog_SetSpeAlarm::OnOK()
{
    // Takes a code that was typed but not confirmed with Enter, so that the checks below see what
    // the box shows.
    TakeCode();
    StockAlarmSettings& set = m_record.settings;
    // The families' checks are bound to their bits; the switch bits of the settings page stay as they were.
    set.upPrice = PriceFromText(m_upPrice);
    set.downPrice = PriceFromText(m_downPrice);
    // Applies to both prices, ticked or not; the next check looks at ticked conditions only. After
    // a refusal the dialog stays open and the texts are converted again on the next OK.
    if (set.upPrice < 0 || set.downPrice < 0) {
        VQMessageBox(this, "突破价不能为负数!", "错误", MB_OK | MB_ICONERROR);
        return false;
    }
    // An empty price text has become 0 by now, so a ticked "向上突破价" without a price is refused here
    // by name.
    if (const auto threshold = ThresholdNotAboveZero(set)) {
        VQMessageBox(this, Format("%s必须大于0!", *threshold), "错误", MB_OK | MB_ICONERROR);
        return false;
    }
    // Turns the drop list index back into minutes: index 3 gives 20.
    set.riseMinutes = kStockWindows[m_riseWindow];
    set.fallMinutes = kStockWindows[m_fallWindow];
    // The security is looked up last, whichever way its code got into the record, so an alarm on
    // an unknown one is not accepted.
    if (!SearchHistoryCode(set.code.view(), set.market.view())) {
        VQMessageBox(this, "证券品种错误!", "错误", MB_OK | MB_ICONERROR);
        return false;
    }
    return true;
}

}  // namespace tt::quotes::alarms
