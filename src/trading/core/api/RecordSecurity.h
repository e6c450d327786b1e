#pragma once

// The security that one record hands to a record of another kind: a member to its leg, a leg to its order or to a
// replacement row. Header only.

#include <cstddef>
#include <string_view>

namespace tt::trading {

/// A market text as the records with a four-byte market keep it: three characters and the terminator.
inline constexpr std::size_t kMarketChars = 3;

/// The security of a row, given to a record of another kind: its code, name and market, each cut to what the
/// record's field holds, the market also to its first `marketChars`.
template <class To, class From>
void CopySecurity(To& to, const From& from, std::size_t marketChars = std::string_view::npos)
{
    to.code = from.code.view();
    to.name = from.name.view();
    to.market = from.market.view().substr(0, marketChars);
}

}  // namespace tt::trading
