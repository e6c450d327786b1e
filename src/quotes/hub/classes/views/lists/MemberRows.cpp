/*
 * Flattens a class document into plain row values that a list can show without holding on to the
 * model. MemberRows lets AddOwn choose, by the document's kind, which list of a table holds its
 * members, and can repeat that for the classes below it; ChangeRows goes straight to the samples
 * of one change. SubClassRows and BrowseRows give one row per class with a count, filtered by the
 * level in its tree code. The functions keep no state and leave the tables unchanged, so the rows
 * must be built again after an edit.
 */
#include "quotes/hub/classes/views/lists/MemberRows.h"

#include "base/Calendar.h"
#include "base/Format.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/classes/model/CodeTables.h"

namespace tt::quotes {
namespace {

// The name comes from the history code lookup and is empty when that finds nothing.
std::string NameOf(const VQSTOCKCODETABLE_SAVE& stock)
{
    const auto found = SearchHistoryCode(stock.code.view(), stock.market.view());
    return found ? found->name.str() : std::string();
}

IndexListRow RowOf(const VQINDEX_ClassTable& table, const VQSTOCKCODETABLE_SAVE& stock, int entry)
{
    return {.code = stock.code.str(),
            .name = NameOf(stock),
            .market = stock.market.str(),
            .className = table.name,
            .entry = entry,
            .type = table.type};
}

void AddRemark(const VQINDEX_ClassInfo& info, IndexListRow& row, std::int32_t key)
{
    row.remark = info.GetRemarkText(key);
    // A key that yields no text is dropped to 0, so a nonzero `remarkKey` in a row means that
    // there is a remark to show.
    row.remarkKey = row.remark.empty() ? 0 : key;
}

/// Members that the service computes: those of the engine's classes, combinations and class indexes.
void AddComputed(const VQINDEX_ClassTable& table, std::vector<IndexListRow>& rows)
{
    // Their names are all that the list shows of them: the code records have them, without the quotes.
    winInformation window{.classType = table.type};
    for (const sort_Table& member : GetPriceTable(window)) {
        // A position without a code record is skipped. `entry` keeps its default of -1, since no
        // stored list stands behind these rows.
        if (const auto record = GetCodeRecord(MarketOf(member.position), IndexOf(member.position)))
            rows.push_back({.code = record->code.str(),
                            .name = record->name.str(),
                            .market = record->market.str(),
                            .className = table.name,
                            .type = table.type});
    }
}

void AddSamples(const VQINDEX_ClassTable& table, std::size_t change, std::vector<IndexListRow>& rows)
{
    // This also covers a class without changes: AddOwn then passes `size() - 1`, which wraps round
    // to the largest std::size_t.
    if (change >= table.sampleChanges.size())
        return;
    int entry = 0;
    for (const SampleEntry& sample : table.SamplesOf(table.sampleChanges[change])) {
        // `entry` advances for every sample, quoted or not, so it stays the sample's place in the
        // change.
        IndexListRow row = RowOf(table, sample.stock, entry++);
        // Without a quote the row keeps the name from the history lookup, and its price, shares
        // and market value stay 0.
        if (const auto quote = GetQuoteByCode(sample.stock.code.view(), sample.stock.market.view())) {
            row.name = quote->name.str();
            row.price = quote->currentPrice();
            row.shares = static_cast<std::int64_t>(quote->price(Field::CirculatingShares));
            row.marketValue = quote->price(Field::MarketValue);
            if (row.market.empty())
                row.market = quote->market.str();
        }
        rows.push_back(std::move(row));
    }
}

void AddOwn(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table, std::vector<IndexListRow>& rows)
{
    // The kind belongs to the whole document but the lists to the given table, so the classes
    // below are read in the same way as the one above them.
    switch (info.kind) {
    case ClassKind::Basic:
    case ClassKind::Combination:
    case ClassKind::ClassIndex: AddComputed(table, rows); return;
    case ClassKind::Investment:
        for (int entry = 0; const VQMYINVEST_SAVE& holding : table.investments) {
            IndexListRow row = RowOf(table, holding.stock, entry++);
            row.price = holding.buyPrice;
            row.shares = holding.holding;
            row.feeRate = holding.feeRate;
            row.takeProfit = holding.takeProfit;
            row.stopLoss = holding.stopLoss;
            AddRemark(info, row, holding.remarkKey);
            rows.push_back(std::move(row));
        }
        return;
    case ClassKind::SampleIndex:
    case ClassKind::DatedSamples: AddSamples(table, table.sampleChanges.size() - 1, rows); return;
    case ClassKind::BlockIndex:
        for (int entry = 0; const IndexEntry& index : table.indexes)
            rows.push_back({.code = index.code,
                            .name = index.name,
                            .className = table.name,
                            .entry = entry++,
                            .type = table.type});
        return;
    default: break;
    }
    // Dated entries take precedence over `stocks` whenever there are any. For self-selected and
    // passing kinds the dated list is used even when empty, so such a class gives no rows instead
    // of falling through to `stocks`.
    if (!table.datedStocks.empty() || info.kind == ClassKind::SelfSelected || IsPassingKind(info.kind)) {
        for (int entry = 0; const VQINDEX_StockCode_Self& member : table.datedStocks) {
            IndexListRow row = RowOf(table, member.stock, entry++);
            row.date = member.date;
            AddRemark(info, row, member.remarkKey);
            rows.push_back(std::move(row));
        }
        return;
    }
    for (int entry = 0; const VQINDEX_StockCode& member : table.stocks) {
        IndexListRow row = RowOf(table, member.stock, entry++);
        AddRemark(info, row, member.remarkKey);
        rows.push_back(std::move(row));
    }
}

bool LiesBelow(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table, const VQINDEX_ClassTable& other)
{
    // For the document's own table every class counts as below it, without asking Includes. For
    // another table the class itself is left out, or MemberRows would list its members twice.
    return &table == &info.own || (&other != &table && table.Includes(other));
}

/// Whether a tree code is one of exactly that level, 1 to 4.
bool IsOfLevel(std::uint32_t treeCode, int level)
{
    // The tree code holds one byte per level, level 1 in the highest. For 0x01020000 and level 2
    // the shift is 16: the lower 16 bits are 0 and the level's byte is 2, so it matches. Level 1
    // fails because a lower byte is set, level 3 because its own byte is 0.
    const int shift = 8 * (4 - level);
    const std::uint32_t below = shift == 0 ? 0 : (1u << shift) - 1;
    return (treeCode & below) == 0 && ((treeCode >> shift) & 0xFF) != 0;
}

}  // namespace

int KindGroup(std::int32_t kind)
{
    // The unsigned cast keeps a negative kind from filling the upper bits with its sign;
    // 0x00030002 gives 3.
    return static_cast<int>(static_cast<std::uint32_t>(kind) >> 16);
}

std::vector<IndexListRow> MemberRows(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table,
                                     bool withSubClasses)
{
    std::vector<IndexListRow> rows;
    AddOwn(info, table, rows);
    const bool computed =
        info.kind == ClassKind::Basic || info.kind == ClassKind::Combination || info.kind == ClassKind::ClassIndex;
    if (withSubClasses && !computed) {
        for (const VQINDEX_ClassTable& other : info.classes) {
            // `entry` starts again at 0 in each class, so it identifies a member only together
            // with the row's `type`.
            if (LiesBelow(info, table, other))
                AddOwn(info, other, rows);
        }
    }
    return rows;
}

std::vector<IndexListRow> ChangeRows(const VQINDEX_ClassTable& table, std::size_t change)
{
    std::vector<IndexListRow> rows;
    AddSamples(table, change, rows);
    return rows;
}

std::vector<SubClassRow> SubClassRows(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table, int level)
{
    std::vector<SubClassRow> rows;
    for (const VQINDEX_ClassTable& other : info.classes) {
        if (!LiesBelow(info, table, other) || (level > 0 && !IsOfLevel(other.treeCode, level)))
            continue;
        // The last change is the one in force; the check for empty must come first, as back()
        // needs an element.
        const std::size_t samples =
            other.sampleChanges.empty() ? 0 : other.SamplesOf(other.sampleChanges.back()).size();
        const std::size_t count =
            other.stocks.size() + other.datedStocks.size() + other.investments.size() + other.indexes.size() + samples;
        rows.push_back({other.code, other.name, other.type, other.treeCode, static_cast<int>(count)});
    }
    return rows;
}

std::vector<SubClassRow> BrowseRows(const VQINDEX_ClassInfo& by, int level, const VQINDEX_ClassTable& samples)
{
    std::vector<StockPosition> positions;
    // The samples are located once, before the loop over the classes. FindMember below is given
    // the same list kind, since the positions refer to that list.
    for (const SampleEntry& sample : samples.SamplesOn(Clock::Today()))
        positions.push_back(LocateStock(sample.stock.code.view(), sample.stock.market.view(), ListKind::PastDay));
    std::vector<SubClassRow> rows;
    for (const VQINDEX_ClassTable& other : by.classes) {
        if (level > 0 && !IsOfLevel(other.treeCode, level))
            continue;
        const auto count = std::ranges::count_if(positions, [&](StockPosition position) {
            return FindMember(*other.members, position, ListKind::PastDay) != nullptr;
        });
        rows.push_back({other.code, other.name, other.type, other.treeCode, static_cast<int>(count)});
    }
    return rows;
}

std::vector<PropertyRow> PropertyRows(const VQINDEX_ClassInfo& info, const VQINDEX_ClassTable& table)
{
    std::vector<PropertyRow> rows{{"编码:", table.code},
                                  {"名称:", table.name},
                                  {"创建时间:", DateText(table.created, '.')},
                                  {"修改时间:", DateText(table.changed, '.')}};
    // Comparing groups rather than kinds gives the base lines to every kind that shares the upper
    // half with SampleIndex.
    if (KindGroup(info.kind) == KindGroup(ClassKind::SampleIndex)) {
        rows.push_back({"基准日:", DateText(table.calcSet.baseDate, '.')});
        rows.push_back({"基准值:", Format("%d", table.calcSet.baseValue)});
        for (const char* label : {"样本权重:", "派息市值调整:", "配股市值调整:"})
            rows.push_back({label, ""});
    }
    return rows;
}

Profit ProfitOf(const IndexListRow& holding, double price)
{
    const double shares = static_cast<double>(holding.shares);
    // The rate is per mille: 1000 shares bought at 10 with a rate of 1 cost 10010. At a price of
    // 11 they bring 10989 after the fee, a gain of 979 or about 9.78 percent.
    const double cost = holding.price * shares * (1 + holding.feeRate / 1000);
    const double value = price * shares * (1 - holding.feeRate / 1000);
    const double amount = value - cost;
    // A cost of 0, as with no shares or no buying price, gives a rate of 0 instead of a division
    // by zero.
    return {amount, cost > 0 ? amount * 100 / cost : 0};
}

}  // namespace tt::quotes
