#include "charts/analysis/star/StarChart.h"
#include "base/Format.h"
#include "charts/analysis/api/ChartView.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

#include <algorithm>
#include <array>
#include <tuple>

namespace tt::charts {
namespace {

class StarChart : public test::UiTest {
protected:
    /// `dataWait` is how long the market's quotes may take to come, in milliseconds: for a small market the driver's
    /// usual wait.
    explicit StarChart(std::string marketOptions = "--stocks 200", int dataWait = 30000)
        : dataWait(dataWait), terminal{*this, {.plugins = {"QuoteHub"}, .marketOptions = std::move(marketOptions)}}
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }, dataWait));
        chart->Create("星空图", &Host(), -1, {0, 0, 1200, 720});
        chart->Show();
        ASSERT_TRUE(WaitUntil(
            [this] {
                chart->Scatter().Reload();
                const auto stars = Plot().Stars();
                return stars.size() > 20 &&
                       std::ranges::count_if(stars, [](const auto& star) { return star.y > 0; }) > 20;
            },
            dataWait));
        Pump();
    }

    CVQWndStar& Plot() { return chart->Scatter(); }
    /// A point of the plot by its share of the width and the height.
    CPoint At(double across, double down)
    {
        const CRect plot = Plot().PlotRect();
        return {plot.left + int(plot.Width() * across), plot.top + int(plot.Height() * down)};
    }

    /// The point nearest the plot's top left corner that no star covers: a press on a star drags the star away.
    CPoint FreeCorner()
    {
        CPoint corner = At(0, 0);
        while (Plot().HitTestStar(corner))
            corner = corner + CPoint{1, 1};
        return corner;
    }

    const int dataWait;
    test::LiveTerminal terminal;
    OwnedWnd<CVQWndStarChart> chart = MakeWnd<CVQWndStarChart>();
};

/// A market of the usual size: some of its shares are halted, some at a limit and some not traded yet.
class WholeMarketStarChart : public StarChart {
protected:
    // Its first quotes took up to 8 s, and the figures of its stars up to 14 s more, beside seven other such tests.
    static constexpr int kDataWait = 60000;

    WholeMarketStarChart() : StarChart("--stocks 5000", kDataWait) {}
};

TEST_F(WholeMarketStarChart, StarsReadForTheirAxesLieWhereTheirWholeQuotesPutThem)
{
    // The stars of each pair of axes as the plot reads them, and as the whole quote of each makes them when it is
    // dropped on the chart, with the feed held still between the two reads.
    struct Axes {
        int x, y;
    };
    constexpr Axes kAxes[] = {
        {Field::CirculatingShares, Field::Last},          // company figures; a price stands at the close before a trade
        {Field::Volume, Field::High},                     // the day's figures
        {Field::Amount, Field::Low},                      //
        {Field::CirculatingValue, Field::ChangePercent},  // a valuation follows the price
        {Field::Turnover, Field::Open},                   // a field that is no price stays 0 before a trade
    };
    // Untraded and halted shares are stars too, and the codes of a market this size, and the states of its halted
    // shares, come in a while after its first quotes.
    chart->OnVQProcessor(CVQWndStarChart::TradedOnly, {});
    ASSERT_TRUE(WaitUntil(
        [this] {
            Plot().Reload(true);
            return Plot().Stars().size() > 2000 && std::ranges::any_of(Plot().Stars(), [](const VQSTAR_ITEM& star) {
                       const auto quote = quotes::GetQuoteByIndex(star.position);
                       return quote && quote->statusText.view() == "停牌";
                   });
        },
        kDataWait));
    int halted = 0, atLimit = 0, untraded = 0, compared = 0;
    for (const auto [x, y] : kAxes) {
        VQSTAR_DEFINE definition = chart->Defines()[chart->CurrentIndex()];
        definition.xField = x;
        definition.yField = y;
        chart->ReplaceCurrentDefine(definition);
        const quotes::QuoteFieldReader still = quotes::GetQuoteFieldReader();
        Plot().Reload(true);
        for (const VQSTAR_ITEM& star : Plot().Stars()) {
            const auto whole = quotes::GetQuoteByIndex(star.position);
            ASSERT_TRUE(whole) << star.code.view();
            halted += whole->statusText.view() == "停牌";
            atLimit += (*whole)[Field::Last] > 0 && ((*whole)[Field::Last] == (*whole)[Field::UpperLimit] ||
                                                     (*whole)[Field::Last] == (*whole)[Field::LowerLimit]);
            untraded += (*whole)[Field::Volume] == 0;
            ASSERT_TRUE(Plot().AddMarkedStock(*whole));
            const VQSTAR_ITEM fromWhole = Plot().Marks().marked.back();
            Plot().ClearMarked();
            EXPECT_EQ(std::tuple(star.code.view(), star.name.view(), star.market.view(), star.decimals, star.trend),
                      std::tuple(fromWhole.code.view(), fromWhole.name.view(), fromWhole.market.view(),
                                 fromWhole.decimals, fromWhole.trend));
            EXPECT_EQ(std::tuple(star.x, star.y, star.last, star.previousClose),
                      std::tuple(fromWhole.x, fromWhole.y, fromWhole.last, fromWhole.previousClose))
                << star.code.view() << " fields " << x << " and " << y;
            ++compared;
        }
    }
    EXPECT_GT(halted, 0);
    EXPECT_GT(atLimit, 0);
    EXPECT_GT(untraded, 0);
    EXPECT_GT(compared, 10000);
}

