#pragma once

// "投资明细": the book's journal, a line for each entry of the chosen accounts and period.

#include "frameworkapi/controls/SelectList.h"
#include "info/portfolio/Holdings.h"

namespace tt::portfolio {

class CVQKrvInvestView;

/// A line of the journal list.
struct JournalLine {
    std::size_t entry = 0;  ///< index into the journal
    std::int32_t date = 0;
    std::string subject, code, name, holderCode;
    bool withSecurity = false;  ///< the subject names a security and a shareholder code
    bool cashOnly = false;      ///< the subject moves money only: no price, no quantity
    std::int32_t quantity = 0;
    std::int32_t price = 0;  ///< ten-thousandths of a yuan
    double amount = 0, balance = 0;
    std::int32_t shares = 0;  ///< of the security, after the entry
    double costPrice = 0;
    double commission = 0, stampTax = 0, transferFee = 0, otherFee = 0;
};

/// The line that an entry shows, with what stood after it.
JournalLine LineOf(const BookData& book, const DetailRow& row);

/// "投资明细": the journal.
class CVQList_InvestDetail : public CVQSelectList {
public:
    explicit CVQList_InvestDetail(CVQKrvInvestView& view) : m_view(view) {}
    int OnCreate() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

protected:
    void OnLButtonDblClkOnListRecord(int line) override;
    void OnContextMenu(CPoint screenPoint) override;

private:
    CVQKrvInvestView& m_view;
};

}  // namespace tt::portfolio
