#pragma once

// Dock view "新闻资讯": the news menu as tabs, the items of a level as a list, the chosen item's text below it, and
// the full-text search.

#include "base/ReadBehind.h"
#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/controls/TabStrip.h"
#include "frameworkapi/framework/View.h"
#include "info/infocenter/ContentPane.h"
#include "info/infocenter/NavigationTree.h"
#include "info/infocenter/NewsLevels.h"
#include "info/infocenter/TextSearch.h"
#include "info/infocenter/api/InfoCommands.h"

#include <array>
#include <functional>
#include <set>

namespace tt::info {

/// The commands of the view's menus and tabs.
namespace NewsCmd {
enum : UINT {
    Back = 32771,
    Forward = 32772,
    Refresh = 17463,
    FileArrived = 0xF666FFFE,
    AutomaticContent = 17447,
    HtmlContent = 17448,
    TextContent = 17449,
    FirstMenuEntry = 18048,  ///< to `LastMenuEntry`: the entries of the news menu, in the view's menu
    LastMenuEntry = 18248,
    FirstTab = 18560,
    SearchTab = 18760,
    ToggleContent = 17458,
    DeleteInformation = 17464,  ///< the service's item under the cursor
    DeleteIndexEntry = 17511,   ///< the service's index entry of the id given
    FirstNodeMenu = 0x7000,     ///< to `LastNodeMenu`: the nodes of the navigation that the list's menu opens
    LastNodeMenu = 0x73FF,
    ListMenuKey = 32188,  ///< the list's menu, from the keyboard
    SearchKey = 32524,    ///< the search field takes the keyboard, while the search is shown
};
}

class CVQInfoCenterSuperWnd;

/// A tab of the strip above the news list: it opens a node of the navigation, or else an entry of the news menu.
struct NewsTab {
    std::string text;
    UINT command = 0;
    int node = -1;
    int entry = -1;   ///< the entry of the news menu that it shows
    int entries = 1;  ///< how many entries from there it stands for: a broker's tab, all its lists
};

/// Which tabs the strip shows: those of the kind of the chosen entry of the menu, or every entry of it.
enum class TabMode {
    None = -1,
    Security = 0,
    Branch = 1,
    MenuFile = 2,
    Categories = 3,
    Topics = 4,
    Brokers = 5,
    Entries = 9
};

/// The tabs above the list, and the search after them.
class NewsTabs : public CVQWnd {
public:
    void SetTabs(std::vector<NewsTab> tabs);
    /// Makes the tab that shows this entry (or the first that does) the current one; none with -1.
    void SelectEntry(int entry, int node = -1);
    const std::vector<NewsTab>& Shown() const { return m_shown; }
    void SelectSearch();
    /// Makes the next tab (`step` 1) or the one before (-1) the current one, round past either end, and opens it.
    void Cycle(int step);
    std::string CurrentText() const;
    void SetSearchText(std::string_view text);
    int Current() const { return m_tabs.GetCurSel(); }
    int Count() const { return m_tabs.GetItemCount(); }
    std::string TextOf(int index) const { return m_tabs.GetTabItemText(index); }

    std::function<void(const NewsTab* tab)> onTab;  ///< a tab; none the search
    void OnSetVQWndDockSize() override;

    /// The strip's look, which it keeps: "标签样式" and "显示控制" of "F9信息".
    VQTABLELABEL_COLOR colors;
    std::int32_t shown = 1;
    /// Shows the colours, and the strip or none.
    void ApplyLook();

protected:
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

private:
    CDockViewTabCtrl m_tabs{this};
    std::vector<NewsTab> m_shown;
};

/// The search field and its buttons.
class SearchBar : public CVQWnd {
public:
    std::function<void()> onSearch, onPause, onStop, onNextMark, onPreviousMark;
    std::string Text() const { return m_text.GetWindowText(); }
    void SetText(std::string_view text) { m_text.SetWindowText(text); }
    /// The search field takes the keyboard, so that what is typed is the text to search.
    void FocusText() { m_text.SetFocus(); }
    bool Refines() const { return m_refine.GetCheck(); }
    void SetPauseText(std::string_view text) { m_pause.SetWindowText(text); }
    /// Whether the text shows a next or a previous occurrence of the searched text to move to.
    void EnableMarks(bool next, bool previous)
    {
        m_next.EnableWindow(next);
        m_previous.EnableWindow(previous);
    }
    /// Pausing and stopping are for a search that runs.
    void EnableRunning(bool on)
    {
        m_pause.EnableWindow(on);
        m_stop.EnableWindow(on);
    }
    bool CanPause() const { return m_pause.IsWindowEnabled(); }
    /// Whether the search field has the keyboard.
    bool IsTyping() const { return CWnd::GetFocus() == &m_text; }
    void OnSetVQWndDockSize() override { SetDockSize(-1, 30); }

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;
    /// The face of the controls, on which their texts read.
    void OnDraw(CDC& dc) override;

private:
    CEdit m_text;
    CButton m_search, m_pause, m_stop, m_next, m_previous, m_refine{CButton::Kind::Check};
};

/// The list of the items, which the view fits to its width whenever it changes: the view's own size, and the room
/// that the navigation and the text beside it leave.
class NewsList : public CVQSelectList {
public:
    std::function<void()> onResized;

protected:
    void OnSize(CSize size) override
    {
        CVQSelectList::OnSize(size);
        if (onResized)
            onResized();
    }
};

class CVQInfoCenterSuperWnd : public CVQView {
public:
    static constexpr int kLevels = 10;
    /// The searches that the search field remembers.
    static constexpr std::size_t kSearchHistory = 10;

