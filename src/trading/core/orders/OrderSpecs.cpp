/*
 * Turns order parameters into the request records of their trade functions and lists for each kind
 * how it is sent and its answer read. A row of kOrders binds a function number to the Append and
 * MakeAnswerInfo instances of that kind. Append calls the matching RequestOf, which fills a record
 * or gives an UnsentReason; most overloads take account data from the shareholder entry that
 * FoundHolder looks up. OrderRecord goes the same way for a single order without the table, and
 * OrderSizeFault runs the size check alone.
 */
#include "trading/core/orders/OrderSpecs.h"

#include "frameworkapi/tradechannel/TradeChannel.h"
#include "trading/core/accounts/HolderLookup.h"
#include "trading/core/api/FuturesOrders.h"
#include "trading/core/api/TradeTexts.h"

namespace tt::trading {
namespace {

/// The request record of an order, or why there is none.
template <class Request>
using Built = std::variant<Request, UnsentReason>;

/// The shareholder entry that trades a security, or why there is none.
class FoundHolder {
public:
    FoundHolder(const ACCTINFO& account, std::string_view code, std::string_view market)
    {
        // Two failures are kept apart: a code and market of no known kind give UnknownCode, while
        // a known kind without an entry leaves m_missing at NoHolder.
        if (const auto where = GetTradeMarketKind(code, market))
            m_entry = FindHolderEntry(account, where->kind, where->market);
        else
            m_missing = UnsentReason::UnknownCode;
    }

    explicit operator bool() const { return m_entry != nullptr; }
    // Null when nothing was found, so the holder must be tested before its fields are read.
    const tagFun_Block_Ext* operator->() const { return m_entry; }
    const tagFun_Block_Ext* get() const { return m_entry; }
    // Has a meaning only after the test has failed; it reads NoHolder for a found entry too.
    UnsentReason Missing() const { return m_missing; }

