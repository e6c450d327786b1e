/*
 * Turns the accounts' fills into display lines, sums them by security and side, and shows the sums
 * in a foldable pane above the single fills. Both pages gather their lines in Reload and pass them
 * to RebuildSummary, which keeps them, sums them and hands the fills to show back to the page
 * through onShowDeals. The day's page reads what the accounts already hold; the history page
 * filters the result of its last query. That query runs in a modal dialog whose window asks one
 * account at a time and moves on at an answer or a timeout.
 */
#include "trading/accounts/groupaccounts/Fills.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/controls/ListColumn.h"
#include "frameworkapi/ui/DC.h"
#include "trading/accounts/groupaccounts/ListSetup.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/tickets/common/api/QueryList.h"

#include <algorithm>

namespace tt::trading::groupaccounts {
namespace {

constexpr UINT kAnswerTimer = 1;
constexpr int kSummaryMilliseconds = 2000, kTitleHeight = 30, kDateWidth = 125;
// A COLORREF holds its bytes as 0x00BBGGRR, so this value is red, not blue.
constexpr COLORREF kStatusColor = 0x0000FF;
// DecorateDeal finds its columns by these ids and not by position, because the two lists order
// their columns differently and the date column shifts the positions.
enum DealColumn : int { COLUMN_KIND = 1, COLUMN_PRICE, COLUMN_LAST };

/// "撤-" before a cancellation, then the kind of its side.
std::string DealKindText(const DealRow& deal)
{
    return std::string(deal.chStatus == CATEGORY_CANCEL ? "撤-" : "") + std::string(GetBusinessTypeText(deal.chSide));
}

// Shows one digit more than the security's own decimals: with 2 decimals, 11.5 becomes "11.500". A
// negative price is shown as a blank, while zero is still printed.
std::string PriceText(double price, int decimals)
{
    return price < 0 ? " " : Format("%0.*f", decimals + 1, price);
}

std::vector<ListColumn<DealLine>> FillsColumns(bool withDate)
{
    std::vector<ListColumn<DealLine>> columns = {
        {"资金账号", 88, [](const DealLine& line) { return line.deal.chAccountID.view(); }},
    };
    // The list is built in three parts so that the optional date lands between the account and the
    // time.
    if (withDate)
        columns.push_back({"成交日期", 72, [](const DealLine& line) { return line.deal.nTradeDate; }});
    std::vector<ListColumn<DealLine>> rest = {
        {"成交时间", 72, [](const DealLine& line) { return TimeText(line.deal.nTime); }},
        {"代码", 72, [](const DealLine& line) { return line.deal.chCode.view(); }},
        {"名称", 72, [](const DealLine& line) { return std::string_view(line.name); }},
        {"类别", 72, [](const DealLine& line) { return DealKindText(line.deal); }, {.id = COLUMN_KIND}},
        {"成交数量", 72, [](const DealLine& line) { return line.deal.volume; }},
        {"成交价格", 72, [](const DealLine& line) { return line.deal.dPrice; }, {.id = COLUMN_PRICE}},
        {"成交编号", 72, [](const DealLine& line) { return line.deal.chDealNumber.view(); }},
        {"委托编号", 72, [](const DealLine& line) { return line.deal.chOrderNumber.view(); }},
        {"批号", 72, [](const DealLine& line) { return line.deal.chOrderGroup.view(); }},
        {"账户名称", 88, [](const DealLine& line) { return std::string_view(line.accountName); }},
    };
    columns.insert(columns.end(), rest.begin(), rest.end());
    return columns;
}

std::vector<ListColumn<DealLine>> SummaryColumns(bool withDate)
{
    std::vector<ListColumn<DealLine>> columns;
    if (withDate)
        columns.push_back({"成交日期", 72, [](const DealLine& line) { return line.deal.nTradeDate; }});
    std::vector<ListColumn<DealLine>> rest = {
        {"证券代码", 72, [](const DealLine& line) { return line.deal.chCode.view(); }},
        {"证券名称", 72, [](const DealLine& line) { return std::string_view(line.name); }},
        {"方向", 72, [](const DealLine& line) { return DealKindText(line.deal); }, {.id = COLUMN_KIND}},
        {"成交数量", 72, [](const DealLine& line) { return line.deal.volume; }},
        {"成交均价", 72, [](const DealLine& line) { return line.deal.dPrice; }, {.id = COLUMN_PRICE}},
        {"成交金额", 88, &DealLine::amount, {.decimals = 2}},
        {"现价", 72, &DealLine::lastPrice, {.id = COLUMN_LAST, .decimals = 2}},
        {"浮动盈亏", 88, &DealLine::profit, {.decimals = 2}},
        {"资金账户", 88, [](const DealLine& line) { return line.deal.chAccountID.view(); }},
    };
    columns.insert(columns.end(), rest.begin(), rest.end());
    return columns;
}

/// The side class of a fill: SIDE_BUY for the buys, SIDE_SELL for the sells, none for the rest.
char SideClass(char side)
{
    // Folds the kinds of buying and selling into one value each, so that SummarizeDeals and
    // FillsOf can compare sides with a plain ==.
    return IsBuySide(side) ? SIDE_BUY : IsSellSide(side) ? SIDE_SELL : 0;
}

/// The colour and the texts that the fills lists and their sums share.
void DecorateDeal(const VQLISTCTRL_HEAD& head, const DealLine& line, ListCell& cell)
{
    cell.textColor = SideLineColor(line.deal.chSide, line.deal.chStatus);
    // In a row of the sums, dPrice is the average price. A last price of 0 means that none is
    // known, so the cell is emptied instead of showing 0.00 like a real price.
    if (head.id == COLUMN_PRICE)
        cell.text = PriceText(line.deal.dPrice, line.decimals);
    else if (head.id == COLUMN_LAST && line.lastPrice == 0)
        cell.text.clear();
}

}  // namespace

// Each line keeps a plain pointer to its account, so the account must outlive the lines. Without a
// quote the name stays empty and the decimals fall back to 4, which PriceText prints as five
// digits. The amount is volume times price, without the contract multiplier.
std::vector<DealLine> DealLines(const DeskQuotes& quotes, CAccount& account, std::span<const DealRow> deals)
{
    std::vector<DealLine> lines;
    for (const DealRow& deal : deals) {
        const auto quote = QuoteOf(quotes, deal.chCode, deal.chMarket);
        lines.push_back({.deal = deal,
                         .name = quote ? quote->name : std::string(),
                         .accountName = account.GetAccountName(),
                         .account = &account,
                         .decimals = quote ? quote->decimals : 4,
                         .amount = static_cast<double>(deal.volume) * deal.dPrice});
    }
    return lines;
}

// Works from volume and price, not from the stored amount. A side that is neither buying nor
// selling adds to neither total: a buy of 100 at 10 and a sale of 200 at 11 give 1000 bought and
// 2200 sold.
DealTotals TotalDeals(std::span<const DealLine> deals)
{
    DealTotals totals;
    for (const DealLine& line : deals) {
        const double amount = static_cast<double>(line.deal.volume) * line.deal.dPrice;
        if (IsBuySide(line.deal.chSide))
            totals.bought += amount;
        else if (IsSellSide(line.deal.chSide))
            totals.sold += amount;
    }
    return totals;
}

// Makes one line for each code, market and side class, so a security both bought and sold gets
// two. The volumes and amounts are added up first; the average price, last price and profit are
// worked out afterwards in a second pass. Empty input gives an empty result.
std::vector<DealLine> SummarizeDeals(const DeskQuotes& quotes, std::span<const DealLine> deals)
{
    std::vector<DealLine> sums;
    for (const DealLine& line : deals) {
        const char side = SideClass(line.deal.chSide);
        // Cancellations and fills that are neither buys nor sells stay out of the sums.
        if (line.deal.chStatus != CATEGORY_NORMAL || side == 0)
            continue;
        auto same = std::ranges::find_if(sums, [&](const DealLine& sum) {
            return sum.deal.chCode.view() == line.deal.chCode.view() &&
                   sum.deal.chMarket.view() == line.deal.chMarket.view() && sum.deal.chSide == side;
        });
        if (same == sums.end()) {
            // The first fill of a group serves as the template for its sum, so the account, name
            // and date hold for the whole group until a later fill differs.
            DealLine& sum = sums.emplace_back(line);
            // The side becomes the side class, which the search above compares with and which
            // FillsOf expects.
            sum.deal.chSide = side;
            // A sum has no single time of its own, and its list has no time column.
            sum.deal.nTime = -1;
            sum.amount = static_cast<double>(line.deal.volume) * line.deal.dPrice;
            continue;
        }
        same->deal.volume += line.deal.volume;
        same->amount += static_cast<double>(line.deal.volume) * line.deal.dPrice;
        // What the fills do not share is left out.
        if (same->deal.chAccountID.view() != line.deal.chAccountID.view()) {
            // Once cleared, the number differs from that of any further named account, so the sum
            // stays without an account even if the first one comes up again. The date below works
            // the same way with 0.
            same->deal.chAccountID.clear();
            same->accountName.clear();
            same->account = nullptr;
        }
        if (same->deal.nTradeDate != line.deal.nTradeDate)
            same->deal.nTradeDate = 0;
    }
    // Stable, so the buy and sell lines of one code keep the order in which they first appeared.
    std::ranges::stable_sort(sums, {}, [](const DealLine& sum) { return sum.deal.chCode.str(); });
    for (DealLine& sum : sums) {
        // The average weighted by volume: 100 at 10 and 300 at 12 make an amount of 4600 over 400,
        // so 11.5. The test keeps a volume of zero from being divided by.
        sum.deal.dPrice = sum.deal.volume > 0 ? sum.amount / static_cast<double>(sum.deal.volume) : 0;
        const auto quote = QuoteOf(quotes, sum.deal.chCode, sum.deal.chMarket);
        sum.decimals = quote ? quote->decimals : 4;
        sum.lastPrice = quote ? quote->lastPrice : 0;
        // A nonzero last price can only have come from a quote, so `quote` may be dereferenced
        // inside this block.
        if (sum.lastPrice != 0) {
            // What the volume is worth now less what it was traded for, times the multiplier. With
            // 200 bought at 10, a last price of 11 and a multiplier of 1, that is 2200 - 2000 =
            // 200. For a sale the sign is turned, since a higher price after selling counts
            // against it: the same numbers give -200.
            sum.profit = (sum.lastPrice * static_cast<double>(sum.deal.volume) - sum.amount) * quote->multiplier;
            if (sum.deal.chSide == SIDE_SELL)
                sum.profit = -sum.profit;
        }
    }
    return sums;
}

// The `summed` line must come from SummarizeDeals, because its side is compared as a side class.
// The status is not tested here, so the result can hold cancellations that the sum left out. The
// fills come back by date and then time, and fills of the same moment keep their order.
std::vector<DealLine> FillsOf(const DealLine& summed, std::span<const DealLine> deals)
{
    std::vector<DealLine> fills;
    for (const DealLine& line : deals)
        if (line.deal.chCode.view() == summed.deal.chCode.view() &&
            line.deal.chMarket.view() == summed.deal.chMarket.view() &&
            SideClass(line.deal.chSide) == summed.deal.chSide)
            fills.push_back(line);
    std::ranges::stable_sort(fills, {},
                             [](const DealLine& line) { return std::pair(line.deal.nTradeDate, line.deal.nTime); });
    return fills;
}

// --- The sums ---

CVQList_SummarizingTransaction::CVQList_SummarizingTransaction(const DeskQuotes& quotes, CVQWnd_Scalable& pane,
                                                               std::string totalsFormat, bool withDate)
    : m_quotes(quotes), m_pane(pane), m_totalsFormat(std::move(totalsFormat))
{
    SetUpList(*this, SummaryColumns(withDate), {.sort = true});
    m_copyMenu = true;
}

// The order matters: the lines are stored first because the sums and the fills are both taken from
// m_deals, and the fills are shown last because they depend on the new rows and on a checked
// m_chosen.
void CVQList_SummarizingTransaction::RebuildSummary(std::vector<DealLine> deals)
{
    m_deals = std::move(deals);
    const DealTotals totals = TotalDeals(m_deals);
    // The format must take two floating-point values, bought and then sold. They are given in
    // units of 万, so 1234500 is shown as 123.45.
    m_pane.SetScalableTitle(Format(m_totalsFormat, totals.bought / 10000, totals.sold / 10000));
    SetListData(SummarizeDeals(m_quotes, m_deals));
    // The new list may be shorter than the old one; a chosen row past its end is dropped, and then
    // all fills are shown.
    if (m_chosen >= GetRecordCount())
        m_chosen = -1;
    Invalidate();
    ShowFillsOfSummaryRow();
}

// Sums the stored lines again only to pick up new last prices and profits. The title, the chosen
// row and the fills below are left alone, which is why this does not go through RebuildSummary.
void CVQList_SummarizingTransaction::RefreshQuotes()
{
    SetListData(SummarizeDeals(m_quotes, m_deals));
    Invalidate();
}

void CVQList_SummarizingTransaction::ShowFillsOfSummaryRow()
{
    if (!onShowDeals)
        return;
    // A row counts as chosen only while the pane is unfolded. With the pane folded, or with no row
    // chosen, the page shows every fill under the title "全部".
    const DealLine* sum = m_pane.IsExpanded() && m_chosen >= 0 ? GetItemData<DealLine>(m_chosen) : nullptr;
    if (!sum) {
        onShowDeals("全部", m_deals);
        return;
    }
    onShowDeals(Format("%s %s %s", sum->deal.chSide == SIDE_BUY ? "买入" : "卖出", sum->deal.chCode, sum->name),
                FillsOf(*sum, m_deals));
}

void CVQList_SummarizingTransaction::OnChangedSelectItem(int line)
{
    CVQList_Base::OnChangedSelectItem(line);
    // Must be stored before the call below, which reads it to find the row.
    m_chosen = line;
    ShowFillsOfSummaryRow();
}

void CVQList_SummarizingTransaction::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    if (const DealLine* line = GetRecordData<DealLine>(record))
        DecorateDeal(head, *line, cell);
}

