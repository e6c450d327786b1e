#include "info/portfolio/BookView.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/controls/Choosers.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/controls/ToolBar.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/Desktop.h"
#include "frameworkapi/ui/KeyTable.h"
#include "frameworkapi/ui/Menu.h"
#include "info/portfolio/BookDocument.h"
#include "info/portfolio/ClipImport.h"
#include "info/portfolio/EntryDialog.h"
#include "info/portfolio/FeeDialog.h"
#include "info/portfolio/Fees.h"
#include "info/portfolio/MarketValue.h"
#include "info/portfolio/OlderBook.h"
#include "info/portfolio/Periods.h"
#include "quotes/hub/api/ClassMenus.h"
#include "tools/cliprecords/api/ClipRecords.h"

namespace tt::portfolio {
namespace {

/// The journal takes this part of the view's height; the holdings the rest.
constexpr double kJournalShare = 0.55;
/// The account tree's width at the left.
constexpr int kAccountTreeWidth = 180;
/// The tree item of all accounts; accounts and shareholder codes are known by their ids.
constexpr int kAllAccountsItem = -1;
/// What the account's password field holds: 15 characters and the terminator.
constexpr int kPasswordLength = 15;
constexpr std::string_view kDeleteWarning = "确信删除%s“%s”吗?\n\n警告：删除数据不可恢复。";
/// Shares left after an entry: "===>◎" marks that none are.
constexpr std::string_view kEmptiedMark = "===>◎";
/// The lists' first column, "序号".
constexpr int kLineNumberWidth = 40;

constexpr std::array<KeyRow, 6> kJournalKeys{{
    {VK_LEFT, Modifier::None, kPreviousTabCommand, "切换标签"},
    {VK_RIGHT, Modifier::None, kNextTabCommand, "切换标签"},
    {VK_INSERT, Modifier::None, kAddEntryCommand, "手工增加新资料"},
    {VK_RETURN, Modifier::None, kChangeEntryCommand, "修改记录"},
    {VK_DELETE, Modifier::None, kDeleteEntryCommand, "删除记录"},
    {VK_F5, Modifier::None, kRecalculateCommand, "重新计算"},
}};

/// The journal's menu.
constexpr std::array<MenuRow, 11> kJournalMenu{{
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
    {kPropertiesCommand, "属性(&R)"},
}};

/// What a cell of a column that does not apply to the line shows.
constexpr std::string_view kNoValue = "     ", kNoFee = "    ";

std::string PriceText(std::int32_t price)
{
    return Format("%ld.%04ld", static_cast<long>(price / 10000), static_cast<long>(price % 10000));
}

/// A fee's cell: the amount when there is one.
ListColumn<JournalLine> FeeColumn(std::string_view title, double JournalLine::*fee)
{
    return {title, 80, fee, {}, [fee](const JournalLine& line, ListCell& cell) {
                cell.text = line.*fee > 0 ? Format("%4.2f", line.*fee) : std::string(kNoFee);
            }};
}

/// The journal's sixteen columns, after the line numbers; each sorts by its value and shows a text of its own.
std::vector<ListColumn<JournalLine>> JournalColumns()
{
    const auto securityText = [](std::string JournalLine::*field) {
        return [field](const JournalLine& line, ListCell& cell) {
            cell.text = line.withSecurity ? line.*field : std::string(kNoValue);
        };
    };
    const auto money = [](double JournalLine::*field) {
        return [field](const JournalLine& line, ListCell& cell) { cell.text = Format("%4.2f", line.*field); };
    };
    return {
        {"发生日期", 80, &JournalLine::date, {.format = ListFormat::Date}},
        {"科目", 40, &JournalLine::subject},
        {"代码", 60, &JournalLine::code, {}, securityText(&JournalLine::code)},
        {"品种名称", 80, &JournalLine::name, {}, securityText(&JournalLine::name)},
        {"发生价格",
         80,
         &JournalLine::price,
         {},
         [](const JournalLine& line, ListCell& cell) {
             cell.text = line.cashOnly ? std::string(kNoValue) : PriceText(line.price);
         }},
        {"发生数量",
         80,
         &JournalLine::quantity,
         {},
         [](const JournalLine& line, ListCell& cell) {
             cell.text = line.cashOnly ? std::string(kNoValue) : Format("%ld", static_cast<long>(line.quantity));
         }},
        {"发生金额", 100, &JournalLine::amount, {}, money(&JournalLine::amount)},
        {"本次余额", 100, &JournalLine::balance, {}, money(&JournalLine::balance)},
        {"本次余股",
         80,
         &JournalLine::shares,
         {},
         [](const JournalLine& line, ListCell& cell) {
             cell.text = !line.withSecurity ? std::string(kNoValue)
                         : line.shares == 0 ? std::string(kEmptiedMark)
                                            : Format("%ld", static_cast<long>(line.shares));
         }},
        {"成本价",
         80,
         &JournalLine::costPrice,
         {},
         [](const JournalLine& line, ListCell& cell) {
             cell.text = line.costPrice == 0 ? std::string(kNoValue) : Format("%4.3f", line.costPrice);
         }},
        {"股东代码", 120, &JournalLine::holderCode, {}, securityText(&JournalLine::holderCode)},
        FeeColumn("手续费", &JournalLine::commission),
        FeeColumn("印花税", &JournalLine::stampTax),
        FeeColumn("其他费用", &JournalLine::otherFee),
        FeeColumn("过户费", &JournalLine::transferFee),
    };
}

/// The holdings' columns, in table order.
enum HoldingHead {
    kCodeHead,
    kNameHead,
    kQuantityHead,
    kCostPriceHead,
    kLastPriceHead,
    kCostValueHead,
    kMarketValueHead,
    kProfitHead,
    kRateHead,
    kShareHead,
    kHoldingHeads
};

/// The holdings' columns after the line numbers; the totals are drawn in a band under the lines.
std::vector<ListColumn<HoldLine>> HoldingColumns()
{
    const auto money = [](double HoldLine::*field) {
        return [field](const HoldLine& line, ListCell& cell) { cell.text = Format("%.2f", line.*field); };
    };
    return {
        {"代码", 60, &HoldLine::code},
        {"品种名称", 80, &HoldLine::name},
        {"持仓数量",
         80,
         &HoldLine::quantity,
         {},
         [](const HoldLine& line, ListCell& cell) { cell.text = Format("%ld", static_cast<long>(line.quantity)); }},
        {"成本价", 60, &HoldLine::costPrice, {.decimals = 3}},
        {"最新价",
         60,
         &HoldLine::endPrice,
         {},
         [](const HoldLine& line, ListCell& cell) { cell.text = PriceText(line.endPrice); }},
        {"成本值", 100, &HoldLine::costValue, {}, money(&HoldLine::costValue)},
        {"市值", 100, &HoldLine::marketValue, {}, money(&HoldLine::marketValue)},
        {"浮动盈亏", 80, &HoldLine::floatingProfit, {}, money(&HoldLine::floatingProfit)},
        {"利润率",
         60,
         &HoldLine::profitRate,
         {},
         [](const HoldLine& line, ListCell& cell) { cell.text = Format("%+4.2f%%", line.profitRate); }},
        {"市值比重",
         60,
         &HoldLine::share,
         {},
         [](const HoldLine& line, ListCell& cell) { cell.text = Format("%4.2f%%", line.share); }},
    };
}

JournalLine LineOf(const BookData& book, const DetailRow& row)
{
    const INVEST_DETAIL& entry = book.journal[row.entry];
    const bool known = IsSubject(entry.subject);
    // The least commission is a trade's: a transfer or a dividend shows only what its rate gives.
    INVEST_DETAIL charged = entry;
    if (entry.subject != Buy && entry.subject != Sell)
        charged.minimumCommission = 0;
    const EntryFees fees = FeesOf(charged);
    return {.entry = row.entry,
            .date = entry.date,
            .subject = std::string(SubjectName(entry.subject)),
            .code = std::string(CutText(entry.code.view(), 7)),
            .name = entry.name.str(),
            .holderCode = std::string(CutText(row.holderCode, 12)),
            .withSecurity = known && kSubjectTable[entry.subject].withSecurity,
            .cashOnly = known && kSubjectTable[entry.subject].cash,
            .quantity = entry.quantity,
            .price = entry.price,
            .amount = entry.amount,
            .balance = row.balance,
            .shares = row.shares,
            .costPrice = row.costPrice,
            .commission = fees.commission,
            .stampTax = fees.stampTax,
            .transferFee = fees.transferFee,
            .otherFee = fees.otherFee};
}

}  // namespace

int CVQList_InvestDetail::OnCreate()
{
    RegisterKeyTable(*this, kJournalKeys);
    SetHeadDef(JournalColumns());
    SetListItemOrder(true, kLineNumberWidth);
    SetListStyle(ListStyle::Head | ListStyle::Title);
    SetWindowText("投资明细");
    return 0;
}

bool CVQList_InvestDetail::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    return m_view.OnVQProcessor(command, argument);
}

