// The code tables, and searches in them.

#include "base/Chinese.h"
#include "base/Text.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/MarketFiles.h"
#include "quotes/hub/service/commands/Commands.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace tt::quotes {
namespace {

using CodeRecord = std::optional<VQStockCode_Packet>;

// Returns a copy made under the lock, so the caller may keep it after the table changes. A
// negative row or one past the end gives nothing.
CodeRecord TodayRow(int market, int row)
{
    const auto lock = Engine().Lock();
    const auto table = Engine().GetDynStockCode(market);
    return row >= 0 && row < std::ssize(table) ? CodeRecord(table[row]) : std::nullopt;
}

// As TodayRow(), from the history table. Rows of the two tables are not interchangeable;
// TodayToHistory() and GetDynRecordFromLS() convert between them.
CodeRecord HistoryRow(int market, int row)
{
    const auto lock = Engine().Lock();
    const auto table = Engine().GetStockCodeIndexLS(market);
    return row >= 0 && row < std::ssize(table) ? CodeRecord(table[row]) : std::nullopt;
}

CodeRecord SearchToday(Code code, MarketText market)
{
    VQStockCode_Packet record;
    // The record is passed on only when the search reports a position; otherwise its contents are
    // dropped.
    return Engine().SearchStockCode(code, market, &record) != kNoPosition ? CodeRecord(record) : std::nullopt;
}

CodeRecord SearchHistory(Code code, MarketText market)
{
    VQStockCode_Packet record;
    return Engine().SearchStockCodeLS(code, market, &record) != kNoPosition ? CodeRecord(record) : std::nullopt;
}

// Unlike SearchHistory(), gives a pointer into the engine's own table, which the caller does not
// own, or null when the code is not there. The lock keeps the search and the row lookup on the
// same state of the table.
const VQStockCode_Packet* FindInHistory(Code code, MarketText market)
{
    const auto lock = Engine().Lock();
    const StockPosition position = Engine().SearchStockCodeLS(code, market);
    return position != kNoPosition ? &Engine().GetStockCodeIndexLS(MarketOf(position))[RowOf(position)] : nullptr;
}

// Goes by code and market, since the row may differ between the tables. A missing row and a code
// unknown to history both give kNoPosition.
StockPosition TodayToHistory(StockPosition position)
{
    const CodeRecord record = TodayRow(MarketOf(position), RowOf(position));
    return record ? Engine().SearchStockCodeLS(record->code, record->market) : kNoPosition;
}

StockPosition GetDynRecordFromLS(StockPosition position)
{
    const CodeRecord record = HistoryRow(MarketOf(position), RowOf(position));
    return record ? Engine().SearchStockCode(record->code, record->market) : kNoPosition;
}

VQLPARAM_STOCKCODE CodeInfo(Code code, MarketText market)
{
    const CodeRecord record = SearchHistory(code, market);
    // An unknown code comes back with the caller's market and code and empty fields. The market
    // number is 0 then, so `kNoPosition` is what tells a failure.
    if (!record)
        return {market, 0, code, {}, {}, 0, kNoPosition};
    return {record->market,  MarketOf(record->position), record->code,    record->name,
            record->classId, record->classPosition,      record->position};
}

std::vector<SecurityKey> LinkedCodes(StockPosition position)
{
    std::vector<SecurityKey> keys;
    // The first two characters are split from the rest: "AB1234" becomes "AB" and "1234". Entries
    // of two characters or fewer, empty ones included, have no code part and are skipped.
    for (const FixedText<8>& linked : Engine().GetStockLinkedCode(position)) {
        if (linked.size() > 2)
            keys.push_back({linked.view().substr(0, 2), linked.view().substr(2)});
    }
    return keys;
}

std::vector<VQStockCode_Table> GetStockTableType(const VQTradeData_StockClassType& type)
{
    // Borrows the price table to list the class's members, asking for the past-day kind because
    // the positions are looked up in the history table below.
    winInformation window;
    window.classType = type;
    window.listKind = ListKind::PastDay;
    std::vector<VQStockCode_Table> members;
    for (const sort_Table& row : GetPriceTable(window)) {
        // Rows without a history record are left out, so the result can be shorter than the price
        // table.
        if (const CodeRecord record = HistoryRow(MarketOf(row.position), RowOf(row.position)))
            members.push_back({row.position, record->code, record->name, record->market, record->initials,
                               static_cast<std::uint8_t>(record->type)});
    }
    return members;
}

int SystemClass(int group, int number, VQTradeData_SystemClassTable& record)
{
    // A negative number asks for the group as a whole; the result is then 1 or 0 for found or not.
    if (number < 0) {
        const auto whole = Engine().GetSystemClassGroup(group);
        if (whole)
            record = *whole;
        return whole.has_value();
    }
    const auto classes = Engine().GetStockSystemClassTable(group);
    // Past the end the result is 0 and `record` stays as it was.
    if (number >= std::ssize(classes))
        return 0;
    record = classes[number];
    // Here `record` is filled even when the result is -1, which means that the class has no
    // positive number of its own.
    return record.number > 0 ? SystemClassPosition(record.number) : -1;
}

std::string SystemClassText(int group, int number)
{
    std::string names;
    for (int place = 0; const auto& entry : Engine().GetStockSystemClassTable(group)) {
        // A negative number takes all names, giving for example "A;B;"; otherwise only the entry
        // at that place is added. The place is counted only in the second case, and a number past
        // the end gives an empty text.
        if (number < 0 || number == place++)
            names += entry.name.str() + ";";
    }
    return names;
}

bool WriteStockCodeTable(MarketText flag, std::span<const VQStockCode_Packet> records)
{
    const int market = Engine().FindMarket(flag);
    // The checks run from left to right, so nothing is written for an unknown market or for the
    // two excluded ones, and the answer is false.
    return IsMarket(market) && market != Market::HZ && market != Market::MI &&
           ReportFailure(Engine().WriteStockCodeTable(market, records));
}

bool IsOfferedByTextSearch(const VQStockCode_Packet& record)
{
    // Three leading spaces count as blank, whatever follows them.
    const auto isBlank = [](std::string_view text) { return text.empty() || text.starts_with("   "); };
    // Brokers' own entries would be found in every text that names the broker.
    const bool isBroker = ClassOf(record.type) == SecurityClass::Other && record.name.size() >= 8 &&
                          record.name.view().substr(4, 4) == "证券";
    // The broker test reads four bytes from offset 4, the third and fourth characters where each
    // takes two bytes. Its length check comes first so that the offset is within the name.
    return !isBlank(record.code) && !isBlank(record.name) && !isBroker;
}

bool IsCompared(MatchKind kind, const VQStockCode_Packet& record, std::uint32_t options)
{
    // Codes are compared for every record, even for second listings and under CodesOnly.
    if (kind == MatchKind::Code)
        return true;
    // These are second listings under the name of the first.
    const int market = MarketOf(record.position);
    // Each prefix counts only in its own market; the same digits elsewhere are ordinary codes.
    const bool isDouble = (market == Market::SZ && record.code.view().starts_with("003")) ||
                          (market == Market::SH && record.code.view().starts_with("609"));
    if (isDouble || options & TextSearch::CodesOnly)
        return false;
    const SecurityClass group = ClassOf(record.type);
    // Names are compared for all classes of security, initials only for stocks and funds and only
    // without NoInitials.
    return kind == MatchKind::Name ||
           (!(options & TextSearch::NoInitials) && (group == SecurityClass::Stock || group == SecurityClass::Fund));
}

bool IsWordCharacter(std::string_view character)
{
    // A character of several bytes is never part of a word. The cast is needed because
    // std::isalnum is undefined for negative values.
    return character.size() == 1 && std::isalnum(static_cast<unsigned char>(character[0]));
}

/// A text as the search reads it, indexed once: its runs of letters and digits, in lower case, each with the place of
/// its first occurrence, and the places where each pair of characters starts. A code or the initials of a name are
/// found only as a whole run, a name only where its first two characters stand; so a text of any length is read once,
/// and not once for each of the markets' securities.
class IndexedText {
public:
    // Keeps a view, not a copy, so the text must outlive the index.
    explicit IndexedText(std::string_view text) : m_text(text)
    {
        std::size_t start = std::string_view::npos;
        // Runs once more at the end of the text, so that a word reaching the end is closed as
        // well: in "ab 12" the second word is stored when `at` is 5.
        for (std::size_t at = 0; at <= text.size(); at += CharLength(text, at)) {
            const bool inWord = at < text.size() && IsWordCharacter(text.substr(at, CharLength(text, at)));
            if (inWord && start == std::string_view::npos) {
                start = at;
            } else if (!inWord && start != std::string_view::npos) {
                // try_emplace leaves an existing entry alone, which is what keeps the first place
                // of a repeated word.
                m_firstWord.try_emplace(ToLower(text.substr(start, at - start)), static_cast<int>(start));
                start = std::string_view::npos;
            }
            if (at == text.size())
                break;
            // Pairs overlap: "abc" gives "ab" at 0 and "bc" at 1. They are stored without lowering
            // their case, unlike words.
            if (const std::string_view pair = FirstTwoCharacters(text.substr(at)); !pair.empty())
                m_pairStarts[std::string(pair)].push_back(at);
        }
    }

