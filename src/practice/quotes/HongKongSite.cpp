/*
 * Answers an address of the site with a finished HTML page, or with nothing when the address or
 * its company does not fit. Control runs one way: `HongKongSitePage` has `ReadAddress` turn the
 * address into a page number, a language and a code, looks the code up in the market, and hands
 * all of it to `WritePage`. That gathers the figures and picks the tables by page number, while a
 * `PageWriter` collects the HTML in one string from its constructor to `Finish`. The page number
 * is an index into `kPages`, so the order of that table, the loop in `ReadAddress` and the cases
 * in `WritePage` belong together.
 */
#include "practice/quotes/HongKongSite.h"

#include "base/Chinese.h"
#include "base/Format.h"
#include "base/Text.h"
#include "practice/market/Company.h"

#include <algorithm>

namespace tt::practice {

namespace {

enum class Language { Simplified, Traditional, English };

/// A text of a page in both of the site's scripts; the traditional one is made from the simplified.
struct Words {
    // Both members are views, so the strings behind them must outlive the `Words`; literals do,
    // and so do a company's own names while a page is written.
    std::string_view chinese;
    std::string_view english;
};

/// The pages of a company, in the order of the site's tabs: the folder and the name of each page's address.
struct PageKind {
    Words title;
    std::string_view folder;
    std::string_view prefix;
};
// A row's position is its page number, which `WritePage` switches on, so a row that moves needs
// its case moved too. Five pages share the folder "cd" and are told apart by prefix, so no prefix
// there may begin another one.
constexpr PageKind kPages[] = {
    {{"公司精要", "Summary"}, "sum", "su"},
    {{"最新业绩", "Latest Result"}, "lr", "lr"},
    {{"基本数据", "Market Data"}, "md", "ma"},
    {{"公司概况", "Profile"}, "cd", "cp"},
    {{"公司资料", "Information"}, "cd", "sh"},
    {{"损益表", "Profit"}, "cd", "pla"},
    {{"资产负债表", "Balance"}, "cd", "bal"},
    {{"财务比率", "Financial Ratios"}, "cd", "fr"},
    {{"现金流量表", "Cash Flow"}, "cf", "cf"},
    {{"派息(其他权益)", "Entitlements"}, "dh", "dh"},
    {{"ＩＰＯ概要", "IPO Summary"}, "ipo", "getreport"},
};
// The numbers of the last two rows. `kDistributions` also ends the search in `ReadAddress`, so
// pages found by file name must stand before it.
constexpr int kDistributions = 9, kIpo = 10;
/// How many of the newest reports the statements show side by side.
constexpr std::size_t kReportColumns = 4;
constexpr double kMillion = 1e6;

/// What an address asks for.
struct Asked {
    // An index into `kPages`; `ReadAddress` sets it before it returns an `Asked`.
    int kind = -1;
    Language language = Language::Simplified;
    // Taken from the address as it stands; its length and existence are checked in
    // `HongKongSitePage`.
    std::string code;
};

// Gives the value of the first pair whose key matches exactly, case included. From
// "language=E&stockcode=00005" the key "stockcode" gives "00005". A missing key and an empty value
// look the same to the caller: both give an empty string.
std::string QueryValue(std::string_view query, std::string_view key)
{
    for (const std::string_view pair : Split(query, "&")) {
        const std::size_t equals = pair.find('=');
        if (equals != std::string_view::npos && pair.substr(0, equals) == key)
            return std::string(pair.substr(equals + 1));
    }
    return {};
}

// The path decides the page and, on the "quorvanexa" side, the language too.
// "/quorvanexasim/product/sum/chi/su00005.php" gives page 0, simplified, code "00005". The checks
// count the parts from the site's name, so the leading slash must not yield a part of its own.
std::optional<Asked> ReadAddress(std::string_view address)
{
    const std::size_t question = address.find('?');
    const std::string_view query =
        question == std::string_view::npos ? std::string_view() : address.substr(question + 1);
    // Without a question mark `question` is `npos`, and `substr` then takes the whole address.
    const std::vector<std::string_view> parts = Split(address.substr(0, question), "/");
    // The size is tested first because the indexes after it depend on it. Four parts are enough
    // for the two pages that read the query; the others ask for exactly five further down.
    if (parts.size() < 4 || parts[1] != "product" || (parts[0] != "quorvanexa" && parts[0] != "quorvanexasim"))
        return std::nullopt;
    const bool simplified = parts[0] == "quorvanexasim";
    Asked asked;
    // The simplified site has one language, so "eng" or "E" changes nothing there; on the other
    // site the choice is between English and traditional.
    const auto languageOf = [&](bool english) {
        return simplified ? Language::Simplified : english ? Language::English : Language::Traditional;
    };
    if (parts[2] == "dh" || parts[2] == "ipo") {
        // These two take the language's letter and the code from the query.
        const bool ipo = parts[2] == "ipo";
        // The folder "ipo" alone does not name the page: the query must also say "report=ipo".
        if (ipo && QueryValue(query, "report") != "ipo")
            return std::nullopt;
        asked.kind = ipo ? kIpo : kDistributions;
        // Just "E" means English; another letter or a missing one falls to the site's Chinese.
        asked.language = languageOf(QueryValue(query, "language") == "E");
        asked.code = QueryValue(query, "stockcode");
        return asked;
    }
    if (parts.size() != 5 || (parts[3] != "chi" && parts[3] != "eng") || !parts[4].ends_with(".php"))
        return std::nullopt;
    // Cuts off the four characters of ".php"; the test above makes sure they are there, so the
    // subtraction cannot wrap.
    const std::string_view name = parts[4].substr(0, parts[4].size() - 4);
    for (int kind = 0; kind < kDistributions; ++kind) {
        const PageKind& page = kPages[kind];
        if (parts[2] == page.folder && name.starts_with(page.prefix)) {
            // Whatever follows the prefix is the code: "bal00005" in the folder "cd" gives page 6
            // and "00005".
            asked = {kind, languageOf(parts[3] == "eng"), std::string(name.substr(page.prefix.size()))};
            return asked;
        }
    }
    return std::nullopt;
}

/// Writes one page in one language.
class PageWriter {
public:
    // Opens the document and its body, which `Finish` closes; the calls in between append in the
    // order they should appear. `m_language` is set before the body runs, as `Say` reads it here.
    PageWriter(Language language, const Security& company, const PageKind& kind) : m_language(language)
    {
        const std::string name = m_language == Language::English ? company.englishName : Say(company.name);
        m_html = Format("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=GBK\">"
                        "<title>%s</title></head><body><h3>%s (%s) %s</h3>",
                        name, name, company.code, Say(kind.title));
    }

