#include "charts/analysis/api/PriceList.h"

#include <gmock/gmock.h>

#include <ranges>
#include <set>

#include "base/Format.h"
#include "chartkernel/api/IndicatorEntry.h"
#include "charts/analysis/api/CombinedPan.h"
#include "charts/analysis/api/DrawPriceField.h"
#include "charts/analysis/api/FieldText.h"
#include "charts/analysis/api/ListCommands.h"
#include "charts/analysis/api/RealChartMini.h"
#include "charts/analysis/shell/menus/FieldMenus.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "formula/api/FormulaStore.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/framework/PopTip.h"
#include "frameworkapi/net/VZNetWork.h"
#include "frameworkapi/quoteengine/TradeData.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/hub/api/ClassLists.h"
#include "quotes/hub/api/ClassLookup.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Upkeep.h"
#include "support/net/RawPeer.h"
#include "support/terminal/LiveTerminal.h"
#include "support/ui/RecognisedSecurities.h"

namespace tt::charts {
namespace {

/// How long the market may take to show its first quotes: a whole market, under the thread checker on a busy
/// machine, takes longer than a test's usual wait.
constexpr int kFirstQuotesPatience = 60000;

class QuoteList : public test::UiTest {
protected:
    explicit QuoteList(std::string marketOptions = "--stocks 200")
        : terminal{*this, {.plugins = {"QuoteHub"}, .marketOptions = std::move(marketOptions)}}
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }, kFirstQuotesPatience));
        info.classType = {SystemClassId(1), SystemClassPosition(2), 3, 3, 0};
        list->Create("报价", &Host(), WNDTPL_VIEW_PRICE_LIST, {0, 0, 1300, 560});
        list->SetPriceListSet(&info, nullptr);
        list->SetPriceListFlags(CVQWndPriceList::kHeaderTabs | CVQWndPriceList::kClassLabels);
        list->Show();
        ASSERT_TRUE(WaitUntil(
            [this] {
                list->TimerReflash();
                return list->Rows().size() > 20 && (*list->GetStockHQData(5))[Field::Last] > 0;
            },
            kFirstQuotesPatience));
        Pump();
    }

    double Value(int line, int field) { return (*list->GetStockHQData(line))[field]; }

    std::vector<StockPosition> Positions() const
    {
        const auto positions = list->Rows() | std::views::transform(&sort_Table::position);
        return {positions.begin(), positions.end()};
    }

    /// The title of the dialog that the command opens, which is then closed; empty when none opens.
    std::string DialogOpenedBy(UINT command)
    {
        std::string opened;
        AnswerModal([&](CWnd& dialog) {
            opened = dialog.GetWindowText();
            dialog.SendMessage(WM_CLOSE);
        });
        EXPECT_TRUE(list->SendCommand(command));
        return opened;
    }

    test::LiveTerminal terminal;
    winInformation info;
    OwnedWnd<CVQWndPriceList> list = MakeWnd<CVQWndPriceList>();
};

TEST_F(QuoteList, HeaderClicksGiveDescendingAscendingAndInstrumentOrder)
{
    const StockPosition first = list->Rows()[0].position;
    ClickText(*list, "成交价");
    EXPECT_GT(Value(0, Field::Last), Value(10, Field::Last));
    ClickText(*list, "成交价");
    EXPECT_EQ(info.order().direction, -1);
    EXPECT_LE(Value(0, Field::Last), Value(10, Field::Last));
    ClickText(*list, "成交价");
    EXPECT_EQ(list->Rows()[0].position, first);
}

/// A market that trades fast enough for its ranking to change within a test's wait, even in the quiet first minutes
/// after the practice clock starts.
class BusyQuoteList : public QuoteList {
protected:
    BusyQuoteList() : QuoteList("--stocks 200 --speed 30") {}
};