    /// Where the word first stands alone, or -1; nothing for a word that is not a run of letters and digits.
    std::optional<int> FindWord(std::string_view word) const
    {
        // Nothing means that the index cannot answer and the caller must search in another way; -1
        // means that the word is certainly not there as a whole run.
        if (word.empty() || !std::ranges::all_of(word, [](char c) { return IsWordCharacter({&c, 1}); }))
            return std::nullopt;
        const auto found = m_firstWord.find(ToLower(word));
        return found == m_firstWord.end() ? -1 : found->second;
    }

    /// As FindText() does: the first place where the text holds `wanted` from the start of a character.
    std::size_t FindCharacters(std::string_view wanted) const
    {
        // A text of fewer than two characters has no pair to look up and falls back to scanning.
        const std::string_view pair = FirstTwoCharacters(wanted);
        if (pair.empty())
            return FindText(m_text, wanted);
        const auto starts = m_pairStarts.find(std::string(pair));
        if (starts == m_pairStarts.end())
            return std::string_view::npos;
        // The places were added from left to right, so the first match is the earliest one.
        const auto match =
            std::ranges::find_if(starts->second, [&](std::size_t at) { return m_text.substr(at).starts_with(wanted); });
        return match == starts->second.end() ? std::string_view::npos : *match;
    }

