/*
 * Wires the arbitrage desk to the running process. A FundArbitrageManagers object owns the
 * managers, and LiveServices hands them out as a struct of references, so its callers work on the
 * same state. LiveSources wraps the account registry, the quotes and the settings in callbacks,
 * through which account rows, orders, fees and ETF lists are reached. ChaseSlot makes the
 * cancel-and-chase service on the first Make, feeds its outcomes to the position book, and drops
 * it at Release.
 */
#include "trading/arbitrage/fundarbitrage/Module.h"

#include "base/Clock.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/arbitrage/fundarbitrage/FundList.h"
#include "trading/arbitrage/fundarbitrage/ListLegs.h"
#include "trading/arbitrage/fundarbitrage/Manager.h"
#include "trading/core/api/EtfLists.h"
#include "trading/core/api/FundsToCheck.h"
#include "trading/core/api/LegChecks.h"
#include "trading/core/api/PastDeals.h"
#include "trading/core/api/ProcessDesk.h"
#include "trading/core/fundgroups/api/FundGroups.h"

namespace tt::trading::fundarbitrage {
namespace {

/// The process's managers, in the order of their making; the view and the resource share them.
struct FundArbitrageManagers {
    TicketAccount account{ACCT_TYPE_STOCK};
    EtfPositionBook positions;
    // Built from the account's registry, so `account` has to stay declared above it: members are
    // initialised in the order of their declaration.
    FundArbitrageEtfs funds{account.Registry(), LiveQuotes()};
    CSetMgr settings;
    // Declared after `positions`, so it is destroyed first: the service inside it holds a callback
    // that refers to the position book.
    ChaseSlot chase;

    DeskServices Services()
    {
        return {.account = account,
                .positions = positions,
                .funds = funds,
                // The groups plug-in keeps one registry for every library of the process.
                .groups = *fundgroups::CFundGroupsMgr::GetInstance(),
                .quotes = LiveQuotes(),
                .settings = settings,
                .chase = chase};
    }
};

}  // namespace

}  // namespace tt::trading::fundarbitrage

TT_PROCESS_DESK(tt::trading::fundarbitrage::FundArbitrageManagers)

