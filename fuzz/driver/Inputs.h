#pragma once

// Shapes of input that several targets read.

#include "base/Bytes.h"

#include <cstring>

namespace tt::fuzz {

/// An input whose first byte picks the form of the rest.
inline Bytes Tagged(std::uint8_t form, ByteView rest)
{
    Bytes tagged{form};
    tagged.insert(tagged.end(), rest.begin(), rest.end());
    return tagged;
}

/// The whole records of that type at the start of `bytes`, as a file of them is read.
template <class Record>
std::vector<Record> RecordsOf(ByteView bytes)
{
    std::vector<Record> records(bytes.size() / sizeof(Record));
    if (!records.empty())
        std::memcpy(records.data(), bytes.data(), records.size() * sizeof(Record));
    return records;
}

}  // namespace tt::fuzz
