#pragma once

// The relay's upload connections, "动态行情发送": servers further up that the relay logs in at and then serves, kept in
// "HqUpload.set" of the user's folder. Unlike receive connections, all of them run side by side.

#include "quotes/hub/service/relay/ReceiveList.h"
#include "quotes/hub/service/relay/RelaySession.h"

namespace tt::quotes {

/// One upload connection: it opens its session's link during its hours, and opens it again when it breaks.
class CVQHqUploadService final : public UpstreamConnection {
public:
    /// Makes the session that serves a link.
    using SessionMaker = std::function<std::unique_ptr<CVZNetWorkServer>(std::shared_ptr<UploadLink>)>;

    CVQHqUploadService(ReceiveSettings chosen, SessionMaker makeSession)
        : UpstreamConnection(std::move(chosen)), m_makeSession(std::move(makeSession))
    {
    }
    ~CVQHqUploadService() override { DropLink(); }

    void Start() override;
    /// Whether it has a session now.
    bool HasSession() const { return m_link != nullptr; }
    /// The transport's id of its session's link, which the link list has; 0 while it has none.
    std::int64_t LinkId() const { return m_link ? m_linkId : 0; }
    /// What its session is sending now; empty while it has none or sends nothing of its own.
    std::string Transfer() const { return m_link ? m_link->Transfer() : std::string(); }

private:
    void DropLink() override;
    bool CheckLink() override;
    void CheckLogin() override;
    void CheckConnected() override;

    SessionMaker m_makeSession;
    std::shared_ptr<UploadLink> m_link;
    std::int64_t m_linkId = 0;
};

/// A connection of the list: what is kept of it, and its link.
struct UploadConnection {
    UploadConnection(StoredConnection settings, CVQHqUploadService::SessionMaker makeSession)
        : stored(std::move(settings)), service(stored.Settings(), std::move(makeSession))
    {
    }

    StoredConnection stored;
    bool automatic = true;  ///< "自动状态": the supervision may start it
    CVQHqUploadService service;
};

class UploadList {
public:
    explicit UploadList(CVQHqUploadService::SessionMaker makeSession) : m_makeSession(std::move(makeSession)) {}

    /// The file of the user's document.
    static std::string FileName();
    /// Replaces the connections with those of the file; none when it cannot be read.
    void Read(std::string_view fileName = FileName());
    bool Save(std::string_view fileName = FileName()) const;

    const std::vector<std::unique_ptr<UploadConnection>>& Connections() const { return m_connections; }
    UploadConnection* At(std::size_t index) const
    {
        return index < m_connections.size() ? m_connections[index].get() : nullptr;
    }

    /// One second of supervision: every connection runs its check. The first time, that the relay is not connected
    /// upstream by this list.
    std::optional<bool> Supervise();

    void Start(std::size_t index);
    void Stop(std::size_t index);
    /// "启动所有上载服务": all but those that are disabled.
    void StartAll();
    void StopAll();
    void Change(std::size_t index, const StoredConnection& settings);
    bool Add(const StoredConnection& settings);
    void Remove(std::size_t index);

private:
    CVQHqUploadService::SessionMaker m_makeSession;
    std::vector<std::unique_ptr<UploadConnection>> m_connections;
    bool m_reported = true;  ///< as the receive list starts: its first tick tells that nothing is connected here
};

}  // namespace tt::quotes
