// The single-security page: its export of the day's trades, and the page itself in the running terminal.

#include "quotes/hongkong/panels/SecurityPage.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "quotes/hongkong/DeskHost.h"
#include "quotes/hongkong/panels/BoardDefinitions.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::quotes::hongkong {
namespace {

// Makes a tick whose time word is the second of the day with the Buy bit set. That bit is the same
// in each tick, so the differing flags that the export test expects can only come from the kind.
VQTickData_Packet Tick(int seconds, std::int32_t price, double volume, char kind = 0)
{
    return {.timeWord = static_cast<std::uint32_t>(seconds) | TimeWord::Buy,
            .price = price,
            .volume = volume,
            .kind = kind};
}

TEST(TickExport, ListsTheTradesThatMovedTheVolume)
{
    // A tick carries the day's running volume, so a trade's size is the difference from the tick
    // before: 2500 - 2000 gives 500 in the second row, 3500 - 2500 gives 1000 in the third. The
    // tick at 9:30:06 repeats 2000, so it yields no row and uses up no order number.
    const std::vector ticks{
        Tick(9 * 3600 + 30 * 60, 3805000, 0),  // the opening book, no trade yet
        Tick(9 * 3600 + 30 * 60 + 5, 3806000, 2000, 'B'),
        Tick(9 * 3600 + 30 * 60 + 6, 3806000, 2000),  // the book moved, nothing traded
        Tick(10 * 3600 + 1, 3804000, 2500, 'S'),
        Tick(13 * 3600, 3804000, 3500),
    };
    // Prices count in units of 1/10000, so 3806000 reads 380.6000. Hours below ten are padded to
    // two places with a space, a kind of 0 becomes a blank flag, and each line, the heading too,
    // has a tab before its line break.
    EXPECT_EQ(TickExportText(ticks), "Order\tTime\tPrice\tVolume\tFlag\t\r\n"
                                     "1\t 9:30:05\t380.6000\t2000\tB\t\r\n"
                                     "2\t10:00:01\t380.4000\t500\tS\t\r\n"
                                     "3\t13:00:00\t380.4000\t1000\t \t\r\n");
    EXPECT_EQ(TickExportText({}), "Order\tTime\tPrice\tVolume\tFlag\t\r\n");
    EXPECT_EQ(TickExportFileName(stock_hq{.code = "00700", .market = "HK"}), "HK00700_Tick.csv");
}

TEST(NewsAddress, NamesTheCodeAsANumber)
{
    // The leading zeros go, 00700 becoming 700. With no address set the result stays empty rather
    // than being a bare query.
    EXPECT_EQ(NewsAddress("http://news.example/index.asp", "00700"), "http://news.example/index.asp?scode=700");
    EXPECT_EQ(NewsAddress("", "00700"), "");
}

TEST(PageBoard, RowsAreTightAndALineClosesEachGroupOfFigures)
{
    // Finds a figure by its caption and returns the cell after it, which relies on caption and
    // value standing side by side. A missing caption fails the expectation but gives a default
    // cell, so the remaining captions are still checked.
    const auto rowOf = [](const std::vector<charts::VQPRICELIST_FIELDSET>& cells, std::string_view caption) {
        const auto found = std::ranges::find(cells, caption, [](const auto& cell) { return cell.caption.view(); });
        EXPECT_NE(found, cells.end()) << caption;
        // The painter takes the look of a row from its last cell, the value.
        return found == cells.end() ? charts::VQPRICELIST_FIELDSET{} : *std::next(found);
    };
    const auto stock = PageBoard(BoardSlot::Stock);
    // Two leading cells, then 24 rows of a caption and a value: 50 cells in all. A row added to
    // the board must be counted here.
    EXPECT_EQ(stock.size(), 2u + 2 * 24);
    EXPECT_EQ(stock[0].extraHeight, 0) << "the price stands at its full height";
    for (const std::string_view lined : {"成交额", "IEP/IEV", "单位/货币", "14日RSI", "股本/市值"}) {
        EXPECT_EQ(rowOf(stock, lined).separator, 1) << lined;
        EXPECT_EQ(rowOf(stock, lined).extraHeight, 0) << lined;
    }
    for (const std::string_view tight : {"开市", "最高", "52周高低", "市盈率"}) {
        EXPECT_EQ(rowOf(stock, tight).separator, 0) << tight;
        EXPECT_LT(rowOf(stock, tight).extraHeight, 0) << tight;
    }
    EXPECT_EQ(rowOf(PageBoard(BoardSlot::Warrant), "引伸波幅").separator, 1);
    EXPECT_EQ(rowOf(PageBoard(BoardSlot::Warrant), "行使价").extraHeight, 0) << "as the board has it";
    EXPECT_EQ(rowOf(PageBoard(BoardSlot::BullBear), "内在值").separator, 1);
}

constexpr int kHostViewId = 7312;

using PageHost = DeskHost<CVQWndHKHLS, HKWnd::SingleSecurity>;

class SecurityPageTest : public test::UiTest {
protected:
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts"}}};

