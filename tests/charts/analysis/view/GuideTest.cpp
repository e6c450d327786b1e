// The guide view: its menu tree, the branches that end on a screen, and the view in a guide document.

#include "charts/analysis/api/KChart.h"
#include "charts/analysis/api/PriceList.h"
#include "charts/analysis/api/RealChartMini.h"
#include "charts/analysis/kline/grid/MultiChart.h"
#include "charts/analysis/shell/ChartResource.h"
#include "charts/analysis/view/guide/GuideView.h"
#include "frameworkapi/framework/Document.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

using Result = GuideMenuHost::Outcome;

/// Walks the tree by item texts, as a user picks them.
class GuideWalk : public ::testing::Test {
protected:
    // Looks the text up in the current node only, so a walk has to name each level in order. The
    // index goes into the node's own current as well as to Select. An unknown text records a
    // failure without stopping the test, and the tree stays at the same node.
    GuideTree::Outcome Pick(std::string_view text)
    {
        VQABCMENU_NODE* node = tree.Current();
        for (std::size_t i = 0; i < node->items.size(); ++i) {
            if (node->items[i].text == text) {
                node->current = static_cast<int>(i);
                return tree.Select(static_cast<int>(i), list);
            }
        }
        ADD_FAILURE() << "no item " << text << " in " << node->title;
        return {};
    }

    std::vector<std::string> Texts(const VQABCMENU_NODE& node)
    {
        std::vector<std::string> texts;
        for (const GuideMenuItem& item : node.items)
            texts.push_back(item.text);
        return texts;
    }

    GuideTree tree;
    // Select writes the chosen class and sort order here. It lives as long as the fixture's tree,
    // so a second walk in one test starts with what the first left in it.
    winInformation list;
};

TEST_F(GuideWalk, TheFixedLevelsHoldTheirItemsAndLayouts)
{
    const VQABCMENU_NODE& root = tree.Root();
    // Fatal on purpose: the loop below reads up to index 10, which needs all eleven items.
    ASSERT_EQ(root.items.size(), 11u);
    EXPECT_EQ(root.items.front().text, "大盘分析");
    EXPECT_EQ(root.items.back().text, "澄岚社区");
    EXPECT_TRUE(root.numbered);
    // The last five open views of the menu window's own.
    for (int i = 6; i < 11; ++i)
        EXPECT_EQ(root.items[i].action, 94 + i);

    const VQABCMENU_NODE& common = tree.ClassNode(GuideTree::Common);
    ASSERT_EQ(common.items.size(), 36u);
    const std::vector<std::string> texts = Texts(common);
    EXPECT_EQ(std::vector(texts.begin(), texts.begin() + 4),
              (std::vector<std::string>{"深沪指数", "深沪Ａ股", "深沪Ｂ股", "深沪基金"}));
    EXPECT_EQ(common.items.back().text, "深证未成交");
    EXPECT_FALSE(common.numbered);
    EXPECT_FALSE(common.downColumns);
    EXPECT_EQ(common.columns, 4);
    // The first twelve items have one colour and the remaining twenty-four the other; the index is
    // streamed so that a failure tells which item is wrong.
    for (std::size_t i = 0; i < common.items.size(); ++i)
        EXPECT_EQ(common.items[i].color, i < 12 ? 0x4040FFu : 0xFFFFu) << i;
    // Entries run parallel to items, so index 24 is the class behind the item with the same index.
    EXPECT_EQ(common.entries[24].stockClass.kind, 0);  // "深证指数"
    EXPECT_EQ(common.entries[12].stockClass.kind, 6);  // "上证指数"

    const VQABCMENU_NODE& periods = tree.Periods();
    EXPECT_EQ(periods.items.size(), 14u);
    EXPECT_EQ(periods.columns, 2);
    // Two columns of seven rows hold the fourteen periods exactly.
    EXPECT_EQ(periods.rowsPerColumn, 7);
    EXPECT_EQ(periods.items[6].text, "自定义日线");
    EXPECT_EQ(periods.items[7].text, "Tick");
    EXPECT_EQ(tree.Indicators().items.size(), 24u);
    EXPECT_EQ(tree.Rankings().items.size(), 15u);
    EXPECT_EQ(tree.Markets().items.size(), 19u);
}

