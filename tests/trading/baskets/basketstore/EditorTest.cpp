/*
 * Checks the basket editor on two levels: the draft that holds the members being edited, and the
 * window that fills this draft and stores it. Imports, typed codes and grid buttons all change the
 * draft; Save then hands the finished basket to a CombStore, and a second store on the same folder
 * shows what reached the files. A fixed lookup stands for the quote service, so which codes are
 * accepted does not depend on market data. Modal dialogs and message boxes are answered by
 * handlers that have to be set before the action that opens them.
 */
#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "support/saves/SlowSyncs.h"
#include "support/trading/LoggedTexts.h"
#include "support/ui/UiTest.h"
#include "trading/baskets/basketstore/BasketMembers.h"
#include "trading/baskets/basketstore/editor/CombEditor.h"
#include "trading/baskets/basketstore/editor/TemplateDialog.h"

namespace tt::baskets {
namespace {

/// Knows 600000, 600036 and 601318 in SH.
std::optional<KnownSecurity> Lookup(std::string_view code, std::string_view market)
{
    // Built once and shared by the calls.
    static const std::map<std::string, std::string> known{
        {"600000", "浦江银行"}, {"600036", "招远银行"}, {"601318", "平川保险"}};
    const auto found = known.find(std::string(code));
    // An empty market matches, as for a code typed without one; another market than SH makes even
    // a listed code unknown.
    if (found == known.end() || (!market.empty() && market != "SH"))
        return std::nullopt;
    return KnownSecurity{.name = found->second, .market = "SH", .memberClass = 1};
}

ImportResult Imported(int kind, std::vector<VQCOMBDETAIL> rows)
{
    return {.kind = kind, .rows = std::move(rows)};
}

// Reduces rows to their codes in order, so one comparison checks membership, order and count.
std::vector<std::string> Codes(std::span<const VQCOMBDETAIL> rows)
{
    std::vector<std::string> codes;
    for (const VQCOMBDETAIL& row : rows)
        codes.push_back(row.code.str());
    return codes;
}

std::vector<std::string> Codes(const CombDraft& draft)
{
    return Codes(draft.Rows());
}

// Rows are matched by code, and only the amount that belongs to the basket's kind is taken over.
TEST(BasketDraft, AnImportMeetsThePresentMembers)
{
    CombDraft quantities(Basket{.rows = {Member("600036", 100), Member("601318", 200)}});
    // The user has to choose because the draft has members already and the kinds agree.
    EXPECT_TRUE(quantities.ImportNeedsChoice(Imported(COMB_KIND_QUANTITY, {Member("600000", 10)})));
    // Appending puts new members first and adds to those already there.
    ASSERT_TRUE(quantities.TakeImport(Imported(COMB_KIND_QUANTITY, {Member("600000", 10), Member("600036", 50)}),
                                      ImportChoice::Append));
    EXPECT_EQ(Codes(quantities), (std::vector<std::string>{"600000", "600036", "601318"}));
    // 100 held plus 50 imported; the row is not listed twice.
    EXPECT_EQ(+quantities.Rows()[1].quantity, 150);
    EXPECT_EQ(+quantities.Head().memberCount, 3);

    Basket weighted{.rows = {Member("600036", 0, 2)}};
    weighted.head.kind = COMB_KIND_WEIGHT;
    CombDraft weights(weighted);
    // The weights add up, 2 + 3 = 5, while the imported quantity of 5 is dropped because a weight
    // basket holds no quantities.
    ASSERT_TRUE(weights.TakeImport(Imported(COMB_KIND_WEIGHT, {Member("600036", 5, 3)}), ImportChoice::Append));
    EXPECT_DOUBLE_EQ(weights.Rows()[0].weight, 5);
    EXPECT_EQ(+weights.Rows()[0].quantity, 0);

    // A cancel, another kind, or an import without rows leave everything as it was.
    EXPECT_FALSE(weights.TakeImport(Imported(COMB_KIND_WEIGHT, {Member("600000", 0, 1)}), ImportChoice::Cancel));
    // The kind is checked even for Replace, so replacing members is no way to change the kind of a
    // basket that has some.
    EXPECT_FALSE(weights.TakeImport(Imported(COMB_KIND_QUANTITY, {Member("600000", 1)}), ImportChoice::Replace));
    EXPECT_FALSE(weights.TakeImport(Imported(COMB_KIND_WEIGHT, {}), ImportChoice::Replace));
    EXPECT_EQ(Codes(weights), std::vector<std::string>{"600036"});

    // The draft's only member goes, although the import does not name it.
    ASSERT_TRUE(weights.TakeImport(Imported(COMB_KIND_WEIGHT, {Member("600000", 0, 1)}), ImportChoice::Replace));
    EXPECT_EQ(Codes(weights), std::vector<std::string>{"600000"});
}

TEST(BasketDraft, ANewBasketTakesTheImportsKindAndName)
{
    CombDraft draft(20240102, 93000);
    // Date and time are joined as date x 1,000,000 + time, so 93000 keeps its leading zero as
    // 093000.
    EXPECT_EQ(+draft.Head().id, 20240102093000);
    EXPECT_EQ(draft.Head().name, kNewBasketName);
    EXPECT_EQ(draft.Head().market, "SL");
    // Without members there is nothing to append to or replace, and a weight import is welcome in
    // a draft whose kind is still open.
    EXPECT_FALSE(draft.ImportNeedsChoice(Imported(COMB_KIND_WEIGHT, {Member("600000", 0, 1)})));
    ASSERT_TRUE(draft.TakeImport(Imported(COMB_KIND_WEIGHT, {Member("600000", 0, 1)}), ImportChoice::Replace, "篮子"));
    EXPECT_EQ(draft.Kind(), COMB_KIND_WEIGHT);
    EXPECT_EQ(draft.Head().name, "篮子");
}

TEST(BasketDraft, CodesAreHeldOnce)
{
    CombDraft draft(20240102, 93000);
    // A row index equal to the number of rows adds a row; a smaller one changes the row there.
    ASSERT_TRUE(draft.SetSecurity(0, "600000", "SH", Lookup));
    EXPECT_EQ(draft.Rows()[0].name, "浦江银行");
    ASSERT_TRUE(draft.SetSecurity(1, "600036", "SH", Lookup));
    // Refused because row 0 holds the code; row 1 keeps 600036. The next call tries the same code
    // on a new line.
    EXPECT_FALSE(draft.SetSecurity(1, "600000", "SH", Lookup));
    EXPECT_FALSE(draft.SetSecurity(2, "600000", "SH", Lookup));
    EXPECT_TRUE(draft.SetSecurity(1, "600036", "SH", Lookup));  // the code that the row holds already
    // A code that the quote service does not know does not open another line.
    EXPECT_FALSE(draft.SetSecurity(2, "999999", "SH", Lookup));
    EXPECT_EQ(Codes(draft), (std::vector<std::string>{"600000", "600036"}));
}

// A share count means nothing as a weight, nor the reverse, so both amounts start again from zero
// while the member stays.
TEST(BasketDraft, AnotherKindClearsTheAmounts)
{
    CombDraft draft(Basket{.rows = {Member("600000", 100, 3)}});
    draft.SetKind(COMB_KIND_WEIGHT);
    EXPECT_EQ(+draft.Rows()[0].quantity, 0);
    EXPECT_EQ(+draft.Rows()[0].weight, 0);
}

TEST(BasketDraft, WhatCanBeSaved)
{
    // A new draft has a name already, so the missing members are the first problem; once the name
    // is empty too, the name is reported before them.
    CombDraft draft(20240102, 93000);
    EXPECT_EQ(draft.Problem(), kNoMembersText);
    draft.SetName("");
    EXPECT_EQ(draft.Problem(), kEmptyNameText);

    // The cash member stays after the most securities that a file keeps.
    std::vector<VQCOMBDETAIL> rows{Member(kCashCode, 0, 5)};
    // 2,005 different codes, more than the limit, so that some have to be cut.
    for (int n = 0; n < 2005; ++n)
        rows.push_back(Member(Format("%06d", n), 0, 1));
    Basket given{.rows = rows};
    given.head.kind = COMB_KIND_WEIGHT;
    // The cash member was given first and comes out last, so cutting the list at its end would
    // have lost another row than it.
    const Basket saved = CombDraft(given).Finish(20240103, 100000);
    ASSERT_EQ(saved.rows.size(), static_cast<std::size_t>(kMostBasketRows));
    EXPECT_EQ(saved.rows.back().code, kCashCode);
    EXPECT_EQ(+saved.head.hasCash, 1);
    EXPECT_EQ(+saved.head.memberCount, kMostBasketRows);
    EXPECT_EQ(+saved.head.modifiedDate, 20240103);
    // The total is taken over the rows that are kept: 2,000 securities of weight 1 and cash of 5
    // make 2,005. Had the five dropped rows counted, it would be 2,010.
    EXPECT_DOUBLE_EQ(saved.rows.back().weightRatio, 5.0 / 2005);
}

TEST(BasketDraft, Summary)
{
    EXPECT_EQ(SummaryText(0, 0), "品种：0  市值：0.00万");
    // 123,456 / 10,000 = 12.3456, shown with two decimals.
    EXPECT_EQ(SummaryText(2, 123456), "品种：2  市值：12.35万");
    EXPECT_EQ(ModifiedDateText(20240105), "修改日期：2024-01-05");
    CombDraft draft(Basket{.rows = {Member("600000", 100), Member("600036", 50)}});
    const auto price = [](const VQCOMBDETAIL& row) {
        return row.code == "600000" ? std::optional(10.5) : std::nullopt;
    };
    // 100 x 10.5 = 1,050; the member without a price adds nothing and does not spoil the sum.
    EXPECT_DOUBLE_EQ(draft.MarketValue(price), 1050);
}

// Keeps one store for the whole test, while the editor on it may be opened several times.
class BasketEditorTest : public test::UiTest {
protected:
    BasketEditorTest() : m_store(COMB_TYPE_USER, DataRoot() / "user", {}) {}