void CVQList_InvestDetail::OnLButtonDblClkOnListRecord(int /*line*/)
{
    if (const auto entry = m_view.CurrentEntry())
        m_view.ChangeEntry(*entry);
}

void CVQList_InvestDetail::OnContextMenu(CPoint screenPoint)
{
    CMenu menu;
    menu.Add(kJournalMenu);
    const bool onEntry = m_view.CurrentEntry().has_value();
    menu.EnableMenuItem(kChangeEntryCommand, onEntry);
    menu.EnableMenuItem(kDeleteEntryCommand, onEntry);
    menu.EnableMenuItem(kCopyEntryCommand, onEntry);
    menu.TrackPopupMenu(screenPoint, *this);
}

bool CVQList_InvestHold::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    if (!quotes::IsClassMenuCommand(command))
        return m_view.OnVQProcessor(command, argument);
    // The shown holdings go to the chosen list of the user's own securities.
    std::vector<quotes::VQLPARAM_STOCKCODE> codes;
    for (const HoldLine& line : m_view.Figures().lines)
        codes.push_back({.market = line.market, .code = line.code});
    return quotes::RunClassMenuCommand(command, codes).handled;
}

void CVQList_InvestHold::OnContextMenu(CPoint screenPoint)
{
    if (!m_view.Book())
        return;
    const HoldLine* line = GetSelectedData<HoldLine>();
    CMenu menu;
    // Shown as the book has always shown it, never offered.
    menu.Add(kExportToBookListCommand, "导出为投资品种行情").Enable(false);
    quotes::BuildSelfMenu(menu.AddPopup("导出为自选品种行情"), quotes::SelfMenu::AddTo);
    menu.AddSeparator();
    menu.Add("将数据复制到剪贴板", [this] {
        CopyTextToSysClipboard(HoldingsClipboardText(m_view.PeriodText(), m_view.Figures().lines));
        ShowSystemMessageInfo("数据已复制到系统剪贴板中!");
    });
    menu.AddSeparator();
    menu.Add("显示当前品种明细", [this, security = line ? std::optional(std::pair(line->market, line->code))
                                                        : std::nullopt] { m_view.NarrowJournal(security); })
        .Enable(line != nullptr);
    menu.Add("显示当前帐号资料", [this] { m_view.NarrowJournal(std::nullopt); });
    menu.AddSeparator();
    menu.Add(m_view.IsJournalShown() ? "关闭明细表" : "打开明细表",
             [this] { m_view.ShowJournal(!m_view.IsJournalShown()); });
    menu.Add("属性(&R)", [this] { m_view.ActivePropertyPage(); });
    menu.TrackPopupMenu(screenPoint, *this);
}

