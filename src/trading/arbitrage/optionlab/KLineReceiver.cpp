/*
 * Gets day bars for the listed underlyings with one request open at a time. A timer tick refreshes
 * the list, takes the next key from the queue and sends its request; the notices that come back
 * settle that key as received, failed or abandoned, and only then does the queue hand out another.
 * Received keys are not asked for again.
 */
#include "trading/arbitrage/optionlab/KLineReceiver.h"

#include "base/Clock.h"
#include "quotes/hub/api/Codes.h"
#include "trading/arbitrage/optionlab/DataStore.h"

namespace tt::optionlab {
namespace {

constexpr UINT kRequestTimer = 1000;
constexpr int kRequestPeriod = 2000;

}  // namespace

// Underlyings never asked for go first, then the first one whose retry is due. A key that failed
// at 5000 is due at 65000; until then, and as long as unasked ones remain, others are served.
std::optional<KLineQueue::Key> KLineQueue::Next(const std::vector<Key>& underlyings, std::int64_t now)
{
    if (m_open)
        return std::nullopt;
    const Key* retry = nullptr;
    for (const Key& key : underlyings) {
        const auto found = m_states.find(key);
        if (found == m_states.end()) {
            m_states[key] = {};
            return m_open = key;
        }
        if (!found->second.received && found->second.retryAt <= now && !retry)
            retry = &key;
    }
    if (!retry)
        return std::nullopt;
    return m_open = *retry;
}

void KLineQueue::Received(const Key& key)
{
    m_states[key].received = true;
    // A late notice for another key must not free the place of the request that is still open.
    if (m_open == key)
        m_open.reset();
}

void KLineQueue::Failed(const Key& key, std::int64_t now)
{
    State& state = m_states[key];
    // A failure that comes after the bars were received does not undo them.
    if (!state.received)
        state.retryAt = now + kRetryAfter;
    // The key may be the value inside m_open, as Abandoned passes it, so nothing may read it after
    // this reset.
    if (m_open == key)
        m_open.reset();
}

void KLineQueue::Abandoned(std::int64_t now)
{
    if (m_open)
        Failed(*m_open, now);
}

bool KLineQueue::HasReceived(const Key& key) const
{
    const auto found = m_states.find(key);
    return found != m_states.end() && found->second.received;
}

CDialogKLineRecv::CDialogKLineRecv() : m_store(std::make_unique<OptionDataStore>()) {}

CDialogKLineRecv::~CDialogKLineRecv()
{
    quotes::ReleaseRequest(m_request);
}

int CDialogKLineRecv::OnCreate()
{
    SetTimer(kRequestTimer, kRequestPeriod);
    return 0;
}

void CDialogKLineRecv::OnTimer(UINT id)
{
    if (id == kRequestTimer)
        RefreshUnderlyings();
    CVQWnd::OnTimer(id);
}

void CDialogKLineRecv::RefreshUnderlyings()
{
    if (!m_store->Ready())
        m_store->Reload();
    const std::vector<UnderlyingEntry> underlyings = m_store->GetUnderlyings();
    // The queue keeps its states by key, so taking the list anew does not request received bars
    // again.
    if (underlyings.size() != m_underlyings.size()) {
        m_underlyings.clear();
        for (const UnderlyingEntry& underlying : underlyings)
            m_underlyings.emplace_back(underlying.code, underlying.market);
    }
    const std::int64_t now = Clock::Ticks();
    const std::optional<KLineQueue::Key> next = m_queue.Next(m_underlyings, now);
    if (!next)
        return;
    // An underlying missing from the code list is treated like a failed request and waits its
    // minute, which leaves the turn to the next one.
    const std::optional<VQStockCode_Packet> record = quotes::SearchHistoryCode(next->first, next->second);
    const quotes::RequestId request =
        record ? quotes::RequestKDataList(GetSafeHwnd(), m_request, *record, Period::Day) : quotes::kNoRequest;
    if (request >= 0)
        m_request = request;
    // Without a connection no notice will come: the next tick may try another.
    if (request == quotes::kNoRequest)
        m_queue.Failed(*next, now);
}

bool CDialogKLineRecv::OnVQProcessor(UINT command, CommandValue argument)
{
    const quotes::AnswerNotice* notice = quotes::AnswerNotice::From(argument);
    switch (command) {
    case quotes::FEED_NOTICE_PARTIAL: return true;
    case quotes::FEED_NOTICE_DONE:
    case quotes::FEED_NOTICE_NOT_FOUND:
        // One request is open at a time, so a notice without a code is that one's.
        if (notice && !notice->code.empty()) {
            const KLineQueue::Key key{notice->code.str(), notice->market.str()};
            // An answer that is done but incomplete counts as a failure and is asked for again
            // later.
            if (command == quotes::FEED_NOTICE_DONE && notice->complete)
                m_queue.Received(key);
            else
                m_queue.Failed(key, Clock::Ticks());
        } else {
            m_queue.Abandoned(Clock::Ticks());
        }
        return true;
    case quotes::FEED_NOTICE_CLOSED:
        // The closed request's id is dropped, so the next request does not pass it on.
        m_request = quotes::kNoRequest;
        m_queue.Abandoned(Clock::Ticks());
        return true;
    default: return CVQWnd::OnVQProcessor(command, argument);
    }
}

}  // namespace tt::optionlab
