#pragma once

#include "frameworkapi/tradechannel/RowTable.h"
#include "trading/core/api/Observer.h"
#include "trading/core/queries/QuerySets.h"

#include <atomic>
#include <deque>
#include <functional>

namespace tt::trading {

/// One query of one account: its parameters, whether it is waiting for an answer, and the rows of the last one.
class IDataInterface : public Observer {
public:
    IDataInterface(const QuerySpec& spec, int link) : m_spec(spec), m_link(link) {}

    QueryId Id() const { return m_spec.id; }

    // Under the manager's send lock.

    void SetParameter(const DATAPARAM& parameters) { m_parameters = parameters; }
    /// Starts waiting for an answer and gives the request record; empty when nothing is to be sent.
    Bytes Prepare(const ACCTINFO& account, HWND replyTo);
    /// The prepared request did not go out: no answer is awaited, and the next one may go at once.
    void Unsent()
    {
        m_pending = false;
        m_requester = 0;
        if (m_unanswered > 0)
            --m_unanswered;
        const std::scoped_lock lock(m_answerLock);
        if (!m_asked.empty())
            m_asked.pop_back();
    }

    /// Reads the answer, or its second table, from the channel; then tells the observers and the requester.
    void Read(int part);
    /// Reads the order reports, of which nobody is told.
    void ReadReports();
    /// Shows the cached rows to a reader, who must not call back.
    void ReadRows(const std::function<void(const RowTable&, const tagANS_HEAD&)>& reader) const;
    /// The same with the parameters of the question that they answer; none before an answer.
    void ReadAnswer(const std::function<void(const RowTable&, const DATAPARAM* asked)>& reader) const;
    int RowSize() const { return m_spec.rowSize; }
    /// An answer has been read since the account logged in.
    bool Answered() const { return m_answered; }

private:
    /// Fills the rows through `read(buffer, capacity)`, which counts them when it has no buffer.
    void Fetch(const std::function<int(void*, int)>& read);
    /// Takes the answer's rows as the channel holds them; false when it cannot share them.
    bool Share(const tagANS_DESC& answer);

    const QuerySpec& m_spec;
    const int m_link;

    DATAPARAM m_parameters;
    std::int64_t m_lastSendStamp = 0;
    Bytes m_sentRequest;  ///< the last request made, empty when it could not be
    std::atomic<bool> m_pending = false;
    std::atomic<bool> m_askedNothing = false;  ///< the last question was not worth asking, and has no answer
    std::atomic<int> m_unanswered = 0;         ///< requests sent and not yet read
    std::atomic<int> m_sentSub = 0;
    std::atomic<HWND> m_requester = 0;
    std::atomic<bool> m_answered = false;

    mutable std::mutex m_answerLock;
    RowTable m_rows;  ///< shared with the channel, and with the broker's lists, until the next answer
    tagANS_HEAD m_head;
    /// The parameters of the questions sent and not yet answered, the oldest first: answers come in the order asked.
    std::deque<DATAPARAM> m_asked;
    std::optional<DATAPARAM> m_answeredAsked;  ///< of the question that the rows answer
};

}  // namespace tt::trading
