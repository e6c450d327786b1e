/*
 * Moves the value of basket members that cannot trade onto other stocks, and keeps that choice per
 * basket. ReplacementFor splits an order's legs into replaced members and receiving stocks and
 * spreads the value with Recalc; the result can be edited through CheckMember and Recalc, and
 * ApplyReplacement turns it into new legs. ReplacementSettings answers from a map that LoadAll
 * fills from disk and SaveReplacement updates before the file is written. The automatic switch is
 * not held in memory but read from its ini file on each call.
 */
#include "trading/baskets/basketorders/StopReplace.h"

#include "base/Files.h"
#include "base/IniFile.h"
#include "common/SaveDataFile.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/RecordSecurity.h"

#include <algorithm>

namespace tt::trading::basketorders {
namespace {

constexpr std::string_view kFileTitle = "设置文件";
// Caps the stock records of one basket's file, on reading and on writing alike.
constexpr std::size_t kMostStocks = 2000;
constexpr std::string_view kSwitchSection = "TradeTerm";
constexpr std::string_view kSwitchKey = "StopRelpace";  // the key as earlier versions wrote it

/// The state of a leg as the replacement names it: 0 upper limit, 1 lower limit, 2 halted; -1 tradable.
bool IsChosen(const STOPREPHEAD& head, int limitState)
{
    // Each state counts only with its own flag, so a tradable leg (-1) is never chosen. With
    // replaceHalted alone set, a leg at its upper limit stays an ordinary member.
    return (limitState == LIMIT_STATE_HALTED && head.replaceHalted) ||
           (limitState == LIMIT_STATE_UP && head.replaceUpperLimit) ||
           (limitState == LIMIT_STATE_DOWN && head.replaceLowerLimit);
}

REPSTOCK StockOf(const COMBLEG& leg)
{
    // The leg's prices are not taken over: Recalc asks the quote reader for them.
    REPSTOCK stock;
    CopySecurity(stock, leg, kMarketChars);
    stock.currentQty = leg.target;
    return stock;
}

/// What the spread reads of a replacing stock and writes back.
constexpr auto kSpreadFields = [](auto& row) {
    // std::tie gives references, so this one list serves both to read the fields and to write them
    // back.
    return std::tie(row.currentQty, row.replaceQty, row.fixed, row.latest, row.previousClose, row.weightPercent,
                    row.weight, row.amount);
};

Path FileOf(const Path& folder, std::int64_t id)
{
    // Basket 12 gives "StopReplace_12.set". LoadAll takes the id from the head inside the file,
    // not from this name.
    return folder / ("StopReplace_" + std::to_string(id) + ".set");
}

}  // namespace

double Replacement::ReplacedValue() const
{
    double value = 0;
    for (const PREREPSTOCK& member : members)
        if (member.checked)
            value += trading::ReplacedValue(member.quantity, member.state, member.latest, member.previousClose);
    return value;
}

void Replacement::CheckMember(std::size_t index, bool checked)
{
    if (index >= members.size())
        return;
    PREREPSTOCK& member = members[index];
    member.checked = checked ? 1 : 0;
    // The first lambda builds a stock out of the member for when it has to join the stocks. Recalc
    // is not called here: the value is spread anew only when the caller asks for it.
    CheckReplacedMember(
        stocks, mode, checked, member.code, member.quantity,
        [&] {
            REPSTOCK stock;
            CopySecurity(stock, member, kMarketChars);
            stock.currentQty = member.quantity;
            return stock;
        },
        kSpreadFields);
}

void Replacement::Recalc(double value, const LegQuoteReader& quotes)
{
    // The spread works on a copy in the core's own type. The callback's index is used on `stocks`,
    // so both lists must stay in the same order until the results are written back.
    std::vector<ReplacingStock> spread = ReplacingStocksOf(stocks, kSpreadFields);
    const ReplaceRule rule{.mode = mode, .equalWeight = equalWeight, .basedOnLatest = basedOnLatest};
    SpreadReplacement(value, spread, rule, [&](std::size_t index) -> std::optional<ReplacingPrices> {
        const REPSTOCK& stock = stocks[index];
        // An empty reader and a stock without a quote are treated alike: no prices are handed to
        // the spread.
        if (const auto quote = quotes ? quotes(stock.code.view(), stock.market.view()) : std::nullopt)
            return ReplacingPrices{.latest = quote->latest, .previousClose = quote->previousClose};
        return std::nullopt;
    });
    TakeReplacingStocks(stocks, spread, kSpreadFields);
}

Replacement ReplacementFor(const STOPREPHEAD& head, std::span<const REPSTOCK> saved, std::span<const COMBLEG> legs,
                           const LegQuoteReader& quotes)
{
    Replacement replacement;
    // Any stored mode other than REPLACE_OTHER_MEMBERS counts as REPLACE_CHOSEN, so an unexpected
    // number in a file still selects one of the two.
    replacement.mode = head.mode == REPLACE_OTHER_MEMBERS ? REPLACE_OTHER_MEMBERS : REPLACE_CHOSEN;
    replacement.equalWeight = head.equalWeight != 0;
    for (const COMBLEG& leg : legs) {
        if (!IsChosen(head, leg.limitState)) {
            // The members not chosen are the receivers in this mode; in the chosen mode they are
            // passed over and the saved stocks receive instead.
            if (replacement.mode == REPLACE_OTHER_MEMBERS)
                replacement.stocks.push_back(StockOf(leg));
            continue;
        }
        PREREPSTOCK member;
        CopySecurity(member, leg);
        member.state = leg.limitState;
        member.quantity = leg.target;
        member.latest = leg.latest;
        member.previousClose = leg.previousClose;
        replacement.members.push_back(member);
    }
    if (replacement.mode == REPLACE_CHOSEN) {
        replacement.stocks.assign(saved.begin(), saved.end());
        // What the basket holds of a stock now, not what it held when the choice was saved; and as every member
        // starts ticked, no stock holds an unticked member's quantity.
        for (REPSTOCK& stock : replacement.stocks) {
            const auto leg = std::ranges::find_if(legs, [&](const COMBLEG& l) { return l.code == stock.code; });
            stock.currentQty = leg == legs.end() ? 0 : leg->target;
            stock.fixed = 0;
        }
    }
    // Comes last, because it needs both lists complete: the members give the value and the stocks
    // take it.
    replacement.Recalc(replacement.ReplacedValue(), quotes);
    return replacement;
}

std::vector<COMBLEG> ApplyReplacement(std::vector<COMBLEG> legs, const Replacement& replacement)
{
    for (const PREREPSTOCK& member : replacement.members) {
        if (!member.checked)
            continue;
        const auto leg = std::ranges::find_if(legs, [&](const COMBLEG& l) { return l.code == member.code; });
        // The subtraction happens inside the test: a leg of 800 less a member's 500 stays at 300,
        // while one of 500 drops to 0 and is erased. Each member searches afresh, so no iterator
        // outlives the erase.
        if (leg != legs.end() && (leg->target -= member.quantity) <= 0)
            legs.erase(leg);
    }
    const char side = legs.empty() ? 0 : legs.front().side;
    for (const REPSTOCK& stock : replacement.stocks) {
        // A stock that took over an unticked member's quantity holds it on the member's own leg already.
        if (stock.replaceQty <= 0 || stock.fixed)
            continue;
        const auto leg = std::ranges::find_if(legs, [&](const COMBLEG& l) { return l.code == stock.code; });
        if (leg != legs.end()) {
            // A leg of 300 that receives 200 becomes 500. Only the code is compared, not the
            // market.
            leg->target += stock.replaceQty;
            continue;
        }
        COMBLEG added;
        CopySecurity(added, stock, kMarketChars);
        added.target = stock.replaceQty;
        added.latest = stock.latest;
        added.previousClose = stock.previousClose;
        added.side = side;
        legs.push_back(added);
    }
    return legs;
}

ReplacementSettings::ReplacementSettings(Path folder, Path switchFile)
    : m_folder(std::move(folder)), m_switchFile(std::move(switchFile))
{
}

void ReplacementSettings::LoadAll()
{
    // Listed as the writer will leave the folder: a choice saved a moment ago is there.
    for (const Path& path : ListFiles(m_folder)) {
        if (path.filename().string().starts_with('.'))
            continue;
        // Names are not matched against a pattern; a file counts when its block 0 holds a head.
        // Block 1 holds the stocks and may be absent, which means a choice without stocks.
        const auto file = SaveDataFile::Load(path);
        const SaveDataBlock* headBlock = file ? file->blocks.Find(0) : nullptr;
        const auto heads = headBlock ? headBlock->Array<STOPREPHEAD>(1) : std::vector<STOPREPHEAD>{};
        if (heads.empty())
            continue;
        STOPREPHEAD head = heads.front();
        std::vector<REPSTOCK> stocks;
        if (const SaveDataBlock* records = file->blocks.Find(1))
            stocks = records->Array<REPSTOCK>(kMostStocks);
        // The counts follow the records actually read, whatever the stored head says.
        head.storedCount = head.listedCount = static_cast<std::int32_t>(stocks.size());
        head.recordsSlot = 0;
        // try_emplace leaves an entry that is already there, so a choice in memory wins over the
        // file. The unary plus passes the id as a plain value instead of a reference to the field.
        m_saved.try_emplace(+head.basketId, head, std::move(stocks));
    }
}

bool ReplacementSettings::SaveReplacement(STOPREPHEAD head, std::span<const REPSTOCK> stocks,
                                          std::function<void(const std::string&)> failed)
{
    // The only case that returns false; a write that fails later is told through `failed`.
    if (head.basketId <= 0 || m_folder.empty())
        return false;
    std::vector<REPSTOCK> kept;
    // Receivers among the other members are derived from the legs each time, so only chosen stocks
    // are worth keeping. With 5 listed and 3 taking a quantity, storedCount is 3 and listedCount
    // 5.
    if (head.mode == REPLACE_CHOSEN)
        std::ranges::copy_if(stocks, std::back_inserter(kept),
                             [](const REPSTOCK& stock) { return stock.replaceQty > 0; });
    head.storedCount = static_cast<std::int32_t>(kept.size());
    head.listedCount = head.mode == REPLACE_CHOSEN ? static_cast<std::int32_t>(stocks.size()) : 0;
    head.recordsSlot = 0;
    SaveDataFile file{std::string(kFileTitle), {}};
    file.blocks.Put(SaveDataBlock::FromValue(0, head));
    if (!kept.empty())
        file.blocks.Put(SaveDataBlock::FromArray(1, kept, kMostStocks));
    // The map changes before the write is requested, so FindSaved returns the new choice at once,
    // even if the file cannot be written.
    m_saved.insert_or_assign(+head.basketId, std::pair(head, kept));
    SaveDeskFile(FileOf(m_folder, head.basketId), file, {.failed = std::move(failed)});
    return true;
}

std::optional<std::pair<STOPREPHEAD, std::vector<REPSTOCK>>> ReplacementSettings::FindSaved(std::int64_t basketId) const
{
    const auto found = m_saved.find(basketId);
    // Hands out a copy, so a caller can edit it without touching the saved choice.
    return basketId <= 0 || found == m_saved.end() ? std::nullopt : std::optional(found->second);
}

bool ReplacementSettings::AutoReplace() const
{
    // The default of 1 means that replacement is automatic until the switch is stored as 0.
    return IniFile::LoadOrEmpty(m_switchFile).GetInt(kSwitchSection, kSwitchKey, 1) != 0;
}

void ReplacementSettings::SetAutoReplace(bool on, std::function<void(const std::string&)> failed) const
{
    SaveDeskSetting(m_switchFile, kSwitchSection, kSwitchKey, on ? "1" : "0", std::move(failed));
}

}  // namespace tt::trading::basketorders
