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

CodeRecord TodayRow(int market, int row)
{
    const auto lock = Engine().Lock();
    const auto table = Engine().GetDynStockCode(market);
    return row >= 0 && row < std::ssize(table) ? CodeRecord(table[row]) : std::nullopt;
}

CodeRecord HistoryRow(int market, int row)
{
    const auto lock = Engine().Lock();
    const auto table = Engine().GetStockCodeIndexLS(market);
    return row >= 0 && row < std::ssize(table) ? CodeRecord(table[row]) : std::nullopt;
}

CodeRecord SearchToday(Code code, MarketText market)
{
    VQStockCode_Packet record;
    return Engine().SearchStockCode(code, market, &record) != kNoPosition ? CodeRecord(record) : std::nullopt;
}

CodeRecord SearchHistory(Code code, MarketText market)
{
    VQStockCode_Packet record;
    return Engine().SearchStockCodeLS(code, market, &record) != kNoPosition ? CodeRecord(record) : std::nullopt;
}

const VQStockCode_Packet* FindInHistory(Code code, MarketText market)
{
    const auto lock = Engine().Lock();
    const StockPosition position = Engine().SearchStockCodeLS(code, market);
    return position != kNoPosition ? &Engine().GetStockCodeIndexLS(MarketOf(position))[RowOf(position)] : nullptr;
}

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
    if (!record)
        return {market, 0, code, {}, {}, 0, kNoPosition};
    return {record->market,  MarketOf(record->position), record->code,    record->name,
            record->classId, record->classPosition,      record->position};
}

std::vector<SecurityKey> LinkedCodes(StockPosition position)
{
    std::vector<SecurityKey> keys;
    for (const FixedText<8>& linked : Engine().GetStockLinkedCode(position)) {
        if (linked.size() > 2)
            keys.push_back({linked.view().substr(0, 2), linked.view().substr(2)});
    }
    return keys;
}

std::vector<VQStockCode_Table> GetStockTableType(const VQTradeData_StockClassType& type)
{
    winInformation window;
    window.classType = type;
    window.listKind = ListKind::PastDay;
    std::vector<VQStockCode_Table> members;
    for (const sort_Table& row : GetPriceTable(window)) {
        if (const CodeRecord record = HistoryRow(MarketOf(row.position), RowOf(row.position)))
            members.push_back({row.position, record->code, record->name, record->market, record->initials,
                               static_cast<std::uint8_t>(record->type)});
    }
    return members;
}

int SystemClass(int group, int number, VQTradeData_SystemClassTable& record)
{
    if (number < 0) {
        const auto whole = Engine().GetSystemClassGroup(group);
        if (whole)
            record = *whole;
        return whole.has_value();
    }
    const auto classes = Engine().GetStockSystemClassTable(group);
    if (number >= std::ssize(classes))
        return 0;
    record = classes[number];
    return record.number > 0 ? SystemClassPosition(record.number) : -1;
}

std::string SystemClassText(int group, int number)
{
    std::string names;
    for (int place = 0; const auto& entry : Engine().GetStockSystemClassTable(group)) {
        if (number < 0 || number == place++)
            names += entry.name.str() + ";";
    }
    return names;
}

bool WriteStockCodeTable(MarketText flag, std::span<const VQStockCode_Packet> records)
{
    const int market = Engine().FindMarket(flag);
    return IsMarket(market) && market != Market::HZ && market != Market::MI &&
           ReportFailure(Engine().WriteStockCodeTable(market, records));
}

bool IsOfferedByTextSearch(const VQStockCode_Packet& record)
{
    const auto isBlank = [](std::string_view text) { return text.empty() || text.starts_with("   "); };
    // Brokers' own entries would be found in every text that names the broker.
    const bool isBroker = ClassOf(record.type) == SecurityClass::Other && record.name.size() >= 8 &&
                          record.name.view().substr(4, 4) == "证券";
    return !isBlank(record.code) && !isBlank(record.name) && !isBroker;
}

