#include "trading/core/cancelchase/api/KCDMgr.h"

#include "base/Calendar.h"
#include "base/Clock.h"
#include "base/Format.h"
#include "frameworkapi/ui/Application.h"
#include "frameworkapi/ui/Desktop.h"
#include "quotes/hub/api/Quotes.h"
#include "tools/logbook/api/LogEntry.h"
#include "trading/core/api/AccountKinds.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/cancelchase/ProductRules.h"

namespace tt::trading {
namespace {

constexpr int kPollInterval = 1000;
/// A chase given up is told by a tone, once for all that one step gives up.
constexpr int kGiveUpFrequency = 1000, kGiveUpTone = 200;

/// A cancel or a chase that went out is told as a use of the chase; one that did not, as an error.
void Log(std::string_view orderGroup, std::string_view text, bool failure = false)
{
    constexpr std::uint32_t kNoKind = ~0u;
    logbook::WriteLogEntry({.flags = logbook::LOG_SHOW,
                            .level = failure ? logbook::LOG_LEVEL_ERROR : logbook::LOG_LEVEL_USAGE,
                            .source = kNoKind,
                            .text = text,
                            .id = orderGroup});
}

/// Whether a chase armed at `armed` (hhmmss) today has waited long enough: `seconds` when the caller gave them,
/// else the account type's rule, a difference of hhmmss numbers as its clients expect.
bool TimeToGiveUp(int seconds, int hhmmssDifference, int armed)
{
    const int now = Clock::TimeOfDay();
    if (seconds <= 0)
        return now - armed > hhmmssDifference;
    return TimeToSeconds(now) - TimeToSeconds(armed) > seconds;
}

bool IsLendingSale(char side, char creditFlag)
{
    const auto [splitSide, splitFlag] = orderpricing::SplitCreditDirection(side, creditFlag);
    return splitSide == SIDE_SELL && splitFlag == CREDIT_LENDING_SELL;
}

/// What an account's lists say about one order.
struct Progress {
    int dealt = 0;
    int cancelled = 0;
    bool ended = false;  ///< by a cancel or a rejection

    template <class Row>
    void Add(const Row& row)
    {
        if (row.cOrderCategory == CATEGORY_NORMAL)
            dealt += row.nDealQty;
        cancelled = std::max(cancelled, int{row.nCancelQty});
        ended = ended || row.nCancelQty != 0 || row.cOrderCategory == CATEGORY_CANCEL ||
                row.cOrderCategory == CATEGORY_REJECTED;
    }
};

/// The work for one account type.
class IDealKCDProduct {
public:
    virtual ~IDealKCDProduct() = default;
    virtual void Operate(std::span<const KCDINFO> entries, KCDMode mode) = 0;
    /// Looks at each pending chase.
    virtual void ChaseStep() = 0;
    virtual bool IsChasing() const = 0;

    std::vector<CDZDINFO> chases;
    std::vector<CDZDINFO> reorders;
    std::vector<RefusedOrder> keptBack;
};

template <class Rules>
class Product : public IDealKCDProduct {
public:
    Product(CUserInfoMgr& accounts, const ChaseCallback& callback, const ChaseOrderText& orderText)
        : m_accounts(accounts), m_callback(callback), m_orderText(orderText)
    {
    }

    void Operate(std::span<const KCDINFO> given, KCDMode mode) override
    {
        chases.clear();
        reorders.clear();
        keptBack.clear();
        std::vector<KCDINFO> entries;
        for (const KCDINFO& entry : given) {
            if (!std::holds_alternative<Working>(entry.szOrderRow))
                continue;
            if (mode == KCD_MODE_CANCEL || OrdersSomething(entry))
                entries.push_back(entry);
            else
                LogChaseFailed(RowOf(entry));
        }
        const std::vector<KCDINFO> cancelled = CancelOrders(mode == KCD_MODE_REORDER ? ReOrder(entries) : entries);
        if (mode != KCD_MODE_CANCEL)
            ArmChases(cancelled);
    }

    bool IsChasing() const override { return !m_pending.empty(); }

