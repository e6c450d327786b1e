#pragma once

// One basket in memory, and its file.

#include "base/Paths.h"
#include "base/Result.h"
#include "common/SaveDataFile.h"
#include "trading/baskets/basketstore/api/Baskets.h"

#include <vector>

namespace tt::baskets {

/// A head with its member rows; `head.memberCount` always equals `rows.size()` once stored.
struct Basket {
    VQCOMBHEAD head;
    std::vector<VQCOMBDETAIL> rows;
};

/// Whether a kind's members hold weights rather than shares.
bool IsWeightKind(int kind);

/// "ssi_<id>.ssi" in a folder.
Path BasketFilePath(const Path& folder, std::int64_t id);
/// The id in such a file name, or nothing for another name.
std::optional<std::int64_t> BasketIdOfFileName(std::string_view fileName);

/// The head and its rows, as a basket's file holds them.
SaveDataFile BasketFile(const Basket& basket);
/// Reads a basket; its member count follows the rows that the file really holds.
Result<Basket> ReadBasketFile(const Path& path);

}  // namespace tt::baskets
