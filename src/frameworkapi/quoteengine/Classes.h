// Classes of securities, and the description of a quote list from which the engine makes its rows.
#pragma once

#include "frameworkapi/quoteengine/Quote.h"

#include <string>
#include <vector>

namespace tt {

/// Names a class anywhere in the system.
struct VQTradeData_StockClassType {
    static constexpr std::int32_t kWholeDocument = -1, kNothing = -2;

    GUID id;                            ///< of the class document; see SystemClassId()
    std::int32_t position = 0;          ///< the class within it
    std::uint32_t markets = 0;          ///< the class's own market mask
    std::uint32_t selectedMarkets = 0;  ///< a list's choice among them; 0 all
    std::int32_t kind = 0;              ///< picks the columns of its lists

    bool operator==(const VQTradeData_StockClassType&) const = default;
};
static_assert(sizeof(VQTradeData_StockClassType) == 32);

/// The document id of system class group 1 to 30.
constexpr GUID SystemClassId(std::uint32_t group)
{
    return {group, 0, 0, {'S', 'Y', 'S', 'T', 'E', 'M', 0, 0}};
}
/// The position word of the system class with this class number.
constexpr std::int32_t SystemClassPosition(int number)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(number) << 24);
}

/// A built-in class or group of classes.
struct VQTradeData_SystemClassTable {
    std::uint32_t markets = 0;
    std::uint32_t kind = 0;
    FixedText<24> name;
    FixedText<32> description;
    std::uint8_t inUse = 0;  ///< groups
    std::uint8_t reserved[2] = {};
    std::uint8_t number = 0;
    std::array<std::uint8_t, 8> selector{};  ///< security types, or the tag of a statistic class
    std::uint8_t code = 0;  ///< 0 or 1: by type; else the statistic rule. Above 99 it depends on the day
    std::uint8_t reserved2[2] = {};
    std::uint8_t stockFlag = 0;
    std::uint8_t reserved3[3] = {};
    std::uint8_t statusBits = 0;
    GUID id;  ///< set by the engine
};
static_assert(sizeof(VQTradeData_SystemClassTable) == 100 && offsetof(VQTradeData_SystemClassTable, code) == 76);

/// How an own index is calculated.
struct VQINDEX_CalcSet {
    enum Weight : std::int8_t { Circulating, CirculatingByFactor, TotalByFactor };

    std::int32_t baseValue = 1000;
    std::int32_t baseDate = 20050101;
    std::int32_t factor = 1;
    std::int8_t weight = Circulating;
    std::int8_t adjustDividends = 1;
    std::int8_t adjustRights = 1;
    std::int8_t reserved = 0;
    std::int32_t startDate = 20000101;
};
static_assert(sizeof(VQINDEX_CalcSet) == 20);

/// Whether a list shows today or a past day. It also picks the code table that positions refer to.
namespace ListKind {
enum : int { Today, PastDay };
}

/// One holding of an investment list.
struct InvestmentRow {
    FixedText<16> code;
    FixedText<4> market;
    float buyPrice = 0;
    std::int32_t holding = 0;
    float feeRate = 0;  ///< percent
    float takeProfit = 0;
    float stopLoss = 0;
    std::array<StockPosition, 2> positions{kNoPosition, kNoPosition};  ///< by ListKind
};

/// A member of a class with the key of its remarks.
struct ClassMemberKey {
    StockPosition position = 0;
    std::int32_t remarkKey = 0;
};

/// The members of a class.
struct VQTradeData_RecordTable {
    std::int32_t sendFlag = 0;
    std::int32_t documentKind = 0;
    VQTradeData_StockClassType classType;
    std::array<std::int32_t, 5> listCommands{};  ///< delete, move, move (history), edit members, add
    std::int32_t changeCount = 0;
    std::array<std::vector<StockPosition>, 2> members;  ///< by ListKind, in class order
    std::array<std::vector<ClassMemberKey>, 2> sortedMembers;
    std::vector<InvestmentRow> investments;
    FixedText<11> indexCode;
    FixedText<17> indexName;
    VQINDEX_CalcSet calcSet;
};

/// One security's figures over a past day or period. Prices x 10000; quantities as in a day bar.
struct VQHQHistory_Packet {
    FixedText<7> shortCode;
    std::uint8_t type = 0;
    std::int8_t decimals = 0;
    std::uint8_t volumeHigh = 0;
    std::uint8_t amountHigh = 0;
    std::uint8_t reserved = 0;
    std::uint16_t tradingDays = 0;
    std::uint16_t buyShare = 0;
    std::int32_t date = 0;
    std::int32_t previousClose = 0;
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t close = 0;
    std::uint32_t volumeLow = 0;
    std::uint32_t amountLow = 0;
    std::int32_t trades = 0;
    std::int32_t highestClose = 0;
    std::int32_t lowestClose = 0;
    std::uint32_t circulatingShares = 0;
    FixedText<20> code;  ///< whole, however long
    std::uint32_t volumeRatioBase = 0;
    std::int32_t reserved2[4] = {};
    std::array<std::uint16_t, 4> breadth{};  ///< an index's; else the first four bytes hold a net value or settlement
    std::int32_t openInterest = 0;
    std::int32_t reserved3[2] = {};

