#include "base/Files.h"
#include "base/Format.h"
#include "base/Log.h"
#include "base/Workers.h"
#include "base/WriteBehind.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/quoteengine/PriceText.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "frameworkapi/ui/Application.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"
#include "trading/arbitrage/optionarbitrage/api/TradeSets.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/core/api/TradeValues.h"
#include "trading/orderpricing/api/OrderPrice.h"

#include <algorithm>
#include <charconv>

namespace tt::trading::optionarbitrage {
namespace {

constexpr std::string_view kFileTitle = "设置文件";
constexpr std::uint32_t kHeadBlock = 0;
constexpr std::chrono::milliseconds kActivePace{800};
constexpr std::chrono::milliseconds kIdlePace{10000};
/// Reports are matched to a leg by the first characters of the batch tag.
constexpr std::size_t kTagPrefix = 12;
/// The status of a leg made again from its head whose fills its files do not tell.
constexpr std::string_view kFillsNotKnown = "成交不详";
bool SamePrefix(std::string_view a, std::string_view b)
{
    return a.substr(0, kTagPrefix) == b.substr(0, kTagPrefix);
}

/// The orders of the day of a leg's tag, code and side that went out before `before` (date, time); those that no slot
/// knows are added to `untaken`. How many were found.
template <class OrderRow>
int FindDayOrders(std::span<const OrderRow> orders, const OptionPositionLeg& leg, std::pair<int, int> before,
                  unsigned function, std::vector<struExchangeOrderInfo>& untaken)
{
    const OPENPOSPARAM& param = leg.param;
    int found = 0;
    for (const OrderRow& order : orders) {
        if (!SameCode(order.szCode.view(), param.code.view()) ||
            !SamePrefix(order.szOrderGroup.view(), param.batchTag.view()) || SideOfDayOrder(order) != param.side ||
            order.szContractNo.empty() || std::pair(+order.nOrderDate, +order.nOrderTime) > before)
            continue;
        ++found;
        const bool known = std::ranges::any_of(leg.slots, [&](const LEGORDERINFO& slot) {
            return slot.report.szContractNo == order.szContractNo.view() && slot.report.nDate == order.nOrderDate;
        });
        if (!known)
            untaken.push_back(ReportOfDayOrder(order, function));
    }
    return found;
}

/// The average price of the lots dealt for an amount, 0 before the first lot.
double AveragePrice(double amount, int lots, int multiplier)
{
    return lots >= 1 ? amount / (lots * static_cast<double>(multiplier)) : 0;
}

/// The leg's floating profit after fees: its market value and the money of its deals, a gain when the leg's side is
/// `longSide`, the side whose position rises with the market.
double FloatingProfit(const OPENPOSPARAM& leg, char longSide)
{
    const double value = leg.marketValue + leg.closedAmount - leg.openedAmount;
    return (leg.side == longSide ? value : -value) - leg.fees;
}

/// A leg of the long side.
bool IsLongLeg(const OPENPOSPARAM& param, bool opening)
{
    // While closing, the legs carry their closing sides: a long leg sells.
    return opening ? param.side == SIDE_BUY : param.side == SIDE_SELL;
}

}  // namespace

std::string MakeBatchTag(int batch, int state)
{
    return Format("006%d%d", batch, state > TL_STATE_OPENED ? 1 : 0);
}

std::optional<int> BatchOfTag(std::string_view tag)
{
    constexpr std::string_view kPrefix = "006";
    if (tag.size() < kPrefix.size() + 2 || !tag.starts_with(kPrefix) || (tag.back() != '0' && tag.back() != '1'))
        return std::nullopt;
    const std::string_view digits = tag.substr(kPrefix.size(), tag.size() - kPrefix.size() - 1);
    int batch = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), batch);
    return error == std::errc() && end == digits.data() + digits.size() && batch > 0 ? std::optional(batch)
                                                                                     : std::nullopt;
}

std::optional<OPSTRATEGYTLHEAD> ReadHeadFile(const Path& folder)
{
    const auto file = SaveDataFile::Load(folder / std::string(kHeadFileName));
    if (!file)
        return std::nullopt;
    const SaveDataBlock* block = file->blocks.Find(kHeadBlock);
    if (!block || block->Count() != 1 || block->elementSize != sizeof(OPSTRATEGYTLHEAD))
        return std::nullopt;
    OPSTRATEGYTLHEAD head;
    block->CopyElement(0, WritableBytesOf(head));
    return head;
}

