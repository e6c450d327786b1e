/*
 * Drives the class manager's dialogs and panes with simulated clicks, keys and drags, then checks
 * the documents, settings and files behind them. A modal dialog holds up the call that opens it,
 * so a test first queues its answer with AnswerModal or AnswerBox and then makes that call; the
 * checks inside the answer run while the dialog is open. ManagerDriver adds lookups by window type
 * and caption to ClassTest, and IndexManager adds access to the manager view. Where storage
 * matters, a test calls Restart and then finds its document again by name, id or type. Securities
 * are written as letters, so "ab" stands for the stocks 000001 and 000002.
 */
#include "ClassTest.h"
#include "frameworkapi/quoteengine/History.h"
#include "info/infocenter/api/InfoCommands.h"
#include "quotes/hub/api/ClassMenus.h"
#include "quotes/hub/api/History.h"
#include "quotes/hub/classes/model/IndexCalculation.h"
#include "quotes/hub/classes/model/SampleChanges.h"
#include "quotes/hub/classes/views/blocks/BlockInfoView.h"
#include "quotes/hub/classes/views/combination/DialogSetCombination.h"
#include "quotes/hub/classes/views/indexes/DialogCalcIndex.h"
#include "quotes/hub/classes/views/indexes/DialogNewIndex.h"
#include "quotes/hub/classes/views/indexes/DialogSetHZ.h"
#include "quotes/hub/classes/views/lists/IndexList.h"
#include "quotes/hub/classes/views/manager/IndexManager.h"
#include "quotes/hub/classes/views/marks/DialogBlockMarks.h"
#include "quotes/hub/classes/views/selection/SelectStocks.h"
#include "support/ui/RecognisedSecurities.h"

