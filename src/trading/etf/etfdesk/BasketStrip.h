#pragma once

#include "trading/etf/etfdesk/GlobalData.h"
#include "trading/etf/etfdesk/Module.h"
#include "trading/tickets/common/api/WndBase.h"

namespace tt::trading::etfdesk {

/// The strip under the components: how the basket is priced on each side, what it comes to, and the four basket
/// actions.
class CVQWnd_ETFTrade : public CVQWnd_Base, public COGlobalData {
public:
    explicit CVQWnd_ETFTrade(const DeskServices& desk) : m_desk(desk) {}

    /// The summary lines as they stand, for tests.
    std::vector<std::string> SummaryTexts() const;
    VQCtrlGroup_Item& Button(int index) const { return *m_buttons[index]; }

private:
    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDestroy() override;
    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override;

    void OnETFChanged(int index, const VQStockCode_Packet& etf) override;
    void OnBasketSummary(const BasketSummary& summary) override;

    /// A figure of the middle: its least width, how far below the strip's first row it stands, and the items
    /// beside it in its row.
    struct CentreItem {
        VQCtrlGroup_Item* item;
        int width, below;
        const VQCtrlGroup_Item *before, *after;
    };

    void PlaceSides(const CRect& area);
    void PlaceEstimates(const CRect& area);
    void PlaceCentre(const CRect& area);
    std::array<CentreItem, 3> CentreItems() const;
    void ChoiceChanged(ChoiceKind kind);

    DeskServices m_desk;
    int m_buyChoice = 0, m_sellChoice = 0, m_buyFloat = 7, m_sellFloat = 7;
    VQCtrlGroup_Item *m_buyLabel = nullptr, *m_sellLabel = nullptr;
    VQCtrlGroup_Item *m_buyCount = nullptr, *m_buyAmount = nullptr, *m_sellCount = nullptr, *m_sellAmount = nullptr;
    std::array<VQCtrlGroup_Item*, 4> m_lists{};    ///< buy price, sell price, buy float, sell float
    std::array<VQCtrlGroup_Item*, 4> m_buttons{};  ///< buy, sell, create, redeem
    VQCtrlGroup_Item *m_price = nullptr, *m_iopv = nullptr, *m_dopv = nullptr;
    VQCtrlGroup_Item *m_buyCost = nullptr, *m_sellValue = nullptr, *m_bid = nullptr, *m_ask = nullptr;
    VQCtrlGroup_Item *m_premium = nullptr, *m_discount = nullptr;
    bool m_bestPricesShown = true;  ///< false where the strip is too narrow for the ETF's best prices as well
};

}  // namespace tt::trading::etfdesk