    void ChaseStep() override
    {
        // The callback may hand in further orders, so it is called only once the chase is off the list.
        Lists lists;
        int tone = 0;
        for (const auto& [key, chase] : std::map(m_pending)) {
            const std::optional<Outcome> outcome = Follow(chase, lists);
            if (!outcome || !m_pending.erase(key) || !outcome->result)
                continue;
            if (*outcome->result == ChaseResult::GivenUp)
                tone = std::max(tone, chase.nGiveUpTone > 0 ? chase.nGiveUpTone : kGiveUpTone);
            Report(chase, *outcome->result, outcome->quantity);
        }
        if (tone > 0)
            Beep(kGiveUpFrequency, tone);
    }

private:
    using Working = typename Rules::Working;
    using Key = std::pair<int, std::string>;

    /// The deal and order lists by link, each read once for a call or a step.
    struct LinkCache {
        std::vector<typename Rules::Deal> deals;
        std::vector<typename Rules::Order> orders;
    };
    using Lists = std::map<int, LinkCache>;

    struct Outcome {
        std::optional<ChaseResult> result = {};
        int quantity = 0;
    };

    static const Working& RowOf(const KCDINFO& entry) { return std::get<Working>(entry.szOrderRow); }
    /// A chase or re-order at a fixed price or quantity below 1 could place nothing: its order is left working as it
    /// is, neither cancelled for nothing nor told to the client as a chase given up, which it never began.
    static bool OrdersSomething(const KCDINFO& entry)
    {
        return !(entry.bFixPrice && entry.nFixPrice < 1) && !(entry.bFixQty && entry.nFixQty < 1);
    }
    static Key MakeChaseKey(const KCDINFO& entry) { return {entry.nLinkId, RowOf(entry).szContractNo.str()}; }

    const LinkCache& ListsOf(const KCDINFO& entry, Lists& lists) const
    {
        const auto [cache, isNew] = lists.try_emplace(entry.nLinkId);
        if (const auto queries = isNew ? m_accounts.GetDataMgr(entry.nAcctType, entry.nLinkId) : nullptr)
            cache->second = {queries->template Rows<typename Rules::Deal>(),
                             queries->template Rows<typename Rules::Order>()};
        return cache->second;
    }

    /// Some brokers name the order of a deal only in its remark.
    static Progress ProgressOf(const Working& order, const LinkCache& lists)
    {
        Progress byDeals, byOrders;
        for (const auto& deal : lists.deals) {
            const bool named = deal.szContractNo == order.szContractNo ||
                               (!order.szOrderExt12.empty() && deal.szRemark == order.szOrderExt12);
            if (named && deal.szCode == order.szCode)
                byDeals.Add(deal);
        }
        for (const auto& row : lists.orders) {
            if (row.szContractNo == order.szContractNo && row.szCode == order.szCode)
                byOrders.Add(row);
        }
        return byDeals.cancelled > 0 ? byDeals
                                     : Progress{std::max(byDeals.dealt, byOrders.dealt), byOrders.cancelled,
                                                byDeals.ended || byOrders.ended};
    }

    SendResult Send(const KCDINFO& entry, unsigned function, std::span<const TRADEPARAM> requests) const
    {
        const auto orders = m_accounts.GetTradeMgr(entry.nAcctType, entry.nLinkId);
        return orders ? orders->SendOrders(function, 0, requests) : SendResult{};
    }

    /// Passes over what is being chased or has ended, and gives the entries whose cancels went out.
    std::vector<KCDINFO> CancelOrders(const std::vector<KCDINFO>& entries)
    {
        Lists lists;
        std::set<Key> seen;
        std::map<int, std::vector<KCDINFO>> byLink;
        for (const KCDINFO& entry : entries) {
            const Key key = MakeChaseKey(entry);
            if (seen.insert(key).second && !m_pending.contains(key) &&
                !ProgressOf(RowOf(entry), ListsOf(entry, lists)).ended)
                byLink[entry.nLinkId].push_back(entry);
        }

        std::vector<KCDINFO> cancelled;
        for (const auto& [link, batch] : byLink) {
            std::vector<TRADEPARAM> cancels;
            for (const KCDINFO& entry : batch)
                cancels.push_back(Rules::Cancel(RowOf(entry)));
            const SendResult result = Send(batch.front(), Rules::kCancel, cancels);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                const Working& row = RowOf(batch[i]);
                // A cancel that the trading core left out will never come: its order is not chased as cancelled.
                if (const auto reason = result.ReasonOf(i)) {
                    Log(row.szOrderGroup,
                        Format("%s(代码：%s)%s，请求未发送！", Rules::kCancelled, row.szCode, UnsentText(*reason)),
                        true);
                } else if (result.sent > 0) {
                    Log(row.szOrderGroup, Format("%s(代码：%s)请求已经发送！", Rules::kCancelled, row.szCode));
                    cancelled.push_back(batch[i]);
                } else {
                    // The link has gone, or the account left the registry: the order still works at the broker.
                    Log(row.szOrderGroup, Format("%s(代码：%s)账户未连接，请求未发送！", Rules::kCancelled, row.szCode),
                        true);
                }
            }
        }
        return cancelled;
    }

