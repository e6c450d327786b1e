#pragma once

// The trade types of the legs per account type and side ("融资买入", "卖出开仓" ...), and the small module functions
// that other parts of the plug-in call by name.

#include "trading/arbitrage/indexarbitrage/api/Records.h"
#include "trading/baskets/basketstore/api/Baskets.h"
#include "trading/core/api/OrderGroups.h"
#include "trading/core/api/QuoteHelpers.h"

#include <span>
#include <string>

namespace tt::trading::indexarbitrage {

class CTradeTypeMgr {
public:
    /// The one copy of the tables: they are constant, the same for every desk and test, so none is handed in.
    static const CTradeTypeMgr& GetInstance();

    /// The buy or the sell table of account type 1, 2 or 4; empty for another type.
    std::span<const TRADETYPE> GetTradeTypes(int accountType, char side) const;
    /// The texts joined as "%s;", for a combo box; with `sameSideOnly` only those of the side.
    std::string GetTradeTypeList(int accountType, char side, bool sameSideOnly) const;
    const TRADETYPE* GetTradeTypeByText(std::string_view text, int accountType, char side) const;
    /// The first entry with the kind and the flag; 0 when none has them.
    int GetTradeTypeIndex(int accountType, char side, char kind, char flag) const;
    /// The text and function of a side and kind, whatever the tables: empty for another side.
    static std::string_view GetTradeTypeText(char side, char kind, int& function);

private:
    CTradeTypeMgr();

    std::vector<TRADETYPE> m_tables[3][2];  ///< stock, futures, credit; buy, sell
};

/// The side and kind of a deal row's side code: the credit codes carry both.
void TypeToSideKind(char& kind, int type, char& side, char defaultKind);
/// The basket store; null while its plug-in is not loaded.
baskets::CVQBasketStore* GetBasketStore();
/// The market number of a trade record for a market text: "SH" 1, "SP" 7, "CF" 10, else 0.
std::uint8_t MarketCodeOf(std::string_view market);

/// The order-group codes of the arbitrage batches, under their own prefix.
using COrderGroupNo = OrderGroupCounter;

}  // namespace tt::trading::indexarbitrage
