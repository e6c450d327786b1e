#pragma once

// The pages of the panel's panes: the tickets' own lists with what the panel adds to them (a log line for each query,
// Enter and Ctrl+C on the cancel pages, the sums of the fills, columns in the panel's order), and the option cancel
// that leaves out orders whose cancel today's deals already report.

#include "trading/tickets/common/api/StockLists.h"
#include "trading/tickets/dual/Fills.h"
#include "trading/tickets/option/api/OptionPages.h"

namespace tt::trading::dual {

class VQWnd_ZazorovEravi;

/// Writes a line of the panel to the log.
void LogPanelLine(std::uint32_t level, std::string_view text);
/// The log's line for a query of the panel's lists; empty for one that is not logged.
std::string_view QueryLogLine(unsigned function);

/// A list of the panel whose queries leave a line in the log, when there is an account to ask.
template <class Page>
class LoggedQueries : public Page {
public:
    using Page::Page;

protected:
    void Request() override
    {
        if (this->m_account.Current())
            if (const std::string_view line = QueryLogLine(Page::RowType::kQuery.function); !line.empty())
                LogPanelLine(1, line);
        Page::Request();
    }
};

/// A cancel page of the panel: Enter and Ctrl+C cancel the order under the cursor while the page has the keys; from
/// anywhere else the panel's Ctrl+C and '/' ask for all.
template <class Page>
class CancelKeys : public LoggedQueries<Page> {
public:
    explicit CancelKeys(TicketAccount& account) : LoggedQueries<Page>(account)
    {
        this->SetCaptions({.one = "撤  单(C)", .all = "全部撤单(Ctrl+C,/)", .reprice = {}});
    }

private:
    void ReportNothingToCancel() override { VQMessageBox(this, "没有可撤单！", "撤单失败"); }

    bool PreTranslateMessage(MSG& message) override
    {
        const auto key = static_cast<UINT>(message.wParam);
        if (message.message != WM_KEYDOWN || !(key == VK_RETURN || (key == 'C' && IsCtrlDown())))
            return LoggedQueries<Page>::PreTranslateMessage(message);
        this->CancelSelected();
        if (this->GetSafeHwnd())
            this->SetFocus();
        return true;
    }
};

using CVQList_StockKCD = CancelKeys<CVQList_KCD>;

/// A fills page's switch between the deals and their sums, which the panel's F4 turns too.
class SummarySwitch {
public:
    virtual void ToggleSummary() = 0;

protected:
    ~SummarySwitch() = default;
};

/// A fills page with "汇总(F4)" in its title band; a double click or Enter loads the deal's security into both tickets.
template <class Page>
class SummedFills : public Page, public SummarySwitch {
public:
    using Deal = typename Page::RowType;

    explicit SummedFills(TicketAccount& account) : Page(account) { LoadOnActivate(); }
    SummedFills(TicketAccount& account, std::initializer_list<typename Page::PickedColumn> columns)
        : Page(account, columns)
    {
        LoadOnActivate();
    }

    void ToggleSummary() override
    {
        m_summary = !m_summary;
        m_switch->SetText(m_summary ? "明细(F4)" : "汇总(F4)");
        this->Reload();
        this->Invalidate();
    }

private:
    void LoadOnActivate()
    {
        this->onActivate = [this](int line) {
            if (const Deal* deal = this->template GetItemData<Deal>(line))
                this->m_account.onPickSecurity({.market = {}, .code = deal->szCode.view()});
        };
    }

    int OnCreate() override
    {
        m_switch = &AddBarButton(this->m_group, "汇总(F4)", 0x969696, [this] { ToggleSummary(); });
        return Page::OnCreate();
    }

    void Arrange(std::vector<Deal>& deals) override
    {
        if (m_summary)
            deals = BuildFillsSummary<Deal>(deals);
    }

    /// A new deal moves the cursor to the last line; a reload of as many lines leaves it where it was.
    void Reload() override
    {
        const int before = this->GetRecordCount();
        Page::Reload();
        if (this->GetRecordCount() != before && this->GetRecordCount() > 0)
            this->SetCursorLine(this->GetRecordCount() - 1, false);
    }

    void LayOutBands(CDC& dc, CRect& area) override
    {
        const CRect band = area;
        Page::LayOutBands(dc, area);
        m_switch->Place({band.right - 110, band.top + 1, band.right - 50, band.top + 19});
    }

    bool m_summary = false;
    VQCtrlGroup_Item* m_switch = nullptr;
};

/// The day's deals of a stock or credit account.
class CVQList_StockMade : public SummedFills<LoggedQueries<CVQList_Made>> {
public:
    explicit CVQList_StockMade(TicketAccount& account);
};

using CVQList_OptionMade = SummedFills<LoggedQueries<option::OptionFillList>>;
using CVQList_OptionOrder = LoggedQueries<option::OptionOrderList>;
using CVQList_OptionHold = LoggedQueries<option::OptionPositionList>;

/// The day's orders of a stock or credit account, a cancelled one "撤-" and a refused one "废单-" before its kind.
class CVQList_StockOrder : public LoggedQueries<CVQList_Order> {
public:
    explicit CVQList_StockOrder(TicketAccount& account);
};

/// The positions of a stock or credit account at live prices, with the profit over the cost; a double click or Enter
/// loads a position's security into the panel's tickets.
class CVQList_StockHold : public LoggedQueries<CVQList_HoldStock> {
public:
    CVQList_StockHold(TicketAccount& account, VQWnd_ZazorovEravi& desk);
};

/// The contract numbers of today's option orders whose cancel the broker reported, each with its codes.
class CancelledOptionOrders {
public:
    explicit CancelledOptionOrders(std::span<const tagAns_Fun1342> deals);
    bool Contains(const tagAns_Fun1340& order) const;

private:
    std::unordered_multimap<std::string, std::string> m_byContract, m_byDeclaration;
};

/// The option accounts' working orders, with "撤单不确认" of their own.
class CVQList_OptionKCD : public CancelKeys<option::OptionCancelList> {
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
