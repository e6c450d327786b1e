// A position's two files: its head and its detail, with the legs, the cached rows of the day and each leg's order
// records; read at a start, written whole when what they hold has changed.

#include "trading/strategy/engine/StrategyPosition.h"

#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "trading/strategy/engine/Rules.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>

namespace tt::strategy {

namespace {

/// The blocks of the detail file; the order records of each leg that has any follow from kFirstOrderBlock on.
enum DetailBlock : int {
    BLOCK_LEGS = 0,
    BLOCK_TODAY_ORDERS = 1,
    BLOCK_CANCELLABLE = 2,
    BLOCK_DEALS = 3,
    kFirstOrderBlock = 4
};
constexpr std::size_t kMostLegs = 2000, kMostCachedRows = 1000, kMostOrderRecords = 1000;

std::string DetailFile(const std::string& folder)
{
    return folder + "StrategyTLDetail.Detail";
}

std::string HeadFile(const std::string& folder)
{
    return folder + "StrategyTLHead.head";
}

template <class Row>
std::size_t HashRows(const std::vector<Row>& rows, std::size_t seed)
{
    const std::string_view bytes(reinterpret_cast<const char*>(rows.data()), rows.size() * sizeof(Row));
    return seed * 31 + std::hash<std::string_view>{}(bytes);
}

bool SaveFile(CVQDataChannelCtrl& file, StrategyPosition::Filing filing)
{
    return filing == StrategyPosition::Filing::Behind ? SaveRegistSaveDataBehind(file) : file.SaveRegistSaveData();
}

}  // namespace

bool StrategyPosition::Load()
{
    const std::scoped_lock lock(m_lock);
    std::vector<STRATEGYTLLEG> rows;
    CVQDataChannelCtrl file(DetailFile(m_folder));
    file.RegisterSaveDataAddress(BLOCK_LEGS, rows, kMostLegs);
    file.RegisterSaveDataAddress(BLOCK_TODAY_ORDERS, m_todayOrders, kMostCachedRows);
    file.RegisterSaveDataAddress(BLOCK_CANCELLABLE, m_cancellable, kMostCachedRows);
    file.RegisterSaveDataAddress(BLOCK_DEALS, m_deals, kMostCachedRows);
    if (!file.ReadRegistSaveData() || rows.empty() || m_head.openDate <= 0 || m_head.openTime <= 0)
        return false;
    m_legs.resize(rows.size());
    int block = kFirstOrderBlock;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        m_legs[i].row = rows[i];
        // The stored array slot means nothing; the records are their own block.
        m_legs[i].row.orderArray = 0;
        m_legs[i].row.orderCapacity = 0;
        if (rows[i].orderCount > 0)
            file.RegisterSaveDataAddress(block++, m_legs[i].orders, kMostOrderRecords);
    }
    if (block > kFirstOrderBlock && !file.ReadRegistSaveData())
        return false;
    for (TLLeg& leg : m_legs) {
        leg.row.orderCount = static_cast<std::int32_t>(leg.orders.size());
        leg.sentBeforeRead = leg.row.orderState == LEG_SENT;
        if (IsOpening(m_head.phase) ? leg.row.toOpenQty <= 0 : leg.row.toCloseQty <= 0)
            ++(IsOpening(m_head.phase) ? m_head.openedLegs : m_head.closedLegs);
    }
    // Today's orders come again from the broker.
    const int today = Clock::Today();
    std::erase_if(m_todayOrders, [&](const tagAns_Fun1024& row) { return row.nOrderDate == today; });
    // What the file holds now need not be written again.
    StoredRows(m_savedSignature);
    const DateTime now = Clock::Now();
    m_readFromFile = {now.date, now.time};
    m_ordersUnread = true;
    return true;
}

std::optional<STRATEGYTLHEAD> StrategyPosition::HeadOfDetail(const std::string& folder, std::int64_t id)
{
    std::vector<STRATEGYTLLEG> rows;
    CVQDataChannelCtrl file(DetailFile(folder));
    file.RegisterSaveDataAddress(BLOCK_LEGS, rows, kMostLegs);
    if (id <= 0 || !file.ReadRegistSaveData() || rows.empty())
        return std::nullopt;
    // The tag is "001", the batch number and the phase digit.
    const std::string_view tag = rows.front().orderTag.view();
    int sequence = 0;
    if (tag.size() < 5 || !tag.starts_with("001") ||
        std::from_chars(tag.data() + 3, tag.data() + tag.size() - 1, sequence).ec != std::errc())
        return std::nullopt;
    STRATEGYTLHEAD head;
    head.id = id;
    head.sequence = sequence;
    head.orderTag = tag;
    head.phase = tag.back() == '1' ? TL_CLOSING : TL_OPENING;
    head.strategyName = "(名称未知)";
    // The amount asked is the strategy's weights times a sum that no leg keeps.
    head.scaleUnknown = 1;
    head.openDate = rows.front().openDate;
    head.openTime = std::max(1, +rows.front().openTime);
    for (const STRATEGYTLLEG& row : rows) {
        ++(row.list == LEG_LIST_SHORT ? head.shortCount : head.longCount);
        if (row.closeDate > 0 && (head.closeDate == 0 || row.closeDate < head.closeDate))
            std::tie(head.closeDate, head.closeTime) = std::pair(+row.closeDate, +row.closeTime);
    }
    return head;
}