OptionPosition::OptionPosition(OptionPositionSources sources, Path root)
    : m_sources(std::move(sources)), m_root(std::move(root)),
      m_filing(m_sources.writeFiles ? m_sources.writeFiles : WriteFilesBehind,
               m_sources.post ? m_sources.post : FiledSending::Poster(PostToUiThread))
{
}

OptionPosition::~OptionPosition()
{
    StopWorker();
}

Path OptionPosition::Folder() const
{
    const std::scoped_lock lock(m_mutex);
    return m_root / std::to_string(m_head.id);
}

int OptionPosition::Today() const
{
    return m_sources.now().date;
}

void OptionPosition::Log(std::vector<EngineLogLine> lines) const
{
    if (!lines.empty() && m_sources.log)
        m_sources.log(lines);
}

// The head goes first: a folder left with a detail and no head would be taken for one whose head was damaged.
void OptionPosition::KeepOnFile()
{
    WriteIfChanged(HeadFile());
    WriteIfChanged(DetailFile());
}

std::vector<FileImage> OptionPosition::FilesNow()
{
    return {HeadFile().first, DetailFile().first};
}

std::pair<FileImage, bool> OptionPosition::FileOnChange(std::string_view name, Bytes content, Bytes& written) const
{
    const bool changed = content != written;
    written = content;
    return {{m_root / std::to_string(m_head.id) / std::string(name), std::move(content)}, changed};
}

void OptionPosition::WriteIfChanged(std::pair<FileImage, bool> file) const
{
    auto& [image, changed] = file;
    if (!changed)
        return;
    WriteBehind::Shared().Write(image.path, std::move(image.content), Durability::Synced,
                                [unsaved = m_unsaved](const Failure& failure) {
                                    LogWarning("套利头寸无法保存: %s", failure.reason);
                                    unsaved->head = unsaved->detail = true;
                                });
}

std::pair<FileImage, bool> OptionPosition::HeadFile()
{
    if (m_unsaved->head.exchange(false))
        m_savedHead.clear();
    // What only this run knows stays out of the file, whatever a head handed back carried in.
    OPSTRATEGYTLHEAD written = m_head;
    written.ordersUnread = 0;
    written.amountsUnknown = 0;
    written.longOpenAmount = 0;
    SaveDataFile file{.title = std::string(kFileTitle), .blocks = {}};
    file.blocks.Put(SaveDataBlock::FromValue(kHeadBlock, written));
    return FileOnChange(kHeadFileName, file.Encode(), m_savedHead);
}

std::pair<FileImage, bool> OptionPosition::DetailFile()
{
    if (m_unsaved->detail.exchange(false))
        m_savedDetail.clear();
    return FileOnChange(kDetailFileName, EncodeDetail(), m_savedDetail);
}

void OptionPosition::SaveHead()
{
    WriteIfChanged(HeadFile());
}

void OptionPosition::SaveDetail()
{
    WriteIfChanged(DetailFile());
}

int OptionPosition::InitOpen(const OPSTRATEGYTLHEAD& head, std::span<const OPENPOSPARAM> legs)
{
    {
        const std::scoped_lock lock(m_mutex);
        if (head.LegCount() < 1 || legs.empty())
            return 0;
        m_head = head;
        m_batchTag = MakeBatchTag(head.batch, head.state);
        m_head.batchTag = m_batchTag;
        m_legs.clear();
        for (const OPENPOSPARAM& given : legs) {
            OptionPositionLeg& leg = m_legs.emplace_back();
            OPENPOSPARAM& param = leg.param;
            param = given;
            param.slotCount = param.slotCapacity = 0;
            std::ranges::fill(param.slotPointer, 0);
            param.lastReport = {};
            int target = static_cast<int>(given.targetQty * head.scale);
            if (given.securityType == ACCT_TYPE_STOCK)
                target = RoundUpToLot(target);  // stock trades in whole lots
            param.targetQty = target;
            param.toOpenQty = std::max(target, 0);
            param.heldQty = param.openedQty = param.closedQty = 0;
            param.openedAmount = param.closedAmount = 0;
            param.phaseDealtQty = param.phaseOrderedQty = 0;
            param.lastOrderDate = head.openDate;
            param.lastOrderTime = head.openTime;
            param.batchTag = m_batchTag;
            param.sendState = SEND_FREE;
            param.sentTime = param.sentQty = 0;
            if (target < 1)
                ++m_head.openDoneLegs;  // nothing to open counts as opened
        }
        m_orderInfos.clear();
        m_cancelInfos.clear();
        PrepareCaches();
        SendLegOrders(m_legs);
        // With what the send said of each order; a position of which nothing went out is on file too.
        KeepOnFile();
    }
    StartWorker();
    return 1;
}

