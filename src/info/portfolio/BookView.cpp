#include "info/portfolio/BookView.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/KeyTable.h"
#include "frameworkapi/ui/Menu.h"
#include "info/portfolio/BookDocument.h"
#include "info/portfolio/ClipImport.h"
#include "info/portfolio/EntryDialog.h"
#include "info/portfolio/FeeDialog.h"
#include "info/portfolio/MarketValue.h"
#include "info/portfolio/OlderBook.h"
#include "info/portfolio/Periods.h"
#include "quotes/hub/api/ClassMenus.h"
#include "tools/cliprecords/api/ClipRecords.h"

namespace tt::portfolio {
namespace {

constexpr COLORREF kRising = 0x0000FF, kFalling = 0x008000;
/// The journal takes this part of the view's height; the holdings the rest.
constexpr double kJournalShare = 0.55;
/// The account tree's width at the left.
constexpr int kAccountTreeWidth = 180;
/// The tree item of all accounts; accounts and shareholder codes are known by their ids.
constexpr int kAllAccountsItem = -1;
/// What the account's password field holds: 15 characters and the terminator.
constexpr int kPasswordLength = 15;
constexpr std::string_view kDeleteWarning = "确信删除“%s”吗？\n警告：删除数据不可恢复。";
/// Shares left after an entry: "===>◎" marks that none are.
constexpr std::string_view kEmptiedMark = "===>◎";

constexpr std::array<KeyRow, 4> kJournalKeys{{
    {VK_INSERT, Modifier::None, kAddEntryCommand, "手工增加新资料"},
    {VK_RETURN, Modifier::None, kChangeEntryCommand, "修改记录"},
    {VK_DELETE, Modifier::None, kDeleteEntryCommand, "删除记录"},
    {VK_F5, Modifier::None, kRecalculateCommand, "重新计算"},
}};

/// The journal's menu.
constexpr std::array<MenuRow, 10> kJournalMenu{{
    {kAddEntryCommand, "手工增加新资料"},
    {kDeleteEntryCommand, "删除资料项"},
    {kChangeEntryCommand, "修改资料项"},
    {kCopyEntryCommand, "复制资料项"},
    {},
    {kCopyJournalCommand, "将数据复制到剪贴板"},
    {kClipImportCommand, "从剪贴板中导入数据"},
    {},
    {kShowAllEntriesCommand, "显示账号所有资料"},
    {kToggleJournalCommand, "关闭明细表"},
}};

std::vector<ListColumn<JournalLine>> JournalColumns()
{
    const auto money = ListColumnOptions{.decimals = 2};
    return {
        {"日期", 80, &JournalLine::date, {.format = ListFormat::Date}},
        {"科目", 52, &JournalLine::subject},
        {"代码", 60, &JournalLine::code},
        {"名称", 72, &JournalLine::name},
        {"数量", 64, &JournalLine::quantity},
        {"价格", 64, &JournalLine::price, {.decimals = 3}},
        {"发生金额", 84, &JournalLine::amount, money},
        {"本次余额", 90, &JournalLine::balance, money},
        {"本次余股",
         70,
         [](const JournalLine& line) {
             return line.emptied                                ? std::string(kEmptiedMark)
                    : line.subject.empty() || line.code.empty() ? std::string()
                                                                : Format("%ld", line.shares);
         },
         {.align = ListAlign::Right}},
        {"成本价", 64, &JournalLine::costPrice, {.decimals = 3}},
        {"股东代码", 90, &JournalLine::holderCode},
        {"流水号", 72, &JournalLine::serial},
        {"备注", 120, &JournalLine::remark},
    };
}

/// A holding line, or the totals band.
struct HoldingListRow {
    HoldLine line;
    bool totals = false;
};

/// The totals band has no prices.
void BlankOnTotals(const HoldingListRow& row, ListCell& cell)
{
    if (row.totals)
        cell.text.clear();
}

void ColourByProfit(const HoldingListRow& row, ListCell& cell)
{
    if (row.line.colour == PriceColour::Above || (row.totals && row.line.floatingProfit > 0))
        cell.textColor = kRising;
    else if (row.line.colour == PriceColour::Below || (row.totals && row.line.floatingProfit < 0))
        cell.textColor = kFalling;
}

std::vector<ListColumn<HoldingListRow>> HoldingColumns()
{
    const auto money = ListColumnOptions{.decimals = 2};
    return {
        {"代码", 64, [](const HoldingListRow& row) { return row.totals ? std::string("持股合计") : row.line.code; }},
        {"名称", 80, [](const HoldingListRow& row) { return row.line.name; }},
        {"市场", 40, [](const HoldingListRow& row) { return row.line.market; }},
        {"持股数量", 72, [](const HoldingListRow& row) { return row.line.quantity; }},
        {"成本价", 70, [](const HoldingListRow& row) { return row.line.costPrice; }, {.decimals = 3}, BlankOnTotals},
        {"现价",
         64,
         [](const HoldingListRow& row) { return row.line.endPrice / kPriceUnit; },
         {.decimals = 3},
         [](const HoldingListRow& row, ListCell& cell) {
             ColourByProfit(row, cell);
             BlankOnTotals(row, cell);
         }},
        {"成本", 90, [](const HoldingListRow& row) { return row.line.costValue; }, money},
        {"市值", 90, [](const HoldingListRow& row) { return row.line.marketValue; }, money},
        {"浮动盈亏", 90, [](const HoldingListRow& row) { return row.line.floatingProfit; }, money, ColourByProfit},
        {"盈亏比例%", 76, [](const HoldingListRow& row) { return row.line.profitRate; }, money,
         [](const HoldingListRow& row, ListCell& cell) {
             ColourByProfit(row, cell);
             BlankOnTotals(row, cell);
         }},
        {"市值比例%", 76, [](const HoldingListRow& row) { return row.line.share; }, money},
    };
}

JournalLine LineOf(const BookData& book, const DetailRow& row)
{
    const INVEST_DETAIL& entry = book.journal[row.entry];
    const bool security = IsSecuritySubject(entry.subject);
    return {.entry = row.entry,
            .date = entry.date,
            .subject = std::string(SubjectName(entry.subject)),
            .code = security ? entry.code.str() : std::string(),
            .name = security ? entry.name.str() : std::string(),
            .holderCode = row.holderCode,
            .serial = std::string(BoundedText(entry.serial.data(), entry.serial.size())),
            .remark = entry.remark.str(),
            .quantity = security ? entry.quantity : 0,
            .price = entry.price / kPriceUnit,
            .amount = entry.amount,
            .balance = row.balance,
            .shares = row.shares,
            .costPrice = row.costPrice,
            .emptied = security && row.shares == 0};
}

}  // namespace

int CVQWndInvestDetail::OnCreate()
{
    RegisterKeyTable(*this, kJournalKeys);
    SetHeadDef(JournalColumns());
    SetListStyle(ListStyle::Head | ListStyle::Title);
    return 0;
}

bool CVQWndInvestDetail::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    return m_view.OnVQProcessor(command, argument);
}

