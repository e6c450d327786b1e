#include "info/companyprofile/Pages.h"

#include "base/Format.h"
#include "info/companyprofile/Holders.h"
#include "info/companyprofile/Html.h"
#include "info/companyprofile/Sections.h"

#include <algorithm>

namespace tt::profile {

namespace {

constexpr std::size_t kStatementPeriods = 6;
constexpr double kTenThousand = 10000;

std::string Title(const ShownSecurity& security, std::string_view section)
{
    return Format("%s(%s) %s", security.name, security.code, section);
}

std::string Money(double tenThousands)
{
    return Format("%.2f", tenThousands);
}

std::string DateText(int date)
{
    return date > 0 ? Format("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100) : "--";
}

/// The newest report on or before a date, else null.
const BaseData_BB* ReportAt(const std::vector<BaseData_BB>& reports, int date)
{
    const auto found = std::ranges::find_if(reports | std::views::reverse,
                                            [&](const BaseData_BB& report) { return report.date <= date; });
    return found == std::ranges::end(reports | std::views::reverse) ? nullptr : &*found;
}

double SharesAt(const std::vector<BaseData_BB>& reports, int date)
{
    const BaseData_BB* report = ReportAt(reports, date);
    return report ? report->items[ReportItem::TotalShares] * kTenThousand : 0;
}

/// A statement's rows: a name and the report item that holds it, in ten thousand yuan.
struct StatementRow {
    std::string_view name;
    int item;
};

constexpr StatementRow kIncomeRows[] = {
    {"主营业务收入(万元)", ReportItem::MainIncome},
    {"主营业务利润(万元)", ReportItem::MainProfit},
    {"净利润(万元)", ReportItem::NetProfit},
};
constexpr StatementRow kBalanceRows[] = {
    {"总资产(万元)", ReportItem::TotalAssets},
    {"股东权益(万元)", ReportItem::Equity},
};
constexpr StatementRow kCashFlowRows[] = {
    {"经营活动现金流量净额(万元)", ReportItem::OperatingCashFlow},
};

void StatementTable(HtmlPage& page, const std::vector<BaseData_BB>& reports, std::span<const StatementRow> rows)
{
    const auto shown = reports | std::views::reverse | std::views::take(kStatementPeriods);
    page.Raw("<table><tr><th>报告期</th>");
    for (const BaseData_BB& report : shown)
        page.Raw("<th>" + DateText(report.date) + "</th>");
    page.Raw("</tr>");
    for (const StatementRow& row : rows) {
        page.Raw("<tr><td>" + EscapeHtml(row.name) + "</td>");
        for (const BaseData_BB& report : shown)
            page.Raw("<td class=\"n\">" + Money(report.items[row.item]) + "</td>");
        page.Raw("</tr>");
    }
    page.Raw("</table>");
}

}  // namespace

std::string SummaryPage(const ShownSecurity& security, const CompanyFigures& figures)
{
    HtmlPage page(Title(security, "最新摘要"));
    if (figures.company) {
        page.Heading("公司");
        page.Paragraph(Format("%s  所属行业：%s", figures.company->name.view(), figures.company->industry.view()));
    }
    if (!figures.reports.empty()) {
        const BaseData_BB& last = figures.reports.back();
        page.Heading(Format("最新报告期：%s", DateText(last.date)));
        page.BeginTable({"项目", "数值"});
        page.Row({"每股收益(元)", Format("%.3f", last.items[ReportItem::EarningsPerShare])});
        page.Row({"每股净资产(元)", Format("%.3f", last.items[ReportItem::NetAssetsPerShare])});
        page.Row({"净资产收益率(%)", Format("%.2f", last.items[ReportItem::ReturnOnEquity])});
        page.Row({"主营业务收入(万元)", Money(last.items[ReportItem::MainIncome])});
        page.Row({"净利润(万元)", Money(last.items[ReportItem::NetProfit])});
        page.Row({"总股本(万股)", Money(last.items[ReportItem::TotalShares])});
        page.Row({"流通股本(万股)", Money(last.items[ReportItem::CirculatingShares])});
        if (figures.lastPrice > 0 && last.items[ReportItem::EarningsPerShare] != 0)
            page.Row({"最新价(元)", Format("%.2f", figures.lastPrice)});
        page.EndTable();
    }
    const std::vector<int> dates = HolderDates(figures.holders);
    if (!dates.empty()) {
        const HolderTable table = HoldersAt(figures.holders, dates.front(), SharesAt(figures.reports, dates.front()));
        if (!table.lines.empty())
            page.Paragraph(Format("第一大股东：%s，持股%s股", table.lines.front().name,
                                  WithThousands(table.lines.front().shares)));
    }
    if (figures.reports.empty() && !figures.company)
        page.Paragraph("本证券暂无公司资料。");
    return page.Finish();
}

std::string HoldersPage(const ShownSecurity& security, const CompanyFigures& figures, int date)
{
    HtmlPage page(Title(security, "十大股东"));
    const std::vector<int> dates = HolderDates(figures.holders);
    if (dates.empty()) {
        page.Paragraph("暂无股东资料，正在向服务器请求。");
        return page.Finish();
    }
    if (std::ranges::find(dates, date) == dates.end())
        date = dates.front();
    std::string choice = "报告日期：";
    for (const int each : dates)
        choice += each == date ? Format("<b>[%s]</b> ", DateText(each))
                               : Format("<a href=\"%s%d]\">%s</a> ", kDateLink, each, DateText(each));
    page.Raw("<p>" + choice + "</p>");

    const auto list = [&](int at, bool withMoves) {
        const HolderTable table = HoldersAt(figures.holders, at, SharesAt(figures.reports, at));
        page.BeginTable({"名次", "股东名称", "持股数量(股)", "冻结数量", "占总股本", "股份性质", "增减(股)", "变动"});
        for (const HolderLine& line : table.lines) {
            const std::string link =
                Format("<a href=\"%s%s]\">%s</a>", kHolderLink, EscapeHtml(line.name), EscapeHtml(line.name));
            page.Row({Format("%d", line.rank), link, WithThousands(line.shares),
                      line.frozenShares != 0 ? WithThousands(line.frozenShares) : "",
                      line.ratio >= 5e-8 ? Format("%.3f%%", line.ratio) : "", EscapeHtml(line.shareKind),
                      withMoves && line.move != "新进" ? WithThousands(line.shareChange) : "",
                      withMoves ? EscapeHtml(line.move) : ""});
        }
        page.Row({"", "持股合计:", WithThousands(table.totalShares),
                  table.totalFrozen != 0 ? WithThousands(table.totalFrozen) : "",
                  table.totalRatio >= 5e-8 ? Format("%.3f%%", table.totalRatio) : "", "", "", ""},
                 true);
        page.EndTable();
    };
    page.Heading(Format("%s 十大股东", DateText(date)));
    list(date, true);
    const auto older = std::ranges::find(dates, date) + 1;
    if (older != dates.end()) {
        page.Heading(Format("上期（%s）十大股东", DateText(*older)));
        list(*older, false);
    }
    page.Paragraph("点击股东名称查看其历次持股。");
    return page.Finish();
}

std::string HolderHistoryPage(const ShownSecurity& security, const CompanyFigures& figures, std::string_view name)
{
    HtmlPage page(Title(security, "股东持股历史"));
    page.Heading(std::string(name));
    page.Raw(Format("<p><a href=\"%s%s]\">搜索其它持仓</a></p>", kSearchLink, EscapeHtml(name)));
    page.BeginTable({"报告日期", "名次", "持股数量(股)", "占总股本"});
    for (const HoldingOfHolder& holding : HistoryOf(figures.holders, name)) {
        const double shares = SharesAt(figures.reports, holding.date);
        page.Row({DateText(holding.date), Format("%d", holding.rank), WithThousands(holding.shares),
                  shares > 0 ? Format("%.3f%%", 100 * holding.shares / shares) : ""});
    }
    page.EndTable();
    page.Raw(Format("<p><a href=\"%s%d]\">返回十大股东</a></p>", kDateLink, 0));
    return page.Finish();
}

std::string DividendsPage(const ShownSecurity& security, const CompanyFigures& figures)
{
    HtmlPage page(Title(security, "分配和变更"));
    if (figures.dividends.empty()) {
        page.Paragraph("上市以来没有分配和股本变更的记录。");
        return page.Finish();
    }
    page.BeginTable({"除权除息日", "股权登记日", "方案", "变更后总股本(万股)", "变更后流通股(万股)"});
    for (const BaseData_FP& event : figures.dividends | std::views::reverse)
        page.Row({DateText(event.date), DateText(event.recordDate), EscapeHtml(event.plan.view()),
                  event.totalShares > 0 ? Money(event.totalShares) : "",
                  event.circulatingShares > 0 ? Money(event.circulatingShares) : ""});
    page.EndTable();
    return page.Finish();
}

std::string StatementPage(const ShownSecurity& security, const CompanyFigures& figures, int section)
{
    struct Statement {
        int section;
        std::string_view name;
        std::span<const StatementRow> rows;
    };
    const Statement statements[] = {
        {351, "利润表", kIncomeRows}, {352, "资产负债表", kBalanceRows}, {353, "现金流量表", kCashFlowRows}};
    HtmlPage page(Title(security, "财务报表"));
    for (const Statement& statement : statements) {
        if (section != statement.section && section != 350)
            continue;
        page.Heading(statement.name);
        if (figures.reports.empty())
            page.Paragraph("暂无报告。");
        else
            StatementTable(page, figures.reports, statement.rows);
    }
    return page.Finish();
}

std::string ShareCapitalPage(const ShownSecurity& security, const CompanyFigures& figures)
{
    HtmlPage page(Title(security, "股本结构"));
    page.BeginTable({"报告期", "总股本(万股)", "流通股本(万股)", "流通比例"});
    for (const BaseData_BB& report : figures.reports | std::views::reverse | std::views::take(kStatementPeriods)) {
        const double total = report.items[ReportItem::TotalShares];
        const double circulating = report.items[ReportItem::CirculatingShares];
        page.Row({DateText(report.date), Money(total), Money(circulating),
                  total > 0 ? Format("%.2f%%", 100 * circulating / total) : ""});
    }
    page.EndTable();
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
    page.Row({"公司网址", WebLink(company.webAddress.view(), company.webAddress.view())});
    page.EndTable();
    return page.Finish();
}

std::string TextPage(const ShownSecurity& security, const std::optional<std::string>& text)
{
    HtmlPage page(Title(security, "文本资料"));
    if (!text) {
        page.Paragraph("正在向服务器请求文本资料……");
        return page.Finish();
    }
    page.Raw("<p>" + TextToHtml(*text) + "</p>");
    return page.Finish();
}

std::string EmptyPage(const ShownSecurity& security, std::string_view section, std::string_view reason)
{
    HtmlPage page(Title(security, section));
    page.Paragraph(reason);
    return page.Finish();
}

}  // namespace tt::profile
