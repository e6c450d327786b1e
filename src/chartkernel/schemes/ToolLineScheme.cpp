/*
 * Holds the drawings made on charts, and a default look for each kind of drawing. Drawings are
 * shared pointers, so NewToolLine and the drawing lookups give out the scheme's own records, which
 * stay alive for their holders after removal. The tree has one node for each place, meaning
 * market, code, period, line name and pane, and DrawingsOf and DeleteEntry turn a node back into
 * its drawings. Defaults live in a separate list that DeleteAllItems leaves alone.
 */
#include "chartkernel/schemes/ToolLineScheme.h"

#include "base/Format.h"

namespace tt::chartkernel {
namespace {

constexpr std::size_t kMostItems = 16;
constexpr std::size_t kMostDefaults = 1024;

void DescribeDrawing(SaveItems& items, VQKChartToolLine_Set& record)
{
    // The head has to come first, because on reading its class decides what item 2 is read into.
    items.Item(1, static_cast<DrawingHead&>(record));
    if (record.cClass == DrawingClass::Mark)
        items.Item(2, record.mark);
    else if (record.cClass == DrawingClass::FreePen)
        items.Item(2, record.pen);
    else
        items.Item(2, record.anchors);
    items.Item(3, record.items, kMostItems);
    items.Item(4, record.points);
    items.Item(5, record.strText);
    items.Item(6, record.dwMapPeriods);
    items.Item(7, static_cast<PeriodSwitches&>(record));
}

auto KindOf(const VQKChartToolLine_Set& record)
{
    return std::pair(record.nToolKind, record.cSubKind);
}

// These five fields must stay the ones that CreateStockTree groups by; otherwise deleting a node
// would remove more or fewer drawings than it stands for.
bool BelongsTo(const VQKChartToolLine_Set& record, const SchemeNode& node)
{
    return record.szCode == node.entry->code && record.szMarket == node.entry->market &&
           record.cDateType == node.entry->period && record.szLineName == node.lineName && record.cPane == node.pane;
}

}  // namespace

void CPimChartToolLine::OnInitVQDocument()
{
    SchemeDocument::OnInitVQDocument();
    RegisterSaveDataStruct(2, m_drawings, kMaxSchemeRecords, [](SaveItems& items, DrawingRecord& record) {
        // A record that is being read can start as a null pointer and then needs an object to read
        // into.
        if (!record)
            record = std::make_shared<VQKChartToolLine_Set>();
        DescribeDrawing(items, *record);
    });
    RegisterSaveDataStruct(3, m_defaults, kMostDefaults, DescribeDrawing);
}

DrawingRecord CPimChartToolLine::NewToolLine(const DrawingPlace& place, DrawingClass drawingClass, int kind)
{
    // The period is narrowed to 8 signed bits and the pane to 8 unsigned ones, so both must fit.
    auto record =
        std::make_shared<VQKChartToolLine_Set>(DrawingHead{.szMarket = place.market,
                                                           .szCode = place.code,
                                                           .cDateType = static_cast<std::int8_t>(place.period),
                                                           .szLineName = place.lineName,
                                                           .cPane = static_cast<std::uint8_t>(place.pane),
                                                           .cClass = drawingClass,
                                                           .cLineType = place.line.type,
                                                           .nLineKind = place.line.kind,
                                                           .guidLine = place.line.guid,
                                                           .nToolKind = kind});
    if (drawingClass == DrawingClass::Mark)
        InitilizeMark(*record);
    else if (drawingClass == DrawingClass::FreePen)
        InitilizeFreeMark(*record);
    else
        InitilizeToolLine(*record);
    // Set after the initialiser, so a new drawing is shown whatever flags that left.
    record->dwFlags |= DrawingFlag::Shown;
    m_drawings.push_back(record);
    EntriesChanged(NodeOf(*record));
    return record;
}

void CPimChartToolLine::DeleteToolLine(const VQKChartToolLine_Set& record)
{
    // Compared by address, so an equal copy removes nothing. If the scheme held the last pointer,
    // the argument is destroyed here and must not be read afterwards.
    if (std::erase_if(m_drawings, [&](const DrawingRecord& each) { return each.get() == &record; }) != 0)
        EntriesChanged();
}

std::vector<DrawingRecord> CPimChartToolLine::GetKChartToolLineData(std::string_view code, std::string_view market,
                                                                    int period) const
{
    // Converted once, so that the comparison uses the code in its stored form. For the period,
    // ShowsIn decides below, not a comparison with cDateType.
    const FixedText<8> storedCode = code;
    std::vector<DrawingRecord> shown;
    std::ranges::copy_if(m_drawings, std::back_inserter(shown), [&](const DrawingRecord& record) {
        return record->szCode == storedCode && record->szMarket == market && record->ShowsIn(period);
    });
    return shown;
}

std::vector<DrawingRecord> CPimChartToolLine::DrawingsOf(const SchemeNode& node) const
{
    std::vector<DrawingRecord> drawings;
    std::ranges::copy_if(m_drawings, std::back_inserter(drawings),
                         [&](const DrawingRecord& record) { return BelongsTo(*record, node); });
    return drawings;
}

bool CPimChartToolLine::GetDefaultSet(VQKChartToolLine_Set& record) const
{
    const auto found = std::ranges::find(m_defaults, KindOf(record), KindOf);
    if (found == m_defaults.end())
        return false;
    // The drawing's place, class and kind must survive, so the head is saved, given the default's
    // flags and style, and written back once the whole record has been overwritten. A default
    // stored as locked and hidden still yields an unlocked, shown drawing.
    DrawingHead head = record;
    head.dwFlags = (found->dwFlags & ~DrawingFlag::Locked) | DrawingFlag::Shown;
    head.drawStyle = found->drawStyle;
    // Taken out before the overwrite, since stored defaults have their points cleared.
    std::vector<PenPoint> points = std::move(record.points);
    record = *found;
    static_cast<DrawingHead&>(record) = head;
    record.points = std::move(points);
    return true;
}

void CPimChartToolLine::SetDefaultSet(const VQKChartToolLine_Set& record)
{
    // Erasing first keeps a single default for each pair that KindOf returns.
    std::erase_if(m_defaults, [&](const VQKChartToolLine_Set& each) { return KindOf(each) == KindOf(record); });
    m_defaults.emplace_back(record).points.clear();
    // The tree does not list defaults, so EntriesChanged is not called.
    SetModifiedFlag();
}

SchemeNode CPimChartToolLine::NodeOf(const VQKChartToolLine_Set& record) const
{
    return {
        Format("%s-%s", InstrumentText(record.szCode, record.szMarket, record.cDateType), record.szLineName),
        Entry(record.szCode, record.szMarket, record.cDateType, {record.nLineKind, record.guidLine, record.cLineType}),
        record.cPane, record.szLineName.str()};
}

std::vector<SchemeNode> CPimChartToolLine::CreateStockTree() const
{
    // The set holds views of the records' texts, so m_drawings must not change while it is in use.
    // Inserting succeeds only for a new place: three drawings on one pane and one on another give
    // two nodes.
    std::set<std::tuple<std::string_view, std::string_view, int, std::string_view, int>> places;
    std::vector<SchemeNode> nodes;
    for (const DrawingRecord& record : m_drawings)
        if (places.emplace(record->szMarket, record->szCode, record->cDateType, record->szLineName, record->cPane)
                .second)
            nodes.push_back(NodeOf(*record));
    SortByInstrument(nodes);
    return nodes;
}

void CPimChartToolLine::DeleteEntry(const SchemeNode& node)
{
    std::erase_if(m_drawings, [&](const DrawingRecord& record) { return BelongsTo(*record, node); });
    EntriesChanged();
}

void CPimChartToolLine::DeleteAllItems()
{
    m_drawings.clear();
    EntriesChanged();
}

}  // namespace tt::chartkernel
