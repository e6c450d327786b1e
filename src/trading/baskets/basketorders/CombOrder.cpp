#include "trading/baskets/basketorders/CombOrder.h"

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Format.h"
#include "common/SaveDataFile.h"
#include "frameworkapi/quoteengine/QuoteFields.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/baskets/basketorders/Log.h"
#include "trading/core/api/DayOrders.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/core/api/TradeTexts.h"
#include "trading/core/api/TradeValues.h"
#include "trading/orderpricing/api/OrderPrice.h"

#include <algorithm>

namespace tt::trading::basketorders {
namespace {

constexpr std::string_view kFileTitle = "设置文件";
constexpr std::uint32_t kLegBlock = 0;
constexpr std::uint32_t kDealBlock = 1;
constexpr std::uint32_t kFirstReportBlock = 2;

bool SameReport(const struExchangeOrderInfo& a, const struExchangeOrderInfo& b)
{
    return a.szContractNo == b.szContractNo && a.szResult == b.szResult && a.nDate == b.nDate && a.nTime == b.nTime;
}

/// An answer row's combined direction letter ('o'..'t') split into the side and credit kind that a leg carries.
template <class Row>
void ParseRowDirection(Row& row)
{
    const auto [side, creditFlag] = orderpricing::SplitCreditDirection(row.cBsType, row.cBsSubType);
    row.cBsType = side;
    row.cBsSubType = creditFlag;
}

/// The sent orders of a leg that a row of contract and order date belongs to: the first one still open, else the first.
LEGORDERREPORT* SentOrderOf(CombLeg& leg, std::string_view contract, int orderDate)
{
    LEGORDERREPORT* first = nullptr;
    for (LEGORDERREPORT& sent : leg.reports) {
        if (sent.report.szContractNo.view() != contract || sent.report.nDate != orderDate)
            continue;
        if (sent.openQty > 0)
            return &sent;
        if (!first)
            first = &sent;
    }
    return first;
}

/// The distinct orders (contract and date) of a leg, each once.
template <class Visit>
void ForEachSentOrder(CombLeg& leg, Visit visit)
{
    for (std::size_t i = 0; i < leg.reports.size(); ++i) {
        const auto& report = leg.reports[i].report;
        const bool seen = std::any_of(leg.reports.begin(), leg.reports.begin() + static_cast<std::ptrdiff_t>(i),
                                      [&](const LEGORDERREPORT& earlier) {
                                          return earlier.report.szContractNo == report.szContractNo &&
                                                 earlier.report.nDate == report.nDate;
                                      });
        if (!seen && !report.szContractNo.empty())
            visit(report.szContractNo.view(), report.nDate);
    }
}

/// The rows of one table of the account's answers that belong to the leg's sent orders and carry its code, each with
/// the sent order it belongs to, found once for its contract and date (null when none is). `rowsOf` gives the table's
/// rows of a contract and order date.
template <class Row, class Visit>
void ForEachAnswerOf(CombLeg& leg, const std::vector<Row>& table,
                     std::span<const int> (AccountAnswers::*rowsOf)(std::string_view, int) const,
                     const AccountAnswers& answers, Visit visit)
{
    ForEachSentOrder(leg, [&](std::string_view contract, int orderDate) {
        LEGORDERREPORT* sent = SentOrderOf(leg, contract, orderDate);
        for (const int index : (answers.*rowsOf)(contract, orderDate)) {
            const Row& row = table[static_cast<std::size_t>(index)];
            if (row.szCode == leg.row.code)
                visit(row, sent);
        }
    });
}

/// The state and status of a leg from what its current round has dealt.
void SetLegState(COMBLEG& l)
{
    const std::int64_t dealt = OrderedFilled(l);
    if (l.state != COMB_STATE_REFUSED && dealt > 0)
        l.status = dealt >= l.orderQty ? kLegFilled : kLegPartFilled;
    if (l.state == COMB_STATE_OPENING && l.target > 0 && l.target <= l.filledQty)
        l.state = COMB_STATE_OPENED;
    if (l.state == COMB_STATE_CLOSING && l.filledQty <= l.closedQty)
        l.state = COMB_STATE_CLOSED;
    const bool reached = l.state == (l.round == COMB_ROUND_CLOSE ? COMB_STATE_CLOSED : COMB_STATE_OPENED);
    if (reached || !HasWorkingOrders(l))
        l.tracking = LEG_TRACK_NONE;
}

/// The name of an order whose head was lost with the basket's name in it.
constexpr std::string_view kUnknownName = "(名称未知)";

/// Whether a leg's credit direction is one that a credit order went with.
bool IsCreditKind(char direction)
{
    return direction >= CREDIT_FINANCING_BUY && direction <= CREDIT_SELL_TO_REPAY;
}

/// Said once an order's lost legs are made again from its account's orders of the day: its name, group and leg count.
constexpr const char* kLegsTakenUp = "组合单明细已从当日委托恢复(名称：%s, 批号：%s，条数:%d)";

/// An order of the day of the group, sent before the moment (date and time) that its combination order was read from
/// its files.
bool IsDayOrderOf(const tagAns_Fun1024& order, std::string_view group, std::pair<int, int> before)
{
    return group.size() == kGroupCodeLength && order.szOrderGroup.view().starts_with(group) &&
           !order.szContractNo.empty() && std::pair(+order.nOrderDate, +order.nOrderTime) <= before;
}

/// A leg made again from its first order of the day, for an order whose leg file was lost.
COMBLEG LegOfDayOrder(const tagAns_Fun1024& order, const COMBORDERHEAD& head)
{
    COMBLEG leg;
    leg.code = order.szCode.view();
    leg.name = order.szName.view();
    leg.market = GetQuoteMarketCode(order.cMarket);
    leg.orderGroup = order.szOrderGroup.view();
    leg.fundAcct = head.account.szAcctNo.view();
    leg.openDate = head.openDate;
    leg.openTime = head.openTime;
    leg.round = COMB_ROUND_OPEN;
    leg.state = COMB_STATE_OPENING;
    leg.status = kLegSent;
    const auto [side, credit] = orderpricing::SplitCreditDirection(order.cBsType, order.cBsSubType);
    leg.side = side;
    leg.creditDirection = credit;
    leg.orderPrice = order.nOrderPrice;
    return leg;
}

CCombOrderData::DealKey KeyOf(const StockDealRow& row)
{
    CCombOrderData::DealKey key{};
    std::ranges::copy(row.szCode.view(), key.begin());
    std::ranges::copy(row.szContractNo.view(), key.begin() + 32);
    std::ranges::copy(row.szDealNo.view(), key.begin() + 68);
    return key;
}

}  // namespace

LegQuoteReader LegQuotesOf(const DeskQuotes& quotes)
{
    return [&quotes](std::string_view code, std::string_view market) -> std::optional<LegQuote> {
        const auto quote = quotes.Quote(code, market);
        if (!quote)
            return std::nullopt;
        return LegQuote{(*quote)[Field::Last], (*quote)[Field::PreviousClose]};
    };
}

CCombOrderData::CCombOrderData(Path folder) : m_folder(std::move(folder)) {}

bool CCombOrderData::SetOrder(std::int64_t id, int notifyTarget, std::vector<CombLeg> legs)
{
    if (legs.empty() || id <= 0)
        return false;
    std::lock_guard lock(m_mutex);
    m_orderId = id;
    m_notifyTarget = notifyTarget;
    m_legs = std::move(legs);
    IndexLegs();
    return true;
}

void CCombOrderData::IndexLegs()
{
    m_legByCode.clear();
    for (std::size_t i = 0; i < m_legs.size(); ++i)
        m_legByCode.try_emplace(m_legs[i].row.code.str(), i);
}

CombLeg* CCombOrderData::FindLeg(std::string_view code)
{
    const auto found = m_legByCode.find(std::string(code));
    return found == m_legByCode.end() ? nullptr : &m_legs[found->second];
}

bool CCombOrderData::Refresh(const AccountAnswers& answers, const LegQuoteReader& quotes)
{
    // The quotes are read before the lock is taken, so that windows reading the legs never wait for them.
    std::vector<std::pair<std::string, std::string>> securities;
    {
        std::lock_guard lock(m_mutex);
        for (const CombLeg& leg : m_legs)
            securities.emplace_back(leg.row.code.str(), leg.row.market.str());
    }
    LegQuotes read;
    if (quotes)
        for (const auto& [code, market] : securities)
            if (const auto quote = quotes(code, market))
                read.emplace(code, *quote);
    std::lock_guard lock(m_mutex);
    if (!m_active)
        return false;
    const int before = m_reportsAdded;
    if (m_legs.empty() && m_lostLegsOf)
        RebuildLegs(answers);
    if (m_legs.empty())
        return false;
    if (m_storedBefore)
        TakeUpDayOrders(answers);
    MatchOrderReports(answers);
    UpdateFills(answers);
    if (!answers.positions.empty())
        UpdatePositions(answers);
    UpdateCancellable(answers);
    UpdateOrders(answers);
    RecalcLegs(read);
    return m_reportsAdded > before;
}

bool CCombOrderData::MatchOrderReports(const AccountAnswers& answers)
{
    bool added = false;
    for (const int index : answers.ReportsOfGroup(m_legs.front().row.orderGroup.view())) {
        const struExchangeOrderInfo& row = answers.reports[static_cast<std::size_t>(index)];
        CombLeg* leg = row.szResult.empty() ? nullptr : FindLeg(row.szCode.view());
        if (!leg || std::ranges::any_of(leg->reports, [&](const auto& sent) { return SameReport(sent.report, row); }))
            continue;
        TakeReport(*leg, row);
        added = true;
    }
    return added;
}

void CCombOrderData::TakeReport(CombLeg& leg, const struExchangeOrderInfo& row)
{
    // A refused order has nothing open, under any report of it: the withdrawal that its order row may show is not
    // taken off a second time.
    const bool refused = IsRefused(row);
    if (refused && !row.szContractNo.empty())
        for (LEGORDERREPORT& earlier : leg.reports)
            if (earlier.report.szContractNo == row.szContractNo && earlier.report.nDate == row.nDate)
                earlier.openQty = 0;
    LEGORDERREPORT sent;
    sent.report = row;
    sent.openQty = refused ? 0 : row.nOrderQty;
    leg.reports.push_back(sent);
    leg.sentBeforeRead = false;
    ++m_reportsAdded;
    COMBLEG& l = leg.row;
    l.tracking = LEG_TRACK_WORKING;
    l.chaseState = 0;
    l.note = row.szContractNo.view();
    if (refused) {
        TakeOffOutstanding(l, row.nOrderQty);
        l.status = kLegError;
        l.note = row.szErrorText.view();
        // A leg that another order still works for goes on as it was, to reach its end with that order's fills.
        if (l.tracking == LEG_TRACK_NONE)
            l.state = COMB_STATE_REFUSED;
        LogBasket(Format("委托失败(代码：%s, 价格：%.2f, 数量：%d),失败信息：%s!", l.code.view(),
                         PriceFromInt(row.nOrderPrice), row.nOrderQty, l.note.view()),
                  row.szOrderGroup.view(), true);
    } else {
        l.status = kLegSent;
        // An order accepted for a refused leg opens or closes it again, as its first sending did.
        if (l.state == COMB_STATE_REFUSED)
            l.state = l.round == COMB_ROUND_CLOSE ? COMB_STATE_CLOSING : COMB_STATE_OPENING;
    }
}

bool CCombOrderData::UpdateFills(const AccountAnswers& answers)
{
    bool added = false;
    if (answers.deals.size() > m_dealRowsSeen && !m_legs.empty()) {
        KeepBasketNote(Format("FUNID_ZLCJCX(新增成交：%d, 总数：%d, 组合委托数：%d)",
                              static_cast<int>(answers.deals.size() - m_dealRowsSeen),
                              static_cast<int>(answers.deals.size()), m_reportsAdded),
                       m_legs.front().row.orderGroup.view());
        m_dealRowsSeen = answers.deals.size();
    }
    for (CombLeg& leg : m_legs) {
        ForEachSentOrder(leg, [&](std::string_view contract, int orderDate) {
            for (const int index : answers.DealsOf(contract, orderDate)) {
                const tagAns_Fun1027& row = answers.deals[static_cast<std::size_t>(index)];
                if (row.cOrderCategory == CATEGORY_REJECTED || row.szCode != leg.row.code ||
                    !m_dealKeys.insert(KeyOf(row)).second)
                    continue;
                m_deals.push_back(row);
                ParseRowDirection(m_deals.back());
                ++m_reportsAdded;
                added = true;
                LEGORDERREPORT* sent = SentOrderOf(leg, contract, orderDate);
                if (!sent || sent->openQty <= 0)
                    continue;
                if (row.cOrderCategory == CATEGORY_CANCEL) {
                    sent->openQty -= row.nCancelQty;
                    leg.row.outstandingQty -= row.nCancelQty;
                    leg.row.chaseState = 0;
                } else {
                    sent->openQty -= row.nDealQty;
                }
            }
        });
    }
    return added;
}

void CCombOrderData::UpdateCancellable(const AccountAnswers& answers)
{
    m_cancellable.clear();
    for (CombLeg& leg : m_legs) {
        leg.row.openCancellableQty = 0;
        ForEachAnswerOf(leg, answers.cancellable, &AccountAnswers::CancellableOf, answers,
                        [&](tagAns_Fun1025 row, LEGORDERREPORT* sent) {
                            row.szOrderGroup = leg.row.orderGroup.view();
                            ParseRowDirection(row);
                            const int open = row.nOrderQty - row.nDealQty;
                            leg.row.openCancellableQty += open;
                            if (sent)
                                sent->openCancellableQty = sent->openQty > 0 ? open : 0;
                            m_cancellable.push_back(row);
                        });
    }
}

void CCombOrderData::UpdateOrders(const AccountAnswers& answers)
{
    m_orders.clear();
    for (CombLeg& leg : m_legs) {
        ForEachAnswerOf(
            leg, answers.orders, &AccountAnswers::OrdersOf, answers, [&](tagAns_Fun1024 row, LEGORDERREPORT* sent) {
                // A withdrawal seen in the order row before its cancellation record: taken once, as the
                // record then finds the order no longer open.
                const bool withdrawn = row.cOrderCategory == CATEGORY_CANCEL || row.cOrderCategory == CATEGORY_REJECTED;
                if (leg.row.tracking == LEG_TRACK_WORKING && sent && sent->openQty > 0 && withdrawn &&
                    row.nCancelQty > 0) {
                    // The row is packed: its quantity is copied out, as no reference may bind to it.
                    const int taken = std::min(+sent->openQty, int{row.nCancelQty});
                    sent->openQty -= taken;
                    leg.row.outstandingQty -= taken;
                    leg.row.chaseState = 0;
                }
                ParseRowDirection(row);
                if (m_followers > 0)
                    m_orders.push_back(row);
            });
    }
}

void CCombOrderData::UpdatePositions(const AccountAnswers& answers)
{
    for (CombLeg& leg : m_legs) {
        const tagAns_Fun1023_1* position = answers.PositionOf(leg.row.code.view());
        leg.row.availableQty = position ? AvailableQuantity(*position) : 0;
        leg.row.holdingQty = position ? HeldQuantity(*position) : 0;
    }
}

void CCombOrderData::RecalcLegs(const LegQuotes& quotes)
{
    struct Sums {
        std::int64_t quantity = 0, closedQuantity = 0;
        double amount = 0, closedAmount = 0;
        bool dealt = false;
    };
    std::vector<Sums> sums(m_legs.size());
    for (const tagAns_Fun1027& deal : m_deals) {
        const auto found = m_legByCode.find(deal.szCode.str());
        if (found == m_legByCode.end() || deal.cOrderCategory != CATEGORY_NORMAL)
            continue;
        COMBLEG& l = m_legs[found->second].row;
        Sums& sum = sums[found->second];
        sum.dealt = true;
        // In the closing round the deals on the leg's (new) side close what the opening deals filled.
        if (l.round == COMB_ROUND_CLOSE && deal.cBsType == l.side) {
            sum.closedQuantity += deal.nDealQty;
            sum.closedAmount += deal.dDealAmount;
        } else {
            sum.quantity += deal.nDealQty;
            sum.amount += deal.dDealAmount;
            l.lastPrice = deal.nDealPrice;
        }
    }
    for (std::size_t i = 0; i < m_legs.size(); ++i) {
        COMBLEG& l = m_legs[i].row;
        const Sums& sum = sums[i];
        if (const auto quote = quotes.find(l.code.str()); quote != quotes.end()) {
            l.latest = quote->second.latest;
            l.previousClose = quote->second.previousClose;
            if (l.previousClose > 0 && l.latest > 0)
                l.changeRatio = (l.latest - l.previousClose) / l.previousClose;
        }
        l.filledQty = sum.quantity + l.inventoryUsed;
        l.filledAmount = sum.amount + l.inventoryUsed * l.inventoryPrice;
        if (!sum.dealt && l.inventoryUsed > 0)
            l.lastPrice = static_cast<std::int32_t>(std::lround(l.inventoryPrice * kPriceScale));
        l.avgFillPrice = l.filledQty > 0 ? l.filledAmount / static_cast<double>(l.filledQty) : 0;
        if (l.round == COMB_ROUND_CLOSE) {
            l.closedQty = sum.closedQuantity;
            l.closedAmount = sum.closedAmount;
            l.avgClosePrice = sum.closedQuantity > 0 ? sum.closedAmount / static_cast<double>(sum.closedQuantity) : 0;
        }
        l.pendingCloseQty = l.filledQty - l.closedQty;
        const double price = l.latest > 0.00005 ? l.latest : l.previousClose;
        l.floatingProfit = static_cast<double>(l.pendingCloseQty) * price + l.closedAmount - l.filledAmount;
        SetLegState(l);
    }
}

std::vector<CombLeg> CCombOrderData::GetLegs(bool withReports) const
{
    std::lock_guard lock(m_mutex);
    std::vector<CombLeg> legs = m_legs;
    if (!withReports)
        for (CombLeg& leg : legs)
            leg.reports.clear();
    return legs;
}

std::vector<COMBLEG> CCombOrderData::LegRows() const
{
    return MembersUnder(m_mutex, m_legs, &CombLeg::row);
}

std::vector<tagAns_Fun1027> CCombOrderData::Deals() const
{
    return CopyUnder(m_mutex, m_deals);
}

std::vector<tagAns_Fun1025> CCombOrderData::GetCancellable() const
{
    return CopyUnder(m_mutex, m_cancellable);
}

std::vector<tagAns_Fun1024> CCombOrderData::Orders() const
{
    return CopyUnder(m_mutex, m_orders);
}

int CCombOrderData::ReportsAdded() const
{
    return CopyUnder(m_mutex, m_reportsAdded);
}

void CCombOrderData::AdjustOutstanding(std::string_view code, std::int32_t quantity, int kind)
{
    std::lock_guard lock(m_mutex);
    CombLeg* leg = FindLeg(code);
    if (!leg)
        return;
    if (kind == 0)
        leg->row.outstandingQty += quantity;
    else
        TakeOffOutstanding(leg->row, quantity);
}

void CCombOrderData::UpdateLegs(const std::function<void(std::vector<CombLeg>&)>& change)
{
    std::lock_guard lock(m_mutex);
    change(m_legs);
    IndexLegs();
}

// The leg file: block 0 the legs, block 1 the deals, then one block of reports for each leg that has any, in leg
// order. The stored limits are the file's; what lies beyond them is kept in memory only.
std::optional<FileImage> CCombOrderData::LegFile() const
{
    std::lock_guard lock(m_mutex);
    if (m_legs.empty() || m_folder.empty() || m_filesEnded)
        return std::nullopt;
    std::vector<COMBLEG> rows;
    for (const CombLeg& leg : m_legs) {
        if (rows.size() == kMostStoredLegs)
            break;
        COMBLEG row = leg.row;
        row.reportCount = static_cast<std::int32_t>(std::min<std::size_t>(leg.reports.size(), kMostStoredReports));
        row.reportCapacity = row.reportCount;
        row.reportsSlot = 0;
        rows.push_back(row);
    }
    SaveDataFile file{std::string(kFileTitle), {}};
    file.blocks.Put(SaveDataBlock::FromArray(kLegBlock, rows, kMostStoredLegs));
    const std::size_t deals = std::min<std::size_t>(m_deals.size(), kMostStoredDeals);
    file.blocks.Put(SaveDataBlock::FromArray(kDealBlock, std::span(m_deals).first(deals), kMostStoredDeals));
    std::uint32_t block = kFirstReportBlock;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].reportCount > 0)
            file.blocks.Put(SaveDataBlock::FromArray(
                block++, std::span(m_legs[i].reports).first(static_cast<std::size_t>(rows[i].reportCount)),
                kMostStoredReports));
    }
    // A folder that cannot be made fails the file's write, which reports it.
    static_cast<void>(CreateFolder(m_folder));
    return FileImage{m_folder / kLegFile, file.Encode()};
}

