/*
 * Turns indicator settings from the old layouts, with a separate array for each kind, into save
 * sets. Widen first converts records of eight parameters or pens into records of sixteen.
 * ToSaveSet then takes one parameter record, finds the pens, scale, reference lines and signal
 * whose head matches, and joins them into a set with one instance.
 */
#include "chartkernel/parameters/OldLayouts.h"

#include "formula/api/Catalogue.h"
#include "formula/api/IndicatorKeys.h"

namespace tt::chartkernel {
namespace {

// How many parameters and outputs are kept for an indicator whose definition is unknown.
constexpr int kOldCount = 8;

analysis_JSParam Widened(const EightParameters& old)
{
    analysis_JSParam wide{old.personal, old.minLabelMask, old.maxLabelMask, old.priceBasis};
    std::ranges::copy(old.shown, wide.m_cLineShown.begin());
    // The first line is shown whatever the old record says.
    wide.m_cLineShown[0] = 1;
    // A leading 1 was the period of the unsmoothed line, which is no parameter any more.
    const int dropped = old.values[0].Int() == 1 ? 1 : 0;
    // Values 1, 5, 10, 20 become 5, 10, 20, while 5, 10, 20 stay as they are. Places that are not
    // filled keep their defaults.
    std::ranges::copy(old.values | std::views::drop(dropped), wide.m_Param.begin());
    return wide;
}

analysis_SetColor Widened(const EightPens& old)
{
    analysis_SetColor wide;
    // The old head has the same bytes as the fields before `pens`, and its size is the offset of
    // `pens`, so the copy stops short of them. Moving those fields would break the reading of old
    // documents.
    std::memcpy(static_cast<void*>(&wide), old.head.data(), old.head.size());
    // Pens from the ninth on keep their defaults.
    std::ranges::copy(old.colors, wide.pens.m_crLine.begin());
    std::ranges::copy(old.widths, wide.pens.m_nLineWidth.begin());
    std::ranges::copy(old.styles, wide.pens.m_nLineStyle.begin());
    // The band's width and the price's place in it do not belong on a price scale.
    if (wide.key == formula::IndicatorKey::Bollinger)
        wide.pens.m_nLineStyle[3] = wide.pens.m_nLineStyle[4] = static_cast<std::uint8_t>(formula::DrawStyle::NoDraw);
    return wide;
}

// Pen records hold these fields directly rather than in a head; the two overloads let FindOfLine
// treat both kinds alike.
OldHead HeadOf(const analysis_SetColor& record)
{
    return {record.key, record.guid, record.type, record.subKind, record.order, record.period};
}

template <class Setting>
OldHead HeadOf(const OldRecord<Setting>& record)
{
    return record.head;
}

// Ignores subKind by giving the copied head that of the line; all other fields must match. The
// first match is returned as a pointer into the vector, or null.
template <class Record>
const Record* FindOfLine(const std::vector<Record>& records, const OldHead& line)
{
    const auto found = std::ranges::find_if(records, [&](const Record& record) {
        OldHead head = HeadOf(record);
        head.subKind = line.subKind;
        return head == line;
    });
    return found == records.end() ? nullptr : &*found;
}

}  // namespace

// The arrays of eight do not count, so the answer is meaningful after Widen.
bool OldLayouts::IsEmpty() const
{
    return parameters.empty() && colors.empty() && scales.empty() && refLines.empty() && signals.empty();
}

void OldLayouts::Widen()
{
    if (parameters.empty()) {
        for (const auto& [head, setting] : eightParameters) {
            // Among records with the same head the first one is kept.
            if (std::ranges::count(parameters, head, &analysis_ParameteSave::head) == 0)
                parameters.push_back({head, Widened(setting)});
        }
    }
    if (colors.empty()) {
        for (const EightPens& old : eightPens) {
            const analysis_SetColor wide = Widened(old);
            // For pens the last one wins, and the period is disregarded: `earlier` is a copy, so
            // its period can be set equal for the comparison without changing the stored record.
            std::erase_if(colors, [&](analysis_SetColor earlier) {
                earlier.period = wide.period;
                return HeadOf(earlier) == HeadOf(wide);
            });
            if (IsValidLineId({wide.key}))
                colors.push_back(wide);
        }
    }
    // Cleared even if wide records were already there, so a second call finds nothing to do.
    eightParameters.clear();
    eightPens.clear();
}

VQKChartParam_SaveSet OldLayouts::ToSaveSet(const analysis_ParameteSave& record) const
{
    const OldHead& head = record.head;
    const auto* pens = FindOfLine(colors, head);
    const auto* scale = FindOfLine(scales, head);
    const auto* refs = FindOfLine(refLines, head);
    const auto* signal = FindOfLine(signals, head);
    // Kinds without a record are filled with defaults for now, because StoreSettings needs a
    // complete structure.
    const analysis_Paramete settings{pens ? pens->pens : LinePens{},
                                     scale ? scale->setting : analysis_Scale{},
                                     record.setting,
                                     signal ? signal->setting : analysis_Signal{},
                                     {head.key, head.guid, head.type, head.order},
                                     0,
                                     refs ? refs->setting : analysis_RefLine{}};

    const formula::analysis_LineProperty& definition = *formula::get_KChartLineSysProperty(head.key);
    const bool known = definition.key != formula::IndicatorKey::Unknown;
    VQKChartParam_SaveSet set{{head.period, known ? definition.title.view() : "", head.type, head.key, head.guid}};
    VQKChartParam_Items& items = set.groups[0];
    StoreSettings(settings, known ? definition.parameterCount : kOldCount, known ? definition.lineCount : kOldCount,
                  set.lines.emplace_back(), items);
    set.lines[0].personalMask = 0;

    // Empties the lists that came from those defaults, so that they do not pass for settings
    // somebody stored.
    const auto keepIf = [](const void* stored, auto& list) { list.resize(stored ? list.size() : 0); };
    keepIf(pens, items.colors);
    keepIf(scale, items.scales);
    keepIf(refs, items.refLines);
    keepIf(signal, items.signals);
    // The old layouts have no record for this part, so what StoreSettings put there is a default
    // too.
    items.exts.clear();
    return set;
}

}  // namespace tt::chartkernel
