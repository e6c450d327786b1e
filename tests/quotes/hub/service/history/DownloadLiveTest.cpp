#include "base/Calendar.h"
#include "base/Files.h"
#include "base/Format.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/HistoryJobs.h"
#include "quotes/hub/api/Markets.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "quotes/hub/feed/FeedService.h"
#include "quotes/hub/feed/servers/WndHQServerList.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/hub/service/history/dialogs/DownloadDynDialog.h"
#include "quotes/hub/service/history/views/DataTeleView.h"
#include "quotes/hub/service/history/views/DownloadDates.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::quotes {
namespace {

/// The terminal on the practice market, with its transfer view.
class DownloadLiveTest : public test::UiTest {
protected:
    DownloadLiveTest()
    {
        m_terminal.emplace(*this, test::LiveTerminal::Options{.ownPlugin = GetResourceClasses_DLL});
        EXPECT_TRUE(WaitUntil([] { return Feed().IsConnected() && !Feed().ReadyClients().empty(); }, 60000));
    }

    /// A price list of a past day, as the server keeps one per market and day.
    static void OfferDayView(std::string_view flag, int date, double close)
    {
        DayView view{.market = flag, .firstDate = date, .lastDate = date};
        VQHQHistory_Packet record{.shortCode = "000001"};
        record.date = date;
        record.open = record.high = record.low = record.close = static_cast<std::int32_t>(close * 10000);
        view.records.push_back(record);
        const int level = Engine().GetDataLevel(Engine().FindMarket(ToUpper(flag)));
        const std::string area = level > 1 ? Format("data%d", level) : "data";
        const std::string path = ToLower(Format("practice\\files\\%s\\viewdata\\%s\\%s%d\\%s%06d.ddv", area, flag, flag,
                                                YearOf(date), flag, date % 1000000));
        ASSERT_TRUE(ReplaceFile(DataPath(path), PackDayView(view)));
    }

    std::optional<test::LiveTerminal> m_terminal;
};

TEST_F(DownloadLiveTest, AltDFetchesTheCheckedDaysAndTurnsThemIntoHistory)
{
    const int today = GetMarketDate("SZ");
    ASSERT_GT(today, 0);
    OfferDayView("sz", today, 12.34);

    auto* view = dynamic_cast<CVQDataTeleView*>(ActiveVQView(kDataTeleViewId));
    ASSERT_TRUE(view);
    CVQWndDownloadList& list = *view->DownloadList();
    view->SelectPage(CVQDataTeleView::Downloads);
    ASSERT_TRUE(WaitUntil([&] { return Shows(list, "深圳"); }));

    list.SetFocus();
    Press('D', Modifier::Alt);  // the run may well be over when the key is handled
    ASSERT_TRUE(WaitUntil([&] { return !list.IsDownloading() && !list.IsConverting(); }, 60000));

    const auto bars = Engine().ReadVQKData_Day("000001", "SZ");
    const auto day = std::ranges::find(bars, today, &StoredBar::date);
    ASSERT_NE(day, bars.end());
    EXPECT_EQ(day->close, 123400);
    const auto& rows = list.GetRows();
    const auto row = std::ranges::find_if(rows, [](const auto& row) { return row.kind == 90 && row.flag == "SZ"; });
    ASSERT_NE(row, rows.end());
    EXPECT_GT(row->latestFrom, today);  // the converted day drops out of the next run
}

TEST_F(DownloadLiveTest, TheServerPageShowsItsFourColumnsBesideTheScrollBar)
{
    auto* view = dynamic_cast<CVQDataTeleView*>(ActiveVQView(kDataTeleViewId));
    ASSERT_TRUE(view);
    view->SelectPage(CVQDataTeleView::Servers);
    Pump();
    CVQSelectList* servers = nullptr;
    for (CWnd* child : view->GetChildren())
        if (auto* list = dynamic_cast<CVQWndHQServerList*>(child); list && list->IsWindowVisible())
            servers = list;
    ASSERT_TRUE(servers);
    EXPECT_TRUE(Shows(*servers, "发送"));
    EXPECT_FALSE(servers->GetHScrollBar().IsWindowVisible()) << "the columns are wider than the page";
}

TEST_F(DownloadLiveTest, AltSStopsARun)
{
    auto* view = dynamic_cast<CVQDataTeleView*>(ActiveVQView(kDataTeleViewId));
    ASSERT_TRUE(view);
    CVQWndDownloadList& list = *view->DownloadList();
    view->SelectPage(CVQDataTeleView::Downloads);
    // The rows are built anew as each connection comes up, the mainland's and then Hong Kong's, and a rebuild takes
    // the dates back to the latest day. After that Shenzhen's days are set to start six years back, for a long run.
    ASSERT_TRUE(WaitUntil(
        [&] { return std::ranges::any_of(list.GetRows(), [](const auto& row) { return row.flag == "HK"; }); }));
    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "指定日期");
        const auto children = dialog.GetChildren();
        const auto from =
            std::ranges::find_if(children, [](CWnd* child) { return dynamic_cast<CDateTimeCtrl*>(child); });
        ASSERT_NE(from, children.end());
        Click(**from, {4, 4});  // the year
        for (int year = 0; year < 6; ++year)
            Press(VK_DOWN);
        ClickText(dialog, "确定");
    });
    DoubleClick(list, FindText(list, "深圳")->rect.CenterPoint());
    const auto shenzhen = std::ranges::find_if(
        list.GetRows(), [](const auto& row) { return row.kind == DownloadKind::Days && row.flag == "SZ"; });
    ASSERT_NE(shenzhen, list.GetRows().end());
    ASSERT_LT(shenzhen->From(), GetMarketDate("SZ") - 50000);

    list.SetFocus();
    Press('D', Modifier::Alt);
    ASSERT_TRUE(list.IsDownloading());
    Press('S', Modifier::Alt);
    EXPECT_FALSE(list.IsDownloading() || list.IsConverting());
}

