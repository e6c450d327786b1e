#pragma once

// The pages whose work is not a history job: the code tables, clearing, and the downloads, which are requests to
// the feed one security after another.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/controls/Form.h"
#include "frameworkapi/controls/SelectList.h"
#include "frameworkapi/quoteengine/Security.h"
#include "quotes/datakeeper/Markets.h"
#include "quotes/hub/api/Requests.h"

namespace tt::datakeeper {

/// "代码维护": the history code table of a market, to which codes are added and from which they are removed.
class CPropPage_Code : public FormWnd {
public:
    CPropPage_Code();

    struct Row {
        std::string code;
        std::string name;
    };
    /// Shows the stored table of the chosen market.
    void LoadTable();
    /// Adds the code and name of the edits; false when the code is there already or empty.
    bool AddCode();
    void RemoveCode();
    /// Writes the table, sorted by code; the modified flag stays set when the write failed.
    bool SaveTable();

    const std::vector<Row>& Codes() const { return m_rows; }
    bool IsModified() const { return m_modified; }

    int market = 0;  ///< index into `markets`
    std::string code, name;
    std::vector<MarketChoice> markets;

protected:
    void OnInitDialog(Form& form) override;

private:
    std::vector<Row> m_rows;
    std::vector<VQStockCode_Packet> m_records;  ///< as stored, keyed by the rows' codes
    bool m_modified = false;
    CVQSelectList m_list;
};

/// "清盘处理": forgets the chosen markets' day so that the feed fetches it again.
class CPropPage_ClearData : public FormWnd {
public:
    CPropPage_ClearData();
    void ClearChosen();
    std::vector<MarketChoice> markets;
    std::string status;

protected:
    void OnInitDialog(Form& form) override;
};

/// "当日走势 ": today's ticks again for the securities of chosen classes, through the service's own download.
class CPropPage_DynData : public FormWnd {
public:
    CPropPage_DynData();
    std::string status;

protected:
    void OnInitDialog(Form& form) override;
};

/// "数据下载": the whole history security by security, or chosen kinds of one security.
class CPropPage_AddData : public FormWnd {
public:
    CPropPage_AddData();

    /// The kinds of a download of one security.
    enum Kind : int { Days, Minute30, Minutes, Ticks, KindCount };
    /// Starts fetching the chosen kinds of the entered security; false when nothing can be fetched.
    bool StartSecurity();
    void Stop();
    bool IsRunning() const { return m_running; }

    int mode = 1;  ///< 0 the whole history, 1 one security
    std::string entry;
    std::array<int, KindCount> kinds{1, 0, 0, 0};
    std::string status;

    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

protected:
    void OnInitDialog(Form& form) override;

private:
    bool RequestCurrent();
    void Finish();

    bool m_running = false;
    VQStockCode_Packet m_record;
    std::vector<Kind> m_queue;
    std::size_t m_next = 0;
    quotes::RequestId m_request = quotes::kNoRequest;
    CVQProgress m_progress;
    CWnd* m_startButton = nullptr;
};

}  // namespace tt::datakeeper
