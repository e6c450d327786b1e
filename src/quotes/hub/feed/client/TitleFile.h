#pragma once

#include "base/Paths.h"
#include "base/Result.h"
#include "quotes/feedwire/api/FileMessages.h"

namespace tt::quotes {

/// The request for what a local file of headlines lacks.
feed::TitleRequest MakeTitleRequest(const Path& file, std::string path);
/// Adds the answer's kinds and records to the file. One that is no title file, or has other records, starts afresh.
/// The file is replaced by the program's writer, which a later merge or reader of the file waits for or reads through;
/// a replacement that fails is logged, and the next request asks for the records again.
void MergeTitles(const Path& file, const feed::TitleAnswer& answer);

}  // namespace tt::quotes
