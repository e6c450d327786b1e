// The analysis screen against the practice market: its keys, its history, its saved state and its rules.

#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/shell/menus/MenuCommands.h"
#include "charts/analysis/view/ClassicView.h"
#include "charts/analysis/view/ViewRules.h"
#include "charts/analysis/view/ViewSaving.h"
#include "frameworkapi/ui/Menu.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

class AnalysisView : public test::UiTest {
protected:
    void SetUp() override { Open(); }

    void Open()
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
        view = dynamic_cast<CVQVQMeView*>(FindActiveChart(true));
        ASSERT_TRUE(view);
        ActiveVQView(*view);
        Pump();
    }

    void Key(UINT key, UINT modifiers = Modifier::None)
    {
        Press(key, modifiers);
        Pump();
    }

    int Mode() const { return view->GetMainMode(); }
    winInformation& List() const { return *view->GetVQData("获取图表设置").As<winInformation*>(); }
    const stock_hq& Quote() const { return *view->GetVQData("当前品种").As<const stock_hq*>(); }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL}};
    CVQVQMeView* view = nullptr;
};

TEST_F(AnalysisView, EachKeyShowsItsScreenAndEnterCyclesTheMainOnes)
{
    EXPECT_EQ(Mode(), ViewMode::List);
    EXPECT_EQ(view->GetDockModeCount(), 7);
    const std::pair<UINT, int> keys[] = {
        {VK_F4, ViewMode::Intraday}, {VK_F6, ViewMode::KLine}, {VK_F12, ViewMode::Grid}, {VK_F2, ViewMode::List}};
    for (const auto& [key, mode] : keys) {
        Key(key);
        EXPECT_EQ(Mode(), mode) << key;
    }
    for (const int mode : {ViewMode::Intraday, ViewMode::KLine, ViewMode::List}) {
        Key(VK_RETURN);
        EXPECT_EQ(Mode(), mode);
    }
    // Without a star chart or a multi-list the screen stays.
    Key(VK_F2, Modifier::Ctrl);
    Key(VK_F2, Modifier::Alt);
    EXPECT_EQ(Mode(), ViewMode::List);
    Key(VK_F3);
    EXPECT_EQ(List().order().mode, ListOrder::Ranked);
    EXPECT_EQ(List().order().field, Field::ChangePercent);
}

TEST_F(AnalysisView, BackspaceWalksSixteenStepsBackAndForward)
{
    for (int change = 0; change < 17; ++change)
        Key(change % 2 ? VK_F6 : VK_F4);
    ASSERT_EQ(Mode(), ViewMode::Intraday);
    std::vector<int> walked;
    for (int step = 0; step < 17; ++step) {
        Key(VK_BACK);
        walked.push_back(Mode());
    }
    // Sixteen steps back lead to the second screen; the first was dropped.
    EXPECT_EQ(walked[0], ViewMode::KLine);
    EXPECT_EQ(walked[15], ViewMode::Intraday);
    EXPECT_EQ(walked[16], walked[15]);
    Key(VK_BACK, Modifier::Shift);
    EXPECT_EQ(Mode(), ViewMode::KLine);
}

TEST_F(AnalysisView, ALockedScreenKeepsItsModeAndALockedViewItsSecurity)
{
    EXPECT_TRUE(view->OnVQProcessor(ViewKey::LockScreen, {}));
    Key(VK_F4);
    Key(VK_RETURN);
    EXPECT_EQ(Mode(), ViewMode::List);
    view->OnVQProcessor(ViewKey::LockScreen, {});

    Key(VK_F6);
    ASSERT_TRUE(view->SetChartStockCode("600000", "SH"));
    view->OnVQProcessor(ViewKey::LockStock, {});
    EXPECT_FALSE(view->SetChartStockCode("000001", "SZ"));
    EXPECT_EQ(Quote().code, "600000");
}

