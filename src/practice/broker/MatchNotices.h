#pragma once

#include "practice/broker/ledger/Account.h"

#include <span>

namespace tt::practice {

/// Delivers the day's deal announcements of the accounts as a data server does: the file of match set 0, whose name
/// it gives in the news settings unless somebody has named the set already.
void DeliverMatchNotices(std::span<const Account> accounts);

}  // namespace tt::practice
