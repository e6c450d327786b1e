/*
 * Drives the variety list window, its settings dialog and its stock selector over test quotes, and
 * compares the screen, the lists in memory and the list files. Tests of the window put records in
 * through a file or an insert, then read them back through the classifier and through a second
 * reader of the file, so that memory and disk are checked apart. The classifiers come from a
 * singleton, so lists are emptied before each window is created. Tests of the selector serve their
 * own class of eleven securities through two quote handlers and type into the chosen list.
 */
#include "base/Format.h"
#include "charts/analysis/api/ChartModule.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "info/landingpage/api/StartPage.h"
#include "quotes/hub/api/Quotes.h"
#include "support/trading/PaperTrading.h"
#include "support/ui/RecognisedSecurities.h"
#include "support/ui/UiTest.h"
#include "trading/core/varietykit/Classifiers.h"
#include "trading/core/varietykit/SettingDialog.h"
#include "trading/core/varietykit/VarietyList.h"
#include "trading/core/varietykit/api/VarietyKit.h"

#include <gtest/gtest.h>

namespace tt::varietykit {
namespace {

// Only code and market are given; the other fields, the row number among them, keep their
// defaults.
SVarietyKit Variety(std::string_view code, std::string_view market)
{
    return {.code = code, .market = market};
}

// Keeps the order of the list, so comparing the result checks both which varieties are there and
// where they stand. The market is not compared.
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
        quotes.Add("SZ", "000002", "万家地产", SecurityType::AShare, 8.00);
        // The previous closes fix the rises expected on screen: 10.00 against 9.50 is +5.26%, and
        // 8.00 against 8.40 is -4.76%.
        quotes.Edit("600000", [](stock_hq& quote) {
            quote[Field::PreviousClose] = 9.50;
            quote.decimals = 2;
        });
        quotes.Edit("000002", [](stock_hq& quote) { quote[Field::PreviousClose] = 8.40; });
        // The classifiers outlive a test, so what the test before left in them must go before the
        // window exists and can show it.
        for (const int key : {CLASSIFY_STOCK, CLASSIFY_FUTURES, CLASSIFY_OPTION})
            Classifier(key).SetItems({}, false);
        window.Create("", &Host(), -1, {0, 0, 1000, 400});
        window.Show(true);
        Pump();
    }

    // Returns the object that the window itself works on, not a copy. The key must be one that the
    // manager knows, since the pointer is dereferenced unchecked.
    static IClassifyMgr& Classifier(int key) { return *CClassifyMgr::GetInstance().GetClassify(key); }
    /// Writes a list file as another session would have left it.
    static void Store(int key, std::vector<SVarietyKit> records)
    {
        // Writes through a channel of its own, so the classifier's list in memory does not change
        // until SetCurIClassifyMgr loads the file.
        CVQDataChannelCtrl file(Classifier(key).FilePath());
        file.RegisterSaveDataAddress(0, records);
        // A failed assertion leaves only this function: the calling test is marked as failed but
        // runs on.
        ASSERT_TRUE(file.SaveRegistSaveData());
    }
    // Reads the file afresh instead of asking the classifier, which shows what was really saved.
    // The read's result is not checked, so callers see a failed read only through the records they
    // compare.
    static std::vector<SVarietyKit> Stored(int key)
    {
        std::vector<SVarietyKit> records;
        CVQDataChannelCtrl file(Classifier(key).FilePath());
        file.RegisterSaveDataAddress(0, records);
        file.ReadRegistSaveData();
        return records;
    }

    // Declared before the window and so destroyed after it: the quotes are still there while the
    // window goes down.
    test::TestQuotes quotes;
    CVQWnd_VarietyKit window;
};