    std::string_view fullCode() const { return code.empty() ? shortCode.view() : code.view(); }
    /// In shares and yuan; for an index in hundreds.
    std::int64_t volume() const { return std::int64_t{volumeHigh} << 32 | volumeLow; }
    std::int64_t amount() const { return (std::int64_t{amountHigh} << 32 | amountLow) * 10; }
    /// A fund's net value, a bond's accrued interest or a contract's settlement price.
    std::int32_t extraPrice() const { return breadth[0] | breadth[1] << 16; }
};
static_assert(sizeof(VQHQHistory_Packet) == 124 && offsetof(VQHQHistory_Packet, open) == 24 &&
              offsetof(VQHQHistory_Packet, breadth) == 104);

/// Kinds of past-day lists. Add 1 to Week, Month, Quarter or Year for the current one, 2 for the last
/// and 3 for the one before; add 1 to 6 to Today for so many trading days back.
namespace DateKind {
enum : int { Day = 100, Today = 101, Week = 200, Month = 300, Quarter = 400, Year = 500, Range = 600 };
}

/// The day or period of a past-day list, and its records once they are read.
struct VQPriceListDateTable {
    std::int32_t kind = DateKind::Today;
    std::uint8_t flag = 0;
    bool stored = false;    ///< a whole calendar period, whose lists are read rather than built
    char periodLetter = 0;  ///< 'W', 'M', 'S' or 'Y'
    std::uint8_t option = 1;
    std::int32_t mode = 5;             ///< the number of days of a list over the last trading days
    std::int32_t date = 0;             ///< the chosen or first day
    std::int32_t endDate = 0;          ///< the last day, which stops at today in a running period
    std::int32_t periodFirstDate = 0;  ///< the whole period's first and last day
    std::int32_t periodLastDate = 0;
    std::string caption;
    std::string fileName;
    std::array<std::vector<VQHQHistory_Packet>, kMarketCount> records;  ///< each sorted by code
    std::array<std::int32_t, kMarketCount> states{};                    ///< 1 when loaded
    std::array<std::string, kMarketCount> marketFiles;
};

/// One row of a price table.
struct sort_Table {
    double key = 0;
    StockPosition position = 0;
    std::int32_t member = 0;  ///< its place in the class's own order: the investment row
};

/// How a list is ordered.
struct ListOrder {
    enum Mode : std::int8_t { ByInstrument = 0, ByHeader = 2, Ranked = 3 };

    std::int8_t dayPeriod = 0;  ///< which of the N-day periods the N-day fields take
    std::int8_t mode = ByInstrument;
    std::int8_t direction = 0;  ///< 1 descending, -1 ascending
    std::int32_t field = 0;     ///< the field id sorted by
    GUID fieldId;               ///< of a class, calculated or server field
    std::int8_t subIndex = 0;   ///< which value of a calculated or server field

    /// Sorted by a class or remark column: the server does not know the user's classes, so the list keeps its own
    /// order.
    bool ByOwnClass() const
    {
        return mode != ByInstrument && field >= kFirstClassField && field < kFirstCalculatedField;
    }
};

/// What a quote list shows. Its host owns it.
struct winInformation {
    VQTradeData_StockClassType classType;  ///< the class shown; its kind picks the columns
    std::int8_t listKind = ListKind::Today;
    std::int8_t minutePeriod = 0;       ///< the slot of `minuteOptions` that the minute fields take
    std::array<ListOrder, 2> orders{};  ///< by ListKind
    bool tradedOnly = false;            ///< leaves out what has not traded today
    MinuteOptions minuteOptions;
    bool inMultiChart = false;  ///< the list feeds a multi-chart grid
    bool lockWhileSorting = false;
    bool searchByCode = false;
    SecurityKey cursorStock;      ///< the security that the cursor follows
    bool classLabelMark = false;  ///< cleared when the user picks another class
    std::int32_t firstLine = 0;
    std::int32_t visibleLines = 0;
    std::int32_t cursorLine = 0;
    VQTradeData_RecordTable classTable;  ///< the members of a class that is no system class
    std::int32_t feedListVersion = 0;    ///< moves whenever `feedList` changes
    /// The securities around the page, for an order by a field that the server cannot sort by.
    std::vector<StockPosition> feedList;
    const VQPriceListDateTable* dateTable = nullptr;  ///< of a past-day list
    /// The values of a calculated ranking field, per market by row of its code table.
    std::array<std::vector<double>, kMarketCount> calculatedValues;

    /// The order of the list kind shown.
    ListOrder& order() { return orders[listKind != ListKind::Today]; }
    const ListOrder& order() const { return orders[listKind != ListKind::Today]; }
};

}  // namespace tt