void CVQWndInvestDetail::OnLButtonDblClkOnListRecord(int /*line*/)
{
    if (const auto entry = m_view.CurrentEntry())
        m_view.ChangeEntry(*entry);
}

void CVQWndInvestDetail::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(kJournalMenu);
    const bool onEntry = m_view.CurrentEntry().has_value();
    menu.EnableMenuItem(kChangeEntryCommand, onEntry);
    menu.EnableMenuItem(kDeleteEntryCommand, onEntry);
    menu.EnableMenuItem(kCopyEntryCommand, onEntry);
    menu.TrackPopupMenu(screenPoint, *this);
}

bool CVQWndInvestHolding::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    if (!quotes::IsClassMenuCommand(command))
        return m_view.OnVQProcessor(command, argument);
    // The shown holdings go to the chosen list of the user's own securities.
    std::vector<quotes::VQLPARAM_STOCKCODE> codes;
    for (const HoldLine& line : m_view.Figures().lines)
        codes.push_back({.market = line.market, .code = line.code});
    return quotes::RunClassMenuCommand(command, codes).handled;
}

void CVQWndInvestHolding::OnContextMenu(CPoint screenPoint)
{
    if (!m_view.Book())
        return;
    const HoldingListRow* row = GetSelectedData<HoldingListRow>();
    CMenu menu;
    quotes::BuildSelfMenu(menu.AddPopup("导出为自选品种行情"), quotes::SelfMenu::AddTo);
    menu.AddSeparator();
    menu.Add(kCopyJournalCommand, "将数据复制到剪贴板");
    menu.AddSeparator();
    menu.Add("显示当前品种明细",
             [this, security = row && !row->totals ? std::optional(std::pair(row->line.market, row->line.code))
                                                   : std::nullopt] { m_view.NarrowJournal(security); })
        .Enable(row && !row->totals);
    menu.Add("显示当前帐号资料", [this] { m_view.NarrowJournal(std::nullopt); });
    menu.AddSeparator();
    menu.Add(m_view.IsJournalShown() ? "关闭明细表" : "打开明细表",
             [this] { m_view.ShowJournal(!m_view.IsJournalShown()); });
    menu.TrackPopupMenu(screenPoint, *this);
}

