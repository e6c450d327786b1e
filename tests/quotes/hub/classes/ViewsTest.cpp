/*
 * Drives the menus, trees, dialogs, columns and marks that show classes of securities, on
 * documents made through the ClassTest fixture. Letters stand for securities, so "ac" is a list of
 * two. Direct changes to a document's info are followed by Commit before the views are asked
 * again. Menus and dialogs run to their end inside the call that opens them, so AnswerModal and
 * ChooseMenu have to set up the answer beforehand.
 */
#include "ClassTest.h"
#include "formula/api/OriginalData.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/api/CalcField.h"
#include "quotes/hub/api/OwnIndexes.h"
#include "quotes/hub/classes/views/DialogStockRemark.h"

namespace tt::quotes {
namespace {

using namespace testing;
using Views = ClassTest;

// Searches the items of this menu only, not its popups, and needs the exact text. A missing item
// throws, which fails the test at once. The reference points into the menu, which must outlive it.
const MenuItem& Item(const CMenu& menu, std::string_view text)
{
    const auto found = std::ranges::find(menu.items, text, &MenuItem::text);
    if (found == menu.items.end())
        throw std::out_of_range(std::string(text));
    return *found;
}

/// Notes the commands that reach it.
template <class Base>
struct Recorder : Base {
    // Reports every command as handled and does not pass it on to Base.
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override
    {
        commands.emplace_back(command, argument.Int());
        return true;
    }
    std::vector<std::pair<std::uint32_t, int>> commands;
};

TEST_F(Views, MenuItemsShowAddAndCreate)
{
    const ClassType list = NewList("L", "a").info.own.type;
    const int generation = GetMenuGeneration();
    // The industries are stored as 金融, 银行, 保险, 地产, so index 3 is 地产.
    const ClassType property = NewIndustries().info.classes[3].type;
    EXPECT_GT(GetMenuGeneration(), generation);

    CMenu own, adding, beside;
    // The class passed in is the current one, and its item carries the check mark.
    BuildClassMenu(own, &property, ClassMenuGroup::Own);
    const CMenu& industries = Item(own, "行业").popup;
    EXPECT_THAT(industries.items, SizeIs(2));
    EXPECT_TRUE(Item(industries, "地产").checked);
    EXPECT_EQ(RunClassMenuCommand(Item(industries, "地产").id).chosen, property);
    EXPECT_EQ(RunClassMenuCommand(Item(Item(own, "自选品种").popup, "L").id).chosen, list);
    BuildClassMenuGroup(beside, list);
    // The item that edits a list differs from the one that chooses it only by these bits in its
    // id.
    EXPECT_EQ(Item(beside, "设置 \"L\" (&S)").id, Item(beside, "L").id | kEditListBits);

    BuildSelfMenu(adding, SelfMenu::AddTo);
    // Adding changes the list but chooses no class: "a" becomes "ac".
    EXPECT_FALSE(RunClassMenuCommand(Item(adding, "L").id, Codes("c")).chosen);
    EXPECT_EQ(Shown(list), "ac");
    // With no answer set up for the dialog, no class comes back. The next run presses Enter and
    // gets a new list holding "de".
    EXPECT_FALSE(RunClassMenuCommand(Item(adding, "新建自选").id, Codes("de")).chosen);
    AnswerModal([&](CWnd&) { Press(VK_RETURN); });
    EXPECT_EQ(Shown(RunClassMenuCommand(Item(adding, "新建自选").id, Codes("de")).chosen.value()), "de");
    EXPECT_FALSE(RunClassMenuCommand(0x12FFFF).handled);
}

TEST_F(Views, LongMenusBreakIntoColumns)
{
    for (const int count : {20, 25}) {
        const auto& blocks =
            *CPimStockClass::Create(ClassKind::Block, Format("B%d", count), nullptr, [&](VQINDEX_ClassInfo& info) {
                for (int n = 1; n <= count; ++n)
                    info.AddClassTable(std::to_string(n));
            });
        CMenu menu;
        BuildClassMenuGroup(menu, blocks.info.classes[0].type);
        // The bool is compared as a number: 25 classes must give exactly one break, 20 none.
        EXPECT_EQ(std::ranges::count(menu.items, true, &MenuItem::columnBreak), count > 20);
        EXPECT_EQ(Item(menu, "19").columnBreak, count > 20);
    }
}

TEST_F(Views, TreesFollowTheDocumentsAndKeepTheirSelection)
{
    CPimStockClass& first = NewList("A", "");
    const ClassType second = NewList("B", "").info.own.type;
    CTreeCtrl tree;
    tree.Create(&Host());
    // The complement sets every option except these three, so both own lists and industries are
    // shown.
    FillClassTree(&second, tree, ~(ClassTree::NoSelfSelected | ClassTree::NoIndustries | ClassTree::WithVisited));
    const HTREEITEM selected = tree.GetSelectedItem();
    int changes = 0;
    // Set after the filling, so only later changes of the selection count.
    tree.onChange = [&] { ++changes; };

    NewIndustries();
    first.RenameVQDocument("甲");
    EXPECT_EQ(Outline(tree), "行业分类[行业[金融[银行 保险] 地产]] 自选品种[甲 B]");
    first.DeleteVQDocumentFile();
    EXPECT_THAT(Outline(tree), EndsWith("自选品种[B]"));
    // The same handle shows that the selected item was kept, not removed and inserted again.
    EXPECT_EQ(tree.GetSelectedItem(), selected);
    EXPECT_EQ(changes, 0);
    // Now the selected class itself goes, which is a change the owner must hear of.
    DelSelfSel(second);
    EXPECT_EQ(changes, 1);
}

TEST_F(Views, TheContextMenuGoesToTheManagerAndSparesBuiltInClasses)
{
    const ClassType list = NewList("L", "").info.own.type;
    CTreeCtrl tree;
    tree.Create(&Host());
    FillClassTree(&list, tree, 0);
    std::string opened;
    AnswerModal([&](CWnd& dialog) {
        opened = dialog.GetWindowText();
        ClickText(dialog, "取消");
    });
    ChooseMenu("设置品种");
    ShowClassTreeMenu(&tree);
    EXPECT_EQ(opened, "设置品种");
    EXPECT_EQ(Classes().Trees().GetClassTreeSelectItem().type, list);

    // A built-in class keeps the delete command in its menu, but disabled.
    SelectClassItem({SystemClassId(1)}, &tree);
    ShowClassTreeMenu(&tree);
    EXPECT_FALSE(LastMenu().Find(ClassTreeCommand::Delete)->enabled);
}

TEST_F(Views, TheClassDialogTakesOnlyAClass)
{
    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "基本分类");
        // 基本分类 is no class that can be chosen, so Enter must leave the dialog open.
        Press(VK_RETURN);
        EXPECT_TRUE(dialog.IsWindowVisible());
        // Set up before the click, because 新建自选 opens a second dialog from within this one.
        AnswerModal([&](CWnd&) { Press(VK_RETURN); });
        ClickText(dialog, "新建自选");
        ClickText(dialog, "确定");
    });
    EXPECT_EQ(FindClassName(SelectClassTypeDialog(nullptr, "", 0).value()), "自选品种");
    EXPECT_FALSE(SelectClassTypeDialog(nullptr, "范围", 1));
}

