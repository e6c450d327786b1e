/*
 * Keeps what a chart stores about its look and its indicators: colours, fonts, switches, one save
 * set for an indicator and period, and tag records that tie lines to a main line and pane. The two
 * Register methods bind these members to numbered blocks of a document. Settings in the old
 * layouts arrive in m_old; TransSaveParamete8_16 has to widen them before CompatibleTranslate
 * turns them into save sets. Reading, storing and syncing settings all look up sets through
 * FindKChartLineParam, and GetKChartLineParam falls back on the definition's defaults.
 */
#include "chartkernel/api/ChartParamete.h"

#include "chartkernel/parameters/Defaults.h"
#include "chartkernel/parameters/OldLayouts.h"
#include "formula/api/Catalogue.h"
#include "formula/api/IndicatorKeys.h"
#include "frameworkapi/framework/DataChannelCtrl.h"

namespace tt::chartkernel {
namespace {

using formula::IndicatorKey;

constexpr std::size_t kMaxRecords = 5120;
// SetTagID drops whatever follows the sixth line.
constexpr std::size_t kMaxTaggedLines = 6;

// These numbers identify blocks in saved documents, so a changed number loses the data stored
// under it. Entries without a number count on from the one before: Switches is 107 and OldColors
// 116, so a new entry in between would shift those after it.
enum Block : int {
    Tags = 103,
    DefaultColor,
    Fonts,
    Colors,
    Switches,
    OldEightParameters = 110,
    OldScales,
    OldRefLines,
    OldEightPens,
    OldSignals,
    OldParameters,
    OldColors,
    SaveSets = 200,
};

// Looks at the incoming set's first line and group, so the caller must have checked that it has a
// line.
bool HoldsInstance(const VQKChartParam_SaveSet& stored, const VQKChartParam_SaveSet& incoming)
{
    const int index = stored.FindInstance(incoming.lines[0].order);
    return index >= 0 && stored.lines[index] == incoming.lines[0] && stored.groups[index] == incoming.groups[0];
}

}  // namespace

// A look that is neither kLookWindows nor kLookYiLing gets the DOS colours.
CVQChartParamete::CVQChartParamete(int look) : m_look(look), m_old(std::make_unique<OldLayouts>())
{
    if (look == kLookWindows)
        InitilizeColor_WIN();
    else if (look == kLookYiLing)
        InitilizeColor_YL();
    else
        InitilizeColor_DOS();
}

// Delegates first, so that m_old exists when the assignment writes through it.
CVQChartParamete::CVQChartParamete(const CVQChartParamete& other) : CVQChartParamete(other.m_look)
{
    *this = other;
}

// Copies the contents of m_old, not the pointer, so that the two stores can translate their old
// records separately. m_scratch is left out, as it holds no more than the last fallback answer.
CVQChartParamete& CVQChartParamete::operator=(const CVQChartParamete& other)
{
    m_defaultColor = other.m_defaultColor;
    m_fonts = other.m_fonts;
    m_colors = other.m_colors;
    m_switches = other.m_switches;
    m_look = other.m_look;
    m_tags = other.m_tags;
    m_sets = other.m_sets;
    *m_old = *other.m_old;
    return *this;
}

// Defined here because unique_ptr needs the complete type OldLayouts to delete it.
CVQChartParamete::~CVQChartParamete() = default;

void CVQChartParamete::RegisterKLineSet(CVQDataChannelCtrl& channel)
{
    channel.RegisterSaveData(DefaultColor, m_defaultColor, SaveClass::Color);
    channel.RegisterSaveData(Fonts, m_fonts, SaveClass::Font);
    channel.RegisterSaveData(Colors, m_colors, SaveClass::Color);
    channel.RegisterSaveData(Switches, m_switches, SaveClass::Setting);
    channel.RegisterSaveDataAddress(Tags, m_tags, kMaxRecords, SaveClass::Setting);
}

// The old arrays are registered beside the new sets so that documents in either layout can be
// read.
void CVQChartParamete::RegisterKLineParamete(CVQDataChannelCtrl& channel)
{
    channel.RegisterSaveDataAddress(OldEightParameters, m_old->eightParameters, kMaxRecords);
    channel.RegisterSaveDataAddress(OldScales, m_old->scales, kMaxRecords);
    channel.RegisterSaveDataAddress(OldRefLines, m_old->refLines, kMaxRecords);
    channel.RegisterSaveDataAddress(OldEightPens, m_old->eightPens, kMaxRecords);
    channel.RegisterSaveDataAddress(OldSignals, m_old->signals, kMaxRecords);
    channel.RegisterSaveDataAddress(OldParameters, m_old->parameters, kMaxRecords);
    channel.RegisterSaveDataAddress(OldColors, m_old->colors, kMaxRecords);
    channel.RegisterSaveDataStruct(SaveSets, m_sets, kMaxRecords, DescribeSaveSet);
}

// Call this before CompatibleTranslate, which does not look at the records of eight and discards
// them when it resets m_old.
void CVQChartParamete::TransSaveParamete8_16()
{
    m_old->Widen();
}

bool CVQChartParamete::CompatibleTranslate()
{
    // Sets that are already there win: old records are then neither converted nor cleared.
    if (!m_sets.empty() || m_old->IsEmpty())
        return false;
    for (const analysis_ParameteSave& record : m_old->parameters) {
        const VQKChartParam_SaveSet set = m_old->ToSaveSet(record);
        // The period must match here, so a record for another period starts a set of its own,
        // while another instance of the same indicator and period joins the existing set. The 0
        // skips no part.
        const int index = FindKChartLineParam(set.Id(), set.period, true);
        (index < 0 ? m_sets.emplace_back() : m_sets[index]).StoreInstance(set, 0);
    }
    *m_old = {};
    // Tagged lines are renumbered by position, 1 for the first, 2 for the second, whatever
    // instance they were stored with.
    for (TagRecord& tag : m_tags) {
        tag.main.reserved[0] = 0;
        for (std::int8_t order = 1; VQPRICE_KCHARTLINEID & line : tag.lines)
            line.instance = order++;
    }
    return true;
}

// A set with the same period wins wherever it stands. Otherwise the earliest set of the indicator
// is returned, or -1 if `exact`. With sets for periods 5 and 7, asking for 9 gives the one for 5.
int CVQChartParamete::FindKChartLineParam(const VQPRICE_KCHARTLINEID& id, int period, bool exact) const
{
    int first = -1;
    for (int i = 0; i < static_cast<int>(m_sets.size()); ++i) {
        if (!m_sets[i].Id().SameIndicator(id))
            continue;
        if (m_sets[i].period == period)
            return i;
        if (first < 0 && !exact)
            first = i;
    }
    return first;
}

// The result points into m_sets or to m_scratch, so it holds no longer than until a set is added
// or the next fallback overwrites the scratch set.
const VQKChartParam_SaveSet* CVQChartParamete::GetKChartLineParam(const VQPRICE_KCHARTLINEID& id, int period)
{
    if (const int index = FindKChartLineParam(id, period); index >= 0)
        return &m_sets[index];
    // No defaults are made up for these keys, so callers must expect null.
    if (id.kind >= IndicatorKey::UserFormula)
        return nullptr;
    m_scratch = {{static_cast<std::int8_t>(period), {}, id.type, id.kind, id.guid}};
    FillDefaults(id.kind, m_scratch.lines.emplace_back(), m_scratch.groups[0]);
    return &m_scratch;
}

// Fills gaps and leaves stored values alone. Reference lines and exts are not filled.
void CVQChartParamete::FillDefaults(int key, VQKChartParam_Line& line, VQKChartParam_Items& items) const
{
    const formula::analysis_LineProperty& definition = *formula::get_KChartLineSysProperty(key);
    if (definition.key == IndicatorKey::Unknown)
        return;
    VQKChartParam_Line defaultLine;
    VQKChartParam_Items defaults;
    StoreSettings(DefaultSettings(definition, *this), definition.parameterCount, definition.lineCount, defaultLine,
                  defaults);
    // This has to come before the parameters are filled in: an empty list together with a zero
    // mask means that nothing was stored, whereas a zero mask beside stored parameters means that
    // the lines are hidden.
    if (items.params.empty() && line.shownMask == 0)
        line.shownMask = defaultLine.shownMask;
    const auto fill = [&](auto list) {
        if ((items.*list).empty())
            items.*list = defaults.*list;
    };
    fill(&VQKChartParam_Items::params);
    fill(&VQKChartParam_Items::colors);
    fill(&VQKChartParam_Items::scales);
    fill(&VQKChartParam_Items::signals);
}

bool CVQChartParamete::PutKChartLineParam(const VQKChartParam_SaveSet& set)
{
    if (set.lines.empty())
        return false;
    const int exact = FindKChartLineParam(set.Id(), set.period, true);
    // Without a set for this period, a lookup would fall back on `other`. If that already holds
    // the same line and settings, a copy would change nothing, so none is stored.
    if (exact < 0) {
        const int other = FindKChartLineParam(set.Id(), set.period);
        if (other >= 0 && HoldsInstance(m_sets[other], set))
            return false;
    }
    VQKChartParam_SaveSet& target = exact < 0 ? m_sets.emplace_back() : m_sets[exact];
    // Parts marked personal are not copied into the shared set, and the mask is then cleared
    // because what was stored is shared.
    const int instance = target.StoreInstance(set, set.lines[0].personalMask);
    target.lines[instance].personalMask = 0;
    return true;
}

// Changes sets that exist for other periods and creates none. The source must match the period
// exactly, or another period's settings would be spread.
void CVQChartParamete::SynKChartLineParam(const VQPRICE_KCHARTLINEID& id, int period, bool colorsOnly)
{
    const int source = FindKChartLineParam(id, period, true);
    if (source < 0)
        return;
    for (VQKChartParam_SaveSet& set : m_sets) {
        if (set.period != period && set.Id().SameIndicator(id))
            set.SyncInstance(m_sets[source], id.instance, colorsOnly);
    }
}

// Resets colours alone; widths, styles and parameters stay. An empty colour list stays empty,
// since the loop is bounded by its size.
void CVQChartParamete::SetKChartLineToDefault()
{
    for (VQKChartParam_SaveSet& set : m_sets) {
        const LinePens pens = DefaultSettings(*formula::get_KChartLineSysProperty(set.key), *this);
        for (VQKChartParam_Items& group : set.groups) {
            for (std::size_t i = 0; i < std::min(group.colors.size(), pens.m_crLine.size()); ++i)
                group.colors[i].color = pens.m_crLine[i];
        }
    }
}

// The instance of a record's main line holds the pane number. The GUID counts for user formulas
// and chart-owned lines; other indicators are told apart by kind and type.
bool CVQChartParamete::TagRecord::Matches(const VQPRICE_KCHARTLINEID& id, int pane) const
{
    const bool hasGuid = id.kind >= IndicatorKey::UserFormula || id.kind == IndicatorKey::ChartOwned;
    return main.kind == id.kind && main.type == id.type && main.instance == pane && (!hasGuid || main.guid == id.guid);
}

void CVQChartParamete::SetTagID(const VQPRICE_KCHARTLINEID& main, int pane, std::span<const VQPRICE_KCHARTLINEID> lines)
{
    // Erasing first keeps one record for a main line and pane. Passing no valid line therefore
    // deletes the tag.
    std::erase_if(m_tags, [&](const TagRecord& tag) { return tag.Matches(main, pane); });
    TagRecord tag{{main.kind, main.guid, main.type, static_cast<std::int8_t>(pane)}, {}};
    // Copying ends at the first invalid id: A, B, invalid, C stores A and B. The slots left over
    // mark the end for GetTagID.
    std::ranges::copy(lines | std::views::take(kMaxTaggedLines) | std::views::take_while(IsValidLineId),
                      tag.lines.begin());
    if (IsValidLineId(tag.lines[0]))
        m_tags.push_back(tag);
}

std::vector<VQPRICE_KCHARTLINEID> CVQChartParamete::GetTagID(const VQPRICE_KCHARTLINEID& main, int pane) const
{
    const auto tag = std::ranges::find_if(m_tags, [&](const TagRecord& record) { return record.Matches(main, pane); });
    if (tag == m_tags.end())
        return {};
    return {tag->lines.begin(), std::ranges::find_if_not(tag->lines, IsValidLineId)};
}

}  // namespace tt::chartkernel
