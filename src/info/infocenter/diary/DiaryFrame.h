#pragma once

// The diary window "股海日志" (dock view 4066): the category tree, the list of entries and the reading pane.

#include "frameworkapi/controls/Form.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/ContentPane.h"
#include "info/infocenter/api/InfoCommands.h"
#include "info/infocenter/diary/DiaryBook.h"
#include "info/infocenter/diary/DiaryList.h"

namespace tt::info {

/// Offers the diary window and the diary document type.
void RegisterDiary();
/// Forgets the index and the settings of the user whose document closes.
void ForgetDiary();

/// Enters a diary document that the diary made and that has just been written into the index, and shows it in the
/// diary window.
void EnterSavedDiary(std::string_view fileName);

class CVQSupWnd_HisLog : public CVQView {
public:
    enum Command : UINT {
        Categories = 32803,
        NewEntry = 32836,
        EditEntry = 32792,
        DeleteEntry = 32845,
        RebuildIndex = 32857,
        Mail = 32858,
        Properties = 32837,
        NewEntryMenu = 17460,
        EditEntryMenu = 17461,
        DeleteEntryMenu = 17462,
    };
    /// Tree node data: the two top nodes, the group of unlisted categories, then categories and securities.
    enum Node : int { DiaryNode = 1, SecuritiesNode = 2, OthersNode = 99, FirstCategory = 100, FirstSecurity = 1000 };

    /// Fills the tree anew from the index and shows the entries of the node that was chosen.
    void RebuildTree();
    /// Chooses an entry's category in the tree and the entry in the list.
    void ShowEntry(std::string_view fileName);
    /// Chooses an entry and opens it in its editor.
    void EditEntryOf(std::string_view fileName);
    /// Shows an entry in the reading pane.
    void ShowDiary(std::string_view fileName);

    CTreeCtrl& Tree() { return m_tree; }
    DiaryList& List() { return m_list; }
    const std::vector<DiaryListRow>& Rows() const { return m_rows; }
    const std::string& Reading() const { return m_reading; }
    /// What the reading pane shows of it, without markup.
    std::string ShownReading() const { return m_readingPane.ShownText(); }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    /// "股海日志": the fonts and colours of the tree and the reading pane, which charts mark the diary's entries, and
    /// the rebuild of the index.
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

    /// The tree's look, kept with the user's document.
    struct TreeLook {
        FontSetting font;
        COLORREF back = 0xFFFFFF;
        COLORREF text = 0x000000;
    };
    TreeLook& TreeSettings() { return m_treeLook; }
    /// What the reading pane shows, with its markup.
    const std::string& ShownReadingPage() const { return m_readingPane.Page(); }

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    void FillList(int node);
    /// Why the node lists no entry.
    std::string EmptyReason(int node) const;
    const DiaryListRow* CursorRow() const;
    void NewDiary();
    void EditDiary();
    void DeleteDiary();
    void RemoveSecurityFromEntry(const DiaryListRow& row);
    /// Deletes an entry's files and takes it out of the index.
    void RemoveEntry(const std::string& fileName);
    void AskRebuildIndex();
    void EditCategories();
    void MailDiary();
    void RenameCategory(std::string_view oldName);
    void OnTreeMenu(HTREEITEM item, CPoint screenPoint);
    /// Gives the tree and the reading pane their fonts and colours.
    void ApplyLook();

    FormWnd m_treePane{[this](Form& form) { form.Row().Window(m_tree, {200, 400}); }};
    ContentPane m_readingPane;
    CTreeCtrl m_tree;
    TreeLook m_treeLook;
    DiaryList m_list;
    int m_fittedWidth = 0;  ///< of the list, when its columns were last fitted
    std::vector<DiaryListRow> m_rows;
    std::string m_reading, m_shownFile;
    int m_node = FirstCategory;
    int m_listDate = 0;            ///< yymmdd of the day the list was made: new file names carry it
    std::string m_market, m_code;  ///< of the chosen security node; empty for a category
};

}  // namespace tt::info