    /// The page in a tab of its own once the market has the security; null if it does not come.
    CVQWndHKHLS* OpenPage(std::string_view code)
    {
        // The code is only waited for and is not handed to the page: a test that asks for 00002
        // here still finds 00001 in the name of the exported file.
        if (!WaitUntil([code] { return GetQuoteByCode(code, "HK").has_value(); }))
            return nullptr;
        LoadDockView({kHostViewId, "盈穗市", RuntimeClassOf<PageHost>(), DockPlace::Tab});
        auto* host = dynamic_cast<PageHost*>(ActiveVQView(kHostViewId));
        return host ? host->window.get() : nullptr;
    }
};

TEST_F(SecurityPageTest, ShowsTheSecurityWithItsTabsAndTrades)
{
    ASSERT_TRUE(OpenPage("00002"));
    auto* host = dynamic_cast<PageHost*>(ActiveVQView(kHostViewId));
    CVQWndHKHLS& page = *host->window;
    Pump();
    for (const std::string_view tab : {"分时图", "Tick图", "技术指标", "历史数据", "个股新闻"})
        EXPECT_TRUE(Shows(page, tab)) << tab;
    EXPECT_TRUE(Shows(page, "52周高低"));
    ASSERT_TRUE(page.Chart());
    EXPECT_TRUE(page.Chart()->IsWindowVisible());
    EXPECT_TRUE(page.Queue().IsWindowVisible());
    // The export below expects a first row, so the ticks have to be there before it is taken.
    ASSERT_TRUE(WaitUntil([&] { return !page.Ticks().empty(); }, 20000)) << "the day's trades arrive";

    const auto exported = page.ExportRows(host->settings);
    ASSERT_TRUE(exported);
    EXPECT_EQ(exported->fileName, "HK00001_Tick.csv");
    EXPECT_TRUE(exported->text.starts_with("Order\tTime\tPrice\tVolume\tFlag\t\r\n1\t"));

    // The indicators replace the chart under their tab.
    ClickText(page, "技术指标");
    EXPECT_EQ(page.SelectedTab(), CVQWndHKHLS::IndicatorTab);
    EXPECT_FALSE(page.Chart()->IsWindowVisible());
    EXPECT_TRUE(Shows(page, "RSI(14)"));

    ClickText(page, "历史数据");
    EXPECT_TRUE(page.History().IsWindowVisible());
    EXPECT_FALSE(page.Chart()->IsWindowVisible());

    DoubleClick(page, page.TickRect().CenterPoint());
    Pump();
    // The whole list is compared: the clicks on the tabs must have asked the host for nothing, and
    // the double click exactly once.
    EXPECT_EQ(host->asked, std::vector<int>{HKWnd::TickList});

    // "叠加字体" on the page "指数对比" names and values the index laid over the intraday chart.
    ClickText(page, "分时图");
    // Each call drives the refresh itself and lets the drawing happen before it looks. A text not
    // found counts as height 0, so the wait below also covers the time until the index arrives.
    const auto overlayHeight = [&] {
        page.TimerReflash();
        Pump();
        const auto shown = FindText(*page.Chart(), "[恒生指数]");
        return shown ? shown->rect.Height() : 0;
    };
    ASSERT_TRUE(WaitUntil([&] { return overlayHeight() > 0; }, 20000));
    const int before = overlayHeight();
    PropertyPages pages;
    ASSERT_TRUE(page.OnSetPropertyInfo(pages));
    // The loops go by reference because size has to point into pages itself; a pointer into a copy
    // would not outlive its loop. The cell wanted is the third of the row whose first cell bears
    // the label.
    PropertyCell* size = nullptr;
    for (PropertyPage& each : pages.pages)
        for (PropertyGroup& group : each.groups)
            for (PropertyRow& row : group.rows)
                if (each.caption == "指数对比" && row.cells.size() > 2 && row.cells[0].label == "叠加字体")
                    size = &row.cells[2];
    ASSERT_TRUE(size);
    // Twice the height just measured asks for a larger text whatever size the settings began with.
    // The call after it makes the page take over the edited value.
    size->number.Set(2.0 * before);
    page.OnChangePropertyItemInfo({});
    EXPECT_TRUE(WaitUntil([&] { return overlayHeight() > before; }));

    // An index is shown elsewhere: the page keeps its security and puts it back into the view's quote.
    host->quote = *GetQuoteByCode("299001", "HK");
    // The page gets the host's own quote by pointer and writes to it when it declines the index:
    // 299001 goes in and 00001 comes back, so host and page agree on the security.
    page.SetStockHQ(&host->quote);
    EXPECT_EQ(host->quote.code.view(), "00001");
    EXPECT_EQ(page.Shown().code.view(), "00001");
}

TEST_F(SecurityPageTest, TheRelatedListShowsItsLinesWholeInEveryModeAtEverySize)
{
    CVQWndHKHLS* opened = OpenPage("00001");
    ASSERT_TRUE(opened);
    CVQWndHKHLS& page = *opened;
    charts::CVQWndHKLinkSecurity& list = page.RelatedList();
    ASSERT_TRUE(WaitUntil([&] { return !list.Items().empty(); }, 20000));
    const charts::HKLinkedItem first = list.Items().front();
    // What its menu offers, each with the texts of the first line that it shows.
    const struct {
        std::string_view item;
        std::vector<std::string> shown;
    } modes[] = {
        {"只显示代码", {first.Shown()}},
        {"代码和名称都显示", {first.Shown(), first.name}},
        {"只显示名称", {first.name}},
        {"垂直列表", {first.name}},
        {"代码和名称都显示", {first.Shown(), first.name}},
    };
    // The last mode repeats the second, so the way back from the vertical list is tried as well.
    for (const auto& mode : modes) {
        ChooseMenu(std::string(mode.item));
        RightClick(list, list.GetClientRect().CenterPoint());
        Pump();
        // As the frame leaves the page on a small screen, on a common one and on a large one.
        for (const CSize size : {CSize{1270, 600}, CSize{1430, 780}, CSize{2550, 1300}}) {
            page.MoveWindow(CRect::At(page.GetRectInParent().TopLeft(), size));
            Pump();
            ASSERT_TRUE(list.IsWindowVisible()) << size.cx;
            const CRect client = list.GetClientRect();
            // A text is drawn clipped to its cell, which must hold it in the list's font for codes or for names.
            for (const std::string& text : mode.shown) {
                const auto shown = FindText(list, text);
                ASSERT_TRUE(shown) << text << " in " << mode.item << " at " << size.cx;
                // Which of the two fonts drew the text is not known here, so the narrower width is
                // taken as the least that the cell must offer in either case.
                const int needed = std::min(list.m_listFont.text.Font().TextWidth(text),
                                            list.m_listFont.digits.Font().TextWidth(text));
                EXPECT_GE(shown->rect.Width(), needed) << text << " in " << mode.item << " at " << size.cx;
            }
            for (const test::ShownText& text : Texts(list))
                EXPECT_TRUE(text.rect.left >= client.left && text.rect.right <= client.right)
                    << text.text << " in " << mode.item << " at " << size.cx;
            EXPECT_EQ(CutTexts(list), std::vector<std::string>{}) << mode.item << " at " << size.cx;
            ASSERT_TRUE(page.Chart());
            EXPECT_LE(page.Chart()->GetRectInParent().right, list.GetRectInParent().left)
                << "the chart beside the list, in " << mode.item << " at " << size.cx;
        }
    }
}

TEST_F(SecurityPageTest, APageNarrowerThanItsBoardsIsDrawnWithWhatFits)
{
    CVQWndHKHLS* opened = OpenPage("00001");
    ASSERT_TRUE(opened);
    CVQWndHKHLS& page = *opened;
    // As a small frame leaves it: narrower than the board, the book and the broker queue side by side.
    for (const CSize size : {CSize{360, 240}, CSize{600, 300}}) {
        page.MoveWindow(CRect::At(page.GetRectInParent().TopLeft(), size));
        page.Invalidate();
        Pump();
        EXPECT_TRUE(WaitUntil([&] { return Shows(page, "前收市"); })) << "the board's first rows, at " << size.cx;
    }
}

TEST_F(SecurityPageTest, KeepsWhatTheUserSetOfItsListsOverARestart)
{
    const DockViewInfo info{kHostViewId, "盈穗市", RuntimeClassOf<PageHost>(), DockPlace::Tab};
    LoadDockView(info);
    // Looks the page up at each use, because the restart replaces the window and a pointer kept
    // from before would dangle.
    const auto page = [] { return dynamic_cast<PageHost*>(ActiveVQView(kHostViewId))->window.get(); };
    Pump();
    page()->History().m_listFont.text.size = 15;
    page()->Queue().sideBySide = 0;
    page()->Queue().widths[0] = 41;
    page()->Queue().BuyList().m_listColor.row.back1 = 0x654321;
    // Only the sell list's spacing is set; after the restart it is read from the buy list.
    page()->Queue().SellList().m_listSet.rowSpacing = 7;
    page()->RelatedList().m_listColor.title.back1 = 0x123456;

    terminal.Restart();
    LoadDockView(info);
    Pump();
    EXPECT_EQ(page()->History().m_listFont.text.size, 15);
    EXPECT_EQ(page()->Queue().sideBySide, 0) << "the queue's defaults come before what was saved";
    EXPECT_EQ(page()->Queue().widths[0], 41);
    EXPECT_EQ(page()->Queue().BuyList().m_listColor.row.back1, 0x654321u);
    EXPECT_EQ(page()->Queue().BuyList().m_listSet.rowSpacing, 7) << "the buy list takes the sell list's layout";
    EXPECT_EQ(page()->RelatedList().m_listColor.title.back1, 0x123456u);
}

TEST_F(SecurityPageTest, AShortPageShowsEveryRowOfItsBoardWholeAndScrollsToTheRest)
{
    CVQWndHKHLS* opened = OpenPage("00002");
    ASSERT_TRUE(opened);
    CVQWndHKHLS& page = *opened;
    // The page's height in the desk's frame on a screen of 1280 by 720.
    page.MoveWindow({0, 0, 1180, 455});
    Pump();
    const CRect client = page.GetClientRect();
    const auto captions = [&] {
        std::vector<test::ShownText> shown;
        for (const test::ShownText& text : Texts(page))
            if (text.rect.left < client.left + 60)
                shown.push_back(text);
        return shown;
    };
    ASSERT_TRUE(Shows(page, "52周高低"));
    // A caption known to be on show gives the measure of a whole row. The assertion before it
    // makes sure that FindText has something to return.
    const int captionHeight = FindText(page, "52周高低")->rect.Height();
    // A caption counts as cut when its drawn rectangle is lower than that measure or reaches below
    // the page. The captions are read anew at each call, so the same check serves again after
    // scrolling and names the rows concerned.
    const auto cut = [&] {
        std::vector<std::string> cut;
        for (const test::ShownText& text : captions())
            if (text.rect.Height() < captionHeight || text.rect.bottom > client.bottom)
                cut.push_back(text.text);
        return cut;
    };
    EXPECT_EQ(cut(), std::vector<std::string>{});
    ASSERT_FALSE(Shows(page, "金额/宗")) << "the board is taller than the page";

    // Stops as soon as the row comes into view, and after 30 notches at the latest, so a board
    // that does not scroll fails the test instead of hanging it. The wheel turns at x = 20, within
    // the 60 pixels where the captions begin.
    for (int notch = 0; notch < 30 && !Shows(page, "金额/宗"); ++notch) {
        Wheel(page, {20, 200}, -1);
        Pump();
    }
    EXPECT_TRUE(Shows(page, "金额/宗"));
    EXPECT_EQ(cut(), std::vector<std::string>{});

    // With room enough the board shows all of its rows, without a bar.
    page.MoveWindow({0, 0, 1180, 800});
    Pump();
    // The board was left scrolled down. Both captions on show at once mean that the old scroll
    // position hides neither of them now that there is room.
    EXPECT_TRUE(Shows(page, "升跌(%)"));
    EXPECT_TRUE(Shows(page, "金额/宗"));
}

}  // namespace
}  // namespace tt::quotes::hongkong
