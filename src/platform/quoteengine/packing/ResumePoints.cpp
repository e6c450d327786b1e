/*
 * Packs stream cursors end to end into one buffer, allocated at the first of them: two 4-byte
 * counts, a 2-byte row length, then the row. Add() lets record counts only rise, so the lookups
 * and the cut walk from the front through ForEach() and stop at the first point that settles the
 * answer. No lock is taken here.
 */
#include "platform/quoteengine/packing/DayStream.h"

#include "platform/quoteengine/packing/Delta.h"

namespace tt::engine {

ResumePoints::ResumePoints(const ResumePoints& other)
    : m_bytes(other.m_bytes ? std::make_unique<StreamBytes>(other.m_bytes->View()) : nullptr), m_last(other.m_last)
{
}

ResumePoints& ResumePoints::operator=(const ResumePoints& other)
{
    if (this != &other)
        *this = ResumePoints(other);
    return *this;
}

ResumePoints::~ResumePoints() = default;

// Stops when `visit` returns false, or before visiting a point that is cut short. `at` is where
// the point starts.
template <class Visit>
void ResumePoints::ForEach(const Visit& visit) const
{
    if (!m_bytes)
        return;
    ByteReader in(m_bytes->View());
    while (!in.AtEnd()) {
        const std::size_t at = in.Position();
        StreamMark mark;
        mark.records = in.Read<std::int32_t>();
        mark.bytes = in.Read<std::int32_t>();
        const ByteView row = in.ReadBytes(in.Read<std::uint16_t>());
        if (!in.Ok() || !visit(mark, row, at))
            return;
    }
}

void ResumePoints::Add(const StreamCursor& cursor)
{
    if (cursor.mark.records <= m_last)
        return;
    Row empty(cursor.row.size());
    ByteWriter row;
    // Coded against a row of zeros, not the point before, so any point unpacks alone and the tail
    // can be cut off.
    WriteDelta(row, empty, cursor.row);
    ByteWriter point;
    point.Write(cursor.mark.records);
    point.Write(cursor.mark.bytes);
    point.Write(static_cast<std::uint16_t>(row.Size()));
    point.WriteBytes(row.View());
    if (!m_bytes)
        m_bytes = std::make_unique<StreamBytes>();
    m_bytes->Append(point.View());
    m_last = cursor.mark.records;
}

StreamCursor ResumePoints::LatestAt(int records, std::size_t width) const
{
    StreamMark latest;
    ByteView latestRow;
    ForEach([&](StreamMark mark, ByteView row, std::size_t) {
        if (mark.records > records)
            return false;
        latest = mark;
        latestRow = row;
        return true;
    });
    // Add() stores no point with 0 records, so 0 means that none was early enough.
    if (latest.records == 0)
        return {};
    StreamCursor cursor{latest, Row(width)};
    ByteReader packed(latestRow);
    ReadDelta(packed, cursor.row);
    return cursor;
}

std::optional<StreamMark> ResumePoints::FirstFrom(int records) const
{
    std::optional<StreamMark> first;
    ForEach([&](StreamMark mark, ByteView, std::size_t) {
        if (mark.records >= records)
            first = mark;
        return !first;
    });
    return first;
}

// With points at 100, 200 and 300 records, DropAfter(250) cuts where the third starts and sets
// `m_last` to 200, so that Add() takes 201 again.
void ResumePoints::DropAfter(int records)
{
    std::optional<std::size_t> cut;
    int last = 0;
    ForEach([&](StreamMark mark, ByteView, std::size_t at) {
        if (mark.records > records)
            cut = at;
        else
            last = mark.records;
        return !cut;
    });
    if (cut) {
        m_bytes->Resize(*cut);
        m_last = last;
    }
}

void ResumePoints::Clear()
{
    m_bytes = nullptr;
    m_last = 0;
}

std::size_t ResumePoints::Held() const
{
    return m_bytes ? m_bytes->Held() : 0;
}

}  // namespace tt::engine