TEST_F(GuideWalk, ARankingListsTheClassOfOneExchangeSortedByTheField)
{
    // Both rankings sort by the same field, 23; only the direction tells them apart, -1 for "跌幅排行"
    // and 1 for "涨幅排行".
    for (const auto& [ranking, direction] : {std::pair{"跌幅排行", -1}, std::pair{"涨幅排行", 1}}) {
        // Each pass has its own tree and list, so the walk starts at the root and the order
        // checked below can't be left over from the pass before.
        GuideTree fresh;
        winInformation shown;
        const auto pick = [&](std::string_view text) {
            VQABCMENU_NODE* node = fresh.Current();
            for (std::size_t i = 0; i < node->items.size(); ++i)
                if (node->items[i].text == text)
                    return fresh.Select(static_cast<int>(i), shown);
            ADD_FAILURE() << text;
            return GuideTree::Outcome{};
        };
        pick("特别报道");
        pick("常用分类");
        // Under this branch a class does not finish the walk: it is only taken as Done and the
        // tree moves on to the rankings. The ranking picked next is what notifies and fills in the
        // order.
        EXPECT_EQ(pick("上证Ａ股").result, Result::Done);
        EXPECT_EQ(fresh.Current(), &fresh.Rankings());
        const GuideTree::Outcome done = pick(ranking);
        EXPECT_TRUE(done.notify);
        EXPECT_EQ(fresh.TopCommand(), GuideCommand::Ranking);
        EXPECT_EQ(shown.classType.position, 0x02000000);
        EXPECT_EQ(shown.classType.selectedMarkets, MarketBit(Market::SH));
        EXPECT_EQ(shown.order().mode, ListOrder::Ranked);
        EXPECT_EQ(shown.order().field, 23);
        EXPECT_EQ(shown.order().direction, direction);
    }
}

TEST_F(GuideWalk, EachExchangesItemsListThatExchangeOnly)
{
    // An item that covers both exchanges expects the mask 3, while an item of one exchange expects
    // that exchange's bit alone.
    const struct {
        std::string_view item;
        std::uint32_t markets;
    } cases[] = {{"深沪Ａ股", 3}, {"上证Ａ股", MarketBit(Market::SH)}, {"深证基金", MarketBit(Market::SZ)}};
    for (const auto& [item, markets] : cases) {
        GuideTree fresh;
        winInformation shown;
        fresh.Select(1, shown);  // "报价分析"
        fresh.Select(1, shown);  // "常用分类"
        VQABCMENU_NODE* common = fresh.Current();
        // The search compares each item's text through the projection and turns the iterator into
        // an index. The text must exist in the menu: for an absent one, find returns the end and
        // the index would equal the item count.
        const auto at = std::ranges::find(common->items, item, &GuideMenuItem::text) - common->items.begin();
        const GuideTree::Outcome done = fresh.Select(static_cast<int>(at), shown);
        EXPECT_TRUE(done.notify) << item;
        EXPECT_EQ(shown.classType.selectedMarkets, markets) << item;
        EXPECT_EQ(shown.order().mode, ListOrder::ByInstrument);
    }
}

TEST_F(GuideWalk, ASingleClassShowsItsListAtOnceOrItsSecurities)
{
    Pick("报价分析");
    // Under "报价分析" a single class needs no further level, so this pick notifies at once with the
    // list already filled in.
    const GuideTree::Outcome list1 = Pick("上证商品顺序");
    EXPECT_TRUE(list1.notify);
    EXPECT_EQ(tree.TopCommand(), GuideCommand::QuoteList);
    EXPECT_EQ(list.classType.position, 0x01000000);
    EXPECT_EQ(list.classType.selectedMarkets, MarketBit(Market::SH));

    // The list was shown without going down a level, so one step up from the class menu reaches
    // the root. A further step returns null and leaves the tree where it is.
    tree.GoToParent();
    EXPECT_EQ(tree.Current(), &tree.Root());
    EXPECT_EQ(tree.GoToParent(), nullptr);
    EXPECT_EQ(tree.Current(), &tree.Root());

    Pick("个股即时分析");
    // The same kind of class under "个股即时分析" leads to the displays instead, and the display picked
    // there asks for the securities. The list still holds Shanghai from the first walk, so the
    // last check also proves that it was replaced.
    Pick("深证商品顺序");
    EXPECT_EQ(tree.Current(), &tree.Displays());
    EXPECT_EQ(Pick("量比指标").result, Result::ShowStocks);
    EXPECT_EQ(list.classType.selectedMarkets, MarketBit(Market::SZ));
}

