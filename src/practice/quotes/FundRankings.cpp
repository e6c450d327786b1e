// The fund holding rankings of the practice market, as the server offers them under "basedata\fund\": the securities
// that funds hold most, buy most and sell most, and the industries that they hold, at each report date.

#include "base/Format.h"
#include "base/Text.h"
#include "info/companyprofile/api/FundFiles.h"
#include "practice/market/Company.h"
#include "practice/quotes/PracticeFolder.h"

#include <map>
#include <set>

namespace tt::practice {

namespace {

using profile::FundRankRecord;

// Only its length is used, to cut the folder off a ranking's full path; it has to stay the same as
// the folder offered at the end of the file.
constexpr std::string_view kFolder = "basedata\\fund\\";

struct Rankings {
    // Filled company by company, so the first three run by security and then by report date; the
    // lines aren't sorted by value here. The industries come last, once the totals are complete.
    std::vector<FundRankRecord> heaviest, buying, selling, industries;
};

/// The industries of the exchange's classification that have parts: "C0" to "C8" lie under "C".
constexpr std::pair<std::string_view, std::string_view> kIndustryGroups[] = {{"C", "制造业"}};

// A holding that was worth nothing before gives 0 instead of a division by zero, so a new position
// shows no growth. From 1000 to 1800 the change of 800 gives 80.
float PerCent(double change, double before)
{
    return before > 0 ? static_cast<float>(change / before * 100) : 0.0f;
}

// The fields that the lines of a security share; the amounts keep their defaults until the caller
// sets them. Any exchange but Shanghai is written as "SZ", which suits the A shares that
// AddCompany lets through.
FundRankRecord Line(const Security& stock, int date)
{
    FundRankRecord line{.date = date};
    line.market = stock.exchange == Exchange::Shanghai ? "SH" : "SZ";
    line.code = stock.code;
    line.name = stock.name;
    return line;
}

// The stake's price is counted in parts of a yuan, so the product is divided by Yuan. The shares
// become a double first, which keeps the whole product in floating point.
double ValueOf(const FundStake& stake)
{
    return static_cast<double>(stake.shares) * stake.price / Yuan;
}

/// One industry at one date, summed over its companies.
struct IndustryTotal {
    std::set<std::string> funds;  ///< each fund counts once, however many of the industry's companies it holds
    double value = 0, shares = 0;
};

// Needs the totals of the whole market: a company added afterwards would be missing from the lines
// and from the changes worked out here. Every code in the totals must have a name, as AddCompany
// sees to, or the lookup by at() throws.
void AddIndustryLines(Rankings& rankings, const std::map<std::pair<std::string, int>, IndustryTotal>& totals,
                      const std::map<std::string, std::string>& names)
{
    for (const auto& [key, total] : totals) {
        const auto& [code, date] = key;
        FundRankRecord line{.date = date,
                            .funds = static_cast<std::int32_t>(total.funds.size()),
                            .value = total.value,
                            .quantity = total.shares};
        line.code = code;
        line.name = names.at(code);
        // The map is ordered by code and then by date, so going backwards the first earlier date
        // met is the nearest one. With totals for March, June and September, September's line
        // skips itself and finds June.
        const auto before = std::ranges::find_if(totals | std::views::reverse, [&](const auto& each) {
            return each.first.first == code && each.first.second < date;
        });
        // The first date of an industry has nothing to compare with and keeps the default change
        // and ratio.
        if (before != (totals | std::views::reverse).end()) {
            line.valueChange = total.value - before->second.value;
            line.changeRatio = PerCent(line.valueChange, before->second.value);
        }
        rankings.industries.push_back(line);
    }
}

// The stake gives the shares of all funds together, while the holdings tell which funds they are.
// Only the holdings of the stake's own date count, and the set keeps a fund that holds two
// companies of the industry from counting twice.
void Add(IndustryTotal& total, const FundStake& stake, double value, const std::vector<FundHolding>& holdings)
{
    for (const FundHolding& holding : holdings)
        if (holding.date == stake.date)
            total.funds.insert(holding.fundCode);
    total.value += value;
    total.shares += static_cast<double>(stake.shares);
}

/// The rankings of the market, made over many steps: the companies' holdings take seconds, and the server answers its
/// other requests in between.
class RankingMaking {
public:
    // Keeps a reference, so the market must outlive this object; no company is looked at before
    // the first step.
    explicit RankingMaking(const Market& market) : m_market(market) {}