namespace tt::quotes {
namespace {

using namespace testing;
using Manager = ClassTest;

/// The windows below `parent` of that type, in the order of the form.
template <class Window>
std::vector<Window*> Find(CWnd& parent, std::string_view text = {})
{
    // The search goes depth first: a match comes before the windows below it, and those come
    // before its next sibling. An empty `text` accepts any caption. Several windows may share a
    // caption, so the position in the result tells them apart.
    std::vector<Window*> found;
    for (CWnd* child : parent.GetChildren()) {
        // The cast also accepts types derived from Window. The caption has to match in full,
        // mnemonic included, so "清空" does not find a button captioned "(&K)清空".
        if (auto* window = dynamic_cast<Window*>(child); window && (text.empty() || child->GetWindowText() == text))
            found.push_back(window);
        // Descends below a match as well, so a window nested in another of the same type is found
        // too.
        const auto below = Find<Window>(*child, text);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

// Joins the names in catalogue order with a space after each, so the order can be checked in one
// comparison: the lists 乙 and A give "乙 A ", and no documents give an empty string.
std::string Names(std::int32_t kind)
{
    std::string names;
    for (const VQINDEX_ClassInfo* info : Catalogue()->DocumentsOf(kind))
        names += info->Name() + " ";
    return names;
}

// Fixture for tests that work through dialogs. Its Press for buttons would hide the inherited
// Press for keys, so the using-declaration keeps both callable.
class ManagerDriver : public Manager {
protected:
    using Manager::Press;
    // `which` counts from 0 among the buttons with the same caption, in form order. In the manager
    // dialog "↑" at 0 moves a list and "↑" at 1 moves a member. A failed ASSERT leaves this helper
    // but not the test that called it.
    void Press(CWnd& dialog, std::string_view button, int which = 0)
    {
        const auto buttons = Find<CButton>(dialog, button);
        ASSERT_GT(buttons.size(), static_cast<std::size_t>(which)) << button;
        // The click goes to the middle of the button in its own client coordinates; a button 60 by
        // 20 is clicked at (30, 10).
        const CRect area = buttons[which]->GetClientRect();
        Click(*buttons[which], {area.Width() / 2, area.Height() / 2});
    }
    // Takes the first tree in form order. at() throws when the dialog has none, so a wrong dialog
    // fails here instead of reading past the end.
    static CTreeCtrl& Tree(CWnd& dialog) { return *Find<CTreeCtrl>(dialog).at(0); }
    static CVQWndIndexList& List(CWnd& dialog) { return *Find<CVQWndIndexList>(dialog).at(0); }
    void Choose(CWnd& dialog, std::string_view list) { ClickText(Tree(dialog), list); }
};

// Follows the lists A, B and C through one session of the dialog: B moves up and is renamed, C is
// deleted, and A is the one selected on OK.
TEST_F(ManagerDriver, ListsAreOrderedRenamedAndDeletedAndOutliveARestart)
{
    NewList("A", "ab");
    NewList("B", "c");
    NewList("C", "");
    ClassType chosen;
    AnswerModal([&](CWnd& dialog) {
        EXPECT_EQ(Tree(dialog).GetItemText(Tree(dialog).GetSelectedItem()), "A");
        Choose(dialog, "B");
        EXPECT_TRUE(List(dialog).Rows<IndexListRow>().size() == 1);
        // B lies second, so the first press gives B A C and the next one has nothing left to do.
        Press(dialog, "↑");
        Press(dialog, "↑");  // already first among the lists
        // This answers the name box that 改名 opens. It is queued before that button is pressed,
        // because the press does not return until the box has closed.
        AnswerModal([&](CWnd&) {
            Type("乙");
            ::tt::test::UiDriver::Press(VK_RETURN);
        });
        Press(dialog, "改名");
        Choose(dialog, "C");
        AnswerBox(IDYES);
        Press(dialog, "删除");
        // Selecting A last separates the list that is returned from the one that is first; 乙 heads
        // the order by now.
        Choose(dialog, "A");
        ClickText(dialog, "确定");
    });
    ASSERT_TRUE(OpenSelfManager(&chosen, nullptr));
    EXPECT_EQ(FindClassName(chosen), "A");
    EXPECT_EQ(Names(ClassKind::SelfSelected), "乙 A ");
    // Deleting a list removes its file too; without that the list could come back with the next
    // start.
    EXPECT_FALSE(FileExists(UserPath("C.scs")));

    Restart();
    EXPECT_EQ(Names(ClassKind::SelfSelected), "乙 A ");
    // The renamed list still holds its member c, so renaming changes the name and leaves the
    // contents alone.
    EXPECT_EQ(Shown(*Classes().FindClassDocument("乙")), "c");
}

// Creates a list from within the dialog, with none existing before, and looks for it in the
// catalogue, in the menu and after a restart.
TEST_F(ManagerDriver, ANewListOutlivesTheDialog)
{
    AnswerModal([&](CWnd& dialog) {
        AnswerModal([&](CWnd&) {
            Type("新");
            ::tt::test::UiDriver::Press(VK_RETURN);
        });
        Press(dialog, "新建");
        // The new list becomes the selected one, which is why OK can return it without a further
        // click.
        EXPECT_EQ(Tree(dialog).GetItemText(Tree(dialog).GetSelectedItem()), "新");
        ClickText(dialog, "确定");
    });
    ClassType chosen;
    ASSERT_TRUE(OpenSelfManager(&chosen, nullptr));
    Pump();
    EXPECT_EQ(Names(ClassKind::SelfSelected), "新 ");
    CMenu menu;
    // The menu is built after the dialog has closed, so its first entry shows that the new list
    // has reached the menu as well.
    BuildSelfMenu(menu, SelfMenu::Show);
    EXPECT_EQ(menu.items.front().text, "新");
    Restart();
    EXPECT_EQ(Names(ClassKind::SelfSelected), "新 ");
}

// Moving a list changes the catalogue while the dialog is still open, as the check inside the
// answer shows. Cancelling therefore has to undo the move; leaving the dialog without saving would
// not be enough.
TEST_F(ManagerDriver, CancellingPutsTheOrderBack)
{
    NewList("A", "");
    NewList("B", "");
    AnswerModal([&](CWnd& dialog) {
        Press(dialog, "↓");
        EXPECT_EQ(Names(ClassKind::SelfSelected), "B A ");
        ClickText(dialog, "取消");
    });
    // Both arguments may be null: the caller then gets no chosen list back and offers no quote to
    // add.
    EXPECT_FALSE(OpenSelfManager(nullptr, nullptr));
    EXPECT_EQ(Names(ClassKind::SelfSelected), "A B ");
}

TEST_F(ManagerDriver, MembersAndRemarksAreEditedAndSaved)
{
    // The type is copied, not referred to, because it is used again after Restart to find the
    // document that was loaded anew.
    const ClassType type = NewList("L", "abcd").info.own.type;
    AnswerModal([&](CWnd& dialog) {
        CVQWndIndexList& list = List(dialog);
        list.SetCursorLine(1);
        Press(dialog, "↑", 1);
        EXPECT_EQ(list.GetCursorLine(), 0);
        Press(dialog, "↑", 1);  // the first stays first
        // Answers the remark editor, which opens for the row under the cursor.
        AnswerModal([&](CWnd& remark) {
            Type("低估");
            ClickText(remark, "确定");
        });
        Press(dialog, "(&E)编辑");
        EXPECT_TRUE(Shows(dialog, "低估"));
        list.SetCursorLine(3);
        AnswerBox(IDYES);
        Press(dialog, "删除", 1);
        EXPECT_THAT(Boxes().back().text, HasSubstr("000004"));
        ClickText(dialog, "确定");
    });
    OpenSelfManager(nullptr, nullptr);
    EXPECT_EQ(Shown(type), "bac");

    Restart();
    const CPimStockClass& list = *Classes().FindClassDocument(type);
    EXPECT_EQ(Shown(type), "bac");
    // A member holds a key and not the text itself; GetRemarkText resolves the key among the
    // document's remarks. Member 0 is b, so the remark has stayed with its stock through the move
    // and the restart.
    EXPECT_EQ(list.info.GetRemarkText(list.info.own.datedStocks[0].remarkKey), "低估");

    // Two buttons with different captions are pressed, and each asks its own question. After OK
    // both the members and the remarks are gone.
    AnswerModal([&](CWnd& dialog) {
        AnswerBox(IDYES);
        Press(dialog, "(&K)清空");
        AnswerBox(IDYES);
        Press(dialog, "清空");
        ClickText(dialog, "确定");
    });
    OpenSelfManager(nullptr, nullptr);
    EXPECT_EQ(Shown(type), "");
    EXPECT_THAT(list.info.remarks, IsEmpty());
}

// Opens the manager with a quote in hand. A security that is listed is added to the list on OK,
// and the title announces it; for one that is not listed the manager opens under its usual title
// and adds nothing.
TEST_F(ManagerDriver, AQuoteIsAddedWholeOnlyWhenItIsListed)
{
    const ClassType type = NewList("L", "a").info.own.type;
    // A real quote is taken for d and then copied with another code, so the two cases differ in
    // the code alone.
    stock_hq listed = GetQuoteByCode(Stock('d').code.view(), "SZ").value();
    stock_hq unknown = listed;
    unknown.code = "10000001";
    // The cases build on each other: the first turns "a" into "ad", and the second expects "ad"
    // again because nothing was added to it.
    for (const auto& [quote, title, shown] :
         {std::tuple{&listed, "将“000004 d”加入自选", "ad"}, {&unknown, "自选品种管理器", "ad"}}) {
        AnswerModal([&](CWnd& dialog) {
            EXPECT_EQ(dialog.GetWindowText(), title);
            ClickText(dialog, "确定");
        });
        ClassType chosen{};
        EXPECT_TRUE(OpenSelfManager(&chosen, quote));
        EXPECT_EQ(chosen, type);
        EXPECT_EQ(Shown(type), shown);
    }
}

// Drags from the code table into the chosen list, with a chosen from the start, and checks that no
// security is taken twice and that the order can be changed.
TEST_F(ManagerDriver, SecuritiesAreDraggedIntoTheChosenOnesOnceAndOrderedThere)
{
    CDialog_SelectStocks dialog(StocksOf(Codes("a")));
    AnswerModal([&](CWnd& shown) {
        CVQWndSelectStocks& picker = *Find<CVQWndSelectStocks>(shown).at(0);
        CVQSelectList& source = picker.GetSourceList();
        CVQSelectList& chosen = picker.GetDestineList();
        // Finds the present line of a security in the code table by its code, or gives -1 when no
        // line shows it.
        const auto lineOf = [&](char letter) {
            for (int line = 0; line < source.GetLineCount(); ++line) {
                if (source.GetItemData<SelectStockRow>(line)->code == Stock(letter).code.str())
                    return line;
            }
            return -1;
        };
        const auto drag = [&](char letter) {
            Drag(source, source.GetItemRect(lineOf(letter), 0).CenterPoint(), chosen,
                 chosen.GetListRect().CenterPoint());
        };
        drag('c');
        drag('a');  // chosen already
        drag('b');
        // Reduces the chosen securities to the last digit of each code, so a, c, b reads "132".
        const auto codes = [&] {
            std::string shownCodes;
            for (const SelectStockRow& row : picker.GetDestineData())
                shownCodes += row.code.back();
            return shownCodes;
        };
        // The dialog starts with a; c is appended, the second a is ignored, and b is appended
        // after c.
        EXPECT_EQ(codes(), "132");
        chosen.SetCursorLine(2);
        Press(shown, "上移(&U)");
        EXPECT_EQ(codes(), "123");
        // A chosen row dragged onto its own list stays where it is.
        Drag(chosen, chosen.GetItemRect(0, 0).CenterPoint(), chosen, chosen.GetListRect().CenterPoint());
        EXPECT_EQ(codes(), "123");
        ClickText(shown, "确定");
    });
    // The queued answer runs inside DoModal. The dialog object outlives the window, so Chosen can
    // still be read afterwards.
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.Chosen(), StocksOf(Codes("abc")));
}

TEST_F(ManagerDriver, ThePickerShowsALongNameWholeOnBothSides)
{
    // Six characters, as a Hong Kong warrant's name has.
    constexpr std::string_view kName = "睿洲岚信购一";
    // Gives stock a a new record with the long name, so the same security shows that name in the
    // code table and, being chosen already, in the other list.
    const std::vector<VQStockCode_Receive> codes{
        {.code = Stock('a').code, .name = std::string(kName), .previousClose = ScaledPrice(10)}};
    Engine()._CreateVQDynDataFromVQCode(Market::SZ, kToday, codes);
    CDialog_SelectStocks dialog(StocksOf(Codes("a")));
    AnswerModal([&](CWnd& shown) {
        CVQWndSelectStocks& picker = *Find<CVQWndSelectStocks>(shown).at(0);
        for (CVQSelectList* list : {&picker.GetSourceList(), &picker.GetDestineList()}) {
            const auto name = FindText(*list, kName);
            ASSERT_TRUE(name) << "the code table's and the chosen list";
            // Equality and not a partial match: a name that was cut short or ended in dots would
            // fail here.
            EXPECT_EQ(name->text, kName);
        }
        ClickText(shown, "取消");
    });
    dialog.DoModal();
}

// Offers 33 classes to one combination and expects the first 32 to be taken, in the order in which
// they were added.
TEST_F(ManagerDriver, ACombinationTakesAtMost32DistinctClasses)
{
    CPimStockClass& blocks = *CPimStockClass::Create(ClassKind::Block, "B", nullptr, [](VQINDEX_ClassInfo& info) {
        for (int n = 1; n <= 33; ++n)
            info.AddClassTable(Format("b%d", n));
    });
    // With an initialiser the combination is created at once; the short form of Create, used in
    // the next test, opens the definition dialog first.
    CPimStockClass& combination = *CPimStockClass::Create(ClassKind::Combination, "C", nullptr,
                                                          [](VQINDEX_ClassInfo& info) { info.own.combination = {}; });
    CDialog_SetCombination dialog;
    dialog.SetDefinition(combination.info.kind, combination.info.own, false);
    AnswerModal([&](CWnd& shown) {
        EXPECT_EQ(shown.GetWindowText(), "修改组合品种 - C");
        CTreeCtrl& tree = Tree(shown);
        for (const VQINDEX_ClassTable& table : blocks.info.classes) {
            SelectClassItem(table.type, &tree);
            const bool added = dialog.AddSelected();
            // The comparison is by address, so the expectation is true for b1 to b32 and false for
            // b33, the last element.
            EXPECT_EQ(added, &table != &blocks.info.classes.back()) << table.name;
        }
        EXPECT_FALSE(dialog.AddSelected());  // a member already
        ClickText(shown, "确定");
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.combination.sourceCount, 32);
    // The dialog only holds the new definition. ApplyDefinition carries it into the document,
    // after which the catalogue gives 32 sources as well.
    ApplyDefinition(combination, combination.info.own.type, dialog);
    // Sources count from 0, so index 31 is the 32nd class, b32.
    EXPECT_EQ(FindClassName(combination.info.own.combination->sources[31]), "b32");
    EXPECT_EQ(Catalogue()->FindClassDocumentInfo(combination.info.Id())->own.combination->sourceCount, 32);
}

// Create asks for the definition before the document exists. Cancelling gives a null pointer and
// leaves no document called C in the catalogue.
TEST_F(ManagerDriver, ANewCombinationIsDefinedFirstAndCancellingDropsIt)
{
    const ClassType source = NewList("A", "ab").info.own.type;
    AnswerModal([this](CWnd& shown) {
        EXPECT_EQ(shown.GetWindowText(), "新建组合品种");
        ClickText(shown, "取消");
    });
    EXPECT_EQ(CPimStockClass::Create(ClassKind::Combination, "C"), nullptr);
    const auto documents = Catalogue()->Documents();
    EXPECT_TRUE(std::ranges::none_of(documents, [](const VQINDEX_ClassInfo* info) { return info->Name() == "C"; }));

    AnswerModal([&](CWnd& shown) {
        // The cast of a reference throws if some other dialog has opened. The definition is then
        // written straight into the dialog: one source, combined as a union.
        auto& dialog = dynamic_cast<CDialog_SetCombination&>(shown);
        dialog.combination = {1, VQINDEX_CombinationSet::Union};
        dialog.combination.sources[0] = source;
        ClickText(shown, "确定");
    });
    const CPimStockClass* combination = CPimStockClass::Create(ClassKind::Combination, "C");
    ASSERT_NE(combination, nullptr);
    // The union of the single source A has exactly A's members.
    EXPECT_EQ(Shown(*combination), "ab");
}

// Create for a self-selected list opens the picker first. Cancelling leaves no list L; confirming
// creates it with the securities dragged across.
TEST_F(ManagerDriver, AListMadeFromTheMenuStartsWithThePickedSecuritiesAndCancellingDropsIt)
{
    // The day may turn while the test runs.
    const int firstDay = Clock::Today();
    AnswerModal([this](CWnd& shown) {
        EXPECT_EQ(shown.GetWindowText(), "设置品种");
        ClickText(shown, "取消");
    });
    EXPECT_EQ(CPimStockClass::Create(ClassKind::SelfSelected, "L"), nullptr);
    const auto documents = Catalogue()->Documents();
    EXPECT_TRUE(std::ranges::none_of(documents, [](const VQINDEX_ClassInfo* info) { return info->Name() == "L"; }));

    AnswerModal([&](CWnd& shown) {
        CVQWndSelectStocks& picker = *Find<CVQWndSelectStocks>(shown).at(0);
        CVQSelectList& source = picker.GetSourceList();
        // Looks through the code table for b and drags it into the chosen list. The test says
        // nothing about where b stands in the table.
        for (int line = 0; line < source.GetLineCount(); ++line) {
            if (source.GetItemData<SelectStockRow>(line)->code == Stock('b').code.str())
                Drag(source, source.GetItemRect(line, 0).CenterPoint(), picker.GetDestineList(),
                     picker.GetDestineList().GetListRect().CenterPoint());
        }
        ClickText(shown, "确定");
    });
    const CPimStockClass* list = CPimStockClass::Create(ClassKind::SelfSelected, "L");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Shown(*list), "b");
    ASSERT_EQ(list->info.own.datedStocks.size(), 1u);
    // The member is dated with the day on which it was picked. Both the day before the dialogs and
    // the present one are accepted.
    EXPECT_THAT(list->info.own.datedStocks[0].date, testing::AnyOf(firstDay, Clock::Today()));
}

// Fixture for tests on the manager view. Its Shown returns that view and hides ClassTest's Shown
// for members, so tests here that want the letters write ClassTest::Shown.
class IndexManager : public ManagerDriver {
protected:
    CVQKrvIndexManager& Shown()
    {
        auto* manager = dynamic_cast<CVQKrvIndexManager*>(FindVQView(kIndexManagerViewId));
        // EXPECT is used because gtest's ASSERT can stand only in a function returning void, and
        // this one returns a reference.
        EXPECT_TRUE(manager) << "created with the user's documents";
        m_frame->ShowWindow();
        ActiveVQView(kIndexManagerViewId);
        return *manager;
    }
    void Select(CVQKrvIndexManager& manager, const ClassType& type) { SelectClassItem(type, &manager.Tree()); }
    // Returns the first item with exactly this text. Tests use it to outline one branch of the
    // manager's tree instead of the whole of it.
    HTREEITEM Root(CVQKrvIndexManager& manager, std::string_view name)
    {
        return manager.Tree().FindItem([&](HTREEITEM item) { return manager.Tree().GetItemText(item) == name; });
    }
};

// Builds four levels of sub-classes by command, checks how they are numbered, is refused a fifth
// level, and deletes a branch with all that lies below it.
TEST_F(IndexManager, SubClassesGoFourLevelsDeepAndGoWithAllBelowThem)
{
    CPimStockClass& industries = NewIndustries();
    const GUID id = industries.info.Id();
    CVQKrvIndexManager& manager = Shown();
    const auto addBelow = [&](std::string_view parent, std::string_view name) {
        // Looked up again on each call, because the addition before has changed the list of
        // classes.
        const auto& classes = Classes().FindClassDocument(ClassType{id})->info.classes;
        const auto found = std::ranges::find(classes, parent, &VQINDEX_ClassTable::name);
        ASSERT_NE(found, classes.end()) << parent;
        Select(manager, found->type);
        AnswerModal([&](CWnd& dialog) {
            EXPECT_EQ(dialog.GetWindowText(), "新建子分类");
            // The dialog proposes 新建子类, four characters, so four backspaces empty the box before
            // the name is typed.
            for (int n = 0; n < 4; ++n)
                ::tt::test::UiDriver::Press(VK_BACK);
            Type(name);
            ClickText(dialog, "确定");
        });
        manager.OnVQProcessor(ClassTreeCommand::NewSubClass, {});
    };
    addBelow("银行", "城商行");
    addBelow("城商行", "江苏");
    addBelow("银行", "股份行");
    EXPECT_EQ(Outline(manager.Tree(), Root(manager, "行业")), "金融[银行[城商行[江苏] 股份行] 保险] 地产");
    const auto& classes = industries.info.classes;
    // The editor numbers the tree again, the top level from 2.
    EXPECT_EQ(std::ranges::find(classes, "江苏", &VQINDEX_ClassTable::name)->treeCode, 0x02010101u);
    EXPECT_EQ(std::ranges::find(classes, "股份行", &VQINDEX_ClassTable::name)->treeCode, 0x02010200u);
    // Levels count from 0, so 3 is the fourth.
    EXPECT_EQ(std::ranges::find(classes, "江苏", &VQINDEX_ClassTable::name)->level, 3);

    // Nothing lies below the fourth level.
    Select(manager, std::ranges::find(classes, "江苏", &VQINDEX_ClassTable::name)->type);
    // No dialog answer is queued here: the command has to stop at a message box. The count stays
    // at 7, the four original classes and the three added.
    manager.OnVQProcessor(ClassTreeCommand::NewSubClass, {});
    EXPECT_THAT(Boxes().back().text, HasSubstr("子分类"));
    EXPECT_THAT(classes, SizeIs(7));

    Select(manager, std::ranges::find(classes, "银行", &VQINDEX_ClassTable::name)->type);
    AnswerBox(IDYES);
    manager.OnVQProcessor(ClassTreeCommand::DeleteSubClass, {});
    // Deleting 银行 takes 城商行, 江苏 and 股份行 with it, four of the seven classes, which leaves 金融, 保险
    // and 地产.
    EXPECT_EQ(Outline(manager.Tree(), Root(manager, "行业")), "金融[保险] 地产");

    Restart();
    const VQINDEX_ClassInfo& stored = Classes().FindClassDocument(ClassType{id})->info;
    EXPECT_THAT(stored.classes, SizeIs(3));
    EXPECT_EQ(stored.classes[1].name, "保险");
}

// Moves 银行 about in the editor's own tree and checks that the manager takes over the new place,
// the numbering and the level, with the stocks unchanged.
TEST_F(IndexManager, ASubClassIsMovedInTheEditorsTreeWithAllBelowIt)
{
    CPimStockClass& industries = NewIndustries();
    const GUID id = industries.info.Id();
    CVQKrvIndexManager& manager = Shown();
    // Returns a copy of the class as it is now, so each check sees the state after the latest
    // edit.
    const auto find = [&](std::string_view name) {
        const auto& classes = Classes().FindClassDocument(ClassType{id})->info.classes;
        return *std::ranges::find(classes, name, &VQINDEX_ClassTable::name);
    };
    Select(manager, find("银行").type);
    AnswerModal([&](CWnd& dialog) {
        EXPECT_EQ(dialog.GetWindowText(), "修改子分类 - 银行");
        CTreeCtrl& tree = Tree(dialog);
        // The class being edited carries the prefix 修改==>> in this tree, and the document appears
        // at the top with its code in front of its name.
        EXPECT_EQ(Outline(tree, 0), "(hy)行业[金融[修改==>> 银行 保险] 地产]");
        Press(dialog, "▲");  // the first of its level goes before its parent
        EXPECT_EQ(Outline(tree, 0), "(hy)行业[修改==>> 银行 金融[保险] 地产]");
        Press(dialog, "▼");
        Press(dialog, "▼");  // below 金融 again, then after 保险
        EXPECT_EQ(Outline(tree, 0), "(hy)行业[金融[保险 修改==>> 银行] 地产]");
        // Moves the class out one level, to the place right after its former parent 金融.
        Press(dialog, "↖");
        ClickText(dialog, "确定");
    });
    manager.OnVQProcessor(ClassTreeCommand::ModifySubClass, {});
    EXPECT_EQ(Outline(manager.Tree(), Root(manager, "行业")), "金融[保险] 银行 地产");
    // Top-level classes are numbered from 2: 金融 has 02, so 银行, now second, gets 03 in the highest
    // byte and zeros below.
    EXPECT_EQ(find("银行").treeCode, 0x03000000u);
    EXPECT_EQ(find("银行").level, 0) << "the trees show it where it now lies";

    Restart();
    EXPECT_EQ(find("银行").treeCode, 0x03000000u);
    // Moving a class changes its place but not its members.
    EXPECT_THAT(find("银行").stocks, SizeIs(1));
}

// Starts from a block document without classes, where the tool bar has to offer the way to the
// first one.
TEST_F(IndexManager, TheFirstSubClassIsMadeFromTheClassToolBar)
{
    CPimStockClass& blocks = *CPimStockClass::Create(ClassKind::Block, "B", nullptr, {});
    const GUID id = blocks.info.Id();
    CVQKrvIndexManager& manager = Shown();
    Select(manager, blocks.info.own.type);
    // The 分类 option is searched for by its text. The loop counts records, so the result is turned
    // into a list line with GetListRecord before the cursor is set.
    int line = -1;
    for (int n = 0; n < manager.Options().GetRecordCount(); ++n) {
        if (manager.Options().GetRecordData<IndexOptionItem>(n)->text == "分类")
            line = n;
    }
    ASSERT_GE(line, 0) << "offered before there is any class below";
    manager.Options().SetCursorLine(manager.Options().GetListRecord(line));
    Pump();
    CVQToolBar& bar = manager.ClassTools().Bar();
    // A button that is not on the bar has an empty rectangle, so this confirms that the button is
    // there before it is clicked.
    ASSERT_FALSE(bar.GetButtonRect(ClassToolBarCommand::NewSubClass).IsRectEmpty());
    // No name is typed, so the class keeps the proposed one, 新建子类.
    AnswerModal([&](CWnd& dialog) {
        EXPECT_EQ(Outline(Tree(dialog), 0), "B[新建==>> 新建子类]");
        ClickText(dialog, "(&O)确定");
    });
    Click(bar, bar.GetButtonRect(ClassToolBarCommand::NewSubClass).CenterPoint());
    const VQINDEX_ClassInfo& info = Classes().FindClassDocument(ClassType{id})->info;
    ASSERT_THAT(info.classes, SizeIs(1));
    EXPECT_EQ(info.classes[0].name, "新建子类");
    // Even the only class starts at 02 in the highest byte, as the numbering of the top level does
    // elsewhere.
    EXPECT_EQ(info.classes[0].treeCode, 0x02000000u);
    EXPECT_THAT(Outline(manager.Tree(), Root(manager, "板块")), HasSubstr("B[新建子类]"));
}

// Changes the code, the columns and the base day in one dialog, and confirms that they belong to
// the document and not to the sub-class selected in the tree.
TEST_F(IndexManager, ADocumentsCodeParametersAndListColumnsAreChangedAsAWhole)
{
    CPimStockClass& industries = NewIndustries();
    const GUID id = industries.info.Id();
    CVQKrvIndexManager& manager = Shown();
    Select(manager, industries.info.classes[1].type);  // 银行: the document is changed all the same
    AnswerModal([&](CWnd& shown) {
        auto& dialog = dynamic_cast<CDialog_NewIndex&>(shown);
        EXPECT_EQ(dialog.GetWindowText(), "修改 - 行业");
        EXPECT_EQ(dialog.code, "hy");
        // One entry for each of four levels; the fourth is off at first. Switching it on and
        // naming it 末类 turns up after the restart as fields[3].
        EXPECT_THAT(dialog.levelShown, ElementsAre(1, 1, 1, 0));
        dialog.code = "HY2";
        dialog.levelShown[3] = 1;
        dialog.levelCaptions[3] = "末类";
        // One day before the earliest that is accepted. OK then raises a box naming 1993.07.01 and
        // the dialog stays open, so the same answer can correct the date and confirm again.
        dialog.settings.baseDate = 19930630;
        AnswerBox(IDOK);
        dialog.UpdateData();
        ClickText(dialog, "(&O)确定");
        EXPECT_THAT(Boxes().back().text, HasSubstr("1993.07.01")) << "too early a base day keeps it open";
        dialog.settings.baseDate = 19930701;
        dialog.UpdateData();
        ClickText(dialog, "(&O)确定");
    });
    manager.OnVQProcessor(ClassTreeCommand::Modify, {});

    Restart();
    const VQINDEX_ClassInfo& stored = Classes().FindClassDocument(ClassType{id})->info;
    EXPECT_EQ(stored.own.code, "HY2");
    EXPECT_EQ(stored.own.calcSet.baseDate, 19930701);
    EXPECT_TRUE(stored.fields[3].IsOffered());
    EXPECT_EQ(stored.fields[3].name, "末类");
    // The selected class keeps its name: the edit went to the document above it.
    EXPECT_EQ(stored.classes[1].name, "银行");
}

// Switches between the options of a list and reads what the member pane shows for each.
TEST_F(IndexManager, OptionsShowMembersRemarksAndProperties)
{
    CPimStockClass& list = NewList("L", "ab");
    // AddRemark stores the text and returns its key, which is what ties the remark to the member.
    // Commit follows once both are in place.
    list.info.own.datedStocks[0].remarkKey = list.info.AddRemark("低估");
    list.Commit();
    CVQKrvIndexManager& manager = Shown();
    Select(manager, list.info.own.type);
    EXPECT_EQ(manager.List().GetRecordCount(), 2);
    EXPECT_TRUE(Shows(manager, "低估"));
    // The options are 包含品种, 所有品种, 本类品种 and 属性.
    manager.Options().SetCursorLine(3);
    // Under 属性 the pane holds property rows and not members, hence PropertyRow as the record type;
    // the third row is the day of creation.
    ASSERT_EQ(manager.List().GetRecordCount(), 4);
    EXPECT_EQ(manager.List().GetRecordData<PropertyRow>(2)->item, "创建时间:");
    EXPECT_EQ(manager.List().GetRecordData<PropertyRow>(2)->content, "2024.03.15");
    manager.Options().SetCursorLine(2);
    // Back under 本类品种 the records are members again, and record 1 is b.
    EXPECT_EQ(manager.List().GetRecordData<IndexListRow>(1)->code, "000002");
}

// The remark pane follows the cursor of the member list. It is taken from a, which has a remark,
// to b, which has none, and back.
TEST_F(IndexManager, TheRemarkPaneEditsDeletesAndCopiesTheRemarkUnderTheCursor)
{
    CPimStockClass& list = NewList("L", "ab");
    list.info.own.datedStocks[0].remarkKey = list.info.AddRemark("低估");
    list.Commit();
    CVQKrvIndexManager& manager = Shown();
    Select(manager, list.info.own.type);
    CVQWndIndexRemark& remark = manager.Remark();
    // Clicks the middle of the button with this id on the pane's own bar.
    const auto press = [&](UINT id) { Click(remark.Bar(), remark.Bar().GetButtonRect(id).CenterPoint()); };
    EXPECT_EQ(remark.Title(), "[000001 a] 入选说明");
    EXPECT_TRUE(Shows(remark, "低估"));
    press(IndexRemarkCommand::Copy);
    EXPECT_EQ(GetTextFromSysClipboard(), "低估");

    // b has no remark, so a's text has to leave the pane; otherwise Copy or Edit could act on the
    // wrong remark.
    manager.List().SetCursorLine(1);
    EXPECT_FALSE(Shows(remark, "低估"));
    AnswerModal([&](CWnd& dialog) {
        Type("高估");
        ClickText(dialog, "确定");
    });
    press(IndexRemarkCommand::Edit);
    EXPECT_TRUE(Shows(remark, "高估"));
    EXPECT_EQ(remark.Title(), "[000002 b] 入选说明");

    manager.List().SetCursorLine(0);
    AnswerBox(IDYES);
    press(IndexRemarkCommand::Delete);
    EXPECT_FALSE(Shows(remark, "低估"));
    EXPECT_THAT(Boxes().back().text, HasSubstr("入选说明"));

    const ClassType type = list.info.own.type;
    Restart();
    const VQINDEX_ClassInfo& stored = Classes().FindClassDocument(type)->info;
    // One remark is left: deleting a's removed the text from the document and did not merely cut
    // its tie to the member.
    ASSERT_THAT(stored.remarks, SizeIs(1));
    EXPECT_EQ(stored.remarks[0].text, "高估");
}

// Sends a list out to a file and back in by two routes, the class tool bar and the file menu, and
// then offers a file that holds no list.
TEST_F(IndexManager, AListIsExportedAndImportedAgainAsANewOne)
{
    const ClassType type = NewList("L", "ab").info.own.type;
    CVQKrvIndexManager& manager = Shown();
    Select(manager, type);
    CVQToolBar& bar = manager.ClassTools().Bar();
    const auto press = [&](UINT id) { Click(bar, bar.GetButtonRect(id).CenterPoint()); };
    // Queues the answer to the file chooser; the button is pressed after this has returned. That
    // is why the path and the proposed name are captured by value: references to the parameters
    // would be gone by then.
    const auto choose = [&](const Path& file, std::string proposed = {}) {
        AnswerModal([this, file, proposed](CWnd& chooser) {
            if (!proposed.empty()) {
                EXPECT_TRUE(Shows(chooser, proposed)) << "the name proposed";
            }
            ::tt::test::UiDriver::Press('A', Modifier::Ctrl);
            // Typed over the proposed name, which Ctrl+A has just selected.
            Type(PathText(file));
            ::tt::test::UiDriver::Press(VK_RETURN);
        });
    };
    const Path exported = DataRoot() / "outside" / ToUtf8("别处.scs");
    ASSERT_TRUE(CreateFolder(exported.parent_path()));
    // The chooser proposes the list's own name.
    choose(exported, "L.scs");
    press(ClassToolBarCommand::Export);
    ASSERT_TRUE(FileExists(exported));

    // The copy has the list's id, which it gives up when the user agrees.
    choose(exported);
    // The list with this id is still there, so the import asks first. Yes gives the copy an id of
    // its own.
    AnswerBox(IDYES);
    press(ClassToolBarCommand::Import);
    EXPECT_THAT(Boxes().back().text, HasSubstr("唯一识别标志"));
    const auto lists = Catalogue()->DocumentsOf(ClassKind::SelfSelected);
    // The imported list is named after its file, 别处, and not after the list L that was exported.
    const auto imported = std::ranges::find(lists, "别处", &VQINDEX_ClassInfo::Name);
    ASSERT_NE(imported, lists.end());
    EXPECT_EQ(ClassTest::Shown((*imported)->own.type), "ab");
    EXPECT_NE((*imported)->Id(), type.id);
    // Reads the id of the item selected in the manager's tree, or an empty GUID when nothing is
    // selected, so a lost selection fails the comparison and does not crash.
    const auto selectedId = [&] {
        const ClassType* selected = manager.Tree().GetSelectedData<ClassType>();
        return selected ? selected->id : GUID{};
    };
    EXPECT_EQ(selectedId(), (*imported)->Id()) << "the manager shows what came in";

    // The file menu's import, too, leaves the manager on the new copy.
    Select(manager, type);
    AnswerBox(IDYES);
    GetZel(kClassFileGroup)->OnOpenVQKrvLQDRegistFile(exported);
    const auto again = Catalogue()->DocumentsOf(ClassKind::SelfSelected);
    ASSERT_THAT(again, SizeIs(lists.size() + 1));
    EXPECT_NE(selectedId(), type.id);
    EXPECT_NE(selectedId(), (*imported)->Id());
    // The selection is neither the original nor the first copy, yet it is in the catalogue, so it
    // has to be the copy that just came in.
    EXPECT_TRUE(std::ranges::any_of(again, [&](const VQINDEX_ClassInfo* info) { return info->Id() == selectedId(); }));

    // A file that is no list is refused, and nothing is added.
    const Path broken = DataRoot() / "outside" / ToUtf8("坏.scs");
    ASSERT_TRUE(ReplaceFile(broken, Bytes(200, 1)));
    // The wording of the refusal is not checked; the number of boxes before and after shows that
    // there was one.
    const std::size_t before = Boxes().size();
    choose(broken);
    press(ClassToolBarCommand::Import);
    EXPECT_GT(Boxes().size(), before);
    EXPECT_THAT(Catalogue()->DocumentsOf(ClassKind::SelfSelected), SizeIs(again.size()));
}

// Goes from a delivered class to an editable list and through its options, and checks which pane
// is visible and which tool buttons are offered.
TEST_F(IndexManager, TheIndexPaneTakesTheListsPlaceAndTheToolBarFollowsTheOption)
{
    CPimStockClass& list = NewList("L", "ab");
    CVQKrvIndexManager& manager = Shown();
    // Gives one sign for each id in the order passed: + when the button is on the bar, - when its
    // rectangle is empty. "++-+" means that all but Calculate are shown.
    const auto shownButtons = [&](std::initializer_list<UINT> ids) {
        std::string shown;
        for (const UINT id : ids)
            shown += manager.ClassTools().Bar().GetButtonRect(id).IsRectEmpty() ? '-' : '+';
        return shown;
    };
    // Kept in a named variable because the array behind an initializer_list lives as long as the
    // list that was initialised with it; the three checks below read it.
    const std::initializer_list<UINT> buttons = {IndexListCommand::SetStocks, IndexListCommand::DeleteRows,
                                                 CalcIndexCommand::Calculate, IndexListCommand::Copy};
    const auto delivered = Catalogue()->DocumentsOf(ClassKind::Basic);
    ASSERT_FALSE(delivered.empty());
    Select(manager, delivered[0]->own.type);
    EXPECT_EQ(shownButtons(buttons), "---+") << "nothing to edit in a delivered class";

    Select(manager, list.info.own.type);
    EXPECT_EQ(shownButtons(buttons), "++-+");
    // Remembered so that swapping the panes can be shown to leave the layout alone.
    const CRect tree = manager.Tree().GetWindowRect();
    // The options are 包含品种, 所有品种, 本类品种, 属性 and 计算指数.
    const auto visible = [](const CWnd& window) { return (window.GetStyle() & WS_VISIBLE) != 0; };
    manager.Options().SetCursorLine(4);
    EXPECT_FALSE(visible(manager.List()));
    ASSERT_TRUE(visible(manager.IndexPane()));
    EXPECT_EQ(manager.IndexPane().IndexTable().id, list.info.Id());
    EXPECT_EQ(manager.IndexPane().Title(), "L");
    // Counts black pixels in the left 40 of the title strip, which shows that the title is painted
    // and not just stored.
    EXPECT_GT(CountPixels(manager.IndexPane(), Color::Black, {0, 0, 40, CVQWndCalcIndex::kTitleHeight}), 10);
    EXPECT_EQ(manager.Tree().GetWindowRect(), tree) << "the panes keep their places";
    // With the index pane up the buttons for editing members go, Calculate appears and Copy stays.
    EXPECT_EQ(shownButtons(buttons), "--++");

    manager.Options().SetCursorLine(3);
    EXPECT_TRUE(visible(manager.List()));
    EXPECT_FALSE(visible(manager.IndexPane()));
    EXPECT_EQ(manager.Tree().GetWindowRect(), tree);
}

TEST_F(IndexManager, PasteMergesTheSecuritiesThatTheInformationModuleRecognisesIntoTheClass)
{
    // The information module's dialog, answered with what the user ticked: b, which the list holds, and c.
    std::vector<VQStockCode_Packet> ticked;
    // n = 0 gives b and n = 1 gives c.
    for (const int n : {0, 1}) {
        VQStockCode_Packet& security = ticked.emplace_back();
        security.code = Stock(static_cast<char>('b' + n)).code;
        security.market = "SZ";
    }
    // Set before the click, since Paste asks the information module at once and would otherwise
    // have no answer prepared.
    test::AnswerRecognisedSecurities(ticked);
    CPimStockClass& list = NewList("L", "ab");
    CVQKrvIndexManager& manager = Shown();
    Select(manager, list.info.own.type);
    CVQToolBar& bar = manager.ClassTools().Bar();
    ASSERT_FALSE(bar.GetButtonRect(IndexListCommand::Paste).IsRectEmpty());
    Pump();  // the buttons of the class are laid out
    Click(bar, bar.GetButtonRect(IndexListCommand::Paste).CenterPoint());
    Pump();
    // b was in the list already and is not added again; c goes to the end.
    EXPECT_EQ(ClassTest::Shown(list), "abc");
    EXPECT_EQ(manager.List().GetRecordCount(), 3);

    const auto delivered = Catalogue()->DocumentsOf(ClassKind::Basic);
    ASSERT_FALSE(delivered.empty());
    Select(manager, delivered[0]->own.type);
    EXPECT_TRUE(bar.GetButtonRect(IndexListCommand::Paste).IsRectEmpty()) << "a delivered class takes nothing";
}

// Browses the changes of a sample index, where each pane compares the chosen change with the one
// before it, and then deletes the first change.
TEST_F(IndexManager, TheChangesOfASampleIndexAreShownAndEditedOneByOne)
{
    CPimStockClass& index = *CPimStockClass::Create(ClassKind::SampleIndex, "S", nullptr, [&](VQINDEX_ClassInfo& info) {
        VQINDEX_ClassTable& table = *info.AddClassTable("s");
        // A change holds its date, the position of its first sample, the number of samples, and
        // how many are new. The first covers samples 0 and 1, a and b, both new; the second covers
        // sample 2, b alone, with nothing new.
        table.sampleChanges = {{20240101, 0, 2, 2}, {20240201, 2, 1, 0}};
        table.samples = {{Stock('a')}, {Stock('b')}, {Stock('b')}};
    });
    const ClassType type = index.info.classes[0].type;
    CVQKrvIndexManager& manager = Shown();
    Select(manager, type);
    // The samples in force are those of the latest change, here just b.
    EXPECT_EQ(manager.List().GetRecordCount(), 1) << "the samples in force";
    manager.Options().SetCursorLine(2);  // 所有变更
    ASSERT_EQ(manager.Changes().GetRecordCount(), 2);
    // The last change drops a against the first.
    EXPECT_EQ(manager.AddedSamples().GetRecordCount(), 0);
    ASSERT_EQ(manager.RemovedSamples().GetRecordCount(), 1);
    // Chooses the first change, which has none before it, so both its samples count as added and
    // none as removed.
    manager.Changes().SetCursorLine(manager.Changes().GetListRecord(0));
    EXPECT_EQ(manager.List().GetRecordCount(), 2);
    EXPECT_EQ(manager.AddedSamples().GetRecordCount(), 2) << "the first change brings all";
    EXPECT_EQ(manager.RemovedSamples().GetRecordCount(), 0);

    AnswerBox(IDYES);
    manager.List().DeleteChange();
    EXPECT_THAT(Boxes().back().text, HasSubstr("2024.01.01"));
    const VQINDEX_ClassTable& table = index.info.FindClassTable(type);
    ASSERT_THAT(table.sampleChanges, SizeIs(1));
    EXPECT_EQ(table.sampleChanges[0].date, 20240201);
    // The new count was 0 while b was carried over from the first change. With that change gone b
    // is new, so deleting has to work out the count of the change that follows.
    EXPECT_EQ(table.sampleChanges[0].newCount, 1);
    EXPECT_EQ(manager.List().GetRecordData<IndexListRow>(0)->code, Stock('b').code.str());
}

// Drops a member of the manager's list onto the view of a security's blocks, which then switches
// to that security; a dragged class leaves the view as it was.
TEST_F(IndexManager, AMemberDraggedOntoTheBlocksOfASecurityShowsItsBlocks)
{
    CPimStockClass& industries = NewIndustries();
    const ClassType list = NewList("L", "cd").info.own.type;
    CVQKrvIndexManager& manager = Shown();
    // The view starts with a, so a title naming d later can only come from the drop.
    ShowCodeBlocks(Stock('a').code.view(), "SZ");
    auto& blocks = dynamic_cast<CVQBlockInfoView&>(*FindVQView(kBlockInfoViewId)).List();
    Select(manager, list);
    ASSERT_TRUE(manager.List().IsWindowVisible() && blocks.IsWindowVisible());
    // The floating view lies partly over the manager: a drop at its left edge reaches it.
    const CPoint target{30, blocks.GetListRect().CenterPoint().y};
    manager.List().SetCursorLine(1);
    Pump();
    // A row's centre in list coordinates: across from the whole list, down from the row itself.
    const auto row = [&](int line) {
        return CPoint{manager.List().GetListRect().CenterPoint().x, manager.List().GetItemRect(line).CenterPoint().y};
    };
    Drag(manager.List(), row(1), blocks, target);
    std::vector<std::string> shown;
    for (const BelongingClass& row : blocks.Rows<BelongingClass>())
        shown.push_back(row.name);
    // The list holds c and d, and row 1 is d, which belongs to L and to 地产.
    EXPECT_THAT(shown, UnorderedElementsAre("L", "地产")) << "the blocks of d";
    EXPECT_THAT(blocks.GetListTitle(), HasSubstr("000004"));

    // A class dragged from the manager is no security.
    Select(manager, industries.info.own.type);
    manager.Options().SetCursorLine(3);  // 分类
    // The rows are sub-classes under this option; the check makes sure that there is one to drag.
    ASSERT_GT(manager.List().GetRecordCount(), 0);
    Drag(manager.List(), row(0), blocks, target);
    EXPECT_THAT(blocks.GetListTitle(), HasSubstr("000004"));
}

// Tab runs through tree, options, changes, members, added and removed samples and then starts
// again, passing over hidden panes; Shift goes the other way.
TEST_F(IndexManager, TabGoesRoundThePanesThatAreShown)
{
    CPimStockClass& index = *CPimStockClass::Create(ClassKind::SampleIndex, "S", nullptr, [&](VQINDEX_ClassInfo& info) {
        VQINDEX_ClassTable& table = *info.AddClassTable("s");
        table.sampleChanges = {{20240101, 0, 1, 1}};
        table.samples = {{Stock('a')}};
    });
    CVQKrvIndexManager& manager = Shown();
    Select(manager, index.info.classes[0].type);
    // Returns the window that has the focus after the key, so each expectation names the pane
    // reached.
    const auto tab = [&](UINT modifiers = Modifier::None) {
        ::tt::test::UiDriver::Press(VK_TAB, modifiers);
        return CWnd::GetFocus();
    };
    manager.Tree().SetFocus();
    EXPECT_EQ(tab(), &manager.Options());
    EXPECT_EQ(tab(), &manager.List()) << "the change list is hidden";
    EXPECT_EQ(tab(), &manager.Tree()) << "round again past the hidden panes";
    EXPECT_EQ(tab(Modifier::Shift), &manager.List());

    manager.Options().SetCursorLine(2);  // 所有变更
    // The focus goes to the view itself and not to a pane. Tab counts on from the member list, and
    // so arrives at the added samples.
    manager.SetFocus();
    EXPECT_EQ(tab(), &manager.AddedSamples()) << "the view stands for the member list";
    EXPECT_EQ(tab(), &manager.RemovedSamples());
    EXPECT_EQ(tab(Modifier::Shift), &manager.AddedSamples());
    manager.Options().SetFocus();
    EXPECT_EQ(tab(), &manager.Changes());
}

// The options offer the sample index split by the levels of another classification, here the
// industries.
TEST_F(IndexManager, ASampleIndexIsBrowsedByTheLevelsOfTheIndustries)
{
    const GUID industries = NewIndustries().info.Id();
    CPimStockClass& index = *CPimStockClass::Create(ClassKind::SampleIndex, "S", nullptr, [&](VQINDEX_ClassInfo& info) {
        VQINDEX_ClassTable& table = *info.AddClassTable("s");
        table.sampleChanges = {{20240101, 0, 2, 2}, {20240201, 2, 1, 0}};
        table.samples = {{Stock('a')}, {Stock('b')}, {Stock('b')}};
    });
    CVQKrvIndexManager& manager = Shown();
    Select(manager, index.info.classes[0].type);
    // Captions such as 二级分类 can occur under more than one classification, so the line is found by
    // caption and by the document it browses by. Lines without an item are skipped; -1 means no
    // such option.
    const auto lineOf = [&](std::string_view text, const GUID& by) {
        for (int line = 0; line < manager.Options().GetRecordCount(); ++line) {
            const IndexOptionItem* item = manager.Options().GetItemData<IndexOptionItem>(line);
            if (item && item->text == text && item->browseBy == by)
                return line;
        }
        return -1;
    };
    ASSERT_GE(lineOf("按行业浏览", {}), 0);
    EXPECT_GE(lineOf("按地区浏览", {}), 0) << "shown without any region";
    EXPECT_EQ(lineOf("三级分类", industries), -1) << "the industries have two levels";
    const int second = lineOf("二级分类", industries);
    ASSERT_GE(second, 0);

    // Only b is a sample now; it is an insurer.
    manager.Options().SetCursorLine(second);
    std::string rows;
    for (int row = 0; row < manager.List().GetRecordCount(); ++row) {
        const SubClassRow* shown = manager.List().GetRecordData<SubClassRow>(row);
        rows += Format("%s%d ", shown->name, shown->count);
    }
    // Each class of the second level gets a row, even with no sample in it: 银行 has 0 and 保险 has b.
    // 地产 has nothing below it and gives no row. a left with the second change and is not counted.
    EXPECT_EQ(rows, "银行0 保险1 ");
}

// Creates a block document by command and deletes it again, checking the catalogue and the file
// each time.
TEST_F(IndexManager, TheToolBarCreatesDocumentsOfEachKind)
{
    CVQKrvIndexManager& manager = Shown();
    AnswerModal([&](CWnd&) { ::tt::test::UiDriver::Press(VK_RETURN); });
    // The offset from NewOfKind picks the kind; 4 gives a block document. Enter in the queued
    // answer accepts the proposed name 板块, which also names the file.
    manager.SendCommand(IndexManagerCommand::NewOfKind + 4);
    EXPECT_EQ(Names(ClassKind::Block), "板块 ");
    EXPECT_TRUE(FileExists(UserPath("板块.scb")));
    Select(manager, Catalogue()->DocumentsOf(ClassKind::Block).at(0)->own.type);
    AnswerBox(IDYES);
    manager.OnVQProcessor(ClassTreeCommand::Delete, {});
    EXPECT_EQ(Names(ClassKind::Block), "");
    EXPECT_FALSE(FileExists(UserPath("板块.scb")));
}

// Runs the same edits twice, first cancelled and then confirmed. The second run can expect the
// same starting state only because the first left the settings untouched.
TEST_F(ManagerDriver, MarksAreOrderedChangedAndDeletedOnlyWithOK)
{
    const ClassType a = NewList("A", "a").info.own.type, b = NewList("B", "b").info.own.type;
    ClassSettings settings = Classes().Settings();
    settings.marks = {{.classType = a, .kind = MarkUnderline}, {.classType = b, .kind = MarkNameForeground}};
    Classes().SetSettings(settings);
    const auto edit = [&](bool confirm) {
        AnswerModal([&](CWnd& dialog) {
            auto& list = *Find<CVQListBlockMark>(dialog).at(0);
            EXPECT_EQ(list.Current()->name, "A");
            Press(dialog, "下移");
            Press(dialog, "下移");  // the last stays last
            AnswerModal([&](CWnd& mark) {
                EXPECT_TRUE(Shows(mark, "A"));
                ClickText(mark, "图标标示");
                ClickText(mark, "确定");
            });
            Press(dialog, "修改");
            list.SetCursorLine(0);
            AnswerBox(IDYES);
            Press(dialog, "删除");
            EXPECT_THAT(Boxes().back().text, HasSubstr("“B”"));
            ClickText(dialog, confirm ? "确定" : "取消");
        });
        EditBlockMarks();
    };
    edit(false);
    EXPECT_THAT(Classes().Settings().marks, SizeIs(2));
    edit(true);
    ASSERT_THAT(Classes().Settings().marks, SizeIs(1));
    EXPECT_EQ(Classes().Settings().marks[0].classType, a);
    EXPECT_EQ(Classes().Settings().marks[0].kind, MarkIcon);
    // The changed mark is looked up through a position in a as well, which shows that the new icon
    // can really be had for drawing.
    EXPECT_FALSE(GetBlockMark(Position('a'), false).marks.at(0).icon.IsNull());
}

// Puts c four levels deep and in a list, then checks how many levels of its blocks the view shows
// and how it handles two securities.
TEST_F(ManagerDriver, BlocksOfTheSecurityShowDownToTheChosenLevel)
{
    CPimStockClass& industries = NewIndustries();
    for (const auto& [name, treeCode] : {std::pair{"城商行", 0x01010100u}, {"江苏", 0x01010101u}}) {
        VQINDEX_ClassTable& table = *industries.info.AddClassTable(name);
        table.treeCode = treeCode;
        // The level is worked out from the tree code, so the code has to be set first: 0x01010100
        // lies one level above 0x01010101.
        table.level = table.Depth();
        table.stocks = {{Stock('c')}};
    }
    industries.Commit();
    NewList("L", "c");
    // Writes each block as its name, the number of the asked securities in it, and its member
    // count. Sorting makes the check independent of the view's own order.
    const auto names = [](CVQWndBlockInfo& list) {
        std::vector<std::string> shown;
        for (const BelongingClass& row : list.Rows<BelongingClass>())
            shown.push_back(row.name + Format("%d/%d", row.hits, row.memberCount));
        std::ranges::sort(shown);
        return Join(shown, " ");
    };
    ShowCodeBlocksIfVisible(Stock('c').code.view(), "SZ");
    EXPECT_FALSE(FindVQView(kBlockInfoViewId)) << "made only when asked to show";
    ShowCodeBlocks(Stock('c').code.view(), "SZ");
    auto& view = dynamic_cast<CVQBlockInfoView&>(*FindVQView(kBlockInfoViewId));
    // Two levels are shown to begin with: 金融 and 银行 appear, 城商行 and 江苏 do not. 金融1/3 means that c
    // is one of its three members.
    EXPECT_EQ(names(view.List()), "L1/1 金融1/3 银行1/1");
    view.List().SetDepth(4);
    EXPECT_EQ(names(view.List()), "L1/1 城商行1/1 江苏1/1 金融1/3 银行1/1");
    view.List().SetDepth(1);
    EXPECT_EQ(names(view.List()), "L1/1 金融1/3");

    m_frame->ShowWindow();
    EXPECT_FALSE(view.Stocks().IsWindowVisible()) << "one security is named in the title";
    const std::vector<VQLPARAM_STOCKCODE> two = Codes("bc");
    ShowCodesBlocks(two);
    // b and c both lie in 金融, so its hits rise to 2; the depth of 1 set before still holds, and L
    // contains c alone.
    EXPECT_EQ(names(view.List()), "L1/1 金融2/3");
    EXPECT_TRUE(view.Stocks().IsWindowVisible());
    ASSERT_EQ(view.Stocks().GetRecordCount(), 2);
    EXPECT_EQ(view.Stocks().GetRecordData<StockListRow>(1)->name, "c");
    HideVQView(view);
    ShowCodeBlocksIfVisible(Stock('d').code.view(), "SZ");
    // A hidden view keeps its old rows: d, asked for meanwhile, is not loaded into it.
    EXPECT_EQ(names(view.List()), "L1/1 金融2/3");
}

// A hidden view notes the security it is asked for without loading it, and catches up when it is
// shown.
TEST_F(ManagerDriver, TheBlocksOfASecurityOpenWithTheOneLastUnderTheCursor)
{
    NewList("L", "c");
    m_frame->ShowWindow();
    ShowCodeBlocks(Stock('a').code.view(), "SZ");
    auto& view = dynamic_cast<CVQBlockInfoView&>(*FindVQView(kBlockInfoViewId));
    HideVQView(view);
    ShowCodeBlocksIfVisible(Stock('c').code.view(), "SZ");
    // Still the result for a, which belongs to no class here; c has been asked for but not looked
    // up.
    EXPECT_THAT(view.List().Rows<BelongingClass>(), IsEmpty());
    ActiveVQView(view);
    EXPECT_THAT(view.List().Rows<BelongingClass>(), ElementsAre(testing::Field(&BelongingClass::name, "L")));
}

// Opens the documents again and asks for blocks before their members have been looked up, so the
// view is empty at first and has to fill by itself.
TEST_F(ManagerDriver, TheBlocksShownBeforeTheMembersAreLookedUpFollowWhenTheyAre)
{
    NewList("L", "c");
    NewIndustries();
    m_frame->ShowWindow();
    ASSERT_TRUE(m_frame->OpenUserDocument({"user"}));
    ShowCodeBlocks(Stock('c').code.view(), "SZ");
    auto& view = dynamic_cast<CVQBlockInfoView&>(*FindVQView(kBlockInfoViewId));
    EXPECT_THAT(view.List().Rows<BelongingClass>(), IsEmpty()) << "none are known yet";
    Pump();
    // Moves the timers on by one refresh period. Nothing asks for the blocks again; the view's own
    // refresh brings them.
    StepTimers(CVQWnd::kReflashPeriod);
    std::vector<std::string> shown;
    for (const BelongingClass& row : view.List().Rows<BelongingClass>())
        shown.push_back(row.name);
    EXPECT_THAT(shown, UnorderedElementsAre("L", "金融", "银行"));
}

// Turns the changes of a sample index into periods for each security, from the change that brings
// it to the next one.
TEST_F(ManagerDriver, ASampleCountsFromTheChangeThatBringsItToTheOneThatDropsIt)
{
    VQINDEX_ClassTable table;
    // The change is added before its samples, because the present size of `samples` is the
    // position where they will begin. The second change, b alone, therefore starts at 2.
    const auto change = [&](int date, std::string_view letters) {
        table.sampleChanges.push_back(
            {date, static_cast<std::int32_t>(table.samples.size()), static_cast<std::int16_t>(letters.size()), 0});
        for (const char letter : letters)
            table.samples.push_back({Stock(letter)});
    };
    change(20240101, "ab");
    change(20240201, "b");
    change(20240301, "ab");
    table.calcSet.baseValue = 500;
    const OwnIndexJob job = SampleIndexJob(table, kToday);
    EXPECT_EQ(job.calcSet.baseValue, 500) << "the index's own parameters";
    ASSERT_THAT(job.samples, SizeIs(2));
    const auto periods = [](const OwnIndexJob::Sample& sample) {
        std::vector<std::pair<int, int>> shown;
        for (const SamplePeriod& period : sample.periods)
            shown.emplace_back(period.from, period.to);
        return shown;
    };
    // Sample 0 is a: in with the first change, out with the second, back with the third and open
    // until today.
    EXPECT_THAT(periods(job.samples[0]), ElementsAre(Pair(20240101, 20240201), Pair(20240301, kToday)));
    // b is in all three changes and gets a period for each; adjoining periods are not merged.
    EXPECT_THAT(periods(job.samples[1]), SizeIs(3));
}

// Calculates an index over one stock with its own base value and base day, and reads the result
// back as bars of a quote.
TEST_F(ManagerDriver, ASampleIndexIsWorkedOutWithItsOwnParameters)
{
    std::vector<StoredBar> days;
    // A stock counts from its second day, against the close of its first.
    for (const auto& [date, close] : {std::pair{20240311, 10.0}, {20240312, 10.0}, {20240313, 12.0}})
        days.push_back(ToStoredBar({.date = date,
                                    .open = close,
                                    .high = close,
                                    .low = close,
                                    .close = close,
                                    .volume = 1000,
                                    .amount = 1000 * close},
                                   SecurityType::AShare, Period::Day));
    ASSERT_TRUE(Engine()._PutMb1900KData(Stock('a').code.view(), "SZ", Period::Day, days, StoreMode::Replace));
    CPimStockClass& index =
        *CPimStockClass::Create(ClassKind::SampleIndex, "样本", nullptr, [](VQINDEX_ClassInfo& info) {
            VQINDEX_ClassTable& table = *info.AddClassTable("甲");
            table.calcSet = {.baseValue = 500, .baseDate = 20240312};
            // The change is dated before the stock's first bar, so the stock is a sample on each
            // of the three days.
            AddSampleChange(table, 20240101, StocksOf(Codes("a")));
        });
    const VQINDEX_ClassTable& table = index.info.classes.at(0);
    // The answer waits for the calculation and clicks nothing, and DoModal still returns IDOK.
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(WaitUntil([&] { return !dynamic_cast<IndexCalcDialog&>(dialog).IsRunning(); }));
    });
    ASSERT_EQ(CDialog_CalcVQIndex(ClassIndexJob(index.info, table)).DoModal(), IDOK);