TEST_F(VarietyWnd, ShowsTheStripAndTheListOfTheChosenKey)
{
    // The file must be in place before the key is chosen, because choosing the key is what loads
    // it.
    Store(CLASSIFY_STOCK, {Variety("600000", "SH"), Variety("000002", "SZ")});
    ASSERT_TRUE(window.SetCurIClassifyMgr(CLASSIFY_STOCK));
    StepTimers(1000);

    for (const auto* text :
         {"常用品种涨幅排行", "增加(Insert)", "删除(Delete)", "委托后自动增加", "序号", "代码", "浦江银行", "万家地产"})
        EXPECT_TRUE(Shows(window, text)) << text;
    std::vector<std::string> captions;
    for (const auto& head : window.GetList().GetHeads())
        captions.push_back(head.title);
    // The row number 序号 is drawn in the window, as checked above, but is not one of the list's
    // heads and so is missing here.
    EXPECT_EQ(captions,
              (std::vector<std::string>{"代码", "商品名称", "涨幅", "成交价", "叫买价", "叫卖价", "成交量", "现量",
                                        "量比", "换手率", "日升跌", "持仓量", "最高价", "最低价", "昨收盘"}));
    const auto rise = FindText(window, "+5.26%");
    ASSERT_TRUE(rise);
    // Colours are in the Windows order with red in the lowest byte: 0xFF is full red for the rise,
    // and 0xC000 below is green for the fall.
    EXPECT_EQ(rise->color, 0xFFu);
    const auto fall = FindText(window, "-4.76%");
    ASSERT_TRUE(fall);
    EXPECT_EQ(fall->color, 0xC000u);
    EXPECT_TRUE(Shows(window, "10.00"));
    EXPECT_TRUE(CutTexts(window).empty());
}

TEST_F(VarietyWnd, PastedSecuritiesFollowTheChosenOnesOnce)
{
    // The information module's dialog, answered with what the user ticked: 600000, which is chosen, and 000002.
    VQStockCode_Packet ticked[2];
    ticked[0].code = "600000";
    ticked[0].market = "SH";
    ticked[1].code = "000002";
    ticked[1].market = "SZ";
    // The answer is set before the dialog opens, since the paste button asks for it while the
    // modal loop runs.
    test::AnswerRecognisedSecurities(ticked);
    CVQDlg_SettingClass dialog({Variety("600000", "SH")});
    std::vector<SVarietyKit> chosen;
    // DoModal returns only once the dialog is closed, so the clicks are handed over beforehand and
    // run inside it. The chosen list is read before 取消 closes the dialog.
    AnswerModal([&](CWnd& shown) {
        ClickText(shown, "粘贴(P)");
        Pump();
        chosen = dialog.Selector().GetTargetItems();
        ClickText(shown, "取消");
    });
    dialog.DoModal(&Host());
    // 600000 was chosen already and keeps its single place; only 000002 is appended.
    EXPECT_EQ(Codes(chosen), (std::vector<std::string>{"600000", "000002"}));
}

TEST_F(VarietyWnd, LoadingKeepsWhatTheQuotesDoNotKnowYet)
{
    Store(CLASSIFY_STOCK, {Variety("600000", "SH"), Variety("688999", "SH")});
    ASSERT_TRUE(window.SetCurIClassifyMgr(CLASSIFY_STOCK));
    // 688999 has no quote yet, so the list in memory leaves it out while the file still holds it.
    // Saving only what memory shows would lose it.
    EXPECT_EQ(Codes(Classifier(CLASSIFY_STOCK).GetItems()), std::vector<std::string>{"600000"});
    EXPECT_EQ(Codes(Stored(CLASSIFY_STOCK)), (std::vector<std::string>{"600000", "688999"}));

    // Once the code is listed it shows; a change the user makes keeps it.
    quotes.Add("SH", "688999", "晚到科技", SecurityType::AShare, 30);
    StepTimers(1000);
    EXPECT_TRUE(Shows(window, "晚到科技"));
    // The type is turned into an index future's before the next save, so the insert below must
    // keep 688999 in the file even when its type is not a share's.
    quotes.Edit("688999", [](stock_hq& quote) { quote.type = SecurityType::IndexFuture; });
    // InsertClassItem takes an address and a count, so a single variety is passed as an array of
    // one.
    const SVarietyKit added = Variety("000002", "SZ");
    ASSERT_TRUE(window.InsertClassItem(&added, 1));
    EXPECT_EQ(Codes(Stored(CLASSIFY_STOCK)), (std::vector<std::string>{"600000", "688999", "000002"}));
}