TEST_F(DownloadLiveTest, TodaysTicksAreFetchedAgainForTheChosenClasses)
{
    AnswerModal([&](CWnd& window) {
        auto& dialog = dynamic_cast<CDialog_DownLoadDyn&>(window);
        ASSERT_FALSE(dialog.Ranges().empty());
        ClickText(dialog, "开始下载");
        EXPECT_TRUE(dialog.IsRunning());
        EXPECT_FALSE(dialog.Stocks().empty());
        // One security after another, each once its ticks have come.
        EXPECT_TRUE(WaitUntil([&] { return dialog.Asked() >= 5; }, 30000));
        ClickText(dialog, "停止下载");
        EXPECT_FALSE(dialog.IsRunning());
        ClickText(dialog, "退出");
    });
    ShowDownloadDynDialog();
}

TEST_F(DownloadLiveTest, APastDaysListIsFetchedUnderTheNameItsTableGives)
{
    VQPriceListDateTable day{.kind = DateKind::Today + 1};  // yesterday
    NameHistoryPriceList(day);
    ASSERT_FALSE(day.stored);
    // The list arrives as a file; no window need hear of it. A day that the server has no list of turns out a
    // holiday, and the table names the day before it: that is asked for in turn.
    RequestId request = kNoRequest;
    std::string asked;
    ASSERT_TRUE(WaitUntil(
        [&] {
            NameHistoryPriceList(day);
            if (!day.stored && day.marketFiles[Market::SZ] != asked) {
                asked = day.marketFiles[Market::SZ];
                request = RequestServerFile(HWND{}, request, asked, Market::SZ);
            }
            return day.stored;
        },
        30000));
    ReleaseRequest(request);
    EXPECT_EQ(ReadHistoryPriceList(MarketBit(Market::SZ), 2, day), static_cast<int>(MarketBit(Market::SZ)));
    stock_hq quote;
    ASSERT_NE(FillHistoryQuote(&day, quote, Engine().SearchStockCodeLS("000001", "SZ")), kNoPosition);
    EXPECT_GT(quote[Field::Last], 0);
    EXPECT_GT(quote[Field::Volume], 0);
}

}  // namespace
}  // namespace tt::quotes
