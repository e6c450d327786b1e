#include "base/Files.h"
#include "base/Format.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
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

/// The blocks of the detail file; the legs' order slots follow from BLOCK_FIRST_SLOTS, one block per leg with slots.
enum DetailBlock : std::uint32_t {
    BLOCK_LEGS = 0,
    BLOCK_STOCK_ORDERS = 1,
    BLOCK_STOCK_CANCELLABLE = 2,
    BLOCK_STOCK_DEALS = 3,
    BLOCK_OPTION_ORDERS = 4,
    BLOCK_OPTION_CANCELLABLE = 5,
    BLOCK_OPTION_DEALS = 6,
    BLOCK_FIRST_SLOTS = 7,
};
/// The limits that the file records for its readers. Ours read every row written: a cache that outgrew its limit,
/// as a long position's deals can, must not lose rows at a restart.
constexpr std::uint32_t kMostLegs = 2000, kMostRows = 1000, kMostSlots = 1000;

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

namespace {

/// The legs of a strategy that a position orders: all but the cash leg.
auto OrderedLegs(const StrategyEntry& strategy)
{
    return strategy.legs |
           std::views::filter([](const OPSTRATEGYLEG& leg) { return !leg.code.view().starts_with(kCashCode); });
}

/// Whether a strategy's legs are a position's: the same securities on the same sides of the strategy.
bool SameLegs(const StrategyEntry& strategy, std::span<const OPENPOSPARAM> legs)
{
    std::size_t count = 0;
    for (const OPSTRATEGYLEG& leg : OrderedLegs(strategy)) {
        ++count;
        if (std::ranges::none_of(legs, [&](const OPENPOSPARAM& param) {
                return param.code.view() == leg.code.view() && param.strategySide == leg.side;
            }))
            return false;
    }
    return count == legs.size();
}

/// The kind of strategy whose legs a position's are, as the calculated kinds are made: a parity the underlying, a
/// call and a put, the put on the underlying's side and the call on the other; a vertical spread two calls or two
/// puts on opposite sides; a box a call spread and a put spread. Nothing for another shape.
std::optional<int> KindOfShape(std::span<const OPENPOSPARAM> legs)
{
    std::vector<char> calls, puts, stocks;
    for (const OPENPOSPARAM& leg : legs) {
        if (leg.legKind != LEG_KIND_OPTION)
            stocks.push_back(leg.strategySide);
        else if (leg.optionKind == 'C')
            calls.push_back(leg.strategySide);
        else if (leg.optionKind == 'P')
            puts.push_back(leg.strategySide);
        else
            return std::nullopt;
    }
    const auto opposite = [](const std::vector<char>& sides) { return sides.size() == 2 && sides[0] != sides[1]; };
    if (stocks.size() == 1 && calls.size() == 1 && puts.size() == 1 && calls[0] != puts[0] && stocks[0] == puts[0])
        return STRATEGY_PARITY;
    if (!stocks.empty())
        return std::nullopt;
    if (opposite(calls) != opposite(puts))
        return calls.empty() || puts.empty() ? std::optional<int>(STRATEGY_VERTICAL) : std::nullopt;
    return opposite(calls) ? std::optional<int>(STRATEGY_BOX) : std::nullopt;
}

/// The kind of the strategy that a position's legs came from: that of the user's own strategies with its legs, where
/// they agree, else of the shape of the legs.
std::optional<int> KindOfLegs(std::span<const OPENPOSPARAM> legs, std::span<const StrategyEntry> own)
{
    std::set<int> kinds;
    for (const StrategyEntry& strategy : own)
        if (SameLegs(strategy, legs))
            kinds.insert(strategy.head.kind);
    if (kinds.size() == 1)
        return *kinds.begin();
    return kinds.empty() ? KindOfShape(legs) : std::nullopt;
}

}  // namespace

