// The position file of an arbitrage order, "<id>.arbsys".

#include "trading/arbitrage/indexarbitrage/api/ArbSystemMgr.h"
#include "trading/core/api/LegBlocks.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace tt::trading::indexarbitrage {
namespace {

/// The position's id in its file's name: yyyymmddhhmmss.
constexpr std::size_t kIdDigits = 14;

template <class Row>
std::vector<Row> Rows(const SaveDataFile& file, std::uint32_t id)
{
    const SaveDataBlock* block = file.blocks.Find(id);
    return block ? block->Array<Row>(kMostBlockRecords) : std::vector<Row>();
}

/// An account record as a file keeps it: what only this login knows, and what the link needs to log in, stays out.
ACCTINFO WithoutLogin(const ACCTINFO& account)
{
    ACCTINFO stored = account;
    stored.linkSettings = {};
    stored.nLinkValue = 0;
    stored.nLinkParam = 0;
    stored.nLoginState = 0;
    return stored;
}

/// A count of shares or contracts worked out from a file's figures, which a spoilt file may make too large for one.
std::int32_t Quantity(std::int64_t wide)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(wide, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

template <class Rows>
auto FirstRows(const Rows& rows)
{
    return std::span(rows).first(std::min<std::size_t>(rows.size(), kMostBlockRecords));
}

}  // namespace

SaveDataFile MakePositionFile(const PositionFile& position)
{
    SaveDataFile file{.title = std::string(kPositionFileTitle)};
    ARBHEAD head = position.head;
    head.futuresAccount = WithoutLogin(head.futuresAccount);
    head.stockAccount = WithoutLogin(head.stockAccount);
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_HEAD, std::span(&head, 1), 1));
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_DETAILS, FirstRows(position.details), kMostBlockRecords));
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_DEALS, FirstRows(position.deals), kMostBlockRecords));
    std::vector<ARBLEG> legs(position.legs.begin(), position.legs.end());
    std::vector<std::span<const ARBORDERITEM>> items;
    for (std::size_t index = 0; index < legs.size(); ++index) {
        items.push_back(index < position.items.size() ? FirstRows(position.items[index])
                                                      : std::span<const ARBORDERITEM>());
        legs[index].itemCount = static_cast<std::int32_t>(items.back().size());
        legs[index].itemSlot = 0;
    }
    PutLegBlocks(file.blocks, BLOCK_FIRST_ITEMS, items, kMostBlockRecords);
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_LEGS, FirstRows(legs), kMostBlockRecords));
    return file;
}

std::optional<PositionFile> ReadPositionFile(const SaveDataFile& file)
{
    PositionFile position;
    const SaveDataBlock* head = file.blocks.Find(BLOCK_HEAD);
    if (!head || !head->CopyElement(0, WritableBytesOf(position.head)))
        return std::nullopt;
    position.details = Rows<ARBDETAIL>(file, BLOCK_DETAILS);
    position.legs = Rows<ARBLEG>(file, BLOCK_LEGS);
    if (position.details.empty() || position.legs.empty())
        return std::nullopt;
    position.deals = Rows<ARBTRADEROW>(file, BLOCK_DEALS);
    // The item blocks follow the legs that have items, in leg order.
    std::uint32_t id = BLOCK_FIRST_ITEMS;
    for (ARBLEG& leg : position.legs) {
        std::vector<ARBORDERITEM> items;
        if (leg.itemCount > 0)
            items = Rows<ARBORDERITEM>(file, id++);
        leg.itemCount = static_cast<std::int32_t>(items.size());
        leg.itemCapacity = std::max(100, +leg.itemCount);
        leg.itemSlot = 0;
        position.items.push_back(std::move(items));
    }
    return position;
}

void RecomputeBases(std::vector<ARBDETAIL>& details, int today)
{
    for (ARBDETAIL& row : details) {
        // What today's deals brought in is matched again after the restart; the base keeps the rest. The taken-in
        // figures belong to the opening while the row opens and to the closing once it closes, and only the opening
        // carries the pre-filled part.
        const bool fromToday = row.takenQty != 0 && row.lastReportDate == today;
        const std::int64_t taken = fromToday ? row.takenQty : 0;
        const double takenAmount = fromToday ? row.takenAmount : 0;
        const double takenFees = fromToday ? row.takenFees : 0;
        const bool closing = IsClosingState(row.state);
        row.baseOpenedQty = Quantity(std::int64_t{row.openedQty} - row.prefilledQty - (closing ? 0 : taken));
        row.baseOpenAmount = row.openAmount - row.prefilledAmount - (closing ? 0 : takenAmount);
        row.baseOpenFees = row.openFees - (closing ? 0 : takenFees);
        row.baseClosedQty = Quantity(row.closedQty - (closing ? taken : 0));
        row.baseCloseAmount = row.closeAmount - (closing ? takenAmount : 0);
        row.baseCloseFees = row.closeFees - (closing ? takenFees : 0);
    }
}

bool IsPositionFileName(std::string_view name)
{
    return name.size() == kIdDigits + kPositionExtension.size() && name.ends_with(kPositionExtension) &&
           std::ranges::all_of(name.substr(0, kIdDigits), [](char c) { return c >= '0' && c <= '9'; });
}

std::int64_t IdOfPositionFile(std::string_view name)
{
    std::int64_t id = 0;
    std::from_chars(name.data(), name.data() + std::min(name.size(), kIdDigits), id);
    return id;
}

}  // namespace tt::trading::indexarbitrage
