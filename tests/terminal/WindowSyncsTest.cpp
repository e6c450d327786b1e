// The window thread never waits for the disk: what a start, a new document, a setting or a save that the user makes by
// hand writes goes to the writer behind it, however slow the disk's syncs are.

#include "base/Files.h"
#include "base/WriteBehind.h"
#include "frameworkapi/controls/PropertyGrid.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/Document.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/api/InfoCommands.h"
#include "info/portfolio/api/PortfolioCommands.h"
#include "quotes/hub/classes/views/manager/ClassToolBar.h"
#include "support/saves/SlowSyncs.h"
#include "support/terminal/LiveTerminal.h"
#include "support/terminal/TitledWindow.h"
#include "support/ui/ServedSyncs.h"
#include "trading/baskets/basketorders/api/BasketOrders.h"

namespace tt {
namespace {

constexpr int kHongKongDesk = 1060, kSystemAlarms = 1208, kClassManager = 1100;

class WindowSyncs : public test::UiTest {
protected:
    /// From the start on: the test writes the terminal's settings itself before it.
    test::SlowSyncs syncs{std::chrono::milliseconds(200)};
    WindowSyncs() { syncs.watching = false; }

    /// What `save` synced on the window thread while it was watched: nothing. The count starts again after it.
    void SyncedNothingOnTheWindow(std::string_view save) { EXPECT_EQ(syncs.onWatchedThread.exchange(0), 0) << save; }

    /// Answers the next name box with `name`, typed over what it offers.
    void AnswerName(std::string_view name)
    {
        AnswerModal([this, name = std::string(name)](CWnd&) {
            Press('A', Modifier::Ctrl);
            Type(name);
            Press(VK_RETURN);
        });
    }

    /// The class manager's tree with a new class `name` made under "自选品种" from its menu, and chosen; none where a
    /// step fails.
    CTreeCtrl* NewOwnClass(const CVQView& classes, std::string_view name)
    {
        CTreeCtrl* tree = FindTree(classes);
        if (!tree) {
            ADD_FAILURE() << "no tree in the class manager";
            return nullptr;
        }
        const HTREEITEM own = tree->FindItem([&](HTREEITEM item) { return tree->GetItemText(item) == "自选品种"; });
        if (!own) {
            ADD_FAILURE() << "no 自选品种 in the tree";
            return nullptr;
        }
        tree->SelectItem(own);
        AnswerName(name);
        ChooseMenu("新建");
        RightClick(*tree, tree->GetItemRect(own).CenterPoint());
        if (!WaitUntil([&] { return tree->GetItemText(tree->GetSelectedItem()) == name; })) {
            ADD_FAILURE() << "chosen: " << tree->GetItemText(tree->GetSelectedItem());
            return nullptr;
        }
        return tree;
    }