int OptionPosition::InitClose(const OPSTRATEGYTLHEAD& head, std::span<const OPENPOSPARAM> legs)
{
    {
        const std::scoped_lock lock(m_mutex);
        // Read back, it closes what its legs hold once its accounts have told what they filled; made again from its
        // head, once they have told what they hold, and never with a leg whose holding is not known.
        if (!FillsTold() || !LegsKnownLocked())
            return 0;
        m_head = head;
        m_batchTag = MakeBatchTag(head.batch, head.state);
        m_head.batchTag = m_batchTag;
        for (const OPENPOSPARAM& given : legs) {
            const auto match = std::ranges::find_if(m_legs, [&](const OptionPositionLeg& leg) {
                return SameCode(leg.param.code.view(), given.code.view()) && leg.param.side != given.side &&
                       leg.param.legKind == given.legKind;
            });
            if (match == m_legs.end())
                continue;
            OPENPOSPARAM& param = match->param;
            param.TakeNextOrder(given);
            param.batchTag = m_batchTag;
            param.closeDate = head.closeDate;
            param.closeTime = head.closeTime;
            param.phaseDealtQty = param.phaseOrderedQty = 0;
            param.closedQty = 0;
            param.closedAmount = 0;
            param.sendState = SEND_FREE;
            param.sentTime = param.sentQty = 0;
            match->slots.clear();  // the closing orders are followed from here
            if (param.heldQty < 1)
                ++m_head.closeDoneLegs;
        }
        SendLegOrders(m_legs);
        KeepOnFile();
    }
    Resume();
    return 1;
}

OPSTRATEGYTLHEAD OptionPosition::Head() const
{
    const std::scoped_lock lock(m_mutex);
    OPSTRATEGYTLHEAD head = m_head;
    head.ordersUnread = FillsTold() ? 0 : 1;
    head.amountsUnknown = AmountsKnown() ? 0 : 1;
    head.longOpenAmount = 0;
    for (const OptionPositionLeg& leg : m_legs)
        if (IsLongLeg(leg.param, m_head.state <= TL_STATE_OPENED))
            head.longOpenAmount += leg.param.openedAmount;
    return head;
}

bool OptionPosition::AmountsKnown() const
{
    return std::ranges::all_of(m_legs, [](const OptionPositionLeg& leg) { return leg.param.AmountsKnown(); });
}

std::int64_t OptionPosition::Id() const
{
    return CopyUnder(m_mutex, +m_head.id);
}

void OptionPosition::EditHead(const std::function<void(OPSTRATEGYTLHEAD&)>& edit)
{
    const std::scoped_lock lock(m_mutex);
    edit(m_head);
}

std::vector<OptionPositionLeg> OptionPosition::GetLegs() const
{
    return CopyUnder(m_mutex, m_legs);
}

std::vector<OPENPOSPARAM> OptionPosition::GetLegList() const
{
    return MembersUnder(m_mutex, m_legs, &OptionPositionLeg::param);
}

std::vector<TLCANCELINFO> OptionPosition::GetOrderList() const
{
    return CopyUnder(m_mutex, m_cancelInfos);
}

std::vector<TLORDERINFO> OptionPosition::GetOrder1024List() const
{
    return CopyUnder(m_mutex, m_orderInfos);
}

OptionPositionLeg* OptionPosition::FindLeg(std::string_view code)
{
    const auto found = std::ranges::find_if(
        m_legs, [&](const OptionPositionLeg& leg) { return SameCode(leg.param.code.view(), code); });
    return found == m_legs.end() ? nullptr : &*found;
}

const OptionPositionLeg* OptionPosition::FindLeg(std::string_view code) const
{
    return const_cast<OptionPosition*>(this)->FindLeg(code);
}