bool IsCompared(MatchKind kind, const VQStockCode_Packet& record, std::uint32_t options)
{
    if (kind == MatchKind::Code)
        return true;
    // These are second listings under the name of the first.
    const int market = MarketOf(record.position);
    const bool isDouble = (market == Market::SZ && record.code.view().starts_with("003")) ||
                          (market == Market::SH && record.code.view().starts_with("609"));
    if (isDouble || options & TextSearch::CodesOnly)
        return false;
    const SecurityClass group = ClassOf(record.type);
    return kind == MatchKind::Name ||
           (!(options & TextSearch::NoInitials) && (group == SecurityClass::Stock || group == SecurityClass::Fund));
}

bool IsWordCharacter(std::string_view character)
{
    return character.size() == 1 && std::isalnum(static_cast<unsigned char>(character[0]));
}

/// The runs of letters and digits of a text, in lower case, each with the place of its first occurrence. A code or
/// the initials of a name are found in a text only as a whole run, so a text of any length is read once, and not
/// once for each of the markets' securities.
class TextWords {
public:
    explicit TextWords(std::string_view text)
    {
        std::size_t start = std::string_view::npos;
        for (std::size_t at = 0; at <= text.size(); at += CharLength(text, at)) {
            const bool inWord = at < text.size() && IsWordCharacter(text.substr(at, CharLength(text, at)));
            if (inWord && start == std::string_view::npos) {
                start = at;
            } else if (!inWord && start != std::string_view::npos) {
                m_first.try_emplace(ToLower(text.substr(start, at - start)), static_cast<int>(start));
                start = std::string_view::npos;
            }
            if (at == text.size())
                break;
        }
    }

    /// Where the word first stands alone, or -1; nothing for a word that is not a run of letters and digits.
    std::optional<int> Find(std::string_view word) const
    {
        if (word.empty() || !std::ranges::all_of(word, [](char c) { return IsWordCharacter({&c, 1}); }))
            return std::nullopt;
        const auto found = m_first.find(ToLower(word));
        return found == m_first.end() ? -1 : found->second;
    }

private:
    static std::string ToLower(std::string_view word)
    {
        std::string lower(word);
        std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower;
    }

    std::unordered_map<std::string, int> m_first;
};

int FindInText(const VQStockCode_Packet& record, std::string_view text, const TextWords& words, MatchKind kind)
{
    const auto found = kind == MatchKind::Code       ? words.Find(record.code.view())
                       : kind == MatchKind::Initials ? words.Find(CreatePyCode(record.name.view()))
                                                     : std::nullopt;
    return found ? *found : SearchStockFromeText(record.code, record.name, text, kind);
}

void AddMatches(std::vector<VQStockCode_Packet>& found, const VQStockCode_Packet& record, std::string_view text,
                const TextWords& words, std::uint32_t options)
{
    for (const MatchKind kind : {MatchKind::Code, MatchKind::Name, MatchKind::Initials}) {
        const int rank = IsCompared(kind, record, options) ? FindInText(record, text, words, kind) : -1;
        if (rank < 0)
            continue;
        found.emplace_back(record).flags = rank;
        if (kind != MatchKind::Code || options & TextSearch::EachOnce)
            return;
    }
}

std::vector<VQStockCode_Packet> SearchStockCodeFromeText(std::string_view text, std::uint32_t options)
{
    constexpr std::uint32_t kNotSearched =
        MarketBit(Market::SL) | MarketBit(Market::MI) | MarketBit(Market::SP) | MarketBit(Market::KF);
    std::vector<VQStockCode_Packet> found;
    const TextWords words(text);
    for (int market = 0; market < kMarketCount; ++market) {
        if (kNotSearched & MarketBit(market))
            continue;
        const auto lock = Engine().Lock();
        const auto history = Engine().GetStockCodeIndexLS(market);
        for (const VQStockCode_Packet& record : history.empty() ? Engine().GetDynStockCode(market) : history) {
            if (IsOfferedByTextSearch(record))
                AddMatches(found, record, text, words, options);
        }
    }
    std::ranges::stable_sort(found, {}, &VQStockCode_Packet::flags);
    return found;
}

}  // namespace

void AddCodeCommands(CommandTable& commands)
{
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