TEST_F(Views, TheRemarkDialogTakesLines)
{
    std::string remark;
    AnswerModal([&](CWnd& dialog) {
        Type("低估");
        // Enter starts a new line here instead of closing the dialog.
        Press(VK_RETURN);
        Type("x");
        ClickText(dialog, "确定");
    });
    EXPECT_EQ(CDialog_VQIndexStockRemark("000001 平安银行", remark).DoModal(), IDOK);
    // Leaves open whether a carriage return stands before the line feed.
    EXPECT_THAT(remark, AllOf(StartsWith("低估"), EndsWith("\nx")));
}

TEST_F(Views, TheDropDownTellsItsOwnerTheChoice)
{
    Recorder<CVQWnd> owner;
    owner.Create(&Host(), {0, 0, 300, 300});
    ASSERT_TRUE(ShowTypeLargeTree(owner.GetSafeHwnd(), 0, {0, 0, 100, 20}));
    const CWnd& tree = *owner.GetChildren().at(0);
    // This entry is no type that can be chosen, so the owner must not get kTypeChosen for it.
    ClickText(tree, "2023年");
    EXPECT_THAT(owner.commands, Not(Contains(Key(kTypeChosen))));
    ClickText(tree, "最新基本资料");
    EXPECT_THAT(owner.commands, Contains(Pair(kTypeChosen, 999999)));
    EXPECT_FALSE(tree.IsWindowVisible());
}

