#pragma once

// The view of a book: its journal and its holdings for the chosen account and period.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/View.h"
#include "info/portfolio/Holdings.h"

namespace tt::portfolio {

class CPimInvest;
class CVQKrvInvestView;

/// The view's commands, from its menus and keys.
enum BookCommand : UINT {
    kBuyCommand = 32771,
    kSellCommand,
    kDepositCommand,
    kWithdrawCommand,
    kOtherEntryCommand,
    kChangeEntryCommand,
    kDeleteEntryCommand,
    kRecalculateCommand,
    kClipImportCommand = 17460,
};

/// A line of the journal list.
struct JournalLine {
    std::size_t entry = 0;  ///< index into the journal
    std::int32_t date = 0;
    std::string subject, code, name, holderCode, serial, remark;
    std::int32_t quantity = 0;
    double price = 0, amount = 0, balance = 0;
    std::int32_t shares = 0;
    double costPrice = 0;
    bool emptied = false;  ///< the entry left no shares of its security
};

/// "账单明细": the journal.
class CVQWndInvestDetail : public CVQSelectList {
public:
    explicit CVQWndInvestDetail(CVQKrvInvestView& view) : m_view(view) {}
    int OnCreate() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

protected:
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    CVQKrvInvestView& m_view;
};

/// "持仓表": the holdings, with their totals.
class CVQWndInvestHolding : public CVQSelectList {
public:
    int OnCreate() override;
};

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

    /// Opens the entry dialog for a new entry of the subject; true when one was added.
    bool NewEntry(int subject);
    bool ChangeEntry(std::size_t index);
    void DeleteEntry(std::size_t index);
    /// "从剪贴板中导入数据": lines of text converted into entries of an account the user chooses.
    void ImportFromClipboard();
    /// The journal index of the line under the cursor.
    std::optional<std::size_t> CurrentEntry() const;

    int OnCreate() override;
    void OnSize(CSize size) override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

private:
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
    /// "设置费率": the table of accounts without their own, or the account's.
    void EditFees(int accountId);
    /// The period tree, filled anew when the book's first record moves.
    void FillPeriodTree();

    OwnedWnd<CVQWndInvestDetail> m_details;
    OwnedWnd<CVQWndInvestHolding> m_holdings;
    CTreeCtrl m_accounts;
    CTreeCtrl m_periods;
    std::int32_t m_periodsFrom = -1;  ///< the first record date that the period tree was filled for
    Selection m_selection;
    Period m_period;
    std::string m_periodText = "全部";
    BookFigures m_figures;
};

}  // namespace tt::portfolio
