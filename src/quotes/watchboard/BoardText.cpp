/*
 * Turns the fields of a quote into labels, text and colours, and settles which book mode a board
 * shows. Nothing is kept between calls: the functions look up constant tables or format their
 * arguments. A security's type picks its figure cells and separators, and the field of a cell then
 * decides the format and the colour of its value, with IsPriceField shared by both decisions. The
 * spans, views and colour sets returned refer to static tables, so callers may keep them.
 */
#include "quotes/watchboard/BoardText.h"

#include "base/Format.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/quoteengine/Security.h"

#include <algorithm>

namespace tt::quotes::watchboard {
namespace {

// The feed defines up to six decimals; anything beyond would widen a fixed cell without bound.
constexpr int kMostDecimals = 6;

// Shown two to a row, so 成交 and 总量 share the first one. An entry added or moved shifts those after
// it, and the separators then fall between other figures.
constexpr FigureCell kStockCells[] = {
    {"成交", Field::Last},           {"总量", Field::Volume},        {"升跌", Field::Change},
    {"现量", Field::LastVolume},     {"涨幅", Field::ChangePercent}, {"金额", Field::Amount},
    {"均价", Field::Average},        {"量比", Field::VolumeRatio},   {"昨收", Field::PreviousClose},
    {"换手", Field::Turnover},       {"开盘", Field::Open},          {"市盈", Field::PriceEarnings},
    {"最高", Field::High},           {"总笔", Field::Trades},        {"最低", Field::Low},
    {"每笔", Field::VolumePerTrade}, {"涨停", Field::UpperLimit},    {"买盘", Field::BuyVolume},
    {"跌停", Field::LowerLimit},     {"卖盘", Field::SellVolume},
};

constexpr FigureCell kFutureCells[] = {
    {"前收", Field::PreviousClose},
    {"总量", Field::Volume},
    {"最新", Field::Last},
    {"现量", Field::LastVolume},
    {"升跌", Field::Change},
    {"涨幅", Field::ChangePercent},
    {"开盘", Field::Open},
    {"量比", Field::VolumeRatio},
    {"最高", Field::High},
    {"持仓", Field::OpenInterest},
    {"最低", Field::Low},
    {"前持", Field::PreviousOpenInterest},
    {"结算", Field::Settlement},
    {"仓差", Field::InterestChange},
    {"昨结", Field::PreviousSettlement},
    {"仓变", Field::LastInterestChange},
    {"涨停", Field::UpperLimit},
    {"买盘", Field::BuyVolume},
    {"跌停", Field::LowerLimit},
    {"卖盘", Field::SellVolume},
};

// Warrants and bonds show another figure where stocks have the price-earnings ratio.
constexpr auto WithSwapped(FigureCell replacement)
{
    // The cell is found by its field and not by its place, so the stock table can be reordered
    // freely. The array takes its size from that table.
    std::array<FigureCell, std::size(kStockCells)> cells{};
    std::ranges::copy(kStockCells, cells.begin());
    for (FigureCell& cell : cells) {
        if (cell.field == Field::PriceEarnings)
            cell = replacement;
    }
    return cells;
}
constexpr auto kWarrantCells = WithSwapped({"杠杆", Field::Leverage});
constexpr auto kBondCells = WithSwapped({"利息", Field::AccruedInterest});

// Numbers of rows above a line, not cell indices: 5 puts the line after the tenth cell.
constexpr int kStockSeparators[] = {5, 7, 9};
constexpr int kWarrantSeparators[] = {3, 5, 7, 9};

// A COLORREF has red in its lowest byte and blue in its third, so 0x8080FF is a light red and
// 0xFFFF00 is cyan.
constexpr BoardColors kStandard{
    .background = 0x000000,
    .label = 0x808080,
    .neutral = 0xC0C0C0,
    .up = 0x8080FF,
    .down = 0x80FF80,
    .previousClose = 0xFFFF00,
    .grid = 0x404040,
};
constexpr BoardColors kTraditional{
    .background = 0x000000,
    .label = 0x00FFFF,
    .neutral = 0xFFFFFF,
    .up = 0x0000FF,
    .down = 0x00FF00,
    .previousClose = 0xFFFF00,
    .grid = 0x800000,
};

bool IsPriceField(int field)
{
    switch (field) {
    case Field::PreviousClose:
    case Field::Open:
    case Field::High:
    case Field::Low:
    case Field::Last:
    case Field::Change:
    case Field::Average:
    case Field::Settlement:
    case Field::PreviousSettlement:
    case Field::UpperLimit:
    case Field::LowerLimit:
    case Field::BidBeyond5Price:
    case Field::AskBeyond5Price:
    case Field::BidBeyond10Price:
    case Field::AskBeyond10Price: return true;
    default:
        // Rests on the numbering of Field: whatever lies from BidPrice1 up to, but not including,
        // BidVolume1 counts as a price, and likewise for the second range. A field inserted there
        // would be formatted and coloured as one.
        return (field >= Field::BidPrice1 && field < Field::BidVolume1) ||
               (field >= Field::BidPrice6 && field < Field::BidVolume6);
    }
}

}  // namespace

int BookModeIndex(UINT command)
{
    const auto found = std::ranges::find(kBookModes, command, &BookMode::command);
    return found == std::end(kBookModes) ? -1 : static_cast<int>(found - std::begin(kBookModes));
}

int SettleBookMode(int index, bool tenLevelData)
{
    // Brings the -1 that BookModeIndex gives for an unknown command to mode 0, so the table is
    // never read out of bounds.
    index = std::clamp(index, 0, static_cast<int>(std::size(kBookModes)) - 1);
    if (tenLevelData)
        return index;
    // 0 and 1 are the places of the two five-level modes in kBookModes, which must stay first:
    // without ten-level data mode 3 becomes 1 and mode 2 becomes 0.
    return kBookModes[index].traditional ? 1 : 0;
}

const BoardColors& BoardColorsOf(bool traditional)
{
    return traditional ? kTraditional : kStandard;
}

int PriceDecimals(int decimals)
{
    return std::clamp(decimals, 0, kMostDecimals);
}

std::span<const FigureCell> FigureCells(int type)
{
    switch (ClassOf(static_cast<std::uint32_t>(type))) {
    case SecurityClass::Future: return kFutureCells;
    case SecurityClass::Warrant: return kWarrantCells;
    case SecurityClass::Bond: return kBondCells;
    default: return kStockCells;
    }
}

std::span<const int> FigureSeparators(int type)
{
    const SecurityClass kind = ClassOf(static_cast<std::uint32_t>(type));
    // Futures are not named here and share the separators of stocks.
    if (kind == SecurityClass::Warrant || kind == SecurityClass::Bond)
        return kWarrantSeparators;
    return kStockSeparators;
}

std::string FieldValueText(int field, double value, int decimals)
{
    // Prices are settled first, with the security's own decimals: 12.3 at two decimals gives "
    // 12.30". The switch then sees the other fields alone.
    if (IsPriceField(field))
        return Format("%8.*f", PriceDecimals(decimals), value);
    switch (field) {
    case Field::ChangePercent: return Format("%+8.2f", value);
    case Field::Turnover:
    case Field::VolumeRatio:
    case Field::VolumePerTrade: return Format("%8.2f", value);
    case Field::LastInterestChange:
    case Field::InterestChange: return Format("%+8.0f", value);
    case Field::AccruedInterest: return Format("%8.3f", value);
    default: return Format("%8.0f", value);
    }
}

COLORREF FieldValueColor(const BoardColors& colors, int field, double value, double previousClose, char lastSide)
{
    // Only the previous close has a colour of its own; yesterday's settlement is a price like the others.
    if (field == Field::PreviousClose)
        return colors.previousClose;
    // Comes before the comparison with the close, or a price that is still 0 would be coloured as
    // a fall.
    if (value == 0)
        return colors.neutral;
    const auto bySign = [&](double difference) {
        return difference > 0 ? colors.up : difference < 0 ? colors.down : colors.neutral;
    };
    // Change is formatted as a price but is already a difference. Against a close of 10, a rise of
    // 0.5 would be coloured as a fall, so it goes by its sign below.
    if (IsPriceField(field) && field != Field::Change)
        return bySign(value - previousClose);
    switch (field) {
    case Field::LastVolume: return lastSide == 'B' ? colors.up : lastSide == 'S' ? colors.down : colors.neutral;
    case Field::Change:
    case Field::ChangePercent: return bySign(value);
    default: return colors.neutral;
    }
}

std::string QueueSummary(double lots, int orders, double lotsPerOrder, int seconds)
{
    // The hours and the minutes: the hours with the seconds of their minute would read as a time that never was.
    return Format("%d  %d笔 %.2f手/笔 %d:%02d", static_cast<int>(lots), orders, lotsPerOrder, seconds / 3600,
                  seconds / 60 % 60);
}

std::string_view BookLabel(bool ask, int level)
{
    static constexpr std::string_view kAsks[] = {"卖①", "卖②", "卖③", "卖④", "卖⑤", "卖⑥", "卖⑦", "卖⑧", "卖⑨", "卖⑩"};
    static constexpr std::string_view kBids[] = {"买①", "买②", "买③", "买④", "买⑤", "买⑥", "买⑦", "买⑧", "买⑨", "买⑩"};
    // A level out of range gets the nearest label instead of reading past the arrays: 0 gives the
    // first, 12 the tenth.
    level = std::clamp(level, 1, 10);
    return ask ? kAsks[level - 1] : kBids[level - 1];
}

}  // namespace tt::quotes::watchboard