    CVQDialog_CreateComb& Open()
    {
        // A second Open replaces the editor but not the store, so baskets saved before are still
        // there.
        m_editor = std::make_unique<CVQDialog_CreateComb>(m_store, Lookup);
        m_editor->ShowModeless();
        Pump();
        return *m_editor;
    }

    // The editor refers to this store, so the store is declared first and destroyed last.
    CombStore m_store;
    std::unique_ptr<CVQDialog_CreateComb> m_editor;
};

TEST_F(BasketEditorTest, AFileFillsTheEditorAndConfirmStoresIt)
{
    CVQDialog_CreateComb& editor = Open();
    const Path file = DataRoot() / PathFromText("篮子.txt");
    // Two codes that the lookup knows and one that it does not, which must be reported without
    // stopping the others.
    const std::string_view text = "600000,100,b\r\n600036,200,b\r\n123456,5,b\r\n";
    ASSERT_TRUE(ReplaceFile(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}));
    editor.ImportFromFile(file);
    ASSERT_FALSE(Boxes().empty());
    EXPECT_NE(Boxes().back().text.find("因为格式或数据有问题，有如下代码未导入成功："), std::string::npos);
    EXPECT_NE(Boxes().back().text.find("123456"), std::string::npos);
    EXPECT_EQ(Codes(editor.Draft()), (std::vector<std::string>{"600000", "600036"}));
    Pump();
    EXPECT_TRUE(Shows(editor, "品种：2  市值：0.00万"));
    EXPECT_TRUE(Shows(editor.Members(), "浦江银行"));

