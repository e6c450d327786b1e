/*
 * Turns constant tables of captions and field numbers into flat cell lists for the quote panels,
 * and works out the rectangle in which a board stands. A list has no row markers: order alone
 * joins a caption to its value, so the cells of one table entry are stored next to each other. The
 * slot given to CellBoard and PageBoard chooses between tables, or between the two halves of a
 * table entry, and a slot without a case of its own gets the ordinary security's board. The
 * builders keep no state and return a new vector at each call.
 */
#include "quotes/hongkong/panels/BoardDefinitions.h"

#include "frameworkapi/quoteengine/QuoteFields.h"

#include <algorithm>
#include <array>

namespace tt::quotes::hongkong {

namespace {

using charts::VQPRICELIST_FIELDSET;

// Stands for "no field" in the tables and goes to InitPanFieldDef as it is, so a half-empty line
// still yields two cells and those after it keep their places.
constexpr int kNone = -1;

/// The N-day periods of the fields that count them: 5, 10, 20, 30, 50, 120 and 250 days.
namespace Period {
// Offsets from the first field of a run: the 50-day average is DaysAverage + 4.
inline constexpr int Days10 = 1, Days30 = 3, Days50 = 4, Weeks52 = 6;
}

/// One line of a cell's board; the warrant's own caption and fields where they differ.
struct CellLine {
    const char* caption;
    int first, second;
    // Null means that a warrant shares the line. The test is on the pointer, so an empty string
    // would count as a caption of its own.
    const char* warrantCaption = nullptr;
    // With a caption of its own a warrant takes both fields from here, without falling back to the
    // shared ones: its 换股比率 line leaves the second cell without a field.
    int warrantFirst = kNone, warrantSecond = kNone;
};

constexpr std::array<CellLine, 18> kCellLines{{
    {"", Field::Last, Field::Change},
    {"升跌(%)", Field::ChangePercent, kNone},
    {"成交量/额", Field::Volume, Field::Amount},
    {"开市/前收", Field::Open, Field::PreviousClose},
    {"最高/最低", Field::High, Field::Low},
    {"差价", Field::HkSpreadA, Field::HkSpreadB},
    {"单位/货币", Field::HkUnit, Field::HkCurrency},
    {"PE/周息率", Field::PriceEarnings, Field::DynamicPriceEarnings, "溢价/行使", Field::PremiumRate, Field::Strike},
    {"52周高低", Field::PastHigh + Period::Weeks52, Field::PastLow + Period::Weeks52},
    {"30日高低", Field::PastHigh + Period::Days30, Field::PastLow + Period::Days30},
    {"10/50平均", Field::DaysAverage + Period::Days10, Field::DaysAverage + Period::Days50},
    {"14日RSI", Field::Rsi14, kNone},
    {"股本/市值", Field::HkIssuedShares, Field::HkIssuedValue, "换股比率", Field::ExerciseRatio, kNone},
    {"盈利/派息", Field::HkEarnings, Field::HkDividend, "到期/杠杆", Field::MaturityDate, Field::Leverage},
    {"IEP/IEV", Field::HkAuctionPrice, Field::HkAuctionVolume},
    {"均价/宗数", Field::Average, Field::Trades},
    {"股数/宗", Field::VolumePerTrade, kNone},
    {"金额/宗", Field::AmountPerTrade, kNone},
}};

/// How a pair stands on the page's board: most rows are tight, and a line closes each group of figures.
enum class PairLook { Plain, Tight, Lined };
/// A tight row is two pixels lower than the board's own.
constexpr std::int8_t kTightRow = -2;

/// A caption with its value on the page's board; the caption cell may show a field of its own.
struct PagePair {
    const char* caption;
    // kNone where the caption cell is text alone; otherwise the pair shows two figures, as 最高 does
    // with the high and its change.
    int captionField;
    int value;
    PairLook look = PairLook::Tight;
};

constexpr std::array<PagePair, 16> kCommonPairs{{
    {"升跌(%)", kNone, Field::ChangePercent},
    {"开市", kNone, Field::Open},
    {"前收市", kNone, Field::PreviousClose},
    {"成交量", kNone, Field::Volume},
    {"成交额", kNone, Field::Amount, PairLook::Lined},
    {"最高", Field::High, Field::HighChange},
    {"最低", Field::Low, Field::LowChange},
    {"均价", kNone, Field::Average},
    {"IEP/IEV", Field::HkAuctionPrice, Field::HkAuctionVolume, PairLook::Lined},
    {"差价", Field::HkSpreadA, Field::HkSpreadB},
    {"单位/货币", Field::HkUnit, Field::HkCurrency, PairLook::Lined},
    {"52周高低", Field::PastHigh + Period::Weeks52, Field::PastLow + Period::Weeks52},
    {"30日高低", Field::PastHigh + Period::Days30, Field::PastLow + Period::Days30},
    {"10日平均", kNone, Field::DaysAverage + Period::Days10},
    {"50日平均", kNone, Field::DaysAverage + Period::Days50},
    {"14日RSI", kNone, Field::Rsi14, PairLook::Lined},
}};

// The three tables chosen by slot have eight pairs each, so a page's board has 2 + 2 * (16 + 8) =
// 50 cells whatever the slot.
constexpr std::array<PagePair, 8> kStockPairs{{
    {"市盈率", kNone, Field::PriceEarnings},
    {"周息率", kNone, Field::DynamicPriceEarnings},
    {"每股盈利", kNone, Field::HkEarnings},
    {"每股派息", kNone, Field::HkDividend},
    {"股本/市值", Field::HkIssuedShares, Field::HkIssuedValue, PairLook::Lined},
    {"宗数", kNone, Field::Trades},
    {"股数/宗", kNone, Field::VolumePerTrade},
    {"金额/宗", kNone, Field::AmountPerTrade},
}};

constexpr std::array<PagePair, 8> kWarrantPairs{{
    {"溢价/对冲", Field::PremiumRate, Field::Delta},
    {"杠杆比率", kNone, Field::Leverage},
    {"有效杠杆", kNone, Field::EffectiveLeverage},
    {"引伸波幅", kNone, Field::ImpliedVolatility, PairLook::Lined},
    {"换股比率", kNone, Field::ExerciseRatio},
    {"街货量", kNone, Field::StreetVolume},
    {"行使价", kNone, Field::Strike, PairLook::Plain},
    {"类型/到期", Field::OptionKind, Field::MaturityDate},
}};

constexpr std::array<PagePair, 8> kBullBearPairs{{
    {"溢价", kNone, Field::PremiumRate},
    {"杠杆比率", kNone, Field::Leverage},
    {"内在值", kNone, Field::EffectiveLeverage, PairLook::Lined},
    {"兑换比率", kNone, Field::ExerciseRatio},
    {"街货量", kNone, Field::StreetVolume},
    {"行使价", kNone, Field::Strike},
    {"回收价", kNone, Field::CallLevel, PairLook::Plain},
    {"类型/到期", Field::OptionKind, Field::MaturityDate},
}};

// The entries run in threes, one group for each period: a relative strength or uncaptioned field,
// then the average and the change. The 21 entries make seven groups, so one can't be dropped
// without shifting the rest.
struct IndicatorCell {
    int field;
    const char* caption;
};

// The first column's last four fields are shown without a caption, by the catalogue's numbers.
constexpr std::array<IndicatorCell, 21> kIndicators{{
    {Field::Rsi10, "RSI(10)"},
    {Field::DaysAverage, " 5日均价"},
    {Field::DaysChange, " 5日涨幅"},
    {Field::Rsi14, "RSI(14)"},
    {Field::DaysAverage + 1, " 10日均价"},
    {Field::DaysChange + 1, " 10日涨幅"},
    {Field::Rsi20, "RSI(20)"},
    {Field::DaysAverage + 2, " 20日均价"},
    {Field::DaysChange + 2, " 20日涨幅"},
    {279, ""},
    {Field::DaysAverage + 3, " 30日均价"},
    {Field::DaysChange + 3, " 30日涨幅"},
    {288, ""},
    {Field::DaysAverage + 4, " 50日均价"},
    {Field::DaysChange + 4, " 50日涨幅"},
    {289, ""},
    {Field::DaysAverage + 5, " 120日均价"},
    {Field::DaysChange + 5, " 120日涨幅"},
    {298, ""},
    {Field::DaysAverage + 6, " 250日均价"},
    {Field::DaysChange + 6, " 250日涨幅"},
}};

}  // namespace

// Gives 18 * 2 = 36 cells for any slot. Bull/bear contracts get the ordinary lines here, as the
// warrant slot alone is tested.
std::vector<VQPRICELIST_FIELDSET> CellBoard(int slot)
{
    const bool warrant = slot == BoardSlot::Warrant;
    std::vector<VQPRICELIST_FIELDSET> cells;
    for (const CellLine& line : kCellLines) {
        const bool own = warrant && line.warrantCaption;
        cells.push_back(
            charts::InitPanFieldDef(own ? line.warrantFirst : line.first, own ? line.warrantCaption : line.caption));
        cells.push_back(charts::InitPanFieldDef(own ? line.warrantSecond : line.second));
    }
    return cells;
}

std::vector<VQPRICELIST_FIELDSET> PageBoard(int slot)
{
    std::vector<VQPRICELIST_FIELDSET> cells{charts::InitPanFieldDef(Field::Last),
                                            charts::InitPanFieldDef(Field::Change)};
    const auto add = [&cells](std::span<const PagePair> pairs) {
        for (const PagePair& pair : pairs) {
            // The elements of a braced list are const, so the loop takes a copy that can be styled
            // before it is stored.
            for (auto cell :
                 {charts::InitPanFieldDef(pair.captionField, pair.caption), charts::InitPanFieldDef(pair.value)}) {
                cell.separator = pair.look == PairLook::Lined ? 1 : 0;
                // Plain and Lined pairs keep the board's own height. For a stock 19 of the 24
                // pairs are tight, which takes off 38 pixels; for warrants and bull/bear contracts
                // it is 18 pairs and 36 pixels.
                cell.extraHeight = pair.look == PairLook::Tight ? kTightRow : 0;
                cells.push_back(cell);
            }
        }
    };
    add(kCommonPairs);
    switch (slot) {
    case BoardSlot::Warrant: add(kWarrantPairs); break;
    case BoardSlot::BullBear: add(kBullBearPairs); break;
    default: add(kStockPairs); break;
    }
    return cells;
}

std::vector<VQPRICELIST_FIELDSET> IndicatorBoard()
{
    std::vector<VQPRICELIST_FIELDSET> cells;
    for (const IndicatorCell& cell : kIndicators)
        cells.push_back(charts::InitPanFieldDef(cell.field, cell.caption));
    return cells;
}

// The rectangle is one pixel higher than the board where the room allows it, and that pixel tells
// the two cases apart. A board of 200 gets 201 in a room of 300 and does not scroll; in a room of
// 200 it gets 200 and scrolls. Room below zero counts as zero.
BoardPlace FitBoard(CSize size, CPoint topLeft, int room)
{
    const CRect rect = CRect::At(topLeft, {size.cx, std::min(size.cy + 1, std::max(room, 0))});
    return {.rect = rect, .scrolls = rect.Height() <= size.cy};
}

}  // namespace tt::quotes::hongkong
