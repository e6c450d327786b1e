// The quote colour and quote board groups that an analysis view adds to its windows' settings.

#include "NormalViewTest.h"
#include "charts/analysis/api/FieldCatalogue.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/api/RealChart.h"
#include "charts/analysis/api/ViewDefaults.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/documents/ChartFrame.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/view/ClassicView.h"
#include "charts/analysis/view/properties/AssistRows.h"
#include "charts/analysis/view/properties/QuoteColorRows.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

// Tests how settings reach property groups and come back. The first tests call the group builders
// and colour functions directly on plain structures: the builders fill a PropertyGroup whose cells
// write through to the structure passed in, so a test sets a cell and reads the field. The
// ViewProperties tests ask a live main window for its pages, edit cells through their change
// callbacks, and in several cases restart the terminal to see that the values return. Rows are
// found by exact caption, and they must be looked up again once the pages are rebuilt.
constexpr COLORREF kRise = 0x112233, kFall = 0x445566, kLevel = 0x778899;

// The cells of the first row of a group whose first cell reads `caption`.
std::vector<PropertyCell>* FindRow(PropertyPages& pages, std::string_view group, std::string_view caption)
{
    // The result points into `pages`, so it is good until that object is reassigned or destroyed.
    // A test that fetches its pages again must call this again too.
    for (PropertyPage& page : pages.pages)
        for (PropertyGroup& rows : page.groups) {
            // Groups on later pages may carry the same caption, so a group without the row does
            // not end the search.
            if (rows.caption != group)
                continue;
            for (PropertyRow& row : rows.rows)
                if (!row.cells.empty() && row.cells.front().label == caption)
                    return &row.cells;
        }
    return nullptr;
}

// Writes a value into a cell the way the property window does, and tells the cell's owner.
void Edit(PropertyCell& cell, double value)
{
    // The value goes in before the callback runs, so the owner already sees the new number. A cell
    // without a callback just keeps its value.
    cell.number.Set(value);
    if (cell.changed)
        cell.changed();
}

// The tests name fields by id, while `groups` is indexed by position in the field table. This
// turns one into the other.
int EntryOf(int fieldId)
{
    return FindDataItemIndex(fieldId);
}

// The first ordinary field of a class, other than the master.
int FirstOfClass(ValueClass valueClass, int master)
{
    // The search starts at 13 because the entries below it are special ones, such as time at 9 and
    // code at 11. The result is -1 when the class has no field besides the master, so callers
    // check it before indexing.
    const auto fields = GetPriceFieldTable();
    for (int index = 13; index < std::ssize(fields); ++index)
        if (fields[index].valueClass == valueClass && index != master)
            return index;
    return -1;
}

TEST(QuoteColors, EachKindOfViewHasItsOwnScheme)
{
    // `fore` holds one colour per state in the order of crFore: rise, fall, level, change. A
    // COLORREF keeps red in its lowest byte, so the light scheme's 0x0000FF is a red rise and its
    // 0xFF0000 a blue level.
    struct Expected {
        int kind;
        std::array<COLORREF, 4> fore;
        COLORREF time, number, code, name, plain;
    };
    const Expected schemes[] = {
        {ViewKind::Light, {0x0000FF, 0x008000, 0xFF0000, 0xFF00FF}, 0x202020, 0xFF0000, 0x008000, 0xFF0000, 0xFF0000},
        {ViewKind::Guide, {0x0000FF, 0x00FF00, 0xFFFFFF, 0x00FFFF}, 0xC0C0C0, 0xC0C0C0, 0xFFFF00, 0x00FFFF, 0xFFFF00},
        {ViewKind::Dark, {0x5454FF, 0x91FD62, 0xC0C0C0, 0x00FFFF}, 0xE1E120, 0xC0C0C0, 0xFFFF00, 0x00FFFF, 0xFFFF00},
    };
    for (const Expected& scheme : schemes) {
        // Adds the view kind to each failure message, as the expectations below are the same for
        // all three schemes.
        SCOPED_TRACE(scheme.kind);
        const FieldColors colors = DefaultFieldColors(scheme.kind);
        EXPECT_EQ(colors.groups[EntryOf(17)].crFore, scheme.fore) << "the price follows rises and falls";
        EXPECT_EQ(colors.groups[EntryOf(9)].crFore[0], scheme.time);
        EXPECT_EQ(colors.groups[EntryOf(10)].crFore[0], scheme.number);
        EXPECT_EQ(colors.groups[EntryOf(11)].crFore[0], scheme.code);
        EXPECT_EQ(colors.groups[EntryOf(12)].crFore[0], scheme.name);
        EXPECT_EQ(colors.groups[EntryOf(19)].crFore[0], scheme.plain) << "the volume does not";
    }
}