int CVQWndInvestHolding::OnCreate()
{
    SetHeadDef(HoldingColumns());
    SetListStyle(ListStyle::Head | ListStyle::Title);
    return 0;
}

CVQKrvInvestView::CVQKrvInvestView() = default;
CVQKrvInvestView::~CVQKrvInvestView() = default;

CPimInvest* CVQKrvInvestView::Book()
{
    return dynamic_cast<CPimInvest*>(GetVQDocument());
}

void CVQKrvInvestView::CreateToolBar()
{
    LoadToolBar().AddButtons({
        {kNewAccountButton, StockIcon::Add, {}, "投资账号管理"},
        {},
        {kBuyButton, StockIcon::Up, {}, "证券买入"},
        {kSellButton, StockIcon::Down, {}, "证券卖出"},
        {kDepositButton, StockIcon::Right, {}, "现金存入"},
        {kWithdrawButton, StockIcon::Left, {}, "现金取出"},
        {kOtherSubjectsButton, StockIcon::List, "其它", "其它业务"},
        {},
        {kFeesButton, StockIcon::Properties, {}, "设置交易费率"},
        {kOlderBookButton, StockIcon::Open, "从\"启衡\"导入", "从\"启衡\"档案中导入投资明细"},
    });
}

bool CVQKrvInvestView::OnCommand(UINT id, LPARAM argument)
{
    switch (id) {
    case kNewAccountButton: NewAccount(); return true;
    case kBuyButton: NewEntry(Buy); return true;
    case kSellButton: NewEntry(Sell); return true;
    case kDepositButton: NewEntry(Deposit); return true;
    case kWithdrawButton: NewEntry(Withdrawal); return true;
    case kOtherSubjectsButton: {
        CMenu menu;
        for (int subject = 0; subject < kSubjects; ++subject)
            menu.Add(kFirstSubjectCommand + static_cast<UINT>(subject), SubjectName(subject));
        LoadToolBar().PopupVQToolBarMenu(*this, kOtherSubjectsButton, menu);
        return true;
    }
    case kFeesButton: OnFeesButton(); return true;
    case kOlderBookButton: ImportOlderBook(); return true;
    default: break;
    }
    if (id >= kFirstSubjectCommand && id < kFirstSubjectCommand + kSubjects) {
        NewEntry(static_cast<int>(id - kFirstSubjectCommand));
        return true;
    }
    return CVQView::OnCommand(id, argument);
}

void CVQKrvInvestView::OnFeesButton()
{
    const CPimInvest* book = Book();
    // With one account and no fee table of its own there is only the table of every account to edit.
    if (!book || (book->Data().accounts.size() <= 1 && book->Data().feeTables.empty())) {
        EditFees(kAllAccountsItem);
        return;
    }
    CMenu menu;
    menu.Add("设置交易费率", [this] { EditFees(kAllAccountsItem); });
    menu.AddSeparator();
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
    if (dialog.DoModal(this) != IDOK)
        return;
    if (typed != older->password) {
        VQMessageBox(this, "密码错误!", "错误", MB_ICONERROR);
        return;
    }
    const OlderBookMerge merge = MergeOlderBook(book->Data(), *older, ReadMarketSlots());
    if (merge.refused > 0)
        VQMessageBox(this, RefusalMessage(AddRefusal::TooManyEntries), "投资管理", MB_ICONWARNING);
    if (!merge.merged)
        return;
    book->Changed();
    FillAccountTree();
    BookChanged();
}