TEST_F(GuideWalk, TechnicalAnalysisKeepsThePeriodAndTheIndicatorForASingleClassToo)
{
    Pick("技术分析");
    // A single class is picked before the period and the indicator, so the indicator is the last
    // step and has to lead to the securities.
    Pick("深证商品顺序");
    Pick("周线");
    EXPECT_EQ(tree.Current(), &tree.Indicators());
    EXPECT_EQ(Pick("KDJ超买超买").result, Result::ShowStocks);
    EXPECT_EQ(tree.ChosenPeriod(), 7);
    EXPECT_EQ(tree.ChosenIndicator(), 33316);
    EXPECT_EQ(tree.TopCommand(), GuideCommand::KLine);

    // Climbs until GoToParent returns null, which happens at the root, where "技术分析" can be picked
    // again.
    while (tree.GoToParent()) {
    }
    Pick("技术分析");
    // With the common classes the order turns round: the period and the indicator come first and
    // the class last. The choices must survive that extra level, and 5 and 33323 must replace the
    // 7 and 33316 of the first walk.
    Pick("常用分类");
    Pick("60分钟");
    Pick("RSI超买超买");
    EXPECT_EQ(tree.Current(), &tree.ClassNode(GuideTree::Common));
    EXPECT_EQ(Pick("深沪Ａ股").result, Result::ShowStocks);
    EXPECT_EQ(tree.ChosenPeriod(), 5);
    EXPECT_EQ(tree.ChosenIndicator(), 33323);
}

TEST_F(GuideWalk, AMarketItemNamesItsIndexAndExchange)
{
    Pick("大盘分析");
    // The outcome itself carries the code and the market of the index; the class list plays no
    // part here.
    const GuideTree::Outcome index = Pick("深证成指走势");
    EXPECT_TRUE(index.notify);
    EXPECT_EQ(index.code, "399001");
    EXPECT_EQ(index.market, 0);
    EXPECT_EQ(tree.TopCommand(), GuideCommand::Intraday);
}

TEST_F(GuideWalk, MultiChartsEndOnTheClass)
{
    Pick("多股同列");
    Pick("常用分类");
    const GuideTree::Outcome done = Pick("深证Ｂ股");
    EXPECT_TRUE(done.notify);
    EXPECT_EQ(tree.TopCommand(), GuideCommand::MultiChart);
    EXPECT_EQ(list.classType.position, 0x03000000);
}

// Drives the guide through real key presses and clicks in a live terminal, then checks both the
// view's tree and the window that the view shows as its main one.
class GuideScreen : public test::UiTest {
protected:
    // Returns null when the document, its frame or the guide inside the frame is absent, so
    // callers assert the result before using it. The guide is not the document's view itself but
    // the current split view of the frame.
    CVQABCView* OpenGuide()
    {
        EXPECT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
        CVQDocument* document = CreateProjectVQDocument(".ctyEx", "引导");
        if (!document)
            return nullptr;
        Pump();
        auto* frame = dynamic_cast<CVQSuperFrameWnd*>(document->GetView());
        auto* guide = frame ? dynamic_cast<CVQABCView*>(frame->GetCurrentSplitView()) : nullptr;
        if (guide) {
            // Key presses name no target window, so the guide has to be the active view before a
            // test sends them.
            ActiveVQView(*guide);
            Pump();
        }
        return guide;
    }

    void Key(UINT key)
    {
        Press(key);
        Pump();
    }

    /// Highlights item `index` of the menu from its first, and chooses it.
    void Choose(int index)
    {
        // The highlight may stand anywhere, so Home makes the count start at the first item: index
        // 5 takes Home, five Downs and Return.
        Key(VK_HOME);
        for (int i = 0; i < index; ++i)
            Key(VK_DOWN);
        Key(VK_RETURN);
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL}};
};

TEST_F(GuideScreen, ANewGuideDocumentOpensOnItsMenu)
{
    CVQABCView* guide = OpenGuide();
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->GetDockModeCount(), 9);
    auto* menu = dynamic_cast<CVQWndABCMenu*>(guide->GetMainVQWnd());
    ASSERT_TRUE(menu);
    EXPECT_TRUE(Shows(*menu, "澄 岚 动 态 分 析 系 统"));
    EXPECT_TRUE(Shows(*menu, "大盘分析"));
    EXPECT_EQ(guide->GetViewKind(), ViewKind::Guide);
    const stock_hq& quote = *guide->GetVQData("当前品种").As<const stock_hq*>();
    // Nothing has been picked yet, so this is the security that the guide starts with.
    EXPECT_EQ(quote.code.view(), "000001");
}

TEST_F(GuideScreen, AClickChoosesTheItemUnderItFromTheFirstMove)
{
    CVQABCView* guide = OpenGuide();
    ASSERT_TRUE(guide);
    auto* menu = dynamic_cast<CVQWndABCMenu*>(guide->GetMainVQWnd());
    ASSERT_TRUE(menu);
    // The menu has had no key or mouse input before this, so the item must be found from the
    // click's own position and not from an earlier highlight.
    ClickText(*menu, "报价分析");
    Pump();
    EXPECT_EQ(guide->Tree().Current(), &guide->Tree().QuoteClasses());
}