TEST_F(StarChart, ShowsItsFourDefinitionsWithThePriceBands)
{
    for (const auto name : {"【盘价图】", "涨盘图", "盘股图", "量价图"})
        EXPECT_TRUE(Shows(*chart, name)) << name;
    // A band's line and label show where its price lies within the plotted prices, which follow the day's quotes:
    // the dearer bands always do, the cheapest only on a day with a share under 5 yuan.
    const auto bandsShown = [&] {
        return std::ranges::count_if(std::array{"超低价股", "低价股", "中价股", "次高价股"},
                                     [&](const char* band) { return Shows(Plot(), band); });
    };
    EXPECT_GE(bandsShown(), 2);
    ClickText(*chart, "量价图");
    EXPECT_EQ(chart->CurrentIndex(), 3);
    EXPECT_EQ(Plot().XView().fieldName, "成交量");
    EXPECT_EQ(bandsShown(), 0);
}

TEST_F(StarChart, AnAreaCountsItsStarsZoomsInAndRestores)
{
    ClickText(*chart, "量价图");
    Drag(Plot(), FreeCorner(), At(0.99, 0.99));
    const int inside = static_cast<int>(Plot().Selected().size());
    EXPECT_GT(inside, 0);
    EXPECT_TRUE(Shows(Plot(), Format("%d/%d", inside, Plot().Stars().size())));

    Plot().OnVQProcessor(CVQWndStar::ZoomIn, {});
    Pump();
    EXPECT_TRUE(Plot().PlotRect().Width() > 0);
    const float zoomedMax = Plot().PixelToX(Plot().PlotRect().right);
    Plot().OnVQProcessor(CVQWndStar::Restore, {});
    Pump();
    EXPECT_GE(Plot().PixelToX(Plot().PlotRect().right), zoomedMax);

    // A click without a drag leaves an empty area.
    Click(Plot(), At(0.5, 0.5));
    EXPECT_TRUE(Plot().AreaRect().IsRectEmpty());
}

