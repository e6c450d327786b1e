// The multi-security panel in the running terminal, on the practice market's Hong Kong securities.

#include "quotes/hongkong/panels/Panel.h"
#include "charts/analysis/api/StockCodeEdit.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "quotes/hongkong/DeskHost.h"
#include "quotes/hub/api/Quotes.h"
#include "support/terminal/LiveTerminal.h"

namespace tt::quotes::hongkong {
namespace {

constexpr int kHostViewId = 7311;

using PanelHost = DeskHost<CVQWndHKPans, HKWnd::MultiBoard>;

class PanelTest : public test::UiTest {
protected:
    CVQWndHKPans& Open()
    {
        EXPECT_TRUE(WaitUntil([] { return GetQuoteByCode("00002", "HK").has_value(); }));
        LoadDockView({kHostViewId, "多盈穗市", RuntimeClassOf<PanelHost>(), DockPlace::Tab});
        host = dynamic_cast<PanelHost*>(ActiveVQView(kHostViewId));
        EXPECT_TRUE(host);
        Pump();
        return *host->window;
    }

    test::LiveTerminal terminal{*this, {.plugins = {"QuoteHub", "AnalysisCharts"}}};
    PanelHost* host = nullptr;
};

TEST_F(PanelTest, TheGridFollowsItsCommandsAndTheGroups)
{
    CVQWndHKPans& panel = Open();
    EXPECT_EQ(panel.CellCount(), 4);
    ASSERT_TRUE(panel.Cell(1, 1));
    EXPECT_EQ(panel.Cell(1, 1)->Quote().code.view(), "00001");
    EXPECT_TRUE(WaitUntil([&] { return Shows(*panel.Cell(0, 0), std::string(panel.Cell(0, 0)->Quote().name)); }));

    ASSERT_TRUE(panel.OnVQProcessor(PanelCmd::ThreeByThree, 0));
    EXPECT_EQ(panel.CellCount(), 9);
    ASSERT_TRUE(panel.OnVQProcessor(PanelCmd::OneRow, 0));
    EXPECT_EQ(panel.Rows(), 1);
    EXPECT_EQ(panel.Columns(), 3);
    EXPECT_EQ(panel.CellCount(), 3) << "the cells outside the grid are gone";
    EXPECT_FALSE(panel.Cell(1, 0));

    // The settings are the panel's, shared by its cells; the buy queue's cursor follows the sell queue's.
    PropertyPages pages;
    ASSERT_TRUE(panel.OnSetPropertyInfo(pages));
    EXPECT_TRUE(std::ranges::any_of(pages.pages, [](const PropertyPage& page) { return page.caption == "经纪队列"; }));
    panel.m_sellColors.cursor.back1 = 0x123456;
    panel.OnChangePropertyItemInfo({});
    EXPECT_EQ(panel.m_buyColors.cursor.back1, 0x123456u);
    EXPECT_EQ(panel.Cell(0, 2)->Queue().BuyList().m_listColor.cursor.back1, 0x123456u);

    // A display scheme carries the shared settings to the cells.
    const auto scheme = std::filesystem::path(::testing::TempDir()) / "panel-scheme.aim";
    panel.m_sellColors.row.back1 = 0x010203;
    ASSERT_TRUE(panel.SaveSchemeData(scheme));
    panel.m_sellColors.row.back1 = 0;
    ASSERT_TRUE(panel.ReadSchemeData(scheme));
    EXPECT_EQ(panel.Cell(0, 2)->Queue().SellList().m_listColor.row.back1, 0x010203u);

    // Each group's codes are its own: a code typed in group 1 is not in group 3.
    ASSERT_TRUE(panel.Cell(0, 1)->TakeCode("00002"));
    EXPECT_EQ(panel.Group(0)[1].code.view(), "00002");
    panel.SelectGroup(2);
    EXPECT_EQ(panel.Cell(0, 1)->Quote().code.view(), "00001");
    panel.SelectGroup(0);
    EXPECT_EQ(panel.Cell(0, 1)->Quote().code.view(), "00002");
}

TEST_F(PanelTest, ATypedCodeChangesItsGroupAndIsKept)
{
    CVQWndHKPans& panel = Open();
    CVQWndHKPan& cell = *panel.Cell(1, 0);
    EXPECT_FALSE(cell.TakeCode("99999")) << "an unknown code";
    EXPECT_EQ(cell.Quote().code.view(), "00001");
    EXPECT_EQ(panel.Group(0)[2].code.view(), "00001");

    // A click on the cell's title selects the code in its box; what is typed then replaces it.
    ASSERT_TRUE(cell.CodeBox());
    Click(cell, {cell.CodeBox()->GetRectInParent().right + 20, 5});
    EXPECT_TRUE(cell.CodeBox()->HasFocus());
    Type("00002");
    Press(VK_RETURN);
    ASSERT_TRUE(WaitUntil([&] { return cell.Quote().code.view() == "00002"; }));
    EXPECT_EQ(panel.Group(0)[2].code.view(), "00002");

    // A double click on the trades asks for the tick list, anywhere else for the page of the security.
    DoubleClick(cell, {5, cell.GetClientRect().bottom - 5});
    DoubleClick(cell, cell.TickRect().CenterPoint());
    Pump();
    EXPECT_EQ(host->asked, (std::vector<int>{HKWnd::SingleSecurity, HKWnd::TickList}));
    EXPECT_EQ(host->quote.code.view(), "00002");

    terminal.Restart();
    CVQWndHKPans& again = Open();
    EXPECT_EQ(again.Group(0)[2].code.view(), "00002");
    ASSERT_TRUE(again.Cell(1, 0));
    EXPECT_EQ(again.Cell(1, 0)->Quote().code.view(), "00002");
}

TEST_F(PanelTest, ACodeTypedAfterAClickInTheBoxReplacesTheCodeThere)
{
    CVQWndHKPans& panel = Open();
    CVQWndHKPan& cell = *panel.Cell(1, 0);
    ASSERT_TRUE(cell.CodeBox());
    Click(*cell.CodeBox(), cell.CodeBox()->GetClientRect().CenterPoint());
    EXPECT_TRUE(cell.CodeBox()->HasFocus());
    Type("00002");
    Press(VK_RETURN);
    EXPECT_TRUE(WaitUntil([&] { return cell.Quote().code.view() == "00002"; })) << cell.CodeBox()->GetWindowText();
    EXPECT_EQ(panel.Group(0)[2].code.view(), "00002");
}

TEST_F(PanelTest, EachCellShowsTheRowsOfItsBoardWholeOnASmallScreen)
{
    CVQWndHKPans& panel = Open();
    // The panel's size in the desk's frame on a screen of 1280 by 720.
    panel.MoveWindow({0, 0, 1186, 432});
    for (const int grid : {PanelCmd::TwoByTwo, PanelCmd::ThreeByThree}) {
        ASSERT_TRUE(panel.OnVQProcessor(grid, 0));
        Pump();
        for (int row = 0; row < panel.Rows(); ++row) {
            for (int column = 0; column < panel.Columns(); ++column) {
                CVQWndHKPan& cell = *panel.Cell(row, column);
                ASSERT_TRUE(WaitUntil([&] { return Shows(cell, "升跌(%)"); }));
                const int captionHeight = FindText(cell, "升跌(%)")->rect.Height();
                const CRect client = cell.GetClientRect();
                for (const test::ShownText& text : Texts(cell)) {
                    if (text.rect.left >= 60)
                        continue;
                    EXPECT_TRUE(text.rect.Height() >= captionHeight && text.rect.bottom <= client.bottom)
                        << text.text << " in cell " << row << "," << column << " of grid " << grid;
                }
            }
        }
    }
}

}  // namespace
}  // namespace tt::quotes::hongkong
