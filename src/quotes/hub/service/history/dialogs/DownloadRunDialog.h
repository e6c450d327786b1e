#pragma once

#include "frameworkapi/controls/Dialog.h"
#include "quotes/hub/api/Requests.h"

namespace tt::quotes {

/// A dialog that asks the feed for one security after another until all are fetched or the user stops it. Its buttons
/// start and stop the run, and it cannot be left while the run goes on.
class DownloadRunDialog : public CVQDialog {
public:
    /// `caption` is a word of the data dialogs.
    explicit DownloadRunDialog(std::string_view caption);
    ~DownloadRunDialog() override;

    bool IsRunning() const { return m_running; }

protected:
    void OnInitButtons(FormRow& row) override;
    bool OnCancel() override { return !m_running; }
    /// Ends the run and gives its request up.
    void Stop();

    bool m_running = false;
    /// The security asked for last, and its request.
    VQStockCode_Packet m_record;
    RequestId m_request = kNoRequest;
    std::string m_status;
};

}  // namespace tt::quotes
