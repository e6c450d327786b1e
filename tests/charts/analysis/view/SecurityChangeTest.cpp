// A change of security in the analysis view, on a practice market whose clock stands still.

#include "NormalViewTest.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "charts/analysis/api/CombinedPan.h"
#include "charts/analysis/api/KChartMini.h"
#include "charts/analysis/shell/ChartResource.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/api/Quotes.h"
#include "support/chart/AwaitBars.h"
#include "support/terminal/LiveTerminal.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace tt::charts {
namespace {

class SecurityChange : public NormalViewTest {
protected:
    void SetUp() override { OpenNormalView(); }

    std::string Code() const { return std::string(view->GetVQData("当前品种").As<const stock_hq*>()->code.view()); }

    /// The view as the user sees it, as the bytes of a picture.
    std::string Shown()
    {
        const Path file = DataRoot() / "shown.png";
        SavePng(*view, file);
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    /// Whether the security's data has come: its quote, on the K-line screen its days before today, on the intraday
    /// screen today's minutes before the last. Until then a picture that stays the same is that of a request not
    /// answered yet, as under the checkers.
    bool ShownSecurityHasItsData() const
    {
        const auto* shown = view->GetVQData("当前品种").As<const stock_hq*>();
        const auto quote = quotes::GetQuoteByCode(shown->code.view(), shown->market.view());
        if (!quote || (*quote)[Field::Last] <= 0)
            return false;
        if (view->GetMainMode() == ViewMode::KLine)
            return quotes::ReadDayBars(shown->code.view(), shown->market.view(), 2).size() > 1;
        if (view->GetMainMode() == ViewMode::Intraday) {
            VQONEMINUTEMAP_DATA minutes;
            return quotes::ReadMinuteMap(quote->position, 0, minutes) &&
                   std::ranges::count_if(minutes.rows, [](const VQMINUTEMAP_ITEM& row) { return row.price > 0; }) > 1;
        }
        return true;
    }

    /// Waits until the security's data has come and what the view shows stays the same for a while.
    void Settle()
    {
        std::string last;
        int same = 0;
        EXPECT_TRUE(WaitUntil([&] {
            if (!ShownSecurityHasItsData())
                return false;
            std::string now = Shown();
            same = now == last ? same + 1 : 0;
            last = std::move(now);
            return same >= 3;
        })) << Code();
    }

    /// Whether the quote board beside the chart names the security.
    bool ShownOnTheBoard(const std::string& code)
    {
        const CWnd* board = nullptr;
        for (const CWnd* window : view->GetVQWnds())
            board = dynamic_cast<const CVQWndCombinedPan*>(window) ? window : board;
        return board && Shows(*board, code);
    }

    /// Returns once every chart of the window has the bars and minutes that it reads behind the window.
    void AwaitReads(const CWnd& window)
    {
        if (const auto* chart = dynamic_cast<const chartkernel::CVQWndPLXBaseChart*>(&window))
            test::AwaitBars(*this, *chart);
        // Without the timers, as the charts' own reads are awaited: a refresh would paint another picture.
        if (const auto* mini = dynamic_cast<const CVQWndKChart_Mini*>(&window)) {
            for (int wait = 0; mini->IsReadingBehind() && wait < 10000; ++wait) {
                Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            EXPECT_FALSE(mini->IsReadingBehind());
        }
        for (const CWnd* child : window.GetChildren())
            AwaitReads(*child);
    }

    static void InvalidateAll(CWnd& window)
    {
        window.Invalidate();
        for (CWnd* child : window.GetChildren())
            InvalidateAll(*child);
    }

    test::LiveTerminal terminal{
        *this,
        {.plugins = {"QuoteHub"}, .ownPlugin = GetResourceClasses_DLL, .marketOptions = "--stocks 200 --speed 0"}};
};

TEST_F(SecurityChange, TheViewShowsWhatItPaintsAfreshWhicheverWayTheSecurityChanged)
{
    const auto stock = [](const char* code, const char* market) { return quotes::GetCodeInfo(code, market); };
    // From the list to the intraday chart, then on each chart to another security and back.
    const struct {
        UINT screen;
        quotes::VQLPARAM_STOCKCODE to;
    } changes[] = {{Screen::QuoteList, stock("600000", "SH")},
                   {0, stock("000001", "SZ")},
                   {0, stock("600000", "SH")},
                   {Screen::KLine, stock("000002", "SZ")},
                   {0, stock("600000", "SH")},
                   {Screen::QuoteList, stock("000002", "SZ")}};
    const auto change = [&](const auto& to) {
        if (to.screen)
            view->OnVQProcessor(to.screen, {});
        Pump();
        view->OnVQProcessor(ViewCmd::ShowStock, &to.to);
        AwaitReads(*view);
    };
    // Once to bring each security's data, then with it at hand.
    for (const auto& to : changes) {
        change(to);
        Settle();
    }
    for (const auto& to : changes) {
        change(to);
        ASSERT_EQ(Code(), to.to.code.view());
        const std::string changed = Shown();
        InvalidateAll(*view);
        EXPECT_TRUE(changed == Shown()) << to.to.code.view() << " on screen " << view->GetMainMode();
    }
}

TEST_F(SecurityChange, EachChartShowsWhatItPaintsAfreshAfterEachStepToAnotherSecurity)
{
    for (const UINT screen : {Screen::KLine, Screen::Intraday}) {
        view->OnVQProcessor(screen, {});
        Settle();
        // Forward once to bring each security's bars, then back and forward again with them at hand.
        for (int step = 0; step < 3; ++step) {
            Press(VK_NEXT);
            Settle();
        }
        for (const UINT key : {VK_PRIOR, VK_PRIOR, VK_PRIOR, VK_NEXT, VK_NEXT}) {
            const std::string before = Code();
            Press(key);
            AwaitReads(*view);
            const std::string code = Code();
            ASSERT_NE(code, before);
            // The board beside the chart shows the new security with the step, not the one before it until the
            // view's next refresh.
            EXPECT_TRUE(ShownOnTheBoard(code)) << code << " on screen " << screen;
            const std::string stepped = Shown();
            InvalidateAll(*view);
            EXPECT_TRUE(stepped == Shown()) << code << " on screen " << screen;
        }
    }
}

}  // namespace
}  // namespace tt::charts
