/*
 * Holds a code record in a fixed layout and turns it from and into its packet form; the market is
 * left out on the way in and given by the caller on the way back.
 */
#pragma once

#include "frameworkapi/quoteengine/Security.h"

namespace tt::engine {

/// A code record as the code table and the saved day hold it.
struct StoredCode {
    FixedText<17> code;
    FixedText<25> name;
    FixedText<8> initials;
    FixedText<18> secondName;
    std::uint32_t type = 0;
    std::int32_t decimals = 0;
    std::int32_t lotSize = 0;
    GUID classId;
    std::int32_t classPosition = 0;
    std::int32_t baseValue = 0;
    std::int32_t baseDate = 0;

    static StoredCode From(const VQStockCode_Packet& r)
    {
        // Filled by position, so the order here must follow that of the fields.
        return {r.code,    r.name,    r.initials,      r.secondName, r.type,    r.decimals,
                r.lotSize, r.classId, r.classPosition, r.baseValue,  r.baseDate};
    }

    VQStockCode_Packet ToRecord(std::string_view market) const
    {
        return {.code = code,
                .name = name,
                .initials = initials,
                .type = type,
                .decimals = decimals,
                .lotSize = lotSize,
                .secondName = secondName,
                .classId = classId,
                .classPosition = classPosition,
                .market = market,
                .baseValue = baseValue,
                .baseDate = baseDate};
    }
};
// 68 bytes of text and 40 of numbers and GUID leave no padding; a change of size stops the build.
static_assert(sizeof(StoredCode) == 108);

}  // namespace tt::engine
