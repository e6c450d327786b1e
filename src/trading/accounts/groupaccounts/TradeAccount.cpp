/*
 * Turns the rows a broker answers into the desk's own orders, deals, positions and funds, and
 * sends the desk's orders and cancels back out. QueryAll asks for the rows; ReadAnswers later
 * reads them from the same query manager and hands reports, orders and then deals to an observer.
 * The stock and futures classes supply the row types, conversions and order parameters, while the
 * base holds the login record, the two managers and the deals already handed over. BindAccount and
 * Unbind swap the managers under the mutex, so each method takes its own shared pointer first and
 * answers empty or false when it is null.
 */
#include "trading/accounts/groupaccounts/TradeAccount.h"

#include "base/Format.h"
#include "trading/accounts/groupaccounts/Market.h"
#include "trading/accounts/groupaccounts/Records.h"
#include "trading/accounts/groupaccounts/TradeStore.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/UserInfoMgr.h"
#include "trading/tickets/common/api/TicketWindow.h"

#include <algorithm>

namespace tt::trading::groupaccounts {
namespace {

/// Funds and positions, today's orders and deals; of a futures account also the cancellable orders, whose rows alone
/// carry the exchange fields that a cancel names.
constexpr QueryId kStockQueries[] = {{FUN_FUNDS_AND_POSITIONS, SUB_FUNDS}, {FUN_TODAY_ORDERS}, {FUN_TODAY_DEALS}};
constexpr QueryId kFuturesQueries[] = {{FUN_FUT_FUNDS_AND_POSITIONS, SUB_FUNDS},
                                       {FUN_FUT_TODAY_ORDERS},
                                       {FUN_FUT_CANCELLABLE_ORDERS},
                                       {FUN_FUT_TODAY_DEALS}};

void SendQueries(const std::shared_ptr<IDataMgr>& queries, std::span<const QueryId> list)
{
    // Without a manager nothing is asked. The calls give no rows back: those are read later
    // through Rows or FirstRow of the same manager.
    if (queries)
        for (const QueryId& query : list)
            queries->SendRequest(query.function, query.sub);
}

/// The rows of one query, each made into a record of the desk.
template <class Row, class Convert>
auto ConvertedRows(const IDataMgr& queries, Convert convert)
{
    // The element type follows from what `convert` returns, so one template serves orders and
    // deals alike. The result keeps the order of the rows and is empty when there are none.
    std::vector<std::invoke_result_t<Convert, const Row&>> converted;
    for (const Row& row : queries.Rows<Row>())
        converted.push_back(convert(row));
    return converted;
}

/// A credit account trades its credit kinds through a function of their own, and plain buys and sells as a stock
/// account does.
TRADEPARAM OrderParam(const COrderItem& order, bool credit)
{
    // Both kinds of order carry the price as the integer that PriceToInt makes; PriceFromInt turns
    // the prices of the answered rows back. The batch number travels as the order group and
    // returns in szOrderGroup, from which FromOrderRow and FromDealRow read it again.
    const int price = PriceToInt(order.dOrderPrice);
    if (credit)
        return CreditOrderParam{.szCode = order.chCode.view(),
                                .szMarket = order.chMarket.view(),
                                .szOrderGroup = order.chBatchNO.view(),
                                .llQty = order.orderVolume,
                                .nPrice = price,
                                .cDirection = order.chSide,
                                .cCreditKind = order.chAdditionFlag};
    // The plain form has no field for chAdditionFlag. SendOrders therefore passes `credit` as true
    // only for an order whose flag is set, on a credit account.
    return StockOrderParam{.szCode = order.chCode.view(),
                           .szMarket = order.chMarket.view(),
                           .szOrderGroup = order.chBatchNO.view(),
                           .nQty = static_cast<int>(order.orderVolume),
                           .nPrice = price,
                           .cDirection = order.chSide};
}

/// A quantity that a row gives in 32 or in 64 bits, as its kind of account fills one or the other. The rows are packed:
/// the fields are passed by value, as std::max would bind references to them.
std::int64_t Quantity(std::int32_t narrow, std::int64_t wide)
{
    // The larger one is the filled one, as the other stays zero: 500 and 0 give 500, 0 and
    // 3000000000 give 3000000000. The type is named because std::max cannot deduce one from two
    // different widths.
    return std::max<std::int64_t>(narrow, wide);
}

/// Sends the cancel of an order, made from the broker's row of the order's contract among `Row`s. False without the
/// row or the managers.
template <class Row>
bool CancelByContract(const std::shared_ptr<IDataMgr>& queries, const std::shared_ptr<ITradeMgr>& manager,
                      const COrderItem& order, unsigned function)
{
    // An order without a contract number is turned away before the search, as it could otherwise
    // match a row whose own number is empty.
    if (!queries || !manager || order.chOrderNumber.empty())
        return false;
    // The first row with the number decides, and its send result is the answer. The rows are those
    // of the last query, so an order that is not yet among them gives false.
    for (const Row& row : queries->Rows<Row>())
        if (row.szContractNo.view() == order.chOrderNumber.view())
            return manager->SendRequestEx(function, 0, MakeCancel(row));
    return false;
}

}  // namespace

/// The fields that the stock and the futures rows of today's orders share; the side is named differently.
template <class Row>
COrderItem FromOrderRow(const Row& row, char side)
{
    // Account pointer, broker and decimals are not in the row: TodayOrders adds them afterwards.
    // The side comes in as a parameter because stock rows hold it in cBsType and futures rows in
    // cDirection.
    COrderItem order;
    order.chAccountID = row.szFundAcct.view();
    order.chUserID = row.szHolderAcct.view();
    order.chSide = side;
    order.chCode = row.szCode.view();
    order.chMarketType = static_cast<char>(row.cMarket);
    order.chMarket = GetMarketCode(row.cMarket);
    order.chObjectName = row.szName.view();
    order.orderVolume = Quantity(row.nOrderQty, row.llOrderQty);
    order.dOrderPrice = PriceFromInt(row.nOrderPrice);
    order.filledVolume = Quantity(row.nDealQty, row.llDealQty);
    order.avgFillPrice = PriceFromInt(row.nDealAvgPrice);
    // The broker's amount wins when it gives one. Otherwise it is worked out: 200 filled at an
    // average of 10.5 make 2100, and an order without fills gets 0.
    order.filledAmount =
        row.dDealAmount > 0 ? row.dDealAmount : order.avgFillPrice * static_cast<double>(order.filledVolume);
    // The row's category serves as the status at first; the check on the cancelled quantity below
    // may still change it. With 1000 ordered, 300 filled and 700 cancelled, a row still marked as
    // reported becomes cancelled, while a row with another category keeps it.
    order.chStatus = row.cOrderCategory;
    order.chBatchNO = row.szOrderGroup.view();
    order.chOrderNumber = row.szContractNo.view();
    order.nOrderTime = row.nOrderTime;
    order.chOrderSource = row.szOrderExt12.view();
    order.nOrderDate = row.nOrderDate;
    // Cancelled rows are final also while their fills are short of the volume.
    if (row.nCancelQty > 0 && order.chStatus == ORDER_REPORTED)
        order.chStatus = ORDER_CANCELLED;
    return order;
}

// A function with a plain signature, so that ConvertedRows can take it as its `convert` argument,
// which the template with its extra side parameter could not be.
COrderItem FromStockOrderRow(const tagAns_Fun1024& row)
{
    return FromOrderRow(row, row.cBsType);
}

/// The fields that the stock and the futures rows of today's deals share; the side is named differently.
template <class Row>
DealRow FromDealRow(const Row& row, char side)
{
    // A category of zero counts as a normal fill. Deals and HistoryDeals keep nothing but
    // CATEGORY_NORMAL, so without this default they would drop such rows.
    return {.chOrderNumber = row.szContractNo.view(),
            .chDealNumber = row.szDealNo.view(),
            .nTradeDate = row.nDealDate,
            .chCode = row.szCode.view(),
            .chMarket = GetMarketCode(row.cMarket),
            .chSide = side,
            .chStatus = row.cOrderCategory ? row.cOrderCategory : CATEGORY_NORMAL,
            .chOrderGroup = row.szOrderGroup.view(),
            .dPrice = PriceFromInt(row.nDealPrice),
            .volume = Quantity(row.nDealQty, row.llDealQty),
            .chAccountID = row.szFundAcct.view(),
            .nTime = row.nDealTime};
}

// Serves both today's deals and the history answer, whose rows are passed as a StockDealRow. The
// order date is added here because the shared conversion, which futures rows go through too, does
// not fill it.
DealRow FromStockDealRow(const StockDealRow& row)
{
    DealRow deal = FromDealRow(row, row.cBsType);
    deal.nOrderDate = row.nOrderDate;
    return deal;
}

COrderItem FromFuturesOrderRow(const tagAns_Fun1113& row)
{
    COrderItem order = FromOrderRow(row, row.cDirection);
    order.chOCFlag = row.cOpenClose;
    // The broker's amount is the contracts' value, times the multiplier; the batches count fills as price times
    // volume, so that their average price stays a price. Their profit takes the multiplier back.
    order.filledAmount = order.avgFillPrice * static_cast<double>(order.filledVolume);
    return order;
}

// The order source of a futures deal is read from szRemark, while the order rows give theirs in
// szOrderExt12.
DealRow FromFuturesDealRow(const tagAns_Fun1121& row)
{
    DealRow deal = FromDealRow(row, row.cDirection);
    deal.chOrderSource = row.szRemark.view();
    return deal;
}

std::unique_ptr<CTradeAccount> MakeTradeAccount(const DeskQuotes& quotes, const ACCTINFO& account,
                                                std::shared_ptr<IDataMgr> queries, std::shared_ptr<ITradeMgr> orders)
{
    // Stock and credit accounts share one class, which looks at the account type again when it
    // sends. Option accounts, and values outside the listed types, leave the switch and give null,
    // so a caller has to check the result.
    switch (static_cast<AcctType>(account.nAcctType)) {
    case ACCT_TYPE_STOCK:
    case ACCT_TYPE_CREDIT:
        return std::make_unique<CStockAccount>(quotes, account, std::move(queries), std::move(orders));
    case ACCT_TYPE_FUTURES:
        return std::make_unique<CFuturesAccount>(quotes, account, std::move(queries), std::move(orders));
    case ACCT_TYPE_OPTION: break;
    }
    return nullptr;
}

// The quotes are kept by reference and must outlive the account. The rest goes through
// BindAccount, so a first login and a later one set the same fields.
CTradeAccount::CTradeAccount(const DeskQuotes& quotes, const ACCTINFO& account, std::shared_ptr<IDataMgr> queries,
                             std::shared_ptr<ITradeMgr> orders)
    : m_quotes(quotes)
{
    BindAccount(account, std::move(queries), std::move(orders));
}

void CTradeAccount::BindAccount(const ACCTINFO& account, std::shared_ptr<IDataMgr> queries,
                                std::shared_ptr<ITradeMgr> orders)
{
    // Record and managers change together under one lock. The set of seen deals is left alone, so
    // fills handed over before a new login are not taken for new ones after it.
    std::scoped_lock guard(m_mutex);
    m_info = account;
    m_queries = std::move(queries);
    m_orders = std::move(orders);
}

void CTradeAccount::Unbind()
{
    // The record stays, so number, name and broker can still be told; only the managers go. A
    // method that already holds its own shared pointer finishes its work with it.
    std::scoped_lock guard(m_mutex);
    m_queries.reset();
    m_orders.reset();
}

int CTradeAccount::LinkId() const
{
    return CopyUnder(m_mutex, +m_info.nLinkId);
}

void CTradeAccount::OpenTicket() const
{
    ShowTicketOfAccount(CopyUnder(m_mutex, m_info));
}

std::shared_ptr<IDataMgr> CTradeAccount::Queries() const
{
    return CopyUnder(m_mutex, m_queries);
}

std::shared_ptr<ITradeMgr> CTradeAccount::Orders() const
{
    return CopyUnder(m_mutex, m_orders);
}

int CTradeAccount::GetAccountType() const
{
    return CopyUnder(m_mutex, +m_info.nAcctType);
}

std::string CTradeAccount::GetAccountID() const
{
    return CopyUnder(m_mutex, m_info.szAcctNo).str();
}

std::string CTradeAccount::GetAccountName() const
{
    const auto name = CopyUnder(m_mutex, m_info.szHolderName);
    // An empty holder name gives a fixed text that says the account is unnamed, so a list has
    // something to show. GetBrokerName does the same for the login text.
    return name.empty() ? std::string("账户未命名") : name.str();
}

int CTradeAccount::GetBrokerID() const
{
    return CopyUnder(m_mutex, +m_info.nBrokerId);
}

std::string CTradeAccount::GetBrokerName() const
{
    const auto name = CopyUnder(m_mutex, m_info.szLoginText);
    return name.empty() ? std::string("经纪商未命名") : name.str();
}

int CTradeAccount::GetLoginState() const
{
    // There is no separate login flag: having an order manager is what counts as logged in, so
    // BindAccount and Unbind switch this state as well.
    return Orders() ? kLoggedIn : 0;
}

bool CTradeAccount::HasShareholderAccount(std::string_view code, std::string_view market) const
{
    // The quote is looked up before the lock is taken, so the mutex is not held during a call into
    // the quotes.
    const auto quote = m_quotes.Quote(code, market);
    const auto where = quote ? std::optional(GetTradeMarketKind(*quote)) : std::nullopt;
    std::scoped_lock guard(m_mutex);
    // Answers no only when it can tell: a security without a quote has no known market, and a
    // record without holder entries gives nothing to compare, so both pass. With entries present,
    // one must match the kind and market of the security.
    return !where || Holders(m_info).empty() || FindHolderEntry(m_info, where->kind, where->market);
}

std::optional<std::string> CTradeAccount::TradeRefusal(std::string_view code, std::string_view market) const
{
    return AccountRefusal(CopyUnder(m_mutex, m_info), code, market);
}

bool CTradeAccount::IsLinkUsable() const
{
    // The namespace is spelled out because the member of the same name hides the free function.
    // The status is fetched anew on each call, unlike GetLoginState, which goes by the managers
    // held.
    return tt::IsLinkUsable(CUserInfoMgr::GetAcctLinkStatus(LinkId()));
}

std::optional<FundRow> CStockAccount::GetFundRow(char currency) const
{
    const auto queries = Queries();
    if (!queries)
        return std::nullopt;
    // A row that leaves its currency at zero counts as yuan. Asking for yuan thus finds it, asking
    // for another currency passes over it, and without a matching row there is no result rather
    // than a row of zeros.
    for (const tagAns_Fun1023_0& row : queries->Rows<tagAns_Fun1023_0>())
        if (row.cCurrency == currency || (currency == CURRENCY_RMB && row.cCurrency == 0))
            return FundRow{.currency = currency,
                           .dBalance = row.dBalance,
                           .dAvailFund = row.dAvailable,
                           .dMarketValue = row.dMarketValue,
                           .dTotalAssets = row.dTotalAssets,
                           .dProfit = row.dProfit,
                           .dWithdrawable = row.dWithdrawable};
    return std::nullopt;
}

std::vector<PositionRow> CStockAccount::Positions() const
{
    std::vector<PositionRow> positions;
    const auto queries = Queries();
    if (!queries)
        return positions;
    // Quantities go through Quantity, as a row fills either the 32-bit or the 64-bit field. Market
    // value and profit are the broker's own figures, and no direction is set, which
    // FindClosedPosition reads as fitting either side.
    for (const tagAns_Fun1023_1& row : queries->Rows<tagAns_Fun1023_1>())
        positions.push_back({.chCode = row.szCode.view(),
                             .chMarket = GetMarketCode(row.cMarket),
                             .chObjectName = row.szName.view(),
                             .heldVolume = Quantity(row.nHoldQty, row.llHoldQty),
                             .availableVolume = Quantity(row.nAvailQty, row.llAvailQty),
                             .dCostPrice = PriceFromInt(row.nCostPrice),
                             .dLastPrice = PriceFromInt(row.nLastPrice),
                             .dMarketValue = row.dMarketValue,
                             .dProfit = row.dProfit,
                             .dProfitRatio = row.dProfitRatio});
    return positions;
}

std::optional<PositionRow> CTradeAccount::FindPosition(std::string_view code, std::string_view market) const
{
    // An empty market matches any, in which case the first position with the code is returned.
    // Direction is not looked at, so where a contract is held both ways FindClosedPosition is the
    // one to ask.
    for (const PositionRow& position : Positions())
        if (position.chCode.view() == code && (market.empty() || position.chMarket.view() == market))
            return position;
    return std::nullopt;
}

std::optional<PositionRow> CTradeAccount::FindClosedPosition(std::string_view code, std::string_view market,
                                                             char side) const
{
    // An order closes what was opened the other way: a buy looks for a position with direction
    // SIDE_SELL, a sell for one with SIDE_BUY. A position with direction 0 has no such distinction
    // and fits both.
    const char closed = side == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
    for (const PositionRow& position : Positions())
        if (position.chCode.view() == code && (market.empty() || position.chMarket.view() == market) &&
            (position.chDirection == 0 || position.chDirection == closed))
            return position;
    return std::nullopt;
}

namespace {

/// The orders that the trading core left out fail at once, with its reason: no report will come for them.
void MarkUnsent(std::span<COrderItem* const> orders, const SendResult& result)
{
    // The index counts within the parameters of that one send, so `orders` must have the same
    // length and sequence as they had. Orders not named in the result are left untouched.
    for (const UnsentOrder& unsent : result.unsent) {
        COrderItem& order = *orders[unsent.index];
        order.chStatus = ORDER_FAILED;
        order.chRemark = UnsentText(unsent.reason);
    }
}

}  // namespace

// True as soon as one order went out. The orders left out are marked as failed through the
// caller's pointers, so a caller sees from each order's status which ones they were.
bool CStockAccount::SendOrders(std::span<COrderItem* const> orders)
{
    const auto manager = Orders();
    if (!manager || orders.empty())
        return false;
    // One function takes only its own orders: plain and credit orders go in two sends.
    struct Send {
        unsigned function;
        std::vector<TRADEPARAM> params;
        // Runs parallel to `params`, so that an index in the send's result leads back to its
        // order. With plain A, credit B and plain C, C is index 1 of the plain send although it
        // came third.
        std::vector<COrderItem*> orders;
    };
    Send plain{FUN_STOCK_ORDER, {}, {}}, credit{FUN_CREDIT_ORDER, {}, {}};
    for (COrderItem* order : orders) {
        // Both conditions are needed: on a stock account a set flag is ignored, and on a credit
        // account an order without the flag is a plain buy or sell.
        const bool creditKind = GetAccountType() == ACCOUNT_CREDIT && order->chAdditionFlag != 0;
        Send& send = creditKind ? credit : plain;
        send.params.push_back(OrderParam(*order, creditKind));
        send.orders.push_back(order);
    }
    bool sent = false;
    // The list holds copies of the two groups, but their order pointers still lead to the caller's
    // orders, so the marks reach them. An empty group is skipped and sends no request.
    for (const Send& send : {plain, credit}) {
        if (send.params.empty())
            continue;
        const SendResult result = manager->SendOrders(send.function, 0, send.params);
        MarkUnsent(send.orders, result);
        // Gathers over both sends: when the plain orders go out and the credit orders do not, the
        // answer stays true.
        sent = result.sent > 0 || sent;
    }
    return sent;
}

bool CStockAccount::CancelOrder(const COrderItem& order)
{
    // A stock cancel names the order's date, time and extension fields: the broker's own row carries them.
    return CancelByContract<tagAns_Fun1024>(Queries(), Orders(), order, FUN_CANCEL_ORDER);
}

void CStockAccount::QueryAll()
{
    SendQueries(Queries(), kStockQueries);
}

void CTradeAccount::ReadAnswers(CAccountObserver& observer, CGroupAccountsTradeDataBase* store)
{
    const auto queries = Queries();
    if (!queries)
        return;
    // The manager gives the whole list each time, and only its new tail is stored: with 5 saved
    // and 8 rows now, the last 3 go to the store. The observer gets all of them on each call.
    const auto reports = queries->Rows<struExchangeOrderInfo>();
    if (store && reports.size() > m_savedReports)
        store->SaveOrderReports(GetBrokerID(), GetAccountID(), std::span(reports).subspan(m_savedReports));
    // Taken from the list itself, not added up, so that the count follows a list that has become
    // shorter.
    m_savedReports = reports.size();
    observer.OnOrderReports(*this, reports);

    // An order taken up from the list may have had its fills handed over before it was numbered: they all come
    // again, and each real order counts a deal once.
    const bool tookUp = observer.OnOrders(*this, ReadOrders(*queries));

    // Order and deal number together make the key, as in "12_7". The insert stands before `tookUp`
    // on purpose: put the other way round, a taken-up order would skip it, and the same deals
    // would count as new at the next call. Unlike Deals, this passes rows of each category on.
    std::vector<DealRow> deals;
    for (const DealRow& deal : ReadDeals(*queries))
        if (m_seenDeals.insert(Format("%s_%s", deal.chOrderNumber, deal.chDealNumber)).second || tookUp)
            deals.push_back(deal);
    if (!deals.empty())
        observer.OnDeals(*this, deals);
}

std::vector<COrderItem> CTradeAccount::TodayOrders() const
{
    const auto queries = Queries();
    if (!queries)
        return {};
    // The row conversions are free functions that know no account, so what depends on it is filled
    // in here. The pointer loses its const because an order's pAccount is not const while this
    // method is. Without a quote the decimals keep their default.
    std::vector<COrderItem> orders = ReadOrders(*queries);
    for (COrderItem& order : orders) {
        order.pAccount = const_cast<CTradeAccount*>(this);
        order.chBrokerID = std::to_string(GetBrokerID());
        if (const auto quote = QuoteOf(m_quotes, order.chCode, order.chMarket))
            order.nDec = quote->decimals;
    }
    return orders;
}

std::vector<COrderItem> CTradeAccount::GetCancellableOrders() const
{
    // Goes by the status after conversion, so a reported row with a cancelled quantity has already
    // become ORDER_CANCELLED when IsLive is asked.
    std::vector<COrderItem> orders = TodayOrders();
    std::erase_if(orders, [](const COrderItem& order) { return !order.IsLive(); });
    return orders;
}

std::vector<DealRow> CTradeAccount::Deals() const
{
    const auto queries = Queries();
    if (!queries)
        return {};
    std::vector<DealRow> deals = ReadDeals(*queries);
    std::erase_if(deals, [](const DealRow& deal) { return deal.chStatus != CATEGORY_NORMAL; });
    return deals;
}

bool CTradeAccount::QueryHistoryDeals(int from, int to, HWND replyTo)
{
    // Refuses before asking when there is no manager, no login or a futures account. True means
    // only that the request was accepted; the rows are read with HistoryDeals once `replyTo` has
    // been told.
    const auto queries = Queries();
    if (!queries || GetAccountType() == ACCOUNT_FUTURES || GetLoginState() != kLoggedIn)
        return false;
    return queries->SendRequestEx(FUN_HISTORY_DEALS, 0,
                                  HistoryDealsParam{.cQueryKind = QUERY_KIND_ALL, .nBeginDate = from, .nEndDate = to},
                                  replyTo);
}

std::vector<DealRow> CTradeAccount::HistoryDeals() const
{
    const auto queries = Queries();
    if (!queries || GetAccountType() == ACCOUNT_FUTURES)
        return {};
    std::vector<DealRow> deals;
    // Each row is converted before it is tested, so that a zero category has already become
    // CATEGORY_NORMAL and the row stays in.
    for (const tagAns_Fun1031& row : queries->Rows<tagAns_Fun1031>())
        if (DealRow deal = FromStockDealRow(row); deal.chStatus == CATEGORY_NORMAL)
            deals.push_back(deal);
    return deals;
}

std::vector<COrderItem> CStockAccount::ReadOrders(const IDataMgr& queries) const
{
    return ConvertedRows<tagAns_Fun1024>(queries, FromStockOrderRow);
}

std::vector<DealRow> CStockAccount::ReadDeals(const IDataMgr& queries) const
{
    return ConvertedRows<tagAns_Fun1027>(queries, FromStockDealRow);
}

}  // namespace tt::trading::groupaccounts

