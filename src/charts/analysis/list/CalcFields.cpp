/*
 * Keeps one calculation for each formula shown in a list's calculated columns and decides when to
 * have it computed. Calculations are created on first use and held by shared pointer, so a worker
 * can go on using one that the list has dropped. A request starts only while none is running, and
 * a change of the market date discards all results.
 */
#include "charts/analysis/api/CalcFields.h"

#include "base/Clock.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {
namespace {

bool IsCalculated(const VQPRICELIST_FIELDSET& column)
{
    return SourceOf(column.id) == FieldSource::Calculated;
}

}  // namespace

CalcFields::~CalcFields()
{
    ResetCalcField();
}

// Looks up by formula, not by column id, so columns with the same formula share one calculation,
// which carries the id of the first. The pointer holds until ClearCalcField removes the entry.
CalcFields::Calculation* CalcFields::GetCalcField(const VQPRICELIST_FIELDSET& column)
{
    if (!IsCalculated(column))
        return nullptr;
    for (const auto& calculation : m_calculations) {
        if (calculation->formulaId == column.source)
            return calculation.get();
    }
    Calculation& calculation = *m_calculations.emplace_back(std::make_shared<Calculation>());
    calculation.fieldId = column.id;
    calculation.formulaId = column.source;
    calculation.description = formula::store::DescribeColumns(column.source);
    return &calculation;
}

// A formula already in a column keeps its id. Otherwise the new id is one above the highest in
// use, without filling gaps, and is held below the range of the server fields.
int CalcFields::CreateCalcFieldID(const GUID& formula, std::span<const VQPRICELIST_FIELDDEF> headers) const
{
    int next = kFirstCalculatedField;
    for (const VQPRICELIST_FIELDDEF& header : headers) {
        for (const VQPRICELIST_FIELDSET& column : header.Columns() | std::views::filter(IsCalculated)) {
            if (column.source == formula)
                return column.id;
            next = std::max(next, column.id + 1);
        }
    }
    return std::min(next, kFirstServerField - 1);
}

void CalcFields::CalcFieldData(const VQPRICELIST_FIELDSET& column, std::span<const sort_Table> rows, int date,
                               HWND list, bool force)
{
    Calculation* calculation = GetCalcField(column);
    if (!calculation || !calculation->description || rows.empty() || quotes::GetCalcFieldState() || Running())
        return;
    // The entries must exist before the rows can be marked below.
    if (calculation->entries.empty())
        quotes::InitCalcField(*calculation, date);
    const std::int64_t now = Clock::Ticks();
    const std::int64_t interval = std::int64_t{1000} * calculation->description->refreshSeconds;
    // A negative date repeats once the refresh interval has passed; any other date is computed
    // once unless forced.
    const bool due = calculation->requestTick == 0 || (date < 0 && now - calculation->requestTick >= interval);
    if (!force && !due)
        return;
    for (const sort_Table& row : rows) {
        // Rows without an entry in this calculation are passed over.
        if (const auto entry = calculation->EntryOf(row.position))
            calculation->entries[*entry].toCompute = true;
    }
    // The request is filled in completely before the hand-over, as the worker shares this object.
    calculation->requestTick = now;
    calculation->stopRequest = false;
    calculation->progress = 0;
    calculation->date = date;
    calculation->window = list;
    // Finds the owning pointer again, so that the worker receives a share and not a bare address.
    quotes::CalcField(*std::ranges::find(m_calculations, calculation, &std::shared_ptr<Calculation>::get));
}

void CalcFields::CheckCalcFieldDate()
{
    if (m_calculations.empty())
        return;
    const int date = quotes::GetMarketDate();
    if (std::exchange(m_tradingDate, date) != date)
        ResetCalcField();
}

void CalcFields::ResetCalcField()
{
    // With no headers no formula counts as used, so every calculation goes.
    ClearCalcField({});
}

void CalcFields::ClearCalcField(std::span<const VQPRICELIST_FIELDDEF> headers)
{
    // The worker keeps its share of a running calculation, so nobody waits for it to stop.
    std::erase_if(m_calculations, [headers](const auto& calculation) {
        const bool used = std::ranges::any_of(headers, [&](const VQPRICELIST_FIELDDEF& header) {
            return std::ranges::count(header.Columns(), calculation->formulaId, &VQPRICELIST_FIELDSET::source) > 0;
        });
        // Has to be set before the entry is erased, since the list has no way to reach the
        // calculation afterwards.
        if (!used)
            calculation->stopRequest = true;
        return !used;
    });
}

CalcFields::Calculation* CalcFields::Running() const
{
    // Sees only calculations still in the list, not one that was cleared while running.
    const auto found = std::ranges::find_if(m_calculations, [](const auto& each) { return each->running.load(); });
    return found == m_calculations.end() ? nullptr : found->get();
}

}  // namespace tt::charts