TEST_F(VarietyWnd, ADocumentOfAnotherDataRootWithoutAListShowsNoneOfTheUserBefore)
{
    Store(CLASSIFY_STOCK, {Variety("600000", "SH")});
    ASSERT_TRUE(window.SetCurIClassifyMgr(CLASSIFY_STOCK));
    StepTimers(1000);
    ASSERT_TRUE(Shows(window, "浦江银行"));

    // The old root is kept so that it can be restored. The checks made under the second root are
    // all EXPECTs, which do not leave the test, so a failure there cannot leave the root changed.
    const Path first = DataRoot();
    SetDataRoot(first / "second");
    // No list was stored below this root, so the call reports false, yet it must still empty the
    // list loaded from the first root.
    EXPECT_FALSE(window.SetCurIClassifyMgr(CLASSIFY_STOCK));
    StepTimers(1000);
    EXPECT_TRUE(Classifier(CLASSIFY_STOCK).GetItems().empty());
    EXPECT_FALSE(Shows(window, "浦江银行"));

    SetDataRoot(first);
    // Going back loads 600000 again, which also proves that emptying the list under the second
    // root did not overwrite the first root's file.
    ASSERT_TRUE(window.SetCurIClassifyMgr(CLASSIFY_STOCK));
    EXPECT_EQ(Codes(Classifier(CLASSIFY_STOCK).GetItems()), std::vector<std::string>{"600000"});
}

TEST_F(VarietyWnd, AListAcceptsOnlyItsOwnTypes)
{
    window.SetCurIClassifyMgr(CLASSIFY_FUTURES);
    // A share, a future and a code without a quote: only the future fits this list.
    const SVarietyKit offered[] = {Variety("600000", "SH"), Variety("IF2603", "CF"), Variety("NOSUCH", "CF")};
    // True although two of the three are refused: the result does not tell that every variety was
    // taken.
    ASSERT_TRUE(window.InsertClassItem(offered, 3));
    EXPECT_EQ(Codes(Classifier(CLASSIFY_FUTURES).GetItems()), std::vector<std::string>{"IF2603"});
    EXPECT_EQ(Codes(Stored(CLASSIFY_FUTURES)), std::vector<std::string>{"IF2603"});
}

TEST_F(VarietyWnd, AutoAddFollowsTheCheckBox)
{
    window.SetCurIClassifyMgr(CLASSIFY_STOCK);
    // Each call below passes a count of 1, so only the first entry is offered.
    const SVarietyKit added[] = {Variety("600000", "SH"), Variety("600000", "SH")};
    // The box starts ticked, so this first click turns automatic adding off, and the insert must
    // then be refused and leave the list empty.
    ClickText(window, "委托后自动增加");
    EXPECT_FALSE(window.InsertClassItem(added, 1));
    EXPECT_TRUE(Classifier(CLASSIFY_STOCK).GetItems().empty());

    ClickText(window, "委托后自动增加");
    EXPECT_TRUE(window.InsertClassItem(added, 1));
    // A code present already is not added again; two equal codes of one call both are.
    EXPECT_TRUE(window.InsertClassItem(added, 1));
    // The second insert also returned true but added nothing, so its result cannot be used to
    // count additions.
    EXPECT_EQ(Classifier(CLASSIFY_STOCK).GetItems().size(), 1u);
}

TEST_F(VarietyWnd, DeleteKeyRemovesTheCursorRowAndRenumbers)
{
    const SVarietyKit added[] = {Variety("600000", "SH"), Variety("000001", "SZ"), Variety("000002", "SZ")};
    window.SetCurIClassifyMgr(CLASSIFY_STOCK);
    window.InsertClassItem(added, 3);
    Pump();
    // The key presses below go to the window with the focus, so the list needs it first.
    window.SetListFocus();
    Press(VK_DELETE);  // nothing under the cursor yet
    EXPECT_EQ(Classifier(CLASSIFY_STOCK).GetItems().size(), 3u);

    window.GetList().SetCursorLine(0);
    ASSERT_TRUE(window.SetItemSelected("000001"));
    Press(VK_DELETE);
    const auto left = Classifier(CLASSIFY_STOCK).GetItems();
    ASSERT_EQ(Codes(left), (std::vector<std::string>{"600000", "000002"}));
    // Rows count from 1: 000002 now stands at index 1 and must carry row 2. The unary plus passes
    // a plain integer value instead of a reference to the field.
    EXPECT_EQ(+left[1].row, 2);
    EXPECT_EQ(Codes(Stored(CLASSIFY_STOCK)), (std::vector<std::string>{"600000", "000002"}));
}

