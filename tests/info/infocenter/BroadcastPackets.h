/*
 * Builds the bytes of one broadcast packet: a head that holds the length of each text, then the
 * texts themselves without separators.
 */
#pragma once

// Broadcast packets for the tests, as the quote service pushes them.

#include "base/Bytes.h"
#include "info/infocenter/api/InfoRecords.h"

namespace tt::info {

inline Bytes BroadcastPacket(std::string_view title, std::string_view path, int date, int time,
                             std::string_view show = {})
{
    const std::string_view category = "公司公告";
    // Lengths count bytes, not characters, and must fit 16 signed bits: a text of more than 32767
    // bytes would get a wrong length.
    const stru_MemInfoIdxHead head{.kind = 1,
                                   .date = date,
                                   .time = time,
                                   .textLength = 10,
                                   .titleLength = static_cast<std::int16_t>(title.size()),
                                   .pathLength = static_cast<std::int16_t>(path.size()),
                                   .categoryLength = static_cast<std::int16_t>(category.size()),
                                   .showLength = static_cast<std::int16_t>(show.size())};
    ByteWriter out;
    out.Write(head);
    // The texts have no marks between them, so this order has to stay the one a reader expects
    // when it cuts them by the head's lengths.
    for (const std::string_view text : {title, path, category, show})
        out.WriteBytes(BytesOfAll(text));
    return out.Take();
}

}  // namespace tt::info