TEST_F(StarChart, TheScaleKeyFlipsBothAxesByTheHorizontalOne)
{
    chart->SetFocus();
    Press('L', Modifier::Alt);
    EXPECT_TRUE(chart->Defines()[0].xLogarithmic);
    EXPECT_TRUE(chart->Defines()[0].yLogarithmic);
    Press('L', Modifier::Alt);
    EXPECT_FALSE(chart->Defines()[0].yLogarithmic);
    const auto keys = chart->GetKeyDescriptions();
    const auto scaleKey = std::ranges::find(keys, UINT{CVQWndStarChart::ToggleScale}, &KeyDescription::command);
    ASSERT_NE(scaleKey, keys.end());
    EXPECT_EQ(scaleKey->text, "对数坐标");
    // Definition 16 and beyond are no commands of the chart.
    EXPECT_FALSE(chart->OnVQProcessor(CVQWndStarChart::FirstDefine + 16, {}) && chart->CurrentIndex() != 0);
}

TEST_F(StarChart, TheMenuChoosesTheFieldOfEitherAxis)
{
    const auto define = [this] { return chart->Defines()[chart->CurrentIndex()]; };
    ChooseMenu(UINT{CVQWndStar::YFieldFirst} + Field::Turnover);
    RightClick(Plot(), At(0.5, 0.5));
    EXPECT_EQ(+define().yField, Field::Turnover);
    ChooseMenu(UINT{CVQWndStar::XFieldFirst} + Field::Amount);
    RightClick(Plot(), At(0.5, 0.5));
    EXPECT_EQ(+define().xField, Field::Amount);
    EXPECT_EQ(+define().yField, Field::Turnover);
    EXPECT_TRUE(UnhandledCommands().empty());
}

TEST_F(StarChart, APriceAxisCountsInTheDecimalsOfTheFirstSecurityRead)
{
    // The stars of shares with two decimals, then a fund with three that the user dropped on the chart.
    const auto showClass = [&](int number, int decimals) {
        const VQTradeData_StockClassType type{SystemClassId(1), SystemClassPosition(number), 3, 3, 0};
        chart->OnVQProcessor(CVQWndStarChart::ClassChosen, &type);
        // The class's rows are read on a worker, later under load.
        EXPECT_TRUE(WaitUntil([&] {
            Plot().Reload();
            return !Plot().Stars().empty() && Plot().Stars().front().decimals == decimals;
        }));
        return Plot().Stars();
    };
    constexpr int kAShares = 2, kFunds = 4;
    const auto funds = showClass(kFunds, 3);
    ASSERT_FALSE(funds.empty());
    quotes::VQLPARAM_STOCKCODE fund;
    fund.code = funds.front().code.view();
    fund.market = funds.front().market.view();
    ASSERT_EQ(funds.front().decimals, 3);
    const auto shares = showClass(kAShares, 2);
    ASSERT_FALSE(shares.empty());
    ASSERT_EQ(shares.front().decimals, 2);
    ChooseMenu(UINT{CVQWndStar::YFieldFirst} + Field::Last);
    RightClick(Plot(), At(0.5, 0.5));
    Plot().OnVQProcessor(CVQWndStar::DroppedStock, &fund);
    ASSERT_EQ(Plot().Marks().marked.size(), 1u);
    Plot().Reload();
    EXPECT_EQ(Plot().YView().formatKind, 2);

    Plot().DrawCrossHair(At(0.5, 0.5));
    const std::string readout = Plot().YView().cursorText;
    const auto point = readout.find('.');
    ASSERT_NE(point, std::string::npos) << readout;
    EXPECT_EQ(readout.size() - point - 1, 2u) << readout;
}

TEST_F(StarChart, DroppedInstrumentsAreMarkedOnceAndCanAllBeGivenBack)
{
    quotes::VQLPARAM_STOCKCODE record;
    record.code = "600000";
    record.market = "SH";
    Plot().OnVQProcessor(CVQWndStar::DroppedStock, &record);
    Plot().OnVQProcessor(CVQWndStar::DroppedStock, &record);
    ASSERT_EQ(Plot().Marks().marked.size(), 1u);
    Pump();
    EXPECT_TRUE(Plot().Marks().marked[0].checked);

    Plot().ClearMarked();
    EXPECT_TRUE(Plot().Marks().marked.empty());
    EXPECT_EQ(Plot().Marks().marked.capacity(), 0u);
}