namespace tt::trading::groupaccounts {

std::optional<FundRow> CFuturesAccount::GetFundRow(char currency) const
{
    const auto queries = Queries();
    // Only the first funds row is read, as the account has a single currency here; a missing
    // manager and a missing row end the same way, without a result.
    const auto funds = queries ? queries->FirstRow<tagAns_Fun1115_0>() : std::nullopt;
    // A futures account keeps its margin in yuan only.
    if (!funds || currency != CURRENCY_RMB)
        return std::nullopt;
    // The second equity field stands in when the first is zero. The market value is left at its
    // default, and a risk degree that cannot be worked out shows as 0.
    const double equity = funds->dEquity != 0 ? funds->dEquity : funds->dEquity2;
    // It holds no securities: its margin shows as the risk degree, not as a market value.
    return FundRow{.currency = currency,
                   .dBalance = funds->dBalance,
                   .dAvailFund = funds->dAvailable,
                   .dTotalAssets = equity,
                   .dProfit = funds->dPositionProfit,
                   .dWithdrawable = funds->dWithdrawable,
                   .dRiskPercent = FuturesRiskDegree(*funds).value_or(0)};
}

std::vector<PositionRow> CFuturesAccount::Positions() const
{
    std::vector<PositionRow> positions;
    const auto queries = Queries();
    if (!queries)
        return positions;
    for (const tagAns_Fun1115_1& row : queries->Rows<tagAns_Fun1115_1>()) {
        // The broker gives no value of a futures position: it is what the contracts are worth at the last price,
        // a point of the price being worth the contract's multiplier.
        const std::string market = GetMarketCode(row.cMarket);
        const auto quote = QuoteOf(m_quotes, row.szCode.view(), market);
        // The live price goes first and the row's price fills in when there is no quote or its
        // price is not positive. Two contracts at 3500 with a multiplier of 10 are worth 70000;
        // without a quote the multiplier is 1.
        const double last = quote && quote->lastPrice > 0 ? quote->lastPrice : PriceFromInt(row.nLastPrice);
        const int multiplier = quote ? quote->multiplier : 1;
        positions.push_back({.chCode = row.szCode.view(),
                             .chMarket = GetMarketCode(row.cMarket),
                             .chObjectName = row.szName.view(),
                             .heldVolume = row.nHoldQty,
                             .availableVolume = row.nAvailQty,
                             .dCostPrice = PriceFromInt(row.nCostPrice),
                             .dLastPrice = PriceFromInt(row.nLastPrice),
                             .dMarketValue = last * row.nHoldQty * multiplier,
                             .dProfit = row.dProfit,
                             .dProfitRatio = row.dProfitRatio,
                             .chDirection = row.cDirection,
                             .chPositionKind = row.cPositionKind,
                             .todayVolume = row.nTodayQty,
                             .todayAvailableVolume = row.nTodayAvailQty});
    }
    return positions;
}

// All orders go in one send, so the indexes in its result fit the caller's span directly and need
// no second list as for a stock account. True when at least one went out.
bool CFuturesAccount::SendOrders(std::span<COrderItem* const> orders)
{
    const auto manager = Orders();
    if (!manager || orders.empty())
        return false;
    // The price is given through FutPriceToTicks, not PriceToInt as for stocks. An order without
    // an open or close flag opens a position, and each one goes out as a speculative limit order.
    std::vector<TRADEPARAM> params;
    for (const COrderItem* order : orders)
        params.push_back(FuturesOrderParam{.szCode = order->chCode.view(),
                                           .szMarket = order->chMarket.view(),
                                           .szOrderGroup = order->chBatchNO.view(),
                                           .nQty = static_cast<int>(order->orderVolume),
                                           .nPrice = FutPriceToTicks(order->dOrderPrice),
                                           .cDirection = order->chSide,
                                           .cOpenClose = order->chOCFlag ? order->chOCFlag : OFFSET_OPEN,
                                           .cHedge = HEDGE_SPECULATION,
                                           .cPriceType = PRICE_TYPE_LIMIT});
    const SendResult result = manager->SendOrders(FUN_FUT_ORDER, 0, params);
    MarkUnsent(orders, result);
    return result.sent > 0;
}

// Depends on the cancellable orders that QueryAll asks for: until that answer lists the order,
// this gives false.
bool CFuturesAccount::CancelOrder(const COrderItem& order)
{
    // The cancel names the order's exchange fields, which only the broker's row of the cancellable orders carries.
    return CancelByContract<tagAns_Fun1120>(Queries(), Orders(), order, FUN_FUT_CANCEL);
}

void CFuturesAccount::QueryAll()
{
    SendQueries(Queries(), kFuturesQueries);
}

// Reads the rows of all of today's orders; the cancellable ones are a separate row type, used for
// cancels alone.
std::vector<COrderItem> CFuturesAccount::ReadOrders(const IDataMgr& queries) const
{
    return ConvertedRows<tagAns_Fun1113>(queries, FromFuturesOrderRow);
}

std::vector<DealRow> CFuturesAccount::ReadDeals(const IDataMgr& queries) const
{
    return ConvertedRows<tagAns_Fun1121>(queries, FromFuturesDealRow);
}

}  // namespace tt::trading::groupaccounts
