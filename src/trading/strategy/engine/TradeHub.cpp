/*
 * Sends trade requests to the trade channel and keeps the latest answer to each in memory, keyed
 * by function and sub. SendRequest hands a request to its object, which holds back quick repeats
 * and builds the record from the current account. The answer comes later as a message to a hidden
 * window, whereupon the object reads the rows from the channel, caches them and notifies its
 * observers. Query parameters must be set, and orders or cancels queued, before the send; the
 * account, shareholder and order report lists are read inside the send itself. Sends and answers
 * may run on different threads, so heads, rows, parameters and queued items are guarded by locks.
 * CreateWindow must come before sends that expect an answer, because its handle goes into the head
 * as the reply window.
 */
#include "trading/strategy/engine/api/TradeHub.h"

#include "base/Clock.h"
#include "frameworkapi/tradechannel/TradeChannel.h"
#include "frameworkapi/ui/Wnd.h"
#include "trading/core/api/LockedCopy.h"
#include "trading/core/api/TradeMgr.h"
#include "trading/orderpricing/api/OrderPrice.h"
#include "trading/strategy/engine/api/UserInfoMgr.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace tt::strategy {

using trading::tagFun_Block_Ext;

namespace {

/// Orders go to the channel in chunks of this many items.
constexpr int kOrdersPerRequest = 50;
/// The account and shareholder reads take at most this many rows.
constexpr int kMostLinkRows = 16;

/// The kind character that the credit queries send: from the account block's kind.
char KindCharOf(const REQACCTINFO& block)
{
    // Kind 12 gives '1', kind 13 gives '2', and any other kind falls back to '0'.
    return block.cKind == 12 ? '1' : block.cKind == 13 ? '2' : '0';
}

/// The current account's entry that trades a code, found through the code's market.
std::optional<tagFun_Block_Ext> EntryOfCode(const CUserInfoMgr& accounts, std::string_view code,
                                            std::string_view market = {})
{
    // A code for which no market is found yields no entry, and the fills below turn that into a
    // request that is not sent.
    const auto where = orderpricing::GetTradeMarketKind(code, market);
    if (!where)
        return std::nullopt;
    return accounts.GetShareholderAcct(where->kind, where->market);
}

/// The current account's first entry, which the account-wide queries send.
std::optional<tagFun_Block_Ext> FirstEntry(const CUserInfoMgr& accounts)
{
    const auto account = accounts.GetCurAcctInfo();
    // An account without holder entries counts as no account here, so holders[0] is not read when
    // the count is zero.
    if (!account || account->nHolderCount <= 0)
        return std::nullopt;
    return account->holders[0];
}

// Copies the memory, so the result outlives the records it was made from; callers pass pointers
// into local vectors.
std::vector<std::byte> BytesOf(const void* data, std::size_t size)
{
    const auto* begin = static_cast<const std::byte*>(data);
    return {begin, begin + size};
}

/// One request object: its last head, its cached rows, and the rule against sending it again too soon.
class RequestObject : public Observer {
public:
    RequestObject(const CUserInfoMgr& accounts, int function, int sub, std::size_t rowSize)
        : m_accounts(accounts), m_function(function), m_sub(sub), m_rowSize(rowSize)
    {
    }

    // Returns 1 when the body was sent, and 0 when it was held back as too soon or refused by
    // SendBody. The send lock is held throughout, so two senders of one object cannot interleave
    // their heads and bodies.
    int Send(const tagREQ_HEAD& head)
    {
        const std::scoped_lock lock(m_sendLock);
        // Objects that read at once get no answer message that would clear the outstanding flag,
        // so the waiting rule is skipped for them.
        if (!ReadsAtOnce()) {
            const std::int64_t now = NowStamp();
            if (IsTooSoon(m_outstanding, m_stamp, now)) {
                Discard();
                return 0;
            }
            // The stamp and flag are set before the body goes out: an answer may arrive on the
            // window thread at once, and setting the flag afterwards would overwrite the cleared
            // one and hold back the next send.
            m_stamp = now;
            m_outstanding = true;
        }
        {
            // The head must be stored before SendBody runs, since both the send and the later read
            // of the answer take their link and sub from it.
            const std::scoped_lock headLock(m_headLock);
            m_head = head;
        }
        return SendBody() ? 1 : 0;
    }

    /// An answer or push of this object's function arrived for a link, on the window thread, while a worker may be
    /// sending the object anew.
    void OnAnswer(int link)
    {
        {
            // The stored link is replaced by the answering one, because ReadAnswer asks the
            // channel for the rows of the stored head's link.
            const std::scoped_lock lock(m_headLock);
            m_head.nLinkId = link;
        }
        // The rows are read before the flags change, so whoever sees Answered() turn true finds
        // this answer already handled. The flag is also set when the answer was a failure.
        ReadAnswer();
        m_outstanding = false;
        m_answered = true;
    }
    bool Answered() const { return m_answered; }

    /// An answer to the window that went is never read: the next send need not wait for it.
    void ForgetOutstanding() { m_outstanding = false; }

    // Reads the channel's latest answer again without sending anything. It runs the same
    // ReadAnswer as an arriving answer, so observers may be notified once more. A null head means
    // the caller does not want the answer's head.
    void Refresh(tagANS_HEAD* head)
    {
        ReadAnswer();
        if (head) {
            const std::scoped_lock lock(m_rowsLock);
            *head = m_answerHead;
        }
    }

    // The rows are passed while the lock is held, which spares a copy. The callback must not
    // refresh or replace this object's rows, since the mutex is not recursive, and must copy what
    // it needs, since the span may be invalid once the lock is released.
    void CopyRows(const std::function<void(std::span<const std::byte>)>& take) const
    {
        const std::scoped_lock lock(m_rowsLock);
        take(m_rows);
    }

    // CData2TradeMgr::CopyRows compares this with the caller's row type before handing out the
    // bytes.
    std::size_t RowSize() const { return m_rowSize; }
    // Parameters are ignored unless a derived class takes them; the direct reads do not.
    virtual void SetParams(const QueryParams&) {}
    /// Forgets what was to go with a send that was refused: its senders take their items as not sent, and add them
    /// again for their next try, which would otherwise send them twice.
    virtual void Discard() {}

protected:
    /// The account and shareholder lists and the order reports are read inside the send: nothing stays
    /// outstanding, so a second account added within seconds is still read.
    virtual bool ReadsAtOnce() const { return false; }
    // Called by Send with the send lock held and the head already stored. False makes Send return
    // 0.
    virtual bool SendBody() = 0;
    // Runs for an arriving answer, for a refresh and, in the direct reads, inside the send.
    // Implementations must therefore cope with being called again for an answer they have already
    // read.
    virtual void ReadAnswer() = 0;

