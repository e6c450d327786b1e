/*
 * Checks the store of the interface's translated texts, the editor's two lists over it and the
 * sheet that carries the texts out and back. A text enters its group when it is first asked for;
 * the group list then fills the string list, whose commands change the stored translation, and a
 * lookup returns it. The store is one for the process, so the editor's cases rebuild their group
 * before they start.
 */
#include "base/Chinese.h"
#include "base/Files.h"
#include "base/IniFile.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/framework/View.h"
#include "support/terminal/LiveTerminal.h"
#include "support/ui/UiTest.h"
#include "tools/phraseeditor/EditorView.h"
#include "tools/phraseeditor/LanguageSheet.h"

#include <gmock/gmock.h>

namespace tt::phraseeditor {
namespace {

// The store's own test and the editor's use different groups, so neither disturbs the other's
// items. 4343 appears again as text in the sheet's ID column.
constexpr int kGroup = 4242, kEditorGroup = 4343, kEditorViewId = 4444;

TEST(LanguageStore, LearnsAskedTextsAndKeepsTheirTranslationsInTheFile)
{
    RegisterVFCLanguageKeyID(kGroup, "日志", "词汇");
    // Asking for an unknown text enters it as item 1 of its group with an empty translation, and
    // an empty translation gives the text itself back.
    EXPECT_EQ(GetVFCLanguageString(kGroup, "清空日志"), "清空日志");
    CVQLanguageString& store = GetLanguageManager();
    const auto item = store.GetLanguageItem(kGroup, "清空日志", 1);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->string.empty());
    ASSERT_TRUE(store.SetLanguageItem(kGroup, "清空日志", 1, "清除"));
    EXPECT_EQ(GetVFCLanguageString(kGroup, "清空日志"), "清除");
    store.SaveLanguageFile();
    EXPECT_EQ(IniFile::LoadOrEmpty(DataPath("language\\936.ini")).GetText("日志/词汇", "清空日志"), "清除");
    // Setting the language code loads the file again, so the next check shows that the saved
    // translation survives the trip.
    SetVFCLanguageCode(kSimplifiedChinese);
    EXPECT_EQ(GetVFCLanguageString(kGroup, "清空日志"), "清除");
    ASSERT_TRUE(store.DeleteLanguageItem(kGroup, "清空日志", 1));
    EXPECT_EQ(GetVFCLanguageString(kGroup, "清空日志"), "清空日志");
    EXPECT_FALSE(store.SetLanguageItem(kGroup, "没有", 9, "x"));
}

TEST(LanguageStore, ConversionsGiveTraditionalCharactersAndNeverLengthenAText)
{
    EXPECT_EQ(ChnCode_GBtoGBK("简体中文"), "簡體中文");
    EXPECT_EQ(ChnCode_GBtoBIG5("系统日志"), "系統日志");
    // The sizes must be equal, so a conversion that shortens a text fails as well.
    for (const std::string_view text : {"", "abc", "清空日志 ok", "鑫淼犇骉", "发财后台"}) {
        EXPECT_EQ(ChnCode_GBtoGBK(text).size(), text.size()) << text;
        EXPECT_EQ(ChnCode_GBtoBIG5(text).size(), text.size()) << text;
    }
}

/// The one language store lasts as long as the process: each test starts from the group's untranslated texts.
void FreshEditorGroup()
{
    GetLanguageManager().DeleteLanguageKeyID(kEditorGroup);
    RegisterVFCLanguageKeyID(kEditorGroup, "日志", "按钮");
    // The order fixes the item numbers: 关闭 is 1 and 系统日志 is 2, in rows 0 and 1 of the string list.
    // The tests address them by these numbers.
    GetVFCLanguageString(kEditorGroup, "关闭");
    GetVFCLanguageString(kEditorGroup, "系统日志");
}

/// Puts the list's cursor on the group.
void ChooseGroup(CVQWndGroupList& groups, std::int64_t group)
{
    const auto rows = groups.Rows<GroupRow>();
    const auto found = std::ranges::find(rows, group, &GroupRow::key);
    // A fatal failure in a helper leaves only the helper: the test goes on with the cursor
    // unmoved.
    ASSERT_NE(found, rows.end());
    groups.SetCursorLine(groups.GetListRecord(static_cast<int>(found - rows.begin())));
}

class Editor : public test::UiTest {
protected:
    Editor()
    {
        FreshEditorGroup();
        strings.Create("String", &Host());
        groups.Create("Group", &Host());
        groups.Fill();
        ChooseGroup(groups, kEditorGroup);
    }