void OptionPosition::MarkLegSent(std::string_view code, int quantity)
{
    const std::scoped_lock lock(m_mutex);
    if (OptionPositionLeg* leg = FindLeg(code)) {
        leg->param.sendState = SEND_AWAITING;
        leg->param.sentQty += quantity;
        leg->param.sentTime = m_sources.now().time;
        leg->sentBeforeRead = false;
    }
}

void OptionPosition::UnmarkLegSent(std::string_view code, int quantity)
{
    const std::scoped_lock lock(m_mutex);
    if (OptionPositionLeg* leg = FindLeg(code)) {
        // Only the withdrawn quantity comes off: the chased order, or another of the leg, may still work.
        leg->param.sentQty = std::max(leg->param.sentQty - quantity, 0);
        leg->param.sendState = leg->param.FreeUnlessWorking();
        leg->param.sentTime = 0;
    }
}

int OptionPosition::CanCloseLeg(std::string_view code) const
{
    const std::scoped_lock lock(m_mutex);
    const OptionPositionLeg* leg = FindLeg(code);
    return leg ? CanCloseLegLocked(*leg) : 1;
}

int OptionPosition::CanCloseLegLocked(const OptionPositionLeg& leg) const
{
    // Read back, a leg may have filled what no pass has taken up yet: it takes no order until its account has told;
    // one made again from the head until its account's holdings bear it out, and never while its fills are not known.
    if (m_ordersUnread || leg.param.rebuilt == LEG_TO_CHECK || !leg.param.QuantitiesKnown())
        return 1;
    switch (leg.param.sendState) {
    case SEND_FREE: return 0;
    case SEND_REPORTED: {
        // Reported and still working: it can be cancelled and ordered again.
        if (leg.slots.empty() || !SameCode(leg.slots.back().report.szCode.view(), leg.param.code.view()))
            return 1;
        const std::string_view contract = leg.slots.back().report.szContractNo.view();
        const bool working = std::ranges::any_of(
            m_cancelInfos, [&](const TLCANCELINFO& row) { return row.contractNo.view() == contract; });
        return working ? 0 : 1;
    }
    default: return 1;
    }
}

bool OptionPosition::ReleaseSlotQty(OptionPositionLeg& leg, LEGORDERINFO& slot, int quantity)
{
    if (leg.param.sendState != SEND_REPORTED || slot.pendingQty < 1 || quantity < 1)
        return false;
    slot.pendingQty = 0;
    leg.param.sentQty = std::max(leg.param.sentQty - quantity, 0);
    leg.param.sentTime = 0;
    return true;
}

void OptionPosition::Pause()
{
    {
        const std::scoped_lock lock(m_wakeMutex);
        m_pauseAsked = true;
    }
    m_wake.notify_all();
}

bool OptionPosition::WaitPaused(std::chrono::milliseconds timeout)
{
    std::unique_lock lock(m_wakeMutex);
    // A worker that has ended runs no pass: it counts as holding.
    if (!m_worker.IsRunning())
        return true;
    return m_wake.wait_for(lock, timeout, [&] { return m_holding; });
}

void OptionPosition::Resume()
{
    {
        const std::scoped_lock lock(m_wakeMutex);
        m_pauseAsked = false;
        m_kicked = true;
    }
    m_wake.notify_all();
}

void OptionPosition::SetActive(bool active)
{
    {
        const std::scoped_lock lock(m_wakeMutex);
        if (m_active == active)
            return;
        m_active = active;
        m_kicked = true;
    }
    m_wake.notify_all();
}

bool OptionPosition::IsActive() const
{
    return CopyUnder(m_wakeMutex, m_active);
}

void OptionPosition::Run(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        {
            std::unique_lock lock(m_wakeMutex);
            const auto pace = m_active ? kActivePace : kIdlePace;
            m_wake.wait_for(lock, stop, pace, [&] { return m_kicked || m_pauseAsked; });
            if (stop.stop_requested())
                return;
            if (m_pauseAsked) {
                m_holding = true;
                m_wake.notify_all();
                m_wake.wait(lock, stop, [&] { return !m_pauseAsked; });
                m_holding = false;
                if (stop.stop_requested())
                    return;
            }
            m_kicked = false;
        }
        Pass();
    }
}