    /// Completes the stored head and sends it with the records.
    bool SendRecords(const void* records, int size, int count, int sub)
    {
        // Works on a copy, so the stored head keeps the sub the caller gave it while the request
        // sent may carry another one.
        tagREQ_HEAD head = Head();
        head.nSub = sub;
        head.nRecordCount = count;
        head.nRecordSize = size;
        return tradechannel::SendRequest(head, records);
    }

    /// Reads the channel's latest answer for this object; nothing when rows were counted but none came.
    std::optional<std::vector<std::byte>> ReadChannelRows(int readSub, tagANS_HEAD& answerHead) const
    {
        // The channel is asked twice with the same description: first without a buffer, which
        // gives the row count and the answer's head, then with a buffer of that size. An empty
        // vector means that there were no rows, while nullopt means that rows were counted but the
        // second call delivered none.
        const tagREQ_HEAD head = Head();
        const tagANS_DESC answer{.nLinkId = head.nLinkId,
                                 .nSub = head.nSub,
                                 .nPart = readSub,
                                 .nFunction = static_cast<unsigned>(m_function),
                                 .nRowSize = static_cast<int>(m_rowSize),
                                 .pHead = &answerHead};
        // A negative result is treated as zero rows, which also keeps the buffer size below from
        // being computed from a negative number.
        const int count = std::max(0, tradechannel::Send(TRADECTRL_READ_ANSWER, &answer));
        std::vector<std::byte> rows(count * m_rowSize);
        if (count > 0) {
            const int read = tradechannel::Send(TRADECTRL_READ_ANSWER, &answer, {}, rows.data(), count);
            if (read < 1)
                return std::nullopt;
            // The second call may deliver fewer rows than were counted: with 3 counted and 2 read,
            // the buffer shrinks to 2 rows. The minimum also guards against a result larger than
            // the buffer.
            rows.resize(std::min(read, count) * m_rowSize);
        }
        return rows;
    }

    void ReplaceRows(std::vector<std::byte> rows, const tagANS_HEAD& answerHead)
    {
        // Rows and head change under one lock, so a reader that holds it sees both from the same
        // answer.
        const std::scoped_lock lock(m_rowsLock);
        m_rows = std::move(rows);
        m_answerHead = answerHead;
    }

    int Function() const { return m_function; }
    int Sub() const { return m_sub; }
    // Returns a copy taken under the head lock, because an answer may change the link while a send
    // is reading it.
    tagREQ_HEAD Head() const { return trading::CopyUnder(m_headLock, m_head); }
    /// Whose current account every request is made for.
    const CUserInfoMgr& Accounts() const { return m_accounts; }

private:
    // Held by reference: the account manager must outlive every request object.
    const CUserInfoMgr& m_accounts;
    const int m_function, m_sub;
    const std::size_t m_rowSize;
    // Serialises whole sends. It is separate from the head and rows locks so that an answer can be
    // stored while a send is in progress.
    std::mutex m_sendLock;
    mutable std::mutex m_rowsLock;
    std::vector<std::byte> m_rows;
    // Guarded by the rows lock, together with the rows it belongs to.
    tagANS_HEAD m_answerHead;
    /// Written by the send on the worker and by the answer on the window thread.
    mutable std::mutex m_headLock;
    tagREQ_HEAD m_head;
    // Atomic because the send sets it on one thread while the answer, or a newly created window,
    // clears it on another.
    std::atomic<bool> m_outstanding = false;
    std::atomic<bool> m_answered = false;
    // Read and written under the send lock, so it needs no atomic.
    std::int64_t m_stamp = NowStamp();
};

/// What a query does when its answer is not "000".
enum class OnFailure { KeepRows, ClearRows };

/// A query: fills one request record, and reads its answer in two steps.
class Query : public RequestObject {
public:
    /// Fills the record for the accounts' current one; false when it cannot ask it.
    using Fill =
        std::function<bool(std::vector<std::byte>& record, const QueryParams& params, const CUserInfoMgr& accounts)>;

    // The hub's constructor fills this by position, so a new field belongs at the end; inserting
    // one in the middle would shift the values of the existing lists.
    struct Shape {
        int function = 0, sub = 0;
        // The request size is just the starting size of the buffer. A fill resizes it to its own
        // record type, and the size sent is taken after that.
        std::size_t requestSize = 0, rowSize = 0;
        Fill fill;
        OnFailure onFailure = OnFailure::ClearRows;
        int sortOffset = -1;  ///< of a 32-bit key, or -1
        /// When rows were counted but none came, none replace the old ones (else they are kept).
        bool takesEmptyRead = false;
        // Passed to the observers along with the function, so that a window watching two subs of
        // one function can tell which one changed.
        LPARAM notice = 0;
    };

    Query(const CUserInfoMgr& accounts, Shape shape)
        : RequestObject(accounts, shape.function, shape.sub, shape.rowSize), m_shape(std::move(shape))
    {
    }

    void SetParams(const QueryParams& params) override
    {
        // A lock of its own lets new parameters be set while a send is running; they then apply to
        // the next send.
        const std::scoped_lock lock(m_paramsLock);
        m_params = params;
    }

private:
    bool SendBody() override
    {
        // Without a current account there is nobody to ask for, and the request is refused before
        // the parameters are touched.
        if (!Accounts().GetCurAcctInfo())
            return false;
        std::vector<std::byte> record(m_shape.requestSize);
        QueryParams params;
        {
            // The parameters are copied so that the fill runs without the lock. For contracts the
            // code is cleared in the same locked step: a second send without new parameters finds
            // it empty, and FillContracts then asks through the account's first entry.
            const std::scoped_lock lock(m_paramsLock);
            params = m_params;
            // A contract query names its code once.
            if (m_shape.function == FUN_CREDIT_CONTRACTS)
                m_params.code.clear();
        }
        // The fill refuses when it finds no entry for the account or the code, and nothing is
        // sent.
        if (!m_shape.fill(record, params, Accounts()))
            return false;
        return SendRecords(record.data(), static_cast<int>(record.size()), 1, m_shape.sub);
    }

