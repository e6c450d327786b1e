/*
 * Builds the tables that say which fields a quote board shows, in what order, and with which
 * captions and row ends. The builders return a fresh definition and share no changing state. Rows
 * are mostly written as pairs of cells, which Append flattens into one list, left before right, so
 * the order of the list is the order on the board. StandardBoard and ClassicBoard choose a table
 * by the class of the security and take the cells that vary from VariantOf, while the rows of the
 * order book come from shared helpers that put the best ask next to the best bid.
 */
#include "charts/analysis/boards/quote/BoardKinds.h"

#include "charts/analysis/boards/BoardPainting.h"

namespace tt::charts {
namespace {

using namespace Field;

// The caption is only a view. Text made with Format lives until the end of the full expression, so
// a Cell that refers to it must not be kept beyond the call it is passed to.
struct Cell {
    int id = 0;
    std::string_view caption = {};
};

/// How a row ends.
struct RowEnd {
    // Added to the height of both cells in the row, so a negative value tightens it. Append
    // narrows it to eight bits, which limits it to -128 to 127.
    int extraHeight = 0;
    bool line = false;
};
constexpr RowEnd kTight{-3}, kSnug{-2}, kPlain{}, kLine{0, true};

struct Row {
    Cell left;
    Cell right;
    RowEnd end = kPlain;
};

// A row adds two cells even if its right one is empty; that one goes in with id 0. Lists built
// only this way therefore have left cells at even indexes and right cells at odd ones.
void Append(BoardDefinition& board, std::initializer_list<Row> rows)
{
    board.columns = 2;
    for (const Row& row : rows) {
        for (const Cell& cell : {row.left, row.right}) {
            board.cells.push_back(InitPanFieldDef(cell.id, cell.caption, row.end.line));
            board.cells.back().extraHeight = static_cast<std::int8_t>(row.end.extraHeight);
        }
    }
}

BoardDefinition BoardOf(std::initializer_list<Row> rows)
{
    BoardDefinition board;
    Append(board, rows);
    return board;
}

// For a row of the book, left is the price and right the volume. Hidden rows are still added, so
// the number of cells does not depend on the levels shown.
void AppendBookRow(BoardDefinition& board, const Row& row, bool hidden = false)
{
    Append(board, {row});
    // Relies on Append having just added two cells. The span points into the vector and would
    // dangle after another push_back.
    const auto cells = std::span(board.cells).last(2);
    cells[0].bookColumn = BookColumn::Price;
    cells[1].bookColumn = BookColumn::Volume;
    cells[0].hidden = cells[1].hidden = hidden;
}

// Indexed from 0 to 4 by the book rows and by the leaders.
constexpr std::string_view kCircled[] = {"①", "②", "③", "④", "⑤"};

/// Five levels a side. Tight rows leave room for the fields under them.
void BuildBidAskRows(BoardDefinition& board, int levels, bool tight)
{
    // Asks run from the fifth level down to the first, bids the other way, so the best prices meet
    // in the middle. The first level is shown even if `levels` is 0; with 3, the fourth and fifth
    // are hidden.
    for (int level = 4; level >= 0; --level) {
        // The best ask ends with the line that parts the sides. In tight mode the second level
        // gives up 3 and the outer ones 4.
        const RowEnd end = level == 0 ? kLine : !tight ? kPlain : level == 1 ? kTight : RowEnd{-4};
        AppendBookRow(board, {{AskPriceField(level), Format("卖%s", kCircled[level])}, {AskVolumeField(level)}, end},
                      level > 0 && level >= levels);
    }
    for (int level = 0; level < 5; ++level) {
        const int extraHeight = !tight || level == 4 ? 0 : level == 0 ? -3 : -4;
        // Tight rows need a line before the fields below. Hidden levels cannot be relied on for
        // it, so with 3 levels the third bid already carries the line, as do the two hidden ones;
        // with 5 only the last does.
        const RowEnd end{extraHeight, tight && level + 1 >= std::clamp(levels, 3, 5)};
        AppendBookRow(board, {{BidPriceField(level), Format("买%s", kCircled[level])}, {BidVolumeField(level)}, end},
                      level > 0 && level >= levels);
    }
}

/// The cells in which the boards of stocks, funds, bonds and warrants differ.
struct Variant {
    // The defaults are the cells of an ordinary stock, and VariantOf replaces only what differs.
    Cell ratio{VolumeRatio, "量比"};
    Cell turnover{Turnover, "换手"};
    Cell valuation{PriceEarnings, "市盈"};
    Cell upper{UpperLimit, "涨停"};
    Cell lower{LowerLimit, "跌停"};
    bool isStock = false;
};

// Picks the varying cells by class first and market second. Index, forex and futures boards use at
// most the ratio cell, so the other values do not matter to them.
Variant VariantOf(const stock_hq& quote, bool standard)
{
    Variant variant;
    const SecurityClass kind = ClassOf(quote.type);
    // Bull and bear contracts are kept out of the warrant case, so they show no leverage; those
    // classed as warrants end up with the stock cells.
    const bool isContractOnIndex =
        TypeOf(quote.type) == SecurityType::BullContract || TypeOf(quote.type) == SecurityType::BearContract;
    const bool isWarrant = kind == SecurityClass::Warrant && !isContractOnIndex;
    if (isWarrant) {
        variant.valuation = {EffectiveLeverage, "杠杆"};
    } else if (kind == SecurityClass::Bond) {
        variant.turnover = {BondValuation, "中债"};
        variant.valuation = {AccruedInterest, "利息"};
    } else if (kind == SecurityClass::Fund) {
        variant.valuation = {NetValue, "净值"};
    } else {
        // Means none of the classes above rather than a stock in the strict sense.
        variant.isStock = true;
    }
    // Only the id of the ratio changes, its caption stays. The two auction fields take the place
    // of the price limits for stocks on both boards, but for warrants only on the standard one.
    if (quote.market == "HK" || quote.type == SecurityType::HShare) {
        variant.ratio.id = DaysVolumeRatio;
        if (variant.isStock || (isWarrant && standard)) {
            variant.upper = {HkAuctionPrice, "IEP"};
            variant.lower = {HkAuctionVolume, "IEV"};
        }
    }
    return variant;
}

BoardDefinition ForexBoard()
{
    return BoardOf({
        {{AskPrice1, "卖出"}, {Last, "成交"}},
        {{BidPrice1, "买入"}, {Change, "升跌"}},
        {{Volume, "变化"}, {ChangePercent, "涨幅"}, kLine},
        {{PreviousClose, "昨收"}, {High, "最高"}},
        {{Open, "开盘"}, {Low, "最低"}, kLine},
    });
}

BoardDefinition IndexBoard(Cell volume, Cell ratio, RowEnd inner)
{
    BoardDefinition board = BoardOf({
        {{Last, "最新"}, volume, inner},
        {{Change, "升跌"}, {Amount, "金额"}, inner},
        {{PreviousClose, "前收"}, {ChangePercent, "涨幅"}, kLine},
        {{Open, "开盘"}, ratio, inner},
        {{High, "最高"}, {Turnover, "换手"}, inner},
        {{Low, "最低"}, {PriceEarnings, "市盈"}, kLine},
        {{MarketValue, "总值"}, {Trades, "总笔"}, inner},
        {{CirculatingValue, "流通"}, {VolumePerTrade, "每笔"}, kLine},
        {{ArithmeticAverage, "均价"}, {BuyVolume, "买盘"}, inner},
        {{MeanValue, "均值"}, {SellVolume, "卖盘"}, kLine},
    });
    // A single cell after ten pairs, so it has index 20. Rows appended behind it would start at an
    // odd index and no longer pair up.
    board.cells.push_back(InitPanFieldDef(kBreadthRow));
    return board;
}

BoardDefinition StandardContractBoard(Cell ratio)
{
    return BoardOf({
        {{PreviousClose, "前收"}, {Volume, "总量"}},
        {{Last, "最新"}, {LastVolume, "现量"}},
        {{Change, "升跌"}, {ChangePercent, "涨幅"}, kLine},
        {{Open, "开盘"}, ratio, kSnug},
        {{High, "最高"}, {OpenInterest, "持仓"}, kSnug},
        {{Low, "最低"}, {PreviousOpenInterest, "前持"}, kLine},
        {{Settlement, "结算"}, {InterestChange, "仓差"}, kSnug},
        {{PreviousSettlement, "昨结"}, {LastInterestChange, "仓变"}, kLine},
        {{UpperLimit, "涨停"}, {BuyVolume, "买盘"}, kSnug},
        {{LowerLimit, "跌停"}, {SellVolume, "卖盘"}},
    });
}

// Only the CF market gets five levels a side, and only there does `levels` matter. The others show
// one ask and one bid with the last trade between them.
BoardDefinition ClassicFutureBoard(const stock_hq& quote, Cell ratio, int levels)
{
    BoardDefinition board;
    if (quote.market == "CF") {
        BuildBidAskRows(board, levels, true);
    } else {
        Append(board, {{{OrderRatio, "委比"}, {OrderDifference, "委差"}, kLine}});
        AppendBookRow(board, {{AskPrice1, "叫卖"}, {AskVolume1}, kLine});
        // The last trade is added as a book row too, so its cells are tagged as price and volume
        // like the quotes around it.
        AppendBookRow(board, {{Last, "成交"}, {LastVolume}, kLine});
        AppendBookRow(board, {{BidPrice1, "叫买"}, {BidVolume1}, kLine});
    }
    Append(board, {
                      {{OpenInterest, "持仓"}, {InterestChange, "仓差"}, kLine},
                      {{Change, "涨跌"}, {Settlement, "结算"}},
                      {{ChangePercent, "涨幅"}, {Open, "开盘"}},
                      {{Amplitude, "振幅"}, {High, "最高"}},
                      {{Volume, "总量"}, {Low, "最低"}},
                      {{Trades, "总笔"}, ratio, kLine},
                      {{SellVolume, "内盘"}, {BuyVolume, "外盘"}},
                  });
    return board;
}

}  // namespace

BoardDefinition StandardBoard(const stock_hq& quote)
{
    // Computed before the class is known because the index and contract boards also need its ratio
    // cell.
    const Variant variant = VariantOf(quote, true);
    if (IsIndex(quote.type))
        return IndexBoard({Volume, "总量"}, variant.ratio, kTight);
    if (IsContract(quote.type))
        return StandardContractBoard(variant.ratio);
    if (ClassOf(quote.type) == SecurityClass::Forex)
        return ForexBoard();
    // The first group ends one row earlier for stocks: the line follows the amount row there, and
    // the average row for the rest.
    return BoardOf({
        {{Last, "成交"}, {Volume, "总量"}, kTight},
        {{Change, "升跌"}, {LastVolume, "现量"}, kTight},
        {{ChangePercent, "涨幅"}, {Amount, "金额"}, variant.isStock ? kLine : kTight},
        {{Average, "均价"}, variant.ratio, variant.isStock ? kTight : kLine},
        {{PreviousClose, "昨收"}, variant.turnover, kTight},
        {{Open, "开盘"}, variant.valuation, kLine},
        {{High, "最高"}, {Trades, "总笔"}, kTight},
        {{Low, "最低"}, {VolumePerTrade, "每笔"}, kLine},
        {variant.upper, {BuyVolume, "买盘"}, kTight},
        {variant.lower, {SellVolume, "卖盘"}},
    });
}

// Indexes, forex and futures return with tables of their own, so what follows concerns stocks,
// funds, bonds and warrants.
BoardDefinition ClassicBoard(const stock_hq& quote, VQPRICE_PANSET::Arrangement arrangement, int levels)
{
    const Variant variant = VariantOf(quote, false);
    // Chooses between captions that speak of lots and of plain volume; the field ids stay the
    // same.
    const bool inLots = arrangement == VQPRICE_PANSET::Classic;
    const Cell volume{Volume, inLots ? "总手" : "总量"};
    switch (ClassOf(quote.type)) {
    case SecurityClass::Index: return IndexBoard(volume, variant.ratio, kPlain);
    case SecurityClass::Forex: return ForexBoard();
    case SecurityClass::Future: return ClassicFutureBoard(quote, variant.ratio, levels);
    default: break;
    }
    BoardDefinition board;
    // The book rows are left out only when the arrangement is not Classic and the security has a
    // Level 2 book.
    if (inLots || !HasLevel2Book(quote))
        BuildBidAskRows(board, levels, true);
    Append(board, {
                      {{Last, "最新"}, {Average, "均价"}, kTight},
                      {{Change, "涨跌"}, variant.turnover, kTight},
                      {{ChangePercent, "涨幅"}, {Open, "开盘"}, kTight},
                      {volume, {High, "最高"}, kTight},
                      {{LastVolume, inLots ? "现手" : "现量"}, {Low, "最低"}, kTight},
                      {{OrderRatio, "委比"}, variant.ratio, kTight},
                      {{Amount, "总额"}, variant.valuation, kTight},
                      {{Trades, "总笔"}, variant.upper, kTight},
                      {{VolumePerTrade, "每笔"}, variant.lower, kTight},
                      {{BuyVolume, "外盘"}, {SellVolume, "内盘"}},
                  });
    return board;
}

BoardDefinition BookBoard(int levels)
{
    BoardDefinition board;
    BuildBidAskRows(board, levels, false);
    return board;
}

VQPRICELIST_FIELDSET BookSummaryCell(const VQPRICE_PANSET& set, int levels, bool ask, BookColumn column)
{
    const bool isVolume = column == BookColumn::Volume;
    // Totals of the whole book take precedence over the number of levels. Otherwise the cell sums
    // what lies beyond the tenth or the fifth level, matching the rows listed.
    const int bidPrice = set.showBookTotals ? AllBidsPrice : levels > 5 ? BidBeyond10Price : BidBeyond5Price;
    // Counts on the order of the ids: a volume directly follows its price, and ask and bid are
    // equally far apart in all three groups. The ask volume beyond ten levels is thus
    // BidBeyond10Price plus that distance plus 1.
    const int value = bidPrice + (ask ? AskBeyond5Price - BidBeyond5Price : 0) + isVolume;

    VQPRICELIST_FIELDSET cell = InitPanFieldDef(isVolume ? Volume : Last);
    // Called while the cell still has the id of an ordinary price or volume field. The summary id
    // and caption are set afterwards, so they replace what was there.
    GetSvrFieldName(cell);
    cell.id = BookSummary;
    cell.caption = isVolume ? "" : "…";
    // Stored as a distance from BookSummary in one byte, so the summary ids must lie at most 255
    // above it.
    cell.summaryValue = static_cast<std::uint8_t>(value - BookSummary);
    cell.bookColumn = column;
    cell.unitMode = isVolume ? UnitMode::AbbreviatedLots : UnitMode::Plain;
    return cell;
}

// From top to bottom: ask summary, asks from the farthest to the best, bids from the best to the
// farthest, bid summary. With five levels that makes 24 cells.
BoardDefinition Level2ListBoard(const VQPRICE_PANSET& set)
{
    const int levels = set.bookStyle == VQPRICE_PANSET::Ten ? kBookLevels : 5;
    const RowEnd inner = levels > 5 ? kTight : kPlain;
    const RowEnd line{levels > 5 ? 0 : 2, true};
    BoardDefinition board;
    const auto appendSummary = [&](bool ask) {
        for (const BookColumn column : {BookColumn::Price, BookColumn::Volume}) {
            board.cells.push_back(BookSummaryCell(set, levels, ask, column));
            // Only the upper summary gets a separator of its own. The lower one is already parted
            // by the line under the last bid.
            board.cells.back().separator = ask;
        }
    };
    // Only the first level names its side, so the asks read "卖1", "2", "3" from the middle
    // outwards.
    const auto caption = [](std::string_view side, int level) { return Format("%s%d", level ? "" : side, level + 1); };

    appendSummary(true);
    for (int level = levels - 1; level >= 0; --level)
        AppendBookRow(board,
                      {{AskPriceField(level), caption("卖", level)}, {AskVolumeField(level)}, level ? inner : line});
    for (int level = 0; level < levels; ++level) {
        // The last level is tested first because it carries the line to the summary. The best bid
        // keeps its full height, and the levels between use the tighter end if there are more than
        // five.
        const RowEnd end = level == levels - 1 ? line : level == 0 ? kPlain : inner;
        AppendBookRow(board, {{BidPriceField(level), caption("买", level)}, {BidVolumeField(level)}, end});
    }
    appendSummary(false);
    return board;
}

// Adds ten cells whatever `levels` is and hides the surplus. Unlike in the book rows, the first
// rank has no exception, so 0 hides them all.
BoardDefinition LeadersBoard(int levels)
{
    BoardDefinition board;
    for (int rank = 0; rank < 5; ++rank) {
        board.cells.push_back(InitPanFieldDef(Leader1 + rank, Format("领涨%s", kCircled[rank]), rank == 4));
        board.cells.back().hidden = rank >= levels;
    }
    // Laggers run backwards, so the first-ranked of both groups stand at the outer ends of the
    // board.
    for (int rank = 4; rank >= 0; --rank) {
        board.cells.push_back(InitPanFieldDef(Lagger1 + rank, Format("领跌%s", kCircled[rank])));
        board.cells.back().hidden = rank >= levels;
    }
    return board;
}

BoardDefinition HongKongBoard()
{
    // Most rows have no right cell and get an empty one. The offsets behind DaysAverage do not
    // rise with the days: 10 is at 1 and 60 at 3, while the indicator board has 50 at 4.
    return BoardOf({
        {{Last, "成交价"}, {Change}},
        {{ChangePercent, "涨跌幅(%)"}},
        {{Volume, "成交量"}},
        {{Amount, "成交额"}},
        {{Open, "开盘"}},
        {{High, "最高"}},
        {{Low, "最低"}},
        {{PreviousClose, "前收盘"}},
        {{Change, "价差"}},
        {{0, "单位货币"}},
        {{PastHigh + 6, "250日高低"}},
        {{DaysAverage + 1, "10日平均"}},
        {{DaysAverage + 3, "60日平均"}},
        {{IssuedShares, "发行股本"}},
        {{CirculatingValue, "市值"}},
    });
}

BoardDefinition HongKongIndicatorBoard()
{
    // Marks a left cell that holds only a caption, with the value in the right cell.
    constexpr int kLabel = -1;
    // In the high and low rows both cells carry values, the high beside the caption and the low on
    // the right. The leading blank in the captions for 30 and 60 days lines them up with the
    // three-digit ones.
    return BoardOf({
        {{kLabel, "每手股数"}, {Unit}},
        {{kLabel, "10日平均"}, {DaysAverage + 1}},
        {{kLabel, "20日平均"}, {DaysAverage + 2}},
        {{kLabel, "50日平均"}, {DaysAverage + 4}},
        {{kLabel, "RSI(10D)"}, {Rsi10}},
        {{kLabel, "RSI(14D)"}, {Rsi14}},
        {{kLabel, "RSI(20D)"}, {Rsi20}},
        {{kLabel, "MACD(8,17)"}, {kMacdFastField}},
        {{kLabel, "MACD(12,26)"}, {kMacdSlowField}},
        {{PastHigh + 3, " 30日高低"}, {PastLow + 3}},
        {{PastHigh + 4, " 60日高低"}, {PastLow + 4}},
        {{PastHigh + 5, "120日高低"}, {PastLow + 5}},
        {{PastHigh + 6, "250日高低"}, {PastLow + 6}},
        {{kLabel, "每股派息"}, {HkDividend}},
        {{kLabel, "每股盈利"}, {HkEarnings}},
        {{kLabel, "市值"}, {CirculatingValue}},
        {{kLabel, "周息率"}, {DynamicPriceEarnings}},
        {{kLabel, "金额/宗"}, {AmountPerTrade}},
    });
}

}  // namespace tt::charts
