#pragma once

// The funds that a check before a send weighs its orders against. A figure that the broker has not given yet (after a
// login, or on a link just taken up again) is never weighed as 0: the check asks for it and says so, and the user
// sends again once it has come.

#include "base/Export.h"
#include "trading/core/api/DataMgr.h"

#include <optional>
#include <string_view>

namespace tt::trading {

/// What the account of a query manager has available to pay in cash, as its latest funds answer says: of a stock or
/// credit account, a futures account or an option account, each by its own answer. Nothing without a manager, and
/// nothing before that answer, which is then asked for.
TT_API std::optional<double> AvailableCash(IDataMgr* queries);

/// What a credit account has available as margin, which pays for its financing buys and lending sales, as its latest
/// answer of assets and debts says; before that answer nothing, and the answer is asked for.
TT_API std::optional<double> AvailableMargin(IDataMgr* queries);

/// Told where a send needs funds that have not come: they have been asked for.
inline constexpr std::string_view kFundsPending = "账户资金尚未返回，请稍后再试！";

}  // namespace tt::trading
