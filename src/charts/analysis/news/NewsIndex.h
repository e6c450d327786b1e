#pragma once

// Reading the news columns that the data service keeps in the news folder.

#include "base/Paths.h"
#include "quotes/feedwire/api/NewsIndexFile.h"

#include <optional>
#include <vector>

namespace tt::charts {

using feed::VQNEWSINDEX_RECORD;

/// The records of a news index; none when its head is not that of a news index or holds no record.
std::vector<VQNEWSINDEX_RECORD> ReadNewsIndex(ByteView file);

/// Where the index of news column `set` lies on the server and here.
std::string NewsIndexServerPath(int set);
Path NewsIndexPath(const Path& root, int set);

/// Where a record's text lies here, or nothing when its name would leave the news folder.
std::optional<Path> NewsTextPath(const Path& root, std::string_view file);
/// The same on the server.
std::string NewsTextServerPath(std::string_view file);

/// Whether a stored text is the one that its index record names: as large as the record says, and written no
/// earlier than the record's stamp. Another is incomplete or from before the item was renewed.
bool MatchesNewsRecord(const Path& text, const VQNEWSINDEX_RECORD& record);

}  // namespace tt::charts