    // A failed answer either leaves everything as it was, without a notice, or empties the rows,
    // stores the failing head and notifies. A successful one replaces the rows. When rows were
    // counted but not delivered, the shape decides between emptying the rows and keeping them;
    // observers are notified in both cases.
    void ReadAnswer() override
    {
        tagANS_HEAD answerHead;
        // Funds and positions share one function, so their sub also selects which part of the
        // answer is read; other queries read part 0.
        auto read = ReadChannelRows(m_shape.function == FUN_FUNDS_AND_POSITIONS ? m_shape.sub : 0, answerHead);
        std::vector<std::byte> rows;
        if (!Succeeded(answerHead)) {
            if (m_shape.onFailure == OnFailure::KeepRows)
                return;
        } else if (read) {
            rows = std::move(*read);
        } else if (!m_shape.takesEmptyRead) {
            // Rows were counted but none came: the last ones still hold.
            NotifyObservers(m_shape.function, m_shape.notice);
            return;
        }
        if (m_shape.sortOffset >= 0)
            SortRows(rows);
        // The new rows must be in place before the notice goes out, because observers respond to
        // it by reading them.
        ReplaceRows(std::move(rows), answerHead);
        NotifyObservers(m_shape.function, m_shape.notice);
    }

    // Sorts ascending by the 32-bit key at the shape's offset. The row type is unknown here, so
    // the bytes are cut into rows, sorted and joined again: 24 bytes with a row size of 8 become
    // three rows. The key must lie wholly within a row.
    void SortRows(std::vector<std::byte>& rows) const
    {
        const std::size_t size = m_shape.rowSize;
        std::vector<std::vector<std::byte>> split;
        for (std::size_t at = 0; at + size <= rows.size(); at += size)
            split.emplace_back(rows.begin() + at, rows.begin() + at + size);
        const auto key = [&](const std::vector<std::byte>& row) {
            std::int32_t value = 0;
            // The bytes carry no alignment guarantee for an integer, so the key is copied out
            // instead of being read through a cast pointer.
            std::memcpy(&value, row.data() + m_shape.sortOffset, sizeof value);
            return value;
        };
        // The sort is stable: rows with the same time stay in the order in which the channel gave
        // them.
        std::ranges::stable_sort(split, {}, key);
        rows.clear();
        for (const auto& row : split)
            rows.insert(rows.end(), row.begin(), row.end());
    }

    Shape m_shape;
    std::mutex m_paramsLock;
    QueryParams m_params;
};

/// Reads rows of the link at once, without sending: the account list, the shareholder list, the order reports.
class DirectRead : public RequestObject {
public:
    using Read = std::function<std::vector<std::byte>(int link)>;
    DirectRead(const CUserInfoMgr& accounts, int function, std::size_t rowSize, Read read)
        : RequestObject(accounts, function, 0, rowSize), m_read(std::move(read))
    {
    }

private:
    bool ReadsAtOnce() const override { return true; }
    bool SendBody() override
    {
        // The send counts as done even when the read below left the old rows in place for want of
        // a current account.
        ReadAnswer();
        return true;
    }
    void ReadAnswer() override
    {
        // The order reports are always those of the current account.
        int link = Head().nLinkId;
        // The stored link may belong to another account, so for this function it is replaced by
        // the current account's link.
        if (Function() == FUN_EXCHANGE_ORDER_INFO) {
            const auto account = Accounts().GetCurAcctInfo();
            if (!account)
                return;
            link = account->nLinkId;
        }
        // There is no answer head for a direct read, so an empty one is stored. Observers are not
        // notified; the sender can read the rows as soon as the send returns.
        ReplaceRows(m_read(link), {});
    }

    Read m_read;
};

/// An order object: a batch of items sent in chunks, or one single request.
class OrderObject : public RequestObject {
public:
    struct Shape {
        int function = 0;
        std::size_t itemSize = 0, answerSize = 0;
        /// Fills the notice's texts from the answer row; a cancel's answer has none.
        void (*describe)(TRADE_ORDER_NOTICE&, const std::byte* row) = nullptr;
        /// A single request builds its record from the parameters at the send; a batch has none.
        std::optional<std::vector<std::byte>> (*single)(const QueryParams&, const CUserInfoMgr&) = nullptr;
    };

    OrderObject(const CUserInfoMgr& accounts, Shape shape)
        : RequestObject(accounts, shape.function, 0, shape.answerSize), m_shape(shape)
    {
    }

    // Queues one item for the next send. Without append, the items still waiting are dropped
    // first, so the first item of a new batch should come without it and the following ones with
    // it. The item must be exactly the shape's item size, since the chunks are sent as plain
    // consecutive records.
    void Add(std::vector<std::byte> item, bool append, bool silent)
    {
        const std::scoped_lock lock(m_itemsLock);
        m_silent = silent;
        if (!append)
            m_items.clear();
        m_items.push_back(std::move(item));
    }

    // The flag is atomic, so it can be set without the items lock. It belongs to the whole object,
    // not to one item: the last value set decides for the answers that follow.
    void SetSilent(bool silent) { m_silent = silent; }
    void Discard() override
    {
        const std::scoped_lock lock(m_itemsLock);
        m_items.clear();
    }
    void SetParams(const QueryParams& params) override
    {
        const std::scoped_lock lock(m_itemsLock);
        m_params = params;
    }

    const TRADE_ORDER_NOTICE& Notice() const { return m_notice; }

private:
    // A batch is taken out of the object before it is sent, so its items are gone from the queue
    // whatever the channel replies. That fits Discard: a sender who gets 0 adds its items again.
    // An empty batch sends nothing and returns false.
    bool SendBody() override
    {
        std::vector<std::vector<std::byte>> items;
        {
            const std::scoped_lock lock(m_itemsLock);
            if (m_shape.single) {
                // The record is built now, not when the parameters were set, so it reflects the
                // account that is current at the send.
                auto record = m_shape.single(m_params, Accounts());
                if (!record)
                    return false;
                items.push_back(std::move(*record));
            } else {
                items.swap(m_items);
            }
        }
        bool sent = false;
        // For example, 120 items go out as chunks of 50, 50 and 20.
        for (std::size_t first = 0; first < items.size(); first += kOrdersPerRequest) {
            const std::size_t count = std::min<std::size_t>(kOrdersPerRequest, items.size() - first);
            std::vector<std::byte> chunk;
            for (std::size_t i = first; i < first + count; ++i)
                chunk.insert(chunk.end(), items[i].begin(), items[i].end());
            // The result is true once at least one chunk was accepted, and a refused chunk does
            // not stop the later ones. The stored sub, which holds the caller's tag, is sent along
            // so that the answer can be matched to its caller.
            sent |= SendRecords(chunk.data(), static_cast<int>(m_shape.itemSize), static_cast<int>(count), Head().nSub);
        }
        return sent;
    }

