/*
 * Keeps the baskets in a vector whose order is their order in the market, and builds the market's
 * code records from it. One mutex guards the vector; a worker computes on a copy without it, and
 * its results are matched by place, then checked against the basket now there. Deleted baskets are
 * marked and not erased, because erasing would shift the places that copies and code records rely
 * on.
 */
#include "trading/baskets/basketstore/index/IndexTable.h"

#include "base/Calendar.h"
#include "quotes/hub/api/Baskets.h"
#include "quotes/hub/api/Codes.h"
#include "trading/core/api/LockedCopy.h"

namespace tt::baskets {
namespace {

constexpr std::size_t kCodeLength = 16;
constexpr int kStartDaysBack = 100;

// Baskets whose codes agree in their first 16 characters count as one here, so Add refuses the
// second.
std::string CodeOf(const VQCOMBHEAD& head)
{
    return std::string(head.code.view().substr(0, kCodeLength));
}

// Called under the table's lock. It leaves previousIndexClose alone, so an updated basket keeps
// its last index close while its members and state start afresh.
void Fill(CombIndexRecord& record, const Basket& basket)
{
    record.code = CodeOf(basket.head);
    record.name = basket.head.name.str();
    record.state = INDEX_CHANGED;
    record.head = basket.head;
    record.head.memberCount = static_cast<std::int32_t>(basket.rows.size());
    record.members = basket.rows;
    record.baseDate = basket.head.modifiedDate;
    record.startDate = IsValidDate(record.baseDate) ? AddDays(record.baseDate, -kStartDaysBack) : record.baseDate;
    record.baseValue = 1000;
}

}  // namespace

bool CombIndexTable::Add(const Basket& basket)
{
    std::scoped_lock lock(m_mutex);
    const std::string code = CodeOf(basket.head);
    // Free records are passed over, so a deleted basket's code can be added again.
    if (std::ranges::any_of(m_records,
                            [&](const CombIndexRecord& r) { return r.state != INDEX_FREE && r.code == code; }))
        return false;
    auto free = std::ranges::find(m_records, INDEX_FREE, &CombIndexRecord::state);
    // A free place is taken before the table grows: with places 0 to 3 in use and 1 freed, the
    // next basket gets 1.
    CombIndexRecord& record = free != m_records.end() ? *free : m_records.emplace_back();
    // Clears what Fill does not set, such as the index close of the basket that had this place
    // before.
    record = {};
    Fill(record, basket);
    return true;
}

bool CombIndexTable::Update(const Basket& basket)
{
    std::scoped_lock lock(m_mutex);
    const std::string code = CodeOf(basket.head);
    bool updated = false;
    for (CombIndexRecord& record : m_records) {
        if (record.state == INDEX_FREE || record.code != code)
            continue;
        Fill(record, basket);
        updated = true;
    }
    return updated;
}

void CombIndexTable::Free(std::int64_t id)
{
    std::scoped_lock lock(m_mutex);
    for (CombIndexRecord& record : m_records)
        if (record.head.id == id)
            record.state = INDEX_FREE;
}

std::size_t CombIndexTable::Size() const
{
    std::scoped_lock lock(m_mutex);
    return m_records.size();
}

std::vector<CombIndexRecord> CombIndexTable::CopyIndexTable() const
{
    return trading::CopyUnder(m_mutex, m_records);
}

void CombIndexTable::WriteBackIndexTable(std::span<const CombIndexRecord> computed)
{
    std::scoped_lock lock(m_mutex);
    // The table may have grown since the copy was made; records added at its end are not touched.
    const std::size_t common = std::min(computed.size(), m_records.size());
    for (std::size_t n = 0; n < common; ++n) {
        CombIndexRecord& record = m_records[n];
        const CombIndexRecord& result = computed[n];
        // A basket changed or freed meanwhile keeps what it has now, and is computed again by the next pass.
        if (record.code != result.code || record.name != result.name || record.state == INDEX_FREE ||
            record.head.modifiedDate != result.head.modifiedDate ||
            record.head.modifiedTime != result.head.modifiedTime)
            continue;
        // Only what a pass computes is taken over; the rest of the record stays as the store last
        // set it.
        record.state = result.state;
        record.members = result.members;
        record.previousIndexClose = result.previousIndexClose;
    }
}

std::vector<VQStockCode_Packet> CombIndexTable::MarketCodes() const
{
    std::scoped_lock lock(m_mutex);
    std::vector<VQStockCode_Packet> codes;
    codes.reserve(m_records.size());
    for (std::size_t n = 0; n < m_records.size(); ++n)
        codes.push_back(BasketCode(m_records[n], n));
    return codes;
}

VQStockCode_Packet BasketCode(const CombIndexRecord& record, std::size_t place)
{
    // Place 0 becomes position kFirstStockIndex, so free records must be counted too or the later
    // positions would move.
    VQStockCode_Packet code{.position = static_cast<StockPosition>(place) + kFirstStockIndex};
    code.code = record.code;
    code.name = record.name;
    code.market = kBasketMarket;
    code.type =
        record.state == INDEX_FREE ? SecurityType::OwnIndex | SecurityType::DeletedFlag : SecurityType::OwnIndex;
    code.decimals = 2;
    code.lotSize = 1;
    code.baseValue = static_cast<std::int32_t>(record.baseValue);
    code.baseDate = record.baseDate;
    return code;
}

bool SyncBasketMarket(const CombIndexTable& table)
{
    // The codes are copied first, so the table's lock is not held during the calls to the quote
    // service.
    const std::vector<VQStockCode_Packet> wanted = table.MarketCodes();
    if (quotes::OpenUserMarket() && quotes::GetCodeCount(Market::SL) == static_cast<int>(wanted.size())) {
        bool same = true;
        for (std::size_t n = 0; n < wanted.size() && same; ++n) {
            // Compared position by position: the same codes in another order also lead to a
            // rebuild.
            const auto listed = quotes::GetCodeRecord(Market::SL, static_cast<int>(n) + kFirstStockIndex);
            same = listed && listed->code == wanted[n].code && listed->name == wanted[n].name;
        }
        if (same)
            return true;
    }
    quotes::SetUserMarketCodes(wanted);
    quotes::CreateUserMarket();
    return true;
}

}  // namespace tt::baskets
