/*
 * Fills numbered placeholders in HTML templates with text from quotes, summaries, reports, company
 * and fund records. FillPlaceholders walks a template once for one kind of tag and calls back with
 * each number it finds; the functions that write a kind of page's text take such a number and
 * return what goes in its place. They keep no state between calls, so the caller passes the
 * records in each time. A missing record or an unknown number gives blanks or an empty text, not
 * an error, so a page can be filled from partial data. ReadTemplate goes to the disk, while
 * TemplateOf relies on the reader it is given.
 */
#include "info/companyprofile/Templates.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "info/companyprofile/Html.h"

namespace tt::profile {

namespace {

// The P stands before the colon, so a search for one tag never matches the other and each pass
// leaves the other's placeholders alone.
constexpr std::string_view kCurrentTag = "VFd:", kPreviousTag = "VFdP:";
constexpr std::string_view kBlank6 = "      ", kBlank3 = "   ", kBlank4 = "    ";
/// A template longer than this is cut: templates are small files.
constexpr std::size_t kLongestTemplate = 204800;
constexpr std::size_t kLongestReplacement = 255;

/// Placeholder numbers.
namespace Placeholder {
// YearsListed and FirstDividendDate are both 10000 without a clash: FigureText reads the first and
// DividendText the second. A number has a meaning only together with the function that answers it.
enum : int {
    FirstSummary = 500,
    FirstReport = 2000,
    LastReport = 2999,
    YearsListed = 10000,
    InstallationRoot = 10001,
    GrowthRate = 10002,
    QuarterIncome = 10003,
    EquityAndMinority = 10004,
    TitleColor = 90000,
    FieldColor = 90001,
    ContentColor = 90002,
    GridColor = 90003,
    Industry = 30,
    Regions = 31,
    Blocks = 32,
    FirstDividendDate = 10000,
};
}

std::string ColorText(COLORREF color)
{
    // A COLORREF holds red in its lowest byte, so the bytes are written from the lowest up: RGB(0,
    // 0, 139) is 0x8B0000 and becomes "00008B".
    return Format("%02X%02X%02X", color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF);
}

/// The digits of a number that is not negative, written plainly.
std::size_t DecimalLength(int n)
{
    std::size_t digits = 1;
    for (; n >= 10; n /= 10)
        ++digits;
    return digits;
}

/// A figure as a number; 0 for a text that is none.
double ValueOf(std::string_view text)
{
    return ParseDouble(Trim(text)).value_or(0);
}

/// Texts of the quote service go into the page as text, cut as the page's cells allow.
std::string Cell(std::string_view text)
{
    // The cut comes before the escaping, so it can't split an entity that the escaping writes; the
    // result may therefore be longer than 255 bytes.
    return EscapeHtml(text.substr(0, std::min(text.size(), kLongestReplacement)));
}

/// An item, or a blank where it is empty or a figure of 0.
std::string ItemOrBlank(const std::function<std::string(int)>& item, int n, std::string_view blank)
{
    const std::string text = item(n);
    const std::optional<double> number = ParseDouble(Trim(text));
    // A text such as "0.00" reads as 0 and turns blank, while one that is no number, such as "--",
    // is shown. Trimming serves the test only; the text keeps its own spaces.
    return Trim(text).empty() || (number && *number == 0) ? std::string(blank) : Cell(text);
}

/// A date as yyyymmdd, whatever separates its parts; 0 for none.
int DateValueOf(std::string_view text)
{
    std::string digits;
    std::ranges::copy_if(text, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    // Exactly eight digits are needed: "2010-03-15" gives 20100315, but "2010-3-5" has only six
    // and gives 0.
    return digits.size() == 8 ? static_cast<int>(ParseInt(digits).value_or(0)) : 0;
}

std::string DateText(int date, std::string_view format)
{
    // The format must take three integers, the year, month and day: 20140930 is split into 2014, 9
    // and 30. A date of 0 or less gives an empty text.
    return date > 0 ? Format(format, date / 10000, date / 100 % 100, date % 100) : std::string();
}

/// The company's text, as a link to its web address when it has one that may be followed.
std::string CompanyLink(const BaseData_Company& company, std::string_view text)
{
    const std::string address(Trim(company.webAddress.view()));
    return address.empty() ? EscapeHtml(text) : WebLink(address, text);
}

}  // namespace

std::string FillPlaceholders(std::string_view text, FillPass pass, const std::function<std::string(int n)>& replacement)
{
    const std::string_view tag = pass == FillPass::Current ? kCurrentTag : kPreviousTag;
    std::string page;
    page.reserve(text.size() + text.size() / 4);
    std::size_t from = 0;
    for (std::size_t found = text.find(tag); found != std::string_view::npos; found = text.find(tag, from)) {
        const std::size_t number = found + tag.size();
        std::size_t end = number;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
        // The tag is copied along with the text before it, so a tag without digits is already in
        // the page. Where digits follow, the resize below takes the tag off again.
        page.append(text.substr(from, number - from));
        from = number;
        if (end == number)
            continue;
        // The placeholder is as long as its number written plainly: "VFd:007" is 7 followed by "07".
        const int n = static_cast<int>(std::min<std::int64_t>(*ParseInt(text.substr(number, end - number)), INT32_MAX));
        page.resize(page.size() - tag.size());
        page.append(replacement(n));
        // The search goes on in the template behind the number, never in the replacement. A
        // 12-digit number is held at 2147483647, which uses up ten digits and leaves the last two
        // in the page as text.
        from = number + DecimalLength(n);
    }
    page.append(text.substr(from));
    return page;
}

std::optional<std::string> PageColorText(const PageColors& colors, int n)
{
    using namespace Placeholder;
    switch (n) {
    case TitleColor: return ColorText(colors.title);
    case FieldColor: return ColorText(colors.field);
    case ContentColor: return ColorText(colors.content);
    case GridColor: return ColorText(colors.grid);
    default: return std::nullopt;
    }
}

// The numbers are tested in rising ranges, so the order matters: below 500 the quote, below 2000
// the summary, up to 2999 the report, then the special numbers. Colours and the installation's
// root come first because they need no record and lie above those ranges.
std::string FigureText(const FigureSource& source, int n)
{
    using namespace Placeholder;
    if (std::optional<std::string> color = PageColorText(source.colors, n))
        return *color;
    if (n == InstallationRoot)
        return "..";
    // The stale mark follows whatever the quote's item gives, even an empty text.
    if (n < FirstSummary)
        return source.quote ? Cell(source.quoteItem(n)) + source.staleMark : std::string(kBlank6);
    if (n < FirstReport && n % 100 == 0 && n >= 1000) {
        // The names of the summaries' groups, from the fourth on.
        const std::size_t grade = static_cast<std::size_t>(n / 100 % 10 + 3);
        return source.summary && grade < source.gradeNames.size() ? Cell(source.gradeNames[grade])
                                                                  : std::string(kBlank6);
    }
    if (n < FirstReport)
        return source.summary ? ItemOrBlank(source.summaryItem, n, kBlank3) : std::string(kBlank6);
    // This dereferences the report, so each use below stands behind a test that there is one.
    const auto reportItem = [&](int item) { return source.reportItem(*source.report, item); };
    if (n <= LastReport)
        return source.report ? ItemOrBlank(reportItem, n, kBlank4) : std::string(kBlank6);
    switch (n) {
    case YearsListed: {
        if (!source.summary)
            return std::string(kBlank6);
        // A security that has not ended trading counts to today.
        const int listed = DateValueOf(source.summaryItem(Field::ListingDate));
        const int ended = DateValueOf(source.summaryItem(Field::EndDate));
        // Only the calendar years are subtracted: listed on 20101215 and counted to 20140105 gives
        // 2014 - 2010, shown as " 4年". Without a listing date the cell is blank.
        return listed > 0 ? Format("%2d年", (ended > 0 ? ended : Clock::Today()) / 10000 - listed / 10000)
                          : std::string(kBlank6);
    }
    case QuarterIncome:
    case EquityAndMinority: {
        if (!source.report)
            return std::string(kBlank6);
        const auto [first, second] = n == QuarterIncome ? std::pair{2102, 2103} : std::pair{2078, 2073};
        // An item that can't be read counts as 0, so one present part is still shown: 120.4 and a
        // missing second part give "120". A sum of 0 shows as blanks.
        const double sum = ValueOf(reportItem(first)) + ValueOf(reportItem(second));
        return sum == 0 ? std::string(kBlank3) : Format("%.0f", sum);
    }
    default: return std::string(kBlank6);
    }
}

std::string CompanyText(const ShownSecurity& security, const std::optional<BaseData_Company>& company,
                        const FigureSource& source, int n)
{
    if (std::optional<std::string> color = PageColorText(source.colors, n))
        return *color;
    constexpr int kLastCompanyField = 24, kFirstRelated = 17;
    const SecurityClasses& classes = source.classes;
    switch (n) {
    case Placeholder::Industry:
        return classes.industry.empty() ? std::string()
                                        : EscapeHtml(Format("(%s)%s", classes.industryCode, classes.industry));
    case Placeholder::Regions: {
        std::string names;
        for (const std::string& region : classes.regions)
            names += EscapeHtml(region);
        return names;
    }
    case Placeholder::Blocks: {
        std::string names;
        for (const std::string& block : classes.blocks)
            names += EscapeHtml(block) + "&nbsp;";
        return names;
    }
    default: break;
    }
    // Without a company record these numbers fall through to the tests below, which don't need
    // one.
    if (company && n >= 1 && n <= kLastCompanyField) {
        const BaseData_Company& c = *company;
        switch (n) {
        case 1: return EscapeHtml(c.companyCode.view());
        case 2: return CompanyLink(c, c.name.view());
        case 3: return CompanyLink(c, c.englishName.view());
        case 4: return EscapeHtml(c.registeredAddress.view());
        case 5: return EscapeHtml(c.officeAddress.view());
        case 6:
            return Trim(c.webAddress.view()).empty() ? std::string(kBlank6)
                                                     : WebLink(Trim(c.webAddress.view()), Trim(c.webAddress.view()));
        case 7: return EscapeHtml(c.email.view());
        case 8: return EscapeHtml(c.postCode.view());
        case 9: return EscapeHtml(c.telephone.view());
        case 10: return EscapeHtml(c.fax.view());
        case 11: return EscapeHtml(c.secretary.view());
        case 12: return EscapeHtml(c.auditor.view());
        case 13: return EscapeHtml(c.industry.view());
        case 14: return EscapeHtml(c.mainBusiness.view());
        case 15: return DateText(c.date, "%04d/%02d/%02d");
        case 16: return EscapeHtml(c.legalRepresentative.view());
        default: break;
        }
        // The related securities begin at 17, so 17 reads securities[0] and 18 reads
        // securities[1]. An entry without a code gives blanks instead of a link that leads
        // nowhere, and a number behind the array gives an empty text.
        if (n < kFirstRelated + std::ssize(c.securities)) {
            const CompanySecurity& related = c.securities[n - kFirstRelated];
            if (related.code.empty())
                return std::string(kBlank6);
            return Format("<a href=\"app:hcode[%s:%s]\">%s</a>",
                          EscapeHtml(std::string_view(related.market.data(), related.market.size())),
                          EscapeHtml(related.code.view()), EscapeHtml(related.name.view()));
        }
        return {};
    }
    if (n == Field::CompanyName) {
        // Without a company record the security's own name is used, escaped but not linked.
        const std::string name = company ? std::string(company->name.view()) : security.name;
        return company ? CompanyLink(*company, name) : EscapeHtml(name);
    }
    if (n >= Placeholder::FirstSummary && n < 1000)
        return source.summary ? ItemOrBlank(source.summaryItem, n, kBlank3) : std::string(kBlank6);
    return {};
}

std::string DividendText(std::span<const BaseData_FP> newestFirst, int n)
{
    // The remainder gives the row for both kinds of number: 3 is the plan of newestFirst[3] and
    // 10003 its date. The caller must pass the events already sorted.
    const auto row = static_cast<std::size_t>(n % Placeholder::FirstDividendDate);
    if (row >= newestFirst.size())
        return std::string(kBlank6);
    const BaseData_FP& event = newestFirst[row];
    return n >= Placeholder::FirstDividendDate ? DateText(event.date, "%04d.%02d.%02d")
                                               : " " + EscapeHtml(event.plan.view());
}

std::string InfoItemText(std::span<const InfoLine> items, int n, int today)
{
    constexpr int kFirstCategory = 100, kFirstColumn = 200, kFirstDate = 10000;
    // As long as the item's own fields hold, whatever source gave a longer text.
    constexpr std::size_t kLongestTitle = 63, kLongestClass = 18;
    // All four kinds of number lead to one item: 5, 105, 205 and 10005 all give item 5. The
    // highest range is tested first, as a date's number is also above the lower limits.
    const int item = n >= kFirstDate ? n - kFirstDate : n >= kFirstColumn ? n - kFirstColumn : n % kFirstCategory;
    if (n == 0 && items.empty())
        return "没有相关记录...";
    if (item < 0 || item >= std::ssize(items))
        return std::string(kBlank6);
    const InfoLine& line = items[item];
    const bool ahead = line.date > today;
    // With today at 20140930, an item of 20141001 shows "2014.10.01 *", and its category is left
    // blank.
    if (n >= kFirstDate)
        return DateText(line.date, "%04d.%02d.%02d") + (ahead ? " *" : "");
    if (n >= kFirstColumn)
        return EscapeHtml(CutText(line.column, kLongestClass));
    if (n >= kFirstCategory)
        return ahead ? "    " : EscapeHtml(CutText(line.category, kLongestClass));
    // The link carries the item's place in the list and not an id, so it holds only as long as the
    // list keeps its order.
    return Format("<A href=\"%s%d]\">%s</A>  <br>", kTextItemLink, item,
                  EscapeHtml(CutText(line.title, kLongestTitle)));
}

std::string FundText(const FundProfileRecord* fund, const FundCompanyRecord* company, const PageColors& colors, int n)
{
    if (std::optional<std::string> color = PageColorText(colors, n))
        return *color;
    if (n == Placeholder::InstallationRoot)
        return "..";
    if (!fund)
        return std::string(kBlank6);
    // A field of nothing but spaces counts as empty and gives blanks, so the cell keeps its width.
    const auto text = [](const auto& fixed) {
        return Trim(fixed.view()).empty() ? std::string(kBlank6) : Cell(fixed.view());
    };
    switch (n) {
    case 1:
        // The full name is shown only as the way to the company's site.
        return company ? WebLink(Trim(company->website.view()), fund->fullName.view()) : std::string(kBlank6);
    case 2: return fund->founded > 0 ? DateText(fund->founded, "%04d-%02d-%02d") : std::string(kBlank6);
    case 3: return text(fund->tradingCode);
    case 4: return text(fund->text);
    case 5: return text(fund->type);
    case 6: return text(fund->style);
    case 7: return text(fund->feature);
    case 8: return company ? text(company->name) : std::string(kBlank6);
    case 9: return text(fund->custodian);
    case 10: return text(fund->sponsor);
    default: return std::string(kBlank6);
    }
}

std::string FundValueText(std::span<const FundValueRecord> values, const PageColors& colors, int n)
{
    if (std::optional<std::string> color = PageColorText(colors, n))
        return *color;
    constexpr int kColumns = 100;
    constexpr double kHundredMillion = 1e8;
    // The rows count from 0: 203 is row 2, column 3, and 11 is the net value of row 0. A column of
    // 0 falls to the default and gives blanks.
    const int row = n / kColumns;
    if (row >= std::ssize(values))
        return std::string(kBlank6);
    const FundValueRecord& value = values[row];
    // An amount of 150000000 becomes "1.5000亿"; an amount of exactly 0 gives blanks.
    const auto inHundredMillions = [](double figure, const char* format = "%.4f亿") {
        return figure == 0 ? std::string(kBlank6) : Format(format, figure / kHundredMillion);
    };
    switch (n % kColumns) {
    case 1: return value.date > 0 ? DateText(value.date, "%04d-%02d-%02d") : std::string(kBlank6);
    case 2: return value.shares != 0 ? Format("%.4f元", value.netValue / value.shares) : std::string(kBlank6);
    case 3: return inHundredMillions(value.shares);
    case 4: {
        // A net value of 0 would divide by zero, so the ratio is then 0 and shows as blanks.
        // Stocks of 60 in a net value of 80 give "75.0000%".
        const double ratio = value.netValue != 0 ? value.stockValue / value.netValue : 0;
        return ratio != 0 ? Format("%.4f%%", ratio * 100) : std::string(kBlank6);
    }
    case 5: return inHundredMillions(value.subscribed - value.redeemed, "%.6f亿");
    case 6: return inHundredMillions(value.stockValue);
    case 7: return inHundredMillions(value.subscribed);
    case 8: return inHundredMillions(value.redeemed);
    case 9: return inHundredMillions(value.stockBought);
    case 10: return inHundredMillions(value.stockSold);
    case 11: return inHundredMillions(value.netValue);
    default: return std::string(kBlank6);
    }
}

const BaseData_BB* PreviousAnnualReport(std::span<const BaseData_BB> reports, const BaseData_BB& report)
{
    constexpr int kYearEnd = 1231;
    // Any report date leads to the last day of the year before: 20140930 less 10000 is 20130930,
    // cut to 20130000, plus 1231 is 20131231. An annual report itself, 20141231, also takes
    // 20131231.
    const int wanted = (report.date - 10000) / 10000 * 10000 + kYearEnd;
    const auto found = std::ranges::find(reports, wanted, &BaseData_BB::date);
    // The pointer leads into the caller's reports and holds only as long as they do.
    return found != reports.end() ? &*found : nullptr;
}

std::string ReadTemplate(std::string_view name)
{
    // A name that is refused, a path that can't be resolved, a missing file and a failed read all
    // end at the browser's own template.
    if (IsSafeFileName(name)) {
        if (const auto path = ResolvePath(Format("vqconfig\\basehtm\\%s", name)); path && FileExists(*path)) {
            if (Result<Bytes> content = ReadFileRange(*path, 0, kLongestTemplate))
                return std::string(content->begin(), content->end());
        }
    }
    return std::string(BuiltInTemplate(name));
}

std::string TemplateOf(const PageTemplates& templates, std::string_view name)
{
    // No disk is read here: without a reader the built-in template is used, and with one its
    // answer is taken as it is, even when empty.
    return templates ? templates(name) : std::string(BuiltInTemplate(name));
}

}  // namespace tt::profile
