// The position lists' price column: the last price marked against the price it moved from.

#include "support/trading/TradingTest.h"
#include "trading/tickets/common/api/StockLists.h"
#include "trading/tickets/common/api/TicketAccount.h"

#include <gtest/gtest.h>

namespace tt::trading {
namespace {

/// The list, with the cell that it paints.
class ShownPositions : public CVQList_HoldStock {
public:
    using CVQList_HoldStock::CVQList_HoldStock;
    using CVQList_HoldStock::OnGetListItemInfo;
};

// Runs the price cell through a real list and a test quote, so both the choice of mark and its
// colour come from the list's own painting code.
class PositionMarks : public test::TradingTest {
protected:
    // Builds a new list for each call, so no mark carries over from an earlier price. The quote
    // has to be set beforehand, because the cell is worked out inside this call.
    ListCell PriceCell(TicketAccount& account, bool onCursor)
    {
        account.Registry().Init(&Host(), account.Type());
        account.Registry().InitUserInfo();
        ShownPositions list(account);
        EXPECT_TRUE(list.Create({}, &Host(), 1, {0, 0, 900, 300}));
        tagAns_Fun1023_1 held;
        held.szCode = "600000";
        held.cMarket = 1;
        held.nHoldQty = 1000;
        list.SetListData(std::vector{held});
        // The cell starts with only its place and the cursor flag; OnGetListItemInfo fills in the
        // mark and its colour.
        ListCell cell{.column = ColumnOf(list, "现价"), .line = 0, .isCursor = onCursor};
        list.OnGetListItemInfo(cell);
        return cell;
    }

    // A head's index is not taken for its column: the title finds the head, and the list
    // translates that into a column. An unknown title fails the test without stopping it and
    // yields -1.
    static int ColumnOf(CVQSelectList& list, std::string_view title)
    {
        const auto heads = list.GetHeads();
        for (std::size_t head = 0; head < heads.size(); ++head)
            if (heads[head].title == title)
                return list.GetListColumnOfHead(static_cast<int>(head));
        ADD_FAILURE() << "no column " << title;
        return -1;
    }
};

TEST_F(PositionMarks, AStockWithoutATradeIsUnmarkedACreditOneIsComparedAndTheCursorsMarkIsWhite)
{
    // Changes the quote in place; a later PriceCell call picks it up. With 10.20 after 10.10 the
    // price has risen, hence Up and red.
    const auto priced = [&](double last, double before) {
        quotes.Edit("600000", [&](stock_hq& quote) {
            quote[Field::Last] = last;
            quote[Field::PreviousTickPrice] = before;
        });
    };
    TicketAccount stock(ACCT_TYPE_STOCK), credit(ACCT_TYPE_CREDIT);
    priced(10.20, 10.10);
    ListCell up = PriceCell(stock, false);
    EXPECT_EQ(up.mark, ListMark::Up);
    EXPECT_EQ(up.markColor, TradeColor::Red);
    EXPECT_EQ(PriceCell(stock, true).markColor, COLORREF{0xFFFFFF}) << "on the cursor line";

    // Before the first trade a stock shows its previous close unmarked; a credit list marks it all the same.
    priced(0, 10.10);
    EXPECT_EQ(PriceCell(stock, false).mark, ListMark::Blank);
    // The credit list compares the last price of 0 with 10.10 as it stands, which counts as a
    // fall: Down and green.
    const ListCell credited = PriceCell(credit, false);
    EXPECT_EQ(credited.mark, ListMark::Down);
    EXPECT_EQ(credited.markColor, TradeColor::Green);
}

}  // namespace
}  // namespace tt::trading
