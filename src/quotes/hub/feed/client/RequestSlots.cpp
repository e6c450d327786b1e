#include "quotes/hub/feed/client/RequestSlots.h"

#include "quotes/hub/feed/Notices.h"
#include "quotes/hub/feed/client/HQClient.h"

namespace tt::quotes {
namespace {

constexpr std::size_t kMostQueuedReleases = 128;
/// A server that opens more streams than this gets no slots for them.
constexpr std::size_t kMostSlots = 8192;

}  // namespace

RequestId RequestSlots::NewRequestId() const
{
    RequestId id = m_idBase + kFirstFreeId;
    for (auto held = m_slots.lower_bound({id, 0}); held != m_slots.end() && held->first.first <= id; ++held)
        id = held->first.first + 1;
    return id;
}

RequestSlot* RequestSlots::Find(RequestId id, int channel)
{
    const auto found = m_slots.find({id, channel});
    return found == m_slots.end() ? nullptr : &found->second;
}

RequestSlot& RequestSlots::GetRequestSlot(feed::MessageType type, Requester requester)
{
    RequestId id = requester.previous;
    RequestSlot* held = Find(id);
    // An id that a window kept from an earlier connection may be another window's by now.
    if (!Owns(id) || (held && held->window != requester.window))
        id = NewRequestId();
    else if (held && held->head.type != type)
        ReleaseRequestSlot(*held);
    std::erase(m_releases, id);

    RequestSlot& slot = m_slots[{id, 0}];
    slot.head = {.requestId = static_cast<std::int16_t>(id), .type = type};
    slot.window = requester.window;
    return slot;
}

RequestSlot* RequestSlots::FindAnswerSlot(const feed::VQTELEPACKET_HEAD& head)
{
    if (RequestSlot* slot = Find(head.requestId, head.channel))
        return slot->head.type == head.type ? slot : nullptr;
    if (head.channel == 0 || m_slots.size() >= kMostSlots)
        return nullptr;
    RequestSlot& stream = m_slots[{head.requestId, head.channel}];
    stream.head = head;
    return &stream;
}

RequestId RequestSlots::SendRequest(RequestSlot& slot, ByteView body)
{
    const RequestId id = slot.Id();
    slot.linked = kNoRequest;
    // A price table's explicit list goes out only once, so the message that carries it must not be dropped.
    const bool replaces = slot.head.type != feed::TELEPACKET_PRICE_TABLE;
    m_client.SendPacket(slot.head, body, replaces ? id : CVQNetFrameProcessor::kNoKey);
    FlushCancelQueue();
    return id;
}

RequestId RequestSlots::SendRequest(feed::MessageType type, Requester requester, ByteView body)
{
    return SendRequest(GetRequestSlot(type, requester), body);
}

void RequestSlots::SetSubject(RequestSlot& slot, std::string subject)
{
    if (subject == slot.subject)
        return;
    for (auto& [key, other] : m_slots) {
        if (other.linked != slot.Id())
            continue;
        other.linked = kNoRequest;
        other.subject.clear();
        other.sent.clear();
        PostNotice(DATA_NOTIFY_RELOAD, {.window = other.window, .request = other.Id()});
    }
    slot.subject = std::move(subject);
    slot.linked = kNoRequest;
}

bool RequestSlots::FindSameRequest(RequestSlot& slot)
{
    for (const auto& [key, other] : m_slots) {
        if (&other != &slot && other.head.type == slot.head.type && other.linked == kNoRequest &&
            other.subject == slot.subject) {
            slot.linked = other.Id();
            return true;
        }
    }
    return false;
}

void RequestSlots::MarkAnswered(RequestSlot& slot)
{
    for (auto& [key, other] : m_slots) {
        if (&other == &slot || other.linked == slot.Id()) {
            other.linked = kNoRequest;
            other.subject.clear();
        }
    }
}

void RequestSlots::ReleaseRequestSlot(RequestSlot& slot)
{
    SetSubject(slot, {});
    m_slots.erase({slot.Id(), slot.head.channel});
}

void RequestSlots::QueueStock(RequestId id)
{
    RequestSlot* slot = Find(id);
    if (!slot || std::ranges::count(m_releases, id) > 0)
        return;
    if (m_releases.size() == kMostQueuedReleases)
        FlushCancelQueue();
    SetSubject(*slot, {});
    slot->sent.clear();
    m_releases.push_back(id);
}

void RequestSlots::FlushCancelQueue()
{
    if (m_releases.empty())
        return;
    feed::ReleasedRequest last;
    for (const RequestId id : m_releases) {
        RequestSlot& slot = m_slots.at({id, 0});
        last = {static_cast<std::int32_t>(slot.head.type), id};
        ReleaseRequestSlot(slot);
    }
    m_client.SendPacket(feed::TELEPACKET_RELEASE_REQUESTS, last.requestId, feed::WriteRelease(m_releases.size(), last));
    m_releases.clear();
}

void RequestSlots::PostAnswerNotice(std::uint32_t code, const RequestSlot& slot, AnswerNotice notice) const
{
    for (AnswerNotice& addressed : AddressedNotices(slot, notice))
        PostNotice(code, std::move(addressed));
}

std::vector<AnswerNotice> RequestSlots::AddressedNotices(const RequestSlot& slot, const AnswerNotice& notice) const
{
    std::vector<AnswerNotice> notices;
    for (const auto& [key, other] : m_slots) {
        if (&other != &slot && other.linked != slot.Id())
            continue;
        AnswerNotice& addressed = notices.emplace_back(notice);
        addressed.window = other.window;
        addressed.request = other.Id();
    }
    return notices;
}

std::vector<HWND> RequestSlots::NotifyAll(std::uint32_t code) const
{
    std::vector<HWND> windows;
    for (const auto& [key, slot] : m_slots) {
        PostNotice(code, {.window = slot.window, .request = slot.Id()});
        windows.push_back(slot.window);
    }
    return windows;
}

}  // namespace tt::quotes
