// The book view's tool bar and its buttons' commands.

#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/Menu.h"
#include "info/portfolio/BookDocument.h"
#include "info/portfolio/BookView.h"
#include "info/portfolio/Language.h"
#include "info/portfolio/OlderBook.h"

namespace tt::portfolio {
namespace {

/// The tool bar's buttons.
enum BookToolButton : UINT {
    // OnCommand tells the buttons from the subject menu's items by number alone, so a new id must
    // stay out of the range that starts at kFirstSubjectCommand and is kSubjects long.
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

}  // namespace

void CVQKrvInvestView::CreateToolBar()
{
    std::vector<ToolButton> buttons{
        {kNewAccountButton, StockIcon::Add, {}, "投资账号管理"},
        {kPeriodsButton, StockIcon::Clock, {}, "时间段"},
        {},
        {kBuyButton, StockIcon::Up, {}, "证券买入"},
        {kSellButton, StockIcon::Down, {}, "证券卖出"},
        {kDepositButton, StockIcon::Right, {}, "现金存入"},
        {kWithdrawButton, StockIcon::Left, {}, "现金取出"},
        {kOtherSubjectsButton, StockIcon::List, "其它", "其它业务"},
        {},
        {kFeesButton, StockIcon::Properties, {}, "设置交易费率"},
        {kOlderBookButton, StockIcon::Open, "从\"启衡\"导入", "从\"启衡\"档案中导入投资明细"},
        {},
        {kPropertiesButton, StockIcon::Properties, {}, "属性"},
    };
    for (ToolButton& button : buttons) {
        // Only texts that exist are looked up; buttons with just an icon, and the empty entries
        // between the groups, keep their empty strings. This has to happen before the buttons are
        // handed to the tool bar.
        button.caption = button.caption.empty() ? std::string() : WindowText(button.caption);
        button.tip = button.tip.empty() ? std::string() : WindowText(button.tip);
    }
    LoadToolBar().AddButtons(buttons);
}

bool CVQKrvInvestView::OnCommand(UINT id, LPARAM argument)
{
    switch (id) {
    case kNewAccountButton: NewAccount(); return true;
    case kPeriodsButton:
        // PeriodMenu uses the book without testing it, so the test belongs here. The command
        // counts as handled either way and does not go on to the base class.
        if (Book())
            LoadToolBar().PopupVQToolBarMenu(*this, kPeriodsButton, PeriodMenu());
        return true;
    case kBuyButton: NewEntry(Buy); return true;
    case kSellButton: NewEntry(Sell); return true;
    case kDepositButton: NewEntry(Deposit); return true;
    case kWithdrawButton: NewEntry(Withdrawal); return true;
    case kOtherSubjectsButton: {
        CMenu menu;
        // The command id carries the subject's number, so the user's choice comes back to this
        // method as a second command: subject 3 is sent as 19203 and is caught by the range test
        // after the switch.
        for (int subject = 0; subject < kSubjects; ++subject)
            menu.Add(kFirstSubjectCommand + static_cast<UINT>(subject), SubjectName(subject));
        LoadToolBar().PopupVQToolBarMenu(*this, kOtherSubjectsButton, menu);
        return true;
    }
    case kFeesButton: OnFeesButton(); return true;
    case kOlderBookButton: ImportOlderBook(); return true;
    case kPropertiesButton: ActivePropertyPage(); return true;
    default: break;
    }
    // Undoes the sum made for the menu, 19203 becoming subject 3 again. The upper bound is
    // exclusive, since the last subject is kSubjects - 1.
    if (id >= kFirstSubjectCommand && id < kFirstSubjectCommand + kSubjects) {
        NewEntry(static_cast<int>(id - kFirstSubjectCommand));
        return true;
    }
    return CVQView::OnCommand(id, argument);
}

void CVQKrvInvestView::ShowAccountMenuOnToolBar()
{
    // Needs an open book, which the caller has to test for.
    LoadToolBar().PopupVQToolBarMenu(*this, kNewAccountButton, AccountMenu(SelectedAccountItem()));
}

void CVQKrvInvestView::OnFeesButton()
{
    const CPimInvest* book = Book();
    // With one account and no fee table of its own there is only the table of every account to edit.
    if (!book || (book->Data().accounts.size() <= 1 && book->Data().feeTables.empty())) {
        // Without a book this does nothing, as EditFees returns at once.
        EditFees(kAllAccountsItem);
        return;
    }
    CMenu menu;
    menu.Add("设置交易费率", [this] { EditFees(kAllAccountsItem); });
    menu.AddSeparator();
    // The id is copied into the handler; a reference to the loop's account could outlive the
    // record it names.
    for (const INVEST_ACCOUNT& account : book->Data().accounts)
        menu.Add(Format("设置账号交易费率[%s]", account.name.view()), [this, id = account.id] { EditFees(id); });
    LoadToolBar().PopupVQToolBarMenu(*this, kFeesButton, menu);
}

void CVQKrvInvestView::ImportOlderBook()
{
    CPimInvest* book = Book();
    if (!book)
        return;
    const auto chosen =
        ChooseFileToOpen(this, "INV Files (*.inv)|*.inv;*.Inv;*.INV|All Files(*.*)|*.*", DataPath("vqme\\用户档案"));
    if (!chosen)
        return;
    // The file is read and parsed before the password is asked for, so an unreadable one is
    // reported first. Up to the merge nothing in the open book has changed, and each early return
    // leaves it as it was.
    const auto bytes = ReadFile(*chosen);
    if (!bytes) {
        VQMessageBox(this, "打开文件失败...      ", "提示", MB_ICONERROR);
        return;
    }
    const auto older = ReadOlderBook(*bytes);
    if (!older) {
        VQMessageBox(this, older.Reason(), "提示", MB_ICONWARNING);
        return;
    }
    std::string typed;
    CVQDialog dialog("操作密码", [&](Form& form) {
        form.Row(Format("\"启衡\"投资组名: %s", PathText(chosen->stem())));
        form.Row("密码:").Password(&typed, kPasswordLength).Focus();
    });
    dialog.RegisterLanguageKeyID(TextGroup::Dialogs);
    if (dialog.DoModal(this) != IDOK)
        return;
    // The older book carries its own password. One mismatch ends the import, and the user has to
    // choose the file again; a book with an empty password still shows the dialog and accepts an
    // empty answer.
    if (typed != older->password) {
        VQMessageBox(this, "密码错误!", "错误", MB_ICONERROR);
        return;
    }
    const OlderBookMerge merge = MergeOlderBook(book->Data(), *older, ReadMarketSlots());
    // Refused entries are reported but do not stop the import: what was merged is still saved and
    // shown below.
    if (merge.refused > 0)
        VQMessageBox(this, RefusalMessage(AddRefusal::TooManyEntries), "投资管理", MB_ICONWARNING);
    if (!merge.merged)
        return;
    // The merge works directly on the book's data, so saving, the account tree and the view's
    // figures have to be brought up to date here.
    book->Changed();
    FillAccountTree();
    BookChanged();
}

}  // namespace tt::portfolio
