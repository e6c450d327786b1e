/*
 * Shows one investment book as account and period trees, a journal, a holdings list, a market
 * value chart and reports, and turns commands into edits of the book. Edits go through the
 * document that Book() returns and end in BookChanged, which recalculates the figures for the
 * current selection and period and hands them to the lists. The figures refer to journal entries
 * by index, so they hold only until the journal is next altered. Settings take a separate path:
 * the property pages write straight into the look fields, and ApplySettings then pushes these to
 * the windows and lays them out again.
 */
#include "info/portfolio/BookView.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/Dialog.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Desktop.h"
#include "info/portfolio/BookDocument.h"
#include "info/portfolio/ClipImport.h"
#include "info/portfolio/EntryDialog.h"
#include "info/portfolio/Fees.h"
#include "info/portfolio/Language.h"
#include "info/portfolio/MarketValue.h"
#include "info/portfolio/Money.h"
#include "tools/cliprecords/api/ClipRecords.h"

namespace tt::portfolio {
namespace {

/// The journal takes this part of the view's height; the holdings the rest.
constexpr double kJournalShare = 0.55;
/// The account tree's width at the left.
constexpr int kAccountTreeWidth = 180;

}  // namespace

CVQKrvInvestView::CVQKrvInvestView()
{
    // Each setting is registered by its member under a number of its own, with colours and plain
    // settings told apart by their class.
    RegisterSaveData(1, m_accountsLook.back, SaveClass::Color);
    RegisterSaveData(2, m_accountsLook.text, SaveClass::Color);
    RegisterSaveData(3, m_fixedTreeWidth, SaveClass::Setting);
    RegisterSaveData(5, m_accountsLook.itemHeight, SaveClass::Setting);
    RegisterSaveData(6, m_periodsLook.back, SaveClass::Color);
    RegisterSaveData(7, m_periodsLook.text, SaveClass::Color);
    RegisterSaveData(8, m_periodsLook.itemHeight, SaveClass::Setting);
}

CVQKrvInvestView::~CVQKrvInvestView() = default;

// Null when the view has no document or one of another type, so callers test the result before
// they touch the data.
CPimInvest* CVQKrvInvestView::Book()
{
    return dynamic_cast<CPimInvest*>(GetVQDocument());
}

// The order matters: ApplySettings dereferences the chart and BookChanged needs the journal list,
// so both run after all windows exist, and the book is prepared before its first calculation.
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
    m_tabs->SetWindowText(WindowText("标签"));
    m_report->SetWindowText(WindowText("投资报表"));
    m_chart->SetWindowText(WindowText("市值变化"));
    CreateTrees();
    if (CPimInvest* book = Book()) {
        // The sum of both sizes, taken before and after, shows whether PrepareBook added entries
        // or accounts. The book is marked as changed only if the sum differs, so opening an
        // already prepared book leaves it unmarked.
        const std::size_t before = book->Data().journal.size() + book->Data().accounts.size();
        PrepareBook(book->Data(), ReadMarketSlots(), WindowText("我的资金帐号"), WindowText("股东"));
        if (book->Data().journal.size() + book->Data().accounts.size() != before)
            book->Changed();
    }
    // Start the editable code equal to the chart's own. ApplySettings, called next, then sees no
    // difference and looks up no quote.
    m_indexCode = m_chart->Look().indexCode.str();
    ApplySettings();
    FillAccountTree();
    BookChanged();
    return 0;
}

void CVQKrvInvestView::OnSize(CSize size)
{
    Arrange(size);
}

