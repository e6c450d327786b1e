#pragma once

#include "quotes/feedwire/api/LinkMessages.h"
#include "quotes/feedwire/api/Packet.h"
#include "quotes/hub/api/Requests.h"

#include <any>
#include <map>

namespace tt::quotes {

class CVQNetFrameProcessor_HQClient;

/// Who asks, and the id that its last request of this kind was given.
struct Requester {
    HWND window = 0;
    RequestId previous = kNoRequest;
};

/// One request that is open, or was answered and not released yet.
struct RequestSlot {
    feed::VQTELEPACKET_HEAD head;
    HWND window = 0;
    std::string subject;            ///< what is asked for, while others can still share the answer
    Bytes sent;                     ///< what counts of the last request: the same is not sent again
    RequestId linked = kNoRequest;  ///< the request whose answer this one shares
    std::any kept;

    RequestId Id() const { return head.requestId; }
    /// What the handlers of this type of request keep with it, made on first use.
    template <class T>
    T& Kept()
    {
        T* value = std::any_cast<T>(&kept);
        return value ? *value : kept.emplace<T>();
    }
};

/// The requests of one connection: their ids, their release, and the notices of their answers.
class RequestSlots {
public:
    /// The ids below this one, counted from the connection's base, belong to the markets and the link.
    static constexpr int kFirstFreeId = 18;

    RequestSlots(CVQNetFrameProcessor_HQClient& client, int idBase) : m_client(client), m_idBase(idBase) {}

    /// The first of the connection's ids.
    int IdBase() const { return m_idBase; }
    /// Whether this connection hands out the id.
    bool Owns(RequestId id) const
    {
        return id >= m_idBase + kFirstFreeId && id < m_idBase + feed::RequestIdsPerConnection;
    }
    /// The lowest id that no slot holds.
    RequestId NewRequestId() const;

    /// The slot of the requester's previous request, emptied if that was of another type; else a new one.
    RequestSlot& GetRequestSlot(feed::MessageType type, Requester requester);
    /// The slot of a request, or null.
    RequestSlot* Find(RequestId id, int channel = 0);
    /// The slot that an answer belongs to, or null. A stream that the server opened gets one.
    RequestSlot* FindAnswerSlot(const feed::VQTELEPACKET_HEAD& head);

    /// Sends the request in place of an unsent one of the slot, then the queued releases. Returns the slot's id.
    RequestId SendRequest(RequestSlot& slot, ByteView body);
    /// Takes a slot and sends its request.
    RequestId SendRequest(feed::MessageType type, Requester requester, ByteView body);
    /// Says what the slot asks for from now on. Those who shared its last answer are told to ask again.
    void SetSubject(RequestSlot& slot, std::string subject);
    /// Lets the slot share the answer to an open request for the same subject; false when there is none.
    bool FindSameRequest(RequestSlot& slot);
    /// The answer is complete: there is nothing left to share.
    void MarkAnswered(RequestSlot& slot);

    /// Queues the release of a request; it goes out with the next request.
    void QueueStock(RequestId id);
    /// Tells the window of the slot, and those that share its answer.
    void PostAnswerNotice(std::uint32_t code, const RequestSlot& slot, AnswerNotice notice = {}) const;
    /// The same notices, addressed, for PostNotice to post later.
    std::vector<AnswerNotice> AddressedNotices(const RequestSlot& slot, const AnswerNotice& notice) const;
    /// Tells the window of every slot, and returns those windows.
    std::vector<HWND> NotifyAll(std::uint32_t code) const;

private:
    using Key = std::pair<RequestId, int>;

    void ReleaseRequestSlot(RequestSlot& slot);
    void FlushCancelQueue();

    CVQNetFrameProcessor_HQClient& m_client;
    int m_idBase;
    std::map<Key, RequestSlot> m_slots;
    std::vector<RequestId> m_releases;
};

}  // namespace tt::quotes
