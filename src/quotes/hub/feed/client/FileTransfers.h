#pragma once

#include "quotes/feedwire/api/FileMessages.h"
#include "quotes/hub/feed/client/RequestSlots.h"

#include <functional>

namespace tt::quotes {

/// The files that a connection fetches. Where a file goes is settled by its request, never by the answer.
///
/// A path may start with "HK:" or "FE:", which picks the connection, and may be ";remote;local". The requests give
/// `kNoRequest` for a path that leaves the data root. A notice has the stored path as its text, the file's size as
/// its total and the bytes so far as `first`, and is complete once the file, or the range of it asked for, is whole.
/// Without data, or when storing failed, it is `FEED_NOTICE_NOT_FOUND`: of a file that is sent whole, the local copy is
/// then current when the total is above 0.
class FileTransfers {
public:
    explicit FileTransfers(CVQNetFrameProcessor_HQClient& client) : m_client(client) {}

    /// Whether the path is one for this connection.
    bool Serves(std::string_view path) const;

    /// Asks in one of the ways that the types from `TELEPACKET_FILE_WHOLE` to `TELEPACKET_FILE_IF_SAME` name. Without
    /// `headWanted` the server is silent when the local copy is current. `onStored` runs without the lock.
    RequestId RequestFile(feed::MessageType type, Requester requester, std::string_view path, bool headWanted = true,
                          std::function<void()> onStored = {});
    /// The bytes of a file from `offset` up to `end` (-1: all); with the offset -1, the whole file if it differs.
    RequestId RequestMarketFile(Requester requester, std::string_view path, int offset, int end);
    /// A company's text file, by its kind and company code ("01:SZ000001").
    RequestId RequestCompanyFile(Requester requester, std::string_view name);
    /// The headlines that a title file lacks.
    RequestId RequestTitleFile(Requester requester, std::string_view path);

    void OnFileBlock(const feed::Packet& packet);
    void OnTitleFile(const feed::Packet& packet);

private:
    RequestId SendFileRequest(RequestSlot& slot, const feed::FileRequest& request);
    void Finish(RequestSlot& slot, std::uint32_t code, const AnswerNotice& notice);

    CVQNetFrameProcessor_HQClient& m_client;
};

}  // namespace tt::quotes