    /// `ShowNews`: the news, or a security's.
    void OnNewsFunction(const NewsRequest& request);

    // What the user does, and what tests drive.
    /// Shows the entry of level 0 at level 1, once its items are read; `then` runs when they show.
    void ShowInfoPage(int entry, std::function<void()> then = {});
    /// Shows at level 1 the items of a kind of the information service, newest first.
    void ShowServiceKind(int kind);
    /// A category's list: the class box offers "<所有信息>" and the category's classes, and shows one of them.
    void ShowClasses(const std::vector<std::string>& classes, int chosen = 0);
    /// Narrows the list to a class of the box; 0 shows the whole list again.
    void SelectClass(int entry);
    /// Shows an empty list of that title, and a text in place of an item.
    void ShowNothing(std::string title, std::string_view text);
    /// Opens the item under the cursor: shows a text, or enters the next level.
    void OpenItem(int line);
    void Back();
    /// Enters again the entry that back came out of, or at a level just read its first entry, unless it is a text.
    void Forward();
    void ShowSecurity(std::string_view market, std::string_view code, std::string_view name);
    void StartSearch(std::string text, bool refine);
    void PauseOrResume();
    /// Deletes the service's item under the cursor, when the user says so.
    void DeleteCursorItem();
    /// Ends the search where it is, with the results found so far.
    void StopSearch();
    /// Moves the current mark of the searched text in the shown item: `step` 1 the next, -1 the previous.
    void MoveMark(int step);

    int Level() const { return m_level; }
    /// Whether a level's items are being read: until they come, the list shows what it showed.
    bool Reading() const { return m_levelRead != 0; }
    const std::vector<InfoItem>& LevelItems() const { return m_levels[m_level].items; }
    std::string ListTitle() const { return m_title; }
    ContentPane& Content() { return m_content; }
    CVQSelectList& List() { return m_list; }
    NewsTabs& Tabs() { return m_tabs; }
    const CComboBox& ClassBox() const { return m_classBox; }
    /// The items that the list shows: the level's, or those of the chosen class.
    const std::vector<InfoItem>& ShownItems() const;
    CVQInfoCenterTreeView& Navigation() { return m_navigation; }
    const std::vector<FixedText<64>>& SearchHistory() const { return m_history; }
    /// Until the search's last results have been shown.
    bool IsSearching() const { return m_searching; }
    const SearchBar& SearchControls() const { return m_searchBar; }