void CVQList_SummarizingTransaction::OnLButtonDown(UINT flags, CPoint point)
{
    const int line = GetRecordFromPoint(point);
    // Runs on every press on a row, not only when the selection changes, so pressing the row
    // already chosen passes its code on again. A press outside the rows gives a negative line and
    // passes nothing on.
    if (const DealLine* sum = line >= 0 ? GetItemData<DealLine>(line) : nullptr; sum && onPickCode)
        onPickCode(sum->deal.chCode.view());
    CVQList_Base::OnLButtonDown(flags, point);
}

// --- What the fills lists share ---

CFillsPage::CFillsPage(const DeskServices& desk, std::string title, int refreshMilliseconds, std::string totalsFormat,
                       bool withDate)
    : CVQList_AccountQuery(desk, std::move(title), refreshMilliseconds),
      m_summary(desk.quotes, m_pane, std::move(totalsFormat), withDate)
{
    SetHeadDef<DealLine>(FillsColumns(withDate));
}

int CFillsPage::OnCreate()
{
    if (CVQList_AccountQuery::OnCreate() < 0)
        return -1;
    m_pane.Create({}, this, 100);
    m_summary.Create({}, &m_pane, 1);
    m_pane.SetChild(&m_summary);
    m_pane.ShowWindow(true);
    // The label and the callback have to exist before RebuildSummary runs below, because that call
    // ends in ShowFills, which writes to this label.
    m_fillsTitle = &m_group.AddLabel("全部");
    m_summary.onShowDeals = [this](std::string title, std::vector<DealLine> deals) {
        ShowFills(std::move(title), std::move(deals));
    };
    // Starts the page with no fills, so the pane already has a title with zero totals.
    m_summary.RebuildSummary({});
    // Set last, so nothing done to the pane above can reach OnScalableChanged while the page is
    // still being built.
    m_pane.SetObserver(this);
    return 0;
}