    void ReadAnswer() override
    {
        tagANS_HEAD answerHead;
        // Rows that were counted but not delivered are treated as no rows. Unlike a query, an
        // order object replaces its old rows in every case, so an earlier order's answer is not
        // mistaken for this one's.
        const auto rows = ReadChannelRows(0, answerHead).value_or(std::vector<std::byte>{});
        ReplaceRows(rows, answerHead);
        // Silence applies to batches; a single request notifies its observers regardless of the
        // flag. The rows are stored before this point, so a silent answer can still be read.
        if (m_silent && !m_shape.single)
            return;
        TRADE_ORDER_NOTICE notice;
        notice.head = answerHead;
        notice.tag = Head().nSub;
        // With no complete row, as after a failure, the texts stay empty, but the notice still
        // goes out with the answer's head and tag.
        if (rows.size() >= m_shape.answerSize && m_shape.describe)
            m_shape.describe(notice, rows.data());
        // The notice is kept in the object because observers get its address; a local would be
        // gone when this method returns. The next answer overwrites it, so an observer should copy
        // what it wants to keep.
        m_notice = notice;
        NotifyObservers(m_shape.function,
                        m_shape.function == FUN_CANCEL_ORDER ? 0 : reinterpret_cast<LPARAM>(&m_notice));
    }

    Shape m_shape;
    std::mutex m_itemsLock;
    std::vector<std::vector<std::byte>> m_items;
    QueryParams m_params;
    std::atomic<bool> m_silent = false;
    TRADE_ORDER_NOTICE m_notice;
};

/// The texts of an order's answer that its notice carries.
template <class Answer>
void DescribeOrder(TRADE_ORDER_NOTICE& notice, const std::byte* bytes)
{
    // The row is copied into a proper object, since the bytes may not be aligned for the answer
    // type.
    Answer row;
    std::memcpy(&row, bytes, sizeof row);
    notice.text1 = row.szContractNo;
    // Answer types without an order group supply just the contract number, and this block is then
    // left out at compile time. The longer text is cut to what the notice can hold.
    if constexpr (requires { row.szOrderGroup; }) {
        notice.text2 = row.szOrderGroup;
        notice.text3 = row.szText.view().substr(0, notice.text3.capacity());
        notice.flag = row.cFlag;
    }
}

/// The hidden window that the channel answers.
class HubWindow : public CWnd {
public:
    explicit HubWindow(CData2TradeMgr& hub) : m_hub(hub) {}

private:
    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        // Returning 1 marks the message as handled; 0 leaves other messages unhandled by the hub.
        case WM_TRADE_DATA_RESPONSE: m_hub.OnAnswer(wParam, lParam); return 1;
        case WM_TRADE_PUSH_DATA: m_hub.OnPush(wParam, lParam); return 1;
        default: return 0;
        }
    }

    CData2TradeMgr& m_hub;
};

/// A request record in the bytes, of the entry's account: every request names its account first.
template <class Record>
Record& RecordIn(std::vector<std::byte>& bytes, const tagFun_Block_Ext& entry)
{
    // The bytes are resized to the record and a fresh record is constructed in them, so fields
    // that a fill does not set start from their defaults. The returned reference points into the
    // vector and dangles if the vector is resized afterwards.
    bytes.resize(sizeof(Record));
    Record& record = *new (bytes.data()) Record();
    record.acct = entry.acct;
    return record;
}

// The request records of the queries, as the broker expects them filled.

/// An account-wide query: the current account's first entry names the account, and `more` fills what else the request
/// takes of the entry.
template <class Record>
Query::Fill OfFirstEntry(std::function<void(Record&, const tagFun_Block_Ext&)> more = {})
{
    // The extra step is captured by value, because the fill is stored in a query and runs long
    // after this function has returned.
    return [more](std::vector<std::byte>& bytes, const QueryParams&, const CUserInfoMgr& accounts) {
        const auto entry = FirstEntry(accounts);
        if (!entry)
            return false;
        Record& record = RecordIn<Record>(bytes, *entry);
        // Without an extra step, the request carries nothing but the account.
        if (more)
            more(record, *entry);
        return true;
    };
}

/// The day's orders, its cancellable orders and its deals, of the entry's shareholder account.
Query::Fill FillOrderList()
{
    return OfFirstEntry<tagReq_Fun1024>(
        [](tagReq_Fun1024& record, const tagFun_Block_Ext& entry) { record.szHolderAcct = entry.szHolderAcct; });
}

/// The credit account's funds, and its assets and debts, in the currency of the entry's account.
Query::Fill FillCreditSummary()
{
    return OfFirstEntry<tagReq_Fun1055>([](tagReq_Fun1055& record, const tagFun_Block_Ext& entry) {
        // The currency follows from the account's kind: an account of kind 13 is asked for with
        // '2'.
        record.cCurrency = KindCharOf(entry.acct);
        record.szHolderAcct = entry.szHolderAcct;
    });
}

/// The most that may be ordered of one security at a price: the entry that trades the code names the account, and the
/// request names its market, shareholder account, code and price; `more` fills what else the request takes.
template <class Record>
Query::Fill MaxOfSecurity(std::function<void(Record&, const QueryParams&)> more)
{
    // The account is chosen by the security, not by position: a code that none of the current
    // account's entries can trade makes the fill return false, and nothing is sent.
    return [more](std::vector<std::byte>& bytes, const QueryParams& params, const CUserInfoMgr& accounts) {
        const auto entry = EntryOfCode(accounts, params.code, params.market);
        if (!entry)
            return false;
        Record& record = RecordIn<Record>(bytes, *entry);
        record.cMarket = entry->cMarket;
        record.szHolderAcct = entry->szHolderAcct;
        record.szCode = params.code;
        record.nPrice = params.price;
        // Called without a check, unlike in OfFirstEntry, so a caller must supply a function that
        // is not empty.
        more(record, params);
        return true;
    };
}

Query::Fill FillMaxBuy()
{
    return MaxOfSecurity<tagReq_Fun1014>(
        [](tagReq_Fun1014& record, const QueryParams&) { record.cDirection = SIDE_BUY; });
}