// Takes its measure from the dock area and ignores the size passed in, so callers may hand over
// the client size without subtracting the tool bar.
void CVQKrvInvestView::Arrange(CSize)
{
    // Under the tool bar: the trees at the left, the item tabs at the bottom, and over them the lists, the chart or a
    // report.
    const CRect area = GetDockArea();
    // A fixed split keeps the trees' width; otherwise they take a share of the view.
    const int treeWidth =
        m_fixedTreeWidth != 0 ? kAccountTreeWidth : std::max(kAccountTreeWidth * 2 / 3, area.Width() * 3 / 20);
    // Without a fixed split, an area 1000 wide gives max(120, 150) = 150; below a width of 800 the
    // floor of 120 holds. Both trees use the same halved height, so the odd pixel of an uneven
    // height goes to the periods.
    m_accounts.MoveWindow({area.left, area.top, area.left + treeWidth, area.top + area.Height() / 2});
    m_periods.MoveWindow({area.left, area.top + area.Height() / 2, area.left + treeWidth, area.bottom});
    // A size can arrive before OnCreate has made the windows; then only the trees are placed.
    // Testing the first and the last window created covers those made in between.
    if (!m_details || !m_tabs)
        return;
    // In an area lower than the tab strip, the limit keeps the strip's top from rising above the
    // area, and the main part shrinks to zero height.
    const int mainBottom = std::max(area.bottom - CVQWnd_ItemTab::kHeight, area.top);
    m_tabs->MoveWindow({area.left + treeWidth, mainBottom, area.right, area.bottom});
    const CRect main(area.left + treeWidth, area.top, area.right, mainBottom);
    const bool lists = m_tab == kHoldingsTab;
    // Without the journal the holdings take the whole area.
    const int split = m_journalShown ? main.top + static_cast<int>(main.Height() * kJournalShare) : main.top;
    // With a main part 400 high, the journal gets 220 and the holdings 180. A hidden journal gets
    // no height, since the split then lies at the top.
    m_details->MoveWindow({main.left, main.top, main.right, split});
    m_holdings->MoveWindow({main.left, split, main.right, main.bottom});
    m_chart->MoveWindow(main);
    m_report->MoveWindow(main);
    // Lists, chart and report share the same rectangle, so the current tab alone decides which of
    // them is visible. Every tab from kTradingReportTab on uses the one report window.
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

// The refresh to call after any edit of the journal or the accounts. It returns without effect
// when there is no book or the lists are not yet made.
void CVQKrvInvestView::BookChanged()
{
    CPimInvest* book = Book();
    if (!book || !m_details)
        return;
    FillPeriodTree();
    // Replaces all figures at once, which also renews the journal indexes they hold.
    m_figures = RecalculateBook(book->Data(), m_selection, m_period, Clock::Today(), QuotePrices());
    ShowFigures();
    // An open report is told last, once the figures are new; a hidden one is left alone.
    if (m_tab >= kTradingReportTab)
        m_report->OnVQProcessor(BOOK_CMD_REPORT_REFRESH, {});
}

// Fills both lists from m_figures without recalculating. The caller must have checked that there
// is a book, and the figures must stem from the journal as it now stands, because each row's index
// is used on it unchecked.
void CVQKrvInvestView::ShowFigures()
{
    const BookData& data = Book()->Data();
    std::vector<JournalLine> journal;
    journal.reserve(m_figures.details.size());
    for (const DetailRow& row : m_figures.details) {
        const INVEST_DETAIL& entry = data.journal[row.entry];
        // Narrowing filters the journal lines only; the holdings below are still shown in full.
        // Market and code must both match, as one code can occur in two markets.
        if (!m_narrowedTo || (entry.market == m_narrowedTo->first && entry.code == m_narrowedTo->second))
            journal.push_back(LineOf(data, row));
    }
    m_details->SetListData(std::move(journal));

    m_holdings->ShowLines(m_figures.lines);
    ShowViewTitle();
    m_details->SetListTitle(Format("账单明细（%s）", m_periodText));
    m_holdings->SetListTitle(Format("持仓表（%s）", m_periodText));
}

void CVQKrvInvestView::ShowViewTitle()
{
    // Two open books show the same page and period: the book's name tells their tabs apart.
    const std::string page = Format(m_tab >= kTradingReportTab ? "投资报表（%s）" : "账单明细（%s）", m_periodText);
    const CPimInvest* book = Book();
    SetVQViewTitle(book ? Format("%s - %s", book->GetFileName(), page) : page);
}

// Gives the selected line's index into the book's journal, not its position in the list; the two
// differ when the journal is narrowed. Nothing when no line is selected.
std::optional<std::size_t> CVQKrvInvestView::CurrentEntry() const
{
    if (!m_details)
        return std::nullopt;
    const JournalLine* line = m_details->GetSelectedData<JournalLine>();
    return line ? std::optional(line->entry) : std::nullopt;
}

// Returns true only when the entry went into the book. A missing book, a closed account, a
// cancelled dialog or a refusal by AddEntry all give false and leave the view as it was.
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
    // Use the selected account; with a negative id, meaning none is selected, fall back to the
    // book's first account, or to 0 when it has none.
    entry.accountId = m_selection.accountId >= 0 ? m_selection.accountId
                      : data.accounts.empty()    ? 0
                                                 : data.accounts.front().id;
    entry.holderCodeId = m_selection.holderCodeId;
    entry.serial = FreeSerialNumber(data.journal);
    CDialog_Detail dialog(data, DefaultFees(), entry, EntryMode::Add, QuotePrices());
    // AddEntry is reached only after the dialog was confirmed, since the first true condition ends
    // the test.
    if (dialog.DoModal(this) != IDOK || !book->AddEntry(dialog.Entry(), this))
        return false;
    BookChanged();
    return true;
}