    static CTreeCtrl* FindTree(const CWnd& window)
    {
        for (CWnd* child : window.GetChildren()) {
            if (auto* tree = dynamic_cast<CTreeCtrl*>(child))
                return tree;
            if (CTreeCtrl* found = FindTree(*child))
                return found;
        }
        return nullptr;
    }
};

TEST_F(WindowSyncs, AFirstStartAndNewDocumentsSyncNothingOnTheWindowThreadAndTheirFilesLand)
{
    test::LiveTerminal terminal(*this, {.plugins = test::ProgramPlugins(), .waitingPlugins = true, .beforeStart = [&] {
                                            syncs.watching = true;
                                        }});
    // The markets are set up from the server's settings once its quotes come.
    ASSERT_TRUE(terminal.Sees("000002"));
    ASSERT_TRUE(WaitUntil([] { return !GetPrivateProfileString_UserDef("Markets").empty(); }));
    EXPECT_EQ(syncs.onWatchedThread, 0) << "at the start";

    AnswerModal([&](CWnd& name) { ClickText(name, "确定"); });
    AnswerModal([&](CWnd& sheet) { ClickText(sheet, "确定"); });
    terminal.Choose({"文件", "新建(&N)", "动态报警"});
    AnswerModal([&](CWnd& name) { ClickText(name, "确定"); });
    terminal.Choose({"文件", "新建(&N)", "投资管理"});
    ASSERT_TRUE(terminal.Sees("账单明细（全部）"));
    EXPECT_EQ(syncs.onWatchedThread, 0) << "at a new document";

    // What was handed over is on disk, where the next start reads it.
    WriteBehind::Shared().Flush();
    const Path users = DataPath(GetVQKrvSystemInformation(SYSINFO_DOC_DIR));
    bool alarms = false, books = false;
    for (const Path& folder : ListFolders(users)) {
        alarms |= !ListFiles(folder, ".als").empty();
        books |= !ListFiles(folder, portfolio::kBookExtension).empty();
    }
    EXPECT_TRUE(alarms && books);
}

TEST_F(WindowSyncs, SavesThatTheUserMakesByHandSyncNothingOnTheWindowThread)
{
    test::LiveTerminal terminal(*this, {.plugins = test::ProgramPlugins(), .waitingPlugins = true});
    ASSERT_TRUE(terminal.Sees("000002"));
    WriteBehind::Shared().Flush();
    syncs.watching = true;

    // 数据修复 > 历史数据 > 保存设置: said once the settings are on disk.
    bool said = false;
    AnswerModal([&](CWnd& sheet) {
        ClickText(sheet, "历史数据");
        ClickText(sheet, "保存设置");
        said = WaitUntil([&] { return Shows(sheet, "设置已保存！"); });
        ClickText(sheet, "确定");
    });
    terminal.Choose({"文件", "数据修复..."});
    EXPECT_TRUE(said);
    SyncedNothingOnTheWindow("the data keeper's counts");

    // A diary entry written and saved.
    CVQView* diary = ActiveVQView(info::kDiaryViewId);
    ASSERT_TRUE(diary);
    ClickText(*diary, "新建");
    CWnd* editor = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (editor = test::FindTitled(*GetVQMainFrame(), "新建日志")) != nullptr; }));
    TypeFromField(*editor, "标题:", {"平安银行中报"});
    ClickText(*editor, "确   认");
    ASSERT_TRUE(WaitUntil([&] { return Shows(*diary, "平安银行中报"); }));
    SyncedNothingOnTheWindow("a diary entry");

    // A formula made from the quote list's heading, which its editor opens once it is on disk.
    const auto heading = FindText(terminal.Frame(), "名称");
    ASSERT_TRUE(heading);
    ChooseMenu("新建栏目");
    RightClick(terminal.Frame(), heading->rect.CenterPoint());
    ASSERT_TRUE(WaitUntil([] { return FileExists(DataPath("formula\\新建栏目1.txt")); }));
    SyncedNothingOnTheWindow("a new formula");

    // The Hong Kong desk's floating monitor, which keeps its securities and where the user put it.
    ASSERT_TRUE(ActiveVQView(kHongKongDesk));
    CWnd* monitor = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        monitor = test::FindTitled(*GetVQMainFrame(), "Float Stock Monitor");
        return monitor && monitor->IsWindowVisible();
    }));
    Drag(*monitor, {40, 8}, {120, 60});
    SyncedNothingOnTheWindow("the floating monitor");

    // The system alarms' settings, kept as they change.
    CVQView* alarms = ActiveVQView(kSystemAlarms);
    ASSERT_TRUE(alarms);
    ChooseMenu("属性(&R)");
    RightClick(*alarms, alarms->GetClientRect().CenterPoint());
    ASSERT_TRUE(WaitUntil([] { return GetPropertyWindowGrid() != nullptr; }));
    // The titles' font made bold: the second "加粗", below the heading's.
    PropertyGrid& look = *GetPropertyWindowGrid();
    std::vector<CRect> bold;
    for (const test::ShownText& shown : Texts(look))
        if (shown.text == "加粗")
            bold.push_back(shown.rect);
    ASSERT_GE(bold.size(), 2u);
    Click(look, bold[1].CenterPoint());
    SyncedNothingOnTheWindow("the system alarms' settings");

    // A class saved from the class manager's tree.
    CVQView* classes = ActiveVQView(kClassManager);
    ASSERT_TRUE(classes);
    CTreeCtrl* tree = NewOwnClass(*classes, "长线自选");
    ASSERT_TRUE(tree);
    SyncedNothingOnTheWindow("a new class");
    ChooseMenu("保存");
    RightClick(*tree, tree->GetItemRect(tree->GetSelectedItem()).CenterPoint());
    SyncedNothingOnTheWindow("a class");

    // 文件 > 全部保存: every document and window, said once they are on disk.
    terminal.Choose({"文件", "全部保存(&S)"});
    SyncedNothingOnTheWindow("everything saved");
    WriteBehind::Shared().Flush();
}

