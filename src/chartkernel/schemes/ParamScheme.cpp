/*
 * Keeps indicator settings in two arrays: general sets, told apart by indicator and period, and
 * personal ones, told apart by instrument as well. Look-ups and changes find their record through
 * `FindItem0` or `FindItem`; changes other than recolouring end in `EntriesChanged`, which also
 * refreshes the tree. Within a set, `lines[i]` and `groups[i]` describe the same instance and must
 * move together. A line's `personalMask` tells which parts an instrument keeps for itself.
 */
#include "chartkernel/schemes/ParamScheme.h"

#include "base/Format.h"
#include "formula/api/Catalogue.h"

namespace tt::chartkernel {
namespace {

/// Personal parameters bring their pens with them.
std::uint8_t WithPens(std::uint8_t parts)
{
    return parts & personal_part::Parameters ? parts | personal_part::Colors : parts;
}

// Callers pass the complement of the parts that they want to keep.
void DropParts(VQKChartParam_Items& items, std::uint8_t parts)
{
    const auto drop = [parts](std::uint8_t part, auto& list) {
        if (parts & part)
            list.clear();
    };
    drop(personal_part::Parameters, items.params);
    drop(personal_part::Colors, items.colors);
    drop(personal_part::Scale, items.scales);
    drop(personal_part::RefLines, items.refLines);
    drop(personal_part::Signals, items.signals);
    drop(personal_part::Coordinates, items.exts);
}

// `lines` shrinks, but `groups` keeps its length: later groups move down and the last one is
// reset. Removing index 1 from A, B, C, D leaves A, C, D and an empty group.
void RemoveInstance(VQKChartParam_SaveSet& set, int index)
{
    set.lines.erase(set.lines.begin() + index);
    std::shift_left(set.groups.begin() + index, set.groups.end(), 1);
    set.groups.back() = {};
}

std::string ParameterText(const VQKChartParam_ParamItem& item, formula::ValueKind kind)
{
    constexpr std::string_view markets[] = {"SZ", "SH", "PT", "MI", "SP", "HK", "CF"};
    const formula::ValueCell cell = item.Cell();
    if (kind == formula::ValueKind::Number)
        return Format("%g", cell.Double());
    if (std::ranges::any_of(markets, [&](auto market) { return StartsWithNoCase(cell.Text(), market); }))
        return Format("\"%s\"", cell.Text());
    return std::to_string(cell.Int());
}

/// "MA(5,10,20)".
std::string InstanceText(const VQKChartParam_SaveSet& set, std::size_t instance)
{
    const auto defined = formula::get_KChartLineProperty(set.key, set.guid, set.type).parameters;
    std::vector<std::string> values;
    // Stored values beyond the formula's parameter count are ignored. `values.size()` is the index
    // of the item at hand, as the push follows the read: 2 for the third item.
    for (const VQKChartParam_ParamItem& item : set.groups[instance].params | std::views::take(defined.size()))
        values.push_back(ParameterText(item, defined[values.size()].kind));
    return values.empty() ? set.name.str() : Format("%s(%s)", set.name, Join(values, ","));
}

}  // namespace

void CPimChartParam::OnInitVQDocument()
{
    SchemeDocument::OnInitVQDocument();
    RegisterSaveDataStruct(2, m_personal, kMaxSchemeRecords, [](SaveItems& items, VQKChartParam_Set& record) {
        items.Item(1, record.instrument);
        items.Record(2, record.set, DescribeSaveSet);
    });
    RegisterSaveDataStruct(3, m_general, kMaxSchemeRecords, DescribeSaveSet);
}

// An exact period match wins wherever it stands; otherwise the indicator's first set serves,
// unless `exact` forbids it. With sets for periods 5 and 8 at indexes 1 and 4, period 8 gives 4,
// and period 9 gives 1, or -1 when exact.
int CPimChartParam::FindItem0(const VQPRICE_KCHARTLINEID& id, int period, bool exact) const
{
    int first = -1;
    for (int index = 0; index < std::ssize(m_general); ++index) {
        const VQKChartParam_SaveSet& set = m_general[index];
        if (set.lines.empty() || !set.Id().SameIndicator(id))
            continue;
        if (set.period == period)
            return index;
        if (first < 0 && !exact)
            first = index;
    }
    return first;
}

int CPimChartParam::FindItem(const SchemeInstrument& instrument, const VQPRICE_KCHARTLINEID& id, int period) const
{
    const auto found = std::ranges::find_if(m_personal, [&](const VQKChartParam_Set& record) {
        return record.set.period == period && record.set.Id().SameIndicator(id) && record.instrument == instrument;
    });
    return found == m_personal.end() ? -1 : static_cast<int>(found - m_personal.begin());
}

const VQKChartParam_SaveSet* CPimChartParam::GetKChartLineParam0(const VQPRICE_KCHARTLINEID& id, int period) const
{
    const int index = FindItem0(id, period, false);
    return index < 0 ? nullptr : &m_general[index];
}

const VQKChartParam_SaveSet* CPimChartParam::GetKChartLineParam1(const SchemeInstrument& instrument,
                                                                 const VQPRICE_KCHARTLINEID& id, int period) const
{
    const int index = FindItem(instrument, id, period);
    return index < 0 ? nullptr : &m_personal[index].set;
}

bool CPimChartParam::PutKChartLineParam0(const VQKChartParam_SaveSet& set)
{
    if (set.lines.empty())
        return false;
    const VQKChartParam_Line& line = set.lines.front();
    const int index = FindItem0(set.Id(), set.period, true);
    // Without a set for this period, look-ups fall back to another period's. If that one holds an
    // equal instance, nothing is stored and the period goes on following it.
    if (const VQKChartParam_SaveSet* other = index < 0 ? GetKChartLineParam0(set.Id(), set.period) : nullptr) {
        const int instance = other->FindInstance(line.order);
        if (instance >= 0 && other->lines[instance] == line && other->groups[instance] == set.groups.front())
            return false;
    }

    VQKChartParam_SaveSet& stored = index < 0 ? m_general.emplace_back() : m_general[index];
    VQKChartParam_Line& storedLine = stored.lines[stored.StoreInstance(set, line.personalMask)];
    // A general instance has no personal parts, so no mask bit may remain on it.
    storedLine.personalMask = storedLine.partMask = 0;
    EntriesChanged(GeneralNode(stored));
    return true;
}

void CPimChartParam::PutKChartLineParam1(const SchemeInstrument& instrument, const VQKChartParam_SaveSet& set)
{
    if (set.lines.empty())
        return;
    const VQKChartParam_Line& line = set.lines.front();
    if (line.personalMask == 0) {
        ClearSpecialKChartLineParam(instrument, {set.key, set.guid, set.type, line.order}, set.period, 0xFF);
        return;
    }

    const int index = FindItem(instrument, set.Id(), set.period);
    VQKChartParam_Set& record = index < 0 ? m_personal.emplace_back(VQKChartParam_Set{instrument}) : m_personal[index];
    // The parts that stay general. Personal parameters pull the pens in, so the Colors bit is
    // absent here even when only Parameters is in the line's mask.
    const std::uint8_t general = ~WithPens(line.personalMask);
    const int instance = record.set.StoreInstance(set, general);
    // The mask is stored as given, without the pens that `WithPens` adds.
    record.set.lines[instance].personalMask = line.personalMask;
    DropParts(record.set.groups[instance], general);
    EntriesChanged(PersonalNode(record));
}

void CPimChartParam::ClearSpecialKChartLineParam(const SchemeInstrument& instrument, const VQPRICE_KCHARTLINEID& id,
                                                 int period, std::uint8_t parts)
{
    const int index = FindItem(instrument, id, period);
    const int instance = index < 0 ? -1 : m_personal[index].set.FindInstance(id.instance);
    if (instance < 0)
        return;

    VQKChartParam_SaveSet& set = m_personal[index].set;
    std::uint8_t& kept = set.lines[instance].personalMask;
    kept &= ~parts;
    // If Colors is cleared while Parameters stays, the mask loses the bit but the pens survive,
    // because `WithPens` adds them again. With nothing kept, all six lists are emptied.
    DropParts(set.groups[instance], ~WithPens(kept));
    // `kept` refers into `lines`, so it must not be read after this removal; likewise `set` ends
    // with the record erased below.
    if (kept == 0)
        RemoveInstance(set, instance);
    if (set.lines.empty())
        m_personal.erase(m_personal.begin() + index);
    EntriesChanged();
}

void CPimChartParam::SynKChartLineParam(const VQPRICE_KCHARTLINEID& id, int period, bool colorsOnly)
{
    const int source = FindItem0(id, period, true);
    if (source < 0)
        return;
    // Sets are updated, not created, so the array keeps its size and `m_general[source]` stays
    // valid throughout.
    for (VQKChartParam_SaveSet& set : m_general)
        if (set.period != period && !set.lines.empty() && set.Id().SameIndicator(id))
            set.SyncInstance(m_general[source], id.instance, colorsOnly);
    EntriesChanged();
}

void CPimChartParam::SetKChartLineToDefault(const analysis_SetColor& colors)
{
    // The shorter list sets the limit: with 8 default colours and 10 outputs, the last two keep
    // theirs.
    for (VQKChartParam_SaveSet& set : m_general)
        for (VQKChartParam_Items& items : set.groups)
            for (std::size_t i = 0; i < std::min(items.colors.size(), colors.pens.m_crLine.size()); ++i)
                items.colors[i].color = colors.pens.m_crLine[i];
    // Node texts show no colours, so the tree needs no rebuild.
    SetModifiedFlag();
}

// Instance 0 is the entry itself. Further ones hang below it without an entry of their own, so
// they cannot be deleted singly.
SchemeNode CPimChartParam::GeneralNode(const VQKChartParam_SaveSet& set) const
{
    SchemeNode node{InstanceText(set, 0), Entry({}, {}, set.period, set.Id())};
    for (std::size_t instance = 1; instance < set.lines.size(); ++instance)
        node.children.push_back({InstanceText(set, instance)});
    return node;
}

SchemeNode CPimChartParam::PersonalNode(const VQKChartParam_Set& record) const
{
    // The struct holds the market first, whereas `InstrumentText` and `Entry` take the code first.
    const auto& [market, code] = record.instrument;
    return {Format("%s-%s", InstrumentText(code, market, record.set.period), record.set.name),
            Entry(code, market, record.set.period, record.set.Id())};
}

std::vector<SchemeNode> CPimChartParam::CreateStockTree() const
{
    std::map<int, std::vector<SchemeNode>> periods;
    for (const VQKChartParam_SaveSet& set : m_general)
        periods[set.period].push_back(GeneralNode(set));

    std::vector<SchemeNode> nodes;
    for (auto& [period, sets] : periods) {
        std::ranges::sort(sets, {}, &SchemeNode::text);
        nodes.push_back({.text = PeriodText(period), .children = std::move(sets)});
    }
    for (const VQKChartParam_Set& record : m_personal)
        nodes.push_back(PersonalNode(record));
    // The period headings stand first, in the map's ascending order, and must stay out of this
    // sort, which dereferences `entry`. With 3 headings and 5 personal nodes it orders indexes 3
    // to 7.
    SortByInstrument(std::span(nodes).subspan(periods.size()));
    return nodes;
}

// The node must have an entry; its `personal` flag picks the array. The whole set goes, with all
// its instances.
void CPimChartParam::DeleteEntry(const SchemeNode& node)
{
    const VQLPARAM_KCHARTSCHEMES& entry = *node.entry;
    const auto isEntry = [&](const VQKChartParam_SaveSet& set) {
        return set.period == entry.period && set.Id().SameIndicator(entry.line);
    };
    if (entry.personal) {
        const SchemeInstrument instrument{entry.market, entry.code};
        std::erase_if(m_personal,
                      [&](const auto& record) { return record.instrument == instrument && isEntry(record.set); });
    } else {
        std::erase_if(m_general, isEntry);
    }
    EntriesChanged();
}

void CPimChartParam::DeleteAllItems()
{
    m_general.clear();
    m_personal.clear();
    EntriesChanged();
}

}  // namespace tt::chartkernel
