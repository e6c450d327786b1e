#include "trading/core/queries/DataInterface.h"

#include "base/Clock.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "frameworkapi/ui/Wnd.h"

namespace tt::trading {
namespace {

/// How far the number yyyymmddhhmmss must move before an unanswered query is sent again.
constexpr int kResendAfter = 5;

}  // namespace

Bytes IDataInterface::Prepare(const ACCTINFO& account, HWND replyTo)
{
    m_requester = replyTo;
    const bool complete = !m_spec.isComplete || m_spec.isComplete(m_parameters);
    Bytes request = complete ? m_spec.request(account, m_parameters) : Bytes();
    // An awaited answer holds back the same question. A changed question goes at once: its answer comes after the
    // earlier one's, so the rows end up answering what was asked last.
    const bool changed = !m_sentRequest.empty() && request != m_sentRequest;
    const std::int64_t now = Clock::Now().Stamp();
    if (m_pending && !changed && std::abs(now - m_lastSendStamp) < kResendAfter)
        return {};
    // The same question again after its wait: the answers to the earlier ones are no longer counted on.
    const bool again = m_pending && !changed;
    if (again)
        m_unanswered = 0;
    m_lastSendStamp = now;
    m_sentSub = m_spec.id.sub;
    // No answer comes to a question that could not be made, as of a contract for which the account has no holder.
    m_pending = !request.empty();
    // The rows answered what was asked before: shown beside a question that is not worth asking (a buyable quantity
    // at no price) or cannot be asked, they would pass for its answer.
    m_askedNothing = request.empty();
    {
        const std::scoped_lock lock(m_answerLock);
        if (again)
            m_asked.clear();
        if (request.empty()) {
            m_rows = RowTable();
            m_answeredAsked.reset();
        } else {
            m_asked.push_back(m_parameters);
        }
    }
    m_sentRequest = request;
    if (!request.empty())
        ++m_unanswered;
    return request;
}

void IDataInterface::Fetch(const std::function<int(void*, int)>& read)
{
    const auto rowSize = static_cast<std::size_t>(m_spec.rowSize);
    const int count = std::max(0, read(nullptr, 0));
    auto rows = std::make_shared<Bytes>(count * rowSize);
    if (count > 0)
        rows->resize(std::clamp(read(rows->data(), count), 0, count) * rowSize);
    m_rows = RowTable(rowSize, {std::move(rows)});
}

bool IDataInterface::Share(const tagANS_DESC& answer)
{
    RowTable shared;
    if (tradechannel::Send(TRADECTRL_SHARE_ANSWER, &answer, {}, &shared) == 0)
        return false;
    m_rows = Succeeded(m_head) ? std::move(shared) : RowTable();
    return true;
}

void IDataInterface::Read(int part)
{
    {
        const std::scoped_lock lock(m_answerLock);
        m_head = {};
        const tagANS_DESC answer{m_link, m_sentSub, part, m_spec.id.function, m_spec.rowSize, &m_head};
        if (!Share(answer)) {
            Fetch([&](void* rows, int capacity) {
                const int count = tradechannel::Send(TRADECTRL_READ_ANSWER, &answer, {}, rows, capacity);
                return Succeeded(m_head) ? count : 0;
            });
        }
        // The oldest question is answered; a failed answer answers nobody's, and its asker asks again.
        if (!m_asked.empty()) {
            m_answeredAsked = std::move(m_asked.front());
            m_asked.pop_front();
        }
        if (!Succeeded(m_head))
            m_answeredAsked.reset();
        // An earlier question's answer, come after the question was withdrawn.
        if (m_askedNothing) {
            m_rows = RowTable();
            m_answeredAsked.reset();
        }
        if (Succeeded(m_head))
            m_answered = true;
    }
    // Without the lock, so that an observer's message box holds up no worker; and no longer pending, so that an
    // observer can ask again. While a later question is still unanswered, its requester waits for that answer too.
    int unanswered = m_unanswered;
    while (unanswered > 0 && !m_unanswered.compare_exchange_weak(unanswered, unanswered - 1)) {
    }
    const bool more = unanswered > 1;
    m_pending = more;
    const HWND requester = more ? m_requester.load() : m_requester.exchange(0);
    NotifyObservers(m_spec.id.function, m_spec.id.sub);
    SendMessage(requester, WM_TRADE_NOTIFY, m_spec.id.function, m_spec.id.sub);
}

void IDataInterface::ReadReports()
{
    const std::scoped_lock lock(m_answerLock);
    const struExchOrderInfoReq request;
    Fetch([&](void* rows, int capacity) {
        return tradechannel::Send(TRADECTRL_READ_ORDER_REPORTS, m_link, &request, rows, capacity);
    });
}

void IDataInterface::ReadRows(const std::function<void(const RowTable&, const tagANS_HEAD&)>& reader) const
{
    const std::scoped_lock lock(m_answerLock);
    reader(m_rows, m_head);
}

void IDataInterface::ReadAnswer(const std::function<void(const RowTable&, const DATAPARAM* asked)>& reader) const
{
    const std::scoped_lock lock(m_answerLock);
    reader(m_rows, m_answered && m_answeredAsked ? &*m_answeredAsked : nullptr);
}

}  // namespace tt::trading
