/*
 * Drives list controls with simulated clicks, keys and drags on a host window, then checks cell
 * rectangles, visible text, line order, selection and the clipboard. One kind of list is fed with
 * column definitions and typed rows, while the lists derived from CVQListCtrl answer for their
 * cells when asked. Many checks rest on two numberings: a record is a row's place in the data, a
 * line its place on the screen, and sorting or folding changes only which record a line shows.
 * Tests often call Pump between a change and the check of what was laid out or painted.
 */
#include "base/Format.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/controls/SelectCtrl.h"
#include "platform/ui/draw/Surface.h"
#include "platform/ui/window/Window.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>

namespace tt {
namespace {

using testing::ElementsAre;

struct Order {
    FixedText<8> code;
    std::int32_t time = 0;
    std::int32_t price = 0;
    double profit = 0;

    // The comparison takes in profit, and NAN is unequal even to itself, so the third of kOrders
    // would not match its own copy. The selector tests compare only the first two.
    bool operator==(const Order&) const = default;
};

// An entry's index is the column number used in the tests. Price is divided by 10000 and shown
// with three decimals, so 95000 reads 9.500. The function in the last entry colours the cell: -2
// is green, 1.5 is red, and NAN is red too, since NAN < 0 is false.
const std::vector<ListColumn<Order>> kColumns = {
    {"代码", 80, &Order::code},
    {"时间", 80, &Order::time, {.format = ListFormat::Time}},
    {"价格", 80, &Order::price, {.decimals = 3, .divisor = 10000}},
    {"盈亏",
     80,
     &Order::profit,
     {.decimals = 2},
     [](const Order& order, ListCell& cell) { cell.textColor = order.profit < 0 ? Color::Green : Color::Red; }},
};
// The prices rank differently as numbers and as text: 9.500 is the lowest value but the greatest
// string. A profit of NAN is copied as an empty cell.
const std::vector<Order> kOrders = {
    {"600000", 93000, 95000, 1.5}, {"000001", 145959, 1000000, -2}, {"300750", 100001, 105000, NAN}};

// The four 80-pixel columns take 320 of the list's 420 pixels, so tests begin with whole columns
// and must narrow the window to see scrolling or cutting.
class ListTest : public test::UiTest {
protected:
    ListTest()
    {
        list.Create("", &Host(), 1, {0, 0, 420, 200});
        list.SetHeadDef(kColumns);
        list.SetListData(kOrders);
        list.EnableSort(true);
        list.Show();
        Pump();
    }

    // Line -1 is the header, so At(-1, 2) is the middle of the price caption.
    CPoint At(int line, int column) { return list.GetItemRect(line, column).CenterPoint(); }

    // Gives the screen order from top to bottom as record numbers; a folded child is missing from
    // it.
    std::vector<int> Lines()
    {
        std::vector<int> records;
        for (int line = 0; line < list.GetLineCount(); ++line)
            records.push_back(list.GetDataBufferRecord(line));
        return records;
    }

