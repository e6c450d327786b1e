#pragma once

#include "base/Paths.h"
#include "base/Result.h"
#include "quotes/feedwire/api/FileMessages.h"

namespace tt::quotes {

/// The request for what a local file of headlines lacks.
feed::TitleRequest MakeTitleRequest(const Path& file, std::string path);
/// Adds the answer's kinds and records to the file. One that is no title file, or has other records, starts afresh.
Status MergeTitles(const Path& file, const feed::TitleAnswer& answer);

}  // namespace tt::quotes
