// The spot side: the baskets, the current basket's stocks, and their sizing against the futures contract.

#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/Sizing.h"
#include "trading/arbitrage/indexarbitrage/api/CombMgr.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/TradeSettings.h"
#include "trading/arbitrage/indexarbitrage/api/TradeTypes.h"
#include "trading/core/api/QuoteHelpers.h"

namespace tt::trading::indexarbitrage {
namespace {

// Keeps a list of baskets and the rows of the selected one, sizes those rows against a futures
// contract, and reprices them on a worker thread. Selecting a basket stores its key, asks the
// store for its members and tries to size them; loading members clears the sized flag, so the next
// cycle sizes again. Each cycle takes quotes, settings and account positions, plans an order per
// row and sums the values into the basket's list entry. Row 0 of the rows is the futures leg and
// the stocks follow it. The list, key and rows are shared between threads under one lock, which is
// released before observers are notified.
constexpr auto kCycle = std::chrono::milliseconds(1000);
/// The baskets of both kinds: the user's own and the system's.
constexpr int kAllBasketTypes = 3;

// Packs the two 32-bit keys into the store's 64-bit id, key1 low and key2 high. The unsigned cast
// stops a negative key1 from spreading its sign over key2's half: key1 = -1 with key2 = 0 gives
// 4294967295, not -1. ListEntryOf is the inverse.
baskets::VQCOMBHEAD HeadOf(const COMBITEM& item)
{
    baskets::VQCOMBHEAD head;
    head.id =
        static_cast<std::int64_t>(static_cast<std::uint32_t>(item.key1)) | (static_cast<std::int64_t>(item.key2) << 32);
    head.kind = item.kind;
    head.memberCount = item.stockCount;
    return head;
}

// Builds a fresh entry from the store's head alone, so figures that Refresh computed for an
// earlier entry of the same basket are not carried over.
COMBITEM ListEntryOf(const baskets::VQCOMBHEAD& head)
{
    COMBITEM item;
    item.key1 = static_cast<std::int32_t>(head.id & 0xFFFFFFFF);
    item.key2 = static_cast<std::int32_t>(head.id >> 32);
    CopySecurity(item, head);
    item.kind = head.kind;
    item.stockCount = head.memberCount;
    item.dayChangeAmount = head.changeAmount;
    item.marketValue = head.marketValue;
    item.changeRatio = head.changeRatio;
    item.atUpperLimit = head.atUpperLimit;
    item.atLowerLimit = head.atLowerLimit;
    item.halted = head.halted;
    return item;
}

/// A member's figures from its quote.
void TakeQuote(COMBSTOCK& row, const QuoteFacts& quote)
{
    row.limitState = quote.limitState;
    row.last = quote.lastPrice;
    row.previousClose = quote.lastClose;
    // The ratio is a fraction, so 11 against a previous close of 10 gives 0.1. Without both prices
    // it is 0, which also avoids dividing by zero.
    row.changeRatio = row.last > 0 && row.previousClose > 0 ? (row.last - row.previousClose) / row.previousClose : 0;
}

/// A member's side, quantity, trade type and prices, as the trade unit of its account orders them.
void PlanOrder(const DeskQuotes& quotes, COMBSTOCK& row, const TRADESETUNIT& unit, bool isFutures, int direction,
               double lots)
{
    const int table = isFutures ? PRICE_TABLE_PLAIN2 : PRICE_TABLE_PLAIN;
    const int offsetTable = isFutures ? OFFSET_TABLE_ADD : OFFSET_TABLE_FLOAT;
    if (isFutures) {
        // The cast drops any fraction of a lot, so 2.9 lots give 2 contracts. Target and order are
        // both set here, replacing the placeholder target from FillFuturesRow.
        row.targetQty = row.orderQty = static_cast<int>(lots);
        row.legSide = direction == ARB_FORWARD ? SIDE_SELL : SIDE_BUY;
    } else {
        // A halted stock gets no order; one at its lower limit is left out only when the unit's
        // limit switch is on. The target quantity stays, so the stock still counts in the basket's
        // values.
        if (row.limitState == LIMIT_STATE_HALTED || (unit.limitSwitch > 0 && row.limitState == LIMIT_STATE_DOWN))
            row.orderQty = 0;
        row.legSide = direction == ARB_FORWARD ? SIDE_BUY : SIDE_SELL;
    }
    // The trade-type tables are constant and shared by every desk.
    if (const TRADETYPE* type =
            CTradeTypeMgr::GetInstance().GetTradeTypeByText(unit.tradeType, row.accountType, row.legSide)) {
        // When no trade type matches, the row keeps the side and kind it already had, and a zero
        // side falls back to the leg side in the price choice below.
        row.tradeSide = type->side;
        row.tradeKind = type->kind;
    }
    row.priceMode = unit.priceMode;
    row.priceOffset = unit.priceOffset;
    const PriceChoice choice{.side = row.tradeSide ? row.tradeSide : row.legSide,
                             .mode = GetPriceModeText(unit.priceMode, table).nCode,
                             .offsetSteps = GetPriceOffsetText(unit.priceOffset, offsetTable).nCode,
                             .quantity = Abs(row.orderQty)};
    // Two prices are asked for the same side and quantity: this one with the user's mode and
    // offset, then one in automatic mode without offset. Refresh values the basket with the
    // second, so the user's price settings don't shift the expected spread.
    row.orderPrice = quotes.ModePrice(row.code, row.market, choice);
    PriceChoice book = choice;
    book.mode = PRICE_MODE_AUTO;
    book.offsetSteps = 0;
    row.bookPrice = quotes.ModePrice(row.code, row.market, book);
}

/// What the futures account holds of the contract, on the side that the row trades.
void TakeFuturesPosition(COMBSTOCK& row, std::span<const tagAns_Fun1115_1> positions)
{
    // Zeroed first, so a contract with no matching position shows none. The match uses the row's
    // trade side, so PlanOrder must have run before this.
    row.holdQty = row.availQty = 0;
    const auto held = std::ranges::find_if(positions, [&](const tagAns_Fun1115_1& position) {
        return position.szCode == row.code.view().substr(0, 24) && position.cDirection == row.tradeSide;
    });
    if (held != positions.end()) {
        row.holdQty = held->nHoldQty;
        row.availQty = held->nAvailQty;
    }
}

/// What the stock account holds of the member, from its positions sorted by code.
void TakeStockPosition(COMBSTOCK& row, std::span<const tagAns_Fun1023_1> sorted)
{
    // The binary search works only if the positions are ordered by this same code view, as Refresh
    // sorts them.
    const auto first = std::ranges::lower_bound(sorted, row.code.view(), {},
                                                [](const tagAns_Fun1023_1& p) { return p.szCode.view(); });
    row.holdQty = row.availQty = 0;
    if (first != sorted.end() && first->szCode == row.code) {
        // The 64-bit quantity is used when it is positive, otherwise the int field.
        row.holdQty = first->llHoldQty > 0 ? static_cast<int>(first->llHoldQty) : first->nHoldQty;
        row.availQty = first->llAvailQty > 0 ? static_cast<int>(first->llAvailQty) : first->nAvailQty;
    }
}

/// The basket's values at its members' target quantities, and the futures' against the index.
struct BasketValues {
    // All sums use the members' target quantities: stock and marked at the last price or else the
    // previous close, reference at the book price while there is a last price, previous at the
    // previous close.
    double stock = 0, reference = 0, previous = 0, marked = 0;
    double futures = 0, futReference = 0, indexNotional = 0;
};

/// The figures of the basket's list entry, from its values.
void ShowValues(COMBITEM& item, const BasketValues& values, double multiplier, double lots, int direction,
                const COMBSTOCK& futures, double indexLast, double indexPrevious)
{
    item.marketValue = values.stock;
    item.valueLessIndex = values.marked - values.indexNotional;
    // Converts money into index points. With a multiplier of 300, 1 lot, futReference 1230000,
    // reference 1200000, marked 1203000 and indexNotional 1200000, the result is (30000 + 3000) /
    // 300 = 110.
    if (multiplier > 0 && lots > 0.00005)
        item.expectedSpread =
            (values.futReference - values.reference + (values.marked - values.indexNotional)) / (multiplier * lots);
    item.valueChange = values.stock - values.previous;
    if (values.stock > 0.00005)
        item.changeRatio = item.valueChange / values.stock;
    item.stockSideValue = direction == ARB_FORWARD ? values.stock : values.futures;
    item.futuresSideValue = direction == ARB_FORWARD ? values.futures : values.stock;
    // Both prices come from the same moment: two last prices, or else two previous closes. With
    // neither pair complete, the basis keeps its former value.
    if (futures.last > 0.00005 && indexLast > 0.00005)
        item.basis = futures.last - indexLast;
    else if (futures.previousClose > 0.00005 && indexPrevious > 0.00005)
        item.basis = futures.previousClose - indexPrevious;
}

}  // namespace

void CCombMgr::StartThread()
{
    m_worker.Start(kCycle, [this] { Refresh(); });
}

void CCombMgr::StopThread()
{
    m_worker.Stop();
}

void CCombMgr::Forget()
{
    // The worker is stopped before the lock is taken, because Refresh takes the same lock.
    StopThread();
    const auto lock = Lock();
    m_items.clear();
    m_stocks.clear();
    m_key1 = m_key2 = 0;
    m_hasKey = false;
    m_block = {};
    m_subscribed.clear();
    m_qtyReady = false;
}

void CCombMgr::Wake()
{
    m_worker.Wake();
}

void CCombMgr::LoadCombList()
{
    baskets::CVQBasketStore* store = GetBasketStore();
    {
        const auto lock = Lock();
        m_items.clear();
        if (store)
            for (const baskets::VQCOMBHEAD& head : store->GetVQCombHeadInfoByType(kAllBasketTypes))
                m_items.push_back(ListEntryOf(head));
    }
    // Sent after the inner block has released the lock, so observers can read the new list.
    // Without a store the list is empty and the notice still goes out.
    NotifyObservers(NOTICE_COMB_CHANGED, COMB_LIST_RELOADED);
}

std::vector<COMBITEM> CCombMgr::GetCombList() const
{
    const auto lock = Lock();
    return m_items;
}

// Keys of -1 and -1 stand for the selected basket. The caller must hold the lock for as long as it
// uses the iterator, since a reload of the list invalidates it.
std::vector<COMBITEM>::iterator CCombMgr::FindItem(int key1, int key2)
{
    if (key1 == -1 && key2 == -1) {
        if (!m_hasKey)
            return m_items.end();
        key1 = m_key1;
        key2 = m_key2;
    }
    return std::ranges::find_if(m_items, [&](const COMBITEM& item) { return item.key1 == key1 && item.key2 == key2; });
}

void CCombMgr::SelectComb(int key1, int key2)
{
    std::optional<COMBITEM> item;
    {
        const auto lock = Lock();
        // The key is stored before the lookup, so a basket that is not in the list yet stays
        // selected and is found once a reload brings it in.
        m_key1 = key1;
        m_key2 = key2;
        m_hasKey = true;
        const auto found = FindItem(key1, key2);
        if (found == m_items.end())
            return;
        item = *found;
    }
    if (baskets::CVQBasketStore* store = GetBasketStore())
        store->ReqVQCombDetailInfo(HeadOf(*item));
    // False when the contract, the index quote or a needed index price is missing; Refresh then
    // tries again on each cycle.
    m_qtyReady = CalcTargetQty(m_settings.GetPriceBasis());
    NotifyObservers(NOTICE_COMB_CHANGED, COMB_SELECTED);
    const auto lock = Lock();
    // Looked up again because the lock was released in between and the list may have been rebuilt.
    // The flag is set only when the subscription succeeds, so a later selection can retry.
    const auto found = FindItem(key1, key2);
    if (found != m_items.end() && found->subscribed != 1 && SubscribeStocks())
        found->subscribed = 1;
}

std::optional<COMBITEM> CCombMgr::GetCurComb() const
{
    const auto lock = Lock();
    if (!m_hasKey)
        return std::nullopt;
    // Repeats the search of FindItem, which is not const and so can't be called here.
    const auto found =
        std::ranges::find_if(m_items, [&](const COMBITEM& item) { return item.key1 == m_key1 && item.key2 == m_key2; });
    return found == m_items.end() ? std::nullopt : std::optional(*found);
}

void CCombMgr::LoadCombStocks(const COMBITEM& item)
{
    baskets::CVQBasketStore* store = GetBasketStore();
    if (!store)
        return;
    const std::vector<baskets::VQCOMBDETAIL> rows = store->GetVQCombDetailInfo(HeadOf(item));
    // With no rows from the store, the rows already loaded stay in place.
    if (rows.empty())
        return;
    const auto lock = Lock();
    // Row 0 is reserved for the futures leg, which FillFuturesRow fills in; the members start at
    // row 1.
    m_stocks.assign(1, COMBSTOCK{});
    for (const baskets::VQCOMBDETAIL& row : rows) {
        COMBSTOCK stock;
        CopySecurity(stock, row);
        stock.accountType = row.memberClass;
        stock.sampleQty = row.quantity;
        stock.basketValue = row.weight;
        stock.weight = row.weightRatio;
        stock.legSide = row.direction;
        m_stocks.push_back(stock);
    }
    m_qtyReady = false;
}

std::vector<COMBSTOCK> CCombMgr::GetCombStocks() const
{
    const auto lock = Lock();
    return m_stocks;
}

void CCombMgr::CreateComb()
{
    if (baskets::CVQBasketStore* store = GetBasketStore())
        store->CreateComb();
}

// Returns a copy, so callers can go on to the store without holding the lock.
std::optional<COMBITEM> CCombMgr::ItemOf(int key1, int key2)
{
    const auto lock = Lock();
    const auto found = FindItem(key1, key2);
    return found == m_items.end() ? std::nullopt : std::optional(*found);
}

void CCombMgr::ModifyComb(int key1, int key2)
{
    baskets::CVQBasketStore* store = GetBasketStore();
    const std::optional<COMBITEM> item = ItemOf(key1, key2);
    if (!store || !item)
        return;
    const baskets::VQCOMBHEAD head = HeadOf(*item);
    store->ModifyCombInfo(head, baskets::CVQBasketStore::GetCombType(head));
    // Takes the keys from the item found, not the arguments: those may be -1 and -1, which would
    // be stored as the selection and match nothing.
    SelectComb(item->key1, item->key2);
}

void CCombMgr::DeleteComb(int key1, int key2)
{
    baskets::CVQBasketStore* store = GetBasketStore();
    const std::optional<COMBITEM> item = ItemOf(key1, key2);
    if (!store || !item)
        return;
    baskets::VQCOMBHEAD head = HeadOf(*item);
    head.memberCount = 0;
    store->DeleteCombInfo(head, baskets::CVQBasketStore::GetCombType(head));
    const std::vector<COMBITEM> items = GetCombList();
    if (!items.empty())
        SelectComb(items.front().key1, items.front().key2);
}

int CCombMgr::DownloadComb(const COMBITEM& item)
{
    if (baskets::CVQBasketStore* store = GetBasketStore())
        store->DownLoadCombData(HeadOf(item));
    return 0;
}

int CCombMgr::DownloadAllCombs()
{
    if (baskets::CVQBasketStore* store = GetBasketStore())
        store->DownLoadAllCombData();
    return 0;
}

// Reads the rows, so the caller must hold the lock. The list of keys grows across baskets and is
// sent whole under one request id; if no code is new, nothing is sent and the result is true.
bool CCombMgr::SubscribeStocks()
{
    const std::size_t known = m_subscribed.size();
    for (const COMBSTOCK& stock : m_stocks) {
        if (stock.code.empty())
            continue;
        if (std::ranges::none_of(m_subscribed, [&](const SecurityKey& key) { return key.code == stock.code; }))
            m_subscribed.push_back({stock.market.view(), stock.code.view().substr(0, 16)});
    }
    if (m_subscribed.size() == known)
        return true;
    return m_quotes.Subscribe(m_requestId, m_subscribed) > 0;
}

// Makes sure that row 0 exists, which the later subspan(1) and m_stocks[0] rely on. The caller
// must hold the lock.
void CCombMgr::FillFuturesRow(const FUTROW& contract)
{
    if (m_stocks.empty())
        m_stocks.emplace_back();
    COMBSTOCK& row = m_stocks[0];
    row.code = contract.code.view();
    row.market = contract.marketText.view().substr(0, 3);
    row.name = contract.name.view();
    row.accountType = LEG_FUTURES;
    row.holdQty = contract.openInterest;
    row.targetQty = 1;
}

// Sets the members' target quantities. False means that an input is missing and the caller should
// try again; true means that there is nothing left to size.
bool CCombMgr::CalcTargetQty(int basis)
{
    CFutMgr& futures = m_futures;
    const auto contract = futures.GetArbFuture();
    if (!contract)
        return false;
    const auto lock = Lock();
    FillFuturesRow(*contract);
    const auto indexRow = futures.GetArbIndex();
    // Without an arbitrage index, the quote of 000300 stands in and the multiplier comes from the
    // contract.
    const auto indexQuote =
        indexRow ? m_quotes.Facts(indexRow->code, indexRow->marketText) : m_quotes.Facts("000300", "SH");
    if (!indexQuote)
        return false;
    CTradeSetMgr& settings = m_settings;
    double units = 1, lots = 1;
    settings.GetUnitsAndLots(units, lots);
    const auto item = FindItem(-1, -1);
    if (item == m_items.end())
        return false;
    const int classify = baskets::CVQBasketStore::GetCombClassify(HeadOf(*item));
    // Only class 0, sized by quantity, and class 1, sized by weight, are handled. Others return
    // true, so Refresh doesn't keep retrying them.
    if (classify != 0 && classify != 1)
        return true;
    const double multiplier = indexRow ? indexRow->multiplier : contract->multiplier;
    const double indexPrice = basis == BASIS_CURRENT ? indexQuote->lastPrice : indexQuote->lastClose;
    const bool matched = classify == 0 ? settings.GetQtyAutoMatch() > 0 : settings.GetWeightAutoMatch() > 0;
    // The index price matters only when matching; a basket sized from the user's own figures goes
    // on without it.
    if (matched && indexPrice <= 0.000001)
        return false;
    // The futures notional that the stocks are matched to, in 万 yuan.
    const double notional = multiplier * indexPrice * lots / 10000;
    // With a multiplier of 300, an index at 4000 and 2 lots, the amount is 300 * 4000 * 2 / 10000
    // = 240.
    if (matched)
        settings.SetFutAmount(notional);
    const std::span<COMBSTOCK> stocks = std::span(m_stocks).subspan(1);
    // Runs parallel to the stocks, one flag for each, so the sizing can tell which have a quote. A
    // stock without one keeps its earlier prices.
    std::vector<bool> quoted;
    for (COMBSTOCK& stock : stocks) {
        const auto quote = m_quotes.Facts(stock.code, stock.market);
        quoted.push_back(quote.has_value());
        if (quote) {
            stock.last = quote->lastPrice;
            stock.previousClose = quote->lastClose;
        }
    }
    if (classify == 0) {
        if (matched) {
            // If no unit count can be worked out, the user's units stay. The result is written
            // back to the settings, so they show what was used.
            units = UnitsForNotional(stocks, quoted, notional, basis).value_or(units);
            settings.SetUnitsAndLots(units, lots);
        }
        SizeQuantityBasket(stocks, units, matched);
    } else {
        SizeWeightBasket(stocks, quoted, matched ? notional : settings.GetSpotAmount(), basis);
    }
    return true;
}

void CCombMgr::Refresh()
{
    {
        const auto lock = Lock();
        if (m_stocks.empty())
            return;
    }
    CFutMgr& futures = m_futures;
    const auto contract = futures.GetArbFuture();
    if (!contract) {
        // Waits on the worker thread itself, which spaces out the attempts while no contract is
        // chosen.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        return;
    }
    CTradeSetMgr& settings = m_settings;
    if (!m_qtyReady)
        m_qtyReady = CalcTargetQty(settings.GetPriceBasis());
    const int stockType = m_accounts.StockAccountType();
    CFut2StockUserInfoMgr& accounts = m_accounts;
    std::vector<tagAns_Fun1023_1> positions;
    std::vector<tagAns_Fun1115_1> futPositions;
    if (const auto data = accounts.GetCurDataMgrByUserType(stockType))
        positions = data->Rows<tagAns_Fun1023_1>();
    if (const auto data = accounts.GetCurDataMgrByUserType(LEG_FUTURES))
        futPositions = data->Rows<tagAns_Fun1115_1>();
    // TakeStockPosition searches by halves and needs this order.
    std::ranges::sort(positions, {}, [](const tagAns_Fun1023_1& row) { return row.szCode.view(); });
    const auto indexRow = futures.GetArbIndex();
    {
        const auto lock = Lock();
        FillFuturesRow(*contract);
        const auto indexQuote =
            indexRow ? m_quotes.Facts(indexRow->code, indexRow->marketText) : m_quotes.Facts("000300", "SH");
        const int direction = settings.GetCurDirection();
        // If the direction has no settings, the block from an earlier cycle stays in use.
        if (const auto block = settings.GetTradeSet(direction))
            m_block = *block;
        double units = 1, lots = 1;
        settings.GetUnitsAndLots(units, lots);
        const auto item = FindItem(-1, -1);
        if (item == m_items.end())
            return;
        // Cleared before the sums, so a spread that can't be computed this time shows 0 and not an
        // old figure.
        item->marketValue = item->valueLessIndex = item->expectedSpread = item->fees = item->valueChange = 0;
        const TRADESETUNIT& stockUnit = m_block.units[stockType == LEG_CREDIT ? SLOT_CREDIT_OPEN : SLOT_STOCK_OPEN];
        const TRADESETUNIT& futUnit = m_block.units[SLOT_FUTURES_OPEN];
        const double multiplier = indexRow ? indexRow->multiplier : contract->multiplier;
        const double indexLast = indexQuote ? indexQuote->lastPrice : 0;
        const double indexPrevious = indexQuote ? indexQuote->lastClose : 0;
        BasketValues values;
        for (std::size_t number = 0; number < m_stocks.size(); ++number) {
            COMBSTOCK& row = m_stocks[number];
            const auto quote = m_quotes.Facts(row.code, row.market);
            // A row without a quote keeps its earlier figures and adds nothing to the basket's
            // values.
            if (!quote)
                continue;
            TakeQuote(row, *quote);
            // Stocks follow the account type in use now, while row 0 keeps the futures type that
            // the next test relies on.
            if (number > 0)
                row.accountType = stockType;
            const bool isFutures = row.accountType == LEG_FUTURES;
            const TRADESETUNIT& unit = isFutures ? futUnit : stockUnit;
            PlanOrder(m_quotes, row, unit, isFutures, direction, lots);
            // Read after PlanOrder, which sets the futures target. Abs is needed because an
            // earlier cycle may have left the quantity negative for a sale.
            const int target = Abs(row.targetQty);
            if (isFutures) {
                values.futures += row.orderQty * row.last * multiplier;
                TakeFuturesPosition(row, futPositions);
                const double bookPrice = PriceFromInt(row.bookPrice);
                // Falls back to the previous close when there is no book price, so the sum doesn't
                // treat the contract as worthless.
                values.futReference += target * (bookPrice > 0.00005 ? bookPrice : row.previousClose) * multiplier;
                values.indexNotional += target * (indexLast > 0.000001 ? indexLast : indexPrevious) * multiplier;
            } else {
                TakeStockPosition(row, positions);
                const double price = row.last > 0 ? row.last : row.previousClose;
                values.stock += target * price;
                values.reference += target * (row.last > 0 ? PriceFromInt(row.bookPrice) : row.previousClose);
                values.previous += target * row.previousClose;
                values.marked += target * (row.last > 0.000001 ? row.last : row.previousClose);
                if (unit.holdSwitch > 0)
                    row.orderQty = row.availQty < target ? row.orderQty - row.availQty : 0;
            }
            // A sale is shown as a negative target: 500 to sell becomes -500.
            if (row.legSide == SIDE_SELL)
                row.targetQty = -target;
        }
        ShowValues(*item, values, multiplier, lots, direction, m_stocks[0], indexLast, indexPrevious);
    }
    NotifyObservers(NOTICE_COMB_CHANGED, COMB_REFRESHED);
}

}  // namespace tt::trading::indexarbitrage