OptionPassResult OptionPosition::Pass()
{
    bool tell = false;
    {
        const std::scoped_lock lock(m_mutex);
        const auto usable = [&](const ACCTINFO& account) {
            return IsLinkUsable(m_sources.linkStatus(account.nLinkId));
        };
        if (!usable(m_head.stockAccount) || !usable(m_head.optionAccount))
            return OptionPassResult::LinkDown;
        // Between a login and the managers being bound again an account has no rows yet: like a link not ready.
        const std::optional<StockSideRows> stock = m_sources.stockRows(m_head.stockAccount);
        std::optional<OptionSideRows> option = m_sources.optionRows(m_head.optionAccount);
        if (!stock || !option)
            return OptionPassResult::LinkDown;
        if (m_legs.empty())
            return OptionPassResult::Done;

        std::vector<struExchangeOrderInfo> reports = stock->reports;
        reports.insert(reports.end(), option->reports.begin(), option->reports.end());
        MatchOrderReports(reports);
        const std::vector<std::size_t> neverWent =
            m_readFromFile ? TakeUpDayOrders(stock->orders, option->orders) : std::vector<std::size_t>{};
        RefreshFromAccounts(stock, option);
        // Read back, the position knows its progress once both accounts have told their deals and orders of the day.
        if (stock->answered && option->answered)
            m_ordersUnread = false;

        const int legs = static_cast<int>(m_legs.size());
        if (m_head.state == TL_STATE_OPENING && m_head.openDoneLegs >= legs && AllLegsDone(TL_STATE_OPENING)) {
            m_head.state = TL_STATE_OPENED;
        } else if (m_head.state == TL_STATE_CLOSING && m_head.closeDoneLegs >= legs && AllLegsDone(TL_STATE_CLOSING)) {
            const DateTime now = m_sources.now();
            m_head.state = TL_STATE_CLOSED;
            m_head.closeDate = now.date;
            m_head.closeTime = now.time;
        }
        UpdateLegStatus();
        BuildCancelInfoList();
        // What a leg has sent is what its orders dealt and still work, once both are read.
        for (const std::size_t i : neverWent)
            TakeBackUnsent(m_legs[i]);
        if (m_readFromFile)
            EndEarlierDays();
        BuildOrderInfoList();
        SaveDetail();
        tell = IsActive();
    }
    // Told after the lock is let go: the manager posts it on.
    if (tell && onEvent) {
        onEvent(TL_CHANGE_LEGS);
        onEvent(TL_CHANGE_HEAD);
        onEvent(TL_CHANGE_LISTS);
    }
    return OptionPassResult::Done;
}

bool OptionPosition::AllLegsDone(int state) const
{
    // A leg whose fills are not known is never done.
    return std::ranges::none_of(m_legs, [&](const OptionPositionLeg& leg) {
        return !leg.param.QuantitiesKnown() ||
               (state <= TL_STATE_OPENED ? leg.param.toOpenQty > 0 : leg.param.heldQty > 0);
    });
}

bool OptionPosition::LegsKnown() const
{
    const std::scoped_lock lock(m_mutex);
    return LegsKnownLocked();
}

bool OptionPosition::LegsKnownLocked() const
{
    return !m_legs.empty() &&
           std::ranges::all_of(m_legs, [](const OptionPositionLeg& leg) { return leg.param.QuantitiesKnown(); });
}

bool OptionPosition::FillsTold() const
{
    return !m_ordersUnread &&
           std::ranges::none_of(m_legs, [](const OptionPositionLeg& leg) { return leg.param.rebuilt == LEG_TO_CHECK; });
}

void OptionPosition::MatchOrderReports(std::span<struExchangeOrderInfo> reports)
{
    std::ranges::sort(reports, {}, [](const struExchangeOrderInfo& row) { return row.szCode.view(); });
    std::vector<EngineLogLine> log;
    for (OptionPositionLeg& leg : m_legs) {
        OPENPOSPARAM& param = leg.param;
        const std::string_view code = param.code.view().substr(0, kStockCode);
        auto row = std::ranges::lower_bound(reports, code, {},
                                            [](const struExchangeOrderInfo& report) { return report.szCode.view(); });
        for (; row != reports.end() && row->szCode.view() == code; ++row) {
            if (!SamePrefix(row->szOrderGroup.view(), param.batchTag.view()) || row->cDirection != param.side ||
                row->szResult.view().empty())
                continue;
            const bool known = std::ranges::any_of(leg.slots, [&](const LEGORDERINFO& slot) {
                return slot.report.szContractNo == row->szContractNo && slot.report.szResult == row->szResult &&
                       slot.report.nTime == row->nTime && slot.report.nDate == row->nDate;
            });
            if (known)
                continue;
            TakeReport(leg, *row, log, true);
        }
    }
    Log(std::move(log));
}