    const stock_hq quote = GetQuoteByCode(OwnIndexCode(table.type), "MI").value();
    std::vector<analysisdata> bars(10);
    Mb1900KDataPacket packet{.quote = &quote, .withToday = false, .bars = bars};
    // The packet refers to the ten bars set aside; the reader returns how many it filled, and
    // shrinking the vector to that number keeps the bars in place.
    bars.resize(ReadAnalysisKData(packet));
    ASSERT_THAT(bars, SizeIs(2));
    // The base day stands at the base value 500. The close then goes from 10 to 12, and 500 * 12 /
    // 10 = 600. 20240311 gives no bar, since it only supplies the first close.
    EXPECT_THAT(std::pair(bars[0].close, bars[1].close), Pair(DoubleNear(500, 1e-6), DoubleNear(600, 1e-6)));
}

TEST_F(ManagerDriver, ACalculationRunsOnAWorkerAndCanBeInterrupted)
{
    OwnIndexJob job{NewList("L", "abc").info.own.type, "L", {}, {}};
    for (const char letter : std::string_view("abc"))
        job.samples.push_back({Stock(letter), {}});
    IndexCalcProgress stopped;
    // The flag is set before the start, so the calculation has to notice it and report by false
    // that it did not finish.
    stopped.stop = true;
    EXPECT_FALSE(CalculateOwnIndexes({&job, 1}, stopped));
    IndexCalcProgress running;
    EXPECT_TRUE(CalculateOwnIndexes({&job, 1}, running));
    // Progress counts securities: three samples, three done.
    EXPECT_EQ(running.done, 3);

    bool finished = false;
    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(WaitUntil([&] { return !dynamic_cast<IndexCalcDialog&>(dialog).IsRunning(); }));
        finished = true;
    });
    EXPECT_EQ(CDialog_CalcVQIndex(job).DoModal(), IDOK);
    // Confirms that the answer really ran, since the checks inside it would otherwise be skipped
    // unnoticed.
    EXPECT_TRUE(finished);
    EXPECT_FALSE(IndexCalcDialog::IsBusy());
}