Status CCombOrderData::Save() const
{
    const std::lock_guard files(m_filesMutex);
    const std::optional<FileImage> file = LegFile();
    return file ? ReplaceFile(file->path, file->content) : Status();
}

Status CCombOrderData::WriteHead(const Path& folder, const COMBORDERHEAD& head) const
{
    const std::lock_guard files(m_filesMutex);
    return m_filesEnded ? Status() : SaveHead(folder, head);
}

void CCombOrderData::EndFiles()
{
    const std::scoped_lock lock(m_filesMutex, m_mutex);
    m_filesEnded = true;
}

Status CCombOrderData::Load(const COMBORDERHEAD& head)
{
    if (m_folder.empty() || head.orderId <= 0 || head.openDate <= 0 || head.openTime <= 0)
        return Failure{"组合单未曾开仓"};
    const auto file = SaveDataFile::Load(m_folder / kLegFile);
    if (!file)
        return Failure{file.Reason()};
    const SaveDataBlock* legBlock = file->blocks.Find(kLegBlock);
    std::vector<CombLeg> legs;
    if (legBlock)
        for (const COMBLEG& row : legBlock->Array<COMBLEG>(kMostStoredLegs))
            legs.push_back({.row = row, .reports = {}, .sentBeforeRead = row.tracking == LEG_TRACK_CHASED});
    if (legs.empty())
        return Failure{Format("“%s”中没有成份股明细", PathText(m_folder.filename() / kLegFile))};
    std::uint32_t block = kFirstReportBlock;
    for (CombLeg& leg : legs) {
        if (leg.row.reportCount <= 0)
            continue;
        if (const SaveDataBlock* reports = file->blocks.Find(block++))
            leg.reports = reports->Array<LEGORDERREPORT>(kMostStoredReports);
        leg.row.reportCount = leg.row.reportCapacity = static_cast<std::int32_t>(leg.reports.size());
    }
    std::vector<tagAns_Fun1027> deals;
    if (const SaveDataBlock* dealBlock = file->blocks.Find(kDealBlock))
        deals = dealBlock->Array<tagAns_Fun1027>(kMostStoredDeals);
    const DateTime now = Clock::Now();
    std::lock_guard lock(m_mutex);
    m_orderId = head.orderId;
    m_storedBefore = {now.date, now.time};
    m_legs = std::move(legs);
    m_deals = std::move(deals);
    m_dealKeys.clear();
    for (const auto& deal : m_deals)
        m_dealKeys.insert(KeyOf(deal));
    IndexLegs();
    return {};
}

