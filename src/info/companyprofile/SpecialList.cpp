/*
 * Shows one kind of company or fund record at a time in a grid. The kind number picks the columns,
 * title, locked columns and width group, and the Fill methods settle the kind before they hand
 * over rows, because later lookups choose the row type by the kind. Two lists can be siblings, for
 * a report and the one before: kind, widths, cursor and sideways scrolling pass between them, led
 * by the list last clicked. Sums kept in m_totals are drawn in a strip cut from the bottom of the
 * list area. Commands go to the view, are handled here, or fall through to the base list.
 */
#include "info/companyprofile/SpecialList.h"

#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/ui/DC.h"
#include "frameworkapi/ui/KeyTable.h"
#include "frameworkapi/ui/Menu.h"
#include "info/companyprofile/HistoryList.h"
#include "info/companyprofile/ViewParts.h"
#include "quotes/hub/api/ClassMenus.h"

#include <algorithm>
#include <cmath>

namespace tt::profile {

namespace {

/// The view's commands that the menu offers.
constexpr UINT kSearchOtherHoldings = 0x4505;
/// The report type menu, in the order of the periods.
constexpr std::string_view kPeriodItems[] = {"全  部", "年  报", "三季报", "中  报", "一季报"};
/// The menu of the self-selected lists stands this far into the cursor line's second cell.
constexpr CPoint kSelfMenuInset{10, 10};

/// The keys that the lists' own handling of the arrows, the pages and Enter leaves: Esc goes on to the view.
constexpr KeyRow kListKeys[] = {
    {VK_ESCAPE, Modifier::None, ViewCmd::Escape, "退出"},
    {VK_SPACE, Modifier::None, SpecListCmd::Menu, "选择类型"},
    {VK_INSERT, Modifier::Ctrl, SpecListCmd::SelfMenu, "加入自选"},
};
/// Numbers this close to 0 are no figure but a blank.
constexpr double kNearZero = 5e-8;
// The spacing counts twice: as the row spacing of the list, and in the height of the totals strip
// while the list has no line height yet.
constexpr int kLineNumberWidth = 36, kLineSpacing = 6;
/// The strip of the totals lies this far above the window's bottom, below one line.
constexpr int kStripMargin = 2, kStripTextInset = 3;
/// The columns of the funds holding the security whose texts come from the fund files.
enum HoldingFundColumn { FundCodeColumn = 1, ReportNameColumn };

/// A kind's title, locked columns and width group.
struct KindLook {
    // Both ends are inclusive, so a single kind stands as first == last.
    int first = 0, last = 0;
    // Index into m_widths. Kinds with the same group share their column widths, as the two ranges
    // of information lists do with 14.
    int group = 0;
    // An empty title leaves the list's present title alone when the kind is set.
    std::string_view title;
    int lockedColumns = 0;
};
// The first range that holds a kind wins, so ranges must not overlap. A kind outside all of them
// is refused by SetReportKind, so a new kind needs a row here as well as its columns there.
constexpr KindLook kKindLooks[] = {
    {SpecKind::TopHolders, SpecKind::TopHolders, 0, "十大股东", 3},
    {SpecKind::HoldingFunds, SpecKind::HoldingFunds, 3, "持仓基金", 4},
    {SpecKind::Distributions, SpecKind::Distributions, 4, "分配方案", 3},
    {SpecKind::FundDistributions, SpecKind::FundDistributions, 13, "基金分配和变更", 2},
    {SpecKind::FundShares, SpecKind::FundShares, 6, "基金份额变动", 1},
    // The portfolio's title is the category's, which the view gives.
    {SpecKind::FirstPortfolio, SpecKind::LastPortfolio, 5, "", 6},
    {SpecKind::FirstFundValues, SpecKind::FirstFundInvestment - 1, 7, "净值和份额", 2},
    {SpecKind::FirstFundInvestment, SpecKind::LastFundReport, 8, "股票投资", 2},
    {SpecKind::FirstFundTable, SpecKind::FundTableStocks - 1, 9, "基金净值和份额", 3},
    {SpecKind::FundTableStocks, SpecKind::FundProfiles - 1, 10, "股票投资", 3},
    {SpecKind::FundProfiles, SpecKind::LastFundTable, 11, "概况", 3},
    {SpecKind::FundCompanies, SpecKind::FundCompanies, 12, "公司列表", 2},
    // The view titles an information list by its security and section.
    {SpecKind::FirstInfoList, SpecKind::LastInfoList, 14, "", 0},
    {SpecKind::FirstFundInfoList, SpecKind::LastFundInfoList, 14, "", 0},
};

/// The categories whose sums mean something: the shares, and the shares by industry.
constexpr int kSummedParts[] = {1, 2};

// Returns a pointer into the constant table, which stays valid for the whole run, or null for a
// kind that no range holds.
const KindLook* LookOf(int kind)
{
    const auto* found = std::ranges::find_if(
        kKindLooks, [kind](const KindLook& look) { return kind >= look.first && kind <= look.last; });
    return found != std::end(kKindLooks) ? found : nullptr;
}

/// A ratio in per cent, blank when it is no figure.
auto PerCent(std::string_view format, double (*value)(const TopHolderRow&))
{
    // The returned function keeps a view of the format and a plain function pointer, so the format
    // must outlive the columns, as a literal does, and the getter must capture nothing. With
    // "%6.3f%%" a ratio of 5.1234 becomes " 5.123%", while 0.00000001 is under the threshold and
    // becomes a blank.
    return [format, value](const TopHolderRow& row, ListCell& cell) {
        cell.text = std::abs(value(row)) < kNearZero ? " " : Format(format, value(row));
    };
}

// The titles are also keys: TotalCells names the column of each sum by its title here. A title
// changed in one place alone leaves its sum without a column, and the strip then omits it.
std::vector<ListColumn<TopHolderRow>> TopHolderColumns()
{
    using R = TopHolderRow;
    return {
        {"日期", 80, &R::date, {.format = ListFormat::Date}},
        {"股东名称", 250, [](const R& row) { return row.holder.name; }},
        {"持股数量(股)", 120, [](const R& row) { return static_cast<std::int64_t>(row.holder.shares); }},
        {"持股比例",
         80,
         [](const R& row) { return row.holder.ratio; },
         {.decimals = 3},
         PerCent("%6.3f%%", [](const R& row) { return row.holder.ratio; })},
        {"排名情况", 80, [](const R& row) { return row.holder.move; }},
        {"股权说明", 70, [](const R& row) { return row.holder.shareKind; }},
        {"冻结数量", 80, [](const R& row) { return static_cast<std::int64_t>(row.holder.frozenShares); }},
        {"名次", 36, [](const R& row) { return row.holder.rank; }},
        {"持股变化", 70, [](const R& row) { return static_cast<std::int64_t>(row.holder.shareChange); }},
        {"变化比例",
         120,
         [](const R& row) { return row.holder.changePercent; },
         {.decimals = 4},
         PerCent("%6.3f%%", [](const R& row) { return row.holder.changePercent; })},
    };
}

// The ids mark the two columns whose texts NameFundCell replaces. The last column reads the same
// fundCode without an id, so it keeps showing the system code while the second shows the trading
// code. The two shares differ in unit: netValueShare is a fraction, 0.0123 giving "1.2300%", and
// circulatingRatio counts millionths, 12345 giving "1.2345%".
std::vector<ListColumn<FundHoldingLine>> HoldingFundColumns()
{
    using L = FundHoldingLine;
    return {
        {"日期", 80, [](const L& line) { return line.record.date; }, {.format = ListFormat::Date}},
        {"基金代码", 80, [](const L& line) { return line.record.fundCode.str(); }, {.id = FundCodeColumn}},
        {"基金名称", 150, [](const L& line) { return line.record.fundName.str(); }},
        {"持股数量(股)", 120, [](const L& line) { return line.record.shares; }},
        {"市值", 120, [](const L& line) { return line.record.value; }, {.decimals = 2}},
        {"占净值比例",
         80,
         [](const L& line) { return line.record.netValueShare; },
         {.decimals = 3},
         [](const L& line, ListCell& cell) {
             // A share of 0 is one that the report does not give.
             cell.text = line.record.netValueShare == 0 ? "    " : Format("%.4f%%", line.record.netValueShare * 100.0);
         }},
        {"占流通市值比例",
         120,
         [](const L& line) { return line.record.circulatingRatio; },
         {},
         [](const L& line, ListCell& cell) { cell.text = Format("%.4f%%", line.record.circulatingRatio / 10000.0); }},
        {"变化说明", 120, &L::note},
        {"同上期数量变化", 120, &L::shareChange},
        {"同上期市值变化", 120, &L::valueChange, {.decimals = 2}},
        {"报表名", 80, [](const L& line) { return line.record.report.str(); }, {.id = ReportNameColumn}},
        {"系统编码", 80, [](const L& line) { return line.record.fundCode.str(); }},
    };
}

// Both kinds start and end with the same columns; the flag decides the share figures between them.
// A fund gets its total under a title of its own, a company gets four figures. The columns are
// appended in the order in which they are first shown.
std::vector<ListColumn<DistributionRow>> DistributionColumns(bool fund)
{
    using R = DistributionRow;
    // Makes a getter from a pointer to member, so the share columns need no lambda of their own.
    // The member pointer is captured by value, since the getter lives on in the column after this
    // function has returned.
    const auto tenThousands = [](std::int32_t DividendLine::*shares) {
        return [shares](const R& row) { return row.line.*shares; };
    };
    const auto eventShares = [](std::int32_t BaseData_FP::*shares) {
        return [shares](const R& row) { return row.line.event.*shares; };
    };
    std::vector<ListColumn<R>> columns{
        {"序号", 40, &R::number},
        {"日期", 80, [](const R& row) { return row.line.event.date; }, {.format = ListFormat::Date}},
        {"分配变更说明", 250, [](const R& row) { return row.line.event.plan.str(); }},
    };
    if (fund) {
        columns.push_back({"总份额(万)", 80, eventShares(&BaseData_FP::totalShares)});
    } else {
        columns.push_back({"总股本(万)", 80, eventShares(&BaseData_FP::totalShares)});
        columns.push_back({"流通股(万)", 80, eventShares(&BaseData_FP::circulatingShares)});
        columns.push_back({"可流通量(万)", 80, tenThousands(&DividendLine::tradable)});
        columns.push_back({"发行量(万)", 80, eventShares(&BaseData_FP::issuedShares)});
    }
    columns.push_back(
        {"登记日期", 80, [](const R& row) { return row.line.event.recordDate; }, {.format = ListFormat::Date}});
    columns.push_back({"除权价格", 80, [](const R& row) { return row.line.exRightsPrice; }, {.decimals = 3}});
    columns.push_back({"分配年度",
                       70,
                       [](const R& row) { return row.line.year; },
                       {},
                       [](const R& row, ListCell& cell) {
                           // Year 0 stands for a line without a distribution year and shows as
                           // blanks instead of "0000".
                           cell.text = row.line.year == 0 ? "    " : Format("%04d", row.line.year);
                       }});
    return columns;
}

/// The place of a column among a kind's columns by its title, or -1.
int HeadOf(std::span<VQLISTCTRL_HEAD> heads, std::string_view title)
{
    // The result counts in the order in which the columns were defined, not as the user has
    // arranged them; GetListColumnOfHead turns it into a displayed column. The first match wins,
    // so titles within a kind must differ.
    const auto found = std::ranges::find(heads, title, &VQLISTCTRL_HEAD::title);
    return found != heads.end() ? static_cast<int>(found - heads.begin()) : -1;
}

}  // namespace

// The bars must be in ascending order of date, as the search is binary. It finds the first bar
// after the date and steps back one, so a day without trading takes the last close before it: with
// bars of 20240628 and 20240701, the date 20240630 gives the close of 20240628. With no bar that
// early, or no bars, the result is 0.
double CloseOnOrBefore(std::span<const analysisdata> bars, int date)
{
    const auto after = std::ranges::upper_bound(bars, date, {}, &analysisdata::date);
    return after == bars.begin() ? 0 : std::prev(after)->close;
}

// Gives the value's share of the circulating market value in millionths, cut towards 0. The shares
// come in ten thousands and the price is scaled by 10,000, so their product is already the plain
// market value. For 5,000 ten-thousands of shares at 10.00 the base is 5,000 * 100,000 =
// 500,000,000; a value of 5,000,000 is 0.01 of it, stored as 10,000 and shown as 1.0000%.
std::int32_t CirculatingRatio(double value, double circulatingTenThousands, double close)
{
    // The price is kept to four decimals, as the quotes give it.
    const std::int64_t price = ScaledPrice(close);
    const double base = circulatingTenThousands * static_cast<double>(price);
    // No circulating shares or no price leaves nothing to divide by. CloseOnOrBefore gives 0 for a
    // date before the first bar, so such lines end up with a ratio of 0.
    if (base <= 0)
        return 0;
    return static_cast<std::int32_t>(value / base * 1'000'000);
}

// The circulating shares and the close belong to the security and the date, so they are looked up
// once and serve every line. The ratio that the fund record came with is overwritten.
std::vector<FundHoldingLine> HoldingFundsAt(const CompanyFigures& figures, std::span<const analysisdata> bars, int date)
{
    std::vector<FundHoldingLine> lines = FundHoldingsAt(figures.funds, date);
    const double circulating = CirculatingSharesAt(figures.reports, date, figures.typeWord);
    const double close = CloseOnOrBefore(bars, date);
    for (FundHoldingLine& line : lines)
        line.record.circulatingRatio = CirculatingRatio(line.record.value, circulating, close);
    return lines;
}

// Groups the digits before the decimal point by threes and keeps the sign and the decimals as they
// are. Expects a plain number, without exponent or separators. "-1234567.89" becomes
// "-1,234,567.89".
std::string WithSeparators(std::string_view number)
{
    // find gives npos when there is no point; the minimum turns that into the length, so the whole
    // text counts as the integer part and the tail appended at the end is empty.
    const std::size_t point = std::min(number.find('.'), number.size());
    const std::size_t digitsFrom = !number.empty() && (number[0] == '-' || number[0] == '+') ? 1 : 0;
    std::string whole;
    for (std::size_t n = digitsFrom; n < point; ++n) {
        // A comma goes before a digit when a multiple of three digits is left up to the point. The
        // first test keeps it from leading the number: "123456" has six digits left at its start,
        // yet becomes "123,456" and not ",123,456".
        if (n > digitsFrom && (point - n) % 3 == 0)
            whole += ',';
        whole += number[n];
    }
    return std::string(number.substr(0, digitsFrom)) + whole + std::string(number.substr(point));
}

int CVQSeleList_SpecBB::WidthGroupOf(int kind)
{
    // A kind without a look falls to the last width group, so callers can use the result as an
    // index without testing it.
    const KindLook* look = LookOf(kind);
    return look ? look->group : static_cast<int>(kWidthGroups) - 1;
}

int CVQSeleList_SpecBB::OnCreate()
{
    // Spacing, style, sorting and a first kind with its columns are all settled before the base
    // class runs its own OnCreate at the end.
    m_listSet.rowSpacing = kLineSpacing;
    // The title tells the report's date, and which of the two lists is that of the report before.
    SetListStyle(ListStyle::Head | ListStyle::Title);
    SetListItemOrder(true, kLineNumberWidth);
    EnableSort(true);
    SetReportKind(SpecKind::TopHolders);
    RegisterKeyTable(*this, kListKeys);
    return HoldingList::OnCreate();
}

// Switches the list to a kind and always empties it, even when the kind stays the same, so rows
// must be filled in afterwards. An unknown kind changes nothing at all. The sums are reset too,
// which is why the Fill methods set m_totals after this call and not before it.
void CVQSeleList_SpecBB::SetReportKind(int kind)
{
    const KindLook* look = LookOf(kind);
    if (!look)
        return;
    // The charted column is an index into the columns of one kind and would point at some other
    // figure in the next. -1 makes Charted choose afresh.
    if (kind != m_kind)
        m_chartHead = -1;
    m_kind = kind;
    m_totals = {};
    // The old rows go before the new columns come: the getters of the new columns read another row
    // type.
    ClearListData();
    // The distributions number their own lines, in date order whatever the sort.
    const bool distributions = kind == SpecKind::Distributions || kind == SpecKind::FundDistributions;
    SetListItemOrder(!distributions, kLineNumberWidth);
    if (kind == SpecKind::TopHolders)
        SetHeadDef(TopHolderColumns());
    else if (kind == SpecKind::HoldingFunds)
        SetHeadDef(HoldingFundColumns());
    else if (ShowsPortfolio())
        SetHeadDef(PortfolioColumns());
    else if (ShowsFundReports() || ShowsFundTable())
        SetHeadDef(FundRowColumns(kind));
    else if (kind >= SpecKind::FundProfiles && kind <= SpecKind::LastFundTable)
        SetHeadDef(FundProfileColumns());
    else if (kind == SpecKind::FundCompanies)
        SetHeadDef(FundCompanyColumns());
    else if (ShowsInfoList())
        SetHeadDef(InfoItemColumns());
    else if (kind == SpecKind::FundShares)
        SetHeadDef(FundShareColumns());
    else
        SetHeadDef(DistributionColumns(kind == SpecKind::FundDistributions));
    // Each group keeps the widths that the user gave its columns, whatever was shown in between.
    BindHeadWidths(m_widths[static_cast<std::size_t>(look->group)]);
    // The locked columns and widths are set after SetHeadDef, since they apply to the columns just
    // defined.
    SetLockCols(look->lockedColumns);
    if (!look->title.empty())
        SetListTitle(std::string(look->title));
    // The sibling calls back in the same way, but m_kind is already set here by then, so its test
    // fails and the exchange ends after one round. Both lists thus change kind together, whichever
    // is told first.
    if (sibling && sibling->m_kind != kind)
        sibling->SetReportKind(kind);
}

bool CVQSeleList_SpecBB::HasTotalsStrip() const
{
    // For a portfolio the answer depends on m_part as well as on the kind, so m_part must be up to
    // date before the layout or FitTotals asks.
    return m_kind == SpecKind::TopHolders || m_kind == SpecKind::HoldingFunds ||
           (ShowsPortfolio() && std::ranges::find(kSummedParts, m_part) != std::end(kSummedParts));
}

// Returns the number of lines. Setting the kind has already emptied the list, so without figures
// it stays empty and the result is 0. The sums are taken from the table that HoldersAt returns and
// are not added up again here.
int CVQSeleList_SpecBB::FillTopHolders(int date)
{
    SetReportKind(SpecKind::TopHolders);
    if (!figures)
        return 0;
    const HolderTable table = HoldersAt(figures->holders, date, holderList);
    std::vector<TopHolderRow> rows;
    for (const HolderLine& holder : table.lines)
        rows.push_back({date, holder});
    m_totals = {
        .label = "持股合计:", .shares = table.totalShares, .frozen = table.totalFrozen, .ratio = table.totalRatio};
    // Counted before the move, which leaves rows without its lines. FitTotals then comes after
    // SetListData, because it gives up on a list without records, and after m_totals, whose texts
    // it measures.
    const int count = static_cast<int>(rows.size());
    SetListData(std::move(rows));
    FitTotals();
    Invalidate();
    return count;
}

// Lists the funds that hold the security at the date and adds up their figures on the way. Without
// figures the list is left empty and the result is 0; without bars the lines still come, with a
// circulating ratio of 0.
int CVQSeleList_SpecBB::FillHoldingFunds(int date)
{
    SetReportKind(SpecKind::HoldingFunds);
    if (!figures)
        return 0;
    std::vector<FundHoldingLine> lines = HoldingFundsAt(*figures, bars, date);
    m_totals = {.label = "持股合计："};
    for (const FundHoldingLine& line : lines) {
        // The sums keep the units of the lines: ratio adds fractions of net value and circulating
        // adds millionths. TotalCells converts them when it writes the texts.
        m_totals.shares += line.record.shares;
        m_totals.value += line.record.value;
        m_totals.ratio += line.record.netValueShare;
        m_totals.circulating += line.record.circulatingRatio;
    }
    const int count = static_cast<int>(lines.size());
    SetListData(std::move(lines));
    FitTotals();
    Invalidate();
    return count;
}

// A list already on either kind of distributions keeps it, so the fund's columns appear when
// SetReportKind was called with FundDistributions beforehand. From any other kind the company's
// columns are chosen.
int CVQSeleList_SpecBB::FillDistributions(std::vector<DividendLine> lines)
{
    if (m_kind != SpecKind::Distributions && m_kind != SpecKind::FundDistributions)
        SetReportKind(SpecKind::Distributions);
    std::vector<DistributionRow> rows;
    // The size before the row is added gives the number, so the first line gets 0 + 1 = 1. The
    // numbers follow the order in which the lines arrive, and therefore stay with their rows when
    // the list is sorted.
    for (DividendLine& line : lines)
        rows.push_back({static_cast<int>(rows.size()) + 1, std::move(line)});
    const int count = static_cast<int>(rows.size());
    SetListData(std::move(rows));
    Invalidate();
    return count;
}

// The part is the offset of a category within the portfolio kinds, so FirstPortfolio + part must
// not pass LastPortfolio. It is stored first, since HasTotalsStrip reads it to tell whether this
// category has sums.
int CVQSeleList_SpecBB::FillPortfolio(int date, int part)
{
    m_part = part;
    SetReportKind(SpecKind::FirstPortfolio + part);
    if (!fundFigures)
        return 0;
    std::vector<PortfolioLine> lines = PortfolioAt(fundFigures->portfolio, part, date);
    m_totals = {.label = "合计:"};
    // The parts of a category are in its own line already.
    for (const PortfolioLine& line : lines)
        if (line.record.level <= 0) {
            m_totals.shares += line.record.shares;
            m_totals.value += line.record.value;
            m_totals.ratio += line.record.netValueShare;
        }
    const int count = static_cast<int>(lines.size());
    SetListData(std::move(lines));
    FitTotals();
    Invalidate();
    return count;
}

// Keeps the fund report kind that is already shown, and with it the columns and the column
// charted; from another kind it starts with FirstFundValues.
int CVQSeleList_SpecBB::FillFundPeriods(const ShownSecurity& fund, int period)
{
    if (!ShowsFundReports())
        SetReportKind(SpecKind::FirstFundValues);
    // Without figures an empty set of rows is still handed over. The kind may not have been set
    // again above, so this is what removes the rows of the fund shown before.
    return Fill(fundFigures ? FundPeriods(fundFigures->values, fund, period) : std::vector<FundRowRecord>{});
}

// Works like FillFundPeriods for the tables that list many funds at one date: a table already
// shown keeps its kind, and missing figures empty the list.
int CVQSeleList_SpecBB::FillFundsOfDate(int date, const FundFilter& filter)
{
    if (!ShowsFundTable())
        SetReportKind(SpecKind::FirstFundTable);
    return Fill(fundFigures ? FundsOfDate(*fundFigures, date, filter) : std::vector<FundRowRecord>{});
}

int CVQSeleList_SpecBB::FillFundProfiles(const FundFilter& filter)
{
    SetReportKind(SpecKind::FundProfiles);
    return Fill(fundFigures ? FundProfilesOf(*fundFigures, filter) : std::vector<FundProfileRecord>{});
}

int CVQSeleList_SpecBB::FillFundCompanies()
{
    SetReportKind(SpecKind::FundCompanies);
    // The list gets a copy of the companies, so the loaded figures keep theirs.
    return Fill(fundFigures ? fundFigures->companies : std::vector<FundCompanyRecord>{});
}

int CVQSeleList_SpecBB::FillFundShares()
{
    SetReportKind(SpecKind::FundShares);
    return Fill(fundFigures ? FundShareRecords(fundFigures->values) : std::vector<FundValueRecord>{});
}

// The test looks at the kind in force after the call, not at the argument: SetReportKind ignores a
// number it does not know. When the list is then on no information kind, the items are dropped and
// the result is 0.
int CVQSeleList_SpecBB::FillInfoItems(int kind, std::vector<info::InfoItem> items)
{
    SetReportKind(kind);
    return ShowsInfoList() ? Fill(std::move(items)) : 0;
}

// Shared end of the fills without a totals strip. Row must be the type that the columns of the
// current kind read, and that the lookups by kind ask for later.
template <class Row>
int CVQSeleList_SpecBB::Fill(std::vector<Row> rows)
{
    const int count = static_cast<int>(rows.size());
    SetListData(std::move(rows));
    Invalidate();
    return count;
}

// Takes a displayed line and gives the trimmed trading code of its fund. An empty result covers a
// missing row, a row without a code and every kind that lists no funds of its own; callers take it
// to mean that there is no fund to show or open.
std::string CVQSeleList_SpecBB::ListedFundOf(int line) const
{
    if (ShowsFundTable()) {
        const FundRowRecord* row = GetItemData<FundRowRecord>(line);
        return row ? std::string(Trim(row->code.view())) : std::string();
    }
    if (m_kind >= SpecKind::FundProfiles && m_kind <= SpecKind::LastFundTable) {
        const FundProfileRecord* fund = GetItemData<FundProfileRecord>(line);
        return fund ? std::string(Trim(fund->tradingCode.view())) : std::string();
    }
    return {};
}

// The line is ignored, so the menus can ask with -1. Without the callback the result is an empty
// security, which PopupSelfMenu tests for.
quotes::VQLPARAM_STOCKCODE CVQSeleList_SpecBB::SecurityOf(int) const
{
    // The lines are the view's security's holders, funds and reports: what the list drags is that security.
    return shownSecurity ? shownSecurity() : quotes::VQLPARAM_STOCKCODE{};
}

// Gives the text by which a line is recognised again in the sibling's list, where the same holder
// or fund may stand on another line. It is also what onChosen receives. Which field serves depends
// on the kind, and kinds without such a field give an empty key, which matches nothing.
std::string CVQSeleList_SpecBB::LineKey(int line) const
{
    // Sorting can part the displayed line from the record behind it, so the line is translated
    // before the row is read.
    const int record = GetDataBufferRecord(line);
    if (m_kind == SpecKind::TopHolders) {
        const TopHolderRow* row = GetRecordData<TopHolderRow>(record);
        return row ? std::string(Trim(row->holder.name)) : std::string();
    }
    if (m_kind == SpecKind::HoldingFunds) {
        const FundHoldingLine* row = GetRecordData<FundHoldingLine>(record);
        return row ? std::string(Trim(row->record.fundCode.view())) : std::string();
    }
    if (ShowsFundTable()) {
        const FundRowRecord* row = GetRecordData<FundRowRecord>(record);
        if (!row)
            return {};
        // A row of a fund table without a code is known by its name. The portfolio below goes the
        // other way round: name first, code as the substitute.
        const std::string_view code = Trim(row->code.view());
        return std::string(!code.empty() ? code : Trim(row->name.view()));
    }
    if (m_kind >= SpecKind::FundProfiles && m_kind <= SpecKind::LastFundTable) {
        const FundProfileRecord* fund = GetRecordData<FundProfileRecord>(record);
        return fund ? std::string(Trim(fund->tradingCode.view())) : std::string();
    }
    if (ShowsPortfolio()) {
        // A category's lines without a code, such as its industries, are known by their names.
        const PortfolioLine* row = GetRecordData<PortfolioLine>(record);
        if (!row)
            return {};
        const std::string_view name = Trim(row->record.name.view());
        return std::string(!name.empty() ? name : Trim(row->record.code.view()));
    }
    return {};
}

// Called on the list that follows, which fetches the key from the one that leads. Lists of
// different kinds are left alone, since their keys mean different things.
void CVQSeleList_SpecBB::SyncWithSibling()
{
    if (!sibling || sibling->m_kind != m_kind)
        return;
    MoveCursorTo(sibling->LineKey(sibling->GetCursorLine()));
}

// Puts the cursor on the first line with this key and returns true. An empty or unknown key
// returns false and leaves the cursor where it is, so a holder missing from the other report does
// not disturb that list.
bool CVQSeleList_SpecBB::MoveCursorTo(std::string_view key)
{
    // LineKey returns trimmed texts, so the key sought is trimmed too before the two are compared.
    key = Trim(key);
    if (key.empty())
        return false;
    for (int line = 0; line < GetLineCount(); ++line)
        if (LineKey(line) == key) {
            SetCursorLine(line, false);
            return true;
        }
    return false;
}

// Builds the list as plain text: the title, then a line of captions, then the rows, with tabs
// between the cells as they are displayed. The loop starts at -1 so that the captions pass through
// the same code as the rows.
std::string CVQSeleList_SpecBB::ShownText()
{
    std::string text = GetListTitle() + "\n";
    // The line numbers are a displayed column but not part of the head order, so they add one
    // column while they have a width.
    const int columns = static_cast<int>(GetHeadOrder().size()) + (GetListItemOrderWidth() > 0 ? 1 : 0);
    for (int line = -1; line < GetLineCount(); ++line) {
        for (int column = 0; column < columns; ++column) {
            ListHead head;
            const std::string cell = line >= 0                               ? GetItemText(line, column)
                                     : OnGetListHeadColumeInfo(column, head) ? head.caption
                                                                             : std::string();
            text += (column > 0 ? "\t" : "") + cell;
        }
        text += "\n";
    }
    // Of the strip the label alone is written, on a line of its own, and not for an empty list.
    if (HasTotalsStrip() && GetLineCount() > 0)
        text += m_totals.label + "\n";
    return text;
}

// Hands the holder or fund on the cursor line to the history list. A hidden history is not filled,
// so this has to be called again once it is shown.
void CVQSeleList_SpecBB::TellHistory()
{
    const int record = GetDataBufferRecord(GetCursorLine());
    if (history && history->IsWindowVisible()) {
        if (m_kind == SpecKind::TopHolders) {
            // The totals line stands for no holder.
            if (const TopHolderRow* row = GetRecordData<TopHolderRow>(record);
                row && row->holder.name.find("持股合计") == std::string::npos)
                history->FillHolderHistory(row->holder.name.c_str(), holderList);
        } else if (m_kind == SpecKind::HoldingFunds) {
            if (const FundHoldingLine* row = GetRecordData<FundHoldingLine>(record))
                history->FillFundHistory(&row->record);
        }
    }
}

// Passes a new cursor line on to the history, the view and the sibling. The list of the report
// before never reports a choice through onChosen.
void CVQSeleList_SpecBB::FollowCursor(int line)
{
    TellHistory();
    if (const std::string key = LineKey(line); !key.empty() && onChosen && !m_previous)
        onChosen(key);
    // Only the list that the user works in leads; the one of the report before follows while it is shown.
    if (m_userWorksHere && sibling && sibling->IsWindowVisible())
        sibling->SyncWithSibling();
}

// Describes the column to draw as a diagram, one point per line, or nothing when the kind is no
// fund report or has no figure to chart. It may also settle m_chartHead, so the choice lasts until
// a click or a change of kind.
std::optional<ChartedColumn> CVQSeleList_SpecBB::Charted()
{
    if (!ShowsFundReports())
        return std::nullopt;
    const std::span<VQLISTCTRL_HEAD> heads = GetHeads();
    // A column can be charted when its index exists and its cells are aligned right, which is how
    // this list tells figures from texts.
    const auto figure = [&](int head) {
        return head >= 0 && head < std::ssize(heads) && heads[head].align == ListAlign::Right;
    };
    // The first figure that is no date, until the user clicks another.
    if (!figure(m_chartHead))
        m_chartHead = static_cast<int>(std::ranges::find_if(heads,
                                                            [](const VQLISTCTRL_HEAD& head) {
                                                                return head.align == ListAlign::Right &&
                                                                       head.format != ListFormat::Date;
                                                            }) -
                                       heads.begin());
    // Tested again because a search without result yields the number of columns as the index,
    // which is out of range and is rejected here.
    if (!figure(m_chartHead))
        return std::nullopt;
    const VQLISTCTRL_HEAD& head = heads[static_cast<std::size_t>(m_chartHead)];
    ChartedColumn charted{
        .title = head.title, .dates = head.format == ListFormat::Date, .newestLast = true, .cursor = GetCursorLine()};
    // The chart column counts in the order of definition, while GetItemText wants the displayed
    // column, which changes when the user moves columns.
    const int column = GetListColumnOfHead(m_chartHead);
    for (int line = 0; line < GetLineCount(); ++line) {
        const FundRowRecord* row = GetItemData<FundRowRecord>(line);
        if (!row) {
            // A line without a row still adds an empty point, so that the position of a point and
            // the number of its line stay in step; the cursor and ChartPositionChosen rely on
            // that.
            charted.points.emplace_back();
            continue;
        }
        const ListValue value = head.value(row);
        // Whole numbers and decimals are charted as they are, any other value as 0. The text
        // beside it is the cell as displayed, and the year is cut from the date: 20240630 / 10000
        // = 2024.
        charted.points.push_back({.value = std::holds_alternative<double>(value) ? std::get<double>(value)
                                           : std::holds_alternative<std::int64_t>(value)
                                               ? static_cast<double>(std::get<std::int64_t>(value))
                                               : 0,
                                  .text = std::string(Trim(GetItemText(line, column))),
                                  .year = Format("%d", row->date / 10000)});
    }
    return charted;
}

void CVQSeleList_SpecBB::ChartPositionChosen(int position)
{
    // The diagram puts the oldest report on the left, the list the newest at the top.
    OnVQProcessor(SpecListCmd::CursorFromEnd, position);
}

// The base class handles the move first, then the callbacks that fit the kind run. The diagram is
// told of a mere move as well, because Charted hands it the cursor line.
void CVQSeleList_SpecBB::OnChangedSelectItem(int line)
{
    HoldingList::OnChangedSelectItem(line);
    if (ShowsFundReports() && onChartChange)
        onChartChange();
    if (m_kind == SpecKind::FundCompanies && onChosenCompany)
        if (const FundCompanyRecord* company = GetItemData<FundCompanyRecord>(line))
            onChosenCompany(*company);
    // The view gets the index of the record, not the displayed line, which can differ once the
    // list is sorted.
    if (ShowsInfoList() && onChosenItem && GetDataBufferRecord(line) >= 0)
        onChosenItem(GetDataBufferRecord(line));
    // On a fund's tree the fund of a line of every fund's tables is the one shown, which its sections then show.
    if (const std::string code = ListedFundOf(line);
        !code.empty() && onChosenListedFund && !m_previous && menuState && menuState().showsFund)
        onChosenListedFund(code);
    FollowCursor(line);
}

void CVQSeleList_SpecBB::OnLButtonDown(UINT flags, CPoint point)
{
    // The lead passes to this list before the base class handles the click, so that a cursor move
    // during the click already finds it leading. Clearing the sibling's flag keeps the follower
    // from leading back.
    m_userWorksHere = true;
    if (sibling)
        sibling->m_userWorksHere = false;
    HoldingList::OnLButtonDown(flags, point);
    // A cell of a fund's reports charts its column.
    if (!ShowsFundReports() || GetHeadRect().PtInRect(point) || GetRecordFromPoint(point) < 0)
        return;
    // Displayed column 0 holds the line numbers, so 1 is taken off to get the place in the head
    // order. With an order of {0, 2, 1} a click in column 3 gives place 2 and thus the column
    // defined as number 1. A click on the line numbers gives -1 and charts nothing.
    const int place = GetColumnFromPoint(point) - 1;
    const std::vector<int>& order = GetHeadOrder();
    if (place >= 0 && place < std::ssize(order) &&
        GetHeads()[static_cast<std::size_t>(order[place])].align == ListAlign::Right) {
        m_chartHead = order[place];
        if (onChartChange)
            onChartChange();
    }
}

// Enter comes here as well, with the cursor line. A line without a matching row, or a callback
// that was not set, does nothing.
void CVQSeleList_SpecBB::OnLButtonDblClkOnListRecord(int line)
{
    // A fund's line opens the fund.
    if (m_kind == SpecKind::HoldingFunds && onOpenFund)
        if (const FundHoldingLine* row = GetItemData<FundHoldingLine>(line))
            onOpenFund(row->record);
    if (const std::string code = ListedFundOf(line); !code.empty() && onOpenListedFund)
        onOpenListedFund(code);
    if (const info::InfoItem* item = ShowsInfoList() ? GetItemData<info::InfoItem>(line) : nullptr; item && onOpenItem)
        onOpenItem(*item);
}

// Opens the context menu from the keyboard, in the middle of the cursor line's first cell. The
// rectangles are worked out afresh beforehand, and when that cell has none the menu opens in the
// middle of the window.
void CVQSeleList_SpecBB::PopupMenuAtCursor()
{
    CalcRect();
    const CRect first = GetItemRect(GetCursorLine(), 0);
    const CPoint at = first.IsRectEmpty() ? GetClientRect().CenterPoint() : first.CenterPoint();
    CMenu menu;
    BuildMenu(menu, GetDataBufferRecord(GetCursorLine()));
    menu.TrackPopupMenu(ClientToScreen(at), *this);
}

// Offers the self-selected lists for the view's security and does nothing when there is none. If
// the second cell of the cursor line has no rectangle, the inset alone is the position, near the
// window's top left corner.
void CVQSeleList_SpecBB::PopupSelfMenu()
{
    const quotes::VQLPARAM_STOCKCODE shown = SecurityOf(-1);
    if (shown.code.empty())
        return;
    CalcRect();
    const CRect second = GetItemRect(GetCursorLine(), 1);
    const CPoint at = second.IsRectEmpty() ? kSelfMenuInset : second.TopLeft() + kSelfMenuInset;
    CMenu menu;
    quotes::BuildSelfMenu(menu.AddPopup(Format("将[%s]加入自选股", shown.name.view())), quotes::SelfMenu::AddTo);
    menu.TrackPopupMenu(ClientToScreen(at), *this);
}

void CVQSeleList_SpecBB::OnSetListHeadColumeWidth(int column, int width)
{
    HoldingList::OnSetListHeadColumeWidth(column, width);
    // Both lists show the same columns side by side in time: they keep the same widths.
    if (sibling && sibling->IsWindowVisible() && sibling->m_kind == m_kind) {
        // All width groups are copied, not just the one in use, so the lists also agree on the
        // kinds shown later. The sibling is then bound to its own copy, and its later changes do
        // not write into this list's widths.
        sibling->m_widths = m_widths;
        sibling->BindHeadWidths(sibling->m_widths[static_cast<std::size_t>(WidthGroupOf(m_kind))]);
        sibling->Invalidate();
    }
}

// Adjusts a cell in layers, the later over the earlier: the shading by year, the colours of the
// report's period, the fund names, and last the blank or negative figures. The cursor line keeps
// its own background throughout.
void CVQSeleList_SpecBB::OnGetRecordItemInfo(const VQLISTCTRL_HEAD& head, int record, ListCell& cell)
{
    if (!looks || head.id == kLineNumberId)
        return;
    const bool distributions = m_kind == SpecKind::Distributions || m_kind == SpecKind::FundDistributions;
    // The date whose month tells the period of the report, by its colours.
    int reportDate = 0;
    if (distributions) {
        if (const DistributionRow* row = GetRecordData<DistributionRow>(record)) {
            // The distributions of one year are set off from those of the next.
            if (!cell.isCursor)
                cell.SetBack(row->line.year % 2 != 0 ? m_listColor.row.back2 : m_listColor.row.back1);
            // The month is taken from the middle of the date: 20240630 / 100 % 100 = 6. A date
            // that stays 0 takes no period colours.
            reportDate = row->line.event.date;
        }
    } else if (ShowsFundReports()) {
        if (const FundRowRecord* row = GetRecordData<FundRowRecord>(record))
            reportDate = row->date;
    }
    if (const std::optional<ColorPair> period = PeriodColors(*looks, reportDate / 100 % 100); period && reportDate) {
        if (looks->periodTextOn)
            cell.textColor = period->text;
        if (looks->periodBackOn && !cell.isCursor)
            cell.SetBack(period->back);
    }
    if (m_kind == SpecKind::HoldingFunds)
        if (const FundHoldingLine* row = GetRecordData<FundHoldingLine>(record))
            NameFundCell(head, row->record, cell);
    // A figure of about zero is a blank, one below zero takes the negative colour; dates and texts are no figures.
    if (head.format == ListFormat::Date || head.align != ListAlign::Right)
        return;
    // Judges the text as displayed, not the value behind it. strtod stops at the first character
    // that is no number, so "-1.500%" counts as -1.5, and a ratio of 0.0003 written as "0.000%"
    // counts as 0 and turns blank. A text that does not start with a number is left as it is.
    const std::string text(Trim(cell.text));
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str())
        return;
    if (std::abs(number) < kNearZero)
        cell.text = " ";
    else if (number < 0 && looks->negativeOn)
        cell.textColor = looks->negative;
}