TEST(QuoteColors, AMasterEditReachesTheFieldsOfItsClassOnly)
{
    FieldColors colors = DefaultFieldColors(ViewKind::Light);
    const auto fields = GetPriceFieldTable();
    const int price = EntryOf(17);
    // Four colours that differ from each other show which state landed where. The fourth is set as
    // well, to prove below that this master does not pass it on.
    colors.groups[price].crFore = {kRise, kFall, kLevel, 0xABCDEF};
    // The return value is the index of the master's entry, here that of field 17.
    ASSERT_EQ(ApplyFieldColorChange(colors, ColorMaster::Price), price);

    int priceFields = 0;
    for (std::size_t index = 13; index < fields.size(); ++index) {
        const VQPRICE_FIELDCOLOR& entry = colors.groups[index];
        // Fields of class Plain follow the price master. A field of another class must not have
        // picked up the new rise colour.
        if (fields[index].valueClass != ValueClass::Plain) {
            EXPECT_NE(entry.crFore[0], kRise) << fields[index].id;
            continue;
        }
        // The master holds the edited change colour itself, so it would fail the last check in
        // this loop.
        if (static_cast<int>(index) == price)
            continue;
        ++priceFields;
        // Fields 231 to 235 take the fall colour even in their rise state: for 231, crFore[0]
        // becomes 0x445566, not 0x112233. Their other states are filled like those of the rest.
        const bool faller = entry.nFieldID >= 231 && entry.nFieldID <= 235;
        EXPECT_EQ(entry.crFore[0], faller ? kFall : kRise) << entry.nFieldID;
        EXPECT_EQ(entry.crFore[1], kFall);
        EXPECT_EQ(entry.crFore[2], kLevel);
        EXPECT_NE(entry.crFore[3], 0xABCDEFu) << "the change colour has a master of its own";
    }
    // Guards against a loop that skipped nearly everything and so checked nothing.
    EXPECT_GT(priceFields, 10);
}

TEST(QuoteColors, TheChangeRowPassesOnlyTheChangeStateToEveryField)
{
    FieldColors colors = DefaultFieldColors(ViewKind::Light);
    const int price = EntryOf(17), volume = EntryOf(19);
    const FieldColors before = colors;
    // The change row shares the price entry as its master, so both edits go into the same four
    // colours. What differs is the state passed on: crFore[3] travels to the volume, while
    // crFore[0] stays behind.
    colors.groups[price].crFore[3] = 0xABCDEF;
    colors.groups[price].crFore[0] = kRise;
    ASSERT_EQ(ApplyFieldColorChange(colors, ColorMaster::Change), price);
    EXPECT_EQ(colors.groups[volume].crFore[3], 0xABCDEFu);
    EXPECT_NE(colors.groups[volume].crFore[0], kRise);
    EXPECT_EQ(colors.groups[12].crFore, before.groups[12].crFore) << "fixed entries are left alone";

    // What names no master changes nothing.
    const FieldColors edited = colors;
    // An unknown master gives a negative index, which tells a caller that no entry was touched.
    EXPECT_LT(ApplyFieldColorChange(colors, 0x1234), 0);
    EXPECT_EQ(colors.groups[volume].crFore, edited.groups[volume].crFore);
}