void OptionPosition::TakeReport(OptionPositionLeg& leg, const struExchangeOrderInfo& report,
                                std::vector<EngineLogLine>& log, bool sentThisRun)
{
    OPENPOSPARAM& param = leg.param;
    param.sendState = SEND_REPORTED;
    leg.outcomeUnknown = leg.cutAfterCancel = false;
    leg.sentBeforeRead = false;
    LEGORDERINFO& slot = leg.slots.emplace_back();
    slot.report = report;
    const bool accepted = report.szResult.view() == TRADE_RESULT_OK;
    const bool refused = report.szResult.view() == TRADE_RESULT_REFUSED;
    if (accepted)
        slot.pendingQty = report.nOrderQty;
    if (refused) {
        param.sentQty = std::max(+param.phaseDealtQty, param.sentQty - report.nOrderQty);
        param.sendState = param.FreeUnlessWorking();
        param.sentTime = 0;
    }
    param.lastReport = report;
    // An order taken up from the day's orders went before this run: it is not told as sent.
    if (!sentThisRun)
        return;
    const bool stockOrder = report.nFunction > 1000 && report.nFunction < 1300;
    std::string text;
    // Each price has the decimals that the line which sent it wrote: an option's four, a fund's three.
    if (accepted)
        text = Format(stockOrder ? "证券(代码:%s 委托合同号:%s 委托数量:%d 委托价格:%s)委托成功"
                                 : "期权(代码:%s 委托合同号:%s 委托数量:%d 委托价格:%s)委托成功",
                      report.szCode.view(), report.szContractNo.view(), report.nOrderQty,
                      stockOrder ? orderpricing::OrderPriceText(report.nOrderPrice, report.szCode.view())
                                 : RoundedPriceText(report.nOrderPrice, 4));
    else if (refused)
        text = Format(stockOrder ? "证券[代码:%s, 错误:%s]委托失败" : "期权[代码:%s, 错误:%s]委托失败",
                      report.szCode.view(), report.szErrorText.view());
    log.push_back({.report = true, .text = text, .batchTag = report.szOrderGroup.str()});
}

std::vector<std::size_t> OptionPosition::TakeUpDayOrders(std::span<const tagAns_Fun1024> stockOrders,
                                                         std::span<const tagAns_Fun1336> optionOrders)
{
    std::vector<std::size_t> neverWent;
    std::vector<EngineLogLine> log;
    for (std::size_t i = 0; i < m_legs.size(); ++i) {
        OptionPositionLeg& leg = m_legs[i];
        const bool marked = leg.param.sendState == SEND_AWAITING;
        if (AwaitsItsOwnReport(marked, leg.sentBeforeRead))
            continue;
        const bool stock = leg.param.legKind == LEG_KIND_STOCK;
        std::vector<struExchangeOrderInfo> untaken;
        const int found = stock ? FindDayOrders(stockOrders, leg, *m_readFromFile, FUN_STOCK_ORDER, untaken)
                                : FindDayOrders(optionOrders, leg, *m_readFromFile, FUN_OPT_ORDER, untaken);
        for (const struExchangeOrderInfo& report : untaken)
            TakeReport(leg, report, log, false);
        if (!marked)
            continue;
        switch (OutcomeOfMarkedSend(found, found - static_cast<int>(untaken.size()))) {
        case MarkedSend::Unknown:
            // Sent, and neither reported nor among the account's orders (yet): not an order that did nothing.
            leg.outcomeUnknown = true;
            break;
        case MarkedSend::NeverWent:
            // The account holds the leg's earlier orders, and only those: the one marked when the files were written
            // never went out. It says so until the leg's next report, and is free to be ordered again.
            if (leg.sentBeforeRead) {
                leg.sentBeforeRead = false;
                leg.outcomeUnknown = true;
                leg.cutAfterCancel =
                    !leg.slots.empty() && (stock ? CancelledOfDay(stockOrders, leg.slots.back().report)
                                                 : CancelledOfDay(optionOrders, leg.slots.back().report));
                neverWent.push_back(i);
            }
            break;
        case MarkedSend::Went: break;
        }
    }
    Log(std::move(log));
    return neverWent;
}