// Replaces the texts of the two marked columns and leaves the others alone. A fund without a
// profile, or whose profile has no trading code, keeps its system code in the cell.
void CVQSeleList_SpecBB::NameFundCell(const VQLISTCTRL_HEAD& head, const FundHoldingRecord& fund, ListCell& cell) const
{
    const std::string_view code = Trim(fund.fundCode.view());
    if (head.id == FundCodeColumn) {
        // The fund by its trading code, set off from the system codes of those that are not listed.
        const auto profile = std::ranges::find_if(
            fundProfiles, [&](const FundProfileRecord& each) { return Trim(each.systemCode.view()) == code; });
        if (profile != fundProfiles.end() && !Trim(profile->tradingCode.view()).empty())
            cell.text = "    " + std::string(Trim(profile->tradingCode.view()));
    } else if (head.id == ReportNameColumn) {
        // The report's key is a category's part, as the portfolio writes it.
        const std::string_view key = Trim(fund.report.view());
        // The part is written with two digits before it is compared, so part 5 matches the key
        // "05". A key without a name is shown bare.
        const auto named = std::ranges::find_if(
            reportNames, [&](const FundCategoryRecord& each) { return Format("%02d", each.part) == key; });
        cell.text = named != reportNames.end() ? Format("%s %s", named->name.view(), key) : std::string(key);
    }
}

