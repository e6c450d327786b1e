#pragma once

// Figures over past days: of a class and its members, and of a filter's signals. Units are those of chart bars.

#include "frameworkapi/quoteengine/Security.h"
#include "quotes/hub/api/DataCommands.h"

namespace tt::quotes {

/// What the members of a class are ranked by.
namespace ClassMeasure {
enum : int {
    Change,
    Amplitude,
    Close,
    Turnover,
    EarningsRatio,
    Amount,
    TotalShares,
    IssuedShares,
    CirculatingShares,
    FreeShares,
    Count
};
}

/// The four share counts of a company, in 10,000.
struct ShareCounts {
    double total = 0;
    double issued = 0;
    double circulating = 0;
    double free = 0;
};

/// One member over the period. Without a bar in it, only code, name and market are set.
struct StatisticMember {
    FixedText<17> code;
    FixedText<17> name;
    FixedText<4> market;
    std::int32_t firstDate = 0;
    std::int32_t lastDate = 0;
    std::int32_t barCount = 0;
    double currencyRate = 0;  ///< amounts are converted with it, prices are not
    double previousClose = 0;
    double open = 0;
    double high = 0;
    double low = 0;
    double close = 0;
    double volume = 0;
    double amount = 0;
    double trades = 0;
    double turnover = 0;  ///< percent, like the next two
    double change = 0;    ///< of the adjusted prices, like the amplitude
    double amplitude = 0;
    double lastVolume = 0;
    double lastAmount = 0;
    ShareCounts shares;
    std::int32_t listingDate = 0;
    double listingAmount = 0;  ///< yuan raised by a listing within the period
    double rightsAmount = 0;   ///< and by rights issues
    /// Of the last report: net profit, main income, cash flow, net assets and total assets.
    std::array<double, 5> reportValues{};
    std::array<std::int32_t, ClassMeasure::Count> ranks{};  ///< 1 for the largest; 0 for a member that is not active
};

/// A class over a period: the caller sets the first five fields.
struct VQINDEX_StatisticClass {
    std::string name;
    std::string classCode;  ///< tells classes of one name apart
    std::int32_t startDate = 0;
    std::int32_t endDate = 0;
    std::uint32_t markets = 0xFFFF;  ///< the mask of those whose members count

    std::vector<StatisticMember> members;
    std::int32_t processed = 0;
    std::int32_t activeMembers = 0;  ///< those with free shares or a trade
    std::int32_t companies = 0;      ///< among them
    std::int32_t tradingDays = 0;
    double volume = 0;
    double amount = 0;
    double turnover = 0;  ///< the volume as a multiple of the free shares
    double averageTurnover = 0;
    double earningsRatio = 0;
    double averageEarningsRatio = 0;
    double averageClose = 0;
    double averageLastPrice = 0;  ///< weighted by the last day's volume
    ShareCounts shares;
    double marketValue = 0;  ///< yuan, of the issued shares at the start
    double freeValue = 0;    ///< of the free ones
    double listingAmount = 0;
    double rightsAmount = 0;
    std::array<double, 4> reportSums{};

    /// The yuan that the members raised.
    double Financing() const { return listingAmount + rightsAmount; }
};

/// The highest, the lowest or the last price after a signal.
struct HoldingOutcome {
    std::int32_t date = 0;
    double price = 0;
    double percent = 0;       ///< gained; at the lowest price: lost
    std::int32_t bars = 0;    ///< since the signal, counted in the reference index where it has the day
    double indexPercent = 0;  ///< the index's gain meanwhile
    double excess = 0;        ///< percent less indexPercent
};

/// One signal of a filter: the caller sets its date.
struct FilterSignal {
    std::int32_t date = 0;
    double basePrice = 0;  ///< the close of the first bar from that date on
    HoldingOutcome highest;
    HoldingOutcome lowest;
    HoldingOutcome last;
};

/// The signals of one security, oldest first.
struct tagFilterResultTest {
    FixedText<16> code;
    FixedText<8> market;
    std::vector<FilterSignal> filterSignals;
    double totalGain = 0;  ///< the sum of the highest gains
};

/// Works out what holding after each signal brought. `holding` is an end date or, below any date, a number of bars.
inline constexpr DataCommand<bool(tagFilterResultTest&, int holding)> TestFilterResult{DATA_FILTER_RESULT_TEST};

}  // namespace tt::quotes