void OptionPosition::TakeBackUnsent(OptionPositionLeg& leg)
{
    OPENPOSPARAM& param = leg.param;
    int working = 0;
    for (const TLCANCELINFO& row : m_cancelInfos)
        if (SameCode(row.code.view(), param.code.view()) &&
            std::ranges::any_of(leg.slots, [&](const LEGORDERINFO& slot) {
                return !EndedWithItsDay(slot) && slot.report.szContractNo.view() == row.contractNo.view();
            }))
            working += std::max(row.orderQty - row.dealQty - row.cancelQty, 0);
    param.sentQty = param.phaseDealtQty + working;
    param.sendState = param.FreeUnlessWorking();
    param.sentTime = 0;
}

bool OptionPosition::EndedWithItsDay(const LEGORDERINFO& slot) const
{
    return trading::EndedWithItsDay(slot.report, m_readFromFile);
}

void OptionPosition::EndEarlierDays()
{
    for (OptionPositionLeg& leg : m_legs)
        if (leg.param.sendState == SEND_REPORTED &&
            trading::EndOrdersOfEarlierDays(
                leg.slots, [this](const LEGORDERINFO& slot) { return EndedWithItsDay(slot); },
                &LEGORDERINFO::pendingQty))
            TakeBackUnsent(leg);
}

bool OptionPosition::HeldOver(const OPENPOSPARAM& param) const
{
    // Ordered by this close, all of it done, and more held than it ordered: what it left waits for a re-order.
    return param.batchTag.view() == m_batchTag && param.sendState == SEND_FREE &&
           param.phaseDealtQty >= param.orderQty && param.heldQty > 0;
}

std::string OptionPosition::HeldOverStatus(const OPENPOSPARAM& param) const
{
    // Only shares bought on the day of the close wait for the next; from then on they may be sold. An option closes at
    // once, and shares bought on an earlier day were sellable: either was left out of the close, and can close now.
    const bool boughtOnTheDayOfTheClose = m_head.openDate < 1 || m_head.openDate >= param.closeDate;
    if (param.legKind == LEG_KIND_OPTION || !boughtOnTheDayOfTheClose)
        return trading::ClosableNowText(param.heldQty);
    return trading::HeldOverText(param.heldQty, param.closeDate, m_passDate);
}

double OptionPosition::FeesOfFills(const OPENPOSPARAM& param, const OptionLegQuote& quote,
                                   const FEERATEALLDATA& rates) const
{
    // The legs carry their closing sides while closing: the opening side is the strategy's.
    const char opening = param.strategySide == SIDE_SELL ? SIDE_SELL : SIDE_BUY;
    const char closing = opening == SIDE_BUY ? SIDE_SELL : SIDE_BUY;
    if (param.legKind != LEG_KIND_OPTION) {
        const int account = param.tradeAccountType;
        const bool lendingSale = opening == SIDE_SELL && account == ACCT_TYPE_CREDIT;
        return StockFillFees(quote, rates, account, opening, lendingSale, param.openedAmount) +
               StockFillFees(quote, rates, account, closing, false, param.closedAmount);
    }
    std::optional<OptionLegQuote> underlying;
    if (quote.contract)
        underlying = m_sources.quote(quote.contract->underlyingCode.view(), param.market.view());
    const OptionLegQuote& of = underlying ? *underlying : quote;
    return OptionFillFees(of, rates, param.openedQty, param.openedAmount) +
           OptionFillFees(of, rates, param.closedQty, param.closedAmount);
}