Query::Fill FillCreditMax(char side)
{
    // One record type serves both sides; the side is fixed when the query is registered, while the
    // credit kind comes with each set of parameters.
    return MaxOfSecurity<tagReq_Fun1051>([side](tagReq_Fun1051& record, const QueryParams& params) {
        // A direct return has no side.
        record.cDirection = side == SIDE_BUY && params.kind == CREDIT_DIRECT_RETURN ? '\0' : side;
        record.cCreditKind = params.kind;
    });
}

bool FillRepayable(std::vector<std::byte>& bytes, const QueryParams& params, const CUserInfoMgr& accounts)
{
    // Without a code the caller must have supplied the entry itself; with neither, the request is
    // refused.
    const auto entry = params.code.empty() ? params.entry : EntryOfCode(accounts, params.code);
    if (!entry)
        return false;
    auto& record = RecordIn<tagReq_Fun1057>(bytes, *entry);
    record.cQueryKind = QUERY_KIND_ALL;
    // A kind of -1 or 0 means that the caller named none, and the account's own character is used,
    // for example '1' for kind 12. Any other value is sent as it stands.
    record.cCurrency = params.kind == -1 || params.kind == 0 ? KindCharOf(entry->acct) : params.kind;
    return true;
}

Query::Fill FillDebts(bool bySecurity)
{
    return [bySecurity](std::vector<std::byte>& bytes, const QueryParams& params, const CUserInfoMgr& accounts) {
        // A code matters just for the variant by security, and there for these two kinds. Every
        // other combination asks for the whole account through its first entry.
        const bool ofCode = bySecurity && (params.kind == QUERY_KIND_BY_HOLDER || params.kind == QUERY_KIND_BY_CODE);
        const auto entry = ofCode ? EntryOfCode(accounts, params.code, params.market) : FirstEntry(accounts);
        if (!entry)
            return false;
        auto& record = RecordIn<tagReq_Fun1066>(bytes, *entry);
        record.cQueryKind = bySecurity ? params.kind : QUERY_KIND_ALL;
        // The request names either the market and code or the shareholder account, not both.
        if (ofCode) {
            record.cMarket = entry->cMarket;
            record.szCode = params.code;
        } else {
            record.szHolderAcct = entry->szHolderAcct;
        }
        return true;
    };
}

bool FillContracts(std::vector<std::byte>& bytes, const QueryParams& params, const CUserInfoMgr& accounts)
{
    const bool ofCode = params.kind == QUERY_KIND_BY_HOLDER || params.kind == QUERY_KIND_BY_CODE;
    // When the kind asks for a code but none is given, the first entry is used. The query kind is
    // still sent as requested, but without a code and shareholder account.
    const auto entry = ofCode && !params.code.empty() ? EntryOfCode(accounts, params.code) : FirstEntry(accounts);
    if (!entry)
        return false;
    auto& record = RecordIn<tagReq_Fun1067>(bytes, *entry);
    record.cQueryKind = params.kind;
    if (ofCode && !params.code.empty()) {
        record.szCode = params.code;
        record.szHolderAcct = entry->szHolderAcct;
    }
    record.cCurrency = KindCharOf(entry->acct);
    record.cContractFilter = params.second;
    return true;
}

std::optional<std::vector<std::byte>> RepayRecord(const QueryParams& params, const CUserInfoMgr&)
{
    // The entry must come with the parameters: a repayment has no code through which one could be
    // found.
    if (!params.entry)
        return std::nullopt;
    std::vector<std::byte> bytes;
    auto& record = RecordIn<tagReq_Fun1058>(bytes, *params.entry);
    record.cQueryKind = QUERY_KIND_ALL;
    record.cCurrency = params.kind;  // the kind of repayment
    record.dAmount = params.amount;
    record.cRepayFlag = static_cast<char>(params.entry->cMarket);
    record.szHolderAcct = params.entry->szHolderAcct;
    return bytes;
}

std::optional<std::vector<std::byte>> ReturnRecord(const QueryParams& params, const CUserInfoMgr& accounts)
{
    // The entry that trades the code provides the market and both holder fields, so they agree
    // with each other; a code without an entry stops the request.
    const auto entry = EntryOfCode(accounts, params.code, params.market);
    if (!entry)
        return std::nullopt;
    std::vector<std::byte> bytes;
    auto& record = RecordIn<tagReq_Fun1059>(bytes, *entry);
    record.cMarket = entry->cMarket;
    record.szHolderAcct = entry->szHolderAcct;
    record.szCode = params.code;
    record.llQty = params.quantity;
    record.cCreditKind = params.kind;
    record.szHolderExt = entry->szHolderExt;
    record.szContractNo = params.contract;
    return bytes;
}

}  // namespace

// Owns the request objects and the window they are answered through. The map is filled while the
// hub is constructed and searched without a lock, so adding objects later, while other threads
// search it, would need one.
struct CData2TradeMgr::Objects {
    Objects(CData2TradeMgr& hub, const CUserInfoMgr& accounts) : accounts(accounts), window(MakeWnd<HubWindow>(hub)) {}

    const CUserInfoMgr& accounts;
    std::map<std::uint32_t, std::unique_ptr<RequestObject>> byKey;
    // Two locks, so that the window thread can take in an answer while a worker is still inside a
    // send.
    std::mutex sendLock, answerLock;
    // Declared last and therefore destroyed first: the window goes while the lock and the objects
    // that its messages reach still exist.
    OwnedWnd<HubWindow> window;

    RequestObject* Find(int function, int sub) const
    {
        const auto found = byKey.find(MakeKey(function, sub));
        return found == byKey.end() ? nullptr : found->second.get();
    }
    // Gives null both for an unknown function and for an object that is not an order object, so
    // callers need a single check.
    OrderObject* Orders(int function) const { return dynamic_cast<OrderObject*>(Find(function, 0)); }

    void Add(int function, int sub, std::unique_ptr<RequestObject> object)
    {
        // A second object for the same function and sub would be dropped without a sign, since
        // emplace keeps the existing one.
        byKey.emplace(MakeKey(function, sub), std::move(object));
    }
    void AddQuery(Query::Shape shape)
    {
        // The function and sub are copied out first, because the shape is moved from in the next
        // statement.
        const int function = shape.function, sub = shape.sub;
        Add(function, sub, std::make_unique<Query>(accounts, std::move(shape)));
    }
};