    /// Makes a little more; the rankings once all is made.
    const Rankings* Step()
    {
        const int securities = static_cast<int>(std::ssize(m_market.Securities()));
        // Once made, the rankings are returned unchanged on every further call. This also keeps
        // the industry lines from being appended a second time.
        if (m_next == securities)
            return &m_rankings;
        // With 120 securities the calls end at 50, 100 and 120, and the third one goes on to the
        // industries and returns the rankings.
        for (const int end = std::min(m_next + kSecuritiesAStep, securities); m_next < end; ++m_next)
            AddCompany(m_next);
        if (m_next < securities)
            return nullptr;
        AddIndustryLines(m_rankings, m_industries, m_industryNames);
        return &m_rankings;
    }

private:
    static constexpr int kSecuritiesAStep = 50;

    void AddCompany(int id)
    {
        const Security& stock = m_market.Securities()[id];
        if (!stock.IsAShare())
            return;
        // Each stake is compared with the one before it in the list, so the changes rely on the
        // stakes running from the oldest report date to the newest.
        const std::vector<FundStake> stakes = FundStakes(m_market, id);
        const std::vector<FundHolding> holdings = FundHoldings(m_market, id);
        for (std::size_t n = 0; n < stakes.size(); ++n) {
            const FundStake& stake = stakes[n];
            const FundStake* before = n > 0 ? &stakes[n - 1] : nullptr;
            const double value = ValueOf(stake), valueBefore = before ? ValueOf(*before) : 0;
            FundRankRecord held = Line(stock, stake.date);
            held.funds = stake.funds;
            held.value = value;
            held.quantity = static_cast<double>(stake.shares);
            // This change includes the movement of the price, so it can differ from 0 though no
            // share was traded. From 100 shares at 10 yuan to 150 at 12 the value goes from 1000
            // to 1800, a change of 800.
            held.valueChange = value - valueBefore;
            held.changeRatio = PerCent(held.valueChange, valueBefore);
            m_rankings.heaviest.push_back(held);
            // What changed hands is priced at the report date.
            if (before && stake.shares != before->shares) {
                // The copy keeps the holding's funds, change and ratio; only value and quantity
                // become those of the shares traded. In the example above that is 50 shares at 12
                // yuan, 600. The first report date has no earlier stake and so enters neither
                // list.
                FundRankRecord traded = held;
                const auto shares = static_cast<double>(std::abs(stake.shares - before->shares));
                traded.value = shares * stake.price / Yuan;
                traded.quantity = shares;
                (stake.shares > before->shares ? m_rankings.buying : m_rankings.selling).push_back(traded);
            }
            // A company without an industry still appears in the security rankings above; the
            // negative number must not reach the tables below as an index.
            if (stock.industry < 0)
                continue;
            const std::string code(IndustryClassCodes()[stock.industry]);
            m_industryNames[code] = Industries()[stock.industry];
            // A company of "C3" counts under "C3" and again under "C". A code that is just "C" is
            // left out by the size test, since the Add after the loop counts it there already.
            for (const auto& [group, name] : kIndustryGroups)
                if (code.size() > 1 && code.starts_with(group)) {
                    m_industryNames[std::string(group)] = name;
                    Add(m_industries[{std::string(group), stake.date}], stake, value, holdings);
                }
            Add(m_industries[{code, stake.date}], stake, value, holdings);
        }
    }

