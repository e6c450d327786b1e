#include "charts/analysis/wizard/KeySearch.h"

#include "base/Chinese.h"
#include "base/Format.h"
#include "charts/analysis/shell/ChartResource.h"
#include "quotes/hub/api/CompanyData.h"
#include "quotes/hub/api/Markets.h"

namespace tt::charts {
namespace {

constexpr std::size_t kLongestText = 31, kLongestName = 16, kOptionCodeLength = 8;

constexpr bool IsLetter(char character)
{
    return character >= 'a' && character <= 'z';
}

/// Hong Kong's stock market, its financial market (rates, metals, depositary shares) and its futures exchange: one
/// desk, whose securities are found by their English names too.
constexpr bool IsHongKongMarket(int market)
{
    return market == Market::HK || market == Market::KF || market == Market::HKF;
}

bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

/// Whether a list of types, a byte each from the lowest and ended by a zero byte, holds the type.
bool HoldsType(std::uint32_t list, std::uint32_t type)
{
    for (; (list & 0xFF) != 0; list >>= 8) {
        if ((list & 0xFF) == type)
            return true;
    }
    return false;
}

/// Whether a list of classes holds the class. The list is read from the lowest byte, as long as the bytes are
/// classes (multiples of 16); a zero byte after the first ends it.
bool HoldsClass(std::uint32_t list, std::uint32_t typeClass)
{
    for (int place = 0; place < 4; ++place, list >>= 8) {
        const std::uint32_t entry = list & 0xFF;
        if ((entry & 0x0F) != 0 || (entry == 0 && place > 0))
            return false;
        if (entry == typeClass)
            return true;
    }
    return false;
}

/// The prefixes that a code must begin with; none where any code may, as also for a list that begins with '|'.
std::vector<std::string_view> PrefixesOf(std::string_view list)
{
    return list.starts_with('|') ? std::vector<std::string_view>{} : Split(list, "|");
}

/// Initials are made with 'l' for 'n', which many speakers do not tell apart.
std::string Blurred(std::string text)
{
    std::ranges::replace(text, 'n', 'l');
    return text;
}

class Search {
public:
    Search(std::string_view typed, const SearchOptions& options)
        : m_options(options), m_lower(ToLower(CutText(typed, kLongestText))), m_upper(ToUpper(m_lower)),
          m_prefixes(PrefixesOf(options.codePrefixes))
    {
        m_isChinese = options.chineseInput && std::ranges::any_of(m_lower, IsLeadByte);
        m_initials = options.chineseInput ? m_lower : Blurred(m_lower);
        m_hasLetter = !m_isChinese && std::ranges::any_of(m_lower, IsLetter);
        m_number = IsDigits(m_upper) ? ToInt(m_upper) : m_upper.starts_with("HK") ? ToInt(m_upper.substr(2)) : 0;
        m_wantsOptions = options.todayOnly && m_upper.size() < kOptionCodeLength &&
                         (HoldsType(options.includeTypes, SecurityType::StockCall) ||
                          HoldsType(options.includeTypes, SecurityType::StockPut));
    }

    std::vector<KeyMatchLine> Run(std::span<const VQKeyTipMatchStruct> tables) &&
    {
        if (!IsCommand()) {
            for (int market = 0; market < kMarketCount; ++market) {
                if (!m_options.hongKongOnly || IsHongKongMarket(market))
                    SearchMarket(market);
            }
            AddIndexesByShortCode();
        }
        if (!m_options.hongKongOnly && !m_options.securitiesOnly) {
            for (const VQKeyTipMatchStruct& row : tables) {
                if (Matches(row))
                    m_lines.push_back({.key = row.key, .text = row.name, .row = &row});
            }
        }
        Order();
        return std::move(m_lines);
    }

private:
    bool IsCommand() const { return m_lower.starts_with('.') || m_lower.starts_with('\\'); }
    bool StartsWithLetter() const { return !m_lower.empty() && IsLetter(m_lower[0]); }

