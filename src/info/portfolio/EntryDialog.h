#pragma once

// "输入数据": adds, changes or copies one journal entry.

#include "charts/analysis/api/StockCodeEdit.h"
#include "frameworkapi/controls/Dialog.h"
#include "info/portfolio/Holdings.h"

namespace tt::portfolio {

/// What the dialog is for.
enum class EntryMode { Add, Change };

/// Why the book refuses an entry, or nothing: an entry has what it books (a security's code, its shares and a trade's
/// price, or an amount), and a sale or a transfer out takes no more than the account holds of the security at its
/// date. `replacing` is the journal's entry that a change replaces.
std::optional<std::string> EntryRefusal(const BookData& book, const INVEST_DETAIL& entry,
                                        std::optional<std::size_t> replacing, PriceSource& prices);

/// The entry dialog over a copy of the entry; `Entry()` holds the result after "确认", which refuses what
/// `EntryRefusal` refuses.
class CDialog_Detail : public CVQDialog {
public:
    /// `prices` finds the security's name, market, price and type while the code is typed; `replacing` is the
    /// journal's entry that a change replaces.
    CDialog_Detail(const BookData& book, const FeeTable& defaultFees, INVEST_DETAIL entry, EntryMode mode,
                   PriceSource& prices, std::optional<std::size_t> replacing = std::nullopt);

    const INVEST_DETAIL& Entry() const { return m_entry; }
    /// The entry as the fields stand, with its amount.
    INVEST_DETAIL ComposeEntry() const;
    /// The amount text under the fields, "-10041.00(元)".
    std::string AmountText() const;

    // The fields, for what drives the dialog.
    int subject = 0;
    std::string priceText, quantityText, cashText, code, remark;
    std::int32_t date = 0;
    int account = 0;     ///< index into the book's accounts
    int holderCode = 0;  ///< index into the account's shareholder codes
    float commission = 0, stampTax = 0, transferFee = 0, otherFee = 0, minimumCommission = 0;
    /// Takes the security of the code: its name, market and price, and the fees of its category.
    void LookUpCode();

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;
    /// The code box's choice of a security.
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    /// Enter walks through the fields as Tab does, taking the code as it leaves the code box.
    void OnEnter() override;
    bool PreTranslateMessage(MSG& message) override;

private:
    /// The code box that suggests securities as the code is typed; a plain edit without the chart module.
    void CreateCodeEdit();
    /// Takes the code as the box stands, with the market of a chosen security.
    void TakeCode();
    void Describe(Form& form);
    std::vector<const INVEST_HOLDERCODE*> CodesOfAccount() const;
    void FillHolderCodes();
    void LookUpCodeKeepingFees();
    /// Up goes back from the shares to the code, from the price to the shares and from the remark to the price, with
    /// the start of that field selected; false where it goes nowhere.
    bool StepUp();
    /// The account's shareholder code of the security's market, unless the chosen one is.
    void PickHolderCodeOfMarket();
    bool WithSecurity() const { return kSubjectTable[subject].withSecurity; }
    /// The entry is the amount typed, as a dividend or a tax on one is: no quantity and no price.
    bool TypedAmount() const { return kSubjectTable[subject].cash; }

    const BookData& m_book;
    const FeeTable& m_defaultFees;
    PriceSource& m_prices;
    INVEST_DETAIL m_entry;
    EntryMode m_mode;
    std::optional<std::size_t> m_replacing;
    std::string m_name, m_priceNow, m_market;
    bool m_unlocked = false;  ///< "我想修改数据" for an entry whose fees are amounts
    CComboBox* m_codeBox = nullptr;
    CEdit* m_quantityEdit = nullptr;
    CEdit* m_priceEdit = nullptr;
    CEdit* m_remarkEdit = nullptr;
    OwnedWnd<CWnd> m_codeWindow;
    charts::StockCodeEdit* m_suggesting = nullptr;
};

}  // namespace tt::portfolio