const StrategyEntry* StrategyOpenedFrom(const OPSTRATEGYTLHEAD& head, std::span<const StrategyEntry> own)
{
    const auto found = std::ranges::find_if(own, [&](const StrategyEntry& strategy) {
        return !head.strategyId.empty() && strategy.head.idText == head.strategyId.view() &&
               strategy.head.changeDate == head.strategyCreateDate &&
               strategy.head.changeTime == head.strategyCreateTime;
    });
    if (found == own.end() || std::ranges::distance(OrderedLegs(*found)) != head.LegCount())
        return nullptr;
    return &*found;
}

std::optional<OPSTRATEGYTLHEAD> HeadOfDetail(const Path& folder, std::int64_t id, std::span<const StrategyEntry> own)
{
    const auto file = SaveDataFile::Load(folder / std::string(kDetailFileName));
    const SaveDataBlock* block = file ? file->blocks.Find(BLOCK_LEGS) : nullptr;
    const std::vector<OPENPOSPARAM> legs = block ? block->Array<OPENPOSPARAM>() : std::vector<OPENPOSPARAM>{};
    if (id <= 0 || legs.empty())
        return std::nullopt;
    const OPENPOSPARAM& first = legs.front();
    // The tag is "006", the batch number and the phase digit.
    const std::string_view tag = first.batchTag.view();
    if (tag.size() < 5 || !tag.starts_with("006"))
        return std::nullopt;
    OPSTRATEGYTLHEAD head;
    head.id = id;
    head.batchTag = tag;
    const std::string_view batch = tag.substr(3, tag.size() - 4);
    std::from_chars(batch.data(), batch.data() + batch.size(), head.batch);
    head.state = tag.back() == '1' ? TL_STATE_CLOSING : TL_STATE_OPENING;
    head.name = "(名称未知)";
    // The kind is what the desk lists it by: one that its legs do not tell reads as not known, never as none.
    const std::optional<int> kind = KindOfLegs(legs, own);
    head.kind = kind.value_or(-1);
    head.kindText = kind ? FormatStrategyKindText(*kind) : std::string(kKindUnknown);
    // A leg's target is its quantity per set times the sets opened, and the strategy that gave the first is not known.
    head.scaleUnknown = 1;
    // It opened with its first order: the earliest that a leg's slots kept or that a leg last sent, a leg that sent
    // nothing still carrying the opening's own date.
    std::pair<int, int> opened{first.lastOrderDate, first.lastOrderTime};
    const auto earlier = [&](int date, int time) {
        if (date > 0 && (opened.first <= 0 || std::pair{date, time} < opened))
            opened = {date, time};
    };
    for (const OPENPOSPARAM& leg : legs)
        earlier(leg.lastOrderDate, leg.lastOrderTime);
    for (std::uint32_t block = BLOCK_FIRST_SLOTS; block < BLOCK_FIRST_SLOTS + legs.size(); ++block)
        if (const SaveDataBlock* slots = file->blocks.Find(block))
            for (const LEGORDERINFO& slot : slots->Array<LEGORDERINFO>())
                earlier(slot.report.nDate, slot.report.nTime);
    head.openDate = opened.first;
    head.openTime = std::max(1, opened.second);
    head.closeDate = first.closeDate;
    head.closeTime = first.closeTime;
    head.legsOrdered = static_cast<std::int32_t>(legs.size());
    // The accounts are those of the legs' kinds that are logged in now: the file named no other.
    const auto stockLeg =
        std::ranges::find_if(legs, [](const OPENPOSPARAM& leg) { return leg.tradeAccountType != ACCT_TYPE_OPTION; });
    head.stockAccount.nAcctType = stockLeg != legs.end() ? stockLeg->tradeAccountType : ACCT_TYPE_STOCK;
    head.optionAccount.nAcctType = ACCT_TYPE_OPTION;
    return head;
}