    /// A creation code (510051 for 510300) is not quoted: the fund's market names the entry.
    void OrOfMarket(const ACCTINFO& account, std::string_view market)
    {
        // An entry found by the code itself takes precedence, and markets other than SH and SZ
        // have no such fallback.
        if (m_entry || (market != "SH" && market != "SZ"))
            return;
        m_entry = FindHolderEntry(account, TRADE_KIND_RMB, market == "SH" ? TRADE_MARKET_SH : TRADE_MARKET_SZ);
        // Replaces an earlier UnknownCode: the market has named the kind by now, so what can still
        // be missing is the entry.
        m_missing = UnsentReason::NoHolder;
    }

private:
    // Not owned; this is the pointer that FindHolderEntry returned.
    const tagFun_Block_Ext* m_entry = nullptr;
    UnsentReason m_missing = UnsentReason::NoHolder;
};

/// Why an order of this quantity and price cannot go; nothing when it can. Told before a missing entry: an order that
/// was never priced, as for a security without quotes, lacks its price first.
std::optional<UnsentReason> SizeFault(std::int64_t quantity, int price, bool needsPrice = true)
{
    // Quantity is checked before price, so an order that lacks both is told NoQuantity.
    if (quantity <= 0)
        return UnsentReason::NoQuantity;
    if (needsPrice && price <= 0)
        return UnsentReason::NoPrice;
    return std::nullopt;
}

std::optional<UnsentReason> SizeFaultOf(const StockOrderParam& order)
{
    return SizeFault(order.nQty, order.nPrice);
}

std::optional<UnsentReason> SizeFaultOf(const CreditOrderParam& order)
{
    // The credit quantity is a long one, which is why SizeFault takes 64 bits.
    return SizeFault(order.llQty, order.nPrice);
}

/// A futures order may go at the market, without a price.
std::optional<UnsentReason> SizeFaultOf(const FuturesOrderParam& order)
{
    // The false waives the price check altogether; a quantity of 0 is still refused.
    return SizeFault(order.nQty, order.nPrice, false);
}

std::optional<UnsentReason> SizeFaultOf(const OptionOrderParam& order)
{
    const char type = order.kind.cPriceType;
    // These three price types go without a price. With another type, a price of 0 gives NoPrice.
    const bool atMarket =
        type == OPTION_PRICE_MARKET_IOC || type == OPTION_PRICE_MARKET_FOK || type == OPTION_PRICE_MARKET_GTC;
    return SizeFault(order.nQty, order.nPrice, !atMarket);
}

// True if T is exactly one of the listed types.
template <class T, class... Listed>
concept OneOf = (std::same_as<T, Listed> || ...);

/// Cancels, repayments, creations and commands are not left out for their size. Every other record says what size
/// it needs, or it does not compile.
template <class Param>
concept Unsized = OneOf<Param, EtfOrderParam, StockCancelParam, DirectRepayParam, DirectReturnParam, FuturesCancelParam,
                        FuturesCommandParam, OptionCancelParam, CoverLockParam>;

std::optional<UnsentReason> SizeFaultOf(const Unsized auto&)
{
    // A cancel with a quantity of 0, for example, still passes OrderSizeFault.
    return std::nullopt;
}

/// Also the request of a creation or redemption.
Built<tagReq_Fun1010> SecuritiesRequest(const auto& order, char etfKind, const FoundHolder& holder)
{
    if (!holder)
        return holder.Missing();
    // Account, market and shareholder number come from the entry found, not from the order, whose
    // market text served the lookup alone.
    return tagReq_Fun1010{.acct = holder->acct,
                          .szOrderGroup = order.szOrderGroup,
                          .cMarket = holder->cMarket,
                          .szHolderAcct = holder->szHolderAcct,
                          .szCode = order.szCode,
                          .nQty = order.nQty,
                          .nPrice = order.nPrice,
                          .cDirection = order.cDirection,
                          .cEtfKind = etfKind,
                          .szHolderExt = holder->szHolderExt};
}

Built<tagReq_Fun1010> RequestOf(const ACCTINFO& account, const StockOrderParam& order)
{
    if (const auto fault = SizeFaultOf(order))
        return *fault;
    // An ordinary order puts 0 in the field where a creation or redemption has its cEtfKind.
    return SecuritiesRequest(order, 0, FoundHolder(account, order.szCode, order.szMarket));
}

Built<tagReq_Fun1013> RequestOf(const ACCTINFO& account, const EtfOrderParam& order)
{
    FoundHolder holder(account, order.szCode, order.szMarket);
    // Must come before the request is built, which would otherwise refuse a creation code that the
    // first lookup did not know.
    holder.OrOfMarket(account, order.szMarket.view());
    // The result is returned as it is, which needs tagReq_Fun1013 to be the same type as
    // tagReq_Fun1010.
    return SecuritiesRequest(order, order.cEtfKind, holder);
}

Built<tagReq_Fun1011> RequestOf(const ACCTINFO& account, const StockCancelParam& cancel)
{
    // The cancel has a market number, the lookup wants a quote code. A number unknown to
    // GetQuoteMarketCode is looked up as SZ.
    const FoundHolder holder(account, cancel.szCode, GetQuoteMarketCode(cancel.cMarket));
    if (!holder)
        return holder.Missing();
    // Market and shareholder number are those of the listed order, so that the record names the
    // order as it was placed. The entry found gives the account data alone.
    return tagReq_Fun1011{.acct = holder->acct,
                          .nOrderDate = cancel.nOrderDate,
                          .nOrderTime = cancel.nOrderTime,
                          .szContractNo = cancel.szContractNo,
                          .cMarket = cancel.cMarket,
                          .szHolderAcct = cancel.szHolderAcct,
                          .szCode = cancel.szCode,
                          .nOrderQty = cancel.nOrderQty,
                          .nOrderPrice = cancel.nOrderPrice,
                          .cBsType = cancel.cBsType,
                          .cBsSubType = cancel.cBsSubType,
                          .orderFlags = cancel.orderFlags,
                          .szOrderExt8 = cancel.szOrderExt8,
                          .szOrderExt12 = cancel.szOrderExt12};
}

Built<tagReq_Fun1050> RequestOf(const ACCTINFO& account, const CreditOrderParam& order)
{
    // The size is checked before the lookup, so a credit order without a price is told NoPrice
    // even if its entry is missing too.
    if (const auto fault = SizeFaultOf(order))
        return *fault;
    const FoundHolder holder(account, order.szCode, order.szMarket);
    if (!holder)
        return holder.Missing();
    return tagReq_Fun1050{.acct = holder->acct,
                          .szOrderGroup = order.szOrderGroup,
                          .cMarket = holder->cMarket,
                          .szHolderAcct = holder->szHolderAcct,
                          .szCode = order.szCode,
                          .llQty = order.llQty,
                          .nPrice = order.nPrice,
                          .cDirection = order.cDirection,
                          .cCreditKind = order.cCreditKind,
                          .szHolderExt = holder->szHolderExt};
}

// A repayment concerns no security, so there is nothing to look up: the account data travels in
// the parameters, and the result is always a record.
Built<tagReq_Fun1058> RequestOf(const ACCTINFO&, const DirectRepayParam& repayment)
{
    return tagReq_Fun1058{.acct = repayment.acct,
                          .cCurrency = repayment.cCurrency,
                          .dAmount = repayment.dAmount,
                          .cRepayFlag = repayment.cRepayFlag,
                          .szHolderAcct = repayment.szHolderAcct};
}

// Needs an entry like an order does, but a quantity of 0 is not refused here.
Built<tagReq_Fun1059> RequestOf(const ACCTINFO& account, const DirectReturnParam& order)
{
    const FoundHolder holder(account, order.szCode, order.szMarket);
    if (!holder)
        return holder.Missing();
    return tagReq_Fun1059{.acct = holder->acct,
                          .cMarket = holder->cMarket,
                          .szHolderAcct = holder->szHolderAcct,
                          .szCode = order.szCode,
                          .llQty = order.nQty,
                          .cCreditKind = order.cCreditKind,
                          .szHolderExt = holder->szHolderExt};
}

/// The text, cut so that its field ends with a zero byte.
template <std::size_t N>
FixedText<N> Terminated(const FixedText<N>& text)
{
    // One byte is kept back for the zero: a field of 16 bytes holds at most 15 characters of text.
    return CutText(text, N - 1);
}

Built<tagReq_Fun1100> RequestOf(const ACCTINFO& account, const FuturesOrderParam& order)
{
    if (const auto fault = SizeFaultOf(order))
        return *fault;
    const FoundHolder holder(account, order.szCode, order.szMarket);
    if (!holder)
        return holder.Missing();
    const FuturesExchange exchange = FuturesExchangeOfQuote(order.szMarket.view());
    return tagReq_Fun1100{.acct = holder->acct,
                          .cMarket = holder->cMarket,
                          .cExchangeKind = holder->cMarket == exchange.market ? exchange.kind : '\0',
                          .cDirection = order.cDirection,
                          .cOpenClose = order.cOpenClose,
                          .cHedge = order.cHedge,
                          .szHolderAcct = Terminated(holder->szHolderAcct),
                          .szCode = Terminated(order.szCode),
                          .nQty = order.nQty,
                          .nPrice = order.nPrice,
                          .szOrderGroup = order.szOrderGroup,
                          .szHolderExt = Terminated(holder->szHolderExt),
                          .cPriceType = order.cPriceType};
}

Built<tagReq_Fun1101> RequestOf(const ACCTINFO& account, const FuturesCancelParam& cancel)
{
    // The way back from an order: market number and exchange kind together give the quote market
    // that the lookup needs.
    const FoundHolder holder(account, cancel.szCode,
                             FuturesExchangeOfRow(cancel.cMarket, cancel.cExchangeKind).quoteMarket);
    if (!holder)
        return holder.Missing();
    // Unlike in the stock cancel, the shareholder number comes from the entry found, and so does
    // the password. Market and exchange kind remain those of the order.
    return tagReq_Fun1101{.acct = holder->acct,
                          .cMarket = cancel.cMarket,
                          .cExchangeKind = cancel.cExchangeKind,
                          .cDirection = cancel.cDirection,
                          .cOpenClose = cancel.cOpenClose,
                          .cHedge = cancel.cHedge,
                          .szHolderAcct = holder->szHolderAcct,
                          .szCode = cancel.szCode,
                          .nOrderQty = cancel.nOrderQty,
                          .nOrderPrice = cancel.nOrderPrice,
                          .szContractNo = cancel.szContractNo,
                          .szOrderExt8 = cancel.szOrderExt8,
                          .szOrderExt12 = cancel.szOrderExt12,
                          .szPassword = holder->acct.szPassword,
                          .cCovered = cancel.cCovered,
                          .cOrderFlag = cancel.cOrderFlag,
                          .cChaseFlag = cancel.cChaseFlag};
}

Built<tagReq_Fun1102> RequestOf(const ACCTINFO& account, const FuturesCommandParam& command)
{
    // A command names no security, so the account data of the first entry serves. No UnsentReason
    // can come out of this.
    return tagReq_Fun1102{.acct = FirstHolder(account).acct, .nValue1 = command.nValue1, .nValue2 = command.nValue2};
}

Built<tagReq_Fun1330> RequestOf(const ACCTINFO& account, const OptionOrderParam& order)
{
    // The lookup runs first, but its failure is told only after the size check, so a missing price
    // still takes precedence over a missing entry.
    const FoundHolder holder(account, order.szCode, order.szMarket);
    if (const auto fault = SizeFaultOf(order))
        return *fault;
    if (!holder)
        return holder.Missing();
    return tagReq_Fun1330{.acct = holder->acct,
                          .cMarket = holder->cMarket,
                          .kind = order.kind,
                          .szHolderAcct = holder->szHolderAcct,
                          .szCode = order.szCode,
                          .szUnderlying = order.szUnderlying,
                          .szOrderGroup = order.szOrderGroup,
                          .szHolderExt = holder->szHolderExt,
                          .nPrice = order.nPrice,
                          .nQty = order.nQty};
}

Built<tagReq_Fun1331> RequestOf(const ACCTINFO& account, const OptionCancelParam& cancel)
{
    const FoundHolder holder(account, cancel.szCode, GetQuoteMarketCode(cancel.cMarket));
    if (!holder)
        return holder.Missing();
    // As in the stock cancel, the order's own market and shareholder number are sent, and the
    // entry adds the account data.
    return tagReq_Fun1331{.acct = holder->acct,
                          .cMarket = cancel.cMarket,
                          .cDirection = cancel.cDirection,
                          .cOpenClose = cancel.cOpenClose,
                          .cHedge = cancel.cHedge,
                          .cCovered = cancel.cCovered,
                          .cOrderCategory = cancel.cOrderCategory,
                          .cOrderFlag = cancel.cOrderFlag,
                          .szHolderAcct = cancel.szHolderAcct,
                          .szCode = cancel.szCode,
                          .szContractNo = cancel.szContractNo,
                          .szOrderExt8 = cancel.szOrderExt8,
                          .szOrderExt12 = cancel.szOrderExt12,
                          .nOrderPrice = cancel.nOrderPrice,
                          .llOrderQty = cancel.nOrderQty};
}

// Looks in three steps: the entry with the lock's own shareholder number, then the one for the
// security's code, then the last one of the lock's market. With entries A in SH, B in SZ and C in
// SH, a lock for SH ends at C. If no step finds one, a default entry is returned, so a caller
// cannot tell a failure from the result itself.
tagFun_Block_Ext HolderForLock(const ACCTINFO& account, const CoverLockParam& lock)
{
    if (!lock.szHolderAcct.empty()) {
        // A number that matches no entry is not an error; the search goes on by code.
        for (const auto& holder : Holders(account)) {
            if (holder.szHolderAcct == lock.szHolderAcct)
                return holder;
        }
    }
    if (const auto* holder = HolderForCode(account, lock.szCode, {}))
        return *holder;
    tagFun_Block_Ext lastOfMarket;
    for (const auto& holder : Holders(account)) {
        if (holder.cMarket == lock.cMarket)
            lastOfMarket = holder;
    }
    return lastOfMarket;
}

Built<tagReq_Fun1345> RequestOf(const ACCTINFO& account, const CoverLockParam& lock)
{
    const tagFun_Block_Ext holder = HolderForLock(account, lock);
    // The account data is always that of the first entry; the entry found for the lock gives only
    // the shareholder number and its extension. No UnsentReason can come out of this.
    return tagReq_Fun1345{.acct = FirstHolder(account).acct,
                          .cMarket = lock.cMarket,
                          .cLockKind = lock.cLockKind,
                          .szOptionCode = lock.szOptionCode,
                          .szCode = lock.szCode,
                          .szHolderAcct = holder.szHolderAcct,
                          .lockFlags = lock.lockFlags,
                          .szHolderExt = holder.szHolderExt,
                          .nQty = lock.nQty,
                          .szStockFundAcct = lock.szStockFundAcct,
                          .szStockHolderAcct = lock.szStockHolderAcct,
                          .szStockPassword = lock.szStockPassword};
}

// Adds the record of one order to those already written. On a refusal nothing is written, so the
// records before it stay as they were and the next order can follow directly.
template <class Param>
std::optional<UnsentReason> Append(const ACCTINFO& account, const TRADEPARAM& order, ByteWriter& records)
{
    const auto* given = std::get_if<Param>(&order);
    // The table calls this through a pointer bound to one kind, so an order of another kind can
    // arrive here; it is refused before anything is built.
    if (!given)
        return UnsentReason::WrongKind;
    const auto built = RequestOf(account, *given);
    if (const auto* why = std::get_if<UnsentReason>(&built))
        return *why;
    // The request is the first alternative of Built, and the refusal has already returned above.
    records.Write(std::get<0>(built));
    return std::nullopt;
}

/// The notice takes those of its fields that the answer row has.
template <class Row>
TRADEANSINFO MakeAnswerInfo(int link, unsigned function)
{
    TRADEANSINFO notice;
    Row row;
    // The descriptor holds the address of the notice's head, so the notice must exist before the
    // call. The row size has to be that of the Row passed along with it.
    const tagANS_DESC answer{.nLinkId = link, .nFunction = function, .nRowSize = sizeof row, .pHead = &notice.head};
    tradechannel::Send(TRADECTRL_READ_ANSWER, &answer, {}, &row, 1);
    if constexpr (requires { row.szContractNo; })
        notice.szContractNo = row.szContractNo;
    if constexpr (requires { row.szOrderGroup; })
        notice.szOrderGroup = row.szOrderGroup;
    if constexpr (requires { row.szText; })
        notice.szText = row.szText;
    if constexpr (requires { row.cFlag; })
        notice.cFlag = row.cFlag;
    return notice;
}

// True for exactly one order; false for an empty list as for two or more.
bool IfAlone(std::span<const TRADEPARAM> orders)
{
    return orders.size() == 1;
}

bool Never(std::span<const TRADEPARAM>)
{
    return false;
}

bool UnlessGrouped(std::span<const TRADEPARAM> orders)
{
    // The first order speaks for the whole list, which must not be empty, since front() needs an
    // element. An order of another kind gives false.
    const auto* first = std::get_if<OptionCancelParam>(&orders.front());
    return first && first->szOrderGroup.empty();
}

// Names the choice in the table rows; Order turns Single into true.
enum Batching { Batched, Single };

// Builds a table row from the parameter and answer types. The request type is read from the return
// type of RequestOf inside decltype, so nothing is called, and the record size cannot differ from
// what Append writes. A further kind needs its own RequestOf and SizeFaultOf overloads and a row
// in kOrders.
template <class Param, class Row>
constexpr OrderSpec Order(unsigned function, Batching batching,
                          bool (*tellsSender)(std::span<const TRADEPARAM>) = IfAlone)
{
    using Request = std::variant_alternative_t<0, decltype(RequestOf(ACCTINFO{}, Param{}))>;
    return {function, batching == Single, sizeof(Request), Append<Param>, MakeAnswerInfo<Row>, tellsSender};
}

// Each row must pair a function number with its own parameter and answer types, as the compiler
// cannot check the number against them. Rows that name no rule for telling the sender use IfAlone.
constexpr OrderSpec kOrders[] = {
    Order<StockOrderParam, tagAns_Fun1010>(FUN_STOCK_ORDER, Batched),
    Order<StockCancelParam, tagAns_Fun1011>(FUN_CANCEL_ORDER, Batched),
    Order<EtfOrderParam, tagAns_Fun1013>(FUN_ETF_CREATE_REDEEM, Batched),
    Order<CreditOrderParam, tagAns_Fun1050>(FUN_CREDIT_ORDER, Batched),
    Order<DirectRepayParam, tagAns_Fun1058>(FUN_CREDIT_DIRECT_REPAY, Single),
    Order<DirectReturnParam, tagAns_Fun1059>(FUN_CREDIT_DIRECT_RETURN, Single),
    Order<FuturesOrderParam, tagAns_Fun1100>(FUN_FUT_ORDER, Batched),
    Order<FuturesCancelParam, tagAns_Fun1101>(FUN_FUT_CANCEL, Batched),
    Order<FuturesCommandParam, tagAns_Fun1102>(FUN_FUT_ACCT_COMMAND, Single, Never),
    Order<OptionOrderParam, tagAns_Fun1330>(FUN_OPT_ORDER, Batched),
    Order<OptionCancelParam, tagAns_Fun1331>(FUN_OPT_CANCEL, Batched, UnlessGrouped),
    Order<CoverLockParam, tagAns_Fun1345>(FUN_OPT_COVER_LOCK, Single),
};

}  // namespace

// The span refers to a constant table that lives as long as the program, so it may be kept.
std::span<const OrderSpec> OrderSpecs()
{
    return kOrders;
}

// Needs no account, so an order can be checked before one is chosen. A stock order for 100 at a
// price of 0 gives NoPrice; a futures order with the same numbers gives nothing.
std::optional<UnsentReason> OrderSizeFault(const TRADEPARAM& order)
{
    return std::visit([](const auto& given) { return SizeFaultOf(given); }, order);
}

std::variant<Bytes, UnsentReason> OrderRecord(const ACCTINFO& account, const TRADEPARAM& order)
{
    ByteWriter record;
    // The visit takes Param from the order itself, so WrongKind cannot come up here; what remains
    // is a fault in size or a missing entry.
    const auto why =
        std::visit([&]<class Param>(const Param&) { return Append<Param>(account, order, record); }, order);
    if (why)
        return *why;
    return record.Take();
}

}  // namespace tt::trading
