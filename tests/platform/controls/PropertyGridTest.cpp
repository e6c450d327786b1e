/*
 * Drives the property grid with simulated clicks and keys and checks what reaches the fields bound
 * to its rows. Chart describes its pages in OnSetPropertyInfo, handing the rows pointers to its
 * own members, and logs the changes reported back to it. The fixture creates a Chart and opens its
 * pages before a test starts. Tests then find cells by the text they show, so a label or value in
 * Chart can't be renamed without changing the clicks too.
 */
#include "frameworkapi/controls/ControlViews.h"
#include "support/ui/UiTest.h"

namespace tt {
namespace {

struct LineSet {
    std::uint8_t width = 1;
    std::uint8_t shown = 0;
    std::uint16_t period = 6;
    std::uint32_t flags = 0x10;
    std::uint8_t source = 0;
    float top = 1.234f;
    FixedText<8> code = "600000";
};

/// An owner of pages, as a chart is.
class Chart : public CVQWnd {
public:
    bool OnSetPropertyInfo(PropertyPages& pages) override
    {
        ++builds;
        auto& group = pages.AddPage("分析指标", "指标的线、周期和数据").AddGroup("MACD");
        // The bit row changes only its mask: flags starts at 0x10 and a click makes it 0x11.
        group.Row({prop::Number("线宽", &set.width, {1, 9}).Id(7), prop::Bit("反转", &set.flags, 0x1)});
        // Both checks share one field, so a click that got through the disabled one would turn
        // shown back to 0. The first rebuilds the pages from inside its own change handler.
        group.Row({prop::Check("显示", &set.shown).OnChange([this] { UpdatePropertyInfo(); }),
                   prop::Check("禁用", &set.shown).Enabled(false)});
        group.Options("周期", &set.period, {{"日线", 6}, {"周线", 7}}, 2);
        group.Row({"数据", prop::Choice({"收盘价", "开盘价"}, &set.source)});
        group.SubList({"坐标"}).Row({prop::Number("最高", &set.top, {0, 99, 2})});
        group.Row({prop::Custom(
            set.code.str(), [](CWnd& parent) { return CreateCVQWndObject(RuntimeClassOf<CVQEdit>(), parent); },
            [this](CWnd& box) { set.code = box.GetWindowText(); })});
        pages.AddPage("分析画面").AddGroup("列表").ListRows(&fonts, &colors, &listSet);
        return true;
    }

    void OnChangePropertyItemInfo(const PropertyChange& change) override { changes.push_back(change); }

    LineSet set;
    VQLISTSET_FONT fonts;
    VQLISTSET_COLOR colors;
    VQLISTSET_SET listSet;
    int builds = 0;
    std::vector<PropertyChange> changes;
};

class PropertyGridTest : public test::UiTest {
protected:
    PropertyGridTest()
    {
        chart->Create("", &Host());
        chart->ActivePropertyPage();
        Pump();
    }

    PropertyGrid& Grid() { return *GetPropertyWindowGrid(); }

    void ClickCell(std::string_view label)
    {
        const CRect cell = Grid().RevealCell(label);
        Pump();
        Click(Grid(), cell.CenterPoint());
    }