TEST_F(WindowSyncs, ADocumentRenamedClosedExportedOrImportedSyncsNothingOnTheWindowThreadAndItsFilesLand)
{
    test::LiveTerminal terminal(*this, {.plugins = test::ProgramPlugins(), .waitingPlugins = true});
    ASSERT_TRUE(terminal.Sees("000002"));
    WriteBehind::Shared().Flush();
    syncs.watching = true;

    // 文件 > 重命名: the current page's book moves to its new name.
    AnswerModal([&](CWnd& name) { ClickText(name, "确定"); });
    terminal.Choose({"文件", "新建(&N)", "投资管理"});
    ASSERT_TRUE(terminal.Sees("账单明细（全部）"));
    const auto books = [] { return GetVQDocuments(portfolio::kBookType); };
    ASSERT_EQ(books().size(), 1u);
    CVQDocument& book = *books().front();
    const Path named = DataPath(book.GetFullFileName());
    syncs.onWatchedThread = 0;
    AnswerName("长线组合");
    terminal.Choose({"文件", "重命名(&M)..."});
    ASSERT_EQ(book.GetFileName(), "长线组合");
    const Path renamed = DataPath(book.GetFullFileName());
    EXPECT_FALSE(FileExists(named));
    EXPECT_TRUE(FileExists(renamed));
    SyncedNothingOnTheWindow("a rename");

    // 窗口 > 关闭当前页: the book is saved as it closes.
    terminal.Choose({"窗口", "关闭当前页(&C)"});
    EXPECT_TRUE(books().empty());
    SyncedNothingOnTheWindow("a close");

    // The class manager's 导出 and 导入: a list copied out of the user's folder, and in again as a new one.
    CVQView* classes = ActiveVQView(kClassManager);
    ASSERT_TRUE(classes);
    ASSERT_TRUE(NewOwnClass(*classes, "长线自选"));
    WriteBehind::Shared().Flush();
    syncs.onWatchedThread = 0;
    const Path exported = DataRoot() / "outside" / ToUtf8("别处.scs");
    ASSERT_TRUE(CreateFolder(exported.parent_path()));
    // The buttons of the strip above the list's members, whose 导出 lies beyond the strip's end at this width.
    ClickText(*classes, "所有品种");
    const auto press = [&](UINT button) { classes->SendCommand(button); };
    AnswerName(PathText(exported));
    press(quotes::ClassToolBarCommand::Export);
    EXPECT_TRUE(FileExists(exported));
    SyncedNothingOnTheWindow("an export");
    // The chooser looks for the file on the disk itself, as a person would a moment later.
    WriteBehind::Shared().Flush();
    AnswerName(PathText(exported));
    AnswerBox(IDYES);
    press(quotes::ClassToolBarCommand::Import);
    const Path copy = DataPath(GetUserDocumentPath() + "\\别处.scs");
    EXPECT_TRUE(FileExists(copy));
    SyncedNothingOnTheWindow("an import");

    // What was handed over is on disk, where the next start reads it.
    WriteBehind::Shared().Flush();
    EXPECT_FALSE(std::filesystem::exists(named));
    EXPECT_TRUE(std::filesystem::exists(renamed));
    EXPECT_TRUE(std::filesystem::exists(exported));
    EXPECT_TRUE(std::filesystem::exists(copy));
}

