/*
 * Turns fund records into the lines and columns of lists. One half selects and orders rows, by
 * portfolio category and date, by month, or by date and filter; the other describes columns that
 * read such rows through member pointers or small functions. Portfolio lines also carry their
 * change since the report before, worded by ChangeNote. The functions keep no state and return new
 * vectors, leaving the caller's records untouched.
 */
#include "info/companyprofile/FundLists.h"

#include "base/Format.h"
#include "base/Text.h"
#include "info/companyprofile/FundHolders.h"
#include "info/companyprofile/SpecialList.h"

#include <algorithm>
#include <map>
#include <set>

namespace tt::profile {

namespace {

/// The category of the portfolio that is listed by code; the others list the largest first.
constexpr int kPartByCode = 11;
/// The depth of a portfolio's line is shown by this many blanks before its name.
constexpr int kLevelIndent = 2;

using Row = FundRowRecord;

/// A ratio in per cent that the record holds as a float.
ListColumn<Row> PerCent(std::string_view title, int width, float Row::*ratio, int decimals)
{
    // The float already holds per cent, so it is printed unscaled: 12.5 becomes "12.500%". The
    // member pointer is captured by value because the function is called after PerCent has
    // returned.
    return {title, width, ratio, {.decimals = decimals}, [ratio](const Row& row, ListCell& cell) {
                cell.text = Format("%.3f%%", row.*ratio);
            }};
}
ListColumn<Row> Money(std::string_view title, int width, double Row::*value)
{
    return {title, width, value, {.decimals = 2}};
}
ListColumn<Row> Shares(std::string_view title, int width, double Row::*value)
{
    return {title, width, value};
}
ListColumn<Row> Date(std::string_view title, int Row::*date)
{
    return {title, 80, date, {.format = ListFormat::Date}};
}

/// What a line starts with: of every fund the fund, of one fund the report's date.
std::vector<ListColumn<Row>> LeadColumns(bool funds)
{
    if (funds)
        return {{"证券代码", 80, &Row::code}, {"品种简称", 80, &Row::name}};
    return {Date("日期", &Row::date)};
}

/// The net values and shares: of one fund a line a report, of every fund a line a fund with three decimals more
/// room.
std::vector<ListColumn<Row>> ValueColumns(bool funds)
{
    const int decimals = funds ? 4 : 3;
    const int flows = funds ? 110 : 120;
    std::vector<ListColumn<Row>> columns = LeadColumns(funds);
    columns.push_back(Money("基金净值", 120, &Row::netValue));
    columns.push_back(Shares("基金份额", 120, &Row::shares));
    columns.push_back({"单位净值", 80, &Row::unitValue, {.decimals = 4}});
    columns.push_back(PerCent("净值变化%", 80, &Row::netValueChangeRatio, decimals));
    columns.push_back(PerCent("单位净值变化%", 100, &Row::unitValueChangeRatio, decimals));
    columns.push_back(Shares("本期申购", flows, &Row::subscribed));
    columns.push_back(Shares("本期赎回", flows, &Row::redeemed));
    columns.push_back(Shares("本期净申购", flows, &Row::netSubscribed));
    columns.push_back(PerCent("份额变化%", 80, &Row::shareChangeRatio, decimals));
    // A row of the table of every fund leads with code and name, so its report date has to come
    // here. A single fund's row already starts with the date and gets the absolute changes
    // instead.
    if (funds) {
        columns.push_back(Date("报告日期", &Row::date));
        columns.push_back({"系统编码", 80, &Row::systemCode});
    } else {
        columns.push_back({"净值变化", 100, &Row::netValueChange, {.decimals = 2}});
        columns.push_back(Shares("份额变化", 100, &Row::shareChange));
    }
    columns.push_back(Date("公告日期", &Row::announced));
    return columns;
}

std::vector<ListColumn<Row>> StockColumns(bool funds)
{
    const int decimals = funds ? 4 : 3;
    const int ratioWidth = funds ? 100 : 80;
    std::vector<ListColumn<Row>> columns = LeadColumns(funds);
    columns.push_back(Money("股票市值", 120, &Row::stockValue));
    columns.push_back(PerCent("股票市值变化%", ratioWidth, &Row::stockValueChangeRatio, decimals));
    columns.push_back(PerCent("股票投资比例", ratioWidth, &Row::stockRatio, decimals));
    columns.push_back(Money("股票买入合计", 120, &Row::stockBought));
    columns.push_back(Money("股票卖出合计", 120, &Row::stockSold));
    columns.push_back(PerCent("周转率", 80, &Row::turnover, decimals));
    columns.push_back(Money("十大重仓股市值", 100, &Row::topTenValue));
    columns.push_back({"十大重仓股比例", 80, &Row::topTenRatio, {.decimals = 4}});
    if (funds) {
        columns.push_back(Date("报告日期", &Row::date));
        columns.push_back({"系统编码", 80, &Row::systemCode});
    }
    columns.push_back(Date("公告日期", &Row::announced));
    return columns;
}

/// Whether a fund's row belongs to a fund that the filter lets through; its profile is found by its system code.
bool Chosen(const FundFigures& figures, const FundRowRecord& row, const FundFilter& filter)
{
    // Besides saving the search, this lets rows through whose system code has no profile; with a
    // filter set, such rows are dropped.
    if (filter.IsEmpty())
        return true;
    const auto fund = std::ranges::find(figures.funds, row.systemCode.view(),
                                        [](const FundProfileRecord& each) { return each.systemCode.view(); });
    return fund != figures.funds.end() && filter.Matches(*fund);
}

}  // namespace

std::vector<int> PortfolioDates(std::span<const FundPortfolioRecord> portfolio, int part)
{
    // The category is compared as text of at least two digits, so part 1 has to become "01" to
    // match.
    const std::string code = Format("%02d", part);
    // The set drops repeated dates, and its descending order puts the newest first, which
    // PortfolioAt relies on.
    std::set<int, std::greater<>> dates;
    for (const FundPortfolioRecord& each : portfolio)
        if (each.part.view() == code)
            dates.insert(+each.date);
    return {dates.begin(), dates.end()};
}

std::vector<PortfolioLine> PortfolioAt(std::span<const FundPortfolioRecord> portfolio, int part, int date)
{
    const std::string code = Format("%02d", part);
    const std::vector<int> dates = PortfolioDates(portfolio, part);
    // The first smaller date is the nearest earlier report of this category; `date` itself need
    // not be among them. Without an earlier report `before` is 0 and the map below stays empty.
    const auto older = std::ranges::find_if(dates, [date](int each) { return each < date; });
    const int before = older != dates.end() ? *older : 0;
    // A fund holds thousands of shares: the report before is looked up by code, not searched for each line.
    std::map<std::string_view, const FundPortfolioRecord*> previous;
    // The keys are views into the records of `portfolio`, which outlive the map. If a code occurs
    // twice at the earlier date, emplace keeps the first.
    for (const FundPortfolioRecord& each : portfolio)
        if (before != 0 && each.date == before && each.part.view() == code)
            previous.emplace(each.code.view(), &each);
    // Only records at `date` make lines, so a holding that was in the report before but is gone
    // now does not appear.
    std::vector<PortfolioLine> lines;
    for (const FundPortfolioRecord& each : portfolio) {
        if (each.date != date || each.part.view() != code)
            continue;
        PortfolioLine& line = lines.emplace_back(PortfolioLine{.record = each});
        const auto found = previous.find(each.code.view());
        const bool isNew = found == previous.end();
        // Changes are current minus previous: 500 shares after 800 give -300 and a note that
        // starts with "量减". A new line skips the subtraction and is noted as "量增" alone.
        if (!isNew) {
            line.shareChange = each.shares - found->second->shares;
            line.valueChange = each.value - found->second->value;
        }
        line.note = ChangeNote(isNew, line.shareChange, line.valueChange);
    }
    // Stable sorting keeps lines with equal codes or equal values in the order of the records.
    if (part == kPartByCode)
        std::ranges::stable_sort(lines, {}, [](const PortfolioLine& line) { return line.record.code.view(); });
    else
        std::ranges::stable_sort(lines, std::greater{}, [](const PortfolioLine& line) { return line.record.value; });
    return lines;
}

std::vector<FundRowRecord> FundPeriods(std::span<const FundValueRecord> values, const ShownSecurity& fund, int period)
{
    std::vector<FundRowRecord> rows = FundRows(values, fund.code, fund.name);
    // Period 0, a negative one or one past the table gives month 0, which keeps every row. The
    // range test comes first so that the table is not read outside its bounds.
    const int month = period > 0 && period < std::ssize(kPeriodMonths) ? kPeriodMonths[period] : 0;
    // Dates are yyyymmdd integers: dividing by 100 drops the day and the remainder by 100 leaves
    // the month, so a date ending in 0630 gives 6.
    if (month != 0)
        std::erase_if(rows, [month](const FundRowRecord& row) { return row.date / 100 % 100 != month; });
    return rows;
}

std::vector<FundValueRecord> FundShareRecords(std::span<const FundValueRecord> values)
{
    std::vector<FundValueRecord> records(values.begin(), values.end());
    // The unit value is worked out anew in the copy, whatever the record held before: a net value
    // of 300 over 200 shares gives 1.5. Zero shares give 0 instead of a division by zero.
    for (FundValueRecord& record : records)
        record.unitValue = record.shares != 0 ? static_cast<float>(record.netValue / record.shares) : 0.0f;
    std::ranges::stable_sort(records, std::greater{}, &FundValueRecord::date);
    return records;
}

std::vector<ListColumn<FundValueRecord>> FundShareColumns()
{
    using V = FundValueRecord;
    return {
        {"日期", 80, &V::date, {.format = ListFormat::Date}},
        {"净值", 120, &V::netValue, {.decimals = 2}},
        {"份额", 120, &V::shares},
        {"单位净值", 80, &V::unitValue, {.decimals = 4}},
    };
}

// Dates come only from rows that pass the filter, so each date returned has at least one row in
// FundsOfDate under the same filter.
std::vector<int> FundTableDates(const FundFigures& figures, const FundFilter& filter)
{
    std::set<int, std::greater<>> dates;
    for (const FundRowRecord& row : figures.table)
        if (Chosen(figures, row, filter))
            dates.insert(+row.date);
    return {dates.begin(), dates.end()};
}

std::vector<FundRowRecord> FundsOfDate(const FundFigures& figures, int date, const FundFilter& filter)
{
    std::vector<FundRowRecord> rows;
    std::ranges::copy_if(figures.table, std::back_inserter(rows),
                         [&](const FundRowRecord& row) { return row.date == date && Chosen(figures, row, filter); });
    return rows;
}

std::vector<FundProfileRecord> FundProfilesOf(const FundFigures& figures, const FundFilter& filter)
{
    std::vector<FundProfileRecord> funds;
    std::ranges::copy_if(figures.funds, std::back_inserter(funds),
                         [&](const FundProfileRecord& fund) { return filter.Matches(fund); });
    return funds;
}

std::vector<ListColumn<FundRowRecord>> FundRowColumns(int kind)
{
    // Kinds form ordered ranges: from FirstFundTable on they cover every fund, below it a single
    // one. Each side has its own threshold between net values and stock investments, so `funds`
    // must be settled before `stocks`.
    const bool funds = kind >= SpecKind::FirstFundTable;
    const bool stocks = funds ? kind >= SpecKind::FundTableStocks : kind >= SpecKind::FirstFundInvestment;
    return stocks ? StockColumns(funds) : ValueColumns(funds);
}

std::vector<ListColumn<FundProfileRecord>> FundProfileColumns()
{
    using P = FundProfileRecord;
    return {
        {"证券代码", 80, &P::tradingCode},
        {"品种简称", 80, &P::name},
        {"品种全称", 180, &P::fullName},
        {"基金类型", 100, &P::type},
        {"基金分类", 100, &P::style},
        {"特性", 120, &P::feature},
        {"成立日期", 80, &P::founded, {.format = ListFormat::Date}},
        {"首募份额(亿)",
         120,
         &P::firstShares,
         {},
         [](const P& fund, ListCell& cell) {
             // Shown in units of a hundred million: 250,000,000 shares give "2.5000". The cast
             // makes this a floating-point division whatever the field's type.
             cell.text = Format("%.4f", static_cast<double>(fund.firstShares) / 100'000'000);
         }},
        {"发起人", 180, &P::sponsor},
        {"托管人", 180, &P::custodian},
        {"系统代码", 80, &P::systemCode},
    };
}

std::vector<ListColumn<FundCompanyRecord>> FundCompanyColumns()
{
    using C = FundCompanyRecord;
    return {
        {"公司代码", 80, &C::code},           {"公司名称", 180, &C::name}, {"法人代表", 80, &C::legalPerson},
        {"总经理", 80, &C::generalManager},   {"网站", 180, &C::website},  {"注册地址", 220, &C::registeredAddress},
        {"办公地址", 220, &C::officeAddress}, {"电话", 80, &C::telephone}, {"传真", 80, &C::fax},
    };
}

std::vector<ListColumn<PortfolioLine>> PortfolioColumns()
{
    using L = PortfolioLine;
    // Fields of the nested `record` are out of reach of a plain pointer to a member of the line,
    // so their columns use functions. The share of net value is a fraction here, unlike the ratios
    // given to PerCent, and is scaled for display: 0.0523 becomes "5.2300%".
    return {
        {"内容序号", 60, [](const L& line) { return line.record.item; }},
        {"类型", 40, [](const L& line) { return line.record.market.str(); }},
        {"代码", 80, [](const L& line) { return line.record.code.str(); }},
        {"级别", 35, [](const L& line) { return line.record.level; }},
        {"名称",
         170,
         [](const L& line) { return line.record.name.str(); },
         {},
         [](const L& line, ListCell& cell) {
             // Parts of a category stand in under it.
             const int depth = std::clamp(+line.record.level, 0, 2);
             // The clamp keeps the indent between none and four blanks: level 1 gives two, level 5
             // gives four. A negative level gives none; unclamped, the cast to size_t would turn
             // it into an enormous count.
             cell.text = std::string(static_cast<std::size_t>(depth * kLevelIndent), ' ') + line.record.name.str();
         }},
        {"数量", 120, [](const L& line) { return line.record.shares; }},
        {"市值", 120, [](const L& line) { return line.record.value; }, {.decimals = 2}},
        {"占净值比",
         80,
         [](const L& line) { return line.record.netValueShare; },
         {.decimals = 4},
         [](const L& line, ListCell& cell) {
             // A share of 0 is one that the report does not give.
             cell.text = line.record.netValueShare == 0 ? "    " : Format("%.4f%%", line.record.netValueShare * 100.0);
         }},
        {"变化说明", 120, &L::note},
        {"同上期数量变化", 120, &L::shareChange},
        {"同上期市值变化", 120, &L::valueChange, {.decimals = 2}},
        {"日期", 80, [](const L& line) { return line.record.date; }, {.format = ListFormat::Date}},
    };
}

}  // namespace tt::profile
