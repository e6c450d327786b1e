#pragma once

// The replacement of basket stocks that cannot be traded now (suspended, or locked at a limit): the candidates, which
// of them are replaced, the stocks that take their value, and how that value is spread over them in lots of 100.
// Everything runs on the window thread.

#include "trading/arbitrage/indexarbitrage/api/Records.h"
#include "trading/core/api/Observer.h"
#include "trading/core/api/StopReplacement.h"

#include <string>
#include <vector>

namespace tt::trading::indexarbitrage {

class BuildSlot;
class CVQUploadStocks;

class CReplaceStopStockMgr : public Observer {
public:
    enum ReplaceState : int { REPLACE_IDLE = 0, REPLACE_RUNNING = 1, REPLACE_DONE = 2 };
    enum Origin : int { ORIGIN_NEW_ORDER = 0, ORIGIN_REORDER = 1 };

    /// Replaces stocks of the order being built; the quotes of replacement stocks that it lacks are pushed through
    /// `subscriptions`.
    CReplaceStopStockMgr(BuildSlot& builds, CVQUploadStocks& subscriptions, const DeskQuotes& quotes)
        : m_builds(builds), m_subscriptions(subscriptions), m_quotes(quotes)
    {
    }

    bool Init();
    void Release();

    int SetStopStocks(std::span<const ARBSTOPSTOCK> rows);
    int SetRepStocks(std::span<const ARBREPSTOCK> rows);
    int AddRepStocks(std::span<const ARBREPSTOCK> rows);
    int RemoveRepStocks(std::span<const ARBREPSTOCK> rows);
    std::span<const ARBSTOPSTOCK> GetStopStocks() const { return m_stops; }
    std::span<const ARBREPSTOCK> GetRepStocks() const { return m_reps; }
    void SelectStopStock(int index, int selected);
    int GetSelectedCount() const { return m_selectedCount; }
    double GetSelectedAmount() const { return m_selectedValue; }
    int GetRepCount() const { return static_cast<int>(m_reps.size()); }
    double GetRepTotal() const { return m_repTotal; }
    void SetMode(int mode);
    int GetMode() const { return m_mode; }
    void SetEqualWeight(int on);
    int GetEqualWeight() const { return m_equalWeight; }
    void SetUseLast(int on) { m_useLast = on; }
    int GetUseLast() const { return m_useLast; }
    void SetTarget(double amount) { m_target = amount; }
    double GetTarget() const { return m_target; }
    void SetOrigin(int origin) { m_origin = origin; }
    int GetOrigin() const { return m_origin; }
    void BeginReplace();
    void EndReplace();
    int GetReplaceState() const { return m_replaceState; }
    void ClearReplaceState() { m_replaceState = REPLACE_IDLE; }
    void SetArbId(std::string_view text);
    std::string_view GetArbId() const { return m_arbId; }
    void AddObserver(HWND window)
    {
        if (window)
            RegObserver(window);
    }

    /// Spreads an amount (yuan) over the replacement stocks by the mode (a `ReplaceMode`); -1 without any.
    int Recalc(double amount);
    /// The held quantities of the replacement stocks from the order being built; -1 without rows or legs.
    int RefreshHeld();

private:
    static double ValueOf(const ARBSTOPSTOCK& stock);
    /// What the list setters do without rows: the list empties, the windows hear of it, and -1.
    int EmptyRepList();
    /// What the list setters do with rows, once the list holds them: `notice` tells the windows, and the target is
    /// spread again; 0.
    int RepListTaken(WPARAM notice);

    BuildSlot& m_builds;
    CVQUploadStocks& m_subscriptions;
    const DeskQuotes& m_quotes;
    int m_life = 0;
    int m_mode = REPLACE_CHOSEN;
    int m_putAsideMode = REPLACE_CHOSEN;
    int m_replaceState = REPLACE_IDLE;
    int m_origin = ORIGIN_NEW_ORDER;
    int m_equalWeight = 0;
    int m_selectedCount = 0;
    int m_useLast = 1;
    double m_selectedValue = 0;
    double m_repTotal = 0;
    double m_target = 0;
    std::vector<ARBSTOPSTOCK> m_stops;
    std::vector<ARBREPSTOCK> m_reps;
    std::string m_arbId;
};

}  // namespace tt::trading::indexarbitrage