int CVQKrvInvestView::OnCreate()
{
    CreateToolBar();
    m_details = MakeWnd<CVQWndInvestDetail>(*this);
    m_details->Create(this, {});
    m_holdings = MakeWnd<CVQWndInvestHolding>(*this);
    m_holdings->Create(this, {});
    m_report = MakeWnd<CVQWnd_InvestReport>(*this);
    m_report->Create(this, {});
    m_chart = MakeWnd<CVQWnd_InvestSZBH>(*this);
    m_chart->Create(this, {});
    m_tabs = MakeWnd<CVQWnd_ItemTab>();
    m_tabs->Create(this, {});
    m_tabs->onSelect = [this](int tab) { ShowItemTab(tab); };
    m_accounts.Create(this);
    m_accounts.onChange = [this] {
        if (const int* value = m_accounts.GetSelectedData<int>())
            SelectTreeItem(*value);
    };
    m_periods.Create(this);
    m_periods.onChange = [this] {
        if (const PeriodItem* item = m_periods.GetSelectedData<PeriodItem>(); item && !item->customFolder) {
            m_period = item->period;
            m_periodText = item->title;
            BookChanged();
        }
    };
    m_periods.onContextMenu = [this](HTREEITEM, CPoint point) { OnPeriodMenu(point); };
    m_accounts.onContextMenu = [this](HTREEITEM item, CPoint point) {
        const int* value = m_accounts.GetItemData<int>(item);
        OnAccountMenu(value ? *value : kAllAccountsItem, point);
    };
    if (CPimInvest* book = Book()) {
        const std::size_t before = book->Data().journal.size() + book->Data().accounts.size();
        PrepareBook(book->Data(), ReadMarketSlots());
        if (book->Data().journal.size() + book->Data().accounts.size() != before)
            book->Changed();
    }
    OnSize(GetClientRect().Size());
    FillAccountTree();
    BookChanged();
    return 0;
}

void CVQKrvInvestView::FillAccountTree()
{
    const CPimInvest* book = Book();
    m_accounts.DeleteAllItems();
    const HTREEITEM all = m_accounts.InsertItem("全部帐号", 0, kAllAccountsItem);
    if (!book)
        return;
    HTREEITEM selected = all;
    for (const INVEST_ACCOUNT& account : book->Data().accounts) {
        const std::string text = account.open ? account.name.str() : account.name.str() + "(关闭)";
        const HTREEITEM item = m_accounts.InsertItem(text, all, account.id);
        if (account.id == m_selection.accountId && m_selection.holderCodeId < 0)
            selected = item;
        for (const INVEST_HOLDERCODE& code : book->Data().holderCodes)
            if (code.accountId == account.id) {
                const HTREEITEM codeItem =
                    m_accounts.InsertItem(Format("%s[%s]", code.code.view(), code.market.view()), item, code.id);
                if (code.id == m_selection.holderCodeId)
                    selected = codeItem;
            }
        m_accounts.Expand(item);
    }
    m_accounts.Expand(all);
    m_accounts.SelectItem(selected, false);
}

