#pragma once

// The view of a book: its journal and its holdings for the chosen account and period.

#include "frameworkapi/controls/HtmlView.h"
#include "frameworkapi/controls/PropertyPages.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/controls/TabStrip.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/View.h"
#include "info/portfolio/Holdings.h"
#include "info/portfolio/Reports.h"

namespace tt::portfolio {

class CPimInvest;
class CVQKrvInvestView;

/// The view's commands, from its lists' menus and keys.
enum BookCommand : UINT {
    kRecalculateCommand = 32771,
    kAddEntryCommand = 32675,
    kDeleteEntryCommand = 32676,
    kChangeEntryCommand = 32677,
    kCopyEntryCommand = 32678,
    kCopyJournalCommand = 7303,
    kExportToBookListCommand = 32792,
    kNotOpenYetCommand = 32673,  ///< offered by no menu; says so
    kShowSecurityEntriesCommand = 18749,
    kShowAllEntriesCommand = 18750,
    kToggleJournalCommand = 17440,
    kPropertiesCommand = 17459,
    kClipImportCommand = 17460,
    kPreviousTabCommand = 32116,
    kNextTabCommand = 32124,
};

/// The tool bar's buttons.
enum BookToolButton : UINT {
    kNewAccountButton = 32778,
    kPeriodsButton = 32791,
    kBuyButton = 32772,
    kSellButton = 32774,
    kDepositButton = 32795,
    kWithdrawButton = 32793,
    kOtherSubjectsButton = 32786,
    kFeesButton = 32797,
    kOlderBookButton = 32783,
    kPropertiesButton = 32802,
};
/// The items of the subject menu: the first command and the subject's number.
inline constexpr UINT kFirstSubjectCommand = 19200;

/// The commands between the view and its windows.
inline constexpr UINT BOOK_CMD_TAB_SELECTED = 18688, BOOK_CMD_REPORT_REFRESH = 18743,
                      BOOK_CMD_MARKET_VALUE_RECALC = 18744;
/// The item tabs' ids: 18944 and the tab's place.
inline constexpr int kFirstItemTab = 18944;
enum ItemTab { kHoldingsTab = 0, kMarketValueTab, kTradingReportTab, kFundsReportTab, kAssetsReportTab, kItemTabs };

/// A line of the journal list.
struct JournalLine {
    std::size_t entry = 0;  ///< index into the journal
    std::int32_t date = 0;
    std::string subject, code, name, holderCode;
    bool withSecurity = false;  ///< the subject names a security and a shareholder code
    bool cashOnly = false;      ///< the subject moves money only: no price, no quantity
    std::int32_t quantity = 0;
    std::int32_t price = 0;  ///< ten-thousandths of a yuan
    double amount = 0, balance = 0;
    std::int32_t shares = 0;  ///< of the security, after the entry
    double costPrice = 0;
    double commission = 0, stampTax = 0, transferFee = 0, otherFee = 0;
};

/// "投资明细": the journal.
class CVQList_InvestDetail : public CVQSelectList {
public:
    explicit CVQList_InvestDetail(CVQKrvInvestView& view) : m_view(view) {}
    int OnCreate() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

protected:
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    CVQKrvInvestView& m_view;
};

/// "投资汇总": the holdings, with their totals in a band under the lines.
class CVQList_InvestHold : public CVQSelectList {
public:
    explicit CVQList_InvestHold(CVQKrvInvestView& view) : m_view(view) {}
    int OnCreate() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

protected:
    void OnContextMenu(CPoint screenPoint) override;
    void OnGetListRectPos(CDC& dc, CRect& rect) override;
    void OnUpdateNoListRect(CDC& dc) override;

private:
    /// Where a column's cell of the band lies; empty when the column is not shown.
    CRect BandCell(int head) const;

    CVQKrvInvestView& m_view;
    CRect m_band;
};

/// The strip under the lists that chooses what the view's main area shows.
class CVQWnd_ItemTab : public CVQWnd {
public:
    static constexpr int kHeight = 26;
    int OnCreate() override;
    void OnDraw(CDC& dc) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnLButtonDown(UINT flags, CPoint point) override;
    /// Makes a tab current, as the view's keys do; tells the view.
    void Select(int tab);
    int Current() const { return m_strip.GetCurSel(); }
    /// Told of the tab that became current.
    std::function<void(int tab)> onSelect;

private:
    CDockViewTabCtrl m_strip{this};
};

/// "投资报表": the chosen report as a page.
class CVQWnd_InvestReport : public CVQWnd {
public:
    explicit CVQWnd_InvestReport(CVQKrvInvestView& view) : m_view(view) {}
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnDraw(CDC& dc) override;
    /// Builds the page of a report kind (2 to 4) and keeps the kind for later refreshes.
    void ShowReport(int kind);
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    std::string ShownText() const { return m_page.GetShownText(); }

private:
    CVQKrvInvestView& m_view;
    CHtmlView m_page;
    int m_kind = 1;
};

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
    /// The tool bar, with the book's commands.
    void CreateToolBar();
    /// "设置交易费率": the table of every account, or once there are more accounts, a menu of them too.
    void OnFeesButton();
    void ShowFigures();
    /// The account tree: all accounts, each account, each shareholder code.
    void FillAccountTree();
    void SelectTreeItem(int value);
    void OnAccountMenu(int value, CPoint screenPoint);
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