    const Market& m_market;
    Rankings m_rankings;
    // By industry code and report date; one company's stakes are spread over many keys, so no
    // total is final before the last security.
    std::map<std::pair<std::string, int>, IndustryTotal> m_industries;
    std::map<std::string, std::string> m_industryNames;
    // The id of the next security to add, which equals the number of securities once everything is
    // made.
    int m_next = 0;
};

/// The funds that hold one company, priced at the close of each report date.
std::vector<profile::FundHoldingRecord> HoldingRecords(const Market& market, int id)
{
    // Turns a fraction into ten-thousandths of a per cent: 0.05 of the circulating shares is 5 per
    // cent and is stored as 50000.
    constexpr double kTenThousandthsOfPerCent = 1e6;
    const Security& stock = market.Securities()[id];
    const std::vector<DayPlan> plans = market.Plans(id);
    const double circulating = static_cast<double>(stock.shares) * stock.floatPart;
    std::vector<profile::FundHoldingRecord> records;
    for (const FundHolding& holding : FundHoldings(market, id)) {
        // Finds the first plan after the report date, so the one before it is the last trading day
        // on or before that date. The plans must be in date order; a report date before the first
        // plan gets the price 0.
        const auto traded = std::ranges::upper_bound(plans, holding.date, {},
                                                     [&](const DayPlan& plan) { return market.Dates()[plan.day]; });
        const double price = traded == plans.begin() ? 0 : static_cast<double>((traded - 1)->close) / Yuan;
        profile::FundHoldingRecord record{.date = holding.date,
                                          .shares = static_cast<double>(holding.shares),
                                          .value = static_cast<double>(holding.shares) * price};
        record.report = "JB";
        record.fundCode = holding.fundCode;
        record.fundName = holding.fundName;
        record.netValueShare = static_cast<float>(record.value / holding.fundValue);
        record.circulatingRatio =
            circulating > 0 ? static_cast<std::int32_t>(record.shares / circulating * kTenThousandthsOfPerCent) : 0;
        records.push_back(record);
    }
    return records;
}

/// "SZ000001.rep" below the folder of "SZ": the funds that hold that company.
std::optional<Bytes> HoldingFile(const Market& market, Exchange exchange, std::string_view flag, std::string_view rest)
{
    constexpr std::string_view kExtension = ".rep";
    if (!StartsWithNoCase(rest, flag) || !EndsWithNoCase(rest, kExtension))
        return std::nullopt;
    // A name that passes both tests has at least the six characters of flag and extension, as the
    // two can't overlap, so the length can't wrap below zero.
    const std::string_view code = rest.substr(flag.size(), rest.size() - flag.size() - kExtension.size());
    const int id = market.Find(exchange, code);
    if (id < 0 || !market.Securities()[id].IsAShare())
        return std::nullopt;
    return profile::LocalFileBytes(std::span<const profile::FundHoldingRecord>(HoldingRecords(market, id)));
}

}  // namespace

void OfferFundRankings(PracticeFolder& folder, const Market& market)
{
    for (const auto& [exchange, flag] : {std::pair{Exchange::Shenzhen, "SZ"}, std::pair{Exchange::Shanghai, "SH"}})
        folder.OfferBelow(Format("basedata\\fund\\fund_%s\\", flag), [&market, exchange, flag](std::string_view rest) {
            return HoldingFile(market, exchange, flag, rest);
        });
    // All four come from one pass over the market, made in steps when the first is asked for.
    auto making = std::make_shared<std::optional<RankingMaking>>();
    folder.OfferBelowInSteps(
        "basedata\\fund\\", [&market, making](std::string_view rest) -> std::optional<PracticeFolder::Steps> {
            constexpr std::pair<int, std::vector<FundRankRecord> Rankings::*> kTables[] = {
                {profile::HeaviestHoldings, &Rankings::heaviest},
                {profile::FundsBuying, &Rankings::buying},
                {profile::FundsSelling, &Rankings::selling},
                {profile::IndustryHoldings, &Rankings::industries}};
            const auto asked = std::ranges::find_if(kTables, [rest](const auto& table) {
                return EqualsNoCase(
                    std::string_view(profile::FundRankFilesOf(table.first).ranking).substr(kFolder.size()), rest);
            });
            if (asked == std::end(kTables))
                return std::nullopt;
            // An empty result here means that more steps are needed, unlike the one above, which
            // turns the name down. The member pointer is copied because the table it comes from
            // ends with the outer call.
            return [&market, making, table = asked->second]() -> std::optional<Bytes> {
                if (!*making)
                    making->emplace(market);
                const Rankings* rankings = (*making)->Step();
                if (!rankings)
                    return std::nullopt;
                return profile::LocalFileBytes(std::span<const FundRankRecord>(rankings->*table));
            };
        });
}

}  // namespace tt::practice
