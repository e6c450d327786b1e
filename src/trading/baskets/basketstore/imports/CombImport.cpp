/*
 * Turns text lines or sheet rows into basket members and gathers what could not be imported.
 * ImportFile picks the parser by extension; ImportLines and ImportSheetRows each build a
 * VQCOMBDETAIL per line or row and hand it to RowCollector::Add, which asks the caller's lookup
 * for name, market and class. The basket's kind lives in the collector's result and carries over
 * from row to row, so the first amount met shapes how later ones are read. Finish has to come
 * last: it appends the cash member and the failure list, then moves the result out.
 */
#include "trading/baskets/basketstore/imports/CombImport.h"

#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "quotes/hub/api/Quotes.h"

#include <cstdlib>
#include <map>

namespace tt::baskets {
namespace {

// Caps the quantity of a single line or row; the sum of merged repeats may go above it.
constexpr int kMostQuantity = 100000000;
constexpr std::size_t kCodeLength = 6;

/// The number at the start of a text, as the C library reads it; 0 when there is none.
double LeadingNumber(std::string_view text)
{
    // Copied because strtod needs a terminated text, which a view does not promise. "1000 x" gives
    // 1000, "abc" gives 0.
    const std::string copy(Trim(text));
    return std::strtod(copy.c_str(), nullptr);
}

int ClampedQuantity(double value)
{
    // The bounds are tested before the cast, as converting a double beyond int's range is
    // undefined. Fractions are dropped: 150.7 gives 150, -5 gives 0.
    return value <= 0 ? 0 : value > kMostQuantity ? kMostQuantity : static_cast<int>(value);
}

/// Collects rows: merges repeats, keeps the cash member apart, lists unknown codes and those that cannot be traded.
class RowCollector {
public:
    // Keeps a reference, so the lookup must outlive the collector.
    explicit RowCollector(const SecurityLookup& lookup) : m_lookup(lookup) {}

    // Cash is held outside the rows and does not count here; a full import with cash therefore
    // ends with one row more than the limit.
    bool Full() const { return m_result.rows.size() >= kMostImportedMembers; }
    int& Kind() { return m_result.kind; }

    /// `markets` are tried in turn; the last one tried is listed when none knows the code.
    void Add(VQCOMBDETAIL row, std::initializer_list<std::string_view> markets)
    {
        // Cash skips the lookup and the repeat check. A later cash line replaces an earlier one,
        // so at most one reaches the result.
        if (StartsWithNoCase(row.code.view(), kCashCode)) {
            row.code = ToUpper(row.code.view());
            row.name = row.code.view();
            row.memberClass = 0;
            m_cash = row;
            return;
        }
        // Direction is part of the key: a buy and a sell of one code stay two rows. Checking
        // before the lookup spares a second query for a code already taken.
        const auto key = std::pair(row.code.str(), row.direction);
        if (const auto held = m_held.find(key); held != m_held.end()) {
            if (row.quantity > 0) {
                int& quantity = m_result.rows[held->second].quantity;
                // Added in 64 bits and then capped, because two int quantities can overflow an
                // int. A repeat without a quantity leaves the first row as it was.
                quantity = static_cast<int>(std::min<std::int64_t>(std::int64_t(quantity) + row.quantity, INT32_MAX));
            }
            return;
        }
        std::string_view tried;
        for (const std::string_view market : markets) {
            tried = market;
            // An index counts as not found here, so the next market still gets its turn: a code
            // that is an index in SH can be taken from SZ.
            if (const auto known = m_lookup(row.code, market); known && known->tradable) {
                row.name = CutText(known->name, 16);
                row.market = known->market;
                row.memberClass = known->memberClass;
                // Must precede the push_back: the size before it is the index the new row gets. An
                // index stays valid when the vector grows, a pointer would not.
                m_held.emplace(key, m_result.rows.size());
                m_result.rows.push_back(row);
                return;
            }
        }
        m_failures += Format("%s  %s\n", row.code.view(), tried);
    }

    void Stop(std::string message) { m_result.message = std::move(message); }