// Takes its room from the top of `area` and moves area.top below the pane and the title of the
// fills.
void CFillsPage::LayOutFooter(CDC&, CRect& area)
{
    const int clientHeight = GetClientRect().Height();
    // Unfolded, the pane gets about half of the window: a client height of 600 gives (600 - 56) /
    // 2 - 28 = 244. In a low window it never gets smaller than when folded.
    const int height = m_pane.IsExpanded() ? std::max(CVQWnd_Scalable::kFoldedHeight, (clientHeight - 56) / 2 - 28)
                                           : CVQWnd_Scalable::kFoldedHeight;
    m_pane.MoveWindow({area.left + 1, area.top, area.right - 1, area.top + height});
    area.top += height;
    m_fillsTitle->Place({area.left + 4, area.top + 6, area.right, area.top + kTitleHeight - 6});
    area.top += kTitleHeight;
}

void CFillsPage::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    if (const DealLine* line = GetRecordData<DealLine>(record))
        DecorateDeal(head, *line, cell);
}

void CFillsPage::OnLButtonDown(UINT flags, CPoint point)
{
    PickCode<DealLine>(point, [](const DealLine& line) { return line.deal.chCode.view(); });
    CVQList_AccountQuery::OnLButtonDown(flags, point);
}

// Called back by the summary pane, never by Reload directly, so the title and the fills shown
// always change together.
void CFillsPage::ShowFills(std::string title, std::vector<DealLine> deals)
{
    m_fillsTitle->SetText(title);
    SetListData(std::move(deals));
    Invalidate();
}

