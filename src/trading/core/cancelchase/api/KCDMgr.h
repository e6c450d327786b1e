#pragma once

// Cancels working orders for other trading plug-ins, and orders what was cancelled again at a new price.

#include "trading/core/api/LegChecks.h"
#include "trading/core/api/PriceModes.h"
#include "trading/core/api/UserInfoMgr.h"

namespace tt::trading {

/// One order handed to the service.
struct KCDINFO {
    /// The order as the account's list of cancellable orders has it.
    std::variant<tagAns_Fun1025, tagAns_Fun1120, tagAns_Fun1340> szOrderRow;
    int nAcctType = ACCT_TYPE_STOCK;
    int nLinkId = -1;
    bool bFixPrice = false;  ///< else the new price comes from the mode and the offset
    bool bFixQty = false;    ///< else what was cancelled (chase), or the row's quantity (re-order)
    int nPriceMode = PRICE_MODE_AUTO;
    int nPriceOffset = 0;
    int nFixPrice = 0;
    int nFixQty = 0;
    /// Re-ordering only: the orders sent for this entry so far. Read during the call.
    std::span<const struExchangeOrderInfo> pReports = {};
    /// Chasing: the seconds that an unconfirmed cancel is waited for; 0 for the account type's own rule.
    int nGiveUpAfter = 0;
    /// Chasing: how long the tone lasts that tells of a chase given up, in milliseconds; 0 for the service's.
    int nGiveUpTone = 0;
};

/// The cancel of one of an account's cancellable orders. A chase or re-order sets its price and quantity on the entry.
inline KCDINFO CancelEntryOf(const tagAns_Fun1025& row, const ACCTINFO& account)
{
    return {.szOrderRow = row, .nAcctType = account.nAcctType, .nLinkId = account.nLinkId};
}
/// The same filed under a desk's order group, which the orders it places again carry.
inline KCDINFO CancelEntryOf(tagAns_Fun1025 row, const ACCTINFO& account, std::string_view orderGroup)
{
    row.szOrderGroup = orderGroup;
    return CancelEntryOf(row, account);
}

/// An order that the service took.
struct CDZDINFO {
    FixedText<40> szCode;
    FixedText<36> szContractNo;
    int nQty = 0;
};

enum KCDMode { KCD_MODE_CANCEL, KCD_MODE_CHASE, KCD_MODE_REORDER };

/// What a chase tells its client. The order quantity of the entry's row then holds the quantity meant.
enum class ChaseResult {
    QuantityDiffers,  ///< so much more was ordered than had been unfilled; negative for less
    GivenUp,          ///< so much was not ordered again
};
using ChaseCallback = std::function<void(const KCDINFO&, ChaseResult)>;
/// How a client's log names an order that one of its chases placed: the entry, the price (1/10000 yuan) and the
/// quantity sent. An empty text keeps the service's words.
using ChaseOrderText = std::function<std::string(const KCDINFO&, int price, int quantity)>;

class CDealKCDFactory;

/// Copies share their chases, which end with the last copy. It only reads the lists that the trading core holds, so
/// it works on the window thread, once a second while a chase is pending. The registry must outlive it.
class TT_API CKCDMgr {
public:
    explicit CKCDMgr(CUserInfoMgr& accounts, ChaseCallback callback = {});

    /// All entries are of one account type. False when there are none, or for a chase after UnLoad(). A chase or
    /// re-order entry at a fixed price or quantity below 1 is passed over, its order left working and not told of.
    bool KCDOprate(std::span<const KCDINFO> entries, KCDMode mode);
    /// The chases that the last call for this account type began, and the orders that it placed anew.
    std::span<const CDZDINFO> GetCDZDInfo(int accountType) const;
    std::span<const CDZDINFO> GetBDInfo(int accountType) const;
    /// The re-orders of the last call for this account type that the trading core's check kept back, and why: what was
    /// refused goes again only once the reason is gone.
    std::span<const RefusedOrder> GetKeptBack(int accountType) const;
    /// The client's own words for the orders that its chases place, in place of the service's.
    void SetChaseOrderText(ChaseOrderText text);
    /// Stops following chases; the callback is not called again.
    void UnLoad();

private:
    std::shared_ptr<CDealKCDFactory> m_factory;
};

}  // namespace tt::trading