    // Held by pointer so that a test can destroy the owner while its grid, editor or dialog is
    // open.
    std::unique_ptr<Chart> chart = std::make_unique<Chart>();
    // Refers into *chart, so it must not be read after chart.reset().
    LineSet& set = chart->set;
};

TEST_F(PropertyGridTest, ClicksWriteTheBoundFields)
{
    // Five clicks make three changes: the second 周线 picks the value already set, and 禁用 is
    // disabled. The menu choice below makes the fourth.
    for (const char* label : {"反转", "周线", "周线", "显示", "禁用"})
        ClickCell(label);
    // Arranged before the click, which is what opens the menu.
    ChooseMenu("开盘价");
    ClickText(Grid(), "收盘价");

    EXPECT_EQ(set.flags, 0x11);
    EXPECT_EQ(set.period, 7);
    EXPECT_EQ(set.shown, 1);
    EXPECT_EQ(set.source, 1);
    EXPECT_EQ(chart->builds, 2);
    ASSERT_EQ(chart->changes.size(), 4);
    EXPECT_EQ(chart->changes[1].oldValue, 6);
    EXPECT_EQ(chart->changes[1].newValue, 7);
}

TEST_F(PropertyGridTest, TypedValuesAreTakenOnEnterAndDroppedOnEscape)
{
    ClickCell("线宽");
    Type("5");
    Press(VK_ESCAPE);
    EXPECT_EQ(set.width, 1);

    // Escape left the row selected, so Space opens its editor again without another click.
    Press(VK_SPACE);
    Type("8");
    Press(VK_RETURN);
    EXPECT_EQ(set.width, 8);
    EXPECT_EQ(set.shown, 0);
    EXPECT_EQ(chart->changes.at(0).id, 7);

    ClickCell("600000");
    Type("000001");
    // Clicking another cell takes the typed text just as Enter does.
    ClickCell("周线");
    EXPECT_EQ(set.code, "000001");
}

TEST_F(PropertyGridTest, AnUntouchedEditorDoesNotRoundItsField)
{
    // The row sits in a sub-list that starts closed; RevealCell, called by ClickCell, brings it
    // into view.
    EXPECT_FALSE(Shows(Grid(), "最高"));
    ClickCell("最高");
    Press(VK_RETURN);
    EXPECT_EQ(set.top, 1.234f);
}

TEST_F(PropertyGridTest, FontsAndColoursAreChosen)
{
    Grid().ShowPage(1);
    Pump();
    ChooseMenu("黑体");
    ClickText(Grid(), "宋体");
    EXPECT_EQ(chart->fonts.title.face, "黑体");

    AnswerModal([&](CWnd&) { Press(VK_RETURN); });
    ClickCell("前景");
    ASSERT_EQ(chart->changes.size(), 2);
    EXPECT_EQ(chart->changes[1].newValue, Color::Red);

    // The owner dies while the colour dialog is open, and the dialog is then accepted. The colours
    // that the row was bound to are gone by then, so the result must not be written.
    AnswerModal([&](CWnd&) {
        chart.reset();
        Press(VK_RETURN);
    });
    ClickCell("前景");
    EXPECT_EQ(GetPropertyWindowGrid(), nullptr);
}

TEST_F(PropertyGridTest, ARebuildKeepsThePage)
{
    ClickText(Grid(), "分析画面");
    ClickCell("下划线");
    chart->UpdatePropertyInfo();
    Pump();
    EXPECT_EQ(chart->listSet.cursorBack, ListCursorBack::Underline);
    // 下划线 is on the second page, so seeing it after the rebuild proves that the grid did not fall
    // back to the first.
    EXPECT_TRUE(Shows(Grid(), "下划线"));
}

TEST_F(PropertyGridTest, APagesTabTellsWhatThePageHolds)
{
    const auto tab = FindText(Grid(), "分析指标");
    ASSERT_TRUE(tab);
    MoveMouse(Grid(), tab->rect.CenterPoint());
    StepTimers(300);
    ASSERT_TRUE(ToolTip());
    EXPECT_TRUE(Shows(*ToolTip(), "指标的线、周期和数据"));

    // A page without a description has no tip.
    const auto other = FindText(Grid(), "分析画面");
    ASSERT_TRUE(other);
    MoveMouse(Grid(), other->rect.CenterPoint());
    StepTimers(300);
    EXPECT_FALSE(ToolTip() && Shows(*ToolTip(), "指标的线、周期和数据"));
}

TEST_F(PropertyGridTest, TheWindowClosesWithItsOwnerEvenWhileEditing)
{
    ClickCell("线宽");
    Type("5");
    chart.reset();
    Pump();
    EXPECT_EQ(GetPropertyWindowGrid(), nullptr);
}

TEST_F(PropertyGridTest, AViewShowsItsOwnPages)
{
    struct Locator : CVQPropertyView {
        bool OnSetPropertyInfo(PropertyPages& pages) override
        {
            pages.AddPage("光标").AddGroup().Row({prop::Date("日期", &date)});
            return true;
        }
        int date = 20240229;
    } view;
    view.Create("", &Host(), 1, {0, 0, 300, 200});
    view.Show();
    Pump();
    ClickText(view, "2024-02-29");
    // Steps the year: 2025 has no 29 February, so the day drops to 28.
    Press(VK_UP);
    Press(VK_RETURN);
    EXPECT_EQ(view.date, 20250228);
}

}  // namespace
}  // namespace tt