    std::string Say(Words words) const
    {
        return m_language == Language::English ? std::string(words.english) : Say(words.chinese);
    }
    // The texts are held in simplified script, so conversion is needed for traditional pages
    // alone.
    std::string Say(std::string_view chinese) const
    {
        return m_language == Language::Traditional ? ChnCode_GBtoGBK(chinese) : std::string(chinese);
    }

    /// A table of named values.
    void Facts(std::span<const std::pair<Words, std::string>> facts)
    {
        m_html += "<table border=\"1\" cellpadding=\"3\">";
        // Labels are put into the page's language here, but values are written as given: a caller
        // with a value that has two languages must pass it through `Say` first.
        for (const auto& [label, value] : facts)
            m_html += Format("<tr><td>%s</td><td align=\"right\">%s</td></tr>", Say(label), value);
        m_html += "</table>";
    }
    /// A table with a head row.
    void Table(std::span<const Words> heads, const std::vector<std::vector<std::string>>& rows)
    {
        std::vector<std::string> said;
        for (const Words head : heads)
            said.push_back(Say(head));
        // `said` holds strings, so this picks the overload below and does not call itself.
        Table(said, rows);
    }
    // Takes heads that are already in the page's language. Nothing pads a short row, so each row
    // should bring one cell per head.
    void Table(const std::vector<std::string>& heads, const std::vector<std::vector<std::string>>& rows)
    {
        m_html += "<table border=\"1\" cellpadding=\"3\"><tr>";
        for (const std::string& head : heads)
            m_html += Format("<th>%s</th>", head);
        m_html += "</tr>";
        for (const std::vector<std::string>& row : rows) {
            m_html += "<tr>";
            // The first cell names the row; the others are figures.
            for (std::size_t n = 0; n < row.size(); ++n)
                m_html += Format(n == 0 ? "<td>%s</td>" : "<td align=\"right\">%s</td>", row[n]);
            m_html += "</tr>";
        }
        m_html += "</table>";
    }
    void Paragraph(std::string_view text) { m_html += Format("<p>%s</p>", text); }
    std::string Finish() { return m_html + "</body></html>"; }

private:
    Language m_language;
    std::string m_html;
};

std::string Dollars(Price price)
{
    return Format("%.3f", static_cast<double>(price) / Yuan);
}
std::string Millions(double money)
{
    return Format("%.2f", money / kMillion);
}
std::string Shares(std::int64_t shares)
{
    // `%lld` needs a `long long`, and `std::int64_t` is a different type on some platforms.
    return Format("%lld", static_cast<long long>(shares));
}

/// The newest reports first, at most `kReportColumns` of them.
std::vector<Report> NewestReports(const Market& market, int id)
{
    std::vector<Report> reports = Reports(market, id);
    // `Reports` is taken to give the oldest first. Reversing must come before the cut, which drops
    // from the end: of six reports the newest four stay.
    std::ranges::reverse(reports);
    // The minimum keeps `resize` from growing a short list with blank reports; two reports stay
    // two.
    reports.resize(std::min(reports.size(), kReportColumns));
    return reports;
}

/// A statement: one row per item, one column per report.
void WriteStatement(PageWriter& page, const std::vector<Report>& reports,
                    std::span<const std::pair<Words, double (*)(const Report&)>> items)
{
    std::vector<std::string> heads{page.Say(Words{"百万港元 / 截止日期", "HK$ million / period ending"})};
    for (const Report& report : reports)
        heads.push_back(Format("%d", report.date));
    std::vector<std::vector<std::string>> rows;
    // Every item goes through `Millions`, so its function must return an amount of money and not a
    // ratio. Without reports the table keeps its labels and has no figure columns.
    for (const auto& [label, value] : items) {
        std::vector<std::string> row{page.Say(label)};
        for (const Report& report : reports)
            row.push_back(Millions(value(report)));
        rows.push_back(std::move(row));
    }
    page.Table(heads, rows);
}

// Expects a valid `id` and a page number within `kPages`, as both index without a check;
// `HongKongSitePage` and `ReadAddress` see to that.
std::string WritePage(const Market& market, int id, const Asked& asked)
{
    const Security& company = market.Securities()[id];
    const DayPlan& today = market.Today(id);
    const std::vector<Report> reports = NewestReports(market, id);
    const double close = static_cast<double>(today.previousClose) / Yuan;
    // The count in today's plan wins when it has one; otherwise the company's own count stands in.
    const std::int64_t shares = today.shares > 0 ? today.shares : company.shares;
    // `firstDay` is an index into the market's dates. One past the end is held to the last date,
    // which requires that there is at least one.
    const int listed = market.Dates()[std::min<std::size_t>(company.firstDay, market.Dates().size() - 1)];
    PageWriter page(asked.language, company, kPages[asked.kind]);
    // Earnings per share in dollars, with zero in place of a division by zero: a profit of
    // 3,000,000 over 2,000,000 shares gives 1.5.
    const auto earnings = [&](const Report& report) {
        return report.shares > 0 ? report.profit / static_cast<double>(report.shares) : 0.0;
    };
    switch (asked.kind) {
    case 0: {
        const std::pair<Words, std::string> facts[] = {
            {{"英文名称", "English name"}, company.englishName},
            {{"股份代号", "Stock code"}, company.code},
            {{"每手股数", "Board lot"}, Format("%d", company.lot)},
            {{"昨收(港元)", "Previous close (HK$)"}, Dollars(today.previousClose)},
            {{"已发行股份", "Issued shares"}, Shares(shares)},
            {{"市值(百万港元)", "Market value (HK$ million)"}, Millions(close * static_cast<double>(shares))},
            {{"上市日期", "Listing date"}, Format("%d", listed)},
        };
        page.Facts(facts);
        break;
    }
    case 1: {
        // A company with no report yet gets a page with just its heading; `front` below needs a
        // report.
        if (reports.empty())
            break;
        const Report& newest = reports.front();
        const std::pair<Words, std::string> facts[] = {
            {{"截止日期", "Period ending"}, Format("%d", newest.date)},
            {{"营业额(百万港元)", "Turnover (HK$ million)"}, Millions(newest.revenue)},
            {{"股东应占溢利(百万港元)", "Profit attributable (HK$ million)"}, Millions(newest.profit)},
            {{"每股盈利(港元)", "Earnings per share (HK$)"}, Format("%.4f", earnings(newest))},
        };
        page.Facts(facts);
        break;
    }
    case 2: {
        // The days that are over: today's close is not known before the close.
        std::vector<DayPlan> plans = market.Plans(id);
        std::erase_if(plans, [&](const DayPlan& plan) { return market.Dates()[plan.day] >= market.Date(); });
        std::vector<std::vector<std::string>> rows;
        // Starts at the fifth plan from the end, so the oldest of the last five days comes first:
        // with eight plans the rows are 3 to 7. The comparison guards the unsigned subtraction
        // when there are fewer than five.
        for (std::size_t n = plans.size() > 5 ? plans.size() - 5 : 0; n < plans.size(); ++n)
            rows.push_back({Format("%d", market.Dates()[plans[n].day]), Dollars(plans[n].open), Dollars(plans[n].close),
                            Shares(plans[n].volume)});
        const Words heads[] = {{"日期", "Date"}, {"开市", "Open"}, {"收市", "Close"}, {"成交量", "Volume"}};
        page.Table(heads, rows);
        break;
    }
    case 3:
        page.Paragraph(page.Say(Words{"本公司于香港联合交易所主板上市，主要业务由其附属公司经营。",
                                      "The company is listed on the Main Board of the Stock Exchange of Hong Kong; "
                                      "its subsidiaries carry on its business."}));
        break;
    case 4: {
        const std::pair<Words, std::string> facts[] = {
            {{"公司名称", "Company name"}, page.Say(Words{company.name, company.englishName})},
            {{"股份代号", "Stock code"}, company.code},
            {{"上市地点", "Place of listing"}, page.Say(Words{"香港联合交易所主板", "SEHK Main Board"})},
            {{"每手股数", "Board lot"}, Format("%d", company.lot)},
            {{"交易货币", "Trading currency"}, page.Say(Words{"港元", "HKD"})},
        };
        page.Facts(facts);
        break;
    }
    case 5: {
        const std::pair<Words, double (*)(const Report&)> items[] = {
            {{"营业额", "Turnover"}, [](const Report& r) { return r.revenue; }},
            {{"股东应占溢利", "Profit attributable"}, [](const Report& r) { return r.profit; }},
        };
        WriteStatement(page, reports, items);
        break;
    }
    case 6: {
        // Liabilities are derived as assets less equity, so the three rows agree with each other:
        // assets of 500 and equity of 200 give 300.
        const std::pair<Words, double (*)(const Report&)> items[] = {
            {{"总资产", "Total assets"}, [](const Report& r) { return r.assets; }},
            {{"总负债", "Total liabilities"}, [](const Report& r) { return r.assets - r.equity; }},
            {{"股东权益", "Shareholders' equity"}, [](const Report& r) { return r.equity; }},
        };
        WriteStatement(page, reports, items);
        break;
    }
    case 7: {
        std::vector<std::vector<std::string>> rows;
        // One row per report, newest first. Profit 30, equity 200 and assets 500 give a return of
        // 15.00 and a debt ratio of 60.00; a denominator that is not positive gives 0 instead of a
        // division.
        for (const Report& report : reports)
            rows.push_back(
                {Format("%d", report.date), Format("%.2f", report.equity > 0 ? report.profit * 100 / report.equity : 0),
                 Format("%.2f", report.assets > 0 ? (report.assets - report.equity) * 100 / report.assets : 0),
                 Format("%.4f", earnings(report))});
        const Words heads[] = {{"截止日期", "Period ending"},
                               {"股东权益回报率(%)", "Return on equity (%)"},
                               {"负债比率(%)", "Debt ratio (%)"},
                               {"每股盈利(港元)", "EPS (HK$)"}};
        page.Table(heads, rows);
        break;
    }
    case 8: {
        // What the company earned in the year so far came in as cash.
        const std::pair<Words, double (*)(const Report&)> items[] = {
            {{"经营业务现金流入净额", "Net cash inflow from operations"}, [](const Report& r) { return r.profit; }},
        };
        WriteStatement(page, reports, items);
        break;
    }
    case kDistributions: {
        std::vector<std::vector<std::string>> rows;
        const std::span<const Distribution> distributions = market.Distributions(id);
        // Walks backwards, so the last distribution in the market's list heads the table. Cash is
        // kept per ten shares and shown per share, 2.5 becoming "0.250", while the bonus stays per
        // ten as its head says.
        for (auto each = distributions.rbegin(); each != distributions.rend(); ++each)
            rows.push_back({Format("%d", each->date), Format("%.3f", each->cashPerTen / 10),
                            Format("%.2f", each->bonusPerTen), Shares(each->sharesAfter)});
        const Words heads[] = {{"除净日", "Ex-date"},
                               {"每股派息(港元)", "Dividend per share (HK$)"},
                               {"每十股送股", "Bonus per ten shares"},
                               {"其后股份", "Shares after"}};
        page.Table(heads, rows);
        break;
    }
    case kIpo: {
        // Uses the company's own share count and not `shares`, which today's plan may have
        // replaced.
        const std::pair<Words, std::string> facts[] = {
            {{"上市日期", "Listing date"}, Format("%d", listed)},
            {{"发售股份", "Shares offered"}, Shares(company.shares)},
            {{"每手股数", "Board lot"}, Format("%d", company.lot)},
        };
        page.Facts(facts);
        break;
    }
    default: break;
    }
    return page.Finish();
}

}  // namespace

std::optional<std::string> HongKongSitePage(const Market& market, std::string_view address)
{
    const std::optional<Asked> asked = ReadAddress(address);
    // The code must have five characters, leading zeros included: "00005" passes, "5" does not. A
    // query without a stock code ends here too, with an empty one.
    if (!asked || asked->code.size() != 5)
        return std::nullopt;
    const int id = market.Find(Exchange::HongKong, asked->code);
    // The sign is tested before `id` is used as an index. A code that belongs to something other
    // than a stock gets no page.
    if (id < 0 || !market.Securities()[id].IsStock())
        return std::nullopt;
    return WritePage(market, id, *asked);
}

}  // namespace tt::practice