TEST_F(Views, ClassAndRemarkColumnsShowAndSort)
{
    CMenu menu;
    BuildClassFieldMenu(menu, 1000);
    // Without any class column the menu holds a disabled item instead.
    EXPECT_FALSE(Item(menu, "没有板块").enabled);
    const GUID id = NewIndustries().info.Id();
    CPimStockClass& list = NewList("L", "abcde");
    list.info.fields[1] = {true, "自选"};
    // Here b gets "remark2" and c gets "remark 1"; a, d and e stay without a remark.
    list.info.own.datedStocks[1].remarkKey = list.info.AddRemark("remark2");
    list.info.own.datedStocks[2].remarkKey = list.info.AddRemark("remark 1");
    list.Commit();

    BuildClassFieldMenu(menu, 1000);
    EXPECT_EQ(Item(menu, "自选").id, 1805u);
    EXPECT_FALSE(GetClassFieldDefine(3));
    EXPECT_EQ(GetClassFieldDefine(5)->field, 801);
    // For the industries, field 800 names the class on the first level and 801 the one on the
    // second. A security without a class on that level, such as d, gives no data.
    EXPECT_EQ(GetClassFieldData(Position('c'), id, 800, ListKind::Today)->name, "金融");
    EXPECT_EQ(GetClassFieldData(Position('c'), id, 801, ListKind::Today)->name, "银行");
    EXPECT_FALSE(GetClassFieldData(Position('d'), id, 801, ListKind::Today));
    EXPECT_EQ(GetRemarkFieldDefine(0)->name, "[L]");

    winInformation window{.classType = list.info.own.type};
    window.order() = {.mode = ListOrder::ByHeader, .direction = 1, .field = 801, .fieldId = id};
    EXPECT_EQ(Shown(window), "cbade");
    // The id tells whose remarks to sort by. With direction -1, a, d and e come first in list
    // order as they have none, then c with "remark 1", then b with "remark2".
    window.order() = {.mode = ListOrder::ByHeader, .direction = -1, .field = 960, .fieldId = list.info.Id()};
    EXPECT_EQ(Shown(window), "adecb");

    const SecurityKey bank{"SZ", Stock('c').code};
    // Classes of the industries come from the top level down, followed by the list.
    EXPECT_THAT(GetBelongingClasses({&bank, 1}),
                ElementsAre(testing::Field(&BelongingClass::name, "金融"),
                            testing::Field(&BelongingClass::name, "银行"), testing::Field(&BelongingClass::name, "L")));
}