    /// Where the name first stands, or -1, as SearchStockFromeText() finds it.
    int FindName(std::string_view name) const
    {
        // Exchanges pad short names ("五 粮 液"), which running text does not.
        const std::string plain = ReplaceAll(name, " ", "");
        // Tries the name without any spaces and the name only trimmed, and takes the earlier
        // place. npos is the largest value, so the minimum prefers whichever was found.
        const std::size_t at = std::min(FindCharacters(plain), FindCharacters(Trim(name)));
        // A name of nothing but spaces is refused here, whatever the search for an empty text
        // returned.
        return plain.empty() || at == std::string_view::npos ? -1 : static_cast<int>(at);
    }

private:
    static std::string ToLower(std::string_view word)
    {
        std::string lower(word);
        // Takes unsigned characters because std::tolower is undefined for negative values.
        std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower;
    }

    /// The first two characters, or nothing when there are fewer.
    static std::string_view FirstTwoCharacters(std::string_view text)
    {
        if (text.empty())
            return {};
        const std::size_t first = CharLength(text, 0);
        if (first >= text.size())
            return {};
        const std::size_t both = first + CharLength(text, first);
        // A second character that would run past the end of the text counts as missing.
        return both <= text.size() ? text.substr(0, both) : std::string_view();
    }