TEST_F(VarietyWnd, ASortedListHandsTheVarietyOnTheLine)
{
    // 600000 is inserted first but sorts last, so code that used the line number as an index into
    // the unsorted list would hand out the wrong variety.
    const SVarietyKit added[] = {Variety("600000", "SH"), Variety("000001", "SZ"), Variety("000002", "SZ")};
    window.SetCurIClassifyMgr(CLASSIFY_STOCK);
    window.InsertClassItem(added, 3);
    auto& list = window.GetList();
    list.SortList(0, SortOrder::Ascending);  // by code: 000001, 000002, 600000
    Pump();
    list.SetCursorLine(0);
    ASSERT_NE(window.GetItemSelected(), nullptr);
    EXPECT_EQ(window.GetItemSelected()->code, "000001");
    // GetCurClassItem moves the selection by the given step and returns where it lands, so each
    // call starts from the one before: 000002, 600000, round to 000001, and one step back to
    // 600000.
    EXPECT_EQ(window.GetCurClassItem(1)->code, "000002");
    EXPECT_EQ(window.GetCurClassItem(1)->code, "600000");
    EXPECT_EQ(window.GetCurClassItem(1)->code, "000001");  // wraps
    EXPECT_EQ(window.GetCurClassItem(-1)->code, "600000");

    // The result tells whether the selection changed: true for the move from 600000, false when
    // 000002 is selected already, and false for a code that is not in the list.
    EXPECT_TRUE(window.SetItemSelected("000002"));
    EXPECT_EQ(window.GetItemSelected()->code, "000002");
    EXPECT_FALSE(window.SetItemSelected("000002"));
    EXPECT_FALSE(window.SetItemSelected("999999"));
}

