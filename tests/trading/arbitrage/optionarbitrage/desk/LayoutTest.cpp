// Where the desk's panes lie, and what the account bar writes of the funds.

// Before Qt's headers, whose keyword `slots` would stand for a member of a position's leg.
#include "trading/arbitrage/optionarbitrage/OwnDesk.h"

#include "platform/ui/QtBridge.h"
#include "support/trading/TradingTest.h"
#include "support/ui/UiTest.h"
#include "trading/arbitrage/optionarbitrage/desk/AutoOpenSettings.h"
#include "trading/arbitrage/optionarbitrage/desk/MainWindow.h"
#include "trading/arbitrage/optionarbitrage/desk/OpportunityLists.h"

#include <QAbstractSpinBox>
#include <QComboBox>

namespace tt::trading::optionarbitrage {
namespace {

TEST(DeskLayout, TheMiddlePanesShareWhatTheBarAndTheInformationAreaLeave)
{
    // The outer margin and the gaps between panes are 3 pixels, as from 323 to 326, from 258 to
    // 261 and from 490 to 493. The account bar is the exception, since the opening pane starts at
    // 31 while the bar's rectangle ends at 32.
    const DeskLayout layout = LayOutDesk({1200, 800});
    EXPECT_EQ(layout.strategies, CRect(3, 3, 323, 797));
    EXPECT_EQ(layout.accounts, CRect(326, 3, 1197, 32));
    EXPECT_EQ(layout.open, CRect(326, 31, 1197, 258)) << "one pixel over the bar's last row";
    EXPECT_EQ(layout.close, CRect(326, 261, 1197, 490));
    EXPECT_EQ(layout.info, CRect(326, 493, 1197, 797));
}

TEST(DeskLayout, AnOddHeightLeavesOneMorePixelBelow)
{
    // The open and close panes are as high as at 800, so the additional pixel goes to no pane: the
    // information area still ends at 797, and 801 - 797 = 4.
    const DeskLayout layout = LayOutDesk({1200, 801});
    EXPECT_EQ(layout.open.Height(), 227);
    EXPECT_EQ(layout.close.Height(), 229);
    EXPECT_EQ(801 - layout.info.bottom, 4);
}

class DeskLeastSize : public test::TradingTest {
protected:
    OwnDesk own{"DeskLeastSize"};
};

TEST_F(DeskLeastSize, TheDeskFitsAMainWindowNarrowerThanItsFirstSize)
{
    // At the size at which it first opens, wider than the main window's first size on a large screen.
    CVQWnd_OptionArbitrage desk(own.Services());
    ASSERT_TRUE(desk.Create(&Host(), {0, 0, 1500, 800}));
    desk.Show();
    Pump();
    const CSize least = desk.GetLeastSize();
    EXPECT_LE(least.cx, 1280);
    // The lower bound matters as much as the upper: a least width below the strategy column plus
    // the bar's own least width would let the window shrink until the bar is cut off.
    EXPECT_GE(least.cx, desk.StrategyColumn().GetRectInParent().right + desk.AccountBar().GetLeastSize().cx);
    EXPECT_LE(least.cy, 800);
}

TEST(AccountFunds, TenThousandsWithTwoDecimalsOrDashes)
{
    tagAns_Fun1023_0 stock;
    // 123456.7 / 10000 = 12.34567, rounded to 12.35.
    stock.dAvailable = 123456.7;
    stock.dMarketValue = 50000;
    EXPECT_EQ(StockFundsText(true, stock), "可用:12.35万 总市值:5.00万");
    EXPECT_EQ(StockFundsText(true, std::nullopt), "可用:--.--万 总市值:--.--万");
    // The first argument says whether the account has a manager. Without one the figures are not
    // written, even when some are passed in.
    EXPECT_EQ(StockFundsText(false, stock), "可用:--.--万 总市值:--.--万");

    tagAns_Fun1335_0 option;
    option.dAvailable = 20000;
    option.dTotalAssets = 31000;
    EXPECT_EQ(OptionFundsText(true, option), "可用:2.00万 权益:3.10万");
    // The second label depends on the figures too: 权益 with them, 市值 without.
    EXPECT_EQ(OptionFundsText(true, std::nullopt), "可用:--.--万 市值:--.--万");
    EXPECT_EQ(OptionFundsText(false, std::nullopt), "可用:--.--万  市值:--.--万") << "two blanks without a manager";
}

class SpreadListTest : public test::UiTest {
protected:
    OwnDesk desk{"SpreadList"};
};

TEST_F(SpreadListTest, EveryColumnShowsBesideTheScrollBarOfAFullList)
{
    // As wide as the opportunity monitor in the strategy column, with more of the best combinations than it shows.
    CVQList_OPResultAlarm list(desk.strategies);
    list.SetMode(SPREAD_BOX);
    ASSERT_TRUE(list.Create({}, &Host(), 1, CRect::At({0, 0}, {319, 150})));
    list.Show();
    // Eleven rows are one more than the list may show at once. The ASSERT below makes sure of it,
    // for without a scroll bar taking up width the check would prove nothing.
    std::vector<OPSPREADROW> rows(11);
    for (OPSPREADROW& row : rows) {
        row.name = "300ETF2706@3.4000/3.7000-R";
        row.kind = SPREAD_BOX;
        row.profit = 191;
        row.annualised = 0.245;
    }
    list.SetListData(rows);
    Pump();
    const CRect lines = list.GetListRect();
    ASSERT_LT(list.GetLinesPerPage(), 11) << "the list scrolls";
    for (const char* text : {"300ETF2706@3.4000/3.7000-R", "191", "24.5%"}) {
        const auto shown = FindText(list, text);
        // The comparison is strict, since a text that just touches the edge cannot be told from
        // one that was cut there.
        ASSERT_TRUE(shown) << text;
        // A text cut by the list's edge ends on it.
        EXPECT_LT(shown->rect.right, lines.right) << text;
    }
}

class AutoOpenSettingsTest : public test::TradingTest {
protected:
    AutoOpenSettingsTest() { desk.engine.Start(&owner); }

    // The owner is declared before the desk and so outlives it: the engine is given its address
    // and must not be left with a window that is gone.
    test::NoticeWindow owner;
    OwnDesk desk{"AutoOpenSettings"};
};

TEST_F(AutoOpenSettingsTest, EveryBoxIsWideEnoughForWhatItCanHold)
{
    CVQWnd_AutoOpenPosSet panel(desk.Services());
    ASSERT_TRUE(panel.Create({}, &Host(), 1, CRect::At({0, 0}, {470, 430})));
    panel.Show();
    Pump();
    const QWidget& window = *platform::WidgetOf(&panel);
    // Qt's size hint allows for a combo box's entries and for a spin box's range, not just for the
    // value shown now, so a box at least that wide cuts off no later choice.
    for (const QComboBox* box : window.findChildren<QComboBox*>())
        EXPECT_GE(box->width(), box->sizeHint().width()) << platform::FromQString(box->itemText(box->count() - 1));
    for (const QAbstractSpinBox* box : window.findChildren<QAbstractSpinBox*>())
        EXPECT_GE(box->width(), box->sizeHint().width()) << platform::FromQString(box->text());
}

}  // namespace
}  // namespace tt::trading::optionarbitrage