    std::string_view m_text;
    std::unordered_map<std::string, int> m_firstWord;
    // The places under each pair are in ascending order, on which FindCharacters() relies.
    std::unordered_map<std::string, std::vector<std::size_t>> m_pairStarts;
};

/// The initials of the name: the code table keeps them, so that a search does not transliterate every name again. A
/// full field may have been cut short.
std::string InitialsOf(const VQStockCode_Packet& record)
{
    const bool kept = !record.initials.empty() && record.initials.size() < record.initials.capacity();
    return kept ? record.initials.str() : CreatePyCode(record.name.view());
}

int FindInText(const VQStockCode_Packet& record, std::string_view text, const IndexedText& indexed, MatchKind kind)
{
    if (kind == MatchKind::Name)
        return indexed.FindName(record.name.view());
    const auto found = indexed.FindWord(kind == MatchKind::Code ? record.code.str() : InitialsOf(record));
    // Only a code or initials with other characters than letters and digits reach the slower
    // search; a plain -1 from the index is final.
    return found ? *found : SearchStockFromeText(record.code, record.name, text, kind);
}

void AddMatches(std::vector<VQStockCode_Packet>& found, const VQStockCode_Packet& record, std::string_view text,
                const IndexedText& indexed, std::uint32_t options)
{
    // The order matters: a match by name ends the loop, so initials are tried only when the name
    // is not found.
    for (const MatchKind kind : {MatchKind::Code, MatchKind::Name, MatchKind::Initials}) {
        const int rank = IsCompared(kind, record, options) ? FindInText(record, text, indexed, kind) : -1;
        if (rank < 0)
            continue;
        // The copy's `flags` now holds the place in the text, by which the results are sorted; the
        // engine's record is unchanged.
        found.emplace_back(record).flags = rank;
        // After a match by code the loop goes on unless EachOnce is set, so one security can
        // appear twice, by its code and by its name or initials.
        if (kind != MatchKind::Code || options & TextSearch::EachOnce)
            return;
    }
}

std::vector<VQStockCode_Packet> SearchStockCodeFromeText(std::string_view text, std::uint32_t options)
{
    // One bit for each market that the search leaves out.
    constexpr std::uint32_t kNotSearched =
        MarketBit(Market::SL) | MarketBit(Market::MI) | MarketBit(Market::SP) | MarketBit(Market::KF);
    std::vector<VQStockCode_Packet> found;
    const IndexedText indexed(text);
    for (int market = 0; market < kMarketCount; ++market) {
        if (kNotSearched & MarketBit(market))
            continue;
        // Taken anew for each market and held while its records are compared and copied, so other
        // threads can get in between markets.
        const auto lock = Engine().Lock();
        const auto history = Engine().GetStockCodeIndexLS(market);
        // Today's table is used only when the market has no history table.
        for (const VQStockCode_Packet& record : history.empty() ? Engine().GetDynStockCode(market) : history) {
            if (IsOfferedByTextSearch(record))
                AddMatches(found, record, text, indexed, options);
        }
    }
    // A stable sort keeps matches at the same place in the order of markets and rows.
    std::ranges::stable_sort(found, {}, &VQStockCode_Packet::flags);
    return found;
}

}  // namespace

void AddCodeCommands(CommandTable& commands)
{
    // GetHistoryCodeRecord passes a negative row on as it is, so that HistoryRow() refuses it;
    // other rows go through IndexOf() first. Both commands that lead from history to today share
    // one function.
    commands.insert({
        SearchCode.Serve(SearchToday),
        SearchHistoryCode.Serve(SearchHistory),
        FindHistoryCode.Serve(FindInHistory),
        SearchByText.Serve(SearchStockCodeFromeText),
        GetCodeInfo.Serve(CodeInfo),
        GetStockType.Serve([](Code code, MarketText market) { return Engine().GetStockType(code, market); }),
        GetTypeName.Serve([](std::uint32_t type) { return Engine().GetStockClassName(type); }),
        GetLinkedCodes.Serve(
            [](Code code, MarketText market) { return LinkedCodes(Engine().SearchStockCode(code, market)); }),
        GetLinkedCodesByPosition.Serve(LinkedCodes),
        GetCodeCount.Serve([](int market) { return Engine().GetStockItems(market); }),
        GetHistoryCodeCount.Serve([](int market) { return Engine().GetStockItemsLS(market); }),
        GetCodeRecord.Serve([](int market, int index) { return TodayRow(market, RowOf(index)); }),
        GetHistoryCodeRecord.Serve(
            [](int market, int row) { return HistoryRow(market, row < 0 ? row : IndexOf(row)); }),
        GetDynCodes.Serve([](int market) { return Engine().GetDynStockCode(market); }),
        GetDynCodeTable.Serve([](int market) { return Engine().GetDynStockCode(market); }),
        GetHistoryCodes.Serve([](int market) { return Engine().GetStockCodeIndexLS(market); }),
        MapTodayToHistory.Serve(TodayToHistory),
        MapHistoryToToday.Serve(GetDynRecordFromLS),
        GetDynRecordFromHistory.Serve(GetDynRecordFromLS),
        GetClassCodeTable.Serve(GetStockTableType),
        GetSystemClassTable.Serve(SystemClass),
        SetSystemClassTable.Serve([](int group, int number, const VQTradeData_SystemClassTable& record) {
            return Engine().SetStockSystemClassTable(group, number, record);
        }),
        GetSystemClassText.Serve(SystemClassText),
        WriteCodeTable.Serve(WriteStockCodeTable),
    });
}

}  // namespace tt::quotes