// Edits the entry in place. The index is also given to the dialog, along with a copy or view of
// the entry it stands for.
bool CVQKrvInvestView::ChangeEntry(std::size_t index)
{
    CPimInvest* book = Book();
    if (!book || index >= book->Data().journal.size())
        return false;
    BookData& data = book->Data();
    CDialog_Detail dialog(data, DefaultFees(), data.journal[index], EntryMode::Change, QuotePrices(), index);
    if (dialog.DoModal(this) != IDOK)
        return false;
    data.journal[index] = dialog.Entry();
    // A changed date may move the entry, so the index passed in may name another entry from here
    // on. BookChanged below rebuilds the lists with the new positions.
    SortJournal(data.journal);
    book->Changed();
    BookChanged();
    return true;
}

namespace {

/// What the question before a deletion names of the entry.
std::string DeleteQuestion(const BookData& book, const INVEST_DETAIL& entry)
{
    // The holder code may be missing from the book; a blank then stands in its place. The date is
    // a decimal yyyymmdd number: 20240315 splits into 2024, 03 and 15.
    const INVEST_HOLDERCODE* holder = book.FindHolderCode(entry.holderCodeId);
    std::string text = Format(
        "确定删除交易资料:\n\n发生科目: %s\n　流水号: %s\n股东代码: %s\n发生日期: %d.%02d.%02d　\n\n",
        SubjectName(entry.subject), BoundedText(entry.serial.data(), entry.serial.size()),
        holder ? holder->code.str() : std::string(" "), entry.date / 10000, entry.date / 100 % 100, entry.date % 100);
    // The test relies on the order of the subject values: those from Buy to BonusShares concern a
    // security and show its code, quantity and price, while the others show just an amount.
    if (entry.subject >= Buy && entry.subject <= BonusShares) {
        const std::int32_t quantity = entry.quantity, price = entry.price;
        text += Format("品种代码: %s %s\n发生数量: %d\n发生价格: %s\n发生金额: %s", entry.code.view(),
                       CutText(entry.name.view(), 8), quantity, TruncatedPriceText(price, 4), MoneyText(entry.amount));
    } else {
        text += Format("发生金额: %s", MoneyText(entry.amount));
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
    // Every later entry moves down by one, so the indexes in the figures and lists are stale until
    // BookChanged has run.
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
    dialog.RegisterLanguageKeyID(TextGroup::Dialogs);
    return dialog.DoModal(owner) == IDOK ? std::optional(chosen) : std::nullopt;
}

}  // namespace

// Converts the clipboard's text to rows, asks for the account, then adds the rows to the book.
// Cancelling either dialog leaves the book untouched.
void CVQKrvInvestView::ImportFromClipboard()
{
    CPimInvest* book = Book();
    if (!book)
        return;
    const auto converted = cliprecords::RunClipRecordsDialog({.mode = cliprecords::ClipMode::Convert,
                                                              .caption = "从剪贴板中导入数据",
                                                              .format = ClipEntryFormat(),
                                                              .copyHeads = JournalCopyHeads()},
                                                             this);
    if (!converted || converted->count == 0)
        return;
    const std::vector<ClipEntryRow> rows = converted->RowsAs<ClipEntryRow>();
    const auto account = ChooseAccount(book->Data(), this);
    if (rows.empty() || !account)
        return;
    const ClipImportResult result = ImportClipRows(book->Data(), book->Data().accounts[*account].id, rows);
    // Mark the book only if rows were really added; all of them may have been left out.
    if (result.added > 0)
        book->Changed();
    BookChanged();
    // Speak up only when something was left out. With 12 rows added and 3 of unknown subject, the
    // message gives both numbers; a complete import ends silently.
    if (result.unknownSubjects > 0 || result.full)
        VQMessageBox(this,
                     Format("导入了%zu条记录。%s%s", result.added,
                            result.unknownSubjects > 0
                                ? Format("%zu条的科目无法识别，没有导入。", result.unknownSubjects)
                                : std::string(),
                            result.full ? std::string(RefusalMessage(AddRefusal::TooManyEntries)) : std::string()),
                     "投资管理", MB_ICONWARNING);
}

// Returns true for each command it knows, even when there was nothing to do, such as a deletion
// with no line selected. False leaves the command unhandled.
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
    // Adding kItemTabs - 1 steps back without going below zero: with five tabs, 0 becomes 4 % 5 =
    // 4, and 3 becomes 7 % 5 = 2.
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
    // One command per subject, in a row: the distance from the first is the subject itself, from 0
    // up to kSubjects - 1.
    if (command >= kFirstSubjectCommand && command < kFirstSubjectCommand + kSubjects) {
        NewEntry(static_cast<int>(command - kFirstSubjectCommand));
        return true;
    }
    return false;
}