    std::vector<StringRow> Shown() { return strings.Rows<StringRow>(); }

    // Declared before the lists, which refer to it: a later change of mode reaches them at the
    // next Fill(). The string list likewise comes before the group list that fills it.
    DisplayMode mode = DisplayMode::Stored;
    CVQWndStringList strings{mode};
    CVQWndGroupList groups{mode, strings};
};

TEST_F(Editor, TheStringListFollowsTheGroupAndTheDisplayMode)
{
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Shown()[1].shownKey, "系统日志");
    mode = DisplayMode::Big5;
    groups.Fill();
    EXPECT_EQ(Shown()[1].shownKey, "系統日志");
    // Only the shown key is converted; the key by which the item is looked up stays as stored.
    EXPECT_EQ(Shown()[1].key, "系统日志");
}

TEST_F(Editor, AGroupThatNoModuleNamedGoesByItsNumber)
{
    // A section of the language file that names its group by number alone.
    constexpr int kUnnamedGroup = 4545;
    ASSERT_TRUE(IniFile::Update(DataPath("language\\936.ini"), "4545", "确定", "好"));
    SetVFCLanguageCode(kSimplifiedChinese);
    groups.Fill();
    const auto rows = groups.Rows<GroupRow>();
    const auto unnamed = std::ranges::find(rows, std::int64_t{kUnnamedGroup}, &GroupRow::key);
    ASSERT_NE(unnamed, rows.end());
    EXPECT_EQ(unnamed->groupName, "4545");
    EXPECT_EQ(unnamed->className, "");
}

TEST_F(Editor, ClearingAsksFirstAndCreatingBig5WritesTheConvertedKey)
{
    strings.SetCursorLine(1);
    strings.SendCommand(32670);
    EXPECT_EQ(GetLanguageManager().GetLanguageItem(kEditorGroup, "系统日志", 2)->string, "系統日志");
    // The answer is given ahead of the command, because the box is up while the command runs. With
    // IDNO the string stays; with IDYES the translation goes and the key remains.
    AnswerBox(IDNO);
    strings.SendCommand(32663);
    EXPECT_EQ(Shown()[1].string, "系統日志");
    AnswerBox(IDYES);
    strings.SendCommand(32663);
    EXPECT_EQ(Boxes().back().text, "Are you sure clear this string?(Y/N)");
    EXPECT_EQ(Shown()[1].string, "");
    EXPECT_EQ(Shown()[1].key, "系统日志");
}

TEST_F(Editor, EditingChangesOnlyTheString)
{
    strings.SetCursorLine(0);
    AnswerModal([this](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "关闭"));
        // Typing goes to the focused control, so the dialog has to open with the focus in the
        // string's field.
        Type("關閉");
        dynamic_cast<CVQDialog&>(dialog).Accept();
    });
    strings.SendCommand(32660);
    EXPECT_EQ(GetVFCLanguageString(kEditorGroup, "关闭"), "關閉");
}

TEST_F(Editor, ASheetOfTheTextsGivesBackTheStringsChangedInIt)
{
    sheets::SheetCells cells = LanguageSheet();
    ASSERT_FALSE(cells.empty());
    EXPECT_EQ(cells[0], (std::vector<std::string>{"Class", "Group", "ID", "OD", "Key", "String"}));
    const auto mine = std::ranges::find_if(cells, [](const auto& row) { return row[2] == "4343" && row[4] == "关闭"; });
    ASSERT_NE(mine, cells.end());
    EXPECT_EQ(*mine, (std::vector<std::string>{"日志", "按钮", "4343", "1", "关闭", ""}));
    // An index rather than the iterator, because push_back below may move the rows.
    const std::size_t closing = mine - cells.begin();

    EXPECT_EQ(TakeLanguageSheet(cells), 0) << "nothing was changed in it";
    cells[closing][5] = "關閉";
    cells.push_back({"日志", "按钮", "4343", "9", "没有的文本", "x"});
    cells.push_back({"", "", "不是数", "1", "关闭", "y"});
    // The group's number as a spreadsheet may round it: its names find it.
    cells[closing + 1] = {"日志", "按钮", "4.343E+3", "2", "系统日志", "系統日志"};
    // Of the four differing rows two count: 关闭 and 系统日志. The unknown text numbered 9 and the row
    // with neither a number nor names are passed over.
    EXPECT_EQ(TakeLanguageSheet(cells), 2);
    EXPECT_EQ(GetVFCLanguageString(kEditorGroup, "关闭"), "關閉");
    EXPECT_EQ(GetVFCLanguageString(kEditorGroup, "系统日志"), "系統日志");
    // A translator's empty cell, which the sheet leaves out, takes the translation back.
    cells[closing].resize(5);
    // 系统日志 already holds the sheet's string by now, so only the withdrawn translation counts.
    EXPECT_EQ(TakeLanguageSheet(cells), 1);
    EXPECT_EQ(GetVFCLanguageString(kEditorGroup, "关闭"), "关闭");

    EXPECT_FALSE(TakeLanguageSheet({{"代码", "名称"}, {"4343", "1"}}));
    EXPECT_FALSE(TakeLanguageSheet({}));
}