std::vector<KeptAccount> AccountsOfDetail(const Path& folder, int stockType)
{
    const auto file = SaveDataFile::Load(folder / std::string(kDetailFileName));
    if (!file)
        return {};
    const auto array = [&]<class Row>(std::uint32_t id) {
        const SaveDataBlock* block = file->blocks.Find(id);
        return block ? block->Array<Row>() : std::vector<Row>{};
    };
    std::vector<KeptAccount> kept;
    for (auto account : {KeptAccountOf(stockType, array.operator()<tagAns_Fun1024>(BLOCK_STOCK_ORDERS),
                                       array.operator()<tagAns_Fun1027>(BLOCK_STOCK_DEALS)),
                         KeptAccountOf(ACCT_TYPE_OPTION, array.operator()<tagAns_Fun1336>(BLOCK_OPTION_ORDERS),
                                       array.operator()<tagAns_Fun1342>(BLOCK_OPTION_DEALS))})
        if (account)
            kept.push_back(std::move(*account));
    return kept;
}

int SPTLProcessor::LoadDetail(const OPSTRATEGYTLHEAD& head)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_head = head;
        m_batchTag = head.batchTag.str();
        if (head.openDate < 1 || head.openTime < 1)
            return 0;
        const Path path = m_root / std::to_string(head.id) / std::string(kDetailFileName);
        const auto file = SaveDataFile::Load(path);
        if (!file)
            return 0;
        const auto array = [&]<class Row>(std::uint32_t id) {
            const SaveDataBlock* block = file->blocks.Find(id);
            return block ? block->Array<Row>() : std::vector<Row>{};
        };
        // A position made again from a head that named none of its legs has none, and is listed as such.
        const SaveDataBlock* legsBlock = file->blocks.Find(BLOCK_LEGS);
        if (!legsBlock)
            return 0;
        const std::vector<OPENPOSPARAM> legs = legsBlock->Array<OPENPOSPARAM>();
        m_legs.clear();
        std::uint32_t block = BLOCK_FIRST_SLOTS;
        for (const OPENPOSPARAM& param : legs) {
            OptionPositionLeg& leg = m_legs.emplace_back();
            leg.param = param;
            leg.sentBeforeRead = param.sendState == SEND_AWAITING;
            std::ranges::fill(leg.param.slotPointer, 0);
            if (param.slotCount >= 1)
                leg.slots = array.operator()<LEGORDERINFO>(block++);
            if (m_head.state <= TL_STATE_OPENED && param.toOpenQty == 0)
                ++m_head.openDoneLegs;
            if (m_head.state >= TL_STATE_CLOSING && param.heldQty == 0)
                ++m_head.closeDoneLegs;
        }
        // Today's orders are kept too: a pass puts the account's fresh row over each that a slot still follows,
        // and those of an opening that closing no longer follows would not come again.
        m_stockOrders = array.operator()<tagAns_Fun1024>(BLOCK_STOCK_ORDERS);
        m_optionOrders = array.operator()<tagAns_Fun1336>(BLOCK_OPTION_ORDERS);
        m_stockDeals = array.operator()<tagAns_Fun1027>(BLOCK_STOCK_DEALS);
        m_optionDeals = array.operator()<tagAns_Fun1342>(BLOCK_OPTION_DEALS);
        m_stockCancellable = array.operator()<tagAns_Fun1025>(BLOCK_STOCK_CANCELLABLE);
        m_optionCancellable = array.operator()<tagAns_Fun1340>(BLOCK_OPTION_CANCELLABLE);
        m_savedDetail = file->Encode();
        // A head made again from the legs is written at once: with the damaged one aside, the next start would find
        // no position here.
        if (!FileExists(m_root / std::to_string(head.id) / std::string(kHeadFileName)))
            KeepOnFile();
        AwaitOrdersOfTheDay();
    }
    StartWorker();
    return 1;
}