// Cuts the strip off the rectangle that the base class has worked out, so the lines end above it.
// The strip is emptied first: for a kind without totals it stays empty, and OnUpdateNoListRect
// then draws nothing.
void CVQSeleList_SpecBB::OnGetListRectPos(CDC& dc, CRect& rect)
{
    HoldingList::OnGetListRectPos(dc, rect);
    m_strip = {};
    if (!HasTotalsStrip())
        return;
    // Before the list knows its line height, the height is derived from the font and the spacing.
    const int lineHeight = GetLineHeight() > 0 ? GetLineHeight() : m_listFont.text.Font().Height() + kLineSpacing;
    m_strip = rect.CutBottom(lineHeight + kStripMargin);
}

void CVQSeleList_SpecBB::OnUpdateNoListRect(CDC& dc)
{
    if (m_strip.IsRectEmpty())
        return;
    // An empty list has nothing to sum: its strip stays blank.
    if (GetLineCount() == 0)
        dc.FillSolidRect(m_strip, m_listColor.row.back1);
    else
        DrawTotals(dc, m_strip);
}

// Writes the sums as texts, each with the title of the column it belongs under. FitTotals measures
// these texts and DrawTotals draws them, so the width reserved is that of the text shown. Sums
// that are zero are mostly left out, so their columns stay blank in the strip.
std::vector<CVQSeleList_SpecBB::TotalCell> CVQSeleList_SpecBB::TotalCells() const
{
    std::vector<TotalCell> cells;
    const auto add = [&](std::string_view column, std::string text) {
        cells.push_back({column, std::move(text), DT_CELL_RIGHT});
    };
    if (m_kind == SpecKind::TopHolders) {
        cells.push_back({"股东名称", m_totals.label, DT_CELL_LEFT});
        add("持股数量(股)", WithSeparators(Format("%lld", static_cast<long long>(m_totals.shares))));
        if (m_totals.frozen != 0)
            add("冻结数量", WithSeparators(Format("%lld", static_cast<long long>(m_totals.frozen))));
        // The holders' ratio is already in per cent and is written as it stands. Those of the
        // portfolio and the holding funds are fractions and are multiplied by 100, so 0.0525 gives
        // "5.2500%"; the circulating share in millionths is divided by 10,000.
        if (m_totals.ratio >= kNearZero)
            add("持股比例", Format("%.3f%%", m_totals.ratio));
    } else if (ShowsPortfolio()) {
        cells.push_back({"名称", m_totals.label, DT_CELL_LEFT});
        if (m_totals.shares > 0)
            add("数量", WithSeparators(Format("%.2f", m_totals.shares)));
        if (m_totals.value > 0)
            add("市值", WithSeparators(Format("%.2f", m_totals.value)));
        if (m_totals.ratio > 0)
            add("占净值比", Format("%.4f%%", m_totals.ratio * 100));
    } else if (m_kind == SpecKind::HoldingFunds) {
        cells.push_back({"基金名称", m_totals.label, DT_CELL_LEFT});
        if (m_totals.shares != 0)
            add("持股数量(股)", WithSeparators(Format("%.0f", m_totals.shares)));
        if (m_totals.value != 0)
            add("市值", WithSeparators(Format("%.2f", m_totals.value)));
        if (m_totals.ratio >= 1e-8)
            add("占净值比例", Format("%.4f%%", m_totals.ratio * 100));
        if (m_totals.circulating != 0)
            add("占流通市值比例", Format("%.4f%%", m_totals.circulating / 10000));
    }
    return cells;
}