    void ArmChases(const std::vector<KCDINFO>& entries)
    {
        for (KCDINFO entry : entries) {
            Working& row = std::get<Working>(entry.szOrderRow);
            row.nOrderDate = Clock::Today();
            row.nOrderTime = Clock::TimeOfDay();
            entry.pReports = {};
            chases.push_back({row.szCode, row.szContractNo, Rules::OpenQuantity(row)});
            m_pending.emplace(MakeChaseKey(entry), entry);
        }
    }

    /// The new price of an entry's order: its fixed one, or the mode's; below 1 while there is none.
    int PriceOf(const KCDINFO& entry, int quantity) const
    {
        const Working& row = RowOf(entry);
        const auto [side, creditFlag] = Rules::DirectionOf(row);
        if (entry.bFixPrice)
            return entry.nFixPrice;
        const std::string market = GetMarketCode(row.cMarket);
        const int price = CalcOrderPriceByMode(row.szCode, market,
                                               {side, entry.nPriceMode, entry.nPriceOffset, quantity, creditFlag});
        // The exchanges refuse a lending sale below the latest trade: where the price mode would meet the bids, the
        // order is offered at the least price that they take, rather than cancelled and then refused.
        return price > 0 && IsLendingSale(side, creditFlag) ? std::max(price, ShortSaleFloor(row.szCode, market))
                                                            : price;
    }

    NewOrder OrderOf(const KCDINFO& entry, int quantity, int price, Purpose purpose) const
    {
        if constexpr (std::is_same_v<Rules, StockRules>)
            return Rules::Place(RowOf(entry), quantity, price, purpose, SaleableShares(entry));
        else
            return Rules::Place(RowOf(entry), quantity, price, purpose);
    }

    /// The quantity that went out; nothing without a price, or when the order was not sent (then `refused`).
    std::optional<int> Place(const KCDINFO& entry, int quantity, Purpose purpose, bool* refused = nullptr) const
    {
        if (entry.bFixQty)
            quantity = entry.nFixQty;
        const int price = PriceOf(entry, quantity);
        if (price < 1 || quantity < 1)
            return std::nullopt;
        return SendLogged(entry, OrderOf(entry, quantity, price, purpose), price, purpose, refused);
    }

    std::optional<int> SendLogged(const KCDINFO& entry, const NewOrder& order, int price, Purpose purpose,
                                  bool* refused) const
    {
        const Working& row = RowOf(entry);
        if (Send(entry, order.function, {&order.parameters, 1}).sent == 0) {
            if (refused)
                *refused = true;
            return std::nullopt;
        }
        const std::string ownText =
            purpose == Purpose::Chase && m_orderText ? m_orderText(entry, price, order.quantity) : std::string();
        Log(row.szOrderGroup, !ownText.empty() ? ownText
                                               : Format("%s(代码：%s, 委托价格：%0.2f, 委托数量：%d)请求已经发送！",
                                                        order.action, row.szCode, PriceFromInt(price), order.quantity));
        return order.quantity;
    }