TEST_F(BusyQuoteList, AHeaderSortKeepsTheSecurityUnderTheCursorAndALockKeepsItThereAsTheListResorts)
{
    const auto underCursor = [&] { return list->Rows()[list->GetCursorLine()].position; };
    list->SetCursorLine(7);
    const StockPosition chosen = underCursor();
    ClickText(*list, "成交价");
    EXPECT_EQ(underCursor(), chosen) << "after the header click";

    // The amounts grow as the market trades, and the ranking moves the security to other rows.
    list->OnVQProcessor(PriceListCmd::LockWhileSorting, {});
    list->OnVQProcessor(MenuCmd::SortByAmount, {});
    Pump();
    EXPECT_EQ(underCursor(), chosen) << "after the ranking";
    const int line = list->GetCursorLine();
    ASSERT_TRUE(WaitUntil(
        [&] {
            StepTimers(500);
            list->TimerReflash();
            return list->GetListLineFromStockRecord(chosen) != line;
        },
        30000));
    EXPECT_EQ(underCursor(), chosen) << "after a re-sort";
}

TEST_F(QuoteList, AClassColumnFromTheHeaderMenuSortsTheRowsByClass)
{
    std::optional<quotes::ClassFieldDefine> industry;
    int number = 0;
    ASSERT_TRUE(WaitUntil([&] {
        for (number = 0; number < kFirstRemarkField - kFirstClassField; ++number) {
            if (auto define = quotes::GetClassFieldDefine(number); define && define->name == "行业") {
                industry = std::move(define);
                return true;
            }
        }
        return false;
    }));
    // The header menu names the column by its number.
    ASSERT_TRUE(
        list->SetPriceListHeadItem(5, {.kind = chartkernel::EntryKind::QuoteField, .column = kFirstClassField + number},
                                   CVQWndPriceList::Placement::Insert));
    Pump();
    ClickText(*list, "行业");

    // Descending: each class in one run, the securities in none at the end.
    const auto sortedByClass = [&] {
        std::vector<std::string> classes;
        for (const sort_Table& row : list->Rows()) {
            const auto value = quotes::GetClassFieldData(row.position, industry->id, industry->field, ListKind::Today);
            classes.push_back(value ? value->name : "");
        }
        const std::set<std::string> distinct(classes.begin(), classes.end());
        const auto runs = std::ranges::count_if(std::views::iota(std::size_t{1}, classes.size()),
                                                [&](std::size_t row) { return classes[row] != classes[row - 1]; });
        return distinct.size() > 2 && static_cast<std::size_t>(runs + 1) == distinct.size() && !classes.front().empty();
    };
    list->TimerReflash();
    EXPECT_TRUE(sortedByClass());
    // The server's pages, which know no classes, leave that order.
    EXPECT_FALSE(WaitUntil(
        [&] {
            list->TimerReflash();
            return !sortedByClass();
        },
        1500));
}

TEST_F(QuoteList, TheHeaderOffersTipsWhoseLinksActOnTheList)
{
    const auto tipOver = [this](std::string_view caption, int id) {
        MoveMouse(*list, FindText(*list, caption)->rect.CenterPoint());
        StepTimers(500);
        return GetVQPopTip(id);
    };
    CWnd* tip = tipOver("成交价", 201);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(Shows(*tip, "修改表头定义"));

    tip = tipOver("名称", 203);
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(GetVQPopTip(201), nullptr);
    const bool shown = Shows(*tip, "√ 显示板块标示");
    ClickText(*tip, "显示板块标示");
    EXPECT_EQ(GetVQPopTip(203), nullptr);
    MoveMouse(*list, {600, 300});
    tip = tipOver("名称", 203);
    ASSERT_NE(tip, nullptr);
    EXPECT_NE(Shows(*tip, "√ 显示板块标示"), shown);

    // The header's menu puts the tip away, which would cover its first items.
    ASSERT_NE(tipOver("成交价", 201), nullptr);
    RightClick(*list, FindText(*list, "成交价")->rect.CenterPoint());
    EXPECT_EQ(GetVQPopTip(201), nullptr);

    // A button held over the header puts the tip away.
    MouseDown(*list, FindText(*list, "成交价")->rect.CenterPoint());
    MoveMouse(*list, FindText(*list, "成交价")->rect.CenterPoint() + CPoint{1, 0});
    MouseUp(*list, FindText(*list, "成交价")->rect.CenterPoint() + CPoint{1, 0});
    StepTimers(500);
    EXPECT_EQ(GetVQPopTip(201), nullptr);
}