TEST_F(GuideScreen, QuoteAnalysisEndsOnTheClassList)
{
    CVQABCView* guide = OpenGuide();
    ASSERT_TRUE(guide);
    Choose(1);  // "报价分析"
    EXPECT_EQ(guide->Tree().Current(), &guide->Tree().QuoteClasses());
    Choose(5);  // "上证商品顺序"
    Pump();
    EXPECT_EQ(guide->GetMainMode(), ViewMode::List);
    const winInformation& list = *guide->GetVQData("获取图表设置").As<winInformation*>();
    EXPECT_EQ(list.classType.selectedMarkets, MarketBit(Market::SH));

    // Escape from the list goes back to the menu.
    Key(VK_ESCAPE);
    Pump();
    EXPECT_TRUE(dynamic_cast<CVQWndABCMenu*>(guide->GetMainVQWnd()));
}

TEST_F(GuideScreen, ARankingOpensAtItsTopWhereverTheSecurityRanks)
{
    CVQABCView* guide = OpenGuide();
    ASSERT_TRUE(guide);
    // Fetches the main window anew on each call, because Escape puts the menu back in its place;
    // null if no price list opened.
    const auto openRanking = [&] {
        Choose(0);  // "涨幅排行"
        Pump();
        return dynamic_cast<CVQWndPriceList*>(guide->GetMainVQWnd());
    };
    Choose(5);  // "特别报道"
    Choose(1);  // "常用分类"
    Choose(1);  // "深沪Ａ股"
    CVQWndPriceList* list = openRanking();
    ASSERT_TRUE(list);
    ASSERT_GT(list->GetLineCount(), 1);
    // The last of the ranking becomes the current security.
    Key(VK_END);
    ASSERT_EQ(list->GetCursorLine(), list->GetLineCount() - 1);
    // Escape returns to the rankings and not to the root, so item 0 is the same ranking again.
    Key(VK_ESCAPE);
    ASSERT_EQ(guide->Tree().Current(), &guide->Tree().Rankings());

    list = openRanking();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetFirstLine(), 0);
    EXPECT_EQ(list->GetCursorLine(), 0);
}

TEST_F(GuideScreen, MultiChartsEndOnTheGridOfIntradayCharts)
{
    CVQABCView* guide = OpenGuide();
    ASSERT_TRUE(guide);
    Choose(4);  // "多股同列"
    Choose(1);  // "常用分类"
    Choose(1);  // "深沪Ａ股"
    Pump();
    auto* grid = dynamic_cast<CVQWndMultiChart*>(guide->GetMainVQWnd());
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->Mode(), GridMode::IntradayCharts);
    // The charts take the guide's black background, with lines and texts that show on it.
    CWnd* chart = nullptr;
    for (CWnd* child : grid->GetChildren())
        chart = chart ? chart : dynamic_cast<CVQWndRealChart_Mini*>(child);
    ASSERT_TRUE(chart);
    Pump();
    const CRect area = chart->GetClientRect();
    // More than half the pixels must be black, which shows the background, but not all, which
    // shows that something is drawn on it. In an area of 100 by 50, the count must lie between
    // 2501 and 4999.
    const int black = CountPixels(*chart, 0, area);
    EXPECT_GT(black, area.Width() * area.Height() / 2);
    EXPECT_LT(black, area.Width() * area.Height());
}

TEST_F(GuideScreen, TechnicalAnalysisOpensTheKLineChartWithTheChosenIndicator)
{
    CVQABCView* guide = OpenGuide();
    ASSERT_TRUE(guide);
    Choose(3);  // "技术分析"
    Choose(5);  // "上证商品顺序"
    Choose(1);  // "周线"
    Choose(0);  // "MACD趋势指标"
    auto* menu = dynamic_cast<CVQWndABCMenu*>(guide->GetMainVQWnd());
    ASSERT_TRUE(menu);
    // The walk ends on securities shown in the menu window itself, so one more Return is needed to
    // open the chart.
    ASSERT_TRUE(menu->ShowsStocks());
    Key(VK_RETURN);  // the first security
    Pump();
    auto* chart = dynamic_cast<CVQWndKChart*>(guide->GetMainVQWnd());
    ASSERT_TRUE(chart);
    EXPECT_EQ(guide->GetMainMode(), ViewMode::KLine);
    bool shown = false;
    // Looks at the first line of each pane and stops at the first pane that has none; the
    // indicator may be in any of them.
    for (int pane = 0; const auto line = chart->GetChartLine(pane, 0); ++pane)
        shown = shown || line->kind == 33321;
    EXPECT_TRUE(shown);
    EXPECT_FALSE(guide->IsBusy());
    // "上证商品顺序" lists Shanghai's securities only.
    const stock_hq& quote = *guide->GetVQData("当前品种").As<const stock_hq*>();
    EXPECT_EQ(quote.market.view(), "SH");
}

}  // namespace
}  // namespace tt::charts