TEST_F(StarChart, DefinitionsAreAddedAndDeleted)
{
    VQSTAR_DEFINE turnover;
    SetStarName(turnover, "换手图");
    turnover.yField = Field::Turnover;
    chart->AddDefine(turnover);
    Pump();
    EXPECT_TRUE(Shows(*chart, "【换手图】"));
    chart->DeleteCurrentDefine(true);
    EXPECT_EQ(chart->Defines().size(), 4u);
    EXPECT_EQ(chart->CurrentIndex(), 3);
    for (int left = 4; left > 0; --left)
        chart->DeleteCurrentDefine(true);
    chart->DeleteCurrentDefine(true);
    Pump();
    EXPECT_TRUE(chart->Defines().empty());
}

TEST_F(StarChart, TheMembersOfTheBlinkClassBlinkUntilItIsDropped)
{
    Plot().LoadBlinkBlock({SystemClassId(1), SystemClassPosition(2), 1, 1, 0});
    Plot().FillInfoList();
    Plot().StartBlinking(true);
    const auto& blink = Plot().Marks().blink;
    ASSERT_GT(blink.size(), 5u);
    const auto member = std::ranges::find_if(Plot().Stars(), &VQSTAR_ITEM::blinkMember);
    ASSERT_NE(member, Plot().Stars().end());
    // The market moves on meanwhile, and with it the member and the plot's ranges: its star is looked for where it
    // stands at each phase.
    const auto memberAt = [this, position = member->position] {
        const auto star = std::ranges::find(Plot().Stars(), position, &VQSTAR_ITEM::position);
        return star == Plot().Stars().end() ? CPoint{-1, -1}
                                            : CPoint{Plot().XToPixel(star->x), Plot().YToPixel(star->y)};
    };
    const COLORREF blinking = Plot().Settings().colors.blinking;
    std::vector<bool> phases;
    for (int second = 0; second < 4; ++second) {
        StepTimers(1000);
        Pump();
        phases.push_back(Pixel(Plot(), memberAt()) == blinking);
    }
    EXPECT_NE(phases[0], phases[1]);
    EXPECT_NE(phases[1], phases[2]);

    Plot().OnVQProcessor(CVQWndStar::StopBlinkClass, {});
    EXPECT_TRUE(Plot().Marks().blink.empty());
    EXPECT_TRUE(std::ranges::none_of(Plot().Stars(), &VQSTAR_ITEM::blinkMember));
}

TEST_F(StarChart, AnotherClassReloadsTheStarsAndKeepsTheDefinition)
{
    // The quotes keep coming in while the test runs, so the stars are told apart by market rather than counted.
    const auto inShenzhen = [](const VQSTAR_ITEM& star) { return star.market.str() == "SZ"; };
    chart->SelectDefine(2);
    ASSERT_TRUE(WaitUntil([&] {
        Plot().Reload();
        return std::ranges::any_of(Plot().Stars(), inShenzhen) && !std::ranges::all_of(Plot().Stars(), inShenzhen);
    }));
    const VQTradeData_StockClassType shenzhen{SystemClassId(1), SystemClassPosition(2), 1, 1, 0};
    chart->OnVQProcessor(CVQWndStarChart::ClassChosen, &shenzhen);
    Pump();
    EXPECT_EQ(chart->CurrentIndex(), 2);
    EXPECT_GT(Plot().Stars().size(), 0u);
    EXPECT_TRUE(std::ranges::all_of(Plot().Stars(), inShenzhen));
}