    /// Why the trading core's check would refuse an order placed anew: its price, size and lots, a sale beyond what
    /// the holdings have available, a buy beyond the cash or margin that is left once `committed` (yuan) of this call's
    /// re-orders before it are paid. Nothing when it may go, or where the check has no quote to go by.
    std::optional<std::string> Refusal(const KCDINFO& entry, const NewOrder& order, int price, double committed) const
    {
        const Working& row = RowOf(entry);
        // The account as its order manager is bound to it, which a worker may read: logged in now, and holding a
        // shareholder account of the order's market.
        if (const auto manager = m_accounts.GetTradeMgr(entry.nAcctType, entry.nLinkId))
            if (auto refusal =
                    AccountRefusal(manager->GetBindAcctInfo(), row.szCode.view(), GetQuoteMarketCode(row.cMarket)))
                return refusal;
        const auto quote = quotes::GetQuoteByCode(row.szCode, GetQuoteMarketCode(row.cMarket));
        if (!quote)
            return std::nullopt;
        const CreditDirection given = Rules::DirectionOf(row);
        const auto [side, creditFlag] = SplitCreditDirection(given.side, given.creditFlag);
        LegOrder leg{.quote = *quote, .price = PriceFromInt(price), .quantity = static_cast<double>(order.quantity)};
        if constexpr (std::is_same_v<Rules, StockRules>) {
            leg.lendingSale = creditFlag == CREDIT_LENDING_SELL;
            leg.onMargin = leg.lendingSale || creditFlag == CREDIT_FINANCING_BUY;
            leg.reduces = side == SIDE_SELL && !leg.lendingSale;
            if (const auto saleable = leg.reduces ? SaleableShares(entry) : std::nullopt)
                leg.most = *saleable;
            if (const auto funds = side == SIDE_BUY || leg.lendingSale ? FundsOf(entry, leg.onMargin) : std::nullopt)
                leg.funds = *funds - committed;
        }
        return LegRefusal(leg);
    }

    /// What pays for the entry's buys: the cash, or the margin of a credit account, as its latest answers give them.
    std::optional<double> FundsOf(const KCDINFO& entry, bool onMargin) const
    {
        const auto queries = m_accounts.GetDataMgr(entry.nAcctType, entry.nLinkId);
        if (!queries)
            return std::nullopt;
        // The rows are packed: the figure is copied out.
        if (onMargin) {
            const auto assets = queries->FirstRow<tagAns_Fun1056>();
            return assets ? std::optional<double>(+assets->dAvailMargin) : std::nullopt;
        }
        const auto funds = queries->FirstRow<tagAns_Fun1023_0>();
        return funds ? std::optional<double>(+funds->dAvailable) : std::nullopt;
    }

    /// A re-order of an order that ended: placed once the check lets it go, else kept back with its reason.
    std::optional<int> PlaceAgain(const KCDINFO& entry, double& committed)
    {
        const Working& row = RowOf(entry);
        const int quantity = entry.bFixQty ? entry.nFixQty : row.nOrderQty;
        const int price = PriceOf(entry, quantity);
        if (price < 1 || quantity < 1)
            return std::nullopt;
        const NewOrder order = OrderOf(entry, quantity, price, Purpose::Reorder);
        if (auto why = Refusal(entry, order, price, committed)) {
            Log(row.szOrderGroup,
                Format("%s(代码：%s, 委托价格：%0.2f, 委托数量：%d)%s，请求未发送！", order.action, row.szCode,
                       PriceFromInt(price), order.quantity, *why),
                true);
            keptBack.push_back({Format("%s %s", row.szCode, row.szName), std::move(*why)});
            return std::nullopt;
        }
        const auto sent = SendLogged(entry, order, price, Purpose::Reorder, nullptr);
        const CreditDirection given = Rules::DirectionOf(row);
        const auto [side, creditFlag] = SplitCreditDirection(given.side, given.creditFlag);
        if (sent && (side == SIDE_BUY || creditFlag == CREDIT_LENDING_SELL))
            committed += PriceFromInt(price) * *sent;
        return sent;
    }

    /// What the account's holdings say it can sell of the entry's code; nothing when they do not list it.
    std::optional<int> SaleableShares(const KCDINFO& entry) const
    {
        const auto queries = m_accounts.GetDataMgr(entry.nAcctType, entry.nLinkId);
        if (!queries)
            return std::nullopt;
        for (const tagAns_Fun1023_1& held : queries->Rows<tagAns_Fun1023_1>())
            if (held.szCode == RowOf(entry).szCode)
                return int{held.nAvailQty};  // the row is packed: no reference may bind to its field
        return std::nullopt;
    }

