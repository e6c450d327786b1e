// Tab strips, trees and tool bars.

#include "frameworkapi/controls/ControlViews.h"
#include "frameworkapi/controls/ScrollBar.h"
#include "frameworkapi/controls/TabStrip.h"
#include "frameworkapi/controls/ToolBar.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>

namespace tt {
namespace {

using testing::ElementsAre;

// The tab strip is a plain member that gets no messages itself, so this window passes painting and
// mouse input on to it. Commands come back through OnCommand and are kept in the order they
// arrive.
class Owner : public CWnd {
public:
    void OnPaint(CDC& dc) override { tabs.OnDraw(dc); }
    void OnLButtonDown(UINT, CPoint point) override { tabs.OnLButtonDown(point); }
    void OnMouseMove(UINT flags, CPoint point) override { tabs.OnMouseMove(flags, point); }

    bool OnCommand(UINT id, LPARAM) override
    {
        commands.push_back(id);
        return true;
    }

    CDockViewTabCtrl tabs{this};
    std::vector<UINT> commands;
};

class NavigationTest : public test::UiTest {
protected:
    NavigationTest()
    {
        owner.Create(&Host(), {0, 0, 400, 300});
        // The strip covers only the top 20 pixels; the other controls are placed from y = 30 down,
        // clear of it.
        owner.tabs.SetTabPos({0, 0, 300, 20});
    }

