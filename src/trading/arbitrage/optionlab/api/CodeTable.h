#pragma once

// Today's listed stock options of Shanghai, grouped by underlying, with a standing quote subscription.

#include "base/Export.h"
#include "frameworkapi/ui/Guid.h"
#include "trading/arbitrage/optionlab/api/OptionRecords.h"

#include <vector>

namespace tt::optionlab {

/// The underlying that the table always lists first.
inline constexpr std::string_view kFirstUnderlying = "510050";
/// Options and underlyings are Shanghai's.
inline constexpr std::string_view kOptionMarket = "SH";

/// Calendar days from `today` to `expiry` (yyyymmdd): 0 on the day, at most 366, -1 once it is past.
TT_API int DaysToExpiry(int today, int expiry);
/// The calendar day before a date yyyymmdd.
TT_API int PrevCalendarDay(int date);

class TT_API OptionCodeTable {
public:
    OptionCodeTable();
    ~OptionCodeTable();
    OptionCodeTable(const OptionCodeTable&) = delete;
    OptionCodeTable& operator=(const OptionCodeTable&) = delete;

    /// Reads the options of the code table and their terms; keeps the previous ones when the service has none.
    int Load();
    /// Groups the loaded options by underlying, "510050" first, each with its days to expiry.
    int BuildUnderlyings();

    int OptionCount() const { return static_cast<int>(m_options.size()); }
    /// Options whose terms have arrived: an expiry and an underlying.
    int CompleteCount() const { return m_complete; }
    /// Every loaded option has its terms.
    bool IsComplete() const { return OptionCount() > 0 && CompleteCount() == OptionCount(); }
    const std::vector<UnderlyingEntry>& Underlyings() const { return m_underlyings; }
    /// Forces the next load to subscribe again.
    void ForgetSubscription() { m_subscribed.clear(); }

private:
    struct OptionEntry {
        StockPosition position = 0;
        std::string code, name, market;
        OPTION_CONTRACT_INFO terms;
    };

    void Subscribe();

    std::vector<OptionEntry> m_options;
    int m_complete = 0;
    int m_today = 0;
    GUID m_key;
    std::uint32_t m_served = 0;
    std::vector<SecurityKey> m_subscribed;
    std::vector<UnderlyingEntry> m_underlyings;
};

}  // namespace tt::optionlab
