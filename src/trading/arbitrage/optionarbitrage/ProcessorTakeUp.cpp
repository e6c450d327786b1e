// What a position takes up of its files and its accounts: the kind of strategy that its legs came from, its head and
// detail read back, and its legs made again from its head, the orders of the day and the past deals when its detail
// was lost.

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
