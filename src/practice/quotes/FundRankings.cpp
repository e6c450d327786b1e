// The fund holding rankings of the practice market, as the server offers them under "basedata\fund\": the securities
// that funds hold most, buy most and sell most, and the industries that they hold, at each report date.

#include "info/companyprofile/api/FundFiles.h"
#include "practice/market/Company.h"
#include "practice/quotes/PracticeFolder.h"

#include <map>

namespace tt::practice {

namespace {

using profile::FundRankRecord;

struct Rankings {
    std::vector<FundRankRecord> heaviest, buying, selling, industries;
};

/// The industries of the exchange's classification that have parts: "C0" to "C8" lie under "C".
constexpr std::pair<std::string_view, std::string_view> kIndustryGroups[] = {{"C", "制造业"}};

float PerCent(double change, double before)
{
    return before > 0 ? static_cast<float>(change / before * 100) : 0.0f;
}

FundRankRecord Line(const Security& stock, int date)
{
    FundRankRecord line{.date = date};
    line.market = stock.exchange == Exchange::Shanghai ? "SH" : "SZ";
    line.code = stock.code;
    line.name = stock.name;
    return line;
}

double ValueOf(const FundStake& stake)
{
    return static_cast<double>(stake.shares) * stake.price / Yuan;
}

/// One industry at one date, summed over its companies.
struct IndustryTotal {
    int funds = 0;
    double value = 0, shares = 0;
};

void AddIndustryLines(Rankings& rankings, const std::map<std::pair<std::string, int>, IndustryTotal>& totals,
                      const std::map<std::string, std::string>& names)
{
    for (const auto& [key, total] : totals) {
        const auto& [code, date] = key;
        FundRankRecord line{.date = date, .funds = total.funds, .value = total.value, .quantity = total.shares};
        line.code = code;
        line.name = names.at(code);
        const auto before = std::ranges::find_if(totals | std::views::reverse, [&](const auto& each) {
            return each.first.first == code && each.first.second < date;
        });
        if (before != (totals | std::views::reverse).end()) {
            line.valueChange = total.value - before->second.value;
            line.changeRatio = PerCent(line.valueChange, before->second.value);
        }
        rankings.industries.push_back(line);
    }
}

Rankings MakeRankings(const Market& market)
{
    Rankings rankings;
    std::map<std::pair<std::string, int>, IndustryTotal> industries;
    std::map<std::string, std::string> industryNames;
    for (int id = 0; id < std::ssize(market.Securities()); ++id) {
        const Security& stock = market.Securities()[id];
        if (!stock.IsAShare())
            continue;
        const std::vector<FundStake> stakes = FundStakes(market, id);
        for (std::size_t n = 0; n < stakes.size(); ++n) {
            const FundStake& stake = stakes[n];
            const FundStake* before = n > 0 ? &stakes[n - 1] : nullptr;
            const double value = ValueOf(stake), valueBefore = before ? ValueOf(*before) : 0;
            FundRankRecord held = Line(stock, stake.date);
            held.funds = stake.funds;
            held.value = value;
            held.quantity = static_cast<double>(stake.shares);
            held.valueChange = value - valueBefore;
            held.changeRatio = PerCent(held.valueChange, valueBefore);
            rankings.heaviest.push_back(held);
            // What changed hands is priced at the report date.
            if (before && stake.shares != before->shares) {
                FundRankRecord traded = held;
                const auto shares = static_cast<double>(std::abs(stake.shares - before->shares));
                traded.value = shares * stake.price / Yuan;
                traded.quantity = shares;
                (stake.shares > before->shares ? rankings.buying : rankings.selling).push_back(traded);
            }
            if (stock.industry < 0)
                continue;
            const std::string code(IndustryClassCodes()[stock.industry]);
            industryNames[code] = Industries()[stock.industry];
            for (const auto& [group, name] : kIndustryGroups)
                if (code.size() > 1 && code.starts_with(group)) {
                    industryNames[std::string(group)] = name;
                    IndustryTotal& total = industries[{std::string(group), stake.date}];
                    total.funds += stake.funds;
                    total.value += value;
                    total.shares += static_cast<double>(stake.shares);
                }
            IndustryTotal& total = industries[{code, stake.date}];
            total.funds += stake.funds;
            total.value += value;
            total.shares += static_cast<double>(stake.shares);
        }
    }
    AddIndustryLines(rankings, industries, industryNames);
    return rankings;
}

}  // namespace

void OfferFundRankings(PracticeFolder& folder, const Market& market)
{
    // All four come from one pass over the market, made when the first is asked for.
    auto made = std::make_shared<std::optional<Rankings>>();
    const auto offer = [&, made](int kind, std::vector<FundRankRecord> Rankings::*table) {
        folder.Offer(profile::FundRankFilesOf(kind).ranking, [&market, made, table] {
            if (!*made)
                *made = MakeRankings(market);
            return profile::LocalFileBytes(std::span<const FundRankRecord>(**made.*table));
        });
    };
    offer(profile::HeaviestHoldings, &Rankings::heaviest);
    offer(profile::FundsBuying, &Rankings::buying);
    offer(profile::FundsSelling, &Rankings::selling);
    offer(profile::IndustryHoldings, &Rankings::industries);
}

}  // namespace tt::practice