TEST(QuoteColors, TimeTakesTheOtherColoursAndTheVolumeMasterFollows)
{
    FieldColors colors = DefaultFieldColors(ViewKind::Light);
    // The small numbers serve as markers: 1, 2, 3 and 4 tell which state of the general entry
    // ended up in which state of the time entry. The fourth must not arrive.
    colors.groups[FieldColors::kGeneral].crFore = {1, 2, 3, 4};
    colors.groups[EntryOf(19)].crFore[0] = kRise;
    // The returned index is that of the volume, field 19, although the edit was made in the
    // general entry. The Quantity fields take their colours from the volume, so its rise colour
    // must show up in another field of that class.
    EXPECT_EQ(ApplyFieldColorChange(colors, ColorMaster::Time), EntryOf(19));
    EXPECT_EQ(colors.groups[9].crFore[0], 1u);
    EXPECT_EQ(colors.groups[9].crFore[2], 3u);
    EXPECT_NE(colors.groups[9].crFore[3], 4u);
    const int quantity = FirstOfClass(ValueClass::Quantity, EntryOf(19));
    ASSERT_GE(quantity, 0);
    EXPECT_EQ(colors.groups[quantity].crFore[0], kRise) << GetPriceFieldTable()[quantity].id;
}

TEST(QuoteColors, PriceColoursGoToTheFieldsColouredByRiseAndFall)
{
    FieldColors colors = DefaultFieldColors(ViewKind::Light);
    const auto fields = GetPriceFieldTable();
    SetPriceFieldColor_Price(colors, kRise, kFall, kLevel);
    for (std::size_t index = 13; index < fields.size(); ++index) {
        // Two sorts of field are expected to change: those styled RiseFall, and ids 231 to 235
        // whatever their style. Comparing for equality with `marked` checks both directions, so a
        // field coloured by mistake fails just like one left out.
        const bool marked =
            fields[index].style == FieldStyle::RiseFall || (fields[index].id >= 231 && fields[index].id <= 235);
        EXPECT_EQ(colors.groups[index].crFore[1] == kFall, marked) << fields[index].id;
    }
    EXPECT_EQ(colors.groups[EntryOf(231)].crFore[0], kFall);
}

TEST(QuoteColors, AListWithoutColumnsGetsTheOneTableWithoutTheModeButtons)
{
    FieldColors colors = DefaultFieldColors(ViewKind::Light);
    std::int32_t mode = 0;
    PropertyGroup rows;
    // Without a column definition there is nothing to set per column, so the call itself moves
    // `mode` from 0 to 1 and the header becomes the first row.
    SetPriceColorProperty(rows, colors, mode, nullptr, {}, {});
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(rows.rows.front().cells.front().label, "项目");

    // The ranking column comes first in the definition and one column is locked. The rows must
    // come out in the order shown on screen, with the locked 10 ahead of 13.
    VQPRICELIST_FIELDDEF columns;
    columns.count = 4;
    columns.lockedCount = 1;
    for (int index = 0; const int id : {13, 10, 17, 20})
        columns.columns[index++] = {.id = id, .caption = FindField(id)->name.view(), .style = FindField(id)->style};
    mode = 0;
    PropertyGroup each;
    SetPriceColorProperty(each, colors, mode, &columns, {}, {});
    std::vector<std::string> labels;
    // The second cell tells the rows apart: the mode choice, the header, then one row per colour
    // state. Fields 10 and 13 give two rows each, 17 and 20 four each, so 2 + 2 + 2 + 4 + 4 makes
    // the 14 labels expected below.
    for (const PropertyRow& row : each.rows)
        if (row.cells.size() > 1)
            labels.push_back(row.cells[1].label);
    // Shown: 10 (locked), 13 (the ranking column after it), 17, 20.
    EXPECT_EQ(labels, (std::vector<std::string>{"栏目统一设置", "状态", "----", "变化", "----", "变化", "上涨▲", "下跌",
                                                "持平", "变化", "买盘B", "卖盘S", "不确定", "变化"}));
    // The previous close edits its level state.
    auto row = std::next(each.rows.begin(), 4);
    EXPECT_EQ(row->cells[2].number.Get(), colors.groups[EntryOf(13)].crFore[2]);

    PropertyGroup all;
    // With columns present the mode choice stays on top even for the single table, so the header
    // moves to the second row.
    mode = 1;
    SetPriceColorProperty(all, colors, mode, &columns, {}, {});
    EXPECT_EQ(std::next(all.rows.begin())->cells.front().label, "项目");
    EXPECT_EQ(std::next(all.rows.begin())->cells[1].label, "前景色");
}

