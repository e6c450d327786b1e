#pragma once

// The ETFs that the current stock account can create and redeem, the one chosen, and its definition.

#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/ui/Guid.h"
#include "quotes/hub/api/EtfList.h"
#include "trading/core/api/DeskQuotes.h"
#include "trading/core/api/Observer.h"
#include "trading/core/api/UserInfoMgr.h"

#include <optional>

namespace tt::trading::fundarbitrage {

/// WM_TRADE_NOTIFY wParam after every change of the list.
inline constexpr WPARAM NOTICE_ETF_LIST_LOADED = 60000;

class FundArbitrageEtfs : public Observer {
public:
    /// The ETFs of the stock accounts of `accounts`, whose quotes are pushed through `quotes`.
    FundArbitrageEtfs(CUserInfoMgr& accounts, DeskQuotes& quotes);

    /// Asks "FundBaskets" for the current stock account's ETFs; true when it had some.
    bool RequestFundList();
    void SetFundList(std::vector<VQStockCode_Packet> rows);
    const std::vector<VQStockCode_Packet>& GetFundList() const { return m_rows; }
    /// The chosen ETF, or null.
    const VQStockCode_Packet* GetCurETF() const;
    int CurrentIndex() const { return m_current; }
    /// Chooses the first ETF of a code; its index, or -1 when the list lacks it.
    int SelectETF(std::string_view code);
    /// The definition of the chosen ETF; nothing when "FundBaskets" has none, or while it fetches it from the server.
    /// Without `showMessages` its refusals and failures are not told.
    const quotes::VQETFCreationRedemptionList* LoadCurDefinition(bool showMessages = true);
    /// Subscribes the listed codes to live quotes, again.
    bool Resubscribe();
    /// The user's session ended: the list, the choice, the definition and the quotes go, for the next user's own.
    void Forget();

private:
    bool SubscribeCodes(std::span<const VQStockCode_Packet> rows);

    CUserInfoMgr& m_accounts;
    std::vector<VQStockCode_Packet> m_rows;
    int m_current = 0;
    std::optional<quotes::VQETFCreationRedemptionList> m_definition;
    std::vector<SecurityKey> m_subscribed;
    GUID m_subscriber;
    DeskQuotes& m_quotes;
};

}  // namespace tt::trading::fundarbitrage
