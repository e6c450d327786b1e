#pragma once

// The page of working orders that every ticket has: one order is cancelled after its question, or all of them in one
// request after theirs. The tickets differ in their rows, their question and when they skip it.

#include "base/Format.h"
#include "frameworkapi/ui/Desktop.h"
#include "trading/core/api/AcctInfo.h"
#include "trading/core/api/OrderParams.h"
#include "trading/core/api/QuoteHelpers.h"
#include "trading/tickets/common/api/QueryList.h"

namespace tt::trading {

/// What a cancel page asks before it cancels.
struct CancelQuestion {
    std::string text;
    std::string_view caption;
};

/// The captions of a cancel page's two buttons.
struct CancelCaptions {
    std::string_view one = "撤  单";
    std::string_view all = "全部撤单";
    std::string_view reprice = "改价下单";  ///< empty where the page has no such button
};

/// `List` is the query list of the working orders, with whatever the ticket adds to it; `function` the cancel request
/// of its account type. A row needs a contract number and a cancel made by `MakeCancel`.
template <class List>
class CancelPage : public List, public CancellingPage {
public:
    using Row = typename List::RowType;

    /// Always asked: a setting that skips the question covers single cancels only, unless a ticket says otherwise.
    void CancelAll() override
    {
        // Copied first: the list can refresh while the question is open.
        const auto orders = this->template Rows<Row>();
        if (!HasOrders())
            return;
        Cancel(orders, SkipsQuestion(true)
                           ? std::optional<CancelQuestion>()
                           : CancelQuestion{Format("共%d笔可撤单委托，是否全部撤单？", orders.size()), "撤单确认"});
    }

    void AskOrders() override { this->Request(); }
    /// Before the page is created: a window that cancels by keys names them on its buttons.
    void SetCaptions(const CancelCaptions& captions) { m_captions = captions; }

protected:
    template <class... ListArguments>
    explicit CancelPage(unsigned function, ListArguments&&... arguments)
        : List(std::forward<ListArguments>(arguments)...), m_function(function)
    {
    }

    /// The order under the cursor.
    void CancelSelected()
    {
        const Row* selected = HasOrders() ? this->template GetSelectedData<Row>() : nullptr;
        if (!selected)
            return;
        const Row order = *selected;
        Cancel({order}, SkipsQuestion(false) ? std::optional<CancelQuestion>() : QuestionFor(order));
    }

    /// The orders are copies, and the link is the one of the account that the user was asked about.
    void Cancel(const std::vector<Row>& orders, const std::optional<CancelQuestion>& question)
    {
        const int link = this->m_account.Link();
        if (question && VQMessageBox(this, question->text, question->caption, MB_OKCANCEL | MB_ICONQUESTION) != IDOK)
            return;
        std::vector<TRADEPARAM> cancels;
        for (const Row& order : StillWorking(orders))
            cancels.emplace_back(MakeCancel(order));
        if (cancels.empty())
            return;
        this->m_account.Send(link, m_function, cancels, *this);
        if (this->GetSafeHwnd())
            this->SetFocus();
    }

    /// The orders of a cancel that are still to be cancelled; a ticket leaves out those whose cancel the broker
    /// already reported.
    virtual std::vector<Row> StillWorking(std::vector<Row> orders) { return orders; }
    /// Whether a setting of the ticket sends cancels without a question.
    virtual bool SkipsQuestion(bool /*all*/) const { return false; }
    virtual CancelQuestion QuestionFor(const Row& order) const
    {
        return {Format("委托编号：%s\n委托品种：%s\n委托类别：%s\n价格：%0.3f\n委托数量：%d\n", order.szContractNo,
                       order.szCode, DirectionOf(order) == SIDE_BUY ? "买入" : "卖出", PriceFromInt(order.nOrderPrice),
                       order.nOrderQty),
                "确认撤单"};
    }
    virtual void ReportNothingToCancel() { VQMessageBox(this, "没有可撤单的可撤单！", "撤单失败", MB_ICONINFORMATION); }
    /// The broker's answer to a cancel: a refusal is told whatever page is open.
    virtual void OnCancelAnswer(const TRADEANSINFO& answer)
    {
        if (!Succeeded(answer.head))
            ShowSystemMessageInfo(answer.head.szMessage, "撤单失败");
    }

    CancelCaptions m_captions;

    /// A double click on an order cancels it, unless the page does otherwise.
    virtual void OnOrderDoubleClicked() { CancelSelected(); }
    /// Enter on the page does what its "撤  单" button does, so that an order is cancelled without the mouse.
    virtual void OnOrderEntered() { CancelSelected(); }

    void OnLButtonDblClkOnListRecord(int /*line*/) override { OnOrderEntered(); }

    void OnLButtonDblClk(UINT flags, CPoint point) override
    {
        if (this->GetRecordFromPoint(point) >= 0)
            OnOrderDoubleClicked();
        else
            List::OnLButtonDblClk(flags, point);
    }

    void OnTradeNotify(WPARAM wParam, LPARAM lParam) override
    {
        if (wParam == m_function)
            OnCancelAnswer(OrderAnswer(lParam));
        // A refresh replaces the rows: the cursor and the ticks stay on their orders, so that a cancel hits the
        // orders that the user chose and never a neighbour.
        const Row* selected = this->template GetSelectedData<Row>();
        const auto contract = selected ? selected->szContractNo : decltype(selected->szContractNo)();
        const std::vector<Row> ticked = this->template Rows<Row>(this->GetCheckedRecords());
        List::OnTradeNotify(wParam, lParam);
        if (!this->GetSafeHwnd())
            return;
        for (const Row& order : ticked)
            this->SetCheck(RecordOf(order.szContractNo), true);
        if (!contract.empty()) {
            const int record = RecordOf(contract);
            this->SetCursorLine(record < 0 ? -1 : this->GetListRecord(record), false);
        }
    }

    /// Clears the ticks of orders that are being sent, found by their contracts: the list may have refreshed since
    /// they were read.
    void Untick(const std::vector<Row>& orders)
    {
        for (const Row& order : orders)
            this->SetCheck(RecordOf(order.szContractNo), false);
    }

private:
    static char DirectionOf(const Row& order)
    {
        if constexpr (requires { order.cDirection; })
            return order.cDirection;
        else
            return order.cBsType;
    }

    /// The record of the order with this contract number; -1 when it has gone.
    int RecordOf(const decltype(Row::szContractNo)& contract) const
    {
        const auto orders = this->template Rows<Row>();
        const auto found = std::ranges::find(orders, contract, &Row::szContractNo);
        return found == orders.end() ? -1 : static_cast<int>(found - orders.begin());
    }

    bool HasOrders()
    {
        if (this->GetRecordCount() == 0)
            ReportNothingToCancel();
        return this->GetRecordCount() > 0;
    }

    unsigned m_function;
};

}  // namespace tt::trading