// The rows are given the addresses of the settings, so edits land in the fields directly and
// OnChangePropertyItemInfo only has to apply them. The fields belong to the view, the chart and
// the book, and so outlive this call.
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
    // Bound to the view's own text rather than the chart's code, so that ApplySettings can check
    // the input before the chart takes it.
    values.Row({"对比代码", prop::Edit("对比代码", &m_indexCode)});
    values.Row({prop::Check("显示证券市值", &chart.showHoldings)});

    // These settings are kept in the book, not in the view, so the rows appear only when there is
    // one.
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

// Applies everything whichever item was changed, and marks the book because some of the settings
// are stored in it.
void CVQKrvInvestView::OnChangePropertyItemInfo(const PropertyChange&)
{
    ApplySettings();
    if (CPimInvest* book = Book())
        book->Changed();
}

// Needs the windows from OnCreate, since the lists and the chart are used without a test; the book
// may be missing.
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
    // Limits the height where it is used, as a saved value need not lie in the range the property
    // page allows: 4 becomes 8 and 100 becomes 60.
    m_accounts.SetItemHeight(std::clamp(m_accountsLook.itemHeight, 8, 60));
    m_periods.SetColors(m_periodsLook.back, m_periodsLook.text);
    m_periods.SetItemHeight(std::clamp(m_periodsLook.itemHeight, 8, 60));
    // The split mode may have been switched, which alters the trees' width, so the windows are
    // placed again.
    Arrange(GetClientRect().Size());
    // A new reference index, when the service knows the code, is computed at once; an unknown one is kept out.
    MarketValueLook& chart = m_chart->Look();
    bool newIndex = false;
    if (m_indexCode != chart.indexCode.view()) {
        // Searched with an empty market; the quote found supplies the market and name stored
        // beside the code.
        if (const auto quote = QuotePrices().Quote({}, m_indexCode)) {
            chart.indexCode = CutText(m_indexCode, 8);
            chart.indexMarket = quote->market;
            chart.indexName = CutText(quote->name, 24);
            newIndex = true;
        } else {
            // Put the last accepted code back, so the property page shows the one the chart really
            // uses.
            m_indexCode = chart.indexCode.str();
        }
    }
    // Posted rather than called, so the calculation runs after this method has returned. On other
    // tabs no calculation is asked for here.
    if (newIndex && m_tab == kMarketValueTab)
        m_chart->PostMessage(WM_VQPROCESSOR, BOOK_CMD_MARKET_VALUE_RECALC, 0);
    m_chart->Invalidate();
    if (m_tab >= kTradingReportTab)
        m_report->OnVQProcessor(BOOK_CMD_REPORT_REFRESH, {});
}

// Saved settings can be read before the windows exist. Nothing is applied then, and OnCreate does
// it later.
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
    // Copied by value: adding to the journal may move its storage, which would leave a reference
    // to the old entry dangling.
    const INVEST_DETAIL entry = book->Data().journal[index];
    // A copy of a sale sells again: it must find the shares.
    if (const auto refused = EntryRefusal(book->Data(), entry, std::nullopt, QuotePrices())) {
        VQMessageBox(this, *refused, "提示", MB_ICONWARNING);
        return;
    }
    if (book->AddEntry(entry, this))
        BookChanged();
}

// Shows only the entries of one security, given as market and code, or all entries when empty. The
// filter stays in force through later recalculations until it is set anew.
void CVQKrvInvestView::NarrowJournal(std::optional<std::pair<std::string, std::string>> security)
{
    m_narrowedTo = std::move(security);
    if (Book())
        ShowFigures();
}

// Changes just the layout: the hidden journal list keeps being filled, so it is current when shown
// again.
void CVQKrvInvestView::ShowJournal(bool shown)
{
    m_journalShown = shown;
    Arrange(GetClientRect().Size());
}

}  // namespace tt::portfolio
