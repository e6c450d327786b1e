// The rows that the kernel adds to the keyboard wizard.

#include "base/Format.h"
#include "chartkernel/api/ChartCommands.h"
#include "chartkernel/api/ChartResource.h"
#include "chartkernel/api/Periods.h"
#include "chartkernel/api/TextGroups.h"
#include "chartkernel/resource/IndicatorRegistry.h"
#include "chartkernel/schemes/Templates.h"
#include "frameworkapi/framework/Language.h"

namespace tt::chartkernel {
namespace {

using Rows = std::vector<VQKeyTipMatchStruct>;

constexpr std::uint8_t kChartTable = 4;

// An empty number means that the period can be reached by its initials only.
struct PeriodKey {
    int period;
    std::string_view name;
    std::string_view number;
};

// The numbers carry their leading dot already, whereas the initials get theirs in AddPeriodRows.
// 日线 thus yields two rows, one for its initials and one for .66.
constexpr PeriodKey kPeriodKeys[] = {
    {Period::Tick, "Tick", ".60"},        {Period::Minute2, "2分钟", ".61"},   {Period::Minute5, "5分钟", ".62"},
    {Period::Minute15, "15分钟", ".63"},  {Period::Minute30, "30分钟", ".64"}, {Period::Minute60, "60分钟", ".65"},
    {Period::Day, "日线", ".66"},         {Period::Week, "周线", ".67"},       {Period::Month, "月线", ".68"},
    {Period::NMinutes, "X分钟线", ".69"}, {Period::Quarter, "季线", ""},       {Period::HalfYear, "半年线", ""},
    {Period::Year, "年线", ""},           {Period::NDays, "X日线", ".691"},    {Period::NWeeks, "X周线", ".692"},
    {Period::NMonths, "X月线", ".693"},   {Period::Second5, "5秒K线", ".695"}, {Period::Second15, "15秒K线", ".696"},
    {Period::NSeconds, "X秒K线", ".697"},
};

/// An indicator is found by its short name, and by its initials where they are not much the same.
void BuildLineKeyTable(Rows& rows, std::span<const VQEZPROGRAM_LIST> entries, const CBitmap& icon = {})
{
    for (const VQEZPROGRAM_LIST& entry : entries) {
        if (entry.flags & VQEZPROGRAM_LIST::kUnlisted)
            continue;
        // The dot in front is part of every key, so callers pass the bare code.
        const auto add = [&](const std::string& key) {
            rows.push_back({.command = ChartCmd::ChooseLine,
                            .table = kChartTable,
                            .key = "." + key,
                            .name = Format("%s(%s)", entry.name, GetVFCLanguageString(TextGroup::HotKeys, "指标")),
                            .icon = icon,
                            .entry = entry});
        };
        const std::string code = ToLower(Trim(entry.shortName));
        const std::string initials = CreatePyCode(entry.name);
        if (!code.empty())
            add(code);
        // The initials are added only if neither text begins with the other. A code "ma" with
        // initials "max" gives just .ma, while "kd" with "sjzb" gives both. The test for an empty
        // code is needed because an empty text is a prefix of everything and would suppress the
        // only key left.
        if (!entry.name.empty() && (code.empty() || !(code.starts_with(initials) || initials.starts_with(code))))
            add(initials);
    }
}

void AddPeriodRows(Rows& rows)
{
    // Each period gives one or two rows that carry the same command parameter, so either key
    // chooses the same period.
    for (const PeriodKey& period : kPeriodKeys) {
        const auto add = [&](std::string key) {
            rows.push_back({.command = ChartCmd::ChoosePeriod,
                            .parameter = static_cast<int>(CommandOfPeriod(period.period)),
                            .actionKind = 1,
                            .table = kChartTable,
                            .key = std::move(key),
                            .name = GetVFCLanguageString(TextGroup::HotKeys, Format("%s(分析周期)", period.name))});
        };
        add("." + CreatePyCode(period.name));
        if (!period.number.empty())
            add(std::string(period.number));
    }
}

}  // namespace

std::span<const VQKeyTipMatchStruct> CVQPLXBaseChart::GetSystemKeyTable()
{
    // The exchange stores the new version and returns the old one, so the rows are rebuilt once
    // for each change of the registry. The returned span points into these cached rows and must
    // not be kept across a later call, which may rebuild them.
    if (std::exchange(m_systemKeys.version, RegistryVersion()) != RegistryVersion()) {
        m_systemKeys.rows.clear();
        BuildLineKeyTable(m_systemKeys.rows, m_indicators->Of(IndicatorRegistry::System), StockIcon::LineChart);
        AddPeriodRows(m_systemKeys.rows);
    }
    return m_systemKeys.rows;
}

std::span<const VQKeyTipMatchStruct> CVQPLXBaseChart::GetExtendKeyTable()
{
    if (std::exchange(m_extendKeys.version, RegistryVersion()) != RegistryVersion()) {
        m_extendKeys.rows.clear();
        // Counts through the List enum from Formulas to Server, so its order matters. Mine and
        // Trading lie outside the range, and System has its own table. These rows carry the
        // default, empty icon.
        for (int list = IndicatorRegistry::Formulas; list <= IndicatorRegistry::Server; ++list)
            BuildLineKeyTable(m_extendKeys.rows, m_indicators->Of(static_cast<IndicatorRegistry::List>(list)));
    }
    return m_extendKeys.rows;
}

std::span<const VQKeyTipMatchStruct> CVQPLXBaseChart::GetTemplateKeyTable()
{
    // Follows the change count of the templates instead of the registry version, as templates
    // change independently of the indicator lists.
    if (std::exchange(m_templateKeys.version, m_templates->ChangeCount()) != m_templates->ChangeCount())
        m_templateKeys.rows = m_templates->GetKeyCommandList();
    return m_templateKeys.rows;
}

}  // namespace tt::chartkernel