OPENPOSPARAM SPTLProcessor::NewLeg(const LegSecurity& security) const
{
    OPENPOSPARAM param;
    param.code = security.code;
    param.name = security.name;
    param.market = security.market;
    param.legKind = security.kind;
    param.side = param.strategySide = security.side;
    param.batchTag = m_batchTag;
    // Traded as the opening's settings name it, else as plainly as its account trades it.
    const bool option = security.kind == LEG_KIND_OPTION;
    param.securityType = option ? ACCT_TYPE_OPTION : ACCT_TYPE_STOCK;
    param.tradeAccountType = option ? ACCT_TYPE_OPTION : m_head.stockAccount.nAcctType;
    param.fundAccount = (option ? m_head.optionAccount : m_head.stockAccount).szAcctNo.view();
    TradeAs(param, m_head.openSet, security.side, true);
    if (!option)
        return param;
    param.multiplier = 0;  // until its quote tells its contract
    const auto quote = m_sources.quote ? m_sources.quote(param.code.view(), param.market.view()) : std::nullopt;
    if (quote && quote->contract) {
        param.optionKind = quote->contract->callOrPut;
        param.multiplier = std::max(1, +quote->contract->contractUnit);
    }
    return param;
}

void SPTLProcessor::TradeAs(OPENPOSPARAM& param, const LEGTRADESET& sets, char side, bool opening)
{
    const bool option = param.legKind == LEG_KIND_OPTION;
    const LEGKINDSET& set = option ? sets.option : sets.stock;
    const std::string_view named = (side == SIDE_BUY ? set.buyText : set.sellText).view();
    const OPTRADETYPE* type = OptionTradeTypes::GetTradeType(named, param.tradeAccountType, side);
    param.side = side;
    param.covered = 0;
    if (type && type->side == side) {
        param.tradeTypeText = named;
        param.tradeKind = type->kind;
        param.covered = type->covered;
    } else if (option) {
        param.tradeTypeText =
            side == SIDE_BUY ? (opening ? "买入开仓" : "买入平仓") : (opening ? "卖出开仓" : "卖出平仓");
        param.tradeKind = opening ? OFFSET_OPEN : OFFSET_CLOSE;
    } else {
        param.tradeTypeText = side == SIDE_BUY ? "直接买入" : "直接卖出";
        param.tradeKind = 0;
    }
}

LegsFromHead SPTLProcessor::TakeUpLegsFromHead(const OPSTRATEGYTLHEAD& head, const StrategyEntry* strategy)
{
    LegsFromHead made = LegsFromHead::None;
    {
        const std::scoped_lock lock(m_mutex);
        m_head = head;
        m_batchTag = head.batchTag.str();
        m_legs.clear();
        PrepareCaches();
        // The strategy names each leg's security, side and quantity per set, the head how many sets opened and how
        // far it came: a position opened whole holds each leg's share of its sets, one closed whole holds nothing.
        const bool settled = head.state == TL_STATE_OPENED || head.state == TL_STATE_CLOSED;
        const LegRebuilt rebuilt = !settled || !head.ScaleKnown()  ? LEG_NOT_KNOWN
                                   : head.state == TL_STATE_OPENED ? LEG_TO_CHECK
                                                                   : LEG_QUANTITIES_SET;
        for (const OPSTRATEGYLEG& from : strategy ? std::span(strategy->legs) : std::span<const OPSTRATEGYLEG>()) {
            if (from.code.view().starts_with(kCashCode))
                continue;
            const bool option = from.accountType == ACCT_TYPE_OPTION;
            OPENPOSPARAM param = NewLeg({.code = from.code.view(),
                                         .name = from.name.view(),
                                         .market = from.market.view(),
                                         .kind = option ? LEG_KIND_OPTION : LEG_KIND_STOCK,
                                         .side = from.side});
            if (from.callPut != 0)
                param.optionKind = from.callPut;
            param.rebuilt = rebuilt;
            param.lastOrderDate = head.openDate;
            param.lastOrderTime = head.openTime;
            param.closeDate = head.closeDate;
            param.closeTime = head.closeTime;
            int target = static_cast<int>(from.quantity * (head.ScaleKnown() ? head.scale : 0));
            if (!option)
                target = RoundUpToLot(target);
            param.targetQty = target;
            if (rebuilt != LEG_NOT_KNOWN) {
                param.openedQty = param.phaseDealtQty = param.phaseOrderedQty = param.sentQty = target;
                param.closedQty = head.state == TL_STATE_CLOSED ? target : 0;
                param.heldQty = param.openedQty - param.closedQty;
            }
            m_legs.push_back({.param = param});
        }
        m_head.furtherLegs = 0;
        m_head.openDoneLegs = m_head.closeDoneLegs = 0;
        if (rebuilt != LEG_NOT_KNOWN)
            (head.state == TL_STATE_OPENED ? m_head.openDoneLegs : m_head.closeDoneLegs) =
                static_cast<std::int32_t>(m_legs.size());
        if (!m_legs.empty())
            made = rebuilt == LEG_NOT_KNOWN ? LegsFromHead::Securities : LegsFromHead::Quantities;
        // Written anew beside the file kept aside, before the worker starts.
        KeepOnFile();
        AwaitOrdersOfTheDay();
    }
    StartWorker();
    return made;
}

