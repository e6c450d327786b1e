#pragma once

// "动态行情发送": the list of the relay's upload connections, and the view that hosts it. The connections belong to
// the relay service, which runs them whether the view is open or not.

#include "quotes/hub/service/relay/UploadList.h"
#include "quotes/hub/service/relay/ViewHqReceive.h"

namespace tt::quotes {

class CVQWndHqUploadList : public CVQSelectList {
public:
    /// The view id under which the frame offers the upload list.
    static constexpr int kViewId = 1036;

    enum Command : std::uint32_t {
        Start = CVQWndHqReceiveList::Start,
        Stop = CVQWndHqReceiveList::Stop,
        ManualState = CVQWndHqReceiveList::ManualState,
        AutomaticState = CVQWndHqReceiveList::AutomaticState,
        Modify = CVQWndHqReceiveList::Modify,
        Delete = CVQWndHqReceiveList::Delete,
        AddConnection = CVQWndHqReceiveList::AddConnection,
        AddFromToolbar = CVQWndHqReceiveList::AddFromToolbar,
        StartAll = 51008,
        StopAll = 51009,
    };

    explicit CVQWndHqUploadList(UploadList& list) : m_list(list) {}

    int OnCreate() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    /// Shows the connections as they stand.
    void Show();

    /// What the line of a connection shows; `seconds` is how long it has been connected.
    static ReceiveLine LineOf(const UploadConnection& connection, std::int64_t seconds);

protected:
    void OnContextMenu(CPoint screenPoint) override;
    void OnLButtonDblClkOnListRecord(int line) override;

private:
    struct Counters {
        std::int64_t sent = 0, received = 0;
        std::int64_t connectedAt = 0;  ///< ticks, 0 while not connected
        std::string since;
    };

    void AddConnectionByDialog();
    void ModifySelected();
    void DeleteSelected();
    std::optional<std::size_t> Selected() const;

    UploadList& m_list;
    std::vector<Counters> m_counters;
};

/// The view of the upload list.
class CVQViewHqUpload : public CVQView {
public:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnTimer(UINT id) override;

private:
    CVQWndHqUploadList* m_list = nullptr;
};

}  // namespace tt::quotes