    CVQSelectList list;
};

TEST_F(ListTest, ShowsAndCopiesFormattedCells)
{
    EXPECT_TRUE(Shows(list, "14:59:59"));
    EXPECT_EQ(FindText(list, "-2.00")->color, Color::Green);

    list.SetListItemOrder(true);
    list.GetHeads()[1].hidden = true;
    list.CopyDataToClipboard(1, 99);
    EXPECT_EQ(GetTextFromSysClipboard(),
              "序号\t代码\t价格\t盈亏\r\n2\t000001\t100.000\t-2.00\r\n3\t300750\t10.500\t\r\n");
    // The rows hold Order, so asking for another type has to throw.
    EXPECT_THROW(list.GetItemData<int>(0), std::logic_error);
}

TEST_F(ListTest, HeaderClicksSortByValueAndKeepTheCursorOnItsRow)
{
    Click(list, At(0, 0));
    // The first click on a caption sorts descending: 1000000, 105000 and 95000 are records 1, 2
    // and 0. The cursor goes with record 0 to the last line, while Rows keeps the data order.
    Click(list, At(-1, 2));
    EXPECT_THAT(Lines(), ElementsAre(1, 2, 0));
    EXPECT_EQ(list.GetSelectedData<Order>()->code, "600000");
    EXPECT_EQ(list.Rows<Order>()[0].code, "600000");

    // Setting the columns again keeps the sort, so the new record 3, at 200000, comes in between
    // 1000000 and 105000.
    list.SetHeadDef(kColumns);
    list.InsertListData<Order>({{"688001", 0, 200000}});
    EXPECT_THAT(Lines(), ElementsAre(1, 3, 2, 0));
    // The second click turns the order to ascending, and the third gives back the data order.
    Click(list, At(-1, 2));
    EXPECT_THAT(Lines(), ElementsAre(0, 2, 3, 1));
    Click(list, At(-1, 2));
    EXPECT_THAT(Lines(), ElementsAre(0, 1, 2, 3));

    // NAN sorts below the numbers: record 2 comes first, then -2, 0 and 1.5.
    list.SortList(3, SortOrder::Ascending);
    EXPECT_THAT(Lines(), ElementsAre(2, 1, 3, 0));
}

TEST_F(ListTest, ColumnsAreSizedMovedAndHiddenByTheUser)
{
    // Column n uses index n + 1 in both arrays, hence five places for four columns. A bound width
    // of 0 leaves the column at its own 80, so its right edge is still found at x = 80.
    std::int32_t widths[5] = {};
    std::uint8_t hidden[5] = {};
    list.BindHeadWidths(widths, hidden);

    Drag(list, {80, 5}, {110, 5});
    EXPECT_EQ(widths[1], 110);
    // Column 0 lands behind 1 and 2. The drag must not count as a click on the header, so the
    // lines stay unsorted.
    Drag(list, At(-1, 0), At(-1, 2));
    EXPECT_THAT(list.GetHeadOrder(), ElementsAre(1, 2, 0, 3));
    EXPECT_THAT(Lines(), ElementsAre(0, 1, 2));

    // The menu choice is set before the right click that opens the menu.
    ChooseMenu("时间");
    RightClick(list, At(-1, 0));
    EXPECT_EQ(hidden[2], 1);
    EXPECT_FALSE(Shows(list, "14:59:59"));

    // Repeated zeros are no valid order of four columns; the list ends up with 0, 1, 2, 3.
    list.SetHeadOrder(std::vector{0, 0, 0, 0});
    EXPECT_THAT(list.GetHeadOrder(), ElementsAre(0, 1, 2, 3));

    // Lists that exchange a dropped column with the one under it; the line numbers stay first.
    list.SwapHeads(0, 2);
    EXPECT_THAT(list.GetHeadOrder(), ElementsAre(2, 1, 0, 3));
    // The line numbers now hold place 0 and the columns move up by one. Places 1 and 4 are
    // therefore the first and last entries of the head order, and 2, 1, 0, 3 becomes 3, 1, 0, 2.
    list.SetListItemOrder(true);
    list.SwapHeads(1, 4);
    EXPECT_THAT(list.GetHeadOrder(), ElementsAre(3, 1, 0, 2));
    for (const auto& [column, other] : {std::pair{0, 1}, std::pair{2, 2}, std::pair{1, 5}, std::pair{-1, 2}})
        list.SwapHeads(column, other);
    EXPECT_THAT(list.GetHeadOrder(), ElementsAre(3, 1, 0, 2)) << "the numbers, one column, columns not there";
}

TEST_F(ListTest, LockedColumnsStayWhileTheOthersScroll)
{
    list.MoveWindow({0, 0, 200, 200});
    list.SetLockCols(1);
    list.SetFocus();
    Pump();
    // Two steps bring the last column next to the locked one; the further presses must change
    // nothing.
    for (int presses = 0; presses < 9; ++presses)
        Press(VK_RIGHT);
    EXPECT_TRUE(Shows(list, "600000"));
    EXPECT_EQ(list.GetItemRect(0, 3).left, 80);
    EXPECT_TRUE(list.GetItemRect(0, 1).IsRectEmpty());
    // The left end of the scroll bar steps back one column, from 3 to 2.
    Click(list.GetHScrollBar(), {3, 3});
    EXPECT_EQ(list.GetItemRect(0, 2).left, 80);
}

TEST_F(ListTest, WholeColumnsShareTheWidthAndNoneIsCutAtTheEdge)
{
    list.MoveWindow({0, 0, 300, 200});
    Pump();
    // Three columns of 80 leave 60 of the 300 pixels for the fourth.
    ASSERT_EQ(list.GetItemRect(0, 3).Width(), 60) << "the fourth column is cut";
    list.SetWholeColumns(true);
    Pump();
    // Three of the four 80-pixel columns fit whole, and share the 60 pixels left.
    EXPECT_EQ(list.GetItemRect(0, 1).left, 100);
    // Each of the three gains 20 pixels, so they end at 100, 200 and 300.
    EXPECT_EQ(list.GetItemRect(0, 2).right, 300);
    EXPECT_TRUE(list.GetItemRect(0, 3).IsRectEmpty());
    EXPECT_FALSE(Shows(list, "盈亏"));
}

TEST_F(ListTest, LockedColumnsThatTheListIsTooNarrowForScroll)
{
    list.MoveWindow({0, 0, 200, 200});
    // Three locked columns need 240 pixels, more than the 200 there are.
    list.SetLockCols(3);
    list.SetFocus();
    Pump();
    // The three do not fit: only the code stays, so that each of the others can show whole beside it.
    for (const int column : {1, 2, 3}) {
        EXPECT_EQ(list.GetItemRect(0, column), CRect(80, list.GetItemRect(0).top, 160, list.GetItemRect(0).bottom))
            << column;
        // The last press comes with column 3 already beside the code, and must not bring column 1
        // back.
        Press(VK_RIGHT);
    }
    EXPECT_EQ(list.GetItemRect(0, 0).left, 0);
    EXPECT_TRUE(list.GetItemRect(0, 1).IsRectEmpty());

    // Where they fit they all stay, however little room they leave.
    list.MoveWindow({0, 0, 250, 200});
    Pump();
    // The locked columns end at 240, so the fourth starts there with 10 pixels to show.
    EXPECT_EQ(list.GetItemRect(0, 2).left, 160);
    EXPECT_EQ(list.GetItemRect(0, 3).left, 240);

    // Narrower than the code itself, the list holds nothing.
    list.MoveWindow({0, 0, 60, 200});
    Pump();
    Press(VK_RIGHT);
    EXPECT_TRUE(list.GetItemRect(0, 0).IsRectEmpty());
    EXPECT_EQ(list.GetItemRect(0, 1).left, 0);
}

TEST_F(ListTest, TreeRowsFoldAndPassTheirCheckOn)
{
    list.EnableCheck(true);
    // The numbers are depths, one for each record: record 1 hangs below record 0, and record 2 is
    // a root again.
    list.SetTreeRelation({{0}, {1}, {0}});
    Pump();
    const int y = At(0, 0).y;
    // x = 24 hits the check box, x = 8 the fold mark. Checking a parent checks its child too.
    Click(list, {24, y});
    EXPECT_THAT(list.GetCheckedRecords(), ElementsAre(0, 1));

    // The cursor is put on the child first, so that folding has to move it to the parent's line.
    list.SetCursorLine(1);
    Click(list, {8, y});
    EXPECT_THAT(Lines(), ElementsAre(0, 2));
    EXPECT_EQ(list.GetCursorLine(), 0);
    // Unfolds the parent again; otherwise record 1 would be missing from the sorted lines.
    Press(VK_RIGHT);
    // Sorting keeps families together: 105000 goes before 95000, and record 1 follows its parent
    // although its 1000000 is the highest price.
    list.SortList(2, SortOrder::Descending);
    EXPECT_THAT(Lines(), ElementsAre(2, 0, 1));

    list.SetListData(kOrders);
    EXPECT_THAT(list.GetCheckedRecords(), ElementsAre());
}

TEST_F(ListTest, RecordImagesStandBeforeTheFirstTextAndGoWithTheirRecords)
{
    const COLORREF tile = RGB(250, 20, 200);
    // Looks up the record's present line, so the same check holds before and after a sort.
    const auto tiled = [&](int record) {
        return CountPixels(list, tile, list.GetItemRect(list.GetListRecord(record), 0)) > 0;
    };
    const int textLeft = FindText(list, "000001")->rect.left;
    list.SetRecordImage(1, CBitmap::Sketch("*1,1 15,1 15,15 1,15", tile));
    // Only records 0 to 2 exist; a picture for one beyond them must not disturb the rest.
    list.SetRecordImage(7, CBitmap::Sketch("*1,1 15,1 15,15 1,15", tile));
    Pump();
    EXPECT_TRUE(tiled(1));
    EXPECT_FALSE(tiled(0));
    EXPECT_GT(FindText(list, "000001")->rect.left, textLeft + 14) << "the text makes room for the picture";
    EXPECT_TRUE(Shows(list, "000001"));

    list.SortList(2, SortOrder::Descending);
    Pump();
    EXPECT_TRUE(tiled(1));
    EXPECT_FALSE(tiled(0) || tiled(2));

    // An empty bitmap takes the picture away.
    list.SetRecordImage(1, {});
    Pump();
    EXPECT_FALSE(tiled(1));
    list.SetRecordImage(2, CBitmap::Sketch("*1,1 15,1 15,15 1,15", tile));
    list.SetListData(kOrders);
    Pump();
    EXPECT_FALSE(tiled(2)) << "new rows come without pictures";
}

TEST_F(ListTest, CtrlAndShiftSelectSeveralLines)
{
    list.EnableMultiSelect(true);
    Click(list, At(0, 1));
    Click(list, At(2, 1), Modifier::Ctrl);
    EXPECT_THAT(list.GetSelectedRecords(), ElementsAre(0, 2));
    Press(VK_UP, Modifier::Shift);
    EXPECT_THAT(list.GetSelectedRecords(), ElementsAre(1, 2));
    Press(VK_UP);
    EXPECT_THAT(list.GetSelectedRecords(), ElementsAre(0));
}

TEST_F(ListTest, AListMayBeDroppedByItsOwnHandlers)
{
    // The handler destroys the list while the list is still calling it, so the control must not
    // touch its members once the call returns. Down leads to onSelect and Return to onActivate; in
    // the first round the list is gone before Return is pressed.
    for (const auto handler : {&CVQSelectList::onSelect, &CVQSelectList::onActivate}) {
        auto doomed = MakeWnd<CVQSelectList>();
        doomed->Create("", &Host(), 2, {0, 300, 420, 500});
        doomed->SetHeadDef(kColumns);
        doomed->SetListData(kOrders);
        doomed->Show();
        doomed->SetFocus();
        (*doomed).*handler = [&](int) { doomed.reset(); };
        Press(VK_DOWN);
        Press(VK_RETURN);
        EXPECT_EQ(doomed, nullptr);
    }
}

/// Codes and names, whose first column grows to its texts.
class GrowingList : public CVQListCtrl {
public:
    std::vector<std::string> codes = {"6000", "0001"};
    std::string firstCaption = "代码";
    int paints = 0;

private:
    // Returning false ends the columns, so there are two of them although head is filled in for
    // later numbers as well.
    bool OnGetListHeadColumeInfo(int column, ListHead& head) override
    {
        head = column == 0 ? ListHead{firstCaption, 40, ListAlign::Left} : ListHead{"名称", 80, ListAlign::Left};
        head.growsToText = column == 0;
        return column < 2;
    }

