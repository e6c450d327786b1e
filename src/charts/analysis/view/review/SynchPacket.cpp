/*
 * Turns the state of a review view into bytes and back. A packet is the head, then the list state,
 * a reserved block and the chart layout, each present only if the head gives it a length; encoder
 * and decoder must keep this order. The decoder checks the lengths before it copies a record. The
 * remaining functions move list state between records and find a bar by its date and time.
 */
#include "charts/analysis/view/review/SynchPacket.h"

#include <cstring>
#include <type_traits>

namespace tt::charts {
namespace {

// Append and Take copy these records as raw bytes, which is valid only for trivially copyable
// types.
static_assert(std::is_trivially_copyable_v<VQSYNCH_LISTSTATE> && std::is_trivially_copyable_v<VQSYNCH_KCHARTLAYOUT>);

bool SameOrder(const ListOrder& a, const ListOrder& b)
{
    return a.dayPeriod == b.dayPeriod && a.mode == b.mode && a.direction == b.direction && a.field == b.field &&
           a.fieldId == b.fieldId && a.subIndex == b.subIndex;
}

template <class Record>
void Append(std::vector<std::uint8_t>& bytes, const Record& record)
{
    const auto* begin = reinterpret_cast<const std::uint8_t*>(&record);
    bytes.insert(bytes.end(), begin, begin + sizeof(Record));
}

/// Reads a section of exactly its record's size at `offset`, which moves past it.
template <class Record>
bool Take(std::span<const std::uint8_t> bytes, std::size_t& offset, std::int32_t length, std::optional<Record>& to)
{
    // A section that is left out is no error: `to` stays empty and the offset does not move.
    if (length == 0)
        return true;
    // The offset is tested before the subtraction, which is unsigned and would wrap. A packet of
    // 96 bytes with a reserved length of 12 puts the offset at 108, and 96 - 108 would come out as
    // a huge number.
    if (length != static_cast<std::int32_t>(sizeof(Record)) || offset > bytes.size() ||
        bytes.size() - offset < sizeof(Record))
        return false;
    Record record;
    // The section may start at an address that does not suit the record's alignment, so it is
    // copied and not read in place.
    std::memcpy(&record, bytes.data() + offset, sizeof(Record));
    offset += sizeof(Record);
    to = record;
    return true;
}

}  // namespace

bool VQSYNCH_LISTSTATE::operator==(const VQSYNCH_LISTSTATE& other) const
{
    // Compares the fields one by one and the stock by its text, so `reserved` plays no part.
    return classType == other.classType && listKind == other.listKind && minutePeriod == other.minutePeriod &&
           classLabelMark == other.classLabelMark && SameOrder(order, other.order) &&
           cursorStock.code.view() == other.cursorStock.code.view() &&
           cursorStock.market.view() == other.cursorStock.market.view();
}

std::vector<std::uint8_t> EncodeSynchPacket(const VQSYNCH_HEAD& head, const VQSYNCH_LISTSTATE& list,
                                            const VQSYNCH_KCHARTLAYOUT& layout)
{
    std::vector<std::uint8_t> bytes;
    Append(bytes, head);
    // The length acts only as a switch here: the whole record is written, so the caller must set
    // exactly its size or Take rejects the section.
    if (head.listLength > 0)
        Append(bytes, list);
    if (head.reservedLength > 0)
        bytes.resize(bytes.size() + static_cast<std::size_t>(head.reservedLength));
    if (head.layoutLength > 0)
        Append(bytes, layout);
    return bytes;
}

std::optional<SynchPacket> DecodeSynchPacket(std::span<const std::uint8_t> bytes)
{
    constexpr std::int32_t kReservedLength = 12;
    SynchPacket packet;
    if (bytes.size() < sizeof(VQSYNCH_HEAD))
        return std::nullopt;
    std::memcpy(&packet.head, bytes.data(), sizeof(VQSYNCH_HEAD));
    const VQSYNCH_HEAD& head = packet.head;
    // Refuses a head of another size, whose later fields would be read from the wrong places.
    if (head.headLength != static_cast<std::int32_t>(sizeof(VQSYNCH_HEAD)))
        return std::nullopt;
    packet.head.code = head.code.view();
    packet.head.market = head.market.view();

    std::size_t offset = sizeof(VQSYNCH_HEAD);
    if (!Take(bytes, offset, head.listLength, packet.list))
        return std::nullopt;
    if (head.reservedLength != 0 && head.reservedLength != kReservedLength)
        return std::nullopt;
    // The reserved block is stepped over and its content ignored.
    offset += static_cast<std::size_t>(head.reservedLength);
    if (!Take(bytes, offset, head.layoutLength, packet.layout))
        return std::nullopt;
    return packet;
}

VQSYNCH_LISTSTATE ListStateOf(const winInformation& list)
{
    return {.classType = list.classType,
            .listKind = list.listKind,
            .minutePeriod = list.minutePeriod,
            .classLabelMark = list.classLabelMark,
            .order = list.order(),
            .cursorStock = list.cursorStock};
}

void ApplyListState(const VQSYNCH_LISTSTATE& state, winInformation& list)
{
    // A kind of list that this view does not know shows today's.
    list.listKind = state.listKind == ListKind::PastDay ? ListKind::PastDay : ListKind::Today;
    list.minutePeriod = state.minutePeriod;
    list.classLabelMark = state.classLabelMark != 0;
    list.order() = state.order;
    list.cursorStock = state.cursorStock;
}

int FindBarByDateTime(int date, int time, bool dateOnly, std::span<const analysisdata> bars)
{
    const int count = static_cast<int>(bars.size());
    if (count < 1)
        return count - 1;
    int found = count - 1;
    while (found >= 0 && bars[found].date > date)
        --found;
    // Every bar is later than the date, so the last bar stands in.
    if (found < 0)
        return count - 1;
    if (dateOnly)
        return found;
    const int day = bars[found].date;
    // Steps back within the day. With bars at (day 5, 100), (day 5, 200) and (day 8, 100), day 5
    // at 150 starts at index 1 and ends at 0. Day 8 at 50 leaves its day and gives index 1, the
    // last bar of day 5.
    int at = found;
    while (at >= 0 && bars[at].date == day && bars[at].time > time)
        --at;
    return at >= 0 ? at : found;
}

}  // namespace tt::charts
