#pragma once

#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/Observer.h"

#include <atomic>

namespace tt {
class VQCtrlGroup_Item;
}

namespace tt::trading {

/// The logged-in accounts of one type, and which of them is current. Its observers get the account notices.
/// For the window thread; what it hands out is valid until an account comes or goes.
class TT_API IUserInfo : public Observer {
public:
    explicit IUserInfo(int type) : m_type(type) {}

    /// The accounts, in the order in which they came.
    std::span<const ACCTINFO> GetAcctInfo() const { return m_accounts; }
    /// Null for an index outside the list.
    const ACCTINFO* GetAcctInfoByIndex(int index) const;
    /// Null when the link has no account here.
    const ACCTINFO* GetAcctInfoByLink(int link) const;
    /// Null when there is none: also after the current account has logged out, until another is chosen.
    const ACCTINFO* GetCurAcctInfo() const;
    /// The current account's link, or -1. Any thread may ask.
    int GetCurLink() const { return m_curLink; }
    /// The current account's shareholder entry of a trade market kind and a market, or null.
    const tagFun_Block_Ext* GetAcctInfoByAcctAndMarketType(int kind, int market) const;

    /// Makes an account current, without a notice. Null, and no change, for an index outside the list.
    const ACCTINFO* SetCurAcct(int index);
    /// Lists the account numbers in a combo box, with the holders' names if wanted, and returns the index of the
    /// current account; -1 when there is none. If that account has gone, the one in its place becomes current.
    int SetAcctShow(VQCtrlGroup_Item* item, bool append = false, bool withName = false);
    /// The same without the names.
    int SetAcctInfo(VQCtrlGroup_Item* item, bool append = false) { return SetAcctShow(item, append); }

    /// Builds the account of a link from its rows and adds it. False when the rows give none of this type.
    bool AddUserInfo(const ACCTLINKINFO& link, std::span<const tagAns_Fun1002_0> accountRows,
                     std::span<const tagAns_Fun1020_Ext> holderRows);
    /// False when the link had no account here.
    bool DelUserInfo(const ACCTLINKINFO& link);
    /// Moves the account of a link that has gone to the new link of its next login, from that link's rows: it keeps
    /// its place, its key and whether it is current. False when the rows give no account of this type.
    bool Relink(int gone, const ACCTLINKINFO& link, std::span<const tagAns_Fun1002_0> accountRows,
                std::span<const tagAns_Fun1020_Ext> holderRows);
    /// Sends an account notice to the observers.
    void NotifyClient(ACCTNOTIFYINFO notice) const;

    /// Opens a link for an account of this type, with the saved settings if there are any. Gives the link, or -1.
    int Login() const;

private:
    const int m_type;
    std::vector<ACCTINFO> m_accounts;
    int m_nextKey = 0;
    int m_curKey = 0;
    int m_curIndex = 0;
    std::atomic<int> m_curLink = -1;
};

}  // namespace tt::trading
