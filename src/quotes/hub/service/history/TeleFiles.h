#pragma once

// The day and 30-minute files that the feed downloads for past days, and the code check of every file it delivers.

#include "base/Bytes.h"
#include "frameworkapi/quoteengine/Bars.h"
#include "quotes/feedwire/api/TeleDataFiles.h"

#include <optional>
#include <string>
#include <vector>

namespace tt::quotes::history {

/// Whether a code from a downloaded file may stand in the market: letters too for indexes, Hong Kong and futures,
/// else digits only. Only the first six characters count; an empty code passes.
bool IsValidTeleCode(std::string_view code, std::string_view market);

/// Bars of one security, as a downloaded file gives them.
struct TeleBars {
    std::string code;
    std::vector<StoredBar> bars;
};

/// What a day or 30-minute file holds.
struct TeleBarFile {
    std::string market;
    int date = 0;
    int barSize = kMinStoredBarSize;   ///< of the bars it makes
    std::vector<TeleBars> securities;  ///< in file order; a day file gives one bar each
};

/// Reads a day file (".tld"); records whose code fails the check are left out. Nothing for a damaged head.
std::optional<TeleBarFile> ReadTeleDayFile(ByteView file);
/// Reads a 30-minute file (".tlm").
std::optional<TeleBarFile> ReadTeleMinute30File(ByteView file);

/// The bytes of a day file, as a server writes it.
struct TeleDayRecord {
    std::string code;
    feed::TeleBarValues values;
    std::uint16_t share = 0;
};
Bytes MakeTeleDayFile(std::string_view market, int date, std::span<const TeleDayRecord> records);

}  // namespace tt::quotes::history