TEST_F(StarChart, IndexesAreStarsOnlyInAClassOfIndexes)
{
    const auto indexes = [this] {
        return std::ranges::count_if(Plot().Stars(), [](const VQSTAR_ITEM& star) {
            const auto quote = quotes::GetQuoteByIndex(star.position);
            return quote && IsIndex(quote->type);
        });
    };
    // "所有品种" holds the indexes too; their points would set the price scale of every stock.
    const VQTradeData_StockClassType all{SystemClassId(1), SystemClassPosition(1), 3, 3, 0};
    chart->OnVQProcessor(CVQWndStarChart::ClassChosen, &all);
    Pump();
    ASSERT_GT(Plot().Stars().size(), 20u);
    EXPECT_EQ(indexes(), 0);
    EXPECT_LT(Plot().PixelToY(Plot().PlotRect().top), 1000);

    const VQTradeData_StockClassType onlyIndexes{SystemClassId(1), SystemClassPosition(9), 3, 3, 0};
    chart->OnVQProcessor(CVQWndStarChart::ClassChosen, &onlyIndexes);
    // The indexes' figures may still be on their way from the server.
    ASSERT_TRUE(WaitUntil([&] {
        Plot().Reload();
        return !Plot().Stars().empty();
    }));
    EXPECT_EQ(indexes(), static_cast<int>(Plot().Stars().size()));
}

TEST_F(StarChart, NamesAndBandLabelsNeitherOverlapNorHide)
{
    const COLORREF nameColor = Plot().Settings().colors.names;
    std::vector<CRect> names, labels;
    for (const auto& text : Texts(Plot())) {
        if (!Plot().PlotRect().Contains(text.rect))
            continue;
        if (text.color == nameColor)
            names.push_back(text.rect);
        else if (text.text.ends_with("价股"))
            labels.push_back(text.rect);
    }
    EXPECT_GT(names.size(), 10u);
    const auto& bands = chart->Defines()[0].yValues;
    const auto inside = std::ranges::count_if(bands, [this](float value) {
        const int y = Plot().YToPixel(value);
        return y >= Plot().PlotRect().top && y < Plot().PlotRect().bottom;
    });
    EXPECT_GE(inside, 2);
    EXPECT_EQ(std::ssize(labels), inside);
    for (std::size_t one = 0; one < names.size(); ++one) {
        for (std::size_t other = one + 1; other < names.size(); ++other)
            ASSERT_FALSE(names[one].Intersects(names[other])) << one << " " << other;
        for (const CRect& label : labels)
            ASSERT_FALSE(names[one].Intersects(label));
    }
}

TEST_F(StarChart, TheSelectedStarsGoWithTheArea)
{
    ClickText(*chart, "量价图");
    Drag(Plot(), FreeCorner(), At(0.99, 0.99));
    const auto* list = dynamic_cast<CVQSelectList*>(Plot().GetDlgItem(4));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetRecordCount(), 0);
    ClickText(*chart, "涨盘图");
    Pump();
    EXPECT_TRUE(Plot().Selected().empty());
    EXPECT_EQ(list->GetRecordCount(), 0);
}

// As in the smallest terminal, whose screens are about 150 pixels wide: the side lists of the stored width would
// cover all of it.
TEST_F(StarChart, ANarrowWindowKeepsHalfOfItsWidthForThePlotAndItsMenu)
{
    chart->MoveWindow({0, 0, 147, 164});
    Pump();
    const CRect client = Plot().GetClientRect();
    auto* list = dynamic_cast<CVQSelectList*>(Plot().GetDlgItem(4));
    ASSERT_NE(list, nullptr);
    EXPECT_GE(list->GetRectInParent().left, client.Width() / 2);
    RightClick(Plot(), client.CenterPoint());
    EXPECT_TRUE(std::ranges::any_of(LastMenu().items, [](const MenuItem& item) { return item.text == "Ｙ轴项目"; }));
}

