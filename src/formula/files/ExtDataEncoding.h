#pragma once

#include "base/Bytes.h"
#include "formula/api/DataFiles.h"

namespace tt::formula {

/// The compact body of a day or 30-minute file; nothing when the records do not match the descriptor, or a value is
/// too large for it.
std::optional<Bytes> EncodeRecords(const RecordTable& records, ByteView descriptor);
/// The `count` records of such a body; nothing unless it holds exactly those.
std::optional<RecordTable> DecodeRecords(ByteView body, std::size_t count, ByteView descriptor);

}  // namespace tt::formula
