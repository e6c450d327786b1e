// The replacement of suspended and limit-locked basket stocks.

#include "trading/arbitrage/indexarbitrage/Shared.h"
#include "trading/arbitrage/indexarbitrage/api/ArbInfo.h"
#include "trading/arbitrage/indexarbitrage/api/FutMgr.h"
#include "trading/arbitrage/indexarbitrage/api/ReplaceStopStock.h"
#include "trading/core/api/Apportion.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/core/api/TradeValues.h"

namespace tt::trading::indexarbitrage {
namespace {

constexpr std::size_t kRoomAhead = 500;

/// To the nearest lot: half a lot or more goes up.
int RoundToLot(int quantity)
{
    return RoundToNearestLot(quantity);
}

double PriceOf(const REPSTOCK& row, bool useLast)
{
    return useLast && row.last > 0.00005 ? row.last : row.referencePrice;
}

}  // namespace

bool CReplaceStopStockMgr::Init()
{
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

double CReplaceStopStockMgr::ValueOf(const STOPSTOCK& stock)
{
    return stock.quantity * (stock.state == LIMIT_STATE_HALTED ? stock.secondPrice : stock.firstPrice);
}

int CReplaceStopStockMgr::SetStopStocks(std::span<const STOPSTOCK> rows)
{
    m_selectedCount = 0;
    m_selectedValue = 0;
    int result = 0;
    if (!rows.empty()) {
        m_stops.assign(rows.begin(), rows.end());
    } else {
        m_stops.clear();
        m_target = 0;
        Recalc(m_target);
        NotifyObservers(NOTICE_REP_SELECT, -1);
        result = -1;
    }
    NotifyObservers(NOTICE_REP_STOP, result);
    return result;
}

int CReplaceStopStockMgr::EmptyRepList()
{
    m_reps.clear();
    NotifyObservers(NOTICE_REP_LIST, 0);
    return -1;
}

int CReplaceStopStockMgr::SetRepStocks(std::span<const REPSTOCK> rows)
{
    if (rows.empty())
        return EmptyRepList();
    m_reps.assign(rows.begin(), rows.end());
    if (m_mode != MODE_OTHER_STOCKS)
        RefreshHeld();
    return RepListTaken(NOTICE_REP_LIST);
}

int CReplaceStopStockMgr::AddRepStocks(std::span<const REPSTOCK> rows)
{
    if (rows.empty())
        return EmptyRepList();
    m_reps.insert(m_reps.end(), rows.begin(), rows.end());
    RefreshHeld();
    return RepListTaken(NOTICE_REP_LIST);
}

int CReplaceStopStockMgr::RemoveRepStocks(std::span<const REPSTOCK> rows)
{
    if (rows.empty())
        return EmptyRepList();
    for (const REPSTOCK& row : rows) {
        const auto found = FindCode(m_reps, row.code);
        if (found != m_reps.end())
            m_reps.erase(found);
    }
    RefreshHeld();
    return RepListTaken(NOTICE_REP_REMOVED);
}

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
    STOPSTOCK& stock = m_stops[index];
    stock.selected = selected;
    REPSTOCK row;
    CopySecurity(row, stock);
    row.quantity = stock.quantity;
    if (selected <= 0) {
        --m_selectedCount;
        m_selectedValue -= ValueOf(stock);
        if (m_mode == MODE_OTHER_STOCKS) {
            AddRepStocks(std::span(&row, 1));
        } else if (const auto found = FindCode(m_reps, stock.code); found != m_reps.end()) {
            // A stock taken back keeps its own quantity among the replacements.
            found->quantity = stock.quantity;
            found->amount = found->quantity * (found->last >= 0.00005 ? found->last : found->referencePrice);
            if (const auto weight = FractionOfSum(*found, m_reps, &REPSTOCK::amount)) {
                found->weightRatio = *weight;
                found->weightPct = *weight * 100;
            }
            found->fixed = 1;
        }
    } else {
        ++m_selectedCount;
        m_selectedValue += ValueOf(stock);
        if (m_mode == MODE_OTHER_STOCKS)
            RemoveRepStocks(std::span(&row, 1));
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
    m_arbId = text.substr(0, std::min<std::size_t>(text.size(), 16));
    m_arbId = m_arbId.substr(0, m_arbId.find('\0'));
}

int CReplaceStopStockMgr::Recalc(double amount)
{
    if (m_reps.empty())
        return -1;
    const auto quote = [&](REPSTOCK& row) {
        if (const auto facts = m_quotes.Facts(row.code, row.market)) {
            row.last = facts->lastPrice;
            row.referencePrice = facts->lastClose;
        }
    };
    // Which rows take part and their shares.
    std::vector<double> ratios(m_reps.size(), -1);
    const double count = static_cast<double>(m_reps.size());
    if (m_equalWeight) {
        for (std::size_t index = 0; index < m_reps.size(); ++index) {
            ratios[index] = 1 / count;
            m_reps[index].weightPct = 100 / count;
        }
    } else if (m_mode == MODE_OWN_STOCKS) {
        double sum = 0;
        for (const REPSTOCK& row : m_reps)
            sum += row.weightPct;
        if (sum > 0.00005)
            for (std::size_t index = 0; index < m_reps.size(); ++index)
                if (!m_reps[index].fixed)
                    ratios[index] = m_reps[index].weightPct / sum;
    } else {
        double sum = 0;
        for (REPSTOCK& row : m_reps) {
            quote(row);
            sum += row.holdQty * PriceOf(row, m_useLast);
        }
        if (sum > 0.00005)
            for (std::size_t index = 0; index < m_reps.size(); ++index) {
                ratios[index] = m_reps[index].holdQty * PriceOf(m_reps[index], m_useLast) / sum;
                m_reps[index].weightPct = ratios[index] * 100;
            }
    }
    m_repTotal = SpreadByFractions(amount, ratios, [&](std::size_t index, double target) {
        REPSTOCK& row = m_reps[index];
        quote(row);
        const double price = PriceOf(row, m_useLast);
        if (price > 0.00005)
            row.quantity = static_cast<int>(target / price);
        row.quantity = RoundToLot(row.quantity);
        row.amount = row.quantity * price;
        return row.amount;
    });
    NotifyObservers(NOTICE_REP_CALC, 0);
    return 0;
}

int CReplaceStopStockMgr::RefreshHeld()
{
    if (m_reps.empty())
        return -1;
    const ArbSnapshot build = m_builds.Order().Snapshot();
    if (build.legs.empty())
        return -1;
    std::vector<SecurityKey> unknown;
    for (REPSTOCK& row : m_reps) {
        const auto leg = FindCode(build.legs, row.code);
        if (leg != build.legs.end()) {
            row.holdQty = leg->targetQty;
            continue;
        }
        row.holdQty = 0;
        unknown.push_back({row.market.view().substr(0, 3), row.code.view().substr(0, 16)});
    }
    if (!unknown.empty())
        m_subscriptions.AddStocks(unknown);
    return 0;
}

}  // namespace tt::trading::indexarbitrage