// Must run after both the sums and the rows are set. Columns are widened where a sum needs it and
// never narrowed, so a greater width chosen by the user stays.
void CVQSeleList_SpecBB::FitTotals()
{
    if (!HasTotalsStrip() || GetRecordCount() == 0)
        return;
    // A sum is longer than the figures above it: its column widens to show it whole.
    const std::span<VQLISTCTRL_HEAD> heads = GetHeads();
    WidthGroup& widths = m_widths[static_cast<std::size_t>(WidthGroupOf(m_kind))];
    bool widened = false;
    for (const TotalCell& cell : TotalCells()) {
        const int head = HeadOf(heads, cell.column);
        // The text needs the inset on both sides, as DrawTotals takes it off the cell, and one
        // pixel more: a text of 90 needs 90 + 6 + 1 = 97.
        const int needed = m_listFont.text.Font().TextWidth(cell.text) + 2 * kStripTextInset + 1;
        // Head n keeps its width in slot n + 1 of the group, hence the offset here and in the
        // bounds test.
        if (head >= 0 && static_cast<std::size_t>(head) + 1 < widths.size() && heads[head].width < needed) {
            widths[static_cast<std::size_t>(head) + 1] = needed;
            widened = true;
        }
    }
    // Writing into the group does not reach the columns by itself; binding it again applies all
    // the new widths at once.
    if (widened)
        BindHeadWidths(widths);
}