/// Records what the host hears.
struct Listener : CWnd {
    LRESULT OnMessage(UINT message, WPARAM, LPARAM lParam) override
    {
        // The message carries the address of the variety in lParam. Its code is copied out at
        // once, so nothing here depends on how long that address stays valid.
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
    // Registration needs a window handle, so the listener must be created first. A second
    // registration of the same handle is refused.
    listener.CreateMessageWindow();
    EXPECT_TRUE(window.RegistObserWnd(listener.GetSafeHwnd()));
    EXPECT_FALSE(window.RegistObserWnd(listener.GetSafeHwnd()));
    Pump();

    auto& list = window.GetList();
    // The point is worked out after Pump, and used again for the later clicks on the second row.
    const CPoint second = list.GetItemRect(1).CenterPoint();
    Click(list, second);
    // The pointer stays valid although the refresh replaced the classifier's array.
    StepTimers(1000);
    // The row is selected already, so this click must not be reported, even after a refresh. The
    // three clicks therefore give two entries, 000001 and 600000.
    Click(list, second);
    Click(list, list.GetItemRect(0).CenterPoint());
    EXPECT_EQ(listener.selected, (std::vector<std::string>{"000001", "600000"}));

    EXPECT_TRUE(window.UnRegistObserWnd(listener.GetSafeHwnd()));
    // This click does change the selection, from 600000 back to 000001, but the window is no
    // longer registered and its count stays at 2.
    Click(list, second);
    EXPECT_EQ(listener.selected.size(), 2u);
}

TEST_F(VarietyWnd, ListsKeepAtMostWhatTheirFileHolds)
{
    // The codes 300000 to 302099 need quotes first, because a list takes no code that the quotes
    // do not know. The number must stay above kMostVarieties, or the limit is not tested.
    for (int number = 0; number < 2100; ++number)
        quotes.Add("SZ", Format("%06d", 300000 + number), "创业样本", SecurityType::GrowthBoard, 10);
    std::vector<SVarietyKit> many;
    for (int number = 0; number < 2100; ++number)
        many.push_back(Variety(Format("%06d", 300000 + number), "SZ"));
    window.SetCurIClassifyMgr(CLASSIFY_STOCK);
    // An insert that runs into the limit still returns true; what shows the cut is the size,
    // checked in memory and in the file.
    ASSERT_TRUE(window.InsertClassItem(many.data(), static_cast<int>(many.size())));
    EXPECT_EQ(Classifier(CLASSIFY_STOCK).GetItems().size(), kMostVarieties);
    EXPECT_EQ(Stored(CLASSIFY_STOCK).size(), kMostVarieties);
}

TEST_F(VarietyWnd, InsertOpensTheSettingsDialogAndOkReplacesTheList)
{
    const SVarietyKit added[] = {Variety("600000", "SH"), Variety("000001", "SZ")};
    window.SetCurIClassifyMgr(CLASSIFY_STOCK);
    window.InsertClassItem(added, 2);
    std::vector<std::string> shown;
    // Registered before the key press, as the dialog opens and closes within Press(VK_INSERT).
    AnswerModal([&](CWnd& dialog) {
        // Each text is kept if it is shown and left empty if not, so the comparison after the
        // dialog has closed tells which one was missing.
        shown = {Shows(dialog, "粘贴(P)") ? "粘贴(P)" : "", Shows(dialog, "000001") ? "000001" : ""};
        auto* settings = dynamic_cast<CVQDlg_SettingClass*>(&dialog);
        // Leaves only the callback, before Accept is reached.
        ASSERT_NE(settings, nullptr);
        auto& selector = settings->Selector();
        // Chooses 000001 only, and types ahead in the source list.
        selector.SetTargetFromItems(std::vector{Variety("000001", "SZ"), Variety("000002", "SZ")});
        // The search concerns the source list alone; the target list set just before must come
        // through it unchanged.
        selector.SearchStocks("N600");
        settings->Accept();
    });
    window.SetListFocus();
    Press(VK_INSERT);
    EXPECT_EQ(shown, (std::vector<std::string>{"粘贴(P)", "000001"}));
    // The target list replaces the old list as a whole: 600000 is gone, and 000002 is new.
    EXPECT_EQ(Codes(Classifier(CLASSIFY_STOCK).GetItems()), (std::vector<std::string>{"000001", "000002"}));
}

/// Keeps the index short codes of the chart module that the selector reads.
constexpr charts::IndexShortCode kIndexShortCodes[] = {{"SH", "hs300", "000300"}};

/// The selector over a class of a few securities, alone in the host.
class Selector : public test::UiTest {
protected:
    Selector()
    {
        const struct {
            std::string_view market, code, name, initials;
            std::uint32_t type;
        } listed[] = {
            {"SH", "600519", "凌云股份", "lygf", SecurityType::AShare},
            {"SZ", "002415", "宁信科技", "nxkj", SecurityType::SmallBoard},
            {"SH", "000300", "沪深300", "", SecurityType::Index},
            {"HK", "00005", "汇丰控股", "hfkg", SecurityType::AShare},
            {"HK", "00700", "腾讯控股", "txkg", SecurityType::AShare},
        };
        for (const auto& security : listed) {
            quotes.Add(security.market, security.code, security.name, security.type, 10);
            quotes.Edit(security.code, [&](stock_hq& quote) {
                quote.initials = security.initials;
                // The position is rebuilt with the Hong Kong market and the same index. This has
                // to come before m_class is filled, because the class is copied from these quotes
                // and later looked up by position.
                if (security.market == "HK") {
                    quote.market = "HK";
                    quote.position = MakePosition(Market::HK, IndexOf(quote.position));
                }
            });
        }
        // Five of the codes were added above; the rest come with the test quotes. The class holds
        // copies, so later edits of the quotes do not reach it.
        for (const std::string_view code : {"600000", "000001", "510050", "IF2603", "10000001", "10000002", "600519",
                                            "002415", "000300", "00005", "00700"})
            m_class.push_back(*quotes::GetQuoteByCode(code, ""));
        ServeTheClass();
        // The span handed out refers to a constant array of static lifetime, so it stays valid
        // after the handler has returned.
        test::ScriptedResource::Register(charts::kResourceName).handlers.insert(charts::GetIndexCodeMap.Serve([] {
            return std::span(kIndexShortCodes);
        }));
    }

    /// The securities offered after typing, by real keys with the focus on the chosen list.
    std::vector<std::string> Offered(std::string_view typed)
    {
        // Clears what the case before typed, so that the cases do not build on each other.
        selector.GetSourceList().SetInputText("");
        selector.GetDestineList().SetFocus();
        Type(typed);
        // The keys were typed into the chosen list, so the focus must have moved to the source
        // list by itself.
        EXPECT_TRUE(selector.GetSourceList().HasFocus());
        std::vector<std::string> codes;
        for (int line = 0; line < selector.GetSourceList().GetLineCount(); ++line)
            codes.push_back(selector.GetSourceList().GetItemData<SelectorRow>(line)->code.str());
        // Sorted so that the cases do not depend on display order; their expected codes must be
        // written in ascending text order.
        std::ranges::sort(codes);
        return codes;
    }

