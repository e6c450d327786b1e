#pragma once

// The user's own links and searches, which the navigation trees show and the settings keep.

#include "info/infocenter/api/InfoRecords.h"

#include <optional>
#include <string>
#include <vector>

namespace tt::info {

/// Adds a link; what stands against it, or nothing when it was added.
std::optional<std::string> AddMyLink(std::vector<LinkRecord>& links, const LinkRecord& link);
/// Changes link `index`; refused when another link has the new address.
std::optional<std::string> EditMyLink(std::vector<LinkRecord>& links, std::size_t index, const LinkRecord& link);
/// Adds a search.
std::optional<std::string> AddMySearch(std::vector<SavedSearch>& searches, std::string_view text);

/// "name(address)", as the studio's tree shows a link.
std::string LinkText(const LinkRecord& link);
/// The name, or the address when the name is blank, as the tree beside the news list shows a link.
std::string ShortLinkText(const LinkRecord& link);

}  // namespace tt::info
