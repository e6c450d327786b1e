/*
 * Checks the window that lists a user's chosen securities, from the file of each list to the rows
 * on screen. SetCurIClassifyMgr comes first in a test: it loads the list of a key, and
 * InsertClassItem, the delete key and the settings dialog then change that list. GetItems() shows
 * what the classifier holds in memory and Stored() what its file holds, and the two may differ.
 * Quotes reach the rows with the timer, so tests step it before reading prices or names. The
 * classifiers belong to one shared manager and outlive a window.
 */
#include "base/Format.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/UiTest.h"
#include "trading/core/varietykit/Classifiers.h"
#include "trading/core/varietykit/SettingDialog.h"
#include "trading/core/varietykit/VarietyList.h"
#include "trading/core/varietykit/api/VarietyKit.h"

#include <gtest/gtest.h>

namespace tt::varietykit {
namespace {

SVarietyKit Variety(std::string_view code, std::string_view market)
{
    return {.code = code, .market = market};
}

// Keeps the order of the list, so comparing the result checks the order as well as the content.
std::vector<std::string> Codes(std::span<const SVarietyKit> varieties)
{
    std::vector<std::string> codes;
    for (const auto& variety : varieties)
        codes.push_back(variety.code.str());
    return codes;
}

/// A window hosted as a child, over the test quotes, with every list emptied first.
class VarietyWnd : public test::UiTest {
protected:
    VarietyWnd()
    {
        // 600000 stands at 10.00 after a close of 9.50, and 000002 at 8.00 after 8.40: one rise
        // and one fall for the colours.
        quotes.Add("SZ", "000002", "万家地产", SecurityType::AShare, 8.00);
        quotes.Edit("600000", [](stock_hq& quote) {
            quote[Field::PreviousClose] = 9.50;
            quote.decimals = 2;
        });
        quotes.Edit("000002", [](stock_hq& quote) { quote[Field::PreviousClose] = 8.40; });
        // The manager is shared, so without this a test would start with the lists of the one
        // before.
        for (const int key : {CLASSIFY_STOCK, CLASSIFY_FUTURES, CLASSIFY_OPTION})
            Classifier(key).SetItems({}, false);
        window.Create("", &Host(), -1, {0, 0, 1000, 400});
        window.Show(true);
        Pump();
    }

    static IClassifyMgr& Classifier(int key) { return *CClassifyMgr::GetInstance().GetClassify(key); }
    /// Writes a list file as another session would have left it.
    static void Store(int key, std::vector<SVarietyKit> records)
    {
        CVQDataChannelCtrl file(Classifier(key).FilePath());
        file.RegisterSaveDataAddress(0, records);
        ASSERT_TRUE(file.SaveRegistSaveData());
    }
    // Reads the file through a channel of its own, under the same number 0 that Store writes. The
    // vector is registered before the read because the read fills it in place.
    static std::vector<SVarietyKit> Stored(int key)
    {
        std::vector<SVarietyKit> records;
        CVQDataChannelCtrl file(Classifier(key).FilePath());
        file.RegisterSaveDataAddress(0, records);
        file.ReadRegistSaveData();
        return records;
    }

