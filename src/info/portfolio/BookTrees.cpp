// The book view's trees: the accounts with their shareholder codes, and the periods.

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/portfolio/BookDocument.h"
#include "info/portfolio/BookView.h"
#include "info/portfolio/FeeDialog.h"
#include "info/portfolio/Fees.h"
#include "info/portfolio/Language.h"
#include "info/portfolio/Periods.h"

namespace tt::portfolio {
namespace {

// Filled with the kind of item and then its name.
constexpr std::string_view kDeleteWarning = "确信删除%s“%s”吗?\n\n警告：删除数据不可恢复。";
/// A new name is typed in a field of 31 characters; a renamed one fills its record but for the terminating zero.
constexpr int kNewNameLength = 31;
constexpr std::size_t kRenamedBytes = sizeof(INVEST_ACCOUNT::name) - 1;
// RenameTreeItem cuts account names and shareholder codes to the same kRenamedBytes, which is
// right only while both fields have one size.
static_assert(sizeof(INVEST_HOLDERCODE::code) == sizeof(INVEST_ACCOUNT::name));

}  // namespace

void CVQKrvInvestView::CreateTrees()
{
    m_accounts.Create(this);
    // An item of this tree holds one int: kAllAccountsItem, an account's id or a shareholder
    // code's id. SelectTreeItem and the menus tell them apart by range, so the ranges must not
    // overlap.
    m_accounts.onChange = [this] {
        if (const int* value = m_accounts.GetSelectedData<int>())
            SelectTreeItem(*value);
    };
    m_accounts.SetWindowText("投资帐号");
    m_periods.Create(this);
    m_periods.SetWindowText("投资时间");
    // The folder of custom periods is not a period itself; choosing it leaves the current period
    // and title in force.
    m_periods.onChange = [this] {
        if (const PeriodItem* item = m_periods.GetSelectedData<PeriodItem>(); item && !item->customFolder) {
            m_period = PeriodInForce(item->period, Clock::Today());
            m_periodText = item->title;
            BookChanged();
        }
    };
    // The clicked item is not passed on, because PeriodMenu works on the selected one.
    m_periods.onContextMenu = [this](HTREEITEM, CPoint point) { OnPeriodMenu(point); };
    // A double click opens a closed account, as its menu does.
    m_accounts.onActivate = [this](HTREEITEM item) {
        // A shareholder code's id finds no account, so a double click on a code does nothing. An
        // open account is left alone too; closing is done from the menu.
        const int* value = m_accounts.GetItemData<int>(item);
        const INVEST_ACCOUNT* account = value && Book() ? Book()->Data().FindAccount(*value) : nullptr;
        if (account && !account->open)
            ToggleAccountOpen(account->id);
    };
    m_accounts.onContextMenu = [this](HTREEITEM item, CPoint point) {
        const int* value = m_accounts.GetItemData<int>(item);
        OnAccountMenu(value ? *value : kAllAccountsItem, point);
    };
}

void CVQKrvInvestView::FillAccountTree()
{
    const CPimInvest* book = Book();
    // Emptied before the test for a book, so that without one just the root item is left.
    m_accounts.DeleteAllItems();
    const HTREEITEM all = m_accounts.InsertItem("全部帐号", 0, kAllAccountsItem);
    if (!book)
        return;
    // The root stays selected when the selection names nothing in the tree, for example a
    // shareholder code whose account is closed.
    HTREEITEM selected = all;
    for (const INVEST_ACCOUNT& account : book->Data().accounts) {
        const std::string text = account.open ? account.name.str() : account.name.str() + "(关闭)";
        // The unary plus passes a plain int value, the type that GetItemData<int> and
        // GetSelectedData<int> ask for later.
        const HTREEITEM item = m_accounts.InsertItem(text, all, +account.id);
        // The account's own item is selected only when no shareholder code is chosen; otherwise
        // the code's item below takes the selection.
        if (account.id == m_selection.accountId && m_selection.holderCodeId < 0)
            selected = item;
        // A closed account keeps its codes out of sight until it is opened again.
        for (const INVEST_HOLDERCODE& code : book->Data().holderCodes)
            if (account.open && code.accountId == account.id) {
                // A code "A123" of market "SZ" reads "A123[SZ]".
                const HTREEITEM codeItem =
                    m_accounts.InsertItem(Format("%s[%s]", code.code.view(), code.market.view()), item, +code.id);
                if (code.id == m_selection.holderCodeId)
                    selected = codeItem;
            }
        m_accounts.Expand(item);
    }
    m_accounts.Expand(all);
    // This restores the selection in the tree but does not refresh the figures; after an edit the
    // callers follow it with BookChanged.
    m_accounts.SelectItem(selected, false);
}

void CVQKrvInvestView::FillPeriodTree(bool force)
{
    const CPimInvest* book = Book();
    const std::int32_t first = book ? book->Data().DateSpan().first : 0;
    // While the journal begins on the same date the tree is kept, and with it what the user has
    // expanded and selected. Custom periods do not move that date, so their edits must pass
    // `force` to appear.
    if (first == m_periodsFrom && !force)
        return;
    m_periodsFrom = first;
    m_periods.DeleteAllItems();
    // The lambda receives itself as `self` to walk down the children. Its return type has to be
    // written out, because it calls itself before a type could be deduced.
    const auto add = [this](const auto& self, const PeriodItem& item, HTREEITEM parent) -> void {
        const HTREEITEM added = m_periods.InsertItem(item.text, parent, item);
        for (const PeriodItem& child : item.children)
            self(self, child, added);
        // The user's own periods are in sight.
        if (item.customFolder)
            m_periods.Expand(added);
    };
    for (const PeriodItem& item : PeriodTree(first, Clock::Today(), book ? book->Data().head : INVEST_BOOKHEAD{}))
        add(add, item, 0);
}

CMenu CVQKrvInvestView::PeriodMenu()
{
    // The caller must have made sure that a book is open, as Book() is used below without a test.
    const PeriodItem* item = m_periods.GetSelectedData<PeriodItem>();
    // Custom periods have slots from 0; -1 stands for any other item or no selection, and disables
    // deleting and changing. The handlers copy the slot, since the menu is returned and outlives
    // this call.
    const int slot = item ? item->customSlot : -1;
    const auto& used = Book()->Data().head.periodUsed;
    CMenu menu;
    // Adding is offered while fewer than kCustomPeriods slots are marked 1.
    menu.Add("增加自设时间段", [this] { AddCustomPeriod(); }).Enable(std::ranges::count(used, 1) < kCustomPeriods);
    menu.AddSeparator();
    menu.Add("删除时间段", [this, slot] { DeleteCustomPeriod(slot); }).Enable(slot >= 0);
    menu.Add("修改时间段", [this, slot] { ModifyCustomPeriod(slot); }).Enable(slot >= 0);
    menu.AddSeparator();
    menu.Add("属性(&R)", [this] { ActivePropertyPage(); });
    return menu;
}

void CVQKrvInvestView::OnPeriodMenu(CPoint screenPoint)
{
    if (Book())
        PeriodMenu().TrackPopupMenu(screenPoint, *this);
}

std::optional<Period> CVQKrvInvestView::AskCustomPeriod(bool adding, Period preset)
{
    // The form edits these copies, so a cancelled dialog returns nothing and the caller's period
    // stays untouched.
    std::int32_t start = preset.start, end = preset.end;
    CVQDialog dialog(adding ? "增加时间段" : "修改时间段", [&](Form& form) {
        form.Row("起始时间:").Date(&start);
        form.Row("结束时间:").Date(&end);
    });
    // CheckCustomPeriod gives the text of the objection, or nothing when the dates will do.
    // Returning false refuses the dialog's OK.
    dialog.onValidate = [&] {
        if (const auto refused = CheckCustomPeriod(start, end)) {
            VQMessageBox(&dialog, *refused, "错误", MB_ICONERROR);
            return false;
        }
        return true;
    };
    dialog.RegisterLanguageKeyID(TextGroup::Dialogs);
    if (dialog.DoModal(this) != IDOK)
        return std::nullopt;
    return Period{start, end};
}

void CVQKrvInvestView::AddCustomPeriod()
{
    CPimInvest* book = Book();
    if (!book)
        return;
    auto& head = book->Data().head;
    // The first free slot is taken, so a deleted period's place is used again: with flags 1, 0, 1
    // the new period goes to slot 1. The menu disables adding when all are used, and the check
    // below covers that case as well.
    const auto free = std::ranges::find(head.periodUsed, 0);
    if (free == head.periodUsed.end())
        return;
    // The dialog starts with the journal's span. DateSpan gives 0 for a journal without valid
    // dates, and today then stands in.
    const auto [first, last] = book->Data().DateSpan();
    const auto period = AskCustomPeriod(true, {first > 0 ? first : Clock::Today(), last > 0 ? last : Clock::Today()});
    if (!period)
        return;
    const auto slot = static_cast<std::size_t>(free - head.periodUsed.begin());
    head.periodUsed[slot] = 1;
    head.periodStart[slot] = period->start;
    head.periodEnd[slot] = period->end;
    // Changed writes the book out, so the slot must be complete by now. The tree is then rebuilt
    // by force, and the new item can be selected only after that, because the rebuild deletes the
    // old items.
    book->Changed();
    FillPeriodTree(true);
    SelectCustomPeriod(static_cast<int>(slot));
}

void CVQKrvInvestView::ModifyCustomPeriod(int slot)
{
    CPimInvest* book = Book();
    // The menu passes -1 when no custom period is selected; the range test keeps such a value from
    // indexing the arrays.
    if (!book || slot < 0 || slot >= kCustomPeriods)
        return;
    auto& head = book->Data().head;
    const auto at = static_cast<std::size_t>(slot);
    const auto period = AskCustomPeriod(false, {head.periodStart[at], head.periodEnd[at]});
    if (!period)
        return;
    head.periodUsed[at] = 1;
    head.periodStart[at] = period->start;
    head.periodEnd[at] = period->end;
    book->Changed();
    FillPeriodTree(true);
    // The rebuilt tree has new items, so the period is selected again; m_period takes the new
    // dates in the tree's onChange handler.
    SelectCustomPeriod(slot);
}

void CVQKrvInvestView::DeleteCustomPeriod(int slot)
{
    CPimInvest* book = Book();
    if (!book || slot < 0 || slot >= kCustomPeriods)
        return;
    // Clearing the flag is enough to free the slot. The other periods keep their slot numbers, so
    // nothing has to be moved.
    book->Data().head.periodUsed[static_cast<std::size_t>(slot)] = 0;
    book->Changed();
    // The whole span takes the deleted period's place, so no title or figure of it is left behind.
    FillPeriodTree(true);
    SelectWholeSpan();
}

void CVQKrvInvestView::SelectWholeSpan()
{
    // The whole span is the tree's first item: the one that no other item holds.
    if (const HTREEITEM whole = m_periods.FindItem([&](HTREEITEM each) { return !m_periods.GetParentItem(each); }))
        m_periods.SelectItem(whole);
}

void CVQKrvInvestView::SelectCustomPeriod(int slot)
{
    // Found by the slot kept in the item's data, not by its title. If there is no such item the
    // selection stays where it was.
    const HTREEITEM item = m_periods.FindItem([&](HTREEITEM each) {
        const PeriodItem* period = m_periods.GetItemData<PeriodItem>(each);
        return period && period->customSlot == slot;
    });
    if (!item)
        return;
    // The parent is expanded first so that the selected period is in sight.
    m_periods.Expand(m_periods.GetParentItem(item));
    m_periods.SelectItem(item);
}

void CVQKrvInvestView::SelectTreeItem(int value)
{
    const CPimInvest* book = Book();
    if (!book)
        return;
    // Codes have the upper range of ids and accounts the one below it; anything under
    // kFirstAccountId means all accounts. In m_selection -1 stands for "none": a code sets both
    // ids, an account sets {id, -1}, and the root sets {-1, -1}.
    if (value >= kFirstHolderCodeId) {
        const INVEST_HOLDERCODE* code = book->Data().FindHolderCode(value);
        m_selection = {code ? code->accountId : -1, value};
    } else {
        m_selection = {value >= kFirstAccountId ? value : -1, -1};
    }
    BookChanged();
}

void CVQKrvInvestView::OnAccountMenu(int value, CPoint screenPoint)
{
    if (Book())
        AccountMenu(value).TrackPopupMenu(screenPoint, *this);
}

CMenu CVQKrvInvestView::AccountMenu(int value)
{
    const CPimInvest* book = Book();
    // The book is used without a test, so callers check Book() first.
    const INVEST_HOLDERCODE* code = value >= kFirstHolderCodeId ? book->Data().FindHolderCode(value) : nullptr;
    // For a code this is the account that owns it, so the menu of a code follows the open state of
    // its account. kAllAccountsItem finds none, and the entries that need an account are then
    // disabled or left out.
    const INVEST_ACCOUNT* account = code ? book->Data().FindAccount(code->accountId) : book->Data().FindAccount(value);
    const int accountId = account ? account->id : kAllAccountsItem;
    // A closed account offers only to be opened: its codes, name, password and fees wait until then.
    const bool open = !account || account->open;
    const std::string name = code ? code->code.str() : account ? account->name.str() : std::string();
    CMenu menu;
    menu.Add("新建资金帐号", [this] { NewAccount(); });
    menu.Add("新建股东代码", [this, accountId] { NewHolderCode(accountId); }).Enable(account && open);
    if (account || code) {
        menu.AddSeparator();
        menu.Add(Format("删除[%s]", name), [this, value] { DeleteTreeItem(value); }).Enable(open);
        menu.Add(Format("重命名[%s]", name), [this, value] { RenameTreeItem(value); }).Enable(open);
    }
    // Password, fees and opening belong to the account itself and are not offered on its codes.
    if (account && !code) {
        menu.AddSeparator();
        menu.Add(Format("修改[%s]密码", name), [this, accountId] { ChangePassword(accountId); }).Enable(open);
        menu.Add("设置账号交易费率", [this, accountId] { EditFees(accountId); }).Enable(open);
        menu.AddSeparator();
        // Never disabled, unlike the entries above it: for a closed account this is the menu's way
        // to open it again.
        menu.Add(Format(open ? "关闭[%s]" : "打开[%s]", name), [this, accountId] { ToggleAccountOpen(accountId); });
    }
    if (!account)
        menu.AddSeparator();
    menu.Add("关闭所有帐号", [this] { CloseAllAccounts(); });
    menu.AddSeparator();
    menu.Add("属性(&R)", [this] { ActivePropertyPage(); });
    return menu;
}

int CVQKrvInvestView::SelectedAccountItem() const
{
    const int* value = m_accounts.GetSelectedData<int>();
    // No selection counts as all accounts.
    return value ? *value : kAllAccountsItem;
}

void CVQKrvInvestView::CloseAllAccounts()
{
    CPimInvest* book = Book();
    if (!book)
        return;
    // Closing asks for no password; an account that has one asks for it when it is opened again.
    for (INVEST_ACCOUNT& account : book->Data().accounts)
        account.open = 0;
    book->Changed();
    FillAccountTree();
    BookChanged();
}

void CVQKrvInvestView::NewAccount()
{
    CPimInvest* book = Book();
    if (!book)
        return;
    std::string name;
    int currency = 0;
    CVQDialog dialog("新建帐号", [&](Form& form) {
        form.Row("帐号:").Edit(&name, kNewNameLength).Focus();
        form.Row("币种:").Combo({"人民币", "港币", "美元", "欧元"}, &currency).Width(120);
    });
    dialog.RegisterLanguageKeyID(TextGroup::Dialogs);
    // An empty name is treated like a cancelled dialog, without a message.
    if (dialog.DoModal(this) != IDOK || name.empty())
        return;
    AddRefusal refusal = AddRefusal::None;
    // The place in the currency list is converted directly to Currency, so the list's order must
    // match the values of that enum.
    const auto added = book->Data().AddAccount(name, static_cast<Currency>(currency), &refusal);
    if (!added) {
        VQMessageBox(this, RefusalMessage(refusal), "投资管理", MB_ICONWARNING);
        return;
    }
    book->Changed();
    // The new account is the one to fill in next.
    m_selection = {*added, -1};
    // FillAccountTree picks its item from m_selection, so the selection has to be set before it.
    FillAccountTree();
    BookChanged();
}

void CVQKrvInvestView::NewHolderCode(int accountId)
{
    CPimInvest* book = Book();
    if (!book) {
        VQMessageBox(this, "请先创建/打开投资组", "提示", MB_ICONINFORMATION);
        return;
    }
    const MarketSlots markets = ReadMarketSlots();
    // Filled in step, so that one index fits both lists. Absent slots are skipped, and the index
    // is therefore not the market's slot: with slots 0 and 2 present, choosing the second name
    // gives codes[1], which is the code of slot 2.
    std::vector<std::string> names, codes;
    for (const MarketSlot& market : markets)
        if (market.present) {
            names.push_back(market.name);
            codes.push_back(market.code);
        }
    // With no market to offer, codes[chosen] below would have no element to read.
    if (names.empty())
        return;
    int chosen = 0;
    std::string text;
    CVQDialog dialog("新建股东代码", [&](Form& form) {
        form.Row("股东:").Edit(&text, kNewNameLength).Focus();
        form.Row("市场:").Combo(names, &chosen).Width(180);
    });
    dialog.RegisterLanguageKeyID(TextGroup::Dialogs);
    if (dialog.DoModal(this) != IDOK || text.empty())
        return;
    AddRefusal refusal = AddRefusal::None;
    const auto added = book->Data().AddHolderCode(accountId, codes[chosen], text, &refusal);
    if (!added) {
        VQMessageBox(this, RefusalMessage(refusal), "投资管理", MB_ICONWARNING);
        return;
    }
    book->Changed();
    // Both ids are set, as SelectTreeItem does for a code, and before the tree is refilled so that
    // the new item is selected.
    m_selection = {accountId, *added};
    FillAccountTree();
    BookChanged();
}

void CVQKrvInvestView::ToggleAccountOpen(int accountId)
{
    CPimInvest* book = Book();
    INVEST_ACCOUNT* account = book ? book->Data().FindAccount(accountId) : nullptr;
    if (!account)
        return;
    // Asked only when a closed account with a password is opened; closing, or opening an account
    // without one, goes straight to the switch below.
    if (!account->open && !account->password.empty()) {
        // The password is a lock against slips, kept as the book file has always kept it; it is never logged.
        std::string typed = account->keepPassword ? account->password.str() : std::string();
        // Edited as a copy, and stored only after the right password was given; cancelling or a
        // mismatch leaves the record and the closed state unchanged.
        int keep = account->keepPassword;
        CVQDialog dialog("操作密码", [&](Form& form) {
            form.Row(Format("资金帐号: %s", account->name.view()));
            form.Row("密码:").Password(&typed, kPasswordLength).Focus();
            form.Row().Check("保存密码", &keep);
        });
        dialog.RegisterLanguageKeyID(TextGroup::Dialogs);
        if (dialog.DoModal(this) != IDOK)
            return;
        if (typed != account->password.view()) {
            VQMessageBox(this, "密码错误!", "错误", MB_ICONERROR);
            return;
        }
        account->keepPassword = keep;
    }
    account->open = account->open ? 0 : 1;
    // Whether an account is open is part of its record, so it is saved with the book and still
    // holds at the next start.
    book->Changed();
    FillAccountTree();
    BookChanged();
}

void CVQKrvInvestView::ChangePassword(int accountId)
{
    CPimInvest* book = Book();
    INVEST_ACCOUNT* account = book ? book->Data().FindAccount(accountId) : nullptr;
    if (!account)
        return;
    // The menu already disables this for a closed account; the check holds for other callers too.
    if (!account->open) {
        VQMessageBox(this, "请先打开此帐户！！！", "提示", MB_ICONERROR);
        return;
    }
    std::string old, fresh, again;
    int keep = account->keepPassword;
    CVQDialog dialog("修改密码", [&](Form& form) {
        form.Row(Format("资金帐号: %s", account->name.view()));
        form.Row("旧密码:").Password(&old, kPasswordLength).Focus();
        form.Row("新密码:").Password(&fresh, kPasswordLength);
        form.Row("确认新密码:").Password(&again, kPasswordLength);
        form.Row().Check("保存密码", &keep);
    });
    dialog.RegisterLanguageKeyID(TextGroup::Dialogs);
    if (dialog.DoModal(this) != IDOK)
        return;
    // A wrong old password and two differing new ones get the same message. For an account without
    // a password the old one must be left empty.
    if (old != account->password.view() || fresh != again) {
        VQMessageBox(this, "密码错误，修改失败!", "错误", MB_ICONERROR);
        return;
    }
    // An empty new password removes the lock, since ToggleAccountOpen asks only when one is set.
    // Neither the tree nor the figures show the password, so saving is all that follows.
    account->password = fresh;
    account->keepPassword = keep;
    book->Changed();
}

void CVQKrvInvestView::EditFees(int accountId)
{
    CPimInvest* book = Book();
    if (!book)
        return;
    // kAllAccountsItem, or an id whose account is gone, leads to the shared table instead of an
    // account's own.
    const INVEST_ACCOUNT* account = accountId >= 0 ? book->Data().FindAccount(accountId) : nullptr;
    if (!account) {
        CDialog_SetFee dialog(DefaultFees(), ReadMarketSlots(), {});
        if (dialog.DoModal(this) == IDOK) {
            // The shared table lives in the module's settings and not in the book, so it is saved
            // there and the book is not marked changed.
            DefaultFees() = dialog.Table();
            SaveDefaultFees();
        }
        return;
    }
    const INVEST_ACCOUNTFEE* own = book->Data().FindFeeTable(accountId);
    // An account without its own table starts from the shared values. It gets a record of its own
    // only on OK; from then on, changes to the shared table no longer reach it.
    CDialog_SetFee dialog(own ? own->blocks : DefaultFees(), ReadMarketSlots(), account->name.view());
    if (dialog.DoModal(this) != IDOK)
        return;
    // Looked up anew after the dialog and not through the pointer taken before it. Replacing a
    // table is possible at the limit as well; only a new one needs room under kMostFeeTables.
    if (INVEST_ACCOUNTFEE* table = book->Data().FindFeeTable(accountId)) {
        table->blocks = dialog.Table();
    } else if (book->Data().feeTables.size() < kMostFeeTables) {
        book->Data().feeTables.push_back({.accountId = accountId, .blocks = dialog.Table()});
    } else {
        VQMessageBox(this, RefusalMessage(AddRefusal::TooManyFeeTables), "投资管理", MB_ICONWARNING);
        return;
    }
    book->Changed();
}

void CVQKrvInvestView::RenameTreeItem(int value)
{
    CPimInvest* book = Book();
    if (!book)
        return;
    // The id's range decides where to look, so at most one of the two pointers is set.
    INVEST_ACCOUNT* account = value < kFirstHolderCodeId ? book->Data().FindAccount(value) : nullptr;
    INVEST_HOLDERCODE* code = value >= kFirstHolderCodeId ? book->Data().FindHolderCode(value) : nullptr;
    if (value == kAllAccountsItem) {
        ShowSystemMessageInfo("投资组名不允许在此修改...");
        return;
    }
    if (!account && !code)
        return;
    const auto name = VQDialogSetName(this, "修改名称", account ? account->name.view() : code->code.view());
    if (!name || name->empty())
        return;
    // The dialog's text may be longer than the field, so it is cut to the bytes that leave room
    // for the terminating zero.
    if (account)
        account->name = CutText(*name, kRenamedBytes);
    else
        code->code = CutText(*name, kRenamedBytes);
    book->Changed();
    FillAccountTree();
    BookChanged();
}

void CVQKrvInvestView::DeleteTreeItem(int value)
{
    CPimInvest* book = Book();
    if (!book)
        return;
    // As in renaming, one lookup at most succeeds; the root item finds neither and nothing is
    // deleted.
    const INVEST_ACCOUNT* account = value < kFirstHolderCodeId ? book->Data().FindAccount(value) : nullptr;
    const INVEST_HOLDERCODE* code = value >= kFirstHolderCodeId ? book->Data().FindHolderCode(value) : nullptr;
    if (!account && !code)
        return;
    const std::string name = account ? account->name.str() : code->code.str();
    if (!AskYesNo(this, Format(kDeleteWarning, account ? "资金帐号" : "股东代码", name), "确信"))
        return;
    // Reached only after the confirmation. A closed account must be opened first, which asks for
    // its password if it has one.
    if (account && !account->open) {
        VQMessageBox(this, "请先打开资金帐号，才允许删除!", "提示", MB_ICONQUESTION);
        return;
    }
    // An account takes its shareholder codes, fee table and entries with it; a code takes its
    // entries.
    if (account)
        book->Data().DeleteAccount(value);
    else
        book->Data().DeleteHolderCode(value);
    // The old selection may name what was just deleted, so it is reset before the tree and the
    // figures are rebuilt from it.
    m_selection = {};
    book->Changed();
    FillAccountTree();
    BookChanged();
}

}  // namespace tt::portfolio