TEST(QuoteBoard, TheChoicesStoreTheirValues)
{
    VQPRICE_PANFONT font;
    VQPRICE_PANCOLOR color;
    VQPRICE_PANSET set;
    VQPRICE_PANSET_EX setEx;
    PropertyGroup rows;
    // The cells write into these four structures, so the structures must outlive the group.
    SetPricePanPropertyPage(rows, {font, color, set, setEx});
    const auto find = [&](std::string_view label) -> PropertyCell* {
        for (PropertyRow& row : rows.rows)
            for (PropertyCell& cell : row.cells)
                if (cell.label == label)
                    return &cell;
        return nullptr;
    };
    // Starts at 1 so that the option storing 0 makes a visible difference.
    set.showBookTotals = 1;
    // Labels are compared exactly, so the trailing space in the first one is part of the key.
    for (const auto& [label, value] : std::vector<std::pair<std::string, double>>{
             {"传统10档方式 ", VQPRICE_PANSET::Ten}, {"显示买卖盘剩余值", 0}, {"其它Level2模式", 3}}) {
        PropertyCell* cell = find(label);
        ASSERT_TRUE(cell) << label;
        // An option button carries the value it stands for, and choosing it means storing that
        // value in the setting it is bound to.
        cell->number.Set(cell->value);
        EXPECT_EQ(cell->value, value) << label;
    }
    EXPECT_EQ(set.bookStyle, VQPRICE_PANSET::Ten);
    EXPECT_EQ(set.showBookTotals, 0);
    EXPECT_EQ(set.arrangement, VQPRICE_PANSET::OtherLevel2);

    PropertyGroup plain;
    SetPricePanPropertyPage(plain, {font, color, set, setEx}, false);
    // Passing false for the last argument drops three rows.
    EXPECT_EQ(plain.rows.size(), rows.rows.size() - 3);
}

// Unlike FindRow, this compares every cell of a row, not just the first, because option buttons
// can stand side by side. The first match in row order wins.
PropertyCell* FindCell(PropertyGroup& rows, std::string_view label)
{
    for (PropertyRow& row : rows.rows)
        for (PropertyCell& cell : row.cells)
            if (cell.label == label)
                return &cell;
    return nullptr;
}

// Chooses an option button or writes a number, as the property window does.
void Choose(PropertyGroup& rows, std::string_view label, double number = 0)
{
    PropertyCell* cell = FindCell(rows, label);
    // A fatal assertion leaves just this helper, so the calling test goes on and its later checks
    // run as well.
    ASSERT_TRUE(cell) << label;
    // For an option button `number` is ignored. Unlike Edit, this calls no change callback, so it
    // tests the binding between cell and field alone.
    cell->number.Set(cell->kind == PropertyKind::Option ? cell->value : number);
}