TEST_F(QuoteList, TheColoursOfTheBlockMarksAreSetFromTheList)
{
    EXPECT_FALSE(DialogOpenedBy(PriceListCmd::BlockMarkColors).empty());
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(QuoteList, TheMarketCombinationOpensFromTheList)
{
    EXPECT_EQ(DialogOpenedBy(MenuCmd::MarketCombination), "设置市场组合");
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(QuoteList, RankingShowsItsFieldAfterTheLockedColumns)
{
    list->OnVQProcessor(MenuCmd::SortByAmount, {});
    Pump();
    EXPECT_EQ(list->Header().columns[0].id, Field::Amount);
    EXPECT_GT(Value(0, Field::Amount), Value(10, Field::Amount));
    EXPECT_TRUE(Shows(*list, list->GetStockHQData(0)->code.str()));
}

TEST_F(QuoteList, ClassesOfOtherHeaderTypesGetTheirHeadersColumnsAsWideAsTheFirst)
{
    const auto widths = [this] {
        std::vector<int> pixels;
        for (const VQPRICELIST_FIELDSET& column : list->Header().Columns())
            pixels.push_back(column.pixelWidth);
        return pixels;
    };
    // Wide enough for all columns, so that nothing scrolls sideways.
    list->MoveWindow({0, 0, 1900, 560});
    Pump();
    const std::vector<int> shares = widths();
    // The bonds and the small board, as the bottom tabs of a new view give them, each with a header of its own.
    for (const auto& [number, headerType] : {std::pair(51, 2), std::pair(10, 6)}) {
        list->ShowClass({SystemClassId(1), SystemClassPosition(number), 3, 3, headerType});
        Pump();
        EXPECT_EQ(list->Header().headerType, headerType);
        EXPECT_EQ(widths(), shares) << "header type " << headerType;
        EXPECT_TRUE(Shows(*list, "成交价")) << "header type " << headerType;
    }
}

/// A market of the usual size, whose indexes trade as much as a trader sees them trade.
class WholeMarketQuoteList : public QuoteList {
protected:
    WholeMarketQuoteList() : QuoteList("--stocks 5000") {}
};

/// A cell as it is drawn: its text, colours and mark.
auto Drawn(const std::optional<FieldCell>& cell)
{
    return std::tuple(cell->text, cell->textColor, cell->ownBackground, cell->back1, cell->back2, cell->mark,
                      cell->markColor);
}

TEST_F(WholeMarketQuoteList, CellsReadForTheirColumnsShowWhatTheWholeQuoteShows)
{
    // Every security of the market under the columns of each header type, as the cells read them and as the row's
    // whole quote gives them, with the feed held still between the two reads.
    list->MoveWindow({0, 0, 1900, 560});
    // The states of the halted shares come a while after the market's first quotes.
    list->ShowClass({SystemClassId(1), SystemClassPosition(1), 3, 3, 0});
    ASSERT_TRUE(WaitUntil([this] {
        return std::ranges::any_of(list->Rows(), [](const sort_Table& row) {
            const auto quote = quotes::GetQuoteByIndex(row.position);
            return quote && quote->statusText.view() == "停牌";
        });
    }));
    const FieldColors colors = CopyDataItemTable();
    int halted = 0, atLimit = 0, untraded = 0, compared = 0;
    std::set<std::uint32_t> classes;
    for (const int headerType : {0, 1, 2, 3, 4, 5, 6}) {
        list->ShowClass({SystemClassId(1), SystemClassPosition(1), 3, 3, headerType});
        Pump();
        ASSERT_EQ(list->Header().headerType, headerType);
        ASSERT_GT(list->Rows().size(), 200u);
        for (int line = 0; line < std::ssize(list->Rows()); ++line) {
            const quotes::QuoteFieldReader still = quotes::GetQuoteFieldReader();
            // A row read before the hold (the cursor's, say) is of an earlier moment.
            list->ForgetQuotes();
            const stock_hq whole = *list->GetStockHQData(line);
            const stock_hq& cells = *list->CellQuote(line);
            ASSERT_NE(&cells, list->GetStockHQData(line)) << "the row was read whole";
            classes.insert(static_cast<std::uint32_t>(ClassOf(whole.type)));
            halted += whole.statusText.view() == "停牌";
            atLimit += whole[Field::Last] > 0 && (whole[Field::Last] == whole[Field::UpperLimit] ||
                                                  whole[Field::Last] == whole[Field::LowerLimit]);
            untraded += whole[Field::Volume] == 0;
            for (const VQPRICELIST_FIELDSET& field : list->Header().Columns()) {
                CellMemory first, second;
                EXPECT_EQ(Drawn(FormatPriceFieldValue(field, cells, colors, first, ChangeMode::Quiet)),
                          Drawn(FormatPriceFieldValue(field, whole, colors, second, ChangeMode::Quiet)))
                    << whole.code.view() << " " << field.caption.view() << " header type " << headerType;
                ++compared;
            }
            EXPECT_EQ(cells.secondName.view(), whole.secondName.view());
            EXPECT_EQ(cells.trend, whole.trend);
        }
    }
    EXPECT_GT(halted, 0);
    EXPECT_GT(atLimit, 0);
    EXPECT_GT(untraded, 0);
    EXPECT_GE(classes.size(), 4u);
    EXPECT_GT(compared, 10000);
}

TEST_F(WholeMarketQuoteList, IndexNumbersLongerThanTheirColumnsWereMadeForAreShownWhole)
{
    constexpr int kCurrentVolume = 7;
    list->MoveWindow({0, 0, 1900, 560});
    Pump();
    // Shares first: their columns are as wide as they were made.
    const int madeWidth = list->GetItemRect(-1, kCurrentVolume).Width();
    list->ShowClass({SystemClassId(1), SystemClassPosition(9), 3, 3, 6});
    // An index's current volume counts ten thousands of yuan: "4446.6万" is eight digits wide, the column six. What
    // the list drew is waited for, not the market's quotes: a quote that comes after the list's last refresh is not
    // drawn once the wait has held the timers again.
    ASSERT_TRUE(WaitUntil(
        [&] {
            list->TimerReflash();
            return list->GetItemRect(-1, kCurrentVolume).Width() > madeWidth;
        },
        kFirstQuotesPatience));
    EXPECT_THAT(CutTexts(*list), testing::IsEmpty());

    // Shares again: the column is made anew for them.
    const int indexWidth = list->GetItemRect(-1, kCurrentVolume).Width();
    list->ShowClass({SystemClassId(1), SystemClassPosition(2), 3, 3, 0});
    Pump();
    EXPECT_LT(list->GetItemRect(-1, kCurrentVolume).Width(), indexWidth);
}

// The server serves some markets of the rows and not another, as a relay may: the title says that the quotes are not
// all live.
TEST_F(QuoteList, TheTitleSaysThatTheQuotesAreOldWhileAMarketOfTheRowsIsNotServed)
{
    const auto titleShows = [&](bool shown) {
        return WaitUntil([&] {
            list->TimerReflash();
            Pump();
            return FindText(*list, "(行情未更新)").has_value() == shown;
        });
    };
    ASSERT_TRUE(titleShows(false));
    quotes::GetEngine()->SetQuoteStanding(Market::SH, QuoteStanding::LinkLost);
    EXPECT_TRUE(titleShows(true));
    quotes::GetEngine()->SetQuoteStanding(Market::SH, QuoteStanding::Live);
    EXPECT_TRUE(titleShows(false));
}

TEST_F(QuoteList, AListWithoutRowsReadsItsClassAgainWhenItIsPainted)
{
    const auto mine = quotes::GetMyFirstStocks("", 0, false);
    ASSERT_TRUE(mine);
    list->ShowClass(*mine);
    Pump();
    ASSERT_THAT(list->Rows(), testing::IsEmpty());

    // Members that come before the next refresh, as a view's do: it reads its list while the user's documents are
    // being opened, and their members are known by its first paint.
    const quotes::VQLPARAM_STOCKCODE stock{.market = "SH", .code = "600000"};
    ASSERT_TRUE(quotes::AddToSelfSel({&stock, 1}, *mine, false));
    list->Invalidate();
    Pump();
    EXPECT_THAT(list->Rows(), testing::SizeIs(1));
    EXPECT_TRUE(Shows(*list, "600000"));
}

TEST_F(QuoteList, PasteAddsTheSecuritiesThatTheInformationModuleRecognisesToASelfSelectedList)
{
    // The information module's dialog, answered with what the user ticked: nothing at first ("取消"), then two.
    test::AnswerRecognisedSecurities({});
    const auto mine = quotes::GetMyFirstStocks("", 0, false);
    ASSERT_TRUE(mine);
    list->ShowClass(*mine);
    Pump();
    ASSERT_THAT(list->Rows(), testing::IsEmpty());

    EXPECT_TRUE(list->SendCommand(PriceListCmd::Paste));
    Pump();
    EXPECT_THAT(list->Rows(), testing::IsEmpty());

    const VQStockCode_Packet ticked[] = {{.code = "600000", .market = "SH"}, {.code = "000001", .market = "SZ"}};
    test::AnswerRecognisedSecurities(ticked);
    EXPECT_TRUE(list->SendCommand(PriceListCmd::Paste));
    Pump();
    EXPECT_THAT(list->Rows(), testing::SizeIs(2));
    EXPECT_TRUE(Shows(*list, "600000"));
    EXPECT_TRUE(Shows(*list, "000001"));
    test::AnswerRecognisedSecurities({});
}

TEST_F(QuoteList, NewColumnInTheHeadersMenuHasTheFormulaStoreWriteANewColumnFormula)
{
    static std::vector<formula::store::Source> asked;
    struct Formulas : CVQResource {
        CommandValue ResourceData(const ResourceCommand& command) override
        {
            const auto [id, serve] = formula::store::NewFormula.Serve([](formula::store::Source source) {
                asked.push_back(source);
                return std::string("新建栏目1");
            });
            return command.id == id ? serve(command) : 0;
        }
    };
    RegistVQExtResource({2002, std::string(formula::store::kResourceName), "", RuntimeClassOf<Formulas>()});
    EXPECT_TRUE(list->SendCommand(HeaderCmd::NewColumn));
    EXPECT_THAT(asked, testing::ElementsAre(formula::store::Source::Column));
    asked.clear();
}

TEST_F(QuoteList, AHiddenListReadsItsRowsOnceItIsShown)
{
    // A grid of rankings gives each of its hidden lists a ranking and a class before it shows them: reading the
    // whole table at each step held the window thread for tens of milliseconds.
    // The whole order is compared, as on some days the class's first security is also its dearest.
    const std::vector<StockPosition> byClass = Positions();
    list->ShowWindow(false);
    list->SetRanking({0, ListOrder::Ranked, 1, Field::Last, {}, 0});
    list->ShowClass(info.classType);
    EXPECT_EQ(Positions(), byClass);

    list->ShowWindow(true);
    Pump();
    EXPECT_GT(Value(0, Field::Last), Value(10, Field::Last));
    EXPECT_NE(Positions(), byClass);
}

TEST_F(QuoteList, ColumnsAreInsertedAndDeletedDownToThree)
{
    const chartkernel::VQEZPROGRAM_LIST pan{.kind = chartkernel::EntryKind::QuoteField, .column = FieldView::BidPan};
    const int plainHeight = list->GetLineHeight();
    ASSERT_TRUE(list->SetPriceListHeadItem(5, pan, CVQWndPriceList::Placement::Insert));
    Pump();
    EXPECT_TRUE(Shows(*list, "委买盘"));
    EXPECT_GT(list->GetLineHeight(), 3 * plainHeight);
    for (int round = 0; round < VQPRICELIST_FIELDDEF::kMostColumns; ++round)
        list->DeletePriceListHeadItem(0);
    EXPECT_EQ(list->Header().count, 3);
}

TEST_F(QuoteList, ChartColumnKeepsAWindowForEachVisibleRow)
{
    constexpr int kDayChart = FieldView::KChart + 5;
    const auto before = std::ssize(list->GetChildren());
    for (const int field :
         std::initializer_list<int>{kDayChart, FieldView::BookChart, FieldView::Ticks, FieldView::BaseData})
        list->SetPriceListHeadItem(5, {.kind = chartkernel::EntryKind::QuoteField, .column = field},
                                   CVQWndPriceList::Placement::Insert);
    Pump();
    EXPECT_NEAR(std::ssize(list->GetChildren()) - before, list->GetLinesPerPage(), 1);
    list->DeletePriceListHeadItem(8);
    Pump();
    EXPECT_EQ(std::ssize(list->GetChildren()), before);
}

TEST_F(QuoteList, IntradayColumnsShowEachRowsChartAlone)
{
    for (const int field : {FieldView::TickChart, FieldView::MinuteChart})
        list->SetPriceListHeadItem(5, {.kind = chartkernel::EntryKind::QuoteField, .column = field},
                                   CVQWndPriceList::Placement::Insert);
    Pump();
    std::vector<CVQWndRealChart_Mini*> charts;
    for (CWnd* child : list->GetChildren())
        if (auto* chart = dynamic_cast<CVQWndRealChart_Mini*>(child); chart && chart->IsWindowVisible())
            charts.push_back(chart);
    ASSERT_NEAR(std::ssize(charts), 2 * list->GetLinesPerPage(), 2);
    std::set<std::string> firstRowModes;
    for (CVQWndRealChart_Mini* chart : charts) {
        EXPECT_EQ(chart->ChartSet().showTitle + chart->ChartSet().showQuotes, 0);
        if (chart->Quote().position == list->GetStockHQData(list->GetFirstLine())->position)
            firstRowModes.insert(chart->ChartSet().mode == VQPRICE_RCHARTSET::Ticks ? "Tick" : "分时");
    }
    EXPECT_EQ(firstRowModes, (std::set<std::string>{"Tick", "分时"}));
    EXPECT_TRUE(WaitUntil([&] {
        list->TimerReflash();
        return !charts.front()->MinuteMap().rows.empty();
    }));

    // An edit in one row's property page reaches every row.
    charts.front()->ChartSet().priceWidth = 3;
    charts.front()->OnChangePropertyItemInfo({});
    int ticks = 0;
    for (CVQWndRealChart_Mini* chart : charts) {
        EXPECT_EQ(chart->ChartSet().priceWidth, 3);
        ticks += chart->ChartSet().mode == VQPRICE_RCHARTSET::Ticks;
    }
    EXPECT_EQ(ticks * 2, std::ssize(charts)) << "each row keeps its own chart";
}

TEST_F(QuoteList, ShiftClicksExtendTheSelectionAndCopyTakesAllRows)
{
    const auto cell = [this](int line) { return list->GetItemRect(line, 4).CenterPoint(); };
    Click(*list, cell(1));
    Click(*list, cell(3), Modifier::Shift);
    Click(*list, cell(6), Modifier::Shift);
    EXPECT_EQ(list->GetMultiSelStockCodeTable().size(), 6u);
    list->OnVQProcessor(PriceListCmd::Copy, {});
    EXPECT_EQ(std::ranges::count(GetTextFromSysClipboard(), '\n'), std::ssize(list->Rows()) + 2);
}

/// The quote list with the mouse over it: where a row's information button lies, and whether it shows.
class QuoteListUnderTheMouse : public QuoteList {
protected:
    CRect NameCell(int line)
    {
        const auto caption = FindText(*list, "名称");
        return caption ? list->GetItemRect(line, list->GetColumnFromPoint(caption->rect.CenterPoint())) : CRect{};
    }

    /// The right end of the name cell, where the button is.
    CRect ButtonArea(int line)
    {
        const CRect cell = NameCell(line);
        return {cell.right - 18, cell.top, cell.right, cell.bottom};
    }

    /// Whether the information icon, a blue disc, shows in the button's area of the row.
    bool ShowsButton(int line)
    {
        const CRect area = ButtonArea(line);
        return !area.IsRectEmpty() && CountPixels(*list, kIconBlue, area) > 20;
    }

    static constexpr COLORREF kIconBlue = RGB(58, 134, 222);
};

TEST_F(QuoteListUnderTheMouse, TheInformationButtonShowsOnTheRowUnderTheMouseAloneAndGoesWhenTheMouseLeaves)
{
    ASSERT_FALSE(NameCell(3).IsRectEmpty());
    for (const int line : {3, 4, 3})
        EXPECT_FALSE(ShowsButton(line)) << line;

    MoveMouse(*list, list->GetItemRect(3, 4).CenterPoint());
    EXPECT_TRUE(ShowsButton(3));
    EXPECT_FALSE(ShowsButton(4));

    MoveMouse(*list, NameCell(4).CenterPoint());
    EXPECT_FALSE(ShowsButton(3));
    EXPECT_TRUE(ShowsButton(4));
    EXPECT_EQ(CountPixels(*list, COLOR_BTNFACE, ButtonArea(4)), 0) << "only the button under the mouse is raised";

    MoveMouse(*list, ButtonArea(4).CenterPoint());
    EXPECT_GT(CountPixels(*list, COLOR_BTNFACE, ButtonArea(4)), 0);

    MoveMouse(Host(), {500, 700});
    EXPECT_FALSE(ShowsButton(4));
}

TEST_F(QuoteListUnderTheMouse, TheInformationButtonStaysUnderTheMouseAsTheRowsScrollBeneathIt)
{
    const CPoint mouse = NameCell(3).CenterPoint();
    MoveMouse(*list, mouse);
    Wheel(*list, mouse, -1);
    const int under = list->GetRecordFromPoint(mouse);
    ASSERT_GT(under, 3);
    EXPECT_TRUE(ShowsButton(under));
    EXPECT_FALSE(ShowsButton(3));
}

TEST_F(QuoteListUnderTheMouse, TheInformationButtonOpensTheMenuOfItsRowsSecurity)
{
    const std::string name = list->GetStockHQData(5)->name.str();
    const auto offersAdding = [&](const std::string& security) {
        return std::ranges::find(LastMenu().items, Format("将《%s》加入自选", security), &MenuItem::text) !=
               LastMenu().items.end();
    };
    MoveMouse(*list, ButtonArea(5).CenterPoint());
    ASSERT_TRUE(ShowsButton(5));
    Click(*list, ButtonArea(5).CenterPoint());
    EXPECT_TRUE(offersAdding(name));
    EXPECT_EQ(list->GetCursorLine(), 5);
    EXPECT_TRUE(ShowsButton(5)) << "released under the mouse";

    // Elsewhere in the name cell a click only moves the cursor, as it always did.
    LastMenu() = {};
    Click(*list, {NameCell(7).left + 20, NameCell(7).CenterPoint().y});
    EXPECT_TRUE(LastMenu().items.empty());
    EXPECT_EQ(list->GetCursorLine(), 7);
}

TEST_F(QuoteList, ShiftLeftShowsThePreviousDayAndShiftRightComesBack)
{
    list->SetFocus();
    Press(VK_LEFT, Modifier::Shift);
    Pump();
    EXPECT_TRUE(Shows(*list, "日行情("));
    // Here, without a view, reading the past day leaves no window with the keyboard.
    list->SetFocus();
    for (int day = 0; day < 7; ++day)
        Press(VK_RIGHT, Modifier::Shift);
    Pump();
    EXPECT_FALSE(Shows(*list, "日行情("));
}

TEST_F(QuoteList, TheKeyListNamesTheListsOwnKeysAndEachOfThemIsAnswered)
{
    const std::vector<KeyDescription> keys = list->GetKeyDescriptions();
    constexpr UINT kOwnCommands[] = {
        PriceListCmd::MakeCurrentSelf, PriceListCmd::RemoveFromSelf, PriceListCmd::PreviousDate, PriceListCmd::NextDate,
        PriceListCmd::ExpandIndex,     PriceListCmd::NextClass,      PriceListCmd::NextHeader,   MenuCmd::MinuteRise};
    for (const UINT command : kOwnCommands)
        EXPECT_NE(std::ranges::find(keys, command, &KeyDescription::command), keys.end()) << command;
    const auto pressEach = [&](const std::vector<KeyDescription>& offered) {
        for (const KeyDescription& key : offered) {
            const std::size_t before = UnhandledCommands().size();
            list->SetFocus();
            Press(key.key, key.modifiers);
            Pump();
            EXPECT_EQ(UnhandledCommands().size(), before) << KeyName(key) << " " << key.text;
        }
    };
    pressEach(keys);

    // A list whose owner gives it its columns leaves the class and the day to the owner too.
    list->SetHeadDefine(list->Header());
    const std::vector<KeyDescription> owned = list->GetKeyDescriptions();
    for (const UINT command : {PriceListCmd::NextClass, PriceListCmd::PreviousDate, PriceListCmd::NextDate})
        EXPECT_EQ(std::ranges::find(owned, command, &KeyDescription::command), owned.end()) << command;
    pressEach(owned);
}

/// A quote server that gives every login the same answer: it turns the user away, as a relay does a user whom it does
/// not know, or lets the user in and sends nothing more.
class LoginServer {
public:
    explicit LoginServer(Bytes answer) : m_answer(std::move(answer))
    {
        CVZNetWorkServer::CreateServer(m_port, "登录", [this] { return std::make_unique<End>(m_answer); });
    }
    ~LoginServer() { Quit(); }

    std::string Address() const { return Format("127.0.0.1:%d", m_port); }
    /// Stops listening, and ends the links it has.
    void Quit() { CVZNetWorkServer::DestroyServer(m_port); }

private:
    class End : public CVZNetWorkServer {
    public:
        explicit End(const Bytes& answer) : m_answer(answer) {}

    protected:
        void OnReceive(const void* data, int length) override
        {
            m_splitter.Append({static_cast<const std::uint8_t*>(data), static_cast<std::size_t>(length)});
            while (const auto packet = m_splitter.Next()) {
                const Bytes answer = feed::MakePacket(packet->head, m_answer);
                Send(answer.data(), static_cast<int>(answer.size()));
            }
        }

    private:
        const Bytes& m_answer;
        feed::PacketSplitter m_splitter;
    };

    Bytes m_answer;
    const unsigned short m_port = test::FreePort();
};

/// A list of today's quotes, which come from a server that gives every login the same answer.
class StaleQuoteList : public test::UiTest {
protected:
    explicit StaleQuoteList(Bytes loginAnswer) : server(std::move(loginAnswer)) {}

    void ShowList()
    {
        info.classType = {SystemClassId(1), SystemClassPosition(2), 3, 3, 0};
        list->Create("报价", &Host(), WNDTPL_VIEW_PRICE_LIST, {0, 0, 1300, 560});
        list->SetPriceListSet(&info, nullptr);
        list->Show();
    }

    [[nodiscard]] bool TitleShows(std::string_view mark, bool shown = true)
    {
        return WaitUntil(
            [&] {
                list->TimerReflash();
                Pump();
                return FindText(*list, mark).has_value() == shown;
            },
            30000);
    }

    LoginServer server;
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .quoteServer = server.Address()}};
    winInformation info;
    OwnedWnd<CVQWndPriceList> list = MakeWnd<CVQWndPriceList>();
};

