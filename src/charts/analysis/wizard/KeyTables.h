#pragma once

#include "chartkernel/api/KeyTip.h"

namespace tt::charts {

using chartkernel::VQKeyTipMatchStruct;

/// Values of a row's `actionKind`: where the choice goes.
namespace KeyAction {
enum : std::uint8_t {
    Plain,       ///< to the target view, with the row's security, class or indicator
    WithRow,     ///< to the target view, with the row
    OpenView,    ///< opens the dock view whose id is the command
    ViewOrMain,  ///< to the target view, else to the trading view
    Main = 5,    ///< to the trading view
};
}

/// The chart module's rows of the keyboard wizard, built on first use.
class KeyTables {
public:
    /// The "!" commands of the user's hot-key mode.
    std::span<const VQKeyTipMatchStruct> GetKeyCommandFunctionList_FirstStep();
    /// The numbered "." commands.
    std::span<const VQKeyTipMatchStruct> GetKeyCommandFunctionList_CompatibleOperate();
    /// The screens, the rankings and the classes. Built anew at each call, since the user's classes change.
    std::span<const VQKeyTipMatchStruct> GetKeyCommandFunctionList_StockType();
    /// Forgets the fixed tables.
    void ClearKeyTip();

private:
    std::vector<VQKeyTipMatchStruct> m_firstStep;
    std::vector<VQKeyTipMatchStruct> m_compatible;
    std::vector<VQKeyTipMatchStruct> m_stockType;
};

}  // namespace tt::charts
