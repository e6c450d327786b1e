// The list windows in a stand-in for the desk's main view: what they ask of it.

#include "DeskHost.h"
#include "quotes/hongkong/lists/QuoteLists.h"
#include "quotes/hongkong/lists/WarrantGuide.h"
#include "support/terminal/LiveTerminal.h"

#include <set>

namespace tt::quotes::hongkong {
namespace {

// Runs the quick list and the warrant guide, each inside a DeskHost view, in a live test terminal.
// A test drives the window by keys or by SetStockHQ, then reads what reached the host: the windows
// asked for, and the quote that the window changes through the pointer in its settings. Rows come
// from the feed, so tests call TimerReflash repeatedly inside WaitUntil instead of expecting them
// at once.
constexpr int kListHostId = 7321, kGuideHostId = 7322;
using ListHost = DeskHost<CVQWndHKAList, HKWnd::QuickList>;
using GuideHost = DeskHost<CVQWndHKWarrant, HKWnd::WarrantGuide>;

class DeskListsTest : public test::UiTest {
protected:
    template <class Host>
    Host& Open(int id)
    {
        // The host reads its quote for "00001" once, when it is constructed, and falls back to an
        // empty one. Quotes must therefore have begun to arrive before the view is loaded.
        EXPECT_TRUE(WaitUntil([] { return GetQuoteByCode("00002", "HK").has_value(); }));
        LoadDockView({id, "desk", RuntimeClassOf<Host>(), DockPlace::Tab});
        auto* host = dynamic_cast<Host*>(ActiveVQView(id));
        EXPECT_TRUE(host);
        Pump();
        return *host;
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts"}, .markets = "SZ2;SH2;HK2;"}};
};

TEST_F(DeskListsTest, AnOpenedRowBecomesTheDesksSecurityOnItsPage)
{
    ListHost& host = Open<ListHost>(kListHostId);
    charts::CVQWndPriceList& list = host.window->List();
    ASSERT_TRUE(WaitUntil([&] {
        host.window->TimerReflash();
        return list.GetLineCount() > 1;
    }));
    list.SetFocus();
    list.SetCursorLine(1);
    // Copied into a string before the key is pressed, since the view refers to the row's own text.
    const std::string chosen(list.CursorQuote()->code.view());
    Press(VK_RETURN);
    Pump();
    // Comparing the whole vector also proves that the window was asked for exactly once.
    ASSERT_EQ(host.asked, std::vector<int>{HKWnd::SingleSecurity});
    EXPECT_EQ(host.quote.code.view(), chosen);
}

TEST_F(DeskListsTest, AWarrantOpenedInTheGuideBecomesTheDesksSecurity)
{
    GuideHost& host = Open<GuideHost>(kGuideHostId);
    CVQWndHKWarrant& guide = *host.window;
    ASSERT_TRUE(WaitUntil([&] {
        guide.TimerReflash();
        return guide.Warrants().GetLineCount() > 0;
    }));
    guide.Warrants().SetFocus();
    guide.Warrants().SetCursorLine(0);
    const std::string chosen(guide.Warrants().CursorQuote()->code.view());
    Press(VK_RETURN);
    Pump();
    ASSERT_EQ(host.asked, std::vector<int>{HKWnd::SingleSecurity});
    EXPECT_EQ(host.quote.code.view(), chosen);
}

TEST_F(DeskListsTest, TheGuideListsOnlyTheWarrantsOfTheSecurityShown)
{
    GuideHost& host = Open<GuideHost>(kGuideHostId);
    CVQWndHKWarrant& guide = *host.window;
    // Refreshes the guide, then collects the positions its lower list shows. As a set, the result
    // does not depend on how the list is sorted.
    const auto listed = [&] {
        guide.TimerReflash();
        Pump();
        std::set<StockPosition> positions;
        for (const sort_Table& row : guide.Warrants().Rows())
            positions.insert(row.position);
        return positions;
    };
    // The expected set, taken from the link table rather than from the guide. FillQuoteByCode is
    // called only for the position it returns, hence the null quote.
    const auto linkedTo = [](std::string_view code) {
        std::set<StockPosition> positions;
        for (const SecurityKey& linked : GetLinkedCodes(code, "HK"))
            positions.insert(FillQuoteByCode(linked.code, "HK", nullptr));
        return positions;
    };
    const stock_hq withWarrants = GetQuoteByCode("00001", "HK").value();
    const stock_hq without = GetQuoteByCode("299001", "HK").value();
    ASSERT_TRUE(WaitUntil([&] { return listed() == linkedTo("00001"); }));

    // Back and forth, as the upper list's cursor goes: the security without warrants must not keep the others'.
    for (int round = 0; round < 2; ++round) {
        guide.SetStockHQ(without);
        // Checked without waiting: after one refresh no warrant of the previous security may
        // remain.
        EXPECT_EQ(listed(), std::set<StockPosition>()) << round;
        // Its warrants may come in more than one answer.
        guide.SetStockHQ(withWarrants);
        EXPECT_TRUE(WaitUntil([&] { return listed() == linkedTo("00001"); })) << round;
    }
}

}  // namespace
}  // namespace tt::quotes::hongkong
