#pragma once

#include "base/Paths.h"

namespace tt::quotes {

/// The local file for a path of a server ("..\basedata\AHList.ini"); any other path is a stored path. Nothing for
/// one that would leave the data root.
std::optional<Path> MapRemoteDataPath(std::string_view remote);

/// The server keeps no file at a path of its own. Where that is a market's price list of one past day, such as
/// "..\data\viewdata\sh\sh2027\sh271007.ddv", the market's calendar learns that the day did not trade.
void NoteMissingServerFile(std::string_view remote);

/// Adds a line to the user's file of feed errors, in the log folder.
void WriteErrorDebug(std::string_view text);

}  // namespace tt::quotes