void CCombOrderData::AwaitLegs(const COMBORDERHEAD& head)
{
    const DateTime now = Clock::Now();
    std::lock_guard lock(m_mutex);
    m_orderId = head.orderId;
    m_legs.clear();
    IndexLegs();
    m_lostLegsOf = head;
    m_storedBefore = {now.date, now.time};
}

bool CCombOrderData::LegsLost() const
{
    std::lock_guard lock(m_mutex);
    return m_legs.empty() && m_lostLegsOf.has_value();
}

void CCombOrderData::RebuildLegs(const AccountAnswers& answers)
{
    const COMBORDERHEAD& head = *m_lostLegsOf;
    for (const tagAns_Fun1024& order : answers.orders) {
        if (!IsDayOrderOf(order, head.orderGroup.view(), *m_storedBefore))
            continue;
        CombLeg* leg = FindLeg(order.szCode.view());
        if (!leg) {
            m_legs.push_back({LegOfDayOrder(order, head), {}});
            IndexLegs();
            leg = &m_legs.back();
        }
        // The leg is to reach what went out for it; what did not go out is not known any more.
        leg->row.orderQty += order.nOrderQty;
        leg->row.target = static_cast<std::int32_t>(leg->row.orderQty);
        // A refused one is taken off again with its report.
        leg->row.outstandingQty += order.nOrderQty;
    }
    if (m_legs.empty())
        return;
    m_lostLegsOf.reset();
    LogBasket(Format(kLegsTakenUp, head.name.view(), head.orderGroup.view(), static_cast<int>(m_legs.size())),
              head.orderGroup.view());
}

