/*
 * Supplies the default look of boards, lists, intraday charts and the multi-chart grid, and the
 * field cells that boards start with. The functions keep no state: the caller passes its own
 * records and says whether the view is dark, or which kind it is. The grid's defaults are made up
 * from those of the lists and of the intraday charts. Light looks lean on the values the records
 * are built with and change little, while dark looks mostly replace whole records. Field colours
 * are merged with those already kept, so that existing choices survive.
 */
#include "charts/analysis/api/ViewDefaults.h"

#include "charts/analysis/api/ViewWindows.h"

namespace tt::charts {
namespace {

constexpr COLORREF kGrey = 0xC0C0C0, kWhite = 0xFFFFFF;
/// The yellow gradient of the chosen row on light lists and boards.
constexpr COLORREF kLightCursor1 = 0x00FFFF, kLightCursor2 = 0x00D7FF;

/// A cell that shows its caption in the board's own colour.
VQPRICELIST_FIELDSET Cell(int id, std::string_view caption = {})
{
    VQPRICELIST_FIELDSET cell = InitPanFieldDef(id, caption);
    cell.captionState = 0;
    return cell;
}

/// The foreground colours of a view kind: rise, fall, level, highlight; then those of the time, number, code and name
/// columns, and of the other fields that do not follow rises and falls.
struct KindColors {
    std::array<COLORREF, 4> fore;
    COLORREF time, number, code, name, other;
};

// Any kind other than Light and Guide gets the dark colours. Values read blue, green, red from the
// high byte down, so in the light set rises are red (0x0000FF), falls green (0x008000) and level
// values blue (0xFF0000).
KindColors ColorsOfKind(int viewKind)
{
    switch (viewKind) {
    case ViewKind::Light:
        return {{0x0000FF, 0x008000, 0xFF0000, 0xFF00FF}, 0x202020, 0xFF0000, 0x008000, 0xFF0000, 0xFF0000};
    case ViewKind::Guide:
        return {{0x0000FF, 0x00FF00, 0xFFFFFF, 0x00FFFF}, 0xC0C0C0, 0xC0C0C0, 0xFFFF00, 0x00FFFF, 0xFFFF00};
    default: return {{0x5454FF, 0x91FD62, 0xC0C0C0, 0x00FFFF}, 0xE1E120, 0xC0C0C0, 0xFFFF00, 0x00FFFF, 0xFFFF00};
    }
}

}  // namespace

// The fonts are replaced as a whole, while the options and colours are set member by member.
// Whatever is not named here keeps the value that the caller's record had.
void SetBoardDefaults(VQPRICE_PANFONT& fonts, VQPRICE_PANCOLOR& colors, VQPRICE_PANSET& set, bool dark)
{
    fonts = {{22, 1, 0, "楷体_GB2312"}, {16}, {16, 1, 0, "Tahoma"}, {16, 1, 0, "Tahoma"}, {22, 1, 0, "Arial"}, {16}};
    // Clears entries 16 to 23, since the end of the range is not included. The entries around them
    // stay as they are.
    std::fill(std::begin(set.reserved0) + 16, std::begin(set.reserved0) + 24, 0);
    set.rowSpacing = 4;
    set.arrangement = VQPRICE_PANSET::Standard;
    set.highlightFont = 1;

    colors.titleText = dark ? 0xFFFF00 : 0;
    colors.captionText = colors.border = dark ? kGrey : 0;
    colors.captionBack1 = dark ? 0x8B0000 : 0xFFFFC0;
    colors.captionBack2 = dark ? 0xFF0000 : 0xFFFFC0;
    colors.titleBack1 = colors.titleBack2 = colors.valueBack1 = colors.valueBack2 = dark ? 0 : kWhite;
    colors.sell = dark ? 0x91FD62 : 0x008000;
    colors.buy = dark ? 0x5454FF : 0x0000FF;
    colors.unknownSide = kWhite;
    colors.horizontalLine = colors.verticalLine = kGrey;
    // The reset has to come before the style, which it would otherwise wipe out.
    colors.scroll = {};
    colors.scroll.style = dark ? 1 : 3;
    const COLORREF plain = dark ? 0 : kWhite;
    // The "u" suffixes matter. With two plain literals the choice would be an int known only at
    // run time, and braces do not allow that to narrow to an unsigned COLORREF.
    colors.spare = {plain, plain, plain, plain, dark ? kGrey : 0, dark ? 0x8B0000u : 0xFFFFC0u, dark ? 0 : kWhite};
    // Text that no field colours, which black would hide on the dark boards.
    colors.statusText = colors.noteText = dark ? kGrey : 0;
    // The chosen tick of a light board takes the yellow of the light list's cursor: the dark blue of the dark boards
    // would hide the green and blue figures drawn over it.
    colors.tickCursor1 = dark ? 0xFF0000 : kLightCursor1;
    colors.tickCursor2 = dark ? 0x600000 : kLightCursor2;
}

std::vector<VQPRICELIST_FIELDSET> BaseDataCells()
{
    constexpr std::pair<int, std::string_view> rows[] = {{526, "总股本"},     {517, "流通股"}, {533, "每股收益"},
                                                         {535, "每股净资产"}, {534, "净益率"}, {512, "上市日期"},
                                                         {545, "流通市值"}};
    std::vector<VQPRICELIST_FIELDSET> cells;
    for (const auto& [field, caption] : rows)
        cells.push_back(InitPanFieldDef(field, caption));
    // Pads the seven fields with three cells of field 0, making ten. An eleventh row in the table
    // would be cut off here without notice.
    cells.resize(10, InitPanFieldDef(0));
    return cells;
}

// Each row gives two neighbouring cells: the field with its caption, then the next field number
// without one. The first row becomes 350 with "5/10涨幅" and 351 bare, and the ten rows make twenty
// cells. Both numbers of a pair must therefore be consecutive.
std::vector<VQPRICELIST_FIELDSET> BoardStatisticsCells()
{
    constexpr std::pair<int, std::string_view> rows[] = {
        {350, "5/10涨幅"}, {140, "5/10量比"}, {370, "5/10换手"}, {360, "5/10振幅"}, {270, "5/10最高"},
        {280, "5/10最低"}, {300, "5/10均量"}, {290, "5/10均价"}, {330, "5/10涨天"}, {340, "5/10跌天"}};
    std::vector<VQPRICELIST_FIELDSET> cells;
    for (const auto& [field, caption] : rows)
        cells.insert(cells.end(), {Cell(field, caption), Cell(field + 1)});
    return cells;
}

std::vector<VQPRICELIST_FIELDSET> ClassicFieldSet()
{
    constexpr std::pair<int, std::string_view> fields[] = {{17, "成交"}, {19, "总量"}, {20, "现量"}, {18, "升跌"},
                                                           {23, "涨幅"}, {40, "叫买"}, {45, "叫卖"}, {22, "金额"}};
    std::vector<VQPRICELIST_FIELDSET> set;
    for (const auto& [field, caption] : fields)
        set.push_back(Cell(field, caption));
    return set;
}

// Each pointer may be null, and that part is then skipped. The two looks differ in reach: the
// light one changes a few members and never the fonts, while the dark one overwrites each record
// it is given.
void SetListDefaults(VQLISTSET_FONT* fonts, VQLISTSET_COLOR* colors, VQLISTSET_SET* set, bool dark)
{
    if (!dark) {
        if (colors) {
            colors->row.back1 = kWhite;
            colors->row.back2 = 0xFFC8DC;
            colors->cursor.back1 = kLightCursor1;
            colors->cursor.back2 = kLightCursor2;
        }
        if (set) {
            set->cursorBack = ListCursorBack::Gradient;
            set->rowBack = ListRowBack::Flat;
        }
        // The light look ends here, so a caller's fonts stay as they were even when they are
        // passed.
        return;
    }
    if (fonts)
        *fonts = {{22, 1, 0, "楷体_GB2312"}, {16}, {16}, {16, 1, 0, "Tahoma"}};
    // Members not named in the braces go back to their own defaults, so a caller's adjustments
    // have to be made after this call, not before.
    if (colors) {
        *colors = {.title = {0xFFFF00, 0, 0},
                   .head = {kGrey, 0, 0},
                   .headBorder = 0x808080,
                   .row = {kGrey, 0, 0},
                   .selection = {kGrey, 0x404040, 0x404040},
                   .horizontalLine = 0x606060,
                   .verticalLine = 0x606060,
                   .lockLine = 0x808080,
                   .cursor = {kWhite, 0xFF0000, 0x800000},
                   .idleCursor = {kWhite, 0x500000, 0x400000}};
    }
    if (set)
        *set = {.headBorder = 1, .cursorBack = ListCursorBack::Gradient, .lockLine = 1, .rowSpacing = 5};
}

// Starts from a freshly built record, which is the very one that light grids use unchanged. A
// colour not set here therefore keeps its light value on the black background, which matters when
// a member is added to the record.
VQPRICE_RCHARTCOLOR DarkIntradayColors()
{
    constexpr COLORREF kRed = 0x0000FF, kGreen = 0x00FF00, kYellow = 0x00FFFF, kDarkRed = 0x80, kMaroon = 0xA0,
                       kDimRed = 0xA8;
    constexpr TrendColors kTrend{kRed, kGreen, kGrey};
    constexpr LineSetting kLine{.color = kMaroon}, kWide{.width = 2, .color = kMaroon};
    VQPRICE_RCHARTCOLOR colors;
    colors.outside1 = colors.outside2 = 0;
    colors.title = {kRed, 0, 0};
    // Black would hide the quote line and the tips; they take the grey of the other captions.
    colors.quoteLine = {kGrey, 0, 0};
    colors.border = kMaroon;
    colors.priceLabels = {kRed, kGreen, kWhite};
    colors.volumeLabels = kYellow;
    colors.timeLabels = kGrey;
    colors.dateLabels = kWhite;

    colors.back1 = colors.back2 = 0;
    colors.priceGrid = kLine;
    colors.previousClose = kWide;
    // The line has a colour and a width but starts hidden; showing it needs only the flag.
    colors.splitLine = {.width = 2, .shown = 0, .color = kMaroon};
    colors.timeGrid = {.style = 2, .color = kMaroon};
    colors.sessionLine = kLine;
    colors.dayLine = kWide;
    colors.priceLine = {kWhite, kWhite, kWhite};
    colors.volume = {kYellow, kYellow, kYellow};
    colors.lead = {kRed, kGreen, kYellow};
    colors.averageLine = colors.movingAverage = kYellow;
    colors.subLines.fill(kRed);
    colors.netValueLine = kRed;
    colors.cursor = {.color = kWhite};

    colors.tickBack1 = colors.tickBack2 = 0;
    colors.tickPriceGrid = colors.tickTimeGrid = {.color = kDarkRed};
    colors.tickPreviousClose = {.color = kDimRed};
    colors.tickPriceLine = kTrend;
    colors.tickAverageLine = kYellow;
    colors.tickVolume = kTrend;
    colors.tickSubLines.fill(kRed);
    colors.tickCursor = {.color = kWhite};

    colors.secondBack1 = colors.secondBack2 = 0;
    colors.secondCursor = {.color = kDarkRed};
    colors.stripBuy = kRed;
    colors.stripSell = kGreen;
    colors.stripFrame = kGrey;
    colors.back3 = 0;
    colors.priceMarker = {kYellow, kDarkRed, 0x2020A0};
    // The securities laid over a chart: colours that stand out on black, the same for each kind.
    constexpr std::array<COLORREF, 8> kOverlays{kRed, kGreen, 0xFF0000, kYellow, 0xFF00FF, 0xFFFF00, kWhite, kGrey};
    // The line number picks the colour, so the second line is green in all three sets. None of the
    // arrays may be longer than the eight colours, as the index is not checked.
    for (auto* lines : {&colors.derivativeLines, &colors.relatedLines, &colors.underlyingLines})
        for (std::size_t line = 0; line < lines->size(); ++line)
            (*lines)[line] = {.color = kOverlays[line]};
    colors.tickTipBack1 = colors.secondTipBack1 = colors.tipBack1 = 0x202020;
    colors.tickTipBack2 = colors.secondTipBack2 = colors.tipBack2 = 0x404040;
    colors.information = kGrey;
    return colors;
}

// Fills the grid's own title, frame and layout, and leaves its lists and intraday charts to the
// functions above. In a light grid the list fonts stay as the caller had them.
void SetMChartDefaults(VQPRICE_MCHARTFONT& fonts, VQPRICE_MCHARTCOLOR& colors, VQPRICE_MCHARTSET& set, bool dark)
{
    // The grid's intraday charts.
    fonts.intraday = {};
    colors.intraday = dark ? DarkIntradayColors() : VQPRICE_RCHARTCOLOR{};
    fonts.title = {18, 1, 0, "楷体_GB2312"};
    colors.title.text = dark ? 0xFFFF00 : 0x0000FF;
    colors.title.back1 = dark ? 0 : kWhite;
    colors.cellFrame = dark ? kWhite : 0;
    set.mode = GridMode::HotLists;
    // Three columns by three rows in each of the four entries, so nine cells a page.
    set.columns = {3, 3, 3, 3};
    set.rows = {3, 3, 3, 3};
    SetListDefaults(&fonts.lists, &colors.lists, &set.lists, dark);
    constexpr std::array<std::int32_t, 10> indicators{33300, 33338, 33316, 33321, 33323,
                                                      33335, 33341, 33320, 33318, 33324};
    set.kLineParams.period = Period::Day;
    // One indicator goes to each pane in the order of the table, ten in all, so paneLines needs at
    // least that many places. Assigning a whole entry also resets its other members to their
    // defaults.
    for (std::size_t pane = 0; pane < indicators.size(); ++pane)
        set.kLineParams.paneLines[pane] = {.kind = indicators[pane]};
    set.kLineStatus.showItems = chartkernel::VQPRICE_KCHARTSTATUS::kDefaultShowItems;
    set.kLineStatus.rightBlank = chartkernel::VQPRICE_KCHARTSTATUS::kDefaultRightBlank;
}

// The result has the fields and the order of the standard table. An entry in `kept` replaces the
// one with the same field id, and kept entries whose id is not in the table are dropped.
FieldColors DefaultFieldColors(int viewKind, const FieldColors& kept)
{
    FieldColors table = CopyDataItemTable();
    const KindColors colors = ColorsOfKind(viewKind);
    for (std::size_t index = 0; index < table.groups.size(); ++index) {
        VQPRICE_FIELDCOLOR& field = table.groups[index];
        // The search compares ids, not positions, and takes the first match. A kept entry is
        // copied whole, backgrounds included, and skips the colouring below.
        if (const auto old = std::ranges::find(kept.groups, field.nFieldID, &VQPRICE_FIELDCOLOR::nFieldID);
            old != kept.groups.end()) {
            field = *old;
            continue;
        }
        // The light table tells the fields that follow rises and falls by their first colour.
        const bool followsTrend = index < 2 || field.crFore[0] == VQPRICE_FIELDCOLOR().crFore[0];
        field.crFore = colors.fore;
        // Only the first colour is changed here; the other three stay those of the view kind. In a
        // dark view field 9 starts with 0xE1E120 in place of the rise colour, while a field that
        // follows the trend keeps 0x5454FF.
        switch (field.nFieldID) {
        case 9: field.crFore[0] = colors.time; break;
        case 10: field.crFore[0] = colors.number; break;
        case 11: field.crFore[0] = colors.code; break;
        case 12: field.crFore[0] = colors.name; break;
        default:
            if (!followsTrend)
                field.crFore[0] = colors.other;
        }
        field.bAutoBack = {1, 1, 1, 1};
        // The fourth state, the highlight, gets yellow as its first background colour where the
        // others have white. The second colour is the same for all four.
        field.crBack1 = {kWhite, kWhite, kWhite, 0x00FFFF};
        field.crBack2 = {0xFFE6E6, 0xFFE6E6, 0xFFE6E6, 0xFFE6E6};
    }
    return table;
}

}  // namespace tt::charts