    // Declared before the window, so the quotes exist when it is made and are destroyed after it.
    test::TestQuotes quotes;
    CVQWnd_VarietyKit window;
};

TEST_F(VarietyWnd, ShowsTheStripAndTheListOfTheChosenKey)
{
    // Written before the key is chosen, since choosing it is what loads the file.
    Store(CLASSIFY_STOCK, {Variety("600000", "SH"), Variety("000002", "SZ")});
    ASSERT_TRUE(window.SetCurIClassifyMgr(CLASSIFY_STOCK));
    StepTimers(1000);

    for (const auto* text :
         {"常用品种涨幅排行", "增加(Insert)", "删除(Delete)", "委托后自动增加", "序号", "代码", "浦江银行", "万家地产"})
        EXPECT_TRUE(Shows(window, text)) << text;
    std::vector<std::string> captions;
    for (const auto& head : window.GetList().GetHeads())
        captions.push_back(head.title);
    // The line number 序号 is on screen but is not among the heads, so column 0 is 代码. The sorting
    // test relies on that.
    EXPECT_EQ(captions,
              (std::vector<std::string>{"代码", "商品名称", "涨幅", "成交价", "叫买价", "叫卖价", "成交量", "现量",
                                        "量比", "换手率", "日升跌", "持仓量", "最高价", "最低价", "昨收盘"}));
    // 10.00 / 9.50 is 1.0526, shown as +5.26%. 8.00 / 8.40 is 0.9524, shown as -4.76%.
    const auto rise = FindText(window, "+5.26%");
    ASSERT_TRUE(rise);
    // The lowest byte is red, as in a COLORREF: a rise is red and a fall, 0xC000, is green.
    EXPECT_EQ(rise->color, 0xFFu);
    const auto fall = FindText(window, "-4.76%");
    ASSERT_TRUE(fall);
    EXPECT_EQ(fall->color, 0xC000u);
    EXPECT_TRUE(Shows(window, "10.00"));
    EXPECT_TRUE(CutTexts(window).empty());
}

TEST_F(VarietyWnd, LoadingKeepsWhatTheQuotesDoNotKnowYet)
{
    // 688999 has no quote yet. It stays out of the list in memory but must not be lost from the
    // file.
    Store(CLASSIFY_STOCK, {Variety("600000", "SH"), Variety("688999", "SH")});
    ASSERT_TRUE(window.SetCurIClassifyMgr(CLASSIFY_STOCK));
    EXPECT_EQ(Codes(Classifier(CLASSIFY_STOCK).GetItems()), std::vector<std::string>{"600000"});
    EXPECT_EQ(Codes(Stored(CLASSIFY_STOCK)), (std::vector<std::string>{"600000", "688999"}));

    // Once the code is listed it shows; a change the user makes keeps it.
    quotes.Add("SH", "688999", "晚到科技", SecurityType::AShare, 30);
    StepTimers(1000);
    EXPECT_TRUE(Shows(window, "晚到科技"));
    // The code no longer has a stock's type. The save caused by the next insertion has to write it
    // all the same, in its old place.
    quotes.Edit("688999", [](stock_hq& quote) { quote.type = SecurityType::IndexFuture; });
    const SVarietyKit added = Variety("000002", "SZ");
    ASSERT_TRUE(window.InsertClassItem(&added, 1));
    EXPECT_EQ(Codes(Stored(CLASSIFY_STOCK)), (std::vector<std::string>{"600000", "688999", "000002"}));
}

TEST_F(VarietyWnd, AListAcceptsOnlyItsOwnTypes)
{
    window.SetCurIClassifyMgr(CLASSIFY_FUTURES);
    // A share, a future and a code without a quote: only the future belongs in this list. The call
    // still succeeds, as one of the three is taken.
    const SVarietyKit offered[] = {Variety("600000", "SH"), Variety("IF2603", "CF"), Variety("NOSUCH", "CF")};
    ASSERT_TRUE(window.InsertClassItem(offered, 3));
    EXPECT_EQ(Codes(Classifier(CLASSIFY_FUTURES).GetItems()), std::vector<std::string>{"IF2603"});
    EXPECT_EQ(Codes(Stored(CLASSIFY_FUTURES)), std::vector<std::string>{"IF2603"});
}

// The box starts ticked, so the first click turns adding off and the second turns it on again.
// While it is off, InsertClassItem returns false and leaves the list alone.
TEST_F(VarietyWnd, AutoAddFollowsTheCheckBox)
{
    window.SetCurIClassifyMgr(CLASSIFY_STOCK);
    // The calls below pass a count of 1, so only the first of the two equal entries is offered
    // each time.
    const SVarietyKit added[] = {Variety("600000", "SH"), Variety("600000", "SH")};
    ClickText(window, "委托后自动增加");
    EXPECT_FALSE(window.InsertClassItem(added, 1));
    EXPECT_TRUE(Classifier(CLASSIFY_STOCK).GetItems().empty());

    ClickText(window, "委托后自动增加");
    EXPECT_TRUE(window.InsertClassItem(added, 1));
    // A code present already is not added again; two equal codes of one call both are.
    EXPECT_TRUE(window.InsertClassItem(added, 1));
    // The second call returned true although it added nothing, so the size is what shows that no
    // double came in.
    EXPECT_EQ(Classifier(CLASSIFY_STOCK).GetItems().size(), 1u);
}

TEST_F(VarietyWnd, DeleteKeyRemovesTheCursorRowAndRenumbers)
{
    const SVarietyKit added[] = {Variety("600000", "SH"), Variety("000001", "SZ"), Variety("000002", "SZ")};
    window.SetCurIClassifyMgr(CLASSIFY_STOCK);
    window.InsertClassItem(added, 3);
    Pump();
    window.SetListFocus();
    Press(VK_DELETE);  // nothing under the cursor yet
    EXPECT_EQ(Classifier(CLASSIFY_STOCK).GetItems().size(), 3u);

    // Puts the cursor on 600000, so that selecting 000001 next is a real move and its true result
    // means something.
    window.GetList().SetCursorLine(0);
    ASSERT_TRUE(window.SetItemSelected("000001"));
    Press(VK_DELETE);
    const auto left = Classifier(CLASSIFY_STOCK).GetItems();
    ASSERT_EQ(Codes(left), (std::vector<std::string>{"600000", "000002"}));
    // Rows count from 1: 000002 was third and becomes 2 once 000001 is gone.
    EXPECT_EQ(left[1].row, 2);
    EXPECT_EQ(Codes(Stored(CLASSIFY_STOCK)), (std::vector<std::string>{"600000", "000002"}));
}

TEST_F(VarietyWnd, ASortedListHandsTheVarietyOnTheLine)
{
    const SVarietyKit added[] = {Variety("600000", "SH"), Variety("000001", "SZ"), Variety("000002", "SZ")};
    window.SetCurIClassifyMgr(CLASSIFY_STOCK);
    window.InsertClassItem(added, 3);
    auto& list = window.GetList();
    list.SortList(0, SortOrder::Ascending);  // by code: 000001, 000002, 600000
    Pump();
    list.SetCursorLine(0);
    ASSERT_NE(window.GetItemSelected(), nullptr);
    EXPECT_EQ(window.GetItemSelected()->code, "000001");
    // Each call moves the cursor by its argument and returns the variety it lands on, so these
    // lines depend on one another.
    EXPECT_EQ(window.GetCurClassItem(1)->code, "000002");
    EXPECT_EQ(window.GetCurClassItem(1)->code, "600000");
    EXPECT_EQ(window.GetCurClassItem(1)->code, "000001");  // wraps
    // Steps back from the first line, which wraps to the last.
    EXPECT_EQ(window.GetCurClassItem(-1)->code, "600000");

    EXPECT_TRUE(window.SetItemSelected("000002"));
    EXPECT_EQ(window.GetItemSelected()->code, "000002");
    // False also when the variety is selected already, not only when the list lacks it.
    EXPECT_FALSE(window.SetItemSelected("000002"));
    EXPECT_FALSE(window.SetItemSelected("999999"));
}

/// Records what the host hears.
struct Listener : CWnd {
    LRESULT OnMessage(UINT message, WPARAM, LPARAM lParam) override
    {
        // The code is copied out of the pointer at once, so the record does not depend on how long
        // the variety lives.
        if (message == WM_VARIETY_SELCHANGE)
            selected.push_back(reinterpret_cast<const SVarietyKit*>(lParam)->code.str());
        return 0;
    }
    std::vector<std::string> selected;
};

TEST_F(VarietyWnd, RegisteredWindowsHearOfEachNewSelection)
{
    const SVarietyKit added[] = {Variety("600000", "SH"), Variety("000001", "SZ")};
    window.SetCurIClassifyMgr(CLASSIFY_STOCK);
    window.InsertClassItem(added, 2);
    Listener listener;
    // The window needs a handle before it can be registered.
    listener.CreateMessageWindow();
    EXPECT_TRUE(window.RegistObserWnd(listener.GetSafeHwnd()));
    // The same window cannot be registered twice, which would make it hear of each selection
    // twice.
    EXPECT_FALSE(window.RegistObserWnd(listener.GetSafeHwnd()));
    Pump();

    auto& list = window.GetList();
    const CPoint second = list.GetItemRect(1).CenterPoint();
    Click(list, second);
    // The pointer stays valid although the refresh replaced the classifier's array.
    StepTimers(1000);
    // The same line again is no new selection, so the listener ends with two entries after three
    // clicks.
    Click(list, second);
    Click(list, list.GetItemRect(0).CenterPoint());
    EXPECT_EQ(listener.selected, (std::vector<std::string>{"000001", "600000"}));

    // Unregistered while the listener still exists. The click that follows is a real change, from
    // the first line to the second, so the silence is due to this call.
    EXPECT_TRUE(window.UnRegistObserWnd(listener.GetSafeHwnd()));
    Click(list, second);
    EXPECT_EQ(listener.selected.size(), 2u);
}

TEST_F(VarietyWnd, ListsKeepAtMostWhatTheirFileHolds)
{
    // The codes 300000 to 302099 need quotes first, since a list turns away a code that the quotes
    // do not know.
    for (int number = 0; number < 2100; ++number)
        quotes.Add("SZ", Format("%06d", 300000 + number), "创业样本", SecurityType::GrowthBoard, 10);
    std::vector<SVarietyKit> many;
    for (int number = 0; number < 2100; ++number)
        many.push_back(Variety(Format("%06d", 300000 + number), "SZ"));
    window.SetCurIClassifyMgr(CLASSIFY_STOCK);
    // True although the list cannot take them all: what exceeds kMostVarieties is dropped, in
    // memory and in the file alike.
    ASSERT_TRUE(window.InsertClassItem(many.data(), static_cast<int>(many.size())));
    EXPECT_EQ(Classifier(CLASSIFY_STOCK).GetItems().size(), kMostVarieties);
    EXPECT_EQ(Stored(CLASSIFY_STOCK).size(), kMostVarieties);
}

}  // namespace
}  // namespace tt::varietykit

