/*
 * Holds the state of one index arbitrage position: its legs, a book of order items and fills per
 * leg, the detail and deal rows for display, and the build units. Legs, books and detail rows are
 * parallel by index, with a futures leg at index 0 and stock legs after it. Legs can be set
 * directly, rebuilt from detail rows, or joined later by a missing side, while detail rows can in
 * turn be built from the legs. Methods that change these collections take the object's lock, and
 * Snapshot copies them out under it.
 */
#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"

#include "common/SaveDataFile.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/core/api/DeskSaves.h"

namespace tt::trading::indexarbitrage {
namespace {

constexpr std::string_view kBuildUnitsFile = "ZXZDBDTrade.Set";
constexpr std::string_view kSettingsTitle = "设置文件";

/// The six build units of the chase dialog, before the user changes them. The close unit of the futures leg says
/// "买入平仓" and keeps the side of the opening.
constexpr TRADESETBLOCK kBuildUnits = {{UnitOf("买入", SIDE_BUY, 0, 0, 7), UnitOf("买入", SIDE_BUY, 0, 0, 7),
                                        UnitOf("卖出开仓", SIDE_SELL, OFFSET_OPEN, 7, 10, -1, -1),
                                        UnitOf("卖出", SIDE_SELL, 0, 0, 7), UnitOf("卖出", SIDE_SELL, 0, 0, 7),
                                        UnitOf("买入平仓", SIDE_SELL, OFFSET_CLOSE, 5, 4, -1, -1)}};

/// What a leg and its position row keep alike, copied either way.
template <class To, class From>
void CopyLegFields(To& to, const From& from)
{
    // Quantity and trade type are left to the callers: the quantity is targetQty in a leg but
    // sampleQty in a row, and DetailOf takes the trade type from the build units rather than from
    // the leg.
    CopySecurity(to, from);
    to.accountType = from.accountType;
    to.state = from.state;
    to.stateText = from.stateText;
    to.side = from.side;
    to.kind = from.kind;
    to.hedge = from.hedge;
    to.batchNo = from.batchNo;
    to.direction = from.direction;
}

}  // namespace

IArbInfo::IArbInfo(CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings, const DeskQuotes& quotes)
    : IArbInfo(accounts, settings, quotes, KIND_RUNNING)
{
}

IArbInfo::IArbInfo(CFut2StockUserInfoMgr& accounts, CTradeSetMgr& settings, const DeskQuotes& quotes, int kind)
    : m_accounts(accounts), m_settings(settings), m_quotes(quotes), m_buildUnits(kBuildUnits),
      m_settingsFolder(SettingsFolder()), m_kind(kind)
{
    // The stock account type must be known first, because the stock data and trade managers are
    // looked up by it.
    m_stockType = accounts.StockAccountType();
    m_futData = accounts.GetCurDataMgrByUserType(LEG_FUTURES);
    m_stockData = accounts.GetCurDataMgrByUserType(m_stockType);
    m_futTrade = accounts.GetCurTradeMgrByUserType(LEG_FUTURES);
    m_stockTrade = accounts.GetCurTradeMgrByUserType(m_stockType);
}

IArbInfo::~IArbInfo() = default;

ArbSnapshot IArbInfo::Snapshot() const
{
    // One lock spans the whole copy, so rows, legs, items and filled quantities belong to the same
    // moment. `items` and `filled` get one entry per book, in leg order.
    const auto lock = Lock();
    ArbSnapshot snapshot{m_rows, m_legs, {}, {}, m_units};
    for (const LegBook& book : m_books) {
        snapshot.items.push_back(book.items);
        auto& filled = snapshot.filled.emplace_back();
        std::ranges::transform(book.fills, std::back_inserter(filled), &ItemFill::filled);
    }
    return snapshot;
}

std::span<const ARBORDERITEM> IArbInfo::GetItems(int leg) const
{
    // An index out of range yields an empty span. Otherwise the span views the book's own storage,
    // so it must not be kept across SetLegs, RebuildLegs or TakeUpSide, which replace or move the
    // books.
    if (leg < 0 || leg >= static_cast<int>(m_books.size()))
        return {};
    return m_books[leg].items;
}

bool IArbInfo::IsFutLeg(std::size_t index) const
{
    return index < m_legs.size() && m_legs[index].accountType == LEG_FUTURES;
}

std::size_t IArbInfo::FirstStockLeg() const
{
    // Stock legs start at 1 behind a futures leg, otherwise at 0; this holds only while a futures
    // leg stays in front.
    return IsFutLeg(0) ? 1 : 0;
}

std::pair<bool, bool> IArbInfo::SidesHeld() const
{
    // TakeUpSide calls this with the lock already held, so the lock has to be re-entrant. A lone
    // futures leg gives {true, false}, as 1 > 1 fails; three stock legs alone give {false, true}.
    const auto lock = Lock();
    return {IsFutLeg(0), m_legs.size() > FirstStockLeg()};
}

bool IArbInfo::FuturesUnreadable(const std::shared_ptr<IDataMgr>& futures) const
{
    // A missing futures manager matters only when the position holds a futures leg.
    return !futures && SidesHeld().first;
}

bool IArbInfo::SetLegs(std::span<const ARBLEG> legs, std::span<const std::vector<ARBORDERITEM>> items)
{
    // An empty list is refused before anything is touched, so the current legs and books stay.
    if (legs.empty())
        return false;
    const auto lock = Lock();
    m_legs.assign(legs.begin(), legs.end());
    m_books.assign(legs.size(), {});
    for (std::size_t index = 0; index < legs.size(); ++index) {
        ARBLEG& leg = m_legs[index];
        LegBook& book = m_books[index];
        if (index < items.size())
            book.items = items[index];
        // Keeps no more items than the leg declares, a negative count meaning none: 5 items with
        // itemCount 3 become 3, while 2 items with itemCount 3 stay 2. Fills are then sized to
        // match, and itemCount is set to what was really kept.
        book.items.resize(std::min<std::size_t>(book.items.size(), std::max(+leg.itemCount, 0)));
        book.fills.resize(book.items.size());
        leg.itemCount = static_cast<int>(book.items.size());
        // A capacity below 1 becomes 100, and it never ends below the item count: capacity 0 with
        // 120 items gives 120.
        leg.itemCapacity = std::max({leg.itemCapacity < 1 ? 100 : leg.itemCapacity, leg.itemCount});
        leg.itemSlot = 0;
        // Read back with its items: what the leg sent beyond what they count went out with no report that reached
        // the program before it ended, and counts until the account's orders of the day tell what became of it.
        if (!items.empty()) {
            book.sentAsRead = +leg.sentQty;
            book.itemsRead = book.items.size();
        }
        // Set only for a position read from a file whose leg was already in the sent step.
        book.sentBeforeRead = m_readFromFile && leg.orderStep == STEP_SENT;
    }
    return true;
}

bool IArbInfo::RebuildLegs(const FUTROW* indexRow)
{
    // Checked before the legs are cleared, so a null row leaves the position as it was.
    if (!indexRow)
        return false;
    const auto lock = Lock();
    m_legs.clear();
    for (const ARBDETAIL& row : m_rows.details) {
        ARBLEG leg;
        CopyLegFields(leg, row);
        leg.targetQty = row.sampleQty;
        leg.tradeType = row.tradeType;
        leg.indexRow = *indexRow;
        m_legs.push_back(leg);
    }
    // The rebuilt legs start with blank books, so earlier items and fills are dropped. Without
    // detail rows the position ends up with no legs and the result is false.
    m_books.assign(m_legs.size(), {});
    return !m_legs.empty();
}

void IArbInfo::BuildDetails(int date, int time, bool atOpen)
{
    BuildDetails(date, time, atOpen, m_accounts.GetCurAcctInfoByType(LEG_FUTURES),
                 m_accounts.GetCurAcctInfoByType(m_stockType));
}

ARBDETAIL IArbInfo::DetailOf(const ARBLEG& leg, int date, int time, bool atOpen, const ACCTINFO* account) const
{
    ARBDETAIL row;
    CopyLegFields(row, leg);
    row.sampleQty = leg.targetQty;
    row.prefilledQty = leg.prefilledQty;
    // The trade type comes from the futures opening unit for every row, stock rows and closing
    // rows included. `atOpen` only selects which date and time pair is filled; the other keeps its
    // default.
    row.tradeType = m_units.units[SLOT_FUTURES_OPEN].tradeType;
    (atOpen ? row.openDate : row.closeDate) = date;
    (atOpen ? row.openTime : row.closeTime) = time;
    // Without an account the row is still built, with its fund account left at the default.
    if (account)
        row.fundAcct = account->szAcctNo;
    return row;
}

void IArbInfo::BuildDetails(int date, int time, bool atOpen, const ACCTINFO* futures, const ACCTINFO* stock)
{
    const auto lock = Lock();
    m_rows.details.clear();
    for (const ARBLEG& leg : m_legs)
        m_rows.details.push_back(DetailOf(leg, date, time, atOpen, leg.accountType == LEG_FUTURES ? futures : stock));
}

bool IArbInfo::TakeUpSide(std::span<const ARBLEG> legs, int date, int time, const ACCTINFO& account)
{
    if (legs.empty())
        return false;
    // The first leg decides the side for the whole span, so the caller must not mix futures and
    // stock legs.
    const bool futures = legs.front().accountType == LEG_FUTURES;
    const auto lock = Lock();
    const auto [futuresHeld, stocksHeld] = SidesHeld();
    // A side already held is refused, so a second call for the same side changes nothing.
    if (futures ? futuresHeld : stocksHeld)
        return false;
    // The new rows are built up front, then inserted at the same end as their legs and books.
    // Taking up one contract beside three stock legs puts it at index 0 and moves the stocks to 1
    // to 3 in all three lists.
    std::vector<ARBDETAIL> rows;
    for (const ARBLEG& leg : legs)
        rows.push_back(DetailOf(leg, date, time, true, &account));
    // Each leg has its row and its book at its own index, and the contract comes first in all three.
    m_legs.insert(futures ? m_legs.begin() : m_legs.end(), legs.begin(), legs.end());
    m_books.insert(futures ? m_books.begin() : m_books.end(), legs.size(), LegBook{});
    m_rows.details.insert(futures ? m_rows.details.begin() : m_rows.details.end(), rows.begin(), rows.end());
    // In a position read from a file, the day's orders count as unread again once new legs join.
    m_ordersUnread = m_readFromFile.has_value();
    ++m_revision;
    return true;
}

bool IArbInfo::SetDetails(std::span<const ARBDETAIL> rows)
{
    if (rows.empty())
        return false;
    const auto lock = Lock();
    m_rows.details.assign(rows.begin(), rows.end());
    return true;
}

bool IArbInfo::SetDeals(std::span<const ARBTRADEROW> rows)
{
    const auto lock = Lock();
    // Rows given are appended to the deals, not put in their place. An empty span instead discards
    // the deals and makes one row per leg from its order price, quantity and remark.
    if (!rows.empty()) {
        m_rows.deals.insert(m_rows.deals.end(), rows.begin(), rows.end());
        return true;
    }
    m_rows.deals.clear();
    for (const ARBLEG& leg : m_legs) {
        ARBTRADEROW row;
        row.code = leg.code;
        row.name = leg.name;
        row.marketText = leg.market;
        row.tradeType = leg.tradeType;
        row.status = leg.remark;
        row.orderPrice = leg.orderPrice;
        row.orderQty = leg.orderQty;
        m_rows.deals.push_back(row);
    }
    return true;
}

void IArbInfo::SetDataMgrs(std::shared_ptr<IDataMgr> futures, std::shared_ptr<IDataMgr> stock)
{
    const auto lock = Lock();
    m_futData = std::move(futures);
    m_stockData = std::move(stock);
}

void IArbInfo::SetTradeMgrs(std::shared_ptr<ITradeMgr> futures, std::shared_ptr<ITradeMgr> stock)
{
    const auto lock = Lock();
    m_futTrade = std::move(futures);
    m_stockTrade = std::move(stock);
}

bool IArbInfo::ReadBuildUnits()
{
    if (m_settingsFolder.empty())
        return false;
    const auto file = SaveDataFile::Load(m_settingsFolder / kBuildUnitsFile);
    if (!file)
        return false;
    const SaveDataBlock* block = file->blocks.Find(0);
    // The block is decoded into a local copy, so a missing file, block or element leaves the
    // current units unchanged.
    TRADESETBLOCK units;
    if (!block || !block->CopyElement(0, WritableBytesOf(units)))
        return false;
    SetBuildUnits(units);
    return true;
}

void IArbInfo::SaveBuildUnits() const
{
    if (m_settingsFolder.empty())
        return;
    // Works on a copy of the units, stored as element 0 of block 0, where ReadBuildUnits looks for
    // it.
    const TRADESETBLOCK units = GetBuildUnits();
    SaveDataFile file{.title = std::string(kSettingsTitle)};
    file.blocks.Put(SaveDataBlock::FromArray(0, std::span(&units, 1), 20));
    SaveDeskFile(m_settingsFolder / kBuildUnitsFile, file);
}

int IArbInfo::SetRevision(int revision)
{
    // A negative revision is rejected with -1 and the stored one is kept; 0 reports success.
    if (revision < 0)
        return -1;
    m_revision = revision;
    return 0;
}

}  // namespace tt::trading::indexarbitrage