TEST_F(WindowSyncs, TheBasketDesksSettingsAndANewBasketSyncNothingOnTheWindowThreadAndTheirFilesLand)
{
    test::LiveTerminal terminal(*this, {.plugins = test::ProgramPlugins(), .waitingPlugins = true});
    ASSERT_TRUE(terminal.Sees("000002"));
    CVQView* desk = ActiveVQView(trading::basketorders::kViewId);
    ASSERT_TRUE(desk);
    ASSERT_TRUE(WaitUntil([&] { return Shows(*desk, "沪深300组合"); }));
    WriteBehind::Shared().Flush();
    syncs.watching = true;

    // 设置 > 委托方式设置, confirmed.
    AnswerModal([&](CWnd& settings) { ClickText(settings, "确定"); });
    ClickText(*desk, "设置");
    SyncedNothingOnTheWindow("the trade settings");

    // + 新建组合, filled from the text template of a fresh installation.
    AnswerModal([&](CWnd& editor) {
        AnswerModal([&](CWnd& text) { ClickText(text, "导入该组合"); });
        ClickText(editor, "文本模板");
        ClickText(editor, "确认");
    });
    ClickText(*desk, "新建组合");
    ASSERT_TRUE(WaitUntil([&] { return Shows(*desk, "组合模板"); })) << "the new basket is listed";
    SyncedNothingOnTheWindow("the template and the basket");

    WriteBehind::Shared().Flush();
    const Path settings = DataPath(GetVQKrvSystemInformation(SYSINFO_USER_DIR)) / "BasketOrders" / "CombSet";
    EXPECT_TRUE(FileExists(settings / "CombTrade.Set"));
}

TEST_F(WindowSyncs, ALogoutAndTheQuitServeTheWindowThroughEverySyncAndTheSeveralAccountsStoresAreLeftWhole)
{
    test::LiveTerminal terminal(*this, {.plugins = test::ProgramPlugins(), .waitingPlugins = true});
    ASSERT_TRUE(terminal.Sees("000002"));
    // The several accounts' stores are open once their logs lie beside them.
    const Path stores[] = {DataPath("vqkvs_accountgroup.db"), DataPath("GroupAccounts\\PresetBatches.db")};
    ASSERT_TRUE(WaitUntil([&] {
        return std::ranges::all_of(stores, [](const Path& store) { return FileExists(store.native() + "-wal"); });
    }));
    WriteBehind::Shared().Flush();
    std::optional<test::ServedSyncs> served(std::in_place);
    // The first logout and the quit come once the stores are open, and the disk quiet.
    const auto quiet = [&] {
        const int synced = served->behind;
        return WaitUntil([] { return WriteBehind::Shared().Idle(); }) &&
               !WaitUntil([&] { return served->behind != synced; }, 1000);
    };
    ASSERT_TRUE(WaitUntil(quiet, 20000));

    // 切换用户 to the same user: the last documents go, and the plug-ins open their files again.
    const UserIdentity user = GetCurrentUser();
    ASSERT_TRUE(terminal.Frame().OpenUserDocument(user));
    ASSERT_TRUE(terminal.Sees("000002"));
    EXPECT_EQ(served->onWindowThread, 0) << "at the logout";
    EXPECT_EQ(served->unserved, 0) << "at the logout";
    // A login, and at once a logout and a login again, while the stores that the login opens are still opening.
    ASSERT_TRUE(terminal.Frame().OpenUserDocument(user));
    ASSERT_TRUE(terminal.Frame().OpenUserDocument(user));
    ASSERT_TRUE(terminal.Sees("000002"));
    EXPECT_EQ(served->onWindowThread, 0) << "at a logout right after the login";
    EXPECT_EQ(served->unserved, 0) << "at a logout right after the login";
    ASSERT_TRUE(WaitUntil(quiet, 20000));

    terminal.Restart([&] {
        EXPECT_GT(served->behind, 0);
        EXPECT_EQ(served->onWindowThread, 0) << "at the quit";
        EXPECT_EQ(served->unserved, 0) << "at the quit";
        served.reset();
        // Closed, each store is its file alone.
        for (const Path& store : stores)
            EXPECT_FALSE(std::filesystem::exists(store.native() + "-wal")) << PathText(store);
    });
}

}  // namespace
}  // namespace tt