CData2TradeMgr::CData2TradeMgr(const CUserInfoMgr& accounts)
    : m_accounts(accounts), m_objects(std::make_unique<Objects>(*this, accounts))
{
    Objects& objects = *m_objects;
    constexpr auto Keep = OnFailure::KeepRows;
    // Wraps a channel read so that it returns bytes and no more than the row limit: of 20 rows the
    // first 16 are kept. The rows are local to the call, which is why their bytes are copied.
    const auto link = [](auto read) {
        return [read](int link) {
            auto rows = read(link);
            rows.resize(std::min<std::size_t>(rows.size(), kMostLinkRows));
            return BytesOf(rows.data(), rows.size() * sizeof(rows[0]));
        };
    };
    objects.Add(FUN_ACCOUNT_LIST, 0,
                std::make_unique<DirectRead>(accounts, FUN_ACCOUNT_LIST, sizeof(tagAns_Fun1002_0),
                                             link(tradechannel::ReadAccounts)));
    objects.Add(TRADECTRL_READ_SHAREHOLDERS, 0,
                std::make_unique<DirectRead>(accounts, TRADECTRL_READ_SHAREHOLDERS, sizeof(tagAns_Fun1020_Ext),
                                             link(tradechannel::ReadShareholders)));
    // The order reports go without the row limit of the two lists above.
    objects.Add(
        FUN_EXCHANGE_ORDER_INFO, 0,
        std::make_unique<DirectRead>(accounts, FUN_EXCHANGE_ORDER_INFO, sizeof(struExchangeOrderInfo), [](int link) {
            const auto rows = tradechannel::ReadOrderReports(link);
            return BytesOf(rows.data(), rows.size() * sizeof(rows[0]));
        }));

    objects.AddQuery({FUN_CREDIT_FUNDS, 0, sizeof(tagReq_Fun1055), sizeof(tagAns_Fun1055), FillCreditSummary()});
    // Deals and cancellable orders keep their last rows when a query fails, while the list of
    // today's orders is emptied. The offset names the time field by which the rows are sorted.
    objects.AddQuery({FUN_TODAY_DEALS, 0, sizeof(tagReq_Fun1027), sizeof(tagAns_Fun1027), FillOrderList(), Keep,
                      offsetof(StockDealRow, nDealTime)});
    objects.AddQuery({FUN_CANCELLABLE_ORDERS, 0, sizeof(tagReq_Fun1025), sizeof(tagAns_Fun1025), FillOrderList(), Keep,
                      offsetof(StockOrderRow, nOrderTime)});
    objects.AddQuery({FUN_TODAY_ORDERS, 0, sizeof(tagReq_Fun1024), sizeof(tagAns_Fun1024), FillOrderList(),
                      OnFailure::ClearRows, offsetof(StockOrderRow, nOrderTime)});
    // Funds and positions are two objects of one function, told apart by their sub. Here -1 means
    // that the rows stay in the channel's order, and the positions send their sub as the notice.
    objects.AddQuery({FUN_FUNDS_AND_POSITIONS, SUB_FUNDS, sizeof(tagReq_Fun1023), sizeof(tagAns_Fun1023_0),
                      OfFirstEntry<tagReq_Fun1023>(), Keep, -1, true});
    objects.AddQuery({FUN_FUNDS_AND_POSITIONS, SUB_POSITIONS, sizeof(tagReq_Fun1023), sizeof(tagAns_Fun1023_1),
                      OfFirstEntry<tagReq_Fun1023>(), Keep, -1, false, SUB_POSITIONS});
    objects.AddQuery({FUN_CREDIT_ELIGIBLE_SECURITIES, 0, sizeof(tagReq_Fun1060), sizeof(tagAns_Fun1060),
                      OfFirstEntry<tagReq_Fun1060>(), Keep});
    objects.AddQuery({FUN_CREDIT_ASSET_DEBT, 0, sizeof(tagReq_Fun1056), sizeof(tagAns_Fun1056), FillCreditSummary()});
    objects.AddQuery({FUN_CREDIT_MAX_QTY, SUB_SELL, sizeof(tagReq_Fun1051), sizeof(tagAns_Fun1051),
                      FillCreditMax(SIDE_SELL), OnFailure::ClearRows, -1, true, SUB_SELL});
    objects.AddQuery({FUN_CREDIT_MAX_QTY, SUB_BUY, sizeof(tagReq_Fun1051), sizeof(tagAns_Fun1051),
                      FillCreditMax(SIDE_BUY), OnFailure::ClearRows, -1, true});
    objects.AddQuery(
        {FUN_CREDIT_DEBT_BY_SECURITY, 0, sizeof(tagReq_Fun1066), sizeof(tagAns_Fun1066), FillDebts(false)});
    objects.AddQuery({FUN_CREDIT_DEBT_BY_SECURITY, 1, sizeof(tagReq_Fun1066), sizeof(tagAns_Fun1066), FillDebts(true),
                      OnFailure::ClearRows, -1, false, 1});
    objects.AddQuery({FUN_CREDIT_CONTRACTS, 0, sizeof(tagReq_Fun1067), sizeof(tagAns_Fun1067), FillContracts});
    objects.AddQuery({FUN_CREDIT_REPAY_AMOUNT, 0, sizeof(tagReq_Fun1057), sizeof(tagAns_Fun1057), FillRepayable});
    objects.AddQuery({FUN_STOCK_MAX_QTY, 0, sizeof(tagReq_Fun1014), sizeof(tagAns_Fun1014), FillMaxBuy(),
                      OnFailure::ClearRows, -1, true});

    // Orders are registered under sub 0, whatever tag they are later sent with; OnAnswer relies on
    // this.
    const auto orders = [&](OrderObject::Shape shape) {
        objects.Add(shape.function, 0, std::make_unique<OrderObject>(accounts, shape));
    };
    orders({FUN_STOCK_ORDER, sizeof(tagReq_Fun1010), sizeof(tagAns_Fun1010), DescribeOrder<tagAns_Fun1010>});
    orders({FUN_CREDIT_ORDER, sizeof(tagReq_Fun1050), sizeof(tagAns_Fun1050), DescribeOrder<tagAns_Fun1050>});
    // Without a describing function a cancel's notice gets no texts, and its observers receive 0
    // instead of a pointer.
    orders({FUN_CANCEL_ORDER, sizeof(tagReq_Fun1011), sizeof(tagAns_Fun1011)});
    orders({FUN_CREDIT_DIRECT_REPAY, sizeof(tagReq_Fun1058), sizeof(tagAns_Fun1058), DescribeOrder<tagAns_Fun1058>,
            RepayRecord});
    orders({FUN_CREDIT_DIRECT_RETURN, sizeof(tagReq_Fun1059), sizeof(tagAns_Fun1059), DescribeOrder<tagAns_Fun1059>,
            ReturnRecord});
}

