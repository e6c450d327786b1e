/*
 * Checks the window that puts several ranked price lists side by side: how many fit, what they
 * rank by, and how splits, keys, menus and properties act on them. The fixture runs a live
 * terminal with the quote plugin and polls until eight lists are filled with traded securities, so
 * the tests compare real rows. Keys pressed in one list are meant for the window around it, so
 * several tests click into a list first and then look at the window's state.
 */
#include "charts/analysis/list/MultiList.h"
#include "charts/analysis/shell/SystemClasses.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::charts {
namespace {

// Creates the window only after the hub knows a first security, and leaves SetUp once the rows
// that the tests compare have prices.
class MultiList : public test::UiTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(WaitUntil([] { return quotes::GetQuoteByCode("600000", "SH").has_value(); }));
        window->Create("超级排行", &Host(), -1, {0, 0, 1700, 640});
        window->Show();
        // Each attempt refreshes the lists by hand instead of waiting for the window's own timer.
        ASSERT_TRUE(WaitUntil([this] {
            window->TimerReflash();
            // The quotes come one security after another after a start: the rows compared below have traded.
            const auto traded = [&](int slot, int line) {
                // The quote is dereferenced without a check, so the condition below tests the
                // number of lists and the rows of the first one before it calls this.
                return (*window->List(slot)->GetStockHQData(line))[Field::Last] > 0;
            };
            return window->ListCount() == 8 && window->List(0)->Rows().size() > 20 && traded(1, 5) && traded(0, 0) &&
                   traded(0, 10) && traded(1, 0) && traded(1, 10);
        }));
        Pump();
    }

    double Change(int slot, int line) { return (*window->List(slot)->GetStockHQData(line))[Field::ChangePercent]; }

    // Declared before the window, so the terminal is running when the window is made and is still
    // there when it is destroyed.
    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub"}}};
    OwnedWnd<CVQWndMultiList> window = MakeWnd<CVQWndMultiList>();
};

TEST_F(MultiList, RanksSideBySideAndKeepsOnlyTheListsThatFit)
{
    EXPECT_TRUE(Shows(*window, "多项排行"));
    EXPECT_TRUE(Shows(*window, "多日涨幅"));
    // The first list ranks from the top and the second from the bottom: row 0 is compared with row
    // 10 in opposite directions.
    EXPECT_GE(Change(0, 0), Change(0, 10));
    EXPECT_LE(Change(1, 0), Change(1, 10));
    EXPECT_EQ(window->List(0)->GetRectInParent().Width(), 199);

    window->MoveWindow({0, 0, 500, 640});
    Pump();
    EXPECT_EQ(window->ListCount(), 3);
    // A slot beyond the lists that fit gives null, so code that walks the slots has to stop at
    // ListCount(). Widening the window brings all eight back.
    EXPECT_EQ(window->List(3), nullptr);
    window->MoveWindow({0, 0, 1700, 640});
    Pump();
    EXPECT_EQ(window->ListCount(), 8);
}

TEST_F(MultiList, EachListShowsTheValueThatItRanksByBesideLongNames)
{
    // Among all securities the largest falls are options', with names of up to fifteen characters.
    winInformation everything;
    everything.classType = SystemClass::System(SystemClass::All);
    // The window is given the address of a local, which is why the test ends by setting it back to
    // null.
    window->SetChartInformation(&everything);
    window->ReflashLists(true);
    const auto longName = [this](int line) {
        const stock_hq* quote = window->List(1)->GetStockHQData(line);
        return quote && quote->name.view().size() > 12;
    };
    // The refresh has to go on until an option with a long name has reached the first row, as the
    // check is about values next to such names.
    ASSERT_TRUE(WaitUntil([&] {
        window->TimerReflash();
        return longName(0);
    }));
    // Every field of the default ranking has decimals: a value cut short loses them. A busy machine may leave a list
    // a refresh behind the others, so each is given its time.
    const auto showsDecimals = [this](int slot) {
        // Finds the text whose centre lies in the ranked cell of the first row, passing over empty
        // rectangles. A missing value counts as a failure, as does one without a decimal point.
        CVQWndPriceList& list = *window->List(slot);
        constexpr int kRankedColumn = 2;  // after the locked number and name
        const CRect cell = list.GetItemRect(0, kRankedColumn);
        const auto texts = Texts(list);
        const auto value = std::ranges::find_if(texts, [&](const auto& shown) {
            return cell.PtInRect(shown.rect.CenterPoint()) && !shown.rect.IsRectEmpty();
        });
        return value != texts.end() && value->text.find('.') != std::string::npos;
    };
    const auto allShowDecimals = [&] {
        for (int slot = 0; slot < window->ListCount(); ++slot)
            if (!showsDecimals(slot))
                return false;
        return true;
    };
    // The result is dropped on purpose: the loop that follows checks each list again and names the
    // slot that failed, which a single timeout could not.
    static_cast<void>(WaitUntil([&] {
        window->TimerReflash();
        Pump();
        return allShowDecimals();
    }));
    for (int slot = 0; slot < window->ListCount(); ++slot)
        EXPECT_TRUE(showsDecimals(slot)) << slot;
    window->SetChartInformation(nullptr);
}