TEST_F(Views, TheFirstMarkOfAKindWinsAndMarksOutliveChanges)
{
    CPimStockClass& first = NewList("A", "a");
    first.info.own.datedStocks[0].remarkKey = first.info.AddRemark("低估");
    first.Commit();
    // The types are kept by value, since the test goes on with them after Restart.
    const ClassType a = first.info.own.type, b = NewList("B", "ab").info.own.type;
    ClassSettings settings;
    settings.marks = {{.classType = a, .kind = MarkIcon, .iconIndex = 21},
                      {.classType = b, .kind = MarkIcon, .iconIndex = 0},
                      {.classType = b, .kind = MarkSubChar, .subChar = 'x', .subBackColour = 5},
                      {.classType = b, .kind = MarkTipOnly}};
    // One more than the 16 underlines that a security may show.
    settings.marks.insert(settings.marks.end(), 17, {b});
    Classes().SetSettings(settings);

    // The documents and settings must come back from storage for the marks to be found again.
    Restart();
    const SecurityMarks found = GetBlockMark(Position('a'), false);
    ASSERT_THAT(found.marks, SizeIs(2));
    EXPECT_EQ(std::pair(found.marks[0].subChar, found.marks[0].subBackColour), std::pair('x', COLORREF{5}));
    // Both A and B set an icon for a; that of A comes first in the settings and wins.
    EXPECT_EQ(found.marks[1].iconIndex, 21);
    EXPECT_FALSE(found.marks[1].icon.IsNull());
    EXPECT_THAT(found.underlines, SizeIs(16));
    EXPECT_THAT(GetBlockMarkTip(Position('a'), false), StartsWith(" => A : 低估\n => B\n"));
    EXPECT_EQ(GetBlockMarkTip(Position('c'), false), "");

    DelSelfSel(a);
    // With A gone the icon of B takes its place. Index 0 is a real icon, not a sign for none.
    EXPECT_EQ(GetBlockMark(Position('a'), false).marks.at(1).iconIndex, 0);
}

TEST_F(Views, MarksStayWhileCombinationsWithoutARecordAndClosedDocumentsGo)
{
    const ClassType marked = NewList("A", "a").info.own.type;
    ClassSettings settings;
    settings.marks = {{.classType = marked, .kind = MarkIcon, .iconIndex = 3}};
    Classes().SetSettings(settings);
    // Asks anew at each call, so the checks below see the state after each change.
    const auto marks = [] { return GetBlockMark(Position('a'), false).marks.size(); };
    ASSERT_EQ(marks(), 1u);

    CPimStockClass& combination =
        *CPimStockClass::Create(ClassKind::Combination, "组合", nullptr, [](VQINDEX_ClassInfo&) {});
    // Without its record the combination must yield an empty list and leave the marks of other
    // documents alone.
    combination.info.own.combination.reset();
    combination.Commit();
    EXPECT_EQ(Shown(combination), "");
    EXPECT_EQ(marks(), 1u);
    ASSERT_TRUE(combination.CloseVQDocument());
    EXPECT_EQ(marks(), 1u);
    ASSERT_TRUE(DelSelfSel(NewList("B", "b").info.own.type));
    EXPECT_EQ(marks(), 1u);
}

TEST_F(Views, TheWorkerComputesTheMarkedEntriesAndTellsTheList)
{
    struct Formulas : CVQResource {
        CommandValue ResourceData(const ResourceCommand& command) override
        {
            // Answers the one command for computing columns and returns 0 for any other id. The
            // result has one value for the single column, the code as a number, so c gives 3.
            const auto [id, serve] =
                formula::store::CalcColumns.Serve([](const GUID&, formula::originalData& block, const auto&) {
                    return std::vector<std::optional<double>>{ToInt(block.code)};
                });
            return command.id == id ? serve(command) : 0;
        }
    };
    RegistVQExtResource({2000, std::string(formula::store::kResourceName), "", RuntimeClassOf<Formulas>()});
    Recorder<CVQWnd> list;
    list.Create(&Host());
    const auto job = std::make_shared<VQPRICELIST_FIELDCALC>();
    job->description = {.name = "F", .columns = {{"x"}}};
    job->window = list.GetSafeHwnd();
    InitCalcField(*job, -1);
    // Comes after InitCalcField, which sets up the entries. Only c is marked, so b must stay
    // without a value.
    job->entries.at(job->EntryOf(Position('c')).value()).toCompute = true;

    CalcField(job);
    // The values are computed on a worker, so they are read only once the list has been told.
    ASSERT_TRUE(WaitUntil([&] { return !list.commands.empty(); }));
    EXPECT_EQ(job->Value(Position('c'), 0), 3);
    EXPECT_FALSE(job->Value(Position('b'), 0));
    EXPECT_FALSE(job->running);
    EXPECT_EQ(GetCalcFieldState(), nullptr);
}

}  // namespace
}  // namespace tt::quotes
