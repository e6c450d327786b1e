// The quote list's own commands. Those that the main menus offer too are in shell/menus/MenuCommands.h.
#pragma once

#include "frameworkapi/ui/Types.h"

namespace tt::charts {

/// The id of the analysis view's main quote list.
inline constexpr int WNDTPL_VIEW_PRICE_LIST = 50;

/// How many types of header there are; the last ones are the user's own.
inline constexpr int kHeaderTypes = 20, kFirstCustomHeaderType = 16;

/// What `CVQWndPriceList::OnVQProcessor` takes.
namespace PriceListCmd {
enum : UINT {
    RemoveAllMarks = 20000,
    RemoveMark,
    FirstMark,  ///< three levels
    PreviousDate = 32119,
    NextDate = 32127,
    NextClass = 32260,
    NextHeader,
    PreviousClass = 32264,
    PreviousHeader = 32269,
    ContextMenu = 32591,
    RemoveFromSelf = 33123,
    MakeCurrentSelf,
    ExpandIndex = 33126,
    Properties = 33600,
    Copy = 33603,
    Paste,
    RemoveSelection = 33605,
    ToggleIndex,
    SelfManager = 0x100030,
    BlockMarkColors,
    RefreshPastDay = 0x20011E,
    FirstHeaderType = 0x200154,
    ShowBlockMarks = 0x200170,
    LockWhileSorting = 0x20017A,
    TradedOnly,
    ClassChosen = 0x70002004,  ///< a `VQTradeData_StockClassType`; also a kind of drag
    RankByEntry = 0x70003005,  ///< a `chartkernel::VQEZPROGRAM_LIST`
    FieldDrag = 0x70003007,    ///< the kind of a drag that carries one
};
}

/// What `CVQWndPriceLabel::OnVQProcessor` takes.
namespace LabelCmd {
enum : UINT { Delete = 33100, Insert, DeleteRanking, InsertRanking, Keep };
}

}  // namespace tt::charts
