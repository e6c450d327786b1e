// Code rules, searches and the history code table.
#include "base/Chinese.h"
#include "platform/quoteengine/State.h"
#include "platform/quoteengine/market/StoredCode.h"
#include "platform/quoteengine/store/CheckedFile.h"

#include <charconv>

namespace tt {
using namespace engine;

namespace {

/// Of the terms s(c) one must hold and t(...) must hold too; v(c) only names the type's statistics index.
/// A rule without terms takes every code.
bool RuleMatches(std::string_view rule, const VQStockCode_Receive& listing)
{
    // Both flags are needed because a rule with only t terms must still match: no prefix was
    // found, but none was asked for.
    bool hasPrefixes = false;
    bool prefixFound = false;
    for (const std::string_view term : Split(Trim(rule), ",")) {
        const auto pieces = Split(term, "\"");
        // A term without quotes yields empty text, so an s term then fits every code, while a t
        // term fits none, as one character never equals an empty text.
        const std::string_view text = pieces.size() > 1 ? pieces[1] : "";
        if (term.starts_with('s')) {
            hasPrefixes = true;
            // The prefixes are alternatives: with s("60"),s("68") the code 688001 fails the first
            // and passes the second. A t term that differs rejects the listing at once.
            prefixFound |= listing.code.view().starts_with(text);
        } else if (term.starts_with('t') && text != std::string_view(&listing.securityLevel, 1)) {
            return false;
        }
    }
    return prefixFound || !hasPrefixes;
}

bool IsListedIndex(const MarketTables& tables, const VQStockCode_Receive& listing)
{
    // Both empty checks matter: an entry without a code would equal a listing without one, and an
    // empty rule, which takes every code, would turn the whole market into indexes.
    return std::ranges::any_of(tables.indexes,
                               [&](const auto& index) { return !index.code.empty() && index.code == listing.code; }) ||
           (!tables.indexRule.empty() && RuleMatches(tables.indexRule, listing));
}

/// Types whose rule is empty are given only by the feed.
const VQKrvSystemSet_StockType* FindTypeRow(const MarketTables& tables, const VQStockCode_Receive& listing)
{
    const auto row = std::ranges::find_if(tables.types, [&](const VQKrvSystemSet_StockType& type) {
        // A type already set decides alone, and the rules are tried only for type 0. The first row
        // that fits wins, so the order of the rows counts.
        return listing.type != 0 ? std::cmp_equal(type.type, TypeOf(listing.type))
                                 : !type.rule.empty() && RuleMatches(type.rule, listing);
    });
    return row != tables.types.end() ? &*row : nullptr;
}

const VQStockCode_Packet* FindIn(const CodeTable& table, int market, std::string_view code)
{
    if (const VQStockCode_Packet* record = table.Find(code); record || market != Market::MI)
        return record;
    // A key is the class id, 36 characters, and the position after a dash: only rows at that position can match.
    constexpr std::size_t kIdLength = 36;
    // Brought to the form that IndexKey() writes, lower case without braces, since the two are
    // compared as text below.
    const std::string key = ReplaceAll(ReplaceAll(ToLower(code), "{", ""), "}", "");
    std::uint32_t position = 0;
    // The minimum keeps the pointer inside a short key; such a key is turned away before the
    // digits are parsed.
    const char* const digits = key.data() + std::min(key.size(), kIdLength + 1);
    // The digits must run to the end, so "-12x" is refused. A number too large for 32 bits leaves
    // the position at 0, and the comparison of whole keys then rejects it.
    if (key.size() <= kIdLength + 1 || key[kIdLength] != '-' ||
        std::from_chars(digits, key.data() + key.size(), position).ptr != key.data() + key.size())
        return nullptr;
    // The position is compared first because it is cheap; a key is formatted only for the rows
    // that share it.
    const auto index = std::ranges::find_if(table.View(), [&](const auto& r) {
        return static_cast<std::uint32_t>(r.classPosition) == position && IndexKey(r.classId, r.classPosition) == key;
    });
    return index != table.View().end() ? &*index : nullptr;
}

StockPosition Search(const State& state, CodeTable MarketData::*table, std::string_view code,
                     std::string_view marketText, VQStockCode_Packet* record)
{
    if (!marketText.empty()) {
        // One market: a list asks so for each of its cells.
        const int wanted = state.FindMarket(marketText);
        const VQStockCode_Packet* found =
            IsMarket(wanted) ? FindIn(state.markets[wanted].*table, wanted, code) : nullptr;
        // The caller's record is written only on a hit and keeps its old content otherwise.
        if (found && record)
            *record = *found;
        return found ? found->position : kNoPosition;
    }
    const VQStockCode_Packet* best = nullptr;
    for (const MarketData& market : state.markets) {
        const VQStockCode_Packet* found = FindIn(market.*table, market.number, code);
        // The first hit stands unless it is an index and a later one is not. If 000001 is an index
        // in one market and a share in the next, the share is returned, whichever comes first.
        if (found && (!best || (IsIndex(best->type) && !IsIndex(found->type))))
            best = found;
    }
    if (best && record)
        *record = *best;
    return best ? best->position : kNoPosition;
}

Path CodeFile(const HistoryStore& store, const MarketData& market)
{
    return store.GetMDFPath_Code(market.settings.flag) / Format("%sCode.code", CleanFileName(market.settings.flag));
}

/// Finds a run of letters and digits that is not part of a longer one.
int FindWord(std::string_view text, std::string_view word)
{
    const auto isWordByte = [](std::string_view character) {
        // A character of several bytes never counts as part of a word, so a code written directly
        // against Chinese text is still found. The cast is needed because isalnum() is undefined
        // for negative values.
        return character.size() == 1 && std::isalnum(static_cast<unsigned char>(character[0]));
    };
    bool inWord = false;
    // Steps by whole characters, so that a later byte of a Chinese character is not taken for a
    // letter. An empty word skips the loop and gives -1.
    for (std::size_t at = 0; at < text.size() && !word.empty(); at += CharLength(text, at)) {
        // A match may begin only where no word is running: 600519 is not found in 1600519, nor in
        // 6005190, where the check of the following character fails.
        if (!inWord && StartsWithNoCase(text.substr(at), word)) {
            const std::string_view rest = text.substr(at + word.size());
            if (!isWordByte(rest.substr(0, CharLength(rest))))
                return static_cast<int>(at);
        }
        inWord = isWordByte(text.substr(at, CharLength(text, at)));
    }
    return -1;
}

}  // namespace

VQStockCode_Receive engine::WithCodeRules(const MarketTables& tables, VQStockCode_Receive listing)
{
    // Kept before the type is filled in below, because the decimals depend on whether the listing
    // came with a type.
    const bool described = listing.type != 0;
    // Must come before the row is looked up: once the type is Index, the row is found by that type
    // and no longer by the prefix rules.
    if (!described && IsListedIndex(tables, listing))
        listing.type = SecurityType::Index;
    const VQKrvSystemSet_StockType* row = FindTypeRow(tables, listing);
    if (listing.type == 0)
        listing.type = row ? row->type : +SecurityType::Other;
    // Zero decimals are taken as meant when the listing came with a type, and as unset otherwise.
    // An untyped code that no row fits ends as Other with 2 decimals and a lot of 1.
    if (!described && listing.decimals == 0)
        listing.decimals = row ? row->decimals : 2;
    if (listing.lotSize <= 0)
        listing.lotSize = row ? std::max(row->tradingUnit, 1) : 1;
    listing.decimals = std::clamp(listing.decimals, 0, 4);
    return listing;
}

std::string engine::IndexKey(const GUID& id, std::int32_t position)
{
    const auto& tail = id.Data4;
    // The id takes 8+4+4+4+12 digits and 4 dashes, the 36 characters that FindIn() counts on. The
    // position is printed unsigned, so -1 reads 4294967295; FindIn() casts the same way.
    return Format("%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x-%u", id.Data1, id.Data2, id.Data3, tail[0], tail[1],
                  tail[2], tail[3], tail[4], tail[5], tail[6], tail[7], static_cast<std::uint32_t>(position));
}

void engine::LoadHistoryCodes(MarketData& market, const HistoryStore& store)
{
    // Marked before the file is read, so the table is loaded at most once, and a table set by
    // WriteStockCodeTable() is not replaced by the file.
    if (std::exchange(market.historyLoaded, true))
        return;
    // Taken where they lie: a copy of the file would be made and thrown away at each start.
    const auto codes = MapRecordFile<StoredCode>(CodeFile(store, market));
    market.history.Clear(codes.records.size());
    for (const StoredCode& code : codes.records)
        market.history.Put(market.number, code.ToRecord(market.settings.flag));
}

int SearchStockFromeText(std::string_view code, std::string_view name, std::string_view text, MatchKind kind)
{
    if (kind == MatchKind::Code)
        return FindWord(text, code);
    if (kind == MatchKind::Initials)
        return FindWord(text, CreatePyCode(name));
    // Exchanges pad short names ("五 粮 液"), which running text does not.
    const std::string plain = ReplaceAll(name, " ", "");
    // npos is the largest value, so the minimum is the earlier of the two hits and is npos only
    // when both spellings are missing.
    const std::size_t at = std::min(FindText(text, plain), FindText(text, Trim(name)));
    return plain.empty() || at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::span<const VQStockCode_Packet> CVQTradeData::GetDynStockCode(int market) const
{
    const auto lock = Lock();
    return IsMarket(market) ? m_state->markets[market].today.View() : std::span<VQStockCode_Packet>();
}

std::span<VQStockCode_Packet> CVQTradeData::GetStockCodeIndexLS(int market) const
{
    const auto lock = Lock();
    return IsMarket(market) ? m_state->markets[market].history.View() : std::span<VQStockCode_Packet>();
}

StockPosition engine::SearchTodayInAll(const State& state, std::string_view code, std::string_view market)
{
    // Takes no lock, unlike SearchStockCode(), and gives only the position.
    return Search(state, &MarketData::today, code, market, nullptr);
}

StockPosition CVQTradeData::SearchStockCode(std::string_view code, std::string_view market,
                                            VQStockCode_Packet* record) const
{
    const auto lock = Lock();
    return Search(*m_state, &MarketData::today, code, market, record);
}

StockPosition CVQTradeData::SearchStockCodeWhileLocked(std::string_view code, std::string_view market) const
{
    return SearchToday(*m_state, code, market);
}

StockPosition CVQTradeData::SearchStockCodeLS(std::string_view code, std::string_view market,
                                              VQStockCode_Packet* record) const
{
    const auto lock = Lock();
    return Search(*m_state, &MarketData::history, code, market, record);
}

std::uint32_t CVQTradeData::GetStockType(std::string_view code, std::string_view market) const
{
    // The history table is asked first; the code rules serve only a code that it lacks, and see
    // nothing of it but the code itself.
    if (VQStockCode_Packet record; SearchStockCodeLS(code, market, &record) != kNoPosition)
        return record.type;
    const int number = FindMarket(market);
    return IsMarket(number) ? WithCodeRules(GetMarketTables(number), {.code = code}).type : +SecurityType::Other;
}

Status CVQTradeData::WriteStockCodeTable(int number, std::span<const VQStockCode_Packet> records)
{
    {
        // Released before UpdateCodeTable() is called: the mutex is recursive, so a lock still
        // held here would stay held while that method writes to the disk.
        const auto lock = Lock();
        MarketData* market = m_state->Market(number);
        if (!market)
            return Failure{Format("没有市场%d", number)};
        // Copied before the table is cleared, since the records may be a view of this very table,
        // as GetStockCodeIndexLS() returns it.
        std::vector<VQStockCode_Packet> sorted(records.begin(), records.end());
        // Stable, so records with equal codes are put in the order in which the caller gave them.
        std::ranges::stable_sort(sorted, {}, [](const VQStockCode_Packet& record) { return record.code.view(); });
        // Without this UpdateCodeTable() would write nothing, and a later LoadHistoryCodes() would
        // put the old file over the new records.
        market->historyLoaded = true;
        market->history.Clear(sorted.size());
        for (VQStockCode_Packet& record : sorted) {
            // The market flag and the initials are set here, whatever the caller's records hold.
            record.market = market->settings.flag;
            record.initials = CreatePyCode(record.name);
            market->history.Put(number, record);
        }
    }
    return UpdateCodeTable(number);
}

Status CVQTradeData::UpdateCodeTable(int number)
{
    auto lock = Lock();
    MarketData* market = m_state->Market(number);
    // A table that was never loaded is not written, as its empty content would replace the codes
    // in the file.
    if (!market || !market->historyLoaded)
        return {};
    std::vector<StoredCode> codes;
    std::ranges::transform(market->history.View(), std::back_inserter(codes), StoredCode::From);
    const Path file = CodeFile(*this, *market);
    // Taken under the same lock as the copy of the records, so the order of the places is the
    // order of the copies even when two writes overlap.
    const std::uint64_t place = market->codeWrites.Take();
    // Quotes and their readers go on while the disk works.
    lock.unlock();
    return market->codeWrites.Land(place, [&] { return WriteRecordFile(file, codes); });
}

}  // namespace tt
