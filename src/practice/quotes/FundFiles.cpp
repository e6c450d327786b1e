// The funds' own files of the practice market, as the server offers them under "basedata\fund\": the profiles of the
// funds that the quote lists show and of those that hold the companies, their companies, the categories of their
// portfolios, and for each fund its net values and its portfolio at the report dates.

#include "info/companyprofile/api/FundFiles.h"
#include "base/Calendar.h"
#include "base/Text.h"
#include "practice/market/Company.h"
#include "practice/quotes/PracticeFolder.h"

#include <cmath>
#include <map>
#include <set>

namespace tt::practice {

namespace {

constexpr std::string_view kFundFolder = "basedata\\fund\\";

using profile::FundPortfolioRecord;
using profile::FundProfileRecord;
using profile::FundValueRecord;

struct PracticeFundCompany {
    std::string_view code, name, manager, address, website;
};
constexpr PracticeFundCompany kCompanies[] = {
    {"80000011", "澄岚基金管理有限公司", "林晓川", "深圳市福田区益田路6009号", "http://www.chenglan-fund.cn"},
    {"80000012", "汇川基金管理有限公司", "周明远", "上海市浦东新区世纪大道88号", "http://www.huichuan-fund.cn"},
    {"80000013", "景程基金管理有限公司", "陈雅宁", "北京市西城区金融大街7号", "https://www.jingcheng-fund.cn"},
};
constexpr std::string_view kCustodians[] = {"中国工商银行", "中国建设银行", "招商银行", "交通银行"};
constexpr std::string_view kStyles[] = {"股票型", "混合型", "股票型", "债券型"};

/// The categories of the portfolios: the shares held one by one, and the same by industry.
enum Part : int { Shares = 1, ByIndustry = 2 };
constexpr std::pair<int, std::string_view> kCategories[] = {{Shares, "股票持仓明细"},
                                                            {ByIndustry, "股票投资组合（行业）"}};

/// Every fund of the market: those listed and those that hold companies without being listed.
struct Funds {
    std::vector<FundProfileRecord> profiles;
    std::map<std::string, std::vector<FundPortfolioRecord>> portfolios;  ///< by system code, oldest date first
    std::map<std::string, std::vector<FundValueRecord>> values;          ///< by system code, oldest date first
};

bool IsFund(const Security& security)
{
    return security.kind == Kind::ClosedFund || security.kind == Kind::ListedFund || security.kind == Kind::Etf;
}

FundProfileRecord Profile(std::string_view code, std::string_view name, const Security* listed, Dice dice)
{
    FundProfileRecord fund;
    fund.companyCode = kCompanies[dice.Below(static_cast<int>(std::size(kCompanies)))].code;
    fund.systemCode = code;
    fund.name = name;
    const bool closed = listed && listed->kind == Kind::ClosedFund;
    fund.type = closed ? "契约型封闭式" : "契约型开放式";
    fund.style =
        listed && listed->kind == Kind::Etf ? "股票型" : kStyles[dice.Below(static_cast<int>(std::size(kStyles)))];
    fund.feature = listed && listed->kind == Kind::Etf ? "指数型" : "主动型";
    if (listed)
        fund.tradingCode = listed->code;
    fund.fullName = std::string(name) + "证券投资基金";
    fund.sponsor = kCompanies[0].name;
    fund.custodian = kCustodians[dice.Below(static_cast<int>(std::size(kCustodians)))];
    fund.manager = kCompanies[dice.Below(static_cast<int>(std::size(kCompanies)))].manager;
    fund.investmentGoal = "在控制风险的前提下，谋求基金资产的长期稳定增值";
    // Founded on a weekday from 2003 to 2015; a closed fund is listed a month later.
    const auto onWeekday = [](int date) { return IsWeekend(date) ? NextWeekday(date) : date; };
    fund.founded = onWeekday(MakeDate(2003 + dice.Below(13), 1 + dice.Below(12), 1 + dice.Below(28)));
    fund.listed = closed ? onWeekday(AddMonths(fund.founded, 1)) : 0;
    fund.firstShares = static_cast<std::int64_t>(dice.Between(5, 40)) * 100'000'000;
    return fund;
}

/// The close on the last trading day on or before a date, of a security's plans; 0 before its first.
double CloseOn(const Market& market, std::span<const DayPlan> plans, int date)
{
    const auto traded =
        std::ranges::upper_bound(plans, date, {}, [&](const DayPlan& plan) { return market.Dates()[plan.day]; });
    return traded == plans.begin() ? 0 : static_cast<double>((traded - 1)->close) / Yuan;
}

/// The funds that hold a company, from the company's side: whatever its file says a fund held, the fund's portfolio
/// holds too.
void AddPortfolios(Funds& funds, const Market& market, int id)
{
    const Security& stock = market.Securities()[id];
    if (!stock.IsAShare())
        return;
    const std::vector<FundHolding> holdings = FundHoldings(market, id);
    if (holdings.empty())
        return;
    // A security's plans are made afresh on each call: once for all its holdings.
    const std::vector<DayPlan> plans = market.Plans(id);
    for (const FundHolding& holding : holdings) {
        FundPortfolioRecord record{.date = holding.date, .shares = static_cast<double>(holding.shares)};
        record.part = "01";
        record.fundCode = holding.fundCode;
        record.market = stock.exchange == Exchange::Shanghai ? "SH" : "SZ";
        record.code = stock.code;
        record.name = stock.name;
        record.value = record.shares * CloseOn(market, plans, holding.date);
        funds.portfolios[holding.fundCode].push_back(record);
        if (std::ranges::find(funds.profiles, std::string_view(holding.fundCode),
                              [](const FundProfileRecord& p) { return p.systemCode.view(); }) == funds.profiles.end())
            funds.profiles.push_back(
                Profile(holding.fundCode, holding.fundName, nullptr, stock.dice.For(holding.fundCode)));
    }
}

/// The industries of a fund's shares at each date, as part 2 of its portfolio.
void AddIndustries(std::vector<FundPortfolioRecord>& portfolio, const Market& market)
{
    std::map<std::pair<int, int>, FundPortfolioRecord> industries;  ///< by date and industry
    for (const FundPortfolioRecord& share : portfolio) {
        const int id =
            market.Find(share.market.view() == "SH" ? Exchange::Shanghai : Exchange::Shenzhen, share.code.view());
        const int industry = id < 0 ? -1 : market.Securities()[id].industry;
        if (industry < 0)
            continue;
        FundPortfolioRecord& line = industries[{+share.date, industry}];
        line.date = share.date;
        line.part = "02";
        line.fundCode = share.fundCode;
        line.code = IndustryClassCodes()[industry];
        line.name = Industries()[industry];
        line.value += share.value;
    }
    for (const auto& [key, line] : industries)
        portfolio.push_back(line);
}

/// A fund publishes a quarter's report within fifteen working days of the quarter's end, its half year's within two
/// months and its year's within three: the practice funds take the last of those days, always a weekday.
int AnnouncedAfter(int date)
{
    constexpr int kQuarterWorkingDays = 15, kHalfYearMonths = 2, kYearMonths = 3;
    const auto onWeekday = [](int day) { return IsWeekend(day) ? PreviousWeekday(day) : day; };
    switch (MonthOf(date)) {
    case 6: return onWeekday(AddMonths(date, kHalfYearMonths));
    case 12: return onWeekday(AddMonths(date, kYearMonths));
    default: return AddWeekdays(date, kQuarterWorkingDays);
    }
}

/// A fund's net value, shares and trading at each of its report dates. Its stocks are most of its money; a listed
/// fund's unit value is about its price.
std::vector<FundValueRecord> Values(const Market& market, const FundProfileRecord& fund,
                                    const std::vector<FundPortfolioRecord>& portfolio, const std::set<int>& dates)
{
    std::map<int, double> stockValue;
    for (const FundPortfolioRecord& share : portfolio)
        if (share.part.view() == "01")
            stockValue[+share.date] += share.value;
    // A fund that holds none of the companies reports at the same dates.
    if (stockValue.empty())
        for (const int date : dates)
            stockValue[date] = 0;
    const int listed =
        fund.tradingCode.view().empty()
            ? -1
            : market.Find(fund.tradingCode.view().starts_with('5') ? Exchange::Shanghai : Exchange::Shenzhen,
                          fund.tradingCode.view());
    const std::vector<DayPlan> plans = listed >= 0 ? market.Plans(listed) : std::vector<DayPlan>();
    Dice dice = Dice(0).For(fund.systemCode.view());
    const double stockPart = dice.Between(0.55, 0.9);
    std::vector<FundValueRecord> values;
    for (const auto& [date, stocks] : stockValue) {
        FundValueRecord value{.date = date, .announced = AnnouncedAfter(date)};
        value.systemCode = fund.systemCode;
        value.stockValue = stocks;
        value.netValue =
            stocks > 0 ? stocks / stockPart : static_cast<double>(fund.firstShares) * dice.Between(0.9, 1.3);
        const double close = CloseOn(market, plans, date);
        const double unit = close > 0 ? close : dice.Between(0.9, 1.6);
        value.shares = std::round(value.netValue / unit);
        if (!values.empty()) {
            const FundValueRecord& before = values.back();
            const double change = value.shares - before.shares;
            (change > 0 ? value.subscribed : value.redeemed) = std::abs(change);
            const double traded = value.stockValue - before.stockValue;
            value.stockBought = std::max(traded, 0.0) + value.netValue * 0.05;
            value.stockSold = std::max(-traded, 0.0) + value.netValue * 0.05;
        }
        values.push_back(value);
    }
    return values;
}

/// The funds of the market, made over many steps: the companies' holdings take seconds, and the server answers its
/// other requests in between.
class FundMaking {
public:
    explicit FundMaking(const Market& market) : m_market(market)
    {
        for (const Security& security : market.Securities())
            if (IsFund(security))
                m_funds.profiles.push_back(
                    Profile(security.code, security.name, &security, security.dice.For("profile")));
    }