void OptionPosition::UpdateLegStatus()
{
    m_passDate = Today();
    const int state = m_head.state;
    const std::optional<FEERATEALLDATA> rates = m_sources.fees ? std::optional(m_sources.fees()) : std::nullopt;
    for (OptionPositionLeg& leg : m_legs) {
        OPENPOSPARAM& param = leg.param;
        const std::optional<OptionLegQuote> quote = m_sources.quote(param.code.view(), param.market.view());
        // A leg made again before its quote came learns its contract's unit from it.
        if (param.legKind == LEG_KIND_OPTION && param.multiplier < 1 && quote && quote->contract)
            param.multiplier = std::max(1, +quote->contract->contractUnit);
        double price = 0;
        if (quote)
            price = quote->last < kNothing ? quote->previousClose : quote->last;
        const std::string tradeType = OptionTradeTypes::GetTradeTypeText(param.side, param.tradeKind, param.covered);
        const std::string_view result = param.lastReport.szResult.view();
        const std::string_view error = param.lastReport.szErrorText.view();
        if (price > 0) {
            param.marketValue = (param.openedQty - param.closedQty) * price * param.multiplier;
            param.fees = rates ? FeesOfFills(param, *quote, *rates) : 0;
            std::string status;
            if (!param.QuantitiesKnown()) {
                status = kFillsNotKnown;
            } else if (state <= TL_STATE_OPENED) {
                if (param.targetQty <= 0 || (param.rebuilt != LEG_FROM_ORDERS && param.toOpenQty < 1)) {
                    status = "开仓完成";
                } else if (leg.outcomeUnknown) {
                    status = leg.cutAfterCancel ? kChaseCutShort : kOutcomeUnknown;
                } else if (result == TRADE_RESULT_REFUSED) {
                    status = Format("开仓失败-%s (%s)", tradeType, error);
                } else if (result != TRADE_RESULT_OK) {
                    status = "正在开仓-";
                } else if (param.toOpenQty < 1) {
                    status = "开仓完成";
                    param.heldQty = param.openedQty;
                } else {
                    status = Format("正在开仓-%s", tradeType);
                }
                param.avgOpenPrice = AveragePrice(param.openedAmount, param.openedQty, param.multiplier);
                param.profit = FloatingProfit(param, SIDE_BUY);
            } else {
                if (param.heldQty <= 0)
                    status = "平仓完成";
                else if (leg.outcomeUnknown)
                    status = leg.cutAfterCancel ? kChaseCutShort : kOutcomeUnknown;
                else if (HeldOver(param))
                    status = HeldOverStatus(param);
                else if (result == TRADE_RESULT_REFUSED)
                    status = Format("平仓失败-%s (%s)", tradeType, error);
                else if (result != TRADE_RESULT_OK)
                    status = "正在平仓-";
                else
                    status = Format("正在平仓-%s", tradeType);
                param.avgClosePrice = AveragePrice(param.closedAmount, param.closedQty, param.multiplier);
                // The closing side of a bought leg is a sale.
                param.profit = FloatingProfit(param, SIDE_SELL);
            }
            param.statusText = status;
            // What a leg made again from the head opened for is not known, and so neither is its profit.
            if (!param.AmountsKnown())
                param.profit = param.fees = 0;
        } else {
            param.marketValue = param.profit = param.fees = 0;
        }
        if (param.phaseDealtQty == param.sentQty && param.sendState == SEND_REPORTED)
            param.sendState = SEND_FREE;
    }
}

OPSTRATEGYTLHEAD OptionPosition::RefreshHead()
{
    const std::scoped_lock lock(m_mutex);
    OPSTRATEGYTLHEAD& head = m_head;
    // What a leg made again from the head cost is not known: the head keeps the figures that its file had.
    if (!head.accountsFound || !AmountsKnown())
        return head;
    const bool opening = head.state <= TL_STATE_OPENED;
    (opening ? head.openAmount : head.closeAmount) = 0;
    head.longValue = head.shortValue = head.longProfit = head.shortProfit = head.floatProfit = head.fees = 0;
    for (const OptionPositionLeg& leg : m_legs) {
        const OPENPOSPARAM& param = leg.param;
        const bool longLeg = IsLongLeg(param, opening);
        (longLeg ? head.longValue : head.shortValue) += param.openedAmount - param.closedAmount;
        (longLeg ? head.longProfit : head.shortProfit) += param.profit;
        if (opening)
            head.openAmount += param.openedAmount;
        else
            head.closeAmount += param.closedAmount;
        head.fees += param.fees;
    }
    head.floatProfit = head.longProfit + head.shortProfit;
    head.profitRatio = head.openAmount > kNothing ? head.floatProfit / head.openAmount * 100 : 0;
    SaveHead();
    return head;
}

}  // namespace tt::trading::optionarbitrage
