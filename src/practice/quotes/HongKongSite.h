#pragma once

// The pages of the company-information site for Hong Kong companies: eleven pages a company, in simplified Chinese,
// traditional Chinese or English, made from the same figures that the quotes, the reports and the distributions give.

#include "practice/market/Market.h"

#include <optional>
#include <string>

namespace tt::practice {

/// Where the site's pages lie on the practice server.
inline constexpr std::string_view kHongKongSitePath = "/hkinfo";

/// The page of an address below `kHongKongSitePath` (its path and query, such as
/// "/quorvanexasim/product/sum/chi/su00005.php"), as GBK HTML; nothing for an address that names no page of a Hong
/// Kong company.
TT_API std::optional<std::string> HongKongSitePage(const Market& market, std::string_view address);

}  // namespace tt::practice