    void SearchMarket(int market)
    {
        const auto records = m_options.todayOnly ? quotes::GetDynCodes(market) : quotes::GetHistoryCodes(market);
        if (records.empty())
            return;
        const auto wantedCode = CodeWantedIn(market);
        for (const VQStockCode_Packet& record : records) {
            if (!IsOffered(record))
                continue;
            if (m_isChinese ? ContainsText(record.name, m_lower) : MatchesWords(market, record))
                Add(market, record, NameOf(market, record));
            else if (IsHongKongMarket(market) && !m_upper.empty() && Contains(record.secondName, m_upper))
                Add(market, record, record.secondName);
            else if (wantedCode && MatchesCode(market, record, *wantedCode))
                Add(market, record, NameOf(market, record));
        }
        if (m_hasLetter && m_options.includeTypes == 0)
            AddFormerNames(market);
    }

    /// The text without the market's flag; nothing when no code of the market can begin as it does.
    std::optional<std::string_view> CodeWantedIn(int market) const
    {
        if (m_isChinese)
            return std::nullopt;
        if (!StartsWithLetter())
            return m_upper;
        const std::string flag = quotes::GetMarketFlag(market).substr(0, 2);
        if (flag.size() == 2 && m_upper.starts_with(flag))
            return std::string_view(m_upper).substr(2);
        // The commodity exchanges' contracts are named by their product's letters ("cu2702", "SR701").
        const bool lettersInCodes = market == Market::HZ || market == Market::MI || market == Market::SP ||
                                    market == Market::FE || market == Market::CF || market == Market::SHF ||
                                    market == Market::CZC || market == Market::DCE ||
                                    (market == Market::SH && m_lower[0] == 'h');
        return lettersInCodes ? std::optional<std::string_view>(m_upper) : std::nullopt;
    }

    bool IsOffered(const VQStockCode_Packet& record) const
    {
        if (record.type & SecurityType::DeletedFlag || record.code.empty())
            return false;
        if (m_options.todayOnly && IsIndex(record.type))
            return false;
        if (m_options.excludeTypes != 0 &&
            HoldsClass(m_options.excludeTypes, static_cast<std::uint32_t>(ClassOf(record.type))))
            return false;
        if (m_options.includeTypes != 0 && !HoldsType(m_options.includeTypes, TypeOf(record.type)))
            return false;
        return HasWantedPrefix(record.code);
    }

    template <std::size_t N>
    bool HasWantedPrefix(const FixedText<N>& code) const
    {
        // The code's length is measured only when there is a prefix to compare.
        return m_prefixes.empty() ||
               std::ranges::any_of(m_prefixes, [&](auto prefix) { return code.view().starts_with(prefix); });
    }

    /// By its initials, or in Hong Kong by its number.
    bool MatchesWords(int market, const VQStockCode_Packet& record) const
    {
        const bool isFuture = ClassOf(record.type) == SecurityClass::Future;
        if (m_lower.empty() || (m_wantsOptions && !m_hasLetter) ||
            (m_options.todayOnly && isFuture && StartsWithLetter()))
            return false;
        // Every listing has its initials; a record of the history table may not.
        const std::string made = record.initials.empty() ? CreatePyCode(record.name) : std::string();
        const std::string_view initials = made.empty() ? record.initials.view() : std::string_view(made);
        const auto sameSound = [&](char initial, char typed) {
            return initial == typed || (initial == 'n' && typed == 'l' && !m_options.chineseInput);
        };
        if (!std::ranges::search(initials, m_initials, sameSound).empty())
            return true;
        return IsHongKongMarket(market) && (((IsIndex(record.type) || isFuture) && Contains(record.code, m_upper)) ||
                                            (m_number != 0 && ToInt(record.code) == m_number));
    }