// Picks blocks into an index document, one directly and one in a group, deletes an index from the
// menu, adds it again and checks what is stored.
TEST_F(ManagerDriver, BlockAnalysisIndexesArePickedIntoGroupsAndOutliveARestart)
{
    CPimStockClass& blocks = *CPimStockClass::Create(ClassKind::Block, "B", nullptr, [&](VQINDEX_ClassInfo& info) {
        for (const char letter : std::string_view("ab")) {
            VQINDEX_ClassTable& table = *info.AddClassTable(Format("b%c", letter));
            table.code = Format("B%c", letter);
            table.stocks = {{Stock(letter)}};
        }
    });
    const ClassType first = blocks.info.classes[0].type, second = blocks.info.classes[1].type;
    CPimStockClass& indexes = *CPimStockClass::Create(ClassKind::BlockIndex, "我的板块分析", nullptr, {});
    AnswerModal([&](CWnd& shown) {
        auto& dialog = dynamic_cast<CDialog_SetHZ&>(shown);
        CTreeCtrl& classes = Tree(shown);
        SelectClassItem(first, &classes);
        EXPECT_TRUE(dialog.AddSelected());
        EXPECT_FALSE(dialog.AddSelected()) << "an index over that class exists";
        AnswerModal([&](CWnd&) {
            Type("分组");
            ::tt::test::UiDriver::Press(VK_RETURN);
        });
        Press(shown, "建立子分类(&S)");
        SelectClassItem(second, &classes);
        EXPECT_TRUE(dialog.AddSelected());

        // The index tree's menu deletes an index, which can then be added again.
        CTreeCtrl& chosen = *Find<CTreeCtrl>(shown).at(1);
        const auto menuTexts = [&] {
            std::vector<std::string> texts;
            for (const MenuItem& item : LastMenu().items)
                texts.push_back(item.text);
            return texts;
        };
        const HTREEITEM entry =
            chosen.FindItem([&](HTREEITEM item) { return chosen.GetItemText(item).ends_with("bb"); });
        // The choice is queued before the right click, which opens the menu. Choosing the entry
        // deletes the index, as the search below confirms.
        ChooseMenu("删除“(Bb)bb”");
        RightClick(chosen, chosen.GetItemRect(entry).CenterPoint());
        EXPECT_THAT(menuTexts(), ElementsAre("删除“(Bb)bb”(&D)", "修改计算参数", "", "新建子分类"));
        EXPECT_FALSE(chosen.FindItem([&](HTREEITEM item) { return chosen.GetItemText(item).ends_with("bb"); }));
        const HTREEITEM group = chosen.FindItem([&](HTREEITEM item) { return chosen.GetItemText(item) == "分组"; });
        RightClick(chosen, chosen.GetItemRect(group).CenterPoint());
        EXPECT_EQ(menuTexts().front(), "删除子分类“分组”");
        // The group is selected again first, so that the index added next lands in it and not at
        // the top level.
        chosen.SelectItem(group);
        SelectClassItem(second, &classes);
        EXPECT_TRUE(dialog.AddSelected());
        ClickText(shown, "确定");
    });
    ASSERT_TRUE(EditBlockIndexes(indexes, nullptr));
    const GUID id = indexes.info.Id();

    Restart();
    const VQINDEX_ClassInfo& stored = Classes().FindClassDocument(ClassType{id})->info;
    // Indexes outside a group are stored with the document itself; a group is stored as a class
    // with indexes of its own.
    ASSERT_THAT(stored.own.indexes, SizeIs(1));
    EXPECT_EQ(stored.own.indexes[0].code, "Ba");
    ASSERT_THAT(stored.classes, SizeIs(1));
    EXPECT_EQ(stored.classes[0].name, "分组");
    ASSERT_THAT(stored.classes[0].indexes, SizeIs(1));
    EXPECT_TRUE(IsSameClass(stored.classes[0].indexes[0].source, second));
    const auto jobs = BlockAnalysisJobs(*Catalogue());
    ASSERT_THAT(jobs, SizeIs(2));
    // Job 0 is the index at the top level and job 1 the one in the group, which is calculated over
    // b.
    EXPECT_EQ(jobs[1].samples.at(0).stock, Stock('b'));
}

