/*
 * Converts, merges and describes save sets, in which `lines[i]` and `groups[i]` belong to the same
 * instance. StoreSettings spreads the flat analysis_Paramete over a line and its lists, and
 * RestoreSettings puts it back. StoreInstance and SyncInstance carry instances from one set to
 * another. DescribeSaveSet numbers the parts for a document, using the same ForEachPart table as
 * StoreInstance, so a new list has to be entered there to be both merged and saved.
 */
#include "chartkernel/api/ParamSaveSet.h"

#include "frameworkapi/framework/SaveItems.h"

namespace tt::chartkernel {
namespace {

// Limits the saved lists, and also what RestoreSettings copies into the fixed arrays of parameters
// and pens.
constexpr std::size_t kMaxItems = 16;

/// Calls `visit(list, first saved id, personal bit, copied bit)` with each list of `VQKChartParam_Items`.
template <class Visit>
void ForEachPart(Visit visit)
{
    using Items = VQKChartParam_Items;
    // The ids are bases to which DescribeSaveSet adds the instance's index: the reference lines of
    // the third instance are item 62. The gap up to the next base must therefore hold all
    // instances, and the numbers must stay as they are for stored documents to be read.
    visit(&Items::params, 20, personal_part::Parameters, copied_part::Parameters);
    visit(&Items::colors, 40, personal_part::Colors, copied_part::Colors);
    visit(&Items::refLines, 60, personal_part::RefLines, copied_part::RefLines);
    visit(&Items::scales, 70, personal_part::Scale, copied_part::Scale);
    visit(&Items::signals, 100, personal_part::Signals, copied_part::Signals);
    visit(&Items::exts, 120, personal_part::Coordinates, copied_part::Coordinates);
}

/// Calls `visit(flag, bit)` with each of the flags that make up a personal mask.
template <class Settings, class Visit>
void ForEachPersonalFlag(Settings& settings, Visit visit)
{
    // The flags are passed as they are, not as copies, so StoreSettings can read them and
    // RestoreSettings can set them through the same list.
    visit(settings.m_cSaveFlag1, personal_part::Parameters);
    visit(settings.m_cTitleFlag, personal_part::Colors);
    visit(settings.m_cSaveFlag4, personal_part::Scale);
    visit(settings.m_RefLines.personal, personal_part::RefLines);
    visit(settings.m_cSignalFlag, personal_part::Signals);
    visit(settings.m_ScaleSet.personal, personal_part::Coordinates);
}

}  // namespace

// The fixed limits count in Fixed mode alone. Two items in mode All that differ in a leftover
// fixedTop, 10 and 20, are equal.
bool VQKChartParam_ScaleItem::operator==(const VQKChartParam_ScaleItem& other) const
{
    const auto settings = [](const VQKChartParam_ScaleItem& item) {
        return std::tie(item.rangeMode, item.logScale, item.scaleFlags, item.topMargin, item.bottomMargin,
                        item.symmetric, item.minuteBase);
    };
    return settings(*this) == settings(other) &&
           (rangeMode != RangeMode::Fixed || (fixedBottom == other.fixedBottom && fixedTop == other.fixedTop));
}

// Finds the position of the line with this order, which need not equal the order itself, or -1.
int VQKChartParam_SaveSet::FindInstance(int order) const
{
    const auto found = std::ranges::find(lines, order, &VQKChartParam_Line::order);
    return found == lines.end() ? -1 : static_cast<int>(found - lines.begin());
}

// Adds or updates the instance given by the first line of `incoming`. `skipped` holds personal
// bits of parts to leave out. Returns the index of the instance.
int VQKChartParam_SaveSet::StoreInstance(const VQKChartParam_SaveSet& incoming, std::uint8_t skipped)
{
    const VQKChartParam_Line line = incoming.lines.empty() ? VQKChartParam_Line{} : incoming.lines.front();
    static_cast<VQKChartParam_Head&>(*this) = incoming;
    int index = FindInstance(line.order);
    if (index < 0) {
        // Once kMaxInstances is reached the size stays the same, so the new instance takes the
        // place of the last one.
        lines.resize(std::min<std::size_t>(lines.size() + 1, kMaxInstances));
        index = static_cast<int>(lines.size()) - 1;
        // The slot may still hold lists of an earlier instance, which would otherwise mix with the
        // new ones.
        groups[index] = {};
    }
    lines[index] = line;
    // The mask says what this call is to copy and is no part of the stored state.
    lines[index].partMask = 0;
    ForEachPart([&](auto list, int, std::uint8_t personal, std::uint8_t copied) {
        // A zero partMask asks for all parts; otherwise a part needs its copied bit. An empty
        // incoming list never wipes a stored one.
        const bool wanted = !(skipped & personal) && (line.partMask == 0 || line.partMask & copied);
        if (wanted && !(incoming.groups[0].*list).empty())
            groups[index].*list = incoming.groups[0].*list;
    });
    return index;
}

// Does nothing if the source lacks the instance or this set has no lines.
void VQKChartParam_SaveSet::SyncInstance(const VQKChartParam_SaveSet& source, int order, bool colorsOnly)
{
    const int from = source.FindInstance(order);
    if (from < 0 || lines.empty())
        return;
    // If this set lacks the instance, its first line is used and takes over the order.
    const int to = std::max(FindInstance(order), 0);
    lines[to].order = source.lines[from].order;
    if (colorsOnly) {
        groups[to].colors = source.groups[from].colors;
    } else {
        // The full sync takes the line and the parameters but leaves the colours, which the other
        // branch copies. Scales, signals and the other lists stay in both cases.
        lines[to] = source.lines[from];
        groups[to].params = source.groups[from].params;
    }
}

void DescribeSaveSet(SaveItems& items, VQKChartParam_SaveSet& set)
{
    items.Item(1, static_cast<VQKChartParam_Head&>(set));
    // The lines come before the lists because the loop below takes its count from them.
    items.Item(10, set.lines, kMaxInstances);
    for (int i = 0; i < static_cast<int>(set.lines.size()); ++i)
        ForEachPart([&](auto list, int id, auto...) { items.Item(id + i, set.groups[i].*list, kMaxItems); });
}

void StoreSettings(const analysis_Paramete& settings, int parameters, int outputs, VQKChartParam_Line& line,
                   VQKChartParam_Items& items)
{
    // Fields that are not named, among them shownMask and personalMask, start from their defaults,
    // and the bits are then added with |=.
    line = {.priceBasis = settings.m_cPriceBasis,
            .order = settings.m_id.instance,
            .minLabelMask = settings.m_cMinLabelMask,
            .maxLabelMask = settings.m_cMaxLabelMask};
    ForEachPersonalFlag(settings, [&](std::uint8_t flag, std::uint8_t bit) { line.personalMask |= flag ? bit : 0; });

    items = {};
    // A definition may claim more parameters than the array holds, so the smaller number counts;
    // the same goes for outputs.
    for (int i = 0; i < std::min(parameters, formula::kMaxParameters); ++i)
        items.params.push_back(VQKChartParam_ParamItem::Of(settings.m_Param[i]));
    for (int i = 0; i < std::min(outputs, formula::kMaxLines); ++i) {
        line.shownMask |= settings.m_cLineShown[i] ? 1u << i : 0;
        items.colors.push_back({settings.m_nLineWidth[i], settings.m_nLineStyle[i], 0, settings.m_crLine[i]});
    }
    const analysis_RefLine& refs = settings.m_RefLines;
    for (int i = 0; i < reference_line::Count; ++i) {
        // showValues is one flag for all reference lines and is repeated in every item.
        items.refLines.push_back(
            {refs.showValues, refs.enabled[i], refs.widths[i], refs.styles[i], refs.values[i], refs.colors[i]});
    }
    // The values are given by position, and symmetric comes before minuteBase here, the reverse of
    // analysis_Scale in RestoreSettings.
    items.scales = {{settings.m_cRangeMode, settings.m_cLogScale, settings.m_cScaleFlags, settings.m_cTopMargin,
                     settings.m_cBottomMargin, settings.m_cSymmetric, settings.m_cMinuteBase, 0,
                     settings.m_fFixedBottom, settings.m_fFixedTop}};
    items.signals.push_back(settings);
    items.exts.push_back(settings.m_ScaleSet);
}

// The reverse of StoreSettings. A list that is empty leaves its part of `settings` unchanged, so
// the caller's values serve as defaults.
void RestoreSettings(const VQKChartParam_Line& line, const VQKChartParam_Items& items, analysis_Paramete& settings)
{
    settings.m_cPriceBasis = line.priceBasis;
    settings.m_cMinLabelMask = static_cast<std::uint8_t>(line.minLabelMask);
    settings.m_cMaxLabelMask = static_cast<std::uint8_t>(line.maxLabelMask);
    // The shift comes before the `&`: a mask of 5 gives 1, 0, 1 for the first three lines and 0
    // for the rest.
    for (int i = 0; i < formula::kMaxLines; ++i)
        settings.m_cLineShown[i] = line.shownMask >> i & 1;

    for (std::size_t i = 0; i < std::min(items.params.size(), kMaxItems); ++i)
        settings.m_Param[i] = items.params[i].Cell();
    for (std::size_t i = 0; i < std::min(items.colors.size(), kMaxItems); ++i) {
        settings.m_nLineWidth[i] = items.colors[i].width;
        settings.m_nLineStyle[i] = items.colors[i].style;
        settings.m_crLine[i] = items.colors[i].color;
    }
    analysis_RefLine& refs = settings.m_RefLines;
    // The smaller size counts, so a stored list that is too long cannot write past the arrays.
    for (std::size_t i = 0; i < std::min(items.refLines.size(), refs.values.size()); ++i) {
        const VQKChartParam_RefLineItem& item = items.refLines[i];
        // Each item sets the shared flag again, so the last one decides.
        refs.showValues = item.showValues;
        refs.enabled[i] = item.enabled;
        refs.widths[i] = item.width;
        refs.styles[i] = item.style;
        refs.values[i] = item.value;
        refs.colors[i] = item.color;
    }
    if (!items.scales.empty()) {
        const VQKChartParam_ScaleItem& item = items.scales.front();
        // A stored mode beyond All is replaced by Default.
        static_cast<analysis_Scale&>(settings) = {0,
                                                  item.rangeMode > RangeMode::All ? RangeMode::Default : item.rangeMode,
                                                  item.logScale,
                                                  item.scaleFlags,
                                                  item.topMargin,
                                                  item.bottomMargin,
                                                  item.minuteBase,
                                                  item.symmetric,
                                                  item.fixedBottom,
                                                  item.fixedTop};
    }
    if (!items.signals.empty())
        static_cast<analysis_Signal&>(settings) = items.signals.front();
    if (!items.exts.empty())
        settings.m_ScaleSet = items.exts.front();
    // This comes last because the assignments above replace whole structures, m_ScaleSet with its
    // personal flag among them, and would undo flags set earlier.
    ForEachPersonalFlag(settings, [&](std::uint8_t& flag, std::uint8_t bit) { flag = (line.personalMask & bit) != 0; });
}

}  // namespace tt::chartkernel
