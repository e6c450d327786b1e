#pragma once

#include "base/Export.h"
#include "frameworkapi/quoteengine/Book.h"
#include "frameworkapi/quoteengine/Security.h"

#include <string_view>
#include <vector>

// One day's ticks, trades and minutes in compact records, as far as the quote data service holds them.

namespace tt::formula {

/// One tick. Volume, amount and trades are the day's so far.
struct tickdata {
    int time = 0;  ///< seconds of the day
    float price = 0;
    std::int64_t volume = 0;
    float amount = 0;
    int trades = 0;
    char direction = ' ';  ///< 'B' or 'S' for an active buyer or seller
    float buyShare = 0;    ///< of the volume so far, traded by active buyers
    OrderBook book;
};

/// One trade.
struct stepdata {
    int time = 0;
    float price = 0;
    int volume = 0;
    char kind = 0;
};

/// One minute. Volume, amount and trades are the day's so far.
struct minutedata {
    int time = 0;  ///< minutes of the day
    float open = 0;
    float high = 0;
    float low = 0;
    float close = 0;
    std::int64_t volume = 0;
    float amount = 0;
    int trades = 0;
    float orderRatio = 0;    ///< -1 to 1
    float futuresValue = 0;  ///< all but indexes: the open interest in thousands
    int advancers = 0;       ///< indexes only, like the next two
    int decliners = 0;
    float plainValue = 0;
};

/// The records of a day, and the price against which it is measured.
template <class Record>
struct DayData {
    float referencePrice = 0;
    std::vector<Record> records;
};

/// A past day's ticks with its trading hours; all zero for a day without ticks.
struct tickdata_save {
    int date = 0;
    exchange_time sessions;
    float referencePrice = 0;
    float volumeRatioBase = 0;
    std::vector<tickdata> ticks;
};

/// The day's ticks that have a price.
TT_API DayData<tickdata> read_TickData(std::string_view code, std::string_view market, int date);
/// The same as the day was saved for playback.
TT_API tickdata_save read_TickDataSave(std::string_view code, std::string_view market, int date);
/// The day's trades that have a price.
TT_API std::vector<stepdata> read_StepDataSave(std::string_view code, std::string_view market, int date);
/// The day's minutes.
TT_API DayData<minutedata> read_OneMinuteData(std::string_view code, std::string_view market, int date);

}  // namespace tt::formula