    // Members already there: the user is asked, and a cancel keeps them.
    AnswerBox(IDCUSTOM + 2);
    EXPECT_FALSE(editor.TakeImport(Imported(COMB_KIND_QUANTITY, {Member("601318", 5)})));
    EXPECT_EQ(Boxes().back().text, kImportQuestionText);
    AnswerBox(IDCUSTOM + 1);
    // A quantity basket refuses weights outright: the last box is the mismatch text, not the
    // question.
    EXPECT_FALSE(editor.TakeImport(Imported(COMB_KIND_WEIGHT, {Member("601318", 0, 1)})));
    EXPECT_EQ(Boxes().back().text, kKindMismatchText);
    EXPECT_EQ(editor.Draft().Rows().size(), 2u);

    ASSERT_TRUE(editor.Save());
    // The store has to finish loading before its list is compared.
    m_store.WaitLoaded();
    const auto heads = m_store.Heads();
    ASSERT_EQ(heads.size(), 1u);
    // No name was typed; it came from the imported file's name without the extension.
    EXPECT_EQ(heads[0].name, "篮子");
    // Another start reads the same basket from its file.
    CombStore again(COMB_TYPE_USER, DataRoot() / "user", {});
    again.Load();
    again.WaitLoaded();
    ASSERT_EQ(again.Heads().size(), 1u);
    EXPECT_EQ(again.Rows(heads[0].id).size(), 2u);
}

TEST_F(BasketEditorTest, TheTemplateAndABasketSyncNothingOnTheWindowThreadAndAreReadBackAtOnce)
{
    CVQDialog_CreateComb& editor = Open();
    // Created on the window thread and kept through both writes, so that a sync made there would
    // be counted.
    test::SlowSyncs syncs;
    // The text template of a fresh installation is written as it is first shown.
    AnswerModal([&](CWnd& dialog) {
        Press('A', Modifier::Ctrl);
        Type("600036 300 b");
        ClickText(dialog, "导入该组合");
    });
    ClickText(editor, "文本模板");
    ASSERT_TRUE(editor.Save());
    EXPECT_EQ(syncs.onWatchedThread, 0);

    const auto file = ReadFile(TextTemplatePath());
    ASSERT_TRUE(file);
    // The file holds the example line, not the text typed over it: that text only goes into the
    // import.
    EXPECT_NE(std::string(file->begin(), file->end()).find("600000.sh 1000 b"), std::string::npos);
    // Read straight after Save, with no wait for the disk, so a basket still on its way there must
    // be visible as well.
    CombStore again(COMB_TYPE_USER, DataRoot() / "user", {});
    again.Load();
    again.WaitLoaded();
    const auto heads = again.Heads();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].name, "组合模板");
}

