#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "quotes/hub/feed/servers/ServerRecords.h"

namespace tt::quotes {

/// How one site connects, tries again and reports its failures.
class CDialog_SetHqConnect : public CVQDialog {
public:
    explicit CDialog_SetHqConnect(HQSITE_RECORD& site);

protected:
    void OnInitDialog(Form& form) override;

private:
    HQSITE_RECORD& m_site;
};

}  // namespace tt::quotes
