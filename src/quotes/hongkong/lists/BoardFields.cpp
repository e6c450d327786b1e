/*
 * Fills the twenty cells of a quote board for a stock, a warrant or a callable bull/bear contract.
 * Each board starts with the same ten common cells and goes on with ten of its own kind. The
 * tables are read in pairs, one pair to a board row, and Fill turns their entries into the field
 * sets that the price list takes.
 */
#include "quotes/hongkong/lists/BoardFields.h"

#include "frameworkapi/quoteengine/QuoteFields.h"

#include <algorithm>

namespace tt::quotes::hongkong {
namespace {

namespace F = ::tt::Field;

// Marks a cell without a value. As the first of a pair it can still carry the caption, as with
// "有效杠杆", whose value stands in the second cell.
constexpr int kNoField = -1;

/// How a cell stands on the board: tight rows for most pairs, a line under the high and low.
enum class CellLook { Plain, Tight, Lined };

struct BoardCell {
    int field = kNoField;
    std::string_view caption = {};
    CellLook look = CellLook::Tight;
};

// The highs and lows of the N-day periods 3 (30 days) and 6 (52 weeks).
constexpr int kDays30 = 3, kWeeks52 = 6;
// A past high or low is the base field plus the number of its period, so the 52-week high is
// F::PastHigh + 6 and the 30-day high F::PastHigh + 3.
constexpr int kWeeks52High = F::PastHigh + kWeeks52, kWeeks52Low = F::PastLow + kWeeks52;
constexpr int kDays30High = F::PastHigh + kDays30, kDays30Low = F::PastLow + kDays30;
constexpr int kShareCapital = F::HkIssuedShares, kMarketValue = F::HkIssuedValue;
constexpr int kEarnings = F::HkEarnings, kDividend = F::HkDividend;
constexpr int kStrike = F::Strike, kRatio = F::ExerciseRatio, kDelta = F::Delta, kGearing = F::EffectiveLeverage;
constexpr int kVolatility = F::ImpliedVolatility, kCallPrice = F::CallLevel, kOutstanding = F::StreetVolume;
// A tight row is three pixels lower than the board's own.
constexpr std::int8_t kTightRow = -3;

// Has to keep an even number of cells, or every pair after it would shift by one.
constexpr BoardCell kCommonCells[] = {
    {F::Last, {}, CellLook::Plain},
    {F::Change, {}, CellLook::Plain},
    {F::ChangePercent, "升跌(%)"},
    {kNoField},
    {F::Open, "开市/前收"},
    {F::PreviousClose},
    {F::Volume, "成交量/额"},
    {F::Amount},
    {F::High, "最高/最低", CellLook::Lined},
    {F::Low, {}, CellLook::Lined},
};
constexpr BoardCell kStockCells[] = {
    {kWeeks52High, "52周高低"},
    {kWeeks52Low},
    {kDays30High, "30日高低", CellLook::Lined},
    {kDays30Low, {}, CellLook::Lined},
    {F::PriceEarnings, "PE/周息率"},
    {F::DynamicPriceEarnings},
    {kShareCapital, "股本/市值"},
    {kMarketValue},
    {kEarnings, "盈利/派息"},
    {kDividend},
};
constexpr BoardCell kWarrantCells[] = {
    {F::PremiumRate, "溢价/对冲"},
    {kDelta},
    {kNoField, "有效杠杆"},
    {kGearing},
    {kNoField, "引伸波幅", CellLook::Lined},
    {kVolatility, {}, CellLook::Lined},
    {kRatio, "兑换/街货"},
    {kOutstanding},
    {kStrike, "行使/到期"},
    {F::MaturityDate},
};
constexpr BoardCell kCbbcCells[] = {
    {F::PremiumRate, "溢价/内在"},
    {kDelta},
    {kNoField, "杠杆比率", CellLook::Lined},
    {kGearing, {}, CellLook::Lined},
    {kRatio, "兑换/街货"},
    {kOutstanding},
    {kStrike, "行使/回收"},
    {kCallPrice},
    {kNoField, "到期"},
    {F::MaturityDate},
};

// Only tight cells get the height of -3; plain and lined ones keep 0, and only lined ones set the
// separator.
charts::VQPRICELIST_FIELDSET CellOf(const BoardCell& cell)
{
    charts::VQPRICELIST_FIELDSET field;
    field.id = cell.field;
    field.caption = cell.caption;
    field.separator = cell.look == CellLook::Lined ? 1 : 0;
    field.extraHeight = cell.look == CellLook::Tight ? kTightRow : 0;
    return field;
}

// The common and own cells together have to number exactly kBoardCells: 10 + 10 = 20. More would
// write past the span, and fewer would leave cells at the end unfilled.
int Fill(BoardCells cells, std::span<const BoardCell> own)
{
    // The transform returns the position after the last common cell, index 10, where the board's
    // own cells go on.
    const auto out = std::ranges::transform(kCommonCells, cells.begin(), CellOf).out;
    std::ranges::transform(own, out, CellOf);
    // The index of the last cell, 19, comes from the fixed board size and not from the number of
    // cells written.
    return static_cast<int>(kBoardCells) - 1;
}

}  // namespace

int FillStockBoardFields(BoardCells cells)
{
    return Fill(cells, kStockCells);
}

int FillWarrantBoardFields(BoardCells cells)
{
    return Fill(cells, kWarrantCells);
}

int FillCbbcBoardFields(BoardCells cells)
{
    return Fill(cells, kCbbcCells);
}

}  // namespace tt::quotes::hongkong
