/*
 * Gives tests a running main frame with the kernel's resources started and a user's document open.
 * Restart stands for quitting and starting again, so what a test finds afterwards was saved and
 * loaded.
 */
#pragma once

#include "chartkernel/api/ChartResource.h"
#include "frameworkapi/framework/ArchivesView.h"
#include "frameworkapi/framework/MainFrame.h"
#include "support/ui/UiTest.h"

namespace tt::chartkernel {

/// A main frame with the chart kernel alone, and a user whose document is open.
class KernelTerminal : public test::UiTest {
protected:
    void SetUp() override { Restart(); }
    void TearDown() override { frame.reset(); }

    // The old frame must be gone before the new one is built, and the resources start before the
    // document opens. Pointers into documents taken earlier must be looked up again.
    void Restart()
    {
        frame.reset();
        frame = std::make_unique<CVQMainFrame>();
        ASSERT_TRUE(frame->InitilizeVQMainFrame("TradeTerm"));
        Kernel();
        ASSERT_TRUE(StartResources().empty());
        ASSERT_TRUE(frame->OpenUserDocument({"trader"}));
        frame->ShowWindow();
        Pump();
    }

    static CVQPLXBaseChart& Kernel() { return CVQPLXBaseChart::Instance(); }

    static std::vector<std::string> Children(const CTreeCtrl& tree, HTREEITEM parent = 0)
    {
        std::vector<std::string> texts;
        for (const HTREEITEM item : tree.GetChildren(parent))
            texts.push_back(tree.GetItemText(item));
        return texts;
    }

    // The choice is set up first, because the right click opens the menu that consumes it.
    void ChooseOnItem(CTreeCtrl& tree, HTREEITEM item, std::string command)
    {
        ChooseMenu(std::move(command));
        RightClick(tree, tree.GetItemRect(item).CenterPoint());
    }

    std::unique_ptr<CVQMainFrame> frame;
};

}  // namespace tt::chartkernel