    void OnGetListItemInfo(ListCell& cell) override
    {
        cell.text = cell.column == 0 ? codes[cell.line % codes.size()] : "名称";
    }

    void OnUpdateNoListRect(CDC&) override { ++paints; }
};

class GrowingColumns : public test::UiTest {
protected:
    GrowingList list;
};

TEST_F(GrowingColumns, AColumnGrowsToItsLongestTextUntilTheColumnsChange)
{
    list.Create("", &Host(), 1, {0, 0, 400, 200});
    list.SetLineCount(4);
    list.Show();
    Pump();
    EXPECT_EQ(list.GetItemRect(0, 0).Width(), 40);

    list.codes = {"10074048", "6000"};
    list.Invalidate();
    Pump();
    EXPECT_GT(list.GetItemRect(0, 0).Width(), 40);
    EXPECT_TRUE(Shows(list, "10074048"));
    const int grown = list.GetItemRect(0, 0).Width();
    list.codes = {"6000"};
    list.Invalidate();
    Pump();
    EXPECT_EQ(list.GetItemRect(0, 0).Width(), grown) << "it keeps its room while the texts come and go";

    // A new caption changes the column definition, which drops the grown width and starts again
    // from 40.
    list.firstCaption = "名称";
    list.Invalidate();
    Pump();
    EXPECT_EQ(list.GetItemRect(0, 0).Width(), 40);
    list.codes = {"10074048"};
    list.Invalidate();
    Pump();
    list.ForgetGrownColumns();
    // The short text must be in place before the next Pump, or painting would measure the long one
    // and grow the column again. No Invalidate is called: forgetting has to bring the new layout
    // by itself.
    list.codes = {"6000"};
    Pump();
    EXPECT_EQ(list.GetItemRect(0, 0).Width(), 40);
}

TEST_F(GrowingColumns, PaintingSettlesInAListNarrowerThanItsColumns)
{
    // Painting measures the growing column; a cell that the list's edge cuts must not ask for one paint after another.
    list.codes = {"10074048100740481007", "6000"};
    list.Create("", &Host(), 1, {0, 0, 400, 200});
    list.SetLineCount(4);
    list.Show();
    list.SetFocus();
    for (const int locked : {0, 1, 2}) {
        list.SetLockCols(locked);
        for (const int width : {30, 60, 100, 400}) {
            list.MoveWindow({0, 0, width, 200});
            for (const UINT key : {VK_RIGHT, VK_RIGHT, VK_LEFT}) {
                Press(key);
                // Cleared after the key, so what counts is painting still asked for once the key
                // has been handled.
                list.paints = 0;
                Pump();
                EXPECT_EQ(list.paints, 0) << locked << " locked, " << width << " wide";
            }
        }
    }
}

/// A million lines of one column, which count how often they are asked for.
class LongList : public CVQListCtrl {
public:
    int asked = 0;
    int changedLine = -1;
    std::string prefix = "a";

private:
    bool OnGetListHeadColumeInfo(int column, ListHead& head) override
    {
        head = {"行", 100};
        return column == 0;
    }

