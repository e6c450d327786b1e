/*
 * Builds the HTML of a fund's summary, its profile and its fund company, and decides which funds a
 * filter lets through. Each page function fills an HtmlPage of its own and returns what Finish
 * gives, so the pages share no state and can be built in any order. The profile and company pages
 * lay out record fields as tables. The summary instead runs four templates through
 * FillPlaceholders, each with a callback that supplies the text for a placeholder number.
 */
#include "info/companyprofile/FundPages.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "base/Text.h"
#include "info/companyprofile/Holders.h"
#include "info/companyprofile/Html.h"
#include "info/companyprofile/Templates.h"

#include <algorithm>
#include <set>

namespace tt::profile {

namespace {

std::string Title(const ShownSecurity& fund, std::string_view section)
{
    return Format("%s(%s) %s", fund.name, fund.code, section);
}

// Escapes the field's text, so that a character such as < or & in the data does not turn into
// markup.
std::string Text(const auto& fixed)
{
    return EscapeHtml(fixed.view());
}

void NoFigures(HtmlPage& page)
{
    page.Paragraph("本栏目暂无资料。");
}

/// The profile as a table of names and values.
void ProfileTable(HtmlPage& page, const FundProfileRecord& fund, const FundCompanyRecord* company)
{
    page.BeginTable({"项目", "内容"});
    const auto row = [&](std::string_view name, std::string value) { page.Row({name, value}); };
    row("品种简称", Text(fund.name));
    row("品种全称", Text(fund.fullName));
    row("证券代码", Text(fund.tradingCode));
    row("系统代码", Text(fund.systemCode));
    row("基金类型", Text(fund.type));
    row("基金分类", Text(fund.style));
    row("特性", Text(fund.feature));
    row("成立日期", DateText(fund.founded));
    // Shown in units of a hundred million: 250000000 shares give "2.5000". The cast comes before
    // the division to keep the fraction.
    row("首募份额(亿)", Format("%.4f", static_cast<double>(fund.firstShares) / 1e8));
    row("发起人", Text(fund.sponsor));
    // Without a company the row stays, with an empty value.
    row("基金管理人", company ? Text(company->name) : "");
    row("基金经理", Text(fund.manager));
    row("托管人", Text(fund.custodian));
    row("投资目标", Text(fund.investmentGoal));
    page.EndTable();
}

}  // namespace

// The result points into the caller's storage and holds as long as that is unchanged. If two
// companies share a code, the first is taken.
const FundCompanyRecord* CompanyOf(std::span<const FundCompanyRecord> companies, const FundProfileRecord& fund)
{
    const auto found = std::ranges::find(companies, fund.companyCode.view(),
                                         [](const FundCompanyRecord& company) { return company.code.view(); });
    return found == companies.end() ? nullptr : &*found;
}

std::string FundSummaryPage(const ShownSecurity& fund, const FundFigures& figures, const FundSummaryParts& parts)
{
    HtmlPage page(Title(fund, "最新摘要"));
    // A missing profile does not end the page: the notice is added and the templates are still
    // filled, with null for both the profile and the company.
    const FundProfileRecord* profile = figures.profile ? &*figures.profile : nullptr;
    if (!profile)
        page.Paragraph("暂无基金资料，正在向服务器请求。");
    const FundCompanyRecord* company = profile ? CompanyOf(figures.companies, *profile) : nullptr;
    page.Raw(FillPlaceholders(TemplateOf(parts.templates, "FUNDZY0.HTM"), FillPass::Current,
                              [&](int n) { return FundText(profile, company, parts.colors, n); }));
    // The templates' first row is the newest report.
    std::vector<FundValueRecord> newestFirst = figures.values;
    // The values come in any order, so a copy is sorted; reports of the same date keep their order
    // among themselves.
    std::ranges::stable_sort(newestFirst, std::greater{}, &FundValueRecord::date);
    page.Raw(FillPlaceholders(TemplateOf(parts.templates, "FUNDZY1.HTM"), FillPass::Current,
                              [&](int n) { return FundValueText(newestFirst, parts.colors, n); }));
    // The day is taken once, so every item is compared with the same one.
    page.Raw(FillPlaceholders(TemplateOf(parts.templates, "FUNDZY2.HTM"), FillPass::Current,
                              [&, today = Clock::Today()](int n) { return InfoItemText(parts.items, n, today); }));
    // The distributions come oldest first; the reversed copy puts the newest first for the
    // template's numbering.
    const std::vector<BaseData_FP> dividends(parts.dividends.rbegin(), parts.dividends.rend());
    page.Raw(FillPlaceholders(TemplateOf(parts.templates, "FUNDZY3.HTM"), FillPass::Current,
                              [&](int n) { return DividendText(dividends, n); }));
    return page.Finish();
}

std::string FundProfilePage(const ShownSecurity& fund, const FundFigures& figures)
{
    HtmlPage page(Title(fund, "品种简况"));
    // The dereferences below rely on this return.
    if (!figures.profile) {
        NoFigures(page);
        return page.Finish();
    }
    ProfileTable(page, *figures.profile, CompanyOf(figures.companies, *figures.profile));
    return page.Finish();
}

bool FundFilter::Matches(const FundProfileRecord& fund) const
{
    const auto matches = [](const std::string& wanted, std::string_view text) {
        return wanted.empty() || wanted == text;
    };
    // A system class with no members lets no fund through; without a class the member list is not
    // looked at.
    if (systemClass && std::ranges::find(members, fund.tradingCode.view()) == members.end())
        return false;
    // All five must hold, each by exact comparison. With just `type` set, the other four are empty
    // and pass.
    return matches(company, fund.companyCode.view()) && matches(custodian, fund.custodian.view()) &&
           matches(type, fund.type.view()) && matches(style, fund.style.view()) &&
           matches(feature, fund.feature.view());
}

std::string FundCompanyPage(const FundFigures& figures, const FundCompanyRecord& company)
{
    HtmlPage page(std::string(company.name.view()));
    page.BeginTable({"公司代码", "法人代表", "总经理", "网站", "办公地址", "电话", "传真"});
    page.Row({Text(company.code), Text(company.legalPerson), Text(company.generalManager),
              WebLink(company.website.view(), company.website.view()), Text(company.officeAddress),
              Text(company.telephone), Text(company.fax)});
    page.EndTable();
    page.Heading("旗下基金");
    page.BeginTable({"证券代码", "品种简称", "基金类型", "基金分类", "成立日期"});
    // Funds are tied to the company by its code, in the order of `figures.funds`; a company with
    // none gets the column heads alone.
    for (const FundProfileRecord& fund : figures.funds)
        if (fund.companyCode.view() == company.code.view())
            page.Row(
                {Text(fund.tradingCode), Text(fund.name), Text(fund.type), Text(fund.style), DateText(fund.founded)});
    page.EndTable();
    return page.Finish();
}

}  // namespace tt::profile
