// The index futures families with their contracts and quotes, and the plug-in's quote subscriptions.

#include "frameworkapi/quoteengine/Quote.h"
#include "quotes/hub/api/Codes.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/api/Requests.h"
#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/core/api/LockedCopy.h"

namespace tt::trading::indexarbitrage {
namespace {

/// Points `row` at the place of the code's contract; false, leaving it, when no row has the code.
bool PointAt(const std::vector<FUTROW>& rows, std::string_view code, int& row)
{
    const auto found = FindCode(rows, code);
    if (found == rows.end())
        return false;
    // The place is held as a number, which stays usable when the vector grows and moves its rows.
    row = static_cast<int>(found - rows.begin());
    return true;
}

// LoadContracts walks market tables 23 down to 0.
constexpr int kMarketTables = 24;
constexpr auto kCycle = std::chrono::milliseconds(1500);

/// The three families: the index of row 0, the prefix of the contracts and their multiplier.
struct FamilySpec {
    int key;
    std::string_view indexCode;
    std::string_view indexName;
    std::string_view prefix;
    int multiplier;
};
constexpr FamilySpec kFamilies[] = {
    {FAMILY_IF, "000300", "沪深300", "IF", 300},
    {FAMILY_IH, "999987", "上证50", "IH", 300},
    {FAMILY_IC, "990905", "中证500", "IC", 200},
};

}  // namespace

// Row 0 is the index itself and stays for the life of the family. RefreshQuotes, GetRows and
// GetArbIndex read it without a test for an empty list.
IFutInfo::IFutInfo(std::string_view indexCode, std::string_view indexName, std::string_view prefix, int multiplier)
    : m_prefix(prefix), m_multiplier(multiplier)
{
    FUTROW index;
    index.code = indexCode;
    index.name = indexName;
    index.marketText = "SH";
    index.multiplier = multiplier;
    m_rows.push_back(index);
    m_rows.reserve(20);
}

// Gives 1 once the contracts are known and 0 while the code tables hold none of this family.
// CFutMgr::Refresh calls it on every cycle, so a family found empty is tried again until its codes
// arrive; after that the call returns at once.
int IFutInfo::LoadContracts(CVQUploadStocks& subscriptions)
{
    if (m_loaded)
        return 1;
    // The search starts from the index row alone, so that a retry cannot list a contract twice.
    m_rows.resize(1);
    // The order of the walk is the order of the rows. It matters: the first contract is the one
    // InitFamilies selects and the one the calendar spreads are measured from.
    for (int market = kMarketTables - 1; market >= 0; --market) {
        for (const VQStockCode_Packet& code : quotes::GetDynCodes(market)) {
            if (code.type != static_cast<std::uint32_t>(SecurityType::IndexFuture) ||
                !code.market.view().starts_with("CF") || !code.code.view().starts_with(m_prefix))
                continue;
            FUTROW row;
            row.code = code.code.view().substr(0, 6);
            row.name = code.name.view().substr(0, 6);
            row.market = TRADE_MARKET_FUTURES;
            row.marketText = code.market.view();
            row.multiplier = m_multiplier;
            m_rows.push_back(row);
        }
    }
    if (m_rows.size() == 1)
        return 0;
    // The index goes into the subscription along with its contracts, since each basis needs its
    // level.
    std::vector<SecurityKey> entries;
    for (const FUTROW& row : m_rows)
        entries.push_back({row.marketText.view().substr(0, 3), row.code.view().substr(0, 15)});
    subscriptions.AddStocks(entries);
    m_loaded = true;
    return 1;
}

// Works on rows shared with other threads, so the caller holds the manager's lock, as
// CFutMgr::Refresh does. An index without a quote keeps its former values; a contract without one
// is treated as having zeros throughout.
void IFutInfo::RefreshQuotes(const DeskQuotes& quotes)
{
    FUTROW& index = m_rows[0];
    if (const auto quote = quotes.Facts(index.code, index.marketText)) {
        index.last = quote->lastPrice;
        index.previousClose = quote->lastClose;
        // Before its first trade, at the opening call of its members, an index has not moved.
        index.change = index.last > 0 ? index.last - index.previousClose : 0;
        if (index.previousClose > 0)
            index.changeRatio = index.change / index.previousClose;
    }
    // The contracts' basis is against the index's last level, its previous close before the call.
    const double indexLevel = index.last > 0 ? index.last : index.previousClose;
    // Two reference prices are taken from the first contract, one for contracts that have traded
    // and one for those that have not. With an index at 3510, a first contract at 3500 and a
    // second at 3480, the second has a calendar spread of -20 and a basis of -30.
    double firstLast = 0, firstSettlement = 0;
    for (std::size_t number = 1; number < m_rows.size(); ++number) {
        FUTROW& row = m_rows[number];
        const QuoteFacts quote = quotes.Facts(row.code, row.marketText).value_or(QuoteFacts{});
        if (number == 1) {
            firstLast = quote.lastPrice;
            firstSettlement = quote.previousSettlement;
        }
        row.openInterest = static_cast<std::int32_t>(quote.openInterest);
        row.previousClose = quote.lastClose;
        if (quote.lastPrice > 0) {
            row.last = quote.lastPrice;
            // The change is measured from the previous close, or from the previous settlement when
            // there is no close. A last price of 3570 over a settlement of 3500 gives a change of
            // 70 and a ratio of 0.02.
            const double reference = quote.lastClose > 0            ? quote.lastClose
                                     : quote.previousSettlement > 0 ? quote.previousSettlement
                                                                    : 0;
            row.change = reference > 0 ? row.last - reference : 0;
            row.changeRatio = reference > 0 ? row.change / reference : 0;
            row.calendarSpread = row.last - firstLast;
            row.basis = row.last - indexLevel;
        } else {
            // No trade yet: the spreads come from the settlement prices.
            row.change = row.changeRatio = 0;
            row.calendarSpread = quote.previousSettlement - firstSettlement;
            row.basis = quote.previousSettlement - indexLevel;
        }
        // The ratio is a fraction, not a percentage: a basis of -35 on a level of 3500 is -0.01.
        // Without a positive level the former ratio stays, which avoids a division by zero.
        if (indexLevel > 0)
            row.basisRatio = row.basis / indexLevel;
    }
}

// The span looks into m_rows, so it may be used only while the manager's lock is held. Dropping
// the first row is valid because the index row is there from the constructor on.
std::span<const FUTROW> IFutInfo::GetRows(bool withIndex) const
{
    return withIndex ? std::span(m_rows) : std::span(m_rows).subspan(1);
}

// A code the family does not have leaves the selection alone. CFutMgr::Select depends on this when
// it offers one code to several families.
bool IFutInfo::SelectArbRow(std::string_view code)
{
    return PointAt(m_rows, code, m_arbRow);
}

bool IFutInfo::SelectViewRow(std::string_view code)
{
    return PointAt(m_rows, code, m_viewRow);
}

const FUTROW* IFutInfo::GetArbRow() const
{
    return RowAt(m_arbRow);
}

const FUTROW* IFutInfo::GetViewRow() const
{
    return RowAt(m_viewRow);
}

// A place outside the rows gives null, which CFutMgr::SelectedRow turns into an empty result. The
// pointer is good until the rows change.
const FUTROW* IFutInfo::RowAt(int index) const
{
    return index >= 0 && index < static_cast<int>(m_rows.size()) ? &m_rows[index] : nullptr;
}

// Builds the families once; later calls return early until Forget has emptied the map. The IF
// contracts are looked up here so that one can be selected at once, while the other families get
// theirs in the first Refresh.
void CFutMgr::InitFamilies()
{
    {
        const auto lock = Lock();
        if (!m_families.empty())
            return;
        for (const FamilySpec& spec : kFamilies)
            m_families[spec.key] =
                std::make_unique<IFutInfo>(spec.indexCode, spec.indexName, spec.prefix, spec.multiplier);
        m_families[FAMILY_IF]->LoadContracts(m_subscriptions);
    }
    // The lock has ended by now: the selection takes it anew and tells the observers without
    // holding it. If no contract is known yet, none is selected.
    const std::vector<FUTROW> contracts = GetFutRows(FAMILY_IF, false);
    if (!contracts.empty())
        SetArbFuture(contracts.front(), FUT_SELECTED);
}

// The worker is stopped before the lock is taken, because its cycle takes the same lock and would
// fill the families again.
void CFutMgr::Forget()
{
    StopThread();
    const auto lock = Lock();
    m_families.clear();
    m_arbKey = m_viewKey = FAMILY_IF;
}

void CFutMgr::Init()
{
    // The families must exist before the first cycle, which goes through the map and adds none.
    InitFamilies();
    m_worker.Start(kCycle, [this] { Refresh(); });
}

void CFutMgr::StopThread()
{
    m_worker.Stop();
}

// One cycle of the worker. The observers are told after the lock is released, so they can call the
// getters.
void CFutMgr::Refresh()
{
    {
        const auto lock = Lock();
        for (auto& [key, family] : m_families) {
            family->LoadContracts(m_subscriptions);
            family->RefreshQuotes(m_quotes);
        }
    }
    NotifyObservers(NOTICE_FUT_CHANGED, FUT_QUOTES);
}

// Returns copies, which the caller may keep after the lock is gone. An unknown key gives an empty
// list.
std::vector<FUTROW> CFutMgr::GetFutRows(int key, bool withIndex) const
{
    const auto lock = Lock();
    const auto found = m_families.find(key);
    if (found == m_families.end())
        return {};
    const auto rows = found->second->GetRows(withIndex);
    return {rows.begin(), rows.end()};
}

void CFutMgr::SetArbFuture(const FUTROW& row, LPARAM code)
{
    Select(m_arbKey, &IFutInfo::SelectArbRow, row, code);
}

std::optional<FUTROW> CFutMgr::GetArbFuture() const
{
    return SelectedRow(m_arbKey, &IFutInfo::GetArbRow);
}

// Needs only the family of the selected contract, so it answers even before any contract has been
// loaded or selected.
std::optional<FUTROW> CFutMgr::GetArbIndex() const
{
    const auto lock = Lock();
    const auto found = m_families.find(m_arbKey);
    if (found == m_families.end())
        return std::nullopt;
    return found->second->GetRows(true).front();
}

void CFutMgr::SetViewFuture(const FUTROW& row, LPARAM code)
{
    Select(m_viewKey, &IFutInfo::SelectViewRow, row, code);
}

std::optional<FUTROW> CFutMgr::GetViewFuture() const
{
    return SelectedRow(m_viewKey, &IFutInfo::GetViewRow);
}

// The search itself makes the selection: each family tries to point at the code and the first to
// succeed ends it. The key then follows that family, and the others keep their own rows. A code
// found nowhere changes nothing and tells no one.
void CFutMgr::Select(int& key, bool (IFutInfo::*select)(std::string_view), const FUTROW& row, LPARAM code)
{
    {
        const auto lock = Lock();
        const auto found =
            std::ranges::find_if(m_families, [&](auto& entry) { return (*entry.second.*select)(row.code); });
        if (found == m_families.end())
            return;
        key = found->first;
    }
    NotifyObservers(NOTICE_FUT_CHANGED, code);
}

// The key comes by reference so that it is read under the lock, not when the caller passes it.
std::optional<FUTROW> CFutMgr::SelectedRow(const int& key, const FUTROW* (IFutInfo::*selected)() const) const
{
    const auto lock = Lock();
    const auto found = m_families.find(key);
    const FUTROW* row = found == m_families.end() ? nullptr : (*found->second.*selected)();
    return row ? std::optional(*row) : std::nullopt;
}

CVQUploadStocks::CVQUploadStocks(DeskQuotes& quotes) : m_quotes(quotes)
{
    m_kept.reserve(1000);
}

// Gives 1 when a subscription went out, and 0 when nothing was new or the request failed. Entries
// are told apart by code alone, and a code repeated within one call is added once.
int CVQUploadStocks::AddStocks(std::span<const SecurityKey> entries)
{
    const std::scoped_lock lock(m_lock);
    const std::size_t known = m_kept.size();
    for (const SecurityKey& entry : entries) {
        if (entry.code == "XCASH")
            continue;
        if (std::ranges::none_of(m_kept, [&](const SecurityKey& kept) { return kept.code == entry.code; }))
            m_kept.push_back(entry);
    }
    // The whole list is sent, not the additions: with three codes kept and two new ones, the
    // request names five.
    return m_kept.size() > known ? Send() : 0;
}

int CVQUploadStocks::Resubscribe()
{
    const std::scoped_lock lock(m_lock);
    return m_kept.empty() ? 0 : Send();
}

std::vector<SecurityKey> CVQUploadStocks::Kept() const
{
    return CopyUnder(m_lock, m_kept);
}

void CVQUploadStocks::Forget()
{
    const std::scoped_lock lock(m_lock);
    m_kept.clear();
}

// Expects the caller to hold m_lock, since it reads m_kept. The same request id serves for every
// subscription.
int CVQUploadStocks::Send()
{
    return m_quotes.Subscribe(m_requestId, m_kept) > 0 ? 1 : 0;
}

}  // namespace tt::trading::indexarbitrage