void CVQKrvInvestView::FillPeriodTree(bool force)
{
    const CPimInvest* book = Book();
    const std::int32_t first = book ? book->Data().DateSpan().first : 0;
    if (first == m_periodsFrom && !force)
        return;
    m_periodsFrom = first;
    m_periods.DeleteAllItems();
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

void CVQKrvInvestView::OnPeriodMenu(CPoint screenPoint)
{
    if (!Book())
        return;
    const PeriodItem* item = m_periods.GetSelectedData<PeriodItem>();
    const int slot = item ? item->customSlot : -1;
    const auto& used = Book()->Data().head.periodUsed;
    CMenu menu;
    menu.Add("增加自设时间段", [this] { AddCustomPeriod(); }).Enable(std::ranges::count(used, 1) < kCustomPeriods);
    menu.AddSeparator();
    menu.Add("删除时间段", [this, slot] { DeleteCustomPeriod(slot); }).Enable(slot >= 0);
    menu.Add("修改时间段", [this, slot] { ModifyCustomPeriod(slot); }).Enable(slot >= 0);
    menu.TrackPopupMenu(screenPoint, *this);
}

std::optional<Period> CVQKrvInvestView::AskCustomPeriod(bool adding, Period preset)
{
    std::int32_t start = preset.start, end = preset.end;
    CVQDialog dialog(adding ? "增加时间段" : "修改时间段", [&](Form& form) {
        form.Row("起始时间:").Date(&start);
        form.Row("结束时间:").Date(&end);
    });
    dialog.onValidate = [&] {
        if (const auto refused = CheckCustomPeriod(start, end)) {
            VQMessageBox(&dialog, *refused, "错误", MB_ICONERROR);
            return false;
        }
        return true;
    };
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
    const auto free = std::ranges::find(head.periodUsed, 0);
    if (free == head.periodUsed.end())
        return;
    const auto [first, last] = book->Data().DateSpan();
    const auto period = AskCustomPeriod(true, {first > 0 ? first : Clock::Today(), last > 0 ? last : Clock::Today()});
    if (!period)
        return;
    const auto slot = static_cast<std::size_t>(free - head.periodUsed.begin());
    head.periodUsed[slot] = 1;
    head.periodStart[slot] = period->start;
    head.periodEnd[slot] = period->end;
    book->Changed();
    FillPeriodTree(true);
    SelectCustomPeriod(static_cast<int>(slot));
}

void CVQKrvInvestView::ModifyCustomPeriod(int slot)
{
    CPimInvest* book = Book();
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
    SelectCustomPeriod(slot);
}

void CVQKrvInvestView::DeleteCustomPeriod(int slot)
{
    CPimInvest* book = Book();
    if (!book || slot < 0 || slot >= kCustomPeriods)
        return;
    book->Data().head.periodUsed[static_cast<std::size_t>(slot)] = 0;
    book->Changed();
    FillPeriodTree(true);
}

void CVQKrvInvestView::SelectCustomPeriod(int slot)
{
    const HTREEITEM item = m_periods.FindItem([&](HTREEITEM each) {
        const PeriodItem* period = m_periods.GetItemData<PeriodItem>(each);
        return period && period->customSlot == slot;
    });
    if (!item)
        return;
    m_periods.Expand(m_periods.GetParentItem(item));
    m_periods.SelectItem(item);
}

void CVQKrvInvestView::SelectTreeItem(int value)
{
    const CPimInvest* book = Book();
    if (!book)
        return;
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
    const CPimInvest* book = Book();
    if (!book)
        return;
    const INVEST_HOLDERCODE* code = value >= kFirstHolderCodeId ? book->Data().FindHolderCode(value) : nullptr;
    const int accountId = code ? code->accountId : value;
    CMenu menu;
    menu.Add("新建资金帐号", [this] { NewAccount(); });
    menu.Add("新建股东代码", [this, accountId] { NewHolderCode(accountId); }).Enable(accountId >= kFirstAccountId);
    menu.AddSeparator();
    if (const INVEST_ACCOUNT* account = book->Data().FindAccount(accountId)) {
        menu.Add(account->open ? "关闭帐号" : "打开帐号", [this, accountId] { ToggleAccountOpen(accountId); });
        menu.Add("修改密码", [this, accountId] { ChangePassword(accountId); });
        menu.AddSeparator();
    }
    menu.Add("设置交易费率", [this] { EditFees(-1); });
    menu.Add("设置账号交易费率", [this, accountId] { EditFees(accountId); }).Enable(accountId >= kFirstAccountId);
    menu.AddSeparator();
    menu.Add("修改名称", [this, value] { RenameTreeItem(value); }).Enable(value >= kFirstAccountId);
    menu.Add("删除", [this, value] { DeleteTreeItem(value); }).Enable(value >= kFirstAccountId);
    menu.TrackPopupMenu(screenPoint, *this);
}

void CVQKrvInvestView::NewAccount()
{
    CPimInvest* book = Book();
    const auto name = VQDialogSetName(this, "新建资金帐号", "");
    if (!book || !name || name->empty())
        return;
    AddRefusal refusal = AddRefusal::None;
    if (!book->Data().AddAccount(CutText(*name, 31), Currency::Yuan, &refusal)) {
        VQMessageBox(this, RefusalMessage(refusal), "投资管理", MB_ICONWARNING);
        return;
    }
    book->Changed();
    FillAccountTree();
}

void CVQKrvInvestView::NewHolderCode(int accountId)
{
    CPimInvest* book = Book();
    if (!book)
        return;
    const MarketSlots markets = ReadMarketSlots();
    std::vector<std::string> names, codes;
    for (const MarketSlot& market : markets)
        if (market.present) {
            names.push_back(market.name);
            codes.push_back(market.code);
        }
    if (names.empty())
        return;
    int chosen = 0;
    std::string text;
    CVQDialog dialog("新建股东代码", [&](Form& form) {
        form.Row("交易所:").Combo(names, &chosen).Width(180);
        form.Row("股东代码:").Edit(&text, 31);
    });
    if (dialog.DoModal(this) != IDOK || text.empty())
        return;
    AddRefusal refusal = AddRefusal::None;
    if (!book->Data().AddHolderCode(accountId, codes[chosen], text, &refusal)) {
        VQMessageBox(this, RefusalMessage(refusal), "投资管理", MB_ICONWARNING);
        return;
    }
    book->Changed();
    FillAccountTree();
}

void CVQKrvInvestView::ToggleAccountOpen(int accountId)
{
    CPimInvest* book = Book();
    INVEST_ACCOUNT* account = book ? book->Data().FindAccount(accountId) : nullptr;
    if (!account)
        return;
    if (!account->open && !account->password.empty()) {
        // The password is a lock against slips, kept as the book file has always kept it; it is never logged.
        std::string typed = account->keepPassword ? account->password.str() : std::string();
        int keep = account->keepPassword;
        CVQDialog dialog("操作密码", [&](Form& form) {
            form.Row(Format("资金帐号: %s", account->name.view()));
            form.Row("密码:").Password(&typed, kPasswordLength).Focus();
            form.Row().Check("保存密码", &keep);
        });
        if (dialog.DoModal(this) != IDOK)
            return;
        if (typed != account->password.view()) {
            VQMessageBox(this, "密码错误!", "错误", MB_ICONERROR);
            return;
        }
        account->keepPassword = keep;
    }
    account->open = account->open ? 0 : 1;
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
    std::string old, fresh, again;
    int keep = account->keepPassword;
    CVQDialog dialog("修改密码", [&](Form& form) {
        form.Row(Format("资金帐号: %s", account->name.view()));
        form.Row("旧密码:").Password(&old, kPasswordLength).Focus();
        form.Row("新密码:").Password(&fresh, kPasswordLength);
        form.Row("确认新密码:").Password(&again, kPasswordLength);
        form.Row().Check("保存密码", &keep);
    });
    if (dialog.DoModal(this) != IDOK)
        return;
    if (old != account->password.view() || fresh != again) {
        VQMessageBox(this, "密码错误，修改失败!", "错误", MB_ICONERROR);
        return;
    }
    account->password = fresh;
    account->keepPassword = keep;
    book->Changed();
}

void CVQKrvInvestView::EditFees(int accountId)
{
    CPimInvest* book = Book();
    if (!book)
        return;
    const INVEST_ACCOUNT* account = accountId >= 0 ? book->Data().FindAccount(accountId) : nullptr;
    if (!account) {
        CDialog_SetFee dialog(DefaultFees(), ReadMarketSlots(), {});
        if (dialog.DoModal(this) == IDOK) {
            DefaultFees() = dialog.Table();
            SaveDefaultFees();
        }
        return;
    }
    const INVEST_ACCOUNTFEE* own = book->Data().FindFeeTable(accountId);
    CDialog_SetFee dialog(own ? own->blocks : DefaultFees(), ReadMarketSlots(), account->name.view());
    if (dialog.DoModal(this) != IDOK)
        return;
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
    INVEST_ACCOUNT* account = value < kFirstHolderCodeId ? book->Data().FindAccount(value) : nullptr;
    INVEST_HOLDERCODE* code = value >= kFirstHolderCodeId ? book->Data().FindHolderCode(value) : nullptr;
    if (!account && !code)
        return;
    const auto name = VQDialogSetName(this, "修改名称", account ? account->name.view() : code->code.view());
    if (!name || name->empty())
        return;
    if (account)
        account->name = CutText(*name, 31);
    else
        code->code = CutText(*name, 31);
    book->Changed();
    FillAccountTree();
    BookChanged();
}

void CVQKrvInvestView::DeleteTreeItem(int value)
{
    CPimInvest* book = Book();
    if (!book)
        return;
    const INVEST_ACCOUNT* account = value < kFirstHolderCodeId ? book->Data().FindAccount(value) : nullptr;
    const INVEST_HOLDERCODE* code = value >= kFirstHolderCodeId ? book->Data().FindHolderCode(value) : nullptr;
    if (!account && !code)
        return;
    const std::string name = account ? account->name.str() : code->code.str();
    if (!AskYesNo(this, Format(kDeleteWarning, name), "投资管理"))
        return;
    if (account)
        book->Data().DeleteAccount(value);
    else
        book->Data().DeleteHolderCode(value);
    m_selection = {};
    book->Changed();
    FillAccountTree();
    BookChanged();
}

void CVQKrvInvestView::OnSize(CSize size)
{
    Arrange(size);
}

void CVQKrvInvestView::Arrange(CSize)
{
    // Under the tool bar: the trees at the left, the item tabs at the bottom, and over them the lists, the chart or a
    // report.
    const CRect area = GetDockArea();
    m_accounts.MoveWindow({area.left, area.top, area.left + kAccountTreeWidth, area.top + area.Height() / 2});
    m_periods.MoveWindow({area.left, area.top + area.Height() / 2, area.left + kAccountTreeWidth, area.bottom});
    if (!m_details || !m_tabs)
        return;
    const int mainBottom = std::max(area.bottom - CVQWnd_ItemTab::kHeight, area.top);
    m_tabs->MoveWindow({area.left + kAccountTreeWidth, mainBottom, area.right, area.bottom});
    const CRect main(area.left + kAccountTreeWidth, area.top, area.right, mainBottom);
    const bool lists = m_tab == kHoldingsTab;
    // Without the journal the holdings take the whole area.
    const int split = m_journalShown ? main.top + static_cast<int>(main.Height() * kJournalShare) : main.top;
    m_details->MoveWindow({main.left, main.top, main.right, split});
    m_holdings->MoveWindow({main.left, split, main.right, main.bottom});
    m_chart->MoveWindow(main);
    m_report->MoveWindow(main);
    m_details->ShowWindow(lists && m_journalShown);
    m_holdings->ShowWindow(lists);
    m_chart->ShowWindow(m_tab == kMarketValueTab);
    m_report->ShowWindow(m_tab >= kTradingReportTab);
}

void CVQKrvInvestView::AccountsChanged()
{
    FillAccountTree();
    BookChanged();
}

void CVQKrvInvestView::BookChanged()
{
    CPimInvest* book = Book();
    if (!book || !m_details)
        return;
    FillPeriodTree();
    m_figures = RecalculateBook(book->Data(), m_selection, m_period, Clock::Today(), QuotePrices());
    ShowFigures();
    if (m_tab >= kTradingReportTab)
        m_report->OnVQProcessor(BOOK_CMD_REPORT_REFRESH, {});
}

void CVQKrvInvestView::ShowFigures()
{
    const BookData& data = Book()->Data();
    std::vector<JournalLine> journal;
    journal.reserve(m_figures.details.size());
    for (const DetailRow& row : m_figures.details) {
        const INVEST_DETAIL& entry = data.journal[row.entry];
        if (!m_narrowedTo || (entry.market == m_narrowedTo->first && entry.code == m_narrowedTo->second))
            journal.push_back(LineOf(data, row));
    }
    m_details->SetListData(std::move(journal));

    std::vector<HoldingListRow> holdings;
    for (const HoldLine& line : m_figures.lines)
        holdings.push_back({line});
    const HoldingRow& sum = m_figures.summary;
    HoldingListRow totals{.totals = true};
    totals.line.quantity = sum.quantity;
    totals.line.costValue = sum.costPrice;  // the summary keeps the cost of the quantities held here
    totals.line.marketValue = sum.marketValue;
    totals.line.floatingProfit = sum.marketValue - sum.costPrice;
    totals.line.share = holdings.empty() ? 0 : 100;
    holdings.push_back(totals);
    m_holdings->SetListData(std::move(holdings));
    SetVQViewTitle(Format(m_tab >= kTradingReportTab ? "投资报表（%s）" : "账单明细（%s）", m_periodText));
    m_details->SetListTitle(Format("账单明细（%s）", m_periodText));
    m_holdings->SetListTitle(Format("持仓表（%s）", m_periodText));
}

std::optional<std::size_t> CVQKrvInvestView::CurrentEntry() const
{
    if (!m_details)
        return std::nullopt;
    const JournalLine* line = m_details->GetSelectedData<JournalLine>();
    return line ? std::optional(line->entry) : std::nullopt;
}

bool CVQKrvInvestView::NewEntry(int subject)
{
    CPimInvest* book = Book();
    if (!book)
        return false;
    BookData& data = book->Data();
    INVEST_DETAIL entry{.subject = subject, .date = Clock::Today()};
    entry.accountId = m_selection.accountId >= 0 ? m_selection.accountId
                      : data.accounts.empty()    ? 0
                                                 : data.accounts.front().id;
    entry.holderCodeId = m_selection.holderCodeId;
    entry.serial = FreeSerialNumber(data.journal);
    CDialog_Detail dialog(data, DefaultFees(), entry, EntryMode::Add, QuotePrices());
    if (dialog.DoModal(this) != IDOK || !book->AddEntry(dialog.Entry(), this))
        return false;
    BookChanged();
    return true;
}

bool CVQKrvInvestView::ChangeEntry(std::size_t index)
{
    CPimInvest* book = Book();
    if (!book || index >= book->Data().journal.size())
        return false;
    BookData& data = book->Data();
    CDialog_Detail dialog(data, DefaultFees(), data.journal[index], EntryMode::Change, QuotePrices());
    if (dialog.DoModal(this) != IDOK)
        return false;
    data.journal[index] = dialog.Entry();
    SortJournal(data.journal);
    book->Changed();
    BookChanged();
    return true;
}

void CVQKrvInvestView::DeleteEntry(std::size_t index)
{
    CPimInvest* book = Book();
    if (!book || index >= book->Data().journal.size())
        return;
    if (!AskYesNo(this, "确信删除这条记录吗？\n警告：删除数据不可恢复。", "投资管理"))
        return;
    book->Data().journal.erase(book->Data().journal.begin() + static_cast<std::ptrdiff_t>(index));
    book->Changed();
    BookChanged();
}

namespace {

/// Asks which account imported entries go to; its index, nothing when cancelled.
std::optional<int> ChooseAccount(const BookData& book, CWnd* owner)
{
    std::vector<std::string> names;
    for (const INVEST_ACCOUNT& account : book.accounts)
        names.push_back(account.name.str());
    if (names.empty())
        return std::nullopt;
    int chosen = 0;
    CVQDialog dialog("选择资金帐号", [&](Form& form) { form.Row("资金帐号:").Combo(names, &chosen).Width(180); });
    return dialog.DoModal(owner) == IDOK ? std::optional(chosen) : std::nullopt;
}

}  // namespace

void CVQKrvInvestView::ImportFromClipboard()
{
    CPimInvest* book = Book();
    if (!book)
        return;
    const auto converted = cliprecords::RunClipRecordsDialog(
        {.mode = cliprecords::ClipMode::Convert, .caption = "从剪贴板中导入数据", .format = ClipEntryFormat()}, this);
    if (!converted || converted->count == 0)
        return;
    const std::vector<ClipEntryRow> rows = converted->RowsAs<ClipEntryRow>();
    const auto account = ChooseAccount(book->Data(), this);
    if (rows.empty() || !account)
        return;
    const ClipImportResult result = ImportClipRows(book->Data(), book->Data().accounts[*account].id, rows);
    if (result.added > 0)
        book->Changed();
    BookChanged();
    if (result.unknownSubjects > 0 || result.full)
        VQMessageBox(this,
                     Format("导入了%zu条记录。%s%s", result.added,
                            result.unknownSubjects > 0
                                ? Format("%zu条的科目无法识别，没有导入。", result.unknownSubjects)
                                : std::string(),
                            result.full ? std::string(RefusalMessage(AddRefusal::TooManyEntries)) : std::string()),
                     "投资管理", MB_ICONWARNING);
}

bool CVQKrvInvestView::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    switch (command) {
    case kAddEntryCommand: NewEntry(Buy); return true;
    case kCopyEntryCommand:
        if (const auto entry = CurrentEntry())
            CopyEntry(*entry);
        return true;
    case kCopyJournalCommand:
        // The menu's own list: the one that is shown of the two.
        (m_journalShown ? static_cast<CVQSelectList&>(*m_details) : *m_holdings).CopyDataToClipboard();
        ShowSystemMessageInfo("数据已复制到系统剪贴板中!");
        return true;
    case kShowAllEntriesCommand: NarrowJournal(std::nullopt); return true;
    case kToggleJournalCommand: ShowJournal(!m_journalShown); return true;
    case kChangeEntryCommand:
        if (const auto entry = CurrentEntry())
            ChangeEntry(*entry);
        return true;
    case kDeleteEntryCommand:
        if (const auto entry = CurrentEntry())
            DeleteEntry(*entry);
        return true;
    case kRecalculateCommand: BookChanged(); return true;
    case kClipImportCommand: ImportFromClipboard(); return true;
    case BOOK_CMD_TAB_SELECTED: ShowItemTab(argument.Int() - kFirstItemTab); return true;
    default: break;
    }
    if (command >= kFirstSubjectCommand && command < kFirstSubjectCommand + kSubjects) {
        NewEntry(static_cast<int>(command - kFirstSubjectCommand));
        return true;
    }
    return false;
}

void CVQKrvInvestView::CopyEntry(std::size_t index)
{
    CPimInvest* book = Book();
    if (!book || index >= book->Data().journal.size())
        return;
    const INVEST_DETAIL entry = book->Data().journal[index];
    if (book->AddEntry(entry, this))
        BookChanged();
}

void CVQKrvInvestView::NarrowJournal(std::optional<std::pair<std::string, std::string>> security)
{
    m_narrowedTo = std::move(security);
    if (Book())
        ShowFigures();
}

void CVQKrvInvestView::ShowJournal(bool shown)
{
    m_journalShown = shown;
    Arrange(GetClientRect().Size());
}

}  // namespace tt::portfolio