// Uses the list by itself, without the manager: adds a change that drops one sample, then deletes
// that change again.
TEST_F(ManagerDriver, SampleChangesAreAddedAgainstTheOneBeforeAndDeleted)
{
    CPimStockClass& index = *CPimStockClass::Create(ClassKind::SampleIndex, "S", nullptr, [&](VQINDEX_ClassInfo& info) {
        VQINDEX_ClassTable& table = *info.AddClassTable("s");
        table.sampleChanges = {{20240101, 0, 2, 2}};
        table.samples = {{Stock('a')}, {Stock('b')}};
    });
    const ClassType type = index.info.classes[0].type;
    CVQWndIndexList list;
    list.Create(&Host(), {0, 0, 400, 300});
    list.SetTable(type);
    list.LoadOwnMembers();
    EXPECT_EQ(list.GetRecordCount(), 2);

    AnswerModal([&](CWnd& dialog) {
        EXPECT_TRUE(Shows(dialog, "2024.01.01"));
        // The dialog has several such lists; the third holds the current samples. Its first record
        // is a.
        CVQSelectList& current = *Find<CVQSelectList>(dialog).at(2);
        current.SetCursorLine(current.GetListRecord(0));
        Press(dialog, "(&D)剔除");
        EXPECT_TRUE(Shows(dialog, "(－)剔除样本股(1个)"));
        ClickText(dialog, "确定");
    });
    list.AddChange();
    const VQINDEX_ClassTable& table = index.info.FindClassTable(type);
    ASSERT_THAT(table.sampleChanges, SizeIs(2));
    EXPECT_EQ(table.sampleChanges[1].date, kToday);
    // b was in the change before and is not new, so the count is 0 although the change has one
    // sample.
    EXPECT_EQ(table.sampleChanges[1].newCount, 0);
    EXPECT_EQ(list.GetRecordCount(), 1);
    EXPECT_TRUE(index.IsModified());

    AnswerBox(IDYES);
    list.DeleteChange();
    ASSERT_THAT(table.sampleChanges, SizeIs(1));
    // Deleting the change also removes the sample stored for it: two at first, three after adding,
    // two again.
    EXPECT_THAT(table.samples, SizeIs(2));
    EXPECT_EQ(list.GetRecordCount(), 2);
}