// Draws the background first, then the column lines, then the sums, so that the texts end up on
// top.
void CVQSeleList_SpecBB::DrawTotals(CDC& dc, const CRect& strip)
{
    dc.FillSolidRect(strip, m_listColor.row.back1);
    if (m_kind == SpecKind::HoldingFunds)
        dc.FrameRect(strip, COLOR_BTNFACE);
    const std::span<VQLISTCTRL_HEAD> heads = GetHeads();
    // Columns are found by their title, wherever the user has moved them.
    const auto columnRect = [&](std::string_view title) {
        // From title to defined column to displayed column to header rectangle. If a step fails
        // the rectangle has no width, and the sum is skipped when it is drawn.
        const int head = HeadOf(heads, title);
        const int column = head >= 0 ? GetListColumnOfHead(head) : -1;
        const CRect header = column >= 0 ? GetItemRect(-1, column) : CRect{};
        return CRect{header.left, strip.top, header.right, strip.bottom};
    };
    const CFont before = dc.SelectObject(m_listFont.text.Font());
    const auto put = [&](std::string_view title, const std::string& text, UINT align) {
        CRect cell = columnRect(title);
        if (cell.IsRectEmpty())
            return;
        cell.right -= kStripTextInset;
        cell.left += kStripTextInset;
        dc.DrawText(text, cell, align, m_listColor.row.text);
    };
    // One more than the head order, for the column of line numbers. Columns without a header
    // rectangle get no line.
    for (int column = 0; column < static_cast<int>(GetHeadOrder().size()) + 1; ++column) {
        const CRect header = GetItemRect(-1, column);
        if (!header.IsRectEmpty())
            dc.Line({header.left, strip.top}, {header.left, strip.bottom}, CPen{.color = m_listColor.verticalLine});
    }
    for (const TotalCell& cell : TotalCells())
        put(cell.column, cell.text, cell.align);
    // The font that was selected before goes back, as the caller goes on drawing with the same
    // context.
    dc.SelectObject(before);
}