int CVQList_InvestHold::OnCreate()
{
    RegisterKeyTable(*this, std::span(kJournalKeys).first(2));
    SetHeadDef(HoldingColumns());
    SetListItemOrder(true, kLineNumberWidth);
    SetListStyle(ListStyle::Head | ListStyle::Title);
    SetWindowText("投资汇总");
    return 0;
}

void CVQList_InvestHold::OnGetListRectPos(CDC& dc, CRect& rect)
{
    CVQSelectList::OnGetListRectPos(dc, rect);
    m_band = rect.CutBottom(2 + m_listFont.text.Font().Height() + 6);
}

CRect CVQList_InvestHold::BandCell(int head) const
{
    const int column = GetListColumnOfHead(head);
    const CRect cell = column < 0 ? CRect{} : GetItemRect(-1, column);
    return cell.IsRectEmpty() ? CRect{} : CRect(cell.left + 1, m_band.top, cell.right - 3, m_band.bottom - 1);
}

void CVQList_InvestHold::OnUpdateNoListRect(CDC& dc)
{
    if (m_band.IsRectEmpty())
        return;
    dc.FillSolidRect(m_band, m_listColor.row.back1);
    dc.Draw3dRect(m_band, COLOR_BTNFACE, COLOR_BTNFACE);
    const CRect nameCell = BandCell(kNameHead);
    if (nameCell.IsRectEmpty())
        return;
    CDC band = dc.Clipped(m_band);
    const CFont previous = band.SelectObject(m_listFont.text.Font());
    band.DrawText("持股合计", nameCell.Moved({0, 2}), DT_CELL_LEFT, m_listColor.row.text);
    band.SelectObject(m_listFont.digits.Font());
    const HoldingTotals totals = TotalsOf(m_view.Figures());
    const std::pair<int, const std::string*> cells[] = {
        {kQuantityHead, &totals.quantity},     {kCostPriceHead, &totals.costPrice},
        {kCostValueHead, &totals.costValue},   {kMarketValueHead, &totals.marketValue},
        {kProfitHead, &totals.floatingProfit}, {kRateHead, &totals.profitRate},
        {kShareHead, &totals.profits},
    };
    for (const auto& [head, text] : cells)
        band.DrawText(*text, BandCell(head).Moved({0, 4}), DT_CELL_RIGHT, m_listColor.row.text);
    for (int head = 0; head < kHoldingHeads; ++head)
        if (const CRect cell = BandCell(head); !cell.IsRectEmpty())
            band.Line({cell.right + 2, m_band.top + 1}, {cell.right + 2, m_band.bottom - 1},
                      CPen(m_listColor.verticalLine));
    band.SelectObject(previous);
}

