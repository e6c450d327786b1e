/*
 * Holds the fixed tables of price modes and price offsets that a user picks from, and translates
 * between a row's index, its text and its code. The public functions choose a table by number and
 * leave the work to TextsOf, RowAt and IndexOf, so an unknown table number acts as an empty table.
 * The spans handed out point into constant tables and stay valid for the whole run.
 */
#include "trading/orderpricing/api/PriceModes.h"

#include <algorithm>
#include <array>

namespace tt::orderpricing {
namespace {

using Rows = std::span<const PRICEMODEITEM>;

// The order of the rows is the index that callers exchange with these functions, so moving a row
// changes what an index means. The automatic mode has to stay first, as GetPriceModeIndex falls
// back to index 0.
constexpr PRICEMODEITEM kModes[] = {
    {"自动盘口", PRICE_MODE_AUTO},   {"卖⑤", PRICE_MODE_ASK1 + 4},      {"卖④", PRICE_MODE_ASK1 + 3},
    {"卖③", PRICE_MODE_ASK1 + 2},    {"卖②", PRICE_MODE_ASK1 + 1},      {"卖①", PRICE_MODE_ASK1},
    {"成交价", PRICE_MODE_LAST},     {"买①", PRICE_MODE_BID1},          {"买②", PRICE_MODE_BID1 + 1},
    {"买③", PRICE_MODE_BID1 + 2},    {"买④", PRICE_MODE_BID1 + 3},      {"买⑤", PRICE_MODE_BID1 + 4},
    {"涨停价", PRICE_MODE_LIMIT_UP}, {"跌停价", PRICE_MODE_LIMIT_DOWN},
};

// The extra row goes last, so indexes 0 to 13 mean the same mode in every table and 14 is the
// added one.
constexpr auto ModesAnd(PRICEMODEITEM last)
{
    std::array<PRICEMODEITEM, std::size(kModes) + 1> rows;
    std::ranges::copy(kModes, rows.begin());
    rows.back() = last;
    return rows;
}

constexpr auto kModesWithMarket = ModesAnd({"市价(剩余转限价)", PRICE_MODE_MARKET});
constexpr auto kModesWithFixed = ModesAnd({"定价", PRICE_MODE_FIXED});

constexpr PRICEMODEITEM kFloatOffsets[] = {
    {"上浮20单位", 20}, {"上浮10单位", 10}, {"上浮5单位", 5},  {"上浮4单位", 4},    {"上浮3单位", 3},
    {"上浮2单位", 2},   {"上浮1单位", 1},   {"不浮动", 0},     {"下浮1单位", -1},   {"下浮2单位", -2},
    {"下浮3单位", -3},  {"下浮4单位", -4},  {"下浮5单位", -5}, {"下浮10单位", -10}, {"下浮20单位", -20},
};

// The same steps in the same order as kFloatOffsets under other texts, so an index fits both
// tables; no offset is index 7.
constexpr PRICEMODEITEM kAddOffsets[] = {
    {"加20单位", 20}, {"加10单位", 10}, {"加5单位", 5},  {"加4单位", 4},    {"加3单位", 3},
    {"加2单位", 2},   {"加1单位", 1},   {"不浮动", 0},   {"减1单位", -1},   {"减2单位", -2},
    {"减3单位", -3},  {"减4单位", -4},  {"减5单位", -5}, {"减10单位", -10}, {"减20单位", -20},
};

std::vector<std::string> TextsOf(Rows rows)
{
    std::vector<std::string> texts;
    for (const PRICEMODEITEM& row : rows)
        texts.emplace_back(row.szText);
    return texts;
}

PRICEMODEITEM RowAt(Rows rows, int index)
{
    // Accepts the -1 of IndexOf as well as an index past the end, and answers both with an empty
    // item.
    return index >= 0 && index < std::ssize(rows) ? rows[index] : PRICEMODEITEM{};
}

int IndexOf(Rows rows, int code)
{
    const auto found = std::ranges::find(rows, code, &PRICEMODEITEM::nCode);
    return found == rows.end() ? -1 : static_cast<int>(found - rows.begin());
}

}  // namespace

Rows GetPriceModes(int table)
{
    switch (table) {
    case PRICE_TABLE_PLAIN:
    case PRICE_TABLE_PLAIN2: return kModes;
    case PRICE_TABLE_WITH_MARKET: return kModesWithMarket;
    case PRICE_TABLE_WITH_FIXED: return kModesWithFixed;
    default: return {};
    }
}

std::vector<std::string> GetPriceModeList(int table)
{
    return TextsOf(GetPriceModes(table));
}

PRICEMODEITEM GetPriceModeText(int index, int table)
{
    return RowAt(GetPriceModes(table), index);
}

int GetPriceModeIndex(int table, int code)
{
    // An unlisted code selects the first row instead of -1, so a result of 0 does not prove that
    // the code was found.
    return std::max(0, IndexOf(GetPriceModes(table), code));
}

std::string_view GetPriceModeTextByCode(int table, int code)
{
    return GetPriceModeText(IndexOf(GetPriceModes(table), code), table).szText;
}

Rows GetPriceOffsets(int table)
{
    return table == OFFSET_TABLE_FLOAT ? kFloatOffsets : table == OFFSET_TABLE_ADD ? kAddOffsets : Rows();
}

std::vector<std::string> GetPriceOffsetList(int table)
{
    return TextsOf(GetPriceOffsets(table));
}

PRICEMODEITEM GetPriceOffsetText(int index, int table)
{
    return RowAt(GetPriceOffsets(table), index);
}

int GetPriceOffsetIndex(int table, int steps)
{
    // Unlike the modes, an unlisted offset stays -1: -5 gives index 12, while 7 gives -1.
    return IndexOf(GetPriceOffsets(table), steps);
}

}  // namespace tt::orderpricing
