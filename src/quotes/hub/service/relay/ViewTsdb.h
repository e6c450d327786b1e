#pragma once

// "TSDB服务器连接": the list of the relay's connections to time-series servers, their dialog and the view that hosts
// them.

#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/framework/View.h"
#include "quotes/hub/service/relay/ConnectionDialog.h"
#include "quotes/hub/service/relay/TsdbConnections.h"
#include "quotes/hub/service/relay/ViewHqReceive.h"

namespace tt::quotes {

/// "连接TSDB服务器": one connection's server, port and account. It edits a copy, which the caller takes after OK.
class CDialog_TSDBSvr : public ConnectionDialog {
public:
    CDialog_TSDBSvr();

    void SetRecord(const TsdbConnectionRecord& record);
    const TsdbConnectionRecord& Edited() const { return m_edited; }
    /// What the user types as the passwords of the account and its proxy; empty keeps the one of this run.
    std::string typedPassword, typedProxyPassword;

protected:
    void OnInitDialog(Form& form) override;
    bool TakeValues(std::string& reason) override;

private:
    TsdbConnectionRecord m_edited;
};

/// What a line of the list shows of a connection.
struct TsdbLine {
    std::string account, server, status, markets, loginTime;
    std::int64_t receivedRate = 0, sentRate = 0, received = 0, sent = 0;
};

class CVQWndTSDBServiceList : public CVQSelectList {
public:
    static constexpr int kViewId = 1037;

    enum Command : std::uint32_t {
        Connect = 32660,
        Disconnect = 32661,
        Modify = 32662,
        Delete = 32663,
        Add = 32664,
    };
    /// What other windows may ask of the list, with a connection's index.
    enum Query : int {
        RecordOf = 32670,      ///< the record as the file keeps it, or null
        IsConnectedAt = 32671  ///< 1 or 0, or -1 when there is no such connection
    };

    int OnCreate() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    CommandValue GetVQData(int kind, CommandValue index = {}, CommandValue unused = {}) override;
    using CVQSelectList::GetVQData;
    /// Once a second.
    void Supervise();
    TsdbConnections& Connections() { return m_list; }

    static TsdbLine LineOf(const TsdbConnection& connection, std::string_view loginTime);

protected:
    void OnContextMenu(CPoint screenPoint) override;

private:
    void Show();
    void AddByDialog();
    /// The dialog on the connection; true after OK.
    bool ModifyByDialog(std::size_t index);
    void ConnectSelected();
    void DeleteSelected();
    std::optional<std::size_t> Selected() const;

    TsdbConnections m_list;
    std::vector<std::string> m_loginTimes;
};

class CVQViewTSDB : public ListHostView {
public:
    int OnCreate() override;
    void OnTimer(UINT id) override;

private:
    CVQWndTSDBServiceList* m_list = nullptr;
};

}  // namespace tt::quotes
