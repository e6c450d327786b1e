#pragma once

#include "base/Calendar.h"
#include "base/Clock.h"
#include "trading/tickets/common/api/QueryList.h"

namespace tt::trading {

/// A page of the deals of a range of days, a month back from today at first; the button asks for the range that the
/// two date fields hold. `Range` is the query's parameters, with its first and last day.
template <class Row, class Range>
class HistoryList : public QueryList<Row> {
protected:
    using Base = QueryList<Row>;

    HistoryList(TicketAccount& account, const typename Base::Columns& columns, std::string_view title,
                std::string_view button)
        : Base(account, columns, title), m_button(button)
    {
        m_range.nBeginDate = AddMonths(Clock::Today(), -1);
        m_range.nEndDate = Clock::Today();
    }

    int OnCreate() override
    {
        const int created = Base::OnCreate();
        this->m_refresh->Show(false);
        m_from = &this->m_group.AddDate(&m_range.nBeginDate);
        m_to = &this->m_group.AddDate(&m_range.nEndDate);
        m_query = &this->m_group.AddButton(m_button, 0).OnChange([this] { Request(); });
        return created;
    }

    void Request() override
    {
        this->m_group.UpdateData(true);
        this->m_account.Ask(Row::kQuery, m_range);
    }

    void LayOutBands(CDC&, CRect& area) override
    {
        CRect band = area.CutTop(QueryPage::kBandHeight + 6).Deflated(5, 3);
        this->m_title->Place(band.CutLeft(100));
        m_from->Place(band.CutLeft(125).Deflated(0, 0, 5, 0));
        m_to->Place(band.CutLeft(125).Deflated(0, 0, 5, 0));
        m_query->Place(band.CutLeft(60));
    }

    Range m_range;

private:
    std::string m_button;
    VQCtrlGroup_Item *m_from = nullptr, *m_to = nullptr, *m_query = nullptr;
};

}  // namespace tt::trading