// --- Today's fills ---

CVQList_Transaction::CVQList_Transaction(const DeskServices& desk)
    : CFillsPage(desk, "当日成交明细", kSummaryMilliseconds, "成交合计:买入%0.2f万,卖出%0.2f万", false)
{
}

int CVQList_Transaction::OnCreate()
{
    if (CFillsPage::OnCreate() < 0)
        return -1;
    // The page's own onPickCode is looked up at the time of the click, so it may be set or
    // replaced after the page was created.
    Summary().onPickCode = [this](std::string_view code) {
        if (onPickCode)
            onPickCode(code);
    };
    return 0;
}

void CVQList_Transaction::OnChosen()
{
    // The fills are read as the accounts have them: choosing asks nobody.
    Reload();
}

// Accounts that are not a CTradeAccount add no lines. An unchanged choice with an unchanged number
// of fills only has its prices refreshed; anything else rebuilds the sums and the fills.
void CVQList_Transaction::Reload()
{
    std::vector<DealLine> lines;
    for (CAccount* account : AccountsOf(Chosen()))
        if (const auto* traded = dynamic_cast<const CTradeAccount*>(account))
            for (DealLine& line : DealLines(m_desk.quotes, *account, traded->Deals()))
                lines.push_back(std::move(line));
    // Unchanged: the chosen line and the cursor stay where they are, and only the prices of the sums move.
    if (Chosen() == m_shownChoice && lines.size() == m_shownCount && m_shownCount > 0) {
        Summary().RefreshQuotes();
        return;
    }
    m_shownChoice = Chosen();
    // Taken before the lines are moved away below.
    m_shownCount = lines.size();
    // The lines were gathered account by account; this merges them by time, and fills of the same
    // time keep the order of the accounts.
    std::ranges::stable_sort(lines, {}, [](const DealLine& line) { return line.deal.nTime; });
    Summary().RebuildSummary(std::move(lines));
}