TEST_F(AnalysisView, TheGoToMenuIsGreyedWhileTheScreenIsLocked)
{
    SetSelfCodeStockFromRecord(nullptr);
    view->OnVQProcessor(ViewKey::LockScreen, {});
    CMenu menu;
    view->CreatePLXChartMainRMenu(menu);
    MenuItem* goTo = nullptr;
    for (MenuItem& item : menu.items)
        goTo = item.isPopup && item.text == "转到(&G)" ? &item : goTo;
    ASSERT_TRUE(goTo);
    EXPECT_FALSE(goTo->popup.Find(IntradayMenuCmd::Minutes)->enabled);
    EXPECT_TRUE(goTo->popup.Find(ViewKey::LockScreen)->enabled);
    EXPECT_TRUE(goTo->popup.Find(ViewKey::LockScreen)->checked);
    EXPECT_EQ(goTo->popup.Find(ViewKey::LockStock)->text, "锁定为:");
    EXPECT_FALSE(goTo->popup.Find(ViewKey::LockStock)->enabled);
    // The list is the screen shown.
    EXPECT_TRUE(goTo->popup.Find(MenuCmd::QuoteList) != nullptr);
}

TEST_F(AnalysisView, F11StepsThroughTheMarketsOfTheClass)
{
    List().classType.markets = List().classType.selectedMarkets = 3;
    std::vector<std::uint32_t> markets;
    for (int step = 0; step < 3; ++step) {
        Key(VK_F11);
        markets.push_back(List().classType.selectedMarkets);
    }
    EXPECT_EQ(markets, (std::vector<std::uint32_t>{1, 2, 3}));
}

TEST_F(AnalysisView, ATypedCodeReachesEveryDockedWindow)
{
    Type("600000");
    Key(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return Mode() == ViewMode::Intraday; }));
    EXPECT_EQ(Quote().code, "600000");
    for (CVQWnd* window : view->GetVQWnds())
        EXPECT_TRUE(Shows(*window, "600000") || !window->IsWindowVisible()) << window->GetWindowText();
}

TEST_F(AnalysisView, ScreenSecurityAndMarketsSurviveARestart)
{
    // A new view's list is its own from the start: reading it back must not reset its class.
    List().classType.selectedMarkets = 2;
    Type("600000");
    Key(VK_RETURN);
    Key(VK_F6);
    ASSERT_EQ(Mode(), ViewMode::KLine);

    terminal.Restart();
    Open();
    EXPECT_EQ(Mode(), ViewMode::KLine);
    EXPECT_EQ(Quote().code, "600000");
    EXPECT_EQ(List().classType.selectedMarkets, 2u);
    EXPECT_EQ(List().classType.position, SystemClassPosition(1));
}

TEST_F(AnalysisView, ShiftF2TogglesTheDateLabelsAndALabelChoosesTheListsDay)
{
    const auto dates = view->GetDateTables();
    ASSERT_EQ(dates.size(), 18u);
    EXPECT_EQ(dates[0].kind, DateKind::Today);
    EXPECT_EQ(dates[17].kind, 503);
    ASSERT_TRUE(view->ShowsDateLabels());

    Key(VK_F2, Modifier::Shift);
    EXPECT_FALSE(view->ShowsDateLabels());
    Key(VK_F2, Modifier::Shift);
    EXPECT_TRUE(view->ShowsDateLabels());
    // Switched on, the labels show the last past day chosen.
    EXPECT_EQ(view->GetSelectedDateIndex(), 1);
    EXPECT_EQ(List().dateTable, &view->GetDateTables()[1]);

    view->SelectDateLabel(3);
    EXPECT_EQ(view->GetSelectDateTable()->kind, 104);
    Key(VK_ESCAPE);
    EXPECT_EQ(view->GetSelectedDateIndex(), 0);
}

TEST_F(AnalysisView, DateLabelsMoveButNeverBeforeToday)
{
    const std::vector<int> kinds = [&] {
        std::vector<int> all;
        for (const VQPriceListDateTable& entry : view->GetDateTables())
            all.push_back(entry.kind);
        return all;
    }();
    ASSERT_TRUE(view->AdjustDateListLabelOrder(3, 1));
    const auto moved = view->GetDateTables();
    EXPECT_EQ(moved[1].kind, kinds[3]);
    EXPECT_EQ(moved[2].kind, kinds[1]);
    EXPECT_EQ(moved[3].kind, kinds[2]);
    EXPECT_EQ(view->GetSelectedDateIndex(), 1);
    EXPECT_FALSE(view->AdjustDateListLabelOrder(2, 0));
    EXPECT_FALSE(view->AdjustDateListLabelOrder(40, 2));

    // "常用日期" changes the entry in place; deleting never takes today's.
    view->SelectDateLabel(1);
    EXPECT_TRUE(view->SetQuotationDate(MenuCmd::FirstPastDate + 1));
    EXPECT_EQ(view->GetDateTables()[1].kind, 103);
    EXPECT_EQ(view->GetDateTables().size(), kinds.size());
    view->SelectDateLabel(0);
    EXPECT_FALSE(view->DeleteHistoryHQDateTable());
    view->SelectDateLabel(2);
    EXPECT_TRUE(view->DeleteHistoryHQDateTable());
    EXPECT_EQ(view->GetDateTables().size(), kinds.size() - 1);
}

