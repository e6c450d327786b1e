/*
 * Keeps one query object for each query of the account's kind, sends their requests and refreshes
 * their cached rows. A request is prepared by its query under the send lock and goes out over the
 * link; the answer comes back as a message and is read at once. Pushes are gathered and read
 * together in a posted task, and a timer asks for order reports and the kind's poll query. Readers
 * get the cached rows under the query's own lock, not the send lock.
 */
#include "trading/core/api/DataMgr.h"

#include "trading/core/api/AccountKinds.h"
#include "trading/core/queries/DataInterface.h"

namespace tt::trading {
namespace {

constexpr UINT kPushTimer = 1000;
constexpr int kPushMilliseconds = 2000;

}  // namespace

IDataMgr::IDataMgr(const ACCTINFO& account) : CLinkWnd(account) {}

IDataMgr::~IDataMgr() = default;

// Gives null for an account type without a kind.
std::shared_ptr<IDataMgr> IDataMgr::Init(CWnd* parent, const ACCTINFO& account)
{
    const AccountKind* kind = FindAccountKind(account.nAcctType);
    if (!kind)
        return nullptr;
    std::shared_ptr<IDataMgr> manager(new IDataMgr(account));
    // The queries are in place before the first request, which would otherwise find none. Later
    // lookups do not change the map, which lets the readers search it without the send lock. Each
    // query refers to its spec, so the kind's table must outlive the manager.
    for (const QuerySpec& spec : kind->queries())
        manager->m_queries[spec.id] = std::make_unique<IDataInterface>(spec, +account.nLinkId);
    manager->Open(parent, {kind->orderPush});
    manager->SendRequest(kind->firstQuery);
    manager->SetTimer(kPushTimer, kPushMilliseconds);
    return manager;
}

IDataInterface* IDataMgr::Find(QueryId id) const
{
    const auto found = m_queries.find(id);
    return found == m_queries.end() ? nullptr : found->second.get();
}

void IDataMgr::SetParameter(unsigned fun, int sub, const DATAPARAM& parameters)
{
    const std::scoped_lock lock(SendLock());
    if (IDataInterface* query = Find({fun, sub}))
        query->SetParameter(parameters);
}

bool IDataMgr::SendRequest(unsigned fun, int sub, HWND replyTo)
{
    const std::scoped_lock lock(SendLock());
    IDataInterface* query = Find({fun, sub});
    return query && SendQuery(*query, replyTo);
}

// Sets and sends under one lock, so that no other thread's parameters slip in, as they could
// between SetParameter and SendRequest.
bool IDataMgr::SendRequestEx(unsigned fun, int sub, const DATAPARAM& parameters, HWND replyTo)
{
    const std::scoped_lock lock(SendLock());
    IDataInterface* query = Find({fun, sub});
    if (!query)
        return false;
    query->SetParameter(parameters);
    return SendQuery(*query, replyTo);
}

bool IDataMgr::SendQuery(IDataInterface& query, HWND replyTo)
{
    // Order reports are read straight from the channel: no request goes out, and replyTo hears
    // nothing.
    if (query.Id().function == FUN_EXCHANGE_ORDER_INFO) {
        query.ReadReports();
        return true;
    }
    const Bytes request = query.Prepare(SendingAccount(), replyTo);
    // Empty both when the same question still awaits its answer and when it cannot be asked; the
    // caller gets false either way.
    if (request.empty())
        return false;
    if (Send(query.Id(), request.data(), static_cast<int>(request.size()), 1))
        return true;
    // While the link is down, say: once it is up again the question goes at once, not after the wait for an answer.
    query.Unsent();
    return false;
}

void IDataMgr::RegObserver(unsigned fun, int sub, HWND window)
{
    if (IDataInterface* query = Find({fun, sub}))
        query->RegObserver(window);
}

// The reader is not called at all for a query that the account lacks. Otherwise it runs under the
// query's answer lock and must not call back.
void IDataMgr::ReadRows(QueryId id, const std::function<void(const RowTable&, const tagANS_HEAD&)>& reader) const
{
    if (const IDataInterface* query = Find(id))
        query->ReadRows(reader);
}

void IDataMgr::ReadAnswer(QueryId id, const std::function<void(const RowTable&, const DATAPARAM*)>& reader) const
{
    if (const IDataInterface* query = Find(id))
        query->ReadAnswer(reader);
}

bool IDataMgr::Answered(unsigned fun, int sub) const
{
    const IDataInterface* query = Find({fun, sub});
    return query && query->Answered();
}

// Without a buffer, or with n below 1, gives the number of cached rows and leaves head alone: 7
// rows give 7. An answer may arrive between such a call and the one that copies, so the copying
// call's own result is the one to use.
int IDataMgr::GetData(unsigned fun, int sub, void* rows, int n, tagANS_HEAD* head) const
{
    const IDataInterface* query = Find({fun, sub});
    if (!query)
        return 0;
    int count = 0;
    query->ReadRows([&](const RowTable& cached, const tagANS_HEAD& cachedHead) {
        count = static_cast<int>(cached.Count());
        if (n < 1 || !rows || count == 0)
            return;
        count = static_cast<int>(cached.CopyTo(static_cast<std::uint8_t*>(rows), query->RowSize(), n));
        if (head)
            *head = cachedHead;
    });
    return count;
}

void IDataMgr::OnMsgUserDataRespone(QueryId answer)
{
    // The answer is the latest: a push of the same query that waits would only read it again.
    std::erase(m_pushed, answer);
    RecievePushData(answer);
}

void IDataMgr::OnTradeData(QueryId push)
{
    if (std::ranges::find(m_pushed, push) != m_pushed.end())
        return;
    // The first push in an empty list posts the task and later ones join it, so three different
    // pushes cost one task.
    m_pushed.push_back(push);
    // Kept alive as a message would be: an observer may remove the link while it is told.
    if (m_pushed.size() == 1)
        Post([this, self = weak_from_this()] {
            if (const auto alive = self.lock())
                ReadPushed();
        });
}

// May find the list empty: if an answer removed the sole waiting push and another then came, two
// tasks are posted and the first reads everything.
void IDataMgr::ReadPushed()
{
    // An observer may cause the next pushes while it is told of these.
    for (const QueryId id : std::exchange(m_pushed, {}))
        RecievePushData(id);
}

void IDataMgr::RecievePushData(QueryId id)
{
    IDataInterface* query = Find(id);
    if (query && id.function == FUN_EXCHANGE_ORDER_INFO)
        query->ReadReports();
    else if (query)
        query->Read(0);
    // An answer on funds and positions holds two tables: with sub 0, part 0 goes to the query of
    // sub 0 and part 1 to that of sub 1.
    if (IDataInterface* positions = IsFundsAndPositions(id.function) ? Find({id.function, id.sub + 1}) : nullptr)
        positions->Read(1);
}

void IDataMgr::OnTimer(UINT id)
{
    if (id != kPushTimer)
        return;
    SendRequest(FUN_EXCHANGE_ORDER_INFO);
    // A pollQuery of 0 means none. An unanswered, unchanged query is not repeated at each tick:
    // sent at second 0, it is held back at 2 and 4 and goes again at 6, once Prepare's limit of 5
    // is passed.
    if (const AccountKind* kind = FindAccountKind(GetBindAcctInfo().nAcctType); kind && kind->pollQuery != 0)
        SendRequest(kind->pollQuery);
}

}  // namespace tt::trading
