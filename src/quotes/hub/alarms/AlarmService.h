#pragma once

#include "quotes/hub/alarms/RelayAlarms.h"
#include "quotes/hub/service/ServicePart.h"

#include <memory>

namespace tt::quotes::alarms {

/// Runs the alarm workers while the user is in, fed by the engine's listener of applied quotes.
class AlarmService : public ServicePart {
public:
    ~AlarmService() override;

    void AddCommands(CommandTable& commands) override;
    void OnCreate() override;
    void OnOpenUserDocument() override;
    void OnAfterOpenUserDocument() override;
    void OnCloseUserDocument() override;
    void OnBeginQuit() override;
    void OnCancelQuit() override;

    /// A relay's own alarms, which its sessions answer from; null when it is no relay or the user switched them off.
    const CVQSystemAlarmThread* RelayAlarms() const { return m_relayAlarms.get(); }

private:
    void Listen();

    std::unique_ptr<CVQSystemAlarmThread> m_relayAlarms;
};

}  // namespace tt::quotes::alarms
