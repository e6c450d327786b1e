#pragma once

// "替代停牌" of a basket order: members that cannot be traded today (halted, or at a limit) give their value to other
// stocks, chosen by the user or the basket's other members, as the core spreads it (StopReplacement.h). The choice is
// kept per basket and applied again.

#include "base/Paths.h"
#include "trading/baskets/basketorders/CombOrder.h"
#include "trading/core/api/DeskSaves.h"
#include "trading/core/api/StopReplacement.h"

#include <map>

namespace tt::trading::basketorders {

/// One replacement being edited or applied.
struct Replacement {
    std::vector<PREREPSTOCK> members;
    std::vector<REPSTOCK> stocks;
    ReplaceMode mode = REPLACE_CHOSEN;
    bool equalWeight = false;
    bool basedOnLatest = true;  ///< else on the previous close

    /// The value of the checked members.
    double ReplacedValue() const;
    /// Puts a member in or out of the replacement. In "分配给其余品种" a member left out is one of the other members
    /// again, at the end of the stocks; in "自设替代品种" a stock of its code takes over its quantity and keeps it.
    void CheckMember(std::size_t index, bool checked);
    /// Spreads `value` over the stocks; fixed stocks keep theirs in the chosen mode.
    void Recalc(double value, const LegQuoteReader& quotes);
};

/// The members that a basket's settings choose, and the stocks that take their value, from an order's legs.
Replacement ReplacementFor(const STOPREPHEAD& head, std::span<const REPSTOCK> saved, std::span<const COMBLEG> legs,
                           const LegQuoteReader& quotes);

/// The legs after a replacement: the members' quantities come off their legs (a leg at 0 goes), the stocks' are added
/// to a leg of the same code or make a new one on the first leg's side.
std::vector<COMBLEG> ApplyReplacement(std::vector<COMBLEG> legs, const Replacement& replacement);

/// The saved settings of every basket, in "StopReplace_<id>.set", and the switch "是否自动替代".
class ReplacementSettings {
public:
    /// `folder` holds the settings files; `switchFile` is "CombStopRepSet.ini".
    ReplacementSettings(Path folder, Path switchFile);

    void LoadAll();
    /// Keeps a basket's choice; in the chosen mode with the stocks that take a quantity. Its file is saved behind the
    /// window thread, and `failed` hears there why it could not be. False for a choice without a basket to keep it.
    bool SaveReplacement(STOPREPHEAD head, std::span<const REPSTOCK> stocks,
                         std::function<void(const std::string& reason)> failed = {});
    /// The head and stocks of a basket, or nothing.
    std::optional<std::pair<STOPREPHEAD, std::vector<REPSTOCK>>> FindSaved(std::int64_t basketId) const;

    bool AutoReplace() const;
    /// Saved the same way.
    void SetAutoReplace(bool on, std::function<void(const std::string& reason)> failed = {}) const;

private:
    Path m_folder;
    Path m_switchFile;
    std::map<std::int64_t, std::pair<STOPREPHEAD, std::vector<REPSTOCK>>> m_saved;
};

}  // namespace tt::trading::basketorders