int SPTLProcessor::TakeUpLegs(const OPSTRATEGYTLHEAD& head, std::span<const tagAns_Fun1024> stockOrders,
                              std::span<const tagAns_Fun1336> optionOrders)
{
    {
        const std::scoped_lock lock(m_mutex);
        m_head = head;
        m_batchTag = head.batchTag.str();
        m_legs.clear();
        // A leg for each security and side of the orders of its tag; what went out is what it was to trade.
        const auto take = [&](const auto& order, LegKind kind) {
            if (order.szOrderGroup.view() != m_batchTag)
                return;
            const char side = SideOfDayOrder(order);
            auto leg = std::ranges::find_if(m_legs, [&](const OptionPositionLeg& known) {
                return SameCode(known.param.code.view(), order.szCode.view(), kOptionCode) && known.param.side == side;
            });
            if (leg == m_legs.end()) {
                leg = m_legs.emplace(m_legs.end());
                OPENPOSPARAM& param = leg->param;
                param = NewLeg({.code = order.szCode.view(),
                                .name = order.szName.view(),
                                .market = GetQuoteMarketCode(order.cMarket),
                                .kind = kind,
                                .side = side});
                param.lastOrderDate = order.nOrderDate;
                param.lastOrderTime = order.nOrderTime;
                param.orderPrice = order.nOrderPrice;
                param.sendState = SEND_REPORTED;
                if constexpr (requires { order.cOpenClose; }) {
                    param.tradeKind = order.cOpenClose;
                    param.covered = order.cCovered;
                }
            }
            if (order.cOrderCategory != CATEGORY_REJECTED) {
                leg->param.targetQty += order.nOrderQty;
                leg->param.toOpenQty += order.nOrderQty;
                leg->param.sentQty += order.nOrderQty;
            }
        };
        for (const tagAns_Fun1024& order : stockOrders)
            take(order, LEG_KIND_STOCK);
        for (const tagAns_Fun1336& order : optionOrders)
            take(order, LEG_KIND_OPTION);
        if (m_legs.empty())
            return 0;
        m_head.legsOrdered = static_cast<std::int32_t>(m_legs.size());
        m_head.furtherLegs = 0;
        m_head.openDoneLegs = m_head.closeDoneLegs = 0;
        m_stockOrders.clear();
        m_optionOrders.clear();
        m_stockDeals.clear();
        m_optionDeals.clear();
        m_stockCancellable.clear();
        m_optionCancellable.clear();
        // Written anew beside the file kept aside, before the worker starts.
        KeepOnFile();
        AwaitOrdersOfTheDay();
    }
    StartWorker();
    return 1;
}

