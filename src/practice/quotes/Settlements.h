#pragma once

#include "base/Export.h"
#include "base/Paths.h"
#include "base/Result.h"
#include "practice/market/Security.h"

#include <map>
#include <string>
#include <utility>

namespace tt::practice {

/// The settlement prices that the market published for its contracts, by date, exchange and code.
struct KeptSettlements {
    using Contract = std::pair<Exchange, std::string>;
    std::map<int, std::map<Contract, Price>> days;

    /// 0 where none was kept.
    Price Of(int date, Exchange exchange, const std::string& code) const
    {
        const auto day = days.find(date);
        if (day == days.end())
            return 0;
        const auto found = day->second.find({exchange, code});
        return found == day->second.end() ? 0 : found->second;
    }
};

/// The settlements of the last days kept in a file, so that a day counts from the prices at which the day before ended
/// as it was traded, which is what the broker marked at, rather than from that day made up again. A file that cannot
/// be read gives none.
TT_API KeptSettlements ReadSettlements(const Path& file);
TT_API Status KeepSettlements(const Path& file, const KeptSettlements& settlements);

}  // namespace tt::practice
