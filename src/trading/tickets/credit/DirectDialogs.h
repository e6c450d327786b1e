#pragma once

// Settling a margin account's debts without a trade.

#include "frameworkapi/controls/Dialog.h"
#include "trading/tickets/common/api/CodeBox.h"
#include "trading/tickets/common/api/TicketAccount.h"

namespace tt::trading::credit {

/// The sub of FUN_CREDIT_DEBT_BY_SECURITY that asks for the debts of one security.
inline constexpr int kDebtOfOneSecurity = 1;

/// A dialog that sends one order and stays open until the broker has taken it.
class DirectDialog : public CVQDialog {
protected:
    DirectDialog(TicketAccount& account, std::string_view operation);

    virtual void OnQueryAnswer(unsigned function) = 0;
    void Complain(std::string_view text) const;
    void ConfirmAndSend(std::string_view details, unsigned function, const TRADEPARAM& order);

    TicketAccount& m_account;

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::string m_operation;
    int m_link;
    bool m_awaitingAnswer = false;
};

/// Repays financing with cash.
class CVQDialog_ZJHK : public DirectDialog {
public:
    explicit CVQDialog_ZJHK(TicketAccount& account);

private:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    void OnQueryAnswer(unsigned function) override;
    void AskAmounts();

    std::vector<tagFun_Block_Ext> m_holders;
    int m_holder = 0;
    int m_currency = 0;
    std::string m_repayable, m_due, m_amount;
};

/// Returns borrowed securities from the holdings.
class CVQDialog_ZJHQ : public DirectDialog {
public:
    CVQDialog_ZJHQ(TicketAccount& account, const SecurityKey& security);

private:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    void OnQueryAnswer(unsigned function) override;
    bool PreTranslateMessage(MSG& message) override;
    bool OnVQProcessor(UINT command, CommandValue argument) override;
    void LookUpCode();

    CodeBox m_code;
    SecurityKey m_security;
    std::string m_name, m_owed, m_returnable, m_quantity;
    CEdit* m_quantityEdit = nullptr;
};

}  // namespace tt::trading::credit