TEST_F(BasketEditorTest, LogsItsUsagePointEachTimeItIsShown)
{
    const auto logged = test::CaptureLogEntries();
    const auto usages = [&] {
        // The projection compares the text alone, so other fields of an entry do not matter.
        return std::ranges::count(*logged, std::string("功能点:打开组合管理器"), &test::LoggedEntry::text);
    };
    CVQDialog_CreateComb& editor = Open();
    EXPECT_EQ(usages(), 1);
    // Hiding and showing the same window counts again: the point belongs to showing it, not to
    // making it.
    editor.ShowWindow(false);
    editor.ShowWindow();
    Pump();
    EXPECT_EQ(usages(), 2);
}

TEST_F(BasketEditorTest, TwoBasketsMadeWithinOneSecondAreBothKept)
{
    // A basket's id is made from date and time, so with the clock stopped both drafts begin with
    // 20260302100000 and the store has to tell them apart.
    Clock::Freeze({.date = 20260302, .time = 100000});
    for (int n = 0; n < 2; ++n) {
        CVQDialog_CreateComb& editor = Open();
        editor.TakeImport(Imported(COMB_KIND_QUANTITY, {Member("600000", 100)}));
        ASSERT_TRUE(editor.Save());
    }
    Clock::Reset();
    const auto heads = m_store.Heads();
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_NE(+heads[0].id, +heads[1].id);
    // The id is held as a number and as text; a changed id must reach both.
    EXPECT_EQ(heads[1].idText.view(), Format("%lld", static_cast<long long>(heads[1].id)));
}

TEST_F(BasketEditorTest, TheSheetTemplateIsWrittenUnderTheDataRootAndReadsBackAsABasket)
{
    const auto path = OpenSheetTemplate();
    ASSERT_TRUE(path);
    EXPECT_EQ(PathText(path->filename()), "VQCOMBT.xlsx");
    const auto cells = ReadSheetFile(*path);
    ASSERT_TRUE(cells);
    // The written template goes through the same import as a user's sheet, so its example rows
    // have to stay readable.
    const ImportResult rows = ImportSheetRows(*cells, Lookup);
    EXPECT_EQ(rows.kind, COMB_KIND_QUANTITY);
    // This lookup knows no Shenzhen code: 000001.SZ is listed as not found, so the example row was read.
    EXPECT_EQ(Codes(rows.rows), (std::vector<std::string>{"600000", "XCASH"}));
    EXPECT_NE(rows.failures.find("000001"), std::string::npos) << rows.failures;
}

