#pragma once

#include "frameworkapi/tradechannel/TradeCodes.h"
#include "trading/core/api/PriceModes.h"
#include "trading/tickets/common/api/CancelPage.h"

namespace tt::trading {

/// A stock account's page of working orders that, beside cancelling them, cancels and orders again what did not fill,
/// at the price that its "取价" list chooses.
class RepricingCancelPage : public CancelPage<QueryList<tagAns_Fun1025>> {
public:
    /// Chooses "取价" by its index in the plain list of price modes.
    void SetPriceChoice(int index)
    {
        m_priceChoice = index;
        m_group.UpdateData(false);
    }

protected:
    /// The arguments of the list of working orders.
    template <class... ListArguments>
    explicit RepricingCancelPage(ListArguments&&... arguments)
        : CancelPage(FUN_CANCEL_ORDER, std::forward<ListArguments>(arguments)...)
    {
    }

    /// What "取价" chooses: its text, and the code that a chase request takes.
    PRICEMODEITEM ChosenPrice() const { return GetPriceModeText(m_priceChoice, PRICE_TABLE_PLAIN); }
    /// Copies of the ticked orders, else of the one under the cursor: the list can refresh while a question is open.
    std::vector<tagAns_Fun1025> TickedOrSelected(const std::vector<int>& ticked) const
    {
        return Rows<tagAns_Fun1025>(ticked.empty() ? GetSelectedRecords() : ticked);
    }

    int m_priceChoice = 0;  ///< bound to the "取价" list
};

}  // namespace tt::trading