TEST_F(MultiList, EachListsTitleFitsItsListWhole)
{
    // The lists keep their first width on a main window of 1280 pixels, which holds six of them.
    ASSERT_EQ(window->List(0)->GetRectInParent().Width(), 199);
    for (int slot = 0; slot < window->ListCount(); ++slot) {
        EXPECT_TRUE(Shows(*window->List(slot), "排序")) << slot;
        // Compared with an empty vector rather than tested for emptiness, so that a failure prints
        // the texts that were cut.
        EXPECT_EQ(CutTexts(*window->List(slot)), std::vector<std::string>{}) << slot;
    }
}

TEST_F(MultiList, SplitsAreDraggedButNoListGetsNarrowerThan120)
{
    // One pixel left of SplitX(0) is where the split can be gripped. With a split at 199, a drag
    // of 60 pixels makes the first list 259 wide, and the second begins there.
    const int split = window->SplitX(0) - 1, y = window->List(0)->GetRectInParent().CenterPoint().y;
    Drag(*window, {split, y}, {split + 60, y});
    EXPECT_EQ(window->Current()->widths[0], split + 60);
    EXPECT_EQ(window->List(1)->GetRectInParent().left, split + 60);
    // The split has moved, so its place is read again. Dropped at x = 10 it would leave almost
    // nothing of the first list, and the width stops at the minimum.
    Drag(*window, {window->SplitX(0) - 1, y}, {10, y});
    EXPECT_EQ(window->Current()->widths[0], VQMULTILIST_DEFINE::kMinimumWidth);
}

TEST_F(MultiList, CtrlSMarksTheActiveListsSecuritiesInAllOthers)
{
    CVQWndPriceList& first = *window->List(0);
    const auto cell = [&](int line) { return first.GetItemRect(line, 2).CenterPoint(); };
    Click(first, cell(1));
    // With Shift the mark extends from row 1 to row 3, both included, which makes the three
    // securities expected below.
    Click(first, cell(3), Modifier::Shift);
    const std::vector<StockPosition> marked = first.GetMarkedStocks();
    ASSERT_EQ(marked.size(), 3u);
    // The focus goes from the list to the window, so that the keys below are tried on the window
    // itself.
    window->SetFocus();
    Press('S', Modifier::Ctrl);
    EXPECT_TRUE(window->IsSynchronising());
    for (int slot = 1; slot < window->ListCount(); ++slot)
        for (const StockPosition position : marked)
            EXPECT_NE(std::ranges::find(window->List(slot)->GetMarkedStocks(), position),
                      window->List(slot)->GetMarkedStocks().end());
    Press('X', Modifier::Ctrl);
    EXPECT_TRUE(window->List(4)->GetMarkedStocks().empty());

    Press(VK_RIGHT);
    EXPECT_EQ(window->ActiveList(), 1);
    Press(VK_LEFT);
    // From list 1 the two presses lead to 0 and then round to 7, the last of eight.
    Press(VK_LEFT);
    EXPECT_EQ(window->ActiveList(), 7);
}

