// The dialog that imports an own strategy from a text file.

#include "base/Files.h"
#include "base/Paths.h"
#include "frameworkapi/controls/Form.h"
#include "frameworkapi/framework/Environment.h"
#include "support/saves/SlowSyncs.h"
#include "support/trading/TradingTest.h"
#include "trading/strategy/desk/Windows.h"
#include "trading/strategy/engine/api/Engine.h"

#include <gtest/gtest.h>

namespace tt::strategy::desk {
namespace {

// Drives the modal import dialog as a user would, by focus, typed text and clicks, then checks
// what the engine's strategy list and the data folder hold. Each test hands its script to
// AnswerModal before RunImportDialog, since the script has to be in place when the dialog comes
// up. The assertions after that call read what the dialog left behind.
class ImportDialog : public test::TradingTest {
protected:
    ~ImportDialog() override { engine.strategies.Shutdown(); }

    Engine engine;
};

TEST_F(ImportDialog, EnterInTheBoxesImportsNothingAndTheButtonImports)
{
    const Path file = DataPath("pairs.txt");
    ASSERT_TRUE(ReplaceFile(file, BytesOfAll("600000.SH 1 b\r\n")));
    AnswerModal([&](CWnd& dialog) {
        const auto& form = dynamic_cast<const FormWnd&>(dialog);
        form.FindControl("策略名称")->SetFocus();
        Type("配对");
        Press(VK_RETURN);
        form.FindControl("导入文件")->SetFocus();
        Type(PathText(file));
        Press(VK_RETURN);
        // Both checks stand before the click: once the button has imported, the count is 1 and no
        // longer tells whether Enter did it.
        EXPECT_TRUE(Boxes().empty()) << "Enter asked for the name or the file";
        EXPECT_EQ(engine.strategies.GetStrategyList().ownCount, 0) << "Enter imported";
        ClickText(dialog, "导入并新建策略");
    });
    RunImportDialog(&Host(), engine.strategies);
    const StrategyList list = engine.strategies.GetStrategyList();
    ASSERT_EQ(list.ownCount, 1);
    EXPECT_EQ(list.heads.front().name.view(), "配对");
}

TEST_F(ImportDialog, TheTemplateOfAFreshInstallationSyncsNothingOnTheWindowThreadAndIsShown)
{
    test::SlowSyncs syncs;
    bool shown = false;
    AnswerModal([&](CWnd& dialog) {
        // Registered before the click on 模板, because that click brings up the viewer as a second
        // modal window while the first is still open.
        AnswerModal([&](CWnd& viewer) { shown = Shows(viewer, "600000.SH  0.5  B"); });
        ClickText(dialog, "模板");
        ClickText(dialog, "取消");
    });
    RunImportDialog(&Host(), engine.strategies);
    EXPECT_TRUE(shown);
    EXPECT_EQ(syncs.onWatchedThread, 0);
    EXPECT_TRUE(FileExists(DataPath("StrategyTemp\\temp.txt")));
}

}  // namespace
}  // namespace tt::strategy::desk
