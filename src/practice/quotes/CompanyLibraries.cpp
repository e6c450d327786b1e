// The mainland's company libraries, as the history download fetches them: for each company its changes, its reports and
// its largest holders as texts, and the update list that tells a client which of its copies are out of date.

#include "info/companyprofile/api/CompanyLibraries.h"
#include "base/Format.h"
#include "frameworkapi/quoteengine/TableFile.h"
#include "practice/market/Company.h"
#include "practice/quotes/PracticeFolder.h"
#include "practice/quotes/Records.h"

#include <array>
#include <mutex>

namespace tt::practice {

namespace {

/// The libraries, in the order of the update list's columns: "company0" the changes, "company1" the reports,
/// "company2" the holders. The list has a fourth column, which no library of the mainland fills.
enum Library : int { ChangesLibrary, ReportsLibrary, HoldersLibrary, LibraryCount };
// UpdateList writes this many columns of each sort, so it must stay at least LibraryCount or a
// library would drop out of the list.
constexpr int kListColumns = 4;

std::string LibraryFile(int library, std::string_view companyCode)
{
    return profile::CompanyLibraryFile(static_cast<profile::CompanyLibrary>(library), companyCode);
}

// Writes one line for each distribution under a heading; a company without any keeps the heading
// alone. Labels and units come from the profile constants, so a change to those changes this text
// too.
std::string ChangesText(const Market& market, int id)
{
    const Security& stock = market.Securities()[id];
    std::string text = Format("%s(%s) 公司变更\r\n", stock.name, stock.code);
    for (const Distribution& each : market.Distributions(id))
        text += Format("%d %s%.2f%s %s%.2f%s %s%lld%s\r\n", each.date, profile::kCashLabel, each.cashPerTen,
                       profile::kCashUnit, profile::kBonusLabel, each.bonusPerTen, profile::kSharesUnit,
                       profile::kCapitalAfterLabel, static_cast<long long>(each.sharesAfter), profile::kSharesUnit);
    return text;
}

std::string ReportsText(const Market& market, int id)
{
    const Security& stock = market.Securities()[id];
    std::string text = Format("%s(%s) 公司报表(元)\r\n", stock.name, stock.code);
    for (const Report& report : Reports(market, id))
        text += Format("%d %s%lld 营业收入%.2f 净利润%.2f 股东权益%.2f 总资产%.2f\r\n", report.date,
                       profile::kTotalSharesLabel, static_cast<long long>(report.shares), report.revenue, report.profit,
                       report.equity, report.assets);
    return text;
}

std::string HoldersText(const Market& market, int id)
{
    const Security& stock = market.Securities()[id];
    std::string text = Format("%s(%s) 公司股东\r\n", stock.name, stock.code);
    for (const Holding& holding : Holders(market, id))
        text += Format("%d %d %s %lld%s %s\r\n", holding.date, holding.rank, holding.name,
                       static_cast<long long>(holding.shares), profile::kSharesUnit, holding.shareKind);
    return text;
}

/// Every company's texts, made once, when a client first asks for the list or for one of them.
class Libraries {
public:
    struct Company {
        std::string code;
        std::array<std::string, LibraryCount> texts;
    };

    Libraries(const Market& market, std::vector<std::pair<int, std::string>> companies)
        : m_market(market), m_ids(std::move(companies))
    {
    }

    // The first call makes the texts of all companies, and callers on other threads wait for it in
    // call_once. Afterwards the vector is no longer changed, so the returned reference can be read
    // without a lock. Entries keep the order of m_ids, which OfferCompanyLibraries relies on when
    // it looks a company up by place.
    const std::vector<Company>& All()
    {
        std::call_once(m_made, [this] {
            for (const auto& [id, code] : m_ids)
                m_companies.push_back(
                    {code, {ChangesText(m_market, id), ReportsText(m_market, id), HoldersText(m_market, id)}});
        });
        return m_companies;
    }

private:
    // Held by reference: the market must outlive this object, which lives on in the functions
    // given to the folder.
    const Market& m_market;
    std::vector<std::pair<int, std::string>> m_ids;
    std::once_flag m_made;
    std::vector<Company> m_companies;
};

// Each row holds 13 cells in the order of the fields: the code, then four lengths in bytes, four
// dates and four times. The loops must keep that order, since the cells carry no names of their
// own.
Bytes UpdateList(const std::vector<Libraries::Company>& companies, int date, int time)
{
    std::vector<TableField> fields{{"COMCODE", 'C', 12}};
    // The column numbers start at 1 while Library starts at 0, so LEN_HC1 is the length of the
    // changes text.
    for (const std::string_view column : {"LEN_HC%d", "DATE_HC%d", "TIME_HC%d"})
        for (int library = 1; library <= kListColumns; ++library)
            fields.push_back({Format(column, library), 'N', 10});
    std::vector<std::vector<std::string>> rows;
    for (const Libraries::Company& company : companies) {
        std::vector<std::string> row{company.code};
        // The test on LibraryCount guards the index, as texts has only three entries; the fourth
        // column gets 0 for length, date and time.
        for (int library = 0; library < kListColumns; ++library)
            row.push_back(Format("%d", library < LibraryCount ? company.texts[library].size() : 0));
        for (int library = 0; library < kListColumns; ++library)
            row.push_back(Format("%d", library < LibraryCount ? date : 0));
        for (int library = 0; library < kListColumns; ++library)
            row.push_back(Format("%d", library < LibraryCount ? time : 0));
        rows.push_back(std::move(row));
    }
    return MakeTableFile(fields, rows);
}

}  // namespace

void OfferCompanyLibraries(PracticeFolder& folder, TradingDay& day, int date, int time)
{
    const Market& market = day.Generator();
    std::vector<std::pair<int, std::string>> companies;
    for (int id = 0; id < std::ssize(market.Securities()); ++id) {
        const Security& stock = market.Securities()[id];
        if (stock.IsStock() && stock.exchange != Exchange::HongKong)
            companies.emplace_back(
                id, day.Engine().GetCompanyCode(stock.code, day.Engine().GetExchangeFileFlag(MarketNumber(stock))));
    }
    // The list is copied here, as the loop below still needs the codes. No text is made yet. The
    // functions given to the folder share this one object, so the lengths in the update list and
    // the texts sent come from the same strings.
    auto libraries = std::make_shared<Libraries>(market, companies);
    folder.Offer("basedata\\HCUpdate.log",
                 [libraries, date, time] { return UpdateList(libraries->All(), date, time); });
    // A place in companies is also a place in All(), but not a security's id: if ids 0, 3 and 7
    // are the mainland stocks, id 7 is at place 2.
    for (int place = 0; place < std::ssize(companies); ++place)
        for (int library = 0; library < LibraryCount; ++library)
            folder.Offer(LibraryFile(library, companies[place].second), [libraries, place, library] {
                return ToBytes(BytesOfAll(libraries->All()[place].texts[library]));
            });
}

}  // namespace tt::practice
