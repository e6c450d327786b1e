#pragma once

// The plug-in's resource and the notices of its engine. The managers tell their observer windows with
// WM_TRADE_NOTIFY (0x5240): wParam the event, lParam its argument. Notices always reach the windows on the window
// thread, posted when they come from a worker, so no worker ever waits for a window.

#include "frameworkapi/ui/Types.h"
#include "trading/core/api/ViewIds.h"

#include <cstdint>
#include <string_view>

namespace tt::trading::optionarbitrage {

inline constexpr int kResourceId = TradingModuleIdOf("OptionArbitrage");
inline constexpr std::string_view kResourceName = "OptionArbitrage";
inline constexpr std::string_view kResourceTitle = "个股期权套利";

/// Commands of the resource.
enum OptionArbitrageCommand : std::uint32_t {
    /// A strategy handed in: buffer = one optionlab::OptionStrategy. 1 when it was stored, else 0.
    OPTIONARB_ADD_STRATEGY = 1000,
};

/// Notices of the strategy manager. lParam of 2001 and 2002 is the address of a `StrategyEventPair`, valid during
/// the message.
enum StrategyEvent : WPARAM {
    STRATEGY_EVENT_LIST_CHANGED = 2001,  ///< kind: the save code (2005 or 2006) after a save, else 0
    STRATEGY_EVENT_CUR_CHANGED = 2002,   ///< kind: a CurrentSource
    STRATEGY_EVENT_SAVE_DETAIL = 2005,   ///< save the parity table's selection as an own strategy (kind 1 reversed)
    STRATEGY_EVENT_SAVE_RESULT = 2006,   ///< the same for the spread tables
};

/// The kinds of STRATEGY_EVENT_CUR_CHANGED: where the current strategy came from.
enum CurrentSource : int {
    CURRENT_OWN = 0,     ///< the own strategy that the store made current
    CURRENT_KEPT = 1,    ///< none: the current strategy is kept
    CURRENT_PARITY = 2,  ///< the parity row, as the row says
    CURRENT_PARITY_AS_LISTED = 3,
    CURRENT_PARITY_REVERSED = 4,
    CURRENT_SPREAD = 5,  ///< a spread row (param: 2 the box table, else the vertical one), as the row says
    CURRENT_SPREAD_AS_LISTED = 6,
    CURRENT_SPREAD_REVERSED = 7,
};

/// The argument of the strategy notices.
struct StrategyEventPair {
    int kind = 0;
    int extra = 0;  ///< what the caller passed; the windows use 1 for "open at once"
};

/// Notices of the position manager.
enum PositionEvent : WPARAM {
    TL_EVENT_HEADS_REFRESHED = 2004,  ///< after each pass over the heads; lParam 0
    TL_EVENT_TL_OPENED = 2011,
    TL_EVENT_TL_CLOSING = 2012,
    TL_EVENT_TL_CHANGED = 2013,  ///< lParam a PositionChange
    TL_EVENT_TL_DELETED = 2014,  ///< lParam a DeleteResult
};

/// The lParam of TL_EVENT_TL_CHANGED.
enum PositionChange : LPARAM {
    TL_CHANGE_CURRENT = 0,  ///< another position became current
    TL_CHANGE_LEGS = 1,     ///< a pass of the current position: its legs,
    TL_CHANGE_LISTS = 2,    ///< its order lists,
    TL_CHANGE_HEAD = 3,     ///< and its state
};

/// The lParam of TL_EVENT_TL_DELETED.
enum DeleteResult : LPARAM { TL_DELETE_DONE = 0, TL_DELETE_FAILED = 1 };

/// Notice of the automatic opening: a position was prepared (`CAutoOpenPosSetMgr::GetOpenHead`); lParam 0.
inline constexpr WPARAM AUTOOPEN_EVENT_PREPARED = 3000;

/// Posted by the monitor to its table windows when a spread table changed; lParam the rows per table.
inline constexpr UINT WM_OPMONITOR = 0x0401;
inline constexpr WPARAM OPMONITOR_TABLE_CHANGED = 19456;

}  // namespace tt::trading::optionarbitrage