    // Call once, at the end; the result is moved out and the collector is spent.
    ImportResult Finish()
    {
        if (!m_failures.empty())
            m_result.failures = std::string(kFailureListStart) + m_failures;
        if (m_cash) {
            m_result.rows.push_back(*m_cash);
            m_result.hasCash = true;
        }
        return std::move(m_result);
    }

private:
    const SecurityLookup& m_lookup;
    ImportResult m_result;
    std::map<std::pair<std::string, char>, std::size_t> m_held;
    std::optional<VQCOMBDETAIL> m_cash;
    std::string m_failures;
};

/// Code and market of "600000.sh"; without a market, `plainLength` characters of the text.
std::pair<std::string, std::string> SplitCode(std::string_view field, std::size_t codeLength)
{
    // "600000.sh" gives "600000" and "SH". Only two characters follow the dot, so a TAB behind the
    // market falls away. Without a dot the market is empty.
    const std::size_t dot = field.find('.');
    if (dot == std::string_view::npos)
        return {std::string(field.substr(0, codeLength)), {}};
    return {std::string(field.substr(0, std::min<std::size_t>(dot, 31))), ToUpper(field.substr(dot + 1, 2))};
}

std::string PaddedCode(std::string_view code)
{
    // Restores leading zeros that a numeric cell loses: "1" becomes "000001". Codes of six or more
    // characters pass unchanged.
    return std::string(code.size() < kCodeLength ? kCodeLength - code.size() : 0, '0') + std::string(code);
}

char FindSeparator(std::string_view line)
{
    // The order decides when several occur: "600000.sh, 1000, b" is split at commas, not at
    // blanks.
    for (const char candidate : {',', '|', ' ', '\t'})
        if (line.find(candidate) != std::string_view::npos)
            return candidate;
    return 0;
}

/// One line's row; its direction is 0 for a direction that is neither B nor S.
VQCOMBDETAIL ParseCombLine(std::string_view line, char separator, int& kind)
{
    VQCOMBDETAIL row;
    const std::vector<std::string_view> fields = Split(line, std::string_view(&separator, 1));
    if (fields.empty())
        return row;
    const auto [code, market] = SplitCode(fields[0], kCodeLength);
    row.code = code;
    row.market = market;
    if (fields.size() > 1) {
        const std::string_view amount = fields[1];
        // The first amount decides for the whole text. "5%" or "0.05" makes a weight basket, both
        // with weight 0.05; "1000" makes a quantity basket, where a later "0.5" is cut to 0.
        if (kind == COMB_KIND_UNDECIDED)
            kind = amount.ends_with('%') || amount.find('.') != std::string_view::npos ? COMB_KIND_WEIGHT
                                                                                       : COMB_KIND_QUANTITY;
        const double value = LeadingNumber(amount);
        if (kind == COMB_KIND_WEIGHT)
            row.weight = row.weightRatio = amount.ends_with('%') ? value / 100 : value;
        else if (kind == COMB_KIND_QUANTITY)
            row.quantity = ClampedQuantity(value);
    }
    if (fields.size() > 2) {
        // Only the first letter counts, so "buy" works as "b". With fewer than three fields the
        // row keeps its default direction.
        const char direction = static_cast<char>(std::toupper(static_cast<unsigned char>(fields[2].front())));
        row.direction = direction == SIDE_BUY || direction == SIDE_SELL ? direction : 0;
    }
    return row;
}

}  // namespace

ImportResult ImportLines(std::string_view text, LineFormat format, const SecurityLookup& lookup)
{
    // Lowered as a whole, so the line quoted in the format message appears in lower case too;
    // market and direction are raised again while parsing.
    const std::string lowered = ToLower(text);
    RowCollector rows(lookup);
    char separator = format == LineFormat::Csv ? ',' : format == LineFormat::Template ? ' ' : 0;
    std::size_t start = 0;
    while (start < lowered.size() && !rows.Full()) {
        // Lines end in CR LF, or in LF alone as editors here write them.
        std::size_t end = lowered.find('\n', start);
        if (end == std::string::npos)
            end = lowered.size();
        std::string line(lowered.substr(start, end - start));
        start = end + 1;
        if (line.ends_with('\r'))
            line.pop_back();
        if (line.empty() || line.starts_with("//"))
            continue;
        // Reached with no separator only for LineFormat::Text, at its first line that is neither
        // empty nor a comment. What is found there holds for all later lines.
        if (!separator && !(separator = FindSeparator(line))) {
            rows.Stop(std::string(kBadSeparatorText));
            ImportResult result = rows.Finish();
            result.kind = COMB_KIND_UNDECIDED;
            return result;
        }
        const std::string shown = line;
        line.erase(0, line.find_first_not_of(" \t"));
        // So the last field ends with a TAB: "5%" there is not read as a weight.
        if (format != LineFormat::Text)
            line += '\t';
        line += separator;
        VQCOMBDETAIL row = ParseCombLine(line, separator, rows.Kind());
        // Rows before the bad line are kept; this line and those after it are not read.
        if (!row.direction) {
            rows.Stop(Format("遇到非法格式[%s]，导入截断！", shown));
            break;
        }
        rows.Add(row, {row.market.view()});
    }
    return rows.Finish();
}

ImportResult ImportSheetRows(const SheetCells& cells, const SecurityLookup& lookup)
{
    RowCollector rows(lookup);
    for (const std::vector<std::string>& cellsOfRow : cells) {
        if (rows.Full())
            break;
        // Rows may be shorter than four cells; a missing cell reads as empty instead of past the
        // end.
        const auto cell = [&](std::size_t column) {
            return column < cellsOfRow.size() ? std::string_view(cellsOfRow[column]) : std::string_view();
        };
        if (Trim(cell(0)).empty())
            continue;
        VQCOMBDETAIL row;
        // SIZE_MAX keeps a code without a market whole, as the cash test and the padding come
        // before any cut.
        auto [code, market] = SplitCode(Trim(cell(0)), SIZE_MAX);
        // The cash member is never a number, so it is not padded.
        if (StartsWithNoCase(code, kCashCode))
            row.code = code;
        else
            row.code = PaddedCode(code).substr(0, market.empty() ? kCodeLength : 31);
        row.market = market.empty() ? "SH" : market;
        if (!Trim(cell(2)).empty()) {
            const double amount = LeadingNumber(cell(2));
            // The first amount decides: 0.25 makes weights, 1 or more makes quantities.
            if (rows.Kind() == COMB_KIND_UNDECIDED)
                rows.Kind() = amount < 1 ? COMB_KIND_WEIGHT : COMB_KIND_QUANTITY;
            if (rows.Kind() == COMB_KIND_WEIGHT)
                row.weight = amount;
            else
                row.quantity = ClampedQuantity(amount);
        }
        // One price is enough to turn the whole result into the priced kind, and the amounts of
        // following rows are then read as quantities.
        if (!Trim(cell(3)).empty()) {
            rows.Kind() = COMB_KIND_QUANTITY_PRICE;
            row.price = LeadingNumber(cell(3));
        }
        const std::string first = row.market.str();
        // The row's own market goes first, SH when none is given, and then one other. A code
        // listed as failed therefore shows the second market.
        rows.Add(row, {first, first == "SH" ? "SZ" : "SH"});
    }
    return rows.Finish();
}

Result<ImportResult> ImportFile(const Path& path, const SecurityLookup& lookup)
{
    const std::string name = PathText(path.filename());
    if (EndsWithNoCase(name, ".xls") || EndsWithNoCase(name, ".xlsx")) {
        // Four columns suffice, since ImportSheetRows reads none beyond index 3.
        auto cells = ReadSheetFile(path, kMostImportedMembers, 4);
        if (!cells)
            return Failure{cells.Reason()};
        return ImportSheetRows(*cells, lookup);
    }
    const bool csv = EndsWithNoCase(name, ".csv");
    // Any other extension gives an empty result, not a failure.
    if (!csv && !EndsWithNoCase(name, ".txt"))
        return ImportResult();
    auto bytes = ReadFile(path);
    if (!bytes)
        return Failure{bytes.Reason()};
    return ImportLines(TextOf(*bytes), csv ? LineFormat::Csv : LineFormat::Text, lookup);
}

// Weights 3, 1 and 0 give a total of 4 and ratios 0.75, 0.25 and 0. Without rows the head keeps
// its old total.
void CalcWeightRatio(VQCOMBHEAD& head, std::span<VQCOMBDETAIL> rows)
{
    if (rows.empty())
        return;
    double total = 0;
    for (const VQCOMBDETAIL& row : rows)
        if (row.weight > 0)
            total += row.weight;
    head.weightTotal = total;
    for (VQCOMBDETAIL& row : rows) {
        // With next to no weight there is nothing to divide by, so all members share equally: four
        // rows get 0.25 each.
        if (std::abs(total) <= 0.00005)
            row.weightRatio = 1.0 / static_cast<double>(rows.size());
        else
            row.weightRatio = row.weight < 0.00005 ? 0 : row.weight / total;
    }
}

int MemberClassOfType(std::uint32_t type)
{
    static const std::map<std::uint32_t, int> classes{{0x10, 1}, {0x20, 1}, {0x30, 1}, {0x70, 2}, {0x90, 8}};
    // Only bits 4 to 7 choose the class: 0x21 is looked up as 0x20 and gives 1.
    const auto found = classes.find(type & 0xF0);
    return found == classes.end() ? -1 : found->second;
}

std::optional<KnownSecurity> LookUpSecurity(std::string_view code, std::string_view market)
{
    const auto quote = quotes::GetQuoteByCode(code, market);
    if (!quote)
        return std::nullopt;
    // An index is returned as known but not tradable; refusing it is left to the caller.
    return KnownSecurity{.name = quote->name.str(),
                         .market = quote->market.str(),
                         .memberClass = MemberClassOfType(quote->type),
                         .tradable = !IsIndex(quote->type)};
}

}  // namespace tt::baskets