void CCombOrderData::TakeUpDayOrders(const AccountAnswers& answers)
{
    const auto awaitsItsOwn = [](const CombLeg& leg) {
        return AwaitsItsOwnReport(leg.row.tracking == LEG_TRACK_CHASED, leg.sentBeforeRead);
    };
    const std::string_view group = m_legs.front().row.orderGroup.view().substr(0, kGroupCodeLength);
    for (const tagAns_Fun1024& order : answers.orders) {
        if (!IsDayOrderOf(order, group, *m_storedBefore))
            continue;
        CombLeg* leg = FindLeg(order.szCode.view());
        if (!leg || awaitsItsOwn(*leg) || std::ranges::any_of(leg->reports, [&](const LEGORDERREPORT& sent) {
                return sent.report.szContractNo == order.szContractNo && sent.report.nDate == order.nOrderDate;
            }))
            continue;
        TakeReport(*leg, ReportOfDayOrder(order, FUN_STOCK_ORDER));
    }
    // Sent, and neither reported nor among the account's orders (yet): not an order that did nothing. Its status says
    // so too, where the leg lists show it: "已发" was written before the request went, and may never have gone.
    for (CombLeg& leg : m_legs)
        if (leg.reports.empty() && leg.row.tracking != LEG_TRACK_NONE && leg.row.outstandingQty > 0 &&
            !awaitsItsOwn(leg)) {
            leg.row.note = kOutcomeUnknown;
            leg.row.status = kOutcomeUnknown;
        }
}

