// The replacement of suspended and limit-locked basket stocks of the order being built, spread as the core spreads
// it (StopReplacement.h).

#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/StopReplacement.h"

namespace tt::trading::indexarbitrage {
namespace {

// A starting capacity for both lists, not a limit: they may grow past it.
constexpr std::size_t kRoomAhead = 500;

/// What the spread reads of a replacing stock and writes back.
constexpr auto kSpreadFields = [](auto& row) {
    // The tie holds references into the row, so the same projection serves to read the figures and
    // to write the spread's results back through it. A row must therefore outlive the tie made
    // from it.
    return std::tie(row.holdQty, row.quantity, row.fixed, row.last, row.referencePrice, row.weightPct, row.weightRatio,
                    row.amount);
};

}  // namespace

bool CReplaceStopStockMgr::Init()
{
    // 1 is set here and 2 by Release. Once released, Init still answers true but reserves nothing
    // and leaves the state at 2.
    if (m_life == 1 || m_life == 2)
        return true;
    m_stops.reserve(kRoomAhead);
    m_reps.reserve(kRoomAhead);
    m_life = 1;
    return true;
}

void CReplaceStopStockMgr::Release()
{
    if (m_life == 2)
        return;
    m_stops = {};
    m_reps = {};
    m_selectedValue = m_repTotal = m_target = 0;
    m_life = 2;
}

double CReplaceStopStockMgr::ValueOf(const ARBSTOPSTOCK& stock)
{
    return ReplacedValue(stock.quantity, stock.state, stock.firstPrice, stock.secondPrice);
}

int CReplaceStopStockMgr::SetStopStocks(std::span<const ARBSTOPSTOCK> rows)
{
    // The selection is counted against the rows of the old list, so count and value start again
    // from zero with the new one.
    m_selectedCount = 0;
    m_selectedValue = 0;
    int result = 0;
    if (!rows.empty()) {
        m_stops.assign(rows.begin(), rows.end());
    } else {
        // With no stop stocks left there is nothing to replace: the target drops to zero and is
        // spread at once, so the replacing stocks do not keep quantities meant for the old list.
        m_stops.clear();
        m_target = 0;
        Recalc(m_target);
        NotifyObservers(NOTICE_REP_SELECT, -1);
        result = -1;
    }
    NotifyObservers(NOTICE_REP_STOP, result);
    return result;
}

// The -1 does not mean that clearing failed; the callers pass it on to say that they were given no
// rows.
int CReplaceStopStockMgr::EmptyRepList()
{
    m_reps.clear();
    NotifyObservers(NOTICE_REP_LIST, 0);
    return -1;
}

int CReplaceStopStockMgr::SetRepStocks(std::span<const ARBREPSTOCK> rows)
{
    if (rows.empty())
        return EmptyRepList();
    m_reps.assign(rows.begin(), rows.end());
    // In REPLACE_OTHER_MEMBERS mode the rows keep the held quantities they came with; otherwise
    // these are read from the order being built.
    if (m_mode != REPLACE_OTHER_MEMBERS)
        RefreshHeld();
    return RepListTaken(NOTICE_REP_LIST);
}

int CReplaceStopStockMgr::AddRepStocks(std::span<const ARBREPSTOCK> rows)
{
    if (rows.empty())
        return EmptyRepList();
    m_reps.insert(m_reps.end(), rows.begin(), rows.end());
    RefreshHeld();
    return RepListTaken(NOTICE_REP_LIST);
}

int CReplaceStopStockMgr::RemoveRepStocks(std::span<const ARBREPSTOCK> rows)
{
    if (rows.empty())
        return EmptyRepList();
    for (const ARBREPSTOCK& row : rows) {
        // Only the first row with the code goes, and a code that is not listed is passed over.
        const auto found = FindCode(m_reps, row.code);
        if (found != m_reps.end())
            m_reps.erase(found);
    }
    RefreshHeld();
    return RepListTaken(NOTICE_REP_REMOVED);
}

// Observers hear of the changed list first and of its new figures second, through the notice that
// Recalc sends itself.
int CReplaceStopStockMgr::RepListTaken(WPARAM notice)
{
    NotifyObservers(notice, 0);
    Recalc(m_target);
    return 0;
}

void CReplaceStopStockMgr::SelectStopStock(int index, int selected)
{
    if (index < 0 || index >= static_cast<int>(m_stops.size()))
        return;
    ARBSTOPSTOCK& stock = m_stops[index];
    stock.selected = selected;
    const bool replaced = selected > 0;
    // Count and value are adjusted by this one stock rather than added up again, so they stay
    // right only if each call changes the row's selection. Selecting a stock worth 5,000 adds
    // 5,000, and deselecting it takes the same 5,000 off.
    m_selectedCount += replaced ? 1 : -1;
    m_selectedValue += replaced ? ValueOf(stock) : -ValueOf(stock);
    // Selecting a stop stock can move it out of the replacing list, and deselecting can bring it
    // back. The lambda builds the row for a stock that joins, with the stop stock's own quantity.
    const MemberMove move = CheckReplacedMember(
        m_reps, static_cast<ReplaceMode>(m_mode), replaced, stock.code, stock.quantity,
        [&] {
            ARBREPSTOCK row;
            CopySecurity(row, stock);
            row.quantity = stock.quantity;
            return row;
        },
        kSpreadFields);
    if (move == MemberMove::LeftTheStocks || move == MemberMove::JoinedTheStocks) {
        RefreshHeld();
        // This spread still uses the old target; the list's notice goes out first, and the Recalc
        // below repeats the spread with the new target.
        RepListTaken(move == MemberMove::LeftTheStocks ? NOTICE_REP_REMOVED : NOTICE_REP_LIST);
    }
    m_target = m_selectedValue;
    Recalc(m_target);
    NotifyObservers(NOTICE_REP_SELECT, 0);
}

void CReplaceStopStockMgr::SetMode(int mode)
{
    m_mode = mode;
    Recalc(m_target);
}

void CReplaceStopStockMgr::SetEqualWeight(int on)
{
    // The mode is put aside only on the change from off to on, so switching on twice does not
    // overwrite it. A mode set while equal weight is on is dropped when it goes off, and the one
    // put aside returns.
    if (on && !m_equalWeight)
        m_putAsideMode = m_mode;
    else if (!on && m_equalWeight)
        m_mode = m_putAsideMode;
    m_equalWeight = on;
    Recalc(m_target);
}

void CReplaceStopStockMgr::BeginReplace()
{
    m_replaceState = REPLACE_RUNNING;
    NotifyObservers(NOTICE_REP_BEGIN, 0);
}

void CReplaceStopStockMgr::EndReplace()
{
    m_replaceState = REPLACE_DONE;
    NotifyObservers(NOTICE_REP_END, 0);
}

void CReplaceStopStockMgr::SetArbId(std::string_view text)
{
    // At most 16 characters are kept, then cut at the first NUL, so text from a padded fixed-size
    // field loses its padding.
    m_arbId = text.substr(0, std::min<std::size_t>(text.size(), 16));
    m_arbId = m_arbId.substr(0, m_arbId.find('\0'));
}

int CReplaceStopStockMgr::Recalc(double amount)
{
    if (m_reps.empty())
        return -1;
    // The spread works on a copy of the figures; the rows take the results only after all of them
    // are worked out. Index n of the copy is row n of m_reps, which the price lookup below relies
    // on.
    std::vector<ReplacingStock> spread = ReplacingStocksOf(m_reps, kSpreadFields);
    const ReplaceRule rule{
        .mode = static_cast<ReplaceMode>(m_mode), .equalWeight = m_equalWeight != 0, .basedOnLatest = m_useLast != 0};
    m_repTotal = SpreadReplacement(amount, spread, rule, [&](std::size_t index) -> std::optional<ReplacingPrices> {
        const ARBREPSTOCK& row = m_reps[index];
        if (const auto facts = m_quotes.Facts(row.code, row.market))
            return ReplacingPrices{.latest = facts->lastPrice, .previousClose = facts->lastClose};
        return std::nullopt;
    });
    TakeReplacingStocks(m_reps, spread, kSpreadFields);
    NotifyObservers(NOTICE_REP_CALC, 0);
    return 0;
}

int CReplaceStopStockMgr::RefreshHeld()
{
    if (m_reps.empty())
        return -1;
    // One snapshot serves all rows, so they are compared with the same state of the order. Without
    // legs there is nothing to compare with, and the held quantities stay as they are.
    const ArbSnapshot build = m_builds.Order().Snapshot();
    if (build.legs.empty())
        return -1;
    std::vector<SecurityKey> unknown;
    for (ARBREPSTOCK& row : m_reps) {
        const auto leg = FindCode(build.legs, row.code);
        if (leg != build.legs.end()) {
            row.holdQty = leg->targetQty;
            continue;
        }
        // A stock outside the order has no leg, so nothing is held of it; it is gathered here so
        // that all such stocks are subscribed in a single call.
        row.holdQty = 0;
        unknown.push_back({row.market.view().substr(0, 3), row.code.view().substr(0, 16)});
    }
    if (!unknown.empty())
        m_subscriptions.AddStocks(unknown);
    return 0;
}

}  // namespace tt::trading::indexarbitrage
