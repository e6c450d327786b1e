/*
 * Turns one field of a quote into a list cell with text, colours and trend arrow, and tells
 * whether it needs drawing. FormatPriceFieldValue gets the text from TextOf, has the cell's
 * CellMemory compare it with what was shown before, and picks the colours by the resulting class.
 * RowSource makes a similar test for a whole row, on the quote's raw data before any text is
 * formatted. Both keep state between calls, so each cell and row needs its own.
 */
#include "charts/analysis/api/FieldText.h"
#include "charts/analysis/fields/OutsideFields.h"
#include "frameworkapi/controls/ListCtrl.h"

#include <bit>
#include <ranges>

namespace tt::charts {
namespace {

bool IsAbbreviatedMarket(const stock_hq& quote)
{
    return quote.market == "HK" || quote.market == "KF";
}

// The field is taken by value, so the switch to abbreviated units stays within this call. It comes
// before the branch and thus holds for outside fields as well.
FieldText TextOf(VQPRICELIST_FIELDSET field, const stock_hq& quote, const quotes::VQPRICELIST_FIELDCALC* calculation)
{
    if (field.unitMode == UnitMode::Plain && IsAbbreviatedMarket(quote))
        field.unitMode = UnitMode::Abbreviated;
    if (field.id >= kFirstClassField)
        return FormatPriceField(field, quote, FetchOutsideValue(field, quote, calculation));

    FieldText text = FormatPriceField(field, quote);
    // Holds for the summary values 1, 3, 5 and 7. An empty text gets no star, so a cell without
    // data stays blank.
    const bool isVolumeBeyondBook =
        field.id == Field::BookSummary && field.summaryValue % 2 == 1 && field.summaryValue <= 7;
    if (isVolumeBeyondBook && !text.text.empty())
        text.text += '*';
    return text;
}

/// Outside fields have no colours of their own: signed ones borrow those of the last price.
const VQPRICE_FIELDCOLOR& ColorsOf(const VQPRICELIST_FIELDSET& field, const FieldColors& colors)
{
    if (field.id < kFirstClassField)
        return colors.At(field.catalogueIndex);
    return field.style == FieldStyle::BySign ? colors.Of(Field::Last) : colors.At(FieldColors::kGeneral);
}

void AddTrendArrow(FieldCell& cell, char trend, const VQPRICE_FIELDCOLOR& colors)
{
    cell.mark = trend == 'u' ? ListMark::Up : trend == 'd' ? ListMark::Down : ListMark::Blank;
    cell.markColor = colors.Text(trend == 'd' ? ColorClass::Fall : ColorClass::Rise);
}

}  // namespace

// Compares the text and trend with the last ones and moves the highlight on. The first showing
// only sets step 0. A change sets step 1, and unchanged calls count up: were kHighlightedRepaints
// 3, the steps would run 1, 2, 3, 0. A change during the run does not restart it.
bool CellMemory::MarkFieldChange(const FieldText& shown, char trend)
{
    const std::size_t text = std::hash<std::string>()(shown.text) + static_cast<std::size_t>(trend);
    const bool differs = std::exchange(m_text, text) != text;
    const int before = m_step;
    if (before < 0)
        m_step = 0;
    else if (differs)
        m_step = std::max(before, 1);
    else if (before > 0)
        m_step = (before + 1) % (kHighlightedRepaints + 1);
    // Also true on the call that returns to step 0, so the cell is drawn once more without its
    // highlight.
    return differs || before != 0;
}

// Take misses a change in a member that is not copied here. The initialisers must keep the order
// in which State declares its members.
RowSource::State RowSource::StateOf(const stock_hq& quote)
{
    return {.position = quote.position,
            .time = quote.time,
            .date = quote.date,
            .type = quote.type,
            .decimals = quote.decimals,
            .lotSize = quote.lotSize,
            .linkedCount = quote.linkedCount,
            .rowNumber = quote.rowNumber,
            .streamCounts = {quote.tickCount, quote.minuteCount, quote.matchCount, quote.stepCount, quote.queueCount,
                             quote.orderCount},
            .trend = quote.trend,
            .side = quote.side,
            .fromHistory = quote.fromHistory,
            .marked = quote.marked,
            .fullPriceQuoted = quote.fullPriceQuoted,
            .bookLevels = quote.bookLevels,
            .dataLevel = quote.dataLevel,
            .name = quote.name,
            .secondName = quote.secondName,
            .statusText = quote.statusText,
            .finance = quote.finance,
            .book = quote.book,
            .rawVolume = quote.rawVolume,
            .rawAmount = quote.rawAmount,
            .lastClose = quote.lastClose};
}

// True if the quote or the list of fields differs from the last call, whose data is then replaced.
// The order of the fields counts too. Values are compared as 64-bit patterns, so an identical
// pattern is no change even where a numeric comparison would say otherwise.
bool RowSource::Take(const stock_hq& quote, std::span<const int> fields)
{
    const auto bits = [&](int field) { return std::bit_cast<std::uint64_t>(quote[field]); };
    State state = StateOf(quote);
    const bool same = m_state == state && std::ranges::equal(m_fields, fields) &&
                      std::ranges::equal(m_values, fields | std::views::transform(bits));
    if (same)
        return false;
    m_state = std::move(state);
    m_fields.assign(fields.begin(), fields.end());
    m_values.clear();
    std::ranges::transform(fields, std::back_inserter(m_values), bits);
    return true;
}

// Gives no cell only in ChangedOnly mode, when neither the content changed nor a highlight is
// running.
std::optional<FieldCell> FormatPriceFieldValue(const VQPRICELIST_FIELDSET& field, const stock_hq& quote,
                                               const FieldColors& colors, CellMemory& memory, ChangeMode mode,
                                               const quotes::VQPRICELIST_FIELDCALC* calculation)
{
    FieldText text = TextOf(field, quote, calculation);
    const char trend = field.id == Field::Last && !text.text.empty() ? quote.trend : 0;
    // A cleared memory makes this a first showing, which is drawn without a highlight.
    if (mode == ChangeMode::Quiet)
        memory = {};
    // The memory is asked before the mode, so it keeps up with the shown text in the other modes
    // too.
    if (!memory.MarkFieldChange(text, trend) && mode == ChangeMode::ChangedOnly)
        return std::nullopt;

    const bool namesSecurity = field.id == Field::RowNumber || field.id == Field::Code || field.id == Field::Name;
    const bool highlighted =
        memory.IsHighlighted() && colors.HighlightsChanges() && !text.text.empty() && !namesSecurity;
    const ColorClass colorClass = highlighted ? ColorClass::Highlight : text.colorClass;
    const VQPRICE_FIELDCOLOR& group = ColorsOf(field, colors);
    const auto index = static_cast<std::size_t>(colorClass);
    // A colour the text brings along wins even over the highlight's text colour, while the
    // background still follows the class. The text is moved out here, so tests on it belong above.
    FieldCell cell{.text = std::move(text.text),
                   .colorClass = colorClass,
                   .textColor = text.color.value_or(group.Text(colorClass)),
                   .ownBackground = !group.bAutoBack[index],
                   .back1 = group.crBack1[index],
                   .back2 = group.crBack2[index]};
    if (field.id == Field::Last)
        AddTrendArrow(cell, trend, group);
    return cell;
}

}  // namespace tt::charts