// Defined here because the unique_ptr needs the complete Objects type to delete it, and that type
// is known in this file alone.
CData2TradeMgr::~CData2TradeMgr() = default;

// May be called repeatedly: an existing window is kept. Otherwise a child of the given parent is
// tried first, then a message window; if both fail, nothing is registered with the channel.
void CData2TradeMgr::CreateWindow(HWND parent)
{
    HubWindow& window = *m_objects->window;
    if (window.GetSafeHwnd())
        return;
    CWnd* owner = CWnd::FromHandle(parent);
    if (!(owner && window.Create(owner, {}, WS_CHILD, 1)) && !window.CreateMessageWindow())
        return;
    // Requests sent before this window existed may have no answer coming to it, so none of them
    // should hold back a new send.
    for (const auto& [key, object] : m_objects->byKey)
        object->ForgetOutstanding();
    // The channel pushes today's orders to this window.
    tradechannel::RegisterWindow(window.GetSafeHwnd(), {FUN_TODAY_ORDERS});
}

HWND CData2TradeMgr::Window() const
{
    return m_objects->window->GetSafeHwnd();
}

// Returns 1 when the request was sent, and 0 when the function and sub are unknown, the link is
// not logged in, or the object held the request back or refused it.
int CData2TradeMgr::SendRequest(int function, int link, int sub, int tag)
{
    Objects& objects = *m_objects;
    const std::scoped_lock lock(objects.sendLock);
    RequestObject* object = objects.Find(function, sub);
    if (!object)
        return 0;
    if (tradechannel::GetLinkStatus(link) != LINK_STATUS_LOGGED_IN) {
        // Queued orders are dropped when the link is down, so they do not go out later together
        // with a batch the sender has added again.
        object->Discard();
        return 0;
    }
    // A tag other than 0 takes the place of the sub in the head. An order sent with sub 0 and tag
    // 7 is looked up under 0, but travels and comes back with 7.
    tagREQ_HEAD head{.nLinkId = link,
                     .nSub = tag != 0 ? tag : sub,
                     .nFunction = static_cast<unsigned>(function),
                     .hReplyWnd = Window()};
    // With no current account the code stays empty; the queries then refuse the send themselves.
    if (const auto account = m_accounts.GetCurAcctInfo())
        head.szAcctCode = account->szAcctCode;
    return object->Send(head);
}

// Hands the cached rows to the callback. The head is filled on a refresh and left untouched
// otherwise.
void CData2TradeMgr::CopyRows(int function, int sub, bool refresh, tagANS_HEAD* head, std::size_t rowSize,
                              const std::function<void(std::span<const std::byte>)>& take)
{
    RequestObject* object = m_objects->Find(function, sub);
    // If the row size differs from the caller's, the bytes would be read as the wrong type, so the
    // callback is not called at all.
    if (!object || object->RowSize() != rowSize)
        return;
    if (refresh)
        object->Refresh(head);
    object->CopyRows(take);
}

bool CData2TradeMgr::Answered(int function, int sub) const
{
    // False for an unknown function as well as for one that has had no answer yet.
    const RequestObject* object = m_objects->Find(function, sub);
    return object && object->Answered();
}

void CData2TradeMgr::RegObserver(int function, int sub, HWND window)
{
    if (RequestObject* object = m_objects->Find(function, sub))
        object->RegObserver(window);
}

void CData2TradeMgr::UnRegObserver(int function, int sub, HWND window)
{
    if (RequestObject* object = m_objects->Find(function, sub))
        object->UnRegObserver(window);
}

void CData2TradeMgr::SetQueryParams(int function, int sub, const QueryParams& params)
{
    // The parameters are stored, not sent: they take effect with the next SendRequest for the same
    // function and sub.
    if (RequestObject* object = m_objects->Find(function, sub))
        object->SetParams(params);
}

// Queues an order for the next send and returns nothing on success, or the reason why it was not
// queued. SendRequest must follow to send the batch.
std::optional<trading::UnsentReason> CData2TradeMgr::AddOrder(const trading::TRADEPARAM& order, bool append,
                                                              bool silent)
{
    // Stays 0 for parameters that are neither a stock nor a credit order; the lookup then finds no
    // order object and the kind is reported as wrong.
    int function = 0;
    if (std::holds_alternative<trading::StockOrderParam>(order))
        function = FUN_STOCK_ORDER;
    else if (std::holds_alternative<trading::CreditOrderParam>(order))
        function = FUN_CREDIT_ORDER;
    OrderObject* orders = m_objects->Orders(function);
    if (!orders)
        return trading::UnsentReason::WrongKind;
    // Set before the checks that may return early, so the wish for silence holds for the batch
    // even if this order is not queued.
    orders->SetSilent(silent);
    const auto account = m_accounts.GetCurAcctInfo();
    if (!account)
        return trading::UnsentReason::NoHolder;
    // The result holds either the finished record or the reason why none could be made.
    const auto record = trading::OrderRecord(*account, order);
    if (const auto* why = std::get_if<trading::UnsentReason>(&record))
        return *why;
    const Bytes& bytes = std::get<Bytes>(record);
    orders->Add(BytesOf(bytes.data(), bytes.size()), append, silent);
    return std::nullopt;
}

bool CData2TradeMgr::AddCancel(const tagAns_Fun1025& order, bool append, bool silent)
{
    // Used without a null check because the constructor registers this object.
    OrderObject* cancels = m_objects->Orders(FUN_CANCEL_ORDER);
    cancels->SetSilent(silent);
    // The entry supplies the account block; the market and shareholder account are taken from the
    // order itself further down.
    const auto entry = EntryOfCode(m_accounts, order.szCode.view());
    if (!entry)
        return false;
    std::vector<std::byte> item;
    auto& cancel = RecordIn<tagReq_Fun1011>(item, *entry);
    const DateTime now = Clock::Now();
    cancel.nOrderDate = order.nOrderDate;
    // The date is that of the original order, while the time is the current one, converted to
    // seconds.
    cancel.nOrderTime = TimeToSeconds(now.time);
    cancel.szOrderGroup = order.szOrderGroup;
    cancel.szContractNo = order.szContractNo;
    cancel.cMarket = order.cMarket;
    cancel.szHolderAcct = order.szHolderAcct;
    cancel.szCode = order.szCode;
    // The cancel covers what is still open: an order for 1000 with 300 dealt is cancelled for 700.
    cancel.nOrderQty = order.nOrderQty - order.nDealQty;
    cancel.nOrderPrice = order.nOrderPrice;
    cancel.cBsType = order.cBsType;
    cancel.cBsSubType = order.cBsSubType;
    cancel.orderFlags = order.orderFlags;
    cancel.szOrderExt8 = order.szOrderExt8;
    cancel.szOrderExt12 = order.szOrderExt12;
    cancels->Add(std::move(item), append, silent);
    return true;
}

