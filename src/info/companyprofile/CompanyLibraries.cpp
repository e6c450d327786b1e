/*
 * Supplies a security's holders, distributions and reports, from the quote service first and from
 * a company library's text when the service returns none. The fallback runs from company code to
 * file text, parser and a cut to the number asked for. The parsers drop the title line and skip a
 * line whose first word is not a valid date. Distributions and reports come out oldest first,
 * which their cut relies on; holders keep the order of the text and are cut from the back.
 */
#include "info/companyprofile/CompanyLibraries.h"

#include "base/Calendar.h"
#include "base/Files.h"
#include "base/Format.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "quotes/hub/api/CompanyData.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <span>

namespace tt::profile {

namespace {

/// A library is a few lines a report date; what lies beyond this is not read.
constexpr std::size_t kMostLibraryBytes = 4 << 20;
constexpr double kSharesPerCapitalUnit = 10000;  // reports give capital in ten thousand shares

std::vector<std::string_view> Words(std::string_view line)
{
    return Split(line, " \t\r");
}

/// The shares of a word of digits followed by the unit, above 0; nothing for any other word.
std::optional<double> SharesOf(std::string_view word)
{
    if (!word.ends_with(kSharesUnit))
        return std::nullopt;
    word.remove_suffix(kSharesUnit.size());
    // Only digits may precede the unit, so a sign, a decimal point or a bare unit rejects the
    // word. ParseHolderLibrary relies on this to tell the shares from a share kind.
    if (word.empty() || !std::ranges::all_of(word, [](char each) { return each >= '0' && each <= '9'; }))
        return std::nullopt;
    const double shares = ToDouble(word);
    return shares > 0 ? std::optional(shares) : std::nullopt;
}

/// The lines after the title line.
std::vector<std::string_view> RecordLines(std::string_view text)
{
    std::vector<std::string_view> lines = Split(text, "\n");
    if (!lines.empty())
        lines.erase(lines.begin());
    return lines;
}

/// The last `most` records of a library, which lists them oldest first: the newest are kept, as the quote service
/// keeps them.
template <class Record>
std::vector<Record> KeepNewest(std::vector<Record> records, int most)
{
    // Cuts from the front, so the records must already be in order of date. With five records and
    // a limit of 2 the first three go; a negative limit is taken as 0 and leaves nothing.
    if (std::ssize(records) > most)
        records.erase(records.begin(), records.end() - std::max(most, 0));
    return records;
}

}  // namespace

std::vector<BaseData_10Holder> ParseHolderLibrary(std::string_view text)
{
    std::vector<BaseData_10Holder> holders;
    for (const std::string_view line : RecordLines(text)) {
        // The name may hold blanks: it is what lies between the rank and the shares; the kind may be missing.
        const std::vector<std::string_view> words = Words(line);
        // A holding needs at least a date, a rank, one word of name and the shares.
        if (words.size() < 4 || !IsValidDate(ToInt(words[0])))
            continue;
        // The shares are the last word, or the one before it when a share kind follows. In a line
        // of six words with a kind they are at index 4, and the name covers words 2 and 3.
        const std::size_t sharesAt = SharesOf(words.back()) ? words.size() - 1 : words.size() - 2;
        const std::optional<double> shares = SharesOf(words[sharesAt]);
        const int rank = ToInt(words[1]);
        // An index below 3 would leave no word for the name, and a rank above 255 would not fit
        // the byte it is stored in.
        if (!shares || sharesAt < 3 || rank <= 0 || rank > 255)
            continue;
        // The words are views into the text, so the stretch from the first name word to the last
        // keeps the blanks between them as written.
        const char* first = words[2].data();
        const char* last = words[sharesAt - 1].data() + words[sharesAt - 1].size();
        BaseData_10Holder& holder = holders.emplace_back(
            BaseData_10Holder{.date = ToInt(words[0]), .rank = static_cast<std::uint8_t>(rank), .shares = *shares});
        holder.name = std::string_view(first, static_cast<std::size_t>(last - first));
        if (sharesAt + 1 < words.size())
            holder.shareKind = words.back();
    }
    return holders;
}

std::vector<BaseData_BB> ParseReportLibrary(std::string_view text)
{
    std::vector<BaseData_BB> reports;
    for (const std::string_view line : RecordLines(text)) {
        const std::vector<std::string_view> words = Words(line);
        if (words.empty() || !IsValidDate(ToInt(words[0])))
            continue;
        const auto total =
            std::ranges::find_if(words, [](std::string_view word) { return word.starts_with(kTotalSharesLabel); });
        if (total == words.end())
            continue;
        BaseData_BB& report = reports.emplace_back(BaseData_BB{.date = ToInt(words[0])});
        report.items[ReportItem::TotalShares] =
            ToDouble(total->substr(kTotalSharesLabel.size())) / kSharesPerCapitalUnit;
    }
    // Stable, so reports of the same date keep the order of the text.
    std::ranges::stable_sort(reports, {}, &BaseData_BB::date);
    return reports;
}

std::vector<BaseData_FP> ParseChangeLibrary(std::string_view text)
{
    // The figure of a word that starts with the label, without the unit that may follow it.
    const auto figure = [](std::span<const std::string_view> words, std::string_view label, std::string_view unit) {
        const auto word = std::ranges::find_if(words, [&](std::string_view each) { return each.starts_with(label); });
        // An absent label gives nothing, while a label with a figure of 0 gives 0; the line is
        // skipped only when all three labels are absent.
        if (word == words.end())
            return std::optional<double>();
        std::string_view number = word->substr(label.size());
        if (number.ends_with(unit))
            number.remove_suffix(unit.size());
        return std::optional(ToDouble(number));
    };
    std::vector<BaseData_FP> events;
    for (const std::string_view line : RecordLines(text)) {
        const std::vector<std::string_view> words = Words(line);
        if (words.empty() || !IsValidDate(ToInt(words[0])))
            continue;
        const std::span<const std::string_view> rest = std::span(words).subspan(1);
        const std::optional<double> cash = figure(rest, kCashLabel, kCashUnit),
                                    bonus = figure(rest, kBonusLabel, kSharesUnit),
                                    capital = figure(rest, kCapitalAfterLabel, kSharesUnit);
        if (!cash && !bonus && !capital)
            continue;
        BaseData_FP& event = events.emplace_back(BaseData_FP{.date = ToInt(words[0])});
        // The limit is tested on the double, since converting a value beyond the range of a 32-bit
        // integer is undefined. The fraction is cut: 123456789 shares are stored as 12345.
        if (capital && *capital > 0 && *capital / kSharesPerCapitalUnit < std::numeric_limits<std::int32_t>::max())
            event.totalShares = static_cast<std::int32_t>(*capital / kSharesPerCapitalUnit);
        // The plan as the quote service writes it: "10派2.5送3".
        std::string plan;
        if (cash && *cash > 0)
            plan += Format("10派%g", *cash);
        // The leading 10 is written once: a bonus of 3 alone gives "10送3", and after a cash part
        // only "送3" is added.
        if (bonus && *bonus > 0)
            plan += Format("%s送%g", plan.empty() ? "10" : "", *bonus);
        event.plan = plan;
    }
    std::ranges::stable_sort(events, {}, &BaseData_FP::date);
    return events;
}

std::string ReadCompanyLibrary(CompanyLibrary library, std::string_view companyCode)
{
    if (!IsSafeFileName(companyCode))
        return {};
    const auto path = ResolvePath(CompanyLibraryFile(library, companyCode));
    // A path that cannot be resolved counts as an empty file, and a failed read also ends as empty
    // text, from which the parsers make no records.
    const Result<Bytes> bytes = path ? ReadFileRange(*path, 0, kMostLibraryBytes) : Result<Bytes>(Bytes());
    return bytes ? std::string(TextOf(*bytes)) : std::string();
}

std::vector<BaseData_10Holder> HoldersOf(std::string_view code, std::string_view market, int most)
{
    std::vector<BaseData_10Holder> holders = quotes::ReadTop10Holders(code, market, most);
    if (holders.empty())
        holders = ParseHolderLibrary(ReadCompanyLibrary(CompanyLibrary::Holders, quotes::GetCompanyCode(code, market)));
    // The cut applies to both sources, since a library's text is parsed whole.
    if (std::ssize(holders) > most)
        holders.resize(std::max(most, 0));
    return holders;
}

std::vector<BaseData_FP> DividendsOf(std::string_view code, std::string_view market, int most)
{
    std::vector<BaseData_FP> events = quotes::ReadDividends(code, market, most);
    if (!events.empty())
        return events;
    return KeepNewest(
        ParseChangeLibrary(ReadCompanyLibrary(CompanyLibrary::Changes, quotes::GetCompanyCode(code, market))), most);
}

std::vector<BaseData_BB> ReportsOf(std::string_view code, std::string_view market, int most)
{
    std::vector<BaseData_BB> reports = quotes::ReadBaseReports(code, market, most);
    if (!reports.empty())
        return reports;
    return KeepNewest(
        ParseReportLibrary(ReadCompanyLibrary(CompanyLibrary::Reports, quotes::GetCompanyCode(code, market))), most);
}

}  // namespace tt::profile