namespace tt::varietykit {
namespace {

// An unnamed namespace opened again in the same source file is the same one, so the fixture above
// is in reach here.
TEST_F(VarietyWnd, InsertOpensTheSettingsDialogAndOkReplacesTheList)
{
    const SVarietyKit added[] = {Variety("600000", "SH"), Variety("000001", "SZ")};
    window.SetCurIClassifyMgr(CLASSIFY_STOCK);
    window.InsertClassItem(added, 2);
    std::vector<std::string> shown;
    // Set up before the key is pressed, because the dialog is modal and has to be answered while
    // it is open.
    AnswerModal([&](CWnd& dialog) {
        // Noted while the dialog exists and compared after it has closed. A missing text leaves an
        // empty entry.
        shown = {Shows(dialog, "粘贴(P)") ? "粘贴(P)" : "", Shows(dialog, "000001") ? "000001" : ""};
        auto* settings = dynamic_cast<CVQDlg_SettingClass*>(&dialog);
        ASSERT_NE(settings, nullptr);
        auto& selector = settings->Selector();
        // Chooses 000001 only, and types ahead in the source list.
        selector.SetTargetFromItems(std::vector{Variety("000001", "SZ"), Variety("000002", "SZ")});
        // Searching only moves through the source list: 600000 must not get into the chosen ones
        // by it.
        selector.SearchStocks("N600");
        settings->Accept();
    });
    window.SetListFocus();
    Press(VK_INSERT);
    EXPECT_EQ(shown, (std::vector<std::string>{"粘贴(P)", "000001"}));
    // The chosen varieties replace the list and are not merged into it: 600000 is gone and 000002
    // is new.
    EXPECT_EQ(Codes(Classifier(CLASSIFY_STOCK).GetItems()), (std::vector<std::string>{"000001", "000002"}));
}

}  // namespace
}  // namespace tt::varietykit