// Asks past the request objects: there is no waiting rule and nothing is cached, so several
// questions can be under way at once. The answer goes to the caller's window, and the number, sent
// as the sub, is what ReadLendable needs to find it again.
bool CData2TradeMgr::AskLendable(std::string_view code, std::string_view market, int price, int number, HWND replyTo)
{
    const auto account = m_accounts.GetCurAcctInfo();
    if (!account || tradechannel::GetLinkStatus(account->nLinkId) != LINK_STATUS_LOGGED_IN)
        return false;
    std::vector<std::byte> record(sizeof(tagReq_Fun1051));
    const QueryParams params{
        .code = std::string(code), .market = std::string(market), .price = price, .kind = CREDIT_LENDING_SELL};
    // Reuses the fill of the registered sell query with its own parameters, leaving that query's
    // stored ones untouched.
    if (!FillCreditMax(SIDE_SELL)(record, params, m_accounts))
        return false;
    tagREQ_HEAD head{.nLinkId = account->nLinkId,
                     .nSub = number,
                     .nFunction = FUN_CREDIT_MAX_QTY,
                     .nRecordCount = 1,
                     .nRecordSize = static_cast<int>(record.size()),
                     .hReplyWnd = replyTo};
    head.szAcctCode = account->szAcctCode;
    return tradechannel::SendRequest(head, record.data());
}

// Reads the answer to AskLendable for the same link and number. Nothing is returned when no row
// came or the answer failed, which differs from a lendable quantity of 0.
std::optional<std::int64_t> CData2TradeMgr::ReadLendable(int link, int number)
{
    tagANS_HEAD answerHead;
    tagANS_DESC answer{.nLinkId = link,
                       .nSub = number,
                       .nFunction = FUN_CREDIT_MAX_QTY,
                       .nRowSize = sizeof(tagAns_Fun1051),
                       .pHead = &answerHead};
    // As in ReadChannelRows, the first call gives the count and head, and the second fetches the
    // rows.
    const int count = tradechannel::Send(TRADECTRL_READ_ANSWER, &answer);
    if (count < 1 || !Succeeded(answerHead))
        return std::nullopt;
    std::vector<tagAns_Fun1051> rows(count);
    if (tradechannel::Send(TRADECTRL_READ_ANSWER, &answer, {}, rows.data(), count) < 1)
        return std::nullopt;
    return rows.front().llMaxQty;
}

void CData2TradeMgr::OnAnswer(WPARAM wParam, LPARAM lParam)
{
    if (wParam == 0)
        return;
    // Answers and pushes share this lock, so they are handled one at a time.
    const std::scoped_lock lock(m_objects->answerLock);
    // The link sits in the upper 16 bits: 0x00030001 gives link 3. The cast to unsigned comes
    // first so that a set top bit is not carried down as a sign.
    const int link = static_cast<int>(static_cast<std::uint32_t>(wParam) >> 16);
    const QueryId answer = QueryId::FromKey(static_cast<std::uint32_t>(lParam));
    // Orders carry the caller's tag in the sub; their object is that of sub 0.
    const bool order = answer.function == FUN_STOCK_ORDER || answer.function == FUN_CANCEL_ORDER ||
                       answer.function == FUN_CREDIT_ORDER || answer.function == FUN_CREDIT_DIRECT_REPAY ||
                       answer.function == FUN_CREDIT_DIRECT_RETURN;
    // An answer that no object is registered for is ignored.
    if (RequestObject* object = m_objects->Find(static_cast<int>(answer.function), order ? 0 : answer.sub))
        object->OnAnswer(link);
}

void CData2TradeMgr::OnPush(WPARAM wParam, LPARAM lParam)
{
    const std::scoped_lock lock(m_objects->answerLock);
    const int link = static_cast<int>(static_cast<std::uint32_t>(wParam) >> 16);
    const auto account = m_accounts.GetCurAcctInfo();
    // Pushes for a link other than the current account's are dropped. When no account is current,
    // the push is let through.
    if (account && account->nLinkId != link)
        return;
    const QueryId push = QueryId::FromKey(static_cast<std::uint32_t>(lParam));
    const int function = static_cast<int>(push.function);
    switch (function) {
    case FUN_FUNDS_AND_POSITIONS:
        // One push stands for two neighbouring subs, so both objects read anew; a sub without an
        // object is skipped.
        for (const int sub : {push.sub, push.sub + 1})
            if (RequestObject* object = m_objects->Find(function, sub))
                object->OnAnswer(link);
        break;
    case FUN_CANCEL_ORDER:
    case 1012:
    case FUN_TODAY_ORDERS:
    case FUN_CANCELLABLE_ORDERS:
    case 1026:
    case FUN_TODAY_DEALS:
        // A push is handled like an answer: the object reads its rows with the head of its last
        // send and notifies its observers.
        if (RequestObject* object = m_objects->Find(function, push.sub))
            object->OnAnswer(link);
        break;
    default: break;
    }
}

bool IsTooSoon(bool outstanding, std::int64_t lastStamp, std::int64_t now)
{
    constexpr std::int64_t kLeastGap = 5;
    // With a last stamp of 100, a send at 104 is held back and one at 105 goes out. The absolute
    // value treats a clock that was set back the same way. With nothing outstanding, a send is not
    // held back.
    return outstanding && std::abs(now - lastStamp) < kLeastGap;
}

std::int64_t NowStamp()
{
    // The clock is read once, so that date and time belong to the same moment even around
    // midnight.
    const DateTime now = Clock::Now();
    // The date is widened before it is multiplied, since any date number above 2147 would overflow
    // 32 bits here.
    return std::int64_t{now.date} * 1000000 + now.time;
}

}  // namespace tt::strategy
