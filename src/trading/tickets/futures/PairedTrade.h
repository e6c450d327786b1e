#pragma once

#include "trading/core/api/FuturesOrders.h"
#include "trading/tickets/common/api/CodeBox.h"
#include "trading/tickets/futures/OrderWindow.h"

#include <span>

namespace tt::trading::futures {

/// Two orders at once: a buy on one contract and a sell on another, typically two months of one index or two
/// indexes, priced by the single ticket's modes, with the spread between them.
class CVQWnd_PairedTrade : public FuturesOrderWindow, private CVQZRTCtrlGroup_Observer {
public:
    CVQWnd_PairedTrade(TicketAccount& account, bool& noConfirm);
    ~CVQWnd_PairedTrade() override;

    /// Loads a contract into the leg that the user last worked on.
    void SetStockCode(const SecurityKey& security);
    void FocusCode() { m_group.SetFocusItem(m_legs[0].codeItem); }

private:
    /// One order of the pair: the first buys, the second sells.
    struct Leg {
        char side = SIDE_BUY;
        CodeBox code;
        stock_hq quote;
        int quoteRequest = -1;
        int direction = 0;  ///< 0 opens, 1 closes
        double price = 0;   ///< as typed
        double quantity = 0;
        double sendPrice = 0;
        /// Nothing while the broker has not yet answered for the leg's contract.
        std::optional<int> available;
        /// Priced by its own field, while a follow mode may price the other leg.
        bool fixed = true;
        VQCtrlGroup_Item *codeItem = nullptr, *menuItem = nullptr, *directionItem = nullptr, *availableItem = nullptr,
                         *quantityItem = nullptr, *priceItem = nullptr, *modeLabel = nullptr, *bidItem = nullptr,
                         *slashItem = nullptr, *askItem = nullptr, *button = nullptr, *nameItem = nullptr;

        char OpenClose() const { return direction == 0 ? OFFSET_OPEN : OFFSET_CLOSE; }
        std::string Action() const { return ActionText(side, OpenClose()); }
        /// A leg priced by its own field goes as a limit order, whatever the mode of the other.
        char PriceType(char panelType) const { return fixed ? PRICE_TYPE_LIMIT : panelType; }
        int SentTicks(char panelType) const
        {
            return PriceType(panelType) == PRICE_TYPE_MARKET ? 0 : FutPriceToTicks(sendPrice);
        }
    };

    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& area) override;
    void OnDestroy() override;
    void OnTimer(UINT id) override;
    void OnAccountsShown() override { AskAvailable(); }
    void AskAgain() override { AskAvailable(); }
    void OnFuturesAnswer(WPARAM wParam, LPARAM lParam) override;
    bool OnKey(UINT key) override;
    void OnQuotesPushed() override { RefreshQuotes(); }
    void OnSetFocusItem(VQCtrlGroup_Item& item) override;
    void OnItemValueChanged(VQCtrlGroup_Item& item) override;

    /// Runs a command of the panel; afterwards both legs' availability is asked again.
    std::function<void()> Command(std::function<void()> action);
    void LoadLeg(Leg& leg);
    void RefreshQuotes();
    void ChooseMode(FuturesPriceMode mode);
    void Reprice();
    void ShowPricesOnTick();
    void ShowLegFields();
    void ShowPrices();
    void PlaceQuoteLine(Leg& leg);
    void PickPrice(Leg& leg, double price);
    void Swap();
    void ChooseContract(Leg& leg);
    void CycleContract(Leg& leg, bool forward);
    void OnLockChanged() override;
    void AskAvailable(Leg& leg);
    void AskAvailableAnew(Leg& leg);
    void AskAvailable();
    void ShowAvailable(Leg& leg);

    bool Validate(Leg& leg);
    FuturesOrderParam OrderOf(const Leg& leg, std::string_view group) const;
    /// Before a send: reads what the user typed, loads again a leg whose code was edited, and takes the followed
    /// prices as they are now, not at the last tick of the timer; false without an account.
    bool TakeInput(std::span<Leg> legs);
    void SendLeg(Leg& leg);
    void SendPair();
    void TrackPairResults();

    Leg* LegOf(const VQCtrlGroup_Item* item);

    Leg m_legs[2] = {{.side = SIDE_BUY}, {.side = SIDE_SELL}};
    Leg* m_activeLeg = &m_legs[0];
    OrderReportTracker m_pair;

    VQCtrlGroup_Item *m_bothButton = nullptr, *m_spreadItem = nullptr;
};

}  // namespace tt::trading::futures
