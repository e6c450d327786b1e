#pragma once

// Every field that a list or a board can show, with its name and its look.

#include "base/Export.h"
#include "frameworkapi/quoteengine/Classes.h"

#include <span>

namespace tt::charts {

enum class FieldGroup : std::int32_t {
    NoGroup = -1,
    Quotes,
    Indexes,
    Funds,
    Bonds,
    Futures,
    Warrants,
    Book,
    Swings,
    Minutes,
    PastDays,
    Company,
    Shares,
    Blocks,   ///< filled from the classes, not from the catalogue
    Remarks,  ///< likewise
    Views,
    Investments,
    HongKong,
};

enum class ValueClass : std::uint8_t { Plain, Quantity, Money, Ratio, Period, Valuation = 6, Share, Identity = 9 };

enum class FieldFormat : std::int8_t {
    ColoredLine = -1,  ///< of a formula's column
    Whole,
    Price,  ///< with the security's own decimals
    Decimals2,
    Decimals3,
    Decimals4,
    Decimals5,
    Text = 'c',
    Day = 'd',
    AttentionMark = 'e',
    InformationMark = 'm',
    ColoredText = 'C',  ///< may begin with "|RGB(r,g,b)|"
    OwnerText = 'I',
    PercentBar = 'P',
    CenteredBar = '|',
};

enum class FieldStyle : std::uint8_t { Fixed, RiseFall, BySign, BuySell = 'b', AsText = 'c', AsDate = 'd' };

/// The fields in whose cells a list draws a whole view.
namespace FieldView {
enum : int {
    First = 473,
    BookChart,
    BidPan,
    AskPan,
    Ticks,
    BaseData,
    MinuteChart = 480,
    TickChart,
    DayStatistics,  ///< add the N-day period, 0 to 6
    KChart = 490,   ///< add 0 to 7: 2, 5, 15, 30, 60 minutes, day, week, month
    Last = 499,
};
}

/// Where a field's value comes from.
enum class FieldSource { Quote, BaseData, Class, Remark, Calculated, Server };

constexpr FieldSource SourceOf(int id)
{
    using enum FieldSource;
    return id >= kFirstServerField       ? Server
           : id >= kFirstCalculatedField ? Calculated
           : id >= kFirstRemarkField     ? Remark
           : id >= kFirstClassField      ? Class
           : id >= kFirstBaseField       ? BaseData
                                         : Quote;
}

constexpr bool IsViewField(int id)
{
    return id >= FieldView::First && id <= FieldView::Last;
}

struct VQPRICEFIELD_ITEM {
    int id = 0;
    FixedText<32> name;
    FieldGroup group = FieldGroup::Quotes;
    int width = 0;  ///< in digits
    ValueClass valueClass = ValueClass::Plain;
    FieldFormat format = FieldFormat::Whole;
    FieldStyle style = FieldStyle::Fixed;
    bool hidden = false;  ///< its minute period is switched off, so no menu offers it
};

/// An entry of a field menu. The first is the title of the set; one without a name is a separator.
struct VQPRICEFIELD_GROUP {
    std::string name = {};
    FieldGroup group = FieldGroup::NoGroup;
};

/// Builds the working copies anew, in the current language and with the user's minute periods. Fields keep their
/// addresses. The first use of a table does so too.
TT_API void InitPriceFieldTables();

/// The fields and the menu groups of a ListKind.
TT_API std::span<const VQPRICEFIELD_ITEM> GetPriceFieldTable(int listKind = ListKind::Today);
TT_API std::span<const VQPRICEFIELD_GROUP> GetFieldGroupTable(int listKind = ListKind::Today);

/// The position of the first field with this id, or -1.
TT_API int FindDataItemIndex(int id, int listKind = ListKind::Today);
/// That field, or null.
TT_API const VQPRICEFIELD_ITEM* FindField(int id, int listKind = ListKind::Today);

/// The class of a security type that picks the columns of its lists (the header type), and its name.
TT_API int GetSecurityClassOfType(std::uint32_t type);
TT_API std::string GetSecurityClassName(int securityClass);

}  // namespace tt::charts
