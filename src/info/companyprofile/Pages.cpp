/*
 * Builds the pages of the sections as HTML strings. A page function opens an HtmlPage titled with
 * the security, writes tables, filled templates or text into it and returns the finished string;
 * where the data is absent it writes a short notice instead. No state is kept between calls: the
 * chosen date, source, item or first line comes in as an argument, and the links carry the numbers
 * for the next choice. DividendLines works out the rows that DividendsPage then writes. The
 * reports are expected oldest first, and the searches and the links of report dates rely on that
 * order.
 */
#include "info/companyprofile/Pages.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "frameworkapi/quoteengine/History.h"
#include "info/companyprofile/FundHolders.h"
#include "info/companyprofile/Holders.h"
#include "info/companyprofile/Html.h"
#include "info/companyprofile/Looks.h"
#include "info/companyprofile/Sections.h"
#include "info/companyprofile/Templates.h"

#include <algorithm>
#include <cmath>

namespace tt::profile {

namespace {

// At most this many of the newest reports are offered as date links.
constexpr std::size_t kStatementPeriods = 6;
// SharesAt multiplies by this to turn a report's share item into single shares.
constexpr double kTenThousand = 10000;

std::string Title(const ShownSecurity& security, std::string_view section)
{
    return Format("%s(%s) %s", security.name, security.code, section);
}

/// The newest report on or before a date, else null.
const BaseData_BB* ReportAt(const std::vector<BaseData_BB>& reports, int date)
{
    // The search runs from the back, so the first match is the newest one. With reports of
    // 20230331, 20230630 and 20230930, the date 20230815 gives that of 20230630.
    const auto found = std::ranges::find_if(reports | std::views::reverse,
                                            [&](const BaseData_BB& report) { return report.date <= date; });
    // The pointer leads into the caller's vector and holds only while that is unchanged. A date
    // before the first report, or no reports at all, gives null.
    return found == std::ranges::end(reports | std::views::reverse) ? nullptr : &*found;
}

}  // namespace

std::string DateText(int date)
{
    // Zero and negative dates stand for no date. The call is qualified because the plain name
    // would find this very function, which takes no separator.
    return date > 0 ? tt::DateText(date, '-') : "--";
}

// An item of 12.5 gives 125000 shares. Without a report on or before the date the result is 0, so
// a caller that divides by it has to check first.
double SharesAt(const std::vector<BaseData_BB>& reports, int date, HolderList list)
{
    const BaseData_BB* report = ReportAt(reports, date);
    const int item = list == HolderList::AllShares ? ReportItem::TotalShares : ReportItem::CirculatingShares;
    return report ? report->items[item] * kTenThousand : 0;
}

// The type word picks which item counts as circulating. The item is returned as the report holds
// it, without the factor that SharesAt applies.
double CirculatingSharesAt(const std::vector<BaseData_BB>& reports, int date, std::uint32_t typeWord)
{
    const BaseData_BB* report = ReportAt(reports, date);
    return report ? report->items[CirculatingSharesItem(typeWord)] : 0;
}

namespace {

/// The dates as links that show the page at each, the shown one in brackets; the shown one is `date` when it is among
/// them, else the first.
int ChooseDate(HtmlPage& page, std::string_view label, const std::vector<int>& dates, int date, std::string_view link)
{
    // The list must not be empty, since its first entry is the fallback; the callers return or
    // have a report before they get here.
    if (std::ranges::find(dates, date) == dates.end())
        date = dates.front();
    std::string choice(label);
    // A link's target is the given prefix, the date as a plain number and a closing bracket; the
    // dashed form is only for the eye.
    for (const int each : dates)
        choice += each == date ? Format("<b>[%s]</b> ", DateText(each))
                               : Format("<a href=\"%s%d]\">%s</a> ", link, each, DateText(each));
    page.Raw("<p>" + choice + "</p>");
    // The caller goes on with this date, which is now sure to be one of the list.
    return date;
}

/// The tabs of the text sources, the chosen one in brackets; nothing when there is no choice.
void WriteSourceTabs(HtmlPage& page, const TextSourceTabs& tabs)
{
    // No source or a single one leaves nothing to choose, so pages without sources can pass empty
    // tabs.
    if (tabs.sources.size() < 2)
        return;
    // A row of cells, which the texts' looks colour and rule.
    std::string row = "<table class=\"src\"><tr><td>资料来源：</td>";
    for (const auto& [number, name] : tabs.sources)
        row += number == tabs.chosen
                   ? Format("<td><b>[%s]</b></td>", EscapeHtml(name))
                   : Format("<td><a href=\"%s%d]\">%s</a></td>", kTextSourceLink, number, EscapeHtml(name));
    page.Raw(row + "</tr></table>");
}

/// The words of a list of the largest holders.
struct HolderListWords {
    std::string_view title, ratio;
};
// Any list other than that of all shares gets the words of the circulating one, as in SharesAt.
HolderListWords WordsOf(HolderList list)
{
    return list == HolderList::AllShares ? HolderListWords{"十大股东", "占总股本"}
                                         : HolderListWords{"十大流通股东", "占流通股"};
}

}  // namespace

std::string HoldersPage(const ShownSecurity& security, const CompanyFigures& figures, int date,
                        const HoldingPageOptions& options)
{
    const HolderListWords words = WordsOf(options.list);
    HtmlPage page(Title(security, words.title));
    const std::vector<int> dates = HolderDates(figures.holders, options.list);
    if (dates.empty()) {
        // No holder records at all means that they are still awaited; records without a date for
        // this list mean that the section has nothing.
        page.Paragraph(figures.holders.empty() ? "暂无股东资料，正在向服务器请求。" : "本栏目暂无资料。");
        return page.Finish();
    }
    date = ChooseDate(page, "报告日期：", dates, date, kDateLink);

    // Writes the table of one date. It serves both the chosen date and the one before it; the
    // latter is written without its moves, which leaves the last two columns empty.
    const auto list = [&](int at, bool withMoves) {
        const HolderTable table = HoldersAt(figures.holders, at, options.list);
        page.BeginTable({Figure("名次"), "股东名称", Figure("持股数量(股)"), Figure("冻结数量"), Figure(words.ratio),
                         "股份性质", Figure("增减(股)"), "变动"});
        for (const HolderLine& line : table.lines) {
            const std::string link =
                Format("<a href=\"%s%s]\">%s</a>", kHolderLink, EscapeHtml(line.name), EscapeHtml(line.name));
            // Cells with nothing to say stay blank: no frozen shares, or a ratio below 5e-8. A
            // holder marked as new shows the mark but no share change.
            page.Row({Format("%d", line.rank), link, WithThousands(line.shares),
                      line.frozenShares != 0 ? WithThousands(line.frozenShares) : "",
                      line.ratio >= 5e-8 ? Format("%.3f%%", line.ratio) : "", EscapeHtml(line.shareKind),
                      withMoves && line.move != "新进" ? WithThousands(line.shareChange) : "",
                      withMoves ? EscapeHtml(line.move) : ""});
        }
        // The totals come ready from HoldersAt; they are not added up here.
        page.Row({"", "持股合计:", WithThousands(table.totalShares),
                  table.totalFrozen != 0 ? WithThousands(table.totalFrozen) : "",
                  table.totalRatio >= 5e-8 ? Format("%.3f%%", table.totalRatio) : "", "", "", ""},
                 true);
        page.EndTable();
        return table;
    };
    page.Heading(Format("%s %s", DateText(date), words.title));
    list(date, true);
    // ChooseDate returned a member of the list, so the search cannot end at end() and the step by
    // one is valid. The dates run newest first, so the next entry is the report before; the oldest
    // date has none.
    const auto older = std::ranges::find(dates, date) + 1;
    if (options.previous && older != dates.end()) {
        page.Heading(Format("上期（%s）%s", DateText(*older), words.title));
        list(*older, false);
    }
    page.Paragraph("点击股东名称查看其历史持仓。");
    return page.Finish();
}

// Follows the same course as HoldersPage: choose a date, write its table, then that of the date
// before when asked for.
std::string FundHoldersPage(const ShownSecurity& security, std::span<const FundHoldingRecord> records, int date,
                            const HoldingPageOptions& options)
{
    HtmlPage page(Title(security, "持仓基金"));
    const std::vector<int> dates = FundHoldingDates(records);
    if (dates.empty()) {
        page.Paragraph("本栏目暂无资料。");
        return page.Finish();
    }
    date = ChooseDate(page, "报告日期：", dates, date, kDateLink);
    const auto list = [&](int at, bool withChanges) {
        page.BeginTable({"基金代码", "基金名称", Figure("持股数量(股)"), Figure("市值(元)"), Figure("占净值比例"),
                         Figure("占流通市值比例"), "变化说明", Figure("同上期数量变化"), Figure("同上期市值变化")});
        // The totals belong to one table, so they start at zero for each date.
        double shares = 0, value = 0;
        const std::vector<FundHoldingLine> lines = FundHoldingsAt(records, at);
        for (const FundHoldingLine& line : lines) {
            const FundHoldingRecord& fund = line.record;
            shares += fund.shares;
            value += fund.value;
            const std::string code = EscapeHtml(fund.fundCode.view());
            // The two ratios are scaled differently. The share of net value is a fraction, 0.0523
            // giving 5.2300%, and is left blank when zero; the circulating ratio counts
            // ten-thousandths of a per cent, 12345 giving 1.2345%.
            page.Row({Format("<a href=\"%s%s]\">%s</a>", kFundLink, code, code), EscapeHtml(fund.fundName.view()),
                      WithThousands(fund.shares), Format("%.2f", fund.value),
                      fund.netValueShare != 0 ? Format("%.4f%%", fund.netValueShare * 100) : "",
                      Format("%.4f%%", fund.circulatingRatio / 10000.0), withChanges ? EscapeHtml(line.note) : "",
                      withChanges ? WithThousands(line.shareChange) : "",
                      withChanges ? Format("%.2f", line.valueChange) : ""});
        }
        page.Row({"", "持股合计：", WithThousands(shares), Format("%.2f", value), "", "", "", "", ""}, true);
        page.EndTable();
        return lines;
    };
    page.Heading(Format("%s 持仓基金", DateText(date)));
    list(date, true);
    // As in HoldersPage, the date is known to be in the list, so the next entry or end() is
    // reached.
    const auto older = std::ranges::find(dates, date) + 1;
    if (options.previous && older != dates.end()) {
        page.Heading(Format("上期（%s）持仓基金", DateText(*older)));
        list(*older, false);
    }
    page.Paragraph("备注：持股市值在该基金前10名之后的股票，可能没有在季度报告中披露");
    return page.Finish();
}

// Works out for each event the newly tradable shares, the year and the ex-rights price. The events
// must come oldest first, because each is compared with the ones before it, and the bars must be
// sorted by date for the binary search. The lines are turned round at the end, newest first.
std::vector<DividendLine> DividendLines(std::span<const BaseData_FP> events, std::span<const analysisdata> bars)
{
    std::vector<DividendLine> lines;
    std::int32_t circulating = 0;
    for (const BaseData_FP& event : events) {
        DividendLine& line = lines.emplace_back(DividendLine{.event = event});
        // The first known count has nothing to be compared with and gives no increase. Counts of
        // 1000 and then 1500 give 500; a fall gives nothing but becomes the new base.
        if (circulating > 0 && event.circulatingShares > circulating)
            line.tradable = event.circulatingShares - circulating;
        // An event without a count leaves the last known one in place, so the next increase is
        // still measured from it.
        if (event.circulatingShares > 0)
            circulating = event.circulatingShares;
        const DividendPlan plan = GetVQ_fpfa_from_FPFA(event.plan.view());
        // An event that pays nothing, such as a mere change of capital, keeps its line but gets
        // neither year nor price.
        if (plan.cash <= 0 && plan.bonus <= 0 && plan.rights <= 0)
            continue;
        // A distribution pays out the results of the year before its ex-rights day.
        line.year = event.date / 10000 - 1;
        // Finds the first bar on or after the ex-rights day; the one before it is the last close
        // with the rights still attached. When there is no earlier bar, or no bars at all, the
        // price stays unset.
        const auto after = std::ranges::lower_bound(bars, event.date, {}, &analysisdata::date);
        if (after == bars.begin())
            continue;
        const double close = std::prev(after)->close;
        // The cash leaves the price, the rights bring in what is paid for them, and the sum is
        // spread over the enlarged number of shares. A close of 10 with 0.5 cash and 0.1 bonus
        // shares gives 9.5 / 1.1, about 8.636.
        const double price = (close - plan.cash + plan.rights * plan.rightsPrice) / (1 + plan.bonus + plan.rights);
        // A cash payment above the close, or a price that is not a finite number, is not taken
        // over.
        if (price > 0 && std::isfinite(price))
            line.exRightsPrice = price;
    }
    std::ranges::reverse(lines);
    return lines;
}

namespace {

/// A column of the table of distributions.
struct DividendColumn {
    TableHead head;
    // A plain function pointer keeps the column tables constexpr, so the lambdas given here must
    // not capture anything.
    std::string (*text)(const DividendLine& line);
};

// The number is already in the unit that the column heads name and is printed unscaled; zero or
// less leaves the cell blank.
std::string TenThousands(std::int32_t shares)
{
    return shares > 0 ? Format("%d", shares) : "";
}

// These columns are shared by the tables of stocks and of funds. Dates, prices and years that are
// not set give blank cells, except for the event's own date, which DateText shows as dashes.
constexpr DividendColumn kDateColumn{"日期", [](const DividendLine&line) { return DateText(line.event.date); }},
    kPlanColumn{"分配变更说明", [](const DividendLine&line) { return EscapeHtml(line.event.plan.view()); }},
    kRecordDateColumn{"登记日期",
                      [](const DividendLine&line) {
                          return line.event.recordDate > 0 ? DateText(line.event.recordDate) : std::string();
                      }},
    kExRightsColumn{Figure("除权价格"),
                    [](const DividendLine&line) {
                        return line.exRightsPrice > 0 ? Format("%.3f", line.exRightsPrice) : std::string();
                    }},
    kYearColumn{"分配年度",
                [](const DividendLine&line) { return line.year > 0 ? Format("%04d", line.year) : std::string(); }};

/// A company's changes of capital, and a fund's of its shares.
constexpr DividendColumn kStockDividendColumns[] = {
    kDateColumn,
    kPlanColumn,
    {Figure("总股本(万)"), [](const DividendLine& line) { return TenThousands(line.event.totalShares); }},
    {Figure("流通股(万)"), [](const DividendLine& line) { return TenThousands(line.event.circulatingShares); }},
    {Figure("可流通量(万)"), [](const DividendLine& line) { return TenThousands(line.tradable); }},
    {Figure("发行量(万)"), [](const DividendLine& line) { return TenThousands(line.event.issuedShares); }},
    kRecordDateColumn,
    kExRightsColumn,
    kYearColumn,
};
// A fund's table has one count of shares and leaves out the circulating, tradable and issued ones.
constexpr DividendColumn kFundDividendColumns[] = {
    kDateColumn,
    kPlanColumn,
    {Figure("总份额(万)"), [](const DividendLine& line) { return TenThousands(line.event.totalShares); }},
    kRecordDateColumn,
    kExRightsColumn,
    kYearColumn,
};

/// The colours of a line by the period of its date, as the settings ask; none where they ask for none.
std::string PeriodStyle(const ListLooks* looks, int date)
{
    // Dividing by 100 and taking the rest by 100 yields the month: 20231231 gives 12. Without
    // looks no colours are asked for.
    const std::optional<ColorPair> colors = looks ? PeriodColors(*looks, date / 100 % 100) : std::nullopt;
    if (!colors)
        return {};
    std::string style;
    // Text and background are switched separately, so the style can hold either one, both or none.
    if (looks->periodTextOn)
        style += "color:" + CssColor(colors->text) + ";";
    if (looks->periodBackOn)
        style += "background:" + CssColor(colors->back) + ";";
    return style;
}

}  // namespace

std::string DividendsPage(const ShownSecurity& security, std::span<const DividendLine> lines, bool fund,
                          const ListLooks* looks)
{
    HtmlPage page(Title(security, fund ? "基金分配和变更" : "分配和变更"));
    if (lines.empty()) {
        page.Paragraph("上市以来没有分配和股本变更的记录。");
        return page.Finish();
    }
    const std::span<const DividendColumn> columns = fund ? std::span<const DividendColumn>(kFundDividendColumns)
                                                         : std::span<const DividendColumn>(kStockDividendColumns);
    std::vector<TableHead> heads{Figure("序号")};
    for (const DividendColumn& column : columns)
        heads.push_back(column.head);
    page.BeginTable(heads);
    // Numbering starts at 1 in the order of the lines given, so lines from DividendLines have the
    // newest event as number 1.
    for (int number = 0; const DividendLine& line : lines) {
        std::vector<std::string> texts{std::to_string(++number)};
        for (const DividendColumn& column : columns)
            texts.push_back(column.text(line));
        // The distributions of one year are set off from those of the next.
        page.Row(std::vector<std::string_view>(texts.begin(), texts.end()),
                 line.year > 0 && line.year % 2 != 0 ? RowLook::Shaded : RowLook::Plain,
                 PeriodStyle(looks, line.event.date));
    }
    page.EndTable();
    return page.Finish();
}

std::string SummaryPage(const ShownSecurity& security, const CompanyFigures& figures, const FigureSource& source,
                        std::span<const InfoLine> items)
{
    HtmlPage page(Title(security, "最新摘要"));
    // The summary works on a copy whose report is cleared, so a report chosen on another page does
    // not carry over into it.
    FigureSource withoutReport = source;
    withoutReport.report = nullptr;
    page.Raw(FillPlaceholders(TemplateOf(source.templates, "GSZY0.HTM"), FillPass::Current,
                              [&](int n) { return CompanyText(security, figures.company, withoutReport, n); }));
    page.Raw(FillPlaceholders(TemplateOf(source.templates, "GSZY1.HTM"), FillPass::Current,
                              [&](int n) { return FigureText(withoutReport, n); }));
    // The items of the texts' chosen source, each a link to its text.
    page.Raw(FillPlaceholders(TemplateOf(source.templates, "GSZY2.HTM"), FillPass::Current,
                              [&, today = Clock::Today()](int n) { return InfoItemText(items, n, today); }));
    // The template numbers the events from the newest, while the figures hold them in the other
    // order.
    std::vector<BaseData_FP> newestFirst(figures.dividends.rbegin(), figures.dividends.rend());
    page.Raw(FillPlaceholders(TemplateOf(source.templates, "GSZY3.HTM"), FillPass::Current,
                              [&](int n) { return DividendText(newestFirst, n); }));
    const std::vector<int> dates = HolderDates(figures.holders);
    // The first date is the newest, and the first line of its table is the largest holder. Either
    // may be absent, and the sentence is then left out.
    if (!dates.empty()) {
        const HolderTable table = HoldersAt(figures.holders, dates.front());
        if (!table.lines.empty())
            page.Paragraph(Format("第一大股东：%s，持股%s股", table.lines.front().name,
                                  WithThousands(table.lines.front().shares)));
    }
    return page.Finish();
}

namespace {

/// The report dates, newest first, each a link that shows the page at that date.
void ReportDateLinks(HtmlPage& page, const std::vector<BaseData_BB>& reports, int shown)
{
    std::vector<int> dates;
    // Reversing before taking keeps the newest reports; the other way round would keep the oldest.
    for (const BaseData_BB& report : reports | std::views::reverse | std::views::take(kStatementPeriods))
        dates.push_back(report.date);
    ChooseDate(page, "报告期：", dates, shown, kReportLink);
}

/// The report of the date, else the newest; null without reports.
const BaseData_BB* ChosenReport(const std::vector<BaseData_BB>& reports, int date)
{
    // The date has to match exactly here, unlike in ReportAt. A date of 0, or one without a
    // report, falls back to the newest report.
    const auto found = std::ranges::find(reports, date, &BaseData_BB::date);
    return found != reports.end() ? &*found : reports.empty() ? nullptr : &reports.back();
}

}  // namespace

std::string StatementPage(const ShownSecurity& security, const CompanyFigures& figures, const FigureSource& source,
                          int section, int date)
{
    struct Statement {
        int section;
        std::string_view name, file;
    };
    constexpr Statement kStatements[] = {
        {351, "利润表", "BB_LR.HTM"}, {352, "资产负债表", "BB_ZCFZ.HTM"}, {353, "现金流量表", "BB_XJLL.HTM"}};
    HtmlPage page(Title(security, "财务报表"));
    const BaseData_BB* report = ChosenReport(figures.reports, date);
    if (!report) {
        page.Paragraph("暂无报告。");
        return page.Finish();
    }
    ReportDateLinks(page, figures.reports, report->date);
    // Both copies share the caller's source and differ only in the report that their figures are
    // read from.
    FigureSource current = source, previous = source;
    current.report = report;
    previous.report = PreviousAnnualReport(figures.reports, *report);
    for (const Statement& statement : kStatements) {
        // A single statement's number shows just that table; the number of the whole section lets
        // all three through.
        if (section != statement.section && section != SectionNo::Statements)
            continue;
        page.Heading(statement.name);
        // The template is filled in two passes, the second working on the result of the first: the
        // chosen report's figures go in first, then those of the annual report before it.
        const std::string filled = FillPlaceholders(TemplateOf(source.templates, statement.file), FillPass::Current,
                                                    [&](int n) { return FigureText(current, n); });
        page.Raw(FillPlaceholders(filled, FillPass::Previous, [&](int n) { return FigureText(previous, n); }));
    }
    return page.Finish();
}

std::string ShareCapitalPage(const ShownSecurity& security, const CompanyFigures& figures, const FigureSource& source,
                             int date)
{
    HtmlPage page(Title(security, "股本结构"));
    const BaseData_BB* report = ChosenReport(figures.reports, date);
    if (!report) {
        page.Paragraph("暂无报告。");
        return page.Finish();
    }
    ReportDateLinks(page, figures.reports, report->date);
    // The report is set on a copy, so the caller's source keeps its own.
    FigureSource chosen = source;
    chosen.report = report;
    page.Raw(FillPlaceholders(TemplateOf(source.templates, "GBQK.HTM"), FillPass::Current,
                              [&](int n) { return FigureText(chosen, n); }));
    return page.Finish();
}

std::string CompanyBriefPage(const ShownSecurity& security, const CompanyFigures& figures)
{
    HtmlPage page(Title(security, "公司简况"));
    if (!figures.company) {
        page.Paragraph("暂无公司简况。");
        return page.Finish();
    }
    const BaseData_Company& company = *figures.company;
    page.BeginTable({"项目", "内容"});
    // The rows hold views into the company record, not copies, and are written out before the
    // function returns.
    const std::pair<std::string_view, std::string_view> rows[] = {
        {"公司名称", company.name.view()},
        {"英文名称", company.englishName.view()},
        {"法定代表人", company.legalRepresentative.view()},
        {"注册地址", company.registeredAddress.view()},
        {"办公地址", company.officeAddress.view()},
        {"董事会秘书", company.secretary.view()},
        {"电话", company.telephone.view()},
        {"主营业务", company.mainBusiness.view()},
        {"所属行业", company.industry.view()},
    };
    for (const auto& [name, value] : rows)
        page.Row({name, EscapeHtml(value)});
    // This row stands apart from the loop because its cell is a link, with the address as both
    // target and label.
    page.Row({"公司网址", WebLink(company.webAddress.view(), company.webAddress.view())});
    page.EndTable();
    return page.Finish();
}

std::string TextPage(const ShownSecurity& security, const std::optional<std::string>& text, const TextSourceTabs& tabs)
{
    HtmlPage page(Title(security, "文本资料"));
    WriteSourceTabs(page, tabs);
    // Only an absent text means that it is still awaited; a text that is there but empty is shown
    // as an empty paragraph.
    if (!text) {
        page.Paragraph("正在向服务器请求文本资料……");
        return page.Finish();
    }
    page.Raw("<p class=\"txt\">" + TextToHtml(*text) + "</p>");
    return page.Finish();
}

std::string TextIndexPage(const ShownSecurity& security, std::span<const std::string> titles, int chosen,
                          const std::optional<std::string>& text, const TextSourceTabs& tabs, std::string_view heading)
{
    HtmlPage page(Title(security, heading));
    WriteSourceTabs(page, tabs);
    std::string links;
    // The links count the titles from 0, as chosen does. A chosen number outside the list marks
    // none of them.
    for (int n = 0; n < std::ssize(titles); ++n)
        links +=
            Format(n == chosen ? "<a class=\"on\" href=\"%s%d]\">%s</a>&nbsp; " : "<a href=\"%s%d]\">%s</a>&nbsp; ",
                   kTextItemLink, n, EscapeHtml(titles[n]));
    page.Raw("<p>" + links + "</p>");
    if (text)
        page.Raw("<p class=\"txt\">" + TextToHtml(*text) + "</p>");
    else
        page.Paragraph("正在向服务器请求文本资料……");
    return page.Finish();
}

namespace {

/// A link that turns to another line or page; one that leads nowhere is plain text.
std::string Turn(std::string_view link, int to, std::string_view name, bool live)
{
    // Only the live form uses the target number, so callers may pass one that is out of range
    // together with a false flag.
    return live ? Format("<a href=\"%s%d]\">%s</a>", link, to, name) : std::string(name);
}

}  // namespace

// Writes one screenful of a longer list together with its navigation and the chosen item's text.
// The line numbers in arguments and links count from 0, while those shown to the user count from
// 1.
std::string InfoListPage(const ShownSecurity& security, std::span<const InfoLine> lines, int first, int current,
                         std::string_view html, const TextSourceTabs& tabs, const InfoListOptions& options)
{
    HtmlPage page(Title(security, options.heading));
    WriteSourceTabs(page, tabs);
    const int count = static_cast<int>(lines.size());
    // The inner maximum keeps the upper bound at 0 for an empty list; clamp needs a lower bound
    // that is not above the upper one.
    first = std::clamp(first, 0, std::max(count - 1, 0));
    const int end = std::min(first + kInfoLinesPerPage, count);
    // A current number outside the list, such as -1, means that no item is open: its text and the
    // steps between items are left out. The item's own writer indexes the lines with it and is
    // called only under this condition.
    const bool shown = current >= 0 && current < count;
    const auto writeLines = [&] {
        page.BeginTable({Figure("序 号"), "日 期", "标 题", "门 类", "分 类"});
        for (int line = first; line < end; ++line) {
            const InfoLine& info = lines[line];
            page.Row({Format("%d", line + 1), DateText(info.date),
                      Format(line == current ? "<a class=\"on\" href=\"%s%d]\">%s</a>" : "<a href=\"%s%d]\">%s</a>",
                             kTextItemLink, line, EscapeHtml(info.title)),
                      EscapeHtml(info.column), EscapeHtml(info.category)});
        }
        page.EndTable();
    };
    const auto writeItem = [&] {
        page.Heading(Format("%d) %d %s", current + 1, lines[current].date, lines[current].title));
        page.Raw(Format("<p class=\"txt\">%s</p>", html));
    };
    const std::string back = options.backTo != 0 ? Format("<a href=\"%s%d]\">...返回...</a>&nbsp;&nbsp;&nbsp;&nbsp;",
                                                          kBackToListLink, options.backTo)
                                                 : std::string();
    // Under a list of every item the page steps from one item to the next.
    const std::string steps =
        options.underList && shown
            ? Format("%s|%s&nbsp;&nbsp;&nbsp;&nbsp;", Turn(kShowItemLink, current - 1, "上一条", current > 0),
                     Turn(kShowItemLink, current + 1, "下一条", current + 1 < count))
            : std::string();
    const std::string navigation =
        Format("<p>%s共%d条记录&nbsp;&nbsp;&nbsp;&nbsp;%s%s|%s|%s|%s</p>", back, count, steps,
               Turn(kFirstPageLink, 0, "首页", count > 0),
               Turn(kPageUpLink, std::max(first - kInfoLinesPerPage, 0), "上页", first > 0),
               Turn(kPageDownLink, end, "下页", end < count),
               Turn(kLastPageLink, std::max(count - kInfoLinesPerPage, 0), "尾页", count > kInfoLinesPerPage));
    // Under a list the text comes first, where the eye is; alone, the page is the list.
    if (options.underList) {
        page.Raw(navigation);
        if (shown)
            writeItem();
        writeLines();
    } else {
        writeLines();
        page.Raw(navigation);
        if (shown)
            writeItem();
    }
    return page.Finish();
}

std::string CompanyDocumentsPage(const ShownSecurity& security, std::span<const std::string> titles, int chosen,
                                 const std::optional<std::string>& text)
{
    constexpr std::string_view kHeading = "公司文档";
    if (titles.empty())
        return EmptyPage(security, kHeading, "本公司暂无文档。");
    // The empty tabs make WriteSourceTabs write nothing, since documents have no choice of
    // sources.
    return TextIndexPage(security, titles, chosen, text, {}, kHeading);
}

// The links carry the line's place in this very list, so whoever follows one has to look it up in
// the same order.
std::string KindListPage(const ShownSecurity& security, std::string_view kind, std::span<const InfoLine> lines)
{
    HtmlPage page(Title(security, kind));
    page.BeginTable({Figure("序 号"), "日 期", "标 题"});
    for (int line = 0; line < std::ssize(lines); ++line)
        page.Row({Format("%4d", line + 1), DateText(lines[line].date),
                  Format("<a href=\"%s%d]\">%s</a>", kTextItemLink, line, EscapeHtml(lines[line].title))});
    // An empty list still gets one row of dashes, so the table does not end at its heads.
    if (lines.empty())
        page.Row({"---", "------", ""});
    page.EndTable();
    return page.Finish();
}

// Both the code and the market must pass the file name check; one that fails is enough for false.
bool NamesFiles(const ShownSecurity& security)
{
    return IsSafeFileName(security.code) && IsSafeFileName(security.market);
}

std::string EmptyPage(const ShownSecurity& security, std::string_view section, std::string_view reason)
{
    HtmlPage page(Title(security, section));
    page.Paragraph(reason);
    return page.Finish();
}

}  // namespace tt::profile