TEST_F(StarChart, TheSideListsShowCodesAndNamesWhole)
{
    Drag(Plot(), FreeCorner(), At(0.99, 0.99));
    auto* list = dynamic_cast<CVQSelectList*>(Plot().GetDlgItem(4));
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->GetRecordCount(), 3);
    // In a larger font, as the property pages offer one.
    list->m_listFont.text.size = list->m_listFont.digits.size = 16;
    list->InitResoruce();
    for (const int column : {1, 2}) {
        list->SetFirstColumn(column);
        Pump();
        for (int line = list->GetFirstLine(); line < list->GetFirstLine() + 3; ++line) {
            const VQSTAR_ITEM& star = *list->GetItemData<VQSTAR_ITEM>(line);
            const std::string_view text = column == 1 ? star.code.view() : star.name.view();
            const auto shown = FindText(*list, text);
            ASSERT_TRUE(shown.has_value()) << text;
            EXPECT_EQ(shown->text, text);
        }
    }
}

TEST_F(StarChart, TheInfoListShowsTheTitleOfItsNamesWholeBesideItsCheckBoxes)
{
    // The info list's check boxes widen its codes' column; the stock list has none.
    const auto title = [&](int id) {
        auto* list = dynamic_cast<CVQSelectList*>(Plot().GetDlgItem(id));
        EXPECT_NE(list, nullptr);
        return list ? FindText(*list, "品种名称") : std::nullopt;
    };
    constexpr int kStockList = 4, kInfoList = 5;
    const auto info = title(kInfoList), stocks = title(kStockList);
    ASSERT_TRUE(info.has_value());
    ASSERT_TRUE(stocks.has_value());
    EXPECT_EQ(info->rect.Width(), stocks->rect.Width());
}

TEST_F(StarChart, PropertyPagesEditTheLookAndTheReferenceLinesOfBothAxes)
{
    PropertyPages pages;
    ASSERT_TRUE(chart->OnSetPropertyInfo(pages));
    ASSERT_EQ(pages.pages.size(), 4u);
    EXPECT_EQ(pages.pages[1].caption, Plot().XView().fieldName);
    EXPECT_EQ(pages.pages[2].caption, Plot().YView().fieldName);
}

/// A bare analysis view of one kind, to hold a chart.
class KindView : public CVQPLXChartView {
public:
    explicit KindView(int kind) { m_nViewKind = kind; }
};

class StarChartInView : public test::UiTest {
protected:
    void OpenView(int kind)
    {
        chart.reset();
        view = MakeWnd<KindView>(kind);
        ASSERT_TRUE(view->Create("分析图表", &Host(), -1, {0, 0, 1200, 720}));
        view->Show();
    }
    void OpenChart()
    {
        chart = MakeWnd<CVQWndStarChart>();
        ASSERT_TRUE(chart->Create("星空图", view.get(), -1, {0, 0, 1200, 720}));
        chart->Show();
        Pump();
    }
    const VQSTAR_COLOR& Colors() { return chart->Scatter().Settings().colors; }
    /// Edits a colour as the user does, on the chart's first property page.
    void SetColor(std::string_view row, std::string_view cell, COLORREF color)
    {
        PropertyPages pages;
        ASSERT_TRUE(chart->OnSetPropertyInfo(pages));
        for (PropertyRow& line : pages.pages[0].groups[0].rows) {
            if (line.cells.empty() || line.cells[0].label != row)
                continue;
            const auto found = std::ranges::find(line.cells, cell, &PropertyCell::label);
            if (found != line.cells.end() && found->kind == PropertyKind::Color) {
                found->number.Set(color);
                return;
            }
        }
        FAIL() << "no colour " << cell << " in row " << row;
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}}};
    OwnedWnd<KindView> view;
    OwnedWnd<CVQWndStarChart> chart;
};