// The point plays no part, here or in OnDragDrop: a security can be dropped anywhere on the list.
DropEffect CVQSeleList_SpecBB::OnDragDropOver(const DragData& data, CPoint)
{
    return SecurityDropEffect(data, GetSafeHwnd());
}

void CVQSeleList_SpecBB::OnDragDrop(const DragData& data, CPoint)
{
    TakeDroppedSecurity(data, onDrop);
}

// Builds the menu afresh each time from the view's state and the current kind. Items that do not
// fit the kind are mostly shown disabled; the search and the refresh are left out instead. Without
// the menuState callback a default state is used.
void CVQSeleList_SpecBB::BuildMenu(CMenu& menu, int)
{
    const MenuState state = menuState ? menuState() : MenuState{};
    const quotes::VQLPARAM_STOCKCODE shown = SecurityOf(-1);
    CMenu self;
    quotes::BuildSelfMenu(self, quotes::SelfMenu::AddTo);
    // The companies are no security to add.
    menu.AddPopup(Format("将[%s]加入自选股", shown.name.view()), std::move(self))
        .Enable(!(state.showsFund && m_kind == SpecKind::FundCompanies));
    menu.Add(HoldingCmd::Copy, "复制到剪贴板(&C)").enabled = GetRecordCount() > 0;
    menu.AddSeparator();
    CMenu periods;
    for (int period = 0; period < std::ssize(kPeriodItems); ++period)
        periods.Add(TitleCmd::FirstPeriod + period, kPeriodItems[period]).Radio(period == state.period);
    menu.AddPopup("报表类型", std::move(periods)).Enable(state.showsFund && ShowsFundReports());
    menu.AddSeparator();
    const bool holdings = m_kind == SpecKind::TopHolders || m_kind == SpecKind::HoldingFunds;
    // A fund's portfolio and every fund's tables have a report before, as the holdings have.
    const bool fundsBefore =
        state.showsFund &&
        (ShowsPortfolio() || (m_kind >= SpecKind::FirstFundTable && m_kind <= SpecKind::FundProfiles));
    // The item sends the command for the opposite state: while circulating holders alone are shown
    // it asks for all holders, otherwise for the circulating ones. The check mark tells the
    // present state.
    MenuItem& circulating =
        menu.Add(state.circulatingOnly ? TitleCmd::AllHolders : TitleCmd::CirculatingHolders, "只显示流通股东");
    circulating.checked = state.circulatingOnly;
    circulating.enabled = m_kind == SpecKind::TopHolders;
    MenuItem& previous = menu.Add(TitleCmd::Previous, "上期资料");
    previous.checked = state.previous;
    previous.enabled = holdings || fundsBefore;
    MenuItem& shownHistory = menu.Add(TitleCmd::History, "历史持仓");
    shownHistory.checked = state.history;
    shownHistory.enabled = holdings;
    menu.AddSeparator();
    if (m_kind == SpecKind::TopHolders && history && !history->Caption().empty()) {
        menu.Add(kSearchOtherHoldings, Format("搜索[%s]历史其它持仓", history->Caption()));
        menu.AddSeparator();
    }
    // An unset canRefreshInfo counts as permission; when it is set, its answer decides.
    if (ShowsInfoList() && (!canRefreshInfo || canRefreshInfo())) {
        menu.Add(SpecListCmd::RefreshInfo, "刷新信息");
        menu.AddSeparator();
    }
    menu.Add(SettingsCmd::List, "属性(&R)");
}