// Opens the index editor and the settings for background calculation by their menu commands.
TEST_F(ManagerDriver, TheOwnIndexMenuOpensTheEditorAndTheBackgroundSettings)
{
    CPimStockClass::Create(ClassKind::BlockIndex, "甲", nullptr, {});
    CMenu menu;
    BuildOwnIndexMenu(menu);
    EXPECT_EQ(menu.items.front().text, "甲");
    // The documents' entries are numbered from this id, so the command for it opens the first
    // document, 甲.
    EXPECT_EQ(menu.items.front().id, CLASS_SELECT_OWN_INDEX);
    EXPECT_TRUE(menu.Find(CLASS_BLOCK_INDEX_SETTINGS));

    std::string opened;
    AnswerModal([&](CWnd& dialog) {
        opened = dialog.GetWindowText();
        ClickText(dialog, "取消");
    });
    EXPECT_TRUE(RunClassMenuCommand(CLASS_SELECT_OWN_INDEX).handled);
    EXPECT_EQ(opened, "设置板块分析指数");

    AnswerModal([&](CWnd& dialog) {
        ClickText(dialog, "清盘时自动计算所有指数");
        ClickText(dialog, "计算动态指数");
        ClickText(dialog, "确定");
    });
    EXPECT_TRUE(RunClassMenuCommand(CLASS_BLOCK_INDEX_SETTINGS).handled);
    EXPECT_EQ(Classes().Settings().blockIndexAutoFlags, ClassSettings::RecalculateDaily);
    // Only this bit is compared, because the same field may hold other flags; the flags checked
    // before it have to match exactly.
    EXPECT_EQ(Classes().Settings().dynIndexFlags & ClassSettings::CalculateLive, ClassSettings::CalculateLive);
    Restart();
    EXPECT_EQ(Classes().Settings().blockIndexAutoFlags, ClassSettings::RecalculateDaily);
}