TEST(AssistGroups, OptionsAndNumbersReachTheirFieldsWhateverTheirWidth)
{
    VQAB50_Set queueSet;
    VQAB50_Font queueFont;
    VQAB50_Color queueColor;
    PropertyGroup queue;
    SetAB50Property(queue, queueSet, queueFont, queueColor);
    Choose(queue, "横列数据              ");
    Choose(queue, "卖盘在左、买盘在右    ");
    EXPECT_EQ(queueSet.ordersInRows, 1);
    EXPECT_EQ(queueSet.sideBySide, 1);
    EXPECT_EQ(queueSet.lockHeight, 0) << "the byte beside the layout is left alone";
    // The first border row edits the sell side, the second the buy side.
    std::vector<PropertyCell*> borders;
    // Both border rows have the same caption, so a search by label would find just the first.
    // Collecting them keeps their order, which tells sell from buy.
    for (PropertyRow& row : queue.rows)
        if (!row.cells.empty() && row.cells[0].label == "边框颜色")
            borders.push_back(&row.cells[2]);
    ASSERT_EQ(borders.size(), 2u);
    borders[0]->number.Set(0x010203);
    borders[1]->number.Set(0x040506);
    EXPECT_EQ(queueColor.sellSeparator, 0x010203u);
    EXPECT_EQ(queueColor.buySeparator, 0x040506u);

    VQStepListSet statistics;
    VQLISTSET_FONT font;
    VQLISTSET_COLOR color;
    VQLISTSET_SET set;
    PropertyGroup steps;
    SetStepProperty(steps, statistics, {font, color, set});
    Choose(steps, " 2.按成交额统计 >");
    // 1e10 does not fit an int32, so the stored threshold must stop at 2147483647 and not wrap.
    // The unary plus below hands the macros a copy of the value in place of a reference to the
    // member.
    Choose(steps, "成交额大于(万元):", 1e10);
    EXPECT_EQ(+statistics.mode, VQStepListSet::ByAmount);
    EXPECT_EQ(+statistics.amountThreshold, std::numeric_limits<std::int32_t>::max()) << "an int32 threshold";
    EXPECT_EQ(+statistics.volumeThreshold, 100);

    SmallKChartSet small;
    PropertyGroup kLine;
    SetSmallKWinProperty(kLine, small);
    Choose(kLine, "均价指示");
    EXPECT_EQ(small.style, 2);
    const PropertyCell* width = FindCell(kLine, "K线宽度:");
    ASSERT_TRUE(width);
    // The width is held between 3 and 72: 100 comes back as 72 and 1 as 3.
    EXPECT_EQ(width->format.Limit(100), 72);
    EXPECT_EQ(width->format.Limit(1), 3);
}

TEST(AssistGroups, TheSellRowsRunFromSmallToExtraLarge)
{
    MoneyFlowSet set;
    MoneyFlowColors colors;
    PropertyGroup trades, net;
    SetProperty_ZJLXPan(trades, net, set, colors);
    PropertyRow* small = nullptr;
    PropertyRow* extraLarge = nullptr;
    for (PropertyRow& row : trades.rows) {
        if (row.cells.front().label == "卖出小单")
            small = &row;
        if (row.cells.front().label == "卖出特大单")
            extraLarge = &row;
    }
    ASSERT_TRUE(small && extraLarge);
    // The rows run opposite to the array: the small orders, listed first, are stored at
    // selling[3], and the extra large ones at selling[0]. Reordering either side alone would swap
    // the colours.
    small->cells[1].number.Set(0x111111);
    extraLarge->cells[1].number.Set(0x222222);
    EXPECT_EQ(colors.selling[3], 0x111111u);
    EXPECT_EQ(colors.selling[0], 0x222222u);
    Choose(net, "左右对调", 1);
    EXPECT_EQ(set.inflowRight, 1);
}

// Runs the list and chart pages of a normal view inside a live terminal. A test that restarts the
// terminal calls Open again before it uses `view`.
class ViewProperties : public NormalViewTest {
protected:
    void SetUp() override { Open(); }

    void Open() { OpenNormalView(); }

    // Switches the view to the intraday chart first, since the main window depends on the screen.
    // With another window there, the expectation fails and the pages come back empty, so no null
    // pointer is used.
    PropertyPages IntradayPages()
    {
        Press(VK_F4);
        Pump();
        PropertyPages pages;
        auto* chart = dynamic_cast<CVQWndRealChart*>(view->GetMainVQWnd());
        EXPECT_TRUE(chart);
        if (chart)
            chart->OnSetPropertyInfo(pages);
        return pages;
    }