    void OnGetListItemInfo(ListCell& cell) override
    {
        ++asked;
        // The semicolon ends the number, so "a2;" is not found inside "a21;".
        cell.text = Format("%s%d;", prefix, cell.line);
        // In a changed-only pass a cell has to report itself unchanged to be left as it is. Its
        // new text is filled in by then but not drawn.
        if (cell.changedOnly && cell.line != changedLine)
            cell.draw = CellDraw::Unchanged;
    }
};

class LongListTest : public test::UiTest {
protected:
    LongListTest()
    {
        // 19 pixels for the header and 17 for each of ten lines; the page size of 10 in the tests
        // depends on this.
        list.Create("", &Host(), 1, {0, 0, 150, 19 + 10 * 17});
        list.SetLineCount(1'000'000);
        list.Show();
        list.SetFocus();
        Pump();
    }

    LongList list;
};

TEST_F(LongListTest, OnlyVisibleAndChangedCellsCostAnything)
{
    // Ten lines fit, so 25 allows two full passes and a few calls more, but no walk over the
    // million.
    EXPECT_LE(list.asked, 25);
    list.prefix = "b";
    list.changedLine = 3;
    list.DrawChangedItems();
    EXPECT_TRUE(Shows(list, "a2;"));
    EXPECT_TRUE(Shows(list, "b3;"));
    EXPECT_FALSE(Shows(list, "a3;"));
    // Drawn as a painting is, the changed cells go to the screen and the list keeps no pixels of its own for them.
    Pump();
    EXPECT_FALSE(platform::FindWindow(list.GetSafeHwnd())->surface->HasImage());
}

TEST_F(LongListTest, KeysMoveTheCursorAndScrollToIt)
{
    const struct {
        UINT key;
        int cursor;
        int first;
    } steps[] = {{VK_DOWN, 0, 0},
                 {VK_UP, 0, 0},
                 {VK_NEXT, 10, 10},
                 {VK_UP, 9, 9},
                 {VK_END, 999'999, 999'990},
                 {VK_DOWN, 999'999, 999'990},
                 {VK_PRIOR, 999'989, 999'980}};
    for (const auto& step : steps) {
        Press(step.key);
        EXPECT_EQ(list.GetCursorLine(), step.cursor) << step.key;
        EXPECT_EQ(list.GetFirstLine(), step.first) << step.key;
    }
    // The cursor is cut back to the last line, 3, and since four lines fit the page, the first is
    // 0.
    list.SetLineCount(4);
    EXPECT_EQ(list.GetCursorLine(), 3);
    EXPECT_EQ(list.GetFirstLine(), 0);
}

TEST_F(LongListTest, TheThumbReachesTheEnd)
{
    // The drag ends far below the list, which is 189 pixels high, so the thumb has to stop at the
    // end of its track.
    Drag(list, {144, 20}, {144, 400});
    EXPECT_TRUE(Shows(list, "a999999;"));
}

TEST_F(LongListTest, LinesFlowIntoBlocks)
{
    list.SetListStyle(ListStyle::Head | ListStyle::MultiColumn);
    list.MoveWindow({0, 0, 330, 19 + 10 * 17});
    Pump();
    EXPECT_EQ(list.GetLinesPerPage(), 30);
    EXPECT_EQ(list.GetRecordFromPoint(FindText(list, "a21;")->rect.CenterPoint()), 21);
    EXPECT_TRUE(list.GetItemRect(30).IsRectEmpty());
}

using OwnerDrawTest = test::UiTest;

TEST_F(OwnerDrawTest, TheOwnerDrawsItsAreaAndIsKeptInsideItsCells)
{
    struct Board : CVQListCtrl {
        bool OnGetListHeadColumeInfo(int column, ListHead& head) override
        {
            head.width = 50;
            return column < 2;
        }
        void OnGetListItemInfo(ListCell& cell) override
        {
            cell.draw = cell.column == 0 ? CellDraw::Owner : CellDraw::Window;
        }
        // The rectangle is passed by reference, and cutting 30 pixels off its top makes the lines
        // begin below them.
        void OnGetListRectPos(CDC& dc, CRect& rect) override { dc.FillSolidRect(rect.CutTop(30), Color::Blue); }
        void OnDrawOwnerItem(CDC& dc, const CRect&, const ListCell&) override
        {
            // Paints the whole client area, but only the cell may turn red, 50 by 40 pixels. Red
            // running over would also lower the blue count.
            dc.FillSolidRect(GetClientRect(), Color::Red);
        }
        void OnDrawOwnerCtrlItem(const CRect& rect, const ListCell&) override { chart = rect; }
        CRect chart;
    } board;
    board.Create("", &Host(), 1, {0, 0, 200, 200});
    board.SetListStyle(0);
    board.SetMinLineHeight(40);
    board.SetLineCount(1);
    board.Show();
    Pump();
    EXPECT_EQ(CountPixels(board, Color::Blue), 200 * 30);
    EXPECT_EQ(CountPixels(board, Color::Red), 50 * 40);
    EXPECT_EQ(board.chart, (CRect{50, 30, 100, 70}));
}

using SelectorTest = test::UiTest;

TEST_F(SelectorTest, TypingSearchesUntilARowIsChosen)
{
    struct Searcher : CVQSelectCtrl<Order> {
        void OnChangeInput(const std::string& text) override
        {
            auto found = kOrders;
            std::erase_if(found, [&](const Order& order) { return !order.code.view().starts_with(text); });
            SetSourceData(found);
            GetSourceList().SetCursorLine(0);
        }
    } selector;
    selector.Create("", &Host(), 1, {0, 0, 700, 240});
    selector.SetHeadDef(kColumns);
    selector.Show();
    selector.GetSourceList().SetFocus();
    // "0" leaves 000001 and "09" leaves nothing; the backspace brings 000001 back for Return to
    // choose. Choosing ends the search, so the source lists three rows again.
    Type("09");
    Press(VK_BACK);
    Press(VK_RETURN);
    EXPECT_THAT(selector.GetDestineData(), ElementsAre(kOrders[1]));
    EXPECT_EQ(selector.GetSourceList().GetLineCount(), 3);
}

TEST_F(SelectorTest, ChoosesEachRowOnceAndReorders)
{
    CVQSelectCtrl<Order> selector;
    selector.Create("", &Host(), 1, {0, 0, 700, 240});
    selector.SetHeadDef(kColumns);
    selector.SetSourceData({kOrders[0], kOrders[1]});
    selector.Show();
    Pump();

    CVQSelectList& source = selector.GetSourceList();
    DoubleClick(source, source.GetItemRect(1, 1).CenterPoint());
    source.SetCheck(0, true);
    source.SetCheck(1, true);
    // Both rows are checked, but the double click has already chosen kOrders[1], so only
    // kOrders[0] is added, behind it.
    ClickText(selector, "添加");
    EXPECT_THAT(selector.GetDestineData(), ElementsAre(kOrders[1], kOrders[0]));
    // The buttons act on the row just added: it moves to the top and stays selected there, so the
    // delete takes it and not the other.
    ClickText(selector, "上移");
    EXPECT_THAT(selector.GetDestineData(), ElementsAre(kOrders[0], kOrders[1]));
    ClickText(selector, "删除");
    EXPECT_THAT(selector.GetDestineData(), ElementsAre(kOrders[1]));
}

}  // namespace
}  // namespace tt