// The start of a new day sets off the recalculation only when the settings ask for it.
TEST_F(IndexManager, ANewDayRecalculatesTheBlockIndexesOnlyWhenAskedTo)
{
    CVQKrvIndexManager& manager = Shown();
    AutoRecalcBlockIndexes(kToday);
    Pump();
    // Checked after Pump, so a calculation that was merely posted would have started by now.
    EXPECT_FALSE(manager.IsCalculating());

    ClassSettings settings = Classes().Settings();
    settings.blockIndexAutoFlags = ClassSettings::RecalculateDaily | ClassSettings::NotifyAtEnd;
    Classes().SetSettings(settings);
    AutoRecalcBlockIndexes(kToday);
    // The notice appears at the end of the run, so the wait has to come before it is looked for.
    EXPECT_TRUE(WaitUntil([&] { return !manager.IsCalculating(); }));
    EXPECT_THAT(Notices(), Contains(HasSubstr("板块分析指数计算完毕")));
}

TEST_F(IndexManager, ADailyRecalculationAskedForBeforeTheManagerIsMadeRunsOnceItIs)
{
    ClassSettings settings = Classes().Settings();
    settings.blockIndexAutoFlags = ClassSettings::RecalculateDaily | ClassSettings::NotifyAtEnd;
    Classes().SetSettings(settings);
    // The documents opened again make their manager once the first screen has been drawn.
    ASSERT_TRUE(m_frame->OpenUserDocument({"user"}));
    // Makes sure of the starting point: without a view the request has nobody to carry it out and
    // has to be kept.
    ASSERT_FALSE(FindVQView(kIndexManagerViewId));
    AutoRecalcBlockIndexes(kToday);
    EXPECT_THAT(Notices(), Not(Contains(HasSubstr("板块分析指数计算完毕"))));
    // Makes the manager, which then picks up the request that was kept.
    Pump();
    auto* manager = dynamic_cast<CVQKrvIndexManager*>(FindVQView(kIndexManagerViewId));
    ASSERT_TRUE(manager);
    EXPECT_TRUE(WaitUntil([&] { return !manager->IsCalculating(); }));
    EXPECT_THAT(Notices(), Contains(HasSubstr("板块分析指数计算完毕")));
}

