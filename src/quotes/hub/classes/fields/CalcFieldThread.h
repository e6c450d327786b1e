#pragma once

#include "frameworkapi/ui/WinThread.h"
#include "quotes/hub/api/CalcField.h"
#include "quotes/hub/service/ServicePart.h"

namespace tt::quotes {

/// The worker that computes the formula columns of quote lists, one list's formula at a time.
class CVQCalcFieldThread : public ServicePart, private CVQWinThread {
public:
    ~CVQCalcFieldThread() override;

    void AddCommands(CommandTable& commands) override;
    void OnCloseUserDocument() override;

private:
    using Job = std::shared_ptr<VQPRICELIST_FIELDCALC>;

    void CalcFieldData(const Job& job);
    void Compute(VQPRICELIST_FIELDCALC& job);
    void Finish(VQPRICELIST_FIELDCALC& job);

    std::mutex m_mutex;
    Job m_job;  ///< taken and not yet finished
};

}  // namespace tt::quotes