namespace tt::trading::fundarbitrage {

// A second call returns the service already made and ignores its arguments. The callback keeps a
// reference to `positions`, so the book must live until Release.
CKCDMgr& ChaseSlot::Make(CUserInfoMgr& accounts, EtfPositionBook& positions)
{
    if (!m_chase)
        m_chase.emplace(accounts, [&positions](const KCDINFO& entry, ChaseResult result) {
            positions.OnChaseNotify(entry, result);
        });
    return *m_chase;
}

void ChaseSlot::Release()
{
    // A slot that was never filled, or is already released, skips UnLoad; the reset below then
    // does nothing, so Release may be repeated.
    if (m_chase)
        m_chase->UnLoad();
    m_chase.reset();
}

CKCDMgr* DeskServices::Chase() const
{
    // Asks the position book and not the slot, so the answer is the service that the positions
    // work with.
    return positions.ChaseService();
}

DeskServices LiveServices()
{
    return ProcessDesk<FundArbitrageManagers>().Services();
}

// The callbacks keep references to the three arguments, which must therefore outlive the returned
// sources and any copy of them.
PositionSources LiveSources(CUserInfoMgr& accounts, const DeskQuotes& quotes, CSetMgr& settings)
{
    PositionSources sources;
    sources.record = [&quotes](std::string_view code, std::string_view market) { return quotes.Record(code, market); };
    // A negative link stands for no link and is refused before its status is looked up.
    sources.linkUsable = [](int link) { return link >= 0 && IsLinkUsable(CUserInfoMgr::GetAcctLinkStatus(link)); };
    sources.account = [&accounts](const ACCTINFO& account, bool trades) -> std::optional<StockAccountRows> {
        const auto queries = accounts.GetDataMgr(account.nAcctType, account.nLinkId);
        if (!queries)
            return std::nullopt;
        // Asked on every pass; the manager refuses a query whose answer is still on its way.
        queries->SendRequest(FUN_FUNDS_AND_POSITIONS, SUB_FUNDS);
        // The requests do not wait for their answers, so the rows are what has arrived so far. The
        // answered flags tell an account with no rows from one whose answer is still due.
        StockAccountRows rows;
        rows.reports = queries->Rows<struExchangeOrderInfo>();
        rows.holdings = queries->Rows<tagAns_Fun1023_1>();
        rows.holdingsAnswered = queries->Answered(FUN_FUNDS_AND_POSITIONS, SUB_POSITIONS);
        // Without `trades` the deals, orders, cancellable orders and their flag keep the defaults
        // of StockAccountRows, and no query is sent for them.
        if (trades) {
            queries->SendRequest(FUN_TODAY_DEALS);
            queries->SendRequest(FUN_TODAY_ORDERS);
            queries->SendRequest(FUN_CANCELLABLE_ORDERS);
            rows.deals = queries->Rows<tagAns_Fun1027>();
            rows.orders = queries->Rows<tagAns_Fun1024>();
            rows.cancellable = queries->Rows<tagAns_Fun1025>();
            // Deals and orders must both have been answered; the cancellable orders do not count
            // towards this flag.
            rows.answered = queries->Answered(FUN_TODAY_DEALS) && queries->Answered(FUN_TODAY_ORDERS);
        }
        return rows;
    };
    // The fee rates that the settings view edits.
    sources.fees = [&settings] { return settings.GetFeeRateSetData(); };
    sources.now = [] { return Clock::Now(); };
    sources.tradable = [&accounts](const ACCTINFO& account) {
        return accounts.GetTradeMgr(account.nAcctType, account.nLinkId) != nullptr;
    };
    sources.send = [&accounts](const ACCTINFO& account, unsigned function, HWND replyTo,
                               std::span<const TRADEPARAM> orders) {
        // Looked up for each batch, since the account may have lost its trade manager since the
        // last one. Without a manager nothing is sent and the caller gets a default SendResult.
        const auto manager = accounts.GetTradeMgr(account.nAcctType, account.nLinkId);
        return manager ? manager->SendOrders(function, replyTo, orders) : SendResult{};
    };
    sources.accountRefusal = [](const ACCTINFO& account, std::string_view code, std::string_view market) {
        return AccountRefusal(account, code, market);
    };
    sources.funds = [&accounts](const ACCTINFO& account) {
        // The temporary owner lives to the end of the full expression, so the raw pointer holds
        // throughout the call. It may be null.
        return AvailableCash(accounts.GetDataMgr(account.nAcctType, account.nLinkId).get());
    };
    sources.renewed = [&accounts](const ACCTINFO& account) -> std::optional<ACCTINFO> {
        const ACCTINFO* now = accounts.Renewed(account.nAcctType, account.szAcctNo.view());
        // Copies the account out, so the result does not hang on the registry's pointer.
        return now ? std::optional(*now) : std::nullopt;
    };
    sources.ask = [](CWnd* owner, std::string_view text, std::string_view caption, UINT flags) {
        return VQMessageBox(owner, text, caption, flags);
    };
    sources.dayGroups = [&accounts] { return ReadDayGroups(accounts, {ACCT_TYPE_STOCK}); };
    sources.etfKind = [](std::string_view code) { return GetEtfCodeKind(code); };
    sources.list = [&quotes](const ETFTLHEAD& head) -> std::optional<quotes::VQETFCreationRedemptionList> {
        const auto etf = quotes.Quote(head.etfCode.view(), {});
        return etf ? GetEtfDefinition(head.etfCode.view(), etf->market.view(), false) : std::nullopt;
    };
    // Takes its own copy of `sources.list`, so that it does not refer back to this local object.
    // The assignment above must come first: a copy taken earlier would be an empty function.
    sources.listLegs = [&quotes, list = sources.list](const ETFTLHEAD& head) -> std::optional<std::vector<TLLEG>> {
        const auto etf = quotes.Quote(head.etfCode.view(), {});
        const auto definition = list(head);
        if (!etf || !definition || definition->components.empty())
            return std::nullopt;
        // A head with 0 units still gets the legs of one unit.
        return LegsOfList(*definition, {head.etfCode.view(), head.etfName.view(), etf->market.view()},
                          std::max(1, static_cast<int>(head.units)), head.IsPremium(), quotes);
    };
    sources.dealsSince = [&accounts](const ACCTINFO& account, int since) -> std::optional<std::vector<tagAns_Fun1031>> {
        // A position that names no account has no deals to wait for.
        if (account.szAcctNo.empty())
            return std::vector<tagAns_Fun1031>{};
        // The account as it is logged in now: a position read back keeps its number, not its link. One that is not
        // logged in has not told them yet: its position waits for them, and is not made of its list's legs unfilled.
        const ACCTINFO* now = accounts.Renewed(account.nAcctType, account.szAcctNo.view());
        const auto queries = now ? accounts.GetDataMgr(now->nAcctType, now->nLinkId) : nullptr;
        return queries ? DealsSince<tagAns_Fun1031>(*queries, since) : std::nullopt;
    };
    return sources;
}

}  // namespace tt::trading::fundarbitrage
