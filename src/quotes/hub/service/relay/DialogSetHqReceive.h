#pragma once

#include "quotes/hub/service/relay/ConnectionDialog.h"
#include "quotes/hub/service/relay/ReceiveList.h"

namespace tt::quotes {

/// The settings of one receive connection: how it logs in, where, as whom, when it runs, how it recovers and which
/// markets it takes. It edits a copy, which the caller takes back after OK.
class CDialog_SetHqReceive : public ConnectionDialog {
public:
    /// A market that a connection can take, by its bit in the mask.
    struct MarketChoice {
        int bit;
        std::string_view title;
    };
    static const std::vector<MarketChoice>& MarketChoices();

    CDialog_SetHqReceive();

    /// A connection to add, with its defaults.
    void SetNewRecord(const StoredConnection& connection);
    /// A connection to change.
    void SetEditRecord(const StoredConnection& connection);

    /// What the dialog ends with.
    const StoredConnection& Edited() const { return m_edited; }
    /// What the user types as the password; empty keeps the stored one.
    std::string typedPassword;
    /// Whether the connection takes quotes; one that passes them on further up is an upload connection.
    bool receives = true;

protected:
    void OnInitDialog(Form& form) override;
    bool TakeValues(std::string& reason) override;

private:
    void Edit(const StoredConnection& connection, bool isNew);

    StoredConnection m_edited;
    bool m_new = true;
    std::vector<int> m_markets;  ///< a check for each choice
};

}  // namespace tt::quotes