class TurnedAwayQuoteList : public StaleQuoteList {
protected:
    TurnedAwayQuoteList() : StaleQuoteList(feed::WriteLoginRefusal("1用户名称或密码错误!")) {}
};

TEST_F(TurnedAwayQuoteList, TheTitleSaysThatTheQuotesAreOldWhileTheServerTurnsTheUserAway)
{
    ShowList();
    EXPECT_TRUE(TitleShows("(错误用户,行情未更新)"));
}

class QuoteListOfAServerThatQuits : public StaleQuoteList {
protected:
    QuoteListOfAServerThatQuits()
        : StaleQuoteList(feed::WriteLoginAnswer({.result = feed::LoginAnswer::Result::Accepted}))
    {
    }
};

TEST_F(QuoteListOfAServerThatQuits, TheTitleSaysThatTheQuotesAreOldFromTheMomentTheLinkIsLost)
{
    ShowList();
    ASSERT_TRUE(
        WaitUntil([] { return quotes::GetFeedStanding() == quotes::FeedStanding::Live && quotes::CanRefresh(); }));
    EXPECT_TRUE(TitleShows("行情未更新", false));
    server.Quit();
    EXPECT_TRUE(TitleShows("(行情未更新)"));
    EXPECT_FALSE(FindText(*list, "错误用户").has_value());
}

// A board, its ticks and its book show the last quote as the list does while the server turns the user away: the
// title says so, from the one standing of the market that the engine keeps for every view.
TEST_F(TurnedAwayQuoteList, ABoardSaysThatItsQuoteIsOld)
{
    OwnBoardData data;
    data.quote.code = "000001";
    data.quote.market = "SZ";
    data.quote.name = "岳坤水务";
    data.set.showTitle = 1;
    std::vector<VQTickData_Packet> ticks;
    auto board = MakeWnd<CVQWndCombinedPan>();
    board->Create("组合报价板", &Host(), -1, {0, 0, 260, 700});
    board->SetSetInfo(data.Look());
    board->SetStockHQ(&data.quote, ticks);
    board->ShowWindow();
    EXPECT_TRUE(WaitUntil(
        [&] {
            board->TimerReflash();
            Pump();
            return FindText(*board, "000001 岳坤水务(错误用户,行情未更新)").has_value();
        },
        30000));
}

}  // namespace
}  // namespace tt::charts