    /// Makes a little more; the funds once all is made.
    const Funds* Step()
    {
        const int securities = static_cast<int>(std::ssize(m_market.Securities()));
        if (m_next < securities) {
            for (const int end = std::min(m_next + kSecuritiesAStep, securities); m_next < end; ++m_next)
                AddPortfolios(m_funds, m_market, m_next);
            if (m_next < securities)
                return nullptr;
            for (auto& [code, portfolio] : m_funds.portfolios) {
                std::ranges::stable_sort(portfolio, {}, &FundPortfolioRecord::date);
                AddIndustries(portfolio, m_market);
                for (const FundPortfolioRecord& share : portfolio)
                    m_dates.insert(+share.date);
            }
            return nullptr;
        }
        for (const int end = std::min(m_valued + kSecuritiesAStep, static_cast<int>(std::ssize(m_funds.profiles)));
             m_valued < end; ++m_valued)
            AddValues(m_funds.profiles[m_valued]);
        return m_valued == std::ssize(m_funds.profiles) ? &m_funds : nullptr;
    }

private:
    /// Securities, or funds, at each step.
    static constexpr int kSecuritiesAStep = 50;

    void AddValues(const FundProfileRecord& fund)
    {
        std::vector<FundPortfolioRecord>& portfolio = m_funds.portfolios[fund.systemCode.str()];
        const std::vector<FundValueRecord>& values = m_funds.values[fund.systemCode.str()] =
            Values(m_market, fund, portfolio, m_dates);
        // The report gives each holding's share of the fund's net value at its date.
        for (FundPortfolioRecord& held : portfolio)
            if (const auto value = std::ranges::find(values, +held.date, &FundValueRecord::date);
                value != values.end() && value->netValue > 0)
                held.netValueShare = static_cast<float>(held.value / value->netValue);
    }