    bool MatchesCode(int market, const VQStockCode_Packet& record, std::string_view wanted) const
    {
        const std::string_view code = record.code;
        if (m_hasLetter ? StartsWithNoCase(code, wanted) : code.starts_with(wanted))
            return true;
        if (market == Market::SH && m_wantsOptions && Contains(code, m_upper))
            return true;

        // Shares and funds are also known by their last digits.
        const SecurityClass kind = ClassOf(record.type);
        if ((kind != SecurityClass::Stock && kind != SecurityClass::Fund) || m_upper.size() < 2 || code.size() < 4)
            return false;
        if (m_upper.size() == 3 && code.substr(3).starts_with(m_upper))
            return true;
        const bool byLastFour = market == Market::SZ || (market == Market::SH && m_upper.size() == 4 && code[2] != '0');
        return byLastFour && code.substr(2).starts_with(m_upper);
    }

    bool Matches(const VQKeyTipMatchStruct& row) const
    {
        const std::string_view key = row.key;
        if (key.empty() || key[0] < '!' || key[0] > 'z')
            return false;
        const auto typedStarts = [&](std::string_view text) {
            return StartsWithNoCase(text, m_lower) || text.starts_with(m_initials);
        };
        switch (row.match) {
        case chartkernel::KeyMatch::Anywhere: return Contains(key, m_lower);
        case chartkernel::KeyMatch::AfterPrefix: return typedStarts(key.substr(IsCommand() ? 0 : 1));
        default: return typedStarts(key);
        }
    }

    static std::string NameOf(int market, const VQStockCode_Packet& record)
    {
        const std::string_view name = CutText(record.name, kLongestName);
        return IsHongKongMarket(market) && !record.secondName.empty() ? Format("%s [%s]", name, record.secondName)
                                                                      : std::string(name);
    }

    void Add(int market, const VQStockCode_Packet& record, std::string_view text)
    {
        m_lines.push_back({record.code, text, market, record.type});
    }

    void AddFormerNames(int market)
    {
        for (const BaseData_MCBG& former : quotes::GetFormerNames(market)) {
            if (Contains(former.searchKey, m_initials) && HasWantedPrefix(former.code))
                m_lines.push_back({former.code, Format("%s【%s】", former.name, former.secondName), market});
        }
    }

    void AddIndexesByShortCode()
    {
        if (m_lower.empty() || m_options.todayOnly || m_options.hongKongOnly)
            return;
        for (const IndexShortCode& index : IndexCodeMap()) {
            if (!index.shortCode.starts_with(m_lower))
                continue;
            if (const auto record = quotes::SearchCode(index.code, index.market); record && IsOffered(*record))
                Add(MarketOf(record->position), *record, Format("(%s)%s", index.shortCode, record->name));
        }
    }

    void Order()
    {
        if (m_wantsOptions) {
            // A contract's number, without its leading digit and zeros, comes first.
            std::ranges::stable_partition(m_lines, [&](const KeyMatchLine& line) {
                return m_number != 0 && ToInt(line.key.view().substr(1)) == m_number;
            });
        } else {
            std::ranges::stable_sort(m_lines, [](const KeyMatchLine& left, const KeyMatchLine& right) {
                return std::memcmp(left.key.data(), right.key.data(), left.key.capacity()) < 0;
            });
        }
        if (m_hasLetter && !m_lines.empty() && ClassOf(m_lines[0].type) == SecurityClass::Other)
            std::ranges::rotate(m_lines, m_lines.begin() + 1);
    }

    const SearchOptions& m_options;
    std::string m_lower;
    std::string m_upper;
    std::string m_initials;
    std::vector<std::string_view> m_prefixes;
    int m_number = 0;
    bool m_isChinese = false;
    bool m_hasLetter = false;
    bool m_wantsOptions = false;
    std::vector<KeyMatchLine> m_lines;
};

}  // namespace

std::vector<KeyMatchLine> SearchKeys(std::string_view typed, const SearchOptions& options,
                                     std::span<const VQKeyTipMatchStruct> tables)
{
    return Search(typed, options).Run(tables);
}

}  // namespace tt::charts
