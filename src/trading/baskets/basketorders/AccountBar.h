#pragma once

// The bar over the trade window: the basket and the account that the view trades, and a further view.

#include "trading/baskets/basketorders/Module.h"
#include "trading/baskets/basketstore/api/Baskets.h"
#include "trading/tickets/common/api/WndBase.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tt::trading::basketorders {

/// The bar over the trade window: the basket and the account that the view trades, and a further view.
class CVQWnd_AccountMgr : public CVQWnd_Base {
public:
    static constexpr int kHeight = 28;

    explicit CVQWnd_AccountMgr(const DeskServices& desk) : m_desk(desk) {}

    /// The stock accounts, then the credit accounts, of the registry. The account that this view chose becomes the
    /// current one again, for each view trades its own; before any choice the view takes the current one as its own.
    void ReloadAccounts();

    /// The user's and the system's baskets, the shown one chosen.
    void ReloadBaskets();

    /// Makes the account that this view chose the registry's current one again, where another view chose another
    /// since: the views share the registry. Nothing before the view has shown its accounts.
    void TakeOwnAccount();

    /// Chooses the line of a basket that was chosen elsewhere; tells no one.
    void ShowBasket(std::int64_t id);

    /// The type of the chosen account; stock without one.
    int AccountType() const;

    /// Told when the user chose another account, or another basket.
    std::function<void()> onAccountChosen;
    std::function<void(const baskets::VQCOMBHEAD&)> onBasketChosen;

private:
    struct AccountLine {
        int type;
        int index;  ///< among the registry's accounts of the type
    };
    struct AccountKey {
        int type = 0;
        std::string number;
    };

    void CreateCtrl() override;
    void ResetCtrlPos(const CRect& client) override;
    void OnDraw(CDC& dc) override;
    void OnCtrlGroupCommand(UINT id) override;
    void ChooseAccount();
    void ChooseBasket();
    void ShowAccountType();

    static constexpr UINT kAnalysisButton = 0x1604, kNewViewButton = 0x1611;
    DeskServices m_desk;
    VQCtrlGroup_Item *m_caption = nullptr, *m_basketItem = nullptr, *m_analysis = nullptr, *m_newView = nullptr,
                     *m_accountCaption = nullptr, *m_accountItem = nullptr;
    int m_accountLine = 0;
    std::vector<AccountLine> m_accountLines;
    std::optional<AccountKey> m_chosen;  ///< this view's own: the first shown, or the user's choice
    int m_basketLine = -1;
    std::int64_t m_shownBasket = 0;
    std::vector<baskets::VQCOMBHEAD> m_baskets;
};

}  // namespace tt::trading::basketorders
