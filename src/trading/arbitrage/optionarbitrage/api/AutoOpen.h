#pragma once

// Positions and strategies that the user did not build by hand: the settings of automatic opening and the position
// it prepares from an opportunity of the monitor, and the strategies that other plug-ins hand in. On the window
// thread.

#include "base/Export.h"
#include "trading/arbitrage/optionarbitrage/api/Monitor.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"
#include "trading/arbitrage/optionarbitrage/api/Strategies.h"
#include "trading/arbitrage/optionlab/api/OptionRecords.h"
#include "trading/core/api/Observer.h"

#include <optional>

namespace tt::trading::optionarbitrage {

class OptionTradeSets;

/// The most legs of a prepared position.
inline constexpr int kMostPreparedLegs = 5;

/// What automatic opening would open.
struct AutoOpenMatch {
    enum class Kind { Parity, Spread } kind = Kind::Parity;
    std::string underlying;  ///< parity: the underlying's code
    int strikeKey = 0;       ///< parity
    int month = 0;           ///< parity: the month slot
    OPSPREADROW spread;      ///< spread: the row
};

/// The settings of automatic opening and the position it prepares.
class TT_API CAutoOpenPosSetMgr : public Observer {
public:
    /// The prepared position's opening settings become the user's, in `tradeSets`.
    /// Prices the legs it opens from `quotes`.
    CAutoOpenPosSetMgr(CalcSources sources, OptionTradeSets& tradeSets, const DeskQuotes& quotes);

    const AUTOMONITORSET& GetMonitorSet() const { return m_set; }
    void SetMonitorSet(const AUTOMONITORSET& set) { m_set = set; }
    /// Drops the settings and the prepared position: another user's document starts from the defaults.
    void Forget();

    /// The first opportunity of the monitor's current tables that the settings let open: parity slots, then the first
    /// ten rows of the vertical table, then of the box table.
    std::optional<AutoOpenMatch> FindMatch(const OPMonitorStore& monitor) const;
    /// Prepares a parity position from a month slot of a strike row, from fresh quotes. False when a leg has no
    /// quote, account or trade type: nothing is prepared then.
    bool MakeParityContracts(const OPUNDERLYINGINFO& underlying, const OPSTRIKEROW& row, int month);
    /// Prepares a spread position from a row, its cash leg left out. False like the above.
    bool MakeSpreadContracts(const OPSPREADROW& row);

    const OPSTRATEGYTLHEAD& GetOpenHead() const { return m_head; }
    std::span<const OPENPOSPARAM> GetOpenLegs() const { return {m_legs.data(), m_legs.size()}; }

private:
    /// Fills a leg's order settings and price from the quote; false without an account or a trade type.
    bool FillLegOrder(OPENPOSPARAM& leg, const OptionLegQuote& quote) const;
    LEGTRADESET BuildLegTradeSet() const;
    void FinishHead(std::string_view name, int kind);

    CalcSources m_sources;
    OptionTradeSets& m_tradeSets;
    const DeskQuotes& m_quotes;
    AUTOMONITORSET m_set;
    OPSTRATEGYTLHEAD m_head;
    std::vector<OPENPOSPARAM> m_legs;
};

/// Stores strategies handed in by other plug-ins (command OPTIONARB_ADD_STRATEGY) as own strategies.
class TT_API CAddStrategy {
public:
    /// Into `store`; each leg's account type from its quote in `quotes`.
    CAddStrategy(SelfStrategyInfo& store, const DeskQuotes& quotes);
    /// True when the strategy was stored; `heard` hears once its file is on disk, or why it is not. Kind: the
    /// record's plus kHandedInKindBase; at most six legs.
    bool AddStrategy(const optionlab::OptionStrategy& record, SaveHeard heard = {});

private:
    SelfStrategyInfo& m_store;
    const DeskQuotes& m_quotes;
};

}  // namespace tt::trading::optionarbitrage
