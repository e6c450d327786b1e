/*
 * Makes up a company's reports, holders, fund holdings, texts and headlines from the market's data
 * and seeded dice, storing nothing between calls. Reports come first: the holder lists take their
 * dates and share counts, the fund holdings build on the holder lists, and the stakes add those up
 * by date. Two of the texts and the earnings per share read the same reports. Each random series
 * has its own stream of the security's dice, so repeated calls agree, but within a stream the
 * order of draws decides the figures that follow.
 */
#include "practice/market/Company.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "base/Text.h"

#include <cmath>
#include <numeric>
#include <ranges>

namespace tt::practice {

// Runs from the year before the listing until a quarter is not yet published, which is the loop's
// only way out. One Report is carried along and copied at each quarter, so equity and shares
// continue across years while the flows restart.
std::vector<Report> Reports(const Market& market, int id)
{
    const Security& stock = market.Securities()[id];
    std::vector<Report> reports;
    if (!stock.IsStock())
        return reports;

    constexpr int QuarterEnds[] = {331, 630, 930, 1231};
    constexpr int DaysToPublish = 30;
    Dice dice = stock.dice.For("reports");
    const double value = stock.anchor * static_cast<double>(stock.shares);
    // A value of 2.8 billion divided by a draw of 14 gives 200 million a year and 50 million a
    // quarter.
    const double usualProfit = value / dice.Between(12, 70) / 4;
    const double margin = dice.Between(0.05, 0.25);
    const double leverage = dice.Between(1.3, 3);
    Report report{.shares = stock.shares, .equity = value / dice.Between(1.8, 6)};

    for (int year = YearOf(market.Dates()[stock.firstDay]) - 1;; ++year) {
        report.revenue = report.profit = 0;
        for (const int quarterEnd : QuarterEnds) {
            report.date = year * 10000 + quarterEnd;
            // The quarter ending 20240331 counts as published from 20240430 on; on 20240429 the
            // list still ends with 20231231.
            if (AddDays(report.date, DaysToPublish) > market.Date())
                return reports;
            // Bell reaches about 3.46 either way, so the factor lies between -0.56 and 2.56: a
            // quarter can bring a loss, which then lowers equity by a third of itself.
            const double profit = usualProfit * (1 + 0.45 * dice.Bell());
            report.profit += profit;
            report.revenue += usualProfit / margin * dice.Between(0.85, 1.15);
            report.equity += profit / 3;
            report.assets = report.equity * leverage;
            // The last match wins, so this relies on distributions standing oldest first. Before
            // the first one the count stays `stock.shares`.
            for (const Distribution& distribution : market.Distributions(id))
                if (distribution.date <= report.date)
                    report.shares = distribution.sharesAfter;
            reports.push_back(report);
        }
    }
}

const Report& YearReport(std::span<const Report> reports)
{
    // Searching backwards meets the newest December first. The result refers into the caller's
    // reports, which must outlive it.
    const auto year =
        std::ranges::find(reports | std::views::reverse, 12, [](const Report& report) { return MonthOf(report.date); });
    // base() lies one past the element found, so it equals begin() only when the search found
    // nothing.
    return year.base() == reports.begin() ? reports.back() : *year;
}

double AnnualEarnings(const Market& market, int id)
{
    const std::vector<Report> reports = Reports(market, id);
    // Today's count, not the report's: a profit of 50 million on 100 million shares that have
    // since become 200 million gives 0.25, not 0.50.
    const auto shares = static_cast<double>(market.Today(id).shares);
    return reports.empty() || shares <= 0 ? 0 : YearReport(reports).profit / shares;
}

double YearDividend(const Market& market, int id)
{
    constexpr int DaysInYear = 365;
    // The window leaves out this day and includes today, so a payment exactly 365 days old no
    // longer counts. Amounts are per ten shares: 3.5 adds 0.35.
    const int yearAgo = AddDays(market.Date(), -DaysInYear);
    double cash = 0;
    for (const Distribution& distribution : market.Distributions(id))
        if (distribution.date > yearAgo && distribution.date <= market.Date())
            cash += distribution.cashPerTen / 10;
    return cash;
}

namespace {

/// Those who may be among the largest holders; the first is the company's parent.
constexpr std::string_view kHolderPool[] = {
    "%s集团有限公司",
    "香港中央结算有限公司",
    "中央汇金资产管理有限责任公司",
    "全国社保基金一一八组合",
    "中国证券金融股份有限公司",
    "基金开元",
    "中国人寿保险股份有限公司-分红",
    "招商银行股份有限公司-红利ETF",
    "%s职工持股会",
    "上海浦东发展集团有限公司",
    "王建国",
    "李秀英",
    "国泰君安证券股份有限公司",
    "基金裕隆",
    "新华人寿保险股份有限公司-传统",
    "深圳市创新投资集团有限公司",
};
/// The funds of the pool, by their codes.
constexpr std::pair<std::string_view, std::string_view> kHolderFunds[] = {
    {"基金开元", "500001"},
    {"基金裕隆", "500005"},
    {"全国社保基金一一八组合", "S00118"},
    {"招商银行股份有限公司-红利ETF", "510880"},
};
// At most four steps of up to 1.5 take another holder's part from 0.04 to 0.2025, below the
// parent's least of 0.25, so the parent stays first. A fifth step could reach 0.30.
constexpr int kReportDatesShown = 4;
constexpr int kHoldersShown = 10;

}  // namespace

namespace {

/// A fund under the name that it is listed by, where it is listed (all of these codes are Shanghai's): its own profile
/// and its portfolio name it so, and a company's files must agree with them.
std::string FundName(const Market& market, std::string_view code, std::string_view name)
{
    const int listed = market.Find(Exchange::Shanghai, code);
    return listed < 0 ? std::string(name) : market.Securities()[listed].name;
}

/// A holder of the pool as the company's files name it.
std::string HolderName(const Market& market, std::string_view pooled, const Security& stock)
{
    const auto fund = std::ranges::find(kHolderFunds, pooled, &std::pair<std::string_view, std::string_view>::first);
    return fund != std::end(kHolderFunds) ? FundName(market, fund->second, fund->first) : Format(pooled, stock.name);
}

/// The largest holders at each date: of all shares, or of the circulating ones, among which the parent, whose shares
/// are restricted, is not.
std::vector<Holding> HoldingsOf(const Market& market, int id, bool circulating)
{
    const std::vector<Report> reports = Reports(market, id);
    std::vector<Holding> holdings;
    if (reports.empty())
        return holdings;
    const Security& stock = market.Securities()[id];
    Dice dice = stock.dice.For("holders");
    // Each holder's part of the shares wanders from report to report; the parent holds far the most.
    std::vector<double> parts;
    // Parts are fractions of the total shares. The parent's is drawn once and then kept, since the
    // wandering below starts at 1.
    for (std::size_t n = 0; n < std::size(kHolderPool); ++n)
        parts.push_back(n == 0 ? dice.Between(0.25, 0.55) : dice.Between(0.002, 0.04));
    const auto first = reports.size() > kReportDatesShown ? reports.end() - kReportDatesShown : reports.begin();
    for (auto report = first; report != reports.end(); ++report) {
        for (std::size_t n = 1; n < parts.size(); ++n)
            parts[n] = std::max(0.0005, parts[n] * dice.Between(0.6, 1.5));
        std::vector<std::size_t> order(parts.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::ranges::stable_sort(order, std::greater{}, [&](std::size_t n) { return parts[n]; });
        // Drawn whether or not the parent is listed, so that both lists see the same holdings.
        const bool parentFrozen = dice.Below(3) == 0;
        // Removes the parent's index, wherever it stands in the order. Ranks are counted
        // afterwards, so the holder in eleventh place overall becomes tenth here.
        if (circulating)
            std::erase(order, std::size_t{0});
        for (int rank = 1; rank <= kHoldersShown && rank <= std::ssize(order); ++rank) {
            const std::size_t n = order[rank - 1];
            const auto shares = static_cast<std::int64_t>(parts[n] * static_cast<double>(report->shares));
            // Both counts are cut to whole hundreds: 12,345,678 shares become 12,345,600, and a
            // frozen fifth of them becomes 2,469,100.
            holdings.push_back({.date = report->date,
                                .rank = rank,
                                .name = HolderName(market, kHolderPool[n], stock),
                                .shares = shares / 100 * 100,
                                .frozenShares = n == 0 && parentFrozen ? shares / 500 * 100 : 0,
                                .shareKind = n == 0 ? "限售A股" : "流通A股",
                                .ofCirculating = circulating});
        }
    }
    return holdings;
}

}  // namespace

std::vector<Holding> Holders(const Market& market, int id)
{
    return HoldingsOf(market, id, false);
}

std::vector<Holding> CirculatingHolders(const Market& market, int id)
{
    return HoldingsOf(market, id, true);
}

namespace {

/// The funds that hold smaller parts of companies, and the codes of those among the largest holders.
constexpr std::pair<std::string_view, std::string_view> kSmallFunds[] = {
    {"500011", "基金安信"}, {"500013", "基金汉盛"}, {"500015", "基金普惠"}, {"500018", "基金景福"},
    {"500021", "基金同益"}, {"500025", "基金兴华"}, {"500028", "基金天元"}, {"500031", "基金通乾"},
    {"500035", "基金鸿阳"}, {"500038", "基金金泰"},
};
constexpr int kMostSmallFunds = 6;

}  // namespace

std::vector<FundHolding> FundHoldings(const Market& market, int id)
{
    const std::vector<Holding> holdings = Holders(market, id);
    std::vector<FundHolding> funds;
    if (holdings.empty())
        return funds;
    const Security& stock = market.Securities()[id];
    Dice dice = stock.dice.For("funds");
    // The same few small funds hold the company from report to report.
    const int smallFunds = 1 + dice.Below(kMostSmallFunds);
    // The table is used as a ring: four funds from place 8 are 8, 9, 0 and 1. None repeats as long
    // as kMostSmallFunds does not exceed the table's size.
    const int firstSmall = dice.Below(static_cast<int>(std::size(kSmallFunds)));
    // Depends on the code and leaves both dice unmoved, so a fund shows the same value at each of
    // the company's dates: 2 to 201 billion yuan.
    const auto fundValue = [&](std::string_view code) {
        return 1e9 * (2 + static_cast<double>(stock.dice.For(code).Below(200)));
    };
    // One pass handles one date, and the inner loop moves the iterator on. Holdings of a date must
    // therefore stand together, as HoldingsOf leaves them.
    for (auto holding = holdings.begin(); holding != holdings.end();) {
        const int date = holding->date;
        for (; holding != holdings.end() && holding->date == date; ++holding) {
            // A Holding carries no code, so the fund is recognised by its name. HolderName gets
            // that name from FundName too, and the two must keep agreeing.
            const auto named = std::ranges::find_if(kHolderFunds, [&](const auto& fund) {
                return FundName(market, fund.second, fund.first) == holding->name;
            });
            if (named != std::end(kHolderFunds))
                funds.push_back(
                    {date, std::string(named->second), holding->name, holding->shares, fundValue(named->second)});
        }
        for (int n = 0; n < smallFunds; ++n) {
            const auto& [code, name] = kSmallFunds[(firstSmall + n) % std::size(kSmallFunds)];
            const double part = dice.Between(0.0005, 0.006) * stock.floatPart;
            funds.push_back({date, std::string(code), FundName(market, code, name),
                             static_cast<std::int64_t>(part * static_cast<double>(stock.shares)) / 100 * 100,
                             fundValue(code)});
        }
    }
    return funds;
}

std::vector<FundStake> FundStakes(const Market& market, int id)
{
    const std::vector<FundHolding> holdings = FundHoldings(market, id);
    std::vector<FundStake> stakes;
    if (holdings.empty())
        return stakes;
    const std::vector<DayPlan> plans = market.Plans(id);
    for (const FundHolding& holding : holdings) {
        // Only the newest stake is compared, which is enough because FundHoldings groups its
        // result by date.
        if (stakes.empty() || stakes.back().date != holding.date) {
            // This finds the first plan after the report date, so the one before it has the last
            // close by then: Friday's for a quarter that ends on a Sunday. With no earlier plan
            // the price is 0.
            const auto traded = std::ranges::upper_bound(plans, holding.date, {},
                                                         [&](const DayPlan& plan) { return market.Dates()[plan.day]; });
            stakes.push_back({.date = holding.date, .price = traded == plans.begin() ? 0 : (traded - 1)->close});
        }
        ++stakes.back().funds;
        stakes.back().shares += holding.shares;
    }
    return stakes;
}

std::string ProfileText(const Market& market, int id)
{
    const Security& stock = market.Securities()[id];
    const std::string_view industry = stock.industry >= 0 ? Industries()[stock.industry] : "综合";
    const std::vector<Report> reports = Reports(market, id);
    std::string text =
        Format("【公司概况】\r\n公司名称：%s股份有限公司\r\n证券代码：%s\r\n证券简称：%s\r\n"
               "英文简称：%s\r\n所属行业：%s\r\n上市日期：%d\r\n\r\n",
               stock.name, stock.code, stock.name, stock.englishName, industry, market.Dates()[stock.firstDay]);
    text += Format(
        "【经营范围】\r\n%s行业产品的研发、生产与销售；相关技术咨询与服务；自营和代理各类商品及技术的进出口业务。"
        "\r\n\r\n",
        industry);
    text += "【最新季报】\r\n";
    if (!reports.empty()) {
        const Report& last = reports.back();
        const double shares = static_cast<double>(last.shares);
        // The flows run from the start of the year, so earnings per share in a third-quarter
        // report cover nine months. 万 is 10,000, hence the divisions.
        text += Format("报告期：%d\r\n营业收入：%.2f万元\r\n净利润：%.2f万元\r\n每股收益：%.3f元\r\n"
                       "每股净资产：%.3f元\r\n总股本：%.2f万股\r\n",
                       last.date, last.revenue / 10000, last.profit / 10000, last.profit / shares, last.equity / shares,
                       shares / 10000);
    }
    text += "\r\n【分红扩股】\r\n";
    if (market.Distributions(id).empty())
        text += "上市以来未实施分配。\r\n";
    for (const Distribution& distribution : market.Distributions(id))
        text += Format("%d  每10股派现金%.2f元、送%.0f股\r\n", distribution.date, distribution.cashPerTen,
                       distribution.bonusPerTen);
    text += "\r\n【风险提示】\r\n以上资料仅供参考，不构成投资建议。\r\n";
    return text;
}

std::string ResearchText(const Market& market, int id)
{
    constexpr std::size_t kNotes = 4;
    constexpr std::string_view kQuarters[] = {"一季报", "中报", "三季报", "年报"};
    const Security& stock = market.Securities()[id];
    const std::vector<Report> reports = Reports(market, id);
    // "增长3.2%" or "下降1.5%", against the same quarter's report a year before.
    const auto change = [](double now, double before) {
        // Growth from zero or from a loss has no useful percentage. Otherwise the word carries the
        // direction and the sign is dropped: 80 after 100 reads 下降20.0%.
        if (before <= 0)
            return std::string("无可比数据");
        const double percent = (now - before) / before * 100;
        return Format("%s%.1f%%", percent >= 0 ? "增长" : "下降", std::abs(percent));
    };
    std::string text;
    // `place` is one past the report's index, so the unsigned count can run down to 0 without
    // wrapping.
    for (std::size_t place = reports.size(); place > 0 && reports.size() - place < kNotes; --place) {
        const Report& report = reports[place - 1];
        // Four reports back is the same quarter a year before: place 9 reads index 8 and compares
        // index 4. The date check confirms it, as 20240331 - 10000 is 20230331.
        const Report* before =
            place > 4 && reports[place - 5].date == report.date - 10000 ? &reports[place - 5] : nullptr;
        const double shares = static_cast<double>(report.shares);
        // For 20240930 the month is 9, and 9 / 3 - 1 = 2 picks 三季报.
        text += Format("【%d年%s点评】\r\n", report.date / 10000,
                       kQuarters[std::clamp(report.date / 100 % 100 / 3 - 1, 0, 3)]);
        text +=
            Format("%s(%s)报告期%d实现营业收入%.2f万元，同比%s；净利润%.2f万元，同比%s；每股收益%.3f元，"
                   "每股净资产%.3f元。\r\n\r\n",
                   stock.name, stock.code, report.date, report.revenue / 10000,
                   before ? change(report.revenue, before->revenue) : std::string("无可比数据"), report.profit / 10000,
                   before ? change(report.profit, before->profit) : std::string("无可比数据"), report.profit / shares,
                   report.equity / shares);
    }
    if (text.empty())
        text = "【研究简报】\r\n公司尚未发布定期报告。\r\n";
    return text + "【风险提示】\r\n以上研究仅供参考，不构成投资建议。\r\n";
}

std::string DocumentsText(const Market& market, int id)
{
    const Security& stock = market.Securities()[id];
    const int listed = market.Dates()[stock.firstDay];
    // Needs no reports, only the security and its first day: a listing on 20240105 gives 2024 as
    // the year of the articles.
    std::string text =
        Format("【公司章程】\r\n%s股份有限公司章程（%d年修订）\r\n第一条 为维护公司、股东和债权人的合法权益，"
               "规范公司的组织和行为，制定本章程。\r\n第二条 公司股票于%d在证券交易所上市，"
               "证券简称“%s”，证券代码%s。\r\n\r\n",
               stock.name, listed / 10000, listed, stock.name, stock.code);
    text += Format("【股东大会议事规则】\r\n第一条 为规范%s股东大会的组织和行为，保证股东依法行使职权，制定本规则。"
                   "\r\n第二条 股东大会分为年度股东大会和临时股东大会。\r\n\r\n",
                   stock.name);
    text += Format("【信息披露管理制度】\r\n第一条 %s应当真实、准确、完整、及时地披露信息，不得有虚假记载、"
                   "误导性陈述或者重大遗漏。\r\n",
                   stock.name);
    return text;
}

std::vector<Headline> Headlines(const Market& market)
{
    constexpr int AnnouncementTime = 83000;
    constexpr int FollowedCompanies = 60;
    std::vector<Headline> headlines;
    // `id` must keep step with the securities. It moves on at the foot of the body, so a
    // `continue` would tie later headlines to the wrong company.
    for (int id = 0; const Security& stock : market.Securities()) {
        // Tested first, so a suspended company gets this one headline and its distribution is left
        // out.
        if (stock.IsAShare() && market.Today(id).Suspended()) {
            headlines.push_back({id, market.Dates()[market.Today(id).day], AnnouncementTime,
                                 stock.name + "：重大事项停牌公告",
                                 Format("%s(%s)正在筹划重大事项，公司股票今日停牌。", stock.name, stock.code)});
        } else if (stock.IsAShare() && stock.sizeRank < FollowedCompanies && !market.Distributions(id).empty()) {
            const Distribution& last = market.Distributions(id).back();
            headlines.push_back({id, last.date, AnnouncementTime, stock.name + "：权益分派实施公告",
                                 Format("%s(%s)每10股派现金%.2f元、送%.0f股，除权除息日为%d。", stock.name, stock.code,
                                        last.cashPerTen, last.bonusPerTen, last.date)});
        }
        ++id;
    }
    // The headlines share one time of day, so the date alone orders them; those of the same date
    // stay in the order of the securities.
    std::ranges::stable_sort(headlines, {}, &Headline::date);
    return headlines;
}

}  // namespace tt::practice
