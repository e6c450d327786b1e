#pragma once

// The pages of the panel's panes that differ from the tickets' own: the cancel pages take Enter and Ctrl+C, and the
// option cancel leaves out orders whose cancel today's deals already report.

#include "trading/tickets/common/api/StockLists.h"
#include "trading/tickets/option/api/OptionPages.h"

namespace tt::trading::dual {

/// A cancel page of the panel: Enter and Ctrl+C cancel the order under the cursor while the page has the keys; from
/// anywhere else the panel's Ctrl+C and '/' ask for all.
template <class Page>
class CancelKeys : public Page {
public:
    explicit CancelKeys(TicketAccount& account) : Page(account)
    {
        this->SetCaptions({.one = "撤  单(C)", .all = "全部撤单(Ctrl+C,/)", .reprice = {}});
    }

private:
    bool PreTranslateMessage(MSG& message) override
    {
        const auto key = static_cast<UINT>(message.wParam);
        if (message.message != WM_KEYDOWN || !(key == VK_RETURN || (key == 'C' && IsCtrlDown())))
            return Page::PreTranslateMessage(message);
        this->CancelSelected();
        if (this->GetSafeHwnd())
            this->SetFocus();
        return true;
    }
};

using CVQList_StockKCD = CancelKeys<CVQList_KCD>;

/// The contract numbers of today's option orders whose cancel the broker reported, each with its codes.
class CancelledOptionOrders {
public:
    explicit CancelledOptionOrders(std::span<const tagAns_Fun1342> deals);
    bool Contains(const tagAns_Fun1340& order) const;

private:
    std::unordered_multimap<std::string, std::string> m_byContract, m_byDeclaration;
};

/// The option accounts' working orders, with "撤单不确认" of their own.
class CVQList_OptionKCD : public CancelKeys<option::CVQList_KCD> {
public:
    explicit CVQList_OptionKCD(TicketAccount& account);

private:
    int OnCreate() override;
    void LayOutBands(CDC& dc, CRect& area) override;
    bool SkipsQuestion(bool) const override { return m_noConfirm; }
    std::vector<tagAns_Fun1340> StillWorking(std::vector<tagAns_Fun1340> orders) override;

    bool m_noConfirm = false;
    VQCtrlGroup_Item* m_noConfirmItem = nullptr;
};

}  // namespace tt::trading::dual
