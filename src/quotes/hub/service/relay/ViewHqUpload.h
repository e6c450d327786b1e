#pragma once

// "动态行情发送": the list of the relay's upload connections, and the view that hosts it. The connections belong to
// the relay service, which runs them whether the view is open or not.

#include "quotes/hub/service/relay/UploadList.h"
#include "quotes/hub/service/relay/ViewHqReceive.h"

namespace tt::quotes {

class CVQWndHqUploadList : public ConnectionListWnd<UploadList> {
public:
    /// The view id under which the frame offers the upload list.
    static constexpr int kViewId = 1036;
    static constexpr std::uint32_t StartAll = 51008, StopAll = 51009;

    explicit CVQWndHqUploadList(UploadList& list) : ConnectionListWnd(list, false), m_list(list) {}

    int OnCreate() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    /// Shows the connections as they stand.
    void Show() override;

protected:
    void OnContextMenu(CPoint screenPoint) override;

private:
    UploadList& m_list;
    std::vector<LineCounters> m_counters;
};

/// The view of the upload list.
class CVQViewHqUpload : public ListHostView {
public:
    int OnCreate() override;
    void OnTimer(UINT id) override;

private:
    CVQWndHqUploadList* m_list = nullptr;
};

}  // namespace tt::quotes