TEST_F(MultiList, AltLeftAndRightInOneOfItsListsAreTheWindowsOwnClassKeys)
{
    CVQWndPriceList& list = *window->List(2);
    // The click gives the list the focus, without which the keys would not start from it.
    Click(list, list.GetItemRect(1, 2).CenterPoint());
    ASSERT_EQ(CWnd::GetFocus(), &list);
    const auto keys = list.GetKeyDescriptions();
    const auto altRight = std::ranges::find_if(
        keys, [](const KeyDescription& key) { return key.key == VK_RIGHT && key.modifiers == Modifier::Alt; });
    ASSERT_NE(altRight, keys.end());
    EXPECT_EQ(altRight->command, CVQWndMultiList::NextClass);
    // Other commands may already have gone unhandled, so the count is compared with its value
    // before the keys and not with zero.
    const std::size_t unhandled = UnhandledCommands().size();
    Press(VK_RIGHT, Modifier::Alt);
    Press(VK_LEFT, Modifier::Alt);
    EXPECT_EQ(UnhandledCommands().size(), unhandled);
}

TEST_F(MultiList, CtrlAndShiftWithTheArrowsInOneOfItsListsSwitchTheWindowsDefinitionAndDay)
{
    CVQWndPriceList& list = *window->List(2);
    Click(list, list.GetItemRect(1, 2).CenterPoint());
    ASSERT_EQ(CWnd::GetFocus(), &list);
    ASSERT_EQ(window->Current()->name.view(), "多项排行");
    // The place of the ranked column is noted because the same key could page the list sideways.
    // An unchanged rectangle shows that the window took the key instead.
    const CRect ranked = list.GetItemRect(0, 2);
    Press(VK_RIGHT, Modifier::Ctrl);
    Pump();
    EXPECT_EQ(window->Current()->name.view(), "多日涨幅");
    EXPECT_EQ(list.GetItemRect(0, 2), ranked) << "the list is not paged sideways";
    Press(VK_LEFT, Modifier::Ctrl);
    Pump();
    EXPECT_EQ(window->Current()->name.view(), "多项排行");

    // The day is the window's too, which moves it for all its lists together: outside an analysis view there is no
    // other than today, and no list goes to a past day of its own.
    Press(VK_LEFT, Modifier::Shift);
    Pump();
    for (int slot = 0; slot < window->ListCount(); ++slot)
        EXPECT_FALSE(Shows(*window->List(slot), "(日行")) << slot;
}

TEST_F(MultiList, DefinitionsOfAModeComeBackWhenTheLastIsDeleted)
{
    CMenu menu;
    window->CreateRankMenu(menu, true);
    EXPECT_TRUE(menu.Find(CVQWndMultiList::DeleteDefine)->enabled);
    window->DeleteCurrentDefine(true);
    // The second call removes the last definition of the mode, upon which the defaults return. The
    // list is therefore never left empty, and the count is two again.
    window->DeleteCurrentDefine(true);
    Pump();
    EXPECT_EQ(window->DefinesOfMode().size(), 2u);
    EXPECT_TRUE(Shows(*window, "多日涨幅"));
}

TEST_F(MultiList, TheMenuOfAListOpensTheWindowsProperties)
{
    ChooseMenu(PriceListCmd::Properties);
    RightClick(*window->List(0), window->List(0)->GetClientRect().CenterPoint());
    Pump();
    EXPECT_TRUE(UnhandledCommands().empty());
    PropertyGrid* grid = GetPropertyWindowGrid();
    ASSERT_NE(grid, nullptr);
    // The property window is not part of the fixture, so the test closes it itself. SendMessage
    // returns only after the close has been handled.
    grid->GetParent()->SendMessage(WM_CLOSE);
}

TEST_F(MultiList, ThePropertyPageColoursTheFrameBetweenTheLists)
{
    constexpr COLORREF kFrame = 0x12AB34;
    // The colour must not occur beforehand, or the count at the end would prove nothing.
    ASSERT_EQ(CountPixels(*window, kFrame), 0);
    PropertyPages pages;
    ASSERT_TRUE(window->OnSetPropertyInfo(pages));
    ASSERT_EQ(pages.pages.size(), 1u);
    // The row is found by its label, and its second cell holds the value. Setting it changes just
    // the page; the window takes it over when it is told of the change below.
    for (const PropertyRow& row : pages.pages[0].groups.at(0).rows) {
        if (!row.cells.empty() && row.cells[0].label == "列表边框")
            row.cells.at(1).number.Set(kFrame);
    }
    window->OnChangePropertyItemInfo({0, 0});
    Pump();
    EXPECT_GT(CountPixels(*window, kFrame), 1000);
}

}  // namespace
}  // namespace tt::charts