std::vector<trading::KeptAccount> StrategyPosition::AccountsOfDetail(const std::string& folder)
{
    std::vector<tagAns_Fun1024> orders;
    std::vector<tagAns_Fun1027> deals;
    CVQDataChannelCtrl file(DetailFile(folder));
    file.RegisterSaveDataAddress(BLOCK_TODAY_ORDERS, orders, kMostCachedRows);
    file.RegisterSaveDataAddress(BLOCK_DEALS, deals, kMostCachedRows);
    if (!file.ReadRegistSaveData())
        return {};
    const auto account = trading::KeptAccountOf(trading::kAnyAccountType, orders, deals);
    return account ? std::vector{*account} : std::vector<trading::KeptAccount>{};
}

bool StrategyPosition::WriteFiles()
{
    const std::scoped_lock lock(m_lock);
    return SaveIfChanged();
}

std::optional<STRATEGYTLHEAD> StrategyPosition::ReadHead(const std::string& folder)
{
    STRATEGYTLHEAD head;
    CVQDataChannelCtrl file(HeadFile(folder));
    file.RegisterSaveData(0, head);
    if (!file.ReadRegistSaveData() || head.id <= 0)
        return std::nullopt;
    return head;
}

bool StrategyPosition::SaveHeadIfChanged(Filing filing)
{
    // The account flag is worked out again at every start.
    STRATEGYTLHEAD stored = m_head;
    stored.ofCurrentAccount = 0;
    stored.ordersUnread = stored.accountDown = 0;
    if (m_writtenHead && std::memcmp(&*m_writtenHead, &stored, sizeof stored) == 0)
        return true;
    CVQDataChannelCtrl file(HeadFile(m_folder));
    file.RegisterSaveData(0, stored);
    if (!SaveFile(file, filing))
        return false;
    m_writtenHead = stored;
    return true;
}

std::vector<STRATEGYTLLEG> StrategyPosition::StoredRows(std::size_t& signature) const
{
    std::vector<STRATEGYTLLEG> rows;
    signature = HashRows(m_todayOrders, HashRows(m_cancellable, HashRows(m_deals, 0)));
    for (const TLLeg& leg : m_legs) {
        STRATEGYTLLEG row = leg.row;
        row.orderCount = static_cast<std::int32_t>(leg.orders.size());
        row.orderCapacity = 0;
        row.orderArray = 0;
        rows.push_back(row);
        signature = HashRows(leg.orders, signature);
    }
    signature = HashRows(rows, signature);
    return rows;
}

bool StrategyPosition::SaveIfChanged(Filing filing)
{
    const bool head = SaveHeadIfChanged(filing);
    // A detail alone would read at the next start as a position whose head was lost.
    if (!head && !m_writtenHead)
        return false;
    std::size_t signature = 0;
    std::vector<STRATEGYTLLEG> rows = StoredRows(signature);
    // A detail without legs would read as no position: the next start makes its legs again instead.
    if (signature == m_savedSignature || rows.empty())
        return head;
    CVQDataChannelCtrl file(DetailFile(m_folder));
    file.RegisterSaveDataAddress(BLOCK_LEGS, rows, kMostLegs);
    file.RegisterSaveDataAddress(BLOCK_TODAY_ORDERS, m_todayOrders, kMostCachedRows);
    file.RegisterSaveDataAddress(BLOCK_CANCELLABLE, m_cancellable, kMostCachedRows);
    file.RegisterSaveDataAddress(BLOCK_DEALS, m_deals, kMostCachedRows);
    int block = kFirstOrderBlock;
    for (TLLeg& leg : m_legs)
        if (!leg.orders.empty())
            file.RegisterSaveDataAddress(block++, leg.orders, kMostOrderRecords);
    if (!SaveFile(file, filing))
        return false;
    m_savedSignature = signature;
    return head;
}

void StrategyPosition::FileForWaves()
{
    const std::vector<std::function<void(const Status&)>> waiting = std::exchange(m_filed, {});
    if (waiting.empty())
        return;
    const Status filed = SaveIfChanged() ? Status() : Status(Failure{Format("“%s”未能写入", DetailFile(m_folder))});
    for (const auto& done : waiting)
        done(filed);
}

}  // namespace tt::strategy
