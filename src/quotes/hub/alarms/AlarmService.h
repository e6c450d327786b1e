#pragma once

#include "quotes/hub/service/ServicePart.h"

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

private:
    void Listen();
};

}  // namespace tt::quotes::alarms