    Owner owner;
};

TEST_F(NavigationTest, TabsSelectCommandDropMenusAndAreDragged)
{
    CDockViewTabCtrl& tabs = owner.tabs;
    tabs.AddTabItem({.text = "撤单", .id = 1});
    tabs.AddTabItem({.text = "持仓", .id = 5});
    tabs.AddTabItem({.text = "统计", .kind = TabKind::Command, .command = 70000});
    // The menu is filled by the function when it is needed, and its entry's id arrives as a
    // command, like that of a command tab.
    tabs.AddTabItem({.text = "周期", .kind = TabKind::Menu, .menu = [](CMenu& menu) { menu.Add(70001, "日线"); }});
    Pump();

    // The menu choice is set before the click that opens the menu. Of the three clicks only the
    // first selects a tab: index 1 stays current while the other two send 70000 and 70001.
    ChooseMenu(70001);
    for (const char* text : {"持仓", "统计", "周期"})
        ClickText(owner, text);
    EXPECT_EQ(tabs.GetCurSel(), 1);
    EXPECT_THAT(owner.commands, ElementsAre(70000, 70001));

    // Returning true accepts the move. The dragged tab, id 5, is the current one, and the
    // selection follows it from index 1 to 0.
    tabs.onReorder = [](int, int) { return true; };
    Drag(owner, tabs.GetItemRect(1).CenterPoint(), tabs.GetItemRect(0).CenterPoint());
    EXPECT_EQ(tabs.GetTabItemID(0), 5);
    EXPECT_EQ(tabs.GetCurSel(), 0);
}

TEST_F(NavigationTest, TabsThatDoNotFitScroll)
{
    for (int id = 0; id < 20; ++id)
        owner.tabs.AddTabItem({.text = "板块" + std::to_string(id), .id = id});
    // Selecting the last tab has to scroll it into view, which pushes the first one out.
    owner.tabs.SetCurSelTo(19);
    Pump();
    EXPECT_FALSE(owner.tabs.GetItemRect(19).IsRectEmpty());
    EXPECT_TRUE(owner.tabs.GetItemRect(0).IsRectEmpty());

    // x = 280 is on the arrow that scrolls back. Twenty clicks are more than enough to reach the
    // start, and scrolling leaves the selection at 19.
    for (int clicks = 0; clicks < 20; ++clicks)
        Click(owner, {280, 10});
    EXPECT_EQ(owner.tabs.HitTest({5, 5}), 0);
    EXPECT_EQ(owner.tabs.GetCurSel(), 19);

    // Those that do not fit whole wait behind the arrows.
    owner.tabs.SetCurSelTo(0);
    Pump();
    const int whole = owner.tabs.GetItemRect(0).Width();
    int shown = 0;
    // Stops before id 10, whose caption has one more digit and would be wider.
    for (int id = 1; id < 10; ++id) {  // as wide as the first
        const CRect tab = owner.tabs.GetItemRect(id);
        EXPECT_TRUE(tab.IsRectEmpty() || tab.Width() == whole) << id;
        shown += !tab.IsRectEmpty();
    }
    EXPECT_GE(shown, 3);
}

TEST_F(NavigationTest, TreeItemsAreSelectedRenamedDraggedAndDeleted)
{
    CVQTreeView view;
    view.Create("", &owner, 1, {0, 30, 200, 300});
    view.Show();
    CTreeCtrl& tree = view.GetTreeCtrl();
    const HTREEITEM root = tree.InsertItem("方案");
    // Only this item carries a value; the root has none, which matters to the onChange handler
    // that reads an int.
    const HTREEITEM item = tree.InsertItem("缺省", root, 42);
    tree.Expand(root);
    int selected = 0;
    tree.onChange = [&] { selected = *tree.GetSelectedData<int>(); };
    Pump();
    ClickText(tree, "缺省");
    EXPECT_EQ(selected, 42);

    tree.onRename = [](HTREEITEM, const std::string& text) { return text != "重名"; };
    // Three ways for an edit to end: accepted, refused by onRename, and given up with Escape. The
    // last two must leave the text of the first.
    for (const auto& [typed, key] : {std::pair{"短线", VK_RETURN}, {"重名", VK_RETURN}, {"放弃", VK_ESCAPE}}) {
        tree.EditLabel(item);
        Type(typed);
        Press(key);
        EXPECT_EQ(tree.GetItemText(item), "短线");
    }

    HTREEITEM dragged = 0;
    // The handler gets the item where the drag began, not what lies under the pointer at its end.
    tree.onDrag = [&](HTREEITEM from) { dragged = from; };
    Drag(tree, tree.GetItemRect(item).CenterPoint(), {100, 200});
    EXPECT_EQ(dragged, item);

    HTREEITEM asked = 0;
    // Taken off before the right click, which selects the root: the handler would read an int the
    // root was not given.
    tree.onChange = nullptr;
    tree.onContextMenu = [&](HTREEITEM at, CPoint) { asked = at; };
    RightClick(tree, tree.GetItemRect(root).CenterPoint());
    EXPECT_EQ(asked, root);
    EXPECT_EQ(tree.GetSelectedItem(), root);

    std::vector<HTREEITEM> checked;
    tree.onCheck = [&](HTREEITEM at) { checked.push_back(at); };
    // The handler is already set, yet checked ends with a single entry: the space key reports the
    // change, and this call does not.
    tree.SetCheck(root, false);
    Press(VK_SPACE);
    EXPECT_TRUE(tree.GetCheck(root));
    EXPECT_THAT(checked, ElementsAre(root));

    // The child goes with the root. Its old handle then finds no data, and inserting below it
    // gives 0.
    tree.DeleteItem(root);
    EXPECT_EQ(tree.GetItemData<int>(item), nullptr);
    EXPECT_EQ(tree.InsertItem("孤儿", item), 0);
}

TEST_F(NavigationTest, ATreeDropDownPicksOnlyItemsWithAValue)
{
    CVQComboBox_Tree combo;
    combo.Create(&owner, "所有品种");
    combo.MoveWindow({0, 30, 160, 54});
    CTreeCtrl& tree = combo.GetTreeCtrl();
    const HTREEITEM heading = tree.InsertItem("市场");
    tree.InsertItem("沪市", heading, 1);
    tree.Expand(heading);
    int changes = 0;
    combo.onChange = [&] { ++changes; };

    // The click on the heading, which has no value, leaves the drop-down open and changes nothing.
    // The item with the value 1 closes it and reports one change.
    Click(combo, {20, 10});
    ClickText(tree, "市场");
    ASSERT_TRUE(tree.IsWindowVisible());
    ClickText(tree, "沪市");
    EXPECT_FALSE(tree.IsWindowVisible());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(combo.GetWindowText(), "沪市");
    EXPECT_EQ(*combo.GetCursorData<int>(), 1);
}

TEST_F(NavigationTest, SpinButtonsRepeatOnlyWhileHeld)
{
    CVQSpinButtonCtrl spin;
    spin.Create(&owner);
    spin.MoveWindow({0, 30, 30, 45});
    int position = 0;
    spin.onSpin = [&](int delta) { position += delta; };
    // The right half counts up and repeats while the button is held for 500 ms of timer time.
    MouseDown(spin, {25, 5});
    StepTimers(500);
    MouseUp(spin, {25, 5});
    const int reached = position;
    EXPECT_GT(reached, 1);
    // A short click on the left half takes off exactly one, and the timers that run after the
    // release must add no more.
    Click(spin, {5, 5});
    StepTimers(500);
    EXPECT_EQ(position, reached - 1);
}

TEST_F(NavigationTest, ToolBarButtonsSendCommands)
{
    CVQToolBar bar;
    CDateTimeCtrl picker;
    bar.Create(&owner);
    // The last value makes button 2 keep a checked state, which the click turns on. Button 1 is
    // disabled further down, so its click sends no command.
    bar.AddButtons({{1, StockIcon::Left}, {}, {2, StockIcon::Right, "播放", "", true}});
    bar.InsertControl(3, picker, "日期:");
    bar.MoveWindow({0, 30, 400, 60});
    bar.EnableButton(1, false);
    Pump();

    Click(bar, bar.GetButtonRect(1).CenterPoint());
    Click(bar, bar.GetButtonRect(2).CenterPoint());
    EXPECT_THAT(owner.commands, ElementsAre(2));
    EXPECT_TRUE(bar.GetButtonCheck(2));
    EXPECT_TRUE(picker.IsWindowVisible());
}

TEST_F(NavigationTest, ToolBarButtonsThatWaitForTheBarAreMadeAsItIsShownOrUsed)
{
    int made = 0;
    // Counts its calls through the captured reference. Both bars share the counter, so 2 means one
    // call for each bar.
    const auto buttons = [&made] {
        ++made;
        return std::vector<ToolButton>{{1, StockIcon::Left}, {2, StockIcon::Right}};
    };
    CVQToolBar shownLater;
    shownLater.Create(&owner);
    shownLater.MoveWindow({0, 30, 400, 60});
    shownLater.ShowWindow(false);
    // Only stores the function: a Pump with the bar hidden must not call it.
    shownLater.AddButtonsWhenShown(buttons);
    Pump();
    EXPECT_EQ(made, 0);

    shownLater.ShowWindow(true);
    Pump();
    EXPECT_EQ(made, 1);
    Click(shownLater, shownLater.GetButtonRect(2).CenterPoint());
    EXPECT_THAT(owner.commands, ElementsAre(2));

    // Asked for before it is shown, or followed by more, the bar makes them first and keeps their order.
    CVQToolBar usedHidden;
    usedHidden.Create(&owner);
    usedHidden.MoveWindow({0, 70, 400, 100});
    usedHidden.ShowWindow(false);
    usedHidden.AddButtonsWhenShown(buttons);
    // Needs button 1 to exist, so the stored function has to run here, while the bar is still
    // hidden. Button 3 is added after that and stands to the right of both, and showing the bar
    // must not make the buttons a second time.
    usedHidden.SetButtonCheck(1, true);
    usedHidden.AddButtons({{3, StockIcon::Up}});
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(usedHidden.GetButtonCheck(1));
    usedHidden.ShowWindow(true);
    Pump();
    EXPECT_EQ(made, 2);
    EXPECT_LT(usedHidden.GetButtonRect(2).left, usedHidden.GetButtonRect(3).left);
    EXPECT_LT(usedHidden.GetButtonRect(1).left, usedHidden.GetButtonRect(2).left);
}

}  // namespace
}  // namespace tt
