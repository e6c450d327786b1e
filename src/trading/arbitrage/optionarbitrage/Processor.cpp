#include "base/Files.h"
#include "base/Format.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/arbitrage/optionarbitrage/DetailFile.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/LegBlocks.h"
#include "trading/core/api/PastDeals.h"
#include "trading/core/api/RowsByText.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"
#include "trading/orderpricing/api/OrderPrice.h"

#include <algorithm>
#include <charconv>
#include <concepts>
#include <cstdlib>
#include <ranges>
#include <set>
#include <unordered_map>
#include <utility>

namespace tt::trading::optionarbitrage {
namespace {

constexpr std::string_view kFileTitle = "设置文件";

int Magnitude(std::int64_t quantity)
{
    return static_cast<int>(std::llabs(quantity));
}

/// The order caches keep one row per order: a fresh row of the pass date replaces the kept one.
template <class Row>
void MergeOrder(std::vector<Row>& cache, const Row& row, int passDate)
{
    const auto same = std::ranges::find_if(
        cache, [&](const Row& kept) { return kept.szCode == row.szCode && kept.szContractNo == row.szContractNo; });
    if (same == cache.end())
        cache.push_back(row);
    else if (same->nOrderDate == passDate)
        *same = row;
}

/// Adds a row unless the cache keeps it: a row of the same order, and of a deal the same deal of it.
template <class Row>
void AddUnlessKept(std::vector<Row>& cache, const Row& row)
{
    const bool kept = std::ranges::any_of(cache, [&](const Row& other) {
        if constexpr (requires { row.szDealNo; })
            if (other.szDealNo != row.szDealNo)
                return false;
        return other.szCode == row.szCode && other.szContractNo == row.szContractNo;
    });
    if (!kept)
        cache.push_back(row);
}

/// What the list rows of any order take alike from its answer, whose stock and option forms name these figures the
/// same.
template <class Info, class Row>
Info FromOrderRow(const Row& row)
{
    Info info;
    info.positionStr = row.szPositionStr;
    info.customerNo = row.szCustomerNo;
    info.fundAccount = row.szFundAcct;
    info.market = row.cMarket;
    info.holderAccount = row.szHolderAcct;
    info.code = row.szCode.view();
    info.name = row.szName.view();
    info.branch = row.szBranch;
    info.orderDate = row.nOrderDate;
    info.orderTime = row.nOrderTime;
    info.orderQty = row.nOrderQty;
    info.orderPrice = row.nOrderPrice;
    info.dealQty = row.nDealQty;
    info.dealAvgPrice = row.nDealAvgPrice;
    info.cancelQty = row.nCancelQty;
    info.contractNo = row.szContractNo;
    return info;
}

/// What the list rows of a stock order share, from the answer's common part.
template <class Info>
Info FromStockRow(const StockOrderRow& row)
{
    auto info = FromOrderRow<Info>(row);
    info.extraFlag = static_cast<char>(row.reserved68[0]);
    info.side = row.cBsType;
    info.stockFlags[0] = row.cBsSubType;
    info.stockFlags[1] = static_cast<char>(row.orderFlags[0]);
    info.stockFlags[2] = static_cast<char>(row.orderFlags[1]);
    info.status = row.cOrderCategory;
    info.orderExt = row.nOrderExt;
    info.rowKind = ROW_STOCK;
    info.remark = row.szRemark;
    info.dealAmount = row.dDealAmount;
    return info;
}

/// The same for an option order; today's and cancellable option orders keep their figures under the same names.
template <class Info, class Row>
Info FromOptionRow(const Row& row)
{
    auto info = FromOrderRow<Info>(row);
    info.side = row.cDirection;
    info.openClose = row.cOpenClose;
    info.rowKind = ROW_OPTION;
    info.remark = row.szStatus.view();
    return info;
}

TLORDERINFO OrderInfoOf(const tagAns_Fun1024& row)
{
    TLORDERINFO info = FromStockRow<TLORDERINFO>(row);
    info.batchNo = row.szOrderGroup;
    return info;
}

TLORDERINFO OrderInfoOf(const tagAns_Fun1336& row)
{
    TLORDERINFO info = FromOptionRow<TLORDERINFO>(row);
    info.optionFlags[0] = row.cCovered;
    info.optionFlags[2] = row.cOrderKind;
    info.status = row.cOrderCategory;
    info.batchNo = row.szOrderGroup;
    info.dealAmount = row.dDealAmount;
    return info;
}

TLCANCELINFO CancelInfoOf(const tagAns_Fun1025& row)
{
    TLCANCELINFO info = FromStockRow<TLCANCELINFO>(row);
    info.orderExt8 = row.szOrderExt8;
    info.orderExt12 = row.szOrderExt12;
    return info;
}

TLCANCELINFO CancelInfoOf(const tagAns_Fun1340& row)
{
    TLCANCELINFO info = FromOptionRow<TLCANCELINFO>(row);
    info.covered = row.cCovered;
    info.category = row.cOrderCategory;
    info.orderFlag = row.cOrderFlag;
    info.status = row.cState;
    info.orderExt8 = row.szOrderExt8;
    info.orderExt12 = row.szOrderExt12;
    return info;
}

/// An order record of the leg's security, price and batch, which every kind of order takes alike.
template <class Order>
Order LegOrder(const OPENPOSPARAM& leg)
{
    Order order;
    order.szCode = leg.code.view();
    order.szMarket = leg.market.view();
    order.szOrderGroup = leg.batchTag.view();
    order.nPrice = leg.orderPrice;
    return order;
}

/// An order record of a leg by the function of its trade type.
std::optional<TRADEPARAM> OrderOf(const OPENPOSPARAM& leg, const OPTRADETYPE& type)
{
    switch (type.function) {
    case FUN_STOCK_ORDER: {
        auto order = LegOrder<StockOrderParam>(leg);
        order.nQty = leg.orderQty;
        order.cDirection = leg.side;
        return order;
    }
    case FUN_CREDIT_ORDER: {
        auto order = LegOrder<CreditOrderParam>(leg);
        order.llQty = leg.orderQty;
        order.cDirection = leg.side;
        order.cCreditKind = leg.tradeKind;
        return order;
    }
    case FUN_OPT_ORDER: {
        auto order = LegOrder<OptionOrderParam>(leg);
        order.kind.cDirection = leg.side;
        order.kind.cOpenClose = leg.tradeKind;
        order.kind.cCovered = leg.covered;
        order.kind.cCallPut = leg.optionKind;
        order.kind.cPriceType = leg.priceMode == PRICE_MODE_MARKET ? OPTION_PRICE_MARKET_GTC : PRICE_TYPE_LIMIT;
        order.nQty = leg.orderQty;
        return order;
    }
    default: return std::nullopt;
    }
}

}  // namespace

SPTLProcessor::~SPTLProcessor()
{
    StopWorker();
}

void SPTLProcessor::PrepareCaches()
{
    m_stockOrders.clear();
    m_stockCancellable.clear();
    m_stockDeals.clear();
    m_optionCancellable.clear();
    m_optionOrders.clear();
    m_optionDeals.clear();
}

namespace {

/// A leg's order price as its log line writes it: an option's to the ten-thousandth, a stock's or a fund's with its
/// own decimals.
std::string LegPriceText(const OPENPOSPARAM& param, unsigned function)
{
    return function == FUN_OPT_ORDER
               ? RoundedPriceText(param.orderPrice, 4)
               : orderpricing::OrderPriceText(param.orderPrice, param.code.view(), param.market.view());
}

/// An order that the trading core left out, or that had no price, shows on its leg as a broker's refusal does, and
/// stays free to go again.
EngineLogLine RefuseUnsent(OPENPOSPARAM& param, unsigned function, UnsentReason reason)
{
    struExchangeOrderInfo refusal;
    refusal.nFunction = static_cast<std::int32_t>(function);
    refusal.szResult = TRADE_RESULT_REFUSED;
    refusal.szCode = param.code.view();
    refusal.szErrorText = UnsentText(reason);
    refusal.szOrderGroup = param.batchTag.view();
    param.lastReport = refusal;
    param.sendState = param.FreeUnlessWorking();
    return {.report = false,
            .text =
                Format(function == FUN_OPT_ORDER ? "期权[代码:%s, 错误:%s]委托失败" : "证券[代码:%s, 错误:%s]委托失败",
                       param.code.view(), UnsentText(reason)),
            .batchTag = param.batchTag.str()};
}

}  // namespace

void SPTLProcessor::SendLegOrders(std::span<OptionPositionLeg> legs)
{
    // One wave at a time: the legs of the one whose files are being written wait for their orders already.
    if (m_filing.Waiting())
        return;
    // The legs that may take an order, by function: at most three requests, stock, credit, option. A leg is named by
    // its code and kind, as the legs may be replaced before the wave goes.
    Wave wave{WaveBatch{.function = FUN_STOCK_ORDER}, WaveBatch{.function = FUN_CREDIT_ORDER},
              WaveBatch{.function = FUN_OPT_ORDER}};
    const DateTime now = m_sources.now();
    std::vector<EngineLogLine> log;
    for (OptionPositionLeg& leg : legs) {
        OPENPOSPARAM& param = leg.param;
        if (CanCloseLegLocked(leg) != 0)
            continue;  // an order of the leg is still in flight
        const OPTRADETYPE* type =
            OptionTradeTypes::GetTradeType(param.tradeTypeText.view(), param.tradeAccountType, param.side);
        if (!type || param.orderQty <= 0)
            continue;
        const std::optional<TRADEPARAM> order = OrderOf(param, *type);
        if (!order)
            continue;
        // A leg priced before its quote came would otherwise wait unsent for good, the position still "opening".
        if (const auto fault = OrderSizeFault(*order)) {
            log.push_back(RefuseUnsent(param, static_cast<unsigned>(type->function), *fault));
            continue;
        }
        for (WaveBatch& batch : wave)
            if (batch.function == static_cast<unsigned>(type->function)) {
                batch.orders.push_back(*order);
                batch.legs.push_back({param.code.str(), param.legKind});
                batch.before.push_back(param);
            }
        param.lastOrderDate = now.date;
        param.lastOrderTime = now.time;
    }
    Log(std::move(log));
    if (std::ranges::all_of(wave, [](const WaveBatch& batch) { return batch.orders.empty(); }))
        return;
    // Marked sent and on file before the requests go out; a leg whose order stays out is as it was.
    for (const WaveBatch& batch : wave)
        for (const LegName& name : batch.legs)
            if (OptionPositionLeg* leg = FindWaveLeg(name)) {
                OPENPOSPARAM& param = leg->param;
                param.sendState = SEND_AWAITING;
                param.sentQty += param.orderQty;
                param.sentTime = now.time;
                leg->sentBeforeRead = false;
            }
    m_filing.Send(
        FilesNow(),
        [this, wave] {
            const std::scoped_lock lock(m_mutex);
            SendWave(wave);
            KeepOnFile();
        },
        [this, wave](const std::string& reason) {
            const std::scoped_lock lock(m_mutex);
            for (const WaveBatch& batch : wave)
                PutBack(batch, [](std::size_t) { return true; });
            KeepOnFile();
            Log({{.report = true, .text = UnfiledNotice(reason), .batchTag = m_batchTag}});
        });
}

OptionPositionLeg* SPTLProcessor::FindWaveLeg(const LegName& name)
{
    const auto found = std::ranges::find_if(m_legs, [&](const OptionPositionLeg& leg) {
        return leg.param.code.view() == name.code && leg.param.legKind == name.kind;
    });
    return found == m_legs.end() ? nullptr : &*found;
}

void SPTLProcessor::PutBack(const WaveBatch& batch, const std::function<bool(std::size_t)>& unsent)
{
    for (std::size_t i = 0; i < batch.legs.size(); ++i)
        if (OptionPositionLeg* leg = FindWaveLeg(batch.legs[i]); leg && unsent(i)) {
            OPENPOSPARAM& param = leg->param;
            param.sendState = batch.before[i].sendState;
            param.sentQty = batch.before[i].sentQty;
            param.sentTime = batch.before[i].sentTime;
        }
}

bool SPTLProcessor::WaveAccountsLinked(const Wave& wave)
{
    // The accounts were checked before the question; one may have logged out since. Of a hedge, no leg goes alone.
    for (const WaveBatch& batch : wave) {
        const ACCTINFO& account = AccountOf(batch);
        if (batch.orders.empty() || !m_sources.linkStatus || IsLinkUsable(m_sources.linkStatus(account.nLinkId)))
            continue;
        for (const WaveBatch& each : wave)
            PutBack(each, [](std::size_t) { return true; });
        Log({{.report = true,
              .text = Format("账号%s未连接，本次委托都未发送！", account.szAcctNo),
              .batchTag = m_batchTag}});
        return false;
    }
    return true;
}

const ACCTINFO& SPTLProcessor::AccountOf(const WaveBatch& batch) const
{
    // Credit orders go through the stock side's account.
    return batch.function == FUN_OPT_ORDER ? m_head.optionAccount : m_head.stockAccount;
}

void SPTLProcessor::SendWave(const Wave& wave)
{
    if (!WaveAccountsLinked(wave))
        return;
    std::vector<EngineLogLine> log;
    for (const WaveBatch& batch : wave) {
        if (batch.orders.empty())
            continue;
        const SendResult result = m_sources.send(AccountOf(batch), batch.function, batch.orders);
        PutBack(batch, [&](std::size_t i) { return result.sent <= 0 || result.ReasonOf(i); });
        for (const UnsentOrder& unsent : result.unsent)
            if (OptionPositionLeg* leg = FindWaveLeg(batch.legs[unsent.index]))
                log.push_back(RefuseUnsent(leg->param, batch.function, unsent.reason));
        if (result.sent <= 0)
            continue;  // refused: its legs stay free and nothing is logged
        for (std::size_t i = 0; i < batch.legs.size(); ++i) {
            const OptionPositionLeg* leg = FindWaveLeg(batch.legs[i]);
            if (result.ReasonOf(i) || !leg)
                continue;
            const OPENPOSPARAM& param = leg->param;
            std::string direction = param.side == SIDE_BUY ? "买入委托" : "卖出委托";
            if (batch.function == FUN_CREDIT_ORDER) {
                const CreditDirection split = SplitCreditDirection(param.side, param.tradeKind);
                direction = GetBusinessTypeText(split.side, split.creditFlag);
            }
            log.push_back({.report = false,
                           .text = Format("%s(代码：%s 委托价格：%s, 委托数量：%d)请求已发送", direction,
                                          param.code.view(), LegPriceText(param, batch.function), param.orderQty),
                           .batchTag = param.batchTag.str()});
        }
    }
    Log(std::move(log));
}

namespace {

/// Whether a leg still has something to do in its phase, so that its deals are counted.
bool HasWorkLeft(const OPENPOSPARAM& leg, int state)
{
    return state <= TL_STATE_OPENED ? leg.toOpenQty > 0 : leg.heldQty > 0;
}

/// Gives back the unfilled part of an order once; the position's own rule.
using Release = std::function<bool(OptionPositionLeg&, LEGORDERINFO&, int)>;
/// Whether a slot's order ended with an earlier day, which no row of today's names.
using Ended = std::function<bool(const LEGORDERINFO&)>;

/// The sums of a leg's deals of its slots: earlier days' from the cache, today's from the account (kept in the cache).
struct DealSums {
    int dealt = 0, ordered = 0;
    double amount = 0;
};

template <class Deal>
DealSums SumDeals(OptionPositionLeg& leg, std::vector<Deal>& cache, const RowsByText<Deal>& today,
                  std::string_view batchTag, int todayDate, std::size_t codeWidth, double multiplier,
                  const Release& release, const Ended& ended)
{
    DealSums sums;
    const std::string_view code = leg.param.code.view();
    for (LEGORDERINFO& slot : leg.slots) {
        if (slot.report.szOrderGroup.view() != batchTag)
            continue;
        const std::string_view contract = slot.report.szContractNo.view();
        const auto count = [&](const Deal& row) {
            if (row.cOrderCategory != CATEGORY_NORMAL)
                return;
            sums.dealt += row.nDealQty;
            sums.ordered += row.nOrderQty;
            sums.amount += PriceFromInt(row.nDealPrice) * row.nDealQty * multiplier;
        };
        bool taken = false;
        if (slot.report.nDate != todayDate)
            for (const Deal& row : cache)
                if (row.szContractNo.view() == contract && SameCode(row.szCode.view(), code, codeWidth) &&
                    row.nDealDate == slot.report.nDate) {
                    count(row);
                    taken = true;
                }
        if (taken || ended(slot))
            continue;
        today.ForEach(contract, [&](const Deal& row) {
            if (!SameCode(row.szCode.view(), code, codeWidth))
                return;
            count(row);
            AddUnlessKept(cache, row);
            if (row.cOrderCategory == CATEGORY_CANCEL)
                release(leg, slot, std::max(Magnitude(row.nCancelQty), Magnitude(row.nDealQty)));
            else if (row.cOrderCategory == CATEGORY_REJECTED)
                release(leg, slot, Magnitude(row.nOrderQty));
        });
    }
    return sums;
}

/// Today's rows of the leg's orders into the order cache; a cancelled or refused part is given back.
template <class Order>
void MatchOrders(OptionPositionLeg& leg, const RowsByText<Order>& orders, std::vector<Order>& cache,
                 std::size_t codeWidth, int passDate, const Release& release, const Ended& ended)
{
    for (LEGORDERINFO& slot : leg.slots) {
        if (ended(slot))
            continue;
        const Order* row = orders.First(slot.report.szContractNo.view(), [&](const Order& r) {
            return SameCode(r.szCode.view(), slot.report.szCode.view(), codeWidth) && r.cMarket == slot.report.cMarket;
        });
        if (!row)
            continue;
        MergeOrder(cache, *row, passDate);
        if (row->cOrderCategory == CATEGORY_CANCEL)
            release(leg, slot, Magnitude(row->nCancelQty));
        else if (row->cOrderCategory == CATEGORY_REJECTED)
            release(leg, slot, Magnitude(row->nOrderQty));
    }
}

/// The leg's orders that can still be cancelled.
template <class Cancellable>
void MatchCancellables(const OptionPositionLeg& leg, const RowsByText<Cancellable>& working,
                       std::vector<Cancellable>& cache, std::size_t codeWidth, const Ended& ended)
{
    for (const LEGORDERINFO& slot : leg.slots)
        if (const Cancellable* row =
                ended(slot) ? nullptr : working.First(slot.report.szContractNo.view(), [&](const Cancellable& r) {
                    return SameCode(r.szCode.view(), leg.param.code.view(), codeWidth) &&
                           (codeWidth == kOptionCode || r.cMarket == slot.report.cMarket);
                }))
            AddUnlessKept(cache, *row);
}

}  // namespace

void SPTLProcessor::RefreshFromAccounts(const std::optional<StockSideRows>& stock,
                                        const std::optional<OptionSideRows>& option)
{
    m_stockCancellable.clear();
    m_optionCancellable.clear();
    const Release release = [this](OptionPositionLeg& leg, LEGORDERINFO& slot, int quantity) {
        return ReleaseSlotQty(leg, slot, quantity);
    };
    const Ended ended = [this](const LEGORDERINFO& slot) { return EndedWithItsDay(slot); };
    // Each answer is indexed by contract number once a pass; each slot then finds its rows at once.
    const StockSideRows none;
    const OptionSideRows noOptions;
    const StockSideRows& stockRows = stock ? *stock : none;
    const OptionSideRows& optionRows = option ? *option : noOptions;
    const auto stockDeals = ByContract(stockRows.deals);
    const auto stockWorking = ByContract(stockRows.cancellable);
    const auto stockOrders = ByContract(stockRows.orders);
    const auto optionDeals = ByContract(optionRows.deals);
    const auto optionWorking = ByContract(optionRows.cancellable);
    const auto optionOrders = ByContract(optionRows.orders);
    const int today = Today();
    std::vector<EngineLogLine> log;
    for (OptionPositionLeg& leg : m_legs) {
        OPENPOSPARAM& param = leg.param;
        const bool option = param.legKind == LEG_KIND_OPTION;
        if (param.legKind != LEG_KIND_STOCK && !option)
            continue;
        if (param.rebuilt == LEG_TO_CHECK && (option ? optionRows.holdingsAnswered : stockRows.holdingsAnswered))
            CheckAgainstHoldings(param, option ? HeldOf(param, optionRows.holdings) : HeldOf(param, stockRows.holdings),
                                 log);
        // Every leg shows what its account holds, one that has sent nothing yet too.
        if (option)
            MatchOptionPositions(param, optionRows.holdings);
        else
            MatchStockPositions(param, stockRows.holdings);
        if (leg.slots.empty())
            continue;
        if (HasWorkLeft(param, m_head.state) && !(option ? optionDeals.empty() : stockDeals.empty())) {
            const DealSums sums =
                option ? SumDeals(leg, m_optionDeals, optionDeals, m_batchTag, today, kOptionCode, param.multiplier,
                                  release, ended)
                       : SumDeals(leg, m_stockDeals, stockDeals, m_batchTag, today, kStockCode, 1.0, release, ended);
            ApplyDeals(leg, sums.dealt, sums.ordered, sums.amount);
        }
        if (option) {
            MatchOrders(leg, optionOrders, m_optionOrders, kOptionCode, m_passDate, release, ended);
            MatchCancellables(leg, optionWorking, m_optionCancellable, kOptionCode, ended);
        } else {
            MatchCancellables(leg, stockWorking, m_stockCancellable, kStockCode, ended);
            MatchOrders(leg, stockOrders, m_stockOrders, kStockCode, m_passDate, release, ended);
        }
    }
    Log(std::move(log));
}

int SPTLProcessor::HeldOf(const OPENPOSPARAM& leg, std::span<const tagAns_Fun1023_1> holdings)
{
    int held = 0;
    for (const tagAns_Fun1023_1& row : holdings)
        if (SameCode(row.szCode.view(), leg.code.view(), kStockCode))
            held += row.nHoldQty;
    return held;
}

int SPTLProcessor::HeldOf(const OPENPOSPARAM& leg, std::span<const tagAns_Fun1335_1> holdings)
{
    // A leg sold short holds the short side, one bought the long side.
    const char side = leg.strategySide == SIDE_SELL ? SIDE_SELL : SIDE_BUY;
    int held = 0;
    for (const tagAns_Fun1335_1& row : holdings)
        if (SameCode(row.szCode.view(), leg.code.view(), kOptionCode) && row.cDirection == side)
            held += row.nHoldQty;
    return held;
}

void SPTLProcessor::CheckAgainstHoldings(OPENPOSPARAM& leg, int held, std::vector<EngineLogLine>& log) const
{
    if (held >= leg.heldQty) {
        leg.rebuilt = LEG_QUANTITIES_SET;
        return;
    }
    // The account holds less than the files say: what the leg still holds is not known, and it is closed by hand.
    leg.rebuilt = LEG_NOT_KNOWN;
    log.push_back({.report = true,
                   .text = Format("头寸(批号：%s)的%s按头寸文件应持有%d，其账户只持有%d：该腿的持仓数量不详，不能在"
                                  "本窗口平仓或补单，请在其账户的持仓中核对后自行处理。",
                                  m_batchTag, leg.code.view(), leg.heldQty, held),
                   .batchTag = m_batchTag});
}

void SPTLProcessor::ApplyDeals(OptionPositionLeg& leg, int dealt, int ordered, double amount)
{
    OPENPOSPARAM& param = leg.param;
    const double perUnit = leg.param.legKind == LEG_KIND_OPTION ? param.multiplier : 1;
    if (m_head.state <= TL_STATE_OPENED) {
        param.openedQty = dealt;
        param.openedAmount = amount;
        param.toOpenQty = std::max(param.targetQty - param.openedQty, 0);
        param.heldQty = std::max(param.openedQty - param.closedQty, 0);
        param.avgOpenPrice = param.openedQty >= 1 ? amount / (param.openedQty * perUnit) : 0;
        if (param.toOpenQty < 1)
            ++m_head.openDoneLegs;
    } else {
        param.closedQty = dealt;
        param.closedAmount = amount;
        param.heldQty = std::max(param.openedQty - param.closedQty, 0);
        param.avgClosePrice = param.closedQty >= 1 ? amount / (param.closedQty * perUnit) : 0;
        if (param.heldQty < 1)
            ++m_head.closeDoneLegs;
    }
    param.phaseDealtQty = dealt;
    param.phaseOrderedQty = ordered;
}

void SPTLProcessor::MatchStockPositions(OPENPOSPARAM& leg, const std::vector<tagAns_Fun1023_1>& holdings)
{
    if (holdings.empty())
        return;
    leg.positionQty = 0;
    leg.stockValue = 0;
    const auto holding = std::ranges::find_if(holdings, [&](const tagAns_Fun1023_1& row) {
        return SameCode(row.szCode.view(), leg.code.view(), kStockCode);
    });
    if (holding != holdings.end()) {
        leg.positionQty = holding->nHoldQty;
        leg.stockValue = holding->dMarketValue;
    }
}

void SPTLProcessor::MatchOptionPositions(OPENPOSPARAM& leg, const std::vector<tagAns_Fun1335_1>& holdings)
{
    if (holdings.empty())
        return;
    leg.positionQty = leg.shortQty = 0;
    leg.stockValue = 0;
    const auto holding = std::ranges::find_if(holdings, [&](const tagAns_Fun1335_1& row) {
        return SameCode(row.szCode.view(), leg.code.view(), kOptionCode);
    });
    if (holding != holdings.end())
        (holding->cDirection == SIDE_SELL ? leg.shortQty : leg.positionQty) = holding->nHoldQty;
}

void SPTLProcessor::AwaitOrdersOfTheDay()
{
    // Until the accounts have told their orders of the day, the legs' fills are not known.
    const DateTime now = m_sources.now();
    m_readFromFile = {now.date, now.time};
    m_ordersUnread = true;
    BuildCancelInfoList();
    BuildOrderInfoList();
}

void SPTLProcessor::BuildOrderInfoList()
{
    m_orderInfos.clear();
    for (const tagAns_Fun1024& row : m_stockOrders)
        m_orderInfos.push_back(OrderInfoOf(row));
    for (const tagAns_Fun1336& row : m_optionOrders)
        m_orderInfos.push_back(OrderInfoOf(row));
}

void SPTLProcessor::BuildCancelInfoList()
{
    m_cancelInfos.clear();
    const auto stamp = [&](TLCANCELINFO info, const ACCTINFO& account) {
        info.batchTag = m_batchTag;
        info.accountType = account.nAcctType;
        info.linkId = account.nLinkId;
        m_cancelInfos.push_back(info);
    };
    for (const tagAns_Fun1025& row : m_stockCancellable)
        stamp(CancelInfoOf(row), m_head.stockAccount);
    for (const tagAns_Fun1340& row : m_optionCancellable)
        stamp(CancelInfoOf(row), m_head.optionAccount);
}

Bytes SPTLProcessor::EncodeDetail()
{
    SaveDataFile file{.title = std::string(kFileTitle), .blocks = {}};
    std::vector<OPENPOSPARAM> legs;
    for (const OptionPositionLeg& leg : m_legs) {
        OPENPOSPARAM param = leg.param;
        param.slotCount = param.slotCapacity = static_cast<std::int32_t>(leg.slots.size());
        legs.push_back(param);
    }
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_LEGS, legs, kMostLegs));
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_STOCK_ORDERS, m_stockOrders, kMostRows));
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_STOCK_CANCELLABLE, m_stockCancellable, kMostRows));
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_STOCK_DEALS, m_stockDeals, kMostRows));
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_OPTION_ORDERS, m_optionOrders, kMostRows));
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_OPTION_CANCELLABLE, m_optionCancellable, kMostRows));
    file.blocks.Put(SaveDataBlock::FromArray(BLOCK_OPTION_DEALS, m_optionDeals, kMostRows));
    PutLegBlocks(file.blocks, BLOCK_FIRST_SLOTS, m_legs | std::views::transform(&OptionPositionLeg::slots), kMostSlots);
    return file.Encode();
}

}  // namespace tt::trading::optionarbitrage