TEST_F(StarChartInView, ADarkViewDarkensTheTitleAndTheSideListsAndTheReviewViewTheGridToo)
{
    const StarSettings defaults;
    const struct {
        int kind;
        COLORREF title, band, grid, axisBack;
    } cases[] = {
        {ViewKind::Light, defaults.colors.title, defaults.colors.titleBack1, defaults.colors.xGridColor,
         defaults.colors.axisBack},
        {ViewKind::Dark, 0xFFFF00, 0x000000, 0x282828, 0x282828},
        {ViewKind::Guide, 0x00FFFF, 0x000000, defaults.colors.xGridColor, defaults.colors.axisBack},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.kind);
        OpenView(expected.kind);
        OpenChart();
        // Nothing is saved, so that the next view's chart starts from the defaults.
        chart->UnregisterSaveData();
        const VQSTAR_COLOR& colors = Colors();
        EXPECT_EQ(colors.title, expected.title);
        EXPECT_EQ(colors.titleBack1, expected.band);
        EXPECT_EQ(colors.titleBack2, expected.band);
        EXPECT_EQ(Pixel(*chart, {1, 1}), expected.band);
        EXPECT_EQ(colors.xGridColor, expected.grid);
        EXPECT_EQ(colors.yGridColor, expected.grid);
        EXPECT_EQ(colors.axisBack, expected.axisBack);

        const VQLISTSET_SET& listSet = chart->Scatter().Settings().listSet;
        if (expected.kind == ViewKind::Light) {
            EXPECT_EQ(listSet.headBack, defaults.listSet.headBack);
            EXPECT_EQ(colors.listLevel, defaults.colors.listLevel);
            continue;
        }
        const VQLISTSET_COLOR& lists = colors.lists;
        EXPECT_EQ(lists.head, (TextColors{0xC0C0C0, 0, 0}));
        EXPECT_EQ(lists.row, (TextColors{0xC0C0C0, 0, 0}));
        EXPECT_EQ(lists.headBorder, 0x808080u);
        EXPECT_EQ(lists.horizontalLine, 0x282828u);
        EXPECT_EQ(lists.verticalLine, 0x282828u);
        EXPECT_EQ(listSet.headBack, ListHeadBack::Flat);
        EXPECT_EQ(colors.listLevel, 0xFFFFFFu);
        EXPECT_EQ(colors.listFalling, 0x00FF00u);
    }
}

TEST_F(StarChartInView, AClickOnTheDateLabelsShowsThePastDaysStars)
{
    OpenView(ViewKind::Light);
    OpenChart();
    chart->UnregisterSaveData();
    // The labels are named once the practice market has told its day.
    ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH") && quotes::GetMarketDate() > 0; }));
    chart->Invalidate();
    Pump();
    // The first label is today's, the next one the day before.
    const CDockViewTabCtrl& strip = view->DateLabelStrip();
    CPoint yesterday{0, strip.GetItemRect(0).CenterPoint().y};
    while (yesterday.x < chart->GetClientRect().right && strip.HitTest(yesterday) != 1)
        yesterday.x += 4;
    ASSERT_EQ(strip.HitTest(yesterday), 1);
    Click(*chart, yesterday + CPoint{8, 0});
    EXPECT_TRUE(chart->Scatter().IsPastDay());
    // The day's list comes from the server; the chart reads it once it is there.
    EXPECT_TRUE(WaitUntil(
        [&] {
            Pump();
            const auto stars = chart->Scatter().Stars();
            return std::ranges::count_if(stars, [](const auto& star) { return star.y > 0; }) > 20;
        },
        30000));
}

TEST_F(StarChartInView, SavedColoursWinOverThoseOfTheViewKind)
{
    OpenView(ViewKind::Dark);
    OpenChart();
    SetColor("标题", "前景", 0x123456);
    SetColor("X轴网格线", "颜色", 0x654321);
    chart->SaveRegistSaveData();
    chart.reset();
    Pump();

    OpenChart();
    EXPECT_EQ(Colors().title, 0x123456u);
    EXPECT_EQ(Colors().xGridColor, 0x654321u);
    EXPECT_EQ(Colors().titleBack1, 0x000000u);
}

}  // namespace
}  // namespace tt::charts