// Commands belonging to the view are sorted out first and never reach the base list; without
// passToView they count as unhandled. Then come the list's own commands, and the rest goes to the
// base class. The result tells whether the command was handled.
bool CVQSeleList_SpecBB::OnVQProcessor(UINT command, CommandValue argument)
{
    // The view adds its security to a class, and handles its own items of the menu.
    if (quotes::IsClassMenuCommand(command) || command == TitleCmd::AllHolders ||
        command == TitleCmd::CirculatingHolders || command == TitleCmd::Previous || command == TitleCmd::History ||
        command == kSearchOtherHoldings || command == SettingsCmd::List || command == ViewCmd::Escape ||
        command == SpecListCmd::RefreshInfo || (command >= TitleCmd::FirstPeriod && command < TitleCmd::EndPeriods))
        return passToView && passToView(command, argument);
    switch (command) {
    case ListCommand::Enter: OnLButtonDblClkOnListRecord(GetCursorLine()); return true;
    case SpecListCmd::CursorFromEnd:
        // The diagram counts its bars from the oldest report, the list its lines from the newest.
        if (const int line = GetLineCount() - argument.Int() - 1; line >= 0 && line < GetLineCount())
            SetCursorLine(line);
        return true;
    case SpecListCmd::SelfMenu: PopupSelfMenu(); return true;
    case SpecListCmd::Menu:
        // A hidden list leaves the command unhandled instead of opening a menu over another
        // window.
        if (!IsWindowVisible())
            return false;
        PopupMenuAtCursor();
        return true;
    default: break;
    }
    // The base class scrolls this list first. The sibling is then scrolled through the base
    // version by its qualified name, which bypasses this method there and so cannot send the
    // command back.
    const bool handled = HoldingList::OnVQProcessor(command, argument);
    // Both lists scroll their columns together, led by the one that the user works in.
    if ((command == ListCommand::ColumnLeft || command == ListCommand::ColumnRight) && m_userWorksHere && sibling &&
        sibling->IsWindowVisible())
        sibling->HoldingList::OnVQProcessor(command, argument);
    return handled;
}

}  // namespace tt::profile
