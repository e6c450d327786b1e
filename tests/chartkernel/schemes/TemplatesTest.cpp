/*
 * Checks the template registry alone, then the sending of a category, the template tree and the
 * template dialog in a running frame. Add puts a one-pane template into a registry and returns its
 * guid, by which the tests follow it through hot keys, the recent list and categories.
 */
#include "KernelTerminal.h"
#include "base/Files.h"
#include "base/WriteBehind.h"
#include "chartkernel/schemes/TemplateDialog.h"

namespace tt::chartkernel {
namespace {

using Templates = KernelTerminal;

GUID Add(CVQDCChartMap& registry, std::string name, std::uint8_t hotKey = 0, const GUID& category = {})
{
    const GUID guid = UuidCreate();
    registry.SaveTemplate({category, guid, std::move(name), {.paneCount = 1, .hotKey = hotKey}});
    return guid;
}

TEST(TemplateRegistry, AHotKeyCyclesThroughItsTemplates)
{
    CVQDCChartMap registry;
    const GUID a = Add(registry, "A", 2), b = Add(registry, "B", 5), c = Add(registry, "C", 2);
    // The search starts behind the current template and wraps round. From B, key 2 finds C; from C
    // it wraps to A; key 5 from B comes round to B itself; an unused key gives null.
    EXPECT_EQ(registry.FindTemplateByHotKey({}, 2)->guid, a);
    EXPECT_EQ(registry.FindTemplateByHotKey(b, 2)->guid, c);
    EXPECT_EQ(registry.FindTemplateByHotKey(c, 2)->guid, a);
    EXPECT_EQ(registry.FindTemplateByHotKey(b, 5)->guid, b);
    EXPECT_EQ(registry.FindTemplateByHotKey(b, 3), nullptr);
}

TEST(TemplateRegistry, KeepsEightRecentTemplatesWithoutGaps)
{
    CVQDCChartMap registry;
    std::vector<GUID> all;
    for (int i = 0; i < 9; ++i)
        all.push_back(Add(registry, "T"));
    // Nine saves leave templates 8 down to 1 in the list. Using 3, which is already there, does
    // not move it to the front. Using 0 puts it in front and pushes out 1, and deleting 8 closes
    // the gap, so seven remain.
    registry.UseTemplate(all[3]);
    EXPECT_EQ(registry.Recent().front(), all[8]);
    registry.UseTemplate(all[0]);
    registry.DeleteTemplate(all[8]);
    EXPECT_TRUE(
        std::ranges::equal(registry.Recent(), std::array{all[0], all[7], all[6], all[5], all[4], all[3], all[2]}));
}

TEST_F(Templates, ASentCategoryStaysInTheTemplateFolderAndCanBeImported)
{
    const GUID category = UuidCreate();
    // The name contains a step to the parent folder, so a file name built straight from it would
    // leave the template folder. The listing below must find the file inside.
    Kernel().Templates().SetCategories({{category, "..\\短线"}});
    // A category without templates has nothing to send.
    EXPECT_FALSE(Kernel().Templates().SendCategoryFile(category));
    Add(Kernel().Templates(), "甲", 0, category);
    ASSERT_TRUE(Kernel().Templates().SendCategoryFile(category));
    // Written behind the window: a list taken meanwhile also shows the file that the writer is writing aside.
    WriteBehind::Shared().Flush();

    const auto files = ListFiles(DataPath(GetVQKrvSystemInformation(SYSINFO_TEMPLATE_DIR)));
    ASSERT_EQ(files.size(), 1u);
    CVQDCChartMap other;
    ASSERT_TRUE(other.Import(files[0]));
    // The imported template must point to the category that came with it.
    EXPECT_EQ(other.Templates().at(0).category, other.Categories().at(0).guid);
}

TEST_F(Templates, TheTreeRenamesTemplatesAndDeletesCategoriesWithThem)
{
    const GUID category = UuidCreate();
    Kernel().Templates().SetCategories({{category, "短线"}});
    Add(Kernel().Templates(), "甲", 0, category);
    Add(Kernel().Templates(), "乙", 3);
    CTreeCtrl& tree = *Kernel().CreateTemplateArchive();
    GetArchivesView()->ShowArchivesWnd(kTemplatePageId);
    Pump();

    // Item 0 is the folder of categories, so the template without a category is item 1. The label
    // adds the hot key, but the stored name is the typed text alone.
    ChooseOnItem(tree, tree.GetChildren().at(1), "重新命名此模版");
    Type("丙");
    Press(VK_RETURN);
    EXPECT_EQ(Children(tree), (std::vector<std::string>{"分析画面模版", "丙　(Ctrl+3)"}));

    AnswerBox(IDYES);
    // Deleting the category takes its template 甲 along, so one template is left after the restart.
    ChooseOnItem(tree, tree.GetChildren(tree.GetChildren().at(0)).at(0), "删除此分类");
    Restart();
    ASSERT_EQ(Kernel().Templates().Templates().size(), 1u);
    EXPECT_EQ(Kernel().Templates().Templates()[0].name, "丙");
}

TEST_F(Templates, TheDialogFilesATemplateUnderANewCategory)
{
    VQKCHARTMAP_MODE mode{.name = "新建分析模版"};
    // Set up before DoModal, which blocks. The first click locks the parameters, the next ones add
    // a category by name, and the last confirms; the results are written into mode.
    AnswerModal([this](CWnd& dialog) {
        ClickText(dialog, "指标参数");
        ClickText(dialog, "增加");
        Type("波段");
        Press(VK_RETURN);
        ClickText(dialog, "确定");
    });
    ASSERT_EQ(CDialog_AnalysisMode(Kernel().Templates(), mode).DoModal(frame.get()), IDOK);
    const VQKCHARTMAP_CLASS& category = Kernel().Templates().Categories().at(0);
    EXPECT_EQ(category.name, "波段");
    EXPECT_EQ(mode.category, category.guid);
    EXPECT_EQ(mode.layout.locks, copied_part::Parameters);
}

}  // namespace
}  // namespace tt::chartkernel