template <class Deal, class Kept>
void SPTLProcessor::TakePastDeal(const Deal& deal, bool opens, std::vector<Kept>& dealsKept)
{
    constexpr bool option = std::same_as<Deal, tagAns_Fun1339>;
    const char side = SideOfDayOrder(deal);
    // A closing deal goes the other way than the opening of its leg.
    auto leg = std::ranges::find_if(m_legs, [&](const OptionPositionLeg& known) {
        return SameCode(known.param.code.view(), deal.szCode.view(), option ? kOptionCode : kStockCode) &&
               (known.param.strategySide == side) == opens;
    });
    if (leg == m_legs.end()) {
        if (!opens)
            return;
        leg = m_legs.emplace(m_legs.end());
        leg->param = NewLeg({.code = deal.szCode.view(),
                             .name = deal.szName.view(),
                             .market = GetQuoteMarketCode(deal.cMarket),
                             .kind = option ? LEG_KIND_OPTION : LEG_KIND_STOCK,
                             .side = side});
        if constexpr (option) {
            leg->param.tradeKind = deal.cOpenClose;
            leg->param.covered = deal.cCovered;
        }
    }
    OPENPOSPARAM& param = leg->param;
    const struExchangeOrderInfo report = ReportOfPastDeal(deal, option ? FUN_OPT_ORDER : FUN_STOCK_ORDER);
    const bool newOrder = std::ranges::none_of(leg->slots, [&](const LEGORDERINFO& slot) {
        return slot.report.szContractNo.view() == report.szContractNo.view() && slot.report.nDate == report.nDate;
    });
    if (newOrder) {
        leg->slots.push_back({.report = report});
        param.lastReport = report;
        param.lastOrderDate = report.nDate;
        param.lastOrderTime = report.nTime;
    }
    // The deal is kept as a position read back keeps its earlier days' deals, by which its orders' fills are summed.
    Kept kept;
    static_cast<std::conditional_t<option, OptionDealRow, StockDealRow>&>(kept) = deal;
    dealsKept.push_back(kept);
    const double amount = PriceFromInt(deal.nDealPrice) * deal.nDealQty * (option ? param.multiplier : 1);
    if (opens) {
        if (newOrder)
            param.targetQty += report.nOrderQty;
        param.openedQty += deal.nDealQty;
        param.openedAmount += amount;
    } else {
        param.closedQty += deal.nDealQty;
        param.closedAmount += amount;
    }
}

template <class Order>
void SPTLProcessor::TakeDayOrder(const Order& order, std::string_view phaseTag)
{
    if (order.szOrderGroup.view() != phaseTag || order.cOrderCategory == CATEGORY_REJECTED)
        return;
    constexpr bool option = std::same_as<Order, tagAns_Fun1336>;
    const auto leg = std::ranges::find_if(m_legs, [&](const OptionPositionLeg& known) {
        return SameCode(known.param.code.view(), order.szCode.view(), option ? kOptionCode : kStockCode) &&
               known.param.side == SideOfDayOrder(order);
    });
    // Under its own batch, an order of a security that the opening never filled is no leg of the position.
    if (leg == m_legs.end())
        return;
    // Counted as sent; the pass takes it up as the leg's order, with its fills and what was cancelled of it.
    leg->param.sentQty += order.nOrderQty;
    leg->param.lastOrderDate = order.nOrderDate;
    leg->param.lastOrderTime = order.nOrderTime;
}