void CVQList_Transaction::OnScalableChanged(bool expanded)
{
    // Only unfolding is logged. The fills are shown again in both cases, since folding brings back
    // all of them and unfolding narrows them to the chosen row.
    if (expanded)
        LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "成交汇总", "922600620021");
    Summary().ShowFillsOfSummaryRow();
    Invalidate();
}

// --- History ---

AccountsHistoryFillList::AccountsHistoryFillList(const DeskServices& desk)
    : CFillsPage(desk, {}, 0, "历史成交合计:买入%0.2f万,卖出%0.2f万", true)
{
    m_to = Clock::Today();
    // Both ends of the range count in Reload, so the default covers eight dates.
    m_from = AddDays(m_to, -7);
}

int AccountsHistoryFillList::OnCreate()
{
    // The items are added before the base class creates the page, so the pointers that
    // PlaceHeaderItems dereferences are set by then. The date items work directly on m_from and
    // m_to.
    m_fromLabel = &m_group.AddLabel("开始");
    m_fromItem = &m_group.AddDate(&m_from).OnChange([this] { OnChosen(); });
    m_toLabel = &m_group.AddLabel("截止");
    m_toItem = &m_group.AddDate(&m_to).OnChange([this] { OnChosen(); });
    m_queryItem = &m_group.AddButton("查询", 0).OnChange([this] { Query(); });
    return CFillsPage::OnCreate();
}