    const Market& m_market;
    Funds m_funds;
    std::set<int> m_dates;
    int m_next = 0, m_valued = 0;
};

/// The file of one fund below "fund_hj\": "hj<code>" and the extension.
template <PlainRecord Record>
std::optional<Bytes> FundFile(const std::map<std::string, std::vector<Record>>& files, std::string_view rest,
                              std::string_view extension)
{
    if (!StartsWithNoCase(rest, "hj") || !EndsWithNoCase(rest, extension))
        return std::nullopt;
    const auto found = files.find(std::string(rest.substr(2, rest.size() - 2 - extension.size())));
    if (found == files.end())
        return std::nullopt;
    return profile::LocalFileBytes(std::span<const Record>(found->second));
}

}  // namespace

void OfferFundFiles(PracticeFolder& folder, const Market& market)
{
    // Everything comes from one pass over the market, made in steps when the first file is asked for.
    auto making = std::make_shared<std::optional<FundMaking>>();
    const auto inSteps = [&market, making](auto file) -> PracticeFolder::Steps {
        return [&market, making, file = std::move(file)]() -> std::optional<Bytes> {
            if (!*making)
                making->emplace(market);
            const Funds* funds = (*making)->Step();
            if (!funds)
                return std::nullopt;
            return file(*funds);
        };
    };
    // The profiles and the table have names of their own below the folder; the funds' files lie in "fund_hj\".
    const auto named = [](std::string_view path) { return ToLower(path.substr(kFundFolder.size())); };
    folder.OfferBelowInSteps(
        kFundFolder,
        [inSteps, profiles = named(profile::kFundProfileFile),
         table = named(profile::kFundTableFile)](std::string_view rest) -> std::optional<PracticeFolder::Steps> {
            if (rest == profiles)
                return inSteps([](const Funds& funds) {
                    return profile::LocalFileBytes(std::span<const FundProfileRecord>(funds.profiles));
                });
            if (rest == table)
                return inSteps([](const Funds& funds) {
                    std::vector<profile::FundRowRecord> rows;
                    for (const FundProfileRecord& fund : funds.profiles)
                        if (!fund.tradingCode.view().empty())
                            std::ranges::move(profile::FundRows(funds.values.at(fund.systemCode.str()),
                                                                fund.tradingCode.view(), fund.name.view()),
                                              std::back_inserter(rows));
                    return profile::LocalFileBytes(std::span<const profile::FundRowRecord>(rows));
                });
            return std::nullopt;
        });
    // A fund's own files are asked for once its profile has been read, by then made: whether one is there is known
    // at once.
    folder.OfferBelow("basedata\\fund\\fund_hj\\", [&market, making](std::string_view rest) -> std::optional<Bytes> {
        if (!*making)
            making->emplace(market);
        const Funds* funds = nullptr;
        while (!(funds = (*making)->Step())) {
        }
        if (auto values = FundFile(funds->values, rest, ".rid"))
            return values;
        return FundFile(funds->portfolios, rest, ".rep");
    });
    folder.Offer(profile::kFundCompanyFile, [] {
        std::vector<profile::FundCompanyRecord> companies;
        for (const PracticeFundCompany& each : kCompanies) {
            profile::FundCompanyRecord& company = companies.emplace_back();
            company.code = each.code;
            company.name = each.name;
            company.legalPerson = company.generalManager = each.manager;
            company.registeredAddress = company.officeAddress = each.address;
            company.telephone = "0755-88886666";
            company.website = each.website;
        }
        return profile::LocalFileBytes(std::span<const profile::FundCompanyRecord>(companies));
    });
    folder.Offer(profile::kFundCategoryFile, [] {
        std::vector<profile::FundCategoryRecord> categories;
        for (const auto& [part, name] : kCategories)
            categories.push_back({.part = part, .name = name});
        return profile::LocalFileBytes(std::span<const profile::FundCategoryRecord>(categories));
    });
}

}  // namespace tt::practice