Result<COMBORDERHEAD> LoadHead(const Path& folder)
{
    const auto file = SaveDataFile::Load(folder / kHeadFile);
    if (!file)
        return Failure{file.Reason()};
    const SaveDataBlock* block = file->blocks.Find(0);
    const auto heads = block ? block->Array<COMBORDERHEAD>(1) : std::vector<COMBORDERHEAD>{};
    if (heads.empty())
        return Failure{Format("“%s”中没有组合单头", PathText(folder.filename() / kHeadFile))};
    return heads.front();
}

COMBORDERHEAD HeadOfLegs(std::int64_t id, std::span<const COMBLEG> legs)
{
    COMBORDERHEAD head;
    head.name = kUnknownName;
    head.orderId = id;
    if (legs.empty())
        return head;
    const COMBLEG& first = legs.front();
    head.orderGroup = first.orderGroup.view().substr(0, kGroupCodeLength);
    head.openDate = first.openDate;
    head.openTime = first.openTime;
    // A credit order's legs carry the credit direction that they went with; a plain direction leaves none.
    const bool credit = IsCreditKind(first.creditDirection);
    head.side = credit ? first.creditDirection : first.side;
    head.account.nAcctType = credit ? ACCT_TYPE_CREDIT : ACCT_TYPE_STOCK;
    head.account.szAcctNo = first.fundAcct.view();
    head.settings.acctType = head.account.nAcctType;
    for (const COMBLEG& leg : legs) {
        if (leg.round == COMB_ROUND_CLOSE) {
            head.round = COMB_ROUND_CLOSE;
            head.closeDate = std::max(+head.closeDate, +leg.closeDate);
            head.closeTime = std::max(+head.closeTime, +leg.closeTime);
        }
        head.scale += PriceFromInt(leg.orderPrice) * static_cast<double>(leg.orderQty) / 10000;
    }
    return head;
}

std::optional<FileImage> HeadFile(const Path& folder, const COMBORDERHEAD& head)
{
    if (head.orderId <= 0 || head.orderGroup.empty() || head.account.szAcctNo.empty())
        return std::nullopt;
    SaveDataFile file{std::string(kFileTitle), {}};
    file.blocks.Put(SaveDataBlock::FromValue(0, head));
    return FileImage{folder / kHeadFile, file.Encode()};
}

Status SaveHead(const Path& folder, const COMBORDERHEAD& head)
{
    // The folder is made as the file is written.
    const std::optional<FileImage> file = HeadFile(folder, head);
    return file ? ReplaceFile(file->path, file->content) : Status();
}

}  // namespace tt::trading::basketorders