    bool OnVQProcessor(UINT command, CommandValue argument) override;
    bool PreTranslateMessage(MSG& message) override;
    /// "F9信息": the list's and the pages' look, and the text panes'.
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;

protected:
    int OnCreate() override;
    void OnDestroy() override;
    void OnShowWindow(bool shown) override;
    /// The navigation's nodes by their groups, "正文显示方式", "正文同屏显示", every entry of the news menu, refresh
    /// and back.
    void OnContextMenu(CPoint screenPoint) override;

private:
    void AddNavigationRows(PropertyPage& page);
    /// Tab from the navigation or the text: the next pane takes the keyboard; false from elsewhere.
    bool MoveFocusOn();
    /// The list takes the keyboard and opens its menu at its centre, as a right click there does.
    void ShowListMenu();
    struct LevelSlot {
        std::vector<InfoItem> items;
        int selection = 0;  ///< the entry entered from here, or the one to enter forward
        std::string title;  ///< of the list while it shows this level
    };
    /// The list's line of the entry that forward enters; -1 when there is none.
    int ForwardLine() const;
    /// What is done with a level's items once they are read.
    using TakeItems = std::function<void(std::vector<InfoItem> items)>;
    /// Reads on the worker the level below `node`; its files are asked for once read. A read asked for before the one
    /// waiting has begun takes its place, and the answer of a read that another move replaced is dropped.
    void ReadLevel(const InfoItem& node, int level, bool refresh, TakeItems take);
    /// Drops the answer of the read under way; true when a file came while it was out.
    bool DropLevelRead()
    {
        m_levelRead = 0;
        return std::exchange(m_reloadAfterRead, false);
    }
    /// Reads the current level anew from the entry chosen above it.
    void ReadCurrentLevel(bool refresh, TakeItems take);
    /// The current level becomes these items; the levels below are forgotten.
    void SetLevelItems(std::vector<InfoItem> items);
    void ForgetLevelsFrom(int level);
    /// Enters the entry of that line once its level is read; `then` runs when it shows.
    void EnterLine(int line, std::function<void()> then);
    /// Shows the current level with the cursor on that line, or with `onEntry` on the line of that entry.
    void ShowLevel(int cursor, bool onEntry = false);
    void ShowCursorItem(int line);
    /// Reads the level again as a file of it arrives, the cursor staying on its item when that is still listed.
    void ReloadLevel();
    void ShowReloadedLevel(std::vector<InfoItem> items);
    void RequestFile(std::string_view storedPath, bool titleFile);
    void ReleaseViewRequests();
    void ShowSearchResults();
    /// Enables the search bar's next and previous buttons by the marks before and after the current one.
    void ShowMarkButtons();
    /// "正文同屏显示": hides the text, or shows it again in its mode.
    void ToggleContentShown();
    void OnSearchFile(std::string path);
    void OnSearchFound(const InfoItem& item);
    /// Asks for the texts that the search met before they had come, one range of each file, for it to read them.
    void FetchSearchTexts(const std::vector<InfoItem>& items);
    /// Takes a notice of those requests; false when it is of none of them.
    bool OnSearchTextNotice(UINT command, CommandValue argument);
    void ReleaseSearchTexts();
    void OnSearchDone();
    /// Titles and shows level 1 of the chosen entry of the menu, its tabs made for its kind.
    void ShowInfoPageItems();
    std::string TabCaption() const;
    /// The tabs follow the kind of the chosen entry: made again only when their mode changes.
    void RebuildCategoryTabs();
    void OnTab(const NewsTab& tab);
    TabMode m_tabMode = TabMode::None;

    void PlaceClassBox();
    /// Takes the news menu's entries anew; the entry shown stays chosen wherever it now lies.
    void KeepMenuSelection(const std::vector<InfoItem>& entries);
    /// Narrows the title column to the list's width, so that the columns after it are not cut off.
    void FitColumns();
    void FillClassItems();

    NewsList m_list;
    CComboBox m_classBox;
    std::vector<InfoItem> m_classItems;  ///< the level's items of the chosen class
    bool m_classChosen = false;
    int m_fittedWidth = 0;  ///< of the list, when its columns were last fitted
    NewsTabs m_tabs;
    SearchBar m_searchBar;
    ContentPane m_content;
    CVQInfoCenterTreeView m_navigation{CVQInfoCenterTreeView::LookKeeper::Own};
    std::array<LevelSlot, kLevels> m_levels;
    int m_level = 0;
    int m_serviceKind = -1;  ///< the kind of the information service that level 1 shows, or none
    std::string m_title;
    NewsSecurity m_security;
    bool m_searchShown = false;
    std::map<std::string, quotes::RequestId> m_requests;  ///< by stored path
    TextSearch m_search;
    std::set<quotes::RequestId> m_searchTexts;  ///< the texts that the search waits for
    std::string m_searchText;
    std::vector<int> m_menuNodes;  ///< of the list's menu, from `NewsCmd::FirstNodeMenu`
    bool m_searching = false;
    std::vector<InfoItem> m_results;
    std::vector<FixedText<64>> m_history;
    std::unique_ptr<ReadBehind> m_reader;  ///< made at the first read
    std::uint64_t m_levelRead = 0;         ///< the read whose answer is awaited; none when 0
    bool m_reloadAfterRead = false;        ///< a file came while it was out: the level is read again once it is taken
};

}  // namespace tt::info
