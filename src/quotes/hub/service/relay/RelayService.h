#pragma once

#include "frameworkapi/ui/Application.h"
#include "quotes/hub/service/ServicePart.h"
#include "quotes/hub/service/relay/RelaySession.h"
#include "quotes/hub/service/relay/UploadList.h"

#include <mutex>

namespace tt::quotes {

/// The relay service, "动态行情服务器": the ports on which other terminals and relays take their quotes from this one,
/// and the settings in "Telecom.set" that choose them and pace what the sessions send.
class RelayService final : public ServicePart {
public:
    /// The name of the listening ports.
    static constexpr std::string_view kServerName = "动态行情服务器";

    ~RelayService() override;

    void AddCommands(CommandTable& commands) override;
    void OnOpenUserDocument() override;
    void OnAfterOpenUserDocument() override;
    void OnCloseUserDocument() override;

    /// Listens on the ports that the settings enable; true when any listens.
    bool OnStartHQService();
    /// Closes every port and its sessions.
    void Stop();
    bool IsRunning() const { return !m_listening.empty(); }
    const std::vector<int>& Ports() const { return m_listening; }
    /// Edits the settings; true after OK.
    bool OnSetHQService();

    const ServiceSettingsFile& Settings() const { return m_file; }
    void SetSettings(const ServiceSettingsFile& file);
    const RelayShared& Shared() const { return *m_shared; }
    /// Makes the sessions of upload connections: they serve what the relay's ports serve.
    CVQHqUploadService::SessionMaker UploadSessions();
    /// The servers further up that the relay logs in at and serves, run once a second while the document is open.
    UploadList& Uploads() { return m_uploads; }

private:
    void Publish();
    /// "启动服务": starts the service, and says on which ports it listens.
    void StartFromMenu();
    void ShowListening() const;

    ServiceSettingsFile m_file;
    std::shared_ptr<RelayShared> m_shared = std::make_shared<RelayShared>();
    std::unique_ptr<RelayPusher> m_pusher;
    std::vector<int> m_listening;
    UploadList m_uploads{UploadSessions()};
    Timer m_uploadChecks;
    std::optional<VZNetWorkUse> m_uploadLinks;  ///< the transport runs for them while the document is open
    bool m_menuShown = false;
};

}  // namespace tt::quotes
