#pragma once

#include "base/Bytes.h"
#include "frameworkapi/tradechannel/RowTable.h"
#include "trading/core/api/LinkWnd.h"
#include "trading/core/api/QueryParams.h"

#include <map>

namespace tt::trading {

class IDataInterface;

/// The queries of one account. It sends them, keeps the rows of their latest answers and pushes, and tells the
/// observers and then the requester with WM_TRADE_NOTIFY (wParam the function, lParam the sub id).
///
///     queries->SendRequest(FUN_CANCELLABLE_ORDERS, 0, GetSafeHwnd());
///     const auto orders = queries->Rows<tagAns_Fun1025>();   // on the notice
///
/// An answer to sub 0 of a funds-and-positions query fills both subs. Pushes are merged: however many come for a
/// query in one turn of the window thread, it is read once, after them, unless an answer has been read since. The
/// order reports are read anew every two seconds and at each SendRequest, without a notice. The public operations
/// may be called from any thread.
class TT_API IDataMgr : public CLinkWnd {
public:
    ~IDataMgr() override;

    /// Sets the parameters that a query is sent with from now on.
    void SetParameter(unsigned fun, int sub, const DATAPARAM& parameters);
    /// False when nothing was sent: also while the same query has been unanswered for less than five seconds.
    bool SendRequest(unsigned fun, int sub = 0, HWND replyTo = 0);
    /// Both in one step.
    bool SendRequestEx(unsigned fun, int sub, const DATAPARAM& parameters, HWND replyTo = 0);
    /// The window is told of every answer and push of a query.
    void RegObserver(unsigned fun, int sub, HWND window);

    /// The cached rows of the query that Row belongs to.
    template <class Row>
    std::vector<Row> Rows(int sub = Row::kQuery.sub) const
    {
        std::vector<Row> rows;
        ReadRows({Row::kQuery.function, sub}, [&](const RowTable& table, const tagANS_HEAD&) {
            rows.resize(table.Count());
            table.CopyTo(reinterpret_cast<std::uint8_t*>(rows.data()), sizeof(Row), rows.size());
        });
        return rows;
    }

    /// The row of a query that has only one, such as the funds; nothing before its answer.
    template <class Row>
    std::optional<Row> FirstRow(int sub = Row::kQuery.sub) const
    {
        Row row;
        return GetData(Row::kQuery.function, sub, &row, 1) > 0 ? std::optional(row) : std::nullopt;
    }

    /// The cached rows of the query that Row belongs to, where the question that they answer is one that `serves`
    /// takes: a query keeps one answer, and the last question may have been another asker's. Nothing before an answer.
    template <class Row>
    std::optional<std::vector<Row>> RowsAnswering(const std::function<bool(const DATAPARAM& asked)>& serves,
                                                  int sub = Row::kQuery.sub) const
    {
        std::optional<std::vector<Row>> rows;
        ReadAnswer({Row::kQuery.function, sub}, [&](const RowTable& table, const DATAPARAM* asked) {
            if (!asked || !serves(*asked))
                return;
            rows.emplace(table.Count());
            table.CopyTo(reinterpret_cast<std::uint8_t*>(rows->data()), sizeof(Row), rows->size());
        });
        return rows;
    }

    /// Whether the query has been answered: before that, its rows are none whatever the account holds.
    bool Answered(unsigned fun, int sub = 0) const;

    /// Copies up to n cached rows, and with them the answer's head; returns how many. For n below 1, only counts.
    int GetData(unsigned fun, int sub, void* rows = nullptr, int n = 0, tagANS_HEAD* head = nullptr) const;

    /// A working manager for an account, which has asked for its funds and positions; null for an unknown type.
    static std::shared_ptr<IDataMgr> Init(CWnd* parent, const ACCTINFO& account);

private:
    explicit IDataMgr(const ACCTINFO& account);

    void OnMsgUserDataRespone(QueryId answer) override;
    void OnTradeData(QueryId push) override;
    void OnTimer(UINT id) override;

    void RecievePushData(QueryId id);
    /// Reads each query that was pushed since the last turn.
    void ReadPushed();
    IDataInterface* Find(QueryId id) const;
    bool SendQuery(IDataInterface& query, HWND replyTo);
    void ReadRows(QueryId id, const std::function<void(const RowTable&, const tagANS_HEAD&)>& reader) const;
    void ReadAnswer(QueryId id, const std::function<void(const RowTable&, const DATAPARAM*)>& reader) const;

    std::map<QueryId, std::unique_ptr<IDataInterface>> m_queries;  ///< fixed once the manager is handed out
    std::vector<QueryId> m_pushed;  ///< in the order of their first push; on the window thread
};

}  // namespace tt::trading
