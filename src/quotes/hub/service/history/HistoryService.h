#pragma once

#include "quotes/hub/service/ServicePart.h"
#include "quotes/hub/service/history/DataThread.h"

namespace tt::quotes {

/// The history side of the data service: the worker of the long jobs, the conversion of the day, and the view
/// through which the user downloads past days.
class HistoryService : public ServicePart {
public:
    HistoryService();
    ~HistoryService() override;

    history::CVQDataThread& Worker() { return *m_worker; }

    /// Starts a conversion of today's data into history, asking the user unless `automatic`. `kind` 5 converts the
    /// own indexes alone. Returns, for an automatic conversion of the other markets, the date converted, negated
    /// when the user cancelled; else 0.
    int TranslateData(bool automatic, int kind);

    void AddCommands(CommandTable& commands) override;
    void OnCreate() override;
    void OnCloseUserDocument() override;

private:
    int ConvertOwnIndexes(bool automatic, int today, int now);
    int ConvertAutomatically(int today, int now);
    /// Whether a market that is still trading holds the automatic conversion back.
    bool IsAnyMarketOpen(int now) const;

    std::unique_ptr<history::CVQDataThread> m_worker;
    bool m_translating = false;
    int m_lastConversion = 0;
    int m_lastOwnIndexConversion = 0;
};

/// The history part of the service.
HistoryService& History();

}  // namespace tt::quotes
