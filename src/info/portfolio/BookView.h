#pragma once

// The view of a book: its journal and its holdings for the chosen account and period.

#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/View.h"
#include "info/portfolio/BookPanes.h"
#include "info/portfolio/BookTabs.h"
#include "info/portfolio/HoldingList.h"
#include "info/portfolio/Holdings.h"
#include "info/portfolio/JournalList.h"
#include "info/portfolio/Reports.h"

namespace tt::portfolio {

class CPimInvest;
class CVQWnd_InvestSZBH;

/// The book view.
class CVQKrvInvestView : public CVQView {
public:
    CVQKrvInvestView();
    ~CVQKrvInvestView() override;

    CPimInvest* Book();
    /// The book's data changed: compute again and show it.
    void BookChanged();
    /// Accounts or shareholder codes came or went as well.
    void AccountsChanged();
    const BookFigures& Figures() const { return m_figures; }
    /// The period shown, as the titles name it.
    const std::string& PeriodText() const { return m_periodText; }
    /// What stood after each entry of the selection up to the period's end, for the market value chart.
    BookFigures EntryResults();
    /// The item tab shown, and its window: the lists, the chart or the report.
    void ShowItemTab(int tab);
    /// The tab's title: the book's name, the page and the period.
    void ShowViewTitle();
    int ItemTab() const { return m_tab; }
    CVQWnd_InvestSZBH& Chart() { return *m_chart; }
    CVQWnd_InvestReport& Report() { return *m_report; }
    CVQWnd_ItemTab& Tabs() { return *m_tabs; }
    /// The book's report colours, as its placeholders name them.
    ReportColours Colours();

    /// Opens the entry dialog for a new entry of the subject; true when one was added.
    bool NewEntry(int subject);
    bool ChangeEntry(std::size_t index);
    void DeleteEntry(std::size_t index);
    /// "从剪贴板中导入数据": lines of text converted into entries of an account the user chooses.
    void ImportFromClipboard();
    /// The journal index of the line under the cursor.
    std::optional<std::size_t> CurrentEntry() const;
    /// "复制资料项": the entry again, as it stands, at the end of the journal.
    void CopyEntry(std::size_t index);
    /// The journal of one security only ("显示当前品种明细"), or of all again.
    void NarrowJournal(std::optional<std::pair<std::string, std::string>> security);
    /// "关闭明细表" and "打开明细表".
    void ShowJournal(bool shown);
    bool IsJournalShown() const { return m_journalShown; }

    int OnCreate() override;
    void OnSize(CSize size) override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    bool OnCommand(UINT id, LPARAM argument) override;
    /// "从“启衡”导入": the accounts, codes, entries and periods of an older book file, after its password.
    void ImportOlderBook();

private:
    /// The tree item of all accounts; accounts and shareholder codes are known by their ids.
    static constexpr int kAllAccountsItem = -1;
    /// What an account's password field holds: 15 characters and the terminator.
    static constexpr int kPasswordLength = 15;

    /// The tool bar, with the book's commands.
    void CreateToolBar();
    /// The account tree's menu under the tool bar's account button.
    void ShowAccountMenuOnToolBar();
    /// "设置交易费率": the table of every account, or once there are more accounts, a menu of them too.
    void OnFeesButton();
    void ShowFigures();
    /// The two trees, with their choices and menus.
    void CreateTrees();
    /// The account tree: all accounts, each account, each shareholder code.
    void FillAccountTree();
    void SelectTreeItem(int value);
    void OnAccountMenu(int value, CPoint screenPoint);
    /// The account tree's menu for the item of this value, the book's for all accounts.
    CMenu AccountMenu(int value);
    int SelectedAccountItem() const;
    void NewAccount();
    void NewHolderCode(int accountId);
    void RenameTreeItem(int value);
    void DeleteTreeItem(int value);
    /// Closes an open account, or opens a closed one after its operation password.
    void ToggleAccountOpen(int accountId);
    void ChangePassword(int accountId);
    /// "关闭所有帐号": every account's entries leave the figures until it is opened again.
    void CloseAllAccounts();
    /// "设置费率": the table of accounts without their own, or the account's.
    void EditFees(int accountId);
    /// The period tree, filled anew when the book's first record moves, or always when forced.
    void FillPeriodTree(bool force = false);
    /// "增加自设时间段", "修改时间段" and "删除时间段" of the period tree's menu.
    void OnPeriodMenu(CPoint screenPoint);
    CMenu PeriodMenu();
    void AddCustomPeriod();
    void ModifyCustomPeriod(int slot);
    void DeleteCustomPeriod(int slot);
    /// Asks for a custom period's ends; nothing when the user cancels.
    std::optional<Period> AskCustomPeriod(bool adding, Period preset);
    /// Selects the tree's item of a custom period, which applies it.
    void SelectCustomPeriod(int slot);
    /// Selects the span from the book's first record to today, which applies it.
    void SelectWholeSpan();

    bool PreTranslateMessage(MSG& message) override;
    /// "基本设置": the trees' looks, the market value chart's and the reports' colours.
    bool OnSetPropertyInfo(PropertyPages& pages) override;
    void OnChangePropertyItemInfo(const PropertyChange& change) override;
    /// Gives the windows the settings, after a change or once they were read back.
    void ApplySettings();
    void OnAfterReadRegistSaveData(bool partial) override;
    /// Lays the windows out for the tab shown.
    void Arrange(CSize size);

    OwnedWnd<CVQList_InvestDetail> m_details;
    OwnedWnd<CVQList_InvestHold> m_holdings;
    OwnedWnd<CVQWnd_ItemTab> m_tabs;
    OwnedWnd<CVQWnd_InvestReport> m_report;
    OwnedWnd<CVQWnd_InvestSZBH> m_chart;
    int m_tab = kHoldingsTab;
    bool m_journalShown = true;
    /// How a tree looks, saved with the user's document.
    struct TreeLook {
        COLORREF back = 0xFFFFFF, text = 0;
        std::int32_t itemHeight = 18;
    };
    TreeLook m_accountsLook, m_periodsLook;
    std::int32_t m_fixedTreeWidth = 0;   ///< 1: the trees keep their width when the view grows
    std::string m_indexCode = "999999";  ///< the chart's reference index as the user types it
    std::optional<std::pair<std::string, std::string>> m_narrowedTo;  ///< market and code
    CTreeCtrl m_accounts;
    CTreeCtrl m_periods;
    std::int32_t m_periodsFrom = -1;  ///< the first record date that the period tree was filled for
    Selection m_selection;
    Period m_period;
    std::string m_periodText = "全部";
    BookFigures m_figures;
};

}  // namespace tt::portfolio