class EditorView : public test::UiTest {
protected:
    CVQFCLanguageEditFrame* Open()
    {
        FreshEditorGroup();
        LoadDockView({.id = kEditorViewId,
                      .title = "VQFC多语言编辑器",
                      .viewClass = RuntimeClassOf<CVQFCLanguageEditFrame>(),
                      .size = {850, 600}});
        // Gives null when the view is missing or of another class, so the callers assert it before
        // use.
        auto* view = dynamic_cast<CVQFCLanguageEditFrame*>(ActiveVQView(kEditorViewId));
        Pump();
        return view;
    }

    test::LiveTerminal terminal{*this, {}};
};

TEST_F(EditorView, ShowsTheTextsOfTheChosenGroupBesideTheGroups)
{
    auto* view = Open();
    ASSERT_TRUE(view);
    const CWnd &groups = view->Groups(), &strings = view->Strings();
    ASSERT_TRUE(groups.IsWindowVisible() && strings.IsWindowVisible());
    const CRect groupsRect = groups.GetRectInParent(), stringsRect = strings.GetRectInParent();
    EXPECT_GE(stringsRect.left, groupsRect.right);
    EXPECT_GT(stringsRect.Width(), groupsRect.Width()) << "the texts take most of the view";
    EXPECT_TRUE(Shows(strings, "Key"));
}

TEST_F(EditorView, TheTextsGoToASpreadsheetAndComeBackFromIt)
{
    auto* view = Open();
    ASSERT_TRUE(view);
    ASSERT_TRUE(GetLanguageManager().SetLanguageItem(kEditorGroup, "关闭", 1, "關閉"));
    const Path file = DataRoot() / "texts.xlsx";
    AnswerModal([&](CWnd&) {
        Type(PathText(file));
        Press(VK_RETURN);
    });
    AnswerBox(IDOK);
    view->SendCommand(32778);
    ASSERT_TRUE(FileExists(file));
    EXPECT_THAT(Boxes().back().text, testing::StartsWith("已将"));

    // Emptied so that the import has exactly one difference to bring back, which the message
    // counts.
    ASSERT_TRUE(GetLanguageManager().SetLanguageItem(kEditorGroup, "关闭", 1, ""));
    AnswerModal([&](CWnd&) {
        Type(PathText(file));
        Press(VK_RETURN);
    });
    AnswerBox(IDOK);
    view->SendCommand(32779);
    EXPECT_EQ(Boxes().back().text, "已从表格取得1条文本。");
    EXPECT_EQ(GetVFCLanguageString(kEditorGroup, "关闭"), "關閉");
}

/// Counts the times it is told that the interface's texts changed.
class LanguageProbe : public CVQWnd {
public:
    int told = 0;

private:
    void OnChangeLanguage() override { ++told; }
};

TEST_F(EditorView, AnEditedTextShowsInTheTerminalsWindowsAtOnce)
{
    auto* view = Open();
    ASSERT_TRUE(view);
    // Created after Open(), so changes made while the view loads are not counted; the one command
    // below must tell it exactly once.
    LanguageProbe probe;
    ASSERT_TRUE(probe.Create("", &Host()));
    ChooseGroup(view->Groups(), kEditorGroup);
    view->Strings().SetCursorLine(0);
    view->Strings().SendCommand(32670);
    EXPECT_EQ(probe.told, 1);
}

}  // namespace
}  // namespace tt::phraseeditor
