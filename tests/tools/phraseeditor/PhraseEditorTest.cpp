#include "base/Chinese.h"
#include "base/IniFile.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/framework/View.h"
#include "support/terminal/LiveTerminal.h"
#include "support/ui/UiTest.h"
#include "tools/phraseeditor/EditorView.h"

namespace tt::phraseeditor {
namespace {

constexpr int kGroup = 4242, kEditorGroup = 4343, kEditorViewId = 4444;

TEST(LanguageStore, LearnsAskedTextsAndKeepsTheirTranslationsInTheFile)
{
    RegisterVFCLanguageKeyID(kGroup, "日志", "词汇");
    EXPECT_EQ(GetVFCLanguageString(kGroup, "清空日志"), "清空日志");
    CVQLanguageString& store = GetLanguageManager();
    const auto item = store.GetLanguageItem(kGroup, "清空日志", 1);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->string.empty());
    ASSERT_TRUE(store.SetLanguageItem(kGroup, "清空日志", 1, "清除"));
    EXPECT_EQ(GetVFCLanguageString(kGroup, "清空日志"), "清除");
    ASSERT_TRUE(store.SaveLanguageFile());
    EXPECT_EQ(IniFile::LoadOrEmpty(DataPath("language\\936.ini")).GetText("日志/词汇", "清空日志"), "清除");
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
    for (const std::string_view text : {"", "abc", "清空日志 ok", "鑫淼犇骉", "发财后台"}) {
        EXPECT_EQ(ChnCode_GBtoGBK(text).size(), text.size()) << text;
        EXPECT_EQ(ChnCode_GBtoBIG5(text).size(), text.size()) << text;
    }
}

class Editor : public test::UiTest {
protected:
    Editor()
    {
        // The one language store lasts as long as the process: each test starts from the group's untranslated texts.
        GetLanguageManager().DeleteLanguageKeyID(kEditorGroup);
        RegisterVFCLanguageKeyID(kEditorGroup, "日志", "按钮");
        GetVFCLanguageString(kEditorGroup, "关闭");
        GetVFCLanguageString(kEditorGroup, "系统日志");
        strings.Create("String", &Host());
        groups.Create("Group", &Host());
        groups.Fill();
        const auto rows = groups.Rows<GroupRow>();
        const auto mine = std::ranges::find(rows, std::int64_t{kEditorGroup}, &GroupRow::key);
        groups.SetCursorLine(groups.GetListRecord(static_cast<int>(mine - rows.begin())));
    }

    std::vector<StringRow> Shown() { return strings.Rows<StringRow>(); }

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
    EXPECT_EQ(Shown()[1].key, "系统日志");
}

TEST_F(Editor, ClearingAsksFirstAndCreatingBig5WritesTheConvertedKey)
{
    strings.SetCursorLine(1);
    strings.SendCommand(32670);
    EXPECT_EQ(GetLanguageManager().GetLanguageItem(kEditorGroup, "系统日志", 2)->string, "系統日志");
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
        Type("關閉");
        dynamic_cast<CVQDialog&>(dialog).Accept();
    });
    strings.SendCommand(32660);
    EXPECT_EQ(GetVFCLanguageString(kEditorGroup, "关闭"), "關閉");
}

class EditorView : public test::UiTest {
protected:
    test::LiveTerminal terminal{*this, {}};
};

TEST_F(EditorView, ShowsTheTextsOfTheChosenGroupBesideTheGroups)
{
    LoadDockView({.id = kEditorViewId,
                  .title = "VQFC多语言编辑器",
                  .viewClass = RuntimeClassOf<CVQFCLanguageEditFrame>(),
                  .size = {850, 600}});
    auto* view = dynamic_cast<CVQFCLanguageEditFrame*>(ActiveVQView(kEditorViewId));
    ASSERT_TRUE(view);
    Pump();
    const CWnd &groups = view->Groups(), &strings = view->Strings();
    ASSERT_TRUE(groups.IsWindowVisible() && strings.IsWindowVisible());
    const CRect groupsRect = groups.GetRectInParent(), stringsRect = strings.GetRectInParent();
    EXPECT_GE(stringsRect.left, groupsRect.right);
    EXPECT_GT(stringsRect.Width(), groupsRect.Width()) << "the texts take most of the view";
    EXPECT_TRUE(Shows(strings, "Key"));
}

}  // namespace
}  // namespace tt::phraseeditor