// Adds a holding by typing a code, with the price filled in from the quote, and checks what the
// calls return when they are cancelled or given a wrong position.
TEST_F(ManagerDriver, AHoldingTakesTheCodesSecurityAndItsLatestPrice)
{
    const ClassType type = CPimStockClass::Create(ClassKind::Investment, "I")->info.own.type;
    AnswerModal([&](CWnd& dialog) {
        EXPECT_EQ(dialog.GetWindowText(), "增加投资品种");
        // Typed without a click: the box for the code has the focus when the dialog opens.
        Type(Stock('a').code.view());
        EXPECT_TRUE(Shows(dialog, "最新价格:10.000"));
        ClickText(dialog, "确定");
    });
    ASSERT_TRUE(AddInvestment(type));
    const auto& holdings = Classes().FindClassDocument(type)->info.own.investments;
    ASSERT_THAT(holdings, SizeIs(1));
    EXPECT_EQ(holdings[0].stock, Stock('a'));
    EXPECT_FLOAT_EQ(holdings[0].buyPrice, 10);

    AnswerModal([&](CWnd& dialog) {
        EXPECT_EQ(dialog.GetWindowText(), "修改投资品种");
        ClickText(dialog, "取消");
    });
    EXPECT_FALSE(EditInvestment(type, 0));
    // There is one holding, at position 0. No answer is queued, so the call has to return without
    // opening the dialog.
    EXPECT_FALSE(EditInvestment(type, 1)) << "no such holding";
}

// Goes through the boxes by keys: Enter from the code to the shares, Up back to the code, where b
// replaces a, and Enter again without closing the dialog.
TEST_F(ManagerDriver, EnterMovesOnThroughAHoldingsBoxesAndUpGoesBackFromTheSharesToTheCode)
{
    const ClassType type = CPimStockClass::Create(ClassKind::Investment, "I")->info.own.type;
    AnswerModal([&](CWnd& dialog) {
        Type(Stock('a').code.view());
        Press(VK_RETURN);
        Type("300");
        Press(VK_UP);
        Type(Stock('b').code.view());
        Press(VK_RETURN);
        EXPECT_TRUE(dialog.IsWindowVisible()) << "Enter in a box confirmed the holding";
        ClickText(dialog, "确定");
    });
    ASSERT_TRUE(AddInvestment(type));
    const auto& holdings = Classes().FindClassDocument(type)->info.own.investments;
    ASSERT_THAT(holdings, SizeIs(1));
    EXPECT_EQ(holdings[0].stock, Stock('b'));
    // The unary plus makes a temporary of the value, so that EXPECT_EQ does not bind a reference
    // to the member itself.
    EXPECT_EQ(+holdings[0].holding, 300);
}

// In this form Enter moves on even from the cancel button, while Tab on the OK button confirms.
TEST_F(ManagerDriver, EnterOnCancelMovesOnAndTabOnOkConfirmsAHolding)
{
    const ClassType type = CPimStockClass::Create(ClassKind::Investment, "I")->info.own.type;
    AnswerModal([&](CWnd& dialog) {
        const auto& form = dynamic_cast<const FormWnd&>(dialog);
        Type(Stock('a').code.view());
        Press(VK_RETURN);
        Type("300");
        CWnd* cancel = form.FindControl("(&C)取消");
        ASSERT_TRUE(cancel);
        cancel->SetFocus();
        Press(VK_RETURN);
        EXPECT_TRUE(dialog.IsWindowVisible()) << "Enter on 取消 cancelled";
        EXPECT_FALSE(cancel->HasFocus());
        form.FindControl("(&O)确定")->SetFocus();
        // The last key of the answer; nothing clicks OK, so the holding is saved only if Tab
        // confirms.
        Press(VK_TAB);
    });
    ASSERT_TRUE(AddInvestment(type)) << "Tab on 确定 did not confirm";
    const auto& holdings = Classes().FindClassDocument(type)->info.own.investments;
    ASSERT_THAT(holdings, SizeIs(1));
    EXPECT_EQ(+holdings[0].holding, 300);
}

TEST(HoldingProfit, IsNetOfTheFeeBothWaysAndZeroWithoutCost)
{
    const std::tuple<double, std::int64_t, double, double, double, double> cases[] = {
        // bought at, shares, fee (per mille), price now, profit, rate
        {10, 100, 0, 11, 100, 10},
        {10, 100, 1, 10, -2, -0.2 / 1.001},
        {0, 100, 0, 11, 1100, 0},
        {10, 0, 0, 11, 0, 0},
    };
    for (const auto& [bought, shares, fee, price, amount, rate] : cases) {
        const Profit profit = ProfitOf({.price = bought, .shares = shares, .feeRate = fee}, price);
        EXPECT_NEAR(profit.amount, amount, 1e-9) << bought << " " << shares;
        EXPECT_NEAR(profit.rate, rate, 1e-9) << bought << " " << shares;
    }
}

}  // namespace
}  // namespace tt::quotes