void AccountsHistoryFillList::SetRange(int from, int to)
{
    m_from = from;
    m_to = to;
    // Writes the new dates into the controls first. OnChosen reads the controls back into the
    // members, so without this step it would bring the old dates back.
    m_group.UpdateData(false);
    OnChosen();
}

void AccountsHistoryFillList::OnChosen()
{
    // Narrows the fills of the last query; the brokers are asked only by "查询".
    m_group.UpdateData(true);
    Reload();
}

// Filters a copy and leaves m_queried whole, so widening the choice again brings fills back
// without a new query. Dates outside the range last queried have nothing to show until "查询" is
// pressed.
void AccountsHistoryFillList::Reload()
{
    // The two dates may be chosen in either order.
    const int low = std::min(m_from, m_to), high = std::max(m_from, m_to);
    const std::vector<CAccount*> accounts = AccountsOf(Chosen());
    std::vector<DealLine> kept;
    for (const DealLine& line : m_queried) {
        const bool ofChoice = std::ranges::any_of(accounts, [&line](const CAccount* account) {
            // The same account may be present as another object, so IsSameAccount is asked when
            // the pointers differ. A line without an account matches none.
            return account == line.account || (line.account && IsSameAccount(*account, *line.account));
        });
        if (ofChoice && line.deal.nTradeDate >= low && line.deal.nTradeDate <= high)
            kept.push_back(line);
    }
    Summary().RebuildSummary(std::move(kept));
}

void AccountsHistoryFillList::TakeQueried(std::vector<DealLine> deals)
{
    m_queried = std::move(deals);
    Reload();
}

// DoModal returns only once the dialog is closed, so the progress window can live on the stack. It
// is declared before the dialog, which refers to it, and therefore outlives it. The result
// replaces that of the earlier query, even when it was cancelled halfway.
void AccountsHistoryFillList::Query()
{
    LogUsagePoint(LOG_FROM_GROUP_ACCOUNTS, "多账户历史成交查询", "922600620023");
    m_group.UpdateData(true);
    CVQWnd_QueryHistoryTransaction progress(m_desk.quotes, AccountsOf(Chosen()), std::min(m_from, m_to),
                                            std::max(m_from, m_to));
    CVQDialog_QueryHistoryTransaction dialog(progress);
    dialog.DoModal(this);
    // However the dialog was closed, what came so far is shown and nothing more is asked.
    progress.Stop();
    TakeQueried(progress.TakeDeals());
}

void AccountsHistoryFillList::PlaceHeaderItems(int x, int top, int bottom, int /*right*/)
{
    // Each step of x is the width of an item plus a gap of 4: 28 and 4 for a label, kDateWidth and
    // 4 for a date.
    x += 28;
    m_fromLabel->Place({x, top, x + 28, bottom});
    x += 32;
    m_fromItem->Place({x, top, x + kDateWidth, bottom});
    x += kDateWidth + 4;
    m_toLabel->Place({x, top, x + 28, bottom});
    x += 32;
    m_toItem->Place({x, top, x + kDateWidth, bottom});
    x += kDateWidth + 4;
    m_queryItem->Place({x, top, x + 70, bottom});
}

void AccountsHistoryFillList::OnScalableChanged(bool)
{
    Summary().ShowFillsOfSummaryRow();
    Invalidate();
}

// --- The history query's progress ---

CVQWnd_QueryHistoryTransaction::CVQWnd_QueryHistoryTransaction(const DeskQuotes& quotes,
                                                               std::vector<CAccount*> accounts, int from, int to)
    : m_quotes(quotes), m_accounts(std::move(accounts)), m_from(from), m_to(to)
{
}

void CVQWnd_QueryHistoryTransaction::CreateCtrl()
{
    m_warning = &m_group.AddLabel("提示:历史成交查询的间隔不应超过30天，");
    m_warningMore = &m_group.AddLabel("     否则数据量太大，后台可能不支持！");
    m_status = &m_group.AddLabel("正在查询:").SetTextColor(kStatusColor);
    // The same button cancels a running query and, once AskNext has renamed it "关闭", closes the
    // finished one; Stop does no harm when nothing is running.
    m_button = &m_group.AddButton("取消", 0).OnChange([this] {
        Stop();
        if (onClose)
            onClose();
    });
    // Comes last because AskNext writes to the status label and the button, and may do so at once
    // if no account can be asked.
    AskNext();
}