    /// Nothing while the chase goes on.
    std::optional<Outcome> Follow(const KCDINFO& chase, Lists& lists) const
    {
        if (!m_accounts.GetTradeMgr(chase.nAcctType, chase.nLinkId))
            return std::nullopt;
        const Working& row = RowOf(chase);
        const Progress progress = ProgressOf(row, ListsOf(chase, lists));
        const int unfilled = row.nOrderQty - row.nDealQty;
        if (progress.cancelled > 0) {
            bool refused = false;
            const auto sent = Place(chase, progress.cancelled, Purpose::Chase, &refused);
            // Without a price the chase waits for one; a refused order is given back to the client at once,
            // which would otherwise wait for its quantity for good: all that the chase began with, as at a give-up.
            if (refused)
                return GiveUp(row, unfilled);
            if (!sent)
                return std::nullopt;
            return *sent == unfilled ? Outcome{} : Outcome{ChaseResult::QuantityDiffers, *sent - unfilled};
        }
        if (progress.dealt >= row.nOrderQty)
            return Outcome{};
        // A difference of hhmmss numbers, as the clients expect: 1800 is 18 minutes, or less across a full hour.
        if (Clock::Today() == row.nOrderDate && !TimeToGiveUp(chase.nGiveUpAfter, Rules::kGiveUpAfter, row.nOrderTime))
            return std::nullopt;
        return GiveUp(row, unfilled);
    }

    static void LogChaseFailed(const Working& row)
    {
        Log(row.szOrderGroup, Format("%s(代码：%s)追单失败！", Rules::kKind, row.szCode), true);
    }

    Outcome GiveUp(const Working& row, int quantity) const
    {
        LogChaseFailed(row);
        return Outcome{ChaseResult::GivenUp, quantity};
    }

    void Report(KCDINFO entry, ChaseResult result, int quantity) const
    {
        std::get<Working>(entry.szOrderRow).nOrderQty = quantity;
        if (const ChaseCallback callback = m_callback)
            callback(entry, result);
    }

    /// Places anew the entries whose orders have all ended, and gives the orders that still work, to be chased.
    std::vector<KCDINFO> ReOrder(const std::vector<KCDINFO>& entries)
    {
        std::vector<KCDINFO> working;
        Lists lists;
        double committed = 0;
        for (const KCDINFO& entry : entries) {
            const auto queries = m_accounts.GetDataMgr(entry.nAcctType, entry.nLinkId);
            const auto isChased = [&](const struExchangeOrderInfo& report) {
                return m_pending.contains({entry.nLinkId, report.szContractNo.str()});
            };
            if (!queries || std::ranges::any_of(entry.pReports, isChased))
                continue;
            if (auto order = LastWorkingOrder(entry, *queries)) {
                order->szOrderGroup = RowOf(entry).szOrderGroup;
                working.emplace_back(entry).szOrderRow = *order;
            } else if (!LastOrderEnded(entry, lists)) {
                // It filled, or the account does not show it yet: the client's quantity may be older than either,
                // and an order placed beside one that may still fill would be bought twice.
                continue;
            } else {
                // What went out, which a buy rounded up to whole lots or a fixed quantity makes other than asked.
                const Working& row = RowOf(entry);
                if (const auto sent = PlaceAgain(entry, committed))
                    reorders.push_back({row.szCode, row.szContractNo, *sent});
            }
        }
        return working;
    }

    /// Whether the entry's latest order was refused, cancelled or rejected, or ended with its day; an entry never
    /// ordered has none.
    bool LastOrderEnded(const KCDINFO& entry, Lists& lists) const
    {
        if (entry.pReports.empty())
            return true;
        const struExchangeOrderInfo& report = entry.pReports.back();
        if (!report.szResult.empty() && report.szResult.view() != TRADE_RESULT_OK)
            return true;
        // Today's lists no longer show it, and their rows under its number are another order's.
        if (EndedWithItsDay(entry.nAcctType, report.nDate, Clock::Today()))
            return true;
        Working order;
        order.szCode = report.szCode.view();
        order.szContractNo = report.szContractNo.view();
        return ProgressOf(order, ListsOf(entry, lists)).ended;
    }

