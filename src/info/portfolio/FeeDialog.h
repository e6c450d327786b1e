#pragma once

// "设置费率": edits a fee table, market by market and category by category.

#include "frameworkapi/controls/Dialog.h"
#include "info/portfolio/Book.h"

namespace tt::portfolio {

class CDialog_SetFee : public CVQDialog {
public:
    /// `account` empty for the table of accounts without their own.
    CDialog_SetFee(const FeeTable& table, const MarketSlots& markets, std::string_view account);

    /// The table with what was typed, after "确定".
    const FeeTable& Table() const { return m_table; }

    /// Shows another market or category; what was typed for the one before is kept.
    void Choose(int market, int category);

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    void Store();
    void Load();

    FeeTable m_table;
    std::vector<int> m_slots;  ///< the present markets, as the exchange combo lists them
    std::vector<std::string> m_marketNames;
    int m_market = 0;    ///< index into m_slots
    int m_category = 0;  ///< index into the categories
    int m_shownMarket = 0, m_shownCategory = 0;
    float m_commission = 0, m_stampTax = 0, m_transferFee = 0, m_otherFee = 0, m_minimum = 0;
};

}  // namespace tt::portfolio