TEST_F(BasketEditorTest, TheTextTemplateIsImportedAsTheUserChangedIt)
{
    CVQDialog_CreateComb& editor = Open();
    AnswerModal([&](CWnd& dialog) {
        EXPECT_EQ(dialog.GetWindowText(), "组合模板.txt");
        // Comment lines stay visible; the import skips them.
        EXPECT_TRUE(Shows(dialog, "//"));
        EXPECT_TRUE(Shows(dialog, "600000.sh 1000 b"));
        // Replaces the whole template text, so just the two typed lines are imported, and the
        // comment line among them is skipped.
        Press('A', Modifier::Ctrl);
        Type("//mine\r\n600036 300 b");
        ClickText(dialog, "导入该组合");
    });
    ClickText(editor, "文本模板");
    EXPECT_EQ(Codes(editor.Draft()), std::vector<std::string>{"600036"});
    EXPECT_EQ(+editor.Draft().Rows()[0].quantity, 300);
    EXPECT_EQ(editor.Draft().Head().name.view(), "组合模板");
    // The file keeps its own text.
    const auto file = ReadFile(TextTemplatePath());
    ASSERT_TRUE(file);
    EXPECT_NE(std::string(file->begin(), file->end()).find("600000.sh 1000 b"), std::string::npos);

    // "关闭" imports nothing.
    AnswerModal([&](CWnd& dialog) { ClickText(dialog, "关闭"); });
    ClickText(editor, "文本模板");
    // The member from the first import is still there, and no question was raised.
    EXPECT_EQ(Codes(editor.Draft()), std::vector<std::string>{"600036"});
}

TEST_F(BasketEditorTest, NothingIsStoredWithoutMembers)
{
    CVQDialog_CreateComb& editor = Open();
    // The refusal has to come before the store is touched, as the empty list of heads confirms.
    EXPECT_FALSE(editor.Save());
    ASSERT_FALSE(Boxes().empty());
    EXPECT_EQ(Boxes().back().text, kNoMembersText);
    EXPECT_TRUE(m_store.Heads().empty());
}

TEST_F(BasketEditorTest, EnterWalksFromCodeToQuantityToTheNextLine)
{
    CVQDialog_CreateComb& editor = Open();
    CVQList_CreateComb& grid = editor.Members();
    // Row 0 of an empty grid is the blank line after the last member; editing it is how a member
    // is added.
    grid.EditCell(0, CVQList_CreateComb::kCode);
    ASSERT_TRUE(grid.IsEditing(CVQList_CreateComb::kCode));
    Type("600000");
    Press(VK_RETURN);
    ASSERT_EQ(Codes(editor.Draft()), std::vector<std::string>{"600000"});
    ASSERT_TRUE(grid.IsEditing(CVQList_CreateComb::kQuantity));
    Type("300");
    // Enter stores the quantity and opens the code cell of the next blank line, so a list can be
    // typed without the mouse.
    Press(VK_RETURN);
    EXPECT_EQ(+editor.Draft().Rows()[0].quantity, 300);
    EXPECT_TRUE(grid.IsEditing(CVQList_CreateComb::kCode));

    // The same code on the next line is refused.
    Type("600000");
    Press(VK_RETURN);
    EXPECT_EQ(Boxes().back().text, kDuplicateCodeText);
    EXPECT_EQ(editor.Draft().Rows().size(), 1u);

    // The refused line is opened afresh, so the code typed before cannot mix with the new one.
    grid.EditCell(1, CVQList_CreateComb::kCode);
    Type("600036");
    Press(VK_RETURN);
    // Moves row 1 up by one place; the button then pressed in row 0 therefore deletes 600036, not
    // 600000.
    grid.Press(1, CVQList_CreateComb::kUp);
    EXPECT_EQ(Codes(editor.Draft()), (std::vector<std::string>{"600036", "600000"}));
    grid.Press(0, CVQList_CreateComb::kDelete);
    EXPECT_EQ(Codes(editor.Draft()), std::vector<std::string>{"600000"});
}

TEST_F(BasketEditorTest, AnAmountTakesOnlyWhatMakesANumber)
{
    CVQDialog_CreateComb& editor = Open();
    CVQList_CreateComb& grid = editor.Members();
    grid.EditCell(0, CVQList_CreateComb::kCode);
    Type("600000");
    Press(VK_RETURN);
    ASSERT_TRUE(grid.IsEditing(CVQList_CreateComb::kQuantity));
    // The letter and the last two digits are dropped one by one, and the rest is kept.
    Type("1a2.34567");
    EXPECT_EQ(grid.NumberBox().GetText(), "12.345") << "letters and a fourth decimal are refused as they are typed";
    Press(VK_RETURN);
    // Quantities are whole shares, so 12.345 is cut to 12.
    EXPECT_EQ(+editor.Draft().Rows()[0].quantity, 12);
    EXPECT_TRUE(grid.IsEditing(CVQList_CreateComb::kCode)) << "Enter walks on to the next line";
}

}  // namespace
}  // namespace tt::baskets