    /// The latest of the entry's orders that still works; one that ended with its day is none of today's, even under
    /// its contract number, which a broker may give again.
    static std::optional<Working> LastWorkingOrder(const KCDINFO& entry, const IDataMgr& queries)
    {
        const std::vector<Working> rows = entry.pReports.empty() ? std::vector<Working>() : queries.Rows<Working>();
        const int today = Clock::Today();
        for (const struExchangeOrderInfo& report : entry.pReports | std::views::reverse) {
            if (EndedWithItsDay(entry.nAcctType, report.nDate, today))
                continue;
            if (const auto found = std::ranges::find(rows, report.szContractNo, &Working::szContractNo);
                found != rows.end())
                return *found;
        }
        return std::nullopt;
    }

    CUserInfoMgr& m_accounts;
    const ChaseCallback& m_callback;
    const ChaseOrderText& m_orderText;
    std::map<Key, KCDINFO> m_pending;
};

}  // namespace

class CDealKCDFactory : public std::enable_shared_from_this<CDealKCDFactory> {
public:
    CDealKCDFactory(CUserInfoMgr& accounts, ChaseCallback callback) : m_callback(std::move(callback))
    {
        for (const AccountKind& kind : AccountKinds())
            m_products[kind.type] = MakeProduct(kind.cancel, accounts);
    }

    IDealKCDProduct* Find(int accountType) const
    {
        const auto found = m_products.find(accountType);
        return found == m_products.end() ? nullptr : found->second.get();
    }

    bool Operate(std::span<const KCDINFO> entries, KCDMode mode)
    {
        if (entries.empty() || (m_unloaded && mode != KCD_MODE_CANCEL))
            return false;
        if (IDealKCDProduct* product = Find(entries.front().nAcctType))
            product->Operate(entries, mode);
        if (mode != KCD_MODE_CANCEL && !m_poll.IsActive())
            m_poll.Start(kPollInterval, [this] { shared_from_this()->Step(); });
        return true;
    }

    void SetOrderText(ChaseOrderText text) { m_orderText = std::move(text); }

    void UnLoad()
    {
        m_unloaded = true;
        m_callback = nullptr;
        m_poll.Stop();
    }

private:
    std::unique_ptr<IDealKCDProduct> MakeProduct(CancelRules rules, CUserInfoMgr& accounts) const
    {
        switch (rules) {
        case CancelRules::Stock: return std::make_unique<Product<StockRules>>(accounts, m_callback, m_orderText);
        case CancelRules::Futures: return std::make_unique<Product<FuturesRules>>(accounts, m_callback, m_orderText);
        case CancelRules::Option: return std::make_unique<Product<OptionRules>>(accounts, m_callback, m_orderText);
        }
        return nullptr;
    }

    void Step()
    {
        for (const auto& [type, product] : m_products) {
            if (!m_unloaded)
                product->ChaseStep();
        }
        if (std::ranges::none_of(m_products | std::views::values, &IDealKCDProduct::IsChasing))
            m_poll.Stop();
    }

    ChaseCallback m_callback;
    ChaseOrderText m_orderText;
    std::map<int, std::unique_ptr<IDealKCDProduct>> m_products;
    Timer m_poll;
    bool m_unloaded = false;
};

CKCDMgr::CKCDMgr(CUserInfoMgr& accounts, ChaseCallback callback)
    : m_factory(std::make_shared<CDealKCDFactory>(accounts, std::move(callback)))
{
}

bool CKCDMgr::KCDOprate(std::span<const KCDINFO> entries, KCDMode mode)
{
    return m_factory->Operate(entries, mode);
}

std::span<const CDZDINFO> CKCDMgr::GetCDZDInfo(int accountType) const
{
    const IDealKCDProduct* product = m_factory->Find(accountType);
    return product ? product->chases : std::span<const CDZDINFO>();
}

std::span<const CDZDINFO> CKCDMgr::GetBDInfo(int accountType) const
{
    const IDealKCDProduct* product = m_factory->Find(accountType);
    return product ? product->reorders : std::span<const CDZDINFO>();
}

std::span<const RefusedOrder> CKCDMgr::GetKeptBack(int accountType) const
{
    const IDealKCDProduct* product = m_factory->Find(accountType);
    return product ? product->keptBack : std::span<const RefusedOrder>();
}

void CKCDMgr::SetChaseOrderText(ChaseOrderText text)
{
    m_factory->SetOrderText(std::move(text));
}

void CKCDMgr::UnLoad()
{
    m_factory->UnLoad();
}

}  // namespace tt::trading