int SPTLProcessor::TakeUpPastDeals(const OPSTRATEGYTLHEAD& head, std::span<const tagAns_Fun1031> stockDeals,
                                   std::span<const tagAns_Fun1339> optionDeals,
                                   std::span<const tagAns_Fun1024> stockOrders,
                                   std::span<const tagAns_Fun1336> optionOrders)
{
    int made = 0;
    {
        const std::scoped_lock lock(m_mutex);
        const OPSTRATEGYTLHEAD before = m_head;
        m_head = head;
        m_batchTag = head.batchTag.str();
        m_legs.clear();
        PrepareCaches();
        const int today = Today();
        const std::string opening = MakeBatchTag(head.batch, TL_STATE_OPENING);
        const std::string closing = MakeBatchTag(head.batch, TL_STATE_CLOSING);
        // The opening's deals make the legs, and the closing's are then taken into them.
        for (const auto& [tag, opens] :
             {std::pair(std::string_view(opening), true), std::pair(std::string_view(closing), false)}) {
            for (const tagAns_Fun1031& deal : stockDeals)
                if (IsPastDealUnder(deal, tag, today))
                    TakePastDeal(deal, opens, m_stockDeals);
            for (const tagAns_Fun1339& deal : optionDeals)
                if (IsPastDealUnder(deal, tag, today))
                    TakePastDeal(deal, opens, m_optionDeals);
        }
        // A leg whose account keeps no batch with its deals is not among them: a position made of the others would
        // close one side of its hedge alone.
        if (m_legs.empty() || static_cast<int>(m_legs.size()) < head.LegCount()) {
            m_legs.clear();
            PrepareCaches();
            m_head = before;
            return 0;
        }
        const bool inOpening = head.state <= TL_STATE_OPENED;
        const std::string& phaseTag = inOpening ? opening : closing;
        m_batchTag = phaseTag;
        m_head.batchTag = phaseTag;
        m_head.legsOrdered = static_cast<std::int32_t>(m_legs.size());
        m_head.furtherLegs = 0;
        m_head.openDoneLegs = m_head.closeDoneLegs = 0;
        for (OptionPositionLeg& leg : m_legs) {
            OPENPOSPARAM& param = leg.param;
            const bool option = param.legKind == LEG_KIND_OPTION;
            // An opening that completed holds what it filled, whatever its orders asked, their rest given back.
            if (head.state != TL_STATE_OPENING)
                param.targetQty = param.openedQty;
            param.toOpenQty = std::max(param.targetQty - param.openedQty, 0);
            param.heldQty = std::max(param.openedQty - param.closedQty, 0);
            param.phaseDealtQty = param.phaseOrderedQty = param.sentQty = inOpening ? param.openedQty : param.closedQty;
            param.sendState = SEND_FREE;
            param.closeDate = head.closeDate;
            param.closeTime = head.closeTime;
            param.batchTag = phaseTag;
            // Closing, a leg trades the other way under the closing tag and follows only the closing's orders, as
            // the close that it was left at made it.
            if (!inOpening) {
                TradeAs(param, head.closeSet, param.strategySide == SIDE_BUY ? SIDE_SELL : SIDE_BUY, false);
                std::erase_if(leg.slots,
                              [&](const LEGORDERINFO& slot) { return slot.report.szOrderGroup.view() != phaseTag; });
            }
            // What an option's fills cost is known once its contract's unit is.
            param.rebuilt = !option || param.multiplier >= 1 ? LEG_FROM_ORDERS : LEG_QUANTITIES_SET;
            const double perUnit = option ? std::max(1, +param.multiplier) : 1;
            param.avgOpenPrice = param.openedQty > 0 ? param.openedAmount / (param.openedQty * perUnit) : 0;
            param.avgClosePrice = param.closedQty > 0 ? param.closedAmount / (param.closedQty * perUnit) : 0;
            if (inOpening && param.toOpenQty < 1)
                ++m_head.openDoneLegs;
            if (!inOpening && param.heldQty < 1)
                ++m_head.closeDoneLegs;
        }
        // Today's orders of its phase went on from there: their fills are the day's to tell.
        for (const tagAns_Fun1024& order : stockOrders)
            TakeDayOrder(order, phaseTag);
        for (const tagAns_Fun1336& order : optionOrders)
            TakeDayOrder(order, phaseTag);
        made = static_cast<int>(m_legs.size());
        // Written anew beside the file kept aside, before the worker starts.
        KeepOnFile();
        AwaitOrdersOfTheDay();
    }
    StartWorker();
    return made;
}

}  // namespace tt::trading::optionarbitrage