    PropertyPages ListPages()
    {
        PropertyPages pages;
        auto* list = dynamic_cast<CVQWndPriceList*>(view->GetMainVQWnd());
        EXPECT_TRUE(list);
        if (list)
            list->OnSetPropertyInfo(pages);
        return pages;
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(ViewProperties, TheRiseColourRecoloursTheListsPricesAndSurvivesARestart)
{
    PropertyPages pages = ListPages();
    // The two modes are cells of one row: at(0) stores 0 for separate columns, at(1) stores 1 for
    // one table.
    auto* each = FindRow(pages, "报价颜色", "每个栏目独立设置");
    ASSERT_TRUE(each);
    // One table for all columns.
    Edit(each->at(1), 1);
    // The rows depend on the mode, so the pages are fetched again before looking for the row that
    // the single table has.
    pages = ListPages();
    auto* rise = FindRow(pages, "报价颜色", "上涨色");
    ASSERT_TRUE(rise);
    Edit(rise->at(1), kRise);
    Pump();

    // Each column on its own: the price columns show the new colour.
    const auto risesOf = [this] {
        PropertyPages shown = ListPages();
        // Goes back to separate columns and rebuilds the pages, because the per-column rise rows
        // exist in that mode.
        Edit(FindRow(shown, "报价颜色", "每个栏目独立设置")->at(0), 0);
        shown = ListPages();
        std::vector<double> found;
        for (PropertyPage& page : shown.pages)
            for (PropertyGroup& rows : page.groups)
                for (PropertyRow& row : rows.rows)
                    if (row.cells.size() > 2 && row.cells[1].label == "上涨▲")
                        found.push_back(row.cells[2].number.Get());
        return found;
    };
    const auto rises = risesOf();
    ASSERT_FALSE(rises.empty());
    for (double color : rises)
        EXPECT_EQ(color, kRise);

    terminal.Restart();
    Open();
    for (double color : risesOf())
        EXPECT_EQ(color, kRise);
}

TEST_F(ViewProperties, TheListPageHoldsTheViewsSwitchesForTypedCodesAndEnglishNames)
{
    PropertyPages pages = ListPages();
    auto* typedCode = FindRow(pages, "列表", "输入代码切换到走势图");
    auto* englishNames = FindRow(pages, "列表", "显示英文证券名称");
    ASSERT_TRUE(typedCode && englishNames);
    EXPECT_EQ(typedCode->at(0).number.Get(), 1);
    EXPECT_FALSE(view->ShowsSecondNames());

    // The practice market names its securities in English too, as the vendors' code tables do.
    auto& list = dynamic_cast<CVQWndPriceList&>(*view->GetMainVQWnd());
    // The list has no quote for its first row at once, so its timer refresh is driven by hand
    // until one arrives.
    ASSERT_TRUE(WaitUntil([&] {
        list.TimerReflash();
        return list.GetStockHQData(0) != nullptr;
    }));
    const stock_hq& first = *list.GetStockHQData(0);
    // Both names are copied into strings, so the later checks do not depend on the quote record
    // staying in place.
    const std::string name{Trim(first.name.view())}, english = first.secondName.str();
    ASSERT_FALSE(english.empty()) << name;
    list.Invalidate();
    Pump();
    EXPECT_TRUE(Shows(list, name));
    EXPECT_FALSE(Shows(list, english));
    Edit(englishNames->at(0), 1);
    EXPECT_TRUE(view->ShowsSecondNames());
    // The edit changes the view's switch. The list is then told of a property change, after which
    // it must paint the other name.
    list.OnChangePropertyItemInfo({});
    Pump();
    EXPECT_TRUE(Shows(list, english));
    EXPECT_FALSE(Shows(list, name));

    terminal.Restart();
    Open();
    EXPECT_TRUE(view->ShowsSecondNames());
}

TEST_F(ViewProperties, TheIntradayScreenSetsTheAssistWindowsAndTheirSettingsSurviveARestart)
{
    PropertyPages pages = IntradayPages();
    // The page is found by caption, while its groups are compared as a whole list, so a new,
    // missing or moved group fails here.
    const auto page = std::ranges::find(pages.pages, "辅助窗口", &PropertyPage::caption);
    ASSERT_NE(page, pages.pages.end());
    std::vector<std::string> groups;
    for (const PropertyGroup& group : page->groups)
        groups.push_back(group.caption);
    EXPECT_EQ(groups,
              (std::vector<std::string>{"成交解析", "净流入", "挂单队列", "逐笔成交", "委托队列", "市场排名统计"}));
    ASSERT_TRUE(FindRow(pages, "报价颜色", "上涨色")) << "the quote colours too";
    EXPECT_TRUE(std::ranges::any_of(pages.pages, [](const PropertyPage& shown) {
        return std::ranges::find(shown.groups, "盘口明细", &PropertyGroup::caption) != shown.groups.end();
    }));

    auto* swap = FindRow(pages, "净流入", "左右对调");
    ASSERT_TRUE(swap);
    Edit(swap->at(0), 1);
    auto* big = FindRow(pages, "逐笔成交", "显示逐笔成交大单统计");
    ASSERT_TRUE(big);
    Edit(big->at(0), 1);

    terminal.Restart();
    Open();
    pages = IntradayPages();
    ASSERT_TRUE(FindRow(pages, "净流入", "左右对调"));
    EXPECT_EQ(FindRow(pages, "净流入", "左右对调")->at(0).number.Get(), 1);
    EXPECT_EQ(FindRow(pages, "逐笔成交", "显示逐笔成交大单统计")->at(0).number.Get(), 1);
}

TEST_F(ViewProperties, ACustomPageTurnOpensTheChartsPageTurnSettings)
{
    for (const auto& [key, custom] :
         {std::pair{VK_F4, UINT{IntradayMenuCmd::RollCustom}}, std::pair{VK_F6, UINT{KLineMenuCmd::RollCustom}}}) {
        Press(key);
        Pump();
        ASSERT_TRUE(view->OnVQProcessor(custom, {}));
        Pump();
        PropertyGrid* grid = GetPropertyWindowGrid();
        ASSERT_NE(grid, nullptr) << key;
        // The grid's key is compared with the window's CVQDataChannelCtrl base, whose address can
        // differ from that of the window object under multiple inheritance.
        EXPECT_EQ(grid->GetSource().key, static_cast<CVQDataChannelCtrl*>(view->GetMainVQWnd()));
        // An empty rectangle would mean that the grid has no such cell to show.
        EXPECT_FALSE(grid->RevealCell("翻屏间隔(秒)").IsRectEmpty()) << key;

        // The interval set there is the one the view turns its pages by.
        PropertyPages pages;
        view->GetMainVQWnd()->OnSetPropertyInfo(pages);
        auto* seconds = FindRow(pages, "自动翻屏", "翻屏间隔(秒)");
        ASSERT_TRUE(seconds);
        Edit(seconds->at(0), 12);
        EXPECT_EQ(*view->GetPageTurns().seconds, 12);
        // Closes the property window so that the second round, on the K-line chart, has to open it
        // itself.
        grid->GetParent()->SendMessage(WM_CLOSE);
        Pump();
    }
}

TEST_F(ViewProperties, TheDetailListGroupColoursTheOrderChangesAndKeepsThemOverARestart)
{
    constexpr COLORREF kMark = 0x123456, kText = 0x654321;
    PropertyPages pages = IntradayPages();
    std::vector<std::string> captions;
    for (PropertyPage& page : pages.pages)
        for (PropertyGroup& group : page.groups)
            if (group.caption == "盘口明细")
                for (PropertyRow& row : group.rows)
                    if (!row.cells.empty())
                        captions.push_back(row.cells.front().label);
    // Makes sure that the slice of five captions below stays within the vector.
    ASSERT_GE(captions.size(), 6u);
    EXPECT_EQ(std::vector(captions.begin(), captions.begin() + 5),
              (std::vector<std::string>{"项目", "新增买单:", "新增卖单:", "撤销买单:", "撤销卖单:"}));
    auto* cancelledBuys = FindRow(pages, "盘口明细", "撤销买单:");
    ASSERT_EQ(cancelledBuys->size(), 5u);
    // Cell 1 is the mark colour, cell 2 a number and cell 3 the text colour. Each gets its own
    // value, so a mix-up after the restart would show.
    Edit(cancelledBuys->at(1), kMark);
    Edit(cancelledBuys->at(2), 4);
    Edit(cancelledBuys->at(3), kText);

    terminal.Restart();
    Open();
    pages = IntradayPages();
    cancelledBuys = FindRow(pages, "盘口明细", "撤销买单:");
    ASSERT_TRUE(cancelledBuys);
    EXPECT_EQ(cancelledBuys->at(1).number.Get(), kMark);
    EXPECT_EQ(cancelledBuys->at(2).number.Get(), 4);
    EXPECT_EQ(cancelledBuys->at(3).number.Get(), kText);
    // The neighbouring row must still have its default mark, so the edit was stored for cancelled
    // buys alone.
    EXPECT_EQ(FindRow(pages, "盘口明细", "新增买单:")->at(1).number.Get(), CancelColors{}.marks[CancelColors::NewBuy]);
}

TEST_F(ViewProperties, TheFramesLinesTakeTheirOwnWidthAndKeepItOverARestart)
{
    auto* frame = dynamic_cast<CVQKrvChartFrame*>(view->GetParentFrame());
    ASSERT_TRUE(frame);
    CVQView* second = frame->SplitView(DockSide::Right);
    ASSERT_TRUE(second);
    Pump();
    // Measures the dividing line as the space between the two views, reading both rectangles
    // afresh on each call.
    const auto gap = [&] { return second->GetRectInParent().left - view->GetRectInParent().right; };
    const int standard = gap();

    PropertyPages pages = ListPages();
    auto* width = FindRow(pages, "标签和滚动条", "自定义分割线宽度      ");
    ASSERT_TRUE(width);
    ASSERT_EQ(width->size(), 3u);
    Edit(width->at(1), 7);
    Pump();
    EXPECT_EQ(gap(), standard) << "a width counts only once it is chosen";
    Edit(width->at(0), CVQSuperFrameWnd::SplitLines::CustomWidth);
    Pump();
    EXPECT_EQ(gap(), 7);
    EXPECT_EQ(frame->m_splitLines.flags, CVQSuperFrameWnd::SplitLines::CustomWidth);

    // The current view is framed in its own colour.
    constexpr COLORREF kBorder = 0x12AB34;
    auto* border = FindRow(pages, "标签和滚动条", "自定义激活窗口边框颜色");
    ASSERT_TRUE(border);
    Edit(border->at(1), kBorder);
    Pump();
    EXPECT_EQ(CountPixels(*frame, kBorder), 0);
    // The flags already set are included in the new value, so choosing the border does not drop
    // the custom width.
    Edit(border->at(0), frame->m_splitLines.flags | CVQSuperFrameWnd::SplitLines::CustomActiveBorder);
    Pump();
    EXPECT_GT(CountPixels(*frame, kBorder), 0);
    // Takes the border flag away again, so the value expected after the restart is the width flag
    // alone.
    frame->m_splitLines.flags = CVQSuperFrameWnd::SplitLines::CustomWidth;
    frame->ApplySplitLines();

    // Unlike the other restart tests, this one marks the document as changed before restarting.
    // The frame pointer is fetched again afterwards, as the old one belongs to the previous run.
    view->SetDocumentModify();
    terminal.Restart();
    Open();
    frame = dynamic_cast<CVQKrvChartFrame*>(view->GetParentFrame());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->m_splitLines.width, 7);
    EXPECT_EQ(frame->m_splitLines.flags, CVQSuperFrameWnd::SplitLines::CustomWidth);
}

}  // namespace
}  // namespace tt::charts