CVQKrvInvestView::~CVQKrvInvestView() = default;

CPimInvest* CVQKrvInvestView::Book()
{
    return dynamic_cast<CPimInvest*>(GetVQDocument());
}

void CVQKrvInvestView::CreateToolBar()
{
    LoadToolBar().AddButtons({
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
    });
}

bool CVQKrvInvestView::OnCommand(UINT id, LPARAM argument)
{
    switch (id) {
    case kNewAccountButton: NewAccount(); return true;
    case kPeriodsButton:
        if (Book())
            LoadToolBar().PopupVQToolBarMenu(*this, kPeriodsButton, PeriodMenu());
        return true;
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
    case kPropertiesButton: ActivePropertyPage(); return true;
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

CVQKrvInvestView::CVQKrvInvestView()
{
    RegisterSaveData(1, m_accountsLook.back, SaveClass::Color);
    RegisterSaveData(2, m_accountsLook.text, SaveClass::Color);
    RegisterSaveData(3, m_fixedTreeWidth, SaveClass::Setting);
    RegisterSaveData(5, m_accountsLook.itemHeight, SaveClass::Setting);
    RegisterSaveData(6, m_periodsLook.back, SaveClass::Color);
    RegisterSaveData(7, m_periodsLook.text, SaveClass::Color);
    RegisterSaveData(8, m_periodsLook.itemHeight, SaveClass::Setting);
}

int CVQKrvInvestView::OnCreate()
{
    CreateToolBar();
    m_details = MakeWnd<CVQList_InvestDetail>(*this);
    m_details->Create(this, {});
    m_holdings = MakeWnd<CVQList_InvestHold>(*this);
    m_holdings->Create(this, {});
    m_report = MakeWnd<CVQWnd_InvestReport>(*this);
    m_report->Create(this, {});
    m_chart = MakeWnd<CVQWnd_InvestSZBH>(*this);
    m_chart->Create(this, {});
    m_tabs = MakeWnd<CVQWnd_ItemTab>();
    m_tabs->Create(this, {});
    m_tabs->onSelect = [this](int tab) { ShowItemTab(tab); };
    m_tabs->SetWindowText("标签");
    m_report->SetWindowText("投资报表");
    m_chart->SetWindowText("市值变化");
    m_accounts.Create(this);
    m_accounts.onChange = [this] {
        if (const int* value = m_accounts.GetSelectedData<int>())
            SelectTreeItem(*value);
    };
    m_accounts.SetWindowText("投资帐号");
    m_periods.Create(this);
    m_periods.SetWindowText("投资时间");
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
    m_indexCode = m_chart->Look().indexCode.str();
    ApplySettings();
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

CMenu CVQKrvInvestView::PeriodMenu()
{
    const PeriodItem* item = m_periods.GetSelectedData<PeriodItem>();
    const int slot = item ? item->customSlot : -1;
    const auto& used = Book()->Data().head.periodUsed;
    CMenu menu;
    menu.Add("增加自设时间段", [this] { AddCustomPeriod(); }).Enable(std::ranges::count(used, 1) < kCustomPeriods);
    menu.AddSeparator();
    menu.Add("删除时间段", [this, slot] { DeleteCustomPeriod(slot); }).Enable(slot >= 0);
    menu.Add("修改时间段", [this, slot] { ModifyCustomPeriod(slot); }).Enable(slot >= 0);
    return menu;
}

void CVQKrvInvestView::OnPeriodMenu(CPoint screenPoint)
{
    if (Book())
        PeriodMenu().TrackPopupMenu(screenPoint, *this);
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
    if (account && !code) {
        menu.AddSeparator();
        menu.Add(Format("修改[%s]密码", name), [this, accountId] { ChangePassword(accountId); }).Enable(open);
        menu.Add("设置账号交易费率", [this, accountId] { EditFees(accountId); }).Enable(open);
        menu.AddSeparator();
        menu.Add(Format(open ? "关闭[%s]" : "打开[%s]", name), [this, accountId] { ToggleAccountOpen(accountId); });
    }
    if (!account)
        menu.AddSeparator();
    menu.Add("关闭所有帐号", [this] { CloseAllAccounts(); });
    menu.AddSeparator();
    menu.Add("属性(&R)", [this] { ActivePropertyPage(); });
    menu.TrackPopupMenu(screenPoint, *this);
}

void CVQKrvInvestView::CloseAllAccounts()
{
    CPimInvest* book = Book();
    if (!book)
        return;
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
        form.Row("帐号:").Edit(&name, 31).Focus();
        form.Row("币种:").Combo({"人民币", "港币", "美元", "欧元"}, &currency).Width(120);
    });
    if (dialog.DoModal(this) != IDOK || name.empty())
        return;
    AddRefusal refusal = AddRefusal::None;
    if (!book->Data().AddAccount(name, static_cast<Currency>(currency), &refusal)) {
        VQMessageBox(this, RefusalMessage(refusal), "投资管理", MB_ICONWARNING);
        return;
    }
    book->Changed();
    FillAccountTree();
}

void CVQKrvInvestView::NewHolderCode(int accountId)
{
    CPimInvest* book = Book();
    if (!book) {
        VQMessageBox(this, "请先创建/打开投资组", "提示", MB_ICONINFORMATION);
        return;
    }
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
        form.Row("股东:").Edit(&text, 31).Focus();
        form.Row("市场:").Combo(names, &chosen).Width(180);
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
    if (value == kAllAccountsItem) {
        ShowSystemMessageInfo("投资组名不允许在此修改...");
        return;
    }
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
    if (!AskYesNo(this, Format(kDeleteWarning, account ? "资金帐号" : "股东代码", name), "确信"))
        return;
    if (account && !account->open) {
        VQMessageBox(this, "请先打开资金帐号，才允许删除!", "提示", MB_ICONQUESTION);
        return;
    }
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
    // A fixed split keeps the trees' width; otherwise they take a share of the view.
    const int treeWidth =
        m_fixedTreeWidth != 0 ? kAccountTreeWidth : std::max(kAccountTreeWidth * 2 / 3, area.Width() * 3 / 20);
    m_accounts.MoveWindow({area.left, area.top, area.left + treeWidth, area.top + area.Height() / 2});
    m_periods.MoveWindow({area.left, area.top + area.Height() / 2, area.left + treeWidth, area.bottom});
    if (!m_details || !m_tabs)
        return;
    const int mainBottom = std::max(area.bottom - CVQWnd_ItemTab::kHeight, area.top);
    m_tabs->MoveWindow({area.left + treeWidth, mainBottom, area.right, area.bottom});
    const CRect main(area.left + treeWidth, area.top, area.right, mainBottom);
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

    m_holdings->SetListData(m_figures.lines);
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
    if (const INVEST_ACCOUNT* account = data.FindAccount(m_selection.accountId); account && !account->open) {
        VQMessageBox(this, "请先打开资金帐户", "提示", MB_ICONINFORMATION);
        return false;
    }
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

namespace {

/// What the question before a deletion names of the entry.
std::string DeleteQuestion(const BookData& book, const INVEST_DETAIL& entry)
{
    const INVEST_HOLDERCODE* holder = book.FindHolderCode(entry.holderCodeId);
    std::string text = Format(
        "确定删除交易资料:\n\n发生科目: %s\n　流水号: %s\n股东代码: %s\n发生日期: %d.%02d.%02d　\n\n",
        SubjectName(entry.subject), BoundedText(entry.serial.data(), entry.serial.size()),
        holder ? holder->code.str() : std::string(" "), entry.date / 10000, entry.date / 100 % 100, entry.date % 100);
    if (entry.subject >= Buy && entry.subject <= BonusShares) {
        const std::int32_t quantity = entry.quantity, price = entry.price;
        text += Format("品种代码: %s %s\n发生数量: %d\n发生价格: %d.%04d\n发生金额: %4.2f", entry.code.view(),
                       CutText(entry.name.view(), 8), quantity, price / 10000, price % 10000, entry.amount);
    } else {
        text += Format("发生金额: %4.2f", entry.amount);
    }
    return text;
}

}  // namespace

void CVQKrvInvestView::DeleteEntry(std::size_t index)
{
    CPimInvest* book = Book();
    if (!book || index >= book->Data().journal.size())
        return;
    if (!AskYesNo(this, DeleteQuestion(book->Data(), book->Data().journal[index]), "确定吗?"))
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
    CVQDialog dialog("选择账号", [&](Form& form) { form.Row("资金帐号:").Combo(names, &chosen).Width(180); });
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
        m_details->CopyDataToClipboard();
        ShowSystemMessageInfo("数据已复制到系统剪贴板中!");
        return true;
    case kShowAllEntriesCommand: NarrowJournal(std::nullopt); return true;
    case kToggleJournalCommand: ShowJournal(!m_journalShown); return true;
    case kPropertiesCommand: ActivePropertyPage(); return true;
    case kPreviousTabCommand: m_tabs->Select((m_tabs->Current() + kItemTabs - 1) % kItemTabs); return true;
    case kNextTabCommand: m_tabs->Select((m_tabs->Current() + 1) % kItemTabs); return true;
    case kChangeEntryCommand:
        if (const auto entry = CurrentEntry())
            ChangeEntry(*entry);
        return true;
    case kDeleteEntryCommand:
        if (const auto entry = CurrentEntry())
            DeleteEntry(*entry);
        return true;
    case kRecalculateCommand: BookChanged(); return true;
    case kNotOpenYetCommand: VQMessageBox(this, "暂不开放", "", MB_OK); return true;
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

bool CVQKrvInvestView::OnSetPropertyInfo(PropertyPages& pages)
{
    pages.title = "投资管理";
    PropertyPage& page = pages.AddPage("基本设置");
    const VQPROPERTY_FORMAT rowHeight{8, 60, 0, 1};
    PropertyGroup& trees = page.AddGroup("帐号时段");
    trees.Split({0.2, 0.25, 0.25, 0.15, 0.15});
    trees.Row({"帐号", prop::Color("背景", &m_accountsLook.back), prop::Color("文字", &m_accountsLook.text)});
    trees.Row({prop::Number("帐号行距:", &m_accountsLook.itemHeight, rowHeight).Tip("行距(8-60)")});
    trees.Row({"时段", prop::Color("背景", &m_periodsLook.back), prop::Color("文字", &m_periodsLook.text)});
    trees.Row({prop::Number("时段行距:", &m_periodsLook.itemHeight, rowHeight).Tip("行距(8-60)")});
    trees.Row({"分隔模式", prop::Option("不固定", &m_fixedTreeWidth, 0), prop::Option("固定", &m_fixedTreeWidth, 1)});

    MarketValueLook& chart = m_chart->Look();
    PropertyGroup& values = page.AddGroup("市值变化");
    values.Split({0.3, 0.2, 0.2, 0.1, 0.2});
    values.Row({"视图", prop::Color("背景①", &chart.background), prop::Color("背景②", &chart.background2),
                prop::Color("坐标", &chart.axis)});
    values.Row({prop::Check("市值网格线", &chart.horizontalGrid), prop::Color("颜色", &chart.horizontalGridColour),
                prop::PenStyle("线型", &chart.horizontalGridStyle)});
    values.Row({prop::Check("日期网格线", &chart.verticalGrid), prop::Color("颜色", &chart.verticalGridColour),
                prop::PenStyle("线型", &chart.verticalGridStyle)});
    values.Row({"图例", prop::Color("总市值线", &chart.totalLine), prop::Color("持仓市值", &chart.holdingsLine),
                prop::Color("对比代码", &chart.indexLine)});
    values.Row({"背景渐变方式", prop::Option("上下式", &chart.horizontalGradient, 0),
                prop::Option("左右式", &chart.horizontalGradient, 1)});
    values.Row({"对比代码", prop::Edit("对比代码", &m_indexCode)});
    values.Row({prop::Check("显示证券市值", &chart.showHoldings)});

    if (CPimInvest* book = Book()) {
        auto& colours = book->Look().colours;
        PropertyGroup& reports = page.AddGroup("报表显示");
        reports.Split({0.3, 0.2, 0.2, 0.1, 0.2});
        reports.Row({"表格", prop::Color("前景", &colours[0]), prop::Color("背景", &colours[1]),
                     prop::Color("网格", &colours[2])});
        reports.Row({"字段", prop::Color("表头", &colours[3]), prop::Color("字段①", &colours[4]),
                     prop::Color("字段②", &colours[5])});
        reports.Row({"  ", prop::Color("合计", &colours[6])});

        // The two lists share the book's fonts, colours and scroll bars.
        BookLook& look = book->Look();
        PropertyPage& others = pages.AddPage("其它设置");
        others.AddGroup("列表").ListRows(&look.listFonts, &look.listColours, &look.displayOptions);
        others.AddGroup("选项").ScrollBarRows(&look.scrollColours);
    }
    return true;
}

void CVQKrvInvestView::OnChangePropertyItemInfo(const PropertyChange&)
{
    ApplySettings();
    if (CPimInvest* book = Book())
        book->Changed();
}

void CVQKrvInvestView::ApplySettings()
{
    if (const CPimInvest* book = Book()) {
        const BookLook& look = book->Look();
        for (CVQSelectList* list :
             {static_cast<CVQSelectList*>(m_details.get()), static_cast<CVQSelectList*>(m_holdings.get())}) {
            list->SetListSet(look.listFonts, look.listColours, look.displayOptions);
            list->SetVQScrollColorSet(look.scrollColours);
        }
    }
    m_accounts.SetColors(m_accountsLook.back, m_accountsLook.text);
    m_accounts.SetItemHeight(std::clamp(m_accountsLook.itemHeight, 8, 60));
    m_periods.SetColors(m_periodsLook.back, m_periodsLook.text);
    m_periods.SetItemHeight(std::clamp(m_periodsLook.itemHeight, 8, 60));
    Arrange(GetClientRect().Size());
    // A new reference index, when the service knows the code, is computed at once; an unknown one is kept out.
    MarketValueLook& chart = m_chart->Look();
    bool newIndex = false;
    if (m_indexCode != chart.indexCode.view()) {
        if (const auto quote = QuotePrices().Quote({}, m_indexCode)) {
            chart.indexCode = CutText(m_indexCode, 8);
            chart.indexMarket = quote->market;
            chart.indexName = CutText(quote->name, 24);
            newIndex = true;
        } else {
            m_indexCode = chart.indexCode.str();
        }
    }
    if (newIndex && m_tab == kMarketValueTab)
        m_chart->PostMessage(WM_VQPROCESSOR, BOOK_CMD_MARKET_VALUE_RECALC, 0);
    m_chart->Invalidate();
    if (m_tab >= kTradingReportTab)
        m_report->OnVQProcessor(BOOK_CMD_REPORT_REFRESH, {});
}

void CVQKrvInvestView::OnAfterReadRegistSaveData(bool)
{
    if (m_chart && m_tabs)
        ApplySettings();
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