    // Kept out of the constructor because the home page test creates a window of its own after
    // setting up its answer.
    void Create()
    {
        selector.Create("", &Host(), -1, {0, 0, 560, 300});
        selector.Show(true);
        Pump();
    }

    test::TestQuotes quotes;
    CVQWndSelectStocks selector;

private:
    // The selector gets its class in two steps: the table gives positions only, and the second
    // handler fills in the quote for a position. Both read m_class and so must agree on the
    // positions.
    void ServeTheClass()
    {
        quotes.service.handlers.insert(quotes::GetPriceTable.Serve([this](winInformation&) {
            std::vector<sort_Table> table;
            for (const stock_hq& quote : m_class)
                table.push_back({.position = quote.position});
            return table;
        }));
        quotes.service.handlers.insert(quotes::FillQuoteByIndex.Serve(
            [this](StockPosition position, const winInformation*, stock_hq& quote, bool) {
                const auto found = std::ranges::find(m_class, position, &stock_hq::position);
                // An unknown position leaves the caller's quote as it is and is answered with
                // kNoPosition.
                if (found == m_class.end())
                    return kNoPosition;
                quote = *found;
                return position;
            }));
    }

    std::vector<stock_hq> m_class;
};

TEST_F(Selector, TypingAnywhereSearchesTheOfferedSecurities)
{
    Create();
    // For 000, the codes 000001, 00005 and 000300 match from their start and 600000 from its
    // fourth character. For 30 nothing matches: 000300 has it from the fourth character on, but is
    // an index and not a share.
    const struct {
        std::string_view typed;
        std::vector<std::string> offered;
    } cases[] = {
        // n and N are searched as l, both ways.
        {"N", {"002415", "600519"}},
        {"l", {"002415", "600519"}},
        {"ny", {"600519"}},
        {"NX", {"002415"}},
        // On Hong Kong also as five digits; one digit alone does not reach into other codes.
        {"5", {"00005", "510050"}},
        {"700", {"00700"}},
        {"000005", {"00005"}},
        // Two digits or more also match shares and funds from the third (SZ) or fourth (SH) character on.
        {"24", {"002415"}},
        {"000", {"000001", "00005", "000300", "600000"}},
        {"30", {}},
        // An index by its short code.
        {"hs3", {"000300"}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(Offered(test.typed), test.offered) << test.typed;

    // Backspace takes the last character away; an empty text offers the whole class again.
    Offered("245");
    // 245 becomes 24, which finds 002415 alone; two more presses empty the text, and all eleven
    // securities are back.
    Press(VK_BACK);
    EXPECT_EQ(selector.GetSourceList().GetLineCount(), 1);
    Press(VK_BACK);
    Press(VK_BACK);
    EXPECT_EQ(selector.GetSourceList().GetLineCount(), 11);
}

TEST_F(Selector, TheHomePageMayHideTheClassTree)
{
    for (const int edition : {0, 1}) {
        SCOPED_TRACE(edition);
        // Both passes register the same command, so the handler is assigned over: a plain insert
        // would keep the first pass's answer.
        test::ScriptedResource::Register(startpage::kResource)
            .handlers.insert_or_assign(startpage::RESCMD_STARTPAGE_0,
                                       startpage::GetMode
                                           .Serve([edition](int* flag, FixedText<64>*, FixedText<13>*) {
                                               *flag = edition;
                                               return startpage::kTerminalMode;
                                           })
                                           .second);
        // A new window for each pass, created once that pass's answer is in place.
        CVQWndSelectStocks another;
        another.Create("", &Host(), -1, {0, 0, 560, 300});
        another.Show(true);
        // The control must exist in both passes; edition 1 hides it but does not leave it out.
        ASSERT_NE(another.GetDlgItem(102), nullptr);
        EXPECT_EQ(another.GetDlgItem(102)->IsWindowVisible(), edition == 0);
    }
}

}  // namespace
}  // namespace tt::varietykit