void CVQWnd_QueryHistoryTransaction::ResetCtrlPos(const CRect& area)
{
    m_warning->Place({area.left + 20, area.top + 20, area.right - 10, area.top + 38});
    m_warningMore->Place({area.left + 20, area.top + 46, area.right - 10, area.top + 64});
    m_status->Place({area.left + 20, area.top + 84, area.right - 98, area.top + 110});
    m_button->Place({area.right - 98, area.top + 84, area.right - 24, area.top + 110});
}

// Moves m_next to the end so that AskNext finds nobody left, and clears m_waiting so that
// TakeAnswer ignores an answer still under way. The fills already collected are kept for
// TakeDeals.
void CVQWnd_QueryHistoryTransaction::Stop()
{
    KillTimer(kAnswerTimer);
    m_next = m_accounts.size();
    m_waiting = nullptr;
}

// Asks the next account that accepts the query and returns to wait for it. With a trade account, a
// futures account and another trade account, the first call waits for the first and the second
// call skips to the third; the call after that finds the end and reports that the query is done.
void CVQWnd_QueryHistoryTransaction::AskNext()
{
    KillTimer(kAnswerTimer);
    m_waiting = nullptr;
    while (m_next < m_accounts.size()) {
        // The index moves on before the account is asked, so a refusal or a timeout never leads to
        // the same account being asked twice.
        auto* account = dynamic_cast<CTradeAccount*>(m_accounts[m_next++]);
        // An account that cannot ask, such as a futures account, is passed over.
        if (!account || !account->QueryHistoryDeals(m_from, m_to, GetSafeHwnd()))
            continue;
        m_waiting = account;
        m_status->SetText(Format("正在查询:%s", account->GetAccountID()));
        // Started anew for each account, so each gets the full waiting time.
        SetTimer(kAnswerTimer, kHistoryAnswerMilliseconds);
        Invalidate();
        return;
    }
    m_status->SetText("查询完毕！");
    m_button->SetText("关闭");
    Invalidate();
}

// The answer is credited to m_waiting, so its fills must be taken before AskNext puts another
// account there. Without a waiting account, after Stop or at the end, the notification is dropped.
void CVQWnd_QueryHistoryTransaction::TakeAnswer()
{
    if (!m_waiting)
        return;
    for (DealLine& line : DealLines(m_quotes, *m_waiting, m_waiting->HistoryDeals()))
        m_deals.push_back(std::move(line));
    AskNext();
}

void CVQWnd_QueryHistoryTransaction::OnTradeNotify(WPARAM wParam, LPARAM)
{
    // The notification only says that the answer is there; the fills themselves are read from the
    // account in TakeAnswer.
    if (static_cast<unsigned>(wParam) == FUN_HISTORY_DEALS)
        TakeAnswer();
}

CVQDialog_QueryHistoryTransaction::CVQDialog_QueryHistoryTransaction(CVQWnd_QueryHistoryTransaction& progress)
    : CVQDialog("",
                [&progress](Form& form) {
                    form.Row().Window(progress, {300, 130});
                }),
      m_progress(progress)
{
    SetButtons("", "");
    // Lets the window's own button end the dialog. The callback holds this dialog, so it must not
    // be called after the dialog is gone.
    progress.onClose = [this] { EndDialog(IDOK); };
}

void CVQDialog_QueryHistoryTransaction::OnEnter()
{
    // Enter has the same effect as the window's button: the query stops and the dialog closes,
    // keeping what has come so far.
    StopQuery();
}

void CVQDialog_QueryHistoryTransaction::StopQuery()
{
    m_progress.Stop();
    EndDialog(IDOK);
}

void CVQWnd_QueryHistoryTransaction::OnTimer(UINT id)
{
    if (id != kAnswerTimer)
        return CVQWnd_Base::OnTimer(id);
    // This broker has not answered in time: the next account is asked.
    AskNext();
}

}  // namespace tt::trading::groupaccounts
