#pragma once

#include "frameworkapi/controls/Form.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/classes/model/IndexCalculation.h"
#include "quotes/hub/classes/views/lists/IndexList.h"
#include "quotes/hub/classes/views/manager/CalcIndexWnd.h"
#include "quotes/hub/classes/views/manager/ClassToolBar.h"
#include "quotes/hub/classes/views/manager/IndexOption.h"
#include "quotes/hub/classes/views/manager/IndexRemark.h"

#include <thread>

namespace tt::quotes {

/// The commands of the manager beside those of the class trees' menu.
namespace IndexManagerCommand {
enum : UINT {
    Hide = 32212,
    New = 32783,
    NewOfKind = 32850,  ///< + the kind's place in the table of kinds
    Open = 32877,
};
}

/// "板块和指数管理器": every class in a tree, what can be shown of the chosen one, its members or the classes below it,
/// and the remark of the member under the cursor. It carries out the commands of the class trees' menus.
class CVQKrvIndexManager : public CVQView {
public:
    CVQKrvIndexManager();
    ~CVQKrvIndexManager() override;

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void OnActivateVQView(bool active) override;
    /// A document has changed: what is shown of it is shown again.
    void OnClassDocumentChanged(const GUID& id);
    /// Works out all block analysis indexes in the background, as the user asked for each new day; false while it
    /// runs already.
    bool RecalculateInBackground();
    /// Stops that, without storing anything.
    void StopBackgroundCalculation();
    bool IsCalculating() const { return m_backgroundWorker.joinable(); }

    CTreeCtrl& Tree() { return m_treePane.tree; }
    CVQWndIndexList& List() { return m_list; }
    CVQWndIndexOption& Options() { return m_options; }
    CVQSelectList& Changes() { return m_changes; }
    /// What the change shown brings and drops against the one before.
    CVQSelectList& AddedSamples() { return m_added; }
    CVQSelectList& RemovedSamples() { return m_removed; }
    CVQWndCalcIndex& IndexPane() { return m_calc; }
    CVQWndToolBar& ClassTools() { return m_tools; }
    CVQWndIndexRemark& Remark() { return m_remark; }

protected:
    int OnCreate() override;
    void OnDestroy() override;
    bool OnCommand(UINT id, LPARAM argument) override;
    /// Tab and Shift+Tab go round the panes that are shown.
    bool PreTranslateMessage(MSG& message) override;

private:
    struct TreePane : CVQWnd {
        void OnSize(CSize) override
        {
            if (tree.GetSafeHwnd())
                tree.MoveWindow(GetClientRect());
        }
        CTreeCtrl tree;
    };

    /// Shows the warning when it is called, over the manager while it is there: for what the writer behind the window
    /// tells later.
    std::function<void()> Refusal(std::string text) const;
    /// Moves the focus to the next pane of the ring that is shown, or the one before; false when the focus lies
    /// outside the ring.
    bool StepFocus(int step);
    void OnTreeChanged();
    /// Titles the view and the class tool bar.
    void SetTitle(const std::string& title);
    void ShowOption(int type, const GUID& browseBy = {});
    /// Docks the panes around the member list, or around the index pane while that is shown.
    void ArrangePanes(bool calculating);
    /// Shows the index pane in place of the member list, or the list again.
    void ShowIndexPane(bool show);
    /// Sends a button of the class tool bar to the pane that carries it out; false for another command.
    bool RouteToolBarCommand(UINT id);
    bool HoldsRemarks() const;

    void NewDocument(std::int32_t kind);
    void OpenDocument(std::int32_t kind);
    void CloseOrDelete(bool deleting);
    void Modify(bool subClass);
    void ModifyIndex(const ClassType& type);
    void ModifySubClass(const ClassType& type);
    void NewSubClass();
    void DeleteSubClass();
    void ShowKindMenu();
    /// Takes a file of the shown class's type in as a new document of the user's.
    void ImportClassFile();
    /// Writes the shown class's document where the user chooses: as a file of its type, or a delivered class as a
    /// class file.
    void ExportClassFile();

    void BackgroundCalculationDone(bool stored);

    std::shared_ptr<IndexCalcProgress> m_background;
    std::jthread m_backgroundWorker;
    struct ChangeRow {
        std::int32_t date = 0;
        int count = 0;
        int newCount = 0;
        std::size_t change = 0;
    };
    void ShowChanges();
    /// Shows a change's samples and its difference from the change before.
    void ShowChange(std::size_t change);

    TreePane m_treePane;
    CVQSelectList m_changes;
    CVQSelectList m_added;
    CVQSelectList m_removed;
    CVQWndIndexOption m_options;
    CVQWndIndexList m_list;
    CVQWndToolBar m_tools;
    CVQWndCalcIndex m_calc;
    bool m_showsIndex = false;
    CVQWndIndexRemark m_remark;
};

}  // namespace tt::quotes