TEST_F(AnalysisView, ATypedDayHasALabelOfItsOwnUntilItIsKept)
{
    const int day = view->GetDateTables()[2].date;
    ASSERT_GT(day, 0);
    EXPECT_TRUE(view->SetToHistoryHQDate(day - 1));
    EXPECT_EQ(view->GetSelectedDateIndex(), -1);
    EXPECT_EQ(view->GetSelectDateTable()->date, day - 1);
    EXPECT_TRUE(view->SetSpecialItemToHQLabel());
    EXPECT_EQ(view->GetDateTables().back().date, day - 1);
    EXPECT_EQ(view->GetSelectedDateIndex(), static_cast<int>(view->GetDateTables().size()) - 1);
    // The same day again selects its label.
    view->SelectDateLabel(0);
    EXPECT_TRUE(view->SetToHistoryHQDate(day - 1));
    EXPECT_EQ(view->GetSelectedDateIndex(), static_cast<int>(view->GetDateTables().size()) - 1);
}

TEST_F(AnalysisView, AStoredHeaderKeepsAtMostItsColumns)
{
    VQPRICELIST_FIELDDEF header;
    header.name = "自定义";
    header.count = VQPRICELIST_FIELDDEF::kMostColumns;
    header.lockedCount = 200;
    for (int column = 0; column < header.count; ++column)
        header.columns[column] = InitListFieldDef(column + 1, 40);
    {
        CVQDataChannelCtrl channel("headers.set");
        std::vector<VQPRICELIST_FIELDDEF> headers{header, header};
        channel.RegisterSaveDataStruct(33, headers, kMostGroupFieldDefs, DescribeGroupFieldDef);
        ASSERT_TRUE(channel.SaveRegistSaveData());
    }
    CVQDataChannelCtrl channel("headers.set");
    std::vector<VQPRICELIST_FIELDDEF> read;
    channel.RegisterSaveDataStruct(33, read, 1, DescribeGroupFieldDef);
    ASSERT_TRUE(channel.ReadRegistSaveData());
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "自定义");
    EXPECT_EQ(read[0].Columns().size(), header.Columns().size());
    EXPECT_EQ(read[0].columns[63].id, 64);
    EXPECT_EQ(read[0].columns[63].pixelWidth, 40);
    EXPECT_EQ(read[0].lockedCount, header.count);
}

TEST(AnalysisViewRules, F11CyclesAllMarketsThenEachOne)
{
    struct Case {
        std::uint32_t mask, subset, next;
    };
    const Case cases[] = {{0b11, 0b11, 0b01}, {0b11, 0, 0b01},       {0b11, 0b01, 0b10},   {0b11, 0b10, 0b11},
                          {0b01, 0b01, 0b01}, {0b101, 0b100, 0b101}, {0b101, 0b010, 0b010}};
    for (const Case& test : cases)
        EXPECT_EQ(NextMarketSubset(test.mask, test.subset), test.next) << test.mask << " " << test.subset;
}

TEST(AnalysisViewRules, PrintedPagesOverlapByARowAndNeverDivideByZero)
{
    EXPECT_EQ(PrintPageCount(100, 21), 5);
    EXPECT_EQ(PrintPageCount(100, 1), 100);
    EXPECT_EQ(PrintPageCount(0, 21), 1);
}

TEST(AnalysisViewRules, BothWhiteExtensionsGiveTheLightStyle)
{
    EXPECT_TRUE(IsLightDocument("ctwEx"));
    EXPECT_TRUE(IsLightDocument("ctw2"));
    EXPECT_FALSE(IsLightDocument("CTW2"));
    EXPECT_FALSE(IsLightDocument("ctbEx"));
}

}  // namespace
}  // namespace tt::charts
