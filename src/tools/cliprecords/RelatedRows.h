#pragma once

// The related securities of a diary entry as text: items "SH600000name:sub-title|".

#include "tools/cliprecords/api/ClipRecords.h"

#include <functional>

namespace tt::cliprecords {

inline constexpr std::size_t kMostRelatedRows = 100;
inline constexpr std::size_t kLongestSubTitle = 250;

/// The name of a security, empty when it is unknown.
using NameLookup = std::function<std::string(std::string_view code, std::string_view market)>;

/// The first `count` characters of a text.
std::string_view CutCharacters(std::string_view text, std::size_t count);

/// The rows of a related text: market (2 characters), code (6), the name that `nameOf` gives, and the trimmed text
/// after the first ":". The item after the last "|" counts only with 8 characters and a ":".
std::vector<RelatedRow> ParseRelatedText(std::string_view text, const NameLookup& nameOf);
/// The text of rows, each "%s%s%s:%s|".
std::string RelatedText(std::span<const RelatedRow> rows);
/// Whether another row than `except` holds this code in this market.
bool HoldsSecurity(std::span<const RelatedRow> rows, std::string_view code, std::string_view market,
                   std::ptrdiff_t except = -1);

}  // namespace tt::cliprecords
